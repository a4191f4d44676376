/*
 * Stateless arithmetic in which the height and scroll functions accept the shape's -1 as no grid.
 */
#include "game/screens/meta/home/mazes_grid.h"

#include <algorithm>
#include <cmath>

namespace nomzo {

MazesGridShape ComputeMazesGridShape(float width, float cellWidth, float spacingX, int count) {
    MazesGridShape shape;
    if (!(cellWidth > 0.0f) || !(width > 0.0f)) return shape;
    int c = static_cast<int>(width / cellWidth);
    // The division ignores spacing, so the result is checked again: a width of 1000 with cells of
    // 330 and spacing 24 gives 3, but 3 x 330 + 2 x 24 = 1038 is too wide and 2 remain.
    if (c > 0 &&
        !(static_cast<float>(c) * cellWidth + static_cast<float>(c - 1) * spacingX < width)) {
        --c;
    }
    shape.columns = c;
    // Rounds up: 13 tiles in 3 columns give 15 / 3 = 5 rows.
    shape.rows = c > 0 ? (std::max(count, 0) + c - 1) / c : -1;
    return shape;
}

float MazesListHeight(int count, int rows, float navBarHeight, float paddingTop,
                      float paddingBottom, float cellHeight, float spacingY) {
    if (count <= 0 || rows <= 0) return 0.0f;
    return navBarHeight + paddingTop + paddingBottom + static_cast<float>(rows) * cellHeight +
           static_cast<float>(rows - 1) * spacingY;
}

std::vector<int> MazesFillOrder(int count, int start) {
    std::vector<int> order;
    if (count <= 0) return order;
    if (start < 0 || start >= count) start = 0;
    order.reserve(static_cast<std::size_t>(count));
    // k runs 0, 1, -1, 2, -2; positions off either end are skipped, so start 3 of 4 gives 3, 2, 1,
    // 0.
    for (int k = 0; static_cast<int>(order.size()) < count; k = k <= 0 ? 1 - k : -k) {
        const int p = start + k;
        if (p >= 0 && p < count) order.push_back(p);
    }
    return order;
}

float MazesCenterScrollValue(int mazeId, int index, int columns, int rows, float cellHeight,
                             float gridHeight) {
    if (rows <= 0 || columns <= 0 || mazeId <= 0 || !(gridHeight > 0.0f)) return 1.0f;
    const int row = std::max(index, 0) / columns;
    // Index 4 in 3 columns is row 1; with 4 rows, cells of 450 and a grid of 1950 this is 1 - 0.25
    // + 0.115 = 0.865. Row 0 comes out above 1 and is clamped.
    const float value = 1.0f - static_cast<float>(row) / static_cast<float>(rows) +
                        (cellHeight * 0.5f) / gridHeight;
    return std::clamp(value, 0.0f, 1.0f);
}

}  // namespace nomzo
