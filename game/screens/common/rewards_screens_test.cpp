/*
 * Runs the received-rewards screen, the safe pictures, the shadow offset and the recap grid
 * against small templates registered as JSON, with no real game assets. The screen tests share one
 * path: MakeReceived builds the menus, an Init call fills the popup, Open shows it and a back
 * press dismisses it. What leaves the screen is counted by the fixture, as chest-end events and
 * claimed event ids. The other tests create their objects directly and read the component state
 * back.
 */
#include "game/screens/common/rewards_screens.h"

#include <gtest/gtest.h>

#include "game/screens/common/common_widgets.h"
#include "game/screens/common/testing/common_screens_fixture.h"
#include "kiln/render/sprite.h"
#include "kiln/render/texture.h"
#include "kiln/services/log.h"

namespace nomzo {
namespace {

// Both observers write into members of the running test: the chest event through a listener, the
// claim through the screen's static hook.
class RewardsScreensTest : public testing::CommonScreensTest {
protected:
    void SetUp() override {
        CommonScreensTest::SetUp();
        LogicEventManager::StartListening(
            ELogicEventType::OPEN_CHEST_STATE,
            LogicEventListener(nullptr, [this](EventData) { ++chestEnds_; }));
        // The hook is static and this lambda captures the fixture, so TearDown has to clear it;
        // otherwise a later test could call into a destroyed object.
        SafeRewardsReceivedMenu::s_claimPlayerEvent_ = [this](std::int64_t id) {
            claims_.push_back(id);
        };
    }
    void TearDown() override {
        SafeRewardsReceivedMenu::s_claimPlayerEvent_ = nullptr;
        CommonScreensTest::TearDown();
    }
    // The id travels as a plain int in ItemSimple, so the currency enum is cast here. It only
    // means a currency together with the CURRENCY type.
    static ItemSimple Gift(ECurrencyID id, int amount) {
        ItemSimple g;
        g.type = EItemType::CURRENCY;
        g.id = static_cast<int>(id);
        g.amount = amount;
        return g;
    }

    // The received-rewards screen with a safe label and a collect button.
    SafeRewardsReceivedMenu* MakeReceived(MenuManager*& menus) {
        // The label and button templates are registered before the screen because its
        // PrefabInstance children refer to them by name. The screen template gives no SafeReward
        // or button of its own; those are found in the built instances.
        Register("TestSafeLabel", R"({"objects": [{"name": "TestSafeLabel",
            "components": [{"type": "Text"}, {"type": "SafeReward",
                            "m_pTxtRewardAmmount": {"target": "TestSafeLabel", "component": "Text"}}]}]})");
        Register("TestCollect", R"({"objects": [{"name": "TestCollect", "components": [
            {"type": "ButtonSelectionInPopup", "m_pTextLabel": {"target": "TestCollect/Label", "component": "Text"}}],
            "children": [{"name": "Label", "components": [{"type": "Text"}]}]}]})");
        const auto screen =
            Register("TestReceived", R"({"objects": [{"name": "TestReceived", "active": false,
            "components": [{"type": "SafeRewardsReceivedMenu", "m_eType": 52, "m_bIsPopup": true,
                "m_pTxtTile": {"target": "TestReceived/Title", "component": "Text"},
                "m_pRewardsTopTxt": {"target": "TestReceived/Top", "component": "Text"},
                "m_pSafePref": {"target": "TestReceived/Safe", "component": "PrefabInstance"},
                "m_pCollectButtonPref": {"target": "TestReceived/Collect", "component": "PrefabInstance"}}],
            "children": [{"name": "Title", "components": [{"type": "Text"}]},
                         {"name": "Top", "components": [{"type": "Text"}]},
                         {"name": "Safe", "components": [{"type": "PrefabInstance", "prefab": "TestSafeLabel"}]},
                         {"name": "Collect", "components": [{"type": "PrefabInstance", "prefab": "TestCollect"}]}]}]})");
        // The classic results screen comes up first so that the popup has something beneath it, to
        // which a back press can return.
        menus = MakeManager({PlainScreen(EMenuScreenType::MENU_SCREEN_CLASSIC_RESULTS), screen});
        menus->SetNextScreen(EMenuScreenType::MENU_SCREEN_CLASSIC_RESULTS, false, true);
        Settle();
        // The screen is returned before it has been opened, which lets a test fill it first and
        // call Open afterwards, the order the screen is used in.
        return menus->GetScreenAs<SafeRewardsReceivedMenu>(
            EMenuScreenType::MENU_SCREEN_RECEIVE_REWARDS);
    }
    void Open(MenuManager* menus) {
        menus->SetNextScreen(EMenuScreenType::MENU_SCREEN_RECEIVE_REWARDS, true, false);
        Settle();
    }

    int chestEnds_ = 0;
    std::vector<std::int64_t> claims_;
};

TEST_F(RewardsScreensTest, ClassicSafesSumTheirTokensAndEndWithTheChestEvent) {
    MenuManager* menus = nullptr;
    SafeRewardsReceivedMenu* screen = MakeReceived(menus);
    // Tokens are split around another currency on purpose: 10 + 15 gives 25, while a sum that also
    // took the 3 quarters would give 28.
    screen->InitClassicOpenChest({Gift(ECurrencyID::TOKEN, 10), Gift(ECurrencyID::QUARTERS, 3),
                                  Gift(ECurrencyID::TOKEN, 15)});
    Open(menus);
    // The expected label is the localized price text with its $PRICE$ mark replaced by the sum, so
    // the test does not depend on the wording.
    EXPECT_EQ(screen->m_pSafe->m_pTxtRewardAmmount->text,
              TextWith("PLAY_BTN_LABEL_PRICE", "$PRICE$", "25"));
    PressBack();
    Settle();
    EXPECT_EQ(chestEnds_, 1);
    EXPECT_TRUE(claims_.empty()) << "classic safes have no event to claim";
    EXPECT_EQ(menus->GetCurrentScreenType(), EMenuScreenType::MENU_SCREEN_CLASSIC_RESULTS);
}

TEST_F(RewardsScreensTest, APlayerEventIsClaimedOnceAndEachFillingBringsItsLabel) {
    GlobalTextsManager::TXT();
    MenuManager* menus = nullptr;
    SafeRewardsReceivedMenu* screen = MakeReceived(menus);
    PlayerEventFirstLogin first;
    // Any id other than the field's default of -1 would do; 77 is easy to recognize in the
    // recorded claims.
    first.eventId = 77;
    screen->InitLegacyPlayerFirstLoginReward(first);
    Open(menus);
    EXPECT_EQ(screen->m_szCollectButtonTxt, TextOf("OLD_USER_1ST_POP_UP_BUTTON"));
    PressBack();
    Settle();
    // Comparing the whole list checks the count as well as the id: a second claim of 77 would make
    // it {77, 77} and fail.
    EXPECT_EQ(claims_, std::vector<std::int64_t>{77});
    EXPECT_EQ(chestEnds_, 0);

    // The same screen object is filled again with another kind of reward, here an empty list. Its
    // button still carries the first-login label, so the refresh flag must go up with the filling
    // and down once the screen has opened.
    screen->InitClassicOpenChest({});
    EXPECT_TRUE(screen->m_bRefreshUI) << "a new filling sets the button up again";
    Open(menus);
    EXPECT_FALSE(screen->m_bRefreshUI);
    EXPECT_EQ(screen->m_szCollectButtonTxt, TextOf("CLAIM"));
}

TEST_F(RewardsScreensTest, TheSafeShowsItsTypesPicturesOpenOrClosed) {
    // SafeSprites holds names, not pictures, so each name needs a sprite in the main asset
    // database before SetSafeType can find it.
    auto sprite = [](const std::string& name) {
        kiln::AssetDatabase::Main().Add(
            kiln::Sprite::Create(kiln::Texture::Create(4, 4), {0.5f, 0.5f}, 4.0f, name));
    };
    for (const char* n :
         {"s_base", "s_closed", "s_open", "s_wheel", "s_top", "s_h1", "s_h2", "s_h3", "s_h4"}) {
        sprite(n);
    }
    kiln::GameObject* root = kiln::GameObject::Create("Safe");
    auto* safe = root->AddComponent<Safe>();
    std::vector<kiln::Image*> images;
    // The parts are kept in the field order of SafeSprites: index 1 is the closed door, 2 the
    // opened door and 8 the last handle. The index checks below rely on it.
    for (int i = 0; i < 9; ++i) {
        images.push_back(
            kiln::GameObject::Create("Part", &root->transform())->AddComponent<kiln::Image>());
    }
    safe->m_pSafeBase = images[0];
    safe->m_pSafeDoorClosed = images[1];
    safe->m_pSafeDoorOpened = images[2];
    safe->m_pWheelBase = images[3];
    safe->m_pWheelTop = images[4];
    safe->m_pWheelHandle1 = images[5];
    safe->m_pWheelHandle2 = images[6];
    safe->m_pWheelHandle3 = images[7];
    safe->m_pWheelHandle4 = images[8];
    // Only LARGE gets an entry, which makes NONE and SMALL the failing types further down.
    safe->m_arrSafeSprites = {SafeSprites{ESafeType::LARGE, "s_base", "s_closed", "s_open",
                                          "s_wheel", "s_top", "s_h1", "s_h2", "s_h3", "s_h4"}};

    safe->SetSafeType(ESafeType::LARGE);
    ASSERT_TRUE(images[1]->sprite);
    EXPECT_EQ(images[1]->sprite->name(), "s_closed");
    EXPECT_EQ(images[8]->sprite->name(), "s_h4");

    safe->SetOpened(true);
    EXPECT_TRUE(images[0]->gameObject().activeSelf()) << "the base is left alone";
    EXPECT_TRUE(images[2]->gameObject().activeSelf());
    // Opening hides the closed door and the six wheel parts; indices 0 and 2 are left out because
    // the base and the opened door stay visible.
    for (int i : {1, 3, 4, 5, 6, 7, 8})
        EXPECT_FALSE(images[static_cast<std::size_t>(i)]->gameObject().activeSelf());
    safe->SetOpened(false);
    EXPECT_FALSE(images[2]->gameObject().activeSelf());
    EXPECT_TRUE(images[1]->gameObject().activeSelf());

    // Capturing starts only here, so the count of 2 covers one error for each of the next two
    // calls.
    kiln::Log::Capture capture;
    safe->SetSafeType(ESafeType::NONE);
    safe->SetSafeType(ESafeType::SMALL);
    EXPECT_EQ(capture.Sink().Count(kiln::LogLevel::Error), 2u);
    EXPECT_TRUE(capture.Sink().Contains("Safe type NONE does not have sprites defined"));
    EXPECT_EQ(images[1]->sprite->name(), "s_closed") << "an error changes nothing";
}

TEST_F(RewardsScreensTest, AShadowTurnsWithItsPicture) {
    const kiln::Vec2 offset{3.0f, -5.0f};
    // The offset changes in quarter turns, with the angle taken down to the quarter below: 89
    // still gives the offset of 0, and 359 that of 270. At 90, {3, -5} becomes {-5, 3}. Components
    // only swap places or change sign, so exact float comparison holds.
    const struct {
        float degrees;
        kiln::Vec2 expected;
    } cases[] = {{0.0f, {3.0f, -5.0f}},   {89.0f, {3.0f, -5.0f}},  {90.0f, {-5.0f, 3.0f}},
                 {180.0f, {-3.0f, 5.0f}}, {270.0f, {5.0f, -3.0f}}, {359.0f, {5.0f, -3.0f}}};
    for (const auto& c : cases) {
        const kiln::Vec2 got = Reward::RotatedShadowOffset(offset, c.degrees);
        EXPECT_EQ(got.x, c.expected.x) << c.degrees;
        EXPECT_EQ(got.y, c.expected.y) << c.degrees;
    }
}

TEST_F(RewardsScreensTest, TheRecapFillsOneRowPerGiftAfterTheLayoutSettles) {
    const auto row = Register("TestRecapRow", R"({"objects": [{"name": "TestRecapRow"}]})");
    const auto item =
        Register("TestRecapItem", R"({"objects": [{"name": "TestRecapItem", "components": [
        {"type": "RewardItemRecap", "m_pTxtAmount": {"target": "TestRecapItem", "component": "Text"}},
        {"type": "Text"}]}]})");
    kiln::GameObject* root = kiln::GameObject::Create("Recap");
    auto* recap = root->AddComponent<RewardsRecap>();
    recap->m_pPrefParentRewardItem = kiln::AssetRef<kiln::Template>(row);
    recap->m_pPrefRewardItem = kiln::AssetRef<kiln::Template>(item);
    recap->Init({Gift(ECurrencyID::TOKEN, 40), Gift(ECurrencyID::QUARTERS, 2)});
    // One frame is enough to create the rows but not to show them; they turn active within the
    // next three.
    Frame();
    ASSERT_EQ(recap->m_arrRewards.size(), 2u);
    EXPECT_FALSE(recap->m_arrRewards[0]->activeSelf()) << "rows wait for the layout";
    Frames(3);
    ASSERT_TRUE(recap->m_arrRewards[1]->activeSelf());
    auto* second = recap->m_arrRewards[1]->GetComponentInChildren<RewardItemRecap>();
    ASSERT_NE(second, nullptr);
    // The second gift's amount, 2, in the second entry shows that the rows keep the order of the
    // list.
    EXPECT_EQ(second->m_pTxtAmount->text, "2");

    // Four frames match the 1 + 3 of the first filling. Had the old rows been kept, the list would
    // hold 3 entries instead of 1.
    recap->Init({Gift(ECurrencyID::TOKEN, 5)});
    Frames(4);
    EXPECT_EQ(recap->m_arrRewards.size(), 1u) << "a new list replaces every row";
}

}  // namespace
}  // namespace nomzo
