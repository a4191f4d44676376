// The personal-data page request: the answer's address opens in the browser
// only when it is an https address; offline nothing is sent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/online/requests/request_gdpr_link.h"
#include "game/online/testing/online_test_fixture.h"
#include "kiln/platform/web_address.h"
#include "kiln/services/log.h"

namespace nomzo {
namespace {

using namespace testing_support;

class GdprLinkTest : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        kiln::SetWebAddressLauncher([this](const std::string& address) -> kiln::Expected<void> {
            opened_.push_back(address);
            return {};
        });
    }
    void TearDown() override {
        kiln::SetWebAddressLauncher(nullptr);
        OnlineTest::TearDown();
    }

    std::vector<std::string> opened_;
};

TEST_F(GdprLinkTest, OpensOnlyAnHttpsAddressFromTheAnswer) {
    struct Case {
        const char* body;
        std::vector<std::string> opened;
    };
    const Case cases[] = {
        {R"({"url": "https://example.org/me"})", {"https://example.org/me"}},
        {R"({"url": ""})", {}},
        {R"({"url": "file:///etc/passwd"})", {}},
        {R"({"url": "nomzo://account"})", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        opened_.clear();
        AnswerJson("GET", "/api/v1.0/GetGdprLink", c.body);
        requests_->Request_GetGdprLink_Get();
        EXPECT_TRUE(LoadingManager::Instance().IsLoading());
        ASSERT_TRUE(Settled());
        EXPECT_FALSE(LoadingManager::Instance().IsLoading());
        EXPECT_EQ(opened_, c.opened);
    }
}

TEST_F(GdprLinkTest, AnAnswerThatCannotBeReadOpensNothingAndIsLogged) {
    kiln::Log::Capture log;
    AnswerJson("GET", "/api/v1.0/GetGdprLink", R"({"url": 7})");
    requests_->Request_GetGdprLink_Get();
    ASSERT_TRUE(Settled());
    EXPECT_TRUE(opened_.empty());
    EXPECT_TRUE(log.Sink().Contains("Error parsing response for GdprLink API Call"));
    EXPECT_FALSE(LoadingManager::Instance().IsLoading());
}

TEST_F(GdprLinkTest, OfflineSendsNothing) {
    SetReachability(ENetworkReachability::NOT_REACHABLE);
    requests_->Request_GetGdprLink_Get();
    EXPECT_TRUE(requests_->GetCurrentExecutingRequests().empty());
    EXPECT_EQ(server_.RequestCount(), 0u);
}

}  // namespace
}  // namespace nomzo
