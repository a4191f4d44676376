#pragma once
// The enumerations every user of a maze shares: what a tile lets through,
// which piece of the tile sheet draws it, the nine points of a tile, the
// colour roles of the sheet and the answer of a tunnel move.
#include <cstdint>

#include "kiln/services/enum.h"

namespace nomzo {

// Only WALKABLE is passable; RUNTIME_BLOCKER is a tile a maze object closed
// during play.
KILN_ENUM(ETileType, int, WALKABLE = 0, BLOCKER = 1, RUNTIME_BLOCKER = 2);

// The pieces of the tile sheet. No value means anything to the round's logic:
// the sprite association list maps each one to a rectangle of the sheet.
KILN_ENUM(EVisualTileType, int, ROAD = 0, INTERIOR, TRANSITIONAL_ADD, TRANSITIONAL_DEL, EXTERIOR,
          DOUBLE_EDGE_TOP_LEFT, DOUBLE_EDGE_TOP_RIGHT, DOUBLE_EDGE_BOTTOM_LEFT,
          DOUBLE_EDGE_BOTTOM_RIGHT, DOUBLE_EDGE_BOTTOM, DOUBLE_EDGE_TOP, DOUBLE_EDGE_LEFT,
          DOUBLE_EDGE_RIGHT, DOUBLE_INNER_EDGE_TOP_LEFT, DOUBLE_INNER_EDGE_TOP_RIGHT,
          DOUBLE_INNER_EDGE_BOTTOM_LEFT, DOUBLE_INNER_EDGE_BOTTOM_RIGHT, DOUBLE_EDGE_CORNER_TL_TOP,
          DOUBLE_EDGE_CORNER_TL_LEFT, DOUBLE_EDGE_CORNER_TR_TOP, DOUBLE_EDGE_CORNER_TR_RIGHT,
          DOUBLE_EDGE_CORNER_BL_BOTTOM, DOUBLE_EDGE_CORNER_BL_LEFT, DOUBLE_EDGE_CORNER_BR_BOTTOM,
          DOUBLE_EDGE_CORNER_BR_RIGHT, EDGE_TOP_LEFT, EDGE_TOP_RIGHT, EDGE_BOTTOM_LEFT,
          EDGE_BOTTOM_RIGHT, EDGE_BOTTOM, EDGE_TOP, EDGE_LEFT, EDGE_RIGHT, INNER_EDGE_TOP_LEFT,
          INNER_EDGE_TOP_RIGHT, INNER_EDGE_BOTTOM_LEFT, INNER_EDGE_BOTTOM_RIGHT, NEST_TOP_LEFT,
          NEST_TOP_RIGHT, NEST_TOP, NEST_BOTTOM_LEFT, NEST_BOTTOM_RIGHT, NEST_BOTTOM, NEST_LEFT,
          NEST_RIGHT, NEST_ENTRY_LEFT, NEST_ENTRY_RIGHT, NEST_DOOR, NEST_INTERIOR, NEST_NEAR,
          TileType_COUNT);

// One of nine points of a tile, as an offset from its centre (x right, y
// up); any other value stands for the centre.
KILN_ENUM(ETileSubpositionType, int, TOP_LEFT = 0, TOP_RIGHT = 1, BOTTOM_LEFT = 2, BOTTOM_RIGHT = 3,
          CENTER_TOP = 4, CENTER_BOTTOM = 5, CENTER_LEFT = 6, CENTER_RIGHT = 7, CENTER = 8);

// The colour roles of the tile sheet's key colours.
KILN_ENUM(EVisualTileColorType, int, NULL_ = -1, ROAD = 0, INTERIOR = 1, TRANS_EDGE_INNER = 2,
          TRANS_EDGE_OUTER = 3, EDGE = 4, SECOND_EDGE = 5, SECOND_EDGE_TRANS = 6, NEST_DOOR = 7,
          EXTERIOR = 8, VisualTileColorType_COUNT = 9);

// FALSE is a C macro on some platforms' headers; the enum is scoped, so the
// constant is written as the others are and reached as
// ECanMoveToDirectionInTunnel::FALSE_.
KILN_ENUM(ECanMoveToDirectionInTunnel, int, FALSE_ = 0, TowardsMap = 1, AwayFromMap = 2);

// Defined by the maze objects; the maze only carries them.
enum class EInteractiveObjectType : int;

}  // namespace nomzo
