#pragma once
// What a drawing backend implements: alpha-blended, textured and coloured
// triangles in target pixels, with two kinds of clipping.
//
//  - A clip rectangle in whole target pixels, the fast path (UI scroll views).
//  - Masks: the frame's mask shapes are handed over once per frame; a batch
//    names the ones that apply by bit and whether it shows inside their union
//    or outside all of them. A mask covers a target pixel when the pixel's
//    centre falls on a texel of the mask's region whose alpha reaches the
//    cutoff (nearest texel, never filtered).
//
// Coordinates are target pixels with y up and the origin at the bottom-left
// corner; pixel (x, y) covers [x, x+1) x [y, y+1). Colours are straight
// (not premultiplied) alpha; blending is src*a + dst*(1-a) for colour and
// a + dst.a*(1-a) for alpha.
#include <cstdint>
#include <span>

#include "kiln/core/math.h"
#include "kiln/render/texture.h"

namespace kiln {

// Laid out like SDL's vertex (position, colour, texture coordinate).
struct DrawVertex {
    Vec2 position;
    Color32 color;
    Vec2 uv;
};

enum class MaskInteraction : std::uint8_t { None, VisibleInsideMask, VisibleOutsideMask };

struct MaskShape {
    const Texture* texture = nullptr;
    IntRect region;          // texels of the texture that make the shape
    Affine2D texelToTarget;  // texel space (region corner at 0,0) to target pixels
    float alphaCutoff = 0.2f;
};

inline constexpr int kMaxMasksPerFrame = 32;

struct MaskRef {
    std::uint32_t masks = 0;  // bits into the frame's mask list
    MaskInteraction mode = MaskInteraction::None;
    constexpr bool operator==(const MaskRef&) const = default;
};

struct DrawBatch {
    const Texture* texture = nullptr;  // null: the vertex colours alone
    std::span<const DrawVertex> vertices;
    std::span<const int> indices;  // three per triangle, into `vertices`
    bool clipped = false;
    IntRect clipRect;
    MaskRef mask;
};

// Before a device sees a batch, the render system paints
// (Texture::EnsurePainted) what its triangles sample, unless a sprite
// renderer painted its sprite already, and every mask's region: a device
// reads textures through Texture::PaintedRow.

struct FrameSetup {
    int width = 1;  // the target drawn into
    int height = 1;
    int presentWidth = 1;  // what it is stretched to when shown
    int presentHeight = 1;
    Color clearColor = Color::Black();
};

struct DeviceStats {
    std::int64_t frames = 0;
    std::int64_t batches = 0;
    std::int64_t triangles = 0;
    std::int64_t vertices = 0;
    std::int64_t masks = 0;
};

class RenderDevice {
public:
    virtual ~RenderDevice() = default;

    virtual const char* name() const = 0;
    // Starts a frame and clears the target.
    virtual void BeginFrame(const FrameSetup& frame) = 0;
    // The masks batches of this frame refer to; valid until EndFrame.
    virtual void SetMasks(std::span<const MaskShape> masks) = 0;
    virtual void Draw(const DrawBatch& batch) = 0;
    // Finishes the frame (the window shows it at Platform::Present).
    virtual void EndFrame() = 0;
    // The last finished frame at its presented size, into `out` (resized).
    // False when the device keeps no pixels.
    virtual bool ReadPixels(Texture& /*out*/) { return false; }

    const DeviceStats& stats() const { return stats_; }
    void ResetStats() { stats_ = {}; }

protected:
    void Count(const DrawBatch& b) {
        ++stats_.batches;
        stats_.triangles += static_cast<std::int64_t>(b.indices.size() / 3);
        stats_.vertices += static_cast<std::int64_t>(b.vertices.size());
    }
    DeviceStats stats_;
};

// Counts and draws nothing: tests and benchmarks of everything before the pixels.
class NullRenderDevice final : public RenderDevice {
public:
    const char* name() const override { return "null"; }
    void BeginFrame(const FrameSetup& frame) override { frame_ = frame; }
    void SetMasks(std::span<const MaskShape> masks) override {
        stats_.masks += static_cast<std::int64_t>(masks.size());
    }
    void Draw(const DrawBatch& batch) override { Count(batch); }
    void EndFrame() override { ++stats_.frames; }
    const FrameSetup& lastFrame() const { return frame_; }

private:
    FrameSetup frame_;
};

}  // namespace kiln
