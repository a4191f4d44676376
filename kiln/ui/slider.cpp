/*
 * Keeps a value between two limits and shows it through the anchors of an optional fill and
 * handle. Pointer input becomes a 0 to 1 position on the track, then a value through
 * SetNormalizedValue, and ends in Set, which limits, stores, redraws and notifies in that order.
 */
#include "kiln/ui/slider.h"

#include <cmath>

#include "kiln/core/game_object.h"

namespace kiln {

KILN_REGISTER_COMPONENT(Slider, Selectable) {
    KILN_FIELD(fillRect);
    KILN_FIELD(handleRect);
    KILN_FIELD(direction);
    KILN_FIELD(minValue);
    KILN_FIELD(maxValue);
    KILN_FIELD(wholeNumbers);
    KILN_PROPERTY(value, value, SetValueWithoutNotify);
    KILN_FIELD(onValueChanged);
    KILN_METHOD(SetValue);
}

float Slider::Clamped(float v) const {
    // The limits may be given in descending order, while std::clamp requires lo not to exceed hi.
    const float lo = std::min(minValue, maxValue);
    const float hi = std::max(minValue, maxValue);
    // std::clamp would let a NaN through, and since NaN differs from itself, Set would then treat
    // every call as a change.
    if (!std::isfinite(v)) v = lo;
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    // Descending limits work too: from 10 to 0, a value of 2.5 gives -7.5 / -10 = 0.75. The clamp
    // covers limits changed after the value was stored.
    return Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float v) {
    SetValue(Lerp(minValue, maxValue, Clamp01(v)));
}

void Slider::Set(float v, bool notify) {
    v = Clamped(v);
    if (v == value_) return;
    value_ = v;
    UpdateVisuals();
    if (notify) UiEvents::InvokeWithValue(onValueChanged, v);
}

void Slider::UpdateVisuals() {
    shownValue_ = value_;
    const float n = normalizedValue();
    const bool horizontal =
        direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    const bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    auto along = [&](Vec2& v, float x) { (horizontal ? v.x : v.y) = x; };
    if (RectTransform* fill = fillRect.Get()) {
        Vec2 min{0.0f, 0.0f}, max{1.0f, 1.0f};
        if (reverse) {
            // The fill grows from the end where the direction starts: at n = 0.3 it covers 0 to
            // 0.3, or 0.7 to 1 when reversed.
            along(min, 1.0f - n);
        } else {
            along(max, n);
        }
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vec2 min{0.0f, 0.0f}, max{1.0f, 1.0f};
        // Both anchors meet at one point along the axis, unlike a scrollbar's handle, which spans
        // a range.
        along(min, reverse ? 1.0f - n : n);
        along(max, reverse ? 1.0f - n : n);
        handle->SetAnchors(min, max);
    }
}

RectTransform* Slider::Track() const {
    // The handle's parent is preferred, then the fill's, then the slider's own rect. The result is
    // null if its transform is no RectTransform, which UpdateFromPointer checks.
    for (RectTransform* part : {handleRect.Get(), fillRect.Get()}) {
        if (part) {
            if (RectTransform* parent = part->parentRectTransform()) return parent;
        }
    }
    return dynamic_cast<RectTransform*>(&transform());
}

void Slider::UpdateFromPointer(const PointerEventData& data) {
    RectTransform* track = Track();
    Vec2 local;
    if (!track || !UiPointer::ToLocal(*track, data.position, local)) return;
    const Rect r = track->rect();
    const bool horizontal =
        direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    const bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const float size = horizontal ? r.width : r.height;
    if (size <= 0.0f) return;
    // On a track 200 wide with r.x = -100, a local x of 50 gives 0.75, or 0.25 when reversed.
    float t = horizontal ? (local.x - r.x) / size : (local.y - r.y) / size;
    t = Clamp01(t);
    SetNormalizedValue(reverse ? 1.0f - t : t);
}

void Slider::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (IsInteractable()) UpdateFromPointer(data);
}

void Slider::OnInitializePotentialDrag(PointerEventData& data) {
    data.useDragThreshold = false;
}

void Slider::OnDrag(PointerEventData& data) {
    if (IsInteractable()) UpdateFromPointer(data);
}

void Slider::OnActivated() {
    Selectable::OnActivated();
    // Brings the value into the current limits without notifying, as this is not a change made by
    // the player.
    value_ = Clamped(value_);
    UpdateVisuals();
}

void Slider::LateTick() {
    Selectable::LateTick();
    if (shownValue_ != value_) UpdateVisuals();
}

}  // namespace kiln
