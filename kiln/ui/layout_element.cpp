/*
 * Holds hand-set layout sizes and merges the sizes that the components of one object report. Each
 * setter stores its value and marks the rect for a rebuild, so the change takes effect in a later
 * layout pass and not in the setter. On the reading side GetSizes does the merging for one axis,
 * and the three single-value getters run it and keep one result.
 */
#include "kiln/ui/layout_element.h"

#include <algorithm>
#include <climits>

#include "kiln/core/game_object.h"
#include "kiln/ui/canvas_kinds.h"
#include "kiln/ui/layout_rebuilder.h"

namespace kiln {

KILN_REGISTER_COMPONENT(LayoutElement, Component) {
    KILN_PROPERTY(ignoreLayout, ignoreLayout, SetIgnoreLayout);
    KILN_PROPERTY(minWidth, minWidth, SetMinWidth);
    KILN_PROPERTY(minHeight, minHeight, SetMinHeight);
    KILN_PROPERTY(preferredWidth, preferredWidth, SetPreferredWidth);
    KILN_PROPERTY(preferredHeight, preferredHeight, SetPreferredHeight);
    KILN_PROPERTY(flexibleWidth, flexibleWidth, SetFlexibleWidth);
    KILN_PROPERTY(flexibleHeight, flexibleHeight, SetFlexibleHeight);
    KILN_PROPERTY(layoutPriority, layoutPriority, SetLayoutPriority);
}

void LayoutElement::Dirty() {
    // An object whose transform is not a RectTransform has nothing to lay out, so the change is
    // only stored.
    if (auto* rt = dynamic_cast<RectTransform*>(&transform()))
        LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

// Like the other setters, this does not compare with the old value: setting the same number again
// also asks for a rebuild.
void LayoutElement::SetMinWidth(float v) {
    minWidth_ = v;
    Dirty();
}
void LayoutElement::SetPreferredWidth(float v) {
    preferredWidth_ = v;
    Dirty();
}
void LayoutElement::SetFlexibleWidth(float v) {
    flexibleWidth_ = v;
    Dirty();
}
void LayoutElement::SetMinHeight(float v) {
    minHeight_ = v;
    Dirty();
}
void LayoutElement::SetPreferredHeight(float v) {
    preferredHeight_ = v;
    Dirty();
}
void LayoutElement::SetFlexibleHeight(float v) {
    flexibleHeight_ = v;
    Dirty();
}
void LayoutElement::SetLayoutPriority(int v) {
    layoutPriority_ = v;
    Dirty();
}
void LayoutElement::SetIgnoreLayout(bool v) {
    ignoreLayout_ = v;
    Dirty();
}

namespace LayoutUtility {

void GetSizes(const RectTransform& rect, RectTransform::Axis axis, float& min, float& preferred,
              float& flexible) {
    // Zeroed before the early return, because the getters below pass in uninitialized floats. A
    // value that no component sets therefore reads as 0, not -1.
    min = preferred = flexible = 0.0f;
    const GameObject& object = rect.gameObject();
    if (!object.activeInHierarchy()) return;
    const bool horizontal = axis == RectTransform::Axis::Horizontal;
    // Per value: the highest priority that sets it, and the largest value among those.
    int priority[3] = {INT_MIN, INT_MIN, INT_MIN};
    float* out[3] = {&min, &preferred, &flexible};
    for (const auto& c : object.components()) {
        if (!c->IsActiveAndEnabled()) continue;
        const ILayoutElement* e = UiKinds::As<ILayoutElement>(c.get());
        if (!e) continue;
        const int p = e->layoutPriority();
        const float v[3] = {horizontal ? e->minWidth() : e->minHeight(),
                            horizontal ? e->preferredWidth() : e->preferredHeight(),
                            horizontal ? e->flexibleWidth() : e->flexibleHeight()};
        for (int k = 0; k < 3; ++k) {
            // Each value is settled on its own. If a component of priority 1 sets only a minimum
            // of 50 and one of priority 0 reports minimum 20 and preferred 120, the result is 50
            // and 120.
            if (p < priority[k] || v[k] < 0.0f) continue;
            if (p > priority[k]) {
                *out[k] = v[k];
                priority[k] = p;
            } else if (v[k] > *out[k]) {
                *out[k] = v[k];
            }
        }
    }
    // The two may come from different components, so a minimum of 150 beside a preferred 120
    // raises the preferred size to 150.
    preferred = std::max(preferred, min);
}

float GetMinSize(const RectTransform& rect, RectTransform::Axis axis) {
    float min, preferred, flexible;
    GetSizes(rect, axis, min, preferred, flexible);
    return min;
}

float GetPreferredSize(const RectTransform& rect, RectTransform::Axis axis) {
    float min, preferred, flexible;
    GetSizes(rect, axis, min, preferred, flexible);
    return preferred;
}

float GetFlexibleSize(const RectTransform& rect, RectTransform::Axis axis) {
    float min, preferred, flexible;
    GetSizes(rect, axis, min, preferred, flexible);
    return flexible;
}

// One enabled component that answers true is enough; a disabled one has no say, so disabling it
// puts the object back into the layout.
bool IgnoresLayout(const GameObject& object) {
    for (const auto& c : object.components()) {
        if (!c->IsActiveAndEnabled() || !UiKinds::Is(*c, UiKinds::kLayoutIgnorer)) continue;
        if (const auto* i = UiKinds::As<ILayoutIgnorer>(c.get()); i && i->ignoreLayout())
            return true;
    }
    return false;
}

}  // namespace LayoutUtility

}  // namespace kiln
