/*
 * Exercises the loading overlay through LoadingManager's public calls and checks the widget's
 * state, its colours and whether touch is blocked. Most cases make a menu manager first, since
 * touch blocking goes through it, and then add and remove reasons on the one shared
 * LoadingManager. The order of widget and reasons matters: a widget made first is shown by
 * AddLoading, one made later by SetLoadingIcon as it registers.
 */
#include "game/menus/loading_manager.h"

#include <gtest/gtest.h>

#include "game/menus/testing/menu_test_fixture.h"
#include "kiln/services/log.h"
#include "kiln/ui/canvas.h"
#include "kiln/ui/event_system.h"
#include "kiln/ui/rect_transform.h"

namespace nomzo {
namespace {

using R = ELoadingObjType;

class LoadingOverlay : public testing::MenuTest {
protected:
    // The overlay object of a scene: a background and a circle.
    LoadingWidget* MakeWidget() {
        kiln::GameObject* o = kiln::GameObject::Create("Loading");
        // Kept inactive while it is put together, so that the widget's OnCreated runs in the final
        // SetActive(true), with both images in place. OnCreated hides the object again, so the
        // widget comes back inactive unless reasons are already waiting.
        o->SetActive(false);
        auto* bg = o->AddComponent<kiln::Image>();
        kiln::GameObject* circle = kiln::GameObject::Create("Circle", &o->transform());
        auto* widget = o->AddComponent<LoadingWidget>();
        widget->m_pImgBg = bg;
        widget->m_pImgCircle = circle->AddComponent<kiln::Image>();
        o->SetActive(true);
        return widget;
    }
    LoadingManager& loading() { return LoadingManager::Instance(); }
};

TEST_F(LoadingOverlay, AReasonAddedTwiceEndsWithOneRemoval) {
    MakeManager(DefaultScreens());
    LoadingWidget* widget = MakeWidget();
    EXPECT_FALSE(widget->IsActive()) << "hidden until a reason comes";
    loading().AddLoading(R::INVENTORY_TRANSACTION);
    loading().AddLoading(R::INVENTORY_TRANSACTION);
    EXPECT_TRUE(widget->IsActive());
    EXPECT_TRUE(TouchBlocked());
    // The set holds one entry after both adds, so this removal empties it; the second removal
    // finds nothing and returns false.
    EXPECT_TRUE(loading().RemoveLoading(R::INVENTORY_TRANSACTION));
    EXPECT_FALSE(widget->IsActive());
    EXPECT_FALSE(TouchBlocked());
    EXPECT_FALSE(loading().RemoveLoading(R::INVENTORY_TRANSACTION));
}

TEST_F(LoadingOverlay, AnInvisibleReasonBlocksTouchWithoutDrawing) {
    MakeManager(DefaultScreens());
    LoadingWidget* widget = MakeWidget();
    loading().AddLoading(R::MAZES_MENU_CROWN_UNLOCK_ANIM);
    EXPECT_TRUE(loading().IsLoadingActive());
    EXPECT_FALSE(widget->visible());
    EXPECT_EQ(widget->m_pImgBg->color, widget->m_InvisibleColor);
    loading().AddLoading(R::REQ_PLAYER_GET);
    EXPECT_TRUE(widget->visible());
    EXPECT_EQ(widget->m_pImgBg->color, widget->m_pImgBgColor);
    EXPECT_EQ(widget->m_pImgCircle->color, widget->m_pImgCircleColor);
    // Removal recolours the widget from the reasons that remain. Only the invisible one is left,
    // so the overlay turns transparent while it stays active and touch stays blocked.
    EXPECT_TRUE(loading().RemoveLoading(R::REQ_PLAYER_GET));
    EXPECT_FALSE(widget->visible());
    EXPECT_TRUE(TouchBlocked());
    EXPECT_TRUE(widget->IsActive());
}

TEST_F(LoadingOverlay, AWidgetThatComesWhileReasonsWaitShowsAtOnce) {
    MakeManager(DefaultScreens());
    loading().AddLoading(R::REQ_SCORE);
    loading().AddLoading(R::PREPARE_MAZE);
    // Neither reason had a widget to show it. On creation the widget hides itself and then
    // registers, and SetLoadingIcon finds the two reasons and shows it.
    LoadingWidget* widget = MakeWidget();
    EXPECT_TRUE(widget->IsActive());
    EXPECT_TRUE(TouchBlocked());
    EXPECT_TRUE(loading().RemoveLoading(R::REQ_SCORE));
    EXPECT_TRUE(widget->IsActive()) << "another reason remains";
    // Ends PREPARE_MAZE as well and drops the handle, so widget() is null although the object
    // still exists.
    loading().RemoveAllLoadingTypes(true);
    EXPECT_FALSE(widget->IsActive());
    EXPECT_EQ(loading().widget(), nullptr);
    EXPECT_FALSE(TouchBlocked());
}

TEST_F(LoadingOverlay, TheOverlayBlocksTheBackKeyAndStaysInFrontOfNewScreens) {
    MenuManager* menus = MakeManager(DefaultScreens());
    menus->SetNextScreen(EMenuScreenType::MENU_SCREEN_MAIN, false, true);
    Settle();
    menus->SetNextScreen(EMenuScreenType::MENU_SETTINGS, true, true);
    Settle();
    // No widget is made in this test, so the touch block and its renewal come from the two
    // managers alone.
    loading().AddLoading(R::REQ_PLAYER_GET);
    PressBack();
    Settle();
    EXPECT_EQ(menus->GetCurrentScreenType(), EMenuScreenType::MENU_SETTINGS);
    EXPECT_TRUE(TouchBlocked());
    // A step that ends while the reason stays gives touch back, and the
    // overlay's frame step blocks it again.
    menus->SetNextScreen(EMenuScreenType::MENU_POPUP_COMING_SOON, true, false);
    Settle();
    EXPECT_EQ(menus->GetCurrentScreenType(), EMenuScreenType::MENU_POPUP_COMING_SOON);
    EXPECT_TRUE(TouchBlocked());
    loading().RemoveLoading(R::REQ_PLAYER_GET);
    // With the last reason gone the back key works again and returns from the popup to the
    // settings.
    PressBack();
    Settle();
    EXPECT_EQ(menus->GetCurrentScreenType(), EMenuScreenType::MENU_SETTINGS);
}

TEST_F(LoadingOverlay, TheOverlayStaysOverAHintDrawnOnTopAndTakesItsTouches) {
    MakeManager(DefaultScreens());
    kiln::GameObject* canvas = &kiln::RectTransform::Create("MenuCanvas")->gameObject();
    canvas->AddComponent<kiln::Canvas>();
    canvas->AddComponent<kiln::GraphicRaycaster>();
    const auto fullScreen = [canvas](const char* name) {
        kiln::RectTransform* rt = kiln::RectTransform::Create(name, &canvas->transform());
        rt->SetAnchors({0, 0}, {1, 1});
        rt->SetSizeDelta({0, 0});
        return &rt->gameObject();
    };
    kiln::GameObject* overlay = fullScreen("Loading");
    overlay->SetActive(false);
    auto* widget = overlay->AddComponent<LoadingWidget>();
    widget->m_pImgBg = overlay->AddComponent<kiln::Image>();
    overlay->SetActive(true);
    // A hint on its screen, lifted above its siblings as hints drawn on top are.
    kiln::GameObject* hint = fullScreen("Hint");
    hint->AddComponent<kiln::Image>();
    // The hint is a later sibling with its own sorting order, so the overlay's place among its
    // siblings cannot keep it in front; the sorting set by SortAboveScreens in OnCreated has to.
    kiln::Canvas* lifted = hint->AddComponent<kiln::Canvas>();
    lifted->overrideSorting = true;
    lifted->sortingOrder = kHintOnTopSortingOrder;

    loading().AddLoading(R::REQ_PLAYER_GET);
    Frame();
    const std::vector<kiln::RaycastResult> hits =
        kiln::EventSystem::current()->RaycastAll({288.0f, 512.0f});
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().gameObject, overlay) << "the hint takes the touch over the overlay";
    EXPECT_GT(hits.front().sortingOrder, kHintOnTopSortingOrder);
}

TEST_F(LoadingOverlay, AnAnimationReasonThatOutstaysItsTimeIsRemovedAndLogged) {
    MakeManager(DefaultScreens());
    LoadingWidget* widget = MakeWidget();
    loading().AddLoading(R::INVENTORY_TRANSACTION);
    loading().AddLoading(R::REQ_TOURNAMENTS);
    kiln::Log::Capture log(kiln::LogLevel::Error);
    // Nine steps of 1 s bring the wait to about 9 s, under the limit of 10 s. The Frame(2.0) below
    // takes it to at least 11 s, and the reason expires.
    for (int i = 0; i < 9; ++i) Frame(1.0 / 3.0 * 3.0);
    EXPECT_TRUE(loading().HasLoading(R::INVENTORY_TRANSACTION)) << "within its time";
    Frames(2);
    Frame(2.0);
    EXPECT_FALSE(loading().HasLoading(R::INVENTORY_TRANSACTION));
    EXPECT_TRUE(log.Sink().Contains("INVENTORY_TRANSACTION waited more than"));
    // Just as old, but AddLoading gave it no start time, so Tick leaves it and the overlay stays
    // up.
    EXPECT_TRUE(loading().HasLoading(R::REQ_TOURNAMENTS)) << "a request has no such limit";
    EXPECT_TRUE(widget->IsActive());
    loading().RemoveLoading(R::REQ_TOURNAMENTS);
    EXPECT_FALSE(TouchBlocked());
}

TEST_F(LoadingOverlay, WithoutAMenuManagerReasonsAreStillKept) {
    LoadingWidget* widget = MakeWidget();
    // StopTouch and AllowTouch do nothing without a menu manager, while the set and the widget
    // work as usual.
    loading().AddLoading(R::REQ_GDPR_LINK);
    EXPECT_TRUE(widget->IsActive());
    EXPECT_TRUE(loading().RemoveLoading(R::REQ_GDPR_LINK));
    EXPECT_FALSE(widget->IsActive());
}

}  // namespace
}  // namespace nomzo
