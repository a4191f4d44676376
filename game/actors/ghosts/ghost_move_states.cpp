/*
 * Moves a ghost from target point to target point, with one class for each way of moving. In the
 * maze, arriving at a target runs a fixed order of checks: nest entrance, pending reversal, random
 * walk when frightened, then steering by distance. The nest states walk one shared list of road
 * points, which runs from the entrance inward: entering reads it forward, leaving reads it
 * backward. Each state object keeps its progress in its own record, so an index or flag means
 * something only to the state that wrote it. A normal handover calls SetCurrentMovingState, and
 * the maze state expects direction and target to be set already when it starts.
 */
#include "game/actors/ghosts/ghost_move_states.h"

#include <limits>

#include "game/actors/ghosts/ghost.h"
#include "game/actors/ghosts/ghost_tuning.h"
#include "game/actors/ghosts/ghosts_manager.h"
#include "game/core/audio/specific_audio_manager.h"
#include "game/core/base/utils.h"
#include "game/round_model/data/gameplay_globals_data.h"
#include "game/round_model/maze/stage_maze.h"
#include "kiln/core/transform.h"
#include "kiln/services/random.h"

namespace nomzo {

namespace {

using EState = Ghost::EState;
using EMove = Ghost::EMovingStateTypes;

// Ghosts in these states ignore no-turn and no-entry markers in CanMoveToDirection and pick random
// ways in OnReachedTargetPoint. Hiding places still stop them, since that test exempts dead ghosts
// only.
bool IsFrightenedWanderer(EState state) {
    return state == EState::FRIGHTENED || state == EState::FRIGHTENED_FIRE;
}

// The marker is looked up on the tile about to be entered, keyed by the direction of travel.
// Anything that is not right, left or up falls through to the DOWN marker.
EInteractiveObjectType NoEntryMarker(DirectionVector2 dir) {
    if (dir == DirectionVector2::right) return EInteractiveObjectType::GHOST_MOVE__NO_TURN__RIGHT;
    if (dir == DirectionVector2::left) return EInteractiveObjectType::GHOST_MOVE__NO_TURN__LEFT;
    if (dir == DirectionVector2::up) return EInteractiveObjectType::GHOST_MOVE__NO_TURN__UP;
    return EInteractiveObjectType::GHOST_MOVE__NO_TURN__DOWN;
}

// The root is left out because the results are only compared with each other, and squaring keeps
// the order of distances.
float SquaredDistance(kiln::Vec2 a, kiln::Vec2 b) {
    const kiln::Vec2 d = a - b;
    return d.x * d.x + d.y * d.y;
}

}  // namespace

// CalculateNewDirectionAndTarget scans this front to back and replaces its choice only for a
// smaller cost, so reordering the entries changes the routes ghosts take.
const std::array<DirectionVector2, 4> GhostMoveState_InMaze::m_directionsOrder = {
    DirectionVector2::up, DirectionVector2::left, DirectionVector2::down, DirectionVector2::right};

// --- IN_MAZE -----------------------------------------------------------------------

bool GhostMoveState_InMaze::StartState() {
    // A flag left over from an earlier visit would send the ghost into the nest at the first point
    // it reaches.
    m_pGhostMoveStateRMSData.m_movingToNestEntrance = false;
    return true;
}

// Works in two layers: marker rules, which bCheckTurnRestriction can switch off, and then
// geometry, which always applies. A negative cell means the ghost is outside the tile grid, in a
// tunnel. Without a maze the answer is no.
bool GhostMoveState_InMaze::CanMoveToDirection(DirectionVector2 dir, kiln::Vec2& finalePos,
                                               bool bCheckTurnRestriction) {
    StageMaze* maze = StageMaze::Current();
    if (!maze || !maze->mazeData()) return false;
    const StageMazeData& data = *maze->mazeData();
    const int cell = m_ghost->crtCellId();
    // Rows count downward while y grows upward, hence the minus: up is (0, 1) and gives row -1,
    // column 0.
    const int next = cell >= 0 ? data.GetTileIdx_AddRowColumn(cell, -dir.y, dir.x) : -1;
    const EState state = m_ghost->crtState();
    const bool dead = state == EState::DEAD;

    if (bCheckTurnRestriction) {
        const StageMazeTile* nextTile = maze->GetTile(next);
        const StageMazeTile* cellTile = maze->GetTile(cell);
        if (!dead && nextTile && cellTile &&
            nextTile->HasStartContentOfType(EInteractiveObjectType::HIDING_PLACE)) {
            return false;
        }
        if (!dead && !IsFrightenedWanderer(state) && cellTile) {
            const DirectionVector2 current = m_ghost->crtDirection();
            if (dir != current && cellTile->HasStartContentOfType(
                                      EInteractiveObjectType::GHOST_MOVE__NO_TURN_STRAIGHT)) {
                // The no-turn marker holds only while the tile straight ahead is open. With a wall
                // in front, or no tile there, the ghost may still turn, so it cannot get stuck on
                // the marker.
                const int ahead = data.GetTileIdx_AddRowColumn(cell, -current.y, current.x);
                if (ahead >= 0 && maze->CanMoveToTile(ahead)) return false;
            }
            if (nextTile && nextTile->HasStartContentOfType(NoEntryMarker(dir))) return false;
        }
    }

    if (cell < 0) {
        const kiln::Vec2 position = m_ghost->GetPosition();
        ECanMoveToDirectionInTunnel answer = maze->CanMoveToDirection_InTunnel(dir, position);
        if (answer == ECanMoveToDirectionInTunnel::FALSE_) return false;
        // Heading out of the map may carry the ghost to another position, so this query can move
        // the ghost. The target below is therefore computed from GetPosition() again and not from
        // the position read earlier.
        if (answer == ECanMoveToDirectionInTunnel::AwayFromMap) {
            const kiln::Vec2 wrapped = maze->TunnerTeleport(position);
            if (!Utils::AreFloatsEqual(wrapped.x, position.x) ||
                !Utils::AreFloatsEqual(wrapped.y, position.y)) {
                m_ghost->SetPosition(wrapped);
            }
        }
        finalePos = maze->CalculatePosInMapFromTunel(m_ghost->GetPosition());
        return true;
    }
    // The ghost stands on a tile but the neighbour is off the grid, so it is entering a tunnel. It
    // aims a full tunnel length past the tile centre.
    if (next < 0) {
        const StageMazeTile* cellTile = maze->GetTile(cell);
        const kiln::Vec2 centre =
            cellTile ? cellTile->tileCenterPosition() : m_ghost->GetPosition();
        finalePos = centre + dir * GhostTuning::Globals().m_fTunnelLength;
        return true;
    }
    if (!maze->CanMoveToTile(next)) return false;
    finalePos = maze->GetTile(next)->tileCenterPosition();
    return true;
}

// Skips the marker rules, so a no-turn tile, a no-entry marker or a hiding place cannot prevent
// turning back. Walls still can.
bool GhostMoveState_InMaze::ReverseTarget(kiln::Vec2& outTarget) {
    return CanMoveToDirection(-m_ghost->crtDirection(), outTarget, false);
}

void GhostMoveState_InMaze::SetNewDirectionAndTarget(DirectionVector2 dir, kiln::Vec2 target) {
    // On a turn the ghost is put exactly on the point it reached, or any overshoot would leave it
    // beside its new lane. Going straight keeps the overshoot. This must run before SetTargetPoint
    // replaces the old point.
    if (dir != m_ghost->crtDirection()) m_ghost->SetPosition(m_ghost->targetPoint());
    m_ghost->SetDirection(dir);
    m_ghost->SetTargetPoint(target);
}

// Dead ghosts head for the first road point, the nest entrance. Others chase during an attack
// sequence or while sped up, and otherwise take their resting target. With an empty road a dead
// ghost's own position serves as the target.
kiln::Vec2 GhostMoveState_InMaze::GetWantedTargetToReach() {
    if (m_ghost->crtState() == EState::DEAD) {
        const auto& road = m_ghost->enterNestRoadPosList();
        return road.empty() ? m_ghost->GetPosition() : road.front();
    }
    const GhostsManager* manager = GhostsManager::Instance();
    const bool chase = (manager && manager->crtAttackSequenceIsAttack()) || m_ghost->isInSpeedUp();
    return chase ? m_ghost->GetAttackingTarget() : m_ghost->GetRestingTarget();
}

void GhostMoveState_InMaze::CalculateNewDirectionAndTarget(kiln::Vec2 target,
                                                           DirectionVector2& outDir,
                                                           kiln::Vec2& outTarget, bool& outFound) {
    const DirectionVector2 current = m_ghost->crtDirection();
    // A negative value means nothing has been chosen yet; real costs are zero or more.
    float best = -1.0f;
    outFound = false;
    for (const DirectionVector2 dir : m_directionsOrder) {
        if (dir == -current) continue;
        kiln::Vec2 p{};
        if (!CanMoveToDirection(dir, p, true)) continue;
        float cost = 0.0f;
        if (m_ghost->IsLowPriorityDirection(dir)) {
            // Puts low-priority ways behind others: the cost is at least 666676, above any squared
            // distance shorter than about 816 units. The random part decides between several
            // low-priority ways.
            cost = 666666.0f + kiln::Random::Domain("ghosts").Range(10.0f, 100.0f);
        } else {
            cost = SquaredDistance(p, target);
        }
        if (best < -0.01f || cost < best - std::numeric_limits<float>::denorm_min()) {
            best = cost;
            outDir = dir;
            outTarget = p;
            outFound = true;
        }
    }
    // Reached only when the other three directions are closed. If the reverse is closed too,
    // outFound stays false, outTarget is untouched and outDir still holds the reverse.
    if (!outFound) {
        outDir = -current;
        outFound = ReverseTarget(outTarget);
    }
    m_ghost->UpdateTrackMovement(outDir);
}

void GhostMoveState_InMaze::OnReachedTargetPoint() {
    GhostMoveStateRMSData& r = m_pGhostMoveStateRMSData;
    // The point just reached was the front of the nest road, so the ghost changes state here and
    // no new maze direction is planned.
    if (r.m_movingToNestEntrance) {
        r.m_movingToNestEntrance = false;
        m_ghost->SetCurrentMovingState(EMove::ENTER_NEST, false);
        return;
    }
    const DirectionVector2 current = m_ghost->crtDirection();
    if (m_ghost->shouldChangeDirection()) {
        // The request is used up whether or not the reversal succeeds, so it cannot fire again at
        // the next point.
        m_ghost->SetChangeDirection(false);
        kiln::Vec2 target = m_ghost->targetPoint();
        if (ReverseTarget(target)) {
            SetNewDirectionAndTarget(-current, target);
        } else {
            // Nothing behind either: stand on the point and plan again next step.
            m_ghost->SetPosition(m_ghost->targetPoint());
            m_ghost->SetDirection(-current);
        }
        return;
    }
    if (IsFrightenedWanderer(m_ghost->crtState())) {
        // Four clockwise steps from a random start try each direction once. Ways that follow
        // closed ones are reached from more starts: heading right with only up and right open, the
        // starts up, down and left all end at up.
        DirectionVector2 dir = DirectionVector2::GetRandomDirection();
        for (int attempt = 0; attempt < 4; ++attempt) {
            kiln::Vec2 p{};
            if (dir != -current && CanMoveToDirection(dir, p, true)) {
                SetNewDirectionAndTarget(dir, p);
                return;
            }
            dir = DirectionVector2::GetNextDirection_Clockwise(dir);
        }
        kiln::Vec2 target{};
        if (ReverseTarget(target)) {
            SetNewDirectionAndTarget(-current, target);
        } else {
            m_ghost->SetPosition(m_ghost->targetPoint());
        }
        return;
    }

    const kiln::Vec2 wanted = GetWantedTargetToReach();
    DirectionVector2 dir = current;
    kiln::Vec2 target{};
    bool found = false;
    CalculateNewDirectionAndTarget(wanted, dir, target, found);
    if (!found) {
        // Walled in on all four sides: stay on the point just reached and
        // plan again at the next step, instead of heading for (0, 0).
        m_ghost->SetPosition(m_ghost->targetPoint());
        return;
    }
    if (m_ghost->crtState() == EState::DEAD) {
        const GhostsManager* manager = GhostsManager::Instance();
        const int cell = m_ghost->crtCellId();
        // A dead ghost passing from one tile above the nest door towards the other is stopped at
        // the road's first point instead of the next tile centre. The flag makes the next arrival
        // switch to ENTER_NEST.
        if (manager &&
            ((cell == manager->getTileAboveNestLeftDoor_id() && dir == DirectionVector2::right) ||
             (cell == manager->getTileAboveNestRightDoor_id() && dir == DirectionVector2::left))) {
            const auto& road = m_ghost->enterNestRoadPosList();
            if (!road.empty()) {
                target = road.front();
                r.m_movingToNestEntrance = true;
            }
        }
    }
    SetNewDirectionAndTarget(dir, target);
}

// --- WAIT_IN_NEST ------------------------------------------------------------------

void GhostMoveState_WaitInNest::Init(Ghost* ghost) {
    GhostMoveState::Init(ghost);
    const kiln::Vec2 p = ghost->GetPosition();
    // Both ends of the bobbing are taken once from where the ghost stands during this call;
    // StartState does not recompute them. At y 10 they are 10.5 and 9.5.
    m_movingPositions[0] = {p.x, p.y + 0.5f};
    m_movingPositions[1] = {p.x, p.y - 0.5f};
}

bool GhostMoveState_WaitInNest::StartState() {
    m_ghost->SetPosition(m_ghost->positionInNest());
    const DirectionVector2 dir = m_ghost->GetWaitInNestStartDirection();
    m_ghost->SetDirection(dir);
    // Index 0 is the upper end and 1 the lower, so the first target agrees with the starting
    // direction. Each arrival then flips both together.
    m_pGhostMoveStateRMSData.m_crtMovingIdx = dir == DirectionVector2::down ? 1 : 0;
    m_ghost->SetTargetPoint(m_movingPositions[static_cast<std::size_t>(crtMovingIdx())]);
    return true;
}

void GhostMoveState_WaitInNest::OnReachedTargetPoint() {
    int& idx = m_pGhostMoveStateRMSData.m_crtMovingIdx;
    idx = (idx + 1) % 2;
    // The remainder keeps the sign of a negative index, which a loaded record could hold: -2 gives
    // -1 and is set to 0 before it is used as an array index.
    if (idx < 0) idx = 0;
    m_ghost->SetPosition(m_ghost->targetPoint());
    m_ghost->SetDirection(-m_ghost->crtDirection());
    m_ghost->SetTargetPoint(m_movingPositions[static_cast<std::size_t>(idx)]);
}

// --- EXIT_NEST ---------------------------------------------------------------------

bool GhostMoveState_ExitNest::StartState() {
    const auto& road = m_ghost->enterNestRoadPosList();
    GhostMoveStateRMSData& r = m_pGhostMoveStateRMSData;
    if (road.size() < 2) return false;
    // The ghost counts as standing at the last road point, so the walk starts with the one before
    // it. A road of three points starts at index 1, a road of two at index 0.
    r.m_crtMovingIdx = static_cast<int>(road.size()) - 2;
    const auto idx = static_cast<std::size_t>(r.m_crtMovingIdx);
    m_ghost->SetDirection(
        DirectionVector2::GetDirectionVector2_BetweenPoints(road[idx + 1], road[idx]));
    if (r.m_crtMovingIdx >= 1) {
        // Keeps the ghost's distance from the last road point, so the first leg runs parallel to
        // the road without a jump. When that leg already ends at the entrance, the target is the
        // exact point instead.
        r.m_offset = m_ghost->GetPosition() - road[idx + 1];
        m_ghost->SetTargetPoint(road[idx] + r.m_offset);
    } else {
        r.m_offset = {0.0f, 0.0f};
        m_ghost->SetTargetPoint(road[idx]);
    }
    return true;
}

void GhostMoveState_ExitNest::OnReachedTargetPoint() {
    GhostMoveStateRMSData& r = m_pGhostMoveStateRMSData;
    m_ghost->SetPosition(m_ghost->targetPoint());
    r.m_offset = {0.0f, 0.0f};
    const auto& road = m_ghost->enterNestRoadPosList();
    // Index 0 means the entrance was reached. An index beyond the road also releases the ghost
    // into the maze, before it could be used to read the list.
    if (r.m_crtMovingIdx <= 0 || static_cast<std::size_t>(r.m_crtMovingIdx) >= road.size()) {
        m_ghost->SetCurrentMovingState(EMove::IN_MAZE, false);
        return;
    }
    --r.m_crtMovingIdx;
    const auto idx = static_cast<std::size_t>(r.m_crtMovingIdx);
    m_ghost->SetDirection(
        DirectionVector2::GetDirectionVector2_BetweenPoints(road[idx + 1], road[idx]));
    m_ghost->SetTargetPoint(road[idx]);
}

bool GhostMoveState_ExitNest::EndState() {
    // GhostMoveState_InMaze::StartState chooses neither direction nor target, so both are prepared
    // here. If the tile cannot be found, the direction still becomes left and the old target
    // stays.
    m_ghost->SetDirection(DirectionVector2::left);
    const StageMaze* maze = StageMaze::Current();
    if (maze && maze->mazeData()) {
        const int tile = maze->mazeData()->GetTileIdxRelativeToNestLeftDoor(-1, 0);
        if (const StageMazeTile* t = maze->GetTile(tile)) {
            m_ghost->SetTargetPoint(t->tileCenterPosition());
        }
    }
    return true;
}

// --- ENTER_NEST --------------------------------------------------------------------

bool GhostMoveState_EnterNest::StartState() {
    const auto& road = m_ghost->enterNestRoadPosList();
    if (road.size() < 2) return false;
    m_ghost->SetPosition(road[0]);
    m_ghost->SetDirection(DirectionVector2::down);
    m_pGhostMoveStateRMSData.m_crtMovingIdx = 1;
    m_ghost->SetTargetPoint(road[1]);
    return true;
}

void GhostMoveState_EnterNest::OnReachedTargetPoint() {
    int& idx = m_pGhostMoveStateRMSData.m_crtMovingIdx;
    m_ghost->SetPosition(m_ghost->targetPoint());
    const auto& road = m_ghost->enterNestRoadPosList();
    // True on the last road point: with two points at index 1, with three after one more leg to
    // index 2. The revived ghost goes straight to EXIT_NEST without waiting, and as it stands on
    // the last point, its exit offset is zero.
    if (idx < 0 || static_cast<std::size_t>(idx) + 1 >= road.size()) {
        m_ghost->ChangeState(EState::NORMAL, false);
        m_ghost->SetCurrentMovingState(EMove::EXIT_NEST, false);
        if (auto* audio = SpecificAudioManager::InstanceOrNull()) audio->OnGhostRevived();
        return;
    }
    ++idx;
    const auto i = static_cast<std::size_t>(idx);
    m_ghost->SetDirection(
        DirectionVector2::GetDirectionVector2_BetweenPoints(road[i - 1], road[i]));
    m_ghost->SetTargetPoint(road[i]);
}

}  // namespace nomzo
