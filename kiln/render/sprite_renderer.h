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
    void OnActivated() override;
    void OnDeactivated() override;
    void OnTransformMoved() override { moved_ = true; }

private:
    // The last drawn quad in target pixels and all it was made from, so that
    // a sprite that did not move, and neither did the camera, is not made
    // again. Compared bit for bit: equal inputs give equal vertices.
    struct Key {
        Affine2D toTarget;  // the camera's world-to-target times the object's world matrix
        Color color;
        int textureWidth = 0;  // the uv follow the texture's size
        int textureHeight = 0;
        int targetWidth = 0;  // what is visible follows the target's
        int targetHeight = 0;
        int flips = 0;  // 1: x, 2: y
    };
    struct Kept {
        Key key;
        // Held, so that a new sprite never takes the address of the kept one.
        std::shared_ptr<const Sprite> sprite;
        // What the quad was last made under, so that an unchanged frame is
        // told without reading the transform, the sprite or its texture.
        Affine2D worldToTarget;
        const Texture* texture = nullptr;
        bool visible = false;
        DrawVertex quad[4];
        std::uint64_t stamp = 0;  // DrawList::NewQuadStamp, taken whenever the quad is made
    };
    // Whether the kept quad is the one this frame would make: nothing it was
    // made from has changed. The object's moves are told (OnTransformMoved);
    // the fields, which anyone may write, and the texture's size are compared.
    bool KeptIsCurrent(const RenderContext& context) const;
    // Makes the kept quad from `key` unless it was made from it already.
    void Keep(const std::shared_ptr<Sprite>& sprite, const Key& key, const RenderContext& context);

    Kept kept_;
    // The world matrix may have changed since the quad was made.
    bool moved_ = true;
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
