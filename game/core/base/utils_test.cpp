/*
 * Checks the utility functions, the clock wrapper and the add-if-absent list with fixed inputs and
 * hand-computed results. Draw tests use seeded generators, so their statistical bounds give the
 * same outcome on each run with the same generator. The clock test sets a fake engine clock before
 * reading TimeManager, and the list test also reads the static search element that the list leaves
 * behind.
 */
#include "game/core/base/utils.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <vector>

#include "game/core/base/direction_vector2.h"
#include "game/core/base/logic_event_manager.h"
#include "game/core/base/time_manager.h"
#include "game/core/base/zk_list.h"
#include "kiln/services/clock.h"
#include "kiln/services/log.h"
#include "kiln/services/random.h"

namespace nomzo {
namespace {

TEST(UtilsTest, WeightedDrawNeverPicksZeroWeightsAndReplaysFromItsSeed) {
    kiln::Random random(1234);
    const std::vector<int> weights{0, 5, 0, 15};
    std::array<int, 4> counts{};
    // A result of -1 would index outside counts; the positive weight sum rules that out.
    for (int i = 0; i < 2000; ++i) ++counts[Utils::ChooseElementFromProbabilities(weights, random)];
    EXPECT_EQ(counts[0], 0);
    EXPECT_EQ(counts[2], 0);
    // About one in four for weight 5 of 20.
    EXPECT_GT(counts[1], 400);
    // The expected count is 2000 * 5 / 20 = 500, with a standard deviation near 19, so a margin of
    // 100 leaves ample room for chance.
    EXPECT_LT(counts[1], 600);

    // The same seed gives the same draws; the index is the first whose running
    // total passes the drawn number.
    kiln::Random a(99);
    kiln::Random b(99);
    for (int i = 0; i < 50; ++i) {
        // Generator b mirrors a, which works only while one weighted draw uses exactly one Range
        // call over the weight sum. An extra draw inside the function would put the two out of
        // step.
        const int r = b.Range(0, 20);
        EXPECT_EQ(Utils::ChooseElementFromProbabilities(weights, a), r < 5 ? 1 : 3);
    }
}

TEST(UtilsTest, WeightedDrawEdgeCases) {
    kiln::Random random(5);
    EXPECT_EQ(Utils::ChooseElementFromProbabilities(std::vector<int>{0, 0}, random), -1);
    EXPECT_EQ(Utils::ChooseElementFromProbabilities(std::vector<int>{}, random), -1);
    // The sum is -2, which counts as nothing to draw although one weight is positive.
    EXPECT_EQ(Utils::ChooseElementFromProbabilities(std::vector<int>{3, -5}, random), -1);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(Utils::ChooseElementFromProbabilities(std::vector<int>{0, 5}, random), 1);
    }
    // Weights whose sum overflows an int still draw, in proportion.
    const int big = std::numeric_limits<int>::max();
    // Sums the returned indices. With index 2 weighted 0, each draw adds 0 or 1, so 200 draws
    // should give about 100.
    int last = 0;
    for (int i = 0; i < 200; ++i) {
        // Two maximal ints add up to 4294967294, which forces the 64-bit draw.
        last += Utils::ChooseElementFromProbabilities(std::vector<int>{big, big, 0}, random);
    }
    EXPECT_GT(last, 50);
    EXPECT_LT(last, 150);
    // A negative weight is never chosen: the running total stays below any draw.
    for (int i = 0; i < 20; ++i) {
        // The sum is 1, so the draw is 0. The running totals are -3, -2 and 1, and only the last
        // exceeds 0.
        EXPECT_EQ(Utils::ChooseElementFromProbabilities(std::vector<int>{-3, 1, 3}, random), 2);
    }
    // The default generator is the seedable "utils" domain.
    kiln::Random::SeedAll(42);
    const int first = Utils::ChooseElementFromProbabilities(std::vector<int>{1, 1, 1, 1, 1, 1});
    // Seeding again rewinds the domain generator, so the second draw must repeat the first.
    kiln::Random::SeedAll(42);
    EXPECT_EQ(Utils::ChooseElementFromProbabilities(std::vector<int>{1, 1, 1, 1, 1, 1}), first);
}

TEST(UtilsTest, FloatComparisonsAndSides) {
    EXPECT_TRUE(Utils::AreFloatsEqual(0.3f, 0.3f));
    // Even neighbouring floats near 1 differ by far more than the tolerance, which is the smallest
    // denormal.
    EXPECT_FALSE(Utils::AreFloatsEqual(1.0f, std::nextafter(1.0f, 2.0f)));
    EXPECT_TRUE(Utils::AreVector2Equal({1, 2}, {1, 2}));
    EXPECT_FALSE(Utils::AreVector3Equal({1, 2, 3}, {1, 2, 3.5f}));
    // A value on the target counts below for f1 and on both sides for f2.
    EXPECT_TRUE(Utils::AreFloatsOnSameSideOfTest(1, 2, 2));
    EXPECT_TRUE(Utils::AreFloatsOnSameSideOfTest(3, 2, 2));
    EXPECT_TRUE(Utils::AreFloatsOnSameSideOfTest(2, 1, 2));
    EXPECT_FALSE(Utils::AreFloatsOnSameSideOfTest(2, 3, 2));
    EXPECT_FALSE(Utils::AreFloatsOnSameSideOfTest(1, 3, 2));
    EXPECT_EQ(Utils::GetDirectionBetweenPoints({1, 1}, {1, 1}), kiln::Vec2());
    EXPECT_EQ(Utils::GetDirectionBetweenPoints({1, 1}, {1, 4}), kiln::Vec2(0, 1));
}

TEST(UtilsTest, UpdateFloatToTargetValueStepsByTheMagnitude) {
    struct Case {
        float add, target, val;
        bool reached;
        float newVal, clamped;
    };
    // The rows cover overshooting upwards with a negative add, a step that falls short,
    // overshooting downwards, and a zero step already on the target.
    for (const Case& c : std::vector<Case>{
             {-2, 5, 4, true, 6, 5},
             {1, 5, 1, false, 2, 2},
             {3, 0, 2, true, -1, 0},
             {0, 5, 5, true, 5, 5},
         }) {
        float val = c.val;
        // A start value outside the expected results shows that clampedVal is written even when
        // the target is not reached.
        float clamped = -99;
        EXPECT_EQ(Utils::UpdateFloatToTargetValue(c.add, c.target, val, clamped), c.reached);
        EXPECT_FLOAT_EQ(val, c.newVal);
        EXPECT_FLOAT_EQ(clamped, c.clamped);
    }
}

TEST(UtilsTest, FormulasAndMasks) {
    EXPECT_FLOAT_EQ(Utils::GetB_FromABCorelation(0, 10, 10, 20, 15), 25);
    float force = 0;
    float gravity = 0;
    Utils::GravitaionalFormula_CalcForceAndGravity(2, 1, force, gravity);
    EXPECT_FLOAT_EQ(gravity, 4);
    EXPECT_FLOAT_EQ(force, 4);
    // Feeding the computed force and gravity back must return the requested height: 4 * 1 - 0.5 *
    // 4 * 1 = 2.
    EXPECT_FLOAT_EQ(Utils::GravitaionalFormula_GetHeight(force, gravity, 1, 0), 2);
    EXPECT_FLOAT_EQ(Utils::GravitaionalFormula_CalcJumpForce(4, 2), 4);
    EXPECT_FLOAT_EQ(Utils::GravitaionalFormula_CalcGravityForJumpHeight(4, 2), 4);
    EXPECT_FLOAT_EQ(Utils::GravitaionalFormula_CalcGravityForFallDist(2, 1), 4);
    float t1 = 0;
    float t2 = 0;
    // Height 2 is the peak: the discriminant 16 + 8 * (0 - 2) is 0, so both times coincide at 1.
    Utils::GravitaionalFormula_GetTimesToReachHeight(4, 4, 0, 2, t1, t2);
    EXPECT_FLOAT_EQ(t1, 1);
    EXPECT_FLOAT_EQ(t2, 1);
    // Height 3 lies above the peak: 16 + 8 * (0 - 3) = -8 has no real root.
    Utils::GravitaionalFormula_GetTimesToReachHeight(4, 4, 0, 3, t1, t2);
    EXPECT_EQ(t1, -1);
    EXPECT_EQ(t2, -1);

    EXPECT_EQ(Utils::GetLayerMask(0), 1);
    // 33 keeps only its low five bits, 1, so the mask is 2.
    EXPECT_EQ(Utils::GetLayerMask(33), 2);
    // Bit 31 is the sign bit, so the mask is the smallest int; -1 also reduces to 31.
    EXPECT_EQ(Utils::GetLayerMask(31), std::numeric_limits<int>::min());
    EXPECT_EQ(Utils::GetLayerMask(-1), std::numeric_limits<int>::min());
    // Bits 1 and 3 give 2 + 8; the repeated 3 changes nothing because the masks are OR-ed.
    EXPECT_EQ(Utils::GetLayerMask(1, 3, 3), 10);
}

TEST(UtilsTest, TimeSplittingAndFormatting) {
    int h = 0;
    int m = 0;
    int s = 0;
    // The fraction is dropped: 3725 is 3600 + 2 * 60 + 5.
    Utils::GetTimeFromSeconds_HMS(3725.9f, h, m, s);
    EXPECT_EQ((std::array{h, m, s}), (std::array{1, 2, 5}));
    Utils::GetTimeFromSeconds_MS(3725.9f, m, s);
    EXPECT_EQ((std::array{m, s}), (std::array{62, 5}));
    Utils::GetTimeFromSeconds_HMS(std::numeric_limits<float>::quiet_NaN(), h, m, s);
    EXPECT_EQ((std::array{h, m, s}), (std::array{0, 0, 0}));

    std::string text;
    Utils::FormatTime_HMS(1, 2, 5, text);
    EXPECT_EQ(text, "01:02:05");
    Utils::FormatTime_HMS(123, 10, 59, text);
    EXPECT_EQ(text, "123:10:59");
    Utils::FormatTime_MS(62, 0, text);
    EXPECT_EQ(text, "62:00");
}

TEST(UtilsTest, TextChecksErrorCodesAndEnums) {
    EXPECT_TRUE(Utils::IsStringNullOrEmptyOrZero(""));
    EXPECT_TRUE(Utils::IsStringNullOrEmptyOrZero("0"));
    EXPECT_FALSE(Utils::IsStringNullOrEmptyOrZero("00"));
    EXPECT_FALSE(Utils::IsStringNullOrEmptyOrZero("a"));
    EXPECT_EQ(Utils::GetStringErrorCode({12, 3}), "12.3");
    EXPECT_EQ(Utils::GetStringErrorCode({7}), "7");
    EXPECT_EQ(Utils::GetStringErrorCode({}), "");
    EXPECT_TRUE(Utils::DoIntValueExistsInEnum<EDirectionVector2Type>(4));
    // Pins the upper edge of the enum: 4 is a value and 5 is not.
    EXPECT_FALSE(Utils::DoIntValueExistsInEnum<EDirectionVector2Type>(5));
    EXPECT_TRUE(Utils::DoIntValueExistsInEnum<ELogicEventType>(19));
}

TEST(TimeManagerTest, ReadsTheEngineClockInUtc) {
    kiln::FakeUtcClock clock(900);  // 1970-01-01 00:00:00.9
    EXPECT_EQ(TimeManager::EpochTime(), 0);
    EXPECT_EQ(TimeManager::EpochTimeMillis(), 900);
    // 62135596800 is the number of seconds from year 1 to 1970; the fake clock adds 0.9.
    EXPECT_DOUBLE_EQ(TimeManager::UtcTime(), 62135596800.9);
    clock.SetEpochMilliseconds(-1500);
    // Truncation toward zero turns -1.5 seconds into -1, where a floor would give -2.
    EXPECT_EQ(TimeManager::EpochTime(), -1);
    clock.SetEpochMilliseconds(1'700'000'000'123);
    EXPECT_EQ(TimeManager::EpochTime(), 1'700'000'000);
    EXPECT_FLOAT_EQ(TimeManager::UtcTimeF(), static_cast<float>(TimeManager::UtcTime()));
}

TEST(ZkListTest, AddUniqueAppendsOnlyAbsentElements) {
    ZkList<int> list;
    list.AddUnique(3);
    list.AddUnique(3);
    list.AddUnique(5);
    EXPECT_EQ(list, (std::vector<int>{3, 5}));
    // The static keeps the last element searched for after the call has ended.
    EXPECT_EQ(ZkList<int>::elemToFind, 5);
}

}  // namespace
}  // namespace nomzo
