// The account popups' rules that need no sign-in: a CHOOSE form without a
// kept login answer closes at once and the back key leaves the account
// popup alone; the connect-for-reward popup keeps the actions it opened
// with, and its back key runs the left one and closes it. The profile's
// statistics rows name each entry by its text key.
#include "game/screens/meta/player/account_popups.h"

#include <gtest/gtest.h>

#include "game/core/texts/global_texts_manager.h"
#include "game/menus/testing/menu_test_fixture.h"
#include "game/screens/meta/player/my_profile_menu.h"
#include "game/screens/meta/player/player_screens.h"
#include "kiln/services/log.h"

namespace nomzo {
namespace {

using T = EMenuScreenType;

class AccountPopupsTest : public testing::MenuTest {
protected:
    AccountPopupsTest() { RegisterPlayerScreensTypes(); }

    MenuManager* Make(T popup, const char* component) {
        return MakeManager({ScreenTemplate(T::MENU_SCREEN_MAIN),
                            MakeTemplate("Popup", ScreenDocument(popup, true, component))});
    }
    void Open(MenuManager* menus, T type, bool keep) {
        menus->SetNextScreen(type, keep, !keep);
        Settle();
    }
};

TEST_F(AccountPopupsTest, AChooseFormWithoutAKeptAnswerClosesAndTheBackKeyDoesNothing) {
    MenuManager* menus =
        Make(T::MENU_POPUP_PLAYER_MANAGEMENT_LOGIN, "PlayerLoginManagementPopupMenu");
    Open(menus, T::MENU_SCREEN_MAIN, false);
    auto* popup = menus->GetScreenAs<PlayerLoginManagementPopupMenu>(
        T::MENU_POPUP_PLAYER_MANAGEMENT_LOGIN, true);
    ASSERT_NE(popup, nullptr);
    // No form: the back key keeps the popup, the next frame closes it.
    Open(menus, T::MENU_POPUP_PLAYER_MANAGEMENT_LOGIN, true);
    EXPECT_EQ(menus->GetCurrentScreenType(), T::MENU_SCREEN_MAIN);

    using E = PlayerLoginManagementPopupMenu::EPlayerLoginManagementType;
    for (E form : {E::CHOOSE, E::SWITCHED}) {
        SCOPED_TRACE(kiln::EnumName(form));
        popup->Set(form);
        Open(menus, T::MENU_POPUP_PLAYER_MANAGEMENT_LOGIN, true);
        EXPECT_EQ(menus->GetCurrentScreenType(), T::MENU_SCREEN_MAIN);
        EXPECT_TRUE(popup->m_bUIRefreshed);
    }
    popup->OnDismiss();
}

TEST_F(AccountPopupsTest, AnOpenConnectPopupKeepsItsActionsAndBackRunsTheLeftOne) {
    MenuManager* menus = Make(T::MENU_POPUP_CONNECT_FOR_REWARD, "ConnectForRewardPopupMenu");
    Open(menus, T::MENU_SCREEN_MAIN, false);
    auto* popup =
        menus->GetScreenAs<ConnectForRewardPopupMenu>(T::MENU_POPUP_CONNECT_FOR_REWARD, true);
    ASSERT_NE(popup, nullptr);
    popup->m_pPrefInfoPopup = kiln::AssetRef<kiln::Template>(MakeTemplate(
        "Panel", R"({"objects": [{"name": "Panel", "components": [{"type": "InfoPopup"}]}]})"));
    int left = 0, right = 0, late = 0;
    popup->Prepare([&] { ++left; }, [&] { ++right; });
    Open(menus, T::MENU_POPUP_CONNECT_FOR_REWARD, true);
    ASSERT_EQ(menus->GetCurrentScreenType(), T::MENU_POPUP_CONNECT_FOR_REWARD);
    popup->Prepare([&] { ++late; }, [&] { ++late; });
    PressBack();
    Settle();
    EXPECT_EQ(left, 1);
    EXPECT_EQ(menus->GetCurrentScreenType(), T::MENU_SCREEN_MAIN);

    // Closed, it takes new actions; the right button runs its own.
    popup->Prepare(nullptr, [&] { ++late; });
    Open(menus, T::MENU_POPUP_CONNECT_FOR_REWARD, true);
    popup->OnRightBtnClick();
    Settle();
    EXPECT_EQ(late, 1);
    EXPECT_EQ(right, 0);
    EXPECT_EQ(menus->GetCurrentScreenType(), T::MENU_SCREEN_MAIN);
}

TEST(ProfileStatisticsTest, RowsAreNamedByTheirTextKeysAndAnUnknownKeyStaysUnnamed) {
    auto texts = std::make_shared<TextsData>();
    texts->PROFILE_STATISTICS.m_sValue = "Statistics";
    texts->STATISTIC_PELLETS_EATEN.m_sValue = "Pellets eaten";
    GlobalTextsManager::SetText(texts);
    PlayerStatisticsData data;
    data.stats = {{"STATISTIC_PELLETS_EATEN", 12}, {"NOT_A_TEXT_KEY", 3}};
    kiln::Log::Capture log;
    const auto rows = MyProfileMenu::StatisticsRows(data);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].name, "Statistics");
    EXPECT_EQ(rows[0].value, "");
    EXPECT_EQ(rows[1].name, "Pellets eaten");
    EXPECT_EQ(rows[1].value, "12");
    EXPECT_EQ(rows[2].name, "");
    EXPECT_EQ(rows[2].value, "3");
    EXPECT_TRUE(log.Sink().Contains("NOT_A_TEXT_KEY", kiln::LogLevel::Warning));
    GlobalTextsManager::SetText(std::make_shared<TextsData>());
}

}  // namespace
}  // namespace nomzo
