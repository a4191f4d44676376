/*
 * Runs one table of texts through the depth check, each with its own limit and expected verdict.
 */
#include "kiln/services/json_depth.h"

#include <gtest/gtest.h>

#include <string>

namespace kiln {
namespace {

// All openers come before all closers, so the depth peaks at exactly `levels`: Nested(3) is
// `[[[]]]`.
std::string Nested(int levels, char open = '[', char close = ']') {
    return std::string(static_cast<std::size_t>(levels), open) +
           std::string(static_cast<std::size_t>(levels), close);
}

TEST(JsonDepth, CountsOnlyTheBracketsOutsideStrings) {
    struct Case {
        const char* what;
        std::string text;
        int limit;
        bool tooDeep;
    };
    // In the stray closer row the count stays at 0 through `]]]]`, then reaches 3, past the limit
    // of 2. Letting it fall to -4 would peak at -1 and miss the openers.
    const Case cases[] = {
        {"flat", R"({"a": 1, "b": [1, 2]})", 2, false},
        {"one past the limit", R"({"a": {"b": [1]}})", 2, true},
        {"exactly the limit", Nested(512), 512, false},
        {"a hundred thousand levels", Nested(100000, '{', '}'), 512, true},
        {"brackets inside a string", R"({"a": "[[[[[[[[[[{{{{{{"})", 2, false},
        {"an escaped quote keeps the string open", R"({"a": "\"[[[[["})", 2, false},
        {"closers that open nothing do not hide openers", "]]]]" + Nested(3), 2, true},
        {"empty", "", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(JsonNestsDeeperThan(c.text, c.limit), c.tooDeep);
    }
}

}  // namespace
}  // namespace kiln
