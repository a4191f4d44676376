#include "game/screens/meta/home/mazes_grid.h"

#include <gtest/gtest.h>

namespace nomzo {
namespace {

TEST(MazesGrid, ColumnsAndRowsOfAFlexibleGrid) {
    struct Case {
        float width, cell, spacing;
        int count, columns, rows;
    } const cases[] = {
        {1078, 330, 24, 12, 3, 4},  // 3 x 330 + 2 x 24 = 1038 fits
        {1038, 330, 24, 12, 2, 6},  // an exact fit is not strictly narrower: one column less
        {1078, 330, 24, 13, 3, 5},  // a last, partial row
        {1078, 330, 24, 0, 3, 0},   // an empty difficulty
        {200, 330, 24, 5, 0, -1},   // no column fits
        {1078, 0, 24, 5, -1, -1},   // no cell size
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const MazesGridShape shape = ComputeMazesGridShape(c.width, c.cell, c.spacing, c.count);
        EXPECT_EQ(shape.columns, c.columns);
        EXPECT_EQ(shape.rows, c.rows);
    }
}

TEST(MazesGrid, TheListHeightCountsBarPaddingRowsAndSpacing) {
    EXPECT_FLOAT_EQ(MazesListHeight(12, 4, 100, 30, 30, 450, 30), 100 + 60 + 4 * 450 + 3 * 30);
    EXPECT_FLOAT_EQ(MazesListHeight(1, 1, 0, 30, 30, 450, 30), 510);
    EXPECT_FLOAT_EQ(MazesListHeight(0, 0, 100, 30, 30, 450, 30), 0);
}

TEST(MazesGrid, TilesFillOutwardFromTheLastPlayedMaze) {
    EXPECT_EQ(MazesFillOrder(5, 2), (std::vector<int>{2, 3, 1, 4, 0}));
    EXPECT_EQ(MazesFillOrder(5, 0), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(MazesFillOrder(4, 3), (std::vector<int>{3, 2, 1, 0}));
    // A last played maze outside the list starts at the first tile.
    EXPECT_EQ(MazesFillOrder(3, -1), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(MazesFillOrder(3, 7), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(MazesFillOrder(0, 0).empty());
}

TEST(MazesGrid, CentringScrollsToTheMazesRow) {
    // Row 0 is the top (limited to 1); row r of R rows: 1 - r/R + half a cell.
    EXPECT_FLOAT_EQ(MazesCenterScrollValue(5, 1, 3, 4, 450, 1950), 1.0f);
    EXPECT_FLOAT_EQ(MazesCenterScrollValue(5, 7, 3, 4, 450, 1950), 1.0f - 2.0f / 4 + 225.0f / 1950);
    EXPECT_FLOAT_EQ(MazesCenterScrollValue(5, 11, 3, 4, 450, 1950),
                    1.0f - 3.0f / 4 + 225.0f / 1950);
    // No maze, a maze not in the tab, no grid: the top.
    EXPECT_FLOAT_EQ(MazesCenterScrollValue(-1, 7, 3, 4, 450, 1950), 1.0f);
    EXPECT_FLOAT_EQ(MazesCenterScrollValue(5, -1, 3, 4, 450, 1950), 1.0f);
    EXPECT_FLOAT_EQ(MazesCenterScrollValue(5, 7, -1, -1, 450, 1950), 1.0f);
}

}  // namespace
}  // namespace nomzo
