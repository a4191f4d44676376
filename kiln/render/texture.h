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
// A texture may be made with painters instead of pixels (CreatePainted),
// one for each part of it (an atlas's sprites): a part is painted once, on
// whichever thread first draws texels of it, and every part at the first
// read or write of a pixel, so art that a run never shows is never painted.
// Such a texture holds no pixel storage until its first part is painted:
// atlases of screens a run never opens cost no memory.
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

class Texture;
// The whole texels of `texture` that a draw over the span [x0, x1] x [y0, y1]
// of texel coordinates can sample, with two to spare on each side (a
// bilinear tap and the rounding of the coordinates along a row).
IntRect SampledTexels(const Texture& texture, double x0, double y0, double x1, double y1);

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Clamp, Repeat };

class Texture final : public Asset {
    struct Unallocated {};

public:
    // Largest side accepted from files and from code, so that a corrupt size
    // cannot ask for gigabytes.
    static constexpr int kMaxSize = 16384;

    // A texture of the given size filled with `fill`; sizes are clamped to
    // [1, kMaxSize].
    Texture(int width, int height, Color32 fill = {});
    // Without pixel storage: only CreatePainted can name the tag.
    Texture(int width, int height, Unallocated);
    ~Texture() override;
    static std::shared_ptr<Texture> Create(int width, int height, std::string name = {},
                                           Color32 fill = {});
    // Paints pixels that are transparent black at first: `pixels` starts at
    // the part's bottom-left texel and runs to the end of the texture, row by
    // row from the bottom, `width` a row.
    using Painter = std::function<void(std::span<Color32> pixels, int width)>;
    struct PaintedPart {
        IntRect texels;  // what the painter paints; parts do not overlap
        Painter paint;
    };
    // A texture whose pixels are painted a part at a time (see EnsurePainted).
    static std::shared_ptr<Texture> CreatePainted(int width, int height, std::string name,
                                                  std::vector<PaintedPart> parts);
    // One part, the whole texture.
    static std::shared_ptr<Texture> CreatePainted(int width, int height, std::string name,
                                                  Painter paint);
    // Paints every part not painted yet; every pixel access does this.
    // Safe from any thread: a second caller waits for the first.
    void EnsurePainted() const {
        if (!painted_.load(std::memory_order_acquire)) PaintNow(nullptr);
    }
    // Paints the parts that hold any of `texels`: what the drawing does
    // before a device reads them through PaintedRow.
    void EnsurePainted(const IntRect& texels) const {
        if (!painted_.load(std::memory_order_acquire)) PaintNow(&texels);
    }
    bool painted() const { return painted_.load(std::memory_order_acquire); }
    // Rises each time parts are painted: a device's copy of the pixels taken
    // at another count misses some.
    std::uint32_t partsPainted() const { return partsPainted_.load(std::memory_order_acquire); }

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
    // Held while a device copies the pixels painted so far: no part is
    // painted meanwhile.
    std::unique_lock<std::mutex> HoldPainting() const { return std::unique_lock(paintMutex_); }
    // A row as painted so far, painting nothing: for a device that made
    // sure of the texels it reads with EnsurePainted(texels).
    // Before any part is painted it reads one transparent row.
    const Color32* PaintedRow(int y) const {
        if (pixels_.empty()) return ClearRow();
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
    // Every part left, or those that hold any of `*texels`.
    void PaintNow(const IntRect* texels) const;
    static const Color32* ClearRow();
    std::size_t PixelCount() const {
        return static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    }

    int width_;
    int height_;
    std::uint64_t id_;
    std::uint32_t version_ = 1;
    std::vector<Color32> pixels_;
    mutable std::atomic<bool> painted_{true};  // no part left
    mutable std::atomic<std::uint32_t> partsPainted_{0};
    mutable std::mutex paintMutex_;
    mutable std::vector<PaintedPart> parts_;  // not painted yet
};

}  // namespace kiln
