/*
 * Checks both outcomes of Expected, a value or an error with its place and text, with Half as the
 * sample function.
 */
#include "kiln/services/expected.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace kiln {
namespace {

Expected<int> Half(int n) {
    if (n % 2 != 0) return Unexpected{"Half", std::to_string(n) + " is odd"};
    return n / 2;
}

TEST(Expected, CarriesAValueOrAnErrorThatSaysWhereAndWhat) {
    auto ok = Half(8);
    ASSERT_TRUE(ok);
    EXPECT_EQ(*ok, 4);

    auto bad = Half(3);
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().Describe(), "Half: 3 is odd");
    EXPECT_EQ(bad.value_or(-1), -1);
    // Within puts an outer place in front, joined by " / ".
    EXPECT_EQ(bad.error().Within("maze classic_1").Describe(), "maze classic_1 / Half: 3 is odd");
}

TEST(Expected, HoldsMoveOnlyValuesAndVoid) {
    Expected<std::unique_ptr<int>> owned = std::make_unique<int>(7);
    ASSERT_TRUE(owned);
    // Dereferencing an rvalue lets the unique_ptr be moved out.
    std::unique_ptr<int> taken = *std::move(owned);
    EXPECT_EQ(*taken, 7);

    Expected<void> done;
    EXPECT_TRUE(done);
    // With an empty place, Describe gives the text without a ": " prefix.
    Expected<void> failed = Unexpected{"", "disk full"};
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().Describe(), "disk full");
}

}  // namespace
}  // namespace kiln
