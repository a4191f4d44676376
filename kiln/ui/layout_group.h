#pragma once
// Layout groups place and size the active children of their object (those
// with a RectTransform that no LayoutElement takes out of layout), and report
// to their own parent what those children need. A group drives the anchors of
// its children to its top-left corner.
//
// Horizontal and vertical groups, along their axis: each child gets its
// minimum size, then the space up to the sum of preferred sizes is shared in
// proportion (a child gets min + t * (preferred - min), the same t for all),
// then space beyond the preferred sizes goes to the children by flexible
// size. Across the axis each child is its preferred size, or the whole inner
// size when it is flexible, never below its minimum. Without childControl
// a child keeps its own size and the computed cell only places it, aligned
// by childAlignment. childForceExpand counts every child as at least
// flexible 1. When nothing is flexible, surplus space aligns the row by
// childAlignment.
#include <cstdint>
#include <vector>

#include "kiln/core/component.h"
#include "kiln/data/record.h"
#include "kiln/data/type_registry.h"
#include "kiln/render/text_layout.h"
#include "kiln/ui/layout_element.h"

namespace kiln {

struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    constexpr int horizontal() const { return left + right; }
    constexpr int vertical() const { return top + bottom; }
    constexpr bool operator==(const RectOffset&) const = default;
};
KILN_RECORD(RectOffset, left, right, top, bottom)

// Child alignment is the nine-way TextAnchor of kiln/render/text_layout.h
// (rows from the top), which texts use too.

class LayoutGroup : public Component, public ILayoutElement, public ILayoutController {
    KILN_COMPONENT(LayoutGroup);

public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    float minWidth() const override { return totalMin_[0]; }
    float preferredWidth() const override { return totalPreferred_[0]; }
    float flexibleWidth() const override { return totalFlexible_[0]; }
    float minHeight() const override { return totalMin_[1]; }
    float preferredHeight() const override { return totalPreferred_[1]; }
    float flexibleHeight() const override { return totalFlexible_[1]; }

    // The children it lays out, in sibling order, as of the last pass.
    const std::vector<RectTransform*>& rectChildren() const { return children_; }

    void OnActivated() override;
    void OnDeactivated() override;

protected:
    RectTransform& rectTransform() const;
    void CollectChildren();
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    float GetTotalMinSize(int axis) const { return totalMin_[axis]; }
    float GetTotalPreferredSize(int axis) const { return totalPreferred_[axis]; }
    float GetTotalFlexibleSize(int axis) const { return totalFlexible_[axis]; }
    // 0, 0.5 or 1: where along the axis surplus space puts the content
    // (axis 1 counts from the top).
    float GetAlignmentOnAxis(int axis) const;
    // Where content of the given size (without padding) starts, from the
    // left or top edge.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    // Places a child `pos` from the left (axis 0) or top (axis 1) edge,
    // with or without a new size.
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos);

    std::vector<RectTransform*> children_;

private:
    float totalMin_[2] = {0.0f, 0.0f};
    float totalPreferred_[2] = {0.0f, 0.0f};
    float totalFlexible_[2] = {0.0f, 0.0f};
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
    KILN_COMPONENT(HorizontalOrVerticalLayoutGroup);

public:
    float spacing = 0.0f;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = true;
    bool childControlHeight = true;

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    struct ChildSizes {
        float min, preferred, flexible;
    };
    void GetChildSizes(RectTransform& child, int axis, bool controlSize, bool forceExpand,
                       ChildSizes& out) const;
    // Per axis, what the children reported in the input step, for the set
    // step of the same axis (nothing between them changes them).
    std::vector<ChildSizes> sizes_[2];
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
    KILN_COMPONENT(HorizontalLayoutGroup);

public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
    KILN_COMPONENT(VerticalLayoutGroup);

public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

// Cells of one size in rows or columns. With a Flexible constraint the
// group's width decides how many columns fit (at least one); a fixed column
// or row count decides the other count from the number of children. Cells
// fill from startCorner along startAxis; the block of cells is aligned in
// the inner rect by childAlignment.
class GridLayoutGroup final : public LayoutGroup {
    KILN_COMPONENT(GridLayoutGroup);

public:
    enum class Corner : std::uint8_t { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis : std::uint8_t { Horizontal, Vertical };
    enum class Constraint : std::uint8_t { Flexible, FixedColumnCount, FixedRowCount };

    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Vec2 cellSize{100.0f, 100.0f};
    Vec2 spacing{};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

private:
    void SetCellsAlongAxis(int axis);
};

}  // namespace kiln
