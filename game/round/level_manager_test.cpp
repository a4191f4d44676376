// The level manager's clock and scoring, on a round object built in code: a
// Logics with its LevelManager, made the live round object, and tuning set
// straight into the round's data registry.
#include "game/round/level_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>

#include "game/actors/ghosts/ghost.h"
#include "game/actors/ghosts/ghost_data.h"
#include "game/actors/nomzo/nomzo.h"
#include "game/core/base/logic_event_manager.h"
#include "game/core/data/editor_data_asset.h"
#include "game/core/data/global_data_manager.h"
#include "game/core/testing/core_test_fixture.h"
#include "game/core/testing/save_test_support.h"
#include "game/core/testing/shipped_content.h"
#include "game/progression/leaderboard_manager.h"
#include "game/progression/player_progress_manager.h"
#include "game/progression/saga_manager.h"
#include "game/progression/testing/saga_world_list_fixture.h"
#include "game/round/logics.h"
#include "game/round/logics_manager.h"
#include "game/round/round_registration.h"
#include "game/round_model/data/game_maze_data.h"
#include "game/round_model/data/gameplay_data_loader.h"
#include "game/round_model/data/gameplay_data_manager.h"
#include "game/round_model/data/gameplay_globals_data.h"
#include "game/round_model/model/round_access.h"
#include "kiln/core/engine.h"
#include "kiln/testing/temp_folder.h"

namespace nomzo {
namespace {

// Runs a LevelManager without the game around it: each test gets a new round, sets tuning in
// progress_ or in the globals, calls the manager, then reads the result from the shared round
// record or the manager's getters. The constructor joins launcher, Logics and LevelManager by
// hand, and UseProgress links the tuning to the round's registry. Much of this state is static, so
// the destructor resets it, and tests that install overrides of their own remove them at their
// end. Tuning changed in progress_ is followed by UseProgress before the manager is called again.
class LevelManagerTest : public testing::CoreTest {
protected:
    LevelManagerTest() {
        // The ends of a game write the saves: into a folder of the test's own.
        files_.SetDataFolder(folder_ / "data");
        // Both folders are set before the scope below makes files_ current, so code that asks for
        // the current files finds the test's paths from the start.
        files_.SetContentFolder(folder_ / "content");
        filesScope_.emplace(files_);
        settings_.emplace(testing_support::TestSettings());
        RegisterRoundTypes();
        LogicEventManager::InitEventNames();
        Logics::ResetStaticsForTests();
        Logics::LoadRMS();  // as the game does before a round
        launcher_ = kiln::GameObject::Create("Launcher")->AddComponent<LogicsManager>();
        kiln::GameObject* round = kiln::GameObject::Create("Round");
        logics_ = round->AddComponent<Logics>();
        level_ = round->AddComponent<LevelManager>();
        // Logics does not get its level manager from sharing a game object in this setup, so the
        // link is set by hand. SetLogicsForTests on the next line then makes this round the one
        // the launcher returns.
        logics_->pLevelManager = level_;
        launcher_->SetLogicsForTests(logics_);
        progress_ = std::make_shared<ProgressInfoData>();
        // UseProgress takes the address of entry 0, so the list needs at least one entry before
        // the first call. Tests fill in this entry instead of adding their own.
        progress_->m_arrMazePerStage.emplace_back();
        UseProgress();
    }
    // Touches only statics and the two scopes, never logics_ or level_, because a test may have
    // ended the round and left those pointers without an object. The scopes are closed in reverse
    // order of opening, and all of it runs before the CoreTest base is torn down.
    ~LevelManagerTest() override {
        Logics::ResetStaticsForTests();
        LogicsManager::ResetForTests();
        PlayerProgressManager::ResetForTests();
        settings_.reset();
        filesScope_.reset();
    }

    // The tuning the level manager reads, after the test changed it.
    void UseProgress() {
        // The registry gets a shared owner for the progress data but a plain address for the stage
        // entry. That address points into a vector, so replacing progress_ or growing
        // m_arrMazePerStage makes it stale until UseProgress is called again.
        GameplayDataManager& data = *logics_->m_pGameplayDataManager;
        data.m_pProgressInfoData = progress_;
        data.m_pMazePerStageData = &progress_->m_arrMazePerStage[0];
    }

    // Returns a reference to the one shared record, not a copy. Tests can therefore set fields
    // through it, or assign a fresh RoundStaticRMSData to wipe the score, factors and lives in a
    // single step.
    RoundStaticRMSData& Round() { return round_access::RoundRecord(); }

    // Members are destroyed in reverse order, so declaring folder_ and files_ ahead of filesScope_
    // keeps both alive for as long as the scope refers to them.
    kiln::testing::TempFolder folder_{"nomzo-level"};
    kiln::Files files_;
    std::optional<kiln::Files::ScopedCurrent> filesScope_;
    std::optional<GameSettings::Scoped> settings_;
    LogicsManager* launcher_ = nullptr;
    Logics* logics_ = nullptr;
    LevelManager* level_ = nullptr;
    std::shared_ptr<ProgressInfoData> progress_;
};

TEST_F(LevelManagerTest, FrameTimesBecomeWholeStepsAndTheRestIsKept) {
    // A 1/60 s frame is a little shorter than a step.
    EXPECT_EQ(level_->CollectSteps(1.0f / 60.0f), 0);
    // The first frame was kept as a rest, so the two frames add up to about 0.0333 s. That holds
    // one step but not two, and a small rest stays behind.
    EXPECT_EQ(level_->CollectSteps(1.0f / 60.0f), 1);

    // A new manager starts with no rest, which level_ no longer does. The exact remainder checked
    // below depends on that clean start.
    LevelManager other;
    EXPECT_EQ(other.CollectSteps(0.1f), 5);
    EXPECT_NEAR(other.PrepareForSave()->m_lastStepTime, 0.1f - 5 * TIME_STEP_UPDATE, 1e-6f);
    // A long frame has no upper bound.
    EXPECT_EQ(other.CollectSteps(1.0f), 60);
}

TEST_F(LevelManagerTest, ThePauseDropsCollectedTimeAndTheResumeWaitsForTheScreen) {
    // 0.01 s is shorter than a step, so it stays as a rest for the pause to clear. If it survived,
    // the first step after the resume would come early.
    level_->CollectSteps(0.01f);
    level_->StartGamePause();
    EXPECT_TRUE(level_->IsGameInPause());
    EXPECT_EQ(level_->PrepareForSave()->m_lastStepTime, 0.0f);

    // The resume moves through NONE, WAIT and PROCESS. CanProcessResumeGame only advances a
    // request already in WAIT, so calling it before TryResumeGame must leave NONE; otherwise a
    // pause could end without being asked to.
    level_->CanProcessResumeGame();  // nothing asked yet
    EXPECT_EQ(level_->shouldResumeGame(), LevelManager::EResumeGame::NONE);
    level_->TryResumeGame();
    EXPECT_EQ(level_->shouldResumeGame(), LevelManager::EResumeGame::WAIT);
    level_->CanProcessResumeGame();
    EXPECT_EQ(level_->shouldResumeGame(), LevelManager::EResumeGame::PROCESS);
    // Without a READY text the resume ends the pause at once.
    level_->OnResumeGame();
    EXPECT_FALSE(level_->IsGameInPause());
}

// One row of the extra-life table: the tuning, the starting list index, the points added call by
// call, and the expected outcome. Splitting the points matters, since thresholds are judged per
// AddScore call: 9990 then 20 crosses 10000 on the second call.
struct ScoreCase {
    const char* name;
    int minScore;
    // When false, only the first multiple of minScore gives a life. With 10000 and a total
    // reaching 20010 over three calls, false gives one life and true gives two.
    bool everyMultiple;
    // Score thresholds used with a bonus index, as opposed to the repeating minScore. In these
    // rows either minScore is 0 or the list is empty, so the two rules are not tested together.
    std::vector<std::int32_t> list;
    int startIdx;
    std::vector<int> adds;  // AddScore calls, in order
    // Lives gained, not the final count. With minScore at most one is won per call: 9990 then
    // 20010 passes 10000, 20000 and 30000 yet wins one.
    int livesWon;
    // Moves only with the list. From index 0, 25000 points pass 10000 and 20000, giving index 2
    // and two lives; from index 2, 60000 points meet only the 50000 entry, giving index 3 and one
    // life. The list {30000, 10000, 50000} with 20000 points also ends at 2, because the reached
    // second entry carries the index past the unreached first.
    int idxAfter;
};

// Inherits the whole fixture, so each row runs on its own new round and no score or index carries
// over from the row before.
class AddScoreTest : public LevelManagerTest, public ::testing::WithParamInterface<ScoreCase> {};

TEST_P(AddScoreTest, ExtraLives) {
    const ScoreCase& c = GetParam();
    progress_->m_nBonusLifeMinScore = c.minScore;
    progress_->m_bAddExtraLifeOnEveryMultiple = c.everyMultiple;
    progress_->m_arrMazePerStage[0].m_arrBonusLifeMinScore = c.list;
    UseProgress();
    Round().nBonusLifeIdx = c.startIdx;
    // Starts from two lives rather than zero, so the check below shows that lives are added to the
    // present count and not written over it.
    Round().nNomzoCrtLifesNum = 2;
    for (int points : c.adds) level_->AddScore(points);
    EXPECT_EQ(level_->GetCrtLifesNum(), 2 + c.livesWon) << c.name;
    EXPECT_EQ(Round().nBonusLifeIdx, c.idxAfter) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, AddScoreTest,
    ::testing::Values(
        ScoreCase{"first crossing", 10000, false, {}, 0, {9990, 20}, 1, 0},
        ScoreCase{
            "second multiple without every-multiple", 10000, false, {}, 0, {9990, 20, 10000}, 1, 0},
        ScoreCase{
            "second multiple with every-multiple", 10000, true, {}, 0, {9990, 20, 10000}, 2, 0},
        ScoreCase{
            "one jump over three multiples wins one", 10000, true, {}, 0, {9990, 20010}, 1, 0},
        ScoreCase{"list walk past two entries", 0, false, {10000, 20000, 50000}, 0, {25000}, 2, 2},
        ScoreCase{"list walk from the index", 0, false, {10000, 20000, 50000}, 2, {60000}, 1, 3},
        ScoreCase{"an unreached entry before a reached one is passed over",
                  0,
                  false,
                  {30000, 10000, 50000},
                  0,
                  {20000},
                  2,
                  2},
        ScoreCase{"no minimum, no list", 0, false, {}, 0, {100000}, 0, 0}),
    [](const auto& p) {
        std::string name = p.param.name;
        for (char& ch : name) {
            // GoogleTest accepts only letters, digits and underscores in parameter names, so
            // "first crossing" becomes "first_crossing". Rows must still differ after this
            // replacement, as duplicate names are rejected. The cast is needed because isalnum is
            // undefined for negative char values.
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return name;
    });

TEST_F(LevelManagerTest, TheFactorAppliesInSinglePrecisionAndTheTextShowsIt) {
    // The factor is kept in hundredths: 100 plus run times run factor, here 100 + 5 * 5 = 125.
    // 1000 points therefore total 1250.
    Round().nBonusGhostRun = 5;
    Round().nBonusGhostRunFactor = 5;
    level_->AddScore(1000);
    EXPECT_EQ(Round().nBonusesScoreFactor, 125);
    EXPECT_EQ(Round().nTotalScore, 1250);
    EXPECT_EQ(Round().pGameplayStatsRMSData.m_nScore, 1250);
    // Set apart from the total on purpose: the text must show the factor and the points before
    // bonuses, not the 1250 already multiplied.
    Round().nTotalScoreWithoutBonuses = 3400;
    EXPECT_EQ(Round().TotalScoreText(), "1.25x3400");

    // A total that needs float rounding: 16777217 is not a float.
    Round() = RoundStaticRMSData{};
    // 16777217 is 2^24 + 1, one past the range where a float holds every whole number, so it
    // rounds to 16777216. Computing the total in integers or doubles would change this result.
    level_->AddScore(16777217);
    EXPECT_EQ(Round().nTotalScore, 16777216);

    Round() = RoundStaticRMSData{};
    level_->AddScore(3400);
    EXPECT_EQ(Round().GetScoreText(), "3400");
    // Checks the padding of the hundredths: 101 must read 1.01, not 1.1. The case before it has no
    // bonus, and there the factor is left out of the text.
    Round().nBonusesScoreFactor = 101;
    EXPECT_EQ(Round().GetScoreText(), "1.01x3400");
    Round().nBonusesScoreFactor = 105;
    EXPECT_EQ(Round().GetScoreText(), "1.05x3400");
}

TEST_F(LevelManagerTest, EveryScoreChangeRaisesTheLivesAndScoreEvents) {
    int lives = 0;
    LogicEventManager::StartListening(
        ELogicEventType::UI_LIVES, LogicEventListener(nullptr, [&lives](EventData) { ++lives; }));
    int scores = 0;
    const kiln::Connection listening = LevelManager::OnScoreAction.Connect([&scores] { ++scores; });
    level_->AddScore(10);
    // Adding zero lives still raises UI_LIVES but not the score action, which is why the counts
    // end at two and one.
    level_->AddLifes(0, true);
    EXPECT_EQ(lives, 2);
    EXPECT_EQ(scores, 1);
}

TEST_F(LevelManagerTest, TheEatenChainClimbsTheListAndOtherCausesScoreFixedPoints) {
    progress_->m_arrGhostEatenScore = {200, 400, 800, 1600};
    UseProgress();
    kiln::GameObject* g = kiln::GameObject::Create("Ghost");
    Ghost* ghost = g->AddComponent<Ghost>();
    GhostData data;
    data.m_eGhostId = EGhostID::KEMMO;
    ghost->Init(data, 1);

    // The chain stays on its last entry once the list is used up, so the fifth ghost scores 1600
    // again. Points are measured before bonuses, since the run factor rising during the loop would
    // distort the total.
    const int expected[] = {200, 400, 800, 1600, 1600};
    for (int points : expected) {
        const int before = Round().nTotalScoreWithoutBonuses;
        level_->OnGhostDied(ghost, EGhostState::FRIGHTENED, false, true);
        EXPECT_EQ(Round().nTotalScoreWithoutBonuses - before, points);
    }
    EXPECT_EQ(Round().pGameplayStatsRMSData.m_nEatenKemmoGhosts, 5);
    EXPECT_TRUE(Round().bAddBonusGhostRunFactor);
    EXPECT_EQ(Round().nBonusGhostRunFactor, 4);

    // A mine kill counts as eaten and advances the run but not the chain.
    level_->OnGhostDied(ghost, EGhostState::FRIGHTENED_KILLED_BY_MINE, false, true);
    // Still five after the mine kill, while the eaten count below goes to six: the chain position
    // and the statistics are separate counters.
    EXPECT_EQ(level_->numberOfGhostKilled(), 5);
    EXPECT_EQ(Round().pGameplayStatsRMSData.m_nEatenKemmoGhosts, 6);
    // A fire kill scores nothing and counts nowhere.
    const int before = Round().nTotalScoreWithoutBonuses;
    level_->OnGhostDied(ghost, EGhostState::FRIGHTENED_FIRE_KILL, false, false);
    EXPECT_EQ(Round().nTotalScoreWithoutBonuses, before);
    EXPECT_EQ(Round().pGameplayStatsRMSData.m_nEatenKemmoGhosts, 6);
}

TEST_F(LevelManagerTest, TheLightningScoreAndTheFruitHighlightStageComeFromTheGlobals) {
    GameplayGlobalsData globals;
    globals.m_nVoltrikGhostScore = 50;
    globals.m_nFruitHighlightStage = 2.9999f;  // stored as a float: level 3
    GameplayDataManager::SetGameplayGlobalsOverride(std::make_shared<GameplayGlobalsData>(globals));
    // Called for its side effect: the globals override reaches the registry here, although the
    // call returns false for lack of a game. Without it the lightning score and highlight stage
    // set above would not be read.
    EXPECT_FALSE(logics_->m_pGameplayDataManager->PrepareFrom(
        nullptr, ESpeedDifficultyID::SPEED_ORIGINAL, 0));

    kiln::GameObject* g = kiln::GameObject::Create("Ghost");
    Ghost* ghost = g->AddComponent<Ghost>();
    ghost->Init(GhostData{}, 1);
    const int before = Round().nTotalScoreWithoutBonuses;
    level_->OnGhostDied(ghost, EGhostState::FRIGHTENED_KILLED_BY_LIGHTNING, false, true);
    EXPECT_EQ(Round().nTotalScoreWithoutBonuses - before, 50);

    const WorldListData worlds = testing::MakeWorldList({5});
    WorldListData::SetForTests(&worlds);
    Round().eGameType = EGameType::GAME_TYPE_SAGA;
    Round().nWorldID = 0;
    // Game ids count from 0, so id 2 is level 3. Id 1 is tested as well because cutting 2.9999
    // down to 2 instead of rounding it would highlight that level.
    Round().nGameID = 2;
    EXPECT_TRUE(Logics::IsFruitHighlightStage());
    Round().nGameID = 1;
    EXPECT_FALSE(Logics::IsFruitHighlightStage());
    Round().nGameID = 2;
    Round().eGameType = EGameType::GAME_TYPE_CLASSIC;
    EXPECT_FALSE(Logics::IsFruitHighlightStage());

    // The world list was registered by address and is a local of this test, so the pointer is
    // cleared before the list goes out of scope.
    WorldListData::SetForTests(nullptr);
    GameplayDataManager::SetGameplayGlobalsOverride(nullptr);
}

TEST_F(LevelManagerTest, FrightenedTimeIsReplacedByANewStartAndNotByAnEmptyOne) {
    level_->StartBlueTime(6.0f);
    EXPECT_TRUE(level_->IsBlueTimeOn());
    level_->SetBlueTimeTimer(2.0f);
    // A start with no time must not cut short a running one: the timer stays at 2. A start with a
    // positive time replaces the rest, giving 5 and not 7.
    level_->StartBlueTime(0.0f);
    EXPECT_FLOAT_EQ(level_->blueTimeTimer(), 2.0f);
    level_->StartBlueTime(5.0f);
    EXPECT_FLOAT_EQ(level_->blueTimeTimer(), 5.0f);
    level_->EndBlueTime();
    // -1 marks the timer as off, as it does for the freeze timer, so it is distinct from a time
    // that has run down to 0.
    EXPECT_FLOAT_EQ(level_->blueTimeTimer(), -1.0f);
    EXPECT_FALSE(level_->IsBlueTimeOn());
}

TEST_F(LevelManagerTest, TheWorldFreezeTakesItsTimeFromTheCauseAndStaysOffForOthers) {
    GameplayGlobalsData globals;
    globals.m_fQuilloBunnyNomzoResizeTime = 1.5f;
    GameplayDataManager::SetGameplayGlobalsOverride(std::make_shared<GameplayGlobalsData>(globals));
    // The registry takes the globals when it prepares a round; with no game it
    // stops right after.
    EXPECT_FALSE(logics_->m_pGameplayDataManager->PrepareFrom(
        nullptr, ESpeedDifficultyID::SPEED_ORIGINAL, 0));
    level_->SetFreezeAll(EFreezeBy::QUILLO_BUNNY_PANCAKE);
    EXPECT_FLOAT_EQ(level_->freezeAllTimer(), 1.5f);
    EXPECT_EQ(level_->freezeType(), EFreezeBy::QUILLO_BUNNY_PANCAKE);
    // A second pancake during its frightened time keeps the freeze as it is.
    level_->StartBlueTime(3.0f);
    // PrepareForSave returns the data the manager itself works on, so this write moves the running
    // timer. The value 0.5 differs from the 1.5 a new freeze would set, which makes an unwanted
    // restart visible.
    level_->PrepareForSave()->m_freezeAllTimer = 0.5f;
    level_->SetFreezeAll(EFreezeBy::QUILLO_BUNNY_PANCAKE);
    EXPECT_FLOAT_EQ(level_->freezeAllTimer(), 0.5f);
    level_->SetFreezeAll(EFreezeBy::NONE);
    EXPECT_FLOAT_EQ(level_->freezeAllTimer(), -1.0f);
    GameplayDataManager::SetGameplayGlobalsOverride(nullptr);
}

TEST_F(LevelManagerTest, ClearingTheLastStageCountsItsStageStepInTheTotal) {
    // A one-stage game won with no reserve life: the stage run's last step
    // is in the total, so the results' breakdown adds up to it.
    progress_->m_nNumberOfStages = 1;
    UseProgress();
    Round().eGameType = EGameType::GAME_TYPE_CLASSIC;
    Round().bAddBonusStageRunFactor = true;
    Round().nBonusStageRun = 15;
    Round().nNomzoCrtLifesNum = 0;
    level_->AddScore(1000);
    // The stage run does not count yet, as its factor is still 0. StartNextRound raises the factor
    // to 1, making 100 + 15 * 1 = 115 hundredths, and must recompute the total to 1150 before the
    // score goes to the leaderboard.
    EXPECT_EQ(Round().nTotalScore, 1000);
    level_->StartNextRound();
    EXPECT_EQ(Round().nBonusStageRunFactor, 1);
    EXPECT_EQ(Round().nBonusesScoreFactor, 115);
    EXPECT_EQ(Round().nTotalScore, 1150);
    const LeaderboardScore* best =
        LeaderboardManager::Instance().FindLeaderboardScore(EGameType::GAME_TYPE_CLASSIC, 1);
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->Score, 1150);
    EXPECT_FALSE(Logics::IsInGameplay());
    // Winning the last stage also detaches the round from the launcher, so nothing after this
    // point should go through logics_ or level_.
    EXPECT_EQ(launcher_->GetLogics(), nullptr);
}

TEST_F(LevelManagerTest, IgnoredPelletCountsKeepTheOrderOfFirstUse) {
    EXPECT_EQ(level_->GetNumOfPelletsIgnored(EInteractiveObjectType::VOLTRIK_CAN), 0);
    level_->IncrementNumOfPelletsIgnored(EInteractiveObjectType::VOLTRIK_CAN, 2);
    level_->IncrementNumOfPelletsIgnored(EInteractiveObjectType::PELLET, 1);
    // The repeated type adds to its existing entry, 2 + 3 = 5, instead of appending a third. The
    // list keeps its order, so the entry stays in front of PELLET.
    level_->IncrementNumOfPelletsIgnored(EInteractiveObjectType::VOLTRIK_CAN, 3);
    EXPECT_EQ(level_->GetNumOfPelletsIgnored(EInteractiveObjectType::VOLTRIK_CAN), 5);
    ASSERT_EQ(level_->crtNumOfPelletsIgnoredList().size(), 2u);
    EXPECT_EQ(level_->crtNumOfPelletsIgnoredList()[0].interactiveObjectType,
              static_cast<int>(EInteractiveObjectType::VOLTRIK_CAN));
}

TEST_F(LevelManagerTest, DropRewardsMergeOnePerCurrency) {
    std::vector<ItemSimple> first{{EItemType::CURRENCY, 3, 5}, {EItemType::MAZE, 7, 1}};
    std::vector<ItemSimple> second{{EItemType::CURRENCY, 3, 3}, {EItemType::CURRENCY, 4, 2}};
    // Currencies merge by id: id 3 comes to 5 + 3 = 8 and id 4 gets its own entry. The maze item
    // is left out, and a null list changes nothing.
    Round().AddToTotalByTypeDropRewardsListOnResults(&first);
    Round().AddToTotalByTypeDropRewardsListOnResults(&second);
    Round().AddToTotalByTypeDropRewardsListOnResults(nullptr);
    ASSERT_EQ(Round().arrTotalByTypeDropRewardsList.size(), 2u);
    EXPECT_EQ(Round().arrTotalByTypeDropRewardsList[0].amount, 8);
    EXPECT_EQ(Round().arrTotalByTypeDropRewardsList[1].id, 4);
    // The list keeps copies: the fed list is untouched.
    EXPECT_EQ(second[0].amount, 3);
}

TEST_F(LevelManagerTest, ASagaDropDrawsTheEconomysChestAndALifeStaysInTheRound) {
    // The table has a single entry with a single item, and the weights 0 and 1 leave one possible
    // number of rewards, so the random draw has a fixed outcome. FRUIT matches the entry;
    // GOLDENFISH has none and draws nothing.
    auto economy = ParseEditorData("EconomySettingsData", R"({"m_arrIngameDropRewards": [
        {"m_eInteractiveObjectType": 2, "m_pSlotMachineSettings": {"m_arrNoOfRewardsWeight": [0, 1],
         "m_arrSlotMachineItems": [{"m_eType": 1000, "m_nWeight": 1, "m_nAmountStart": 1}]}}]})",
                                   "EconomySettingsData.json");
    ASSERT_TRUE(economy) << economy.error().Describe();
    kiln::GameObject::Create("data")->AddComponent<GlobalDataManager>()->pEconomySettingsData =
        *economy;

    // Outside saga games maze objects drop nothing.
    Round().eGameType = EGameType::GAME_TYPE_CLASSIC;
    EXPECT_TRUE(level_->GetIngameDropRewardChestGifts(EInteractiveObjectType::FRUIT)
                    .m_arrTotalByTypeGiftsList.empty());

    Round().eGameType = EGameType::GAME_TYPE_SAGA;
    Round().nWorldID = 0;
    Round().nGameID = 3;
    const auto drop = level_->GetIngameDropRewardChestGifts(EInteractiveObjectType::FRUIT);
    ASSERT_EQ(drop.m_arrTotalByTypeGiftsList.size(), 1u);
    // A life is given by the round itself, never filed for the wallet.
    EXPECT_EQ(drop.m_arrTotalByTypeGiftsList[0].type, EItemType::INGAME_ITEM);
    EXPECT_EQ(drop.m_arrTotalByTypeGiftsList[0].id, static_cast<int>(EIngameItemID::LIFE));
    Round().AddToTotalByTypeDropRewardsListOnResults(&drop.m_arrTotalByTypeGiftsList);
    EXPECT_TRUE(Round().arrTotalByTypeDropRewardsList.empty());
    EXPECT_TRUE(level_->GetIngameDropRewardChestGifts(EInteractiveObjectType::GOLDENFISH)
                    .m_arrTotalByTypeGiftsList.empty());
}

TEST_F(LevelManagerTest, TheShippedClassicGamesGiveOneLifeForTenThousandPoints) {
    testing::ShippedContentProviders content;
    for (const char* name : {"ProgressInfo_Classic_Easy", "ProgressInfo_Classic_Normal",
                             "ProgressInfo_Classic_Original"}) {
        SCOPED_TRACE(name);
        auto loaded = GameplayDataLoader::LoadProgressInfoData(name);
        ASSERT_TRUE(loaded) << loaded.error().Describe();
        progress_ = std::const_pointer_cast<ProgressInfoData>(*loaded);
        UseProgress();
        // The same round serves the three files, so score, index and lives are put back each time.
        // A total left at 30010 would already be beyond the 10000 threshold. Each pass crosses it
        // once with 9990 + 20, and the further 20000 must add no life.
        Round().nTotalScore = 0;
        Round().nTotalScoreWithoutBonuses = 0;
        Round().nBonusLifeIdx = 0;
        Round().nNomzoCrtLifesNum = 2;
        for (const int points : {9990, 20, 20000}) level_->AddScore(points);
        EXPECT_EQ(level_->GetCrtLifesNum(), 3);
    }
}

TEST_F(LevelManagerTest, TheGhostsBlinkReadsTheStunOfTheLiveCharacter) {
    // The save's copy of the character is written only at saves.
    if (NomzoRMSData* saved = Logics::GetNomzoRMSDataFromRMS()) {
        saved->m_fEffectZeusHatStunTime = 0.0f;
    }
    Nomzo* nomzo = logics_->gameObject().AddComponent<Nomzo>();
    logics_->pNomzo = nomzo;
    nomzo->SetEffectZeusHatStunTime(2.5f);
    EXPECT_FLOAT_EQ(GameplayDataManager::ZeusHatStunTimeLeft(), 2.5f);
    nomzo->SetEffectZeusHatStunTime(0.0f);
    EXPECT_FLOAT_EQ(GameplayDataManager::ZeusHatStunTimeLeft(), 0.0f);
}

TEST_F(LevelManagerTest, ALifeItemReachesTheRoundOnlyWhileItLives) {
    Round().nNomzoCrtLifesNum = 2;
    // The return value is the amount actually taken. It is 1 while a round is there to receive the
    // life, and 0 for both lives and seconds once the round is destroyed.
    EXPECT_EQ(PlayerProgressManager::AddItemToPlayerInventory(
                  EItemType::INGAME_ITEM, static_cast<int>(EIngameItemID::LIFE), 1, false),
              1);
    EXPECT_EQ(Round().nNomzoCrtLifesNum, 3);
    // With the round gone nothing takes the life, and the wallet says so.
    kiln::DestroyImmediate(&logics_->gameObject());
    // Destroying the game object takes both components with it, so the two pointers are cleared to
    // keep later code from using them.
    logics_ = nullptr;
    level_ = nullptr;
    EXPECT_EQ(PlayerProgressManager::AddItemToPlayerInventory(
                  EItemType::INGAME_ITEM, static_cast<int>(EIngameItemID::LIFE), 1, false),
              0);
    EXPECT_EQ(PlayerProgressManager::AddItemToPlayerInventory(
                  EItemType::INGAME_ITEM, static_cast<int>(EIngameItemID::TIME_SECONDS), 5, false),
              0);
}

}  // namespace
}  // namespace nomzo
