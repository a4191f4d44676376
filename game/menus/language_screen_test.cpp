// The language screen offers only the language that can be shown, opens
// with it selected and bold, and confirming or closing just leaves.
#include <gtest/gtest.h>

#include "game/core/device/app_info.h"
#include "game/core/testing/shipped_content.h"
#include "game/menus/language_screen.h"
#include "game/menus/testing/menu_test_fixture.h"
#include "kiln/data/asset.h"
#include "kiln/data/template.h"
#include "kiln/ui/button.h"

namespace nomzo {
namespace {

using LanguageTest = testing::MenuTest;

TEST_F(LanguageTest, OffersEnglishOnlyAndConfirmingJustCloses) {
    testing::ShippedContentProviders content;
    auto screens = DefaultScreens();
    screens.push_back(kiln::AssetDatabase::Main().Find<kiln::Template>("LocalizationPopupMenu"));
    ASSERT_TRUE(screens.back());
    MenuManager* menus = MakeManager(screens);
    menus->SetNextScreen(EMenuScreenType::MENU_SCREEN_MAIN, false, true);
    Settle();
    menus->SetNextScreen(EMenuScreenType::MENU_SCREEN_LOCALIZATION, true, false);
    Settle();
    auto* screen =
        menus->GetScreenAs<LocalizationPopupMenu>(EMenuScreenType::MENU_SCREEN_LOCALIZATION, false);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->IsActive());
    ASSERT_EQ(screen->m_arrOptionButtons.size(), 1u);
    LanguageOptionButton* en = screen->m_arrOptionButtons[0].Get();
    EXPECT_EQ(en->m_eLanguage, EAppSuportedLanguage::EN);
    EXPECT_TRUE(en->IsSelected());
    EXPECT_EQ(en->m_pTxtLanguage->fontStyle, kiln::FontStyle::Bold);
    EXPECT_EQ(LanguageOptionButton::NameKey(EAppSuportedLanguage::PT), "LOCALIZATION_LANGUAGE_PT");

    // The shipped screen's buttons are wired: select confirms.
    ASSERT_TRUE(screen->m_pSelectButtonPref && screen->m_pBtnXPref);
    screen->OnSelectBtnClicked();
    Settle();
    EXPECT_FALSE(screen->IsActive());
    EXPECT_EQ(menus->GetCurrentScreenType(), EMenuScreenType::MENU_SCREEN_MAIN);
    EXPECT_EQ(AppInfo::GetCurrentLanguageID(), EAppSuportedLanguage::EN);

    // Opened again: still the one option, selected.
    menus->SetNextScreen(EMenuScreenType::MENU_SCREEN_LOCALIZATION, true, false);
    Settle();
    EXPECT_EQ(screen->m_arrOptionButtons.size(), 1u);
    EXPECT_TRUE(en->IsSelected());
    EXPECT_EQ(LocalizationPopupMenu::m_eNewLanguage, EAppSuportedLanguage::EN);

    // The close button leaves too, with the choice back on the current one.
    LocalizationPopupMenu::m_eNewLanguage = EAppSuportedLanguage::FR;
    auto* close = screen->m_pBtnXPref->GetObject(false)->GetComponentInChildren<kiln::Button>(true);
    ASSERT_NE(close, nullptr);
    close->onClick.Invoke();
    Settle();
    EXPECT_FALSE(screen->IsActive());
    EXPECT_EQ(LocalizationPopupMenu::m_eNewLanguage, EAppSuportedLanguage::EN);
}

}  // namespace
}  // namespace nomzo
