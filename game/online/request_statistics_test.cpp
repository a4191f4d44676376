// The statistics upload: an answer the backend gave counts, whatever the
// request's stop, so that the queue it carried is not sent again.
#include "game/online/request_statistics.h"

#include <gtest/gtest.h>

#include <string>

#include "game/menus/loading_manager.h"
#include "game/online/request_manager.h"
#include "game/online/testing/online_test_fixture.h"

namespace nomzo {
namespace {

using namespace testing_support;

// Installs a port whose queue always holds one game, numbered 1, and counts how often an answer
// reaches it.
class RequestStatisticsTest : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        LoadingManager::ResetForTests();
        GameStatsOnlinePort& port = GameStatsOnlinePort::Get();
        saved_ = port;
        // Asked twice per upload: once to see whether there is anything to send, once in
        // StartRequest for the body itself.
        port.gameStatsBody = [] {
            return std::optional<GameStatsUpload>(GameStatsUpload{R"({"stats": [{}]})", {1}});
        };
        port.onScoreAnswer = [this](const ScoreReceiveData&, const std::string&,
                                    const std::vector<std::int64_t>&) { ++applied_; };
    }
    void TearDown() override {
        // The installed answer hook captures this fixture, so it must be gone from the shared port
        // before the fixture is destroyed.
        GameStatsOnlinePort::Get() = saved_;
        OnlineTest::TearDown();
    }

    GameStatsOnlinePort saved_;
    int applied_ = 0;
};

TEST_F(RequestStatisticsTest, AStoppedUploadTheBackendAnsweredCountsAsDone) {
    struct Case {
        int status;
        bool stopped;
        bool counted;
    };
    for (const Case& c : {Case{200, false, true}, Case{200, true, true}, Case{500, false, false},
                          Case{500, true, false}}) {
        SCOPED_TRACE(::testing::Message() << c.status << (c.stopped ? " stopped" : ""));
        applied_ = 0;
        AnswerJson("POST", "/api/v1.1/game-stats", R"({"scores": []})", c.status);
        ASSERT_TRUE(requests_->Request_GameStats_Post(true));
        std::optional<bool> heard;
        // Added after the post because the RequestScore constructor drops every listener. The
        // answer drops this one again, so its reference to heard does not outlive the turn.
        requests_->StartListeningForSetScore(
            [&](bool success, const std::vector<std::int64_t>*) { heard = success; });
        if (c.stopped) requests_->ForceStop();
        ASSERT_TRUE(Settled());
        EXPECT_EQ(applied_, c.counted ? 1 : 0) << "the answer empties the queue only when it came";
        // A 500 must arrive as false, not leave heard empty: listeners are told of failures too.
        EXPECT_EQ(heard, std::optional<bool>(c.counted));
        EXPECT_FALSE(LoadingManager::Instance().HasLoading(ELoadingObjType::REQ_SCORE));
    }
}

}  // namespace
}  // namespace nomzo
