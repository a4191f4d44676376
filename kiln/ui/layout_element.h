#pragma once
// Layout sizes and the interfaces of the layout pass.
//
// Every object under a canvas can report, per axis, a minimum, a preferred
// and a flexible size. Components implement ILayoutElement to report them
// (texts and images do; layout groups report what their children need;
// LayoutElement overrides by hand). A value below 0 means "not set". When
// several components of an object report, the one with the highest
// layoutPriority() that sets a value wins, and among equal priorities the
// largest value; the preferred size is never below the minimum.
//
// The pass (see layout_rebuilder.h), run every frame in the engine's Layout
// phase, goes axis by axis, horizontal first, so that heights can depend on
// widths (wrapped text):
//   1. CalculateLayoutInputHorizontal on every element, children before parents;
//   2. SetLayoutHorizontal on every controller, parents before children
//      (on one object the ILayoutSelfController ones first);
//   3. and 4. the same vertically.
#include "kiln/core/component.h"
#include "kiln/data/type_registry.h"
#include "kiln/ui/rect_transform.h"

namespace kiln {

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    // Called before the sizes of that axis are read in a pass.
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float minWidth() const { return -1.0f; }
    virtual float preferredWidth() const { return -1.0f; }
    virtual float flexibleWidth() const { return -1.0f; }
    virtual float minHeight() const { return -1.0f; }
    virtual float preferredHeight() const { return -1.0f; }
    virtual float flexibleHeight() const { return -1.0f; }
    virtual int layoutPriority() const { return 0; }
};

// Components that size or place rects: layout groups place their children,
// fitters their own rect.
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};
// A controller of its own rect; runs before the other controllers of its object.
class ILayoutSelfController : public ILayoutController {};

// Implemented by components that take their object out of its parent's layout
// group (LayoutElement::ignoreLayout).
class ILayoutIgnorer {
public:
    virtual ~ILayoutIgnorer() = default;
    virtual bool ignoreLayout() const = 0;
};

// Sizes set by hand; -1 leaves a value to the other components.
class LayoutElement : public Component, public ILayoutElement, public ILayoutIgnorer {
    KILN_COMPONENT(LayoutElement);

public:
    float minWidth() const override { return minWidth_; }
    float preferredWidth() const override { return preferredWidth_; }
    float flexibleWidth() const override { return flexibleWidth_; }
    float minHeight() const override { return minHeight_; }
    float preferredHeight() const override { return preferredHeight_; }
    float flexibleHeight() const override { return flexibleHeight_; }
    int layoutPriority() const override { return layoutPriority_; }
    bool ignoreLayout() const override { return ignoreLayout_; }

    // Setters also ask for a layout pass of the parent.
    void SetMinWidth(float v);
    void SetPreferredWidth(float v);
    void SetFlexibleWidth(float v);
    void SetMinHeight(float v);
    void SetPreferredHeight(float v);
    void SetFlexibleHeight(float v);
    void SetLayoutPriority(int v);
    void SetIgnoreLayout(bool v);

private:
    void Dirty();

    bool ignoreLayout_ = false;
    float minWidth_ = -1.0f;
    float minHeight_ = -1.0f;
    float preferredWidth_ = -1.0f;
    float preferredHeight_ = -1.0f;
    float flexibleWidth_ = -1.0f;
    float flexibleHeight_ = -1.0f;
    int layoutPriority_ = 1;
};

// The combined sizes of an object, as layout groups read them. Inactive
// objects and disabled components report nothing.
namespace LayoutUtility {

float GetMinSize(const RectTransform& rect, RectTransform::Axis axis);
float GetPreferredSize(const RectTransform& rect, RectTransform::Axis axis);
float GetFlexibleSize(const RectTransform& rect, RectTransform::Axis axis);
inline float GetMinWidth(const RectTransform& r) {
    return GetMinSize(r, RectTransform::Axis::Horizontal);
}
inline float GetMinHeight(const RectTransform& r) {
    return GetMinSize(r, RectTransform::Axis::Vertical);
}
inline float GetPreferredWidth(const RectTransform& r) {
    return GetPreferredSize(r, RectTransform::Axis::Horizontal);
}
inline float GetPreferredHeight(const RectTransform& r) {
    return GetPreferredSize(r, RectTransform::Axis::Vertical);
}
inline float GetFlexibleWidth(const RectTransform& r) {
    return GetFlexibleSize(r, RectTransform::Axis::Horizontal);
}
inline float GetFlexibleHeight(const RectTransform& r) {
    return GetFlexibleSize(r, RectTransform::Axis::Vertical);
}
// All three at once (one look at the components).
void GetSizes(const RectTransform& rect, RectTransform::Axis axis, float& min, float& preferred,
              float& flexible);
// Whether a layout group skips the object.
bool IgnoresLayout(const GameObject& object);

}  // namespace LayoutUtility

}  // namespace kiln
