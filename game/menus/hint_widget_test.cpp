// Hint bubbles hosted by a screen: placement beside the reference object on
// its four sides, the arrow's place along the bubble, following a moved
// reference, hiding; the intro tips' cycle and the "$X$" numbers.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/menus/hint_widget.h"
#include "game/menus/layout_helpers.h"
#include "game/menus/menu_screen.h"
#include "game/menus/testing/menu_test_fixture.h"
#include "kiln/core/game_object.h"
#include "kiln/services/log.h"
#include "kiln/ui/canvas.h"
#include "kiln/ui/rect_transform.h"

namespace nomzo {
namespace {

// A pivot at the top left makes a rect's position its top-left corner, with the size running right
// and down: the 50 x 30 reference at (100, 200) spans x 100 to 150 and y 170 to 200.
constexpr kiln::Vec2 kHintTopLeft{0.0f, 1.0f};

// A 200 x 100 bubble with an up-left and a down-right arrow, both inactive.
const char* kBubble = R"({"objects": [{"name": "Bubble",
  "transform": {"type": "RectTransform", "sizeDelta": {"x": 200, "y": 100}},
  "components": [{"type": "HintWidget", "m_arrArrows": [
      {"target": "Bubble/ArrowUpLeft", "component": "HintArrowObject"},
      {"target": "Bubble/ArrowDownRight", "component": "HintArrowObject"}]}],
  "children": [
    {"name": "ArrowUpLeft", "active": false,
     "transform": {"type": "RectTransform", "anchorMin": {"x": 0, "y": 1},
                   "anchorMax": {"x": 0, "y": 1}, "sizeDelta": {"x": 20, "y": 20}},
     "components": [{"type": "HintArrowObject", "m_eArrowType": 1}]},
    {"name": "ArrowDownRight", "active": false,
     "transform": {"type": "RectTransform", "anchorMin": {"x": 0, "y": 0},
                   "anchorMax": {"x": 0, "y": 0}, "sizeDelta": {"x": 20, "y": 20}},
     "components": [{"type": "HintArrowObject", "m_eArrowType": 4}]}]}]})";

// Builds a screen with a list, a reference object inside it and a bubble holder, and one hint
// setting for each side of the reference. The tests activate hints on the screen and read where
// the holder ends up.
class HintTest : public testing::MenuTest {
protected:
    using P = EPositionRelativeToReferenceObject;

    HintTest() {
        kiln::RectTransform* root = kiln::RectTransform::Create("Screen");
        // The tree stays inactive until the holder and the four settings are in place, so the
        // screen does not start with only some of them.
        root->gameObject().SetActive(false);
        scroll_ = kiln::RectTransform::Create("List", root);
        ref_ = kiln::RectTransform::Create("Ref", scroll_);
        ref_->SetPivot(kHintTopLeft);
        ref_->SetSizeDelta({50.0f, 30.0f});
        ref_->SetPosition({100.0f, 200.0f, 0.0f});
        holder_ = kiln::RectTransform::Create("HintHolder", root);
        holder_->SetPivot(kHintTopLeft);
        holder_->SetSizeDelta({200.0f, 100.0f});
        // A resting place outside the window, far from where the hints go, so that a return to it
        // after hiding is plain to see.
        holder_->SetPosition({-400.0f, -400.0f, 0.0f});
        auto* prefab = holder_->gameObject().AddComponent<PrefabInstance>();
        prefab->prefab = MakeTemplate("Bubble", kBubble);
        screen_ = root->gameObject().AddComponent<MenuScreen>();
        screen_->m_pPrefHint = prefab;
        // Four hints, one per side, with offsets (10, 5).
        const P sides[] = {P::POS_UP_LEFT, P::POS_UP_RIGHT, P::POS_DOWN_LEFT, P::POS_DOWN_RIGHT};
        for (int i = 0; i < 4; ++i) {
            HintWidgetProperties hint;
            hint.m_eTutorialType = kTypes[i];
            hint.m_pReferenceObject = &ref_->gameObject();
            hint.m_ePosFromReferenceObj = sides[i];
            hint.m_fHorizontalOffset = 10.0f;
            hint.m_fVerticalOffset = 5.0f;
            // Hints 0 and 2 take the up-left arrow, 1 and 3 the down-right one, at 25, 50, 75 and
            // 100 percent of the bubble's width.
            hint.m_pArrowPropreties = HintArrowProperties{
                i % 2 == 0 ? EHintArrowType::ARROW_UP_LEFT : EHintArrowType::ARROW_DOWN_RIGHT,
                25.0f * static_cast<float>(i + 1)};
            screen_->m_arrHintWidgetsProperties.push_back(hint);
        }
        root->gameObject().SetActive(true);
        Frame();
    }

    kiln::Vec2 HolderAt() const {
        return MenuUIUtils::GetPosition_inWorldSpace(&holder_->gameObject());
    }
    // The bubble's active arrows, by object name, with the active one's x.
    std::set<std::string> ActiveArrows(float* x) const {
        // Without a bubble or an active arrow x is not written, so the caller gives it a start
        // value. With several active arrows it would hold the last one's.
        std::set<std::string> names;
        HintWidget* hint = screen_->GetHintWidget();
        if (hint == nullptr) return names;
        for (const auto& arrow : hint->m_arrArrows) {
            if (!arrow->gameObject().activeSelf()) continue;
            names.insert(arrow->gameObject().name());
            *x = dynamic_cast<kiln::RectTransform&>(arrow->transform()).anchoredPosition().x;
        }
        return names;
    }

    // MAIN_MENU_FREE_CHEST_HINT, MAIN_MENU_SAGA_HINT, CLASSIC_INTRO_MENU_PLAY_HINT,
    // SPECIAL_POWERUPS_VOLTRIK_CAN_HINT.
    static constexpr int kTypes[4] = {1101, 1103, 1251, 1301};
    kiln::RectTransform* scroll_ = nullptr;
    kiln::RectTransform* ref_ = nullptr;
    kiln::RectTransform* holder_ = nullptr;
    MenuScreen* screen_ = nullptr;
};

// Each place is the reference's corner, moved by a size and the offsets. Up-left gives x = 100 -
// 200 + 10 = -90 and y = 200 + 100 + 5 = 305; down-right gives x = 100 + 50 + 10 = 160 and y = 200
// - 30 + 5 = 175.
TEST_F(HintTest, PlacesTheBubbleOnEachSideWithItsArrow) {
    struct Case {
        kiln::Vec2 at;  // the holder's top-left corner
        std::string arrow;
        float arrowX;  // percent of the 200 wide bubble
    };
    // Reference (100, 200), 50 x 30; bubble 200 x 100: the up sides use the
    // bubble's height and the left sides its width, the others the
    // reference's.
    const Case cases[] = {{{-90.0f, 305.0f}, "ArrowUpLeft", 50.0f},
                          {{160.0f, 305.0f}, "ArrowDownRight", 100.0f},
                          {{-90.0f, 175.0f}, "ArrowUpLeft", 150.0f},
                          {{160.0f, 175.0f}, "ArrowDownRight", 200.0f}};
    kiln::Log::Capture log(kiln::LogLevel::Error);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        screen_->ActivateHint(kTypes[i]);
        // The arrow is placed by a routine at the end of a frame, so the checks wait for it.
        Frames(2);
        ASSERT_NE(screen_->GetHintWidget(), nullptr);
        EXPECT_EQ(screen_->m_eActiveHintType, kTypes[i]);
        EXPECT_NEAR(HolderAt().x, cases[i].at.x, 0.01f);
        EXPECT_NEAR(HolderAt().y, cases[i].at.y, 0.01f);
        float x = -1.0f;
        // Comparing the whole set also catches an arrow left on from the previous pass.
        EXPECT_EQ(ActiveArrows(&x), std::set<std::string>{cases[i].arrow});
        EXPECT_NEAR(x, cases[i].arrowX, 0.01f);
        EXPECT_TRUE(holder_->gameObject().activeSelf());
    }
    // No registry entry for these types: the bubble keeps its template's
    // texts, with its arrow set up.
    EXPECT_TRUE(log.Sink().Contains("hint --- Set --- NULL"));
}

TEST_F(HintTest, ABubbleBesideAnElementAtTheWindowsEdgeStaysInsideTheWindow) {
    // On a canvas (the 576 x 1024 window) the bubble that would stick out
    // on the left, or past the top right corner, is moved inside.
    screen_->gameObject().AddComponent<kiln::Canvas>();
    Frame();
    struct Case {
        int type;
        kiln::Vec3 ref;
        kiln::Vec2 at;
    };
    // The first bubble would start at x = -90 and is moved to 0. The second would go to (620,
    // 1105) and is moved to (576 - 200, 1024) = (376, 1024). The third fits at (260, 475) and must
    // stay there, which shows that the correction acts only at the edges.
    const Case cases[] = {{kTypes[0], {100.0f, 200.0f, 0.0f}, {0.0f, 305.0f}},
                          {kTypes[1], {560.0f, 1000.0f, 0.0f}, {376.0f, 1024.0f}},
                          {kTypes[3], {200.0f, 500.0f, 0.0f}, {260.0f, 475.0f}}};
    kiln::Log::Capture log(kiln::LogLevel::Error);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        ref_->SetPosition(c.ref);
        screen_->ActivateHint(c.type);
        Frames(2);
        EXPECT_NEAR(HolderAt().x, c.at.x, 0.01f);
        EXPECT_NEAR(HolderAt().y, c.at.y, 0.01f);
    }
}

TEST_F(HintTest, FollowsAMovedReferenceAndHidesBackToItsPlace) {
    kiln::Log::Capture log(kiln::LogLevel::Error);
    screen_->ActivateHint(kTypes[3]);
    Frames(2);
    EXPECT_NEAR(HolderAt().x, 160.0f, 0.01f);
    // The list scrolls: the reference's own transform is untouched.
    scroll_->SetPosition(scroll_->position() + kiln::Vec3{0.0f, 40.0f, 0.0f});
    // Moving the list up by 40 moves the reference in world space, so the holder's y goes from 175
    // to 215 without another ActivateHint.
    Frames(2);
    EXPECT_NEAR(HolderAt().x, 160.0f, 0.01f);
    EXPECT_NEAR(HolderAt().y, 215.0f, 0.01f);

    // A type the screen does not list: stored as active, no new bubble.
    screen_->HideAllTutorialHints();
    Frame();
    EXPECT_EQ(screen_->GetHintWidget(), nullptr);
    EXPECT_EQ(screen_->m_eActiveHintType, 0);
    EXPECT_FALSE(holder_->gameObject().activeSelf());
    EXPECT_NEAR(HolderAt().x, -400.0f, 0.01f);
    EXPECT_NEAR(HolderAt().y, -400.0f, 0.01f);
    screen_->ActivateHint(42);
    Frames(2);
    EXPECT_EQ(screen_->m_eActiveHintType, 42);
    EXPECT_EQ(screen_->GetHintWidget(), nullptr);
    EXPECT_FALSE(holder_->gameObject().activeSelf());
}

// A setting changed at run time must count for the next showing and be gone after it. The x of 160
// shows that the change was used, since the up-left side would give -90.
TEST_F(HintTest, WorkingSettingsAreResetWhenHidden) {
    kiln::Log::Capture log(kiln::LogLevel::Error);
    HintWidgetProperties* settings = screen_->FindHintSettings(kTypes[0]);
    ASSERT_NE(settings, nullptr);
    settings->m_ePosFromReferenceObj = P::POS_DOWN_RIGHT;
    screen_->ActivateHint(kTypes[0]);
    Frames(2);
    EXPECT_NEAR(HolderAt().x, 160.0f, 0.01f);
    screen_->HideAllTutorialHints();
    // The settings are looked up again, as the pointer taken earlier may not outlive the reset.
    // The reference object must survive the reset too, although it was set by code and not by
    // path.
    EXPECT_EQ(screen_->FindHintSettings(kTypes[0])->m_ePosFromReferenceObj, P::POS_UP_LEFT);
    EXPECT_EQ(screen_->FindHintSettings(kTypes[0])->m_pReferenceObject.Get(), &ref_->gameObject());
}

TEST_F(HintTest, CanvasScaleMultipliesSizesAndOffsets) {
    kiln::Log::Capture log(kiln::LogLevel::Error);
    MenuManager* menus = MakeManager(DefaultScreens());
    kiln::RectTransform* canvasRoot = kiln::RectTransform::Create("Canvas");
    auto* canvas = canvasRoot->gameObject().AddComponent<kiln::Canvas>();
    auto* scaler = canvasRoot->gameObject().AddComponent<kiln::CanvasScaler>();
    scaler->uiScaleMode = kiln::CanvasScaler::ScaleMode::ConstantPixelSize;
    scaler->scaleFactor = 2.0f;
    menus->m_Canvas = canvas;
    // The world position is not kept, so the canvas scale applies to the whole screen.
    screen_->transform().SetParent(&canvasRoot->transform(), false);
    Frames(2);
    ASSERT_FLOAT_EQ(MenuUIUtils::CanvasScaleFactor(), 2.0f);
    // Placed where the 400 x 200 pixels of the bubble fit the window.
    ref_->SetPosition({50.0f, 600.0f, 0.0f});
    screen_->ActivateHint(kTypes[3]);  // down-right, offsets (10, 5)
    Frames(2);
    // Reference size and offsets are both doubled: x = 50 + 2 * (50 + 10) = 170 and y = 600 + 2 *
    // (5 - 30) = 550. The bubble then spans x 170 to 570 and y 350 to 550, so the window's edges
    // do not affect the result.
    EXPECT_NEAR(HolderAt().x, 50.0f + 2.0f * 60.0f, 0.01f);
    EXPECT_NEAR(HolderAt().y, 600.0f + 2.0f * (5.0f - 30.0f), 0.01f);
}

// The draws are random, so the test compares a set and a count, which hold for whatever order
// comes out.
TEST_F(HintTest, IntroTipsShowEachOnceBeforeANewCycle) {
    kiln::GameObject* object = kiln::GameObject::Create("Tips");
    auto* tips = object->AddComponent<IntroHintsWidget>();
    // The tips are added after the component, so an activation at that moment finds an empty list
    // and marks none.
    tips->m_aHints.resize(3);
    std::set<int> first;
    for (int i = 0; i < 3; ++i) first.insert(tips->GetRandomHint());
    EXPECT_EQ(first, (std::set<int>{0, 1, 2}));
    const int fourth = tips->GetRandomHint();
    EXPECT_GE(fourth, 0);
    int shown = 0;
    for (const auto& hint : tips->m_aHints) shown += hint.m_bWasShown ? 1 : 0;
    // The fourth draw cleared the three marks and then set its own.
    EXPECT_EQ(shown, 1);
    tips->m_aHints.clear();
    EXPECT_EQ(tips->GetRandomHint(), -1);
}

TEST(HintNumbers, WholeNumbersHaveNoDecimals) {
    EXPECT_EQ(FormatHintNumber(2.0), "2");
    EXPECT_EQ(FormatHintNumber(2.5), "2.5");
    // 0.25 is exact in binary and lies midway between 0.2 and 0.3; the tie goes to the even digit.
    EXPECT_EQ(FormatHintNumber(0.25), "0.2");
}

}  // namespace
}  // namespace nomzo
