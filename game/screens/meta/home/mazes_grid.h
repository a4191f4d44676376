#pragma once
// The browser's grid arithmetic, kept apart from the screen so that it can
// be checked on its own: columns and rows of a flexible grid, the list's
// height, the order tiles are filled in, and the scroll value that brings a
// row into view.
#include <vector>

namespace nomzo {

struct MazesGridShape {
    int columns = -1;
    int rows = -1;
};

// Columns that fit in `width` (the rectangle minus its side padding), and
// the rows `count` tiles take; -1 and -1 when no column fits.
MazesGridShape ComputeMazesGridShape(float width, float cellWidth, float spacingX, int count);

// The list's height: the navigation bar, the vertical padding and `rows`
// rows of cells with their spacing; 0 for an empty list.
float MazesListHeight(int count, int rows, float navBarHeight, float paddingTop,
                      float paddingBottom, float cellHeight, float spacingY);

// Positions 0..count-1 in fill order: `start` first, then outward,
// +1, -1, +2, -2, ... (a start outside the list counts as 0).
std::vector<int> MazesFillOrder(int count, int start);

// The scroll value (1 the top) that shows the row of position `index`; the
// top for a grid without rows or columns, or without a maze to show.
float MazesCenterScrollValue(int mazeId, int index, int columns, int rows, float cellHeight,
                             float gridHeight);

}  // namespace nomzo
