/*
 * Sizes a container's children to one aspect ratio and places them in centred rows. A request sets
 * a flag that Tick() serves a frame later by calling RefreshUI(), which can also be called
 * directly. RefreshUI() counts the children and picks one of three layouts: a single row,
 * staggered rows when TryIntercalate() finds a pattern that fits, or a plain grid. Each layout
 * works out an item size and the paddings, then hands them to Place(), which alone moves the
 * children. OnCreated() has to come first, as it decides whether the settings can be used, and
 * Init() has to precede the layouts, which read its bounds.
 */
#include "game/menus/centred_grid.h"

#include <cmath>
#include <string>

#include "kiln/core/game_object.h"
#include "kiln/services/log.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(LayoutGridCentered, kiln::Component) {
    KILN_FIELD(m_PaddingMax);
    KILN_FIELD(m_PaddingMin);
    KILN_FIELD(m_PreferedItemSize);
    KILN_FIELD(m_nMaxColumns);
    KILN_FIELD(m_nMaxRows);
    KILN_FIELD(m_bSpacing);
    KILN_METHOD(TryRefreshLayout);
    KILN_METHOD(RefreshUI);
}

namespace {

// The value truncated toward zero, then halved, truncated again.
int Half(float v) {
    // For 101.9 this gives 101 and then 50. Paddings are therefore whole numbers, and what is cut
    // off ends up on the right or at the bottom.
    return static_cast<int>(v) / 2;
}

int Trunc(float v) {
    return static_cast<int>(v);
}

}  // namespace

kiln::Expected<void> LayoutGridCentered::CheckSettings(int maxColumns, int maxRows,
                                                       kiln::Vec2 preferred) {
    if (maxColumns < 3) {
        return kiln::Unexpected{
            "LayoutGridCentered",
            "m_nMaxColumns: " + std::to_string(maxColumns) + " is below 3 columns"};
    }
    if (maxRows < 1) {
        return kiln::Unexpected{"LayoutGridCentered",
                                "m_nMaxRows: " + std::to_string(maxRows) + " is below 1 row"};
    }
    // Written as a negated comparison so that a NaN side is refused too; both sides are later used
    // as divisors.
    if (!(preferred.x > 0.0f) || !(preferred.y > 0.0f)) {
        return kiln::Unexpected{"LayoutGridCentered",
                                "m_PreferedItemSize: both sides must be above 0"};
    }
    return {};
}

void LayoutGridCentered::OnCreated() {
    m_RectTransf = dynamic_cast<kiln::RectTransform*>(&gameObject().transform());
    // Remembered here so that the first Tick() does not take the existing parent for a new one.
    lastParent_ = gameObject().transform().parent();
    const kiln::Expected<void> ok = CheckSettings(m_nMaxColumns, m_nMaxRows, m_PreferedItemSize);
    // The settings are judged here and not again in this file, so fields changed afterwards are
    // laid out, or refused, on the old verdict.
    settingsUsable_ = ok.has_value();
    if (!ok) {
        kiln::Log::Error("{} ({}): the grid lays nothing out", ok.error().Describe(),
                         gameObject().name());
    }
}

// A new request restarts the wait, even when one is already pending.
void LayoutGridCentered::TryRefreshLayout() {
    m_bTryRefreshLayout = true;
    m_nFramesToWait = NO_FRAMES_TO_WAIT;
}

void LayoutGridCentered::Tick() {
    // The old parent is compared by address and not dereferenced, so it does not matter if that
    // object is gone.
    if (const kiln::Transform* parent = gameObject().transform().parent(); parent != lastParent_) {
        lastParent_ = parent;
        TryRefreshLayout();
    }
    if (!m_bTryRefreshLayout) return;
    // The counter starts at 1: the first frame lowers it to 0 and the second lays out. It then
    // drops to -1, which does no harm because the next request sets it again.
    if (m_nFramesToWait <= 0) {
        RefreshUI();
        m_bTryRefreshLayout = false;
    }
    --m_nFramesToWait;
}

float LayoutGridCentered::GetHeightKeepItemAspectRatioWithPreferedSize(float w) const {
    return w / m_PreferedItemSize.x * m_PreferedItemSize.y;
}

float LayoutGridCentered::GetWidthKeepItemAspectRatioWithPreferedSize(float h) const {
    return h / m_PreferedItemSize.y * m_PreferedItemSize.x;
}

// Unlike the two overloads above, this one fits a whole size: the smaller of the two ratios wins,
// so a 175 by 100 space with a 1:1 preference gives 100 by 100. The scale may also be above 1.
kiln::Vec2 LayoutGridCentered::GetHeightKeepItemAspectRatioWithPreferedSize(kiln::Vec2 size) const {
    const float s = std::min(size.x / m_PreferedItemSize.x, size.y / m_PreferedItemSize.y);
    return {s * m_PreferedItemSize.x, s * m_PreferedItemSize.y};
}

void LayoutGridCentered::Init() {
    if (m_bInitialized) return;
    const kiln::RectTransform* rt = m_RectTransf.Get();
    if (rt == nullptr) return;
    // Set only once a rectangle exists, so a call without one can be repeated. After that the
    // bounds stay as they are, even if the container is resized; the layouts centre on the current
    // rectangle but size from these bounds.
    m_bInitialized = true;
    const kiln::Rect rect = rt->rect();
    // The larger padding leaves the smaller content, which is why m_PaddingMax feeds m_vMinContent
    // and m_PaddingMin feeds m_vMaxContent.
    m_vMinContent = {rect.width - static_cast<float>(m_PaddingMax.horizontal()),
                     rect.height - static_cast<float>(m_PaddingMax.vertical())};
    m_vMaxContent = {rect.width - static_cast<float>(m_PaddingMin.horizontal()),
                     rect.height - static_cast<float>(m_PaddingMin.vertical())};
    // Row width counted in item widths: four columns take 4, or 7 with spacing, for 4 items and 3
    // gaps.
    const float columnsUnits =
        m_bSpacing ? static_cast<float>(2 * m_nMaxColumns - 1) : static_cast<float>(m_nMaxColumns);
    // The smallest item is the one that fits a full grid of columns and rows; the largest fills
    // the smaller content alone. In a 700 by 300 container without padding, with 4 columns, 3 rows
    // and square items, these are 100 and 300.
    m_vMinItemSize = GetHeightKeepItemAspectRatioWithPreferedSize(kiln::Vec2{
        m_vMaxContent.x / columnsUnits, m_vMaxContent.y / static_cast<float>(m_nMaxRows)});
    m_vMaxItemSize = GetHeightKeepItemAspectRatioWithPreferedSize(m_vMinContent);
}

// Tries the patterns in a fixed order and takes the first that uses up all n items within maxRows.
// RefreshUI() has dealt with n of 0 before calling, since 0 would match the first pattern with no
// rows.
int LayoutGridCentered::TryIntercalate(int c, int maxRows, int n, int& xLines, int& yLines) {
    xLines = -1;
    yLines = -1;
    // Rows of c - 1 items need c - 1 to be at least 1.
    if (c < 2) return 0;
    // One full and one short row together. With c = 4 this is 7, so 7 items make one pair.
    const int a = 2 * c - 1;
    if (n % a == 0) {
        if (2 * (n / a) <= maxRows) {
            xLines = yLines = n / a;
            return 1;
        }
    }
    // Pairs plus one extra short row: with c = 4, 10 items leave 7 after taking off 3, giving one
    // full row and two short ones.
    if ((n - c + 1) % a == 0) {
        const int b = (n - c + 1) / a;
        if (2 * b + 1 <= maxRows) {
            xLines = b;
            yLines = b + 1;
            return 2;
        }
    }
    // Pairs plus one extra full row: with c = 4, 11 items give two full rows and one short one.
    if ((n - c) % a == 0) {
        const int b = (n - c) / a;
        if (2 * b + 1 <= maxRows) {
            xLines = b + 1;
            yLines = b;
            return 3;
        }
    }
    if (n % (c - 1) == 0) {
        if (n / (c - 1) <= maxRows) {
            xLines = 0;
            yLines = n / (c - 1);
            return 4;
        }
    }
    if (n % c == 0) {
        // The counts are set before the row limit is checked, so too many rows return 0 with
        // xLines above 0. RefreshUI() tells this from no match at all, where both counts are -1.
        xLines = n / c;
        yLines = 0;
        return xLines <= maxRows ? 5 : 0;
    }
    return 0;
}

void LayoutGridCentered::RefreshUI() {
    m_RectTransf = dynamic_cast<kiln::RectTransform*>(&gameObject().transform());
    kiln::RectTransform* rt = m_RectTransf.Get();
    if (rt == nullptr || !settingsUsable_) return;
    // Counts every child, including those without a rectangle that Place() skips, so such a child
    // still narrows the items.
    const int n = gameObject().childCount();
    Init();
    if (n == 0) return;
    const kiln::Rect rect = rt->rect();
    if (n <= m_nMaxColumns) {
        LayOneRow(rect, n);
        return;
    }
    int c = m_nMaxColumns;
    int xLines = 0;
    int yLines = 0;
    int kind = TryIntercalate(c, m_nMaxRows, n, xLines, yLines);
    // Retries with one column less only when no pattern divided n. Five items with 4 columns match
    // nothing, but with 3 they make a row of 3 and a row of 2. Eight items with 4 columns and one
    // row allowed do not retry and go to the plain grid.
    if (xLines < 0 && yLines < 0) {
        c = m_nMaxColumns - 1;
        kind = TryIntercalate(c, m_nMaxRows, n, xLines, yLines);
    }
    if (kind >= 1) {
        LayStaggered(rect, kind, c, xLines, yLines);
    } else {
        LayPlainGrid(rect, n);
    }
}

template <class StartFn, class CapacityFn>
void LayoutGridCentered::Place(float w, float h, float top, StartFn rowStart, CapacityFn capacity) {
    const float gap = m_bSpacing ? w : 0.0f;
    // Whole steps keep the positions on whole numbers: an item 233.33 wide moves the next one by
    // 233.
    const int step = Trunc(w + gap);
    int row = 1;
    int inRow = 0;
    float x = rowStart(row);
    float y = top;
    for (int i = 0; i < gameObject().childCount(); ++i) {
        kiln::GameObject* child = gameObject().GetChild(i);
        auto* item = dynamic_cast<kiln::RectTransform*>(&child->transform());
        if (item == nullptr) continue;
        // Tested after the skip above, so a child without a rectangle neither fills a slot nor
        // opens a row.
        if (inRow >= capacity(row)) {
            ++row;
            inRow = 0;
            x = rowStart(row);
            y -= static_cast<float>(Trunc(h));
        }
        item->SetSizeWithCurrentAnchors(kiln::RectTransform::Axis::Horizontal, w);
        item->SetSizeWithCurrentAnchors(kiln::RectTransform::Axis::Vertical, h);
        item->SetLocalPosition({x, y, 0.0f});
        x += static_cast<float>(step);
        ++inRow;
    }
}

void LayoutGridCentered::LayOneRow(const kiln::Rect& rect, int n) {
    float w = m_vMinContent.x / static_cast<float>(m_bSpacing ? 2 * n - 1 : n);
    // Keeps a few items from outgrowing the container: a single square item in 700 by 300 would be
    // 700 wide and is cut to 300.
    if (w > m_vMaxItemSize.x) {
        w = m_vMaxItemSize.x;
    } else if (w < m_vMinItemSize.x) {
        w = m_vMaxContent.x / static_cast<float>(2 * n - 1);
    }
    const float h = GetHeightKeepItemAspectRatioWithPreferedSize(w);
    const float gap = m_bSpacing ? w : 0.0f;
    const float rowWidth = static_cast<float>(n) * w + static_cast<float>(n - 1) * gap;
    const Padding p{Half(rect.width - rowWidth), Half(rect.width - rowWidth), Half(rect.height - h),
                    Half(rect.height - h)};
    // The top padding is negated because y falls from the container's top edge.
    Place(
        w, h, static_cast<float>(-p.top), [&](int) { return static_cast<float>(p.left); },
        [n](int) { return n; });
}

kiln::Vec2 LayoutGridCentered::ItemSizeForRows(float widthUnits, int rows) const {
    float w = m_vMaxContent.x / widthUnits;
    float h = GetHeightKeepItemAspectRatioWithPreferedSize(w);
    const float rowHeight = m_vMaxContent.y / static_cast<float>(rows);
    // Compares widths instead of heights, which is the same test as the aspect is fixed. With 4
    // units, 2 rows and a 700 by 300 content, square items start at 175 and are lowered to 150.
    if (w > GetWidthKeepItemAspectRatioWithPreferedSize(rowHeight)) {
        w = GetWidthKeepItemAspectRatioWithPreferedSize(rowHeight);
        h = rowHeight;
    }
    return {w, h};
}

void LayoutGridCentered::LayStaggered(const kiln::Rect& rect, int kind, int c, int xLines,
                                      int yLines) {
    float g = 0.0f;
    // The width of the widest extent in item widths. When full and short rows mix, a shifted short
    // row stays within a full one, so the full row decides. When all rows are equally long, the
    // shifted ones stick out and the shift is added: half an item, or a whole one with spacing.
    if (xLines > 0 && yLines > 0) {
        g = m_bSpacing ? static_cast<float>(2 * c - 1) : static_cast<float>(c);
    } else if (yLines == 0) {
        g = m_bSpacing ? static_cast<float>(2 * c) : static_cast<float>(c) + 0.5f;
    } else {
        g = m_bSpacing ? static_cast<float>(2 * (c - 1)) : static_cast<float>(c - 1) + 0.5f;
    }
    const int rows = xLines + yLines;
    const kiln::Vec2 item = ItemSizeForRows(g, rows);
    const float w = item.x;
    const float h = item.y;
    const Padding p{Half(rect.width - g * w), Half(rect.width - g * w),
                    Half(rect.height - static_cast<float>(rows) * h),
                    Half(rect.height - static_cast<float>(rows) * h)};
    const float shift = m_bSpacing ? w : w / 2.0f;
    const float plain = static_cast<float>(p.left);
    // Truncated like the paddings. Eight items with c = 4 in 700 by 300 are 150 wide, so the rows
    // start at 12 and at 87.
    const float shifted = static_cast<float>(Trunc(static_cast<float>(p.left) + shift));
    // Odd rows come first; kind 2 opens with a short row, kind 4 has only
    // short rows and kind 5 only full ones.
    const bool shortOdd = kind == 2 || kind == 4;
    // Kinds 1, 3 and 4 have short even rows. Together with shortOdd this must agree with the
    // counts from TryIntercalate(), or the rows would break in the wrong places.
    const bool shortEven = kind != 2 && kind != 5;
    auto start = [&](int row) {
        const bool odd = row % 2 == 1;
        // Kind 2 shifts the odd rows because its short rows are the odd ones; in the other kinds
        // the even rows are shifted.
        if (kind == 2) return odd ? shifted : plain;
        return odd ? plain : shifted;
    };
    auto capacity = [&](int row) {
        const bool odd = row % 2 == 1;
        return (odd ? shortOdd : shortEven) ? c - 1 : c;
    };
    Place(w, h, static_cast<float>(-p.top), start, capacity);
}

void LayoutGridCentered::LayPlainGrid(const kiln::Rect& rect, int n) {
    const int cols = m_nMaxColumns;
    // Rounds up, so 8 items in 4 columns make 2 rows and 9 make 3. The result is not held to
    // m_nMaxRows; the items shrink to fit instead, and a last row that is not full starts at the
    // left like the others.
    const int rows = (n + cols - 1) / cols;
    const kiln::Vec2 item =
        ItemSizeForRows(static_cast<float>(m_bSpacing ? 2 * cols - 1 : cols), rows);
    const float w = item.x;
    const float h = item.y;
    const float gap = m_bSpacing ? w : 0.0f;
    const float rowWidth = static_cast<float>(cols) * w + static_cast<float>(cols - 1) * gap;
    const Padding p{Half(rect.width - rowWidth), Half(rect.width - rowWidth),
                    Half(rect.height - static_cast<float>(rows) * h),
                    Half(rect.height - static_cast<float>(rows) * h)};
    Place(
        w, h, static_cast<float>(-p.top), [&](int) { return static_cast<float>(p.left); },
        [cols](int) { return cols; });
}

}  // namespace nomzo
