#pragma once
// The offscreen target: a software rasteriser into RGBA8 memory, exact and
// deterministic (integer coverage, integer blending), for headless runs,
// screenshots and reference images.
//
//  - Coverage: a pixel is drawn when its centre lies inside the triangle;
//    centres exactly on an edge go to the triangle on whose left or bottom
//    side that edge is, so triangles that share an edge never both draw a
//    pixel (a quad covers [x0, x1) x [y0, y1) of pixel centres). Vertex
//    positions are snapped to 1/256 pixel first.
//  - Sampling follows the texture's filter mode: Point takes the texel that
//    holds the texture coordinate; Bilinear weights the four texel centres
//    around it (8-bit weights), edges clamped or wrapped as the texture says.
//  - Texture colour times vertex colour, each channel rounded to 8 bits,
//    then blended as render_device.h says, with integer rounding.
//  - Masks are exact per pixel: a coverage plane per mask, made on first use
//    in a frame.
// Axis-aligned quads take a faster path that draws the same pixels.
//  - Drawing can be switched off for frames nobody will read (a headless run
//    saves only its last frame): those frames are counted, not rasterised,
//    and the target and ReadPixels keep the last frame that was drawn.
#include <memory>
#include <vector>

#include "kiln/render/render_device.h"
#include "kiln/render/texture.h"

namespace kiln::backend {

class OffscreenRenderDevice final : public RenderDevice {
public:
    OffscreenRenderDevice();
    ~OffscreenRenderDevice() override;

    const char* name() const override { return "offscreen"; }
    void BeginFrame(const FrameSetup& frame) override;
    void SetMasks(std::span<const MaskShape> masks) override;
    void Draw(const DrawBatch& batch) override;
    void EndFrame() override;
    // False before any frame was drawn.
    bool ReadPixels(Texture& out) override;

    // Whether the frames begun from now on are rasterised (on at first).
    void SetDrawing(bool on) { drawing_ = on; }

    // The target at its own (render-scaled) size: the frame being drawn, or
    // the last one after EndFrame.
    const Texture& target() const { return target_; }
    // Whether the last quad-shaped triangles went the fast way (tests).
    std::int64_t fastQuads() const { return fastQuads_; }

private:
    struct Plane {
        IntRect box;
        std::vector<std::uint8_t> covered;
        bool ready = false;
    };
    struct PixelMask;

    const Plane& PlaneFor(int index);
    void Triangle(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c,
                  const Texture* texture, const IntRect& clip, const PixelMask& mask);
    bool TryQuad(const DrawVertex* v, const Texture* texture, const IntRect& clip,
                 const PixelMask& mask);

    Texture target_;
    FrameSetup frame_;  // the setup of the frame the target holds
    bool drawing_ = true;
    bool frameDrawn_ = false;  // the frame begun last is rasterised
    bool anyDrawn_ = false;
    std::vector<MaskShape> masks_;
    std::vector<Plane> planes_;
    std::vector<int> columnX_;
    std::vector<int> columnX1_;
    std::vector<int> columnW_;
    std::int64_t fastQuads_ = 0;
};

}  // namespace kiln::backend
