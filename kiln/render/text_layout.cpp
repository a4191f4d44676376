/*
 * Lays out UTF-8 text as glyph quads placed around an anchor point, with y up. LayoutText decodes
 * the text, packs its glyphs into the atlas, lets BreakLines split the code points into ranges
 * with widths, then walks each range with a pen. Breaking and placing must add up advances and
 * kerning alike, or aligned lines would drift from their measured widths.
 */
#include "kiln/render/text_layout.h"

#include <algorithm>

namespace kiln {

namespace {

// Indexes into the decoded code points. A newline or the space a line was wrapped at falls between
// one line's end and the next one's begin, so it is not drawn.
struct Line {
    std::size_t begin;
    std::size_t end;  // one past the last code point drawn
    float width;
};

// A prev of 0 marks the start of a line, where there is no pair to kern.
float Advance(GlyphAtlas& atlas, char32_t prev, char32_t c) {
    float a = atlas.Get(c).advance;
    if (prev != 0) a += atlas.Kerning(prev, c);
    return a;
}

// Breaks code points into lines; trailing spaces of a wrapped line hang
// outside its width.
void BreakLines(GlyphAtlas& atlas, const std::vector<char32_t>& cps, float wrap,
                std::vector<Line>& lines) {
    // With wrap 5 and advances of 1, "ab cde" overflows at 'e': the line {0, 2} of width 2 is
    // stored, "cd" is measured again as 2, and 'e' brings the last line to 3.
    std::size_t begin = 0;
    float width = 0.0f;
    std::size_t lastSpace = std::string_view::npos;
    float widthAtSpace = 0.0f;
    char32_t prev = 0;
    for (std::size_t i = 0; i < cps.size(); ++i) {
        const char32_t c = cps[i];
        if (c == U'\n') {
            lines.push_back({begin, i, width});
            begin = i + 1;
            width = 0.0f;
            lastSpace = std::string_view::npos;
            prev = 0;
            continue;
        }
        const float a = Advance(atlas, prev, c);
        // A space never forces a wrap. The test i > begin lets a glyph wider than the wrap width
        // stand alone on its line; without it the retry below would never end.
        if (wrap > 0.0f && c != U' ' && width + a > wrap && i > begin) {
            if (lastSpace != std::string_view::npos) {
                lines.push_back({begin, lastSpace, widthAtSpace});
                begin = lastSpace + 1;
                // Measure again what moved to the new line.
                width = 0.0f;
                // The first glyph of the new line loses its kerning with the space, so subtracting
                // widths would not do.
                prev = 0;
                for (std::size_t k = begin; k < i; ++k) {
                    width += Advance(atlas, prev, cps[k]);
                    prev = cps[k];
                }
            } else {
                lines.push_back({begin, i, width});
                begin = i;
                width = 0.0f;
                prev = 0;
            }
            lastSpace = std::string_view::npos;
            // Cannot go below zero, since i > begin holds here.
            --i;  // lay this glyph out again on the new line
            continue;
        }
        if (c == U' ') {
            lastSpace = i;
            widthAtSpace = width;
        }
        width += a;
        prev = c;
    }
    // Also runs for empty text or after a final newline, so there is at least one line and
    // lines.size() - 1 in LayoutText cannot wrap around.
    lines.push_back({begin, cps.size(), width});
}

}  // namespace

TextLayoutResult LayoutText(GlyphAtlas& atlas, std::string_view utf8, const TextSettings& settings,
                            std::vector<GlyphQuad>& out) {
    out.clear();
    thread_local std::vector<char32_t> cps;
    thread_local std::vector<Line> lines;
    DecodeUtf8(utf8, cps);
    lines.clear();
    // Every glyph is packed before any rect is read, so a clearing of the
    // atlas during this layout cannot leave stale rects behind.
    for (char32_t c : cps) atlas.Get(c);
    // Read after the packing pass, so it names the atlas state that the rects belong to.
    const std::uint32_t generation = atlas.generation();
    BreakLines(atlas, cps, settings.wrapWidth, lines);

    const FontFaceMetrics& m = atlas.metrics();
    const float step = m.lineHeight * settings.lineSpacing;
    // With ascent 8, descent 2 and step 12, three lines are 10 + 24 = 34 high.
    const float height = m.ascent + m.descent + step * static_cast<float>(lines.size() - 1);
    float maxWidth = 0.0f;
    for (const Line& l : lines) maxWidth = std::max(maxWidth, l.width);

    // Relies on the anchors being numbered row by row: 5 gives column 2 and row 1, the middle
    // right.
    const int a = static_cast<int>(settings.anchor);
    const int column = a % 3;  // left, centre, right
    const int row = a / 3;     // upper, middle, lower
    const float top = row == 0 ? 0.0f : (row == 1 ? height * 0.5f : height);
    const float blockLeft = column == 0 ? 0.0f : (column == 1 ? -maxWidth * 0.5f : -maxWidth);

    float baseline = top - m.ascent;
    for (const Line& l : lines) {
        // Each line is aligned by its own width: centred, a line of 60 starts at -30 even if the
        // block starts at -50.
        float pen = column == 0 ? 0.0f : (column == 1 ? -l.width * 0.5f : -l.width);
        char32_t prev = 0;
        for (std::size_t i = l.begin; i < l.end; ++i) {
            const char32_t c = cps[i];
            if (prev != 0) pen += atlas.Kerning(prev, c);
            const GlyphAtlas::Glyph& g = atlas.Get(c);
            // A glyph without pixels gets no quad but still moves the pen.
            if (!g.rect.empty()) {
                out.push_back(
                    {{pen + g.bearingX, baseline + g.bearingY, static_cast<float>(g.rect.width),
                      static_cast<float>(g.rect.height)},
                     g.rect});
            }
            pen += g.advance;
            prev = c;
        }
        baseline -= step;
    }
    TextLayoutResult result;
    // Built from font metrics and advances and not from the quads, so a glyph's pixels may reach
    // outside.
    result.bounds = {blockLeft, top - height, maxWidth, height};
    result.lineCount = static_cast<int>(lines.size());
    result.atlasGeneration = generation;
    return result;
}

// Measures everything as one line: a newline does not break it, and trailing spaces count.
float MeasureText(GlyphAtlas& atlas, std::string_view utf8) {
    std::vector<char32_t> cps;
    DecodeUtf8(utf8, cps);
    float width = 0.0f;
    char32_t prev = 0;
    for (char32_t c : cps) {
        width += Advance(atlas, prev, c);
        prev = c;
    }
    return width;
}

}  // namespace kiln
