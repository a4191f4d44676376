/*
 * Serves fonts through SDL2_ttf: font files are opened at a pixel size and give metrics, kerning
 * and glyph alpha trimmed to the ink. CreateTtfFontBackend starts the library and returns the
 * backend, whose Open wraps each TTF_Font in a face that owns it. Backend and faces each pair a
 * TTF_Init with a TTF_Quit in their destructor, so they may go in any order.
 */
#include "kiln/backend/ttf_fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

namespace kiln::backend {

namespace {

class TtfFace final : public FontFace {
public:
    // Each face holds a reference on the library (TTF_Init counts), so a
    // face that outlives the backend still closes cleanly.
    explicit TtfFace(TTF_Font* font) : font_(font) {
        TTF_Init();
        metrics_.ascent = static_cast<float>(TTF_FontAscent(font_));
        // SDL2_ttf gives the descent as a negative offset from the baseline, so -5 is stored as 5.
        metrics_.descent = static_cast<float>(-TTF_FontDescent(font_));
        metrics_.lineHeight = static_cast<float>(TTF_FontLineSkip(font_));
    }
    ~TtfFace() override {
        // The font is closed first, because the last TTF_Quit shuts the library down.
        TTF_CloseFont(font_);
        TTF_Quit();
    }

    FontFaceMetrics metrics() const override { return metrics_; }
    bool HasGlyph(char32_t cp) const override { return TTF_GlyphIsProvided32(font_, cp) != 0; }

    // False means the font gave no metrics. A glyph with nothing to draw returns true with its
    // advance, no size and empty alpha.
    bool RenderGlyph(char32_t cp, GlyphBitmap& out) override {
        out = {};
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        if (TTF_GlyphMetrics32(font_, cp, &minx, &maxx, &miny, &maxy, &advance) != 0) return false;
        out.advance = static_cast<float>(advance);
        SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font_, cp, SDL_Color{255, 255, 255, 255});
        if (!rendered) return true;  // no ink (a space): the advance alone
        SDL_Surface* s = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(rendered);
        if (!s) return true;
        SDL_LockSurface(s);
        // The surface is one line high with the baseline `ascent` rows down,
        // and starts at the pen or at the glyph's left edge when that lies
        // left of the pen. Trimmed to the ink below.
        const auto* base = static_cast<const std::uint8_t*>(s->pixels);
        auto alphaAt = [&](int x, int y) {
            return base[static_cast<std::size_t>(y) * s->pitch + x * 4 + 3];
        };
        // Starts as an empty box: the minimums at the far edge, the exclusive maximums at 0, so a
        // surface without ink fails the test after the loop.
        int x0 = s->w, x1 = 0, y0 = s->h, y1 = 0;
        for (int y = 0; y < s->h; ++y) {
            for (int x = 0; x < s->w; ++x) {
                if (alphaAt(x, y) == 0) continue;
                x0 = std::min(x0, x);
                x1 = std::max(x1, x + 1);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y + 1);
            }
        }
        if (x1 > x0 && y1 > y0) {
            out.width = x1 - x0;
            out.height = y1 - y0;
            out.alpha.resize(static_cast<std::size_t>(out.width) * out.height);
            for (int y = 0; y < out.height; ++y) {
                for (int x = 0; x < out.width; ++x) {
                    out.alpha[static_cast<std::size_t>(y) * out.width + x] =
                        alphaAt(x0 + x, y0 + y);
                }
            }
            // With minx -2 the surface starts 2 left of the pen, so ink in column 0 gives -2; with
            // minx 3 it starts at the pen and ink in column 3 gives 3.
            out.bearingX = static_cast<float>(std::min(0, minx) + x0);
            // Height of the top ink row over the baseline: ascent 20 and y0 6 give 14.
            out.bearingY = metrics_.ascent - static_cast<float>(y0);
        }
        SDL_UnlockSurface(s);
        SDL_FreeSurface(s);
        return true;
    }

    float Kerning(char32_t left, char32_t right) override {
        return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(font_, left, right));
    }

private:
    TTF_Font* font_;
    FontFaceMetrics metrics_;
};

class TtfBackend final : public FontBackend {
public:
    ~TtfBackend() override { TTF_Quit(); }

    Expected<std::unique_ptr<FontFace>> Open(const std::filesystem::path& file,
                                             int pixelSize) override {
        TTF_Font* f = TTF_OpenFont(file.string().c_str(), pixelSize);
        if (!f) return Unexpected{"", TTF_GetError()};
        return std::unique_ptr<FontFace>(std::make_unique<TtfFace>(f));
    }
};

}  // namespace

Expected<std::unique_ptr<FontBackend>> CreateTtfFontBackend() {
    if (TTF_Init() != 0)
        return Unexpected{"SDL2_ttf", std::string("cannot start: ") + TTF_GetError()};
    return std::unique_ptr<FontBackend>(std::make_unique<TtfBackend>());
}

}  // namespace kiln::backend
