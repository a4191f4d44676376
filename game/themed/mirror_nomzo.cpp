/*
 * Each step this code gives the mirror a heading and a place taken from Nomzo's. StepUpdate reads
 * Nomzo's state first: while he is dying or the round has ended only the animation changes,
 * otherwise SetDirection picks a walk or idle state and the reflected position follows. CanMove
 * refuses the base class's own walking, so nothing competes with that position. The reflection
 * needs mazeWidth and mazeHeight, which Init and LoadFromSave fill beforehand. Show and
 * InitAnimation share shown_, so a change of animation keeps a hidden mirror hidden.
 */
#include "game/themed/mirror_nomzo.h"

#include "game/actors/ghosts/ghost.h"
#include "game/actors/nomzo/nomzo.h"
#include "game/actors/nomzo/nomzo_states.h"
#include "game/maze_objects/interactive_manager.h"
#include "game/round_model/data/gameplay_globals_themed_data.h"
#include "game/round_model/maze/stage_maze.h"
#include "game/round_model/maze/stage_maze_data.h"
#include "game/round_model/model/round_access.h"
#include "kiln/render/sprite_renderer.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(MirrorNomzo, InteractiveObject) {}

namespace {

using EState = MirrorNomzo::EMirrorNomzoState;
using ENomzoState = NomzoStatesManager::EStateTypes;

// The arithmetic below relies on the enum's blocks of four in the order LEFT, RIGHT, UP, DOWN:
// closed idles 0 to 3, idles 4 to 7, walks 8 to 11. For example, FacingState(8, up) gives 10,
// WALK_UP. Reordering the enum breaks this and the modulo in StepUpdate.
constexpr int kFirstIdle = static_cast<int>(EState::IDLE_LEFT);
constexpr int kFirstWalk = static_cast<int>(EState::WALK_LEFT);
constexpr int kLastWalk = static_cast<int>(EState::WALK_DOWN);

// The state of a facing, from the block that starts with its LEFT state
// (LEFT, RIGHT, UP, DOWN in that order); none for zero.
std::optional<int> FacingState(int firstOfBlock, DirectionVector2 direction) {
    switch (DirectionVector2::GetDirectionType_FromVector2(direction)) {
        case EDirectionVector2Type::LEFT:
            return firstOfBlock;
        case EDirectionVector2Type::RIGHT:
            return firstOfBlock + 1;
        case EDirectionVector2Type::UP:
            return firstOfBlock + 2;
        case EDirectionVector2Type::DOWN:
            return firstOfBlock + 3;
        default:
            return std::nullopt;
    }
}

// The dying state's freeze time; 0 when there is none to read.
float DyingFreezeTime(const Nomzo& nomzo) {
    // The cast gives null for a missing state as well as for one of another type, and both callers
    // take the resulting 0 as "freeze over".
    const auto* dying =
        dynamic_cast<const NomzoState_Dying*>(nomzo.statesManager().GetState(ENomzoState::DYING));
    return dying ? dying->freezeTimer() : 0.0f;
}

}  // namespace

MirrorNomzo* MirrorNomzo::Current() {
    InteractiveManager* manager = round_access::Objects();
    return manager ? dynamic_cast<MirrorNomzo*>(manager->pMirrorNomzo) : nullptr;
}

void MirrorNomzo::Init(EInteractiveObjectType kind) {
    InteractiveObject::Init(kind);
    SetNeedUpdate(true);
    SetIsMoving(true);
    SetTileStartIdx(-1);
    m_eNormalLayer = static_cast<int>(EGamplayZOrderType::ZORDER_QUILLO_NOMZO);
    themed::ApplyStateNow(*this, static_cast<int>(initState));
    SetInitialDirection();
    SetMazeSize();
}

void MirrorNomzo::Reset() {
    ShowMe(true);
    SetCrtTileId(-1);
    SetTargetPoint({});
    SetCrtDirection(DirectionVector2::zero);
    record().m_previousTileId = -1;
    SetNeedUpdate(true);
    SetIsMoving(true);
    const kiln::Vec2 start = themed::TileCentre(tileStartIdx(), position());
    SetPosition(start);
    SetTargetPoint(start);
    // SetDirection reads the current tile and the old direction, so both are cleared above before
    // it runs; otherwise a leftover heading could decide the facing.
    SetInitialDirection();
    themed::ApplyStateNow(*this, static_cast<int>(initState));
    // Showing also clears ghostEaten, so a reset in the middle of a ghost's death freeze does not
    // leave the mirror hidden.
    Show(true);
}

void MirrorNomzo::LoadFromSave(const InteractiveObjectRMSData& saved) {
    InteractiveObject::LoadFromSave(saved);
    SetMazeSize();
}

void MirrorNomzo::SetAsContentToMapCell(int mapCellIdx) {
    InteractiveObject::SetAsContentToMapCell(mapCellIdx);
    themed::PlaceWalkerFirstTime(*this, mapCellIdx);
}

void MirrorNomzo::SetInitialDirection() {
    const StageMazeData* maze = round_access::MazeData();
    if (!maze) return;
    // The start heading passes through SetDirection like any other, so a wall ahead gives an idle
    // state instead of a walk.
    SetDirection(-DirectionVector2::GetDirectionVector2_FromType(maze->m_pNomzo.m_eStartDirection));
}

void MirrorNomzo::SetMazeSize() {
    if (const StageMaze* maze = round_access::Maze()) {
        const kiln::Rect& rect = maze->getStageMazeRect();
        mazeWidth = rect.width;
        mazeHeight = rect.height;
    }
    // A maze whose rectangle is not built yet still has its grid.
    if (mazeWidth <= 0.0f || mazeHeight <= 0.0f) {
        // If even one side is missing, both are replaced from the grid. With no maze data either,
        // the values stay as they are.
        if (const StageMazeData* data = round_access::MazeData()) {
            mazeWidth = static_cast<float>(data->m_nWidth);
            mazeHeight = static_cast<float>(data->m_nHeight);
        }
    }
}

void MirrorNomzo::SetDirection(DirectionVector2 direction) {
    const StageMazeData* data = round_access::MazeData();
    const StageMaze* maze = round_access::Maze();
    // Off the grid (in a tunnel) there is no tile ahead, so no wall stops
    // the mirror there.
    const int ahead =
        data ? data->GetTileIdx_AddRowColumn(crtTileId(), -direction.y, direction.x) : -1;
    if (ahead >= 0 && direction != DirectionVector2::zero && maze && !maze->CanMoveToTile(ahead)) {
        // Returning before the base call leaves the stored direction untouched; only the animation
        // turns towards the wall.
        SetIdleDirection(direction);
        return;
    }
    // Taken before the base call overwrites it. A zero heading has no walk state, so the mirror
    // idles facing its last way; if that was zero too, the animation is left alone.
    const DirectionVector2 before = crtDirection();
    InteractiveObject::SetDirection(direction);
    if (const auto walk = FacingState(kFirstWalk, direction)) {
        SetNextAnimState(*walk);
    } else {
        SetIdleDirection(before);
    }
}

void MirrorNomzo::SetIdleDirection(DirectionVector2 direction) {
    if (const auto idle = FacingState(kFirstIdle, direction)) SetNextAnimState(*idle);
}

float MirrorNomzo::GetCurrentSpeed() {
    return themed::NomzoSpeedNormal();
}

void MirrorNomzo::StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) {
    InteractiveObject::StepUpdate(fStepDeltaTime, fRealStepDeltaTime);
    const Nomzo* nomzo = round_access::GetNomzo();
    if (!nomzo) return;
    switch (nomzo->GetCurrentStateType()) {
        case ENomzoState::DYING:
            // DIE waits until the freeze has run out, and the state check keeps it from being
            // requested again once it plays. The mirror stays where it was.
            if (DyingFreezeTime(*nomzo) <= 0.0f && !IsInState(EState::DIE)) {
                SetNextAnimState(static_cast<int>(EState::DIE));
            }
            return;
        case ENomzoState::END: {
            const int state = crtAnimState();
            // WALK_UP gives (10 - 4) % 4 = 2, IDLE_CLOSED_UP, and so does IDLE_UP. Closed idles
            // and DIE lie outside the range, so later steps change nothing.
            if (state >= kFirstIdle && state <= kLastWalk) {
                // The closed-mouth idle of the same facing.
                SetNextAnimState((state - kFirstIdle) % 4);
            }
            return;
        }
        default:
            break;
    }
    // This runs before the new position is set, so the look-ahead for walls starts from the tile
    // held until now.
    SetDirection(-nomzo->crtDirection());
    const kiln::Vec2 at = nomzo->GetPosition();
    // The maze is taken to span from 0 to its size on both axes: with width 9 and height 5, Nomzo
    // at (1.5, 1.5) puts the mirror at (7.5, 3.5).
    SetPosition(mazeWidth - at.x, mazeHeight - at.y);
    SetTargetPoint(position());
}

bool MirrorNomzo::OnCollidedWithGhost(Ghost& ghost) {
    // The contact is not recorded: a ghost still touching it is met again
    // at the next step.
    switch (ghost.crtState()) {
        case Ghost::EState::FRIGHTENED:
            // Set before KillMe so that anything reached from that call already sees DidEatGhost
            // as true.
            ghostEaten = true;
            ghost.KillMe(true);
            break;
        case Ghost::EState::NORMAL:
            if (themed::Globals().m_bQuilloMirrorNomzoDie) {
                // The mirror itself gets no death here; it follows once StepUpdate sees Nomzo
                // dying.
                if (Nomzo* nomzo = round_access::GetNomzo()) nomzo->KillMe();
            }
            break;
        default:
            break;
    }
    return false;
}

bool MirrorNomzo::CanMove(float /*fStepDeltaTime*/, float /*fRealStepDeltaTime*/) {
    // Its place comes from the reflection alone; a walk of its own would
    // only drift it off that place and rewrite its stored direction.
    return false;
}

bool MirrorNomzo::CanAnimate(float fStepDeltaTime, float /*fRealStepDeltaTime*/) {
    if (!animationsData() || attackedBySpellID() != -1 || fStepDeltaTime <= 0.0f) return false;
    const Nomzo* nomzo = round_access::GetNomzo();
    if (!nomzo) return !IsFrozen();
    // While Nomzo is dying only that state's timer counts; the ordinary freezes checked below are
    // ignored, so the death animation can play through them.
    if (nomzo->GetCurrentStateType() == ENomzoState::DYING) return DyingFreezeTime(*nomzo) <= 0.0f;
    return nomzo->freezeTime() <= 0.0f && !IsFrozen();
}

void MirrorNomzo::InitAnimation(int state) {
    InteractiveObject::InitAnimation(state);
    for (const auto& handle : m_arrSpriteRenderer) {
        if (kiln::SpriteRenderer* renderer = handle.Get()) renderer->SetEnabled(shown_);
    }
}

void MirrorNomzo::Show(bool show) {
    shown_ = show;
    // Hiding leaves ghostEaten set, so DidEatGhost keeps answering true until the mirror is shown
    // again.
    if (show) ghostEaten = false;
    for (const auto& handle : m_arrSpriteRenderer) {
        if (kiln::SpriteRenderer* renderer = handle.Get()) renderer->SetEnabled(show);
    }
}

}  // namespace nomzo
