/*
 * Carries a lamp from the moment Orlena sets it down until it is gone, and a ghost into it and out
 * again. Her StepUpdate counts the cooldown and asks for the turn; late in the turn AddLamp stores
 * the new lamp's unique id in her, and she waits while that lamp stands. The lamp starts shaking
 * through StartShake, which an OrlenaGhostEffect calls at its end; from there its timer and its
 * animation ends carry it on to removal. Lamp and ghost are tied by ghost id, and ShowGhost needs
 * that tie, so LetGhostGo has to come after it.
 */
#include "game/themed/orlena.h"

#include "game/core/audio/specific_audio_manager.h"
#include "game/maze_objects/drops_scores_timers.h"
#include "game/maze_objects/interactive_manager.h"
#include "game/maze_objects/maze_tile_predicates.h"
#include "game/round_model/data/gameplay_globals_themed_data.h"
#include "game/round_model/maze/stage_maze.h"
#include "game/round_model/maze/stage_maze_data.h"
#include "game/round_model/maze/stage_maze_tile.h"
#include "game/round_model/model/round_access.h"
#include "game/round_model/model/themed_round_rules.h"
#include "game/themed/themed_tile_predicates.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(Orlena, InteractiveObject) {}
KILN_REGISTER_COMPONENT(OrlenaLamp, InteractiveObject) {}

namespace {

using enum EInteractiveObjectType;
using EOrlenaState = Orlena::EOrlenaState;
using ELampState = OrlenaLamp::EOrlenaLampState;
using GhostState = Ghost::EState;

SpecificAudioManager* Audio() {
    return SpecificAudioManager::InstanceOrNull();
}

// What the tile a lamp lands on must not hold: pellets, fruit, markers, a
// hiding place or a lamp already.
constexpr KindSet kLampTileExclusions{FRUIT,
                                      BONUS_FRUIT_PELLET,
                                      GHOST_MOVE__NO_TURN_STRAIGHT,
                                      GHOST_MOVE__NO_TURN__DOWN,
                                      GHOST_MOVE__NO_TURN__LEFT,
                                      GHOST_MOVE__NO_TURN__RIGHT,
                                      GHOST_MOVE__NO_TURN__UP,
                                      PELLET,
                                      POWER_PELLET,
                                      FAST_PELLET,
                                      FAT_PELLET,
                                      GHOST_MOVE__ON_A_SPEED_SLOW_TILE,
                                      GHOST_MOVE__ON_A_SPEED_UP_TILE,
                                      HIDING_PLACE,
                                      QUILLO_ORLENA_LAMP};

float Distance(kiln::Vec2 a, kiln::Vec2 b) {
    return (a - b).Length();
}

}  // namespace

// ---- Orlena ------------------------------------------------------------------------------

void Orlena::Init(EInteractiveObjectType kind) {
    InteractiveObject::Init(kind);
    themed::InitWalker(*this, {EGamplayZOrderType::ZORDER_QUILLO_ORLENA,
                               static_cast<int>(EOrlenaState::WALK_DOWN)});
    SetIgnoreBlockers(false);
    SetCooldown(themed::Globals().m_fQuilloOrlenaLampInitialTimer);
    // With -1 her first sideways step skips the branch for a lamp that has gone, which would
    // overwrite the initial timer just set.
    SetLampID(-1);
}

void Orlena::Reset() {
    themed::ResetWalker(*this, static_cast<int>(EOrlenaState::WALK_DOWN), initDirection);
    SetCooldown(themed::Globals().m_fQuilloOrlenaLampInitialTimer);
    SetLampID(-1);
}

void Orlena::SetAsContentToMapCell(int mapCellIdx) {
    InteractiveObject::SetAsContentToMapCell(mapCellIdx);
    themed::PlaceWalkerFirstTime(*this, mapCellIdx);
}

float Orlena::GetCurrentSpeed() {
    return themed::WalkerSpeed(themed::Globals().m_fQuilloOrlenaSpeed,
                               IsInState(EOrlenaState::TURN_RIGHT));
}

// During the turn only the direction is stored; OnAnimationEnded reads it back and picks the walk
// state from it.
void Orlena::SetDirection(DirectionVector2 direction) {
    // A way chosen during the turn must not cut it short.
    if (IsInState(EOrlenaState::TURN_RIGHT)) {
        InteractiveObject::SetDirection(direction);
        return;
    }
    themed::SetWalkDirection<EOrlenaState>(*this, direction);
}

kiln::Vec2 Orlena::GetWantedTargetToReach() {
    return themed::FollowerTarget(*this, themed::Globals().m_fQuilloOrlenaChaseRange);
}

void Orlena::SetNextAnimState(int state) {
    InteractiveObject::SetNextAnimState(state);
    if (state == static_cast<int>(EOrlenaState::TURN_RIGHT)) {
        if (SpecificAudioManager* audio = Audio()) audio->OnOrlenaLampDrop();
    }
}

void Orlena::OnAnimationEnded() {
    if (!IsInState(EOrlenaState::TURN_RIGHT)) return;
    // Without a direction there is no walk state to return to.
    if (crtDirection() == DirectionVector2::zero) {
        SetNextAnimState(static_cast<int>(EOrlenaState::WALK_DOWN));
    } else {
        themed::SetWalkDirection<EOrlenaState>(*this, crtDirection());
    }
}

// While her lamp stands this returns early, which freezes the cooldown and keeps the rest of the
// turn from setting a second lamp. Otherwise the cooldown runs, but only in the sideways walk
// states.
void Orlena::StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) {
    InteractiveObject::StepUpdate(fStepDeltaTime, fRealStepDeltaTime);
    const InteractiveManager* manager = round_access::Objects();
    if (manager && manager->ExistActiveObject(QUILLO_ORLENA_LAMP, lampID())) return;

    if (IsInState(EOrlenaState::WALK_LEFT) || IsInState(EOrlenaState::WALK_RIGHT)) {
        // An id still set with no such lamp active marks the first sideways step after the lamp
        // went. If she is walking up or down at that moment, the cooldown waits for her next
        // sideways step.
        if (lampID() != -1) {
            // Her lamp has gone: the cooldown starts now.
            SetCooldown(themed::Globals().m_fQuilloOrlenaLampCooldown);
            SetLampID(-1);
        }
        // Not clamped at zero: from 0.0 a step of 1/60 s gives about -0.017, and she stays ready
        // until a fitting tile comes.
        SetCooldown(cooldown() - fRealStepDeltaTime);
        if (cooldown() <= 0.0f && IsSpawnTile() &&
            Distance(position(), themed::TileCentre(crtTileId(), position())) < 0.01f) {
            SetNextAnimState(static_cast<int>(EOrlenaState::TURN_RIGHT));
        }
    }

    if (IsInState(EOrlenaState::TURN_RIGHT) && themed::ProgressReached(*this, 0.8f)) AddLamp();
}

// lampID changes only when a lamp was really made, so a failed try doesn't leave her waiting for
// one that doesn't exist.
void Orlena::AddLamp() {
    InteractiveManager* manager = round_access::Objects();
    const int tile = tile_predicates::NeighbourOf(crtTileId(), 0, 1);
    if (!manager || tile < 0) return;
    if (InteractiveObject* lamp = manager->AddInteractiveObject(QUILLO_ORLENA_LAMP, tile)) {
        SetLampID(lamp->uniqueID());
    }
}

// With Orlena in column 10 the lamp goes to column 11, and columns 8, 9, 11, 12 and 13 must be
// walkable. Columns 9 and 13 are the lamp's two sides, where DrawInGhost looks for a ghost, and 13
// is also where ShowGhost puts it out.
bool Orlena::IsSpawnTile() const {
    const int tile = crtTileId();
    const StageMazeData* maze = round_access::MazeData();
    if (tile < 0 || !maze || !maze->IsValidTileIdx(tile)) return false;
    if (IsNearNest(tile, 7)) return false;
    int row = -1;
    int column = -1;
    maze->GetTileRowColumn(tile, row, column);
    // Keeps her off the outermost rows and columns, so the lamp's column exists: in a maze 16 wide
    // she may stand in columns 1 to 14.
    if (row < 1 || row > maze->m_nHeight - 2 || column < 1 || column > maze->m_nWidth - 2) {
        return false;
    }
    const int lampTile = tile_predicates::NeighbourOf(tile, 0, 1);
    if (tile_predicates::HoldsNowAny(lampTile, kLampTileExclusions)) return false;
    for (const int addColumn : {1, 2, 3, -1, -2}) {
        if (!tile_predicates::IsWalkable(tile_predicates::NeighbourOf(tile, 0, addColumn))) {
            return false;
        }
    }
    return true;
}

// ---- OrlenaLamp ----------------------------------------------------------------------------

Ghost* OrlenaLamp::linkedGhost() {
    if (static_cast<int>(linkedGhostID()) < 0) {
        pGhost = nullptr;
        return nullptr;
    }
    if (!pGhost) pGhost = themed::GhostByGhostId(linkedGhostID());
    return pGhost.Get();
}

void OrlenaLamp::Init(EInteractiveObjectType kind) {
    InteractiveObject::Init(kind);
    SetNeedUpdate(true);
    m_eNormalLayer = static_cast<int>(EGamplayZOrderType::ZORDER_QUILLO_ORLENA_LAMP);
    m_eBackLayer = static_cast<int>(EGamplayZOrderType::ZORDER_QUILLO_ORLENA_LAMP);
    themed::ApplyStateNow(*this, static_cast<int>(ELampState::LAMP_IDLE_RIGHT));
    SetLinkedGhostID(EGhostID::NULL_);
    SetShakeTimer(0.0f);
    pGhost = nullptr;
}

void OrlenaLamp::SetNextAnimState(int state) {
    InteractiveObject::SetNextAnimState(state);
    if (state == static_cast<int>(ELampState::GHOST_COMES_OUT_RIGHT)) {
        if (SpecificAudioManager* audio = Audio()) audio->OnOrlenaGhostEscapesLamp();
    }
}

// Only cuts the tie; it doesn't show or move the ghost. Afterwards the lamp can draw in another
// ghost only if it is still idle.
void OrlenaLamp::LetGhostGo() {
    SetLinkedGhostID(EGhostID::NULL_);
    pGhost = nullptr;
}

void OrlenaLamp::StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) {
    InteractiveObject::StepUpdate(fStepDeltaTime, fRealStepDeltaTime);
    // A ghost that died inside (eaten or killed by another hazard) is no
    // longer the lamp's to let out.
    if (Ghost* ghost = linkedGhost(); ghost && !themed::IsGhostAlive(*ghost)) LetGhostGo();

    // An idle lamp that holds a ghost waits for StartShake. The check for a dead ghost comes
    // first, so a lamp emptied by it can look for another in the same step.
    if (IsInState(ELampState::LAMP_IDLE_RIGHT) && !linkedGhost()) DrawInGhost();

    if (IsInState(ELampState::LAMP_LOOP)) {
        // A shake of 2 seconds at 1/60 s a step takes about 120 steps to run out, and the next
        // step asks for the coming-out animation. The count goes on even if the ghost has died
        // inside.
        if (shakeTimer() <= 0.0f) {
            SetNextAnimState(static_cast<int>(ELampState::GHOST_COMES_OUT_RIGHT));
        } else {
            SetShakeTimer(shakeTimer() - fRealStepDeltaTime);
        }
    }
}

// A lamp in column 7 takes a ghost from column 5 or 9 of its own row. The ghost must be NORMAL,
// free for this lamp's id and within 0.1 of its tile centre.
void OrlenaLamp::DrawInGhost() {
    const StageMazeData* maze = round_access::MazeData();
    if (!maze || parentMapCellId() < 0) return;
    const int leftSide = tile_predicates::NeighbourOf(parentMapCellId(), 0, -2);
    const int rightSide = tile_predicates::NeighbourOf(parentMapCellId(), 0, 2);
    Ghost* ghost = themed::FirstGhost([&](Ghost& g) {
        if (g.crtState() != GhostState::NORMAL || !themed::IsGhostFreeFor(g, uniqueID())) {
            return false;
        }
        const int cell = g.crtCellId();
        // A side beyond the maze can be negative too, so without the first test a ghost on no tile
        // could match it.
        if (cell < 0 || (cell != leftSide && cell != rightSide)) return false;
        return Distance(g.GetPosition(), themed::TileCentre(cell, g.GetPosition())) < 0.1f;
    });
    if (!ghost) return;
    // Read before SetPosition below puts the ghost on the lamp, after which its cell could no
    // longer tell the side.
    const bool lampIsRight = ghost->crtCellId() == leftSide;
    SetLinkedGhostID(ghost->ghostId());
    pGhost = ghost;
    themed::ClaimGhost(*ghost, uniqueID());
    ghost->SetFrightenedInOrlenaLamp(lampIsRight, uniqueID());
    ghost->SetPosition(position());
    if (SpecificAudioManager* audio = Audio()) audio->OnOrlenaLampEatsGhost();
}

void OrlenaLamp::StartShake() {
    Ghost* ghost = linkedGhost();
    if (!ghost) return;
    ghost->Show(false);
    SetNextAnimState(static_cast<int>(ELampState::LAMP_LOOP));
    SetShakeTimer(themed::Globals().m_fQuilloOrlenaLampShakeDuration);
}

// A dead ghost keeps its state and place. The tie to the lamp stays, so callers follow up with
// LetGhostGo.
void OrlenaLamp::ShowGhost(bool bKill) {
    Ghost* ghost = linkedGhost();
    if (!ghost || !themed::IsGhostAlive(*ghost)) return;
    ghost->SetAttackedBySpellID(-1);
    ghost->Show(true);

    // Out on the right whichever side it came from.
    const int exitTile = tile_predicates::NeighbourOf(parentMapCellId(), 0, 2);
    const kiln::Vec2 at =
        themed::TileCentre(exitTile >= 0 ? exitTile : parentMapCellId(), position());
    ghost->SetPosition(at);

    const DirectionVector2 current = ghost->crtDirection();
    DirectionVector2 direction = current == DirectionVector2::zero ? DirectionVector2::up : current;
    kiln::Vec2 target = at;
    bool found = false;
    // Tries the four ways clockwise, starting with the ghost's own, or up if it has none. The
    // target is set back before each try because CanMoveToDirection may write to it.
    for (int i = 0; i < 4 && !found; ++i) {
        target = at;
        found = ghost->CanMoveToDirection(direction, target, true);
        if (!found) direction = DirectionVector2::GetNextDirection_Clockwise(direction);
    }
    if (!found) {
        // Shut in on all sides: it keeps its way and stays on its tile,
        // choosing again from there, instead of heading into a wall.
        direction = current;
        target = at;
    }
    ghost->SetDirection(direction);
    ghost->SetTargetPoint(target);

    if (bKill) {
        ghost->KillMe(true);
    } else {
        ghost->SetFrightenedOrlena();
    }
}

void OrlenaLamp::OnAnimationEnded() {
    if (IsInState(ELampState::GHOST_COMES_OUT_RIGHT)) {
        SetNextAnimState(static_cast<int>(ELampState::LAMP_DISAPPEAR_RIGHT));
        if (linkedGhost()) ShowGhost(false);
        LetGhostGo();
    } else if (IsInState(ELampState::LAMP_DISAPPEAR_RIGHT)) {
        if (StageMazeTile* tile = round_access::Tile(parentMapCellId())) tile->RemoveContent(this);
        SetMarkedToDestroy(true);
    }
}

// The order matters: the sound is chosen while linkedGhost still tells a full lamp from an empty
// one, ShowGhost needs the same link to kill the ghost, and only then is it cut.
bool OrlenaLamp::OnCollidedWithNomzo() {
    InteractiveObject::OnCollidedWithNomzo();
    if (ThemedRoundRules* level = themed::Rules()) level->OnOrlenaLampEaten(parentMapCellId());
    if (SpecificAudioManager* audio = Audio()) {
        if (linkedGhost()) {
            audio->OnOrlenaLampWithGhostEaten();
        } else {
            audio->OnFruitEaten(QUILLO_ORLENA_LAMP);
        }
    }
    ShowGhost(true);
    LetGhostGo();
    if (StageMazeTile* tile = round_access::Tile(parentMapCellId())) tile->RemoveContent(this);
    SetMarkedToDestroy(true);
    const int points = themed::Globals().m_nQuilloOrlenaLampPoints;
    if (ThemedRoundRules* level = themed::Rules()) level->AddScore(points);
    const kiln::Vec2 at = position();
    InteractiveScore::AddInteractiveScore(INTERACTIVE_SCORE_FRUIT, points, at.x, at.y);
    return true;
}

// ---- OrlenaGhostEffect ---------------------------------------------------------------------

namespace themed {

KILN_REGISTER_COMPONENT(OrlenaGhostEffect, InteractiveObject) {}

void OrlenaGhostEffect::Init(EInteractiveObjectType kind) {
    InteractiveObject::Init(kind);
    SetNeedUpdate(true);
    m_eNormalLayer = static_cast<int>(EGamplayZOrderType::ZORDER_QUILLO_ORLENA_GHOST_EFFECT);
    m_eBackLayer = static_cast<int>(EGamplayZOrderType::ZORDER_QUILLO_ORLENA_GHOST_EFFECT);
    ApplyStateNow(*this, static_cast<int>(EOrlenaGhostEffectState::IDLE));
}

// Finds the lamp by unique id at the end instead of holding a pointer, since Nomzo may have eaten
// it meanwhile. A missing object gives null, and nothing shakes.
void OrlenaGhostEffect::OnAnimationEnded() {
    // Without this test each end of the idle animation would call StartShake again and refill the
    // shake timer.
    if (crtAnimState() == static_cast<int>(EOrlenaGhostEffectState::IDLE)) return;
    SetNextAnimState(static_cast<int>(EOrlenaGhostEffectState::IDLE));
    const InteractiveManager* manager = round_access::Objects();
    InteractiveObject* object = manager ? manager->FindObjectByUniqueID(nLampId()) : nullptr;
    if (auto* lamp = dynamic_cast<OrlenaLamp*>(object)) lamp->StartShake();
}

}  // namespace themed
}  // namespace nomzo
