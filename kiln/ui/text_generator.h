#pragma once
// Lays out UI text inside a rectangle: the engine behind Text, and usable on
// its own to measure strings (preferred sizes, hint bubbles, link boxes).
//
// Units. Settings and results are in the rect's LOCAL UNITS, relative to
// the pivot of the generation extents (the origin is the point `pivot` of the
// rectangle of size `generationExtents`), y up. `scaleFactor` is target
// pixels per local unit (the canvas scale): glyphs are rasterised at
// fontSize * scaleFactor pixels so they stay sharp, and line starts and
// baselines are snapped to whole pixels of that size.
//
// Characters are the code points of the UTF-8 string. The generator gives
// exactly one quad per character, in string order: spaces, line breaks,
// colour-tag characters (see rich_text.h) and characters of lines cut off by
// vertical truncation get a zero-size quad at their pen position, so the
// quad of character i is always quads()[i].
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kiln/core/math.h"
#include "kiln/render/draw_list.h"
#include "kiln/render/font.h"
#include "kiln/render/text_layout.h"
#include "kiln/ui/rich_text.h"

namespace kiln {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

// The face of a font for a style: "<name>-Bold", "-Oblique" or
// "-BoldOblique" beside the font's file (DejaVu's naming), found once and
// kept; the font itself when there is no such file. Null font: the default.
std::shared_ptr<Font> StyledFont(const std::shared_ptr<Font>& font, FontStyle style);

struct TextGenerationSettings {
    std::shared_ptr<Font> font;  // null: Fonts::Default()
    int fontSize = 14;           // local units per em
    FontStyle fontStyle = FontStyle::Normal;
    Color color = Color::White();
    float lineSpacing = 1.0f;  // times the font's line height
    bool richText = true;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    Vec2 generationExtents;     // the rect's size
    Vec2 pivot = {0.5f, 0.5f};  // where the origin lies in the rect
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    float scaleFactor = 1.0f;  // target pixels per local unit

    bool operator==(const TextGenerationSettings&) const = default;
};

struct TextLine {
    int startCharIdx = 0;  // the first character of the line
    float height = 0.0f;   // line step
    float topY = 0.0f;     // top of the line's box
};

struct TextCharInfo {
    Vec2 cursorPos;          // the pen on the baseline before the character
    float charWidth = 0.0f;  // its advance (0 for markup and line breaks)
};

// Four vertices counter-clockwise from the bottom left, in local units,
// with atlas texture coordinates and the character's colour.
struct TextQuad {
    DrawVertex v[4];
    bool empty() const { return v[0].position == v[2].position; }
};

class TextGenerator {
public:
    // Lays the text out, or does nothing when neither the text nor the
    // settings changed and the font's atlas still holds the glyphs. False
    // when the font cannot be opened (there are then no quads).
    bool Populate(std::string_view text, const TextGenerationSettings& settings);
    // The width of the widest line when lines break only at '\n', and the
    // height of the lines wrapped at the extents' width (or only at '\n'
    // when horizontal overflow is on); best fit is ignored.
    float GetPreferredWidth(std::string_view text, const TextGenerationSettings& settings);
    float GetPreferredHeight(std::string_view text, const TextGenerationSettings& settings);
    // Forgets the cached layout and sizes, so the next calls run in full.
    void Invalidate() {
        valid_ = false;
        width_.valid = height_.valid = false;
    }
    // Whether the atlas was cleared or grew since the last Populate, which
    // leaves the quads' texture coordinates void.
    bool AtlasMoved() const;

    std::vector<TextQuad>& quads() { return quads_; }
    const std::vector<TextQuad>& quads() const { return quads_; }
    const std::vector<TextLine>& lines() const { return lines_; }
    const std::vector<TextCharInfo>& characters() const { return chars_; }
    int characterCount() const { return static_cast<int>(chars_.size()); }
    // Characters before the first one cut off by vertical truncation.
    int characterCountVisible() const { return visibleChars_; }
    // The size used: fontSize, or the one best fit chose.
    int fontSizeUsedForBestFit() const { return fontSizeUsed_; }
    // The block of visible lines (line boxes, not ink).
    Rect rectExtents() const { return extents_; }
    // The atlas the quads' texture coordinates refer to; null before the
    // first successful Populate.
    const Texture* texture() const;
    GlyphAtlas* atlas() const { return atlas_; }

private:
    // Below 0 when the font cannot be opened.
    float MeasureWidth(std::string_view text, const TextGenerationSettings& settings);
    float MeasureHeight(std::string_view text, const TextGenerationSettings& settings);

    struct Measure {
        bool valid = false;
        std::string text;
        TextGenerationSettings settings;
        float value = 0.0f;
    };
    Measure width_;
    Measure height_;

    std::vector<TextQuad> quads_;
    std::vector<TextLine> lines_;
    std::vector<TextCharInfo> chars_;
    int visibleChars_ = 0;
    int fontSizeUsed_ = 0;
    Rect extents_;
    GlyphAtlas* atlas_ = nullptr;
    std::uint32_t generation_ = 0;
    int textureWidth_ = 0;
    int textureHeight_ = 0;

    std::string text_;
    TextGenerationSettings settings_;
    bool valid_ = false;
};

// Font metrics at a size, in pixels of that size: ask for the glyphs of a
// string first (they are rendered and packed into the size's atlas at once,
// so no later request moves them), then read each character's advance.
class FontMetrics {
public:
    struct CharacterInfo {
        char32_t codepoint = 0;
        float advance = 0.0f;
        Rect glyph;  // the ink relative to the pen on the baseline
        IntRect atlasRect;
    };

    // False when the font cannot be opened.
    static bool RequestCharacters(const std::shared_ptr<Font>& font, std::string_view utf8,
                                  int size, FontStyle style = FontStyle::Normal);
    // False when the font cannot be opened.
    static bool GetCharacterInfo(const std::shared_ptr<Font>& font, char32_t codepoint, int size,
                                 FontStyle style, CharacterInfo& out);
    static FontFaceMetrics FaceMetrics(const std::shared_ptr<Font>& font, int size,
                                       FontStyle style = FontStyle::Normal);
};

}  // namespace kiln
