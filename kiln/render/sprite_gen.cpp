/*
 * Turns JSON descriptions of shapes into pixels and packs many such sprites into one atlas.
 * Parsing comes first: the readers throw Fail, and the public functions turn it into an
 * Unexpected. Painting samples each shape as a signed distance at pixel centres, blends it on a
 * Canvas of doubles and stores 8-bit colour. GenerateSpriteAtlas plans, packs and registers: the
 * texture gets one paint callback per sprite, and AtlasShapes keeps the same shapes by texture id
 * so that CutOutSprite can paint one sprite without the atlas. WriteSpriteAtlas saves the result
 * as a PNG and a table that LoadSpriteSheet can read back.
 */
#include "kiln/render/sprite_gen.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>
#include <optional>
#include <unordered_map>
#include <vector>

#include "kiln/data/asset_files.h"
#include "kiln/services/files.h"

namespace kiln {

namespace {

constexpr int kMaxSpriteSide = 2048;
constexpr int kMaxAtlasSide = 4096;
constexpr std::size_t kMaxShapes = 4096;
constexpr std::size_t kMaxPoints = 4096;
// Painting visits every pixel of a sprite once per shape (a polygon: once per
// point), so a short description could ask for minutes of work: 32 shapes
// over a sprite of the largest size is the most one description may paint.
constexpr std::int64_t kMaxPaintWork = std::int64_t{1} << 27;

// Thrown by the readers below with the place already in the message. It is no std::exception, so a
// function that calls them has to catch it by this type, as DrawShapes and GenerateSpriteAtlas do.
struct Fail {
    std::string message;
};

struct P {
    double x = 0, y = 0;
};
P operator-(P a, P b) {
    return {a.x - b.x, a.y - b.y};
}
double Dot(P a, P b) {
    return a.x * b.x + a.y * b.y;
}
// Positive when b lies counter-clockwise of a, with y pointing up: Cross({1, 0}, {0, 1}) is 1. The
// wedge test depends on this sign.
double Cross(P a, P b) {
    return a.x * b.y - a.y * b.x;
}
double Len(P a) {
    return std::sqrt(Dot(a, a));
}

// Channels run from 0 to 1. Paints hold straight colour while a Canvas holds premultiplied colour
// in the same type, so the two must not be mixed.
struct Rgba {
    double r = 0, g = 0, b = 0, a = 0;
};

double Number(const nlohmann::json& j, const std::string& where) {
    if (!j.is_number()) throw Fail{where + ": expected a number"};
    const double v = j.get<double>();
    // The limit of a million keeps later arithmetic in range: Reach casts coordinates to int, and
    // the polygon test starts from a squared distance of 1e30, far above the 2e12 or so that such
    // points can reach.
    if (!std::isfinite(v) || std::abs(v) > 1e6) throw Fail{where + ": number out of range"};
    return v;
}

P Point(const nlohmann::json& j, const std::string& where) {
    if (!j.is_array() || j.size() != 2) throw Fail{where + ": expected [x, y]"};
    return {Number(j[0], where + "[0]"), Number(j[1], where + "[1]")};
}

const nlohmann::json& Need(const nlohmann::json& obj, const char* key, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) throw Fail{where + ": missing '" + key + "'"};
    return *it;
}

Rgba ParseColor(const nlohmann::json& j, const std::string& where) {
    if (!j.is_string()) throw Fail{where + ": a colour is \"#rrggbb\" or \"#rrggbbaa\""};
    const std::string s = j.get<std::string>();
    const std::optional<Color32> c = ParseHexColor(s);
    if (!c) throw Fail{where + ": bad colour '" + s + "'"};
    return {c->r / 255.0, c->g / 255.0, c->b / 255.0, c->a / 255.0};
}

struct Paint {
    bool gradient = false;
    Rgba color;
    P from, to;
    std::vector<std::pair<double, Rgba>> stops;

    // Projects p onto the line from `from` to `to` and clamps the result, so the end colours run
    // on past both ends. From (0, 0) to (10, 0), the point (2.5, 7) gives t = 25 / 100 = 0.25.
    // Equal end points give t = 0. A gradient needs sorted, non-empty stops; ParsePaint sees to
    // both.
    Rgba At(P p) const {
        if (!gradient) return color;
        const P d = to - from;
        const double len2 = Dot(d, d);
        const double t = len2 > 0 ? std::clamp(Dot(p - from, d) / len2, 0.0, 1.0) : 0.0;
        if (t <= stops.front().first) return stops.front().second;
        for (std::size_t i = 1; i < stops.size(); ++i) {
            if (t <= stops[i].first) {
                const auto& [t0, c0] = stops[i - 1];
                const auto& [t1, c1] = stops[i];
                const double k = t1 > t0 ? (t - t0) / (t1 - t0) : 1.0;
                return {c0.r + (c1.r - c0.r) * k, c0.g + (c1.g - c0.g) * k,
                        c0.b + (c1.b - c0.b) * k, c0.a + (c1.a - c0.a) * k};
            }
        }
        return stops.back().second;
    }
};

Paint ParsePaint(const nlohmann::json& j, const std::string& where) {
    Paint p;
    if (j.is_string()) {
        p.color = ParseColor(j, where);
        return p;
    }
    if (!j.is_object() || !j.contains("linear"))
        throw Fail{where + ": a colour or {\"linear\": ...}"};
    const auto& g = j["linear"];
    const std::string w = where + ".linear";
    if (!g.is_object()) throw Fail{w + ": expected an object"};
    p.gradient = true;
    p.from = Point(Need(g, "from", w), w + ".from");
    p.to = Point(Need(g, "to", w), w + ".to");
    const auto& stops = Need(g, "stops", w);
    // At() reads the first and last stop without a test, so an empty list is refused.
    if (!stops.is_array() || stops.empty() || stops.size() > 64)
        throw Fail{w + ".stops: 1 to 64 stops"};
    for (std::size_t i = 0; i < stops.size(); ++i) {
        const std::string sw = w + ".stops[" + std::to_string(i) + "]";
        if (!stops[i].is_array() || stops[i].size() != 2) throw Fail{sw + ": expected [t, colour]"};
        p.stops.emplace_back(std::clamp(Number(stops[i][0], sw), 0.0, 1.0),
                             ParseColor(stops[i][1], sw));
    }
    // The stable sort keeps stops with equal positions in written order. That makes hard edges
    // dependable: with 0.5 red, then 0.5 blue, At() returns red at 0.5 and starts from blue just
    // above it.
    std::stable_sort(p.stops.begin(), p.stops.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return p;
}

// A shape as a signed distance in pixels: negative inside.
struct Shape {
    enum Kind { Circle, Wedge, Box, Polygon } kind = Circle;
    P center;
    double radius = 0;
    double from = 0, to = 360;  // wedge, degrees
    double span = 360;          // wedge: the opening, in (0, 360]
    P ray0, ray1;               // wedge: unit rays at its two sides
    P boxMin, boxMax;
    std::vector<P> points;
    std::optional<Paint> fill;
    std::optional<Paint> stroke;
    double strokeWidth = 1;

    double Distance(P p) const {
        switch (kind) {
            case Circle:
                return Len(p - center) - radius;
            case Wedge: {
                const double dc = Len(p - center) - radius;
                // A full turn has no sides. From 0 to 360 the two equal rays would put a zero
                // distance, and so a seam, right across the disc.
                if (to - from >= 360.0) return dc;
                const P d = p - center;
                const double s0 =
                    -Cross(ray0, d);               // inside lies counter-clockwise of the first ray
                const double s1 = Cross(ray1, d);  // and clockwise of the second
                // Up to a half turn a point must be inside both sides (max); beyond it one is
                // enough (min). For a wedge from 0 to 90 with radius 10 around the origin, the
                // point (3, 4) has dc = -5, s0 = -4 and s1 = -3, so the distance is -3: the
                // nearest outline is the upright side 3 pixels away.
                const double ds = span <= 180.0 ? std::max(s0, s1) : std::min(s0, s1);
                return std::max(dc, ds);
            }
            case Box: {
                const P c{(boxMin.x + boxMax.x) * 0.5, (boxMin.y + boxMax.y) * 0.5};
                const P half{(boxMax.x - boxMin.x) * 0.5, (boxMax.y - boxMin.y) * 0.5};
                const double r = std::clamp(radius, 0.0, std::min(half.x, half.y));
                // q measures from the inner box left after taking r off every side. For a 10x10
                // box with radius 2, the corner point (10, 10) gives q = (2, 2) and 2.83 - 2 =
                // 0.83, just outside the rounded corner. The min term takes over inside, where
                // `outside` is zero.
                const P q{std::abs(p.x - c.x) - (half.x - r), std::abs(p.y - c.y) - (half.y - r)};
                const P outside{std::max(q.x, 0.0), std::max(q.y, 0.0)};
                return Len(outside) + std::min(std::max(q.x, q.y), 0.0) - r;
            }
            case Polygon: {
                double best = 1e30;
                bool inside = false;
                const std::size_t n = points.size();
                // j trails i by one and starts at the last point, so the closing edge is included
                // and a description need not repeat the first point.
                for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
                    const P a = points[j], b = points[i];
                    const P e = b - a, w = p - a;
                    const double len2 = Dot(e, e);
                    const double t = len2 > 0 ? std::clamp(Dot(w, e) / len2, 0.0, 1.0) : 0.0;
                    const P closest{w.x - e.x * t, w.y - e.y * t};
                    best = std::min(best, Dot(closest, closest));
                    // Even-odd rule: each edge crossed by a ray to the right flips `inside`, so an
                    // area the outline winds round twice is a hole. Comparing both ends the same
                    // way counts a shared corner once and rules out a.y == b.y, so the division is
                    // defined.
                    if ((a.y > p.y) != (b.y > p.y) &&
                        p.x < a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x)) {
                        inside = !inside;
                    }
                }
                const double d = std::sqrt(best);
                return inside ? -d : d;
            }
        }
        return 1e30;
    }

    // The pixels the shape may cover at all: every pixel centre outside lies
    // farther from the outline than the anti-aliasing and half the stroke
    // reach (with a pixel to spare for rounding), so painting it adds nothing.
    IntRect Reach() const {
        const double margin = 1.5 + (stroke ? strokeWidth * 0.5 : 0.0);
        P lo, hi;
        switch (kind) {
            case Circle:
            case Wedge: {
                const double r = std::max(radius, 0.0);
                lo = {center.x - r, center.y - r};
                hi = {center.x + r, center.y + r};
                break;
            }
            case Box:
                lo = boxMin;
                hi = boxMax;
                break;
            case Polygon:
                lo = hi = points.front();
                for (const P& q : points) {
                    lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
                    hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
                }
                break;
        }
        // Coordinates are bounded when read, so these fit an int.
        const int x0 = static_cast<int>(std::floor(lo.x - margin));
        const int y0 = static_cast<int>(std::floor(lo.y - margin));
        const int x1 = static_cast<int>(std::ceil(hi.x + margin));
        const int y1 = static_cast<int>(std::ceil(hi.y + margin));
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

Shape ParseShape(const nlohmann::json& j, const std::string& where) {
    if (!j.is_object()) throw Fail{where + ": a shape is an object"};
    const auto& typeJ = Need(j, "type", where);
    if (!typeJ.is_string()) throw Fail{where + ".type: expected a string"};
    const std::string type = typeJ.get<std::string>();
    Shape s;
    if (type == "circle" || type == "wedge") {
        s.kind = type == "circle" ? Shape::Circle : Shape::Wedge;
        s.center = Point(Need(j, "center", where), where + ".center");
        s.radius = Number(Need(j, "radius", where), where + ".radius");
        if (s.kind == Shape::Wedge) {
            s.from = Number(Need(j, "from", where), where + ".from");
            s.to = Number(Need(j, "to", where), where + ".to");
            // Reduces the opening to (0, 360], so a wedge may run through zero: 350 to 10 gives
            // fmod(-340, 360) = -340, and adding 360 leaves 20 degrees counter-clockwise from 350.
            s.span = std::fmod(s.to - s.from, 360.0);
            if (s.span <= 0) s.span += 360.0;
            const double a0 = s.from * std::numbers::pi / 180.0;
            const double a1 = (s.from + s.span) * std::numbers::pi / 180.0;
            s.ray0 = {std::cos(a0), std::sin(a0)};
            s.ray1 = {std::cos(a1), std::sin(a1)};
        }
    } else if (type == "box") {
        const auto& r = Need(j, "rect", where);
        if (!r.is_array() || r.size() != 4)
            throw Fail{where + ".rect: expected [x, y, width, height]"};
        const double x = Number(r[0], where + ".rect"), y = Number(r[1], where + ".rect");
        const double w = Number(r[2], where + ".rect"), h = Number(r[3], where + ".rect");
        if (w < 0 || h < 0) throw Fail{where + ".rect: negative size"};
        s.kind = Shape::Box;
        s.boxMin = {x, y};
        s.boxMax = {x + w, y + h};
        if (j.contains("radius")) s.radius = std::max(0.0, Number(j["radius"], where + ".radius"));
    } else if (type == "polygon") {
        const auto& pts = Need(j, "points", where);
        if (!pts.is_array() || pts.size() < 3 || pts.size() > kMaxPoints) {
            throw Fail{where + ".points: 3 to " + std::to_string(kMaxPoints) + " points"};
        }
        s.kind = Shape::Polygon;
        for (std::size_t i = 0; i < pts.size(); ++i) {
            s.points.push_back(Point(pts[i], where + ".points[" + std::to_string(i) + "]"));
        }
    } else {
        throw Fail{where + ".type: unknown shape '" + type + "' (circle, wedge, box, polygon)"};
    }
    if (j.contains("fill") && !j["fill"].is_null()) s.fill = ParsePaint(j["fill"], where + ".fill");
    if (j.contains("stroke") && !j["stroke"].is_null()) {
        const auto& st = j["stroke"];
        const std::string sw = where + ".stroke";
        if (!st.is_object()) throw Fail{sw + ": expected {\"width\", \"color\"}"};
        s.strokeWidth = std::clamp(Number(Need(st, "width", sw), sw + ".width"), 0.0, 1000.0);
        s.stroke = ParsePaint(Need(st, "color", sw), sw + ".color");
    }
    if (!s.fill && !s.stroke) throw Fail{where + ": a shape needs a fill, a stroke or both"};
    return s;
}

// Premultiplied colour, composited "over".
struct Canvas {
    int w, h;
    std::vector<Rgba> px;
    Canvas(int width, int height)
        : w(width), h(height), px(static_cast<std::size_t>(width) * height) {}

    // `c` is straight colour and gets multiplied by alpha here. Opaque white at half coverage over
    // opaque black gives a = 0.5 and stores 1 * 0.5 + 0 * 0.5 = 0.5 per channel, with alpha 0.5 +
    // 1 * 0.5 = 1. No bounds are checked: x and y must lie on the canvas.
    void Over(int x, int y, Rgba c, double coverage) {
        const double a = c.a * coverage;
        if (a <= 0) return;
        Rgba& d = px[static_cast<std::size_t>(y) * w + x];
        d.r = c.r * a + d.r * (1 - a);
        d.g = c.g * a + d.g * (1 - a);
        d.b = c.b * a + d.b * (1 - a);
        d.a = a + d.a * (1 - a);
    }

    void Paint(const Shape& s) {
        // Clipping to the canvas lets shapes hang over the edge and keeps Over() inside px.
        const IntRect area = s.Reach().Intersect({0, 0, w, h});
        for (int y = area.y; y < area.yMax(); ++y) {
            for (int x = area.x; x < area.xMax(); ++x) {
                const P p{x + 0.5, y + 0.5};
                const double d = s.Distance(p);
                if (s.fill) {
                    // A centre half a pixel or more inside counts fully, one on the outline counts
                    // half and one half a pixel outside counts nothing: that ramp is the
                    // anti-aliasing.
                    const double cov = std::clamp(0.5 - d, 0.0, 1.0);
                    if (cov > 0) Over(x, y, s.fill->At(p), cov);
                }
                // The stroke comes after the fill, so it covers the fill along the inner half of
                // its width. With width 2, coverage is full up to 0.5 pixels from the outline, 0.5
                // at 1 pixel and 0 from 1.5.
                if (s.stroke) {
                    const double cov =
                        std::clamp(0.5 - (std::abs(d) - s.strokeWidth * 0.5), 0.0, 1.0);
                    if (cov > 0) Over(x, y, s.stroke->At(p), cov);
                }
            }
        }
    }

    // Straight 8-bit colour into `out`, a canvas-sized block of rows
    // `stride` pixels apart.
    void Store(Color32* out, int stride) const {
        // std::lround's answer for a value in [0, 255], without its call
        // (four a pixel): the fraction left by truncation is exact.
        auto to8 = [](double v) {
            // Dividing by alpha can come out a hair above 1, hence the upper bound. 0.5 gives
            // 127.5, truncates to 127 and rounds up to 128.
            const double x = (v > 0.0 ? std::min(v, 1.0) : 0.0) * 255.0;
            int n = static_cast<int>(x);
            if (x - n >= 0.5) ++n;
            return static_cast<std::uint8_t>(n);
        };
        for (int y = 0; y < h; ++y) {
            Color32* dst = out + static_cast<std::size_t>(y) * stride;
            for (int x = 0; x < w; ++x) {
                const Rgba& c = px[static_cast<std::size_t>(y) * w + x];
                // Untouched pixels are skipped both to avoid dividing by zero and because `out` is
                // transparent black already.
                if (c.a <= 0) continue;
                dst[x] = {to8(c.r / c.a), to8(c.g / c.a), to8(c.b / c.a), to8(c.a)};
            }
        }
        BleedColour(out, stride);
    }

    // Gives fully transparent pixels next to ink the ink's colour (alpha
    // stays 0), so bilinear filtering at edges does not darken them.
    void BleedColour(Color32* out, int stride) const {
        std::vector<Color32> copy(static_cast<std::size_t>(w) * h);
        for (int y = 0; y < h; ++y) {
            std::copy_n(out + static_cast<std::size_t>(y) * stride, w,
                        copy.data() + static_cast<std::size_t>(y) * w);
        }
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Bled pixels keep alpha 0 and so never act as ink for others: the colour spreads
                // one pixel and no farther.
                if (copy[static_cast<std::size_t>(y) * w + x].a != 0) continue;
                int r = 0, g = 0, b = 0, n = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        // Neighbours outside the block are ignored, so neither the padding nor
                        // another sprite in the atlas leaks in.
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                        const Color32 c = copy[static_cast<std::size_t>(ny) * w + nx];
                        if (c.a == 0) continue;
                        r += c.r;
                        g += c.g;
                        b += c.b;
                        ++n;
                    }
                }
                if (n > 0) {
                    out[static_cast<std::size_t>(y) * stride + x] = {
                        static_cast<std::uint8_t>(r / n), static_cast<std::uint8_t>(g / n),
                        static_cast<std::uint8_t>(b / n), 0};
                }
            }
        }
    }
};

// One sprite's size and shapes, checked and ready to paint.
struct SpriteShapes {
    int width = 1;
    int height = 1;
    std::vector<Shape> shapes;

    // Paints into a block of rows `stride` pixels apart, which must be
    // transparent black.
    void PaintInto(Color32* out, int stride) const {
        // Blending starts on an empty canvas of its own, never on what `out` holds. Store skips
        // empty pixels and BleedColour reads alpha back from `out`, which is why old content there
        // would spoil the result.
        Canvas canvas(width, height);
        for (const Shape& shape : shapes) canvas.Paint(shape);
        canvas.Store(out, stride);
    }
};

using PlacedShapes = std::vector<std::pair<IntRect, SpriteShapes>>;

// The shapes of every generated atlas alive, by texture id, so that one
// sprite can be painted without its atlas.
class AtlasShapes final : public Texture::Observer {
public:
    static AtlasShapes& Get() {
        // The object is made on first use, registered once and never deleted, so Texture keeps a
        // valid observer pointer even for textures destroyed during program exit.
        static AtlasShapes* shapes = [] {
            auto* s = new AtlasShapes;
            Texture::AddObserver(s);
            return s;
        }();
        return *shapes;
    }
    void Add(std::uint64_t id, std::shared_ptr<const PlacedShapes> shapes) {
        std::lock_guard lock(mutex_);
        byTexture_[id] = std::move(shapes);
    }
    // Hands out a shared pointer, so the shapes stay alive for the caller after the lock is
    // released, even when the texture goes away meanwhile.
    std::shared_ptr<const PlacedShapes> Find(std::uint64_t id) {
        std::lock_guard lock(mutex_);
        auto it = byTexture_.find(id);
        return it == byTexture_.end() ? nullptr : it->second;
    }
    void OnTextureDestroyed(std::uint64_t id) override {
        std::lock_guard lock(mutex_);
        byTexture_.erase(id);
    }

private:
    std::mutex mutex_;
    std::unordered_map<std::uint64_t, std::shared_ptr<const PlacedShapes>> byTexture_;
};

// One sprite of a description between reading and packing: `placed` is filled in by the shelf
// loop, and `pixels` is moved out when the table is built.
struct SpritePlan {
    std::string name;
    SpriteShapes pixels;
    double pivotX = 0.5, pivotY = 0.5;
    double ppu = 100;
    nlohmann::json border;  // for sliced drawing; ReadSpriteTable checks it
    IntRect placed;
};

// Checks a sprite description and reads its shapes. `work` counts what the
// description paints in all, across its sprites.
SpriteShapes ReadShapes(const nlohmann::json& sprite, const std::string& where,
                        std::int64_t& work) {
    if (!sprite.is_object()) throw Fail{where + ": a sprite is an object"};
    const auto& size = Need(sprite, "size", where);
    if (!size.is_array() || size.size() != 2) throw Fail{where + ".size: expected [width, height]"};
    const double w = Number(size[0], where + ".size"), h = Number(size[1], where + ".size");
    // The size comes in as a double, so fractions have to be refused before the cast: 16.5 differs
    // from its floor, 16.
    if (w < 1 || h < 1 || w > kMaxSpriteSide || h > kMaxSpriteSide || w != std::floor(w) ||
        h != std::floor(h)) {
        throw Fail{where + ".size: whole numbers from 1 to " + std::to_string(kMaxSpriteSide)};
    }
    SpriteShapes out;
    out.width = static_cast<int>(w);
    out.height = static_cast<int>(h);
    const auto& shapes = Need(sprite, "shapes", where);
    if (!shapes.is_array() || shapes.size() > kMaxShapes)
        throw Fail{where + ".shapes: expected an array"};
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const std::string at = where + ".shapes[" + std::to_string(i) + "]";
        Shape shape = ParseShape(shapes[i], at);
        const auto perPixel =
            static_cast<std::int64_t>(std::max<std::size_t>(1, shape.points.size()));
        // Costs add up over all sprites of a description: a 100x100 sprite with a circle and a
        // five-point polygon adds 10000 + 50000. The sum needs 64 bits, since one polygon of 4096
        // points on a 2048 square is already 2^34.
        work += static_cast<std::int64_t>(out.width) * out.height * perPixel;
        if (work > kMaxPaintWork) throw Fail{at + ": the description is too much work to draw"};
        out.shapes.push_back(std::move(shape));
    }
    return out;
}

}  // namespace

// Copies one sprite into a texture of its own, or paints it straight from its shapes while the
// atlas is still unpainted. Returns null without a texture or when the rect rounds to no area.
std::shared_ptr<Texture> CutOutSprite(const Sprite& sprite, std::string name) {
    if (!sprite.texture()) return nullptr;
    const Texture& atlas = *sprite.texture();
    const Rect r = sprite.rect();
    const IntRect rect{static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)),
                       static_cast<int>(std::lround(r.width)),
                       static_cast<int>(std::lround(r.height))};
    if (rect.empty()) return nullptr;
    auto out = Texture::Create(rect.width, rect.height, std::move(name));
    if (!atlas.painted()) {
        if (auto shapes = AtlasShapes::Get().Find(atlas.id())) {
            for (const auto& [placed, pixels] : *shapes) {
                // Only an exact match will do: a sprite covering part of a placed rect falls
                // through to the copy below.
                if (placed != rect) continue;
                // A sprite paints only within its own rect, so alone it comes
                // out as it does in the atlas.
                pixels.PaintInto(out->row(0), out->width());
                return out;
            }
        }
    }
    for (int y = 0; y < rect.height; ++y) {
        for (int x = 0; x < rect.width; ++x) {
            out->SetPixel32(x, y, atlas.GetPixel32(rect.x + x, rect.y + y));
        }
    }
    return out;
}

Expected<std::shared_ptr<Texture>> DrawShapes(const nlohmann::json& sprite) {
    try {
        std::int64_t work = 0;
        const SpriteShapes shapes = ReadShapes(sprite, "sprite", work);
        auto texture = std::make_shared<Texture>(shapes.width, shapes.height);
        shapes.PaintInto(texture->row(0), texture->width());
        return texture;
    } catch (const Fail& f) {
        return Unexpected{"", f.message};
    } catch (const nlohmann::json::exception& e) {
        return Unexpected{"", e.what()};
    }
}

Expected<std::unique_ptr<GeneratedAtlas>> GenerateSpriteAtlas(const nlohmann::json& d) {
    try {
        if (!d.is_object()) throw Fail{"a sprite description is an object"};
        auto out = std::make_unique<GeneratedAtlas>();
        const auto& nameJ = Need(d, "name", "description");
        if (!nameJ.is_string() || !Files::IsPlainName(nameJ.get<std::string>())) {
            throw Fail{"name: a plain file name for the atlas"};
        }
        out->name = nameJ.get<std::string>();
        // Number limits the value to a million, so the cast is defined; a fraction is dropped, 2.7
        // becoming 2, before the range is tested.
        const int padding =
            d.contains("padding") ? static_cast<int>(Number(d["padding"], "padding")) : 2;
        const int maxWidth =
            d.contains("maxWidth") ? static_cast<int>(Number(d["maxWidth"], "maxWidth")) : 1024;
        if (padding < 0 || padding > 64) throw Fail{"padding: 0 to 64"};
        if (maxWidth < 1 || maxWidth > kMaxAtlasSide)
            throw Fail{"maxWidth: 1 to " + std::to_string(kMaxAtlasSide)};
        const auto& list = Need(d, "sprites", "description");
        if (!list.is_array()) throw Fail{"sprites: expected an array"};

        std::vector<SpritePlan> plans;
        std::int64_t work = 0;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const auto& s = list[i];
            const std::string where = "sprites[" + std::to_string(i) + "]";
            SpritePlan plan;
            if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) {
                throw Fail{where + ": needs a 'name'"};
            }
            plan.name = s["name"].get<std::string>();
            for (const auto& other : plans) {
                // Unique names matter to the packing too: they break ties in the sort, which is
                // not stable, so a repeated name could change the layout.
                if (other.name == plan.name)
                    throw Fail{where + ": a second sprite named '" + plan.name + "'"};
            }
            const std::string named = where + " '" + plan.name + "'";
            if (s.contains("pivot")) {
                const P pv = Point(s["pivot"], named + ".pivot");
                plan.pivotX = pv.x;
                plan.pivotY = pv.y;
            }
            if (s.contains("ppu")) plan.ppu = Number(s["ppu"], named + ".ppu");
            if (plan.ppu <= 0) throw Fail{named + ".ppu: must be positive"};
            if (s.contains("border")) plan.border = s["border"];
            plan.pixels = ReadShapes(s, named, work);
            // Ensures that a sprite fits on an empty shelf, so the packing loop needs no second
            // test after it starts a new one.
            if (plan.pixels.width + 2 * padding > maxWidth)
                throw Fail{named + ": wider than maxWidth"};
            plans.push_back(std::move(plan));
        }

        // Shelves from the bottom, tallest first (names break ties), so the
        // same description always packs the same way.
        std::vector<std::size_t> order(plans.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            const int ha = plans[a].pixels.height, hb = plans[b].pixels.height;
            return ha != hb ? ha > hb : plans[a].name < plans[b].name;
        });
        // With padding 2 and maxWidth 64, take sprites of 30x20, 30x10 and 16x8. The first lands
        // at (2, 2) and moves x to 34. The second would need 34 + 30 + 2 = 66, so a new shelf
        // starts at y = 2 + 20 + 2 = 24 and it lands at (2, 24). The third needs 52 and lands at
        // (34, 24). The atlas becomes 52 wide and 24 + 10 + 2 = 36 high.
        int x = padding, y = padding, shelf = 0, width = 1;
        for (std::size_t i : order) {
            SpritePlan& s = plans[i];
            const int w = s.pixels.width, h = s.pixels.height;
            if (x + w + padding > maxWidth) {
                x = padding;
                y += shelf + padding;
                shelf = 0;
            }
            s.placed = {x, y, w, h};
            x += w + padding;
            shelf = std::max(shelf, h);
            width = std::max(width, x);
        }
        // The floor of 1 here and in `width` keeps an empty list with no padding from asking for a
        // texture without area.
        const int height = std::max(1, y + shelf + padding);
        if (height > kMaxAtlasSide)
            throw Fail{"the sprites do not fit in a " + std::to_string(kMaxAtlasSide) + " atlas"};

        nlohmann::json sprites = nlohmann::json::array();
        auto painted = std::make_shared<PlacedShapes>();
        // Runs in description order, not packing order, so the table and the sheet list sprites as
        // they were written.
        for (SpritePlan& s : plans) {
            nlohmann::json entry = {{"name", s.name},
                                    {"rect",
                                     {{"x", s.placed.x},
                                      {"y", s.placed.y},
                                      {"width", s.placed.width},
                                      {"height", s.placed.height}}},
                                    {"pivot", {{"x", s.pivotX}, {"y", s.pivotY}}},
                                    {"ppu", s.ppu}};
            if (!s.border.is_null()) entry["border"] = s.border;
            sprites.push_back(std::move(entry));
            painted->emplace_back(s.placed, std::move(s.pixels));
        }
        // Every shape is checked above; each sprite is painted when it is
        // first drawn, and all of them when the atlas is first read.
        std::vector<Texture::PaintedPart> parts;
        parts.reserve(painted->size());
        for (std::size_t i = 0; i < painted->size(); ++i) {
            // Each callback holds its own share of `painted` and an index into it, so the shapes
            // outlive this function and its plans.
            parts.push_back(
                {(*painted)[i].first, [painted, i](std::span<Color32> pixels, int stride) {
                     (*painted)[i].second.PaintInto(pixels.data(), stride);
                 }});
        }
        out->texture = Texture::CreatePainted(width, height, out->name, std::move(parts));
        // Registers the shapes under the id of the new texture; the entry goes again in
        // OnTextureDestroyed.
        AtlasShapes::Get().Add(out->texture->id(), painted);
        out->table = {{"texture", out->name + ".png"},
                      {"width", width},
                      {"height", height},
                      {"sprites", sprites}};
        // The fresh table takes the same road as one loaded from disk, so an atlas returned here
        // has passed the checks that LoadSpriteSheet applies to its entries.
        auto sheet = ReadSpriteTable(out->table, out->texture);
        if (!sheet) return Unexpected{sheet.error()};
        out->sheet = std::move(*sheet);
        return out;
    } catch (const Fail& f) {
        return Unexpected{"", f.message};
    } catch (const nlohmann::json::exception& e) {
        return Unexpected{"", e.what()};
    }
}

Expected<std::unique_ptr<GeneratedAtlas>> GenerateSpriteAtlas(const std::filesystem::path& file) {
    auto description = ReadJsonFile(file, kMaxSpriteDescriptionBytes);
    if (!description) return Unexpected{description.error()};
    auto atlas = GenerateSpriteAtlas(*description);
    if (!atlas) return Unexpected{atlas.error().Within(file.string())};
    return atlas;
}

Expected<void> WriteSpriteAtlas(const GeneratedAtlas& atlas, const std::filesystem::path& folder) {
    const auto png = folder / (atlas.name + ".png");
    const auto table = folder / (atlas.name + ".json");
    // The PNG goes first and a failure returns at once, so the table is written only after its
    // texture. The shared base name matters: the table's 'texture' member is the name plus ".png",
    // looked up beside the table.
    if (auto r = atlas.texture->SavePng(png); !r.Ok()) return Unexpected{png.string(), r.error};
    if (auto r = Files::WriteText(table, atlas.table.dump(2) + "\n"); !r.Ok()) {
        return Unexpected{table.string(), r.error};
    }
    return {};
}

}  // namespace kiln
