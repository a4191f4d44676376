// The gameplay save: its table entry, written and read plain and enciphered,
// a record of a finished game giving defaults, and damaged or mismatched
// saves dropped so they do not fail again at the next start.
#include "game/round/rms_gameplay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game/core/testing/save_test_support.h"
#include "game/round/logics.h"
#include "game/round/logics_manager.h"
#include "game/round_model/maze/stage_maze_data.h"
#include "game/round_model/model/round_access.h"
#include "kiln/core/engine.h"
#include "kiln/core/game_object.h"
#include "kiln/core/time.h"
#include "kiln/data/record.h"
#include "kiln/services/files.h"

namespace nomzo {
namespace {

// Logics holds the save in statics that outlive a single test, so the fixture clears them on both
// sides of every case. Without that, a round loaded by one test could still be in memory when the
// next checks what came from disk.
class GameplaySaveTest : public testing_support::SaveFolderTest {
protected:
    void SetUp() override {
        SaveFolderTest::SetUp();
        Logics::ResetStaticsForTests();
    }
    void TearDown() override {
        // The order is the reverse of SetUp: the statics go first, while the save folder of this
        // test is still in place.
        Logics::ResetStaticsForTests();
        SaveFolderTest::TearDown();
    }

    // A round in progress as the save holds it.
    static RMSGameplayData RoundInProgress() {
        // The values agree with one another: the level round 2 matches the round to start, and 57
        // pellets eaten is within the total of 200. The dropped-save cases start from this record
        // and break it in one place, so a value here that no longer fits would make them pass for
        // the wrong reason.
        RMSGameplayData data;
        data.VER = 1;
        data.IS_IN_GAMEPLAY = true;
        RoundStaticRMSData& r = data.s_pRoundStaticRMSData;
        r.eGameType = EGameType::GAME_TYPE_CLASSIC;
        r.nGameID = 3;
        r.nRoundToStart = 2;
        r.nTotalScore = 4560;
        r.nNomzoCrtLifesNum = 1;
        r.bLoadRoundDataFromRMS = true;
        data.m_pLevelManagerRMSData.m_crtLevelRound = 2;
        data.m_pLevelManagerRMSData.m_totalNumOfPelletsToEat = 200;
        data.m_pLevelManagerRMSData.m_crtNumOfPelletsEaten = 57;
        data.m_pLevelManagerRMSData.m_gameIsInPause = true;
        return data;
    }

    void WritePlain(const RMSGameplayData& data) {
        // The first character tells the form of the file: "0" is followed by the plain record,
        // while an enciphered save starts with "1".
        Write(DataFile("gameplay.qzh"), "0" + kiln::WriteRecord(data));
    }

    // Loads as a fresh start of the program does.
    static void Restart() {
        // Clearing the statics before loading means that whatever is seen afterwards was read from
        // the file, not left over in memory.
        Logics::ResetStaticsForTests();
        Logics::LoadRMS();
    }
};

TEST_F(GameplaySaveTest, TheFileFollowsItsTable) {
    RMSGameplay file;
    // Only the last part of the path is compared, so the check does not depend on the folder the
    // test runs in.
    EXPECT_EQ(std::filesystem::path(file.getRMSName()).filename(), "gameplay.qzh");
    EXPECT_EQ(file.getSecurityType(), ESecurityType::GAMEPLAY_SAVE);
    EXPECT_EQ(file.getCurrentVersion(), 1);
    EXPECT_TRUE(file.useSecurity());
}

TEST_F(GameplaySaveTest, ARoundInProgressSurvivesARestartEnciphered) {
    Logics::LoadRMS();
    RoundStaticRMSData& r = round_access::RoundRecord();
    r.eGameType = EGameType::GAME_TYPE_CLASSIC;
    r.nGameID = 3;
    r.nTotalScore = 1230;
    r.nNomzoCrtLifesNum = 2;
    Logics::GetLevelManagerRMSDataFromRMS()->m_totalNumOfPelletsToEat = 10;
    // The test sets no in-gameplay flag itself; passing true is what marks the save as a round in
    // progress, as IsInGameplay shows after the restart.
    Logics::SaveRMS(true);
    EXPECT_EQ(Read(DataFile("gameplay.qzh")).substr(0, 1), "1");

    Restart();
    EXPECT_TRUE(Logics::IsInGameplay());
    EXPECT_TRUE(Logics::LoadRoundDataFromRMS());
    EXPECT_EQ(round_access::RoundRecord().nTotalScore, 1230);
    EXPECT_EQ(round_access::RoundRecord().nNomzoCrtLifesNum, 2);
}

TEST_F(GameplaySaveTest, APlainSaveIsReadAndItsManagersRecordsAreHandedOut) {
    WritePlain(RoundInProgress());
    Restart();
    ASSERT_TRUE(Logics::IsInGameplay());
    // RoundInProgress leaves the character, ghost and maze object sections at their defaults, so
    // the checks below only ask that each is handed out, while the level section must carry its
    // stored 57.
    EXPECT_EQ(round_access::RoundRecord().nRoundToStart, 2);
    ASSERT_NE(Logics::GetLevelManagerRMSDataFromRMS(), nullptr);
    EXPECT_EQ(Logics::GetLevelManagerRMSDataFromRMS()->m_crtNumOfPelletsEaten, 57);
    EXPECT_NE(Logics::GetNomzoRMSDataFromRMS(), nullptr);
    EXPECT_NE(Logics::GetGhostsManagerRMSDataFromRMS(), nullptr);
    EXPECT_NE(Logics::GetInteractiveManagerRMSDataFromRMS(), nullptr);
}

TEST_F(GameplaySaveTest, AFinishedGameLeavesOnlyDefaults) {
    RMSGameplayData data = RoundInProgress();
    // Everything else still describes a round with a score of 4560, so reading 0 below shows that
    // the whole record is replaced and not just the flag.
    data.IS_IN_GAMEPLAY = false;
    WritePlain(data);
    Restart();
    EXPECT_FALSE(Logics::IsInGameplay());
    const RoundStaticRMSData& r = round_access::RoundRecord();
    // Several defaults are not zero, such as -1 for no world and a factor of 100, which leaves a
    // score unchanged. A record merely zeroed would fail here.
    EXPECT_EQ(r.nWorldID, -1);
    EXPECT_EQ(r.eSpeedDifficultyToStart, ESpeedDifficultyID::SPEED_ORIGINAL);
    EXPECT_EQ(r.nBonusesScoreFactor, 100);
    EXPECT_EQ(r.m_nClassicLastCompletedStage, -1);
    EXPECT_EQ(r.nTotalScore, 0);
}

TEST_F(GameplaySaveTest, ANotInARoundWriteKeepsTheRoundDataInMemoryOnly) {
    Logics::LoadRMS();
    round_access::RoundRecord().nTotalScore = 999;
    // In memory the score of 999 stays and only the resume flag goes off. The file, however, now
    // says that no round is in progress, so the restart below finds defaults and a score of 0.
    Logics::ResetGameplaySave(false, true);
    EXPECT_EQ(round_access::RoundRecord().nTotalScore, 999);
    EXPECT_FALSE(round_access::RoundRecord().bLoadRoundDataFromRMS);
    Restart();
    EXPECT_FALSE(Logics::IsInGameplay());
    EXPECT_EQ(round_access::RoundRecord().nTotalScore, 0);
}

// The game chosen to play is the round's to save as it starts: choosing it
// writes nothing.
TEST_F(GameplaySaveTest, ChoosingAGameToPlayLeavesTheFirstWriteToTheRound) {
    // The launcher is a component on a game object, so the engine is set up before it is created.
    // The test runs no frames, so the counted writes come from the calls themselves.
    kiln::Engine engine(std::make_unique<kiln::ManualFrameClock>());
    Logics::LoadRMS();
    int writes = 0;
    // The hook is asked before a file is committed; returning true lets the write go on. Counting
    // by file name keeps other saves out of the number.
    kiln::Files::SetBeforeCommitHook([&writes](const std::filesystem::path& target) {
        if (target.filename() == "gameplay.qzh") ++writes;
        return true;
    });
    auto* launcher = kiln::GameObject::Create("LogicsManager")->AddComponent<LogicsManager>();
    launcher->SetGameToPlay(EMenuScreenType::MENU_SCREEN_NONE, EGameType::GAME_TYPE_CLASSIC, 0, 3,
                            ESpeedDifficultyID::SPEED_NORMAL, 0, 1);
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(round_access::RoundRecord().nGameID, 3);
    EXPECT_EQ(round_access::RoundRecord().nFirstRound, 1);
    // With the flag off, the round starts fresh instead of taking its state from the save.
    EXPECT_FALSE(Logics::LoadRoundDataFromRMS());

    // A retry leaves a round in progress on disk: it is written reset once,
    // so the new game is not taken for a round to resume.
    Logics::SaveRMS(true);
    // The SaveRMS call just above committed the same file, so the count starts again to cover only
    // the retry.
    writes = 0;
    launcher->SetGameToPlay(EMenuScreenType::MENU_SCREEN_NONE, EGameType::GAME_TYPE_CLASSIC, 0, 3,
                            ESpeedDifficultyID::SPEED_NORMAL, 0, 1);
    // The hook refers to the local counter, so it must be removed before the test returns; a later
    // write would otherwise reach a variable that no longer exists.
    kiln::Files::SetBeforeCommitHook(nullptr);
    EXPECT_EQ(writes, 1);
    EXPECT_FALSE(Logics::IsInGameplay());
    // The flag was just checked in memory; loading again checks that the one write put the same
    // answer on disk.
    Restart();
    EXPECT_FALSE(Logics::IsInGameplay());
}

// A round save the game wrote before its maze objects were stored compact
// (the saga tutorial round, paused after a few pellets): it still resumes as
// it was, and its next write, in the compact form, reads back the same.
TEST_F(GameplaySaveTest, ASaveOfTheFullFormResumesAndIsRewrittenCompactAsItWas) {
    const std::filesystem::path fixture = std::filesystem::path(NOMZO_SOURCE_DIR) / "tests" /
                                          "fixtures" / "saves" / "gameplay_tutorial_round.qzh";
    const std::string old = kiln::Files::ReadText(fixture).value;
    // The text is taken from the read result without looking at its error, so an unreadable
    // fixture has to be caught here, before it is written out as an empty save.
    ASSERT_FALSE(old.empty()) << fixture;
    // The game wrote it enciphered with the development settings.
    auto development = GameSettings::LoadFile(std::filesystem::path(NOMZO_SOURCE_DIR) / "content" /
                                              GameSettings::kDevelopmentFile);
    ASSERT_TRUE(development) << development.error().Describe();
    // The settings are replaced before Restart, because the load there has to decipher the fixture
    // with the ones it was written with.
    settings_.reset();
    settings_.emplace(std::move(*development));
    Write(DataFile("gameplay.qzh"), old);
    Restart();
    ASSERT_TRUE(Logics::IsInGameplay());
    const RMSGameplayData& data = *Logics::pRMSGameplay()->pRMSData;
    EXPECT_EQ(data.s_pRoundStaticRMSData.eGameType, EGameType::GAME_TYPE_SAGA);
    EXPECT_EQ(data.s_pRoundStaticRMSData.nTotalScore, 110);
    EXPECT_EQ(data.s_pRoundStaticRMSData.nNomzoCrtLifesNum, 2);
    EXPECT_EQ(data.m_pLevelManagerRMSData.m_crtNumOfPelletsEaten, 7);
    EXPECT_EQ(data.m_pNomzoRMSData.m_crtCellId, 235);
    ASSERT_TRUE(data.m_pGhostsManagerRMSData.m_GhostRMSDataList);
    EXPECT_EQ(data.m_pGhostsManagerRMSData.m_GhostRMSDataList->size(), 4u);
    const auto& objects = data.m_pInteractiveManagerRMSData.m_arrInteractiveObjectRMSData;
    // Ids are not positions in the list: the last of these 43 objects has id 51, so the ids must
    // come back as stored and cannot be rebuilt by counting.
    ASSERT_EQ(objects.size(), 43u);
    EXPECT_EQ(objects[2].m_type, EInteractiveObjectType::PELLET);
    EXPECT_EQ(objects[2].m_parentMapCellId, 244);
    EXPECT_EQ(objects[2].POSITION, (kiln::Vec3{10.5f, 1.5f, 0.0f}));
    ASSERT_TRUE(objects[2].m_pCollideWithNomzo);
    EXPECT_TRUE(objects[2].m_pCollideWithNomzo->m_bCanCollide);
    EXPECT_EQ(objects[2].m_fGenericTimer, 0.0f);
    EXPECT_EQ(objects.back().m_nUniqueID, 51);

    // Joining the written form of the five sections compares all the fields they write in one go.
    // The version and the in-gameplay flag are not part of the text; the flag is asserted
    // separately.
    const auto records = [](const RMSGameplayData& d) {
        return kiln::WriteRecord(d.m_pInteractiveManagerRMSData) +
               kiln::WriteRecord(d.m_pNomzoRMSData) + kiln::WriteRecord(d.m_pGhostsManagerRMSData) +
               kiln::WriteRecord(d.m_pLevelManagerRMSData) +
               kiln::WriteRecord(d.s_pRoundStaticRMSData);
    };
    // The text is taken while the record behind the reference is still the loaded one. After the
    // next Restart the record is fetched anew, since the reference may no longer point at a live
    // one.
    const std::string before = records(data);
    Logics::SaveRMS(true);
    const std::string compact = Read(DataFile("gameplay.qzh"));
    // The rewrite must take less than half the size of the old file: for an old file of 1000
    // characters, 499 would pass and 500 would not.
    EXPECT_LT(compact.size() * 2, old.size());
    Restart();
    ASSERT_TRUE(Logics::IsInGameplay());
    EXPECT_EQ(records(*Logics::pRMSGameplay()->pRMSData), before);
}

// Objects of one kind that differ from the first of it in fields the
// compact form leaves out of the others, and a field set back to its plain
// default, come back as they were.
TEST_F(GameplaySaveTest, TheCompactFormKeepsWhatSetsAnObjectApartFromItsKind) {
    Logics::LoadRMS();
    RMSGameplayData& data = *Logics::pRMSGameplay()->pRMSData;
    data = RoundInProgress();
    auto& objects = data.m_pInteractiveManagerRMSData.m_arrInteractiveObjectRMSData;
    for (int i = 0; i < 4; ++i) {
        InteractiveObjectRMSData pellet;
        pellet.m_type = EInteractiveObjectType::PELLET;
        pellet.m_nUniqueID = i;
        // The pellets share a timer of 0, which is not the plain default of -1. Object 1 is then
        // set to -1, so it equals the default yet differs from the first pellet; a writer that
        // left out fields equal to the default would bring it back as 0.
        pellet.m_fGenericTimer = 0.0f;
        pellet.m_pCollideWithNomzo = CollideSettings{true, false};
        objects.push_back(pellet);
    }
    objects[1].m_fGenericTimer = -1.0f;      // the plain default, unlike its kind's first
    objects[2].m_pCollideWithNomzo.reset();  // no value, unlike its kind's first
    objects[3].m_arrTrackMovementPerTile = {3, 4};
    // The fruit follows the pellets but is the first of its own kind, so it must not pick up their
    // values: its timer stays at the default -1, not their 0.
    InteractiveObjectRMSData fruit;
    fruit.m_type = EInteractiveObjectType::FRUIT;
    fruit.m_nUniqueID = 9;
    objects.push_back(fruit);
    // Taken before the save and the restart, so the comparison at the end is against the objects
    // as they were built here.
    const std::string before = kiln::WriteRecord(data.m_pInteractiveManagerRMSData);
    Logics::SetRoundStaticRMSData(data.s_pRoundStaticRMSData);
    Logics::SaveRMS(true);
    Restart();
    ASSERT_TRUE(Logics::IsInGameplay());
    EXPECT_EQ(kiln::WriteRecord(Logics::pRMSGameplay()->pRMSData->m_pInteractiveManagerRMSData),
              before);
}

struct BadSave {
    const char* name;
    std::string content;  // the whole file; empty: built from a broken record
    // When this is set, the file is a valid round changed by the function and written plain, and
    // content is ignored; when null, content is written as it stands. A lambda fits here only if
    // it captures nothing.
    void (*breakIt)(RMSGameplayData&);
};

// The fixture already derives from the test base class, so only the parameter interface is added;
// TestWithParam would bring in that base a second time.
class DroppedSaveTest : public GameplaySaveTest, public ::testing::WithParamInterface<BadSave> {};

TEST_P(DroppedSaveTest, IsDroppedAndStaysDropped) {
    const BadSave& c = GetParam();
    if (c.breakIt != nullptr) {
        RMSGameplayData data = RoundInProgress();
        c.breakIt(data);
        WritePlain(data);
    } else {
        Write(DataFile("gameplay.qzh"), c.content);
    }
    Restart();
    EXPECT_FALSE(Logics::IsInGameplay()) << c.name;
    // The valid round scores 4560, so 0 shows that nothing of a refused record is kept, not even
    // the fields that were in order.
    EXPECT_EQ(round_access::RoundRecord().nTotalScore, 0) << c.name;
    // The next start does not meet it again.
    Restart();
    EXPECT_FALSE(Logics::IsInGameplay()) << c.name;
}

// The damaged case claims the enciphered form with its leading "1" but holds no cipher text. The
// others can be read as records and must be refused for what they say, such as 500 pellets eaten
// out of 200.
INSTANTIATE_TEST_SUITE_P(
    Saves, DroppedSaveTest,
    ::testing::Values(
        BadSave{"damaged", "1not-a-cipher-text", nullptr},
        BadSave{"another version", "", [](RMSGameplayData& d) { d.VER = 2; }},
        BadSave{"unknown game type", "",
                [](RMSGameplayData& d) {
                    d.s_pRoundStaticRMSData.eGameType = static_cast<EGameType>(9);
                }},
        BadSave{"speed difficulty out of range", "",
                [](RMSGameplayData& d) {
                    d.s_pRoundStaticRMSData.eSpeedDifficultyToStart =
                        static_cast<ESpeedDifficultyID>(7);
                }},
        BadSave{"round of another record", "",
                [](RMSGameplayData& d) { d.m_pLevelManagerRMSData.m_crtLevelRound = 5; }},
        BadSave{"more pellets eaten than the round holds", "",
                [](RMSGameplayData& d) { d.m_pLevelManagerRMSData.m_crtNumOfPelletsEaten = 500; }},
        BadSave{"negative bonus-life index", "",
                [](RMSGameplayData& d) { d.s_pRoundStaticRMSData.nBonusLifeIdx = -3; }},
        BadSave{"negative lives", "",
                [](RMSGameplayData& d) { d.s_pRoundStaticRMSData.nNomzoCrtLifesNum = -1; }},
        BadSave{"lives without end", "",
                [](RMSGameplayData& d) {
                    // One above the limit is the smallest count of lives that has to be refused.
                    d.s_pRoundStaticRMSData.nNomzoCrtLifesNum = kMaxRestoredLives + 1;
                }},
        BadSave{"negative score", "",
                [](RMSGameplayData& d) { d.s_pRoundStaticRMSData.nTotalScore = -100; }},
        BadSave{"a level timer of 1e30", "",
                [](RMSGameplayData& d) { d.s_pRoundStaticRMSData.m_fBonusTimeTimer = 1e30f; }}),
    [](const auto& p) {
        std::string name = p.param.name;
        for (char& ch : name) {
            // GoogleTest accepts only letters, digits and underscores in these names, so "negative
            // score" becomes "negative_score". Names must stay distinct after the replacement. The
            // cast matters because std::isalnum is undefined for negative char values.
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return name;
    });

// A 10 x 10 maze, walkable but for its top row of walls.
StageMazeData SmallMaze() {
    // Tiles are numbered row by row from the top, ten to a row, so 0 to 9 are the walls and tile
    // 55 is row 5, column 5.
    StageMazeData maze;
    maze.m_nWidth = 10;
    maze.m_nHeight = 10;
    maze.m_arrTilesData.resize(100);
    for (int column = 0; column < 10; ++column) {
        maze.m_arrTilesData[static_cast<std::size_t>(column)].m_eTileType = ETileType::BLOCKER;
    }
    maze.m_arrTilesData[55].m_arrInteractiveObjects = {EInteractiveObjectType::PELLET};
    return maze;
}

// Only the kind and the parent tile are set. The position and the rest keep their defaults, which
// the accepted cases below show to be enough.
void AddObject(RMSGameplayData& data, EInteractiveObjectType kind, std::int32_t tile) {
    InteractiveObjectRMSData object;
    object.m_type = kind;
    object.m_parentMapCellId = tile;
    data.m_pInteractiveManagerRMSData.m_arrInteractiveObjectRMSData.push_back(object);
}

// The round in progress with the character on tile 55 (row 5, column 5),
// one ghost on tile 44, each at its tile's centre, and its one pellet left
// on tile 56.
RMSGameplayData PlacedRound() {
    RMSGameplayData data;
    data.IS_IN_GAMEPLAY = true;
    data.m_pLevelManagerRMSData.m_totalNumOfPelletsToEat = 1;
    AddObject(data, EInteractiveObjectType::PELLET, 56);
    data.m_pNomzoRMSData.m_crtCellId = 55;
    // Heights are measured upward while rows count downward, so the centre of row 5 is at 10 - 5 -
    // 0.5 = 4.5. Tile 44, in row 4, is centred at a height of 5.5 in the same way.
    data.m_pNomzoRMSData.POSITION = {5.5f, 4.5f, 0.0f};
    GhostRMSData ghost;
    ghost.m_ghostId = EGhostID::DRAVO;
    ghost.m_crtCellId = 44;
    ghost.POSITION = {4.5f, 5.5f, 0.0f};
    data.m_pGhostsManagerRMSData.m_GhostRMSDataList = std::vector<GhostRMSData>{ghost};
    return data;
}

// Works only on a record whose ghost list is present and not empty, as PlacedRound makes it.
GhostRMSData& TheGhost(RMSGameplayData& data) {
    return data.m_pGhostsManagerRMSData.m_GhostRMSDataList->front();
}

TEST(RestoredRoundAgainstTheMaze, HostileRecordsAreRefusedAndRealPlacesPass) {
    const StageMazeData maze = SmallMaze();
    // The unchanged round has to pass first; only then can a refusal below be put down to the
    // change its case makes.
    ASSERT_TRUE(ValidateRestoredRoundAgainstMaze(PlacedRound(), maze));
    struct Case {
        const char* name;
        void (*change)(RMSGameplayData&);
        bool accepted;
    };
    const Case cases[] = {
        {"a tile past the maze", [](RMSGameplayData& d) { d.m_pNomzoRMSData.m_crtCellId = 100; },
         false},
        {"a maze object's tile past the maze",
         [](RMSGameplayData& d) {
             InteractiveObjectRMSData pellet;
             // This is the object's current tile, a different field from the parent tile that
             // AddObject fills, so both have to be within the maze's 100 tiles.
             pellet.m_crtTileId = 4000;
             d.m_pInteractiveManagerRMSData.m_arrInteractiveObjectRMSData.push_back(pellet);
         },
         false},
        {"a pellet total beyond the maze",
         [](RMSGameplayData& d) {
             d.m_pLevelManagerRMSData.m_totalNumOfPelletsToEat = 1'000'000'000;
         },
         false},
        {"copies of the one pellet left counted as the pellets to eat",
         [](RMSGameplayData& d) {
             auto& objects = d.m_pInteractiveManagerRMSData.m_arrInteractiveObjectRMSData;
             // The 1000 entries outnumber the 236 pellets asked for, but they are all one kind on
             // one tile, so a plain count of the list would be fooled.
             objects.resize(1000, objects.front());
             d.m_pLevelManagerRMSData.m_totalNumOfPelletsToEat = 236;
         },
         false},
        {"the last pellet marked to go",
         [](RMSGameplayData& d) {
             // With its only pellet about to go, the round would have none left for the one still
             // to be eaten.
             d.m_pInteractiveManagerRMSData.m_arrInteractiveObjectRMSData[0].m_bMarkedToDestroy =
                 true;
         },
         false},
        {"pellets of two kinds on one tile, some already eaten",
         [](RMSGameplayData& d) {
             // The sum works out: 10 to eat less 8 eaten leaves 2, the pellet and the power pellet
             // on tile 56. Sharing a tile does not make them copies, since their kinds differ.
             AddObject(d, EInteractiveObjectType::POWER_PELLET, 56);
             d.m_pLevelManagerRMSData.m_totalNumOfPelletsToEat = 10;
             d.m_pLevelManagerRMSData.m_crtNumOfPelletsEaten = 8;
         },
         true},
        {"the character on a wall",
         [](RMSGameplayData& d) {
             // Tile 3 is in the top row and the position is its exact centre, so tile and position
             // agree and only the wall can be the reason to refuse.
             d.m_pNomzoRMSData.m_crtCellId = 3;
             d.m_pNomzoRMSData.POSITION = {3.5f, 9.5f, 0.0f};
         },
         false},
        {"a ghost on a wall",
         [](RMSGameplayData& d) {
             TheGhost(d).m_crtCellId = 7;
             TheGhost(d).POSITION = {7.5f, 9.5f, 0.0f};
         },
         false},
        {"the character far off the maze",
         [](RMSGameplayData& d) {
             // A cell of -1 is accepted in the tunnel case below, so here it is the distance that
             // counts.
             d.m_pNomzoRMSData.m_crtCellId = -1;
             d.m_pNomzoRMSData.POSITION = {-1000.0f, -1000.0f, 0.0f};
         },
         false},
        {"a ghost beyond the integer range",
         [](RMSGameplayData& d) {
             // Converting a float this large to an integer is undefined in C++, so the range has
             // to be checked before any tile is worked out from the position.
             TheGhost(d).POSITION = {1e30f, 5.5f, 0.0f};
         },
         false},
        {"the character away from its tile",
         [](RMSGameplayData& d) {
             // This point lies in tile 81, which is walkable, but the record still names tile 55,
             // several tiles away.
             d.m_pNomzoRMSData.POSITION = {1.5f, 1.5f, 0.0f};
         },
         false},
        {"the character between two tiles",
         [](RMSGameplayData& d) {
             // At 6.1 the character has crossed into column 6 while its cell is still 55. Being
             // 0.6 from the centre is normal in the middle of a step.
             d.m_pNomzoRMSData.POSITION = {6.1f, 4.5f, 0.0f};
         },
         true},
        {"the character in a tunnel's mouth",
         [](RMSGameplayData& d) {
             // The position is 1.2 left of the maze at the height of row 5, where no tile exists,
             // so -1 is a proper value here.
             d.m_pNomzoRMSData.m_crtCellId = -1;
             d.m_pNomzoRMSData.POSITION = {-1.2f, 4.5f, 0.0f};
         },
         true},
        {"a ghost on a wall tile a saved object opens (the nest door)",
         [](RMSGameplayData& d) {
             // Apart from this door the case equals the ghost on a wall above, so the object on
             // tile 7 is what turns a refusal into acceptance.
             AddObject(d, EInteractiveObjectType::NEST_DOOR, 7);
             TheGhost(d).m_crtCellId = 7;
             TheGhost(d).POSITION = {7.5f, 9.5f, 0.0f};
         },
         true},
    };
    for (const Case& c : cases) {
        // Every case gets a fresh round, so changes do not pile up from one to the next.
        RMSGameplayData data = PlacedRound();
        c.change(data);
        EXPECT_EQ(static_cast<bool>(ValidateRestoredRoundAgainstMaze(data, maze)), c.accepted)
            << c.name;
    }
}

}  // namespace
}  // namespace nomzo
