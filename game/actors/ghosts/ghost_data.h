#pragma once
// The editor records about the ghosts that other data holds: the ghosts of a
// maze (GhostData, with the maze placements) and, per difficulty, the nest
// exit pellet counts and the speed-up lists (with the tuning records). The
// looks are in ghosts_data.h.
#include "game/round_model/data/difficulty_data.h"
#include "game/round_model/maze/object_in_maze_position.h"
#include "game/round_model/model/ghost_types.h"
