/*
 * Scrolls a content rect behind a viewport by drag, wheel, scrollbars and its own momentum.
 * UpdateBounds measures view and content in the viewport's space, and CalculateOffset reads those
 * bounds to tell how far a move must be corrected, so the bounds have to be fresh first. Pointer
 * handlers move the content at once; LateTick then adds glide and spring-back, samples the drag's
 * speed, and updates the scrollbars and listeners when something changed. The content's anchored
 * position is the actual scroll state, and normalised positions are derived from it.
 */
#include "kiln/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "kiln/core/game_object.h"
#include "kiln/core/time.h"
#include "kiln/ui/scrollbar.h"
#include "kiln/ui/selectable.h"

namespace kiln {

KILN_REGISTER_COMPONENT(ScrollRect, Component) {
    KILN_FIELD(content);
    KILN_FIELD(viewport);
    KILN_FIELD(horizontal);
    KILN_FIELD(vertical);
    KILN_FIELD(movementType);
    KILN_FIELD(elasticity);
    KILN_FIELD(inertia);
    KILN_FIELD(decelerationRate);
    KILN_FIELD(scrollSensitivity);
    KILN_FIELD(horizontalScrollbar);
    KILN_FIELD(verticalScrollbar);
    KILN_FIELD(onValueChanged);
    KILN_METHOD(StopMovement);
    KILN_METHOD(SetHorizontalNormalizedPosition);
    KILN_METHOD(SetVerticalNormalizedPosition);
}

// Moves `current` towards `target` and leaves the new speed in `velocity`, which the caller has to
// hand back on the next step. A `dt` of 0 returns `current`.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // A critically damped spring, integrated exactly for the step but for
    // the exponential, which a cubic approximates closely.
    smoothTime = std::max(1e-4f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // Never past the target.
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        velocity = dt > 0.0f ? (out - target) / dt : 0.0f;
    }
    return out;
}

namespace {

float At(const Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float& Ref(Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// How far an elastic drag past the edge shows: less and less of the pull.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    const float shown =
        (1.0f - 1.0f / (std::abs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize;
    return overStretching < 0.0f ? -shown : shown;
}

}  // namespace

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.Get()) return v;
    // Without a viewport the object's own rect serves. On a plain transform the cast gives null,
    // which the callers test for.
    return dynamic_cast<RectTransform*>(&transform());
}

// Refreshes the cached view and content boxes. It has to run again after the content moves, or
// offsets are computed from the old place.
void ScrollRect::UpdateBounds() {
    RectTransform* view = viewRect();
    RectTransform* c = content.Get();
    viewBounds_ = view ? view->rect() : Rect{};
    if (!view || !c) {
        contentBounds_ = {};
        return;
    }
    // The content's corners in the viewport's space.
    Vec3 corners[4];
    c->GetWorldCorners(corners);
    const Affine2D toView = view->WorldToLocal();
    // Starts inside out, so that the first corner sets both ends.
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (const Vec3& w : corners) {
        const Vec2 p = toView.TransformPoint(w).xy();
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // Content smaller than the view counts as the view's size, placed by
    // the content's pivot, so that it rests where its pivot says.
    Vec2 size = hi - lo;
    Vec2 centre = (lo + hi) * 0.5f;
    const Vec2 pivot = c->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        const float excess = At(viewBounds_.size(), axis) - At(size, axis);
        if (excess > 0.0f) {
            // With pivot y = 1, a view 200 high and content 80 high, the excess is 120 and the
            // centre drops by 60. The box then grows downwards and its top edge stays in place.
            Ref(centre, axis) -= excess * (At(pivot, axis) - 0.5f);
            Ref(size, axis) = At(viewBounds_.size(), axis);
        }
    }
    contentBounds_ = {centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y};
}

// The correction that brings the content back to the view's edges once it has moved by `delta`,
// which is not applied yet. For a view from 0 to 200 and content from 30 to 430 it is -30. Zero
// means no gap on an enabled axis, beyond a tolerance of 0.001 against rounding.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset{};
    if (movementType == MovementType::Unrestricted) return offset;
    const bool axes[2] = {horizontal, vertical};
    for (int axis = 0; axis < 2; ++axis) {
        if (!axes[axis]) continue;
        const float min = At(contentBounds_.min(), axis) + At(delta, axis);
        const float max = At(contentBounds_.max(), axis) + At(delta, axis);
        const float toMax = At(viewBounds_.max(), axis) - max;
        const float toMin = At(viewBounds_.min(), axis) - min;
        if (toMin < -0.001f) {
            Ref(offset, axis) = toMin;
        } else if (toMax > 0.001f) {
            Ref(offset, axis) = toMax;
        }
    }
    return offset;
}

// 0 shows the content's left end and 1 its right end. With the view at 0 to 200 and content from
// -150, 500 wide, it is 150 / 300 = 0.5. The cast lets a read refresh the cached bounds.
float ScrollRect::horizontalNormalizedPosition() const {
    ScrollRect& self = const_cast<ScrollRect&>(*this);
    self.UpdateBounds();
    const Rect& c = contentBounds_;
    const Rect& v = viewBounds_;
    // UpdateBounds widens small content to the view's size, so nothing is hidden here and the
    // division below would be by zero.
    if (c.width <= v.width) return v.xMin() > c.xMin() ? 1.0f : 0.0f;
    return (v.xMin() - c.xMin()) / (c.width - v.width);
}

float ScrollRect::verticalNormalizedPosition() const {
    ScrollRect& self = const_cast<ScrollRect&>(*this);
    self.UpdateBounds();
    const Rect& c = contentBounds_;
    const Rect& v = viewBounds_;
    if (c.height <= v.height) return v.yMin() > c.yMin() ? 1.0f : 0.0f;
    return (v.yMin() - c.yMin()) / (c.height - v.height);
}

// The inverse of the normalised reads: it finds where the content's lower edge must lie and shifts
// the anchored position by the difference. With 300 units hidden, 0.5 puts that edge 150 below the
// view's.
void ScrollRect::SetNormalized(int axis, float value) {
    RectTransform* c = content.Get();
    if (!c || !std::isfinite(value)) return;
    UpdateBounds();
    const float hidden = At(contentBounds_.size(), axis) - At(viewBounds_.size(), axis);
    const float contentMin = At(viewBounds_.min(), axis) - value * hidden;
    Vec2 position = c->anchoredPosition();
    const float target = At(position, axis) + contentMin - At(contentBounds_.min(), axis);
    // Differences of a hundredth of a unit are ignored, so a value read and written back does not
    // move the content. A real jump also ends the glide on that axis.
    if (std::abs(At(position, axis) - target) > 0.01f) {
        Ref(position, axis) = target;
        c->SetAnchoredPosition(position);
        Ref(velocity_, axis) = 0.0f;
        UpdateBounds();
    }
}

// Holds a disabled axis at its present value, whatever the caller computed for it, and keeps the
// bounds in step with a move.
void ScrollRect::SetContentAnchoredPosition(Vec2 position) {
    RectTransform* c = content.Get();
    if (!c) return;
    const Vec2 now = c->anchoredPosition();
    if (!horizontal) position.x = now.x;
    if (!vertical) position.y = now.y;
    if (position != now) {
        c->SetAnchoredPosition(position);
        UpdateBounds();
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    // Stops a glide even when no drag follows.
    velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    RectTransform* view = viewRect();
    if (!IsActiveAndEnabled() || !content || !view) return;
    UpdateBounds();
    if (!UiPointer::ToLocal(*view, data.position, pointerStartLocal_)) return;
    // Content and pointer are remembered together, as OnDrag measures the whole drag from this
    // pair.
    contentStartPosition_ = content->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    RectTransform* view = viewRect();
    if (!dragging_ || !IsActiveAndEnabled() || !content || !view) return;
    Vec2 local;
    if (!UiPointer::ToLocal(*view, data.position, local)) return;
    UpdateBounds();
    // Computed from the start of the drag, not added up per event, so the rubber effect does not
    // pile up and a pointer brought back brings the content back.
    Vec2 position = contentStartPosition_ + (local - pointerStartLocal_);
    const Vec2 offset = CalculateOffset(position - content->anchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        // The full correction was added above. Taking off the damped part leaves the content that
        // far past the edge: pulled 100 too far in a 200 wide view, it shows about 43.
        if (offset.x != 0.0f) position.x -= RubberDelta(offset.x, viewBounds_.width);
        if (offset.y != 0.0f) position.y -= RubberDelta(offset.y, viewBounds_.height);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& data) {
    RectTransform* c = content.Get();
    if (!IsActiveAndEnabled() || c == nullptr || dragging_) return;
    UpdateBounds();
    // A wheel turned away from the player shows what lies above: the
    // content goes down. A row that only slides sideways takes the wheel's
    // turn as a slide to the left.
    Vec2 delta{data.scrollDelta.x, -data.scrollDelta.y};
    if (horizontal && !vertical && delta.x == 0.0f) delta.x = data.scrollDelta.y;
    Vec2 position = c->anchoredPosition() + delta * scrollSensitivity;
    // The correction applies in full for elastic movement too, so the wheel stops at the edge
    // where a drag would stretch past it.
    position += CalculateOffset(position - c->anchoredPosition());
    velocity_ = {};
    SetContentAnchoredPosition(position);
    data.Use();
}

void ScrollRect::OnActivated() {
    HookScrollbars();
    // Makes the next LateTick set the scrollbars without reporting a change.
    hasPrev_ = false;
}

void ScrollRect::OnDeactivated() {
    UnhookScrollbars();
    dragging_ = false;
    velocity_ = {};
}

void ScrollRect::HookScrollbars() {
    if (Scrollbar* h = horizontalScrollbar.Get()) {
        hookedH_ = h;
        // The listener looks the scrollbar up when it is called and does not keep the pointer, so
        // a handle that has become null is skipped.
        hookH_ = h->onValueChanged.AddListener([this] {
            if (Scrollbar* s = horizontalScrollbar.Get())
                SetHorizontalNormalizedPosition(s->value());
        });
    }
    if (Scrollbar* v = verticalScrollbar.Get()) {
        hookedV_ = v;
        hookV_ = v->onValueChanged.AddListener([this] {
            if (Scrollbar* s = verticalScrollbar.Get()) SetVerticalNormalizedPosition(s->value());
        });
    }
}

void ScrollRect::UnhookScrollbars() {
    // Only through the handles: a scrollbar destroyed already is not touched.
    if (hookedH_ && horizontalScrollbar.Get() == hookedH_)
        hookedH_->onValueChanged.RemoveListener(hookH_);
    if (hookedV_ && verticalScrollbar.Get() == hookedV_)
        hookedV_->onValueChanged.RemoveListener(hookV_);
    hookedH_ = hookedV_ = nullptr;
}

void ScrollRect::UpdateScrollbars() {
    const Vec2 offset = CalculateOffset({});
    if (Scrollbar* h = horizontalScrollbar.Get()) {
        // The handle shows the visible share of the content and shrinks as the content is pulled
        // past an edge: a view of 200 over 500 gives 0.4, and 0.3 when 50 past it.
        const float size =
            contentBounds_.width > 0.0f
                ? Clamp01((viewBounds_.width - std::abs(offset.x)) / contentBounds_.width)
                : 1.0f;
        h->SetSize(size);
        // Set without notifying, or the scrollbar's listener would write the position back into
        // the content.
        h->SetValueWithoutNotify(horizontalNormalizedPosition());
    }
    if (Scrollbar* v = verticalScrollbar.Get()) {
        const float size =
            contentBounds_.height > 0.0f
                ? Clamp01((viewBounds_.height - std::abs(offset.y)) / contentBounds_.height)
                : 1.0f;
        v->SetSize(size);
        v->SetValueWithoutNotify(verticalNormalizedPosition());
    }
}

void ScrollRect::LateTick() {
    RectTransform* c = content.Get();
    if (!c) return;
    if (horizontalScrollbar.Get() != hookedH_ || verticalScrollbar.Get() != hookedV_) {
        UnhookScrollbars();
        HookScrollbars();
        hasPrev_ = false;  // bring the new ones up to date
    }
    UpdateBounds();
    const float dt = Time::unscaledDeltaTime();
    const Vec2 offset = CalculateOffset({});
    // A frame without time moves nothing, and the drag speed below divides by `dt`.
    if (dt > 0.0f) {
        if (!dragging_ && (offset != Vec2{} || velocity_ != Vec2{})) {
            Vec2 position = c->anchoredPosition();
            for (int axis = 0; axis < 2; ++axis) {
                float& speed = Ref(velocity_, axis);
                if (movementType == MovementType::Elastic && At(offset, axis) != 0.0f) {
                    const float from = At(position, axis);
                    // The spring aims at the corrected place and carries on from the current
                    // speed, so a fling past the edge slows and returns without a jump.
                    Ref(position, axis) =
                        SmoothDamp(from, from + At(offset, axis), speed, elasticity, dt);
                    if (std::abs(speed) < 1.0f) speed = 0.0f;
                } else if (inertia) {
                    // The rate is the share of speed left after one second, which makes the glide
                    // independent of the frame rate: 0.25 over half a second halves it.
                    speed *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
                    // The decay alone never reaches zero, so a speed below one unit per second
                    // counts as rest.
                    if (std::abs(speed) < 1.0f) speed = 0.0f;
                    Ref(position, axis) += speed * dt;
                } else {
                    speed = 0.0f;
                }
            }
            if (movementType == MovementType::Clamped) {
                // Cuts the step at the edge, and also pulls content back in when a resize has left
                // a gap.
                position += CalculateOffset(position - c->anchoredPosition());
            }
            SetContentAnchoredPosition(position);
        }
        if (dragging_ && inertia) {
            const Vec2 fresh = (c->anchoredPosition() - prevPosition_) / dt;
            // Blends over several frames, so that one jerky frame does not decide the throw: at
            // 0.02 seconds the speed moves 20% towards the fresh value.
            const float t = std::min(1.0f, dt * 10.0f);
            velocity_ = velocity_ + (fresh - velocity_) * t;
        }
    }
    // Compares with the state last reported, so moves by drag, wheel, code or layout are all
    // noticed here.
    if (!hasPrev_ || viewBounds_ != prevViewBounds_ || contentBounds_ != prevContentBounds_ ||
        c->anchoredPosition() != prevPosition_) {
        UpdateScrollbars();
        const bool first = !hasPrev_;
        prevViewBounds_ = viewBounds_;
        prevContentBounds_ = contentBounds_;
        prevPosition_ = c->anchoredPosition();
        hasPrev_ = true;
        // Runs after the new state is stored, so a move made by a listener is seen as a change on
        // the next tick. The first pass only records the state.
        if (!first) onValueChanged.Invoke();
    }
}

}  // namespace kiln
