/*
 * Works out which two tiles lie in front of a dragon and checks a whole maze for dragons that lack
 * them. Both functions share one rule for the direction: FindDragonWithoutFront runs DragonFrontOf
 * over each object of each tile and reports the first failure.
 */
#include "game/round_model/maze/dragon_fronts.h"

#include <algorithm>

#include "game/round_model/maze/stage_maze_data.h"

namespace nomzo {

using enum EInteractiveObjectType;

bool DragonFrontOf(const StageMazeData& maze, EInteractiveObjectType kind, int tile,
                   DragonFront& front) {
    // Rows count down the screen: a dragon facing up looks at row - 1.
    int addRow = 0;
    int addColumn = 0;
    switch (kind) {
        case FIRE_DRAGON_UP_ON_OFF:
            addRow = -1;
            front.angle = 180.0f;
            break;
        case FIRE_DRAGON_DOWN_ON_OFF:
            addRow = 1;
            front.angle = 0.0f;
            break;
        case FIRE_DRAGON_LEFT_ON_OFF:
            addColumn = -1;
            front.angle = 270.0f;
            break;
        case FIRE_DRAGON_RIGHT_ON_OFF:
            addColumn = 1;
            front.angle = 90.0f;
            break;
        default:
            // For other kinds `front` is left as the caller passed it.
            return false;
    }
    // One step in the facing direction, then a second from there: facing up on tile 45 of a grid
    // 10 wide gives 35 and 25. Once the first is -1 there is no tile to step on from, so the
    // second is -1 too.
    front.first = maze.GetTileIdx_AddRowColumn(tile, addRow, addColumn);
    front.second =
        front.first == -1 ? -1 : maze.GetTileIdx_AddRowColumn(front.first, addRow, addColumn);
    return true;
}

std::string FindDragonWithoutFront(const StageMazeData& maze) {
    // The smaller of grid size and list size, so the index stays inside the list.
    const int count =
        std::min<int>(maze.TilesCount(), static_cast<int>(maze.m_arrTilesData.size()));
    for (int tile = 0; tile < count; ++tile) {
        for (const EInteractiveObjectType kind :
             maze.m_arrTilesData[static_cast<std::size_t>(tile)].m_arrInteractiveObjects) {
            DragonFront front;
            if (!DragonFrontOf(maze, kind, tile, front)) continue;
            if (front.first == -1 || front.second == -1) {
                return "tile " + std::to_string(tile) + ": the " +
                       std::string(InteractiveObjectTypeName(kind)) +
                       " has no two tiles in front of it inside the grid";
            }
        }
    }
    return {};
}

}  // namespace nomzo
