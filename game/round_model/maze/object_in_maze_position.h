#pragma once
// Placements in a maze: a tile given by row and column (row 0 at the top),
// optionally one of the tile's nine points, and the start records of Nomzo
// and the ghosts that the maze asset holds.
#include <cstdint>
#include <string>

#include "game/core/base/direction_vector2.h"
#include "game/round_model/maze/stage_maze_types.h"
#include "kiln/data/record.h"

namespace nomzo {

// Defined by the ghosts; a maze only names which ghost an entry is for.
enum class EGhostID : int;

struct ObjectInMazePosition {
    std::string Name;  // editor label
    std::int32_t m_nRowPosition = 0;
    std::int32_t m_nColumnPosition = 0;
};
KILN_RECORD(ObjectInMazePosition, Name, m_nRowPosition, m_nColumnPosition)

struct ObjectInMazePositionWithSubposition : ObjectInMazePosition {
    ETileSubpositionType m_eTileSubpositionType = ETileSubpositionType::CENTER;
};
KILN_RECORD_DERIVED(ObjectInMazePositionWithSubposition, ObjectInMazePosition,
                    m_eTileSubpositionType)

// Where Nomzo starts in a maze and which way it first heads.
struct NomzoData : ObjectInMazePositionWithSubposition {
    EDirectionVector2Type m_eStartDirection = EDirectionVector2Type::RIGHT;
};
KILN_RECORD_DERIVED(NomzoData, ObjectInMazePositionWithSubposition, m_eStartDirection)

// One ghost that may take part in a maze. Its inherited place is not used:
// ghost places are given relative to the nest door.
struct GhostData : ObjectInMazePositionWithSubposition {
    EDirectionVector2Type m_eStartDirection = EDirectionVector2Type::ZERO;
    EGhostID m_eGhostId = static_cast<EGhostID>(-1);
    bool m_bEnable = false;
};
KILN_RECORD_DERIVED(GhostData, ObjectInMazePositionWithSubposition, m_eStartDirection, m_eGhostId,
                    m_bEnable)

}  // namespace nomzo
