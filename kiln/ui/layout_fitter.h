#pragma once
// ContentSizeFitter sizes its own rect to what its object reports (the
// minimum or preferred size of its text, image or layout group), per axis,
// keeping anchors and pivot; it grows and shrinks about the pivot.
#include <cstdint>

#include "kiln/core/component.h"
#include "kiln/data/type_registry.h"
#include "kiln/ui/layout_element.h"

namespace kiln {

class ContentSizeFitter final : public Component, public ILayoutSelfController {
    KILN_COMPONENT(ContentSizeFitter);

public:
    enum class FitMode : std::uint8_t { Unconstrained, MinSize, PreferredSize };

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
    void OnActivated() override;
    void OnDeactivated() override;

private:
    void Fit(RectTransform::Axis axis, FitMode mode);
};

}  // namespace kiln
