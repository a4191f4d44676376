/*
 * Turns masks into convex regions in target space and cuts a batch's triangles against them, so a
 * device without a per-pixel mask test gets plain triangles. SetMasks stores the mask list and
 * marks all prepared regions stale. Clip then asks Prepare for each mask it needs, and Prepare
 * maps the texel rectangles of BuildMaskTexelRects, kept in a cache, through the mask's transform.
 * ClipAgainst and ClipPoly do the cutting. SetMasks has to come before Clip, because the batch's
 * mask bits are places in the list it stored.
 */
#include "kiln/render/mask_geometry.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace kiln {

MaskTexelRects BuildMaskTexelRects(const Texture& texture, IntRect region, float alphaCutoff) {
    MaskTexelRects out;
    region = region.Intersect({0, 0, texture.width(), texture.height()});
    if (region.empty()) return out;
    texture.EnsurePainted(region);
    // A cutoff of 0.5 gives 127.5, so alpha 128 is inside and 127 outside.
    const float threshold = alphaCutoff * 255.0f;
    // Runs per row, extended upwards while the next row has the same run.
    struct Open {
        IntRect rect;
        bool inside;
        bool continued;
    };
    // Between rows, `open` holds the rectangles that reach down to the row before; `next` collects
    // those that reach the current row.
    std::vector<Open> open;
    std::vector<Open> next;
    auto close = [&](const Open& o) { (o.inside ? out.inside : out.outside).push_back(o.rect); };
    for (int y = 0; y < region.height; ++y) {
        const Color32* row = texture.PaintedRow(region.y + y) + region.x;
        next.clear();
        int x = 0;
        while (x < region.width) {
            const bool in = static_cast<float>(row[x].a) >= threshold;
            int end = x + 1;
            while (end < region.width && (static_cast<float>(row[end].a) >= threshold) == in) ++end;
            bool merged = false;
            for (Open& o : open) {
                // Only a run with the same side, start and width extends a rectangle. An inside
                // run at x 2 of width 3 in two rows gives one rectangle of height 2; if the second
                // row's run is 4 wide, the first closes at height 1 and another starts.
                if (!o.continued && o.inside == in && o.rect.x == x && o.rect.width == end - x) {
                    o.continued = true;
                    o.rect.height += 1;
                    next.push_back(o);
                    merged = true;
                    break;
                }
            }
            if (!merged) next.push_back({{x, y, end - x, 1}, in, false});
            x = end;
        }
        for (const Open& o : open) {
            if (!o.continued) close(o);
        }
        open.swap(next);
        // The flags must be cleared for the next row: a rectangle left marked would neither be
        // extended nor closed, and would vanish from the result.
        for (Open& o : open) o.continued = false;
    }
    // Rectangles that reach the last row are still open here.
    for (const Open& o : open) close(o);
    return out;
}

// Mixes every field that operator== compares, so equal keys hash alike; a collision costs time but
// cannot return another mask's rectangles.
std::size_t MaskClipper::KeyHash::operator()(const CacheKey& k) const {
    std::size_t h = std::hash<std::uint64_t>()(k.texture);
    auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    mix(k.version);
    mix(static_cast<std::size_t>(k.region.x) * 73856093u ^
        static_cast<std::size_t>(k.region.y) * 19349663u);
    mix(static_cast<std::size_t>(k.region.width) * 83492791u ^
        static_cast<std::size_t>(k.region.height));
    mix(std::hash<float>()(k.cutoff));
    return h;
}

// The regions depend on the masks' transforms and are rebuilt after each call. The cached
// rectangles are in texels, so they outlive a mask that merely moves. A new texture version makes
// a new key and leaves the old entry behind, which is why the cache is emptied once it passes 256
// entries.
void MaskClipper::SetMasks(std::span<const MaskShape> masks) {
    masks_.assign(masks.begin(), masks.end());
    prepared_.resize(masks_.size());
    for (Prepared& p : prepared_) p.ready = false;
    if (cache_.size() > 256) cache_.clear();
}

namespace {

// The plane is not normalised: its value is the distance times the edge's length, which is enough
// for signs and ratios. From (0,0) to (2,0) it is 2*y, so (0,1) gives 2 and is inside. Two equal
// corners give a plane of zeros, which cuts nothing away.
MaskClipper::HalfPlane EdgePlane(Vec2 a, Vec2 b, bool flip) {
    // Left of a->b is inside for counter-clockwise corners.
    double na = -(static_cast<double>(b.y) - a.y);
    double nb = static_cast<double>(b.x) - a.x;
    if (flip) {
        na = -na;
        nb = -nb;
    }
    return {na, nb, -(na * a.x + nb * a.y)};
}

MaskClipper::HalfPlane Negate(const MaskClipper::HalfPlane& p) {
    return {-p.a, -p.b, -p.c};
}

MaskClipper::Region Parallelogram(const Affine2D& t, const IntRect& r) {
    const float x0 = static_cast<float>(r.x), y0 = static_cast<float>(r.y);
    const float x1 = static_cast<float>(r.xMax()), y1 = static_cast<float>(r.yMax());
    const Vec2 c[4] = {t.TransformPoint({x0, y0}).xy(), t.TransformPoint({x1, y0}).xy(),
                       t.TransformPoint({x1, y1}).xy(), t.TransformPoint({x0, y1}).xy()};
    // A mirroring transform has a negative determinant and turns the corners clockwise; flipping
    // the planes keeps the interior on their positive side.
    const bool flip = (t.a * t.d - t.b * t.c) < 0.0f;
    MaskClipper::Region reg;
    for (int i = 0; i < 4; ++i) reg.planes[i] = EdgePlane(c[i], c[(i + 1) % 4], flip);
    reg.count = 4;
    return reg;
}

}  // namespace

// Builds a mask's regions on the first request after SetMasks and returns the stored ones later.
// `index` must be a place in the current mask list. `ready` is set before the work, so the early
// return for a mask without texels is remembered too.
const MaskClipper::Prepared& MaskClipper::Prepare(int index) {
    Prepared& p = prepared_[static_cast<std::size_t>(index)];
    if (p.ready) return p;
    p.ready = true;
    p.inside.clear();
    p.outside.clear();
    const MaskShape& m = masks_[static_cast<std::size_t>(index)];
    IntRect region = m.region;
    if (m.texture) region = region.Intersect({0, 0, m.texture->width(), m.texture->height()});
    if (!m.texture || region.empty()) {
        // ClipAgainst passes a polygon whole through a region without planes, while the empty
        // `inside` list lets nothing through.
        p.outside.push_back({});  // no planes: everything is outside
        return p;
    }
    const CacheKey key{m.texture->id(), m.texture->version(), region, m.alphaCutoff};
    auto it = cache_.find(key);
    if (it == cache_.end())
        it = cache_.emplace(key, BuildMaskTexelRects(*m.texture, region, m.alphaCutoff)).first;
    for (const IntRect& r : it->second.inside)
        p.inside.push_back(Parallelogram(m.texelToTarget, r));
    for (const IntRect& r : it->second.outside)
        p.outside.push_back(Parallelogram(m.texelToTarget, r));
    // Around the quad: outside edge 0; inside 0 and outside 1; and so on.
    const Region quad = Parallelogram(m.texelToTarget, {0, 0, region.width, region.height});
    for (int i = 0; i < 4; ++i) {
        Region r;
        // For i = 2 the region is inside planes 0 and 1 and outside plane 2. A point beyond
        // several edges thus belongs to the first of them alone, and the four regions do not
        // overlap.
        for (int k = 0; k < i; ++k) r.planes[r.count++] = quad.planes[k];
        r.planes[r.count++] = Negate(quad.planes[i]);
        p.outside.push_back(r);
    }
    return p;
}

// Cuts a convex polygon by one half-plane, leaves the result in `poly` and returns false when
// fewer than three corners remain. `out` is working space and must be another vector than `poly`.
bool MaskClipper::ClipPoly(Poly& poly, const HalfPlane& h, Poly& out) {
    out.clear();
    const std::size_t n = poly.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Vert& a = poly[i];
        const Vert& b = poly[(i + 1) % n];
        const double da = h.a * a.x + h.b * a.y + h.c;
        const double db = h.a * b.x + h.b * b.y + h.c;
        if (da >= 0) out.push_back(a);
        // One end is at least zero and the other below, so dp - dq is never zero. With distances 3
        // and -1, t is 3 / 4, three quarters of the way from p to q.
        if ((da >= 0) != (db >= 0)) {
            // The same crossing whichever way the edge is walked, so that the
            // pieces on both sides of a line meet exactly.
            const bool swap = (a.x > b.x) || (a.x == b.x && a.y > b.y);
            const Vert& p = swap ? b : a;
            const Vert& q = swap ? a : b;
            const double dp = swap ? db : da;
            const double dq = swap ? da : db;
            const double t = dp / (dp - dq);
            out.push_back({p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t, p.u + (q.u - p.u) * t,
                           p.v + (q.v - p.v) * t, p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t,
                           p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t});
        }
    }
    poly.swap(out);
    return poly.size() >= 3;
}

// Cuts each polygon by each region, so one polygon can yield several pieces. `out` is cleared
// first and must not be `in`, and no input polygon may be empty, as its first corner starts the
// box.
void MaskClipper::ClipAgainst(const std::vector<Poly>& in, const std::vector<Region>& regions,
                              std::vector<Poly>& out) {
    out.clear();
    for (const Poly& source : in) {
        double x0 = source[0].x, x1 = x0, y0 = source[0].y, y1 = y0;
        for (const Vert& v : source) {
            x0 = std::min(x0, v.x);
            x1 = std::max(x1, v.x);
            y0 = std::min(y0, v.y);
            y1 = std::max(y1, v.y);
        }
        for (const Region& r : regions) {
            // Quick rejection: a plane with the whole box on its outside.
            bool rejected = false;
            for (int k = 0; k < r.count && !rejected; ++k) {
                const HalfPlane& h = r.planes[k];
                // The largest value the plane reaches on the box, taken at the corner its normal
                // points to. For x - 10 >= 0 and a box from x 2 to 8 it is -2, so no corner can be
                // inside.
                const double best = h.a * (h.a >= 0 ? x1 : x0) + h.b * (h.b >= 0 ? y1 : y0) + h.c;
                rejected = best < 0;
            }
            if (rejected) continue;
            Poly poly = source;
            bool alive = true;
            for (int k = 0; k < r.count && alive; ++k)
                alive = ClipPoly(poly, r.planes[k], scratch_);
            if (alive) out.push_back(std::move(poly));
        }
    }
}

void MaskClipper::Clip(const DrawBatch& batch, std::vector<DrawVertex>& outVertices,
                       std::vector<int>& outIndices) {
    outVertices.clear();
    outIndices.clear();
    std::vector<int> active;
    for (int i = 0; i < static_cast<int>(masks_.size()); ++i) {
        // Bit i names the mask at place i: bits 101 with three masks select 0 and 2. Bits past the
        // list select nothing.
        if (batch.mask.masks & (1u << i)) active.push_back(i);
    }
    const bool inside = batch.mask.mode == MaskInteraction::VisibleInsideMask;
    std::vector<Poly> pieces, a, b;
    const auto& v = batch.vertices;
    for (std::size_t t = 0; t + 3 <= batch.indices.size(); t += 3) {
        Poly tri;
        bool ok = true;
        for (int k = 0; k < 3; ++k) {
            const int i = batch.indices[t + static_cast<std::size_t>(k)];
            // An index outside the vertices drops its whole triangle; the others are still drawn.
            if (i < 0 || static_cast<std::size_t>(i) >= v.size()) {
                ok = false;
                break;
            }
            const DrawVertex& d = v[static_cast<std::size_t>(i)];
            tri.push_back({d.position.x, d.position.y, d.uv.x, d.uv.y,
                           static_cast<double>(d.color.r), static_cast<double>(d.color.g),
                           static_cast<double>(d.color.b), static_cast<double>(d.color.a)});
        }
        if (!ok) continue;
        pieces.clear();
        if (batch.mask.mode == MaskInteraction::None || active.empty()) {
            // With no mask selected nothing can be inside one, so the inside mode draws nothing
            // and the other modes draw the triangle whole.
            if (!inside) pieces.push_back(tri);
        } else if (inside) {
            // Inside any: inside mask k and outside every earlier one.
            for (std::size_t k = 0; k < active.size(); ++k) {
                // For masks A and B the pieces are A, then B without A. Their overlap is emitted
                // once; twice would blend a translucent triangle over itself.
                a.assign(1, tri);
                ClipAgainst(a, Prepare(active[k]).inside, b);
                for (std::size_t j = 0; j < k && !b.empty(); ++j) {
                    a.swap(b);
                    ClipAgainst(a, Prepare(active[j]).outside, b);
                }
                for (Poly& p : b) pieces.push_back(std::move(p));
            }
        } else {
            a.assign(1, tri);
            for (int m : active) {
                // Each mask cuts what the earlier ones left, so the survivors lie outside them
                // all.
                ClipAgainst(a, Prepare(m).outside, b);
                a.swap(b);
                if (a.empty()) break;
            }
            pieces = std::move(a);
            a.clear();
        }
        for (const Poly& p : pieces) {
            const int base = static_cast<int>(outVertices.size());
            for (const Vert& q : p) {
                auto ch = [](double c) {
                    return static_cast<std::uint8_t>(std::clamp(std::lround(c), 0L, 255L));
                };
                outVertices.push_back({{static_cast<float>(q.x), static_cast<float>(q.y)},
                                       {ch(q.r), ch(q.g), ch(q.b), ch(q.a)},
                                       {static_cast<float>(q.u), static_cast<float>(q.v)}});
            }
            // Clipping by half-planes keeps a triangle convex, so a fan from its first corner
            // covers it: five corners give 0-1-2, 0-2-3 and 0-3-4.
            for (int k = 1; k + 1 < static_cast<int>(p.size()); ++k) {
                outIndices.push_back(base);
                outIndices.push_back(base + k);
                outIndices.push_back(base + k + 1);
            }
        }
    }
}

}  // namespace kiln
