#pragma once
// Masks as geometry, for devices that cannot test a mask per pixel (the SDL
// window). A mask's inside is cut into rectangles of texels whose alpha
// reaches the cutoff, its outside into the remaining texel rectangles plus
// four regions around its quad; triangles are clipped against those convex
// pieces. The result covers the same pixel centres as the software
// target's per-pixel test, up to float rounding on the pieces' edges.
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "kiln/render/render_device.h"

namespace kiln {

// Texel rectangles (relative to the region's corner) inside and outside a
// mask shape; rows of equal runs are merged.
struct MaskTexelRects {
    std::vector<IntRect> inside;
    std::vector<IntRect> outside;
};
MaskTexelRects BuildMaskTexelRects(const Texture& texture, IntRect region, float alphaCutoff);

class MaskClipper {
public:
    // Called once per frame with the frame's masks.
    void SetMasks(std::span<const MaskShape> masks);
    // The visible parts of the batch's triangles, as triangles, replacing
    // the contents of the outputs.
    void Clip(const DrawBatch& batch, std::vector<DrawVertex>& outVertices,
              std::vector<int>& outIndices);

    struct HalfPlane {
        double a, b, c;  // a*x + b*y + c >= 0
    };
    struct Region {
        HalfPlane planes[4];
        int count = 0;
    };

private:
    struct Vert {
        double x, y, u, v, r, g, b, a;
    };
    using Poly = std::vector<Vert>;
    struct Prepared {
        std::vector<Region> inside;
        std::vector<Region> outside;
        bool ready = false;
    };
    struct CacheKey {
        std::uint64_t texture;
        std::uint32_t version;
        IntRect region;
        float cutoff;
        bool operator==(const CacheKey&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const CacheKey& k) const;
    };

    const Prepared& Prepare(int index);
    void ClipAgainst(const std::vector<Poly>& in, const std::vector<Region>& regions,
                     std::vector<Poly>& out);
    static bool ClipPoly(Poly& poly, const HalfPlane& plane, Poly& scratch);

    std::vector<MaskShape> masks_;
    std::vector<Prepared> prepared_;
    std::unordered_map<CacheKey, MaskTexelRects, KeyHash> cache_;
    Poly scratch_;
};

}  // namespace kiln
