#pragma once
// A font for the UI's unit tests, which run without SDL2_ttf: boxes that
// scale with the pixel size P. Every glyph advances 5/8 P and has an ink box
// of P/2 x 3/4 P standing on the baseline, 1/16 P right of the pen; the
// space has no ink. Ascent P, descent P/4, line height 3/2 P. At P = 16
// that is an advance of 10, a box of 8 x 12 and lines 24 apart.
#include <memory>
#include <string>

#include "kiln/render/font.h"

namespace kiln::testing {

class BoxFace final : public FontFace {
public:
    explicit BoxFace(int pixelSize) : p_(static_cast<float>(pixelSize)) {}
    FontFaceMetrics metrics() const override { return {p_, p_ / 4.0f, p_ * 1.5f}; }
    bool HasGlyph(char32_t c) const override { return c < 0x3000; }
    bool RenderGlyph(char32_t c, GlyphBitmap& out) override {
        out.advance = p_ * 0.625f;
        if (c == U' ' || c == U'\n') return true;
        out.width = static_cast<int>(p_ / 2.0f);
        out.height = static_cast<int>(p_ * 0.75f);
        out.alpha.assign(static_cast<std::size_t>(out.width) * out.height, 200);
        out.bearingX = p_ / 16.0f;
        out.bearingY = static_cast<float>(out.height);
        return true;
    }
    float Kerning(char32_t, char32_t) override { return 0.0f; }

private:
    float p_;
};

class BoxFontBackend final : public FontBackend {
public:
    Expected<std::unique_ptr<FontFace>> Open(const std::filesystem::path&, int pixelSize) override {
        ++opened;
        return std::unique_ptr<FontFace>(std::make_unique<BoxFace>(pixelSize));
    }
    int opened = 0;
};

// Installs the box backend for a test's lifetime; font() is a font on it.
class BoxFontScope {
public:
    BoxFontScope() : font_(Font::Create("box", "box.ttf")) {
        Fonts::Reset();
        Fonts::SetBackend(&backend_);
    }
    ~BoxFontScope() {
        Fonts::SetBackend(nullptr);
        Fonts::Reset();
    }
    BoxFontScope(const BoxFontScope&) = delete;
    BoxFontScope& operator=(const BoxFontScope&) = delete;
    const std::shared_ptr<Font>& font() const { return font_; }
    BoxFontBackend& backend() { return backend_; }

private:
    BoxFontBackend backend_;
    std::shared_ptr<Font> font_;
};

}  // namespace kiln::testing
