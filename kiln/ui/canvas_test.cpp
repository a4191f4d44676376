/*
 * Exercises canvases from scaling and layout through meshes to the draw list and the pointer hits.
 * A test builds objects with the fixture's helpers, advances them with Frame or
 * ForceUpdateCanvases, and then reads transforms, build counts or hits straight away. What reaches
 * the screen is checked by rendering on a null device and reading the draw list that the render
 * leaves behind. Screen is shared static state, so tests set the size they depend on and the
 * fixture puts the render scale back.
 */
#include "kiln/ui/canvas.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "kiln/data/asset.h"
#include "kiln/data/template.h"
#include "kiln/kiln_types.h"
#include "kiln/render/camera.h"
#include "kiln/render/render_system.h"
#include "kiln/render/texture.h"
#include "kiln/ui/canvas_group.h"
#include "kiln/ui/event_system.h"
#include "kiln/ui/layout_element.h"
#include "kiln/ui/layout_group.h"
#include "kiln/ui/testing/canvas_test_fixture.h"

namespace kiln {
namespace {

using testing::UiTest;

// Adds a renderer to the UI fixture, so a test can look at the draw list as well as at layout and
// hits.
class CanvasTest : public UiTest {
protected:
    // The render scale outlives a test because Screen is static. Without this, the 0.5 set by the
    // clipping test would carry over into whichever test runs next.
    ~CanvasTest() override { Screen::SetRenderScale(1.0f); }

    // The drawn items' first vertices, back to front.
    std::vector<DrawVertex> Drawn() {
        // Rendering comes first because the list read below is the one this render fills.
        render_.Render();
        std::vector<DrawVertex> out;
        const DrawList& list = render_.drawList();
        // order() holds indices into items(), and an item's firstVertex is an index into
        // vertices(). Taking one vertex per item makes the result's size the number of items
        // drawn, which is what the callers assert before they look at a vertex.
        for (std::uint32_t i : list.order())
            out.push_back(list.vertices()[list.items()[i].firstVertex]);
        return out;
    }

    // Declared before render_, which takes it in its constructor: members are built in this order
    // and destroyed in reverse, so the device outlives the renderer.
    NullRenderDevice device_;
    RenderSystem render_{device_};
};

// A graphic that counts how often its mesh is made.
struct Counting : Graphic {
    // Goes up once per OnPopulateMesh call. The base class still fills the mesh, so the graphic
    // draws as usual while it is being counted.
    int builds = 0;
    void OnPopulateMesh(UiMeshBuilder& mesh) override {
        ++builds;
        Graphic::OnPopulateMesh(mesh);
    }
};

// The reference resolution is left at the scaler's default, which the table takes to be 1152 x
// 2048. One scaler serves all cases, so each case sets both the mode and the match value.
TEST_F(CanvasTest, ScalerFitsTheReferenceResolutionToTheScreen) {
    struct Case {
        const char* what;
        int width, height;
        CanvasScaler::ScreenMatchMode mode;
        float match;
        float scale;
    };
    using M = CanvasScaler::ScreenMatchMode;
    // Each scale comes from two ratios, width / 1152 and height / 2048. Match 0 takes the first
    // and match 1 the second. For 1152 x 512 they are 1 and 0.25, and halfway between their
    // logarithms is 2^((0 - 2) / 2) = 0.5, where a plain average would give 0.625. Expand takes
    // the smaller ratio and Shrink the larger.
    const std::vector<Case> cases = {
        {"reference size", 1152, 2048, M::MatchWidthOrHeight, 0, 1},
        {"half size", 576, 1024, M::MatchWidthOrHeight, 0, 0.5f},
        {"wide window, width matched", 1152, 1024, M::MatchWidthOrHeight, 0, 1},
        {"wide window, height matched", 1152, 1024, M::MatchWidthOrHeight, 1, 0.5f},
        {"wide window, halfway in log space", 1152, 512, M::MatchWidthOrHeight, 0.5f, 0.5f},
        {"expand keeps all of the reference in view", 1152, 1024, M::Expand, 0, 0.5f},
        {"shrink fills the screen", 1152, 1024, M::Shrink, 0, 1},
    };
    Canvas* canvas = MakeCanvas();
    auto* scaler = canvas->gameObject().AddComponent<CanvasScaler>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scaler->screenMatchMode = c.mode;
        scaler->matchWidthOrHeight = c.match;
        Screen::Set(c.width, c.height, 0.0f);
        Canvas::ForceUpdateCanvases();
        EXPECT_FLOAT_EQ(canvas->scaleFactor(), c.scale);
        const Rect r = canvas->rectTransform().rect();
        // The rect is in canvas units, so it grows as the scale shrinks: 1152 x 512 pixels at
        // scale 0.5 is a rect of 2304 x 1024.
        EXPECT_FLOAT_EQ(r.width * c.scale, static_cast<float>(c.width));
        EXPECT_FLOAT_EQ(r.height * c.scale, static_cast<float>(c.height));
        // The canvas's world space is screen pixels, origin bottom-left.
        Vec3 corners[4];
        // Corner 0 is the bottom left and corner 2 the top right, so these two pin down the whole
        // rectangle.
        canvas->rectTransform().GetWorldCorners(corners);
        EXPECT_EQ(corners[0], Vec3(0, 0, 0));
        EXPECT_EQ(corners[2], Vec3(static_cast<float>(c.width), static_cast<float>(c.height), 0));
    }
}

// A portrait layout in a landscape window: the canvas stays a centred column
// of its widest aspect, scaled to it, and a child stretched to the canvas's
// edges ends at the column's edges, not the window's.
TEST_F(CanvasTest, MaxAspectKeepsAPortraitColumnCentredInAWideWindow) {
    struct Case {
        const char* what;
        int width, height;
        float scale, left, right;
    };
    // The limit is 576 / 1024 = 0.5625. A height of 800 allows 450 pixels of width, so a 1280
    // window leaves (1280 - 450) / 2 = 415 on either side and the column ends at 865. At 432 x 800
    // the aspect is 0.54, below the limit, so the full width is used and the smaller ratio, 432 /
    // 576 = 0.75, sets the scale.
    const std::vector<Case> cases = {
        {"landscape 1280x800: a 450 px column", 1280, 800, 800.0f / 1024, 415, 865},
        {"portrait narrower than the limit: the whole width", 432, 800, 432.0f / 576, 0, 432},
        {"exactly the limit", 450, 800, 800.0f / 1024, 0, 450},
    };
    Canvas* canvas = MakeCanvas();
    auto* scaler = canvas->gameObject().AddComponent<CanvasScaler>();
    scaler->referenceResolution = {576, 1024};
    scaler->screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;
    scaler->maxAspect = 576.0f / 1024.0f;
    RectTransform* fill = MakeRect("Fill", canvas->transform(), {0, 0, 0, 0});
    // Anchors at opposite corners with a zero size delta make the child exactly as large as its
    // parent, so its corners show where the canvas's own edges lie.
    fill->SetAnchors({0, 0}, {1, 1});
    fill->SetSizeDelta({0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Screen::Set(c.width, c.height, 0.0f);
        Canvas::ForceUpdateCanvases();
        EXPECT_FLOAT_EQ(canvas->scaleFactor(), c.scale);
        Vec3 corners[4];
        fill->GetWorldCorners(corners);
        EXPECT_NEAR(corners[0].x, c.left, 0.01f);
        EXPECT_NEAR(corners[2].x, c.right, 0.01f);
        // The limit takes away width and never height: the top edge is at the window's top in all
        // three cases.
        EXPECT_NEAR(corners[2].y, static_cast<float>(c.height), 0.01f);
    }
}

// Clips its children to its rect, like a rect mask.
class TestClipper : public Component, public IUiClipper {
public:
    // Tied to the active and enabled state, so switching the component off also ends the clipping.
    bool ClipsChildren() const override { return IsActiveAndEnabled(); }
};

TEST_F(CanvasTest, DrawsInTargetPixelsWithGroupAlphaGreyAndClipping) {
    // Two factors apply to drawing, the canvas scale of 2 and this render scale of 0.5. They
    // cancel out, so the target positions expected below equal the canvas units. Hits are asked
    // for in screen pixels, where just the factor 2 applies.
    Screen::SetRenderScale(0.5f);
    Canvas* canvas = MakeCanvas("Canvas", 7);
    canvas->SetScaleFactor(2.0f);
    Graphic* g = MakeGraphic("G", canvas->transform(), {10, 20, 30, 40});
    g->color = Color::FromRgba8(200, 100, 0, 255);
    Frame();
    std::vector<DrawVertex> drawn = Drawn();
    ASSERT_EQ(drawn.size(), 1u);
    // Canvas units x2 to screen pixels, x0.5 to the target.
    EXPECT_EQ(drawn[0].position, Vec2(10, 20));
    EXPECT_EQ(render_.drawList().items()[0].sortingOrder, 7);

    auto* group = g->gameObject().AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    g->material = UiMaterial::Grey;
    drawn = Drawn();
    ASSERT_EQ(drawn.size(), 1u);
    // The group's alpha multiplies the graphic's own: 255 x 0.5 = 127.5, which rounds to 128. Grey
    // changes the colour channels and leaves that alpha alone.
    EXPECT_EQ(drawn[0].color, GreyColor(Color32{200, 100, 0, 128}));
    EXPECT_EQ(drawn[0].color.a, 128);
    group->alpha = 0.0f;
    // At alpha 0 the graphic gives no draw item at all, rather than an invisible one.
    EXPECT_TRUE(Drawn().empty());
    // Needed for the count further down, where this graphic must be one of the two items drawn.
    group->alpha = 1.0f;

    // A clipper clips what is below it, in whole target pixels, and hits too.
    RectTransform* view = MakeRect("View", canvas->transform(), {100, 100, 50, 50});
    view->gameObject().AddComponent<TestClipper>();
    // In canvas units this covers x 80 to 180 and y 110 to 120, while the view covers 100 to 150
    // both ways, so it sticks out on the left and on the right. The next graphic starts at y 160,
    // wholly above the view, and must not be drawn.
    Graphic* inside = MakeGraphic("Inside", *view, {-20, 10, 100, 10});
    MakeGraphic("Outside", *view, {0, 60, 10, 10});
    render_.Render();
    const DrawList& list = render_.drawList();
    ASSERT_EQ(list.order().size(), 2u);
    // Entry 0 is the first graphic, which comes earlier under the canvas and so lies further back.
    // Entry 1 is the clipped one.
    const DrawList::Item& item = list.items()[list.order()[1]];
    EXPECT_TRUE(item.clipped);
    EXPECT_EQ(item.clipRect, (IntRect{100, 100, 50, 50}));
    // x = 95 is within the graphic's own rect but left of the view's edge at 100, so the clipper
    // alone decides the miss. At x = 105 the same graphic is hit.
    const auto hits = EventSystem::current()->RaycastAll({2 * 95.0f, 2 * 115.0f});
    ASSERT_EQ(hits.size(), 0u);
    const auto inView = EventSystem::current()->RaycastAll({2 * 105.0f, 2 * 115.0f});
    ASSERT_EQ(inView.size(), 1u);
    EXPECT_EQ(inView[0].graphic, inside);
}

// The expected count rises by one for each change of colour or size and for an explicit dirty
// mark, and stays put for a repeated frame or a move.
TEST_F(CanvasTest, MeshesAreRebuiltOnlyWhenSomethingTheyAreMadeOfChanges) {
    Canvas* canvas = MakeCanvas();
    RectTransform* rt = MakeRect("G", canvas->transform());
    auto* g = rt->gameObject().AddComponent<Counting>();
    Frame();
    Frame();
    EXPECT_EQ(g->builds, 1);
    // A plain field write with no setter to announce it: the frame has to notice the new colour by
    // itself.
    g->color.a = 0.5f;
    Frame();
    EXPECT_EQ(g->builds, 2);
    canvas->rectTransform().SetLocalPosition({5, 5, 0});  // moving is not rebuilding
    rt->SetAnchoredPosition({3, 3});
    Frame();
    EXPECT_EQ(g->builds, 2);
    rt->SetSizeDelta({50, 50});
    Frame();
    EXPECT_EQ(g->builds, 3);
    g->SetVerticesDirty();
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(g->builds, 4);
}

// A graphic that draws one rect of an atlas.
struct AtlasPart : Graphic {
    // Not owned. The texture has to live for as long as this graphic may be drawn.
    const Texture* atlas = nullptr;
    Rect uv;
    const Texture* mainTexture() const override { return atlas; }
    void OnPopulateMesh(UiMeshBuilder& mesh) override {
        mesh.AddRect(rectTransform().rect(), Color32{255, 255, 255, 255}, uv);
    }
};

TEST_F(CanvasTest, AnAtlasIsPaintedOnceAMeshAndAFrameWithNothingNewLooksForNothing) {
    // Four 4x4 parts 8 texels apart; the first and the last are drawn.
    std::vector<int> painted(4, 0);
    std::vector<Texture::PaintedPart> parts;
    for (int i = 0; i < 4; ++i) {
        // The rect is in texels, and the painter only counts its calls. It holds `painted` by
        // reference, so that vector is declared before the atlas and outlives it.
        parts.push_back({{i * 8, 0, 4, 4}, [&painted, i](std::span<Color32>, int) {
                             ++painted[static_cast<std::size_t>(i)];
                         }});
    }
    auto atlas = Texture::CreatePainted(28, 4, "atlas", std::move(parts));
    // Converts a part's texels to fractions of the 28-texel width, which is three steps of 8 plus
    // a last part of 4. Part 3 starts at 24 / 28 and is 4 / 28 wide.
    const auto uvOf = [](int part) { return Rect{part * 8 / 28.0f, 0, 4 / 28.0f, 1}; };
    Canvas* canvas = MakeCanvas();
    AtlasPart* drawn[2] = {};
    for (int k = 0; k < 2; ++k) {
        drawn[k] = MakeRect("Part", canvas->transform(), {k * 20.0f, 0, 10, 10})
                       ->gameObject()
                       .AddComponent<AtlasPart>();
        drawn[k]->atlas = atlas.get();
        // 3 * k picks parts 0 and 3, leaving two unused parts between them.
        drawn[k]->uv = uvOf(3 * k);
    }
    Frame();
    render_.Render();
    // Parts 1 and 2 stay unpainted although they lie between the drawn ones, so what gets painted
    // follows each mesh's own coordinates and not the span of them all.
    EXPECT_EQ(painted, (std::vector<int>{1, 0, 0, 1}));
    render_.Render();
    EXPECT_EQ(render_.lastFrame().runsWalked, 0);

    // A part drawn for the first time is painted before it is drawn.
    drawn[1]->uv = uvOf(1);
    drawn[1]->SetVerticesDirty();
    // There is no Frame call before this, so rendering itself has to pick up the dirty mesh and
    // paint the part it now shows.
    render_.Render();
    EXPECT_EQ(painted, (std::vector<int>{1, 1, 0, 1}));
    // painted() answers for the whole atlas, and part 2 has still not been drawn.
    EXPECT_FALSE(atlas->painted());
    EXPECT_EQ(render_.lastFrame().runsWalked, 0);
}

TEST_F(CanvasTest, TheFramesPassFollowsObjectsSwitchedOnOffAddedAndMoved) {
    // Each frame's pass works from what it found in the trees until objects
    // are switched on or off, added or moved; the rest changes every frame.
    Canvas* canvas = MakeCanvas();
    Canvas* other = MakeCanvas("Other");
    RectTransform* column = MakeRect("Column", canvas->transform(), {0, 0, 100, 300});
    auto* group = column->gameObject().AddComponent<VerticalLayoutGroup>();
    // With height neither expanded nor controlled, the rows keep their own 40 units and stack from
    // the top, so one row leaving moves the next into exactly its place.
    group->childForceExpandHeight = false;
    group->childControlHeight = false;
    std::vector<RectTransform*> rows;
    for (const char* name : {"A", "B", "C"})
        rows.push_back(MakeRect(name, *column, {0, 0, 50, 40}));
    auto* first = rows[0]->gameObject().AddComponent<Counting>();
    // The row's top edge in the column's space. Adding yMax to the position makes the result
    // independent of the pivot.
    auto top = [&](int i) { return rows[i]->localPosition().y + rows[i]->rect().yMax(); };
    Frame();
    const float firstTop = top(0), secondTop = top(1);
    ASSERT_LT(secondTop, firstTop);

    // Switched off, it is neither laid out nor remade.
    rows[0]->gameObject().SetActive(false);
    // Edited while the object is inactive: the new colour must not cost a rebuild in the frame
    // that follows.
    first->color.a = 0.5f;
    Frame();
    EXPECT_FLOAT_EQ(top(1), firstTop);
    EXPECT_EQ(first->builds, 1);
    rows[0]->gameObject().SetActive(true);
    // The order becomes C, A, B, so C is expected in the first place and A in the second.
    rows[2]->SetAsFirstSibling();
    Frame();
    EXPECT_FLOAT_EQ(top(2), firstTop);
    EXPECT_FLOAT_EQ(top(0), secondTop);

    // Unchanged trees still see edits of plain fields and sizes.
    group->padding.top = 7;
    // B is now the last row, so its new height cannot shift C, and C's drop of 7 comes from the
    // padding alone.
    rows[1]->SetSizeDelta({50, 10});
    Frame();
    EXPECT_FLOAT_EQ(top(2), firstTop - 7.0f);

    // A new graphic has its mesh made in the pass; one moved to another
    // canvas is kept up there, and answers for its new canvas.
    auto* g = MakeRect("New", *column, {0, 0, 50, 40})->gameObject().AddComponent<Counting>();
    // The canvas is known as soon as the component is added, before any frame has run.
    EXPECT_EQ(g->canvas(), canvas);
    Frame();
    EXPECT_EQ(g->builds, 1);
    g->transform().SetParent(&other->transform(), false);
    EXPECT_EQ(g->canvas(), other);
    Frame();
    g->color.a = 0.5f;
    Frame();
    // The move and the colour edit together cost one rebuild, taking the count from 1 to 2.
    EXPECT_EQ(g->builds, 2);
    other->SetEnabled(false);
    // No other canvas lies above it, so switching this one off leaves the graphic without a canvas
    // at once.
    EXPECT_EQ(g->canvas(), nullptr);

    // A nested canvas's root follows the canvas above it being switched off.
    auto* nested = MakeRect("Nested", canvas->transform())->gameObject().AddComponent<Canvas>();
    EXPECT_EQ(nested->rootCanvas(), canvas);
    canvas->SetEnabled(false);
    // With the canvas above switched off, the nested one counts as its own root, and it goes back
    // as soon as the other returns. Neither answer waits for a frame.
    EXPECT_EQ(nested->rootCanvas(), nested);
    Frame();
    canvas->SetEnabled(true);
    EXPECT_EQ(nested->rootCanvas(), canvas);
}

TEST_F(CanvasTest, WorldSpaceCanvasesDrawAndHitThroughTheMainCamera) {
    Screen::Set(200, 100, 0.0f);
    auto* camera = GameObject::Create("Camera")->AddComponent<Camera>();
    camera->orthographicSize = 5.0f;  // 10 pixels per unit, origin at the screen centre
    Canvas* canvas = MakeCanvas("World", 3);
    canvas->renderMode = CanvasRenderMode::WorldSpace;
    RectTransform& rt = canvas->rectTransform();
    // A size of 4 x 2 centred on (1, 1) spans x -1 to 3 and y 0 to 2. At 10 pixels per unit from
    // the centre (100, 50), the lower left corner lands at 100 - 10 = 90 and 50 + 0 = 50.
    rt.SetSizeDelta({4, 2});
    rt.SetAnchoredPosition({1, 1});
    Graphic* g = canvas->gameObject().AddComponent<Graphic>();
    Frame();
    // World (-1, 0) to (3, 2) is pixels (90, 50) to (130, 70).
    const std::vector<DrawVertex> drawn = Drawn();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].position, Vec2(90, 50));
    // The right edge is at pixel 130, so 125 hits and 135 misses at the same height.
    EXPECT_EQ(EventSystem::current()->RaycastAll({125, 65}).size(), 1u);
    EXPECT_EQ(EventSystem::current()->RaycastAll({135, 65}).size(), 0u);
    EXPECT_EQ(EventSystem::current()->RaycastAll({125, 65})[0].graphic, g);
}

TEST_F(CanvasTest, ScreensAreAuthoredAsData) {
    // The template names its components by type, so the types are registered before anything is
    // parsed.
    RegisterEngineTypes();
    RegisterUiTypes();
    AssetDatabase assets;
    const auto parsed = Template::Parse("Menu", R"({"objects": [
        {"name": "Menu",
         "transform": {"type": "RectTransform"},
         "components": [{"type": "Canvas", "sortingOrder": 2}, {"type": "GraphicRaycaster"},
                        {"type": "CanvasScaler", "referenceResolution": {"x": 576, "y": 1024}}],
         "children": [
           {"name": "Bar",
            "transform": {"type": "RectTransform", "anchorMin": {"x": 0, "y": 1}, "anchorMax": {"x": 1, "y": 1},
                          "pivot": {"x": 0.5, "y": 1}, "sizeDelta": {"x": 0, "y": 100}},
            "components": [{"type": "HorizontalLayoutGroup", "spacing": 10, "childForceExpandWidth": false,
                            "padding": {"left": 5, "right": 5, "top": 0, "bottom": 0}},
                           {"type": "CanvasGroup", "alpha": 0.5}],
            "children": [
              {"name": "Play", "transform": {"type": "RectTransform"},
               "components": [{"type": "Graphic", "color": {"r": 1, "g": 0, "b": 0, "a": 1}},
                              {"type": "LayoutElement", "flexibleWidth": 1}]},
              {"name": "Quit", "transform": {"type": "RectTransform"},
               "components": [{"type": "Graphic", "raycastTarget": false},
                              {"type": "LayoutElement", "preferredWidth": 200}]}]}]}]})",
                                        "menu.json", &assets);
    ASSERT_TRUE(parsed) << parsed.error().Describe();
    GameObject* menu = Instantiate(**parsed);
    ASSERT_NE(menu, nullptr);
    Frame();
    // 1152 pixels across at a 576 reference: scale 2, 576 units wide.
    auto& play = static_cast<RectTransform&>(menu->FindPath("Bar/Play")->transform());
    auto& quit = static_cast<RectTransform&>(menu->FindPath("Bar/Quit")->transform());
    // Play is the one flexible child, so it takes what remains of the 576 units after padding,
    // spacing and Quit's preferred 200, which is 356.
    EXPECT_FLOAT_EQ(play.rect().width, 576 - 5 - 5 - 10 - 200);
    EXPECT_FLOAT_EQ(quit.rect().width, 200);
    EXPECT_FLOAT_EQ(quit.rect().height, 100);
    // The bar is the top 100 units, or 200 pixels. This point is 100 pixels below the top edge and
    // 200 from the left, which is unit 100 across and so inside Play, whose span is 5 to 361.
    const auto hits = EventSystem::current()->RaycastAll({2 * 100.0f, 2048 - 2 * 50.0f});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].gameObject->name(), "Play");
    EXPECT_EQ(hits[0].sortingOrder, 2);
}

}  // namespace
}  // namespace kiln
