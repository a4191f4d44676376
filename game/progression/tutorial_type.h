#pragma once
// The tutorial entries whose shown counts the progress keeps.
#include "kiln/services/enum.h"

namespace nomzo {

KILN_ENUM(ETutorialType, int, NONE = 0, SAGA_LEVEL_1_V2_SWIPE_HINT = 301,
          SAGA_LEVEL_1_V2_LOSE_LIFE_HINT = 302, SAGA_LEVEL_1_V2_POWER_PELLET_HINT = 303,
          SAGA_LEVEL_1_V2_EAT_ALL_HINT = 304, SAGA_LEVEL_1_V2_TUNNELS_HIGHLIGHT = 306,
          SAGA_LEVEL_1_V2_HAT_REACHED = 307, SAGA_LEVEL_1_V2_EAT_FROZEN_GHOST_HINT = 308,
          SAGA_LEVEL_1_V2_START_HINT = 309,
          SAGA_GATE_LAST_LEVEL_CLEARED_AND_NOT_ENOUGH_PIZZA_HINT = 801);

}  // namespace nomzo
