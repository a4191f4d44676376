// The game settings: what an answer must look like to be taken, and the
// request against a loopback backend (applied, failed, offline).
#include "game/online/account/request_game_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/menus/loading_manager.h"
#include "game/online/account/account_ports.h"
#include "game/online/testing/online_test_fixture.h"
#include "kiln/services/log.h"

namespace nomzo {
namespace {

using namespace testing_support;

// Runs the reader over a table of bodies. Rows with an empty refusal must read and set exactly the
// flagged optionals; in the other rows the flags go unused, because the reader has to throw.
TEST(GameSettingsAnswerTest, AnAnswerIsTakenWholeOrNotAtAll) {
    struct Case {
        const char* body;
        // "" when it reads; else a word of the reader's complaint.
        const char* refusal;
        bool continueSettings, classicSettings, rateMe;
    };
    // Builds a list one entry over the limit: i runs from 0 to 256 inclusive, which gives 257
    // empty objects. The first one goes in without a comma. The string is a named local because
    // the table keeps a bare pointer to its text.
    const std::string tooMany = [] {
        std::string list = "[";
        for (std::size_t i = 0; i <= GameSettingsAnswer::kMaxEntries; ++i) {
            list += i ? ",{}" : "{}";
        }
        return R"({"classicSettings": )" + list + "]}";
    }();
    const Case cases[] = {
        {R"({})", "", false, false, false},
        {R"({"continueSettings": [{"gameType": 1, "prices": []}],
             "classicSettings": [{"stage": 5, "reward": 9}, {"stage": 9}],
             "rateMeSettings": {"frequency": 2}, "unknown": 1})",
         "", true, true, true},
        // Null is a key left out; an empty list is a list.
        {R"({"continueSettings": null, "classicSettings": [], "rateMeSettings": null})", "", false,
         true, false},
        {"", "not JSON", false, false, false},
        {"[1, 2]", "not a JSON object", false, false, false},
        {R"({"continueSettings": {"gameType": 1}})", "continueSettings: not a list", false, false,
         false},
        {R"({"classicSettings": [{"stage": 1}, 7]})", "classicSettings[1]", false, false, false},
        {tooMany.c_str(), "more than 256", false, false, false},
        {R"({"rateMeSettings": [4]})", "rateMeSettings: not an object", false, false, false},
        {R"({"rateMeSettings": {"maxDisplays": "three"}})", "rateMeSettings.maxDisplays", false,
         false, false},
        {R"({"rateMeSettings": {"frequency": 4294967296}})", "rateMeSettings.frequency", false,
         false, false},
    };
    for (const Case& c : cases) {
        // Cuts the body to 80 characters, as the oversized list would flood a failure message.
        SCOPED_TRACE(std::string(c.body).substr(0, 80));
        try {
            const GameSettingsAnswer answer = ReadGameSettingsAnswer(c.body);
            // Reached when the reader did not throw, so a row that expects a refusal fails here.
            EXPECT_STREQ(c.refusal, "") << "read";
            EXPECT_EQ(answer.continueSettings.has_value(), c.continueSettings);
            EXPECT_EQ(answer.classicSettings.has_value(), c.classicSettings);
            EXPECT_EQ(answer.rateMeSettings.has_value(), c.rateMe);
        } catch (const kiln::JsonError& error) {
            // Needed beside the next check: searching for an empty string succeeds in any text, so
            // a row that should have read would otherwise pass when it is refused.
            EXPECT_NE(std::string(c.refusal), "") << "refused: " << error.what();
            EXPECT_NE(std::string(error.what()).find(c.refusal), std::string::npos) << error.what();
        }
    }
}

// Replaces both receivers of the settings with recorders: the economy hook writes to applied_, and
// RateMeManager works on the record rateMe_.
class GameSettingsRequestTest : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        AccountProgressPort::Get().applyGameSettings = [this](const nlohmann::json* cont,
                                                              const nlohmann::json* classic) {
            // Stores one string per call, the continue list first, with "-" for a null pointer.
            // The number of strings therefore also shows how often the hook ran.
            applied_.push_back((cont ? cont->dump() : "-") + " " +
                               (classic ? classic->dump() : "-"));
        };
        RateMeManager::ResetForTests();
        RateMeManager::SetRecordSource([this] { return &rateMe_; });
    }
    void TearDown() override {
        RateMeManager::ResetForTests();
        OnlineTest::TearDown();
    }
    // Checks the loading entry on both sides of the wait: up right after the call, gone once the
    // answer is handled. The ASSERT leaves just this helper, so the calling test goes on after a
    // failure.
    void AskAndSettle() {
        requests_->Request_GameSettings_Get();
        EXPECT_TRUE(LoadingManager::Instance().HasLoading(ELoadingObjType::REQ_GAME_SETTINGS));
        ASSERT_TRUE(Settled());
        EXPECT_FALSE(LoadingManager::Instance().HasLoading(ELoadingObjType::REQ_GAME_SETTINGS));
    }

    RateMeInfoRMSData rateMe_;
    std::vector<std::string> applied_;
};

TEST_F(GameSettingsRequestTest, AnAnswerReplacesTheContinueClassicAndRateMeSettings) {
    AnswerJson("GET", "/api/v1.0/gameSettings",
               R"({"continueSettings": [{"gameType": 2}], "rateMeSettings": {"maxDisplays": 7}})");
    AskAndSettle();
    // Asserted, not expected, because the next line indexes the first request.
    ASSERT_EQ(server_.Requests().size(), 1u);
    EXPECT_EQ(server_.Requests()[0].method, "GET");
    // The classic settings the answer lacks stay as they were.
    EXPECT_EQ(applied_, std::vector<std::string>{R"([{"gameType":2}] -)"});
    EXPECT_EQ(rateMe_.m_pRateMeSettings->maxDisplays, 7);
}

// Goes through three ways to fail in turn: status 500, a body that parses but does not read, and
// no network.
TEST_F(GameSettingsRequestTest, AFailedOrUnreadableAnswerAndOfflineChangeNothing) {
    kiln::LoopbackAnswer refused;
    refused.status = 500;
    server_.SetAnswer("GET", "/api/v1.0/gameSettings", refused);
    AskAndSettle();
    EXPECT_TRUE(applied_.empty());

    // The continue list is valid and is read before the bad frequency, so this shows that a later
    // error also holds back the parts already read.
    AnswerJson("GET", "/api/v1.0/gameSettings",
               R"({"continueSettings": [{"gameType": 2}], "rateMeSettings": {"frequency": "x"}})");
    {
        kiln::Log::Capture log;
        AskAndSettle();
        EXPECT_TRUE(log.Sink().Contains("Error parsing response for gameSettings API Call"));
    }
    EXPECT_TRUE(applied_.empty()) << "nothing of an answer that does not read";
    // The record still has 4, the value it holds when no answer has been applied.
    EXPECT_EQ(rateMe_.m_pRateMeSettings->frequency, 4);

    SetReachability(ENetworkReachability::NOT_REACHABLE);
    // The server has already recorded the two earlier requests, so the check compares with this
    // count and not with zero.
    const std::size_t sent = server_.Requests().size();
    // Called directly, since AskAndSettle expects a loading entry and offline no request is made.
    requests_->Request_GameSettings_Get();
    ASSERT_TRUE(Settled());
    EXPECT_EQ(server_.Requests().size(), sent) << "nothing is sent offline";
}

}  // namespace
}  // namespace nomzo
