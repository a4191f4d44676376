/*
 * Hands the component classes of the maze objects to the kiln type registry in one call, then puts
 * the shared tile reactions in place. A caller needs just RegisterMazeObjectsTypes to get both
 * halves.
 */
#include "game/maze_objects/dragon.h"
#include "game/maze_objects/drops_scores_timers.h"
#include "game/maze_objects/fire.h"
#include "game/maze_objects/fruit.h"
#include "game/maze_objects/hat_trigger.h"
#include "game/maze_objects/interactive_manager.h"
#include "game/maze_objects/interactive_object.h"
#include "game/maze_objects/maze_tile_contents.h"
#include "game/maze_objects/mine.h"
#include "game/maze_objects/parrot.h"
#include "game/maze_objects/pellets.h"
#include "game/maze_objects/portal.h"
#include "game/maze_objects/spell.h"
#include "game/maze_objects/tile_markers.h"
#include "game/maze_objects/vk_lightning.h"
#include "game/maze_objects/vortex.h"
#include "kiln/data/type_registry.h"

namespace nomzo {

void RegisterMazeObjectsTypes() {
    // InteractiveObject stands first in the list; Mine and Parrot, further on, name it as their
    // parent in their own registration blocks.
    kiln::RegisterComponents<InteractiveObject, InteractiveManager, Pellet, PowerPellet, FatPellet,
                             FastPellet, NestDoor, HidingPlace, SpeedBump, SpeedHigh,
                             TunnelHighLight, TutorialMazeHint, DropReward, InteractiveScore,
                             InteractiveTimer, Fruit, BonusFruitPellet, Portal, Vortex, Fire,
                             Dragon, Parrot, Spell, Mine, UnlockHatTrigger, VK_Lightning>();
    InstallMazeTileContents();
}

}  // namespace nomzo
