#include "kiln/render/text_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kiln/core/engine.h"
#include "kiln/render/camera.h"
#include "kiln/render/render_system.h"
#include "kiln/render/screen.h"
#include "kiln/render/text_mesh.h"

namespace kiln {
namespace {

// Monospaced: every glyph advances 10 and is an 8x12 box of ink standing on
// the baseline, except the space, which has none. 'V' kerns 2 tighter after 'A'.
class BoxFace final : public FontFace {
public:
    FontFaceMetrics metrics() const override { return {16.0f, 4.0f, 24.0f}; }
    bool HasGlyph(char32_t c) const override { return c < 0x3000; }
    bool RenderGlyph(char32_t c, GlyphBitmap& out) override {
        ++rendered;
        out.advance = 10.0f;
        if (c == U' ') return true;
        out.width = 8;
        out.height = 12;
        out.alpha.assign(96, 200);
        out.bearingX = 1.0f;
        out.bearingY = 12.0f;
        return true;
    }
    float Kerning(char32_t l, char32_t r) override { return l == U'A' && r == U'V' ? -2.0f : 0.0f; }
    int rendered = 0;
};

class TextLayoutTest : public ::testing::Test {
protected:
    TextLayoutTest() {
        auto face = std::make_unique<BoxFace>();
        face_ = face.get();
        atlas_ = std::make_unique<GlyphAtlas>(std::move(face), 16, "box");
    }
    std::vector<float> LineStarts(const std::vector<GlyphQuad>& quads) {
        std::vector<float> out;
        float lastY = 1e9f;
        for (const GlyphQuad& q : quads) {
            if (q.position.y != lastY) out.push_back(q.position.x - 1.0f);  // back to the pen
            lastY = q.position.y;
        }
        return out;
    }
    BoxFace* face_ = nullptr;
    std::unique_ptr<GlyphAtlas> atlas_;
    std::vector<GlyphQuad> quads_;
};

TEST_F(TextLayoutTest, AnchorsPlaceTheBlockAndAlignTheLines) {
    struct Case {
        TextAnchor anchor;
        float firstPen;   // pen at the start of "abcd"
        float secondPen;  // and of "ab"
        float top;        // of the block
    };
    // Two lines: 40 and 20 wide; 16 + 4 + 24 = 44 high.
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0, 0, 0},         {TextAnchor::UpperCenter, -20, -10, 0},
        {TextAnchor::UpperRight, -40, -20, 0},    {TextAnchor::MiddleLeft, 0, 0, 22},
        {TextAnchor::MiddleCenter, -20, -10, 22}, {TextAnchor::LowerRight, -40, -20, 44},
    };
    for (const Case& c : cases) {
        TextSettings s;
        s.anchor = c.anchor;
        const TextLayoutResult r = LayoutText(*atlas_, "abcd\nab", s, quads_);
        ASSERT_EQ(quads_.size(), 6u);
        EXPECT_EQ(r.lineCount, 2);
        EXPECT_EQ(LineStarts(quads_), (std::vector<float>{c.firstPen, c.secondPen}))
            << int(c.anchor);
        EXPECT_FLOAT_EQ(r.bounds.yMax(), c.top) << int(c.anchor);
        EXPECT_FLOAT_EQ(r.bounds.height, 44.0f);
        EXPECT_FLOAT_EQ(r.bounds.width, 40.0f);
        // The first line's glyphs stand on a baseline one ascent below the top.
        EXPECT_FLOAT_EQ(quads_[0].position.y, c.top - 16.0f);
    }
}

TEST_F(TextLayoutTest, WrapsAtSpacesAndInsideLongWordsAndKerns) {
    TextSettings s;
    s.anchor = TextAnchor::UpperLeft;
    s.wrapWidth = 45.0f;
    LayoutText(*atlas_, "ab cd efghijk", s, quads_);
    // "ab cd" is 50 wide: breaks at the space; "efghijk" breaks inside.
    EXPECT_EQ(LineStarts(quads_).size(), 4u);
    EXPECT_EQ(quads_.size(), 11u);
    EXPECT_FLOAT_EQ(MeasureText(*atlas_, "AV"), 18.0f);
    EXPECT_FLOAT_EQ(MeasureText(*atlas_, "VA"), 20.0f);
}

TEST_F(TextLayoutTest, GlyphsArePackedOnceWithoutOverlapping) {
    LayoutText(*atlas_, "hello world", {}, quads_);
    LayoutText(*atlas_, "hello", {}, quads_);
    EXPECT_EQ(face_->rendered, 8);  // h e l o space w r d
    std::vector<IntRect> rects;
    for (char32_t c : std::u32string(U"helowrd")) rects.push_back(atlas_->Get(c).rect);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        EXPECT_EQ(rects[i].width, 8);
        for (std::size_t j = i + 1; j < rects.size(); ++j)
            EXPECT_TRUE(rects[i].Intersect(rects[j]).empty());
    }
    EXPECT_TRUE(atlas_->Get(U' ').rect.empty());
    // A glyph's coverage lands in the atlas alpha, white.
    const IntRect r = atlas_->Get(U'h').rect;
    EXPECT_EQ(atlas_->texture()->GetPixel32(r.x, r.y), (Color32{255, 255, 255, 200}));
}

TEST(Utf8Test, DecodesAndReplacesMalformedSequences) {
    struct Case {
        std::string text;
        std::u32string expected;
    };
    const Case cases[] = {
        {"aZ", U"aZ"},
        {"\xC3\xA9", U"\u00E9"},
        {"\xE2\x82\xAC!", U"\u20AC!"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"\xC3", U"\uFFFD"},
        {"\x80x", U"\uFFFDx"},
        {"\xC0\xAF", U"\uFFFD"},      // overlong
        {"\xED\xA0\x80", U"\uFFFD"},  // surrogate
        {"\xE2\x82x", U"\uFFFDx"},    // cut short
    };
    std::vector<char32_t> out;
    for (const Case& c : cases) {
        DecodeUtf8(c.text, out);
        EXPECT_EQ(std::u32string(out.begin(), out.end()), c.expected) << c.text;
    }
}

class FakeBackend final : public FontBackend {
public:
    Expected<std::unique_ptr<FontFace>> Open(const std::filesystem::path&, int) override {
        ++opened;
        return std::unique_ptr<FontFace>(std::make_unique<BoxFace>());
    }
    int opened = 0;
};

TEST(TextMeshTest, DrawsOneQuadPerInkedGlyphInWorldUnits) {
    FakeBackend backend;
    Fonts::SetBackend(&backend);
    {
        Engine engine(std::make_unique<ManualFrameClock>());
        Screen::Set(200, 100, 0.0f);
        GameObject::Create("Camera")->AddComponent<Camera>()->orthographicSize = 5.0f;
        auto* text = GameObject::Create("t")->AddComponent<TextMesh>();
        text->font = Font::Create("box", "box.ttf");
        text->text = "ab c";
        text->pixelSize = 16;
        text->size = 1.6f;  // 10 pixels of the face per world unit
        text->alignment = TextAnchor::LowerLeft;
        NullRenderDevice device;
        RenderSystem system(device);
        system.Render();
        system.Render();
        EXPECT_EQ(backend.opened, 1);
        ASSERT_EQ(system.drawList().items().size(), 1u);
        EXPECT_EQ(system.drawList().vertices().size(), 12u);
        // The block's bottom (descent below the baseline) sits on the object:
        // 'a' starts a pen's bearing (0.1 units) right and 0.4 units up.
        const Vec2 first = system.drawList().vertices()[0].position;
        EXPECT_NEAR(first.x, 100.0f + 1.0f, 1e-3f);
        EXPECT_NEAR(first.y, 50.0f + 4.0f, 1e-3f);
        EXPECT_NEAR(text->bounds().width, 4.0f, 1e-4f);
    }
    Fonts::SetBackend(nullptr);
}

}  // namespace
}  // namespace kiln
