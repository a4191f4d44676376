#pragma once
// The tile questions the themed characters compose their placement tests
// from, beside those of maze_tile_predicates.h (IsWalkable, IsOnBorderRing,
// IsNearNest, HoldsNowAny, StartsWithAny): the inner band, neighbours,
// spacing squares, distance squares, and the kind sets their lists share.
// A character's own test is one composition of these beside its class, so it
// reads as its list. Every test answers false for -1 and any id off the grid
// (the negative tests too: "no neighbour holds X" is false off the grid).
#include <cstddef>

#include "game/maze_objects/maze_tile_predicates.h"
#include "game/round_model/model/interactive_object_type.h"

namespace nomzo {
namespace kinds {

using enum EInteractiveObjectType;

// Building blocks of the themed characters' lists.
inline constexpr KindSet kStaticFires{FIRE__STATIC_BLUE_GHOSTS, FIRE__STATIC_BLUE_GHOSTS_ON_OFF,
                                      FIRE__STATIC_KILL_GHOSTS_ON_OFF};
inline constexpr KindSet kDragons{FIRE_DRAGON_UP_ON_OFF, FIRE_DRAGON_DOWN_ON_OFF,
                                  FIRE_DRAGON_LEFT_ON_OFF, FIRE_DRAGON_RIGHT_ON_OFF};
// The ghost movement markers 4, 5 and 8 to 12.
inline constexpr KindSet kGhostMoveMarkers{
    GHOST_MOVE__ON_A_SPEED_SLOW_TILE, GHOST_MOVE__NO_TURN_STRAIGHT, GHOST_MOVE__ON_A_SPEED_UP_TILE,
    GHOST_MOVE__NO_TURN__RIGHT,       GHOST_MOVE__NO_TURN__LEFT,    GHOST_MOVE__NO_TURN__UP,
    GHOST_MOVE__NO_TURN__DOWN};
inline constexpr KindSet kGenericPortals{PORTAL_1, PORTAL_2, PORTAL_3, VORTEX};
inline constexpr KindSet kHatUnlocks{UNLOCK_HAT_PIRATE, UNLOCK_HAT_ZEUS, UNLOCK_HAT_MAGICIAN,
                                     UNLOCK_HAT_ALIEN};
inline constexpr KindSet kWalls{QUILLO_WALL_FIXED, QUILLO_WALL_DESTROYED};
inline constexpr KindSet kSpeedTiles{SPEED_BUMP, SPEED_HIGH};
// Floor drops (Lunetta's shoe, Fanya's targets) lie on cleared road: none of
// these on the tile now (besides the drop's own kind) ...
inline constexpr KindSet kFloorDropBarsNow{
    PELLET,   POWER_PELLET, FRUIT,  BONUS_FRUIT_PELLET, FAT_PELLET, FAST_PELLET, PORTAL_1,
    PORTAL_2, PORTAL_3,     VORTEX, HIDING_PLACE};
// ... and, with the fires, dragons and ghost movement markers, one of these
// in its start list.
inline constexpr KindSet kFloorDropStarts{PELLET,     FRUIT,       BONUS_FRUIT_PELLET,
                                          FAT_PELLET, FAST_PELLET, HIDING_PLACE,
                                          SPEED_BUMP, SPEED_HIGH,  UNLOCK_HAT_TRIGGER};

}  // namespace kinds

namespace tile_predicates {

// Whether the tile is inside the grid.
bool IsOnGrid(int tile);
// Row and column both within [margin, size - 1 - margin]; the family's band
// is margin 2, that is [2, size - 3].
bool IsInBand(int tile, int margin = 2);
// Whether the two tiles lie within `reach` rows and `reach` columns of each
// other (a square of side 2 reach + 1); false when either is off the grid.
bool AreWithinSquare(int tileA, int tileB, int reach);

// A kind of any of several sets, now or in the start list.
template <std::size_t... N>
bool HoldsNowAnyOf(int tile, const KindSet<N>&... sets) {
    return (HoldsNowAny(tile, sets) || ...);
}
template <std::size_t... N>
bool StartsWithAnyOf(int tile, const KindSet<N>&... sets) {
    return (StartsWithAny(tile, sets) || ...);
}

// Whether one of the tile's four neighbours inside the grid (row ± 1,
// column ± 1) holds a kind of `set` now.
template <std::size_t N>
bool AnyNeighbourHoldsNow(int tile, const KindSet<N>& set);
// Whether a tile (r ± i, c ± j) for i, j in [0, spacing - 1] holds a kind of
// `set` now: a square of side 2 spacing - 1 centred on the tile, the tile
// itself included; false for a spacing of 0 or less.
template <std::size_t N>
bool SpacingSquareHoldsNow(int tile, int spacing, const KindSet<N>& set);

// The tiles those two walk over, for the templates above.
int NeighbourOf(int tile, int addRow, int addColumn);

template <std::size_t N>
bool AnyNeighbourHoldsNow(int tile, const KindSet<N>& set) {
    if (!IsOnGrid(tile)) return false;
    constexpr int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, -1}, {0, 1}};
    for (const auto& step : kSteps) {
        const int n = NeighbourOf(tile, step[0], step[1]);
        if (n >= 0 && HoldsNowAny(n, set)) return true;
    }
    return false;
}

template <std::size_t N>
bool SpacingSquareHoldsNow(int tile, int spacing, const KindSet<N>& set) {
    if (!IsOnGrid(tile) || spacing <= 0) return false;
    for (int i = -(spacing - 1); i <= spacing - 1; ++i) {
        for (int j = -(spacing - 1); j <= spacing - 1; ++j) {
            const int n = NeighbourOf(tile, i, j);
            if (n >= 0 && HoldsNowAny(n, set)) return true;
        }
    }
    return false;
}

}  // namespace tile_predicates
}  // namespace nomzo
