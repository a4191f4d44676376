/*
 * Keeps a wall's tile type in step with its animation, and gives two kinds of walker one way to
 * find a wall and act on it. A walker's step runs the base movement first, then
 * wall_seeking::Step, which counts the cooldown, links a wall by unique id and reports an action
 * once that wall is on a neighbour tile. StartAction then requests the matching states on wall and
 * walker, and from there each runs its own animation: the wall settles into its resting state, the
 * walker drops the link and restarts the cooldown. The two meet through the manager's wall list.
 */
#include "game/themed/wall.h"

#include "game/maze_objects/interactive_manager.h"
#include "game/round_model/data/gameplay_globals_themed_data.h"
#include "game/round_model/maze/stage_maze.h"
#include "game/round_model/model/round_access.h"
#include "game/themed/bruto.h"
#include "game/themed/jomo.h"
#include "game/themed/themed_family.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(Wall, InteractiveObject) {}

// Every kind other than QUILLO_WALL_DESTROYED counts as a standing wall.
EWallState Wall::StateOfKind(EInteractiveObjectType kind) {
    return kind == EInteractiveObjectType::QUILLO_WALL_DESTROYED ? EWallState::WALL_DESTROYED
                                                                 : EWallState::WALL_FIXED;
}

void Wall::Init(EInteractiveObjectType kind) {
    InteractiveObject::Init(kind);
    SetNeedUpdate(true);
    m_eNormalLayer = static_cast<int>(EGamplayZOrderType::ZORDER_QUILLO_WALL);
    m_eBackLayer = static_cast<int>(EGamplayZOrderType::ZORDER_QUILLO_WALL);
    // If the wall has no parent cell yet, this sets the state but writes no tile type;
    // SetAsContentToMapCell makes the first write.
    Reset();
}

void Wall::Reset() {
    ShowMe(true);
    themed::ApplyStateNow(*this, static_cast<int>(StateOfKind(type())));
}

void Wall::InitAnimation(int state) {
    // The base call comes first because UpdateTile works from the current animation state, which
    // must already be the new one.
    InteractiveObject::InitAnimation(state);
    UpdateTile();
}

void Wall::SetAsContentToMapCell(int mapCellIdx) {
    // The base call must come first, as UpdateTile returns without writing while the parent cell
    // id is -1.
    InteractiveObject::SetAsContentToMapCell(mapCellIdx);
    UpdateTile();
}

void Wall::StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) {
    // The animation moves on before the tile is written, so a change at a set timing reaches the
    // maze in the same step that passes it.
    InteractiveObject::StepUpdate(fStepDeltaTime, fRealStepDeltaTime);
    UpdateTile();
}

// Moves a finished break or fix on to its resting state. The two resting states fall through
// unchanged, so a wall at rest stays as it is.
void Wall::OnAnimationEnded() {
    if (IsInState(EWallState::WALL_BRAKE)) {
        SetNextAnimState(static_cast<int>(EWallState::WALL_DESTROYED));
    } else if (IsInState(EWallState::WALL_FIX)) {
        SetNextAnimState(static_cast<int>(EWallState::WALL_FIXED));
    }
}

std::optional<ETileType> Wall::WantedTileType() const {
    const auto state = kiln::EnumFromValue<EWallState>(crtAnimState());
    if (!state) return std::nullopt;
    const GameplayGlobalsThemedData& g = themed::Globals();
    switch (*state) {
        case EWallState::WALL_FIXED:
            return ETileType::BLOCKER;
        case EWallState::WALL_DESTROYED:
            return ETileType::WALKABLE;
        case EWallState::WALL_FIX:
            // With a timing of 0.5, a fix at progress 0.3 still leaves the tile walkable and one
            // at 0.7 blocks it. The break below runs the other way round.
            return themed::ProgressReached(*this, g.m_fWallFixBecomesBlockerTiming)
                       ? ETileType::BLOCKER
                       : ETileType::WALKABLE;
        case EWallState::WALL_BRAKE:
            return themed::ProgressReached(*this, g.m_fWallBrakeBecomesWalkableTiming)
                       ? ETileType::WALKABLE
                       : ETileType::BLOCKER;
    }
    return std::nullopt;
}

void Wall::UpdateTile() {
    if (parentMapCellId() == -1) return;
    const std::optional<ETileType> wanted = WantedTileType();
    StageMaze* maze = round_access::Maze();
    if (!wanted || !maze) return;
    maze->SetTileType(parentMapCellId(), *wanted);
}

namespace wall_seeking {

namespace {

// Gives null when there is no object manager. The list belongs to the manager, so callers look it
// up again for each use and do not keep the pointer.
const std::vector<InteractiveObject*>* WallList() {
    const InteractiveManager* manager = round_access::Objects();
    return manager ? &manager->m_quilloWallsList : nullptr;
}

}  // namespace

Wall* AsWall(InteractiveObject* entry) {
    return themed::IsPresent(entry) ? dynamic_cast<Wall*>(entry) : nullptr;
}

// Looks the id up on every call instead of keeping a pointer, so a link restored from a saved
// round finds the wall object of the new round. A linked wall that is no longer present counts as
// no link.
Wall* LinkedWall(const InteractiveObject& seeker) {
    const int id = seeker.linkedWithObjectID();
    const auto* list = WallList();
    if (id == -1 || !list) return nullptr;
    for (InteractiveObject* entry : *list) {
        Wall* wall = AsWall(entry);
        if (wall && wall->uniqueID() == id) return wall;
    }
    return nullptr;
}

bool InAction(const InteractiveObject& seeker) {
    // These numbers must match the State enumeration of every walker that uses this, with walk
    // states on 0 to 3 and actions on 4 to 7.
    return seeker.crtAnimState() >= 4 && seeker.crtAnimState() <= 7;
}

std::optional<Action> Step(InteractiveObject& seeker, float fRealStepDeltaTime, EWallState wanted,
                           float cooldown) {
    // Time is counted before any early return, so it also runs during an action; ClearAction sets
    // it back to 0 when the action ends.
    seeker.SetGenericTimer(seeker.genericTimer() + fRealStepDeltaTime);
    const bool walking = seeker.crtAnimState() >= 0 && seeker.crtAnimState() <= 3;
    const auto* list = WallList();
    // The timer passes when it equals the cooldown, so a cooldown of 0 lets a walker pick a wall
    // on its first step.
    if (seeker.genericTimer() < cooldown || !walking || !list) return std::nullopt;

    const int own = seeker.crtTileId();
    if (seeker.linkedWithObjectID() == -1) {
        Wall* picked = AsWall(themed::RandomPickObject(*list, [&](InteractiveObject& o) {
            const Wall* wall = AsWall(&o);
            return wall && wall->IsInState(wanted) && wall->parentMapCellId() != own;
        }));
        // The timer is left as it is, so the search is repeated on each following step until a
        // wall qualifies.
        if (!picked) return std::nullopt;
        seeker.SetLinkedWithObjectID(picked->uniqueID());
        seeker.SetTrackMovement(true);
    }

    // A wall straight ahead is taken at once, whatever was picked.
    if (const int ahead = themed::TileAhead(own, seeker.crtDirection()); ahead >= 0) {
        for (InteractiveObject* entry : *list) {
            Wall* wall = AsWall(entry);
            if (wall && wall->IsInState(wanted) && wall->parentMapCellId() == ahead) {
                seeker.SetLinkedWithObjectID(wall->uniqueID());
                break;
            }
        }
    }

    Wall* linked = LinkedWall(seeker);
    if (!linked) return std::nullopt;
    // A negative answer means the wall is not on a neighbour tile yet. The link stays, and
    // WantedTarget keeps leading the walker there.
    const int action = themed::NeighbourAction(own, linked->parentMapCellId());
    if (action < 0) return std::nullopt;
    return Action{linked, action};
}

kiln::Vec2 WantedTarget(InteractiveObject& seeker) {
    if (const Wall* wall = LinkedWall(seeker)) {
        return themed::TileCentre(wall->parentMapCellId(), seeker.position());
    }
    return themed::RandomStepTarget(seeker);
}

void ClearAction(InteractiveObject& seeker) {
    seeker.SetGenericTimer(0.0f);
    seeker.SetLinkedWithObjectID(-1);
    seeker.SetTrackMovement(false);
}

void Reset(InteractiveObject& seeker, int walkDownState, DirectionVector2 initDirection) {
    ClearAction(seeker);
    themed::ResetWalker(seeker, walkDownState, initDirection);
}

}  // namespace wall_seeking
// ---- the wall walker ----------------------------------------------------------------

template <typename Traits>
void WallWalker<Traits>::Init(EInteractiveObjectType kind) {
    InteractiveObject::Init(kind);
    themed::InitWalker(*this, {Traits::kLayer, static_cast<int>(State::WALK_DOWN)});
    SetCooldownTimer(0.0f);
    SetLinkedWallID(-1);
    SetTrackMovement(false);
}

template <typename Traits>
void WallWalker<Traits>::Reset() {
    wall_seeking::Reset(*this, static_cast<int>(State::WALK_DOWN), initDirection);
}

template <typename Traits>
void WallWalker<Traits>::StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) {
    // The base step moves the walker first, so Step sees the tile he has just entered and can
    // start the action there, before he reaches its centre.
    InteractiveObject::StepUpdate(fStepDeltaTime, fRealStepDeltaTime);
    const auto action =
        wall_seeking::Step(*this, fRealStepDeltaTime, Traits::kWanted, Traits::Cooldown());
    if (action) StartAction(static_cast<State>(action->state), *action->wall);
}

template <typename Traits>
void WallWalker<Traits>::StartAction(State state, Wall& wall) {
    // Both changes are requests for the next state. The walker's link is kept through the action
    // and cleared in OnAnimationEnded.
    wall.SetNextAnimState(static_cast<int>(Traits::kWallAction));
    SetNextAnimState(static_cast<int>(state));
    Traits::PlaySound();
}

template <typename Traits>
kiln::Vec2 WallWalker<Traits>::GetWantedTargetToReach() {
    return wall_seeking::WantedTarget(*this);
}

template <typename Traits>
float WallWalker<Traits>::GetCurrentSpeed() {
    return themed::WalkerSpeed(Traits::Speed(), wall_seeking::InAction(*this));
}

template <typename Traits>
void WallWalker<Traits>::OnAnimationEnded() {
    // The check keeps the end of a walk animation from dropping the link and restarting the
    // cooldown on the way to a wall.
    if (wall_seeking::InAction(*this)) wall_seeking::EndAction<State>(*this);
}

template <typename Traits>
void WallWalker<Traits>::SetDirection(DirectionVector2 direction) {
    wall_seeking::SetDirection<State>(*this, direction);
}

template <typename Traits>
void WallWalker<Traits>::SetAsContentToMapCell(int mapCellIdx) {
    InteractiveObject::SetAsContentToMapCell(mapCellIdx);
    themed::PlaceWalkerFirstTime(*this, mapCellIdx);
}

// The member bodies live in this file, so each Traits type needs a line here; a walker with new
// traits would fail to link without one.
template class WallWalker<BrutoTraits>;
template class WallWalker<JomoTraits>;

}  // namespace nomzo
