/*
 * Checks layout groups, the content size fitter and the timing of the layout pass against sizes
 * worked out by hand. The tests build a small tree under a canvas, set sizes on it, run a pass and
 * compare the resulting rects with the parent's edges. A pass comes either from Frame(), whose
 * Layout phase settles the tree, or from an immediate rebuild of one row. Changed group fields and
 * child sizes show in the rects after the next pass, so the expectations follow one.
 */
#include "kiln/ui/layout_group.h"

#include <gtest/gtest.h>

#include <vector>

#include "kiln/core/routine.h"
#include "kiln/ui/layout_element.h"
#include "kiln/ui/layout_fitter.h"
#include "kiln/ui/layout_rebuilder.h"
#include "kiln/ui/testing/canvas_test_fixture.h"

namespace kiln {
namespace {

using testing::UiTest;
using LayoutTest = UiTest;

// A child with hand-set sizes (-1: unset).
RectTransform* Child(Transform& parent, float minW, float prefW, float flexW, float minH = -1,
                     float prefH = -1, float flexH = -1) {
    RectTransform* rt = UiTest::MakeRect("Item", parent, {0, 0, 10, 10});
    auto* e = rt->gameObject().AddComponent<LayoutElement>();
    e->SetMinWidth(minW);
    e->SetPreferredWidth(prefW);
    e->SetFlexibleWidth(flexW);
    e->SetMinHeight(minH);
    e->SetPreferredHeight(prefH);
    e->SetFlexibleHeight(flexH);
    return rt;
}

// Left edge and width in the parent's space, from the parent's left edge.
std::pair<float, float> Span(const RectTransform& rt) {
    // localPosition() is where the pivot sits and r.x leads from the pivot to the left edge.
    // Taking off the parent's own left edge makes the result independent of either pivot.
    const Rect r = rt.rect();
    return {rt.localPosition().x + r.x - rt.parentRect().x, r.width};
}

TEST_F(LayoutTest, HorizontalGroupSharesSpaceByMinimumPreferredAndFlexibleSizes) {
    struct Case {
        const char* what;
        float width;
        std::vector<std::pair<float, float>> spans;
    };
    // Children (min, preferred, flexible): (20, 50, 0), (10, 30, 1), (0, 20, 3);
    // padding 5 and 7, spacing 4: minimum 30 + 20 = 50, preferred 100 + 20 = 120.
    const std::vector<Case> cases = {
        {"below the minimum: minimums", 40, {{5, 20}, {29, 10}, {43, 0}}},
        {"halfway to preferred", 85, {{5, 35}, {44, 20}, {68, 10}}},
        {"exactly preferred", 120, {{5, 50}, {59, 30}, {93, 20}}},
        {"surplus by flexible size", 160, {{5, 50}, {59, 40}, {103, 50}}},
    };
    Canvas* canvas = MakeCanvas();
    RectTransform* row = MakeRect("Row", canvas->transform(), {0, 0, 100, 50});
    auto* group = row->gameObject().AddComponent<HorizontalLayoutGroup>();
    group->padding = {5, 7, 0, 0};
    group->spacing = 4;
    // If this stayed on, the first child would count as flexible 1, and the 40 to spare at width
    // 160 would be split into 5 parts instead of 4.
    group->childForceExpandWidth = false;
    std::vector<RectTransform*> items = {Child(*row, 20, 50, 0), Child(*row, 10, 30, 1),
                                         Child(*row, 0, 20, 3)};
    // At width 85, t = (85 - 50) / (120 - 50) = 0.5, so the first child gets 20 + 0.5 * 30 = 35
    // and the second starts at 5 + 35 + 4 = 44. At 160 the 40 to spare makes 10 per flexible unit,
    // adding 0, 10 and 30 to the preferred sizes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        row->SetSizeDelta({c.width, 50});
        LayoutRebuilder::ForceRebuildLayoutImmediate(*row);
        for (std::size_t i = 0; i < items.size(); ++i) {
            EXPECT_FLOAT_EQ(Span(*items[i]).first, c.spans[i].first) << "child " << i;
            EXPECT_FLOAT_EQ(Span(*items[i]).second, c.spans[i].second) << "child " << i;
        }
    }
    // The totals come from children, padding and spacing, not from the row's width, so one check
    // after the loop is enough.
    EXPECT_FLOAT_EQ(group->minWidth(), 50.0f);
    EXPECT_FLOAT_EQ(group->preferredWidth(), 120.0f);
    EXPECT_FLOAT_EQ(group->flexibleWidth(), 4.0f);
}

TEST_F(LayoutTest, VerticalGroupAlignsUnexpandedChildrenAndStacksFromTheTop) {
    Canvas* canvas = MakeCanvas();
    RectTransform* column = MakeRect("Column", canvas->transform(), {0, 0, 100, 200});
    auto* group = column->gameObject().AddComponent<VerticalLayoutGroup>();
    group->padding = {0, 0, 10, 0};
    group->spacing = 5;
    group->childForceExpandWidth = false;
    group->childForceExpandHeight = false;
    group->childControlWidth = false;
    group->childControlHeight = false;
    group->childAlignment = TextAnchor::LowerRight;
    RectTransform* a = MakeRect("A", *column, {0, 0, 40, 30});
    RectTransform* b = MakeRect("B", *column, {0, 0, 60, 20});
    Frame();
    // Own sizes kept; pushed right, and the block of 55 sits at the bottom.
    auto top = [](const RectTransform& rt) { return rt.localPosition().y + rt.rect().yMax(); };
    // Aligned right in a width of 100: 100 - 40 = 60 and 100 - 60 = 40.
    EXPECT_FLOAT_EQ(Span(*a).first, 60.0f);
    EXPECT_FLOAT_EQ(Span(*b).first, 40.0f);
    // Heights above the column's bottom edge: the block is 30 + 5 + 20 = 55 high, so B's top is at
    // 55 - 30 - 5 = 20.
    EXPECT_FLOAT_EQ(top(*a) - column->rect().yMin(), 55.0f);
    EXPECT_FLOAT_EQ(top(*b) - column->rect().yMin(), 20.0f);
    EXPECT_FLOAT_EQ(b->rect().height, 20.0f);

    // A child that is switched off or ignores layout leaves a gap to no one.
    a->gameObject().SetActive(false);
    Frame();
    EXPECT_FLOAT_EQ(top(*b) - column->rect().yMin(), 20.0f);
    // Top padding 10 plus B's 20; the gap of 5 goes away together with A.
    EXPECT_FLOAT_EQ(group->preferredHeight(), 30.0f);
}

TEST_F(LayoutTest, GridFillsRowsFromTheStartCorner) {
    Canvas* canvas = MakeCanvas();
    RectTransform* grid = MakeRect("Grid", canvas->transform(), {0, 0, 230, 300});
    auto* g = grid->gameObject().AddComponent<GridLayoutGroup>();
    // The inner width is 230 - 10 = 220. Three columns take 3 * 50 + 2 * 10 = 170, while a fourth
    // would need 230.
    g->cellSize = {50, 40};
    g->spacing = {10, 5};
    g->padding = {5, 5, 5, 5};
    g->startCorner = GridLayoutGroup::Corner::UpperRight;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(MakeRect("Cell", *grid));
    Frame();
    // 3 columns fit in 220; filled right to left, top down.
    auto at = [&](const RectTransform& rt) {
        // Measured from the grid's top left corner with y counted downwards, while local y runs
        // upwards.
        return Vec2{rt.localPosition().x + rt.rect().x - grid->rect().x,
                    grid->rect().yMax() - (rt.localPosition().y + rt.rect().yMax())};
    };
    // Columns step by 60 and rows by 45. The first cell is in the rightmost column at 5 + 2 * 60 =
    // 125, and the fourth wraps to the second row at 5 + 45 = 50.
    EXPECT_EQ(at(*cells[0]), Vec2(125, 5));
    EXPECT_EQ(at(*cells[2]), Vec2(5, 5));
    EXPECT_EQ(at(*cells[3]), Vec2(125, 50));
    EXPECT_EQ(cells[4]->rect().size(), Vec2(50, 40));
    EXPECT_FLOAT_EQ(g->preferredHeight(), 5 + 40 + 5 + 40 + 5);

    g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g->constraintCount = 2;
    g->startCorner = GridLayoutGroup::Corner::UpperLeft;
    Frame();
    // With two columns the fourth cell is the second of row two, at 5 + 60 = 65, and the fifth
    // opens row three at 5 + 2 * 45 = 95.
    EXPECT_EQ(at(*cells[3]), Vec2(65, 50));
    EXPECT_EQ(at(*cells[4]), Vec2(5, 95));
}

TEST_F(LayoutTest, FitterSizesToTheGroupAndTheHighestPriorityWins) {
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = MakeRect("Panel", canvas->transform(), {0, 0, 10, 10});
    auto* group = panel->gameObject().AddComponent<VerticalLayoutGroup>();
    group->padding = {3, 3, 2, 2};
    group->spacing = 1;
    auto* fitter = panel->gameObject().AddComponent<ContentSizeFitter>();
    fitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    Child(*panel, -1, 80, -1, -1, 20);
    RectTransform* second = Child(*panel, -1, 40, -1, 15, 10);  // min over preferred
    Frame();
    // Across the axis the widest child counts, 80 + 3 + 3 = 86; along it the heights add up, with
    // 15 for the second child because its minimum exceeds its preferred 10.
    EXPECT_EQ(panel->rect().size(), Vec2(86, 2 + 20 + 1 + 15 + 2));
    EXPECT_FLOAT_EQ(second->rect().height, 15.0f);

    // A second layout element of higher priority overrides only what it sets.
    auto* over = second->gameObject().AddComponent<LayoutElement>();
    over->SetLayoutPriority(2);
    over->SetPreferredWidth(120);
    Frame();
    EXPECT_FLOAT_EQ(panel->rect().width, 126.0f);
    EXPECT_FLOAT_EQ(second->rect().height, 15.0f);
}

// Changes a size in its Tick and reads the rect at the end of that frame.
class Reader : public Component {
public:
    RectTransform* panel = nullptr;
    LayoutElement* item = nullptr;
    float seen = -1.0f;
    void Tick() override {
        // A negative `seen` means not read yet, so a width of 0 still counts as a reading and the
        // change is made once.
        if (seen >= 0.0f || !item) return;
        item->SetPreferredWidth(70);
        StartRoutine(ReadAtEnd());
    }
    Routine ReadAtEnd() {
        co_await EndOfFrame();
        seen = panel->rect().width;
    }
};

TEST_F(LayoutTest, EndOfFrameRoutinesSeeTheSettledLayout) {
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = MakeRect("Panel", canvas->transform());
    panel->gameObject().AddComponent<HorizontalLayoutGroup>();
    panel->gameObject().AddComponent<ContentSizeFitter>()->horizontalFit =
        ContentSizeFitter::FitMode::PreferredSize;
    auto* reader = canvas->gameObject().AddComponent<Reader>();
    reader->panel = panel;
    Frame();
    EXPECT_FLOAT_EQ(panel->rect().width, 0.0f);
    // Handed over after the first frame, so the reader has been idle until now. The panel is still
    // 0 wide when Tick asks for 70, so a read before the layout would not give 70.
    reader->item = Child(*panel, -1, 10, -1)->gameObject().GetComponent<LayoutElement>();
    Frame();
    EXPECT_FLOAT_EQ(reader->seen, 70.0f);
}

}  // namespace
}  // namespace kiln
