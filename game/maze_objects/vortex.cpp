/*
 * Starts a ghost's passage on contact by giving it a target tile and a duration; the ghost's own
 * state refuses a second start while a passage runs.
 */
#include "game/maze_objects/vortex.h"

#include "game/actors/ghosts/ghost.h"
#include "game/core/audio/specific_audio_manager.h"
#include "game/maze_objects/interactive_manager.h"
#include "game/round_model/data/gameplay_data_manager.h"
#include "game/round_model/model/round_access.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(Vortex, InteractiveObject) {
    KILN_FIELD(spriteRenderer);
}

void Vortex::Init(EInteractiveObjectType kind) {
    InteractiveObject::Init(kind);
    if (kiln::SpriteRenderer* renderer = spriteRenderer.Get()) {
        renderer->sortingOrder = round_access::DrawOrder(EGamplayZOrderType::ZORDER_VORTEX, 0);
    }
}

bool Vortex::OnCollidedWithGhost(Ghost& ghost) {
    if (ghost.crtState() == Ghost::EState::DEAD) return false;
    if (ghost.eUsingVortexState() != ETeleportState::NONE) return false;
    InteractiveManager* manager = round_access::Objects();
    // With no manager the ghost's current tile serves as the target, and with no gameplay data the
    // passage time is 0.
    const int target =
        manager ? manager->GetVortexTargetTileID(ghost.crtCellId()) : ghost.crtCellId();
    const GameplayDataManager* data = round_access::Data();
    ghost.SetUsingVortex(ETeleportState::ENTER, data ? data->GetGhostUsingVortexTotalTime() : 0.0f,
                         target);
    // Snaps the ghost to the vortex itself, so the passage begins there wherever within reach the
    // contact happened.
    ghost.SetPosition(position());
    if (SpecificAudioManager* audio = SpecificAudioManager::InstanceOrNull()) {
        audio->OnGhostEnterVortex();
    }
    return false;
}

}  // namespace nomzo
