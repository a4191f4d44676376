#pragma once
// Textures: RGBA8 pixels kept on the CPU, readable and writable at any time.
// Rows run bottom to top, like the rest of the engine: pixel (0, 0) is the
// bottom-left one and texture coordinate (0, 0) its outer corner. PNG files,
// which store rows top first, are flipped on the way in and out.
//
// Drawing devices that keep their own copy (the window's GPU textures) take
// the pixels when Apply() has bumped the version; the software target reads
// the CPU pixels directly, so it sees writes even before Apply().
//
// A texture may be made with a painter instead of pixels (CreatePainted):
// the painter runs once, on whichever thread first reads or writes a pixel
// or draws the texture, so art that a run never shows is never painted.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kiln/core/math.h"
#include "kiln/data/asset.h"
#include "kiln/services/expected.h"
#include "kiln/services/files.h"

namespace kiln {

struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    constexpr bool operator==(const Color32&) const = default;
    // Rounds to the nearest step; components outside [0, 1] are clamped.
    static Color32 From(Color c);
    Color ToColor() const { return Color::FromRgba8(r, g, b, a); }
};
static_assert(sizeof(Color32) == 4);

// The one way a colour is written in text, in every document and tag:
// "#rrggbb" or "#rrggbbaa", exactly, hex digits of either case. None for
// anything else (no spaces, signs or short forms).
std::optional<Color32> ParseHexColor(std::string_view text);

// Whole pixels with integer corners; y up like Rect.
struct IntRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    constexpr bool operator==(const IntRect&) const = default;
    constexpr int xMax() const { return x + width; }
    constexpr int yMax() const { return y + height; }
    constexpr bool empty() const { return width <= 0 || height <= 0; }
    constexpr bool Contains(int px, int py) const {
        return px >= x && px < x + width && py >= y && py < y + height;
    }
    IntRect Intersect(const IntRect& o) const;
};

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Clamp, Repeat };

class Texture final : public Asset {
public:
    // Largest side accepted from files and from code, so that a corrupt size
    // cannot ask for gigabytes.
    static constexpr int kMaxSize = 16384;

    // A texture of the given size filled with `fill`; sizes are clamped to
    // [1, kMaxSize].
    Texture(int width, int height, Color32 fill = {});
    ~Texture() override;
    static std::shared_ptr<Texture> Create(int width, int height, std::string name = {},
                                           Color32 fill = {});
    // A texture whose pixels, transparent black at first, are handed to
    // `paint` (row by row from the bottom, `width` a row) on their first use.
    using Painter = std::function<void(std::span<Color32> pixels, int width)>;
    static std::shared_ptr<Texture> CreatePainted(int width, int height, std::string name,
                                                  Painter paint);
    // Runs the painter if it has not run yet; every pixel access does this.
    // Safe from any thread: a second caller waits for the first.
    void EnsurePainted() const {
        if (!painted_.load(std::memory_order_acquire)) PaintNow();
    }
    bool painted() const { return painted_.load(std::memory_order_acquire); }

    int width() const { return width_; }
    int height() const { return height_; }
    // Never reused within the process; devices key their copies by it.
    std::uint64_t id() const { return id_; }
    // Bumped by Apply() and Resize().
    std::uint32_t version() const { return version_; }
    void Apply() { ++version_; }

    FilterMode filterMode = FilterMode::Bilinear;
    WrapMode wrapMode = WrapMode::Clamp;

    // Out-of-range reads follow wrapMode; out-of-range writes are ignored.
    Color32 GetPixel32(int x, int y) const;
    void SetPixel32(int x, int y, Color32 c);
    Color GetPixel(int x, int y) const { return GetPixel32(x, y).ToColor(); }
    void SetPixel(int x, int y, Color c) { SetPixel32(x, y, Color32::From(c)); }

    // Every pixel, row by row from the bottom.
    std::span<const Color32> GetPixels32() const {
        EnsurePainted();
        return pixels_;
    }
    // False (and nothing changes) unless `pixels` holds exactly width*height.
    bool SetPixels32(std::span<const Color32> pixels);
    std::span<Color32> pixels() {
        EnsurePainted();
        return pixels_;
    }
    const Color32* row(int y) const {
        EnsurePainted();
        return pixels_.data() + static_cast<std::size_t>(y) * width_;
    }
    Color32* row(int y) {
        EnsurePainted();
        return pixels_.data() + static_cast<std::size_t>(y) * width_;
    }
    void Fill(Color32 c);
    // Resizes, keeping the pixels that still fit at the same place and
    // filling the rest.
    void Resize(int width, int height, Color32 fill = {});

    // PNG, through libpng. Decoding checks the header before allocating.
    static Expected<std::shared_ptr<Texture>> DecodePng(std::span<const std::uint8_t> bytes);
    static Expected<std::shared_ptr<Texture>> LoadPng(const std::filesystem::path& path);
    Bytes EncodePng() const;
    // Atomic: a failed write leaves any earlier file untouched.
    FileResult SavePng(const std::filesystem::path& path) const;

    // Told when a texture goes away, so a device can drop its copy. Called
    // on the thread that destroys the texture; an observer locks for itself.
    class Observer {
    public:
        virtual ~Observer() = default;
        virtual void OnTextureDestroyed(std::uint64_t id) = 0;
    };
    static void AddObserver(Observer* observer);
    static void RemoveObserver(Observer* observer);

private:
    void PaintNow() const;

    int width_;
    int height_;
    std::uint64_t id_;
    std::uint32_t version_ = 1;
    std::vector<Color32> pixels_;
    mutable std::atomic<bool> painted_{true};
    mutable std::mutex paintMutex_;
    mutable Painter painter_;
};

}  // namespace kiln
