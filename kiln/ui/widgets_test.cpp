// Buttons, sliders, scroll views and input fields driven through the event
// system by injected pointer and keyboard input, frame by frame.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kiln/data/type_registry.h"
#include "kiln/ui/button.h"
#include "kiln/ui/canvas_group.h"
#include "kiln/ui/image.h"
#include "kiln/ui/input_field.h"
#include "kiln/ui/scroll_rect.h"
#include "kiln/ui/scrollbar.h"
#include "kiln/ui/slider.h"
#include "kiln/ui/testing/canvas_test_fixture.h"

namespace kiln {
namespace {

// What bindings call in these tests.
class Journal : public Component {
    KILN_COMPONENT(Journal);

public:
    void Hit() { calls.push_back("hit"); }
    void Value(float v) { calls.push_back("value " + std::to_string(v).substr(0, 4)); }
    void Named(std::string_view s) { calls.push_back("text " + std::string(s)); }
    std::vector<std::string> calls;
};

KILN_REGISTER_COMPONENT(Journal, Component) {
    KILN_METHOD(Hit);
    KILN_METHOD(Value);
    KILN_METHOD(Named);
}

using Calls = std::vector<std::string>;

class WidgetTest : public testing::UiTest {
protected:
    WidgetTest() {
        RegisterComponents<Journal>();
        canvas_ = MakeCanvas();
        journal_ = GameObject::Create("Journal")->AddComponent<Journal>();
    }
    BoundCall Call(const char* method, MethodArgument argument = {}) const {
        return {Handle<GameObject>(&journal_->gameObject()), "Journal", method,
                std::move(argument)};
    }
    // A rect with an image, so that it takes touches.
    RectTransform* Panel(const std::string& name, Transform& parent, Rect r) {
        RectTransform* rt = MakeRect(name, parent, r);
        rt->gameObject().AddComponent<Image>();
        return rt;
    }
    void Tap(Vec2 p) {
        PointerDown(p);
        PointerUp(p);
    }

    Canvas* canvas_ = nullptr;
    Journal* journal_ = nullptr;
};

TEST_F(WidgetTest, ButtonClickRunsBoundCallsThenCodeListeners) {
    RectTransform* rt = Panel("Play", canvas_->transform(), {100, 100, 200, 80});
    auto* button = rt->gameObject().AddComponent<Button>();
    button->onClick.AddCall(Call("Hit"));
    button->onClick.AddCall(Call("Named", std::string("play")));
    button->onClick.AddListener([this] { journal_->calls.push_back("listener"); });
    EXPECT_EQ(button->onClick.FirstMethodName(), "Hit");

    Tap({150, 120});
    EXPECT_EQ(journal_->calls, (Calls{"hit", "text play", "listener"}));

    // A release elsewhere is no click; neither is a tap while not interactable.
    journal_->calls.clear();
    PointerDown({150, 120});
    PointerMove({600, 600});
    PointerUp({600, 600});
    button->SetInteractable(false);
    Tap({150, 120});
    EXPECT_TRUE(journal_->calls.empty());
    button->SetInteractable(true);
    rt->gameObject().AddComponent<CanvasGroup>()->interactable = false;
    EXPECT_FALSE(button->IsInteractable());
    EXPECT_FALSE(button->Click());
    rt->gameObject().GetComponent<CanvasGroup>()->interactable = true;

    // Code replaces the calls and raises the click itself.
    button->onClick.SetCalls({Call("Named", std::string("again"))});
    EXPECT_EQ(button->onClick.FirstMethodName(), "Named");
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(journal_->calls, (Calls{"text again", "listener"}));
}

TEST_F(WidgetTest, ButtonTintsItsGraphicByState) {
    RectTransform* rt = Panel("Button", canvas_->transform(), {100, 100, 200, 80});
    auto* image = rt->gameObject().GetComponent<Image>();
    image->color = {1, 0.5f, 0, 1};
    auto* button = rt->gameObject().AddComponent<Button>();
    Frame();
    EXPECT_EQ(image->color, (Color{1, 0.5f, 0, 1}));
    PointerDown({150, 120});
    EXPECT_EQ(button->currentState(), Selectable::State::Pressed);
    EXPECT_FLOAT_EQ(image->color.r, 0.78f);
    EXPECT_FLOAT_EQ(image->color.g, 0.39f);
    PointerUp({150, 120});
    EXPECT_EQ(image->color, (Color{1, 0.5f, 0, 1}));
    button->SetInteractable(false);
    Frame();
    EXPECT_FLOAT_EQ(image->color.a, 0.5f);
    // A colour set from code becomes the new base.
    image->color = {0, 0, 1, 1};
    button->SetInteractable(true);
    Frame();
    EXPECT_EQ(image->color, (Color{0, 0, 1, 1}));
}

TEST_F(WidgetTest, SliderFollowsThePointerAndReportsItsValue) {
    RectTransform* track = Panel("Slider", canvas_->transform(), {100, 100, 400, 40});
    auto* slider = track->gameObject().AddComponent<Slider>();
    RectTransform* fill = MakeRect("Fill", *track, {0, 0, 0, 0});
    RectTransform* handle = MakeRect("Handle", *track, {0, 0, 20, 0});
    fill->SetPivot({0, 0});
    handle->SetPivot({0.5f, 0.5f});
    slider->fillRect = fill;
    slider->handleRect = handle;
    slider->onValueChanged.AddCall(Call("Value"));  // no argument: gets the value
    slider->onValueChanged.AddCall(Call("Hit"));
    Frame();

    PointerDown({200, 120});  // a quarter along the track
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    EXPECT_EQ(journal_->calls, (Calls{"value 0.25", "hit"}));
    EXPECT_EQ(fill->anchorMax(), (Vec2{0.25f, 1.0f}));
    EXPECT_EQ(handle->anchorMin(), (Vec2{0.25f, 0.0f}));
    PointerMove({400, 130});  // drags along without a threshold
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);
    PointerMove({900, 130});
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    PointerUp({900, 130});

    journal_->calls.clear();
    slider->SetValueWithoutNotify(0.5f);
    EXPECT_TRUE(journal_->calls.empty());
    EXPECT_EQ(fill->anchorMax(), (Vec2{0.5f, 1.0f}));
    slider->minValue = 0;
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    slider->SetValue(3.4f);
    EXPECT_FLOAT_EQ(slider->value(), 3.0f);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.3f);
    slider->direction = Slider::Direction::RightToLeft;
    PointerDown({200, 120});
    EXPECT_FLOAT_EQ(slider->value(), 8.0f);  // 0.75 from the right, rounded
    PointerUp({200, 120});
}

class ScrollTest : public WidgetTest {
protected:
    // A 400 x 400 view at (100, 100) over a column 2000 high, top aligned.
    ScrollTest() {
        RectTransform* view = Panel("Scroll", canvas_->transform(), {100, 100, 400, 400});
        scroll_ = view->gameObject().AddComponent<ScrollRect>();
        content_ = MakeRect("Content", *view, {0, 0, 0, 2000});
        content_->SetAnchors({0, 1}, {1, 1});
        content_->SetPivot({0, 1});
        content_->SetSizeDelta({0, 2000});
        content_->SetAnchoredPosition({0, 0});
        scroll_->content = content_;
        scroll_->horizontal = false;
        scroll_->onValueChanged.AddListener([this] { ++changes_; });
        Frame();
    }
    ScrollRect* scroll_ = nullptr;
    RectTransform* content_ = nullptr;
    int changes_ = 0;
};

TEST_F(ScrollTest, DragThenReleaseCarriesOnWithDecayingVelocity) {
    EXPECT_FLOAT_EQ(scroll_->verticalNormalizedPosition(), 1.0f);  // 1 is the top
    PointerDown({300, 200});
    PointerMove({300, 215});  // past the drag threshold: the drag begins here
    for (int i = 1; i <= 5; ++i) PointerMove({300, 215.0f + 20.0f * i});
    EXPECT_FLOAT_EQ(content_->anchoredPosition().y, 100.0f);  // follows the pointer
    EXPECT_TRUE(scroll_->dragging());
    EXPECT_GT(changes_, 0);
    PointerUp({300, 335});
    EXPECT_FALSE(scroll_->dragging());
    const float v0 = scroll_->velocity().y;
    EXPECT_GT(v0, 600.0f);   // about 20 units a frame at 60 frames a second,
    EXPECT_LT(v0, 1200.0f);  // smoothed from rest

    // Inertia: the list keeps going up (towards the bottom of the content)
    // while the velocity decays by decelerationRate per second.
    float lastY = content_->anchoredPosition().y;
    float lastV = v0;
    float lastN = scroll_->verticalNormalizedPosition();
    for (int i = 0; i < 60; ++i) {
        Frame();
        const float y = content_->anchoredPosition().y;
        EXPECT_GT(y, lastY) << "frame " << i;
        EXPECT_LT(scroll_->velocity().y, lastV) << "frame " << i;
        EXPECT_LT(scroll_->verticalNormalizedPosition(), lastN) << "frame " << i;
        lastY = y;
        lastV = scroll_->velocity().y;
        lastN = scroll_->verticalNormalizedPosition();
    }
    EXPECT_NEAR(lastV / v0, 0.135f, 0.005f);
    EXPECT_NEAR(lastN, 1.0f - lastY / 1600.0f, 1e-4f);  // 1600 of the 2000 can scroll

    // It comes to rest, and stays.
    for (int i = 0; i < 240; ++i) Frame();
    EXPECT_EQ(scroll_->velocity(), (Vec2{0, 0}));
    const float rest = content_->anchoredPosition().y;
    Frame();
    EXPECT_EQ(content_->anchoredPosition().y, rest);
    EXPECT_GT(rest, 150.0f);
    EXPECT_LT(rest, 1600.0f);
}

TEST_F(ScrollTest, ElasticPullPastTheTopSpringsBack) {
    PointerDown({300, 400});
    PointerMove({300, 385});
    PointerMove({300, 185});  // pulls 200 down, past the top edge
    const float pulled = content_->anchoredPosition().y;
    EXPECT_LT(pulled, 0.0f);
    EXPECT_GT(pulled, -200.0f);  // with resistance
    EXPECT_GT(scroll_->verticalNormalizedPosition(), 1.0f);
    PointerUp({300, 185});
    for (int i = 0; i < 90; ++i) Frame();
    EXPECT_NEAR(content_->anchoredPosition().y, 0.0f, 0.5f);
    EXPECT_NEAR(scroll_->verticalNormalizedPosition(), 1.0f, 1e-3f);

    // Clamped stops at the edge instead.
    scroll_->movementType = ScrollRect::MovementType::Clamped;
    PointerDown({300, 400});
    PointerMove({300, 385});
    PointerMove({300, 185});
    EXPECT_NEAR(content_->anchoredPosition().y, 0.0f, 1e-3f);
    PointerUp({300, 185});
}

TEST_F(ScrollTest, TheWheelOverTheViewScrollsItWithinItsEdges) {
    const auto wheel = [this](Vec2 at, float notches) {
        Input::Get().PointerMove(at);
        Input::Get().AddScroll({0, notches});
        Frame();
    };
    // Turned towards the player: further down the list, the content goes up.
    wheel({300, 300}, -2.0f);
    EXPECT_FLOAT_EQ(content_->anchoredPosition().y, 2.0f * scroll_->scrollSensitivity);
    EXPECT_EQ(scroll_->velocity(), (Vec2{0, 0}));
    wheel({300, 300}, 1.0f);
    EXPECT_FLOAT_EQ(content_->anchoredPosition().y, scroll_->scrollSensitivity);
    // Never past the top or the bottom, elastic or not.
    wheel({300, 300}, 50.0f);
    EXPECT_FLOAT_EQ(content_->anchoredPosition().y, 0.0f);
    wheel({300, 300}, -50.0f);
    EXPECT_FLOAT_EQ(content_->anchoredPosition().y, 1600.0f);
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_FLOAT_EQ(content_->anchoredPosition().y, 1600.0f) << "nothing to spring back from";
    // Outside the view the wheel turns nothing.
    wheel({700, 300}, 3.0f);
    EXPECT_FLOAT_EQ(content_->anchoredPosition().y, 1600.0f);
    // A row that slides only sideways takes the wheel too.
    scroll_->horizontal = true;
    scroll_->vertical = false;
    content_->SetAnchors({0, 0}, {0, 1});
    content_->SetSizeDelta({2000, 0});
    content_->SetAnchoredPosition({-800, 0});
    Frame();
    wheel({300, 300}, 1.0f);
    EXPECT_FLOAT_EQ(content_->anchoredPosition().x, -800.0f + scroll_->scrollSensitivity);
}

TEST_F(ScrollTest, NormalizedPositionMovesTheContentAndItsScrollbar) {
    RectTransform* bar = Panel("Bar", canvas_->transform(), {520, 100, 20, 400});
    RectTransform* handle = MakeRect("Handle", *bar, {0, 0, 0, 0});
    auto* scrollbar = bar->gameObject().AddComponent<Scrollbar>();
    scrollbar->handleRect = handle;
    scrollbar->direction = Scrollbar::Direction::BottomToTop;
    scroll_->verticalScrollbar = scrollbar;
    Frame();
    EXPECT_FLOAT_EQ(scrollbar->size(), 0.2f);
    EXPECT_FLOAT_EQ(scrollbar->value(), 1.0f);

    scroll_->SetVerticalNormalizedPosition(0.0f);  // the bottom
    EXPECT_FLOAT_EQ(content_->anchoredPosition().y, 1600.0f);
    scroll_->SetVerticalNormalizedPosition(0.25f);
    EXPECT_FLOAT_EQ(content_->anchoredPosition().y, 1200.0f);
    Frame();
    EXPECT_FLOAT_EQ(scrollbar->value(), 0.25f);
    EXPECT_FLOAT_EQ(handle->anchorMin().y, 0.2f);
    EXPECT_FLOAT_EQ(handle->anchorMax().y, 0.4f);

    // Dragging the scrollbar's handle scrolls the list: the handle's 80
    // units of room map to the whole range.
    PointerDown({530, 220});  // on the handle (180 to 260)
    PointerMove({530, 260});
    EXPECT_NEAR(scrollbar->value(), 0.25f + 40.0f / 320.0f, 1e-4f);
    EXPECT_NEAR(scroll_->verticalNormalizedPosition(), scrollbar->value(), 1e-4f);
    PointerUp({530, 260});
}

TEST_F(WidgetTest, InputFieldTakesTypedTextWhileFocused) {
    RectTransform* rt = Panel("Name", canvas_->transform(), {100, 100, 300, 60});
    auto* field = rt->gameObject().AddComponent<InputField>();
    field->characterLimit = 5;
    field->onValueChanged.AddCall(Call("Named"));
    field->onEndEdit.AddCall(Call("Hit"));
    Input& in = Input::Get();

    in.AddText("ignored");
    Frame();
    EXPECT_EQ(field->text, "");
    Tap({150, 120});
    EXPECT_TRUE(field->isFocused());
    in.AddText("ab\xC3\xA9");  // "abé"
    Frame();
    EXPECT_EQ(field->text, "ab\xC3\xA9");
    EXPECT_EQ(journal_->calls, (Calls{"text ab\xC3\xA9"}));
    in.SetKey(Key::Backspace, true);
    Frame();
    in.SetKey(Key::Backspace, false);
    EXPECT_EQ(field->text, "ab");
    in.AddText("cdefgh");
    Frame();
    EXPECT_EQ(field->text, "abcde");  // the limit

    // Enter goes down: the query says so for this frame only, and the edit ends.
    in.SetKey(Key::KeypadEnter, true);
    bool enterSeen = false;
    const int hook = engine_.AddPhaseHook(FramePhase::LateTick, [&] {
        enterSeen = enterSeen || (InputField::KeypadEnterKeyDown() && !InputField::EnterKeyDown());
    });
    Frame();
    engine_.RemovePhaseHook(hook);
    EXPECT_TRUE(enterSeen);
    EXPECT_FALSE(InputField::AnyEnterKeyDown());  // held, but no longer going down
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(journal_->calls.back(), "hit");
    in.SetKey(Key::KeypadEnter, false);
    in.AddText("x");
    Frame();
    EXPECT_EQ(field->text, "abcde");

    // Focus from code, and a press elsewhere ends it.
    field->ActivateInputField();
    EXPECT_TRUE(field->isFocused());
    Tap({800, 800});
    EXPECT_FALSE(field->isFocused());
}

}  // namespace
}  // namespace kiln
