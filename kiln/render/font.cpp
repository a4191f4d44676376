/*
 * Turns characters into textured glyphs: UTF-8 text becomes code points, a font hands out one
 * atlas per pixel size, and the atlas rasterizes a character on first request and packs it into
 * its texture. A font opens its file only when an atlas is asked for, through the process-wide
 * backend, which must be set by then. The default fonts are process-wide too. An atlas that fills
 * up empties itself and raises its generation, so glyph rectangles and references taken earlier no
 * longer hold.
 */
#include "kiln/render/font.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

#include "kiln/services/files.h"
#include "kiln/services/log.h"

namespace kiln {

// GlyphAtlas ---------------------------------------------------------------

GlyphAtlas::GlyphAtlas(std::unique_ptr<FontFace> face, int pixelSize, std::string name)
    : face_(std::move(face)), pixelSize_(pixelSize), metrics_(face_->metrics()) {
    // Twice the pixel size rounded up to a power of two, kept within the two limits: 100 gives
    // 200, then 256. The width chosen here is final, since Pack only ever adds height.
    const int side = std::min(
        kMaxSize, std::max(kInitialSize,
                           static_cast<int>(std::bit_ceil(static_cast<unsigned>(pixelSize) * 2u))));
    // Empty texels are white with zero alpha, so bilinear filtering at a glyph's edge blends alpha
    // and leaves the colour white.
    texture_ = Texture::Create(side, side, std::move(name), Color32{255, 255, 255, 0});
    texture_->filterMode = FilterMode::Bilinear;
}

float GlyphAtlas::Kerning(char32_t left, char32_t right) {
    return face_->Kerning(left, right);
}

// Fills the current shelf from left to right and opens a new one above it when the row is full.
// With a width of 256 and shelfX_ at 240, a glyph 20 wide needs 261 and moves up. False means no
// room even at full height; the shelf position may have moved by then.
bool GlyphAtlas::Pack(int w, int h, IntRect& out) {
    // Shelves from the bottom up, a pixel of air around every glyph so that
    // filtering never reaches a neighbour.
    if (w + 2 > texture_->width()) return false;
    for (;;) {
        if (shelfX_ + w + 1 > texture_->width()) {
            shelfX_ = 1;
            shelfY_ += shelfHeight_ + 1;
            shelfHeight_ = 0;
        }
        if (shelfY_ + h + 1 <= texture_->height() && w + 2 <= texture_->width()) {
            out = {shelfX_, shelfY_, w, h};
            shelfX_ += w + 1;
            shelfHeight_ = std::max(shelfHeight_, h);
            return true;
        }
        if (texture_->height() < kMaxSize) {
            // Growing upwards keeps every packed glyph where it is.
            texture_->Resize(texture_->width(), texture_->height() * 2, Color32{255, 255, 255, 0});
            // The shelf position stands where the failed try left it, so the next pass places the
            // glyph there once the height suffices.
            continue;
        }
        return false;
    }
}

const GlyphAtlas::Glyph& GlyphAtlas::Insert(char32_t codepoint, const GlyphBitmap& bitmap) {
    Glyph g;
    g.advance = bitmap.advance;
    g.bearingX = bitmap.bearingX;
    // From the bitmap's top edge to its bottom edge, since y runs upwards in the texture.
    g.bearingY = bitmap.bearingY - static_cast<float>(bitmap.height);
    const int w = std::clamp(bitmap.width, 0, kMaxSize - 2);
    const int h = std::clamp(bitmap.height, 0, kMaxSize - 2);
    // A glyph without pixels, such as a space, skips packing and is stored with its advance and an
    // empty rectangle.
    if (w > 0 && h > 0 &&
        bitmap.alpha.size() >= static_cast<std::size_t>(bitmap.width) * bitmap.height) {
        IntRect r;
        if (!Pack(w, h, r)) {
            // Full at the largest size: start over; callers see the new generation.
            glyphs_.clear();
            texture_->Fill(Color32{255, 255, 255, 0});
            shelfX_ = shelfY_ = 1;
            shelfHeight_ = 0;
            // Whoever keeps texture coordinates from this atlas must compare generations and fetch
            // its glyphs again. The substitutes stay, as they depend on the face alone.
            ++generation_;
            if (!Pack(w, h, r)) return glyphs_[codepoint] = g;
        }
        for (int y = 0; y < h; ++y) {
            const std::uint8_t* src =
                bitmap.alpha.data() + static_cast<std::size_t>(y) * bitmap.width;
            // Bitmap rows run top down and texture rows bottom up: with r.y = 1 and h = 10, row 0
            // lands in texture row 10 and row 9 in row 1. The source stride is the full bitmap
            // width because w may have been clamped.
            Color32* dst = texture_->row(r.y + h - 1 - y) + r.x;
            for (int x = 0; x < w; ++x) dst[x] = {255, 255, 255, src[x]};
        }
        texture_->Apply();
        g.rect = r;
    }
    return glyphs_[codepoint] = g;
}

// The reference holds only until the atlas starts over, which a later call for a new character can
// cause.
const GlyphAtlas::Glyph& GlyphAtlas::Get(char32_t codepoint) {
    if (auto it = glyphs_.find(codepoint); it != glyphs_.end()) return it->second;
    char32_t use = codepoint;
    if (auto s = substitutes_.find(codepoint); s != substitutes_.end()) {
        use = s->second;
    } else if (!face_->HasGlyph(codepoint)) {
        // Falls back to the replacement character, then the question mark, then 0 for no glyph at
        // all.
        use = face_->HasGlyph(0xFFFD) ? 0xFFFD : (face_->HasGlyph('?') ? U'?' : 0);
        substitutes_[codepoint] = use;
    }
    scratch_ = {};
    if (use == 0 || !face_->RenderGlyph(use, scratch_)) {
        // Discards whatever a failed render left behind; the character becomes a blank half the
        // pixel size wide, 16 at size 32.
        scratch_ = {};
        scratch_.advance = static_cast<float>(pixelSize_) * 0.5f;
    }
    // Stored under the requested code point, not the substitute, so the next request is found at
    // once.
    return Insert(codepoint, scratch_);
}

// Font ---------------------------------------------------------------------

namespace {

FontBackend* g_backend = nullptr;

struct DefaultFonts {
    std::shared_ptr<Font> regular;
    std::shared_ptr<Font> bold;
    bool regularTried = false;
    bool boldTried = false;
};

DefaultFonts& Defaults() {
    static DefaultFonts d;
    return d;
}

std::shared_ptr<Font> FindDefault(std::shared_ptr<Font>& slot, bool& tried, const char* file,
                                  const char* name) {
    if (slot || tried) return slot;
    // Set before the search, so a missing file is searched for and logged once, until Reset.
    tried = true;
    auto path = Fonts::FindFontFile(file);
    if (!path) {
        Log::Error("{}", path.error().Describe());
        return nullptr;
    }
    slot = Font::Create(name, *path);
    return slot;
}

}  // namespace

std::shared_ptr<Font> Font::Create(std::string name, std::filesystem::path file) {
    auto f = std::make_shared<Font>();
    f->SetName(std::move(name));
    f->file_ = std::move(file);
    return f;
}

GlyphAtlas* Font::Atlas(int pixelSize) {
    // Sizes outside the range share the atlas at its end: 300 and 256 give the same one.
    pixelSize = std::clamp(pixelSize, 4, 256);
    if (auto it = atlases_.find(pixelSize); it != atlases_.end()) return it->second.get();
    // One failure blocks every size not made yet, without further attempts or log lines; atlases
    // made earlier are still returned above.
    if (failed_) return nullptr;
    FontBackend* backend = Fonts::backend();
    if (!backend) {
        failed_ = true;
        Log::Error("font '{}': no font backend is installed, texts are not drawn", name());
        return nullptr;
    }
    auto face = backend->Open(file_, pixelSize);
    if (!face) {
        failed_ = true;
        Log::Error("font '{}': cannot open {}: {}", name(), file_.string(),
                   face.error().Describe());
        return nullptr;
    }
    auto atlas = std::make_unique<GlyphAtlas>(std::move(*face), pixelSize,
                                              name() + "@" + std::to_string(pixelSize));
    // The map owns the atlas through a pointer, so this address stays good as more sizes are
    // added.
    GlyphAtlas* raw = atlas.get();
    atlases_[pixelSize] = std::move(atlas);
    return raw;
}

// Fonts --------------------------------------------------------------------

void Fonts::SetBackend(FontBackend* backend) {
    // Kept as a bare pointer: the caller owns the backend and must keep it alive while fonts may
    // still open files.
    g_backend = backend;
}
FontBackend* Fonts::backend() {
    return g_backend;
}

Expected<std::filesystem::path> Fonts::FindFontFile(std::string_view fileName) {
    if (!Files::IsPlainName(fileName)) {
        return Unexpected{
            "", "font file name '" + std::string(fileName) + "' must be a plain file name"};
    }
    std::vector<std::filesystem::path> folders;
    const auto content = Files::Get().ContentFolder();
    // Searched first, so a font shipped with the content wins over a system font of the same file
    // name.
    if (!content.empty()) folders.push_back(content / "fonts");
    for (const char* f :
         {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu", "/usr/share/fonts/TTF",
          "/usr/share/fonts/truetype", "/usr/local/share/fonts"}) {
        folders.emplace_back(f);
    }
    for (const auto& folder : folders) {
        auto p = folder / std::string(fileName);
        if (Files::FileExists(p)) return p;
    }
    std::string error = "font file " + std::string(fileName) + " not found; looked in:";
    for (const auto& folder : folders) error += " " + folder.string();
    error += " (on Debian, install the package fonts-dejavu-core)";
    return Unexpected{"", std::move(error)};
}

std::shared_ptr<Font> Fonts::Default() {
    auto& d = Defaults();
    return FindDefault(d.regular, d.regularTried, "DejaVuSans.ttf", "DejaVuSans");
}

std::shared_ptr<Font> Fonts::DefaultBold() {
    auto& d = Defaults();
    return FindDefault(d.bold, d.boldTried, "DejaVuSans-Bold.ttf", "DejaVuSans-Bold");
}

int Fonts::AddAssetProvider(AssetDatabase& database) {
    return database.AddProvider(
        [](std::string_view name, std::type_index type) -> std::shared_ptr<Asset> {
            if (type != std::type_index(typeid(Font))) return nullptr;
            // The default names resolve to the shared instances; any other name makes a new Font
            // on each call.
            if (name == "DejaVuSans") return Default();
            if (name == "DejaVuSans-Bold") return DefaultBold();
            if (!Files::IsPlainName(name)) return nullptr;
            auto path = FindFontFile(std::string(name) + ".ttf");
            if (!path) return nullptr;
            return Font::Create(std::string(name), *path);
        });
}

void Fonts::Reset() {
    // Clears the tried flags too, so the next request searches again. Fonts still held elsewhere
    // live on.
    Defaults() = {};
}

// UTF-8 --------------------------------------------------------------------

void DecodeUtf8(std::string_view text, std::vector<char32_t>& out) {
    out.clear();
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        int extra = 0;
        char32_t cp = 0;
        // The smallest value that needs this length; anything below is an overlong form, such as
        // C0 80 for 0.
        char32_t minimum = 0;
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
            minimum = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
            minimum = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
            minimum = 0x10000;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        bool ok = true;
        for (int k = 0; k < extra; ++k, ++j) {
            if (j >= n || (s[j] & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (s[j] & 0x3F);
        }
        if (!ok || cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            // A complete but forbidden sequence is skipped whole; a broken one only up to the byte
            // that broke it, which may start the next character.
            i = ok ? j : std::max(j, i + 1);
            continue;
        }
        out.push_back(cp);
        i = j;
    }
}

}  // namespace kiln
