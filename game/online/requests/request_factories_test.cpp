// The request manager's factories: duplicates, loading reasons and what each
// does without a connection.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/core/ports/menu_bridge.h"
#include "game/core/texts/global_texts_manager.h"
#include "game/menus/menu_custom_popups_builder.h"
#include "game/online/requests/request_mazes_list.h"
#include "game/online/requests/request_player_statistics.h"
#include "game/online/testing/online_test_fixture.h"

namespace nomzo {
namespace {

using namespace testing_support;

class RecordingMenuBridge final : public MenuBridge {
public:
    void ShowYouAreOfflinePopup() override { shown.push_back("offline popup"); }
    void ShowFloatingText(const std::string&) override { shown.push_back("toast"); }
    void FireCurrentScreenTrigger(std::string_view) override {}
    std::vector<std::string> shown;
};

class RequestFactoriesTest : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        previous_ = MenuBridge::Install(&bridge_);
        MenuCustomPopupsBuilder::ResetForTests();
        RequestPlayerStatistics::ResetForTests();
    }
    void TearDown() override {
        MenuBridge::Install(previous_);
        MenuCustomPopupsBuilder::ResetForTests();
        OnlineTest::TearDown();
    }

    RecordingMenuBridge bridge_;
    MenuBridge* previous_ = nullptr;
};

TEST_F(RequestFactoriesTest, TwoStatisticsCallsInAFrameMakeOneExchangeAndOneReason) {
    AnswerJson("GET", "/api/v1.0/player/statistics",
               R"({"playerStats": {"crowns": 4, "medals": [{"type": 13, "n": 2}],
                   "stats": [{"txt": "STATS_GAMES", "n": 9}]}})");
    requests_->Request_PlayerStatistics_Get();
    requests_->Request_PlayerStatistics_Get();
    EXPECT_EQ(requests_->GetCurrentExecutingRequests().size(), 1u);
    EXPECT_EQ(LoadingManager::Instance().reasons(),
              std::set<ELoadingObjType>{ELoadingObjType::REQ_PLAYER_STATISTICS});
    ASSERT_TRUE(Settled());
    EXPECT_EQ(server_.RequestCount(), 1u);
    EXPECT_FALSE(LoadingManager::Instance().IsLoading());
    ASSERT_TRUE(RequestPlayerStatistics::LastReceived().has_value());
    EXPECT_EQ(RequestPlayerStatistics::LastReceived()->crowns, 4);
    EXPECT_EQ(RequestPlayerStatistics::LastReceived()->stats.at(0).txt, "STATS_GAMES");
    EXPECT_FALSE(MenuCustomPopupsBuilder::m_pErrorPopupProperties.has_value());
}

TEST_F(RequestFactoriesTest, AStatisticsAnswerThatIsNotJsonShowsTheUnexpectedError) {
    kiln::Log::Capture log;
    AnswerJson("GET", "/api/v1.0/player/statistics", "<html>");
    requests_->Request_PlayerStatistics_Get();
    ASSERT_TRUE(Settled());
    EXPECT_FALSE(RequestPlayerStatistics::LastReceived().has_value());
    ASSERT_TRUE(MenuCustomPopupsBuilder::m_pErrorPopupProperties.has_value());
    EXPECT_EQ(MenuCustomPopupsBuilder::m_pErrorPopupProperties->m_sDescription,
              GlobalTextsManager::TXT().ERROR_UNEXPECTED.str());
    EXPECT_TRUE(log.Sink().Contains("Error parsing response for player stats API Call"));
}

TEST_F(RequestFactoriesTest, OfflineFactoriesSendNothingAndReactAsTheirOwnersNeed) {
    SetReachability(ENetworkReachability::NOT_REACHABLE);
    std::vector<ETournamentsAnswer> tournaments;
    int mazesHeard = 0;
    MazesOnlinePort::Get().onMazesList = [&](const std::string*) {
        ++mazesHeard;
        return false;
    };
    struct Case {
        const char* name;
        std::function<void()> call;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"statistics", [&] { requests_->Request_PlayerStatistics_Get(); }, {"toast"}},
        {"mazes", [&] { requests_->Request_MazesGet(true); }, {}},
        {"tournaments",
         [&] {
             requests_->Request_Tournament_Get(
                 [&](ETournamentsAnswer a, std::string_view) { tournaments.push_back(a); });
         },
         {}},
        {"leaderboards", [&] { requests_->Request_LeaderboardList_Get(1, nullptr); }, {"toast"}},
        {"own scores", [&] { requests_->Request_MyScores_Get(); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bridge_.shown.clear();
        c.call();
        EXPECT_TRUE(requests_->GetCurrentExecutingRequests().empty());
        EXPECT_EQ(bridge_.shown, c.shown);
        EXPECT_FALSE(LoadingManager::Instance().IsLoading());
    }
    EXPECT_EQ(tournaments, std::vector<ETournamentsAnswer>{ETournamentsAnswer::OFFLINE});
    EXPECT_EQ(mazesHeard, 0);
    EXPECT_EQ(server_.RequestCount(), 0u);
}

TEST_F(RequestFactoriesTest, TheMazesListAsksForTheGameGroupsAndHandsOverTheAnswer) {
    AnswerJson("GET", "/api/v1.0/maze/1/Android", R"({"mazes": []})");
    std::vector<std::string> heard;
    bool usable = true;
    MazesOnlinePort::Get().onMazesList = [&](const std::string* body) {
        heard.push_back(body ? *body : "<failed>");
        return usable = false;  // an empty catalogue is refused
    };
    requests_->Request_MazesGet(true);
    ASSERT_EQ(requests_->GetCurrentExecutingRequests().size(), 1u);
    const std::string url = requests_->GetCurrentExecutingRequests()[0]->GetURL();
    EXPECT_EQ(url.rfind(server_.origin() + "/api/v1.0/maze/1/Android?2=", 0), 0u) << url;
    EXPECT_NE(url.find("&32="), std::string::npos) << url;
    EXPECT_TRUE(LoadingManager::Instance().HasLoading(ELoadingObjType::REQ_MAZES_LIST));
    auto request = requests_->GetCurrentExecutingRequests()[0];
    ASSERT_TRUE(Settled());
    EXPECT_EQ(heard, std::vector<std::string>{R"({"mazes": []})"});
    EXPECT_FALSE(request->ExecutedWithSuccess());
    EXPECT_FALSE(LoadingManager::Instance().IsLoading());

    AnswerJson("GET", "/api/v1.0/maze/1/Android", "{}", 500);
    heard.clear();
    requests_->Request_MazesGet(false);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(heard, std::vector<std::string>{"<failed>"});
}

}  // namespace
}  // namespace nomzo
