/*
 * Answers yes-or-no questions about a single tile by asking the round's maze, its data or the tile
 * itself. When round_access hands back null, each test is false. IsFreeSpawnTile joins the other
 * tests into one answer.
 */
#include "game/maze_objects/maze_tile_predicates.h"

#include "game/round_model/maze/stage_maze.h"
#include "game/round_model/maze/stage_maze_data.h"
#include "game/round_model/maze/stage_maze_tile.h"
#include "game/round_model/model/round_access.h"

namespace nomzo::tile_predicates {

bool IsWalkable(int tile) {
    const StageMaze* maze = round_access::Maze();
    return tile >= 0 && maze && maze->CanMoveToTile(tile);
}

bool IsOnBorderRing(int tile) {
    const StageMazeData* maze = round_access::MazeData();
    if (!maze || !maze->IsValidTileIdx(tile)) return false;
    int row = -1;
    int column = -1;
    maze->GetTileRowColumn(tile, row, column);
    return row == 0 || row == maze->m_nHeight - 1 || column == 0 || column == maze->m_nWidth - 1;
}

bool IsNearNest(int tile, int nRange) {
    const StageMazeData* maze = round_access::MazeData();
    if (!maze || nRange <= 0 || !maze->IsValidTileIdx(tile)) return false;
    const int reach = nRange - 1;
    // A range of 2 gives a reach of 1: rows 1 to 3 and columns -1 to 1 from the left door, nine
    // tiles in all. A range of 1 leaves the centre tile alone.
    for (int row = 2 - reach; row <= 2 + reach; ++row) {
        for (int column = -reach; column <= reach; ++column) {
            if (maze->GetTileIdxRelativeToNestLeftDoor(row, column) == tile) return true;
        }
    }
    return false;
}

bool HoldsNowKind(int tile, EInteractiveObjectType kind) {
    const StageMazeTile* t = round_access::Tile(tile);
    return t && t->HasContentOfType(kind);
}

bool StartsWithKind(int tile, EInteractiveObjectType kind) {
    const StageMazeTile* t = round_access::Tile(tile);
    return t && t->HasStartContentOfType(kind);
}

bool IsFreeSpawnTile(int tile, int nNestRange) {
    // IsWalkable has to be part of this: for -1 the negated tests would all pass, because each of
    // them answers false for no tile.
    return IsWalkable(tile) && !IsOnBorderRing(tile) && !IsNearNest(tile, nNestRange) &&
           !HoldsNowAny(tile, kinds::kSpawnExclusions) &&
           !StartsWithAny(tile, kinds::kSpawnExclusions);
}

}  // namespace nomzo::tile_predicates
