#pragma once
// A scroll view: `content` (a child of `viewport`, or of the scroll rect's
// own object without a viewport) moves inside the viewport when dragged.
//
//  - Axes: horizontal and vertical switch dragging along each.
//  - Movement: Unrestricted lets the content go anywhere; Elastic lets it be
//    pulled past its edges with growing resistance and springs it back
//    (elasticity is the spring's smooth time in seconds); Clamped stops it
//    at the edges.
//  - Inertia: after a release the content keeps the velocity of the drag
//    (viewport units per second), which decays by decelerationRate per
//    second (0.135: to 13.5 % after one second) and stops below 1 unit/s.
//  - normalizedPosition: per axis 0 to 1 over the range the content can
//    move; horizontally 0 shows its left edge, vertically 0 its BOTTOM and
//    1 its TOP. Content no larger than the viewport reads 0 or 1 by which
//    side it is past.
//  - The mouse wheel over the view moves the content by scrollSensitivity
//    viewport units a notch, up the content for a turn away from the player,
//    and never past its edges (Unrestricted excepted).
//  - onValueChanged is invoked in the frame the content moved, the
//    viewport or content changed size; scrollbars named here follow it.
//
// It runs in LateTick with the unscaled frame time, so a drag delivered in
// the frame's pointer events moves the content in that frame and the
// release velocity is the drag's own. Subclasses (snapping lists) override
// the drag handlers, calling these versions.
#include "kiln/core/handle.h"
#include "kiln/data/binding.h"
#include "kiln/ui/event_system.h"
#include "kiln/ui/rect_transform.h"

namespace kiln {

class Scrollbar;

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
    KILN_COMPONENT(ScrollRect);

public:
    enum class MovementType : std::uint8_t { Unrestricted, Elastic, Clamped };

    Handle<RectTransform> content;
    Handle<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 80.0f;
    Handle<Scrollbar> horizontalScrollbar;
    Handle<Scrollbar> verticalScrollbar;
    Binding onValueChanged;

    Vec2 velocity() const { return velocity_; }
    void SetVelocity(Vec2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }
    bool dragging() const { return dragging_; }

    Vec2 normalizedPosition() const {
        return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
    }
    void SetNormalizedPosition(Vec2 p) {
        SetHorizontalNormalizedPosition(p.x);
        SetVerticalNormalizedPosition(p.y);
    }
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v) { SetNormalized(0, v); }
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float v) { SetNormalized(1, v); }

    // The viewport's rect and the content's bounds in the viewport's space,
    // as of the last update (the content no smaller than the viewport).
    Rect viewBounds() const { return viewBounds_; }
    Rect contentBounds() const { return contentBounds_; }

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnScroll(PointerEventData& data) override;

    void OnActivated() override;
    void OnDeactivated() override;
    void LateTick() override;

protected:
    // Moves the content to an anchored position (axes that do not scroll
    // keep theirs).
    virtual void SetContentAnchoredPosition(Vec2 position);
    RectTransform* viewRect() const;
    void UpdateBounds();
    // How far the content would have to move back to sit inside the
    // viewport after moving by `delta`; zero for Unrestricted.
    Vec2 CalculateOffset(Vec2 delta) const;

private:
    void SetNormalized(int axis, float value);
    void UpdateScrollbars();
    void HookScrollbars();
    void UnhookScrollbars();

    Vec2 velocity_{};
    bool dragging_ = false;
    Vec2 pointerStartLocal_{};
    Vec2 contentStartPosition_{};
    Rect viewBounds_{};
    Rect contentBounds_{};
    Rect prevViewBounds_{};
    Rect prevContentBounds_{};
    Vec2 prevPosition_{};
    bool hasPrev_ = false;

    Scrollbar* hookedH_ = nullptr;
    Scrollbar* hookedV_ = nullptr;
    int hookH_ = 0;
    int hookV_ = 0;
};

// The spring ScrollRect springs back with: moves `current` towards `target`
// like a critically damped spring of the given smooth time, updating
// `velocity`.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt);

}  // namespace kiln
