/*
 * Checks the layout engine with a box font whose results can be worked out by hand: at size 16 an
 * advance is 10, a line box is 20 high (16 above the baseline, 4 below) and the step between lines
 * is 24. The fixture builds settings and owns one generator. The layout tests call Populate and
 * then read lines, characters, quads or the atlas, while the last test asks FontMetrics directly.
 * Those results belong to the latest Populate, so each case is checked before the next call.
 */
#include "kiln/ui/text_generator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kiln/ui/ui_test_font.h"

namespace kiln {
namespace {

class TextGeneratorTest : public ::testing::Test {
protected:
    // Pivot zero puts the origin at the rect's lower left corner, so left-aligned text has its
    // first pen at x = 0. Fields not set here keep their defaults: wrapping, truncation, rich text
    // on and a scale of 1.
    TextGenerationSettings Settings(float width, float height) const {
        TextGenerationSettings s;
        s.font = fonts_.font();
        s.fontSize = 16;
        s.alignment = TextAnchor::UpperLeft;
        s.generationExtents = {width, height};
        s.pivot = {0.0f, 0.0f};
        return s;
    }
    std::vector<int> LineStarts() const {
        std::vector<int> out;
        for (const TextLine& l : gen_.lines()) out.push_back(l.startCharIdx);
        return out;
    }

    // Declared before the generator, and so destroyed after it: the generator keeps the last
    // settings, font included, and a raw atlas pointer.
    testing::BoxFontScope fonts_;
    TextGenerator gen_;
};

TEST_F(TextGeneratorTest, BreaksLinesAtSpacesNewlinesAndInsideLongWords) {
    struct Case {
        const char* text;
        float width;
        HorizontalWrapMode mode;
        std::vector<int> starts;
    };
    // Starts are indices into the whole string, markup included. The opening tag has 15
    // characters, so in the seventh case a is 15, the closing tag ends at 25, the space is 26 and
    // d starts a line at 27.
    const auto wrap = HorizontalWrapMode::Wrap;
    // Every character advances 10.
    const Case cases[] = {
        {"abc def ghi", 75, wrap, {0, 8}},
        {"abc def ghi", 70, wrap, {0, 8}},  // exactly full
        {"abc def ghi", 40, wrap, {0, 4, 8}},
        {"abcdefgh", 35, wrap, {0, 3, 6}},
        {"ab\ncd\n", 1000, wrap, {0, 3, 6}},
        {"abc  def", 45, wrap, {0, 5}},
        {"<color=#ff0000>abc</color> def", 40, wrap, {0, 27}},
        {"<color=#ff0000>abcdef</color>", 30, wrap, {0, 18}},
        {"abc def ghi", 40, HorizontalWrapMode::Overflow, {0}},
    };
    // Spaces at a break stay on the line before and need no room: "abc def" fills 70 exactly, and
    // both spaces after "abc" may run past 45. A word wider than the line is split between
    // characters, so 35 holds three and gives 0, 3, 6. A final line break opens an empty line,
    // whose start, 6, equals the text's length.
    for (const Case& c : cases) {
        TextGenerationSettings s = Settings(c.width, 1000);
        s.horizontalOverflow = c.mode;
        ASSERT_TRUE(gen_.Populate(c.text, s));
        EXPECT_EQ(LineStarts(), c.starts) << c.text << " in " << c.width;
    }
}

TEST_F(TextGeneratorTest, OneQuadPerCharacterWithTagsAsZeroSizeQuads) {
    const std::string text = "a<color=#00ff0080>b</color> c";
    TextGenerationSettings s = Settings(200, 100);
    s.color = {1, 1, 1, 0.5f};
    ASSERT_TRUE(gen_.Populate(text, s));
    const auto& q = gen_.quads();
    ASSERT_EQ(q.size(), text.size());
    ASSERT_EQ(gen_.characters().size(), text.size());
    // The opening tag has 17 characters and the closing one 8, so b is at 1 + 17 = 18, the space
    // at 19 + 8 = 27 and c at 28.
    const std::size_t a = 0, b = 18, space = 27, c = 28;
    for (std::size_t i = 0; i < q.size(); ++i) {
        const bool ink = i == a || i == b || i == c;
        EXPECT_EQ(q[i].empty(), !ink) << i;
    }
    // Markup takes no room: 'b' follows 'a' by one advance, and the tag
    // quads sit at the pen between them.
    EXPECT_FLOAT_EQ(q[b].v[0].position.x - q[a].v[0].position.x, 10.0f);
    // Two advances, b's and the space's; the closing tag between them adds nothing.
    EXPECT_FLOAT_EQ(q[c].v[0].position.x - q[b].v[0].position.x, 20.0f);
    // A zero-size quad lies on the pen itself, without the offset of 1 that an inked box has.
    EXPECT_FLOAT_EQ(q[1].v[0].position.x, gen_.characters()[b].cursorPos.x);
    EXPECT_FLOAT_EQ(gen_.characters()[1].charWidth, 0.0f);
    EXPECT_FLOAT_EQ(gen_.characters()[space].charWidth, 10.0f);
    // The box glyph: 8 x 12 standing on the baseline, 1 right of the pen.
    EXPECT_FLOAT_EQ(q[a].v[0].position.x, 1.0f);
    EXPECT_FLOAT_EQ(q[a].v[2].position.x - q[a].v[0].position.x, 8.0f);
    EXPECT_FLOAT_EQ(q[a].v[2].position.y - q[a].v[0].position.y, 12.0f);
    EXPECT_FLOAT_EQ(q[a].v[0].position.y, gen_.characters()[a].cursorPos.y);
    // The tag's colour, its alpha times the text's.
    EXPECT_EQ(q[a].v[0].color, (Color32{255, 255, 255, 128}));
    // 0x80 is 128 / 255, about 0.502; times 0.5 that makes 0.251, which is 64 of 255.
    EXPECT_EQ(q[b].v[0].color, (Color32{0, 255, 0, 64}));
    EXPECT_EQ(q[c].v[3].color, (Color32{255, 255, 255, 128}));
    // Texture coordinates of a glyph span its atlas rect.
    const Texture* tex = gen_.texture();
    ASSERT_TRUE(tex);
    EXPECT_GT(q[a].v[2].uv.x, q[a].v[0].uv.x);
    // At scale 1 the 8 units of ink are 8 atlas pixels. The tolerance covers the rounding in
    // coordinates that were divided by the texture's width.
    EXPECT_NEAR((q[a].v[2].uv.x - q[a].v[0].uv.x) * static_cast<float>(tex->width()), 8.0f, 1e-3f);
}

TEST_F(TextGeneratorTest, AlignmentPlacesLinesInTheRectAroundItsPivot) {
    struct Case {
        TextAnchor anchor;
        Vec2 pivot;
        Vec2 pen;  // of the first character, on its baseline
    };
    // "ab" is 20 wide and its block 16 + 4 = 20 high, in a 100 x 50 rect.
    const Case cases[] = {
        {TextAnchor::UpperLeft, {0.5f, 0.5f}, {-50, 9}},
        {TextAnchor::UpperCenter, {0.5f, 0.5f}, {-10, 9}},
        {TextAnchor::MiddleCenter, {0.5f, 0.5f}, {-10, -6}},
        {TextAnchor::LowerRight, {0.5f, 0.5f}, {30, -21}},
        {TextAnchor::UpperLeft, {0.0f, 0.0f}, {0, 34}},
        {TextAnchor::LowerLeft, {1.0f, 1.0f}, {-100, -46}},
    };
    // MiddleCenter: the block runs from y = 10 down to -10, so its baseline is 10 - 16 = -6.
    // LowerRight: x is 50 - 20 = 30, the block stands on -25 with its top at -5, and the baseline
    // is -5 - 16 = -21.
    for (const Case& c : cases) {
        TextGenerationSettings s = Settings(100, 50);
        s.alignment = c.anchor;
        s.pivot = c.pivot;
        ASSERT_TRUE(gen_.Populate("ab", s));
        EXPECT_EQ(gen_.characters()[0].cursorPos, c.pen) << static_cast<int>(c.anchor);
        // The extents enclose the text block, not the 100 x 50 rect, and move with the alignment.
        const Rect e = gen_.rectExtents();
        EXPECT_FLOAT_EQ(e.width, 20.0f);
        EXPECT_FLOAT_EQ(e.height, 20.0f);
        EXPECT_FLOAT_EQ(e.yMax(), c.pen.y + 16.0f);
    }
}

TEST_F(TextGeneratorTest, VerticalTruncationDropsLinesThatDoNotFit) {
    // Blocks of 1, 2 and 3 lines are 20, 44 and 68 high.
    TextGenerationSettings s = Settings(100, 50);
    ASSERT_TRUE(gen_.Populate("a\nb\nc", s));
    EXPECT_EQ(gen_.lines().size(), 2u);
    // a, b and both line breaks: the break after b belongs to the second line, which is kept, so c
    // at index 4 is the first character cut.
    EXPECT_EQ(gen_.characterCountVisible(), 4);
    EXPECT_EQ(gen_.quads().size(), 5u);
    EXPECT_FALSE(gen_.quads()[2].empty());
    EXPECT_TRUE(gen_.quads()[4].empty());

    s.verticalOverflow = VerticalWrapMode::Overflow;
    ASSERT_TRUE(gen_.Populate("a\nb\nc", s));
    EXPECT_EQ(gen_.lines().size(), 3u);
    EXPECT_EQ(gen_.characterCountVisible(), 5);
    EXPECT_FALSE(gen_.quads()[4].empty());
    // With y up, a later line has the smaller topY. The step of 24 counts between lines only, so
    // three lines take 24 + 24 + 20 = 68.
    EXPECT_FLOAT_EQ(gen_.lines()[1].topY - gen_.lines()[2].topY, 24.0f);
    EXPECT_FLOAT_EQ(gen_.rectExtents().height, 68.0f);
}

TEST_F(TextGeneratorTest, BestFitPicksTheLargestSizeThatFits) {
    struct Case {
        const char* text;
        Vec2 extents;
        int min, max;
        int expected;
    };
    // At size s an advance is 5/8 s and a block of n lines s (5/4 + 3/2 (n - 1)).
    const Case cases[] = {
        {"abcd", {100, 100}, 10, 40, 40},    // the maximum fits
        {"abcd", {50, 100}, 10, 40, 20},     // no breaking inside the word
        {"ab cd", {50, 100}, 10, 40, 36},    // two lines, limited by height
        {"abcdefgh", {20, 20}, 10, 40, 10},  // nothing fits: the minimum
        {"abcd", {100, 100}, 40, 10, 10},    // min above max: min
    };
    // "abcd" is 4 x 5/8 s wide: 100 at size 40, and within 50 only up to size 20. "ab cd" in two
    // lines is 11/4 s high, which is 99 at 36 and 101.75 at 37, so height decides there.
    for (const Case& c : cases) {
        TextGenerationSettings s = Settings(c.extents.x, c.extents.y);
        s.resizeTextForBestFit = true;
        // The last case passes the bounds the wrong way round, 40 and 10, and expects the smaller
        // one, 10.
        s.resizeTextMinSize = c.min;
        s.resizeTextMaxSize = c.max;
        ASSERT_TRUE(gen_.Populate(c.text, s));
        EXPECT_EQ(gen_.fontSizeUsedForBestFit(), c.expected) << c.text;
    }
    // Without best fit the size is the text's own.
    TextGenerationSettings s = Settings(20, 20);
    // At 16 the word is 80 wide in a rect of 20, yet the size is not reduced.
    ASSERT_TRUE(gen_.Populate("abcdefgh", s));
    EXPECT_EQ(gen_.fontSizeUsedForBestFit(), 16);
}

TEST_F(TextGeneratorTest, PreferredSizes) {
    TextGenerationSettings s = Settings(20, 10);
    // The small extents, 20 x 10, do not limit the preferred width, and their height does not
    // truncate the preferred height below.
    EXPECT_FLOAT_EQ(gen_.GetPreferredWidth("abc\nde", s), 30.0f);
    EXPECT_FLOAT_EQ(gen_.GetPreferredWidth("<color=#ff0000>abc</color>", s), 30.0f);
    // Wrapped at the extents' width: "ab", "c", "de".
    EXPECT_FLOAT_EQ(gen_.GetPreferredHeight("abc de", s), 68.0f);
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    EXPECT_FLOAT_EQ(gen_.GetPreferredHeight("abc de", s), 20.0f);
    // Laid out at its own preferred width, a text keeps its lines.
    s = Settings(gen_.GetPreferredWidth("one two\nthree", s), 100);
    // The width is now 70, exactly that of "one two", and Settings has put wrapping back on. A
    // line must fit a width equal to its own, or sizing a text by its preferred width would add a
    // line.
    ASSERT_TRUE(gen_.Populate("one two\nthree", s));
    EXPECT_EQ(LineStarts(), (std::vector<int>{0, 8}));
}

TEST_F(TextGeneratorTest, ScaleFactorSharpensGlyphsButKeepsLocalUnits) {
    TextGenerationSettings s = Settings(100, 50);
    ASSERT_TRUE(gen_.Populate("ab", s));
    // A copy, since quads() returns a reference to the vector that the next Populate fills again.
    const std::vector<TextQuad> atOne = gen_.quads();
    EXPECT_EQ(gen_.atlas()->pixelSize(), 16);
    s.scaleFactor = 2.0f;
    ASSERT_TRUE(gen_.Populate("ab", s));
    EXPECT_EQ(gen_.atlas()->pixelSize(), 32);
    ASSERT_EQ(gen_.quads().size(), atOne.size());
    // Only positions are compared: texture coordinates refer to the atlas of each pixel size and
    // may differ.
    for (std::size_t i = 0; i < atOne.size(); ++i) {
        for (int v = 0; v < 4; ++v) {
            EXPECT_EQ(gen_.quads()[i].v[v].position, atOne[i].v[v].position) << i << "/" << v;
        }
    }
}

TEST_F(TextGeneratorTest, FontMetricsGiveAdvancesAtASize) {
    // Size 32 doubles the figures of size 16: advance 10 to 20, ink width 8 to 16, line height 24
    // to 48.
    ASSERT_TRUE(FontMetrics::RequestCharacters(fonts_.font(), "ab c", 32));
    FontMetrics::CharacterInfo info;
    ASSERT_TRUE(FontMetrics::GetCharacterInfo(fonts_.font(), U'a', 32, FontStyle::Normal, info));
    EXPECT_FLOAT_EQ(info.advance, 20.0f);
    EXPECT_FLOAT_EQ(info.glyph.width, 16.0f);
    // A space has an advance but no ink, so the lookup succeeds with an empty atlas rect.
    ASSERT_TRUE(FontMetrics::GetCharacterInfo(fonts_.font(), U' ', 32, FontStyle::Normal, info));
    EXPECT_FLOAT_EQ(info.advance, 20.0f);
    EXPECT_TRUE(info.atlasRect.empty());
    EXPECT_FLOAT_EQ(FontMetrics::FaceMetrics(fonts_.font(), 32).lineHeight, 48.0f);
}

}  // namespace
}  // namespace kiln
