/*
 * Turns the text fields into a settings object, has generator_ lay them out, and copies the
 * resulting quads into the mesh. DetectChanges compares the fields with built_, the snapshot taken
 * by the last OnPopulateMesh, to decide whether to rebuild. Preferred sizes come from a separate
 * generator, so measuring leaves the drawn layout alone.
 */
#include "kiln/ui/text.h"

#include <cmath>

#include "kiln/core/game_object.h"
#include "kiln/render/camera.h"
#include "kiln/render/screen.h"
#include "kiln/ui/canvas.h"

namespace kiln {

KILN_REGISTER_COMPONENT(Text, Graphic) {
    KILN_FIELD(text);
    KILN_FIELD(font);
    KILN_FIELD(fontSize);
    KILN_FIELD(fontStyle);
    KILN_FIELD(lineSpacing);
    KILN_FIELD(supportRichText);
    KILN_FIELD(alignment);
    KILN_FIELD(horizontalOverflow);
    KILN_FIELD(verticalOverflow);
    KILN_FIELD(resizeTextForBestFit);
    KILN_FIELD(resizeTextMinSize);
    KILN_FIELD(resizeTextMaxSize);
    KILN_METHOD(SetText);
}

void Text::SetText(std::string_view value) {
    if (text == value) return;
    text.assign(value);
    SetAllDirty();
}

void Text::SetFontSize(int size) {
    if (fontSize == size) return;
    fontSize = size;
    SetAllDirty();
}

float Text::pixelsPerUnit() const {
    const float scale = std::abs(transform().lossyScale().y);
    float ppu = scale * Screen::renderScale();
    const Canvas* c = canvas();
    if (c && c->rootCanvas() && c->rootCanvas()->renderMode == CanvasRenderMode::WorldSpace) {
        const Camera* cam = c->worldCamera();
        // An orthographic camera shows 2 * orthographicSize world units over the screen height: at
        // 2048 pixels and size 5 that is 204.8 pixels per unit, so a world scale of 0.01 gives
        // 2.048 at render scale 1.
        const float worldToPixels =
            cam && cam->orthographicSize > 0.0f
                ? static_cast<float>(Screen::height()) / (2.0f * cam->orthographicSize)
                : 1.0f;
        ppu *= worldToPixels;
    }
    // A collapsed or non-finite scale falls back to 1, which keeps the glyph size usable.
    return std::isfinite(ppu) && ppu > 1e-3f ? ppu : 1.0f;
}

TextGenerationSettings Text::GetGenerationSettings(Vec2 extents) const {
    TextGenerationSettings s;
    s.font = font.shared();
    s.fontSize = fontSize;
    s.fontStyle = fontStyle;
    s.color = color;
    s.lineSpacing = lineSpacing;
    s.richText = supportRichText;
    s.alignment = alignment;
    s.horizontalOverflow = horizontalOverflow;
    s.verticalOverflow = verticalOverflow;
    s.generationExtents = extents;
    s.pivot = rectTransform().pivot();
    s.resizeTextForBestFit = resizeTextForBestFit;
    s.resizeTextMinSize = resizeTextMinSize;
    s.resizeTextMaxSize = resizeTextMaxSize;
    s.scaleFactor = pixelsPerUnit();
    return s;
}

const TextGenerator& Text::Generate() {
    // built_ is left as it was, so fields edited before this call still differ from the last mesh
    // build and trigger a rebuild.
    generator_.Populate(text, GetGenerationSettings(rectTransform().rect().size()));
    return generator_;
}

const Texture* Text::mainTexture() const {
    return generator_.texture();
}

bool Text::DetectChanges() {
    if (!builtOnce_) return true;
    // Compared field by field against the last build rather than through a
    // fresh settings object: this runs for every text at every frame.
    const TextGenerationSettings& was = built_.settings;
    if (text != built_.text || font.get() != was.font.get() || fontSize != was.fontSize ||
        fontStyle != was.fontStyle || lineSpacing != was.lineSpacing ||
        supportRichText != was.richText || horizontalOverflow != was.horizontalOverflow ||
        pixelsPerUnit() != was.scaleFactor) {
        // These inputs can change the preferred size, so the layout is marked as well; the ones
        // compared below only ask for a new mesh.
        SetLayoutDirty();
        return true;
    }
    const RectTransform& rt = rectTransform();
    return color != was.color || alignment != was.alignment ||
           verticalOverflow != was.verticalOverflow || rt.rect().size() != was.generationExtents ||
           rt.pivot() != was.pivot || resizeTextForBestFit != was.resizeTextForBestFit ||
           resizeTextMinSize != was.resizeTextMinSize ||
           resizeTextMaxSize != was.resizeTextMaxSize || generator_.AtlasMoved();
}

void Text::OnPopulateMesh(UiMeshBuilder& mesh) {
    const TextGenerationSettings settings = GetGenerationSettings(rectTransform().rect().size());
    // Recorded before Populate can fail, so that a text without a usable font doesn't report a
    // change every frame.
    built_.text = text;
    built_.settings = settings;
    builtOnce_ = true;
    if (!generator_.Populate(text, settings)) return;
    // Worked on as a copy: Populate keeps its quads when nothing changed, and edits made in place
    // would pile up from build to build.
    modified_ = generator_.quads();
    ModifyQuads(modified_);
    for (const TextQuad& q : modified_) {
        if (q.empty()) continue;
        const UiVertex corners[4] = {
            {q.v[0].position, q.v[0].color, q.v[0].uv},
            {q.v[1].position, q.v[1].color, q.v[1].uv},
            {q.v[2].position, q.v[2].color, q.v[2].uv},
            {q.v[3].position, q.v[3].color, q.v[3].uv},
        };
        mesh.AddQuad(corners);
    }
}

float Text::preferredWidth() const {
    // Width is measured without wrapping, so the extents don't matter; a constant zero keeps the
    // cached result valid when the rect is resized.
    return layoutGenerator_.GetPreferredWidth(text, GetGenerationSettings({0.0f, 0.0f}));
}

float Text::preferredHeight() const {
    // Only the width counts here, as the limit at which lines wrap.
    const Vec2 extents{rectTransform().rect().width, 0.0f};
    return layoutGenerator_.GetPreferredHeight(text, GetGenerationSettings(extents));
}

}  // namespace kiln
