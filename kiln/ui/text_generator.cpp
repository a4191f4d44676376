#include "kiln/ui/text_generator.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "kiln/services/files.h"

namespace kiln {

// Styled fonts ---------------------------------------------------------------

namespace {

const char* StyleSuffix(FontStyle style) {
    switch (style) {
        case FontStyle::Bold:
            return "-Bold";
        case FontStyle::Italic:
            return "-Oblique";
        case FontStyle::BoldAndItalic:
            return "-BoldOblique";
        case FontStyle::Normal:
            break;
    }
    return "";
}

}  // namespace

std::shared_ptr<Font> StyledFont(const std::shared_ptr<Font>& font, FontStyle style) {
    std::shared_ptr<Font> base = font ? font : Fonts::Default();
    if (!base || style == FontStyle::Normal) return base;
    // Keyed by the base font's file; a face that is not there maps to null
    // so the file system is asked once.
    static std::map<std::pair<std::string, FontStyle>, std::shared_ptr<Font>> cache;
    const auto key = std::make_pair(base->file().string(), style);
    auto it = cache.find(key);
    if (it == cache.end()) {
        std::shared_ptr<Font> styled;
        const std::string stem = base->file().stem().string();
        const auto sibling = base->file().parent_path() / (stem + StyleSuffix(style) + ".ttf");
        if (!base->file().empty() && Files::FileExists(sibling)) {
            styled = Font::Create(base->name() + StyleSuffix(style), sibling);
        } else if (style == FontStyle::BoldAndItalic) {
            styled = StyledFont(base, FontStyle::Bold);
            if (styled == base) styled = nullptr;
        }
        it = cache.emplace(key, std::move(styled)).first;
    }
    return it->second ? it->second : base;
}

// Layout ---------------------------------------------------------------------

namespace {

struct Line {
    std::size_t begin;  // first character
    std::size_t end;    // one past the last character drawn
    std::size_t next;   // where the next line begins
    float width;        // atlas pixels
};

struct Breaks {
    std::vector<Line> lines;
    float maxWidth = 0.0f;
    bool brokeInsideWord = false;
};

// Slack for widths that went through a unit conversion and back, so that a
// text sized to its own preferred width does not wrap.
constexpr float kWrapSlack = 0.01f;

// Breaks lines at '\n' and, with a wrap width, at the last space that fits
// (or inside a word that is wider than the line). Markup takes no room. A
// space at which a line wraps hangs past its end.
void BreakLines(GlyphAtlas& atlas, const std::vector<RichChar>& chars, float wrap, Breaks& out) {
    out.lines.clear();
    out.maxWidth = 0.0f;
    out.brokeInsideWord = false;
    std::size_t begin = 0;
    float width = 0.0f;
    int inkOnLine = 0;  // characters (not markup) on the line so far
    std::size_t lastSpace = std::string::npos;
    float widthAtSpace = 0.0f;
    char32_t prev = 0;
    auto push = [&](std::size_t end, std::size_t next, float w) {
        out.lines.push_back({begin, end, next, w});
        out.maxWidth = std::max(out.maxWidth, w);
        begin = next;
    };
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (chars[i].markup) continue;
        const char32_t c = chars[i].codepoint;
        if (c == U'\n') {
            push(i, i + 1, width);
            width = 0.0f;
            inkOnLine = 0;
            lastSpace = std::string::npos;
            prev = 0;
            continue;
        }
        float a = atlas.Get(c).advance;
        if (prev != 0) a += atlas.Kerning(prev, c);
        if (wrap > 0.0f && c != U' ' && inkOnLine > 0 && width + a > wrap + kWrapSlack) {
            if (lastSpace != std::string::npos) {
                push(lastSpace, lastSpace + 1, widthAtSpace);
            } else {
                out.brokeInsideWord = true;
                push(i, i, width);
            }
            // Measure again what moved to the new line, then this character.
            width = 0.0f;
            inkOnLine = 0;
            prev = 0;
            lastSpace = std::string::npos;
            for (std::size_t k = begin; k < i; ++k) {
                if (chars[k].markup) continue;
                float ak = atlas.Get(chars[k].codepoint).advance;
                if (prev != 0) ak += atlas.Kerning(prev, chars[k].codepoint);
                width += ak;
                prev = chars[k].codepoint;
                ++inkOnLine;
            }
            a = atlas.Get(c).advance;
            if (prev != 0) a += atlas.Kerning(prev, c);
            if (inkOnLine > 0 && width + a > wrap + kWrapSlack) {
                // Even the carried-over part and this character do not fit:
                // the carried part becomes a line of its own.
                out.brokeInsideWord = true;
                push(i, i, width);
                width = 0.0f;
                inkOnLine = 0;
                prev = 0;
                a = atlas.Get(c).advance;
            }
        }
        if (c == U' ') {
            lastSpace = i;
            widthAtSpace = width;
        }
        width += a;
        prev = c;
        ++inkOnLine;
    }
    out.lines.push_back({begin, chars.size(), chars.size(), width});
    out.maxWidth = std::max(out.maxWidth, width);
}

struct Metrics {
    float ascent;
    float descent;
    float step;
    float BlockHeight(std::size_t lines) const {
        return lines == 0 ? 0.0f : ascent + descent + step * static_cast<float>(lines - 1);
    }
};

Metrics MetricsOf(const GlyphAtlas& atlas, float lineSpacing) {
    const FontFaceMetrics& m = atlas.metrics();
    return {m.ascent, m.descent, m.lineHeight * lineSpacing};
}

// Atlas pixels for a font size in local units.
int PixelSizeFor(int fontSize, float scaleFactor) {
    const float scale = scaleFactor > 0.0f ? scaleFactor : 1.0f;
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * scale)));
}

}  // namespace

bool TextGenerator::Populate(std::string_view text, const TextGenerationSettings& s) {
    std::shared_ptr<Font> font = StyledFont(s.font, s.fontStyle);
    if (valid_ && atlas_ && text == text_ && s == settings_ && !AtlasMoved()) return true;
    valid_ = false;
    quads_.clear();
    lines_.clear();
    chars_.clear();
    visibleChars_ = 0;
    extents_ = {};
    atlas_ = nullptr;
    if (!font) return false;

    thread_local std::vector<RichChar> rich;
    thread_local Breaks breaks;
    ParseRichText(text, s.richText, rich);
    const float scale = s.scaleFactor > 0.0f ? s.scaleFactor : 1.0f;
    const bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap;

    // Best fit: the largest size in [min, max] at which the text fits the
    // rect without breaking inside a word.
    int size = s.fontSize;
    if (s.resizeTextForBestFit) {
        const int lo = std::max(1, std::min(s.resizeTextMinSize, s.resizeTextMaxSize));
        const int hi = std::max(lo, s.resizeTextMaxSize);
        auto fits = [&](int candidate) {
            GlyphAtlas* a = font->Atlas(PixelSizeFor(candidate, scale));
            if (!a) return false;
            for (const RichChar& c : rich) {
                if (!c.markup) a->Get(c.codepoint);
            }
            // Atlas pixels per local unit at this size (differs from the
            // scale when the atlas clamped the pixel size).
            const float ppu = static_cast<float>(a->pixelSize()) / static_cast<float>(candidate);
            const float w = s.generationExtents.x * ppu;
            const float h = s.generationExtents.y * ppu;
            BreakLines(*a, rich, wrap ? std::max(w, kWrapSlack) : 0.0f, breaks);
            if (breaks.brokeInsideWord) return false;
            if (!wrap && breaks.maxWidth > w + kWrapSlack) return false;
            return MetricsOf(*a, s.lineSpacing).BlockHeight(breaks.lines.size()) <= h + 0.5f;
        };
        int best = lo;
        if (fits(hi)) {
            best = hi;
        } else {
            int a = lo, b = hi - 1;  // the answer lies in [lo, hi - 1]
            while (a <= b) {
                const int mid = a + (b - a) / 2;
                if (fits(mid)) {
                    best = mid;
                    a = mid + 1;
                } else {
                    b = mid - 1;
                }
            }
        }
        size = best;
    }
    size = std::max(1, size);
    fontSizeUsed_ = size;

    GlyphAtlas* atlas = font->Atlas(PixelSizeFor(size, scale));
    if (!atlas) return false;
    // Every glyph is packed before any rect is read, so that a clearing of
    // the atlas during this layout cannot leave stale rects behind.
    for (const RichChar& c : rich) {
        if (!c.markup) atlas->Get(c.codepoint);
    }
    const float ppu = static_cast<float>(atlas->pixelSize()) / static_cast<float>(size);
    const float k = 1.0f / ppu;  // local units per atlas pixel
    const float rectW = s.generationExtents.x * ppu;
    const float rectH = s.generationExtents.y * ppu;
    BreakLines(*atlas, rich, wrap ? std::max(rectW, kWrapSlack) : 0.0f, breaks);
    const Metrics m = MetricsOf(*atlas, s.lineSpacing);

    std::size_t shown = breaks.lines.size();
    if (s.verticalOverflow == VerticalWrapMode::Truncate) {
        while (shown > 0 && m.BlockHeight(shown) > rectH + 0.5f) --shown;
    }
    const float blockH = m.BlockHeight(shown);

    const int anchor = static_cast<int>(s.alignment);
    const int column = anchor % 3;  // left, centre, right
    const int row = anchor / 3;     // upper, middle, lower
    const float rectLeft = -s.pivot.x * rectW;
    const float rectBottom = -s.pivot.y * rectH;
    const float blockTop = row == 0   ? rectH
                           : row == 1 ? (rectH + blockH) * 0.5f
                                      : blockH;  // from the rect's bottom
    auto lineLeft = [&](float width) {
        const float room = rectW - width;
        return column == 0 ? 0.0f : (column == 1 ? room * 0.5f : room);
    };

    const Texture& tex = *atlas->texture();
    const float invW = 1.0f / static_cast<float>(tex.width());
    const float invH = 1.0f / static_cast<float>(tex.height());
    const Color32 base = Color32::From(s.color);
    quads_.resize(rich.size());
    chars_.resize(rich.size());
    lines_.reserve(shown);

    auto place = [&](std::size_t i, Vec2 pen, float advance, const GlyphAtlas::Glyph* g) {
        Color32 color = base;
        if (rich[i].colored) {
            color = rich[i].color;
            color.a = static_cast<std::uint8_t>((rich[i].color.a * base.a + 127) / 255);
        }
        chars_[i] = {pen * k, advance * k};
        TextQuad& q = quads_[i];
        if (!g || g->rect.empty()) {
            for (DrawVertex& v : q.v) v = {pen * k, color, {}};
            return;
        }
        const float x0 = pen.x + g->bearingX, y0 = pen.y + g->bearingY;
        const float x1 = x0 + static_cast<float>(g->rect.width);
        const float y1 = y0 + static_cast<float>(g->rect.height);
        const float u0 = static_cast<float>(g->rect.x) * invW;
        const float v0 = static_cast<float>(g->rect.y) * invH;
        const float u1 = static_cast<float>(g->rect.xMax()) * invW;
        const float v1 = static_cast<float>(g->rect.yMax()) * invH;
        q.v[0] = {Vec2{x0, y0} * k, color, {u0, v0}};
        q.v[1] = {Vec2{x1, y0} * k, color, {u1, v0}};
        q.v[2] = {Vec2{x1, y1} * k, color, {u1, v1}};
        q.v[3] = {Vec2{x0, y1} * k, color, {u0, v1}};
    };

    // Baselines and line starts on whole pixels from the rect's corner.
    float baseline = rectBottom + std::round(blockTop - m.ascent);
    float left = 0.0f;
    float right = 0.0f;
    for (std::size_t li = 0; li < breaks.lines.size(); ++li) {
        const Line& line = breaks.lines[li];
        const bool visible = li < shown;
        const float x = rectLeft + std::round(lineLeft(line.width));
        if (visible) {
            lines_.push_back({static_cast<int>(line.begin), m.step * k, (baseline + m.ascent) * k});
            left = li == 0 ? x : std::min(left, x);
            right = li == 0 ? x + line.width : std::max(right, x + line.width);
        }
        float pen = x;
        char32_t prev = 0;
        for (std::size_t i = line.begin; i < line.next; ++i) {
            const RichChar& c = rich[i];
            if (c.markup || i >= line.end) {
                place(i, {pen, baseline}, 0.0f, nullptr);
                continue;
            }
            if (prev != 0) pen += atlas->Kerning(prev, c.codepoint);
            const GlyphAtlas::Glyph& g = atlas->Get(c.codepoint);
            place(i, {pen, baseline}, g.advance, visible ? &g : nullptr);
            pen += g.advance;
            prev = c.codepoint;
        }
        if (visible) visibleChars_ = static_cast<int>(line.next);
        baseline -= m.step;
    }
    const float top = rectBottom + std::round(blockTop - m.ascent) + m.ascent;
    extents_ = {left * k, (top - blockH) * k, (right - left) * k, blockH * k};
    if (shown == 0) extents_ = {};

    atlas_ = atlas;
    generation_ = atlas->generation();
    textureWidth_ = tex.width();
    textureHeight_ = tex.height();
    text_.assign(text);
    settings_ = s;
    valid_ = true;
    return true;
}

float TextGenerator::GetPreferredWidth(std::string_view text, const TextGenerationSettings& s) {
    // Layout asks every pass; the answer only changes with its inputs.
    if (width_.valid && width_.text == text && width_.settings == s) return width_.value;
    const float w = MeasureWidth(text, s);
    if (w < 0.0f) return 0.0f;  // no font (yet): ask again next time
    width_ = {true, std::string(text), s, w};
    return w;
}

float TextGenerator::GetPreferredHeight(std::string_view text, const TextGenerationSettings& s) {
    if (height_.valid && height_.text == text && height_.settings == s) return height_.value;
    const float h = MeasureHeight(text, s);
    if (h < 0.0f) return 0.0f;
    height_ = {true, std::string(text), s, h};
    return h;
}

namespace {

// What a measurement reads: the styled font (held, so its atlas stays), its
// atlas at the settings' size, and the text parsed into `rich`. No atlas when
// the font has none at that size (or there is no font).
struct MeasureSetup {
    std::shared_ptr<Font> font;
    GlyphAtlas* atlas = nullptr;
    int size = 1;
};

MeasureSetup SetUpMeasure(std::string_view text, const TextGenerationSettings& s,
                          std::vector<RichChar>& rich) {
    MeasureSetup m;
    m.font = StyledFont(s.font, s.fontStyle);
    if (!m.font) return m;
    m.size = std::max(1, s.fontSize);
    m.atlas = m.font->Atlas(PixelSizeFor(m.size, s.scaleFactor));
    if (m.atlas) ParseRichText(text, s.richText, rich);
    return m;
}

}  // namespace

float TextGenerator::MeasureWidth(std::string_view text, const TextGenerationSettings& s) {
    thread_local std::vector<RichChar> rich;
    thread_local Breaks breaks;
    const MeasureSetup m = SetUpMeasure(text, s, rich);
    if (!m.atlas) return -1.0f;
    BreakLines(*m.atlas, rich, 0.0f, breaks);
    return breaks.maxWidth * static_cast<float>(m.size) / static_cast<float>(m.atlas->pixelSize());
}

float TextGenerator::MeasureHeight(std::string_view text, const TextGenerationSettings& s) {
    thread_local std::vector<RichChar> rich;
    thread_local Breaks breaks;
    const MeasureSetup m = SetUpMeasure(text, s, rich);
    if (!m.atlas) return -1.0f;
    const float ppu = static_cast<float>(m.atlas->pixelSize()) / static_cast<float>(m.size);
    const bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap;
    BreakLines(*m.atlas, rich, wrap ? std::max(s.generationExtents.x * ppu, kWrapSlack) : 0.0f,
               breaks);
    return MetricsOf(*m.atlas, s.lineSpacing).BlockHeight(breaks.lines.size()) / ppu;
}

bool TextGenerator::AtlasMoved() const {
    return atlas_ &&
           (atlas_->generation() != generation_ || atlas_->texture()->width() != textureWidth_ ||
            atlas_->texture()->height() != textureHeight_);
}

const Texture* TextGenerator::texture() const {
    return atlas_ ? atlas_->texture().get() : nullptr;
}

// Font metrics ---------------------------------------------------------------

namespace {

GlyphAtlas* AtlasFor(const std::shared_ptr<Font>& font, int size, FontStyle style) {
    std::shared_ptr<Font> f = StyledFont(font, style);
    return f ? f->Atlas(std::max(1, size)) : nullptr;
}

}  // namespace

bool FontMetrics::RequestCharacters(const std::shared_ptr<Font>& font, std::string_view utf8,
                                    int size, FontStyle style) {
    GlyphAtlas* atlas = AtlasFor(font, size, style);
    if (!atlas) return false;
    thread_local std::vector<char32_t> cps;
    DecodeUtf8(utf8, cps);
    for (char32_t c : cps) atlas->Get(c);
    return true;
}

bool FontMetrics::GetCharacterInfo(const std::shared_ptr<Font>& font, char32_t codepoint, int size,
                                   FontStyle style, CharacterInfo& out) {
    GlyphAtlas* atlas = AtlasFor(font, size, style);
    if (!atlas) return false;
    const GlyphAtlas::Glyph& g = atlas->Get(codepoint);
    out.codepoint = codepoint;
    out.advance = g.advance;
    out.glyph = {g.bearingX, g.bearingY, static_cast<float>(g.rect.width),
                 static_cast<float>(g.rect.height)};
    out.atlasRect = g.rect;
    return true;
}

FontFaceMetrics FontMetrics::FaceMetrics(const std::shared_ptr<Font>& font, int size,
                                         FontStyle style) {
    GlyphAtlas* atlas = AtlasFor(font, size, style);
    return atlas ? atlas->metrics() : FontFaceMetrics{};
}

}  // namespace kiln
