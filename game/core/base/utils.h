#pragma once
// Small shared services: float comparison and easing, the passed-the-target
// test of movers, interpolation, jump and gravity formulas, layer masks, time
// splitting and time texts, the weighted draw, text checks, error codes and
// enum membership.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kiln/core/math.h"
#include "kiln/services/enum.h"

namespace kiln {
class Random;
}

namespace nomzo {

class Utils {
public:
    Utils() = delete;

    // |a - b| <= the smallest positive float: in effect exact equality.
    static bool AreFloatsEqual(float val_1, float val_2);
    // Every occurrence of `what` in `text` becomes `with` (a text's "$X$"
    // placeholders); text put in is not searched again.
    static void ReplaceAll(std::string& text, std::string_view what, std::string_view with);
    static bool AreVector2Equal(kiln::Vec2 a, kiln::Vec2 b);
    static bool AreVector3Equal(kiln::Vec3 a, kiln::Vec3 b);
    // When f1 <= fTest: f2 <= fTest; otherwise f2 >= fTest. A mover compares
    // its old and new coordinate with a target: not on the same side means
    // the target was passed in this step.
    static bool AreFloatsOnSameSideOfTest(float f1, float f2, float fTest);
    // (to - from) normalised; zero when the points are equal.
    static kiln::Vec2 GetDirectionBetweenPoints(kiln::Vec2 fromPoint, kiln::Vec2 toPoint);
    // Steps val by |add| towards target; true once val has reached or passed
    // it. clampedVal is target when true, else the new val; val itself is not
    // clamped.
    static bool UpdateFloatToTargetValue(float add, float target, float& val, float& clampedVal);
    // Linear inter- or extrapolation of b at a3 through (a1, b1) and (a2, b2).
    static float GetB_FromABCorelation(float a1, float b1, float a2, float b2, float a3);

    static float GravitaionalFormula_GetHeight(float forceJump, float gravity, float time,
                                               float jumpStartHeight);
    static void GravitaionalFormula_CalcForceAndGravity(float maxHeight, float time,
                                                        float& forceJump, float& gravity);
    static float GravitaionalFormula_CalcGravityForJumpHeight(float forceJump, float height);
    static float GravitaionalFormula_CalcGravityForFallDist(float fallDist, float time);
    static float GravitaionalFormula_CalcJumpForce(float gravity, float maxHeight);
    // Both times are -1 when the height is never reached.
    static void GravitaionalFormula_GetTimesToReachHeight(float forceJump, float gravity,
                                                          float jumpStartHeight,
                                                          float heightToReach, float& time_1,
                                                          float& time_2);

    // 1 << (i mod 32), OR-ed over the arguments.
    static int GetLayerMask(int i);
    static int GetLayerMask(int i, int j);
    static int GetLayerMask(int i, int j, int k);

    static void GetTimeFromSeconds_HMS(float numSeconds, int& h, int& m, int& s);
    static void GetTimeFromSeconds_MS(float numSeconds, int& m, int& s);
    // Joined by ":", each number below 10 with a leading "0".
    static void FormatTime_HMS(int h, int m, int s, std::string& out);
    static void FormatTime_MS(int m, int s, std::string& out);
    // The text TIMER_M_S (under an hour) or TIMER_H_M of the active text table
    // with "$H$", "$M$" and "$S$" filled in. A negative count reads as 0.
    static std::string FormatTime_HMS_Text(int noOfSeconds);

    // The weighted draw: the index of the chosen weight, -1 when the weights
    // add up to nothing. A weight of 0 is never chosen. Draws from `random`;
    // without one from the "utils" domain, so a seeded run replays.
    static int ChooseElementFromProbabilities(std::span<const int> probabilities);
    static int ChooseElementFromProbabilities(std::span<const int> probabilities,
                                              kiln::Random& random);

    // True for "" and exactly "0" (the value of an unset player id or token).
    static bool IsStringNullOrEmptyOrZero(std::string_view str);
    // The codes joined by "." (12 and 3 give "12.3"); "" for none.
    static std::string GetStringErrorCode(const std::vector<int>& arrCodes);
    template <kiln::ReflectedEnum T>
    static bool DoIntValueExistsInEnum(int x) {
        return kiln::EnumContains<T>(x);
    }
    // Lets go of assets nothing refers to any more. The engine's asset
    // database has no sweep of its own yet, so this only marks the places
    // that want one (screens cleared, gameplay about to start, maze textures
    // made).
    static void UnloadUnusedAssets();

    static constexpr std::string_view kRandomDomain = "utils";
};

}  // namespace nomzo
