/*
 * Answers tile questions against the current round's maze, fetched anew on each call, so no grid
 * data is kept here between rounds. With no maze the tests give false and NeighbourOf gives -1.
 */
#include "game/themed/themed_tile_predicates.h"

#include <cstdlib>

#include "game/round_model/maze/stage_maze_data.h"
#include "game/round_model/model/round_access.h"

namespace nomzo::tile_predicates {

bool IsOnGrid(int tile) {
    const StageMazeData* maze = round_access::MazeData();
    return maze && maze->IsValidTileIdx(tile);
}

bool IsInBand(int tile, int margin) {
    const StageMazeData* maze = round_access::MazeData();
    if (!maze || !maze->IsValidTileIdx(tile)) return false;
    int row = -1;
    int column = -1;
    maze->GetTileRowColumn(tile, row, column);
    // Both bounds are inclusive: 10 rows with margin 2 accept rows 2 to 7, and 4 rows accept none.
    return row >= margin && row <= maze->m_nHeight - 1 - margin && column >= margin &&
           column <= maze->m_nWidth - 1 - margin;
}

bool AreWithinSquare(int tileA, int tileB, int reach) {
    const StageMazeData* maze = round_access::MazeData();
    if (!maze || !maze->IsValidTileIdx(tileA) || !maze->IsValidTileIdx(tileB)) return false;
    int rowA = -1;
    int columnA = -1;
    int rowB = -1;
    int columnB = -1;
    maze->GetTileRowColumn(tileA, rowA, columnA);
    maze->GetTileRowColumn(tileB, rowB, columnB);
    // Rows and columns are compared separately, so tiles 2 rows and 2 columns apart pass with
    // reach 2 and fail with reach 1.
    return std::abs(rowA - rowB) <= reach && std::abs(columnA - columnB) <= reach;
}

int NeighbourOf(int tile, int addRow, int addColumn) {
    const StageMazeData* maze = round_access::MazeData();
    return maze ? maze->GetTileIdx_AddRowColumn(tile, addRow, addColumn) : -1;
}

}  // namespace nomzo::tile_predicates
