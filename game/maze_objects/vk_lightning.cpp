/*
 * Lays a stretched sprite between the centre of the character's tile and that of an end tile,
 * again at each step, and kills the target ghost once the animator's time reaches a tuned mark.
 * The ghost id and the end tile live in the object's RMS data, and an id of NULL_ means there is
 * nobody left to kill. Init comes first, since it measures the width that the scale divides by;
 * SetProps then names the ghost and places the bolt at once. The static functions need no bolt:
 * they read the present variation and pick the tuning values.
 */
#include "game/maze_objects/vk_lightning.h"

#include <algorithm>
#include <cmath>

#include "game/actors/ghosts/ghost.h"
#include "game/actors/ghosts/ghosts_manager.h"
#include "game/actors/nomzo/nomzo.h"
#include "game/actors/nomzo/nomzo_round.h"
#include "game/round_model/data/gameplay_data_manager.h"
#include "game/round_model/data/gameplay_globals_data.h"
#include "game/round_model/maze/stage_maze.h"
#include "game/round_model/model/round_access.h"
#include "game/round_model/model/round_static_rms_data.h"
#include "kiln/anim/animator.h"
#include "kiln/render/sprite_renderer.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(VK_Lightning, InteractiveObject) {
    KILN_FIELD(m_arrSpellSpriteRenderers);
    KILN_FIELD(m_pAnimator);
}

namespace {

// With no gameplay data this gives NULL_, so both yes/no rules below answer false and the three
// tuning getters fall to the demo values.
EInteractiveObjectType PresentVariation() {
    const GameplayDataManager* data = round_access::Data();
    return data ? data->GetPresentVariation() : EInteractiveObjectType::NULL_;
}

bool IsNormalVariation() {
    return PresentVariation() == EInteractiveObjectType::VOLTRIK_CAN;
}

}  // namespace

bool VK_Lightning::IsVoltrikMaze() {
    const EInteractiveObjectType v = PresentVariation();
    return v == EInteractiveObjectType::VOLTRIK_CAN ||
           v == EInteractiveObjectType::VOLTRIK_CAN_FAKE_FOR_DEMO;
}

// The normal variation has no limit here. The demo one allows a can only while the round record
// counts no powerup used: at 0 this is true, at 1 false.
bool VK_Lightning::CanAddVoltrikCan() {
    const EInteractiveObjectType v = PresentVariation();
    if (v == EInteractiveObjectType::VOLTRIK_CAN) return true;
    if (v == EInteractiveObjectType::VOLTRIK_CAN_FAKE_FOR_DEMO) {
        return round_access::RoundRecord().nNumberOfVoltrikPowerupsUsed <= 0;
    }
    return false;
}

// Every variation other than VOLTRIK_CAN gets the demo number, not just the demo can; the two
// durations below follow the same rule.
int VK_Lightning::GetVoltrikCanSpawnPelletsCount() {
    const GameplayGlobalsData& g = NomzoRound::Globals();
    return IsNormalVariation() ? g.m_nVoltrikCanSpawnPelletsCount
                               : g.m_nDemoVoltrikCanSpawnPelletsCount;
}

float VK_Lightning::GetVoltrikCanDuration() {
    const GameplayGlobalsData& g = NomzoRound::Globals();
    return IsNormalVariation() ? g.m_fVoltrikCanDuration : g.m_fDemoVoltrikCanDuration;
}

float VK_Lightning::GetVoltrikEffectDuration() {
    const GameplayGlobalsData& g = NomzoRound::Globals();
    return IsNormalVariation() ? g.m_fVoltrikEffectDuration : g.m_fDemoVoltrikEffectDuration;
}

EGhostID VK_Lightning::ghostId() const {
    return m_pInteractiveObjectRMSData.m_eCollidedWithGhost;
}

void VK_Lightning::SetGhostId(EGhostID id) {
    m_pInteractiveObjectRMSData.m_eCollidedWithGhost = id;
}

int VK_Lightning::tileEndIdx() const {
    return m_pInteractiveObjectRMSData.m_nTileEndIdx;
}

void VK_Lightning::SetTileEndIdx(int tile) {
    m_pInteractiveObjectRMSData.m_nTileEndIdx = tile;
}

void VK_Lightning::Init(EInteractiveObjectType eInteractiveObjectType) {
    InteractiveObject::Init(eInteractiveObjectType);
    for (const auto& handle : m_arrSpellSpriteRenderers) {
        kiln::SpriteRenderer* renderer = handle.Get();
        if (!renderer) continue;
        renderer->sortingOrder = GameplayDataManager::GetDrawOrder(
            EGamplayZOrderType::ZORDER_NOMZO_VOLTRIK_LIGHTNING, 0);
        // If no renderer resolves, this stays 0 and CheckPos divides by 1 instead.
        maxWidth = std::max(maxWidth, renderer->bounds().width);
    }
    SetNeedUpdate(true);
    SetIsMoving(false);
}

// For a ghost that is already dead or cannot be found, CheckPos clears the id again at once and
// the end tile keeps its earlier value.
void VK_Lightning::SetProps(EGhostID ghostID) {
    SetGhostId(ghostID);
    CheckPos();
}

void VK_Lightning::CheckPos() {
    if (ghostId() != EGhostID::NULL_) {
        const GhostsManager* ghosts = NomzoRound::Ghosts();
        const Ghost* ghost = ghosts ? ghosts->GetGhostById(ghostId()) : nullptr;
        if (!ghost || ghost->crtState() == Ghost::EState::DEAD) {
            // The ghost went before the kill: the bolt plays out to where it
            // last stood.
            SetGhostId(EGhostID::NULL_);
        } else {
            // Stored at each call while the ghost lives, so the last tile is still there once the
            // id is dropped.
            SetTileEndIdx(ghost->crtCellId());
        }
    }
    const StageMaze* maze = NomzoRound::Maze();
    const Nomzo* nomzo = NomzoRound::Character();
    // The ghost id and end tile are already up to date here; only the transform keeps its last
    // values.
    if (!maze || !nomzo) return;
    const kiln::Vec2 here = position();
    const kiln::Vec2 start = maze->GetAnyCellCenterPos(nomzo->crtCellId(), here);
    const kiln::Vec2 end = maze->GetAnyCellCenterPos(tileEndIdx(), here);
    const kiln::Vec2 d = end - start;
    const float width = maxWidth > 0.0f ? maxWidth : 1.0f;
    // Tile centres 6 units apart and a widest sprite of 2 give a scale of 3. The object sits at
    // the start, not halfway, so the artwork has to extend from its origin along +x to span the
    // gap.
    transform().SetLocalScale(kiln::Vec3{d.Length() / width, 1.0f, 1.0f});
    transform().SetPosition({start.x, start.y, 0.0f});
    // The factor turns radians into degrees: an offset of (0, 3) gives 90.
    transform().SetRotation(std::atan2(d.y, d.x) * 57.29578f);
}

void VK_Lightning::StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) {
    InteractiveObject::StepUpdate(fStepDeltaTime, fRealStepDeltaTime);
    if (markedToDestroy()) return;
    CheckPos();
    kiln::Animator* animator = m_pAnimator.Get();
    if (!animator) return;
    const float t = animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
    // The kill is tested before the end of the animation, so one long step that passes both marks
    // still kills. Clearing the id afterwards makes the kill happen once and leaves the bolt's far
    // end on its last tile.
    if (t >= NomzoRound::Globals().m_fVoltrikLightningGhostKillTiming &&
        ghostId() != EGhostID::NULL_) {
        if (GhostsManager* ghosts = NomzoRound::Ghosts()) {
            if (Ghost* ghost = ghosts->GetGhostById(ghostId())) {
                ghost->SetFrightenedKilledByLightning();
                ghost->KillMe(false);
            }
        }
        SetGhostId(EGhostID::NULL_);
    }
    if (t >= 1.0f) SetMarkedToDestroy(true);
}

}  // namespace nomzo
