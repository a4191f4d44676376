#pragma once
// The tiles a wall-mounted dragon takes for itself: the maze's loader checks
// them before a round, and the dragon writes them when it is placed.
#include <string>

#include "game/round_model/model/interactive_object_type.h"

namespace nomzo {

struct StageMazeData;

// The tiles in front of a dragon of `kind` on `tile`: the first becomes a
// wall, the second holds the breath; -1 where the grid ends. The angle turns
// the body to face them.
struct DragonFront {
    int first = -1;
    int second = -1;
    float angle = 0.0f;
};
// False for a kind that is no dragon.
bool DragonFrontOf(const StageMazeData& maze, EInteractiveObjectType kind, int tile,
                   DragonFront& front);
// The first dragon of the maze data whose two tiles in front leave the grid,
// as "tile N: what"; empty when every dragon has them.
std::string FindDragonWithoutFront(const StageMazeData& maze);

}  // namespace nomzo
