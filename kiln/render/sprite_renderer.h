#pragma once
// SpriteRenderer draws a sprite at its object, tinted and optionally flipped
// about the pivot. SpriteMask draws nothing: its sprite's alpha clips the
// renderers whose sorting order lies in [backSortingOrder, frontSortingOrder]
// and that opt in with maskInteraction. Where several masks apply, inside
// means inside any of them and outside means outside all of them; a renderer
// that shows only inside masks shows nothing when none applies.
#include <climits>

#include "kiln/data/asset.h"
#include "kiln/render/renderer.h"
#include "kiln/render/sprite.h"

namespace kiln {

class SpriteRenderer final : public Renderer {
    KILN_COMPONENT(SpriteRenderer);

public:
    AssetRef<Sprite> sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;

    Rect bounds() const override;
    void Submit(DrawList& list, const RenderContext& context) override;
};

class SpriteMask final : public Component, public Renderable {
    KILN_COMPONENT(SpriteMask);

public:
    AssetRef<Sprite> sprite;
    // Texels whose alpha is below this are outside the mask.
    float alphaCutoff = 0.2f;
    int backSortingOrder = INT_MIN;
    int frontSortingOrder = INT_MAX;

    Rect bounds() const;
    void Submit(DrawList& list, const RenderContext& context) override;
    void OnActivated() override { RegisterRenderable(); }
    void OnDeactivated() override { UnregisterRenderable(); }
};

}  // namespace kiln
