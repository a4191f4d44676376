// The personal-data page request: the answer's address opens in the browser
// only when it is an https address; a failure shows its popup; offline
// nothing is sent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/texts/global_texts_manager.h"
#include "game/menus/menu_custom_popups_builder.h"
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

TEST_F(GdprLinkTest, AFailureShowsThePersonalDataServiceTextOrTheUnexpectedError) {
    const TextsData& texts = GlobalTextsManager::TXT();
    struct Case {
        int status;
        const char* code;  // the API module's X-Code, 1000 + n
        std::string text;
    };
    const Case cases[] = {
        {409, "23", texts.TUXO_SERVER_DOWN.str()},
        {409, "22", texts.TUXO_UPDATE_NOT_SENT.str()},
        {500, nullptr, texts.ERROR_UNEXPECTED.str()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        MenuCustomPopupsBuilder::ResetForTests();
        kiln::LoopbackAnswer answer;
        answer.status = c.status;
        answer.body = "{}";
        answer.headers = {{"Content-Type", "application/json"}};
        if (c.code) {
            answer.headers.push_back({"X-Mod", "1"});
            answer.headers.push_back({"X-Code", c.code});
        }
        server_.SetAnswer("GET", "/api/v1.0/GetGdprLink", answer);
        requests_->Request_GetGdprLink_Get();
        ASSERT_TRUE(Settled());
        const auto& popup = MenuCustomPopupsBuilder::m_pErrorPopupProperties;
        ASSERT_TRUE(popup.has_value());
        EXPECT_FALSE(popup->m_sTitle.has_value());
        EXPECT_EQ(popup->m_sDescription.value_or(""), c.text);
        EXPECT_EQ(popup->m_sExtraInfoTxt, "") << "no error code is shown";
        EXPECT_TRUE(opened_.empty());
    }
    MenuCustomPopupsBuilder::ResetForTests();
}

TEST_F(GdprLinkTest, OfflineSendsNothing) {
    SetReachability(ENetworkReachability::NOT_REACHABLE);
    requests_->Request_GetGdprLink_Get();
    EXPECT_TRUE(requests_->GetCurrentExecutingRequests().empty());
    EXPECT_EQ(server_.RequestCount(), 0u);
}

}  // namespace
}  // namespace nomzo
