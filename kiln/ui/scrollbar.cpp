/*
 * Maps a stored value and size to the handle's anchors, and pointer positions back to a value.
 * Drags and track presses go through DragTo and SetValue to Set, which snaps, stores, redraws and
 * then notifies if asked. OnPointerDown must run before OnDrag, since it sets the grip that DragTo
 * subtracts.
 */
#include "kiln/ui/scrollbar.h"

#include <algorithm>
#include <cmath>

namespace kiln {

KILN_REGISTER_COMPONENT(Scrollbar, Selectable) {
    KILN_FIELD(handleRect);
    KILN_FIELD(direction);
    KILN_FIELD(numberOfSteps);
    KILN_PROPERTY(size, size, SetSize);
    KILN_PROPERTY(value, value, SetValueWithoutNotify);
    KILN_FIELD(onValueChanged);
    KILN_METHOD(SetValue);
}

// Non-finite input becomes 0. The steps include both ends, so 5 steps divide the range by 4 and
// 0.55 becomes round(2.2) / 4 = 0.5.
float Scrollbar::Stepped(float v) const {
    v = std::isfinite(v) ? Clamp01(v) : 0.0f;
    if (numberOfSteps > 1) {
        const float steps = static_cast<float>(numberOfSteps - 1);
        v = std::round(v * steps) / steps;
    }
    return v;
}

void Scrollbar::Set(float v, bool notify) {
    v = Stepped(v);
    // Compared after snapping, so a drag within one step neither redraws nor notifies.
    if (v == value_) return;
    value_ = v;
    UpdateVisuals();
    if (notify) UiEvents::InvokeWithValue(onValueChanged, v);
}

void Scrollbar::SetSize(float s) {
    size_ = std::isfinite(s) ? Clamp01(s) : 0.0f;
    if (size_ != shownSize_) UpdateVisuals();
}

RectTransform* Scrollbar::Track() const {
    RectTransform* handle = handleRect.Get();
    return handle ? handle->parentRectTransform() : nullptr;
}

void Scrollbar::UpdateVisuals() {
    shownValue_ = value_;
    shownSize_ = size_;
    RectTransform* handle = handleRect.Get();
    if (!handle) return;
    // The start moves only over the room the size leaves: value 0.5 with size 0.2 covers 0.4 to
    // 0.6, and value 1 covers 0.8 to 1.
    float start = value_ * (1.0f - size_);
    float end = start + size_;
    if (reverse()) {
        const float s = 1.0f - end;
        end = 1.0f - start;
        start = s;
    }
    Vec2 min{0.0f, 0.0f}, max{1.0f, 1.0f};
    if (horizontal()) {
        min.x = start;
        max.x = end;
    } else {
        min.y = start;
        max.y = end;
    }
    handle->SetAnchors(min, max);
}

namespace {

// The point along the track, 0 to 1 from the start of the direction.
bool AlongTrack(const RectTransform& track, Vec2 screen, bool horizontal, bool reverse, float& t) {
    Vec2 local;
    if (!UiPointer::ToLocal(track, screen, local)) return false;
    const Rect r = track.rect();
    const float length = horizontal ? r.width : r.height;
    if (length <= 0.0f) return false;
    t = horizontal ? (local.x - r.x) / length : (local.y - r.y) / length;
    if (reverse) t = 1.0f - t;
    return true;
}

}  // namespace

void Scrollbar::DragTo(Vec2 screen) {
    RectTransform* track = Track();
    float t = 0.0f;
    if (!track || !AlongTrack(*track, screen, horizontal(), reverse(), t)) return;
    const float room = 1.0f - size_;
    if (room <= 0.0f) return;
    // Inverse of the layout in UpdateVisuals: with size 0.2 and no grip, t = 0.7 gives (0.7 - 0.1)
    // / 0.8 = 0.75, which centres the handle on 0.7.
    SetValue((t - grip_ - size_ * 0.5f) / room);
}

void Scrollbar::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (!IsInteractable()) return;
    RectTransform* track = Track();
    float t = 0.0f;
    if (!track || !AlongTrack(*track, data.position, horizontal(), reverse(), t)) return;
    const float start = value_ * (1.0f - size_);
    if (t >= start && t <= start + size_) {
        // A press at 0.45 on a handle covering 0.4 to 0.6 stores -0.05, so dragging from there
        // starts without a jump.
        grip_ = t - (start + size_ * 0.5f);
    } else {
        grip_ = 0.0f;
        DragTo(data.position);
    }
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& data) {
    data.useDragThreshold = false;
}

void Scrollbar::OnDrag(PointerEventData& data) {
    if (IsInteractable()) DragTo(data.position);
}

void Scrollbar::OnActivated() {
    Selectable::OnActivated();
    UpdateVisuals();
}

void Scrollbar::LateTick() {
    Selectable::LateTick();
    if (shownValue_ != value_ || shownSize_ != size_) UpdateVisuals();
}

}  // namespace kiln
