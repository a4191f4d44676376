/*
 * Runs the mandatory bundle check against a loopback server. A test registers the list answer,
 * moves the bundle manager to CHECK_MANDATORY and runs the loop until it is idle again; in
 * between, RequestManager executes the list request. The outcome is then read from the manager's
 * state and recorded errors, the executing requests, and what the server received. The last test
 * starts its requests on RequestManager directly.
 */
#include "game/online/request_resource.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/core/testing/ab_test_support.h"
#include "game/online/online_bundle_bridge.h"
#include "game/online/request_manager.h"
#include "kiln/services/log.h"

namespace nomzo {
namespace {

using namespace testing_support;

class RequestResourceTest : public AssetBundlesTest {
protected:
    void SetUp() override {
        AssetBundlesTest::SetUp();
        serverAddress_ = server_.origin();
        SetReachability(ENetworkReachability::LOCAL_NETWORK);
        RegisterOnlineTypes();
        RequestManager::ResetForTests();
        requests_ = kiln::GameObject::Create("RequestManager")->AddComponent<RequestManager>();

        // The bridge is handed a pointer to this member, so the string has to live as long as the
        // pointer is set; TearDown clears it before the fixture goes.
        playerId_ = "4711";
        TheGameOnlineBundleBridge().SetPlayerId(&playerId_);
        // Install returns the bridge it replaces, which TearDown puts back so that later tests do
        // not inherit this one.
        previousBridge_ = AssetBundlesOnlineBridge::Install(&TheGameOnlineBundleBridge());

        texts_ = TextsBundle("mandatory_texts", "OK");
        Ship(texts_, Group::MANDATORY);
        WriteShippedList(MakeList({MakeGroup(Group::MANDATORY, {texts_.Entry()})}));
        manager_ = MakeManager();
        AssetBundlesManager::SetAwakedFrom(ABAwakedFrom::SPLASH_SCENE);
    }

    void TearDown() override {
        AssetBundlesOnlineBridge::Install(previousBridge_);
        TheGameOnlineBundleBridge().SetPlayerId(nullptr);
        RequestManager::ResetForTests();
        AssetBundlesTest::TearDown();
    }

    // Registered by path without a query, yet it answers requests that carry one, as the check's
    // URL does.
    void AnswerList(kiln::LoopbackAnswer answer) {
        server_.SetAnswer("GET", "/api/resource/1/Android", std::move(answer));
    }
    static kiln::LoopbackAnswer Json(const std::string& body, int status = 200) {
        kiln::LoopbackAnswer answer;
        answer.status = status;
        answer.body = body;
        answer.headers = {{"Content-Type", "application/json"}};
        return answer;
    }
    // Idle is reached on success and on failure alike, so it says only that the check is over; the
    // tests look at the outcome separately.
    bool CheckEnded() const { return manager_->GetGameState() == ABGameStates::ABG_IDLE; }

    RequestManager* requests_ = nullptr;
    std::string playerId_;
    AssetBundlesOnlineBridge* previousBridge_ = nullptr;
    PackedBundle texts_;
};

TEST_F(RequestResourceTest, TheMandatoryCheckFetchesTheListAndTheNewBundles) {
    // Same name as the shipped bundle but other content, so the check finds an entry it has to
    // download.
    const PackedBundle newTexts = TextsBundle("mandatory_texts", "OK from the backend");
    kiln::LoopbackAnswer bundle;
    bundle.body = newTexts.Text();
    server_.SetAnswer("GET", "/cdn/mandatory_texts", bundle);
    AnswerList(Json(MakeList({MakeGroup(Group::MANDATORY, {newTexts.Entry()}, server_.Url("/cdn"))})
                        .ToJsonText()));

    // Read before the check starts, because a merged list would replace the hash that the request
    // was built from.
    const std::string localHash =
        manager_->GetRMS()->FindListElement(Group::MANDATORY)->assets_hash;
    manager_->SetGameState(ABGameStates::CHECK_MANDATORY);
    std::string url;
    // The URL is caught while polling: once the check has ended, the request has left the
    // executing list, as asserted below.
    ASSERT_TRUE(RunUntil([&] {
        if (url.empty() && !requests_->GetCurrentExecutingRequests().empty()) {
            url = requests_->GetCurrentExecutingRequests().front()->GetURL();
        }
        return CheckEnded();
    }));
    EXPECT_EQ(url, server_.origin() + "/api/resource/1/Android?1=" + localHash + "&33=0");
    EXPECT_TRUE(AssetBundlesManager::IsMandatoryChecked());
    EXPECT_EQ(Entry(Group::MANDATORY, "mandatory_texts")->loc, Loc::DOWNLOADED);
    EXPECT_TRUE(requests_->GetCurrentExecutingRequests().empty());

    const auto sent = server_.Requests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].method, "GET");
    EXPECT_EQ(sent[0].headers.Get("X-AppId"), "1");
    EXPECT_FALSE(sent[0].headers.Has("Content-Type"));
    EXPECT_EQ(sent[0].body, "");
}

TEST_F(RequestResourceTest, OfflineNothingIsSent) {
    SetReachability(ENetworkReachability::NOT_REACHABLE);
    manager_->SetGameState(ABGameStates::CHECK_MANDATORY);
    ASSERT_TRUE(RunUntil([&] { return CheckEnded(); }));
    EXPECT_EQ(manager_->GetState(),
              AssetBundlesManagerAbstract::ABState::LIST_DOWNLOAD_NO_INTERNET_ERROR);
    EXPECT_EQ(server_.RequestCount(), 0u);
    EXPECT_FALSE(AssetBundlesManager::IsMandatoryChecked());
}

TEST_F(RequestResourceTest, FailedAnswersAreListErrors) {
    struct Case {
        const char* what;
        kiln::LoopbackAnswer answer;
        const char* message;
    };
    // 204 is a success status, so it gets as far as the parser and fails there on the empty body;
    // 302 ends as communicationError although its body is JSON.
    const std::vector<Case> cases = {
        {"server error", Json("{}", 500), "communicationError"},
        {"not JSON", Json("<html>maintenance</html>"), "parsingError"},
        {"no content", Json("", 204), "parsingError"},
        {"a redirect status", Json("{}", 302), "communicationError"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kiln::Log::Capture log;  // an answer that is not JSON is logged as an error
        AnswerList(c.answer);
        // The manager outlives the loop's turns and collects errors, so without this the second
        // case would find two.
        manager_->errors.clear();
        manager_->SetGameState(ABGameStates::CHECK_MANDATORY);
        ASSERT_TRUE(RunUntil([&] { return CheckEnded(); }));
        ASSERT_EQ(manager_->errors.size(), 1u);
        EXPECT_EQ(manager_->errors[0].type, AssetBundlesManagerAbstract::DownloadType::LIST);
        EXPECT_EQ(manager_->errors[0].message, c.message);
        EXPECT_EQ(manager_->GetState(), AssetBundlesManagerAbstract::ABState::LIST_DOWNLOAD_ERROR);
        EXPECT_FALSE(AssetBundlesManager::IsMandatoryChecked());
    }
}

TEST_F(RequestResourceTest, ADuplicateIsDroppedAndAStopIsReported) {
    kiln::LoopbackAnswer slow = Json("{}");
    // Keeps the first request unanswered while the second is tried and the stop is made.
    slow.delay = std::chrono::milliseconds(300);
    AnswerList(slow);
    manager_->PrepareList(nullptr);
    requests_->Request_Resource_Get();
    requests_->Request_Resource_Get();
    ASSERT_EQ(requests_->GetCurrentExecutingRequests().size(), 1u);
    EXPECT_TRUE(requests_->IsSameTypeOfRequestInProgress(typeid(RequestResource)));
    EXPECT_FALSE(TheGameOnlineBundleBridge().IsPlayerRequestInProgress());

    requests_->ForceStop();
    // The stop reports its error at once, before the loop runs again; the killed request's
    // departure from the executing list is waited for below.
    ASSERT_EQ(manager_->errors.size(), 1u);
    EXPECT_EQ(manager_->errors[0].message, "DOWNLOAD_FORCE_STOPPED");
    ASSERT_TRUE(RunUntil([&] { return requests_->GetCurrentExecutingRequests().empty(); }));
    // The killed request's answer is not merged.
    EXPECT_EQ(manager_->errors.size(), 1u);
    EXPECT_EQ(manager_->GetState(), AssetBundlesManagerAbstract::ABState::LIST_DOWNLOAD_ERROR);
}

}  // namespace
}  // namespace nomzo
