#pragma once
// A slider: a value in [minValue, maxValue] (0 to 1 by default), set by
// pressing or dragging along its track, shown by stretching fillRect and
// placing handleRect by their anchors. The track is the parent of the
// handle (or, without one, of the fill); without either, the slider's own
// rect. onValueChanged is invoked when the value changes through SetValue or
// the pointer, not through SetValueWithoutNotify or a document's field; a
// persistent call to a float method without an argument gets the value.
#include "kiln/core/handle.h"
#include "kiln/ui/rect_transform.h"
#include "kiln/ui/selectable.h"

namespace kiln {

class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
    KILN_COMPONENT(Slider);

public:
    enum class Direction : std::uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Handle<RectTransform> fillRect;
    Handle<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    Binding onValueChanged;

    float value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    // The value as a fraction of the range, 0 to 1.
    float normalizedValue() const;
    void SetNormalizedValue(float v);

    void OnPointerDown(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnActivated() override;
    void LateTick() override;

private:
    float Clamped(float v) const;
    void Set(float v, bool notify);
    void UpdateVisuals();
    void UpdateFromPointer(const PointerEventData& data);
    RectTransform* Track() const;

    float value_ = 0.0f;
    float shownValue_ = -1.0f;
};

}  // namespace kiln
