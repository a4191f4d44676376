/*
 * Implements stateless helpers for comparison, movement, jump arithmetic, time texts and weighted
 * choice. Float seconds pass through one guarded floor before integer division splits them.
 * Formatting shares a two-digit helper, and text templates are filled by successive replacements.
 * The weighted draw sums its weights, draws a number below the sum and walks running totals until
 * one exceeds it; the overload without a generator supplies the one of the utils domain.
 */
#include "game/core/base/utils.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "game/core/texts/global_texts_manager.h"
#include "kiln/services/log.h"
#include "kiln/services/random.h"

namespace nomzo {

namespace {

// floor() as an int without the undefined conversion of NaN or of values
// beyond the int range.
int FloorToInt(float value) {
    // NaN fails both limit comparisons below, so without this test it would reach the cast.
    if (std::isnan(value)) return 0;
    // A double holds both int limits exactly; a float would round 2147483647 up to 2147483648.
    const double f = std::floor(static_cast<double>(value));
    if (f <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    if (f >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(f);
}

// Expects 0 or more. Longer numbers are kept whole: 5 gives "05", 123 gives "123".
std::string TwoDigits(int n) {
    return n < 10 ? "0" + std::to_string(n) : std::to_string(n);
}

// `what` must not be empty: an empty pattern matches at every position and the loop would not end.
void ReplaceAll(std::string& text, std::string_view what, std::string_view with) {
    std::size_t at = 0;
    while ((at = text.find(what, at)) != std::string::npos) {
        text.replace(at, what.size(), with);
        // Continuing after the inserted text ends the loop even when `with` contains `what`: "a"
        // to "aa" grows once.
        at += with.size();
    }
}

}  // namespace

// The global qualification selects the file-local function; an unqualified name would find this
// member and recurse.
void Utils::ReplaceAll(std::string& text, std::string_view what, std::string_view with) {
    ::nomzo::ReplaceAll(text, what, with);
}

bool Utils::AreFloatsEqual(float val_1, float val_2) {
    return std::fabs(val_1 - val_2) <= std::numeric_limits<float>::denorm_min();
}

bool Utils::AreVector2Equal(kiln::Vec2 a, kiln::Vec2 b) {
    return AreFloatsEqual(a.x, b.x) && AreFloatsEqual(a.y, b.y);
}

bool Utils::AreVector3Equal(kiln::Vec3 a, kiln::Vec3 b) {
    return AreFloatsEqual(a.x, b.x) && AreFloatsEqual(a.y, b.y) && AreFloatsEqual(a.z, b.z);
}

bool Utils::AreFloatsOnSameSideOfTest(float f1, float f2, float fTest) {
    // A start exactly on the target belongs to the lower side: from 2 with target 2, moving to 1
    // stays on it and moving to 3 does not.
    if (f1 <= fTest) return f2 <= fTest;
    return f2 >= fTest;
}

kiln::Vec2 Utils::GetDirectionBetweenPoints(kiln::Vec2 fromPoint, kiln::Vec2 toPoint) {
    return (toPoint - fromPoint).Normalized();
}

// The direction comes from target and val, so the sign of add is irrelevant. With add -2, target 5
// and val 4, val becomes 6, clampedVal 5 and the result is true.
bool Utils::UpdateFloatToTargetValue(float add, float target, float& val, float& clampedVal) {
    const float step = std::fabs(add);
    bool reached = false;
    if (target >= val) {
        val += step;
        reached = target <= val;
    } else {
        val -= step;
        reached = target >= val;
    }
    clampedVal = reached ? target : val;
    return reached;
}

// a1 and a2 must differ, as their difference is the divisor. Through (0, 10) and (10, 20), a3 = 15
// gives 10 + 10 * 15 / 10 = 25.
float Utils::GetB_FromABCorelation(float a1, float b1, float a2, float b2, float a3) {
    return b1 + (b2 - b1) * (a3 - a1) / (a2 - a1);
}

float Utils::GravitaionalFormula_GetHeight(float forceJump, float gravity, float time,
                                           float jumpStartHeight) {
    return forceJump * time + jumpStartHeight - 0.5f * gravity * time * time;
}

// Solves for a jump whose peak is maxHeight at the given time, which must not be zero. Height 2 in
// time 1 gives gravity 2 / 0.5 = 4 and force 2 + 2 = 4.
void Utils::GravitaionalFormula_CalcForceAndGravity(float maxHeight, float time, float& forceJump,
                                                    float& gravity) {
    gravity = maxHeight / (0.5f * time * time);
    forceJump = maxHeight / time + 0.5f * gravity * time;
}

// The peak satisfies height = force² / (2 * gravity), solved here for gravity; CalcJumpForce
// solves the same relation for force.
float Utils::GravitaionalFormula_CalcGravityForJumpHeight(float forceJump, float height) {
    return forceJump * forceJump / (2.0f * height);
}

float Utils::GravitaionalFormula_CalcGravityForFallDist(float fallDist, float time) {
    return fallDist / (0.5f * time * time);
}

float Utils::GravitaionalFormula_CalcJumpForce(float gravity, float maxHeight) {
    return std::sqrt(2.0f * gravity * maxHeight);
}

void Utils::GravitaionalFormula_GetTimesToReachHeight(float forceJump, float gravity,
                                                      float jumpStartHeight, float heightToReach,
                                                      float& time_1, float& time_2) {
    // Discriminant of the height equation. Force 4, gravity 4, start 0 and height 1.5 give 16 - 12
    // = 4, hence times 1.5 and 0.5.
    const float d = forceJump * forceJump + 2.0f * gravity * (jumpStartHeight - heightToReach);
    if (d < 0.0f) {
        time_1 = -1.0f;
        time_2 = -1.0f;
        return;
    }
    const float root = std::sqrt(d);
    // With positive gravity time_1 is the later crossing, on the way down, and time_2 the earlier
    // one.
    time_1 = (forceJump + root) / gravity;
    time_2 = (forceJump - root) / gravity;
}

int Utils::GetLayerMask(int i) {
    // The low five bits, as a shift of a 32-bit int takes them.
    return static_cast<int>(1u << (static_cast<unsigned>(i) & 31u));
}

int Utils::GetLayerMask(int i, int j) {
    return GetLayerMask(i) | GetLayerMask(j);
}

int Utils::GetLayerMask(int i, int j, int k) {
    return GetLayerMask(i, j) | GetLayerMask(k);
}

void Utils::GetTimeFromSeconds_HMS(float numSeconds, int& h, int& m, int& s) {
    const int n = FloorToInt(numSeconds);
    h = n / 3600;
    // Whole minutes less those already in h: 3725 gives 62 - 60 = 2.
    m = n / 60 - h * 60;
    s = n % 60;
}

// Minutes are not wrapped at 60: 3725 seconds give 62 and 5.
void Utils::GetTimeFromSeconds_MS(float numSeconds, int& m, int& s) {
    const int n = FloorToInt(numSeconds);
    m = n / 60;
    s = n % 60;
}

void Utils::FormatTime_HMS(int h, int m, int s, std::string& out) {
    out = TwoDigits(h) + ":" + TwoDigits(m) + ":" + TwoDigits(s);
}

void Utils::FormatTime_MS(int m, int s, std::string& out) {
    out = TwoDigits(m) + ":" + TwoDigits(s);
}

std::string Utils::FormatTime_HMS_Text(int noOfSeconds) {
    // A countdown read a moment after its end must not show "0-1".
    const int n = noOfSeconds < 0 ? 0 : noOfSeconds;
    const TextsData& txt = GlobalTextsManager::TXT();
    std::string text = n < 3600 ? txt.TIMER_M_S.str() : txt.TIMER_H_M.str();
    ReplaceAll(text, "$S$", TwoDigits(n % 60));
    ReplaceAll(text, "$M$", TwoDigits(n / 60 - (n / 3600) * 60));
    const int hours = n / 3600;
    // Below ten hours (36000 seconds) the hour gets a leading zero, as TwoDigits would give.
    ReplaceAll(text, "$H$", n < 36000 ? "0" + std::to_string(hours) : std::to_string(hours));
    return text;
}

int Utils::ChooseElementFromProbabilities(std::span<const int> probabilities) {
    return ChooseElementFromProbabilities(probabilities, kiln::Random::Domain(kRandomDomain));
}

int Utils::ChooseElementFromProbabilities(std::span<const int> probabilities,
                                          kiln::Random& random) {
    // Summed in 64 bits: weights come from data, and an overflowing sum
    // would turn a valid table into "nothing to draw".
    std::int64_t sum = 0;
    for (const int p : probabilities) sum += p;
    // Negative weights lower the sum, so {3, -5} also ends here with -1.
    if (sum <= 0) return -1;

    std::int64_t r = 0;
    if (sum <= std::numeric_limits<int>::max()) {
        r = random.Range(0, static_cast<int>(sum));
    } else {
        // Beyond an int: a 64-bit draw with rejection, still uniform.
        const auto bound = static_cast<std::uint64_t>(sum);
        // The largest multiple of bound that fits. With a maximum of 15 and bound 6 it would be
        // 12: drawing 12 to 15 again keeps remainders 0 to 3 from being favoured.
        const std::uint64_t limit = std::numeric_limits<std::uint64_t>::max() -
                                    std::numeric_limits<std::uint64_t>::max() % bound;
        std::uint64_t x = 0;
        do {
            x = (static_cast<std::uint64_t>(random.NextU32()) << 32) | random.NextU32();
        } while (x >= limit);
        r = static_cast<std::int64_t>(x % bound);
    }

    std::int64_t total = 0;
    for (std::size_t i = 0; i < probabilities.size(); ++i) {
        total += probabilities[i];
        // Strictly less, so a zero weight adds no winning number. For {0, 5, 0, 15}, r = 4 picks
        // index 1 and r = 5 picks index 3.
        if (r < total) return static_cast<int>(i);
    }
    // The last total equals sum, so a draw below sum has returned before this point.
    kiln::Log::Warning("Warning: ChooseElementFromProbabilities reached end !");
    return static_cast<int>(probabilities.size()) - 1;
}

bool Utils::IsStringNullOrEmptyOrZero(std::string_view str) {
    return str.empty() || str == "0";
}

std::string Utils::GetStringErrorCode(const std::vector<int>& arrCodes) {
    std::string out;
    for (std::size_t i = 0; i < arrCodes.size(); ++i) {
        if (i > 0) out += '.';
        out += std::to_string(arrCodes[i]);
    }
    return out;
}

void Utils::UnloadUnusedAssets() {}

}  // namespace nomzo
