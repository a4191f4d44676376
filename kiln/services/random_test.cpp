/*
 * Checks that the generator repeats exactly from a seed or a saved state and that its ranges keep
 * their bounds. Fixed expected numbers pin both the raw output and the mapping onto integers, so a
 * changed algorithm fails even if its numbers are equally uniform. Seeds are constant, so the
 * sampling loops see the same values on each run. The domain test works on the process-wide
 * registry and leaves it seeded with 2024.
 */
#include "kiln/services/random.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <climits>
#include <numeric>
#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace kiln {
namespace {

// Advances the caller's generator by n draws, so a second call on the same object continues the
// sequence.
std::vector<std::uint32_t> Draw(Random& r, int n) {
    std::vector<std::uint32_t> out;
    out.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) out.push_back(r.NextU32());
    return out;
}

TEST(RandomTest, SameSeedGivesTheSameSequence) {
    Random a(1234);
    Random b(1234);
    Random c(1235);
    const auto first = Draw(a, 64);
    EXPECT_EQ(first, Draw(b, 64));
    EXPECT_NE(first, Draw(c, 64));

    // Seed starts from a zeroed state, so the 64 draws already made leave no trace.
    a.Seed(1234);
    EXPECT_EQ(Draw(a, 64), first);
}

TEST(RandomTest, SavedStateResumesTheSequence) {
    Random a(99);
    Draw(a, 10);
    Random b;
    // The state replaces everything b got from its default seed, since all generators share one
    // increment.
    b.SetState(a.State());
    EXPECT_EQ(Draw(a, 32), Draw(b, 32));
}

// Replays recorded on one machine must play the same on every other and after
// any refactoring; these are the first draws for seed 42.
TEST(RandomTest, SequenceIsFixedAcrossPlatforms) {
    Random r(42);
    const std::vector<std::uint32_t> expected = {0xC2F57BD6U, 0x6B07C4A9U, 0x72B7B29BU,
                                                 0x44215383U};
    EXPECT_EQ(Draw(r, 4), expected);
    Random ranges(42);
    // The span is 1010. The first draw, 0xC2F57BD6, is about 0.7615 of 2^32, which scales to 769,
    // and adding the minimum of -10 gives 759.
    const std::vector<int> expectedRanges = {759, 412, 442, 258};
    std::vector<int> got;
    got.reserve(4);
    for (int i = 0; i < 4; ++i) got.push_back(ranges.Range(-10, 1000));
    EXPECT_EQ(got, expectedRanges);
}

TEST(RandomTest, IntRangeStaysInsideHalfOpenBounds) {
    struct Case {
        int min;
        int max;
    };
    // INT_MIN to INT_MAX spans 2^32 - 1, which overflows an int, so Range has to subtract in 64
    // bits. The ranges one wide can only give their minimum.
    const Case cases[] = {{0, 1},
                          {0, 4},
                          {-3, 3},
                          {-100, -90},
                          {INT_MIN, INT_MAX},
                          {INT_MAX - 1, INT_MAX},
                          {INT_MIN, INT_MIN + 1}};
    Random r(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.min << ".." << c.max);
        for (int i = 0; i < 2000; ++i) {
            const int v = r.Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
        }
    }
}

TEST(RandomTest, IntRangeGivesMinWhenEmpty) {
    Random r(7);
    for (auto [min, max] : {std::pair{5, 5}, {5, 3}, {INT_MAX, INT_MIN}, {-1, -2}}) {
        // Reversed bounds count as empty here, unlike in the float overload, which accepts them in
        // either order.
        EXPECT_EQ(r.Range(min, max), min);
    }
}

TEST(RandomTest, SmallRangeReachesEveryValue) {
    Random r(3);
    std::set<int> seen;
    for (int i = 0; i < 500; ++i) seen.insert(r.Range(-2, 3));
    // The upper bound 3 is excluded, which leaves five values.
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
}

TEST(RandomTest, FloatRangeStaysInsideClosedBounds) {
    struct Case {
        float min;
        float max;
    };
    // The widest case has a span too large for a float, and the last one has neighbouring floats
    // as bounds, so each result must round to one or the other.
    const Case cases[] = {{0.0f, 1.0f}, {-2.5f, 2.5f},       {1e-30f, 2e-30f},
                          {5.0f, 2.0f}, {-FLT_MAX, FLT_MAX}, {100.0f, 100.00001f}};
    Random r(11);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.min << ".." << c.max);
        const float lo = std::min(c.min, c.max);
        const float hi = std::max(c.min, c.max);
        for (int i = 0; i < 2000; ++i) {
            const float v = r.Range(c.min, c.max);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
        }
    }
    EXPECT_EQ(r.Range(3.0f, 3.0f), 3.0f);
    for (int i = 0; i < 2000; ++i) {
        const float v = r.Value01();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
}

TEST(RandomTest, ShuffleIsAPermutationFixedBySeed) {
    std::array<int, 20> a{};
    std::iota(a.begin(), a.end(), 0);
    auto b = a;
    Random ra(5);
    Random rb(5);
    ra.Shuffle(a.begin(), a.end());
    rb.Shuffle(b.begin(), b.end());
    EXPECT_EQ(a, b);
    auto sorted = a;
    std::sort(sorted.begin(), sorted.end());
    std::array<int, 20> identity{};
    std::iota(identity.begin(), identity.end(), 0);
    EXPECT_EQ(sorted, identity);
    // A shuffle that moved nothing would pass both checks above.
    EXPECT_NE(a, identity);
}

TEST(RandomTest, DomainsReplayFromTheGlobalSeedIndependently) {
    Random::SeedAll(2024);
    Random& ghosts = Random::Domain("test.ghosts");
    EXPECT_EQ(&ghosts, &Random::Domain("test.ghosts"));
    const auto first = Draw(ghosts, 16);

    // Another domain drawing in between does not shift this one.
    Random::SeedAll(2024);
    Draw(Random::Domain("test.fruit"), 100);
    // SeedAll reseeds existing generators in place, so the reference taken earlier sees the
    // restart.
    EXPECT_EQ(Draw(ghosts, 16), first);

    // Domains differ from each other, and a new global seed changes them.
    Random::SeedAll(2024);
    EXPECT_NE(Draw(Random::Domain("test.fruit"), 16), first);
    Random::SeedAll(2025);
    EXPECT_NE(Draw(ghosts, 16), first);
    EXPECT_EQ(Random::GlobalSeed(), 2025u);

    // A domain made after the seed is set starts where it would have anyway.
    Random::SeedAll(2024);
    // Built by hand from the derived seed, to compare with the domain that the next line looks up
    // for the first time, after SeedAll has stored 2024.
    Random fresh(Random::DomainSeed(2024, "test.late"));
    EXPECT_EQ(Draw(Random::Domain("test.late"), 8), Draw(fresh, 8));
}

}  // namespace
}  // namespace kiln
