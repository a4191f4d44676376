// The centred grid's arrangements and the number picker's snapping.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "game/menus/centred_grid.h"
#include "game/menus/snapping_list.h"
#include "game/menus/testing/menu_test_fixture.h"
#include "kiln/core/game_object.h"
#include "kiln/services/log.h"
#include "kiln/ui/rect_transform.h"

namespace nomzo {
namespace {

using GridTest = testing::MenuTest;

constexpr kiln::Vec2 kTopLeft{0.0f, 1.0f};

struct Grid {
    LayoutGridCentered* grid = nullptr;
    std::vector<kiln::RectTransform*> items;
};

// A 700 x 300 container of n square items, its fields set before its
// creation call.
Grid MakeGrid(int n, int columns, int rows, bool spacing = false) {
    kiln::RectTransform* box = kiln::RectTransform::Create("Grid");
    box->gameObject().SetActive(false);
    box->SetPivot(kTopLeft);
    box->SetSizeDelta({700.0f, 300.0f});
    Grid out;
    for (int i = 0; i < n; ++i) {
        kiln::RectTransform* item = kiln::RectTransform::Create("Item", box);
        item->SetAnchors(kTopLeft, kTopLeft);
        item->SetPivot(kTopLeft);
        out.items.push_back(item);
    }
    out.grid = box->gameObject().AddComponent<LayoutGridCentered>();
    out.grid->m_nMaxColumns = columns;
    out.grid->m_nMaxRows = rows;
    out.grid->m_bSpacing = spacing;
    box->gameObject().SetActive(true);
    return out;
}

// Items per row from the top, and whether each row starts right of the
// leftmost row.
struct Rows {
    std::vector<int> counts;
    std::vector<bool> shifted;
};

Rows ReadRows(const Grid& g) {
    std::map<float, std::vector<float>, std::greater<>> byY;
    for (const kiln::RectTransform* item : g.items) {
        byY[item->localPosition().y].push_back(item->localPosition().x);
    }
    float left = 1e9f;
    for (const auto& [y, xs] : byY) left = std::min(left, *std::min_element(xs.begin(), xs.end()));
    Rows out;
    for (const auto& [y, xs] : byY) {
        out.counts.push_back(static_cast<int>(xs.size()));
        out.shifted.push_back(*std::min_element(xs.begin(), xs.end()) > left + 0.5f);
    }
    return out;
}

TEST_F(GridTest, ArrangesOneToTwelveItemsInsideTheContainer) {
    // Four columns, at most three rows, no spacing.
    struct Case {
        int n;
        std::vector<int> counts;
        std::vector<bool> shifted;
    };
    const std::vector<Case> cases = {
        {1, {1}, {false}},
        {2, {2}, {false}},
        {3, {3}, {false}},
        {4, {4}, {false}},
        {5, {3, 2}, {false, true}},  // no fit with 4, kind 1 with 3 columns
        {6, {3, 3}, {false, true}},  // kind 4: short rows only
        {7, {4, 3}, {false, true}},  // kind 1
        {8, {4, 4}, {false, true}},  // kind 5: full rows, every other shifted
        {9, {3, 3, 3}, {false, true, false}},
        {10, {3, 4, 3}, {true, false, true}},   // kind 2 opens with a short row
        {11, {4, 3, 4}, {false, true, false}},  // kind 3
        {12, {4, 4, 4}, {false, true, false}},  // kind 4 needs 4 rows: kind 5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        Grid g = MakeGrid(c.n, 4, 3);
        g.grid->RefreshUI();
        const Rows rows = ReadRows(g);
        EXPECT_EQ(rows.counts, c.counts);
        EXPECT_EQ(rows.shifted, c.shifted);
        for (const kiln::RectTransform* item : g.items) {
            const kiln::Rect r = item->rect();
            EXPECT_NEAR(r.width, r.height, 0.01f);
            EXPECT_GE(item->localPosition().x, 0.0f);
            EXPECT_LE(item->localPosition().x + r.width, 700.5f);
            EXPECT_LE(-item->localPosition().y + r.height, 300.5f);
        }
    }
}

TEST_F(GridTest, OneRowAndPlainGridSizes) {
    // One row of 4 with spacing and 5 columns: w = 700 / 7, centred with
    // truncated half paddings.
    Grid row = MakeGrid(4, 5, 2, true);
    row.grid->RefreshUI();
    EXPECT_FLOAT_EQ(row.items[0]->rect().width, 100.0f);
    EXPECT_FLOAT_EQ(row.items[0]->localPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(row.items[1]->localPosition().x, 200.0f);
    EXPECT_FLOAT_EQ(row.items[0]->localPosition().y, -100.0f);

    // Eight items, four columns, one row allowed: no retry with three
    // columns; the plain grid lays 2 rows of 4, 150 high to fit.
    Grid plain = MakeGrid(8, 4, 1);
    plain.grid->RefreshUI();
    EXPECT_EQ(ReadRows(plain).counts, (std::vector<int>{4, 4}));
    EXPECT_EQ(ReadRows(plain).shifted, (std::vector<bool>{false, false}));
    EXPECT_FLOAT_EQ(plain.items[0]->rect().width, 150.0f);
    EXPECT_FLOAT_EQ(plain.items[0]->localPosition().x, 50.0f);
}

TEST_F(GridTest, RefusesFewerThanThreeColumnsAndSkipsPlainChildren) {
    for (int columns : {0, 1, 2}) {
        SCOPED_TRACE(columns);
        kiln::Log::Capture log(kiln::LogLevel::Error);
        EXPECT_FALSE(LayoutGridCentered::CheckSettings(columns, 2, {1.0f, 1.0f}));
        Grid g = MakeGrid(5, columns, 3);
        g.grid->RefreshUI();
        for (const kiln::RectTransform* item : g.items) {
            EXPECT_FLOAT_EQ(item->rect().width, 100.0f);  // untouched
        }
        EXPECT_TRUE(log.Sink().Contains("below 3 columns"));
    }
    EXPECT_FALSE(LayoutGridCentered::CheckSettings(3, 0, {1.0f, 1.0f}));
    EXPECT_FALSE(LayoutGridCentered::CheckSettings(3, 1, {0.0f, 1.0f}));
    int x = 0;
    int y = 0;
    EXPECT_EQ(LayoutGridCentered::TryIntercalate(1, 5, 6, x, y), 0);
    EXPECT_EQ(x, -1);

    // A child without a rectangle counts as a child (three in one row) but
    // takes no slot.
    Grid g = MakeGrid(2, 4, 3);
    kiln::GameObject* plainChild =
        kiln::GameObject::Create("Plain", &g.grid->gameObject().transform());
    plainChild->transform().SetSiblingIndex(0);
    g.grid->RefreshUI();
    EXPECT_FLOAT_EQ(g.items[0]->localPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(g.items[1]->localPosition().x, 233.0f);
}

TEST_F(GridTest, ARequestLaysOutOnTheSecondFrame) {
    Grid g = MakeGrid(3, 4, 3);
    Frames(4);  // the activation's request
    g.grid->gameObject().GetChild(0)->transform().SetLocalPosition({-5.0f, 0.0f, 0.0f});
    g.grid->TryRefreshLayout();
    Frame();
    EXPECT_FLOAT_EQ(g.items[0]->localPosition().x, -5.0f);
    Frame();
    EXPECT_GE(g.items[0]->localPosition().x, 0.0f);
}

// --- The number picker ------------------------------------------------------------

class PickerTest : public testing::MenuTest {
protected:
    static constexpr float kRow = 100.0f;

    // A view of three rows over the numbers 20 to 30.
    PickerTest() {
        kiln::RectTransform* root = kiln::RectTransform::Create("Picker");
        root->gameObject().SetActive(false);
        root->SetSizeDelta({200.0f, 3 * kRow});
        kiln::RectTransform* content = kiln::RectTransform::Create("Content", root);
        content->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        content->SetPivot({0.5f, 1.0f});
        content->SetSizeDelta({0.0f, 13 * kRow});
        kiln::RectTransform* row = kiln::RectTransform::Create("Row", root);
        row->SetSizeDelta({200.0f, kRow});
        row->gameObject().SetActive(false);
        row->gameObject().AddComponent<ScrollSelectorElement>();
        scroll_ = root->gameObject().AddComponent<ScrollRectRecenter>();
        scroll_->content = content;
        scroll_->viewport = root;
        scroll_->horizontal = false;
        selector_ = root->gameObject().AddComponent<ScrollSelector>();
        selector_->m_PrefToClone = row->gameObject().GetComponent<ScrollSelectorElement>();
        selector_->m_ScrollRect = scroll_;
        root->gameObject().SetActive(true);
        Frame();
    }

    // Lets the list settle from a content position (in rows): two seconds.
    void SettleFrom(float rows) {
        scroll_->SetContentY(rows * kRow);
        Frames(120);
    }

    ScrollRectRecenter* scroll_ = nullptr;
    ScrollSelector* selector_ = nullptr;
};

TEST_F(PickerTest, SnapsToTheNearestRow) {
    EXPECT_EQ(selector_->m_arrElements.size(), 11u);
    EXPECT_FLOAT_EQ(scroll_->m_nLastElemPosY, 11 * kRow);
    EXPECT_FLOAT_EQ(scroll_->m_nAbsoluteSpeed, 3.0f);
    struct Case {
        float from;
        float to;
        int selected;
    };
    for (const Case& c :
         {Case{2.4f, 2.0f, 22}, Case{2.6f, 3.0f, 23}, Case{0.3f, 0.0f, 20}, Case{9.8f, 10.0f, 30},
          Case{5.0f, 5.0f, 25}, Case{10.7f, 10.0f, 30}}) {  // pulled back from past the end
        SCOPED_TRACE(c.from);
        SettleFrom(c.from);
        EXPECT_EQ(scroll_->m_eAutoCorrectState, ScrollRectRecenter::EAutoCorrectState::NONE);
        EXPECT_NEAR(scroll_->ContentY(), c.to * kRow, 0.01f);
        EXPECT_EQ(selector_->GetCurrentElementId(), c.selected);
    }
}

TEST_F(PickerTest, AFastScrollIsLeftAloneAndBlankRowsSelectNothing) {
    scroll_->SetVelocity({0.0f, 500.0f});
    scroll_->SetContentY(2.4f * kRow);
    scroll_->OnValueChanged({});
    EXPECT_EQ(scroll_->m_eAutoCorrectState, ScrollRectRecenter::EAutoCorrectState::NONE);
    scroll_->SetContentY(-1.0f * kRow);
    EXPECT_EQ(selector_->GetCurrentElementId(), -1);
    scroll_->SetContentY(11.0f * kRow);
    EXPECT_EQ(selector_->GetCurrentElementId(), -1);
}

}  // namespace
}  // namespace nomzo
