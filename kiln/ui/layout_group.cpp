/*
 * Measures and places the children of a group, in a row, a column or a grid. The horizontal input
 * step collects the children, and the three later steps work on that same list, so it has to run
 * first. Rows and columns share one algorithm, which takes the axis (0 horizontal, 1 vertical) and
 * the stacking direction; its input steps store child sizes in sizes_ and totals for the group,
 * and its set steps turn them into positions. The grid ignores what its children report and works
 * from cellSize and the child count. GetStartOffset aligns the content in all of them.
 */
#include "kiln/ui/layout_group.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "kiln/core/game_object.h"
#include "kiln/ui/canvas_kinds.h"
#include "kiln/ui/layout_rebuilder.h"

namespace kiln {

KILN_REGISTER_COMPONENT(LayoutGroup, Component) {
    KILN_FIELD(padding);
    KILN_FIELD(childAlignment);
}

KILN_REGISTER_COMPONENT(HorizontalOrVerticalLayoutGroup, LayoutGroup) {
    KILN_FIELD(spacing);
    KILN_FIELD(childForceExpandWidth);
    KILN_FIELD(childForceExpandHeight);
    KILN_FIELD(childControlWidth);
    KILN_FIELD(childControlHeight);
}

KILN_REGISTER_COMPONENT(HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup) {}
KILN_REGISTER_COMPONENT(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup) {}

KILN_REGISTER_COMPONENT(GridLayoutGroup, LayoutGroup) {
    KILN_FIELD(startCorner);
    KILN_FIELD(startAxis);
    KILN_FIELD(cellSize);
    KILN_FIELD(spacing);
    KILN_FIELD(constraint);
    KILN_FIELD(constraintCount);
}

namespace {
float Along(Vec2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}
RectTransform::Axis AxisOf(int axis) {
    return axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical;
}
}  // namespace

// LayoutGroup ---------------------------------------------------------------------

RectTransform& LayoutGroup::rectTransform() const {
    // Unchecked, so the callers need an object whose transform is a RectTransform; OnActivated
    // tests for that itself.
    return static_cast<RectTransform&>(transform());
}

void LayoutGroup::OnActivated() {
    if (auto* rt = dynamic_cast<RectTransform*>(&transform()))
        LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

void LayoutGroup::OnDeactivated() {
    OnActivated();
}

// Rebuilds the list in child order, which is also the placing order. It holds plain pointers to
// the children's transforms, so it is only as current as the last horizontal input step.
void LayoutGroup::CollectChildren() {
    children_.clear();
    const GameObject& object = gameObject();
    for (int i = 0; i < object.childCount(); ++i) {
        GameObject* child = object.GetChild(i);
        if (!child->activeInHierarchy() || LayoutUtility::IgnoresLayout(*child)) continue;
        if (UiKinds::Is(child->transform(), UiKinds::kRectTransform))
            children_.push_back(static_cast<RectTransform*>(&child->transform()));
    }
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible,
                                        int axis) {
    totalMin_[axis] = totalMin;
    totalPreferred_[axis] = totalPreferred;
    totalFlexible_[axis] = totalFlexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    const int a = static_cast<int>(childAlignment);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

// Takes the content size without padding and adds the padding itself. With 200 available, padding
// of 10 on both sides and content of 100, the surplus is 80; centred, the content starts at 10 +
// 40 = 50. Content that is too large makes the surplus negative, so a centred block sticks out on
// both sides.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float required =
        requiredSpaceWithoutPadding +
        static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    const float available = Along(rectTransform().rect().size(), axis);
    const float surplus = available - required;
    return static_cast<float>(axis == 0 ? padding.left : padding.top) +
           surplus * GetAlignmentOnAxis(axis);
}

// Positions count from the left or the top edge, so a larger vertical position is further down.
void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    child.SetInsetAndSizeFromParentEdge(
        axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, size);
}

// Moves the child and keeps its current size.
void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) {
    SetChildAlongAxis(child, axis, pos, Along(child.rect().size(), axis));
}

// HorizontalOrVerticalLayoutGroup ------------------------------------------------

void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform& child, int axis,
                                                    bool controlSize, bool forceExpand,
                                                    ChildSizes& out) const {
    // A child whose size is not controlled reports its current size as both minimum and preferred,
    // so the group reserves exactly that much and does not plan to shrink it.
    if (!controlSize) {
        out.min = out.preferred = Along(child.rect().size(), axis);
        out.flexible = 0.0f;
    } else {
        LayoutUtility::GetSizes(child, AxisOf(axis), out.min, out.preferred, out.flexible);
    }
    // Raises the share to at least 1, while a child that asks for more keeps its larger share.
    if (forceExpand) out.flexible = std::max(out.flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    // The vertical step reuses this list, so both axes are measured over the same children.
    if (axis == 0) CollectChildren();
    const float combinedPadding =
        static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float totalMin = combinedPadding;
    float totalPreferred = combinedPadding;
    float totalFlexible = 0.0f;
    // True when this axis runs across the stacking direction: the height of a row or the width of
    // a column. There the largest child decides; along the stacking direction the children add up.
    const bool alongOtherAxis = isVertical != (axis == 1);
    std::vector<ChildSizes>& sizes = sizes_[axis];
    sizes.resize(children_.size());
    for (std::size_t i = 0; i < children_.size(); ++i) {
        ChildSizes& c = sizes[i];
        GetChildSizes(*children_[i], axis, controlSize, forceExpand, c);
        if (alongOtherAxis) {
            totalMin = std::max(c.min + combinedPadding, totalMin);
            totalPreferred = std::max(c.preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(c.flexible, totalFlexible);
        } else {
            totalMin += c.min + spacing;
            totalPreferred += c.preferred + spacing;
            totalFlexible += c.flexible;
        }
    }
    // Each child added one spacing, but n children have n - 1 gaps. With padding 10, spacing 5 and
    // minimums 30 and 40, the sum is 10 + 35 + 45 = 90, less 5 makes 85. An empty group keeps just
    // its padding.
    if (!alongOtherAxis && !children_.empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    const float size = Along(rectTransform().rect().size(), axis);
    const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    const float alignment = GetAlignmentOnAxis(axis);
    const bool alongOtherAxis = isVertical != (axis == 1);
    const float axisPadding =
        static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    std::vector<ChildSizes>& sizes = sizes_[axis];
    // The sizes from the input step are normally reused; they are measured here only when their
    // count does not match the children.
    if (sizes.size() != children_.size()) {
        sizes.resize(children_.size());
        for (std::size_t i = 0; i < children_.size(); ++i)
            GetChildSizes(*children_[i], axis, controlSize, forceExpand, sizes[i]);
    }
    if (alongOtherAxis) {
        const float innerSize = size - axisPadding;
        for (std::size_t i = 0; i < children_.size(); ++i) {
            RectTransform& child = *children_[i];
            const ChildSizes& c = sizes[i];
            // A flexible child takes the whole inner size, else its preferred
            // one; neither goes below its minimum.
            const float required =
                std::max(c.min, std::min(innerSize, c.flexible > 0.0f ? size : c.preferred));
            const float start = GetStartOffset(axis, required);
            if (controlSize) {
                SetChildAlongAxis(child, axis, start, required);
            } else {
                // The child keeps its own size and is aligned inside its slot: a slot of 180 and a
                // child of 100, centred, shift it by 40.
                const float own = Along(child.rect().size(), axis);
                SetChildAlongAxis(child, axis, start + (required - own) * alignment);
            }
        }
        return;
    }
    float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
    float flexibleMultiplier = 0.0f;
    const float totalMin = GetTotalMinSize(axis);
    const float totalPreferred = GetTotalPreferredSize(axis);
    const float totalFlexible = GetTotalFlexibleSize(axis);
    const float surplus = size - totalPreferred;
    if (surplus > 0.0f) {
        // Spare room goes to one of two uses. With no flexible child the whole block is moved by
        // the alignment; the padding is subtracted because GetStartOffset adds it again. Otherwise
        // the flexible children share the room by weight: 100 spare with weights 1 and 3 gives a
        // multiplier of 25, so they grow by 25 and 75.
        if (totalFlexible == 0.0f) {
            pos = GetStartOffset(axis, totalPreferred - axisPadding);
        } else {
            flexibleMultiplier = surplus / totalFlexible;
        }
    }
    float minMaxLerp = 0.0f;
    // Tells how far the group is from its minimum to its preferred size. At size 150, between 100
    // and 200, it is 0.5, and a child of minimum 40 and preferred 80 gets 60. Below the total
    // minimum it stays 0, so the children keep their minimums and run past the edge. The test
    // avoids dividing by zero when both totals are equal.
    if (totalMin != totalPreferred)
        minMaxLerp = Clamp01((size - totalMin) / (totalPreferred - totalMin));
    for (std::size_t i = 0; i < children_.size(); ++i) {
        RectTransform& child = *children_[i];
        const ChildSizes& c = sizes[i];
        const float childSize =
            Lerp(c.min, c.preferred, minMaxLerp) + c.flexible * flexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxis(child, axis, pos, childSize);
        } else {
            const float own = Along(child.rect().size(), axis);
            SetChildAlongAxis(child, axis, pos + (childSize - own) * alignment);
        }
        // Advances by the slot and not by the child's own size, so an uncontrolled child does not
        // shift those after it.
        pos += childSize + spacing;
    }
}

// The four steps differ only in the axis they pass; false means children stack in a row, and
// VerticalLayoutGroup passes true.
void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    CalcAlongAxis(0, false);
}
void HorizontalLayoutGroup::CalculateLayoutInputVertical() {
    CalcAlongAxis(1, false);
}
void HorizontalLayoutGroup::SetLayoutHorizontal() {
    SetChildrenAlongAxis(0, false);
}
void HorizontalLayoutGroup::SetLayoutVertical() {
    SetChildrenAlongAxis(1, false);
}

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    CalcAlongAxis(0, true);
}
void VerticalLayoutGroup::CalculateLayoutInputVertical() {
    CalcAlongAxis(1, true);
}
void VerticalLayoutGroup::SetLayoutHorizontal() {
    SetChildrenAlongAxis(0, true);
}
void VerticalLayoutGroup::SetLayoutVertical() {
    SetChildrenAlongAxis(1, true);
}

// GridLayoutGroup -----------------------------------------------------------------

namespace {
// Rounds up: 7 children at 3 per line need (7 + 2) / 3 = 3 lines.
int CeilDiv(int n, int d) {
    return d > 0 ? (n + d - 1) / d : n;
}
// How many cells of `cell` with `gap` between them fit in `space`; at least one.
int CellsThatFit(float space, float cell, float gap) {
    if (cell + gap <= 0.0f) return INT_MAX;
    // One gap is added to the space because n cells have n - 1 gaps: cells of 100 with gaps of 10
    // in 320 give 330 / 110 = 3. The 0.001 keeps rounding from losing a cell that fits exactly.
    // Clamping before the cast keeps the result in the range of int.
    const double fit = std::floor((static_cast<double>(space) + gap + 0.001) / (cell + gap));
    return static_cast<int>(std::clamp(fit, 1.0, static_cast<double>(INT_MAX)));
}
}  // namespace

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    CollectChildren();
    const int n = static_cast<int>(children_.size());
    // A count below 1 is treated as 1.
    const int count = std::max(constraintCount, 1);
    int minColumns = 1;
    int preferredColumns = 1;
    if (constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = count;
    } else if (constraint == Constraint::FixedRowCount) {
        minColumns = preferredColumns = std::max(CeilDiv(n, count), 1);
    } else {
        // Without a fixed count the grid can shrink to one column but prefers a roughly square
        // shape: 10 children give a square root of about 3.16, so 4 columns.
        preferredColumns =
            std::max(static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n)))), 1);
    }
    const float pad = static_cast<float>(padding.horizontal());
    // The flexible size of -1 leaves that value unset, so the grid asks for no share of spare
    // room.
    SetLayoutInputForAxis(
        pad + (cellSize.x + spacing.x) * static_cast<float>(minColumns) - spacing.x,
        pad + (cellSize.x + spacing.x) * static_cast<float>(preferredColumns) - spacing.x, -1.0f,
        0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    const int n = static_cast<int>(children_.size());
    const int count = std::max(constraintCount, 1);
    int minRows = 1;
    if (constraint == Constraint::FixedColumnCount) {
        minRows = CeilDiv(n, count);
    } else if (constraint == Constraint::FixedRowCount) {
        minRows = count;
    } else {
        // The width was set in the horizontal step, so it can decide the wrapping here. Where 3
        // columns fit, 7 children need 3 rows.
        const float width = rectTransform().rect().width;
        const int columns =
            CellsThatFit(width - static_cast<float>(padding.horizontal()), cellSize.x, spacing.x);
        minRows = CeilDiv(n, columns);
    }
    const float space = static_cast<float>(padding.vertical()) +
                        (cellSize.y + spacing.y) * static_cast<float>(minRows) - spacing.y;
    // Minimum and preferred are equal, because once the columns are known the height leaves no
    // choice.
    SetLayoutInputForAxis(space, space, -1.0f, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() {
    SetCellsAlongAxis(0);
}
void GridLayoutGroup::SetLayoutVertical() {
    SetCellsAlongAxis(1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    // Sizes are set in the horizontal step and places in the vertical one,
    // when both of the group's sizes are known.
    if (axis == 0) {
        for (RectTransform* child : children_) {
            child->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
            child->SetSizeDelta(cellSize);
        }
        return;
    }
    const int n = static_cast<int>(children_.size());
    // Needed before the clamps below, whose upper bound n must not be less than 1.
    if (n == 0) return;
    const Rect r = rectTransform().rect();
    const int count = std::max(constraintCount, 1);
    int cellsX = 1;
    int cellsY = 1;
    if (constraint == Constraint::FixedColumnCount) {
        cellsX = count;
        if (n > cellsX) cellsY = CeilDiv(n, cellsX);
    } else if (constraint == Constraint::FixedRowCount) {
        cellsY = count;
        if (n > cellsY) cellsX = CeilDiv(n, cellsY);
    } else {
        cellsX =
            CellsThatFit(r.width - static_cast<float>(padding.horizontal()), cellSize.x, spacing.x);
        cellsY =
            CellsThatFit(r.height - static_cast<float>(padding.vertical()), cellSize.y, spacing.y);
    }
    // The remainder picks the horizontal side and the quotient the vertical one, so a corner value
    // of 1 mirrors the columns, 2 the rows and 3 both.
    const int cornerX = static_cast<int>(startCorner) % 2;
    const int cornerY = static_cast<int>(startCorner) / 2;
    int perMainAxis, actualX, actualY;
    // perMainAxis is how many children go in a line before it wraps. The actual counts cover only
    // cells in use, so that 2 children in a grid with room for 5 columns are aligned as a block 2
    // wide, not 5.
    if (startAxis == Axis::Horizontal) {
        perMainAxis = cellsX;
        actualX = std::clamp(cellsX, 1, n);
        actualY = std::clamp(cellsY, 1, CeilDiv(n, perMainAxis));
    } else {
        perMainAxis = cellsY;
        actualY = std::clamp(cellsY, 1, n);
        actualX = std::clamp(cellsX, 1, CeilDiv(n, perMainAxis));
    }
    const Vec2 required{
        static_cast<float>(actualX) * cellSize.x + static_cast<float>(actualX - 1) * spacing.x,
        static_cast<float>(actualY) * cellSize.y + static_cast<float>(actualY - 1) * spacing.y};
    // The block size leaves out the padding, which GetStartOffset adds.
    const Vec2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
    for (int i = 0; i < n; ++i) {
        int x, y;
        // With 3 per line, child 5 lands in column 2 of row 1 when lines run horizontally, and in
        // column 1 of row 2 when they run vertically.
        if (startAxis == Axis::Horizontal) {
            x = i % perMainAxis;
            y = i / perMainAxis;
        } else {
            x = i / perMainAxis;
            y = i % perMainAxis;
        }
        // Mirrors within the used cells: of 3 columns, column 0 becomes 2.
        if (cornerX == 1) x = actualX - 1 - x;
        if (cornerY == 1) y = actualY - 1 - y;
        RectTransform& child = *children_[static_cast<std::size_t>(i)];
        // The horizontal place is also set in this vertical step, since the wrapping can depend on
        // the height. With cells of 100 and spacing of 10, column 2 begins 220 after the start.
        SetChildAlongAxis(child, 0, start.x + (cellSize.x + spacing.x) * static_cast<float>(x),
                          cellSize.x);
        SetChildAlongAxis(child, 1, start.y + (cellSize.y + spacing.y) * static_cast<float>(y),
                          cellSize.y);
    }
}

}  // namespace kiln
