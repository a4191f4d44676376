/*
 * Tests how a rect transform turns anchors, pivot, anchored position and size delta into a rect,
 * and the way back from offsets, edge insets and written positions. The tests build a canvas with
 * a parent rect and a child, change one side and compare the child's rect in the parent's space
 * with numbers worked out by hand. InParent does that conversion and ExpectRect the comparison.
 * Others count size notifications, follow a scaled canvas to screen pixels, and move a child
 * between parents.
 */
#include "kiln/ui/rect_transform.h"

#include <gtest/gtest.h>

#include <vector>

#include "kiln/ui/testing/canvas_test_fixture.h"

namespace kiln {
namespace {

using testing::UiTest;
using RectTransformTest = UiTest;

// Compares by field, so a failure names the side that is off, and with gtest's float tolerance of
// 4 ULPs, since anchors multiply sizes and may round.
void ExpectRect(const Rect& want, const Rect& got) {
    EXPECT_FLOAT_EQ(want.x, got.x);
    EXPECT_FLOAT_EQ(want.y, got.y);
    EXPECT_FLOAT_EQ(want.width, got.width);
    EXPECT_FLOAT_EQ(want.height, got.height);
}

// The child's rect in the parent's space (relative to the parent's bottom-left).
Rect InParent(const RectTransform& child) {
    // The child's local position is its pivot, measured from the parent's pivot. Adding r.x steps
    // to the child's left edge, and subtracting p.x moves the origin to the parent's left edge. A
    // 20 wide child centred in a 200 wide parent, both with pivot 0.5, gives 0 - 10 + 100 = 90.
    const Rect r = child.rect();
    const Rect p = child.parentRect();
    const Vec3 at = child.localPosition();
    return {at.x + r.x - p.x, at.y + r.y - p.y, r.width, r.height};
}

// Places one child per case, then resizes only the parent. The second check therefore covers the
// update that reaches the child from its parent, with no setter called on the child in between.
TEST_F(RectTransformTest, AnchorsAndPivotsPlaceTheRectWhenTheParentResizes) {
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Rect inSmall;  // parent 200 x 100
        Rect inLarge;  // parent 400 x 300
    };
    // Size is the anchor box plus the size delta, and the pivot sits at the reference point plus
    // the anchored position. In "half anchor box" the box in the 200 x 100 parent runs from (50,
    // 0) to (150, 50); moved by 10 it starts at x = 60. In the 400 x 300 parent it runs from (100,
    // 0) to (300, 150), so the rect starts at 110 and measures 200 x 150.
    const std::vector<Case> cases = {
        {"centre point",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {20, 10},
         {90, 45, 20, 10},
         {190, 145, 20, 10}},
        {"bottom-left corner, pivot at corner",
         {0, 0},
         {0, 0},
         {0, 0},
         {5, 7},
         {20, 10},
         {5, 7, 20, 10},
         {5, 7, 20, 10}},
        {"top-right corner, pivot at corner",
         {1, 1},
         {1, 1},
         {1, 1},
         {-5, -7},
         {20, 10},
         {175, 83, 20, 10},
         {375, 283, 20, 10}},
        {"stretched, inset by offsets",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -10},
         {10, 5, 180, 90},
         {10, 5, 380, 290}},
        {"stretched across, fixed height at top",
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, -10},
         {0, 30},
         {0, 60, 200, 30},
         {0, 260, 400, 30}},
        {"stretched, pivot off centre moves nothing",
         {0, 0},
         {1, 1},
         {0, 1},
         {0, 0},
         {0, 0},
         {0, 0, 200, 100},
         {0, 0, 400, 300}},
        {"half anchor box",
         {0.25f, 0},
         {0.75f, 0.5f},
         {0.5f, 0.5f},
         {10, 0},
         {0, 0},
         {60, 0, 100, 50},
         {110, 0, 200, 150}},
    };
    Canvas* canvas = MakeCanvas();
    RectTransform* parent = MakeRect("Parent", canvas->transform(), {0, 0, 200, 100});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before left the parent at 400 x 300, so the small size has to be restored
        // before the child is placed.
        parent->SetSizeDelta({200, 100});
        RectTransform* rt = RectTransform::Create("Child", parent);
        GameObject* o = &rt->gameObject();
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetSizeDelta(c.sizeDelta);
        rt->SetAnchoredPosition(c.anchoredPosition);
        ExpectRect(c.inSmall, InParent(*rt));
        parent->SetSizeDelta({400, 300});
        ExpectRect(c.inLarge, InParent(*rt));
        DestroyImmediate(o);
    }
}

// Writes the same rect through offsets and through edge insets, and checks that both end in the
// expected placement, whatever pivot is set.
TEST_F(RectTransformTest, OffsetsAndEdgeInsetsAreAnotherViewOfTheSamePlacement) {
    Canvas* canvas = MakeCanvas();
    RectTransform* parent = MakeRect("Parent", canvas->transform(), {0, 0, 200, 100});
    RectTransform* rt = MakeRect("Child", *parent);
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetPivot({0.25f, 0.75f});
    // Offsets count from the anchor box's corners, here the whole parent: left 10, bottom 20,
    // right 200 - 30 = 170, top 100 - 5 = 95, which makes 160 x 75. The uneven pivot must not show
    // in the result.
    rt->SetOffsetMin({10, 20});
    rt->SetOffsetMax({-30, -5});
    ExpectRect({10, 20, 160, 75}, InParent(*rt));
    EXPECT_EQ(rt->offsetMin(), Vec2(10, 20));
    EXPECT_EQ(rt->offsetMax(), Vec2(-30, -5));

    // An inset call settles one axis, so a corner takes two. From the right x = 200 - 15 - 40 =
    // 145, and from the top y = 100 - 5 - 30 = 65.
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Right, 15, 40);
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 5, 30);
    ExpectRect({145, 65, 40, 30}, InParent(*rt));
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 15, 40);
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Bottom, 5, 30);
    ExpectRect({15, 5, 40, 30}, InParent(*rt));
    // Still tied to the edges when the parent grows.
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 5, 30);
    // Only the top inset depends on the height: y becomes 300 - 5 - 30 = 265, while x stays 15
    // from the left inset.
    parent->SetSizeDelta({200, 300});
    ExpectRect({15, 265, 40, 30}, InParent(*rt));
}

// A notification belongs to a change of size or pivot, not to a move or to a write of the value
// already there.
TEST_F(RectTransformTest, DimensionsChangedIsHeardForRealChangesOnly) {
    struct Listener : Component, IRectDimensionsListener {
        int calls = 0;
        void OnRectTransformDimensionsChange() override { ++calls; }
    };
    Canvas* canvas = MakeCanvas();
    RectTransform* parent = MakeRect("Parent", canvas->transform(), {0, 0, 200, 100});
    RectTransform* stretched = MakeRect("Stretched", *parent);
    stretched->SetAnchors({0, 0}, {1, 1});
    // With a zero size delta the rect equals its anchor box, so it takes over the parent's size
    // exactly.
    stretched->SetSizeDelta({});
    RectTransform* fixed = MakeRect("Fixed", *parent);
    // Listeners are attached after the set-up, so that the placements above do not count as calls.
    auto* onStretched = stretched->gameObject().AddComponent<Listener>();
    auto* onFixed = fixed->gameObject().AddComponent<Listener>();
    int inCode = 0;
    const int id = stretched->AddDimensionsChangedListener([&] { ++inCode; });

    parent->SetSizeDelta({300, 100});
    EXPECT_EQ(onStretched->calls, 1);
    EXPECT_EQ(inCode, 1);
    EXPECT_EQ(onFixed->calls, 0);
    EXPECT_FLOAT_EQ(stretched->rect().width, 300.0f);
    stretched->SetAnchoredPosition({4, 4});  // moves, same size
    // The parent already is 300 x 100, so this write must not reach the children as a change.
    parent->SetSizeDelta({300, 100});
    EXPECT_EQ(onStretched->calls, 1);
    stretched->RemoveDimensionsChangedListener(id);
    // The pivot shifts rect() around the local origin even at the same size, so it counts as a
    // change. The component hears it, and the removed code listener stays at 1.
    stretched->SetPivot({1, 1});
    EXPECT_EQ(onStretched->calls, 2);
    EXPECT_EQ(inCode, 1);
}

TEST_F(RectTransformTest, WorldCornersAndScreenPointsFollowTheCanvasScale) {
    Canvas* canvas = MakeCanvas();
    canvas->SetScaleFactor(2.0f);
    Canvas::ForceUpdateCanvases();
    // 576 x 1024 canvas units on a 1152 x 2048 screen.
    EXPECT_FLOAT_EQ(canvas->rectTransform().rect().width, 576.0f);
    // At scale 2 the box from (10, 20) to (40, 60) in canvas units covers pixels (20, 40) to (80,
    // 120).
    RectTransform* rt = MakeRect("Box", canvas->transform(), {10, 20, 30, 40});
    rt->SetAnchors({0, 0}, {0, 0});
    Vec3 corners[4];
    rt->GetWorldCorners(corners);
    EXPECT_EQ(corners[0], Vec3(20, 40, 0));
    EXPECT_EQ(corners[1], Vec3(20, 120, 0));
    EXPECT_EQ(corners[2], Vec3(80, 120, 0));
    EXPECT_EQ(corners[3], Vec3(80, 40, 0));

    Vec2 local;
    ASSERT_TRUE(
        RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, {50, 60}, nullptr, local));
    // Pixel (50, 60) is (25, 30) in canvas units. The box's local origin lies at (10, 20), which
    // leaves (15, 10).
    EXPECT_EQ(local, Vec2(15, 10));
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*rt, {21, 41}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*rt, {19, 41}));
}

TEST_F(RectTransformTest, WritingThePositionMovesTheAnchoredPosition) {
    Canvas* canvas = MakeCanvas();
    RectTransform* parent = MakeRect("Parent", canvas->transform(), {0, 0, 200, 100});
    RectTransform* rt = MakeRect("Child", *parent);
    rt->SetAnchors({1, 1}, {1, 1});  // reference point (200, 100) in the parent's rect
    rt->SetAnchoredPosition({0, 0});
    rt->SetLocalPosition({150, 60, 3});
    // Reference point plus anchored position is the local position, so the write is solved
    // backwards: 150 - 200 = -50 and 60 - 100 = -40.
    EXPECT_EQ(rt->anchoredPosition(), Vec2(-50, -40));
    // Rotating and scaling leave it alone.
    rt->SetLocalScale(2.0f);
    // Both act about the pivot, which is the point the anchored position measures, so it does not
    // move.
    rt->SetLocalRotation(30.0f);
    EXPECT_EQ(rt->anchoredPosition(), Vec2(-50, -40));
    EXPECT_FLOAT_EQ(rt->localPosition().z, 3.0f);

    // A new parent keeps the anchored position unless the world position stays.
    RectTransform* other = MakeRect("Other", canvas->transform(), {500, 500, 100, 50});
    rt->SetParent(other, false);
    EXPECT_EQ(rt->anchoredPosition(), Vec2(-50, -40));
    // In the 100 x 50 parent the top-right reference is (100, 50), and adding the kept (-50, -40)
    // gives (50, 10).
    EXPECT_EQ(rt->localPosition().xy(), Vec2(50, 10));
    const Vec3 world = rt->position();
    rt->SetParent(parent, true);
    EXPECT_FLOAT_EQ(rt->position().x, world.x);
    EXPECT_FLOAT_EQ(rt->position().y, world.y);
    // Keeping the world position makes the anchored position the derived value: back under the
    // first parent the local x equals world.x, and the reference point lies at 200.
    EXPECT_FLOAT_EQ(rt->anchoredPosition().x, world.x - 200.0f);
}

}  // namespace
}  // namespace kiln
