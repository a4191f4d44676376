/*
 * Drives the ClassicCheckpoints singleton in two setups. The first fixture installs its own Store
 * and a game-end source, so each test sets the last completed stage, runs one query, game end or
 * server merge, and reads the outcome back from the fixture's fields or the store. The second
 * leaves the store out and feeds classic settings through the economy, which shows that a received
 * list reaches the checkpoints. Since the singleton outlives a test, both fixtures reset it before
 * and after.
 */
#include "game/round/hud/classic_checkpoints.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/progression/testing/progress_test_fixture.h"

namespace nomzo {
namespace {

class ClassicCheckpointsTest : public ::testing::Test {
protected:
    ClassicCheckpointsTest() {
        ClassicCheckpoints::ResetForTests();
        // The store goes in before the list, because SetCheckpoints writes to whichever store is
        // installed at that moment.
        cp().SetStore(&store_);
        cp().SetCheckpoints({{5, 1}, {10, 2}, {15, 3}});
        cp().store().eLastSelectedClassicGameID = static_cast<int>(EClassicGameID::NORMAL);
        // The lambda reads the fixture's fields when it is called, so a test can change round_ or
        // gameType_ just before OnGameEnd. eClassicGameID stays 0, which leaves the difficulty to
        // the last selected one, NORMAL here.
        cp().SetGameEndSource([this] {
            ClassicCheckpoints::GameEnd end;
            end.eGameType = gameType_;
            end.crtLevelRound = round_;
            end.m_nClassicNumberOfReceivedSafes = &safes_;
            end.m_nClassicLastCompletedStage = &lastCompleted_;
            return end;
        });
    }
    // This body runs before store_ and the counters are destroyed, while the singleton's pointers
    // to them are still valid.
    ~ClassicCheckpointsTest() override { ClassicCheckpoints::ResetForTests(); }

    static ClassicCheckpoints& cp() { return ClassicCheckpoints::Instance(); }
    void SetLast(int stage) { cp().store().nLocalClassicStageLastCompleted_normal = stage; }

    ClassicCheckpoints::Store store_;
    EGameType gameType_ = EGameType::GAME_TYPE_CLASSIC;
    int round_ = 0;
    // -7 is neither a possible count nor a stage, so a test can tell an untouched field from one
    // set to 0.
    int safes_ = -7;
    int lastCompleted_ = -7;
};

TEST_F(ClassicCheckpointsTest, UnlockedCheckpointsAndStartStages) {
    SetLast(10);
    EXPECT_EQ(cp().GetNextStageToComplete(), 15);
    // Stage 1 is offered even with no checkpoint reached; 5 and 10 join it because a checkpoint
    // equal to the last completed stage counts as unlocked.
    EXPECT_EQ(cp().GetStagesToStartFromUnlockedCheckpoints(), (std::vector<int>{1, 5, 10}));
    EXPECT_EQ(cp().GetLastUnlockedCheckpointStage(), 10);

    SetLast(0);
    EXPECT_EQ(cp().GetNextStageToComplete(), 5);
    EXPECT_EQ(cp().GetStagesToStartFromUnlockedCheckpoints(), std::vector<int>{1});
    EXPECT_EQ(cp().GetLastUnlockedCheckpointStage(), -1);

    SetLast(20);
    EXPECT_EQ(cp().GetNextStageToComplete(), 0) << "none left";

    // A checkpoint beyond the last classic stage starts at that stage.
    cp().SetCheckpoints({{300, 0}});
    SetLast(300);
    EXPECT_EQ(cp().GetStagesToStartFromUnlockedCheckpoints(), (std::vector<int>{1, 256}));
    cp().SetCheckpoints({});
    EXPECT_EQ(cp().GetNextStageToComplete(), 0);
}

TEST_F(ClassicCheckpointsTest, SafesAndLastStageAtTheEndOfAGame) {
    struct Case {
        const char* name;
        int previous, round;
        bool win;
        int safes, completed, best;
    };
    // A loss completes the stages up to the round index, a win one more. With marks at 5, 10 and
    // 15, going from 4 to 12 passes two, and winning round 14 completes 15 and passes all three.
    const Case cases[] = {
        {"loss at round 12 after a best of 4", 4, 12, false, 2, 12, 12},
        {"win of round 14 after a best of 4", 4, 14, true, 3, 15, 15},
        {"no new best", 12, 3, false, 0, 3, 12},
    };
    for (const Case& c : cases) {
        SetLast(c.previous);
        round_ = c.round;
        cp().OnGameEnd(c.win);
        EXPECT_EQ(safes_, c.safes) << c.name;
        EXPECT_EQ(lastCompleted_, c.completed) << c.name;
        EXPECT_EQ(cp().store().nLocalClassicStageLastCompleted_normal, c.best) << c.name;
    }
    // Outside a classic game nothing is touched.
    gameType_ = EGameType::GAME_TYPE_SAGA;
    // The last case left 0 here, which would look the same as a game that earned no safes.
    safes_ = -7;
    cp().OnGameEnd(true);
    EXPECT_EQ(safes_, -7);
    // An undefined difficulty stores nothing, but the game's counts are kept.
    gameType_ = EGameType::GAME_TYPE_CLASSIC;
    // Winning round 9 still reports 10 completed stages, while the easy value keeps its 2 because
    // no difficulty is selected to receive it.
    cp().store().eLastSelectedClassicGameID = 0;
    cp().store().nLocalClassicStageLastCompleted_easy = 2;
    round_ = 9;
    cp().OnGameEnd(true);
    EXPECT_EQ(lastCompleted_, 10);
    EXPECT_EQ(cp().store().nLocalClassicStageLastCompleted_easy, 2);
}

TEST_F(ClassicCheckpointsTest, NewCheckpointsAndTheirCount) {
    SetLast(4);
    EXPECT_TRUE(cp().IsNewCheckpointCompleted(4)) << "finishing round index 4 reaches stage 5";
    // Round index 5 reaches stage 6, which is not a mark.
    EXPECT_FALSE(cp().IsNewCheckpointCompleted(5));
    SetLast(10);
    EXPECT_FALSE(cp().IsNewCheckpointCompleted(4)) << "already passed before";
    EXPECT_EQ(cp().GetNoOfNewCheckpointsToReceive(4, 12), 2);
    // The range leaves out its start and includes its end: from 5 to 15 only 10 and 15 count, as 5
    // was passed earlier.
    EXPECT_EQ(cp().GetNoOfNewCheckpointsToReceive(5, 15), 2);
    EXPECT_EQ(cp().GetNoOfNewCheckpointsToReceive(12, 12), 0);
    // A game that ends below the earlier best yields 0, not a negative count.
    EXPECT_EQ(cp().GetNoOfNewCheckpointsToReceive(15, 3), 0);
}

TEST_F(ClassicCheckpointsTest, ServerMergeOnlyRaises) {
    cp().store().nLocalClassicStageLastCompleted_easy = 8;
    SetLast(3);
    ClassicReceivedData server;
    server.stageLastCompleted_easy = 5;  // below the local value
    cp().SyncClassicInfoWithServerData(&server);
    EXPECT_EQ(cp().store().nLocalClassicStageLastCompleted_easy, 8);
    EXPECT_EQ(ClassicCheckpoints::refreshCount(), 0) << "nothing changed, nothing refreshed";
    server.stageLastCompleted_normal = 7;
    // Easy stays at 8 against the server's 5 while normal rises from 3 to 7, and the call
    // refreshes once.
    cp().SyncClassicInfoWithServerData(&server);
    EXPECT_EQ(cp().store().nLocalClassicStageLastCompleted_normal, 7);
    EXPECT_EQ(ClassicCheckpoints::refreshCount(), 1);
    cp().SyncClassicInfoWithServerData(nullptr);
    EXPECT_EQ(ClassicCheckpoints::refreshCount(), 1);
}

// Without a store the list is the economy save's classic settings, read
// again when the economy receives new ones.
class ClassicCheckpointsFromEconomyTest : public testing_support::ProgressTest {
protected:
    ClassicCheckpointsFromEconomyTest() {
        ClassicCheckpoints::ResetForTests();
        ClassicCheckpoints::InstallEconomyHook();
    }
    ~ClassicCheckpointsFromEconomyTest() override { ClassicCheckpoints::ResetForTests(); }
};

TEST_F(ClassicCheckpointsFromEconomyTest, TheListIsTheEconomysClassicSettings) {
    ClassicCheckpoints& cp = ClassicCheckpoints::Instance();
    EXPECT_TRUE(cp.checkpoints().empty()) << "no economy loaded yet";
    EconomyManager* economy = StartEconomy();
    ASSERT_NE(economy->Data(), nullptr);
    const std::vector<nlohmann::json> received{{{"stage", 5}, {"reward", 11}},
                                               {{"stage", 10}, {"reward", 12}}};
    economy->AddOrRefreshClassicSettings(&received);
    ASSERT_EQ(cp.checkpoints().size(), 2u);
    EXPECT_EQ(cp.checkpoints()[1].reward, 12);
    EXPECT_EQ(cp.GetNextStageToComplete(), 5) << "the intro's next safe";
    // Both marks, 5 and 10, lie above 0 and not beyond 12.
    EXPECT_EQ(cp.GetNoOfNewCheckpointsToReceive(0, 12), 2);

    const std::vector<nlohmann::json> replaced{{{"stage", 7}, {"reward", 3}}};
    economy->AddOrRefreshClassicSettings(&replaced);
    // With nothing completed, 7 can come first only if the new list replaced the old one; a merged
    // list would still answer 5.
    EXPECT_EQ(cp.GetNextStageToComplete(), 7);
    EXPECT_GE(ClassicCheckpoints::refreshCount(), 1);
}

}  // namespace
}  // namespace nomzo
