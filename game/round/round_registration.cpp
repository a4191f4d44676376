/*
 * Registers the component types a round is built from, group by group, and then connects the round
 * to the statistics and the checkpoint economy; it creates no game objects itself.
 */
#include "game/round/round_registration.h"

#include "game/actors/ghosts/ghost_personalities.h"
#include "game/actors/nomzo/nomzo_types_registration.h"
#include "game/core/audio/specific_audio_manager.h"
#include "game/maze_objects/interactive_manager.h"
#include "game/menus/menu_manager.h"
#include "game/round/hud/classic_checkpoints.h"
#include "game/round/hud/hud_types.h"
#include "game/round/level_manager.h"
#include "game/round/logics.h"
#include "game/round/logics_manager.h"
#include "game/round/round_stats_port.h"
#include "game/round/variations_scene.h"
#include "game/round_model/maze/stage_maze.h"

namespace nomzo {

void RegisterRoundTypes() {
    RegisterMenuTypes();
    RegisterAudioTypes();
    RegisterHudTypes();
    RegisterNomzoTypes();
    RegisterGhostTypes();
    RegisterMazeObjectsTypes();
    kiln::RegisterComponents<StageMaze, LevelManager, Logics, LogicsManager,
                             VariationsQuickStart>();
    // These last two calls install hooks instead of registering types, so the round's events have
    // somewhere to go.
    InstallGameStatsRoundPort();
    ClassicCheckpoints::InstallEconomyHook();
}

}  // namespace nomzo
