/*
 * Drives screens made by a menu manager through activation, frame steps and deactivation, and
 * checks what a listener or user would notice: transparency, the number of page-visible events,
 * the replay flag and the missions hook. Time moves only when a test steps frames, so each
 * expectation is tied to an exact count of them.
 */
#include "game/menus/menu_screen.h"

#include <gtest/gtest.h>

#include "game/menus/testing/menu_test_fixture.h"

namespace nomzo {
namespace {

using MenuScreenTest = testing::MenuTest;

TEST_F(MenuScreenTest, AScreenStaysTransparentForThreeEndsOfFrameThenShowsOnce) {
    MenuManager* menus = MakeManager(DefaultScreens());
    MenuScreen* screen = menus->GetScreen(EMenuScreenType::MENU_SETTINGS, true);
    ASSERT_NE(screen, nullptr);
    int visible = 0;
    // Release lets the listener outlive the temporary connection; otherwise it would end with this
    // statement and the count would stay 0.
    screen->OnPageVisible.Connect([&] { ++visible; }).Release();
    screen->gameObject().SetActive(true);
    ASSERT_TRUE(screen->pCanvasGroup);
    EXPECT_EQ(screen->pCanvasGroup->alpha, 0.0f);
    // These two steps use up two of the three waits; the third step below ends the last one, and
    // alpha and the event change together in it.
    Frame();
    Frame();
    EXPECT_EQ(screen->pCanvasGroup->alpha, 0.0f);
    EXPECT_EQ(visible, 0);
    Frame();
    EXPECT_EQ(screen->pCanvasGroup->alpha, 1.0f);
    EXPECT_EQ(visible, 1);
    // Further frames must not repeat the event: it belongs to the activation, not to the frame
    // step.
    Frames(5);
    EXPECT_EQ(visible, 1);
    // RestorePage on a shown screen raises the event at once.
    screen->RestorePage();
    EXPECT_EQ(visible, 2);
}

TEST_F(MenuScreenTest, TheTitleScreenShowsWithinItsActivation) {
    MenuManager* menus = MakeManager(
        {MakeTemplate("Title", ScreenDocument(EMenuScreenType::MENU_SCREEN_TITLE_SCREEN))});
    MenuScreen* title = menus->GetScreen(EMenuScreenType::MENU_SCREEN_TITLE_SCREEN, true);
    ASSERT_NE(title, nullptr);
    int visible = 0;
    title->OnPageVisible.Connect([&] { ++visible; }).Release();
    // No frame is stepped before the checks, so the whole show routine must have run inside this
    // call.
    title->gameObject().SetActive(true);
    EXPECT_EQ(visible, 1);
    EXPECT_EQ(title->pCanvasGroup->alpha, 1.0f);
}

TEST_F(MenuScreenTest, AListenerEndsWithItsConnection) {
    MenuManager* menus = MakeManager(DefaultScreens());
    MenuScreen* screen = menus->GetScreen(EMenuScreenType::MENU_SETTINGS, true);
    int calls = 0;
    {
        // The connection lives until the brace closes, so the first Emit counts and the second
        // finds no handler, leaving calls at 1.
        const kiln::Connection listening = screen->OnPageVisible.Connect([&] { ++calls; });
        screen->OnPageVisible.Emit();
    }
    screen->OnPageVisible.Emit();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(screen->OnPageVisible.HasConnections());
}

TEST_F(MenuScreenTest, DeactivationClearsThePlayOnVisibleRequest) {
    MenuManager* menus = MakeManager(DefaultScreens());
    MenuScreen* screen = menus->GetScreen(EMenuScreenType::MENU_SETTINGS, true);
    screen->gameObject().SetActive(true);
    screen->m_bPlayOnVisible = true;
    screen->gameObject().SetActive(false);
    EXPECT_FALSE(screen->m_bPlayOnVisible);
}

TEST_F(MenuScreenTest, AScreenWithAMissionsButtonLetsTheMissionsOpenWhenDue) {
    MenuManager* menus = MakeManager(DefaultScreens());
    int asked = 0;
    MenuAppPort::Get().tryAutoOpenMissions = [&] { ++asked; };
    MenuScreen* plain = menus->GetScreen(EMenuScreenType::MENU_SETTINGS, true);
    MenuScreen* withButton = menus->GetScreen(EMenuScreenType::MENU_SCREEN_STORE, true);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(withButton, nullptr);
    // Tick only tests that this handle is set, so a bare object is enough to stand for the button.
    withButton->m_pMissionsButton = kiln::GameObject::Create("MissionsButton");
    plain->gameObject().SetActive(true);
    Frames(3);
    EXPECT_EQ(asked, 0) << "a screen without the button never asks";
    withButton->gameObject().SetActive(true);
    // Both screens are active now. Three frames give 3 calls from this one and none from the plain
    // one; if both asked, the count would be 6.
    Frames(3);
    EXPECT_EQ(asked, 3) << "asked at each frame step of the screen";
    withButton->gameObject().SetActive(false);
    Frames(2);
    EXPECT_EQ(asked, 3) << "a hidden screen does not ask";
}

}  // namespace
}  // namespace nomzo
