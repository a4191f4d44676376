/*
 * Plays short runs of won games against a small world list and checks what the saga's queries,
 * gates, chests and replay then say. The fixture builds the list, registers it and offers Win,
 * which records a game through OnSagaGameWon; tests change worlds_ in place when they need other
 * rules. Steps within a test build on each other, so their order matters: an item or win from an
 * early step often decides a later result. Some tests write to the record directly to set up a
 * state that winning games would not give.
 */
#include "game/progression/saga_manager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "game/progression/player_progress_manager.h"
#include "game/progression/testing/rewards_test_fixture.h"
#include "game/progression/testing/saga_world_list_fixture.h"
#include "kiln/services/log.h"

namespace nomzo {
namespace {

using testing::MakeWorldList;
using testing::RewardsTest;

constexpr auto kGateHint = ETutorialType::SAGA_GATE_LAST_LEVEL_CLEARED_AND_NOT_ENOUGH_PIZZA_HINT;

// The draw settings make the chest give one gift of the given amount, so distinct amounts show
// afterwards which chest was drawn.
ScoreChest Chest(int score, ECurrencyID gift, int amount) {
    ScoreChest chest;
    chest.m_nScore = score;
    chest.m_pSlotMachineSettings.m_arrNoOfRewardsWeight = {0, 1};
    chest.m_pSlotMachineSettings.m_arrSlotMachineItems = {{gift, 1, amount, 0}};
    return chest;
}

// Two worlds of three levels; world 1's gate wants 3 items of world 0.
class SagaManagerTest : public RewardsTest {
protected:
    void SetUp() override {
        RewardsTest::SetUp();
        worlds_ = MakeWorldList({3, 3});
        worlds_.m_arrWorldEntityList[1].m_nNoPrevWorldItemsNeededToUnlock = 3;
        // Registers the address, not a copy, so later edits of worlds_ in a test reach the
        // manager's next call.
        WorldListData::SetForTests(&worlds_);
    }

    SagaManager& Saga() { return SagaManager::Instance(); }
    SagaWinResult Win(int w, int l, bool goal = false, std::int64_t score = 0) {
        return Saga().OnSagaGameWon(w, l, goal, score);
    }
    int GateHintCount() {
        return PlayerProgressManager::GetTutorialEntityProgress(kGateHint)->m_nCount;
    }

    WorldListData worlds_;
};

TEST_F(SagaManagerTest, AFreshRecordOpensOnlyTheFirstLevel) {
    SagaManagerRMSData* record = SagaManager::sagaManagerRMSData();
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->m_WorldRMSDataList.size(), 2u);
    // World 0 starts as already shown; it has no gate to announce.
    EXPECT_TRUE(record->m_WorldRMSDataList[0].m_bShowedUnlock);
    EXPECT_FALSE(record->m_WorldRMSDataList[1].m_bShowedUnlock);
    EXPECT_EQ(record->m_WorldRMSDataList[1].m_SagaMazeRMSDataList[2].m_nIdx, 2);

    for (int w = 0; w < 2; ++w) {
        for (int l = 0; l < 3; ++l) EXPECT_EQ(Saga().IsMazeUnlocked(w, l), w == 0 && l == 0);
    }
    EXPECT_EQ(Saga().GetLastUnlockedWordIndex(), 0);
    EXPECT_EQ(Saga().GetLastUnlockedLevelId(0), 0);
    EXPECT_EQ(Saga().GetLastUnlockedLevelId(1), -1);
    // Here 1 is the 1-based global id of level (0, 0), whose index in its world is the 0 expected
    // above.
    EXPECT_EQ(Saga().GetLastUnlockedLevelId(), 1);
    EXPECT_EQ(Saga().GetNextLevelToPlay(), std::make_pair(0, 0));

    struct Case {
        int w, l, id;
    };
    // For (1, 2) the id is 2 + 1 plus world 0's 3 levels, so 6. A level index past the end gives
    // 0, a world outside the list or a negative index -1.
    for (const Case c : {Case{0, 0, 1}, Case{1, 0, 4}, Case{1, 2, 6}, Case{0, 3, 0}, Case{2, 0, -1},
                         Case{-1, 0, -1}, Case{0, -1, -1}}) {
        EXPECT_EQ(Saga().GetLevelId(c.w, c.l), c.id) << c.w << "," << c.l;
    }
    EXPECT_EQ(SagaManager::GetSagaMazeRMS(0, 3), nullptr);
    EXPECT_EQ(SagaManager::GetSagaMazeRMS(-1, 0), nullptr);
    EXPECT_EQ(Saga().GetNoSagaMazeObjectiveCompleted(5, 5), 0u);
}

TEST_F(SagaManagerTest, WinsOpenLevelsAndTheGateWantsEnoughGoals) {
    Win(0, 0);
    EXPECT_TRUE(Saga().IsMazeCompleted(0, 0));
    EXPECT_TRUE(Saga().IsMazeUnlocked(0, 1));
    EXPECT_FALSE(Saga().IsMazeUnlocked(0, 2));
    EXPECT_EQ(Saga().GetNextLevelToPlay(), std::make_pair(0, 1));

    // The goal reached in two games counts twice, but is one item.
    Win(0, 1, true);
    Win(0, 1, true);
    EXPECT_EQ(Saga().GetNoSagaMazeObjectiveCompleted(0, 1), 2u);
    EXPECT_EQ(Saga().GetPrevWorldItemsCollected(1), 1);

    // The last level with only two items: the gate stays closed, and the map
    // may tell so again.
    const int hintBefore = GateHintCount();
    // Raises the hint's display count first; otherwise a count of 0 after the win would not show
    // that the win reset it.
    PlayerProgressManager::DoTutorialEntityDisplayed(kGateHint);
    // Second item, one short of 3, so the win of the last level leaves the gate closed.
    Win(0, 2, true);
    EXPECT_EQ(Saga().GetPrevWorldItemsCollected(1), 2);
    EXPECT_FALSE(Saga().IsWorldUnlocked(1));
    EXPECT_FALSE(Saga().IsMazeUnlocked(1, 0));
    EXPECT_EQ(GateHintCount(), 0) << "was " << hintBefore + 1;
    EXPECT_EQ(Saga().GetNextLevelToPlay(), std::make_pair(0, 2)) << "all won: the last open one";

    // A later win in world 0 that reaches its third goal opens the gate.
    Win(0, 0, true);
    // The first win of (0, 0) came without the goal, so this one adds the third item; the last
    // level was already won, so the gate opens from a win elsewhere.
    EXPECT_TRUE(Saga().IsWorldUnlocked(1));
    EXPECT_TRUE(Saga().IsMazeUnlocked(1, 0));
    EXPECT_FALSE(Saga().WaskWorldUnlockShowed(1));
    EXPECT_EQ(Saga().GetLastUnlockedWordIndex(), 1);
    EXPECT_EQ(Saga().GetLastUnlockedLevelId(), 4);
    Saga().WorldUnlockShowed(1);
    EXPECT_TRUE(Saga().WaskWorldUnlockShowed(1));

    // A won game of a level outside the record changes nothing.
    kiln::Log::Capture log(kiln::LogLevel::Error);
    // World 4 is outside the list, so the result keeps its default index -1 and one error is
    // logged.
    EXPECT_EQ(Win(4, 0, true, 99999).m_pScoreChestResult.m_nChestIndex, -1);
    EXPECT_EQ(log.Sink().Count(kiln::LogLevel::Error), 1u);
}

TEST_F(SagaManagerTest, AGateWithEnoughItemsWaitsForTheLastLevel) {
    // With 0 items needed the item rule passes at once, which leaves the last-level rule alone to
    // hold the gate.
    worlds_.m_arrWorldEntityList[1].m_nNoPrevWorldItemsNeededToUnlock = 0;
    Win(0, 0);
    Saga().CheckWorldUnlocked(1);
    EXPECT_FALSE(Saga().IsWorldUnlocked(1));
    // Sets the flag in the record and not through Win, which would run the gate check itself and
    // hide what the explicit call below does.
    SagaManager::GetSagaMazeRMS(0, 2)->m_bIsMazeCompleted = true;
    Saga().CheckWorldUnlocked(1);
    EXPECT_TRUE(Saga().IsWorldUnlocked(1));
    // Level 0 of world 1 follows the last level of world 0, not its gate alone.
    EXPECT_TRUE(Saga().IsMazeUnlocked(1, 0));
}

TEST_F(SagaManagerTest, ScoreChestsScaleByTheLevelAndTheHighestReachedIsGranted) {
    SagaMazeEntity& own = worlds_.m_arrWorldEntityList[0].m_arrLevels.m_arrSagaMazeEntityList[0];
    own.m_fScoreChestsPercent = 50.0f;
    own.m_arrScoreChests = {Chest(1000, ECurrencyID::QUARTERS, 1),
                            Chest(2000, ECurrencyID::QUARTERS, 2),
                            Chest(3000, ECurrencyID::QUARTERS, 3)};
    EXPECT_EQ(Saga().GetScoresForScoreChests(0, 0), (std::vector<int>{500, 1000, 1500}));

    struct Case {
        std::int64_t score;
        int index;
    };
    for (const Case c : {Case{400, -1}, Case{500, 0}, Case{1200, 1}, Case{1500, 2}}) {
        SCOPED_TRACE(c.score);
        SetAmount(ECurrencyID::QUARTERS, 0);
        EXPECT_EQ(Saga().GetScoreChestIndex(0, 0, c.score), c.index);
        const ScoreChestResult gifts = Saga().GetScoreChestGifts(0, 0, c.score);
        EXPECT_EQ(gifts.m_nChestIndex, c.index);
        EXPECT_EQ(gifts.m_arrChestGiftsList.size(), c.index < 0 ? 0u : 1u);
        // Chest k gives k + 1, and index -1 leaves 0, so one formula covers all four cases.
        EXPECT_EQ(Amount(ECurrencyID::QUARTERS), c.index + 1);
    }

    // Two own chests are not three: the world's serve, at the level's percent.
    SagaMazeEntity& second = worlds_.m_arrWorldEntityList[0].m_arrLevels.m_arrSagaMazeEntityList[1];
    // The level's percent applies to the world's chests as well, doubling 100, 200 and 300 to 200,
    // 400 and 600.
    second.m_fScoreChestsPercent = 200.0f;
    second.m_arrScoreChests = {Chest(1, ECurrencyID::TOKEN, 1), Chest(2, ECurrencyID::TOKEN, 1)};
    worlds_.m_arrWorldEntityList[0].m_arrScoreChests = {Chest(100, ECurrencyID::TOKEN, 4),
                                                        Chest(200, ECurrencyID::TOKEN, 5),
                                                        Chest(300, ECurrencyID::TOKEN, 6)};
    EXPECT_EQ(Saga().GetScoresForScoreChests(0, 1), (std::vector<int>{200, 400, 600}));
    SetAmount(ECurrencyID::TOKEN, 0);
    // 450 lies between 400 and 600, so chest 1 is drawn, worth 5 tokens.
    const SagaWinResult won = Win(0, 1, false, 450);
    EXPECT_EQ(won.m_pScoreChestResult.m_nChestIndex, 1);
    EXPECT_EQ(Amount(ECurrencyID::TOKEN), 5);

    // A chest without draw settings is passed over; the world's defaults are
    // three such chests, so a level on them gives none.
    worlds_.m_arrWorldEntityList[0].m_arrScoreChests[0] = ScoreChest{};
    EXPECT_EQ(Saga().GetScoreChestGifts(0, 1, 450).m_nChestIndex, 1);
    EXPECT_EQ(Saga().GetScoreChestGifts(1, 0, 1000000).m_nChestIndex, -1);
    EXPECT_EQ(Saga().GetScoreChestIndex(0, 5, 1000), -1);
    EXPECT_EQ(Saga().GetScoresForScoreChests(3, 0), std::nullopt);
    worlds_.m_arrWorldEntityList[0].m_arrScoreChests.pop_back();
    EXPECT_EQ(Saga().GetScoreChestIndex(0, 1, 1000), -1) << "not three chests";
}

TEST_F(SagaManagerTest, TheEpicChestOpensWithTheWorldsGoals) {
    EpicChest& chest = worlds_.m_arrWorldEntityList[0].m_pEpicChest;
    chest.m_nNoOfItemsToUnlock = 2;
    chest.m_pSlotMachineSettings.m_arrNoOfRewardsWeight = {0, 1};
    chest.m_pSlotMachineSettings.m_arrSlotMachineItems = {{ECurrencyID::QUARTERS, 1, 7, 0}};
    SetAmount(ECurrencyID::QUARTERS, 0);

    Win(0, 0, true);
    Win(0, 0, true);
    EXPECT_EQ(PlayerProgressManager::GetEpicChestState(0), EEpicChestState::LOCKED)
        << "one level's goal twice is one item";
    Win(0, 1, false);
    EXPECT_EQ(PlayerProgressManager::GetEpicChestState(0), EEpicChestState::LOCKED);
    Win(0, 1, true);
    EXPECT_EQ(PlayerProgressManager::GetEpicChestState(0), EEpicChestState::UNLOCKED);
    // Drawing the gifts is what moves the chest from UNLOCKED to OPENED.
    EXPECT_EQ(PlayerProgressManager::GetEpicChestGifts(0).m_arrChestGiftsList.size(), 1u);
    EXPECT_EQ(PlayerProgressManager::GetEpicChestState(0), EEpicChestState::OPENED);
    EXPECT_EQ(Amount(ECurrencyID::QUARTERS), 7);
}

TEST_F(SagaManagerTest, TheSnapshotReplaysWhatAWinChanged) {
    // Only (0, 0) reaches its goal in this test, so 3 needed items keep the epic chest out of the
    // replay.
    worlds_.m_arrWorldEntityList[0].m_pEpicChest.m_nNoOfItemsToUnlock = 3;
    // Nothing clicked: nothing to replay.
    EXPECT_FALSE(Saga().TakeChangesSinceLastClick().m_bValid);

    Saga().SetSagaLastClickedLevelStateRMSData(0, 0);
    // A reference into the live record, so later clicks and resets show through it without reading
    // the record again.
    const SagaLastClickedLevelStateRMSData& snap =
        SagaManager::sagaManagerRMSData()->m_pSagaLastClickedLevelStateRMSData;
    EXPECT_EQ(snap.m_nWorldIdx, 0);
    EXPECT_EQ(snap.m_nLastUnlockedWordIdx, 0);
    EXPECT_EQ(snap.m_nLastWordIdxWithLevelsUnlocked, 0);
    EXPECT_EQ(snap.m_nLastUnlockedLevelId, 0);
    // The goal count goes from 0 to 1 and the last open level from 0 to 1, which gives the two
    // changes expected below.
    Win(0, 0, true);
    SagaChangesSinceLastClick changes = Saga().TakeChangesSinceLastClick();
    EXPECT_TRUE(changes.m_bValid);
    EXPECT_TRUE(changes.m_bGoalCompletedNow);
    EXPECT_TRUE(changes.m_bLevelOpenedNow);
    EXPECT_FALSE(changes.m_bGateOpenedNow);
    EXPECT_FALSE(changes.m_bEpicChestOpenedNow);
    EXPECT_FALSE(Saga().TakeChangesSinceLastClick().m_bValid) << "the replay clears the snapshot";

    // Won again without the goal: nothing new.
    Saga().SetSagaLastClickedLevelStateRMSData(0, 0);
    // The count stays at 1 and (0, 1) was already open at the click, so old and new state are
    // equal.
    Win(0, 0, false);
    changes = Saga().TakeChangesSinceLastClick();
    EXPECT_FALSE(changes.m_bGoalCompletedNow);
    EXPECT_FALSE(changes.m_bLevelOpenedNow);

    // The gate opens with the last level of world 0: the open levels still
    // end there at the click, and world 1's first level is new.
    worlds_.m_arrWorldEntityList[1].m_nNoPrevWorldItemsNeededToUnlock = 1;
    // The goal reached in (0, 0) already meets the lowered need of 1, so only the last level is
    // missing.
    Win(0, 1);
    Saga().SetSagaLastClickedLevelStateRMSData(0, 2);
    EXPECT_EQ(snap.m_nLastUnlockedLevelId, 2);
    // Moves the last open level from (0, 2) to (1, 0) and opens the gate, whose unlock has not
    // been shown yet.
    Win(0, 2);
    changes = Saga().TakeChangesSinceLastClick();
    EXPECT_TRUE(changes.m_bGateOpenedNow);
    EXPECT_TRUE(changes.m_bLevelOpenedNow);
    EXPECT_FALSE(changes.m_bGoalCompletedNow);
    EXPECT_EQ(snap.m_nLastUnlockedWordIdx, 0) << "the click's value, kept through the reset";

    // A click outside the record resets the snapshot: no replay.
    Saga().SetSagaLastClickedLevelStateRMSData(0, 1);
    Saga().SetSagaLastClickedLevelStateRMSData(7, 0);
    EXPECT_EQ(snap.m_nWorldIdx, -1);
    // The value 1 comes from the click on (0, 1), made after the gate had opened; the reset leaves
    // this field alone.
    EXPECT_EQ(snap.m_nLastUnlockedWordIdx, 1);
    EXPECT_FALSE(Saga().TakeChangesSinceLastClick().m_bValid);
}

TEST_F(SagaManagerTest, ASnapshotStepsBackFromAnOpenWorldWithoutOpenLevels) {
    // The gate opened (by the rules of an older list) but world 0's last
    // level is not won: world 1 has no open level.
    SagaManager::sagaManagerRMSData()->m_WorldRMSDataList[1].m_bUnlocked = true;
    Win(0, 0);
    Saga().SetSagaLastClickedLevelStateRMSData(0, 1);
    const SagaLastClickedLevelStateRMSData& snap =
        SagaManager::sagaManagerRMSData()->m_pSagaLastClickedLevelStateRMSData;
    // The gate's world stays 1 while the world with open levels falls back to 0: level 0 of world
    // 1 needs (0, 2) to be won.
    EXPECT_EQ(snap.m_nLastUnlockedWordIdx, 1);
    EXPECT_EQ(snap.m_nLastWordIdxWithLevelsUnlocked, 0);
    EXPECT_EQ(snap.m_nLastUnlockedLevelId, 1);
}

TEST_F(SagaManagerTest, ARecordGrowsToAWorldListThatGrewSinceTheSave) {
    Win(0, 0, true);
    Win(0, 1, true);
    Saga().SetSagaLastClickedLevelStateRMSData(0, 1);
    // Writes the record out, so that the reload after the reset has it to read.
    PlayerProgressManager::SaveRMS();

    // An update adds a level to world 0, a level to world 1 and a world.
    WorldListData grown = MakeWorldList({4, 4, 2});
    WorldListData::SetForTests(&grown);
    PlayerProgressManager::ResetForTests();
    PlayerProgressManager::LoadRMS();
    // Read from the progress facade and not through SagaManager, so the record must already have
    // grown without the manager's help.
    const SagaManagerRMSData& record = *PlayerProgressManager::sagaManagerRMSData();
    ASSERT_EQ(record.m_WorldRMSDataList.size(), 3u);
    EXPECT_EQ(record.m_WorldRMSDataList[0].m_SagaMazeRMSDataList.size(), 4u);
    EXPECT_EQ(record.m_WorldRMSDataList[1].m_SagaMazeRMSDataList.size(), 4u);
    const WorldRMSData& added = record.m_WorldRMSDataList[2];
    EXPECT_EQ(added.m_nIdx, 2);
    EXPECT_FALSE(added.m_bUnlocked);
    EXPECT_FALSE(added.m_bShowedUnlock);
    ASSERT_EQ(added.m_SagaMazeRMSDataList.size(), 2u);
    EXPECT_EQ(added.m_SagaMazeRMSDataList[1].m_nIdx, 1);
    // One count of 0 is there from the start, which OnSagaGameWon needs in order to raise it
    // through front().
    EXPECT_EQ(added.m_SagaMazeRMSDataList[1].m_arrGameObjectivesCompleted,
              std::vector<unsigned int>{0u});
    EXPECT_EQ(record.m_pSagaLastClickedLevelStateRMSData.m_nLevelIdx, 1);

    // What was won is kept, the new levels start locked, and every query
    // over the new list stays inside the record.
    EXPECT_TRUE(Saga().IsMazeCompleted(0, 1));
    EXPECT_EQ(Saga().GetNoSagaMazeObjectiveCompleted(0, 1), 1u);
    EXPECT_TRUE(Saga().IsMazeUnlocked(0, 2));
    EXPECT_FALSE(Saga().IsMazeUnlocked(0, 3));
    EXPECT_EQ(Saga().GetNextLevelToPlay(), std::make_pair(0, 2));
    Win(0, 2);
    // World 0's last level is now (0, 3), so world 1's first level needs this win and not only (0,
    // 2).
    Win(0, 3);
    EXPECT_TRUE(Saga().IsMazeUnlocked(1, 0));
    for (int l = 0; l < 4; ++l) Win(1, l);
    EXPECT_TRUE(Saga().IsMazeUnlocked(2, 0));
    // Level (2, 1) is still locked, since (2, 0) is not won; the win is recorded all the same.
    Win(2, 1, true);
    EXPECT_EQ(Saga().GetNoSagaMazeObjectiveCompleted(2, 1), 1u);

    // A list that grows while the save is loaded is followed too.
    grown.m_arrWorldEntityList[2].m_arrLevels.m_arrSagaMazeEntityList.resize(3);
    // The lookup itself extends the record, so the level added a moment ago is there without a
    // reload.
    EXPECT_NE(SagaManager::GetSagaMazeRMS(2, 2), nullptr);
    EXPECT_EQ(SagaManager::GetSagaMazeRMS(2, 3), nullptr);
}

TEST_F(SagaManagerTest, AStoredRecordWithoutGoalCountsIsRepaired) {
    SagaManagerRMSData& record = *SagaManager::sagaManagerRMSData();
    record.m_WorldRMSDataList[0].m_SagaMazeRMSDataList[1].m_arrGameObjectivesCompleted.clear();
    record.m_WorldRMSDataList[1].m_nIdx = 9;
    // This query reads 0 with or without the repair; the win below is what needs a count to raise.
    EXPECT_EQ(Saga().GetNoSagaMazeObjectiveCompleted(0, 1), 0u);
    Win(0, 1, true);
    EXPECT_EQ(Saga().GetNoSagaMazeObjectiveCompleted(0, 1), 1u);
    EXPECT_EQ(record.m_WorldRMSDataList[1].m_nIdx, 1);
}

}  // namespace
}  // namespace nomzo
