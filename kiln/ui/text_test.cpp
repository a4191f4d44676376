#include "kiln/ui/text.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kiln/ui/layout_element.h"
#include "kiln/ui/layout_fitter.h"
#include "kiln/ui/layout_group.h"
#include "kiln/ui/testing/canvas_test_fixture.h"
#include "kiln/ui/ui_effects.h"
#include "kiln/ui/ui_test_font.h"

namespace kiln {
namespace {

// Lifts every character by its index: the hook sees one quad per character.
class StairText : public Text {
public:
    // The size of the last list handed to the hook, empty quads included.
    std::size_t seen = 0;

protected:
    // Moves quad i up by i, so a vertex in the mesh tells which character index its quad had when
    // the hook ran.
    void ModifyQuads(std::vector<TextQuad>& quads) override {
        seen = quads.size();
        for (std::size_t i = 0; i < quads.size(); ++i) {
            for (DrawVertex& v : quads[i].v) v.position.y += static_cast<float>(i);
        }
    }
};

// Counts the mesh builds.
class CountedText : public Text {
public:
    int builds = 0;

protected:
    // Counts before calling the base, which still does the real work, so the mesh is the one a
    // plain Text would have.
    void OnPopulateMesh(UiMeshBuilder& mesh) override {
        ++builds;
        Text::OnPopulateMesh(mesh);
    }
};

class TextTest : public testing::UiTest {
protected:
    // Makes a Text, or a subclass given as T, under the canvas. The font and size are set here so
    // that the box font's round numbers hold in the tests that use it.
    template <typename T = Text>
    T* MakeText(const char* s, Rect r) {
        RectTransform* rt = MakeRect("Text", canvas_->transform(), r);
        T* t = rt->gameObject().AddComponent<T>();
        t->font = fonts_.font();
        t->fontSize = 16;
        t->SetText(s);
        return t;
    }
    // Declared before the canvas pointer, so the test font is in place before MakeCanvas runs.
    testing::BoxFontScope fonts_;
    Canvas* canvas_ = MakeCanvas();
};

TEST_F(TextTest, MeshHasAQuadPerInkedCharacterAndTheHookSeesThemAll) {
    auto* t = MakeText<StairText>("a<color=#ff0000>b</color> c", {0, 0, 200, 40});
    const UiMeshBuilder& mesh = t->mesh();
    EXPECT_EQ(t->seen, std::string("a<color=#ff0000>b</color> c").size());
    // Tag characters and the space reach the hook but not the mesh: 27 quads come down to 3 with
    // ink, of 4 vertices each.
    ASSERT_EQ(mesh.vertexCount(), 3 * 4);  // a, b and c have ink
    // The hook's changes are in the mesh; the generator keeps the layout.
    const TextGenerator& gen = t->cachedTextGenerator();
    // Vertex 4 is the first of b, the second inked character. In the string b is character 16,
    // after a and the 15 characters of the tag, so the hook raised it by 16.
    EXPECT_FLOAT_EQ(mesh.vertices()[4].position.y, gen.quads()[16].v[0].position.y + 16.0f);
    EXPECT_EQ(mesh.vertices()[4].color, (Color32{255, 0, 0, 255}));
    EXPECT_NE(t->mainTexture(), nullptr);
    EXPECT_EQ(t->mainTexture(), gen.texture());
}

TEST_F(TextTest, EditsAreNoticedAndLayoutSizesFollowTheText) {
    auto* t = MakeText("abc", {0, 0, 40, 100});
    // Asked for before any mesh() call: preferred sizes do not depend on the mesh having been
    // built.
    EXPECT_FLOAT_EQ(t->preferredWidth(), 30.0f);
    EXPECT_FLOAT_EQ(t->preferredHeight(), 20.0f);
    EXPECT_EQ(t->mesh().vertexCount(), 12);
    t->text = "abcdef";  // a field edit: wraps at 40 into two lines
    EXPECT_EQ(t->mesh().vertexCount(), 24);
    EXPECT_EQ(t->cachedTextGenerator().lines().size(), 2u);
    // "abcd" and "ef" make 24 + 20 = 44. The preferred width below is still that of the unwrapped
    // line, 6 x 10 = 60.
    EXPECT_FLOAT_EQ(t->preferredHeight(), 44.0f);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(t->rectTransform()), 60.0f);
    t->color = {1, 1, 1, 0.5f};
    EXPECT_EQ(t->mesh().vertices()[0].color.a, 128);
}

// Every setting the text is generated with, edited directly, makes the
// next frame's check rebuild the mesh; an untouched text is not rebuilt.
TEST_F(TextTest, EverySettingEditedDirectlyIsNoticed) {
    const std::shared_ptr<Font> otherFont = Font::Create("other", "other.ttf");
    // Each edit must change the value MakeText leaves, or there would be nothing to notice. Some
    // leave the picture as it was, such as a minimum size with best fit off or a width of 41 for a
    // text 30 wide; they count as changes all the same.
    const struct {
        const char* field;
        std::function<void(Text&)> edit;
    } cases[] = {
        {"text", [](Text& t) { t.text = "abd"; }},
        {"font", [&](Text& t) { t.font = otherFont; }},
        {"fontSize", [](Text& t) { t.fontSize = 17; }},
        {"fontStyle", [](Text& t) { t.fontStyle = FontStyle::Bold; }},
        {"color",
         [](Text& t) {
             t.color = {1, 0, 0, 1};
         }},
        {"lineSpacing", [](Text& t) { t.lineSpacing = 1.5f; }},
        {"supportRichText", [](Text& t) { t.supportRichText = false; }},
        {"alignment", [](Text& t) { t.alignment = TextAnchor::MiddleCenter; }},
        {"horizontalOverflow",
         [](Text& t) { t.horizontalOverflow = HorizontalWrapMode::Overflow; }},
        {"verticalOverflow", [](Text& t) { t.verticalOverflow = VerticalWrapMode::Overflow; }},
        {"rect size",
         [](Text& t) {
             t.rectTransform().SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 41.0f);
         }},
        {"pivot",
         [](Text& t) {
             t.rectTransform().SetPivot({1.0f, 1.0f});
         }},
        {"resizeTextForBestFit", [](Text& t) { t.resizeTextForBestFit = true; }},
        {"resizeTextMinSize", [](Text& t) { t.resizeTextMinSize = 11; }},
        {"resizeTextMaxSize", [](Text& t) { t.resizeTextMaxSize = 41; }},
        {"scale", [](Text& t) { t.transform().SetLocalScale(2.0f); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        auto* t = MakeText<CountedText>("abc", {0, 0, 40, 100});
        // The second call finds nothing changed and must not build again, so the count of 2 after
        // the edit is due to the edit alone.
        t->mesh();
        t->mesh();
        ASSERT_EQ(t->builds, 1);
        c.edit(*t);
        t->mesh();
        EXPECT_EQ(t->builds, 2);
        // Each case gets a fresh text, so no edit carries over to the next and the canvas does not
        // fill up.
        DestroyImmediate(&t->gameObject());
    }
}

TEST_F(TextTest, BestFitAndTheCanvasScaleChooseTheGlyphSize) {
    auto* t = MakeText("ab cd", {0, 0, 50, 100});
    t->resizeTextForBestFit = true;
    t->resizeTextMinSize = 10;
    t->resizeTextMaxSize = 40;
    t->Generate();
    // Two lines at 36 are 36 x 11/4 = 99 high and fit in 100; 37 would need 101.75.
    EXPECT_EQ(t->cachedTextGenerator().fontSizeUsedForBestFit(), 36);
    // Off again so that the glyph size below is simply fontSize times scale, 16 x 2 = 32.
    t->resizeTextForBestFit = false;
    canvas_->transform().SetLocalScale(2.0f);  // twice the pixels per unit
    t->Generate();
    EXPECT_FLOAT_EQ(t->pixelsPerUnit(), 2.0f);
    EXPECT_EQ(t->cachedTextGenerator().atlas()->pixelSize(), 32);
    // The layout stays in local units.
    EXPECT_FLOAT_EQ(t->cachedTextGenerator().characters()[1].cursorPos.x, 10.0f);
}

TEST_F(TextTest, ShadowAndOutlineDrawCopiesBehindWhileEnabled) {
    RectTransform* rt = MakeRect("Box", canvas_->transform(), {0, 0, 10, 10});
    auto* g = rt->gameObject().AddComponent<Graphic>();
    g->color = {1, 1, 1, 0.5f};
    auto* shadow = rt->gameObject().AddComponent<Shadow>();
    shadow->effectDistance = {3, -2};
    const UiMeshBuilder& m = g->mesh();
    // Four vertices of the graphic's own and four of the shadow. The copy's vertices are appended,
    // so the graphic keeps 0 to 3 and the shadow has 4 to 7, while in the index list the shadow's
    // six come first.
    ASSERT_EQ(m.vertexCount(), 8);
    // The copy's triangles come first, so it is drawn behind.
    const UiVertex& first = m.vertices()[static_cast<std::size_t>(m.indices()[0])];
    // Both alphas are 128, and (128 x 128 + 127) / 255 rounds down to 64.
    EXPECT_EQ(first.color, (Color32{0, 0, 0, 64}));  // half of the graphic's half
    EXPECT_EQ(m.vertices()[4].position, (Vec2{3, -2}));
    EXPECT_EQ(m.indices()[6], 0);  // then the graphic's own

    shadow->useGraphicAlpha = false;
    // Without the graphic's alpha the shadow keeps its own 128. The edit to the field is enough
    // for mesh() to build again.
    EXPECT_EQ(g->mesh().vertices()[4].color.a, 128);
    shadow->SetEnabled(false);
    EXPECT_EQ(g->mesh().vertexCount(), 4);

    // The shadow stays disabled, so the 20 vertices are the graphic's four and the outline's four
    // copies.
    auto* outline = rt->gameObject().AddComponent<Outline>();
    outline->effectDistance = {1, 1};
    EXPECT_EQ(g->mesh().vertexCount(), 4 * 5);
    std::vector<Vec2> corners;
    // Takes the first vertex of each copy. The graphic's is at the origin, so these positions are
    // the offsets themselves, in the order Outline applies them.
    for (int i = 4; i < 20; i += 4)
        corners.push_back(g->mesh().vertices()[static_cast<std::size_t>(i)].position);
    EXPECT_EQ(corners, (std::vector<Vec2>{{1, 1}, {1, -1}, {-1, 1}, {-1, -1}}));
    EXPECT_EQ(g->mesh().indexCount(), 6 * 5);
    // Four copies of 6 indices come before it.
    EXPECT_EQ(g->mesh().indices()[24], 0);  // the graphic's own triangles last
}

// A long text in a layout that sizes it from its preferred size (a title
// of a list) is laid out and built once, not again at every frame.
TEST_F(TextTest, ALongTextInAFittedLayoutIsBuiltOnce) {
    RectTransform* holder = MakeRect("Holder", canvas_->transform(), {0, 0, 400, 100});
    auto* fitter = holder->gameObject().AddComponent<ContentSizeFitter>();
    // The fitter takes the width from the text's preferred width, and the rect's size is itself a
    // setting of the generation. A width that did not settle would start a new build at each
    // frame.
    fitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    holder->gameObject().AddComponent<HorizontalLayoutGroup>();
    RectTransform* rt = MakeRect("Text", *holder, {0, 0, 400, 100});
    auto* t = rt->gameObject().AddComponent<CountedText>();
    t->font = fonts_.font();
    t->alignment = TextAnchor::MiddleLeft;
    // The outline has a change check of its own, which must stay quiet too. It also makes each
    // build costly: 20000 characters x 4 vertices x 5 sets is 400000 vertices.
    rt->gameObject().AddComponent<Outline>();
    t->SetText(std::string(20000, 'a'));
    for (int i = 0; i < 5; ++i) Frame();
    // Exactly one also means that layout had set the final size before the first build.
    EXPECT_EQ(t->builds, 1);
    EXPECT_FLOAT_EQ(rt->rect().width, t->preferredWidth());
}

}  // namespace
}  // namespace kiln
