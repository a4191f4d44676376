/*
 * Takes one element through the states that IsTappable tells apart. The steps share that element,
 * so their order matters: a change that blocks the tap is undone before the next one is tried.
 */
#include "game/menus/hint_target.h"

#include <gtest/gtest.h>

#include "game/menus/button_release.h"
#include "game/menus/testing/menu_test_fixture.h"
#include "kiln/ui/canvas.h"
#include "kiln/ui/image.h"

namespace nomzo {
namespace {

class HintTargetTest : public testing::MenuTest {};

TEST_F(HintTargetTest, AnElementCanBeTappedOnlyShownEnabledAndInsideTheWindow) {
    kiln::GameObject* root = &kiln::RectTransform::Create("Canvas")->gameObject();
    root->AddComponent<kiln::Canvas>();
    kiln::RectTransform* rt = kiln::RectTransform::Create("Chest", &root->transform());
    // Anchors and pivot at the bottom left make the position the rect's lower corner, so (400,
    // 800) with size 100 has its centre at (450, 850).
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta({100, 100});
    rt->SetAnchoredPosition({400, 800});
    kiln::GameObject& chest = rt->gameObject();
    chest.AddComponent<kiln::Image>();
    auto* button = chest.AddComponent<ButtonRelease>();
    Frame();
    EXPECT_TRUE(IsTappable(&chest));

    button->SetInteractable(ButtonRelease::EState::DISABLED);
    EXPECT_FALSE(IsTappable(&chest)) << "a disabled button takes no tap";
    button->SetInteractable(ButtonRelease::EState::DISABLED_INTERACTABLE);
    EXPECT_TRUE(IsTappable(&chest)) << "it still answers, with its disabled click";

    // The centre moves to x = 750, past the right edge.
    rt->SetAnchoredPosition({700, 800});  // the window is 576 wide
    Frame();
    EXPECT_FALSE(IsTappable(&chest)) << "out of the window";
    rt->SetAnchoredPosition({400, 800});
    // The element is back in place by now, so its hidden parent is the only reason left.
    root->SetActive(false);
    EXPECT_FALSE(IsTappable(&chest)) << "hidden with its parent";
    EXPECT_FALSE(IsTappable(nullptr));
}

}  // namespace
}  // namespace nomzo
