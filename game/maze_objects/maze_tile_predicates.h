#pragma once
// Questions about one tile that the maze objects (and the themed characters
// after them) ask when they choose where to go or to appear. Each is a plain
// test over the round's maze; the composed ones are built from the named
// kind sets of interactive_object_type.h, so "a free tile" means the same
// everywhere. Every test treats -1 and any id off the grid as "no tile" and
// answers false.
#include <cstddef>

#include "game/round_model/model/interactive_object_type.h"

namespace nomzo {

class StageMazeTile;
struct StageMazeData;

namespace tile_predicates {

// The round's tile type is WALKABLE.
bool IsWalkable(int tile);
// The tile lies in the top or bottom row or the left or right column.
bool IsOnBorderRing(int tile);
// Within nRange - 1 tiles (a square) of the tile two rows below the nest's
// left door; false for a range of 0 or less.
bool IsNearNest(int tile, int nRange);

// One kind at a time, so the sets stay constexpr data.
bool HoldsNowKind(int tile, EInteractiveObjectType kind);
bool StartsWithKind(int tile, EInteractiveObjectType kind);

// Whether an object of a kind in `set` sits on the tile now.
template <std::size_t N>
bool HoldsNowAny(int tile, const KindSet<N>& set) {
    for (EInteractiveObjectType kind : set.Kinds()) {
        if (HoldsNowKind(tile, kind)) return true;
    }
    return false;
}

// Whether the maze data lists a kind of `set` among the tile's starting
// contents.
template <std::size_t N>
bool StartsWithAny(int tile, const KindSet<N>& set) {
    for (EInteractiveObjectType kind : set.Kinds()) {
        if (StartsWithKind(tile, kind)) return true;
    }
    return false;
}

// A walkable tile that neither holds nor started with anything of the spawn
// exclusions, off the border ring and away from the nest by nNestRange.
bool IsFreeSpawnTile(int tile, int nNestRange);

}  // namespace tile_predicates
}  // namespace nomzo
