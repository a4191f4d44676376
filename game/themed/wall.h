#pragma once
// Wall pieces that Bruto breaks and Jomo mends, and what those two share
// as walkers that seek a wall.
//
// The kind says how a wall starts (QUILLO_WALL_FIXED standing,
// QUILLO_WALL_DESTROYED broken) and never changes; its animation state says
// what it is now. Each step the wall writes its tile's type for the round:
// blocker while it stands, walkable once broken, switching at a set point of
// the break and fix animations. The write goes to the round's copy of the
// tile types (StageMaze::SetTileType), never to the loaded maze, which every
// round on that maze shares: a mended wall ends with its round.
#include <optional>
#include <string>

#include "game/maze_objects/interactive_object.h"
#include "game/round_model/maze/stage_maze_types.h"
#include "game/themed/themed_family.h"
#include "kiln/data/type_registry.h"
#include "kiln/services/enum.h"

namespace nomzo {

KILN_ENUM(EWallState, std::int32_t, WALL_FIX = 0, WALL_FIXED = 1, WALL_DESTROYED = 2,
          WALL_BRAKE = 3);

class Wall : public themed::Member<Wall> {
    KILN_COMPONENT(Wall);

public:
    using State = EWallState;
    void Init(EInteractiveObjectType kind) override;
    // Back to the state of its kind, shown.
    void Reset() override;
    void InitAnimation(int state) override;
    void SetAsContentToMapCell(int mapCellIdx) override;
    void StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) override;
    void OnAnimationEnded() override;

    bool IsInState(EWallState state) const { return crtAnimState() == static_cast<int>(state); }
    // The state a wall of this kind starts in and returns to after a death.
    static EWallState StateOfKind(EInteractiveObjectType kind);
    // The tile type the current state and animation progress ask for; none
    // for a number that is no wall state.
    std::optional<ETileType> WantedTileType() const;
    // Writes the wanted type into the round's tile types; nothing without a
    // parent tile.
    void UpdateTile();
};

// What Bruto and Jomo share: a cooldown timer in the record's main timer,
// the linked wall's unique id in its link, and the track movement on while
// a wall is targeted. Each calls these from its own overrides.
namespace wall_seeking {

// The manager's wall list entry as a wall, or null.
Wall* AsWall(InteractiveObject* entry);
// The linked wall, found in the manager's wall list by unique id; null for
// none (also when the link is -1).
Wall* LinkedWall(const InteractiveObject& seeker);

struct Action {
    Wall* wall = nullptr;
    int state = -1;  // the action state facing the wall, 4 to 7
};
// The seeker's step after the base step: counts the cooldown, links a wall in
// state `wanted` (a random one off the seeker's tile, or the one straight
// ahead), and answers the action to start once the linked wall stands on a
// neighbour tile of the seeker's current tile.
std::optional<Action> Step(InteractiveObject& seeker, float fRealStepDeltaTime, EWallState wanted,
                           float cooldown);
// The goal of the walk: the centre of the linked wall's tile, else a random
// step.
kiln::Vec2 WantedTarget(InteractiveObject& seeker);
// Whether the seeker is in one of its four action states (4 to 7).
bool InAction(const InteractiveObject& seeker);
// Cooldown 0, no link, track movement off.
void ClearAction(InteractiveObject& seeker);
// The end of an action: ClearAction, then the walk state of the current
// direction again.
template <kiln::ReflectedEnum E>
void EndAction(InteractiveObject& seeker) {
    ClearAction(seeker);
    themed::SetWalkDirection<E>(seeker, seeker.crtDirection());
}
// The seeker's SetDirection. While it acts, a direction its walk chooses is
// stored but leaves the action state alone: a seeker boxed in on all four
// sides chooses again at every step, and a walk state set then would cut the
// action short before its end, so it would start again forever and the wall
// would never open.
template <kiln::ReflectedEnum E>
void SetDirection(InteractiveObject& seeker, DirectionVector2 direction) {
    if (InAction(seeker)) {
        seeker.InteractiveObject::SetDirection(direction);
    } else {
        themed::SetWalkDirection<E>(seeker, direction);
    }
}
// Reset after a death: cooldown 0, no link, track movement off, then the
// walker's return to its start tile facing `initDirection`.
void Reset(InteractiveObject& seeker, int walkDownState, DirectionVector2 initDirection);

}  // namespace wall_seeking

// Bruto and Jomo, written once: a walker that heads for a wall in the state
// Traits::kWanted and acts on it from a neighbour tile. Traits gives what
// differs: the State enumeration (walk states 0 to 3, the four actions 4 to
// 7), the draw layer, the speed and cooldown of the tuning, and the start of
// the action on the wall. Only overrides, so no virtual operation is added;
// its members are compiled once for each of the two (wall.cpp).
template <typename Traits>
class WallWalker : public InteractiveObject {
public:
    using State = typename Traits::State;

    // The direction he faces after a reset.
    DirectionVector2 initDirection = DirectionVector2::down;

    THEMED_ALIAS(int, tileStartIdx, SetTileStartIdx, TileStart)
    // Seconds since his last action ended.
    THEMED_ALIAS(float, cooldownTimer, SetCooldownTimer, Timer)
    // The unique id of the wall he heads for, -1 for none.
    THEMED_ALIAS(int, linkedWallID, SetLinkedWallID, Link)

    void Init(EInteractiveObjectType kind) override;
    void Reset() override;
    void StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) override;
    bool UseNewRandomTargetPoint() override { return false; }
    kiln::Vec2 GetWantedTargetToReach() override;
    float GetCurrentSpeed() override;
    void OnAnimationEnded() override;
    std::string GetStateName(int state) override { return themed::StateKey<State>(state); }
    void SetDirection(DirectionVector2 direction) override;
    void SetAsContentToMapCell(int mapCellIdx) override;

    // The wall takes its action state, he the one facing it, and his sound
    // plays.
    void StartAction(State state, Wall& wall);
};
}  // namespace nomzo
