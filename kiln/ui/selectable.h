#pragma once
// The base of the interactive widgets (Button, Slider, Scrollbar,
// InputField): an interactable flag that canvas groups above can overrule,
// a pressed state from the pointer, and an optional colour tint of a target
// graphic by state.
//
// The tint multiplies the target graphic's own colour, which it remembers
// when it first tints; a colour set on the graphic from code afterwards
// becomes the new base. States are evaluated in LateTick, so a change made
// in a Tick shows in the same frame.
#include <string_view>

#include "kiln/core/component.h"
#include "kiln/core/handle.h"
#include "kiln/core/math.h"
#include "kiln/data/binding.h"
#include "kiln/data/type_registry.h"
#include "kiln/ui/event_system.h"
#include "kiln/ui/graphic.h"

namespace kiln {

class Camera;
class RectTransform;

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
    KILN_COMPONENT(Selectable);

public:
    enum class Transition : std::uint8_t { None, ColorTint };
    enum class State : std::uint8_t { Normal, Highlighted, Pressed, Disabled };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    Handle<Graphic> targetGraphic;
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    void SetInteractable(bool value);
    // Its own flag, and no active canvas group above it switched off.
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }
    State currentState() const;

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;

    void OnActivated() override;
    void OnDeactivated() override;
    void LateTick() override;

protected:
    // Applies the tint of a state; subclasses may add transitions of their own.
    virtual void DoStateTransition(State state);

private:
    bool pressed_ = false;
    bool hovered_ = false;
    bool tinted_ = false;
    State shown_ = State::Normal;
    Color baseColor_{};
    Color appliedColor_{};
    const Graphic* tintedGraphic_ = nullptr;
};

// Helpers for widgets that follow the pointer.
namespace UiPointer {

// The camera of the canvas above the object (null for screen space).
const Camera* EventCamera(const GameObject& object);
// The screen point in the rect's local space; false when it cannot be mapped.
bool ToLocal(const RectTransform& rect, Vec2 screenPoint, Vec2& local);

}  // namespace UiPointer

// Value-changed bindings: a persistent call written without an argument to
// a method that takes one of the value's kind gets the new value (a float
// method gets a slider's value); calls with an argument of their own keep
// it. Listeners added in code read the value from the widget.
namespace UiEvents {

void InvokeWithValue(const Binding& binding, float value);
void InvokeWithValue(const Binding& binding, std::string_view value);

}  // namespace UiEvents

}  // namespace kiln
