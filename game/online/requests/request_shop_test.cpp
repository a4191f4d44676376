// The shop's requests against a loopback backend: the maze buy's answers
// and error reactions, and the promotion code endpoint with its popups.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/core/texts/global_texts_manager.h"
#include "game/menus/menu_custom_popups_builder.h"
#include "game/online/requests/request_promotion.h"
#include "game/online/requests/request_shop.h"
#include "game/online/testing/online_test_fixture.h"

namespace nomzo {
namespace {

using namespace testing_support;
using Json = nlohmann::json;

// Stands in for the layers above the requests: each port callback records its call in a member, so
// a test can check what an answer caused and what it left alone.
class ShopRequestsTest : public OnlineTest {
protected:
    // The base set-up runs first and the port is filled afterwards. Port callbacks not assigned
    // here, such as those for offers and continues, are not needed by these tests.
    void SetUp() override {
        OnlineTest::SetUp();
        MenuCustomPopupsBuilder::ResetForTests();
        ShopOnlinePort& shop = ShopOnlinePort::Get();
        // Searches catalogue_ at call time and returns nullopt for an unknown id, which is what
        // makes maze 44 unknown in the tests below.
        shop.catalogueMaze = [this](int id) -> std::optional<Json> {
            for (const Json& m : catalogue_) {
                if (m["id"] == id) return m;
            }
            return std::nullopt;
        };
        shop.copyIntoCatalogue = [this](const Json& m) { copied_.push_back(m); };
        shop.showMazeUnlocked = [this](const Json& m) { unlockedPopup_.push_back(m); };
        shop.showNotEnoughTokens = [this](int tokens) { fundsAsked_.push_back(tokens); };
        shop.refreshMazeList = [this] { ++refreshes_; };
        shop.refreshInventory = [this](const Json& c) { wallet_.push_back(c); };
        PromotionOnlinePort& promotion = PromotionOnlinePort::Get();
        promotion.unlockPromotionGroupWithUI = [this](int g) { groups_.push_back(g); };
        promotion.hideCodeInput = [this] { ++hides_; };
    }
    void TearDown() override {
        // The popup properties are static, so they are cleared before the base tears down and do
        // not reach the next test.
        MenuCustomPopupsBuilder::ResetForTests();
        OnlineTest::TearDown();
    }
    // An error answer of the API module with that code (1000 + n).
    void AnswerApiError(const std::string& method, const std::string& path, int code,
                        const std::string& body = "{}") {
        kiln::LoopbackAnswer answer;
        answer.status = 409;
        answer.body = body;
        // The code is split over two headers: 1011 goes out as module 1 with X-Code 11.
        answer.headers = {{"Content-Type", "application/json"},
                          {"X-Mod", "1"},
                          {"X-Code", std::to_string(code - 1000)}};
        server_.SetAnswer(method, path, answer);
    }
    // Gives a marker text when no popup was shown, so a comparison fails with a readable message
    // and does not read an empty optional.
    static std::string PopupText() {
        const auto& p = MenuCustomPopupsBuilder::m_pErrorPopupProperties;
        return p && p->m_sDescription ? *p->m_sDescription : std::string("<none>");
    }

    // The one maze the client knows. Its price of 30 is the amount the insufficient funds case
    // expects to be asked for.
    std::vector<Json> catalogue_ = {
        {{"id", 12}, {"name", "Twelve"}, {"price", {{"type", 1}, {"amount", 30}}}}};
    std::vector<Json> copied_, unlockedPopup_, wallet_;
    std::vector<int> fundsAsked_, groups_;
    int refreshes_ = 0;
    int hides_ = 0;
};

TEST_F(ShopRequestsTest, AMazeBuyOpensTheUnlockedPopupOnlyForTheMazeBought) {
    AnswerJson("POST", "/api/v1.0/buy/maze/12",
               R"({"currencies": [{"id": 8, "amount": 70}], "maze": {"id": 12, "origin": 2}})");
    requests_->Request_MazeBuy_Post(12);
    ASSERT_TRUE(Settled());
    ASSERT_EQ(server_.Requests().size(), 1u);
    // The name is not part of the call, so finding it in the body shows that the catalogue's
    // record was sent.
    EXPECT_EQ(Json::parse(server_.Requests()[0].body)["maze"]["name"], "Twelve");
    ASSERT_EQ(unlockedPopup_.size(), 1u);
    EXPECT_EQ(unlockedPopup_[0]["origin"], 2);
    ASSERT_EQ(copied_.size(), 1u);
    EXPECT_EQ(wallet_.at(0).at(0)["amount"], 70);
    EXPECT_FALSE(LoadingManager::Instance().IsLoading());

    // An answer about another maze leaves the bought one locked: unexpected.
    unlockedPopup_.clear();
    // The records of the first buy are dropped so that the checks below count only the second one.
    copied_.clear();
    wallet_.clear();
    AnswerJson("POST", "/api/v1.0/buy/maze/12",
               R"({"currencies": [{"id": 8, "amount": 40}], "maze": {"id": 13}})");
    kiln::Log::Capture log;
    requests_->Request_MazeBuy_Post(12);
    ASSERT_TRUE(Settled());
    EXPECT_TRUE(log.Sink().Contains("answered for maze 13"));
    EXPECT_TRUE(unlockedPopup_.empty());
    EXPECT_TRUE(copied_.empty());
    // The wallet is still updated: the currencies are taken before the maze ids are compared.
    EXPECT_EQ(wallet_.size(), 1u);
    EXPECT_EQ(PopupText(), GlobalTextsManager::TXT().ERROR_UNEXPECTED.str());
}

// The unknown maze is posted with an empty object. The answer matches the id asked for, so the
// unlocked popup opens, but with no catalogue record there is nothing to copy into.
TEST_F(ShopRequestsTest, AMazeBuyOfAnUnknownMazeSendsNoRecordAndCopiesNothing) {
    AnswerJson("POST", "/api/v1.0/buy/maze/44", R"({"maze": {"id": 44}})");
    requests_->Request_MazeBuy_Post(44);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(server_.Requests().at(0).body, "{}");
    EXPECT_EQ(unlockedPopup_.size(), 1u);
    EXPECT_TRUE(copied_.empty());
}

// Presses OK on each refusal's popup to tell the codes that refresh the maze list from those that
// only close the popup.
TEST_F(ShopRequestsTest, AMazeBuyRefusedReactsByItsCode) {
    const TextsData& texts = GlobalTextsManager::TXT();
    struct Case {
        int code;
        std::string text;
        bool refreshes;
    };
    const std::vector<Case> cases = {{1011, texts.ERROR_MAZE_ALREADY_UNLOCKED.str(), true},
                                     {1014, texts.ERROR_DATA_UNSYNCED.str(), true},
                                     {1015, texts.ERROR_DATA_UNSYNCED.str(), true},
                                     {1012, texts.ERROR_UNEXPECTED.str(), false},
                                     {1003, texts.ERROR_UNEXPECTED.str(), false}};
    for (const Case& c : cases) {
        // Without the reset a popup left by the previous case could satisfy this one, since
        // several cases share a text.
        MenuCustomPopupsBuilder::ResetForTests();
        refreshes_ = 0;
        // The refusals carry currencies on purpose; the empty wallet_ after the loop shows that
        // they were not applied.
        AnswerApiError("POST", "/api/v1.0/buy/maze/12", c.code,
                       R"({"currencies": [{"id": 8, "amount": 1}]})");
        requests_->Request_MazeBuy_Post(12);
        ASSERT_TRUE(Settled());
        EXPECT_EQ(PopupText(), c.text) << c.code;
        // Runs the popup's left button event directly, as a press on OK would.
        MenuCustomPopupsBuilder::m_pErrorPopupProperties->m_pBtnLeftEvent();
        EXPECT_EQ(refreshes_, c.refreshes ? 1 : 0) << c.code;
    }
    EXPECT_TRUE(unlockedPopup_.empty());
    EXPECT_TRUE(wallet_.empty());  // a failed maze buy keeps the wallet

    // Lack of funds opens no text popup but asks for tokens, and the 30 comes from the catalogue's
    // price because this body is empty.
    AnswerApiError("POST", "/api/v1.0/buy/maze/12", 1007);
    requests_->Request_MazeBuy_Post(12);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(fundsAsked_, std::vector<int>{30});
}

TEST_F(ShopRequestsTest, PromotionCodesShowWhyTheyAreRefusedAndAlwaysClearTheInput) {
    const TextsData& texts = GlobalTextsManager::TXT();
    const std::vector<std::pair<int, std::string>> cases = {
        {1016, texts.PROMOTION_INVALID_CODE.str()},
        {1017, texts.PROMOTION_CODE_ALREADY_USED.str()},
        {1026, texts.PROMOTION_CODE_NOT_AVAILABLE.str()},
        {1027, texts.PROMOTION_CODE_NEED_UPDATE.str()},
        {1009, texts.ERROR_UNEXPECTED.str()}};
    for (const auto& [code, text] : cases) {
        MenuCustomPopupsBuilder::ResetForTests();
        AnswerApiError("GET", "/api/v1.0/promotion/unlock", code);
        requests_->Request_PromotionUnlockCode_Get("ABCDEFGHIJKL");
        ASSERT_TRUE(Settled());
        EXPECT_EQ(PopupText(), text) << code;
    }
    // One hide for each of the five refusals, so the typed code is cleared whatever the reason.
    EXPECT_EQ(hides_, 5);
    EXPECT_TRUE(groups_.empty());

    // A successful answer without a group unlocks nothing and is shown as an unexpected error. It
    // is the sixth hide.
    AnswerJson("GET", "/api/v1.0/promotion/unlock", R"({"code": "X"})");
    requests_->Request_PromotionUnlockCode_Get("ABCDEFGHIJKL");
    ASSERT_TRUE(Settled());
    EXPECT_EQ(PopupText(), texts.ERROR_UNEXPECTED.str());

    // The previous answer left its popup behind, so it is cleared to make the later check for no
    // popup meaningful.
    MenuCustomPopupsBuilder::ResetForTests();
    AnswerJson(
        "GET", "/api/v1.0/promotion/unlock",
        R"({"code": "X", "group": {"id": 7, "name": "g", "campaign": {"id": 1, "name": "c"}}})");
    kiln::Log::Capture log;
    requests_->Request_PromotionUnlockCode_Get("SECRETCODE12");
    ASSERT_TRUE(Settled());
    EXPECT_EQ(groups_, std::vector<int>{7});
    EXPECT_FALSE(MenuCustomPopupsBuilder::m_pErrorPopupProperties.has_value());
    // Five refusals, one answer without a group and this success make seven.
    EXPECT_EQ(hides_, 7);
    EXPECT_FALSE(log.Sink().Contains("SECRETCODE12"));
}

// Builds the request directly and starts it without the manager's queue, since only the URI
// matters. The space becomes %20 and not a plus sign, and é becomes %C3%A9 because each of its two
// UTF-8 bytes is escaped.
TEST_F(ShopRequestsTest, ThePromotionCodeIsEscapedInTheQuery) {
    RequestPromotionUnlockCode request(requests_, true, "AB C&D=1/é");
    request.StartRequest();
    EXPECT_EQ(request.GetURI(), "/api/v1.0/promotion/unlock?code=AB%20C%26D%3D1%2F%C3%A9");
}

}  // namespace
}  // namespace nomzo
