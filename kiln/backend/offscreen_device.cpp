/*
 * Rasterises textured triangles on the CPU into a texture in memory. BeginFrame decides whether
 * the frame is rasterised, then sizes and clears the target; SetMasks stores the frame's mask
 * shapes, Draw turns batches into pixels and EndFrame counts the frame. Draw offers index groups
 * shaped like quads to TryQuad and gives other triangles, and quads TryQuad declines, to Triangle.
 * Both go through the same snapping, sampling, modulating and blending helpers, so a change to a
 * helper reaches both paths. PlaneFor works out mask coverage when a batch first needs it, and
 * ReadPixels copies or stretches the last rasterised frame.
 */
#include "kiln/backend/offscreen_device.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace kiln::backend {

namespace {

using i64 = std::int64_t;

constexpr i64 kSub = 256;       // sub-pixel steps per pixel
constexpr i64 kHalf = 128;      // a pixel centre
// Bounds the fixed-point range: 1e6 pixels is 2.56e8 steps, so a product of two coordinate
// differences stays below 2.7e17 and the edge functions fit in 64 bits.
constexpr float kFar = 1.0e6f;  // positions beyond this many pixels are clamped

// Snaps a pixel position to the nearest 1/256 step, so 1.5 becomes 384.
i64 Fix(float v) {
    // Written as a negated comparison because NaN fails every comparison; a plain v < -kFar would
    // let it through to llround.
    if (!(v > -kFar)) v = -kFar;  // also catches NaN
    if (v > kFar) v = kFar;
    return static_cast<i64>(std::llround(static_cast<double>(v) * kSub));
}

// Rounds towards minus infinity, where plain integer division rounds towards zero: FloorDiv(-1,
// 256) is -1, not 0. The divisor must be positive.
i64 FloorDiv(i64 a, i64 b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}
i64 CeilDiv(i64 a, i64 b) {
    return -FloorDiv(-a, b);
}

// Product of two 0..255 values scaled back to 0..255 and rounded to nearest: 200 * 128 gives 25727
// / 255 = 100. A factor of 255 returns the other operand unchanged.
std::uint8_t Mul8(std::uint32_t a, std::uint32_t b) {
    return static_cast<std::uint8_t>((a * b + 127) / 255);
}

Color32 Modulate(Color32 t, Color32 c) {
    // White would give back the texel through Mul8 as well, so this shortcut changes the cost and
    // not the result.
    if (c == Color32{255, 255, 255, 255}) return t;
    return {Mul8(t.r, c.r), Mul8(t.g, c.g), Mul8(t.b, c.b), Mul8(t.a, c.a)};
}

// Source-over with a colour that is not premultiplied. Red 255 at alpha 128 over 100 gives (32640
// + 12700 + 127) / 255 = 178. The early exits for alpha 0 and 255 match what the formula yields
// over an opaque destination.
void Blend(Color32& d, Color32 s) {
    const std::uint32_t a = s.a;
    if (a == 0) return;
    if (a == 255) {
        d = s;
        return;
    }
    const std::uint32_t ia = 255 - a;
    d.r = static_cast<std::uint8_t>((s.r * a + d.r * ia + 127) / 255);
    d.g = static_cast<std::uint8_t>((s.g * a + d.g * ia + 127) / 255);
    d.b = static_cast<std::uint8_t>((s.b * a + d.b * ia + 127) / 255);
    // Alpha accumulates as coverage, so an opaque destination stays at 255 whatever is drawn over
    // it.
    d.a = static_cast<std::uint8_t>((a * 255 + d.a * ia + 127) / 255);
}

// A texel index from a texel-space coordinate, safe for any float.
int Index(double t) {
    // Converting an out-of-range float to int is undefined, so NaN and huge values are replaced
    // first. Half of the int range leaves callers room for small offsets without overflow.
    if (!(t > -1.0e9)) return std::numeric_limits<int>::min() / 2;
    if (t > 1.0e9) return std::numeric_limits<int>::max() / 2;
    return static_cast<int>(std::floor(t));
}

// Brings any index into 0..size-1; size must be positive. For size 4, index -1 becomes 3 when
// repeating and 0 when clamping.
int WrapIndex(int i, int size, bool repeat) {
    if (repeat) {
        const int m = i % size;
        // The % operator keeps the sign of the dividend, so negative remainders are moved up by
        // one period.
        return m < 0 ? m + size : m;
    }
    return std::clamp(i, 0, size - 1);
}

// Reads one texture with the size, filter and wrap mode it had at construction. The texture is
// borrowed and must outlive the sampler.
struct Sampler {
    const Texture* t = nullptr;
    int w = 1;
    int h = 1;
    bool bilinear = false;
    bool repeat = false;

    explicit Sampler(const Texture* texture) : t(texture) {
        if (!t) return;
        w = t->width();
        h = t->height();
        bilinear = t->filterMode == FilterMode::Bilinear;
        repeat = t->wrapMode == WrapMode::Repeat;
    }

    // Bilinear taps along one axis: two indices and the weight (0..256) of the second.
    void Taps(double coord, int size, int& i0, int& i1, int& weight) const {
        // Texel centres sit at i + 0.5, so subtracting 0.5 puts them on whole numbers. With size
        // 2, coord 0.375 gives f = 0.25: texels 0 and 1, with weight 64 on the second.
        double f = coord * size - 0.5;
        // The comparison sends NaN to the lower bound, and the limits keep both the cast and base
        // + 1 inside int.
        f = (f > -1.0e9) ? std::min(f, 1.0e9) : -1.0e9;
        const double lower = std::floor(f);
        const int base = static_cast<int>(lower);
        // The weight can round up to 256, which Mix accepts: the first tap then weighs 0.
        weight = static_cast<int>(std::lround((f - lower) * 256.0));
        i0 = WrapIndex(base, size, repeat);
        i1 = WrapIndex(base + 1, size, repeat);
    }

    int Nearest(double coord, int size) const {
        return WrapIndex(Index(coord * size), size, repeat);
    }

    // Blends four texels with integer weights that add up to 256 on each axis, hence to 65536
    // together. The largest sum, 255 * 65536 plus the rounding half of 32768, fits in an int.
    // TryQuad calls this directly with its stored taps, so both paths round alike.
    static Color32 Mix(Color32 c00, Color32 c10, Color32 c01, Color32 c11, int wx, int wy) {
        const int ix = 256 - wx;
        const int iy = 256 - wy;
        auto ch = [&](std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) {
            const int bottom = a * ix + b * wx;
            const int top = c * ix + d * wx;
            return static_cast<std::uint8_t>((bottom * iy + top * wy + 32768) >> 16);
        };
        return {ch(c00.r, c10.r, c01.r, c11.r), ch(c00.g, c10.g, c01.g, c11.g),
                ch(c00.b, c10.b, c01.b, c11.b), ch(c00.a, c10.a, c01.a, c11.a)};
    }

    Color32 Sample(double u, double v) const {
        // No texture samples as opaque white, which Modulate turns into the plain vertex colour.
        if (!t) return {255, 255, 255, 255};
        if (!bilinear) return t->PaintedRow(Nearest(v, h))[Nearest(u, w)];
        int x0, x1, wx, y0, y1, wy;
        Taps(u, w, x0, x1, wx);
        Taps(v, h, y0, y1, wy);
        const Color32* r0 = t->PaintedRow(y0);
        const Color32* r1 = t->PaintedRow(y1);
        return Mix(r0[x0], r0[x1], r1[x0], r1[x1], wx, wy);
    }
};

// Decides which triangle owns a pixel centre lying exactly on an edge. With y upwards and the
// interior on the left of a->b, a descending edge bounds the triangle on its left and a level edge
// running right bounds it from below. Neighbours walk a shared edge in opposite directions, so
// just one of them gets true.
bool IsTopLeft(i64 ax, i64 ay, i64 bx, i64 by) {
    return by < ay || (by == ay && bx > ax);
}

}  // namespace

// The masks one batch tests against, taken as a union. The pointers lead into planes_, so they
// hold only while that vector is not resized, which is why Draw builds this afresh for each batch.
struct OffscreenRenderDevice::PixelMask {
    MaskInteraction mode = MaskInteraction::None;
    const Plane* planes[kMaxMasksPerFrame] = {};
    int count = 0;

    bool Visible(int x, int y) const {
        if (mode == MaskInteraction::None) return true;
        bool covered = false;
        for (int i = 0; i < count && !covered; ++i) {
            const Plane& p = *planes[i];
            // The box test must come first: the index is relative to the box and would run outside
            // the plane for other pixels.
            covered =
                p.box.Contains(x, y) &&
                p.covered[static_cast<std::size_t>(y - p.box.y) * p.box.width + (x - p.box.x)] != 0;
        }
        return mode == MaskInteraction::VisibleInsideMask ? covered : !covered;
    }
};

OffscreenRenderDevice::OffscreenRenderDevice() : target_(1, 1) {}
OffscreenRenderDevice::~OffscreenRenderDevice() = default;

void OffscreenRenderDevice::BeginFrame(const FrameSetup& frame) {
    // Latched here, so SetDrawing called in mid-frame takes effect at the next BeginFrame.
    frameDrawn_ = drawing_;
    // Cleared before the early return, so masks never carry over from one frame to the next, drawn
    // or not.
    masks_.clear();
    if (!frameDrawn_) return;
    anyDrawn_ = true;
    // Stored for rasterised frames only; ReadPixels takes the present size from it, which has to
    // match what the target holds.
    frame_ = frame;
    frame_.width = std::clamp(frame.width, 1, Texture::kMaxSize);
    frame_.height = std::clamp(frame.height, 1, Texture::kMaxSize);
    target_.Resize(frame_.width, frame_.height);
    target_.Fill(Color32::From(frame.clearColor));
}

// Call after BeginFrame, which empties the list. Textures are read later, when a draw first uses a
// mask, so they must stay alive and unchanged until the frame's draws are done.
void OffscreenRenderDevice::SetMasks(std::span<const MaskShape> masks) {
    if (!frameDrawn_) {
        stats_.masks += static_cast<std::int64_t>(masks.size());
        return;
    }
    masks_.assign(masks.begin(), masks.end());
    if (masks_.size() > static_cast<std::size_t>(kMaxMasksPerFrame))
        masks_.resize(kMaxMasksPerFrame);
    // The planes vector only grows, which lets the coverage buffers be reused from frame to frame;
    // clearing ready is what forces them to be recomputed.
    if (planes_.size() < masks_.size()) planes_.resize(masks_.size());
    for (Plane& p : planes_) p.ready = false;
    stats_.masks += static_cast<std::int64_t>(masks_.size());
}

// Builds the coverage of one mask on first request and returns the stored plane afterwards. Each
// pixel centre in the shape's bounding box is mapped back to a texel and its alpha compared with
// the cutoff.
const OffscreenRenderDevice::Plane& OffscreenRenderDevice::PlaneFor(int index) {
    Plane& plane = planes_[static_cast<std::size_t>(index)];
    if (plane.ready) return plane;
    // Set before the work so that the early exits for empty masks are remembered too.
    plane.ready = true;
    const MaskShape& m = masks_[static_cast<std::size_t>(index)];
    const Texture* tex = m.texture;
    IntRect region = m.region;
    if (tex) region = region.Intersect({0, 0, tex->width(), tex->height()});
    if (!tex || region.empty()) {
        plane.box = {};
        return plane;
    }
    const Affine2D& t = m.texelToTarget;
    const float rw = static_cast<float>(region.width);
    const float rh = static_cast<float>(region.height);
    const Vec3 corners[4] = {t.TransformPoint({0, 0}), t.TransformPoint({rw, 0}),
                             t.TransformPoint({rw, rh}), t.TransformPoint({0, rh})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vec3& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    const IntRect screen{0, 0, target_.width(), target_.height()};
    // Clamped while still float, because casting a far-off corner to int would be undefined. The
    // bounds of -1 and the target size keep off-screen shapes off-screen until Intersect trims
    // them.
    const int bx0 =
        static_cast<int>(std::clamp(std::floor(x0), -1.0f, static_cast<float>(screen.width)));
    const int by0 =
        static_cast<int>(std::clamp(std::floor(y0), -1.0f, static_cast<float>(screen.height)));
    const int bx1 =
        static_cast<int>(std::clamp(std::ceil(x1), -1.0f, static_cast<float>(screen.width)));
    const int by1 =
        static_cast<int>(std::clamp(std::ceil(y1), -1.0f, static_cast<float>(screen.height)));
    plane.box = IntRect{bx0, by0, bx1 - bx0, by1 - by0}.Intersect(screen);
    // Zeroes every entry, so pixels skipped by the loop below count as uncovered.
    plane.covered.assign(
        static_cast<std::size_t>(std::max(0, plane.box.width)) * std::max(0, plane.box.height), 0);
    if (plane.box.empty()) return plane;
    const Affine2D inv = t.Inverse();
    // A cutoff of 0.5 gives 127.5: alpha 128 passes and 127 does not.
    const float threshold = m.alphaCutoff * 255.0f;
    for (int y = plane.box.y; y < plane.box.yMax(); ++y) {
        std::uint8_t* out =
            plane.covered.data() + static_cast<std::size_t>(y - plane.box.y) * plane.box.width;
        for (int x = plane.box.x; x < plane.box.xMax(); ++x) {
            const Vec3 p =
                inv.TransformPoint({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
            const int tx = Index(p.x);
            const int ty = Index(p.y);
            // Inside the bounding box but outside the shape, as happens at the corners of a
            // rotated mask.
            if (tx < 0 || ty < 0 || tx >= region.width || ty >= region.height) continue;
            const float alpha = tex->PaintedRow(region.y + ty)[region.x + tx].a;
            out[x - plane.box.x] = alpha >= threshold ? 1 : 0;
        }
    }
    return plane;
}

void OffscreenRenderDevice::Draw(const DrawBatch& batch) {
    // Counted before the early return so that skipped frames still show up in the statistics.
    Count(batch);
    if (!frameDrawn_) return;
    IntRect clip{0, 0, target_.width(), target_.height()};
    if (batch.clipped) clip = clip.Intersect(batch.clipRect);
    if (clip.empty()) return;
    PixelMask mask;
    if (batch.mask.mode != MaskInteraction::None) {
        for (int i = 0; i < static_cast<int>(masks_.size()); ++i) {
            // Bits beyond the stored masks are never looked at. PlaneFor does not resize planes_,
            // so pointers collected earlier in this loop stay valid.
            if (batch.mask.masks & (1u << i)) mask.planes[mask.count++] = &PlaneFor(i);
        }
        // With no usable mask the mode stays None: an outside test then passes everywhere, while
        // an inside test can pass nowhere and the batch is dropped on the next line.
        if (mask.count > 0) mask.mode = batch.mask.mode;
        if (mask.count == 0 && batch.mask.mode == MaskInteraction::VisibleInsideMask) return;
    }
    const auto& v = batch.vertices;
    const auto& idx = batch.indices;
    const std::size_t nv = v.size();
    std::size_t i = 0;
    // One or two leftover indices at the end are ignored.
    while (i + 3 <= idx.size()) {
        // Quads as DrawList::AddQuad writes them: 0 1 2, 0 2 3 on four vertices.
        if (i + 6 <= idx.size()) {
            // The range checks on b come before TryQuad in the condition, so &v[b] is formed only
            // when four vertices exist. If TryQuad declines, just the first triangle is consumed
            // below and the second follows on the next pass.
            const int b = idx[i];
            if (idx[i + 1] == b + 1 && idx[i + 2] == b + 2 && idx[i + 3] == b &&
                idx[i + 4] == b + 2 && idx[i + 5] == b + 3 && b >= 0 &&
                static_cast<std::size_t>(b) + 4 <= nv &&
                TryQuad(&v[static_cast<std::size_t>(b)], batch.texture, clip, mask)) {
                i += 6;
                continue;
            }
        }
        const int a = idx[i], bb = idx[i + 1], c = idx[i + 2];
        i += 3;
        // An index out of range drops its own triangle and leaves the rest of the batch alone.
        if (a < 0 || bb < 0 || c < 0 || static_cast<std::size_t>(a) >= nv ||
            static_cast<std::size_t>(bb) >= nv || static_cast<std::size_t>(c) >= nv) {
            continue;
        }
        Triangle(v[static_cast<std::size_t>(a)], v[static_cast<std::size_t>(bb)],
                 v[static_cast<std::size_t>(c)], batch.texture, clip, mask);
    }
}

// Walks the clipped bounding box and keeps three edge functions up to date by addition, drawing
// where all of them are on the inner side. Coverage uses snapped integers; colour and texture
// coordinates use the original positions.
void OffscreenRenderDevice::Triangle(const DrawVertex& va, const DrawVertex& vb,
                                     const DrawVertex& vc, const Texture* texture,
                                     const IntRect& clip, const PixelMask& mask) {
    const DrawVertex* p[3] = {&va, &vb, &vc};
    i64 X[3], Y[3];
    for (int k = 0; k < 3; ++k) {
        X[k] = Fix(p[k]->position.x);
        Y[k] = Fix(p[k]->position.y);
    }
    // Twice the signed area in sub-pixel units. Its sign gives the winding.
    i64 area = (X[1] - X[0]) * (Y[2] - Y[0]) - (Y[1] - Y[0]) * (X[2] - X[0]);
    if (area == 0) return;
    // Either winding is drawn. Vertex pointers and snapped coordinates are swapped together, or
    // attributes would end up on the wrong corners.
    if (area < 0) {
        std::swap(p[1], p[2]);
        std::swap(X[1], X[2]);
        std::swap(Y[1], Y[2]);
        area = -area;
    }
    const i64 minX = std::min({X[0], X[1], X[2]});
    const i64 maxX = std::max({X[0], X[1], X[2]});
    const i64 minY = std::min({Y[0], Y[1], Y[2]});
    const i64 maxY = std::max({Y[0], Y[1], Y[2]});
    // First and last pixels whose centres can lie inside: a minX of 384 (1.5 pixels) gives
    // ceil(256 / 256) = 1. The end bounds are inclusive here, unlike in TryQuad, and the edge test
    // settles centres on the border.
    const int xs = static_cast<int>(std::max<i64>(clip.x, CeilDiv(minX - kHalf, kSub)));
    const int xe = static_cast<int>(std::min<i64>(clip.xMax() - 1, FloorDiv(maxX - kHalf, kSub)));
    const int ys = static_cast<int>(std::max<i64>(clip.y, CeilDiv(minY - kHalf, kSub)));
    const int ye = static_cast<int>(std::min<i64>(clip.yMax() - 1, FloorDiv(maxY - kHalf, kSub)));
    if (xs > xe || ys > ye) return;

    // Edge k runs from vertex k+1 to vertex k+2; inside is on its left.
    i64 rowE[3], stepX[3], stepY[3], bias[3];
    const i64 px0 = static_cast<i64>(xs) * kSub + kHalf;
    const i64 py0 = static_cast<i64>(ys) * kSub + kHalf;
    for (int k = 0; k < 3; ++k) {
        const int a = (k + 1) % 3, b = (k + 2) % 3;
        rowE[k] = (X[b] - X[a]) * (py0 - Y[a]) - (Y[b] - Y[a]) * (px0 - X[a]);
        stepX[k] = -(Y[b] - Y[a]) * kSub;
        stepY[k] = (X[b] - X[a]) * kSub;
        // The edge values are integers, so a bias of -1 turns "at least 0" into "greater than 0"
        // for edges that do not own their centres.
        bias[k] = IsTopLeft(X[a], Y[a], X[b], Y[b]) ? 0 : -1;
    }

    // Attribute planes from the unsnapped positions: f = f0 + dfdx*(x-x0) + dfdy*(y-y0).
    const double x0 = p[0]->position.x, y0 = p[0]->position.y;
    const double e1x = p[1]->position.x - x0, e1y = p[1]->position.y - y0;
    const double e2x = p[2]->position.x - x0, e2y = p[2]->position.y - y0;
    double det = e1x * e2y - e2x * e1y;
    // Snapping can give area to a triangle whose original vertices are collinear, so det may be
    // zero even though the area above was not.
    if (det == 0.0) det = 1e-12;
    // Solves for the two gradients of an attribute from its differences along the edges leaving
    // vertex 0.
    auto plane = [&](double f0, double f1, double f2, double& dx, double& dy) {
        const double d1 = f1 - f0, d2 = f2 - f0;
        dx = (d1 * e2y - d2 * e1y) / det;
        dy = (d2 * e1x - d1 * e2x) / det;
    };
    double dudx, dudy, dvdx, dvdy;
    plane(p[0]->uv.x, p[1]->uv.x, p[2]->uv.x, dudx, dudy);
    plane(p[0]->uv.y, p[1]->uv.y, p[2]->uv.y, dvdx, dvdy);
    const bool flat = p[0]->color == p[1]->color && p[0]->color == p[2]->color;
    double dc[4][2] = {};
    const Color32 c0 = p[0]->color;
    if (!flat) {
        plane(c0.r, p[1]->color.r, p[2]->color.r, dc[0][0], dc[0][1]);
        plane(c0.g, p[1]->color.g, p[2]->color.g, dc[1][0], dc[1][1]);
        plane(c0.b, p[1]->color.b, p[2]->color.b, dc[2][0], dc[2][1]);
        plane(c0.a, p[1]->color.a, p[2]->color.a, dc[3][0], dc[3][1]);
    }
    const Sampler sampler(texture);
    // The clamp is needed because a centre inside the snapped triangle may lie slightly outside
    // the original one, where interpolation overshoots the vertex values.
    auto channel = [](double base, const double* d, double dx, double dy) {
        return static_cast<std::uint8_t>(
            std::clamp(std::lround(base + d[0] * dx + d[1] * dy), 0L, 255L));
    };

    for (int y = ys; y <= ye; ++y) {
        i64 e0 = rowE[0], e1 = rowE[1], e2 = rowE[2];
        const double dy = static_cast<double>(y) + 0.5 - y0;
        Color32* out = target_.row(y);
        for (int x = xs; x <= xe; ++x) {
            // The mask lookup comes last, so it runs only for pixels the triangle covers.
            if (e0 + bias[0] >= 0 && e1 + bias[1] >= 0 && e2 + bias[2] >= 0 && mask.Visible(x, y)) {
                const double dx = static_cast<double>(x) + 0.5 - x0;
                const double u = p[0]->uv.x + dudx * dx + dudy * dy;
                const double v = p[0]->uv.y + dvdx * dx + dvdy * dy;
                Color32 c = c0;
                if (!flat) {
                    c = {channel(c0.r, dc[0], dx, dy), channel(c0.g, dc[1], dx, dy),
                         channel(c0.b, dc[2], dx, dy), channel(c0.a, dc[3], dx, dy)};
                }
                Blend(out[x], Modulate(sampler.Sample(u, v), c));
            }
            e0 += stepX[0];
            e1 += stepX[1];
            e2 += stepX[2];
        }
        rowE[0] += stepY[0];
        rowE[1] += stepY[1];
        rowE[2] += stepY[2];
    }
}

// Draws four vertices as one rectangle if positions and texture coordinates are axis-aligned and
// the colour is uniform. False means nothing was drawn and the caller must use triangles; true
// means the quad is dealt with, even if no pixel was touched.
bool OffscreenRenderDevice::TryQuad(const DrawVertex* v, const Texture* texture,
                                    const IntRect& clip, const PixelMask& mask) {
    const Vec2 p0 = v[0].position, p1 = v[1].position, p2 = v[2].position, p3 = v[3].position;
    if (!(p0.y == p1.y && p2.y == p3.y && p0.x == p3.x && p1.x == p2.x)) return false;
    // u must depend on x alone and v on y alone, since the loops below compute u once per column
    // and v once per row.
    if (!(v[0].uv.y == v[1].uv.y && v[2].uv.y == v[3].uv.y && v[0].uv.x == v[3].uv.x &&
          v[1].uv.x == v[2].uv.x)) {
        return false;
    }
    const Color32 color = v[0].color;
    if (!(v[1].color == color && v[2].color == color && v[3].color == color)) return false;
    const i64 X0 = Fix(p0.x), X1 = Fix(p1.x), Y0 = Fix(p0.y), Y1 = Fix(p3.y);
    // Differing snapped values also imply differing floats, so the divisions for ux and vy below
    // cannot be by zero.
    if (X0 == X1 || Y0 == Y1) return true;  // no area: nothing to draw, and done
    ++fastQuads_;
    const i64 xl = std::min(X0, X1), xr = std::max(X0, X1);
    const i64 yb = std::min(Y0, Y1), yt = std::max(Y0, Y1);
    // Ceil on both sides makes the range half-open: edges at 1.5 and 4.5 give xs = 1 and xe = 4,
    // so pixels 1 to 3 are drawn.
    const int xs = static_cast<int>(std::max<i64>(clip.x, CeilDiv(xl - kHalf, kSub)));
    const int xe = static_cast<int>(std::min<i64>(clip.xMax(), CeilDiv(xr - kHalf, kSub)));
    const int ys = static_cast<int>(std::max<i64>(clip.y, CeilDiv(yb - kHalf, kSub)));
    const int ye = static_cast<int>(std::min<i64>(clip.yMax(), CeilDiv(yt - kHalf, kSub)));
    if (xs >= xe || ys >= ye) return true;

    const Sampler s(texture);
    // Signed by corner order, so a mirrored quad still gets its texture the right way round
    // although xl and xr are sorted.
    const double ux =
        (static_cast<double>(v[1].uv.x) - v[0].uv.x) / (static_cast<double>(p1.x) - p0.x);
    const double vy =
        (static_cast<double>(v[3].uv.y) - v[0].uv.y) / (static_cast<double>(p3.y) - p0.y);
    const int n = xe - xs;
    // Scratch arrays kept as members to reuse their memory; point sampling fills only columnX_.
    columnX_.resize(static_cast<std::size_t>(n));
    columnX1_.resize(static_cast<std::size_t>(n));
    columnW_.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double u = v[0].uv.x + ux * (static_cast<double>(xs + i) + 0.5 - p0.x);
        if (s.bilinear) {
            s.Taps(u, s.w, columnX_[static_cast<std::size_t>(i)],
                   columnX1_[static_cast<std::size_t>(i)], columnW_[static_cast<std::size_t>(i)]);
        } else {
            columnX_[static_cast<std::size_t>(i)] = s.Nearest(u, s.w);
        }
    }
    const bool white = color == Color32{255, 255, 255, 255};
    for (int y = ys; y < ye; ++y) {
        const double tv = v[0].uv.y + vy * (static_cast<double>(y) + 0.5 - p0.y);
        Color32* out = target_.row(y) + xs;
        if (!texture) {
            for (int i = 0; i < n; ++i) {
                if (mask.Visible(xs + i, y)) Blend(out[i], color);
            }
            continue;
        }
        if (!s.bilinear) {
            const Color32* src = texture->PaintedRow(s.Nearest(tv, s.h));
            for (int i = 0; i < n; ++i) {
                if (mask.mode != MaskInteraction::None && !mask.Visible(xs + i, y)) continue;
                const Color32 t = src[columnX_[static_cast<std::size_t>(i)]];
                Blend(out[i], white ? t : Modulate(t, color));
            }
            continue;
        }
        int y0, y1, wy;
        s.Taps(tv, s.h, y0, y1, wy);
        const Color32* r0 = texture->PaintedRow(y0);
        const Color32* r1 = texture->PaintedRow(y1);
        for (int i = 0; i < n; ++i) {
            if (mask.mode != MaskInteraction::None && !mask.Visible(xs + i, y)) continue;
            const auto k = static_cast<std::size_t>(i);
            const int a = columnX_[k], b = columnX1_[k];
            const Color32 t = Sampler::Mix(r0[a], r0[b], r1[a], r1[b], columnW_[k], wy);
            Blend(out[i], white ? t : Modulate(t, color));
        }
    }
    return true;
}

void OffscreenRenderDevice::EndFrame() {
    ++stats_.frames;
}

// Gives the last rasterised frame at its present size, and leaves the output alone when there is
// none.
bool OffscreenRenderDevice::ReadPixels(Texture& out) {
    if (!anyDrawn_) return false;
    const int pw = std::clamp(frame_.presentWidth, 1, Texture::kMaxSize);
    const int ph = std::clamp(frame_.presentHeight, 1, Texture::kMaxSize);
    out.Resize(pw, ph);
    const int tw = target_.width(), th = target_.height();
    if (pw == tw && ph == th) {
        out.SetPixels32(target_.GetPixels32());
    } else {
        // Stretched with nearest sampling, as a window shows a scaled target.
        for (int y = 0; y < ph; ++y) {
            const Color32* src = target_.row(static_cast<int>((static_cast<i64>(y) * th) / ph));
            Color32* dst = out.row(y);
            // The 64-bit product avoids overflow, and rounding down keeps the index below tw: a
            // width of 2 shown at 4 reads columns 0, 0, 1, 1.
            for (int x = 0; x < pw; ++x) dst[x] = src[(static_cast<i64>(x) * tw) / pw];
        }
    }
    out.Apply();
    return true;
}

}  // namespace kiln::backend
