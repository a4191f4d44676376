#pragma once
// Fonts for world texts and, later, the UI: one glyph code for both.
//
// A FontBackend (SDL2_ttf, in kiln/backend) opens a font file at a pixel
// size as a FontFace, which gives metrics, per-glyph bitmaps and kerning. A
// GlyphAtlas packs the glyphs of one face into an atlas texture as they are
// first needed. A Font asset names a font file and keeps one atlas per pixel
// size. Layout of strings into quads is in text_layout.h.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "kiln/data/asset.h"
#include "kiln/render/texture.h"
#include "kiln/services/expected.h"

namespace kiln {

// In pixels of the face's size; y up from the baseline.
struct FontFaceMetrics {
    float ascent = 0.0f;      // baseline to the top of the tallest glyphs
    float descent = 0.0f;     // baseline down to the lowest (positive)
    float lineHeight = 0.0f;  // baseline to baseline
};

struct GlyphBitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> alpha;  // coverage, rows from the top
    float bearingX = 0.0f;            // pen position to the bitmap's left edge
    float bearingY = 0.0f;            // baseline up to the bitmap's top edge
    float advance = 0.0f;             // pen movement after the glyph
};

class FontFace {
public:
    virtual ~FontFace() = default;
    virtual FontFaceMetrics metrics() const = 0;
    // False when the face has no such glyph; `out` is then left empty.
    virtual bool HasGlyph(char32_t codepoint) const = 0;
    // A glyph without ink (a space) has an empty bitmap and an advance.
    virtual bool RenderGlyph(char32_t codepoint, GlyphBitmap& out) = 0;
    virtual float Kerning(char32_t left, char32_t right) = 0;
};

class FontBackend {
public:
    virtual ~FontBackend() = default;
    virtual Expected<std::unique_ptr<FontFace>> Open(const std::filesystem::path& file,
                                                     int pixelSize) = 0;
};

class GlyphAtlas {
public:
    struct Glyph {
        IntRect rect;           // in the atlas texture; empty for glyphs without ink
        float bearingX = 0.0f;  // pen to the rect's left edge
        float bearingY = 0.0f;  // baseline to the rect's bottom edge
        float advance = 0.0f;
    };

    static constexpr int kInitialSize = 256;
    static constexpr int kMaxSize = 2048;

    GlyphAtlas(std::unique_ptr<FontFace> face, int pixelSize, std::string name);

    // Renders and packs the glyph on first use. A code point the face lacks
    // becomes U+FFFD, or '?', or a blank of half an em.
    const Glyph& Get(char32_t codepoint);
    float Kerning(char32_t left, char32_t right);
    const FontFaceMetrics& metrics() const { return metrics_; }
    int pixelSize() const { return pixelSize_; }
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    // Bumped when the atlas was cleared to make room: glyph rects taken
    // before are void.
    std::uint32_t generation() const { return generation_; }

private:
    bool Pack(int w, int h, IntRect& out);
    const Glyph& Insert(char32_t codepoint, const GlyphBitmap& bitmap);

    std::unique_ptr<FontFace> face_;
    int pixelSize_;
    FontFaceMetrics metrics_;
    std::shared_ptr<Texture> texture_;
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::unordered_map<char32_t, char32_t> substitutes_;
    GlyphBitmap scratch_;
    int shelfX_ = 1;
    int shelfY_ = 1;
    int shelfHeight_ = 0;
    std::uint32_t generation_ = 0;
};

class Font final : public Asset {
public:
    static std::shared_ptr<Font> Create(std::string name, std::filesystem::path file);

    const std::filesystem::path& file() const { return file_; }
    // The glyphs at a pixel size (clamped to [4, 256]), opened on first use;
    // null when there is no backend or the file cannot be opened (logged once).
    GlyphAtlas* Atlas(int pixelSize);

private:
    std::filesystem::path file_;
    std::map<int, std::unique_ptr<GlyphAtlas>> atlases_;
    bool failed_ = false;
};

class Fonts {
public:
    static void SetBackend(FontBackend* backend);
    static FontBackend* backend();

    // Finds a font file by name in the content folder's "fonts", then in the
    // system's font folders. Refused with a message naming the places looked
    // in (and the Debian package) when it is nowhere.
    static Expected<std::filesystem::path> FindFontFile(std::string_view fileName);

    // DejaVu Sans and DejaVu Sans Bold (fonts-dejavu-core), found on first
    // use; null, with an error logged once, when missing.
    static std::shared_ptr<Font> Default();
    static std::shared_ptr<Font> DefaultBold();

    // Lets documents name the fonts above ("DejaVuSans", "DejaVuSans-Bold")
    // and any other font file found by FindFontFile, by its name without
    // ".ttf". Returns the provider id.
    static int AddAssetProvider(AssetDatabase& database);

    // Forgets the default fonts (tests that swap backends).
    static void Reset();
};

// Code points of UTF-8 text; a malformed sequence becomes U+FFFD.
void DecodeUtf8(std::string_view text, std::vector<char32_t>& out);

}  // namespace kiln
