#include "game/maze_objects/drops_scores_timers.h"
#include "game/maze_objects/interactive_manager.h"
#include "game/maze_objects/interactive_object.h"
#include "game/maze_objects/pellets.h"
#include "game/maze_objects/tile_markers.h"
#include "kiln/data/type_registry.h"

namespace nomzo {

void RegisterMazeObjectsTypes() {
    kiln::RegisterComponents<InteractiveObject, InteractiveManager, Pellet, PowerPellet, FatPellet,
                             FastPellet, NestDoor, HidingPlace, SpeedBump, SpeedHigh,
                             TunnelHighLight, TutorialMazeHint, DropReward, InteractiveScore,
                             InteractiveTimer>();
}

}  // namespace nomzo
