/*
 * Runs the leaderboard requests through the request manager against prepared answers and checks
 * what the handlers, the port and the loading manager get to see. Each test sets the answers
 * first, then makes the calls, then waits on Settled() before it looks at the results. The cases
 * cover good, failed and unreadable answers, the addresses used, offline calls and a force stop.
 */
#include "game/online/request_leaderboard.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/menus/loading_manager.h"
#include "game/online/testing/online_test_fixture.h"
#include "kiln/services/log.h"

namespace nomzo {
namespace {

using namespace testing_support;

// Resets the loading manager after the base set-up, so that a reason left by an earlier test
// cannot satisfy or spoil a HasLoading check.
class RequestLeaderboardTest : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        LoadingManager::ResetForTests();
    }
    void TearDown() override { OnlineTest::TearDown(); }
    void Answer(const std::string& path, const std::string& body, int status = 200) {
        AnswerJson("GET", path, body, status);
    }
};

// Sends one list request per case and checks the outcome, the number of boards and that the
// loading reason is up during the exchange and gone after it.
TEST_F(RequestLeaderboardTest, TheListOfATypeArrivesParsedOrAsAFailure) {
    struct Case {
        const char* what;
        int status;
        const char* body;
        ELeaderboardAnswer outcome;
        std::size_t boards;
    };
    // The second board carries only an id and still counts, so fields absent from the JSON do not
    // fail the record. The last case has a good status and fails in parsing alone.
    const std::vector<Case> cases = {
        {"two boards", 200,
         R"({"leaderboards":[{"id":5,"name":"Cup","usr":"","rank":3,"ongoing":1},{"id":6}]})",
         ELeaderboardAnswer::OK, 2},
        {"server error", 500, "{}", ELeaderboardAnswer::FAILED, 0},
        {"not JSON", 200, "<html>", ELeaderboardAnswer::FAILED, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kiln::Log::Capture log;
        Answer("/api/v1.0/leaderboard/3", c.body, c.status);
        // Starts empty, so a handler that is never called fails the comparison below instead of
        // passing as some outcome.
        std::optional<ELeaderboardAnswer> heard;
        std::size_t boards = 0;
        ASSERT_TRUE(requests_->Request_LeaderboardList_Get(
            3, [&](ELeaderboardAnswer outcome, const LeaderboardsListReceivedData* answer) {
                heard = outcome;
                if (answer) boards = answer->leaderboards.size();
            }));
        // Checked before Settled(): the reason has to be up as soon as the call returns.
        EXPECT_TRUE(LoadingManager::Instance().HasLoading(ELoadingObjType::REQ_LEADERBOARD_LIST));
        ASSERT_TRUE(Settled());
        EXPECT_EQ(heard, c.outcome);
        EXPECT_EQ(boards, c.boards);
        EXPECT_FALSE(LoadingManager::Instance().HasLoading(ELoadingObjType::REQ_LEADERBOARD_LIST));
    }
}

// Each answer is bound to one exact path, so a value arriving in the handler or the port also
// proves the address, including "v1.1/" for the own scores.
TEST_F(RequestLeaderboardTest, ABoardsRankingAndTheOwnScoresUseTheirAddresses) {
    Answer("/api/v1.0/leaderboard/3/42",
           R"({"leaderboard":[{"rank":1,"score":900,"usr":"Ana"}],"playerRank":1})");
    Answer("/api/v1.1/myScores", R"({"scores":[{"gameType":1,"extraInfo":3,"score":12}]})");
    std::int32_t playerRank = 0;
    ASSERT_TRUE(requests_->Request_Leaderboard_Get(
        3, 42, [&](ELeaderboardAnswer, const LeaderboardReceivedData* answer) {
            if (answer) playerRank = answer->playerRank;
        }));
    std::vector<MyScoreReceivedData> mine;
    LeaderboardsOnlinePort::Get().onMyScores = [&](const MyLeaderboardScoresReceivedData& a) {
        mine = a.scores;
    };
    requests_->Request_MyScores_Get();
    ASSERT_TRUE(Settled());
    EXPECT_EQ(playerRank, 1);
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_EQ(mine[0].score, 12);

    // Offline nothing is sent.
    const std::size_t sent = server_.RequestCount();
    SetReachability(ENetworkReachability::NOT_REACHABLE);
    // The empty handlers are fine here because the calls return before a request is built.
    // Request_MyScores_Get returns nothing, so only the unchanged request count can show that it
    // stayed quiet.
    EXPECT_FALSE(requests_->Request_Leaderboard_Get(3, 42, {}));
    EXPECT_FALSE(requests_->Request_LeaderboardList_Get(3, {}));
    requests_->Request_MyScores_Get();
    EXPECT_EQ(server_.RequestCount(), sent);
}

// Stops three running requests at once. The list has a good answer and must still report KILLED;
// the other two have readable bodies behind a 500 and must still deliver them.
TEST_F(RequestLeaderboardTest, AForceStopDropsAListButABoardAndTheOwnScoresAreStillRead) {
    Answer("/api/v1.0/leaderboard/3", R"({"leaderboards":[{"id":5}]})");
    Answer("/api/v1.0/leaderboard/3/42", R"({"leaderboard":[],"playerRank":7})", 500);
    Answer("/api/v1.1/myScores", R"({"scores":[{"gameType":1,"extraInfo":3,"score":12}]})", 500);
    std::optional<ELeaderboardAnswer> list;
    std::optional<ELeaderboardAnswer> board;
    std::int32_t playerRank = 0;
    ASSERT_TRUE(requests_->Request_LeaderboardList_Get(
        3,
        [&](ELeaderboardAnswer outcome, const LeaderboardsListReceivedData*) { list = outcome; }));
    ASSERT_TRUE(requests_->Request_Leaderboard_Get(
        3, 42, [&](ELeaderboardAnswer outcome, const LeaderboardReceivedData* answer) {
            board = outcome;
            if (answer) playerRank = answer->playerRank;
        }));
    std::vector<MyScoreReceivedData> mine;
    LeaderboardsOnlinePort::Get().onMyScores = [&](const MyLeaderboardScoresReceivedData& a) {
        mine = a.scores;
    };
    requests_->Request_MyScores_Get();
    // Called before Settled(), so the requests are in the KILL state by the time their answers are
    // processed.
    requests_->ForceStop();
    ASSERT_TRUE(Settled());
    EXPECT_EQ(list, ELeaderboardAnswer::KILLED);
    EXPECT_EQ(board, ELeaderboardAnswer::OK);
    // 7 can only come from the body: the local starts at 0 and the record's own default is -1.
    EXPECT_EQ(playerRank, 7);
    EXPECT_EQ(mine.size(), 1u);
    // The listener refers to a local of this test, so it is taken out before that local goes away.
    LeaderboardsOnlinePort::Get().onMyScores = nullptr;
}

}  // namespace
}  // namespace nomzo
