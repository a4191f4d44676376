#pragma once
// The integer 2D vector of the maze world: a movement direction (one of four
// unit steps, or zero) and a small grid offset. y grows upward, so up is (0, 1).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "kiln/core/math.h"
#include "kiln/data/record.h"
#include "kiln/services/enum.h"

namespace kiln {
class Random;
}

namespace nomzo {

KILN_ENUM(EDirectionVector2Type, int, ZERO = 0, RIGHT = 1, LEFT = 2, UP = 3, DOWN = 4);

struct DirectionVector2 {
    std::int32_t x = 0;
    std::int32_t y = 0;

    constexpr DirectionVector2() = default;
    constexpr DirectionVector2(std::int32_t ax, std::int32_t ay) : x(ax), y(ay) {}

    static const DirectionVector2 zero;
    static const DirectionVector2 one;
    static const DirectionVector2 up;
    static const DirectionVector2 down;
    static const DirectionVector2 right;
    static const DirectionVector2 left;

    // As a float vector, for positions: direction x speed x step and the like.
    constexpr operator kiln::Vec2() const {  // NOLINT(google-explicit-constructor)
        return {static_cast<float>(x), static_cast<float>(y)};
    }

    constexpr bool operator==(const DirectionVector2&) const = default;
    constexpr bool Equals(const DirectionVector2& other) const { return *this == other; }
    // (x * 397) ^ y in wrapping 32-bit arithmetic.
    constexpr std::int32_t GetHashCode() const {
        const auto h = static_cast<std::uint32_t>(x) * 397u ^ static_cast<std::uint32_t>(y);
        return static_cast<std::int32_t>(h);
    }

    // RIGHT (1, 0), LEFT (-1, 0), UP (0, 1), DOWN (0, -1); anything else (0, 0).
    static DirectionVector2 GetDirectionVector2_FromType(EDirectionVector2Type type);
    // Exactly the four unit vectors have a type; every other vector is ZERO.
    static EDirectionVector2Type GetDirectionType_FromVector2(DirectionVector2 v);
    // A sign per axis (0 where the coordinates are equal), not a normalised
    // vector: a diagonal such as (1, -1) can come out.
    static DirectionVector2 GetDirectionVector2_BetweenPoints(kiln::Vec2 fromPoint,
                                                              kiln::Vec2 toPoint);
    // One of the four unit directions, each with probability 1/4, drawn from
    // `random` (the "directions" domain by default).
    static DirectionVector2 GetRandomDirection();
    static DirectionVector2 GetRandomDirection(kiln::Random& random);
    // right -> down -> left -> up -> right (clockwise with y up); any other
    // input gives right.
    static DirectionVector2 GetNextDirection_Clockwise(DirectionVector2 crtDir);

    static constexpr std::string_view kRandomDomain = "directions";
};

// Saved as {"x": .., "y": ..} with integer components.
KILN_RECORD(DirectionVector2, x, y)

inline constexpr DirectionVector2 DirectionVector2::zero{0, 0};
inline constexpr DirectionVector2 DirectionVector2::one{1, 1};
inline constexpr DirectionVector2 DirectionVector2::up{0, 1};
inline constexpr DirectionVector2 DirectionVector2::down{0, -1};
inline constexpr DirectionVector2 DirectionVector2::right{1, 0};
inline constexpr DirectionVector2 DirectionVector2::left{-1, 0};

constexpr DirectionVector2 operator-(DirectionVector2 a) {
    return {-a.x, -a.y};
}
constexpr DirectionVector2 operator+(DirectionVector2 a, DirectionVector2 b) {
    return {a.x + b.x, a.y + b.y};
}
constexpr DirectionVector2 operator-(DirectionVector2 a, DirectionVector2 b) {
    return {a.x - b.x, a.y - b.y};
}
constexpr DirectionVector2 operator*(DirectionVector2 a, int d) {
    return {a.x * d, a.y * d};
}
constexpr DirectionVector2 operator*(int d, DirectionVector2 a) {
    return a * d;
}
// Integer division truncating toward zero; d must not be 0.
constexpr DirectionVector2 operator/(DirectionVector2 a, int d) {
    return {a.x / d, a.y / d};
}

constexpr kiln::Vec2 operator*(DirectionVector2 a, float d) {
    return {static_cast<float>(a.x) * d, static_cast<float>(a.y) * d};
}
constexpr kiln::Vec2 operator*(float d, DirectionVector2 a) {
    return a * d;
}
constexpr kiln::Vec2 operator+(kiln::Vec2 v, DirectionVector2 a) {
    return {v.x + static_cast<float>(a.x), v.y + static_cast<float>(a.y)};
}
constexpr kiln::Vec2 operator+(DirectionVector2 a, kiln::Vec2 v) {
    return v + a;
}
constexpr kiln::Vec2 operator-(kiln::Vec2 v, DirectionVector2 a) {
    return {v.x - static_cast<float>(a.x), v.y - static_cast<float>(a.y)};
}
constexpr kiln::Vec2 operator-(DirectionVector2 a, kiln::Vec2 v) {
    return {static_cast<float>(a.x) - v.x, static_cast<float>(a.y) - v.y};
}

}  // namespace nomzo

template <>
struct std::hash<nomzo::DirectionVector2> {
    std::size_t operator()(const nomzo::DirectionVector2& v) const noexcept {
        return static_cast<std::size_t>(static_cast<std::uint32_t>(v.GetHashCode()));
    }
};
