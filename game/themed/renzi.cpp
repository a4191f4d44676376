/*
 * Runs a walker that pays for fireworks out of a timer, and the firework itself, which goes from
 * fuse to blast to removal. The walker's step hands the object manager a type and a tile and keeps
 * no pointer to the result, so from then on the firework lives by its own timer and animation
 * state. Both timers count real step time. The blast reads the ghosts' cells afresh on each step
 * of its window, and the end of the explosion animation marks the firework for removal.
 */
#include "game/themed/renzi.h"

#include <cmath>

#include "game/actors/ghosts/ghost.h"
#include "game/core/audio/specific_audio_manager.h"
#include "game/maze_objects/interactive_manager.h"
#include "game/round_model/data/gameplay_globals_themed_data.h"
#include "game/round_model/maze/stage_maze_data.h"
#include "game/round_model/model/round_access.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(Renzi, InteractiveObject) {}
KILN_REGISTER_COMPONENT(RenziFirework, InteractiveObject) {}

namespace {

using ERenziState = Renzi::ERenziState;
using EFireworkState = RenziFirework::ERenziFireworkState;

}  // namespace

// ---- Renzi ----------------------------------------------------------------------------------

void Renzi::Init(EInteractiveObjectType kind) {
    InteractiveObject::Init(kind);
    themed::InitWalker(
        *this, {EGamplayZOrderType::ZORDER_QUILLO_RENZI, static_cast<int>(ERenziState::WALK_DOWN)});
    SetFireworkTimer(0.0f);
}

void Renzi::Reset() {
    themed::ResetWalker(*this, static_cast<int>(ERenziState::WALK_DOWN), initDirection);
    SetFireworkTimer(0.0f);
}

void Renzi::SetAsContentToMapCell(int mapCellIdx) {
    InteractiveObject::SetAsContentToMapCell(mapCellIdx);
    themed::PlaceWalkerFirstTime(*this, mapCellIdx);
}

float Renzi::GetCurrentSpeed() {
    // The flag is the condition for standing still, which Quizzet fills with his reading. Renzi
    // has only walk states, so it is constant here.
    return themed::WalkerSpeed(themed::Globals().m_fQuilloRenziMovementSpeed, false);
}

kiln::Vec2 Renzi::GetWantedTargetToReach() {
    return themed::FollowerTarget(*this, themed::Globals().m_fQuilloRenziChaseRange);
}

void Renzi::StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) {
    InteractiveObject::StepUpdate(fStepDeltaTime, fRealStepDeltaTime);
    // Counted before the tile check, so time spent at tile -1 is still collected and paid out
    // later, one firework a step at most.
    SetFireworkTimer(fireworkTimer() + fRealStepDeltaTime);
    if (crtTileId() == -1) return;
    // A cooldown of 0 or less would drop a firework on every step (and pay
    // nothing off the timer): bad tuning switches the fireworks off.
    const float cooldown = themed::Globals().m_fQuilloRenziFireworkCooldown;
    if (cooldown <= 0.0f || fireworkTimer() < cooldown) return;
    // Subtracting keeps the overshoot: with a cooldown of 1 and steps of 0.4, the third step
    // reaches 1.2 and carries 0.2 over. Paid before the manager is asked, so a refused firework
    // costs a cooldown too.
    SetFireworkTimer(fireworkTimer() - cooldown);
    // The manager refuses a second firework on a tile that holds one; the
    // fuse is heard all the same.
    if (InteractiveManager* manager = round_access::Objects()) {
        manager->AddInteractiveObject(EInteractiveObjectType::QUILLO_RENZI_FIREWORK, crtTileId());
    }
    if (SpecificAudioManager* audio = SpecificAudioManager::InstanceOrNull()) {
        audio->OnRenziFireworks();
    }
}

// ---- RenziFirework ----------------------------------------------------------------------------

void RenziFirework::Init(EInteractiveObjectType kind) {
    InteractiveObject::Init(kind);
    SetNeedUpdate(true);
    m_eNormalLayer = static_cast<int>(EGamplayZOrderType::ZORDER_QUILLO_RENZI_FIREWORK);
    m_eBackLayer = m_eNormalLayer;
    themed::ApplyStateNow(*this, static_cast<int>(EFireworkState::FIREWORK_DROP_LOOP));
    SetExplosionTimer(0.0f);
}

void RenziFirework::Reset() {
    themed::ApplyStateNow(*this, static_cast<int>(EFireworkState::FIREWORK_DROP_LOOP));
    SetExplosionTimer(0.0f);
}

void RenziFirework::StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) {
    InteractiveObject::StepUpdate(fStepDeltaTime, fRealStepDeltaTime);
    const GameplayGlobalsThemedData& g = themed::Globals();
    if (IsInState(EFireworkState::FIREWORK_DROP_LOOP)) {
        SetExplosionTimer(explosionTimer() + fRealStepDeltaTime);
        if (explosionTimer() >= g.m_fQuilloRenziFireworkExplosionTimer) {
            // Only a request: until the explosion is the current state, the branch above keeps
            // running, the timer keeps growing and the request is repeated.
            SetNextAnimState(static_cast<int>(EFireworkState::FIREWORKS_EXPLOSION));
        }
        return;
    }
    // A firework marked by OnAnimationEnded is still in the explosion state, so the mark has to be
    // tested as well to keep it from killing again.
    if (!IsInState(EFireworkState::FIREWORKS_EXPLOSION) || markedToDestroy()) return;
    // Every step of the window kills, so a ghost walking into reach during
    // the blast dies too.
    const float p = GetCurrentAnimProgressNormalized();
    // The start is inside the window and the end outside it.
    if (p >= g.m_fQuilloRenziExplosionTimingStart && p < g.m_fQuilloRenziExplosionTimingEnd) {
        Explode();
    }
}

void RenziFirework::OnAnimationEnded() {
    InteractiveObject::OnAnimationEnded();
    // The state test keeps an animation end reported during the fuse from removing a firework that
    // has not exploded.
    if (IsInState(EFireworkState::FIREWORKS_EXPLOSION)) SetMarkedToDestroy(true);
}

void RenziFirework::Explode() {
    const StageMazeData* maze = round_access::MazeData();
    if (!maze || crtTileId() < 0) return;
    int rowF = 0;
    int colF = 0;
    maze->GetTileRowColumn(crtTileId(), rowF, colF);
    const float radius = themed::Globals().m_fQuilloRenziFireworkRadius;
    for (Ghost* ghost : themed::Ghosts()) {
        // Ghosts killed earlier in the window are passed over here, which lets Explode run on
        // every step without killing them twice.
        if (!themed::IsGhostAlive(*ghost) || ghost->IsInNest()) continue;
        // A ghost in a tunnel has no tile to measure from: out of reach.
        if (ghost->crtCellId() < 0) continue;
        int rowG = 0;
        int colG = 0;
        maze->GetTileRowColumn(ghost->crtCellId(), rowG, colG);
        const float dr = static_cast<float>(rowG - rowF);
        const float dc = static_cast<float>(colG - colF);
        // Straight-line distance between tiles, with walls ignored and the radius itself in reach.
        // For radius 2, two rows off is 2 and dies; one row and two columns off is about 2.24 and
        // lives.
        if (std::sqrt(dr * dr + dc * dc) > radius) continue;
        ghost->SetFrightenedKilledByRenzi();
        ghost->KillMe(false);
    }
}

}  // namespace nomzo
