/*
 * Turns the component's string into textured quads for the draw list. Submit gets an atlas and
 * current quads from Layout, then writes four corners and two triangles per quad. Layout keeps its
 * last result and rebuilds it only when an input differs. bounds() reads that same result without
 * refreshing it, so it describes the last layout made, not fields changed since.
 */
#include "kiln/render/text_mesh.h"

#include <algorithm>

#include "kiln/core/transform.h"

namespace kiln {

KILN_REGISTER_COMPONENT(TextMesh, kiln::Renderer) {
    KILN_FIELD(text);
    KILN_FIELD(font);
    KILN_FIELD(size);
    KILN_FIELD(pixelSize);
    KILN_FIELD(color);
    KILN_FIELD(alignment);
    KILN_FIELD(lineSpacing);
}

// size and color are absent from the comparison because Submit applies them to the finished quads;
// pixelSize takes part through the atlas it selects. A null return leaves older quads in quads_,
// so test the result before using them.
GlyphAtlas* TextMesh::Layout() {
    Font* f = font.get();
    // Declared outside the block so that it owns the default font while f, a bare pointer, is in
    // use.
    std::shared_ptr<Font> fallback;
    if (!f) {
        fallback = Fonts::Default();
        f = fallback.get();
    }
    if (!f) return nullptr;
    GlyphAtlas* atlas = f->Atlas(pixelSize);
    if (!atlas) return nullptr;
    if (!laid_ || laidAtlas_ != atlas || laidText_ != text || laidAlignment_ != alignment ||
        laidSpacing_ != lineSpacing || layout_.atlasGeneration != atlas->generation()) {
        TextSettings settings;
        settings.anchor = alignment;
        settings.lineSpacing = lineSpacing;
        layout_ = LayoutText(*atlas, text, settings, quads_);
        laidText_ = text;
        laidAtlas_ = atlas;
        laidAlignment_ = alignment;
        laidSpacing_ = lineSpacing;
        laid_ = true;
    }
    return atlas;
}

Rect TextMesh::bounds() const {
    const Affine2D m = transform().LocalToWorld();
    if (!laid_ || !laidAtlas_) return {m.tx, m.ty, 0, 0};
    // Converts layout pixels to world units: size 1.6 at 16 pixels gives 0.1 a pixel, so a block
    // 40 pixels wide spans 4 units.
    const float s = size / static_cast<float>(laidAtlas_->pixelSize());
    const Rect b = layout_.bounds;
    return TransformRect(m, {b.x * s, b.y * s, b.width * s, b.height * s});
}

void TextMesh::Submit(DrawList& list, const RenderContext& ctx) {
    if (!ctx.camera || text.empty()) return;
    GlyphAtlas* atlas = Layout();
    if (!atlas || quads_.empty()) return;
    const float s = size / static_cast<float>(atlas->pixelSize());
    Affine2D scale;
    scale.a = s;
    scale.d = s;
    // Applies right to left: layout pixels to object units, then world, then target.
    const Affine2D m = ctx.worldToTarget * transform().LocalToWorld() * scale;
    const Rect tb = TransformRect(m, layout_.bounds);
    if (!ctx.Visible(tb.xMin(), tb.yMin(), tb.xMax(), tb.yMax())) return;

    const Texture* texture = atlas->texture().get();
    const float iw = 1.0f / static_cast<float>(texture->width());
    const float ih = 1.0f / static_cast<float>(texture->height());
    const Color32 c = Color32::From(color);
    const int n = static_cast<int>(quads_.size());
    DrawList::Writer w = list.Add(texture, sortingOrder, n * 4, n * 6, maskInteraction);
    for (int i = 0; i < n; ++i) {
        const GlyphQuad& q = quads_[static_cast<std::size_t>(i)];
        const Rect& p = q.position;
        const float u0 = static_cast<float>(q.atlasRect.x) * iw;
        const float v0 = static_cast<float>(q.atlasRect.y) * ih;
        const float u1 = static_cast<float>(q.atlasRect.xMax()) * iw;
        const float v1 = static_cast<float>(q.atlasRect.yMax()) * ih;
        DrawVertex* v = w.vertices + i * 4;
        v[0] = {m.TransformPoint({p.xMin(), p.yMin()}).xy(), c, {u0, v0}};
        v[1] = {m.TransformPoint({p.xMax(), p.yMin()}).xy(), c, {u1, v0}};
        v[2] = {m.TransformPoint({p.xMax(), p.yMax()}).xy(), c, {u1, v1}};
        v[3] = {m.TransformPoint({p.xMin(), p.yMax()}).xy(), c, {u0, v1}};
        int* idx = w.indices + i * 6;
        // Indices count from this writer's first vertex, so the third quad uses 8 to 11.
        const int b = i * 4;
        idx[0] = b;
        idx[1] = b + 1;
        idx[2] = b + 2;
        idx[3] = b;
        idx[4] = b + 2;
        idx[5] = b + 3;
    }
}

}  // namespace kiln
