/*
 * Resizes an object's own rect to its combined minimum or preferred size, one axis per layout
 * step, and asks for a rebuild when it is switched on or off.
 */
#include "kiln/ui/layout_fitter.h"

#include "kiln/ui/layout_rebuilder.h"

namespace kiln {

KILN_REGISTER_COMPONENT(ContentSizeFitter, Component) {
    KILN_FIELD(horizontalFit);
    KILN_FIELD(verticalFit);
}

void ContentSizeFitter::OnActivated() {
    if (auto* rt = dynamic_cast<RectTransform*>(&transform()))
        LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

// Switching off needs the same rebuild request as switching on.
void ContentSizeFitter::OnDeactivated() {
    OnActivated();
}

void ContentSizeFitter::SetLayoutHorizontal() {
    Fit(RectTransform::Axis::Horizontal, horizontalFit);
}
void ContentSizeFitter::SetLayoutVertical() {
    Fit(RectTransform::Axis::Vertical, verticalFit);
}

// Reads the sizes when the step runs, so the vertical fit sees any height that was recalculated
// after the width was set.
void ContentSizeFitter::Fit(RectTransform::Axis axis, FitMode mode) {
    if (mode == FitMode::Unconstrained) return;
    auto* rt = dynamic_cast<RectTransform*>(&transform());
    if (!rt) return;
    const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, axis)
                                                : LayoutUtility::GetPreferredSize(*rt, axis);
    rt->SetSizeWithCurrentAnchors(axis, size);
}

}  // namespace kiln
