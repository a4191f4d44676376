/*
 * Turns a sprite and its object's transform into a quad in target pixels for the draw list, and a
 * mask's sprite into a clip shape. SpriteRenderer::Submit has two ways through: if KeptIsCurrent
 * finds nothing changed, the kept quad is handed over again; otherwise a Key is built and Keep
 * remakes the quad if the key or sprite differs. The moved_ flag links this to the transform:
 * activation and move notices set it, and it is cleared once the world matrix has been read.
 */
#include "kiln/render/sprite_renderer.h"

#include <algorithm>
#include <cmath>

#include "kiln/core/transform.h"
#include "kiln/render/bit_equal.h"

namespace kiln {

KILN_REGISTER_COMPONENT(SpriteRenderer, kiln::Renderer) {
    KILN_FIELD(sprite);
    KILN_FIELD(color);
    KILN_FIELD(flipX);
    KILN_FIELD(flipY);
}

KILN_REGISTER_COMPONENT(SpriteMask, kiln::Component) {
    KILN_FIELD(sprite);
    KILN_FIELD(alphaCutoff);
    KILN_FIELD(backSortingOrder);
    KILN_FIELD(frontSortingOrder);
}

namespace {

// The sprite's local rectangle after flips, which mirror it about the pivot.
Rect FlippedBounds(const Sprite& s, bool flipX, bool flipY) {
    Rect b = s.bounds();
    // The old right edge, negated, becomes the new left one: a span from -0.25 to 0.75 becomes
    // -0.75 to 0.25, with the width unchanged.
    if (flipX) b.x = -b.xMax();
    if (flipY) b.y = -b.yMax();
    return b;
}

// A template because the renderer's Key is private and cannot be named out here. In a bitwise
// comparison a NaN matches itself, so it does not force a new quad each frame.
template <typename Key>
bool SameBits(const Key& a, const Key& b) {
    return BitEqual(a.toTarget, b.toTarget) && BitEqual(a.color, b.color) &&
           a.textureWidth == b.textureWidth && a.textureHeight == b.textureHeight &&
           a.targetWidth == b.targetWidth && a.targetHeight == b.targetHeight && a.flips == b.flips;
}

}  // namespace

Rect SpriteRenderer::bounds() const {
    const Affine2D m = transform().LocalToWorld();
    // Without a sprite the bounds are an empty rect at the object's position.
    if (!sprite) return {m.tx, m.ty, 0, 0};
    return TransformRect(m, FlippedBounds(*sprite, flipX, flipY));
}

void SpriteRenderer::OnActivated() {
    Renderer::OnActivated();
    transform().AddMoveListener();
    // Moves while inactive were not told.
    moved_ = true;
}

void SpriteRenderer::OnDeactivated() {
    transform().RemoveMoveListener();
    Renderer::OnDeactivated();
}

// The order of the tests matters: moved_ starts out true and is cleared only after a quad has been
// kept, so kept_.texture, null until then, is not dereferenced too early.
bool SpriteRenderer::KeptIsCurrent(const RenderContext& ctx) const {
    // The kept sprite holds the kept texture: it is there to ask.
    return !moved_ && kept_.sprite.get() == sprite.get() &&
           kept_.key.textureWidth == kept_.texture->width() &&
           kept_.key.textureHeight == kept_.texture->height() && BitEqual(kept_.key.color, color) &&
           kept_.key.flips == ((flipX ? 1 : 0) | (flipY ? 2 : 0)) &&
           BitEqual(kept_.worldToTarget, ctx.worldToTarget) &&
           kept_.key.targetWidth == ctx.targetWidth && kept_.key.targetHeight == ctx.targetHeight;
}

void SpriteRenderer::Submit(DrawList& list, const RenderContext& ctx) {
    if (!ctx.camera || !sprite) return;
    if (KeptIsCurrent(ctx)) {
        // Painted when the quad was made (below); the list may keep it too.
        if (kept_.visible) {
            list.AddKeptQuad(kept_.stamp, kept_.texture, sortingOrder, kept_.quad, maskInteraction);
        }
        return;
    }
    const Sprite& s = *sprite;
    const Texture* texture = s.texture().get();
    // Leaves the kept quad and moved_ untouched, so the next call tries again.
    if (!texture || s.rect().width <= 0.0f || s.rect().height <= 0.0f) return;
    Key key;
    // Read before the quad is made: the read is what has the next move told.
    key.toTarget = ctx.worldToTarget * transform().LocalToWorld();
    key.color = color;
    key.textureWidth = texture->width();
    key.textureHeight = texture->height();
    key.targetWidth = ctx.targetWidth;
    key.targetHeight = ctx.targetHeight;
    key.flips = (flipX ? 1 : 0) | (flipY ? 2 : 0);
    // A sprite that moved and came back gives the same key, and Keep then leaves both quad and
    // stamp alone.
    Keep(sprite.shared(), key, ctx);
    // Recorded even if Keep changed nothing: camera and object can move together and give the same
    // product from a different worldToTarget, and KeptIsCurrent compares the latter.
    kept_.worldToTarget = ctx.worldToTarget;
    kept_.texture = texture;
    moved_ = false;
    if (!kept_.visible) return;
    // Placed after the visibility test, so a sprite off the target does not cause painting.
    s.EnsurePainted();
    list.AddKeptQuad(kept_.stamp, texture, sortingOrder, kept_.quad, maskInteraction);
}

void SpriteRenderer::Keep(const std::shared_ptr<Sprite>& shared, const Key& key,
                          const RenderContext& ctx) {
    if (kept_.sprite == shared && SameBits(kept_.key, key)) return;
    kept_.key = key;
    kept_.sprite = shared;
    // Taken past the early return, so the stamp changes exactly when the quad is remade.
    kept_.stamp = DrawList::NewQuadStamp();
    const Sprite& s = *shared;
    const Affine2D& m = key.toTarget;
    const Rect b = s.bounds();
    float x0 = b.xMin(), x1 = b.xMax(), y0 = b.yMin(), y1 = b.yMax();
    // Mirroring the corners (not the uv) keeps the pivot in place.
    if (key.flips & 1) {
        x0 = -x0;
        x1 = -x1;
    }
    if (key.flips & 2) {
        y0 = -y0;
        y1 = -y1;
    }
    // The corner order must match the uv order below. With flipX, x0 is on the right but still
    // gets uv.xMin(), which is what mirrors the image.
    const Vec2 c[4] = {m.TransformPoint({x0, y0}).xy(), m.TransformPoint({x1, y0}).xy(),
                       m.TransformPoint({x1, y1}).xy(), m.TransformPoint({x0, y1}).xy()};
    // Under rotation or a flip any corner can be the extreme one, so all four are compared.
    const float minX = std::min(std::min(c[0].x, c[1].x), std::min(c[2].x, c[3].x));
    const float maxX = std::max(std::max(c[0].x, c[1].x), std::max(c[2].x, c[3].x));
    const float minY = std::min(std::min(c[0].y, c[1].y), std::min(c[2].y, c[3].y));
    const float maxY = std::max(std::max(c[0].y, c[1].y), std::max(c[2].y, c[3].y));
    // This tests the box around the quad, so a rotated sprite may count as visible when just an
    // empty corner of its box touches the target.
    kept_.visible = ctx.Visible(minX, minY, maxX, maxY);
    const Rect uv = s.uvRect();
    const Color32 tint = Color32::From(key.color);
    kept_.quad[0] = {c[0], tint, {uv.xMin(), uv.yMin()}};
    kept_.quad[1] = {c[1], tint, {uv.xMax(), uv.yMin()}};
    kept_.quad[2] = {c[2], tint, {uv.xMax(), uv.yMax()}};
    kept_.quad[3] = {c[3], tint, {uv.xMin(), uv.yMax()}};
}

Rect SpriteMask::bounds() const {
    const Affine2D m = transform().LocalToWorld();
    if (!sprite) return {m.tx, m.ty, 0, 0};
    return TransformRect(m, sprite->bounds());
}

void SpriteMask::Submit(DrawList& list, const RenderContext& ctx) {
    if (!ctx.camera || !sprite || !sprite->texture()) return;
    const Sprite& s = *sprite;
    MaskShape shape;
    shape.texture = s.texture().get();
    const Rect r = s.rect();
    // Rounds instead of truncating, so a width stored as 31.9999 gives 32 texels and not 31.
    shape.region = {static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)),
                    static_cast<int>(std::lround(r.width)),
                    static_cast<int>(std::lround(r.height))};
    // Texels (from the region's corner) to the sprite's units around its pivot.
    const float inv = 1.0f / s.pixelsPerUnit();
    const Vec2 pivot = s.pivotPixels();
    // With 64 pixels per unit and the pivot at (32, 32), texel (64, 32) maps to 64/64 - 32/64 =
    // 0.5 in x and 0 in y.
    Affine2D texelToLocal;
    texelToLocal.a = inv;
    texelToLocal.d = inv;
    texelToLocal.tx = -pivot.x * inv;
    texelToLocal.ty = -pivot.y * inv;
    // Applied from right to left: texel to local, local to world, world to target.
    shape.texelToTarget = ctx.worldToTarget * transform().LocalToWorld() * texelToLocal;
    shape.alphaCutoff = alphaCutoff;
    list.AddMask(shape, backSortingOrder, frontSortingOrder);
}

}  // namespace kiln
