#pragma once
// A scrollbar: a handle that covers `size` (0 to 1) of its track and sits
// at `value` (0 to 1) along it; the track is the handle's parent. Dragging
// the handle moves the value and keeps the grip where it was taken; a press
// on the track outside the handle jumps the handle's centre there. With
// numberOfSteps above 1 the value snaps to that many evenly spaced steps.
// A ScrollRect drives the size and value of the scrollbars it names and
// follows them when they move.
#include "kiln/core/handle.h"
#include "kiln/ui/rect_transform.h"
#include "kiln/ui/selectable.h"

namespace kiln {

class Scrollbar : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
    KILN_COMPONENT(Scrollbar);

public:
    enum class Direction : std::uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Handle<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    int numberOfSteps = 0;
    Binding onValueChanged;

    float value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float size() const { return size_; }
    void SetSize(float s);

    void OnPointerDown(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnActivated() override;
    void LateTick() override;

private:
    float Stepped(float v) const;
    void Set(float v, bool notify);
    void UpdateVisuals();
    RectTransform* Track() const;
    bool horizontal() const {
        return direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    }
    bool reverse() const {
        return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    }
    // Moves the handle so that its grip point lies under the screen point.
    void DragTo(Vec2 screen);

    float value_ = 0.0f;
    float size_ = 0.2f;
    float shownValue_ = -1.0f;
    float shownSize_ = -1.0f;
    float grip_ = 0.0f;  // pointer offset from the handle's centre along the track
};

}  // namespace kiln
