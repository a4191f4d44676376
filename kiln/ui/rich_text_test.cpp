/*
 * Checks which markup counts as a colour tag, which characters it colours and what remains when it
 * is stripped. Shown reduces a parse result to one letter per visible character, so that expected
 * colours can be written as a string beside the text. Further tests cover markup switched off,
 * indices in text with multi-byte characters, and the colour parser by itself.
 */
#include "kiln/ui/rich_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kiln {
namespace {

// The characters as shown ('.' plain, 'r' red, 'g' green, 'h' half-transparent
// green) with the markup left out.
std::string Shown(const std::vector<RichChar>& chars) {
    std::string out;
    for (const RichChar& c : chars) {
        if (c.markup) continue;
        if (!c.colored) {
            out += '.';
        } else if (c.color == Color32{255, 0, 0, 255}) {
            out += 'r';
        } else if (c.color == Color32{0, 255, 0, 255}) {
            out += 'g';
        } else if (c.color == Color32{0, 255, 0, 128}) {
            out += 'h';
        } else {
            // A colour outside the known three gives '?', which no expected string contains, so a
            // wrong colour cannot pass as another.
            out += '?';
        }
    }
    return out;
}

TEST(RichTextTest, ColourTagsAndMalformedMarkup) {
    struct Case {
        const char* text;
        const char* stripped;  // what is shown
        const char* colours;   // per shown character; null: all plain
    };
    // A null `colours` expects dots for the whole stripped text. In the case with an unmatched
    // outer tag, the 15 characters of that tag are shown plain and only the x is green. The value
    // with a trailing space fails because the space is part of it.
    const Case cases[] = {
        {"plain", "plain", nullptr},
        {"a<color=#ff0000>bc</color>d", "abcd", ".rr."},
        {"<color=#FF0000FF>x</color>", "x", "r"},
        {"<COLOR=#00ff00>x</Color>", "x", "g"},
        {"<color=\"#00ff0080\">x</color>", "x", "h"},
        {"<color=#ff0000>a<color=#00ff00>b</color>c</color>", "abc", "rgr"},
        // Shown literally: never closed, closing nothing, bad values, other tags.
        {"<color=#ff0000>open", "<color=#ff0000>open", nullptr},
        {"x</color>", "x</color>", nullptr},
        {"<color=#ff00>x</color>", "<color=#ff00>x</color>", nullptr},
        {"<color=#gg0000>x</color>", "<color=#gg0000>x</color>", nullptr},
        {"<color=red>x</color>", "<color=red>x</color>", nullptr},
        {"<b>x</b>", "<b>x</b>", nullptr},
        {"<color=#ff0000 >x</color>", "<color=#ff0000 >x</color>", nullptr},
        // An unmatched outer tag stays literal; the matched inner pair works.
        {"<color=#ff0000><color=#00ff00>x</color>", "<color=#ff0000>x", "...............g"},
        {"a < b > c", "a < b > c", nullptr},
    };
    std::vector<RichChar> chars;
    for (const Case& c : cases) {
        ParseRichText(c.text, true, chars);
        EXPECT_EQ(StripRichText(c.text), c.stripped) << c.text;
        const std::string plain(std::string(c.stripped).size(), '.');
        EXPECT_EQ(Shown(chars), c.colours ? std::string(c.colours) : plain) << c.text;
        // Every code point of the string is kept, markup or not.
        EXPECT_EQ(chars.size(), std::string(c.text).size()) << c.text;
    }
}

TEST(RichTextTest, OffMeansEveryCharacterIsText) {
    std::vector<RichChar> chars;
    ParseRichText("<color=#ff0000>x</color>", false, chars);
    // Nothing is markup: 15 characters of opening tag, the x and 8 of closing tag make 24.
    EXPECT_EQ(Shown(chars), std::string(24, '.'));
}

TEST(RichTextTest, IndicesCountCodePoints) {
    std::vector<RichChar> chars;
    ParseRichText("\xC3\xA9<color=#00ff00>\xE2\x82\xAC</color>", true, chars);
    // The accented letter takes two bytes and the euro sign three, yet both count once. The
    // opening tag fills indices 1 to 15, which puts the euro sign at 16.
    ASSERT_EQ(chars.size(), 1u + 15u + 1u + 8u);
    EXPECT_EQ(chars[0].codepoint, U'\u00e9');
    EXPECT_EQ(chars[16].codepoint, U'\u20ac');
    EXPECT_TRUE(chars[16].colored);
    EXPECT_EQ(StripRichText("\xC3\xA9<color=#00ff00>\xE2\x82\xAC</color>"), "\xC3\xA9\xE2\x82\xAC");
}

TEST(RichTextTest, HexColours) {
    Color32 c;
    EXPECT_TRUE(ParseHexColor(U"#10203040", c));
    EXPECT_EQ(c, (Color32{16, 32, 48, 64}));
    EXPECT_TRUE(ParseHexColor(U"#aBcDeF", c));
    // Without alpha digits the colour is opaque.
    EXPECT_EQ(c, (Color32{171, 205, 239, 255}));
    // Besides a missing '#', the digit count matters: 5 and 7 digits fail, as do 8 characters
    // ending in letters that are not hex.
    for (const char32_t* bad : {U"", U"#", U"abcdef", U"#abcde", U"#abcdef0", U"#abcdefxy"}) {
        EXPECT_FALSE(ParseHexColor(bad, c));
    }
}

}  // namespace
}  // namespace kiln
