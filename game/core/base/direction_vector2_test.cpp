/*
 * Checks the integer direction vector against fixed expected values: conversion to and from the
 * direction enum, clockwise turns, arithmetic, hashing, the direction between two points, and
 * random picks. The tests share no state and can run in any order.
 */
#include "game/core/base/direction_vector2.h"

#include <gtest/gtest.h>

#include <array>
#include <unordered_set>
#include <vector>

#include "kiln/services/random.h"

namespace nomzo {
namespace {

using D = DirectionVector2;
using T = EDirectionVector2Type;

TEST(DirectionVector2Test, TypesConvertOnlyForTheFourUnitSteps) {
    struct Case {
        T type;
        D vector;
    };
    for (const Case& c : std::vector<Case>{
             {T::RIGHT, D::right}, {T::LEFT, D::left}, {T::UP, D::up}, {T::DOWN, D::down}}) {
        EXPECT_EQ(D::GetDirectionVector2_FromType(c.type), c.vector);
        EXPECT_EQ(D::GetDirectionType_FromVector2(c.vector), c.type);
    }
    EXPECT_EQ(D::GetDirectionVector2_FromType(T::ZERO), D::zero);
    // The value 7 is none of the four directions, so the conversion falls back to zero.
    EXPECT_EQ(D::GetDirectionVector2_FromType(static_cast<T>(7)), D::zero);
    // Only an exact unit step has a type. (2, 0) points right but is not normalized first, and the
    // diagonals give ZERO as well.
    for (const D v : {D::zero, D::one, D(2, 0), D(1, -1), D(0, -3)}) {
        EXPECT_EQ(D::GetDirectionType_FromVector2(v), T::ZERO) << v.x << "," << v.y;
    }
    EXPECT_EQ(D::up, D(0, 1));
    EXPECT_EQ(D::down, D(0, -1));
}

TEST(DirectionVector2Test, ClockwiseTurnsCycleThroughTheFourDirections) {
    EXPECT_EQ(D::GetNextDirection_Clockwise(D::right), D::down);
    EXPECT_EQ(D::GetNextDirection_Clockwise(D::down), D::left);
    EXPECT_EQ(D::GetNextDirection_Clockwise(D::left), D::up);
    EXPECT_EQ(D::GetNextDirection_Clockwise(D::up), D::right);
    for (const D start : {D::right, D::down, D::left, D::up}) {
        D d = start;
        for (int i = 0; i < 4; ++i) d = D::GetNextDirection_Clockwise(d);
        EXPECT_EQ(d, start);
    }
    // A vector outside the cycle has no next direction, so the turn enters the cycle at right.
    // Even (0, -2), which points down, is not treated as down.
    for (const D other : {D::zero, D(2, 0), D(1, 1), D(0, -2)}) {
        EXPECT_EQ(D::GetNextDirection_Clockwise(other), D::right);
    }
}

TEST(DirectionVector2Test, ArithmeticWithIntsAndFloats) {
    EXPECT_EQ(-D::zero, D::zero);
    EXPECT_EQ(-D::up, D::down);
    EXPECT_EQ(D::right + D::up, D(1, 1));
    EXPECT_EQ(D::left - D::up, D(-1, -1));
    EXPECT_EQ(D::left * 3, D(-3, 0));
    EXPECT_EQ(3 * D::up, D(0, 3));
    EXPECT_EQ(D(-7, 7) / 2, D(-3, 3));  // truncates toward zero
    // An int factor keeps the integer vector, while a float factor yields a kiln::Vec2, so the
    // half step is not truncated to zero.
    EXPECT_EQ(D::right * 0.5f, kiln::Vec2(0.5f, 0.0f));
    EXPECT_EQ(2.0f * D::down, kiln::Vec2(0.0f, -2.0f));
    const kiln::Vec2 v(1.5f, 2.5f);
    EXPECT_EQ(v + D::left, kiln::Vec2(0.5f, 2.5f));
    EXPECT_EQ(D::left + v, kiln::Vec2(0.5f, 2.5f));
    EXPECT_EQ(v - D::up, kiln::Vec2(1.5f, 1.5f));
    EXPECT_EQ(D::up - v, kiln::Vec2(-1.5f, -1.5f));
    const kiln::Vec2 asFloat = D(3, -4);
    EXPECT_EQ(asFloat, kiln::Vec2(3.0f, -4.0f));
    EXPECT_NE(D::up, D::down);
    EXPECT_TRUE(D(2, 5).Equals(D(2, 5)));
}

TEST(DirectionVector2Test, HashIsX397XorY) {
    EXPECT_EQ(D::right.GetHashCode(), 397);
    EXPECT_EQ(D::up.GetHashCode(), 1);
    EXPECT_EQ(D(-1, 0).GetHashCode(), -397);
    // The product leaves the int range, so the expected value is computed unsigned, where it wraps
    // modulo 2^32: 2^31 - 397 = 2147483251.
    EXPECT_EQ(D(0x7fffffff, 0).GetHashCode(), static_cast<std::int32_t>(0x7fffffffu * 397u));
    std::unordered_set<D> set{D::up, D::down, D::up};
    EXPECT_EQ(set.size(), 2u);
}

TEST(DirectionVector2Test, BetweenPointsIsASignPerAxis) {
    EXPECT_EQ(D::GetDirectionVector2_BetweenPoints({0, 0}, {0, 0}), D::zero);
    EXPECT_EQ(D::GetDirectionVector2_BetweenPoints({0, 0}, {3.5f, -2}), D(1, -1));
    EXPECT_EQ(D::GetDirectionVector2_BetweenPoints({4, 1}, {-4, 1}), D::left);
    // There is no tolerance around zero: a difference of about 0.0001 already counts as a full
    // step up.
    EXPECT_EQ(D::GetDirectionVector2_BetweenPoints({1, 1}, {1, 1.0001f}), D::up);
}

TEST(DirectionVector2Test, RandomDirectionIsAUnitStepAndReplaysFromItsSeed) {
    kiln::Random a(7);
    kiln::Random b(7);
    std::array<int, 4> seen{};
    for (int i = 0; i < 400; ++i) {
        const D d = D::GetRandomDirection(a);
        // One draw from each generator per round keeps the two sequences in step.
        EXPECT_EQ(d, D::GetRandomDirection(b));
        const T type = D::GetDirectionType_FromVector2(d);
        // This must stop the test before the index below, since the array has slots only for the
        // types numbered 1 to 4.
        ASSERT_NE(type, T::ZERO);
        ++seen[static_cast<std::size_t>(type) - 1];
    }
    // 400 draws over four directions average 100 each, so 50 leaves wide room for chance.
    for (const int n : seen) EXPECT_GT(n, 50);
}

}  // namespace
}  // namespace nomzo
