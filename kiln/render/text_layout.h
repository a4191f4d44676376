#pragma once
// Lays out a string with a glyph atlas: lines broken at '\n' and, given a
// wrap width, at spaces (or inside a word longer than the width), aligned
// about an anchor point. Everything is in the atlas's pixels with y up and
// the anchor point at the origin; the caller scales and places the result.
// TextMesh uses it in the world; the UI uses it inside rect transforms (the
// anchor point then is the corner, edge middle or centre of the rect, and
// the wrap width the rect's width).
#include <string_view>
#include <vector>

#include "kiln/core/math.h"
#include "kiln/render/font.h"

namespace kiln {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct TextSettings {
    TextAnchor anchor = TextAnchor::MiddleCenter;
    float lineSpacing = 1.0f;  // times the font's line height
    float wrapWidth = 0.0f;    // 0: lines break only at '\n'
};

struct GlyphQuad {
    Rect position;  // layout pixels
    IntRect atlasRect;
};

struct TextLayoutResult {
    Rect bounds;  // the block of lines (line boxes, not ink)
    int lineCount = 0;
    std::uint32_t atlasGeneration = 0;  // quads are void once the atlas moves past it
};

// Appends the quads of the glyphs with ink to `out` (cleared first).
TextLayoutResult LayoutText(GlyphAtlas& atlas, std::string_view utf8, const TextSettings& settings,
                            std::vector<GlyphQuad>& out);
// The width of one line, without breaking.
float MeasureText(GlyphAtlas& atlas, std::string_view utf8);

}  // namespace kiln
