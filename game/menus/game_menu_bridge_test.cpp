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
        previous_ = MenuBridge::Current();
        InstallGameMenuBridge();
        FloatingTextMenu::s_lastToast = {};
        MenuCustomPopupsBuilder::CloseErrorPopup();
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
    EXPECT_FALSE(FloatingTextMenu::s_lastToast.floatingTextRef);
    EXPECT_EQ(FloatingTextMenu::s_lastToast.verticalAlign, FloatingText::EVerticalAlign::NONE);
    EXPECT_FALSE(MenuCustomPopupsBuilder::m_pErrorPopupProperties);
}

TEST_F(GameMenuBridgeTest, OfflinePopupHasOneOkButtonThatCloses) {
    EXPECT_FALSE(AppInfo::IsConnectedToNetwork(EInternetPopupType::POPUP));
    ASSERT_TRUE(MenuCustomPopupsBuilder::m_pErrorPopupProperties);
    const InfoPopupProperties& popup = *MenuCustomPopupsBuilder::m_pErrorPopupProperties;
    const TextsData& texts = GlobalTextsManager::TXT();
    EXPECT_EQ(popup.sTitle, texts.CONNECTION_ERROR_TITLE.str());
    EXPECT_EQ(popup.sDescription, texts.CONNECTION_ERROR_DESCRIPTION.str());
    EXPECT_EQ(popup.sBtnRightTxt, texts.OK.str());
    EXPECT_FALSE(popup.pBtnLeftEvent);
    ASSERT_TRUE(popup.pBtnRightEvent);
    ASSERT_TRUE(popup.pOnDismissEvent);
    const auto close = popup.pBtnRightEvent;
    close();
    EXPECT_FALSE(MenuCustomPopupsBuilder::m_pErrorPopupProperties);
    EXPECT_EQ(FloatingTextMenu::s_lastToast.shownCount, 0);
}

}  // namespace
}  // namespace nomzo
