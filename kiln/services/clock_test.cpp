/*
 * Checks the clock's rounding, its year-one scale and the handover between sources, using fixed
 * times so that results don't depend on when the tests run. The source is shared by the whole
 * process, so each test has to leave the earlier one in place; two of them confirm it by reading
 * the system clock at the end.
 */
#include "kiln/services/clock.h"

#include <gtest/gtest.h>

namespace kiln {
namespace {

using std::chrono::milliseconds;

TEST(UtcClockTest, WholeUnitsTruncateTowardZero) {
    struct Case {
        std::int64_t epochNanoseconds;
        std::int64_t seconds;
        std::int64_t millis;
    };
    // The negative rows tell truncation from flooring: -1.5 s must give -1, where a floor would
    // give -2.
    const Case cases[] = {
        {0, 0, 0},
        {900'000'000, 0, 900},
        {-500'000'000, 0, -500},
        {-999'999, 0, 0},
        {-1'500'000'000, -1, -1500},
        {1'999'999'999, 1, 1999},
        {1'700'000'000'250'000'000, 1'700'000'000, 1'700'000'000'250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.epochNanoseconds);
        // Built anew for each row, so its destructor restores the source before the next row
        // installs its own.
        FakeUtcClock fake(
            UtcClock::TimePoint(std::chrono::duration_cast<std::chrono::system_clock::duration>(
                std::chrono::nanoseconds(c.epochNanoseconds))));
        EXPECT_EQ(UtcClock::NowEpochSeconds(), c.seconds);
        EXPECT_EQ(UtcClock::NowEpochMilliseconds(), c.millis);
    }
    // Fractional seconds come in the same way.
    FakeUtcClock fake(UtcClock::FromEpochSeconds(0.9));
    EXPECT_EQ(UtcClock::NowEpochSeconds(), 0);
    fake.Set(UtcClock::FromEpochSeconds(-0.5));
    EXPECT_EQ(UtcClock::NowEpochSeconds(), 0);
}

TEST(UtcClockTest, SecondsSinceYearOne) {
    // An integer picks the constructor that takes epoch milliseconds, so this starts at
    // 1970-01-01.
    FakeUtcClock fake(0);
    EXPECT_EQ(UtcClock::NowSecondsSinceYearOne(), 62135596800.0);
    fake.SetEpochMilliseconds(1500);
    EXPECT_DOUBLE_EQ(UtcClock::NowSecondsSinceYearOne(), 62135596801.5);
    // 2000-01-01T00:00:00Z, 630822816000000000 ticks of 100 ns after year one.
    fake.SetEpochMilliseconds(946684800000);
    // 946,684,800 + 62,135,596,800 = 63,082,281,600; whole seconds come out exact, so plain
    // equality is enough.
    EXPECT_EQ(UtcClock::NowSecondsSinceYearOne(), 63082281600.0);
}

TEST(UtcClockTest, FakeMovesOnlyWhenToldAndRestoresThePreviousSource) {
    {
        FakeUtcClock outer(1000);
        {
            FakeUtcClock inner(5000);
            inner.Advance(milliseconds(250));
            EXPECT_EQ(UtcClock::NowEpochMilliseconds(), 5250);
        }
        // The inner fake's Advance changed only its own ticks, so the outer one still reads 1000.
        EXPECT_EQ(UtcClock::NowEpochMilliseconds(), 1000);
        outer.Advance(-milliseconds(2000));
        EXPECT_EQ(UtcClock::NowEpochMilliseconds(), -1000);
    }
    // Back on the system clock: well after these fake times.
    EXPECT_GT(UtcClock::NowEpochSeconds(), 1'600'000'000);
}

TEST(UtcClockTest, CustomSourceIsUsedUntilReplaced) {
    auto previous = UtcClock::SetSource([] { return UtcClock::FromEpochMilliseconds(42); });
    EXPECT_EQ(UtcClock::NowEpochMilliseconds(), 42);
    // An empty previous is valid here and selects the system clock again.
    UtcClock::SetSource(previous);
    EXPECT_GT(UtcClock::NowEpochSeconds(), 1'600'000'000);
}

}  // namespace
}  // namespace kiln
