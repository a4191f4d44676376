/*
 * Drives a menu button through simulated pointer input, frame by frame, and checks which events it
 * raises and when the menu manager has a selected object. The fixture builds a manager, a canvas
 * and an animated button, whose two listeners append to one shared list that the tests read and
 * clear between phases. A pointer test presses with Down, may let frames pass with Steps, and
 * lifts with Up, so the number of frames decides how far the animation has come. The last two
 * tests call the button directly and check its grey look and its replaced action.
 */
#include "game/menus/button_release.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/menus/testing/menu_test_fixture.h"
#include "kiln/anim/animator_controller.h"
#include "kiln/core/engine.h"
#include "kiln/ui/canvas.h"
#include "kiln/ui/image.h"

namespace nomzo {
namespace {

// The three states of a menu button; the release takes six frames and ends
// in the click.
constexpr const char* kButtonController = R"({
    "parameters": [{"name": "Normal", "type": "trigger"},
                   {"name": "NormalPressed", "type": "trigger"},
                   {"name": "NormalReleased", "type": "trigger"}],
    "clips": [{"name": "Idle", "length": 0.1},
              {"name": "Press", "length": 0.05, "events": [{"time": 0.05, "function": "OnEndAnimNormalPressed"}]},
              {"name": "Release", "length": 0.1, "events": [{"time": 0.1, "function": "OnEndAnimNormalReleased"}]}],
    "defaultState": "Normal",
    "states": [{"name": "Normal", "clip": "Idle"}, {"name": "Pressed", "clip": "Press"},
               {"name": "Released", "clip": "Release"}],
    "anyState": [
      {"to": "Normal", "conditions": [{"parameter": "Normal"}], "canTransitionToSelf": false},
      {"to": "Pressed", "conditions": [{"parameter": "NormalPressed"}], "canTransitionToSelf": false},
      {"to": "Released", "conditions": [{"parameter": "NormalReleased"}], "canTransitionToSelf": false}]})";

class ButtonReleaseTest : public testing::MenuTest {
protected:
    ButtonReleaseTest() {
        menus_ = MakeManager(DefaultScreens());
        kiln::GameObject* root = &kiln::RectTransform::Create("Canvas")->gameObject();
        root->AddComponent<kiln::Canvas>()->sortingOrder = 50;
        root->AddComponent<kiln::GraphicRaycaster>();
        // The button covers x 100 to 300 and y 100 to 180, so the tests' {150, 120} and {160, 130}
        // are on it and {500, 600} is off it.
        button_ = MakeButton(*root, {100, 100, 200, 80}, kButtonController);
        Frame();
    }
    // The input object is reached through a static Get() and is shared by the tests, so a press
    // that a test left down, for instance after a failed ASSERT, is lifted here before the next
    // test starts.
    ~ButtonReleaseTest() override {
        kiln::Input& in = kiln::Input::Get();
        if (in.GetMouseButton()) in.PointerUp(in.mousePosition());
        in.BeginFrame();
    }

    // Without a controller the button has no animator.
    ButtonRelease* MakeButton(kiln::GameObject& parent, kiln::Rect r, const char* controller) {
        kiln::RectTransform* rt = kiln::RectTransform::Create("Button", &parent.transform());
        // With anchors and pivot all at (0, 0), the rect's corner and size go in unchanged, and
        // the tests can aim the pointer with the same numbers.
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        rt->SetSizeDelta(r.size());
        rt->SetAnchoredPosition(r.min());
        kiln::GameObject& o = rt->gameObject();
        // Kept inactive while it is put together, so that the image, the animator and the
        // listeners are in place when the button is activated.
        o.SetActive(false);
        o.AddComponent<kiln::Image>();
        if (controller != nullptr) {
            o.AddComponent<kiln::Animator>()->SetController(
                kiln::AnimatorController::Parse(controller));
        }
        auto* b = o.AddComponent<ButtonRelease>();
        // Every button made here reports into the same calls_, so a test with several buttons has
        // to clear the list between them.
        b->m_pOnClick.AddListener([this] { calls_.push_back("click"); });
        b->m_pOnClickDisabled.AddListener([this] { calls_.push_back("disabled"); });
        o.SetActive(true);
        return b;
    }

    void Down(kiln::Vec2 p) {
        kiln::Input::Get().PointerDown(p);
        Step();
    }
    // Moves the pointer before lifting it, so the lift happens at p even when the press was
    // elsewhere; this is how a test slides off the button.
    void Up(kiln::Vec2 p) {
        kiln::Input::Get().PointerMove(p);
        kiln::Input::Get().PointerUp(p);
        Step();
    }
    // The frame has to run before BeginFrame() so that it sees the pointer change just queued; the
    // other order would start a new input frame first.
    void Step() {
        Frame();
        kiln::Input::Get().BeginFrame();
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) Step();
    }
    // True for any selected object, not just button_; the tests press one button at a time, which
    // makes the two the same.
    bool Held() const { return menus_->GetSelectedObj() != nullptr; }

    MenuManager* menus_ = nullptr;
    ButtonRelease* button_ = nullptr;
    std::vector<std::string> calls_;
};

using Calls = std::vector<std::string>;

TEST_F(ButtonReleaseTest, AClickComesFromTheEndOfTheReleaseOverTheButton) {
    Down({150, 120});
    // If the release's 0.1 s is six frames, the press clip's 0.05 s is three, so four more steps
    // carry the press past its end before the lift.
    Steps(4);
    Up({160, 130});
    // Up() has run one frame of the six, so the release is still playing here.
    EXPECT_TRUE(Held()) << "the release animation holds the button";
    EXPECT_TRUE(calls_.empty()) << "the pointer event itself raises nothing";
    // Eight steps outlast the six frames of the release, with some to spare.
    Steps(8);
    EXPECT_EQ(calls_, Calls{"click"});
    EXPECT_FALSE(Held());
    EXPECT_EQ(button_->m_eCurrentTrigger, ButtonRelease::ETriggersAnim::Normal);

    // Slid off before lifting: the release plays and holds, and raises nothing.
    calls_.clear();
    Down({150, 120});
    Steps(4);
    Up({500, 600});
    EXPECT_TRUE(Held());
    Steps(8);
    EXPECT_TRUE(calls_.empty());
    EXPECT_FALSE(Held());
}

TEST_F(ButtonReleaseTest, DisabledStatesRaiseTheDisabledEventOrNothing) {
    // In this state the button still plays its press and release; the end of the release reports
    // through the other event.
    button_->SetInteractable(ButtonRelease::EState::DISABLED_INTERACTABLE);
    Down({150, 120});
    Steps(4);
    Up({150, 120});
    Steps(8);
    EXPECT_EQ(calls_, Calls{"disabled"});

    calls_.clear();
    button_->SetInteractable(ButtonRelease::EState::DISABLED);
    Down({150, 120});
    EXPECT_EQ(button_->m_eCurrentTrigger, ButtonRelease::ETriggersAnim::Normal);
    Up({150, 120});
    // Checked before the steps below, because a hold taken by mistake could have run out by the
    // time they are done.
    EXPECT_FALSE(Held()) << "a disabled button takes no hold";
    Steps(8);
    EXPECT_TRUE(calls_.empty());

    // Switched off while its release plays: nothing, and the hold ends.
    button_->SetInteractable(ButtonRelease::EState::ENABLED);
    Down({150, 120});
    Steps(4);
    Up({150, 120});
    // The lift has already been handled and the release is under way, so this shows that the state
    // counts when the release ends, not when the pointer goes up. The list is still empty from the
    // check above and needs no clearing.
    button_->SetInteractable(ButtonRelease::EState::DISABLED);
    Steps(8);
    EXPECT_TRUE(calls_.empty());
    EXPECT_FALSE(Held());
}

TEST_F(ButtonReleaseTest, TheHoldEndsWhenTheHeldButtonGoesAwayAndIsNeverTakenWithoutAnimation) {
    Down({150, 120});
    Steps(4);
    Up({150, 120});
    // An ASSERT, since the check after the deactivation would pass without proving anything if no
    // hold had been taken.
    ASSERT_TRUE(Held());
    button_->gameObject().SetActive(false);
    // No frame runs in between: the hold must be gone as soon as SetActive(false) returns.
    EXPECT_FALSE(Held()) << "deactivation gives the hold back";
    button_->gameObject().SetActive(true);
    Step();
    Down({150, 120});
    Steps(4);
    Up({150, 120});
    ASSERT_TRUE(Held());
    kiln::Destroy(&button_->gameObject());
    // Destruction is given a frame before the check. From here on button_ must not be used.
    Step();
    EXPECT_FALSE(Held()) << "destruction gives the hold back";
    EXPECT_TRUE(calls_.empty());
}

TEST_F(ButtonReleaseTest, AButtonWithNoReleaseAnimationClicksAtItsReleaseOverItself) {
    kiln::GameObject* canvas = kiln::GameObject::Find("Canvas");
    ButtonRelease* bare = MakeButton(*canvas, {300, 300, 100, 100}, nullptr);
    // An animator whose controller has no release step ends no release either.
    ButtonRelease* idle = MakeButton(*canvas, {500, 300, 100, 100}, R"({
        "clips": [{"name": "Idle", "length": 0.1}],
        "defaultState": "Idle", "states": [{"name": "Idle", "clip": "Idle"}]})");
    Step();
    for (ButtonRelease* b : {bare, idle}) {
        calls_.clear();
        // The centres of the two 100 by 100 buttons, for example 300 + 50 = 350; {900, 700} below
        // lies outside both.
        const kiln::Vec2 over = b == bare ? kiln::Vec2{350, 350} : kiln::Vec2{550, 350};
        Down(over);
        EXPECT_TRUE(calls_.empty()) << "the press alone raises nothing";
        Up(over);
        // No Steps() before this check: the click must come within the single frame that Up()
        // runs.
        EXPECT_EQ(calls_, Calls{"click"}) << "released over itself";
        EXPECT_FALSE(Held()) << "a release of no length takes no hold";
        EXPECT_EQ(b->m_eCurrentTrigger, ButtonRelease::ETriggersAnim::Normal);

        calls_.clear();
        Down(over);
        Up({900, 700});
        EXPECT_TRUE(calls_.empty()) << "released elsewhere";
        EXPECT_EQ(b->m_eCurrentTrigger, ButtonRelease::ETriggersAnim::Normal);

        // Comes last in the loop body because the state stays set; each button is visited once, so
        // the checks above still meet it enabled.
        b->SetInteractable(ButtonRelease::EState::DISABLED_INTERACTABLE);
        Down(over);
        Up(over);
        EXPECT_EQ(calls_, Calls{"disabled"});
    }
}

TEST_F(ButtonReleaseTest, AGreyModeButtonNotEnabledIsDrawnGreyFaceAndChildrenAlike) {
    // The face on the button's own object, a white icon under it.
    kiln::GameObject& o = button_->gameObject();
    kiln::RectTransform* iconRt = kiln::RectTransform::Create("Icon", &o.transform());
    auto* icon = iconRt->gameObject().AddComponent<kiln::Image>();
    o.AddComponent<ApplyMaterialOnAllChildren>();
    // The button was already created when the fixture activated it, before the icon and the
    // material component existed, so its creation call is repeated to let it take them in.
    button_->OnCreated();
    auto* face = o.GetComponent<kiln::Image>();
    // Until someone installs them, the canvases have no grey textures to draw.
    kiln::SetUiGreyTextureSource(nullptr);
    using S = ButtonRelease::EState;
    struct Case {
        ButtonRelease::EDisabledMode mode;
        S state;
        kiln::UiMaterial look;
    };
    const auto grey = ButtonRelease::EDisabledMode::GRAY;
    const auto none = ButtonRelease::EDisabledMode::NONE;
    // The order matters: the enabled case follows two grey ones and so proves that the look is
    // taken back, and the last case shows that a disabled button stays in default look when its
    // mode is NONE.
    for (const Case& c : {Case{grey, S::DISABLED_INTERACTABLE, kiln::UiMaterial::Grey},
                          Case{grey, S::DISABLED, kiln::UiMaterial::Grey},
                          Case{grey, S::ENABLED, kiln::UiMaterial::Default},
                          Case{none, S::DISABLED, kiln::UiMaterial::Default}}) {
        button_->SetDisableMode(c.mode);
        button_->SetInteractable(c.state);
        EXPECT_EQ(face->material, c.look) << static_cast<int>(c.state);
        EXPECT_EQ(icon->material, c.look) << static_cast<int>(c.state);
    }
    EXPECT_NE(kiln::GetUiGreyTextureSource(), nullptr) << "the sprites are drawn grey too";
}

TEST_F(ButtonReleaseTest, APopupChoiceButtonKeepsOnlyItsLastAction) {
    auto* choice = button_->gameObject().AddComponent<ButtonSelectionInPopup>();
    int first = 0, second = 0;
    // Covers both forms of Init, one taking a braced value and one taking separate arguments. If
    // the second call added its action instead of replacing the first, the first counter would
    // reach 1 below.
    choice->Init({kiln::Color::White(), "A", [&first] { ++first; }});
    choice->Init(kiln::Color::White(), "B", [&second] { ++second; });
    choice->m_pOnClick.Invoke();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

}  // namespace
}  // namespace nomzo
