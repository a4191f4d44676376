/*
 * Converts between direction types, integer direction vectors and pairs of points, and draws or
 * turns a direction. The functions keep no state of their own; only the random draw depends on
 * something outside its arguments, the generator of the named domain. Input that matches no unit
 * direction gets a fixed fallback instead of an error.
 */
#include "game/core/base/direction_vector2.h"

#include "game/core/base/utils.h"
#include "kiln/services/random.h"

namespace nomzo {

DirectionVector2 DirectionVector2::GetDirectionVector2_FromType(EDirectionVector2Type type) {
    switch (type) {
        case EDirectionVector2Type::RIGHT:
            return right;
        case EDirectionVector2Type::LEFT:
            return left;
        case EDirectionVector2Type::UP:
            return up;
        case EDirectionVector2Type::DOWN:
            return down;
        case EDirectionVector2Type::ZERO:
            break;
    }
    return zero;
}

// Compares whole vectors, so length matters: (2, 0) gives ZERO, not RIGHT.
EDirectionVector2Type DirectionVector2::GetDirectionType_FromVector2(DirectionVector2 v) {
    if (v == right) return EDirectionVector2Type::RIGHT;
    if (v == left) return EDirectionVector2Type::LEFT;
    if (v == up) return EDirectionVector2Type::UP;
    if (v == down) return EDirectionVector2Type::DOWN;
    return EDirectionVector2Type::ZERO;
}

namespace {

// Equality is tested first, so coordinates that Utils counts as equal give 0 and not a step.
std::int32_t AxisSign(float from, float to) {
    if (Utils::AreFloatsEqual(from, to)) return 0;
    return from < to ? 1 : -1;
}

}  // namespace

DirectionVector2 DirectionVector2::GetDirectionVector2_BetweenPoints(kiln::Vec2 fromPoint,
                                                                     kiln::Vec2 toPoint) {
    // From (3, 5) to (4, 2) this gives (1, -1).
    return {AxisSign(fromPoint.x, toPoint.x), AxisSign(fromPoint.y, toPoint.y)};
}

DirectionVector2 DirectionVector2::GetRandomDirection() {
    return GetRandomDirection(kiln::Random::Domain(kRandomDomain));
}

DirectionVector2 DirectionVector2::GetRandomDirection(kiln::Random& random) {
    switch (random.Range(0, 4)) {
        case 0:
            return right;
        case 1:
            return left;
        case 2:
            return up;
        // Takes the remaining draw, 3.
        default:
            return down;
    }
}

DirectionVector2 DirectionVector2::GetNextDirection_Clockwise(DirectionVector2 crtDir) {
    if (crtDir == right) return down;
    if (crtDir == down) return left;
    if (crtDir == left) return up;
    return right;  // from up, and from anything that is not a unit direction
}

}  // namespace nomzo
