#pragma once
// The small enumerations of Nomzo that the ghosts, the maze objects and the
// round read without needing the whole character. ETeleportState and
// EStunnedBy are shared with the ghosts and live beside them.
#include <cstdint>

#include "game/round_model/model/ghost_types.h"
#include "kiln/services/enum.h"

namespace nomzo {

// The trigger last sent to the Voltrik overlay's animator.
KILN_ENUM(ENomzoVoltrikAnim, std::int32_t, NONE = 0, WARN = 1, IDLE = 2);

}  // namespace nomzo
