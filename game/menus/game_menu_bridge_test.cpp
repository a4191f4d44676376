/*
 * Checks the path from core's network test through the installed bridge to the menus. With the
 * network set as unreachable, AppInfo::IsConnectedToNetwork returns false and, depending on the
 * popup type passed, asks the bridge for a toast or for a popup. The tests read what was asked for
 * from static records instead of opening screens.
 */
#include "game/menus/game_menu_bridge.h"

#include <gtest/gtest.h>

#include "game/core/device/app_info.h"
#include "game/core/testing/save_test_support.h"
#include "game/core/texts/global_texts_manager.h"
#include "game/menus/floating_text_menu.h"
#include "game/menus/menu_custom_popups_builder.h"

namespace nomzo {
namespace {

class GameMenuBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameSettings settings = testing_support::TestSettings();
        settings.reachability = ENetworkReachability::NOT_REACHABLE;
        settings_.emplace(settings);
        // The installed bridge is process-wide, so the earlier one is kept here and put back in
        // TearDown for the tests that follow.
        previous_ = MenuBridge::Current();
        InstallGameMenuBridge();
        // Both records are static and outlive a test; without this reset, shownCount would carry
        // over and the exact counts below would depend on test order.
        FloatingTextMenu::s_lastToast = {};
        MenuCustomPopupsBuilder::ResetForTests();
    }
    void TearDown() override {
        MenuBridge::Install(previous_);
        settings_.reset();
    }

    std::optional<GameSettings::Scoped> settings_;
    MenuBridge* previous_ = nullptr;
};

TEST_F(GameMenuBridgeTest, OfflineToastCarriesTheOfflineText) {
    EXPECT_FALSE(AppInfo::IsConnectedToNetwork(EInternetPopupType::FLOATING_TEXT));
    EXPECT_EQ(FloatingTextMenu::s_lastToast.shownCount, 1);
    EXPECT_EQ(FloatingTextMenu::s_lastToast.text, GlobalTextsManager::TXT().YOU_ARE_OFFLINE.str());
    // The bridge passes no reference object and no alignment, so the toast keeps its default
    // place.
    EXPECT_FALSE(FloatingTextMenu::s_lastToast.floatingTextRef);
    EXPECT_EQ(FloatingTextMenu::s_lastToast.verticalAlign, FloatingText::EVerticalAlign::NONE);
    // A toast request must not build a popup as well; the popup test makes the opposite check
    // through shownCount.
    EXPECT_FALSE(MenuCustomPopupsBuilder::m_pErrorPopupProperties);
}

TEST_F(GameMenuBridgeTest, OfflinePopupHasOneOkButtonThatCloses) {
    EXPECT_FALSE(AppInfo::IsConnectedToNetwork(EInternetPopupType::POPUP));
    ASSERT_TRUE(MenuCustomPopupsBuilder::m_pErrorPopupProperties);
    const InfoPopupProperties& popup = *MenuCustomPopupsBuilder::m_pErrorPopupProperties;
    const TextsData& texts = GlobalTextsManager::TXT();
    EXPECT_EQ(popup.m_sTitle, texts.CONNECTION_ERROR_TITLE.str());
    EXPECT_EQ(popup.m_sDescription, texts.CONNECTION_ERROR_DESCRIPTION.str());
    EXPECT_EQ(popup.m_sBtnLeftTxt, texts.OK.str());
    EXPECT_TRUE(popup.m_pBtnLeftEvent);
    // An empty right event together with a set left one is what makes this a popup with a single
    // button.
    EXPECT_FALSE(popup.m_pBtnRightEvent);
    EXPECT_TRUE(popup.m_pOnDismissEvent);
    EXPECT_EQ(popup.m_sExtraInfoTxt, "");
    EXPECT_EQ(FloatingTextMenu::s_lastToast.shownCount, 0);
}

}  // namespace
}  // namespace nomzo
