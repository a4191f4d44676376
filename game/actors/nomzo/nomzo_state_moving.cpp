/*
 * Moves the character step by step towards a target point, either a tile centre or the far end of
 * a tunnel, and turns swipes into changes of direction. StartState picks the first direction;
 * after that On_InputDone only buffers a swipe, and StepUpdate uses up the pellet delay, extends
 * the target on a new tile, tries the buffered turn and then moves. A new direction has to pass
 * CalculateTargetPos, which sets the target only on success, so a refused turn leaves the current
 * run as it was.
 */
#include "game/actors/nomzo/nomzo_state_moving.h"

#include <algorithm>

#include "game/actors/nomzo/nomzo.h"
#include "game/actors/nomzo/nomzo_round.h"
#include "game/core/base/utils.h"
#include "game/progression/player_progress_manager.h"
#include "game/progression/tutorial_type.h"
#include "game/round_model/data/gameplay_globals_data.h"
#include "game/round_model/maze/stage_maze.h"
#include "game/round_model/model/round_rules.h"

namespace nomzo {

namespace {

// A delay this close to 0 counts as none: the float left after subtracting
// whole steps is not a stop of its own.
constexpr float kDelayEpsilon = 0.000001f;

}  // namespace

void NomzoState_Moving::Init(Nomzo* nomzo, NomzoStatesManager* statesManager) {
    NomzoState::Init(nomzo, statesManager);
    SetOldNomzoCellId(-1);
}

bool NomzoState_Moving::StartState() {
    // Counting the starting tile as already seen keeps the first step from treating it as a tile
    // change.
    SetOldNomzoCellId(m_nomzo->crtCellId());
    SetTargetPos(m_nomzo->GetPosition());
    // A cached swipe goes before the wanted direction. It stays cached here until a step reaches
    // CheckCachedInput.
    if (CheckMoveToChachedInput()) {
        m_nomzo->SetDirection(Nomzo::GetDirectionFromInput(m_nomzo->cachedInput()), true);
        m_nomzo->SetWantedDirection(DirectionVector2::zero);
        return true;
    }
    if (CheckMoveToWantedDirection()) {
        m_nomzo->SetDirection(m_nomzo->wantedDirection(), true);
        // A cached swipe that was refused above is kept as the buffered turn, to be tried again
        // while moving.
        m_nomzo->SetWantedDirection(Nomzo::GetDirectionFromInput(m_nomzo->cachedInput()));
        return true;
    }
    m_statesManager->SetCurrentState(NomzoStatesManager::EStateTypes::WAITING);
    return false;
}

// Clears both kinds of pending swipe, so that none left over from this run steers the next one.
bool NomzoState_Moving::EndState() {
    m_nomzo->SetCachedInput(-1);
    m_nomzo->SetWantedDirection(DirectionVector2::zero);
    return true;
}

// Only stores the direction; the turn itself is tried in StepUpdate. There is one slot, so a later
// swipe replaces an earlier one.
bool NomzoState_Moving::On_InputDone(int inputType) {
    if (!NomzoState::On_InputDone(inputType)) return false;
    // A swipe along the way already taken cancels a buffered turn.
    const DirectionVector2 direction = Nomzo::GetDirectionFromInput(inputType);
    m_nomzo->SetWantedDirection(direction != m_nomzo->crtDirection() ? direction
                                                                     : DirectionVector2::zero);
    return true;
}

// Not a pure test: when it returns true, the target has already been set for that direction.
bool NomzoState_Moving::CheckMoveToChachedInput() {
    if (m_nomzo->cachedInput() == -1) return false;
    return CalculateTargetPos(Nomzo::GetDirectionFromInput(m_nomzo->cachedInput()));
}

bool NomzoState_Moving::CheckMoveToWantedDirection() {
    return CalculateTargetPos(m_nomzo->wantedDirection());
}

// Hands a cached swipe over to the wanted direction once, then clears it so that it cannot
// overwrite later swipes.
void NomzoState_Moving::CheckCachedInput() {
    if (m_nomzo->cachedInput() == -1) return;
    const DirectionVector2 direction = Nomzo::GetDirectionFromInput(m_nomzo->cachedInput());
    m_nomzo->SetWantedDirection(direction == m_nomzo->crtDirection() ? DirectionVector2::zero
                                                                     : direction);
    m_nomzo->SetCachedInput(-1);
}

// Moves the target on to the next centre as soon as a tile is entered, so the character runs
// through centres without stopping. Off the grid (-1) the target set on the edge tile, the
// tunnel's far end, is kept.
void NomzoState_Moving::OnNomzoChangedCell() {
    SetOldNomzoCellId(m_nomzo->crtCellId());
    // When the way ahead is closed the target stays the centre reached last,
    // where the character stops.
    if (m_nomzo->crtCellId() != -1) (void)CalculateTargetPos(m_nomzo->crtDirection());
}

bool NomzoState_Moving::CanChangeDirection(DirectionVector2 direction) const {
    const DirectionVector2 sum = m_nomzo->crtDirection() + direction;
    // Keeping the way, reversing it or starting from standing is always
    // allowed; only a perpendicular turn is limited.
    if (std::abs(sum.x) != 1 || std::abs(sum.y) != 1) return true;
    if (m_nomzo->crtCellId() == -1) return false;
    const StageMaze* maze = NomzoRound::Maze();
    const StageMazeTile* tile = maze ? maze->GetTile(m_nomzo->crtCellId()) : nullptr;
    if (!tile) return false;
    const kiln::Vec2 offset = m_nomzo->GetPosition() - tile->tileCenterPosition();
    const float tolerance = NomzoRound::Tuning().corneringOffsetFromCenter;
    // Compares squares, which needs no root. With an offset of 0.3, a distance of 0.25 passes
    // (0.0625 <= 0.09) and 0.375 does not (0.1406).
    return offset.x * offset.x + offset.y * offset.y <= tolerance * tolerance;
}

// Sets the target for a run in this direction and returns true, or returns false with the old
// target untouched.
bool NomzoState_Moving::CalculateTargetPos(DirectionVector2 direction) {
    if (!CanChangeDirection(direction)) return false;
    const StageMaze* maze = NomzoRound::Maze();
    if (!maze || !maze->mazeData()) return false;
    // Half a tile from the edge tile's centre to the edge, plus the tunnel: with length 2, a
    // centre at 6.5 leads to 9.0.
    const float beyondEdge = NomzoRound::Tuning().tunnelLength + 0.5f;
    kiln::Vec2 target;
    const int crtCell = m_nomzo->crtCellId();
    if (crtCell != -1) {
        const StageMazeTile* tile = maze->GetTile(crtCell);
        if (!tile) return false;
        // Rows count downwards while y grows upwards, hence the minus on y.
        const int next =
            maze->mazeData()->GetTileIdx_AddRowColumn(crtCell, -direction.y, direction.x);
        if (next == -1) {
            // Off the edge: the far end of the tunnel.
            target = tile->tileCenterPosition() + direction * beyondEdge;
        } else if (!CanMoveToTile(next)) {
            return false;
        } else {
            target = maze->GetTile(next)->tileCenterPosition();
        }
    } else if (IsDirectionTowardsMap(direction)) {
        target = CalculatePosInMapFromTunel();
    } else if (IsDirectionTowardsMap(-direction)) {
        target = CalculatePosInMapFromTunel() + direction * beyondEdge;
    } else {
        return false;
    }
    SetTargetPos(target);
    return true;
}

bool NomzoState_Moving::IsDirectionTowardsMap(DirectionVector2 direction) const {
    const StageMaze* maze = NomzoRound::Maze();
    return maze && maze->IsDirectionTowardsMap(direction, m_nomzo->GetPosition());
}

bool NomzoState_Moving::IsDirectionAwayFromMap(DirectionVector2 direction) const {
    return IsDirectionTowardsMap(-direction);
}

kiln::Vec2 NomzoState_Moving::CalculatePosInMapFromTunel() const {
    const StageMaze* maze = NomzoRound::Maze();
    return maze ? maze->CalculatePosInMapFromTunel(m_nomzo->GetPosition()) : m_nomzo->GetPosition();
}

bool NomzoState_Moving::CanMoveToTile(int tileId) const {
    const StageMaze* maze = NomzoRound::Maze();
    return maze && maze->CanMoveToTile(tileId);
}

kiln::Vec2 NomzoState_Moving::GetDirOfMove(kiln::Vec2 pos, kiln::Vec2 targetPos) {
    const auto axis = [](float from, float to) {
        if (Utils::AreFloatsEqual(from, to)) return 0.0f;
        return from < to ? 1.0f : -1.0f;
    };
    return kiln::Vec2{axis(pos.x, targetPos.x), axis(pos.y, targetPos.y)}.Normalized();
}

// Wraps one axis and keeps the other. On a maze from 0 to 7 with tunnel length 2, a wanted x of
// 9.25 is 0.25 past the far end and becomes -2 + 0.25 = -1.75. StepUpdate computes the target
// again afterwards, because the old one lies at the other side.
void NomzoState_Moving::TeleportNomzo(float wantedNewX, float wantedNewY) {
    const StageMaze* maze = NomzoRound::Maze();
    if (!maze) return;
    const kiln::Rect& rect = maze->getStageMazeRect();
    const float tunnel = NomzoRound::Tuning().tunnelLength;
    const kiln::Vec2 pos = m_nomzo->GetPosition();
    kiln::Vec2 wrapped = pos;
    if (wantedNewX > rect.xMax()) {
        wrapped.x = (wantedNewX - rect.xMax() - tunnel) + (rect.xMin() - tunnel);
    } else if (wantedNewX < rect.xMin()) {
        wrapped.x = (rect.xMax() + tunnel) - ((rect.xMin() - tunnel) - wantedNewX);
    } else if (wantedNewY > rect.yMax()) {
        wrapped.y = (wantedNewY - rect.yMax() - tunnel) + (rect.yMin() - tunnel);
    } else if (wantedNewY < rect.yMin()) {
        wrapped.y = (rect.yMax() + tunnel) - ((rect.yMin() - tunnel) - wantedNewY);
    } else {
        return;
    }
    m_nomzo->SetPosition(wrapped);
    // Reached only after a real wrap, since the branch without one returns above.
    if (NomzoRound::IsTutorialStage() &&
        PlayerProgressManager::IsTutorialEntityActive(
            ETutorialType::SAGA_LEVEL_1_V2_TUNNELS_HIGHLIGHT, true)) {
        PlayerProgressManager::DoTutorialEntityDisplayed(
            ETutorialType::SAGA_LEVEL_1_V2_TUNNELS_HIGHLIGHT);
    }
}

bool NomzoState_Moving::StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) {
    if (!NomzoState::StepUpdate(fStepDeltaTime, fRealStepDeltaTime)) return false;

    // These exits come before the delay is touched, so it does not run down while the character is
    // hidden or the round's timers hold it.
    if (!m_nomzo->isVisible()) return false;
    if (const RoundRules* level = NomzoRound::Level()) {
        if (level->isATimedLevel() && level->timedLevelTimer() <= 0.0f) return false;
        if (level->isABonusTimeLevel() && level->bonusTimeTimer() <= 0.0f) return false;
        if (level->freezeAllTimer() > 0.0f) return false;
    }

    // The pellet delay: a positive one stops the character for that long, a
    // negative one slows it while it counts back to 0.
    float step = fStepDeltaTime;
    float delay = m_nomzo->freezeTime();
    float delayFactor = 1.0f;
    if (delay > kDelayEpsilon) {
        // A delay of 2.4 steps stops two whole steps, leaving 1.4 and then 0.4; the third step
        // moves for its remaining 0.6.
        if (delay >= step) {
            m_nomzo->SetFreezeTime(delay - step);
            return false;
        }
        step -= delay;
        delay = 0.0f;
    } else if (delay < kDelayEpsilon) {
        // The delay covers the whole step: -3 steps become -2, and all of this step is slowed.
        if (delay <= -step) {
            delay += step;
            delayFactor = m_nomzo->PelletMovementDelaySpeedMultiplier();
        } else {
            // The delay ends within this step, which is shortened by it and gets a single factor:
            // slowed if the delay takes more than half the step. At -0.6 the remaining 0.4 is
            // slowed; at -0.3 the remaining 0.7 runs at full speed.
            delayFactor =
                -2.0f * delay > step ? m_nomzo->PelletMovementDelaySpeedMultiplier() : 1.0f;
            step += delay;
            delay = 0.0f;
        }
    }
    m_nomzo->SetFreezeTime(delay);

    if (m_nomzo->crtCellId() != oldNomzoCellId()) OnNomzoChangedCell();
    CheckCachedInput();

    // A buffered turn is tried at every step until it can be taken or a
    // swipe replaces it.
    const DirectionVector2 wanted = m_nomzo->wantedDirection();
    // Success has already set the new target, so the direction must follow at once; on failure the
    // swipe stays buffered.
    if (wanted != DirectionVector2::zero && CalculateTargetPos(wanted)) {
        m_nomzo->SetDirection(wanted, true);
        m_nomzo->SetWantedDirection(DirectionVector2::zero);
    }

    const ETeleportState portal = m_nomzo->eUsingPortalState();
    // No movement while entering or leaving a portal, though the delay and a buffered turn have
    // been handled by now.
    if (portal == ETeleportState::ENTER || portal == ETeleportState::EXIT) return true;

    const StageMaze* maze = NomzoRound::Maze();
    const NomzoTuning tuning = NomzoRound::Tuning();
    float tileFactor = 1.0f;
    if (maze && m_nomzo->crtCellId() != -1) {
        if (const StageMazeTile* tile = maze->GetTile(m_nomzo->crtCellId())) {
            if (tile->HasContentOfType(EInteractiveObjectType::SPEED_BUMP)) {
                tileFactor = tuning.speedBumpSpeedMultiplier;
            }
            // Multiplies rather than assigns, so a tile with both contents gets the product of the
            // two factors.
            if (tile->HasContentOfType(EInteractiveObjectType::SPEED_HIGH)) {
                tileFactor *= tuning.speedHighSpeedMultiplier;
            }
        }
    }
    const float voltrikFactor = m_nomzo->effectVoltrikTime() > 0.0f
                                    ? NomzoRound::Globals().m_fVoltrikNomzoMoveSpeedBonus
                                    : 1.0f;
    const float distance =
        step * m_nomzo->GetCurrentSpeed() * delayFactor * tileFactor * voltrikFactor;

    const kiln::Vec2 pos = m_nomzo->GetPosition();
    const kiln::Vec2 target = targetPos();
    const kiln::Vec2 moved = pos + GetDirOfMove(pos, target) * distance;
    // An axis has arrived when it does not move or when the step would carry it past the goal. On
    // a straight run the other axis therefore counts as arrived from the start.
    const auto arrived = [](float from, float to, float goal) {
        return Utils::AreFloatsEqual(to, from) || !Utils::AreFloatsOnSameSideOfTest(from, to, goal);
    };
    const bool arrivedX = arrived(pos.x, moved.x, target.x);
    const bool arrivedY = arrived(pos.y, moved.y, target.y);

    bool result = true;
    if (!arrivedX || !arrivedY) {
        // Each axis snaps on its own. Cutting a corner from x = 1.25 towards 1.5 in steps of
        // 0.125, the third step would reach about 1.515, so x is set to 1.5 while y runs on.
        m_nomzo->SetPosition(arrivedX ? target.x : moved.x, arrivedY ? target.y : moved.y);
    } else if (m_nomzo->crtCellId() != -1) {
        // The target is the last centre before a closed way: a dead end.
        m_nomzo->SetPosition(target);
        m_statesManager->SetCurrentState(NomzoStatesManager::EStateTypes::WAITING);
        result = false;
    } else {
        // The far end of a tunnel: continue from the far end of the opposite
        // one, the overshoot carried over.
        TeleportNomzo(moved.x, moved.y);
        (void)CalculateTargetPos(m_nomzo->crtDirection());
        m_nomzo->SetPosition(m_nomzo->GetPosition());
    }
    // Run after the move, so they see the step's final position, also in the step that ends in
    // WAITING.
    m_nomzo->CheckMagicianHatLogic();
    m_nomzo->CheckVoltrikLogic();
    return result;
}

}  // namespace nomzo
