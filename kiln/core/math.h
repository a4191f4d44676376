/*
 * Supplies the arithmetic for placing things in 2D. Trs builds a matrix from translation, rotation
 * and scale, operator* chains two matrices, and TransformPoint, TransformRect and Inverse carry
 * coordinates through a matrix or back. Z is only an offset that adds up along the chain; rotation
 * and scale leave it alone.
 */
#pragma once
// Small value types of the engine: vectors, colours, rectangles and the 2D
// affine matrix behind transforms. Rotation is about the view axis only.
#include <cmath>
#include <cstdint>

namespace kiln {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float ax, float ay) : x(ax), y(ay) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    // Compares floats exactly, so values reached by different arithmetic may differ by a rounding
    // error and count as unequal.
    constexpr bool operator==(const Vec2&) const = default;

    float Length() const { return std::sqrt(x * x + y * y); }
    // (3, 4) has length 5 and gives (0.6, 0.8). A zero vector has no direction and comes back as
    // zero instead of dividing by zero.
    Vec2 Normalized() const {
        const float len = Length();
        return len > 0.0f ? Vec2{x / len, y / len} : Vec2{};
    }
    static constexpr Vec2 Scale(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
};

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float ax, float ay, float az = 0.0f) : x(ax), y(ay), z(az) {}
    // Implicit, so a Vec2 can be passed wherever a Vec3 is expected, with z at 0.
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y) {}  // NOLINT(google-explicit-constructor)

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 xy() const { return {x, y}; }
    static constexpr Vec3 One() { return {1.0f, 1.0f, 1.0f}; }
};

// The default is opaque white, the neutral value of operator*, so multiplying by an untouched
// Color changes nothing.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr bool operator==(const Color&) const = default;
    // Alpha is multiplied like the other channels: two half-transparent colours give 0.25.
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static Color FromRgba8(std::uint8_t r8, std::uint8_t g8, std::uint8_t b8,
                           std::uint8_t a8 = 255) {
        return {r8 / 255.0f, g8 / 255.0f, b8 / 255.0f, a8 / 255.0f};
    }
};

struct Rect {
    float x = 0.0f;  // left
    float y = 0.0f;  // bottom (y up)
    float width = 0.0f;
    float height = 0.0f;

    constexpr bool operator==(const Rect&) const = default;
    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vec2 min() const { return {x, y}; }
    constexpr Vec2 max() const { return {x + width, y + height}; }
    constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vec2 size() const { return {width, height}; }
    // The left and bottom edges are inside, the right and top ones outside: with x 0 and width 10,
    // 0 is in and 10 is not. Rectangles that share an edge thus don't both claim a point on it,
    // and one of zero width or height contains nothing.
    constexpr bool Contains(Vec2 p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
};

// Row-major 2D affine transform with a z translation carried along:
// | a c tx |
// | b d ty |
struct Affine2D {
    // The defaults form the identity, which leaves points unchanged.
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;
    float tx = 0.0f, ty = 0.0f, tz = 0.0f;

    // Scale applies first, then rotation (counterclockwise with y up), then translation. With 90
    // degrees, scale (2, 1) and no translation, a is about 0 and b is 2, so (1, 0) lands on (0,
    // 2). The z of the scale is not used.
    static Affine2D Trs(Vec3 t, float rotationDegrees, Vec3 s) {
        const float rad = rotationDegrees * 3.14159265358979323846f / 180.0f;
        const float cs = std::cos(rad);
        const float sn = std::sin(rad);
        Affine2D m;
        m.a = cs * s.x;
        m.b = sn * s.x;
        m.c = -sn * s.y;
        m.d = cs * s.y;
        m.tx = t.x;
        m.ty = t.y;
        m.tz = t.z;
        return m;
    }

    // The result applies o first and this matrix second, so order matters: a move by 10 times a
    // scale by 2 sends x = 3 to 16, while the reverse sends it to 26.
    Affine2D operator*(const Affine2D& o) const {
        Affine2D m;
        m.a = a * o.a + c * o.b;
        m.b = b * o.a + d * o.b;
        m.c = a * o.c + c * o.d;
        m.d = b * o.c + d * o.d;
        m.tx = a * o.tx + c * o.ty + tx;
        m.ty = b * o.tx + d * o.ty + ty;
        m.tz = tz + o.tz;
        return m;
    }

    Vec3 TransformPoint(Vec3 p) const {
        return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, p.z + tz};
    }
    // Leaves out the translation, as suits directions and offsets, which have no position.
    Vec2 TransformVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }

    Affine2D Inverse() const {
        const float det = a * d - b * c;
        Affine2D m;
        // A zero determinant, as from a zero scale on one axis, means that points were flattened
        // together and can't be separated again; the identity is returned then.
        if (det == 0.0f) return m;
        const float inv = 1.0f / det;
        m.a = d * inv;
        m.b = -b * inv;
        m.c = -c * inv;
        m.d = a * inv;
        // Uses the inverted a to d, so it must follow them. For a scale by 2 and tx = 10, m.a is
        // 0.5 and m.tx is -5, which takes 16 back to 3.
        m.tx = -(m.a * tx + m.c * ty);
        m.ty = -(m.b * tx + m.d * ty);
        m.tz = -tz;
        return m;
    }
};

// The axis-aligned bounds of a rectangle after a transform.
inline Rect TransformRect(const Affine2D& m, const Rect& r) {
    // All four corners are needed, since under rotation any of them can become an extreme. A unit
    // square at the origin turned by 45 degrees spans about -0.71 to 0.71 in x and 0 to 1.41 in y.
    const Vec3 p[4] = {
        m.TransformPoint({r.xMin(), r.yMin()}), m.TransformPoint({r.xMax(), r.yMin()}),
        m.TransformPoint({r.xMax(), r.yMax()}), m.TransformPoint({r.xMin(), r.yMax()})};
    // Starts from a real corner; starting from zero would stretch the bounds to the origin.
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec3& q : p) {
        x0 = q.x < x0 ? q.x : x0;
        x1 = q.x > x1 ? q.x : x1;
        y0 = q.y < y0 ? q.y : y0;
        y1 = q.y > y1 ? q.y : y1;
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// NaN fails both comparisons and is returned as it came.
inline float Clamp01(float v) {
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}
// t is not clamped, so values outside 0 to 1 extrapolate: Lerp(10, 20, 1.5) is 25.
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

}  // namespace kiln
