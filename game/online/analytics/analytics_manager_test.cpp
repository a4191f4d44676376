// The analytics collector and its transports: the log file's lines, the
// metrics queue's cap and sessions, and a batch sent to a loopback backend.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "game/online/account/rate_me_manager.h"
#include "game/online/analytics/analytics_manager.h"
#include "game/online/testing/online_test_fixture.h"
#include "kiln/services/clock.h"
#include "kiln/services/files.h"

namespace nomzo {
namespace {

using namespace testing_support;

// The collector, the queue and the statistics keep static state that outlives a test, so the
// fixture clears them before and after each one. It creates the collector without starting it:
// each test calls OnInit and then OnPostInit at the moment it needs, which lets the first test
// send an event too early on purpose.
class AnalyticsTest : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        AnalyticsManager::ResetForTests();
        TransportORV::ResetForTests();
        Statistics::ResetForTests();
        kiln::RegisterComponents<AnalyticsManager>();
        // The quote inside the id is deliberate. Pasted unescaped into the event parameters it
        // would end the JSON string early, and the parse in the first test would fail.
        AnalyticsPort::Get().loadedPlayerId = [] { return std::optional<std::string>("p\"1"); };
        AnalyticsPort::Get().hasValidPid = [] { return true; };
        analytics_ = kiln::GameObject::Create("Analytics")->AddComponent<AnalyticsManager>();
    }
    void TearDown() override {
        // One test installs a record source that refers to its own local variable, which is gone
        // by the time this runs, so the manager is reset too.
        RateMeManager::ResetForTests();
        AnalyticsManager::ResetForTests();
        TransportORV::ResetForTests();
        Statistics::ResetForTests();
        OnlineTest::TearDown();
    }
    std::string LogText() const {
        return kiln::Files::ReadText(kiln::Files::Get().DataFolder() / "analytics.log").value;
    }

    // The clock counts milliseconds while events and sessions carry seconds: 1'800'000'000'000
    // here shows up as 1800000000 in the log and in the session start.
    kiln::FakeUtcClock clock_{std::int64_t{1'800'000'000'000}};
    AnalyticsManager* analytics_ = nullptr;
};

TEST_F(AnalyticsTest, NothingIsKeptBeforeTheStartAndEventsThenReachBothTransports) {
    Statistics::OnEventTutorial(0, false);
    // The flush makes the missing file meaningful: without it, the event might merely be waiting
    // to be written.
    analytics_->Flush();
    EXPECT_FALSE(kiln::Files::FileExists(kiln::Files::Get().DataFolder() / "analytics.log"));

    analytics_->OnInit();
    analytics_->OnPostInit();
    Statistics::SetStartStageInfos(1, 3, 0, 0, false);
    Statistics::OnEventGameEnded(2, GameEndedInfo{});
    analytics_->Flush();
    const std::string text = LogText();
    // Position 0 means that the log begins with gameStart, so the startSession event, which does
    // reach the metrics queue, is not written ahead of it.
    EXPECT_EQ(text.find("\"gameStart\": {\"ts\": \"1800000000\", \"gameMode\": \"1\""), 0u) << text;
    EXPECT_NE(text.find("\"result\": \"die\""), std::string::npos);
    EXPECT_NE(text.find(" }\r\n\"gameEnd\""), std::string::npos) << "one CRLF line per event";
    const auto& queue = TransportORV::Queue().m_arrEvents;
    // The queue holds the newest event first: gameEnd at 0, gameStart at 1 and startSession,
    // queued by the start itself, at 2.
    ASSERT_EQ(queue.size(), 3u);
    EXPECT_EQ(queue[0].m_sName, "gameEnd");
    EXPECT_EQ(queue[2].m_sName, "startSession");
    // The player id from outside holds a quote: the parameters stay JSON.
    const nlohmann::json params = nlohmann::json::parse(queue[1].m_sParams);
    EXPECT_EQ(params["pID"], "p\"1");
    EXPECT_EQ(params["stageStart"], "1");
}

TEST_F(AnalyticsTest, TheQueueKeepsTheNewestAndALongPauseStartsANewSession) {
    // Each new session counts towards the rate-me prompt and starts its clock.
    RateMeInfoRMSData rateMe;
    RateMeManager::SetRecordSource([&rateMe] { return &rateMe; });
    analytics_->OnInit();
    analytics_->OnPostInit();
    EXPECT_EQ(rateMe.m_nSessionNb, 1);
    EXPECT_EQ(RateMeManager::Instance().m_nCurrentSessionStartTimestamp, 1'800'000'000);
    // These 1030 events and the startSession before them make 1031, seven more than the cap of
    // 1024.
    for (int i = 0; i < 1030; ++i) Statistics::OnEventTutorial(i, true);
    analytics_->Flush();
    EXPECT_EQ(TransportORV::Queue().m_arrEvents.size(), 1024u);
    const std::int64_t session = TransportORV::GetSessionID();

    analytics_->OnAppPaused(true);
    // A pause of exactly 90 seconds still continues the session; the 91 seconds further down are
    // the shortest whole-second pause that ends it.
    clock_.Advance(std::chrono::seconds(90));
    analytics_->OnAppPaused(false);
    EXPECT_EQ(TransportORV::GetSessionID(), session);
    EXPECT_EQ(rateMe.m_nSessionNb, 1);
    analytics_->OnAppPaused(true);
    clock_.Advance(std::chrono::seconds(91));
    analytics_->OnAppPaused(false);
    EXPECT_EQ(TransportORV::GetPreviousSessionID(), session);
    EXPECT_EQ(rateMe.m_nSessionNb, 2);
    // A session id is its start time in seconds, and both pauses count towards the new one: 90 +
    // 91 = 181.
    EXPECT_EQ(RateMeManager::Instance().m_nCurrentSessionStartTimestamp, session + 181);
    const auto& queue = TransportORV::Queue().m_arrEvents;
    EXPECT_EQ(queue[0].m_sName, "startSession");
    EXPECT_EQ(queue[1].m_sName, "stopSession");
    // The old session is closed with the time at which the second pause began, 90 seconds in, and
    // not with the time of the return at 181.
    EXPECT_EQ(queue[1].m_nTimeStamp, session + 90);
}

TEST_F(AnalyticsTest, AnAcceptedBatchEmptiesTheQueueAndSetsTheSchedule) {
    AnswerJson("POST", "/api/v1.0/metrics/save",
               R"({"metrics": 5, "min_no_of_metrics_to_send": 20, "send_metrics_max_dt": 300})");
    RequestMetricsSave::m_bEnabled = true;
    analytics_->OnInit();
    analytics_->OnPostInit();
    auto* orv =
        dynamic_cast<TransportORV*>(analytics_->GetTransportBase(AnalyticsEvent::UseTransportORV));
    ASSERT_NE(orv, nullptr);
    // The queued startSession and one short frame are enough to start a batch under the initial
    // schedule. The answer then raises the minimum to 20.
    orv->OnUpdate(0.016f);
    EXPECT_TRUE(orv->sending());
    ASSERT_TRUE(Settled());
    // The switch is static, so it is put back for the tests that follow.
    RequestMetricsSave::m_bEnabled = false;
    EXPECT_FALSE(orv->sending());
    EXPECT_TRUE(TransportORV::Queue().m_arrEvents.empty());
    EXPECT_EQ(orv->minToSend(), 20);
    EXPECT_EQ(orv->maxDT(), 300.0f);
    const nlohmann::json body = nlohmann::json::parse(server_.Requests().at(0).body);
    EXPECT_EQ(body["metrics"]["data"][0]["evid"], "startSession");
    // The parameters travel as a JSON text inside the JSON body, so they must arrive as a string
    // and not as a nested object.
    EXPECT_TRUE(body["metrics"]["data"][0]["params"].is_string());
}

}  // namespace
}  // namespace nomzo
