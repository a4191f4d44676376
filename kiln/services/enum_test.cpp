/*
 * Exercises the enum macros and the queries built on them. The enums live outside namespace kiln,
 * so each query must find its information through argument-dependent lookup. Between them they
 * cover implicit, negative, computed, duplicate and 64-bit values, and the tests check names,
 * values, integer conversion and formatting against them.
 */
#include "kiln/services/enum.h"

#include <cstdint>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace kiln_enum_test {

KILN_ENUM(ELogicEventType, int, NONE = 0, INPUT_DONE = 1, ROUND_START = 2, GHOST_EATEN = 7,
          COUNT = 19);

// Negative, sparse, implicit and computed values, and initialisers whose
// commas and quotes must not split the list.
KILN_ENUM(ESparse, int, NONE = -1, A = 1, B = 1000, C, D = (B + 2), E = A | 4, F = ',',
          G = 1'000'000, H);

KILN_ENUM(EPlain, std::uint8_t, Red, Green, Blue);

KILN_ENUM(EAlias, int, First = 1, Same = 1, Other = 2);

namespace deep::er {
// Both values lie outside 32 bits, so narrowing anywhere along the way would change them.
KILN_ENUM(EWide, std::int64_t, Low = -5'000'000'000, High = 5'000'000'000);
}

struct Ghost {
    // Eaten follows the constant before it, not the largest one: -3 + 1 = -2.
    KILN_NESTED_ENUM(EState, int, Idle = 0, Chase = 2, Frightened = -3, Eaten);

    EState state = EState::Idle;
};

class Private {
    KILN_NESTED_ENUM(EMode, short, Off, On);

public:
    // EMode is private, so only a member can name it here, yet the lookup behind EnumName still
    // has to work.
    static std::string_view OnName() { return kiln::EnumName(EMode::On); }
};

}  // namespace kiln_enum_test

namespace kiln {
namespace {

using kiln_enum_test::EAlias;
using kiln_enum_test::ELogicEventType;
using kiln_enum_test::EPlain;
using kiln_enum_test::ESparse;
using kiln_enum_test::Ghost;
using kiln_enum_test::deep::er::EWide;

template <typename E>
struct NameCase {
    E value;
    std::string_view name;
};

// Callers spell out E, since it cannot be deduced from nested braces.
template <typename E>
void ExpectBothWays(std::initializer_list<NameCase<E>> cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EnumName(c.value), c.name);
        EXPECT_EQ(EnumFromName<E>(c.name), c.value);
    }
}

TEST(EnumTest, NamesBothWays) {
    ExpectBothWays<ELogicEventType>({{ELogicEventType::NONE, "NONE"},
                                     {ELogicEventType::INPUT_DONE, "INPUT_DONE"},
                                     {ELogicEventType::GHOST_EATEN, "GHOST_EATEN"},
                                     {ELogicEventType::COUNT, "COUNT"}});
    ExpectBothWays<ESparse>({{ESparse::NONE, "NONE"},
                             {ESparse::B, "B"},
                             {ESparse::C, "C"},
                             {ESparse::D, "D"},
                             {ESparse::E, "E"},
                             {ESparse::F, "F"},
                             {ESparse::G, "G"},
                             {ESparse::H, "H"}});
    ExpectBothWays<EPlain>({{EPlain::Red, "Red"}, {EPlain::Blue, "Blue"}});
    ExpectBothWays<EWide>({{EWide::Low, "Low"}, {EWide::High, "High"}});
    ExpectBothWays<Ghost::EState>(
        {{Ghost::EState::Frightened, "Frightened"}, {Ghost::EState::Eaten, "Eaten"}});
    EXPECT_EQ(kiln_enum_test::Private::OnName(), "On");
}

TEST(EnumTest, ValuesFollowTheCompilersRules) {
    EXPECT_EQ(EnumValues<ESparse>().size(), 9u);
    // C is 1000 + 1, D is 1000 + 2, E is 1 | 4 = 5 and H is 1'000'000 + 1.
    const std::vector<int> expected = {-1, 1, 1000, 1001, 1002, 5, ',', 1'000'000, 1'000'001};
    std::vector<int> got;
    for (ESparse e : EnumValues<ESparse>()) got.push_back(static_cast<int>(e));
    EXPECT_EQ(got, expected);

    EXPECT_EQ(static_cast<int>(EnumValues<Ghost::EState>().back()), -2);
    EXPECT_EQ(EnumCount<EPlain>(), 3u);
    EXPECT_EQ(EnumCount<ELogicEventType>(), 5u);
    EXPECT_EQ(EnumNames<EPlain>()[1], "Green");
}

TEST(EnumTest, UnknownValuesAndNames) {
    // These three fall in a gap, below the smallest constant and above the largest, so the binary
    // search must compare what it lands on and handle the end.
    EXPECT_EQ(EnumName(static_cast<ELogicEventType>(3)), "");
    EXPECT_EQ(EnumName(static_cast<ESparse>(-2)), "");
    EXPECT_EQ(EnumName(static_cast<EPlain>(200)), "");
    EXPECT_EQ(EnumFromName<ELogicEventType>("none"), std::nullopt);
    EXPECT_EQ(EnumFromName<ELogicEventType>(""), std::nullopt);
    EXPECT_EQ(EnumFromName<ELogicEventType>("NONE "), std::nullopt);
    EXPECT_EQ(EnumFromName<ESparse>("ZZ"), std::nullopt);
}

TEST(EnumTest, ContainsChecksIntegersOfAnyType) {
    struct Case {
        long long value;
        bool inSparse;
        bool inPlain;
    };
    // Values that would turn into a constant if cut to the underlying type: 256 becomes 0 (Red) in
    // eight bits, and -(1LL << 32) - 1 becomes -1 (NONE) in 32.
    const Case cases[] = {
        {-1, true, false},         {0, false, true},
        {2, false, true},          {3, false, false},
        {1001, true, false},       {256, false, false},
        {1LL << 32, false, false}, {-(1LL << 32) - 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(EnumContains<ESparse>(c.value), c.inSparse);
        EXPECT_EQ(EnumContains<EPlain>(c.value), c.inPlain);
    }
    EXPECT_TRUE(EnumContains<EPlain>(std::uint8_t{1}));
    // Would wrap to 1, which is Green, if the range were not checked before the cast.
    EXPECT_FALSE(EnumContains<EPlain>(-255));
    EXPECT_TRUE(EnumContains<EWide>(-5'000'000'000LL));
    EXPECT_FALSE(EnumContains<EWide>(0U));
    EXPECT_EQ(EnumFromValue<ESparse>(1000), ESparse::B);
    EXPECT_EQ(EnumFromValue<ESparse>(999), std::nullopt);
}

TEST(EnumTest, AliasesKeepTheFirstName) {
    EXPECT_EQ(EnumName(EAlias::Same), "First");
    // Both names stand for 1, so the lookup by name still succeeds and equals First.
    EXPECT_EQ(EnumFromName<EAlias>("Same"), EAlias::First);
    EXPECT_EQ(EnumCount<EAlias>(), 3u);
}

TEST(EnumTest, FormatsByName) {
    EXPECT_EQ(fmt::format("{} {}", ESparse::D, Ghost::EState::Chase), "D Chase");
    // Width and alignment apply to the name as they would to a string.
    EXPECT_EQ(fmt::format("{:>6}", EPlain::Red), "   Red");
    // Without a matching constant the number is printed, sign included.
    EXPECT_EQ(fmt::format("{}", static_cast<ESparse>(-7)), "-7");
    EXPECT_EQ(fmt::format("{}", static_cast<EPlain>(9)), "9");
}

}  // namespace
}  // namespace kiln
