/*
 * Turns pointer events and the interactable flags above a widget into one state, and that state
 * into a tint on the target graphic. The pointer handlers only set flags; LateTick derives the
 * state from them and calls DoStateTransition when the state, the graphic or its colour has
 * changed. The helpers at the end map screen points into a rect and pass a changed value to
 * bindings.
 */
#include "kiln/ui/selectable.h"

#include "kiln/core/game_object.h"
#include "kiln/ui/canvas.h"
#include "kiln/ui/canvas_group.h"
#include "kiln/ui/rect_transform.h"

namespace kiln {

KILN_REGISTER_COMPONENT(Selectable, Component) {
    KILN_FIELD(interactable);
    KILN_FIELD(transition);
    KILN_FIELD(targetGraphic);
    KILN_FIELD(normalColor);
    KILN_FIELD(highlightedColor);
    KILN_FIELD(pressedColor);
    KILN_FIELD(disabledColor);
    KILN_METHOD(SetInteractable);
}

void Selectable::SetInteractable(bool value) {
    interactable = value;
    // Without this, a widget switched off while held would look pressed when switched on again.
    if (!value) pressed_ = false;
}

bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    // The walk starts at the widget's own object and goes up to the root. One enabled group that
    // is not interactable is enough to block it; disabled groups have no say.
    for (const GameObject* o = &gameObject(); o; o = o->parent()) {
        for (const auto& c : o->components()) {
            const auto* group = dynamic_cast<const CanvasGroup*>(c.get());
            if (group && group->IsActiveAndEnabled() && !group->interactable) return false;
        }
    }
    return true;
}

Selectable::State Selectable::currentState() const {
    if (!IsInteractable()) return State::Disabled;
    // A held widget looks normal while the pointer is off it, and pressed again if the pointer
    // returns before the release.
    if (pressed_) return hovered_ ? State::Pressed : State::Normal;
    return hovered_ ? State::Highlighted : State::Normal;
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) pressed_ = true;
}

void Selectable::OnPointerUp(PointerEventData&) {
    pressed_ = false;
}
void Selectable::OnPointerEnter(PointerEventData&) {
    hovered_ = true;
}
void Selectable::OnPointerExit(PointerEventData&) {
    hovered_ = false;
}

void Selectable::OnActivated() {
    if (!targetGraphic) targetGraphic = gameObject().GetComponent<Graphic>();
    // Applies the tint during activation instead of at the next update. The call is virtual, so a
    // subclass's LateTick runs here too.
    LateTick();
}

void Selectable::OnDeactivated() {
    pressed_ = false;
    hovered_ = false;
    LateTick();
}

void Selectable::LateTick() {
    const State state = currentState();
    const Graphic* g = targetGraphic.Get();
    // The colour comparison notices a colour written by other code even when the state stayed the
    // same.
    if (tinted_ && state == shown_ && g == tintedGraphic_ && (!g || g->color == appliedColor_))
        return;
    shown_ = state;
    DoStateTransition(state);
}

void Selectable::DoStateTransition(State state) {
    Graphic* g = targetGraphic.Get();
    if (transition != Transition::ColorTint || !g) {
        tinted_ = true;
        tintedGraphic_ = g;
        // Recording the untouched colour lets LateTick return early until something changes.
        if (g) appliedColor_ = g->color;
        return;
    }
    // The base is taken again only if the graphic is new or its colour is not the one last
    // applied. A red of 0.5 pressed at 0.78 shows 0.39; on release the base is still 0.5, so tints
    // do not compound.
    if (!tinted_ || tintedGraphic_ != g || g->color != appliedColor_) baseColor_ = g->color;
    tinted_ = true;
    tintedGraphic_ = g;
    const Color tint = state == State::Disabled      ? disabledColor
                       : state == State::Pressed     ? pressedColor
                       : state == State::Highlighted ? highlightedColor
                                                     : normalColor;
    appliedColor_ = baseColor_ * tint;
    g->color = appliedColor_;
}

namespace UiPointer {

const Camera* EventCamera(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent()) {
        for (const auto& c : o->components()) {
            const auto* canvas = dynamic_cast<const Canvas*>(c.get());
            // The nearest enabled canvas decides, even when its camera is null.
            if (canvas && canvas->IsActiveAndEnabled()) return canvas->worldCamera();
        }
    }
    return nullptr;
}

bool ToLocal(const RectTransform& rect, Vec2 screenPoint, Vec2& local) {
    return RectTransformUtility::ScreenPointToLocalPointInRectangle(
        rect, screenPoint, EventCamera(rect.gameObject()), local);
}

}  // namespace UiPointer

namespace UiEvents {

namespace {

template <typename V>
void InvokeWith(const Binding& binding, ArgumentKind kind, const V& value) {
    // The first pass only looks for a call that would take the value, so the binding is copied
    // only when there is one.
    bool dynamic = false;
    const TypeRegistry& registry = TypeRegistry::Get();
    for (const BoundCall& call : binding.calls()) {
        if (KindOf(call.argument) != ArgumentKind::None) continue;
        const TypeInfo* type = registry.Find(call.component);
        const MethodInfo* method = type ? type->FindMethod(call.method) : nullptr;
        dynamic = dynamic || (method && method->argument == kind);
    }
    if (!dynamic) {
        binding.Invoke();
        return;
    }
    // A copy with the value filled in; it keeps the listeners, and the
    // original may be changed by what it calls.
    Binding filled = binding;
    for (BoundCall& call : filled.calls()) {
        if (KindOf(call.argument) != ArgumentKind::None) continue;
        const TypeInfo* type = registry.Find(call.component);
        const MethodInfo* method = type ? type->FindMethod(call.method) : nullptr;
        // A call to a float method stored without an argument receives, say, 0.75; one stored with
        // its own argument was skipped above and keeps it.
        if (method && method->argument == kind) call.argument = MethodArgument(V(value));
    }
    filled.Invoke();
}

}  // namespace

void InvokeWithValue(const Binding& binding, float value) {
    InvokeWith(binding, ArgumentKind::Float, value);
}

void InvokeWithValue(const Binding& binding, std::string_view value) {
    // The string owns its characters, so a listener that changes the viewed text cannot alter what
    // later calls receive.
    InvokeWith(binding, ArgumentKind::String, std::string(value));
}

}  // namespace UiEvents

}  // namespace kiln
