/*
 * Checks how gameplay tuning gets from JSON documents into a round, in two halves. The first
 * builds assets in memory, installs the globals through a static override and reads values back
 * through GameplayDataManager once PrepareFrom has accepted an entity. The second puts JSON text
 * into a database and expects GameplayDataLoader to refuse it, naming the field at fault, or to
 * link it into loaded assets. The override, the saga entity resolver and the loader's database are
 * static, so whatever sets one has to put it back to nullptr before its own objects go away.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/core/data/editor_data.h"
#include "game/round_model/data/gameplay_data_loader.h"
#include "game/round_model/data/gameplay_data_manager.h"
#include "game/round_model/data/gameplay_globals_data.h"
#include "game/round_model/model/round_static_rms_data.h"
#include "kiln/data/asset.h"
#include "kiln/services/log.h"

namespace nomzo {
namespace {

MazePerStageData Stage(const std::string& maze, std::int32_t special = -1) {
    MazePerStageData s;
    s.m_szStageMazeName = maze;
    s.m_nDifficultyFromStage0To20 = 0;
    s.m_nSpecialMazeStageNumber = special;
    return s;
}

// GetMazePerStageData is static and works on the progression alone, so no prepared manager is
// needed. A special stage that matches the round comes first, then the list entry, which loops
// once the list has run out.
TEST(GameplayDataManagerTest, StagePickLoopsAndTakesSpecialStages) {
    ProgressInfoData p;
    p.m_nNumberOfStages = 256;
    p.m_nMazePerStageLoopFromID = 2;
    for (const char* m : {"a", "b", "c", "d"}) p.m_arrMazePerStage.push_back(Stage(m));
    const auto pick = [&p](int round) {
        const MazePerStageData* s = GameplayDataManager::GetMazePerStageData(&p, round);
        return s ? s->m_szStageMazeName : std::string("none");
    };
    // Four entries looping from index 2: rounds 0 to 3 take a, b, c, d, then the pair c, d
    // repeats. Round 6 is index 2 + (6 - 4) % 2 = 2, which is c.
    std::string rounds;
    for (int r = 0; r < 7; ++r) rounds += pick(r);
    EXPECT_EQ(rounds, "abcdcdc");
    EXPECT_EQ(pick(-1), "none");
    EXPECT_EQ(GameplayDataManager::GetMazePerStageData(nullptr, 0), nullptr);

    p.m_nMazePerStageLoopFromID =
        300;  // past the stage count: loops from entry 255, clamped to the list
    EXPECT_EQ(pick(5), "d");

    p.m_nMazePerStageLoopFromID = 2;
    // Special numbers count from 1 while rounds count from 0, so number 3 is round 2. The entry
    // numbered 0 must stay without effect: were it taken as round 0, it would win as the later
    // match and pick(0) would give "zero".
    p.m_arrSpecialStagesMazes = {Stage("s1", 1), Stage("s3", 3), Stage("s3b", 3), Stage("zero", 0),
                                 Stage("none", -1)};
    EXPECT_EQ(pick(0), "s1") << "stage number 1 is round 0";
    EXPECT_EQ(pick(2), "s3b") << "a later match wins";
    EXPECT_EQ(pick(1), "b");
}

// Holds one small game linked by hand, without the loader: one progression, one stage, one maze
// and globals with a single difficulty entry. Tests change progress_ first and prepare a manager
// afterwards; game_ points to the same progression object, so the change is seen without
// rebuilding the game.
class PreparedRegistryTest : public ::testing::Test {
protected:
    PreparedRegistryTest() {
        auto entry = std::make_shared<GlobalDifficultyFromStageData>();
        entry->m_fPositiveMovementDelayEtalon = 0.04f;
        entry->m_fNestExitNoEatTime = 4.0f;
        // The blue times differ, 6 s and 8 s, so that a result alone tells which speed difficulty
        // was used.
        entry->m_arrSpeedDifficultySpecificList = {{ESpeedDifficultyID::SPEED_ORIGINAL, 6.0f},
                                                   {ESpeedDifficultyID::SPEED_EASY, 8.0f}};
        auto tables = std::make_shared<GlobalDifficultySettingsData>();
        DifficultySettings original;
        DifficultySettings easy;
        easy.m_eSpeedDifficulty = ESpeedDifficultyID::SPEED_EASY;
        easy.m_fGhostsInactivityCounterLimitMultiplier = 1.5f;
        tables->m_arrDifficultySettings = {original, easy};
        // With one entry in the list, 0 is the only stage difficulty index that resolves; the
        // refusal test below uses 3 for this reason.
        tables->m_arrGlobalDifficultyFromStageData.push_back({"d0", entry});
        auto globals = std::make_shared<GameplayGlobalsData>();
        globals->m_fGhostTimeBlinkInBlueTime = 2.0f;
        globals->m_pGlobalDifficultySettingsData = {"tables", tables};
        globals->m_arrGhostsOrderOfNestExit = {static_cast<EGhostID>(0), static_cast<EGhostID>(1)};
        // This outlives the fixture object and would reach later tests, hence the reset in the
        // destructor.
        GameplayDataManager::SetGameplayGlobalsOverride(globals);

        auto maze = std::make_shared<StageMazeData>();
        maze->m_szName = "m";
        progress_ = std::make_shared<ProgressInfoData>();
        progress_->m_arrGhostEatenScore = {200};
        progress_->m_pPelletPowerData.m_nMovementDelay = 2;
        progress_->m_arrMazePerStage = {Stage("m")};
        progress_->m_arrMazePerStage[0].m_arrGhostsNestExitGlobalValues = {0, 7, 17};
        auto game = std::make_shared<GameMazeData>();
        game->m_szName = "g";
        game->m_arrGameProgressInfoDatas.push_back(
            {"p", {"p", progress_}, ESpeedDifficultyID::SPEED_ORIGINAL});
        game->m_arrGameStageMazes.push_back({"m", {"m", maze}});
        game_ = game;
    }
    ~PreparedRegistryTest() override { GameplayDataManager::SetGameplayGlobalsOverride(nullptr); }

    // Wraps the shared game in a new entity with its own blue time override in seconds: -1 means
    // no override, while 0 is a real override that gives no blue time at all.
    std::shared_ptr<GameMazeEntity> Entity(float blueOverride) const {
        auto e = std::make_shared<GameMazeEntity>();
        e->m_pGameMazeData = game_;
        e->m_fOverwriteBlueTime = blueOverride;
        return e;
    }

    std::shared_ptr<ProgressInfoData> progress_;
    std::shared_ptr<const GameMazeData> game_;
};

// The stage value is in milliseconds and the entity value in seconds, and they treat 0
// differently: stage 0 counts as unset, entity 0 counts as an answer. So 2500 beats the entity's 3
// and comes back as 2.5, but with a stage value of 0 the entity's 3 is taken.
TEST_F(PreparedRegistryTest, BlueTimeTakesTheStageThenTheEntityThenTheDifficulty) {
    struct Case {
        const char* what;
        std::int32_t stageMs;
        float entity;
        ESpeedDifficultyID speed;
        float expected;
    };
    const Case cases[] = {
        {"stage override", 2500, 3.0f, ESpeedDifficultyID::SPEED_ORIGINAL, 2.5f},
        {"stage 0 falls through to the entity", 0, 3.0f, ESpeedDifficultyID::SPEED_ORIGINAL, 3.0f},
        {"entity 0 gives none", -1, 0.0f, ESpeedDifficultyID::SPEED_ORIGINAL, 0.0f},
        {"no override: the difficulty's", -1, -1.0f, ESpeedDifficultyID::SPEED_ORIGINAL, 6.0f},
        {"another speed difficulty", -1, -1.0f, ESpeedDifficultyID::SPEED_EASY, 6.0f},
    };
    for (const Case& c : cases) {
        progress_->m_arrMazePerStage[0].m_nOverwriteBlueTime = c.stageMs;
        progress_->m_eSpeedDifficulty = c.speed;
        GameplayDataManager data;
        ASSERT_TRUE(data.PrepareFrom(Entity(c.entity), c.speed, 0)) << c.what;
        // For SPEED_EASY the comparison uses 8, the fixture's easy blue time, in place of the
        // row's expected field.
        EXPECT_FLOAT_EQ(data.GetCurrentMaze_BlueTime(),
                        c.speed == ESpeedDifficultyID::SPEED_EASY ? 8.0f : c.expected)
            << c.what;
    }
}

TEST_F(PreparedRegistryTest, LookupsConvertAndFallBack) {
    GameplayDataManager data;
    // The progression and the PrepareFrom argument both say SPEED_EASY, so the lookups use
    // settings index 1, whose multiplier turns 4 s into 4 x 1.5 = 6 s.
    progress_->m_eSpeedDifficulty = ESpeedDifficultyID::SPEED_EASY;
    ASSERT_TRUE(data.PrepareFrom(Entity(-1.0f), ESpeedDifficultyID::SPEED_EASY, 0));
    EXPECT_EQ(data.m_nGlobalDifficultySettingsID, 1);
    EXPECT_FLOAT_EQ(data.GetNestExitNoEatTime(), 6.0f) << "4 s x the easy multiplier";
    EXPECT_FLOAT_EQ(data.GetPositiveMovementDelayEtalon(), 0.02f);
    EXPECT_FLOAT_EQ(data.GetPelletPowerMovementFreezeTime(), 0.06f);
    EXPECT_FLOAT_EQ(data.GetFireOnTime(), 4.0f);
    // The 2 set in the globals is scaled by 8 / 6, about 2.67, so the blink time grows with the
    // longer easy blue time.
    EXPECT_FLOAT_EQ(data.GetGhostTimeBlinkInBlueTime(), 8.0f * 2.0f / 6.0f);
    EXPECT_EQ(data.GetNbOfBlinksOnClearStage(), 2);

    // Never prepared, although the fixture's globals are installed. The getters must then fall
    // back to neutral values: 0, an empty list, and 1 for the multiplier, since 0 would cancel
    // whatever it scales.
    GameplayDataManager empty;
    EXPECT_EQ(empty.GetStartNumberOfLives(), 0);
    EXPECT_TRUE(empty.GetGhostEatenScoreList().empty());
    EXPECT_FLOAT_EQ(empty.GetGlobalSpeedMultiplier(), 1.0f);
    EXPECT_FLOAT_EQ(empty.GetCurrentMaze_BlueTime(), 0.0f);
}

TEST_F(PreparedRegistryTest, AStageTheTablesCannotServeIsRefused) {
    progress_->m_arrMazePerStage[0].m_nDifficultyFromStage0To20 = 3;
    GameplayDataManager data;
    const auto prepared = data.PrepareFrom(Entity(-1.0f), ESpeedDifficultyID::SPEED_ORIGINAL, 0);
    ASSERT_FALSE(prepared);
    EXPECT_NE(prepared.error().what.find("m_nDifficultyFromStage0To20"), std::string::npos)
        << prepared.error().Describe();

    // Index 0 is put back first, so that the second refusal comes from the maze name: the game
    // lists "m" and has no "elsewhere".
    progress_->m_arrMazePerStage[0].m_nDifficultyFromStage0To20 = 0;
    progress_->m_arrMazePerStage[0].m_szStageMazeName = "elsewhere";
    GameplayDataManager other;
    const auto missing = other.PrepareFrom(Entity(-1.0f), ESpeedDifficultyID::SPEED_ORIGINAL, 0);
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().what.find("m_szStageMazeName"), std::string::npos)
        << missing.error().Describe();
}

TEST_F(PreparedRegistryTest, ASagaStageWithATimerMakesATimedLevel) {
    // World 0, level 0 is the fixture game, whose first stage runs 30 s.
    progress_->m_arrMazePerStage[0].m_fTimerForTimedLevel = 30.0f;
    // The resolver captures this and is held statically, so it has to be removed before the
    // fixture is destroyed. The checks in this test are all EXPECT, which do not leave the
    // function on failure and so let the removal at the end run.
    GameplayDataManager::SetEntityResolver(
        EGameType::GAME_TYPE_SAGA,
        [this](std::int32_t world, std::int32_t level) -> std::shared_ptr<const GameMazeEntity> {
            if (world == 0 && level == 0) return Entity(-1.0f);
            return nullptr;
        });
    EXPECT_FLOAT_EQ(GameplayDataManager::GetSagaTimerForTimedLevel(0, 0, 0), 30.0f);
    EXPECT_TRUE(GameplayDataManager::IsSagaLevelTimed(0, 0, 0));
    EXPECT_FALSE(GameplayDataManager::IsSagaLevelTimed(0, 1, 0)) << "no such level";

    // No round object exists: the round data reads the level's own data.
    RoundStaticRMSData round;
    round.eGameType = EGameType::GAME_TYPE_SAGA;
    round.nWorldID = 0;
    round.nGameID = 0;
    // The timed flag and timer are worked out in this call from the game type, world and level, so
    // those have to be set before it.
    round.SetRoundToStart(0);
    EXPECT_TRUE(round.m_bIsATimedLevel);
    EXPECT_FLOAT_EQ(round.m_fTimedLevelTimer, 30.0f);
    // The same round object moves on from a timed level, so this also checks that the flag is
    // cleared and not left at true.
    round.nGameID = 1;
    round.SetRoundToStart(0);
    EXPECT_FALSE(round.m_bIsATimedLevel);
    // A mazes game never is timed.
    round.eGameType = EGameType::GAME_TYPE_MAZES;
    // Back to the level with the 30 s timer, so that the game type is the only difference from the
    // first case.
    round.nGameID = 0;
    round.SetRoundToStart(0);
    EXPECT_FALSE(round.m_bIsATimedLevel);
    GameplayDataManager::SetEntityResolver(EGameType::GAME_TYPE_SAGA, nullptr);
}

TEST(GameplayDrawOrderTest, LayersAndOffsets) {
    EXPECT_EQ(GameplayDataManager::GetDrawOrder(EGamplayZOrderType::ZORDER_MAP_PATTERN, 0), -32767);
    EXPECT_EQ(GameplayDataManager::GetDrawOrder(EGamplayZOrderType::ZORDER_MAP, 0), -32766);
    // An offset moves an object up from its layer's base. Even 10 up, the lower layer must stay
    // below the clock at offset 0, so the gap between these two layers has to be more than 10.
    EXPECT_LT(
        GameplayDataManager::GetDrawOrder(EGamplayZOrderType::ZORDER_QUILLO_NIVRA, 10),
        GameplayDataManager::GetDrawOrder(EGamplayZOrderType::ZORDER_QUILLO_LUNETTA_CLOCK, 0));
    // A value of 278 among 204 entries means that the numbering has gaps, so a value cannot serve
    // as an index. Adding a layer changes the count expected here.
    EXPECT_EQ(static_cast<int>(EGamplayZOrderType::ZORDER_TEST_ANIMATIONS), 278);
    EXPECT_EQ(kiln::EnumCount<EGamplayZOrderType>(), 204u);
}

// The float comparisons can be exact because values such as 0.5, 1, 2 and 3 have exact binary
// forms.
TEST(GameplayDataDefaultsTest, NewAssetsHoldTheirConstructorValues) {
    const GameplayGlobalsData g;
    EXPECT_EQ(g.m_nNbOfBlinksOnClearStage, 2);
    EXPECT_EQ(g.m_fBlinkTimeOnClearStage, 1.0f);
    EXPECT_EQ(g.m_fFreezeTimeAfterClearStageBeforeBlink, 1.0f);
    EXPECT_EQ(g.m_nMaxNbOfFruitsShowOnUI, 7);
    EXPECT_EQ(g.m_fTunnelLength, 2.0f);
    EXPECT_EQ(g.m_fCorneringOffsetFromCenter, 0.5f);
    EXPECT_EQ(g.m_fGhostBlueFromFireTime, 3.0f);
    EXPECT_EQ(g.m_nGhostBlueFromFireScore, 100);
    EXPECT_EQ(g.m_QuilloQuizzetGhostStrokeColor, (kiln::Color{0.0f, 1.0f, 1.0f, 1.0f}));
    const MazePerStageData s;
    EXPECT_EQ(s.m_szStageMazeName, "nomzo.mazexml");
    EXPECT_EQ(s.m_nDragonBreathOffTime, 3000);
    EXPECT_TRUE(s.m_bRestMode);
    const ProgressInfoData p;
    EXPECT_EQ(p.m_nStartNumberOfLives, 3);
    EXPECT_EQ(p.m_nBonusStageRun, 15);
    // This default is why a bare {} works as a speed entry in the loader tests: a blue time of 1
    // passes where an explicit 0 is refused.
    EXPECT_EQ(SpeedDifficultySpecific().m_fBlueTime, 1.0f);
}

// The loader over documents held in a database of the test's own.
class GameplayDataLoaderTest : public ::testing::Test {
protected:
    // The loader is given only the address, so the destructor has to withdraw it while assets_
    // still exists; a destructor body runs before the members are destroyed.
    GameplayDataLoaderTest() { GameplayDataLoader::SetDatabase(&assets_); }
    ~GameplayDataLoaderTest() override { GameplayDataLoader::SetDatabase(nullptr); }

    // On a parse failure ASSERT_TRUE leaves only Add; the calling test goes on without the
    // document.
    void Add(const std::string& name, const std::string& text) {
        auto data = ParseEditorData(name, text, name);
        ASSERT_TRUE(data) << data.error().Describe();
        assets_.Add<EditorData>(*data);
    }

    // A 4 x 3 maze with a door and places, valid unless `patch` changes it.
    std::string MazeText(const std::string& patch) {
        std::string tiles;
        for (int i = 0; i < 12; ++i) tiles += std::string(i ? "," : "") + "{}";
        // The patch lands inside the object after the regular keys, so it has to start with a
        // comma. A key repeated there must replace the earlier value, which is how a patch sets
        // the width to 0 after 4 was written.
        return R"({"m_szName": "small", "m_nWidth": 4, "m_nHeight": 3,
            "m_pNestDoorLeft": {"m_nRowPosition": 1, "m_nColumnPosition": 1},
            "m_pNomzo": {"m_nRowPosition": 2, "m_nColumnPosition": 0},
            "m_arrGhostsList": [{"m_eGhostId": 0, "m_bEnable": true}],
            "m_arrTilesData": [)" +
               tiles + "]" + patch + "}";
    }

    kiln::AssetDatabase assets_;
};

TEST_F(GameplayDataLoaderTest, BrokenMazesAreRefusedNamingTheField) {
    struct Case {
        const char* patch;
        const char* field;
    };
    // Positions count from 0: row 3 is just outside a height of 3, and tile 12 just past the last
    // index, 11. Height 5 would need 4 x 5 = 20 tiles but 12 are there, so the tile list is named.
    // A left door in column 3 lies inside the grid and is still refused, so being within bounds is
    // not enough for it. The last row misspells a key, which is an error and not ignored.
    const Case cases[] = {
        {R"(, "m_nWidth": 0)", "m_nWidth"},
        {R"(, "m_nHeight": 5)", "m_arrTilesData"},
        {R"(, "m_pNomzo": {"m_nRowPosition": 3, "m_nColumnPosition": 0})", "m_pNomzo"},
        {R"(, "m_pNestDoorLeft": {"m_nRowPosition": 1, "m_nColumnPosition": 3})",
         "m_pNestDoorLeft"},
        {R"(, "m_pTextReady": {"m_nRowPosition": -1})", "m_pTextReady"},
        {R"(, "m_arrPortalPositionStartDataList": [{"m_nTileIDX": 12}])",
         "m_arrPortalPositionStartDataList[0]"},
        {R"(, "m_arrGhostsList": [])", "m_arrGhostsList"},
        {R"(, "m_nWidht": 4)", "m_nWidht"},
    };
    int i = 0;
    for (const Case& c : cases) {
        const std::string name = "maze" + std::to_string(i++);
        Add(name, MazeText(c.patch));
        const auto loaded = GameplayDataLoader::LoadStageMazeData(name);
        ASSERT_FALSE(loaded) << c.patch;
        EXPECT_EQ(loaded.error().where, name);
        EXPECT_NE(loaded.error().what.find(c.field), std::string::npos)
            << loaded.error().Describe();
    }
    Add("good", MazeText(""));
    const auto good = GameplayDataLoader::LoadStageMazeData("good");
    ASSERT_TRUE(good) << good.error().Describe();
    EXPECT_EQ(GameplayDataLoader::LoadStageMazeData("good")->get(), good->get()) << "loaded once";
    EXPECT_FALSE(GameplayDataLoader::LoadStageMazeData("../good"));
    EXPECT_FALSE(GameplayDataLoader::LoadStageMazeData("missing"));
}

TEST_F(GameplayDataLoaderTest, BrokenProgressionsAndTuningAreRefused) {
    const std::string stage = R"({"m_szStageMazeName": "small", "m_nDifficultyFromStage0To20": 0})";
    struct Case {
        std::string text;
        const char* field;
    };
    // A loop start of 1 with a single stage points past index 0: the loader refuses what
    // GetMazePerStageData would clamp. The stage's difficulty index has to be written out, as
    // leaving it away is refused too.
    const Case progressions[] = {
        {R"({"m_arrGhostEatenScore": [], "m_arrMazePerStage": [)" + stage + "]}",
         "m_arrGhostEatenScore"},
        {R"({"m_arrGhostEatenScore": [200], "m_nMazePerStageLoopFromID": 1, "m_arrMazePerStage": [)" +
             stage + "]}",
         "m_arrMazePerStage"},
        {R"({"m_arrGhostEatenScore": [200], "m_arrMazePerStage": [{"m_szStageMazeName": "small"}]})",
         "m_nDifficultyFromStage0To20"},
        {R"({"m_arrGhostEatenScore": [200], "m_nBonusLifeMinScore": 0, "m_arrMazePerStage": [)" +
             stage + "]}",
         "m_nBonusLifeMinScore"},
        {R"({"m_arrGhostEatenScore": [200], "m_nNumberOfStages": 0, "m_arrMazePerStage": [)" +
             stage + "]}",
         "m_nNumberOfStages"},
    };
    int i = 0;
    for (const Case& c : progressions) {
        const std::string name = "progress" + std::to_string(i++);
        Add(name, c.text);
        const auto loaded = GameplayDataLoader::LoadProgressInfoData(name);
        ASSERT_FALSE(loaded) << c.text;
        EXPECT_NE(loaded.error().what.find(c.field), std::string::npos)
            << loaded.error().Describe();
    }
    const Case entries[] = {
        {R"({"m_arrSpeedDifficultySpecificList": []})", "SPEED_ORIGINAL"},
        {R"({"m_arrSpeedDifficultySpecificList": [{"m_eSpeedDifficultyID": 2, "m_fBlueTime": 0}]})",
         "m_fBlueTime"},
        {R"({"m_fGhostSpeedNormal": 0, "m_arrSpeedDifficultySpecificList": [{}]})",
         "m_fGhostSpeedNormal"},
    };
    // The counter is not reset: after five progressions the entries are named entry5, entry6 and
    // entry7. The tables document below links to entry5, so adding a progression case shifts that
    // name.
    for (const Case& c : entries) {
        const std::string name = "entry" + std::to_string(i++);
        Add(name, c.text);
        const auto loaded = GameplayDataLoader::LoadGlobalDifficultyFromStageData(name);
        ASSERT_FALSE(loaded) << c.text;
        EXPECT_NE(loaded.error().what.find(c.field), std::string::npos)
            << loaded.error().Describe();
    }
    Add("globals",
        R"({"m_fBlinkTimeOnClearStage": 0, "m_pGlobalDifficultySettingsData": "tables"})");
    const auto globals = GameplayDataLoader::LoadGameplayGlobalsData("globals");
    ASSERT_FALSE(globals);
    EXPECT_NE(globals.error().what.find("m_fBlinkTimeOnClearStage"), std::string::npos);
    Add("globals2", R"({"m_pGlobalDifficultySettingsData": "tables"})");
    Add("tables",
        R"({"m_arrDifficultySettings": [{}], "m_arrGlobalDifficultyFromStageData": ["entry5"]})");
    // Loading follows the links from globals2 to tables to entry5, whose speed list is empty. One
    // bad entry refuses the whole chain, and the error's where tells which link led to it.
    const auto linked = GameplayDataLoader::LoadGameplayGlobalsData("globals2");
    ASSERT_FALSE(linked) << "its difficulty entry is refused";
    EXPECT_NE(linked.error().where.find("m_arrGlobalDifficultyFromStageData[0]"), std::string::npos)
        << linked.error().Describe();
}

// Counts the characters divide by load when 0 or less (their act is then
// off) but each is named in a warning, since a typo looks the same.
TEST_F(GameplayDataLoaderTest, TuningCountsOfZeroLoadSwitchedOffWithAWarning) {
    Add("entry", R"({"m_arrSpeedDifficultySpecificList": [{}]})");
    Add("tables",
        R"({"m_arrDifficultySettings": [{}], "m_arrGlobalDifficultyFromStageData": ["entry"]})");
    // Covers 0 and negative values, whole and fractional. Unlike a blink time of 0, none of them
    // may stop the load.
    Add("off", R"({"m_pGlobalDifficultySettingsData": "tables",
        "m_bQuilloKrilloSpawnPelletCount": 0, "m_nQuilloNivraExplosionCooldown": -2,
        "m_fQuilloQuizzetReadingEffectColorDT": 0, "m_fQuilloQuizzetReadingBlinkingDT": -0.5,
        "m_nQuilloMorloGlitchMaxTiles": -1})");
    const kiln::Log::Capture log(kiln::LogLevel::Warning);
    const auto globals = GameplayDataLoader::LoadGameplayGlobalsData("off");
    ASSERT_TRUE(globals) << globals.error().Describe();
    for (const char* field :
         {"m_bQuilloKrilloSpawnPelletCount", "m_nQuilloNivraExplosionCooldown",
          "m_fQuilloQuizzetReadingEffectColorDT", "m_fQuilloQuizzetReadingBlinkingDT",
          "m_nQuilloMorloGlitchMaxTiles"}) {
        EXPECT_TRUE(log.Sink().Contains(field, kiln::LogLevel::Warning)) << field;
    }
}

// A preview sprite that no loaded bundle serves leaves the game without a
// preview; the game itself still loads with its progression and maze.
TEST_F(GameplayDataLoaderTest, AGameWhosePreviewIsNotLoadedLoadsWithoutIt) {
    // The loader keeps what it has loaded by name, so the cache is emptied before and after:
    // nothing loaded elsewhere answers here, and nothing from here stays behind.
    GameplayDataLoader::ClearCache();
    Add("previewMaze", MazeText(""));
    // The stage asks for "small", the m_szName inside the maze document; previewMaze is the name
    // the game links that document by.
    Add("previewProgress", R"({"m_bAddExtraLifeOnEveryMultiple": false,
        "m_arrGhostEatenScore": [200],
        "m_arrMazePerStage": [{"m_szStageMazeName": "small", "m_nDifficultyFromStage0To20": 0}]})");
    Add("previewGame", R"({"m_szName": "g", "m_preview": "Preview_Nowhere",
        "m_arrGameProgressInfoDatas": [{"m_pProgressInfoData": "previewProgress"}],
        "m_arrGameStageMazes": [{"m_pStageMazeData": "previewMaze"}]})");
    const auto game = GameplayDataLoader::LoadGameMazeData("previewGame");
    ASSERT_TRUE(game) << game.error().Describe();
    EXPECT_FALSE((*game)->m_preview);
    EXPECT_EQ((*game)->m_arrGameStageMazes.front().m_pStageMazeData.asset->m_szName, "small");
    GameplayDataLoader::ClearCache();
}

}  // namespace
}  // namespace nomzo
