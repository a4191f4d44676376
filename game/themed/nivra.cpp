/*
 * Walks Nivra after Nomzo and runs her ice blast, and steps the ice picture shown on a frozen
 * ghost. OnPelletEaten only requests the blast as the next state; once it is current, StepUpdate
 * watches the animation's progress, freezes ghosts inside a window and then switches to the
 * recovery, whose end sets her walking again. The list of frozen ghosts lives for one window and
 * keeps a ghost from being frozen twice by the same blast.
 */
#include "game/themed/nivra.h"

#include <algorithm>

#include "game/actors/ghosts/ghost.h"
#include "game/core/audio/specific_audio_manager.h"
#include "game/round_model/data/gameplay_globals_themed_data.h"
#include "game/round_model/maze/stage_maze_data.h"
#include "game/round_model/model/round_access.h"
#include "game/round_model/model/themed_round_rules.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(Nivra, InteractiveObject) {}

namespace {

using ENivraState = Nivra::ENivraState;

SpecificAudioManager* Audio() {
    return SpecificAudioManager::InstanceOrNull();
}

// Row and column by truncating division, so a tunnel (-1) is row 0,
// column -1.
struct RowColumn {
    int row = 0;
    int column = 0;
};

// In a maze 17 tiles wide, tile 25 is row 1, column 8. The width must not be 0; FreezeGhosts
// checks it first.
RowColumn RowColumnOf(int tile, int width) {
    return {tile / width, tile % width};
}

}  // namespace

void Nivra::Init(EInteractiveObjectType kind) {
    InteractiveObject::Init(kind);
    themed::InitWalker(
        *this, {EGamplayZOrderType::ZORDER_QUILLO_NIVRA, static_cast<int>(ENivraState::WALK_DOWN)});
    m_arrFrozenGhostsIDs.clear();
}

void Nivra::Reset() {
    themed::ResetWalker(*this, static_cast<int>(ENivraState::WALK_DOWN), initDirection);
    // A reset can come in mid-window, before StepUpdate has emptied the list; ids left over would
    // spare those ghosts in the next blast.
    m_arrFrozenGhostsIDs.clear();
}

kiln::Vec2 Nivra::GetWantedTargetToReach() {
    return themed::FollowerTarget(*this, themed::Globals().m_fQuilloNivraChaseRange);
}

float Nivra::GetCurrentSpeed() {
    // IsBlasting covers the recovery too, so she stands still until the whole animation is over.
    return themed::WalkerSpeed(themed::Globals().m_fQuilloNivraSpeed, IsBlasting());
}

// The pending state counts as well as the current one: between OnPelletEaten's request and the
// step that carries it out, a turn would overwrite the request with a walk state and the blast
// would be lost.
void Nivra::SetDirection(DirectionVector2 direction) {
    // Standing still in a blast she is always on her target point, and the
    // walker asks her for a direction on every step: the direction is kept,
    // but the walk state waits for the blast's end, else it would cut the
    // blast off on its first step.
    if (IsBlasting() || nextAnimState() == static_cast<int>(ENivraState::ICE_BLAST)) {
        InteractiveObject::SetDirection(direction);
        return;
    }
    themed::SetWalkDirection<ENivraState>(*this, direction);
}

void Nivra::SetAsContentToMapCell(int mapCellIdx) {
    InteractiveObject::SetAsContentToMapCell(mapCellIdx);
    themed::PlaceWalkerFirstTime(*this, mapCellIdx);
}

std::string Nivra::GetStateName(int state) {
    // The recovery is the rest of the blast animation.
    if (state == static_cast<int>(ENivraState::ICE_BLAST_RECOVER)) {
        state = static_cast<int>(ENivraState::ICE_BLAST);
    }
    return themed::StateKey<ENivraState>(state);
}

void Nivra::On_AnimStateChanged(int newAnimState) {
    InteractiveObject::On_AnimStateChanged(newAnimState);
    if (newAnimState == static_cast<int>(ENivraState::ICE_BLAST)) {
        // Tied to the state change and not to the request, so the sound starts with the blast.
        if (SpecificAudioManager* audio = Audio()) audio->OnNivraBlast();
    }
}

void Nivra::OnPelletEaten() {
    // The cooldown is a modulo operand: 0 or less (bad tuning) switches the
    // blasts off instead of dividing by zero.
    const int cooldown = themed::Globals().m_nQuilloNivraExplosionCooldown;
    if (cooldown <= 0) return;
    const ThemedRoundRules* level = themed::Rules();
    // The count is read here, so the caller must have raised it already. With a cooldown of 10,
    // counts 10, 20 and 30 pass.
    if (!level || level->crtNumOfPelletsEaten() % cooldown != 0) return;
    // Only a blast still in its first state blocks a new one; during the recovery a new blast may
    // start.
    if (IsInState(ENivraState::ICE_BLAST)) return;
    SetNextAnimState(static_cast<int>(ENivraState::ICE_BLAST));
}

void Nivra::StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) {
    InteractiveObject::StepUpdate(fStepDeltaTime, fRealStepDeltaTime);
    if (!IsInState(ENivraState::ICE_BLAST)) return;
    const GameplayGlobalsThemedData& g = themed::Globals();
    // Freezing comes before the test for the window's end, so a long step that jumps from before
    // the start to past the end still freezes once.
    if (themed::ProgressReached(*this, g.m_fQuilloNivraFreezeTimingStart)) FreezeGhosts();
    if (!themed::ProgressReached(*this, g.m_fQuilloNivraFreezeTimingEnd)) return;
    m_arrFrozenGhostsIDs.clear();
    // No state change handler: the blast animation runs on as the recovery.
    SetCrtAnimState(static_cast<int>(ENivraState::ICE_BLAST_RECOVER));
    // The pending state is written along with the current one, so that the record no longer asks
    // for ICE_BLAST.
    record().m_eNextAnimState = static_cast<int>(ENivraState::ICE_BLAST_RECOVER);
    // OnAnimationEnded ignores ICE_BLAST, so an end reached in this same step has to be handled
    // again now that the state is the recovery.
    if (GetCurrentAnimProgressNormalized() >= 1.0f) OnAnimationEnded();
}

void Nivra::FreezeGhosts() {
    const StageMazeData* maze = round_access::MazeData();
    if (!maze || maze->m_nWidth <= 0) return;
    const int radius = themed::Globals().m_nQuilloNivraExplosionRadius;
    const RowColumn own = RowColumnOf(crtTileId(), maze->m_nWidth);
    for (Ghost* ghost : themed::Ghosts()) {
        if (!themed::IsGhostAlive(*ghost) || ghost->IsInNest()) continue;
        if (std::find(m_arrFrozenGhostsIDs.begin(), m_arrFrozenGhostsIDs.end(), ghost->ghostId()) !=
            m_arrFrozenGhostsIDs.end()) {
            continue;
        }
        const RowColumn at = RowColumnOf(ghost->crtCellId(), maze->m_nWidth);
        const int dr = at.row - own.row;
        const int dc = at.column - own.column;
        // A circle measured in tiles: with radius 3, an offset of 2 and 2 gives 8 <= 9 and
        // freezes, while 3 and 1 gives 10 and does not.
        if (dr * dr + dc * dc > radius * radius) continue;
        ghost->SetFrightenedByNivra();
        // Remembered because StepUpdate calls this on each step of the window, and a second freeze
        // would restart the ghost's freeze time.
        m_arrFrozenGhostsIDs.push_back(ghost->ghostId());
    }
}

void Nivra::OnAnimationEnded() {
    if (IsInState(ENivraState::ICE_BLAST_RECOVER)) {
        // Takes up the direction that SetDirection went on storing during the blast.
        themed::SetWalkDirection<ENivraState>(*this, crtDirection());
    }
}

// ---- NivraFreeze ----------------------------------------------------------------------

namespace themed {

KILN_REGISTER_COMPONENT(NivraFreeze, InteractiveObject) {}

void NivraFreeze::Init(EInteractiveObjectType kind) {
    InteractiveObject::Init(kind);
    SetNeedUpdate(true);
    m_eNormalLayer = static_cast<int>(EGamplayZOrderType::ZORDER_QUILLO_NIVRA_FREEZE_FRONT);
    m_eBackLayer = static_cast<int>(EGamplayZOrderType::ZORDER_QUILLO_NIVRA_FREEZE_BACK);
    ApplyStateNow(*this, static_cast<int>(ENivraFreezeState::GHOST_FREEZE));
}

// Only the first freeze and the melt end by themselves; in the other states the picture waits for
// the ghost to change it. A melted picture is hidden, not destroyed.
void NivraFreeze::OnAnimationEnded() {
    switch (static_cast<ENivraFreezeState>(crtAnimState())) {
        case ENivraFreezeState::GHOST_FREEZE:
            SetNextAnimState(static_cast<int>(ENivraFreezeState::GHOST_FROZEN_LOOPED));
            break;
        case ENivraFreezeState::GHOST_MELT:
            ShowMe(false);
            break;
        default:
            break;
    }
}

}  // namespace themed
}  // namespace nomzo
