#pragma once
// A UI text: a string laid out in the rect by a TextGenerator (see
// text_generator.h for wrapping, truncation, best fit and the colour tags).
// No font means DejaVu Sans; fontStyle Bold picks DejaVu Sans Bold (or the
// "-Bold" face beside another font).
//
// The glyphs are rasterised for the pixels the text covers on screen: the
// world scale of a screen-space text (times the render scale), or the
// canvas's scale factor in world space.
//
// Quads: cachedTextGenerator().quads() holds one quad per character of the
// string (code points, tags included as zero-size quads) in LOCAL UNITS of
// the rect, origin at the pivot. A subclass reworks them in ModifyQuads
// before they become the mesh (waves, per-character fades, room for inline
// images); the generator keeps the unmodified layout.
#include <string>
#include <string_view>
#include <vector>

#include "kiln/data/asset.h"
#include "kiln/render/font.h"
#include "kiln/ui/graphic.h"
#include "kiln/ui/layout_element.h"
#include "kiln/ui/text_generator.h"

namespace kiln {

class Text : public Graphic, public ILayoutElement {
    KILN_COMPONENT(Text);

public:
    std::string text;
    AssetRef<Font> font;
    int fontSize = 28;
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1.0f;
    bool supportRichText = true;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    // Setters mark the mesh and layout for rebuilding at once; fields
    // edited directly are noticed at the next frame's drawing.
    void SetText(std::string_view value);
    void SetFontSize(int size);

    // The settings the text is generated with for the given extents.
    TextGenerationSettings GetGenerationSettings(Vec2 extents) const;
    // Target pixels per local unit that the glyphs are rasterised for.
    float pixelsPerUnit() const;

    // The layout behind the mesh, up to date with the last mesh build.
    const TextGenerator& cachedTextGenerator() const { return generator_; }
    // Brings the layout up to date now (a caller that reads quads or lines
    // before the first frame was drawn).
    const TextGenerator& Generate();

    const Texture* mainTexture() const override;

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float minWidth() const override { return 0.0f; }
    float preferredWidth() const override;
    float flexibleWidth() const override { return -1.0f; }
    float minHeight() const override { return 0.0f; }
    float preferredHeight() const override;
    float flexibleHeight() const override { return -1.0f; }

protected:
    // Reworks the quads (local units) before they become the mesh; one per
    // character, in string order.
    virtual void ModifyQuads(std::vector<TextQuad>& quads) { (void)quads; }

    void OnPopulateMesh(UiMeshBuilder& mesh) override;
    bool DetectChanges() override;

private:
    struct Built {
        std::string text;
        TextGenerationSettings settings;
    };
    bool AtlasMoved() const;

    TextGenerator generator_;
    mutable TextGenerator layoutGenerator_;
    std::vector<TextQuad> modified_;
    Built built_;
    bool builtOnce_ = false;
};

}  // namespace kiln
