#pragma once
// Text drawn in the world at its object, in the one sorting space. The
// glyphs are rasterised at pixelSize pixels per em and drawn `size` world
// units per em; alignment places the block of lines about the object's
// position and aligns the lines within it. No font means Fonts::Default().
#include <string>
#include <vector>

#include "kiln/data/asset.h"
#include "kiln/render/font.h"
#include "kiln/render/renderer.h"
#include "kiln/render/text_layout.h"

namespace kiln {

class TextMesh final : public Renderer {
    KILN_COMPONENT(TextMesh);

public:
    std::string text;
    AssetRef<Font> font;
    float size = 1.0f;
    int pixelSize = 48;
    Color color = Color::White();
    TextAnchor alignment = TextAnchor::MiddleCenter;
    float lineSpacing = 1.0f;

    Rect bounds() const override;
    void Submit(DrawList& list, const RenderContext& context) override;

private:
    GlyphAtlas* Layout();

    std::vector<GlyphQuad> quads_;
    TextLayoutResult layout_;
    // What the cached quads were made from.
    std::string laidText_;
    const GlyphAtlas* laidAtlas_ = nullptr;
    TextAnchor laidAlignment_ = TextAnchor::MiddleCenter;
    float laidSpacing_ = 0.0f;
    bool laid_ = false;
};

}  // namespace kiln
