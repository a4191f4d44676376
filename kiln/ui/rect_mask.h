#pragma once
// Clips everything below its object to its rect: drawing to the whole
// target pixels the rect covers (the draw list's clip rectangle, so it costs
// nothing per pixel), and hits to the rect itself. Masks nest: an element
// is clipped by every RectMask2D above it. The object's own graphic (the
// viewport's background, say) is not clipped. Rotated masks clip to the
// screen-aligned box around them.
#include "kiln/core/component.h"
#include "kiln/data/type_registry.h"
#include "kiln/ui/graphic.h"

namespace kiln {

class RectMask2D : public Component, public IUiClipper {
    KILN_COMPONENT(RectMask2D);

public:
    bool ClipsChildren() const override { return IsActiveAndEnabled(); }
};

}  // namespace kiln
