#pragma once
// The base of the components that draw in world space: a sorting order in
// the one sorting space (see draw_list.h), whether masks clip it, and its
// bounds in world units. A renderer draws while it is active and enabled.
#include <climits>

#include "kiln/core/component.h"
#include "kiln/data/type_registry.h"
#include "kiln/render/draw_list.h"

namespace kiln {

class Renderer : public Component, public Renderable {
    KILN_COMPONENT(Renderer);

public:
    int sortingOrder = 0;
    MaskInteraction maskInteraction = MaskInteraction::None;

    // World-space axis-aligned bounds; empty at the position when there is
    // nothing to draw.
    virtual Rect bounds() const = 0;

    void OnActivated() override { RegisterRenderable(); }
    void OnDeactivated() override { UnregisterRenderable(); }
};

}  // namespace kiln
