#pragma once
// Gorvik hunts ghosts and Krillo clones with a gun that eaten pellets
// charge. With a charge and no cooldown she marks a target (her marker, a
// GorvikTarget on no tile, follows it), walks to it and, within her shot
// range, shoots it along the axis it lies on: a hit ghost turns frightened
// and edible, a hit clone is frightened too. Ghosts and bugs near her that
// run straight at her turn back.
#include <string>

#include "game/maze_objects/interactive_object.h"
#include "game/themed/themed_family.h"
#include "kiln/core/handle.h"
#include "kiln/data/type_registry.h"
#include "kiln/services/enum.h"

namespace nomzo {

KILN_ENUM(EGorvikState, std::int32_t, WALK_LEFT = 0, WALK_RIGHT = 1, WALK_UP = 2, WALK_DOWN = 3,
          SHOOT_LEFT = 4, SHOOT_RIGHT = 5, SHOOT_UP = 6, SHOOT_DOWN = 7);
KILN_ENUM(EGorvikTargetState, std::int32_t, TARGET_GHOST_INTRO = 0, TARGET_GHOST_IDLE = 1);

class GorvikTarget : public themed::Member<GorvikTarget> {
    KILN_COMPONENT(GorvikTarget);

public:
    using State = EGorvikTargetState;
    // What the marker names: -1 nothing, a ghost's unique id + the ghost
    // offset (below -1), or a maze object's unique id (0 or more).
    THEMED_ALIAS(int, targetName, SetTargetName, Link)

    void Init(EInteractiveObjectType kind) override;
    void Reset() override;
    void StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) override;
    void OnAnimationEnded() override;

    // Names a target (shown) or nothing (-1, hidden); `resetAnim` plays the
    // intro again.
    void SetTarget(int id, bool resetAnim);
};

class Gorvik : public themed::Walker<Gorvik> {
    KILN_COMPONENT(Gorvik);

public:
    using State = EGorvikState;
    // A ghost is named by its unique id plus this offset.
    static constexpr int ghostsIdOffset = -666;

    DirectionVector2 initDirection = DirectionVector2::down;

    THEMED_ALIAS(int, tileStartIdx, SetTileStartIdx, TileStart)
    THEMED_ALIAS(int, chargesCounter, SetChargesCounter, Counter)
    THEMED_ALIAS(float, cooldownTimer, SetCooldownTimer, Timer)
    // The unique id of her marker, -1 until she has one.
    THEMED_ALIAS(int, markerID, SetMarkerID, Link)

    void Init(EInteractiveObjectType kind) override;
    void Reset() override;
    void StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) override;
    void SetAsContentToMapCell(int mapCellIdx) override;
    float GetCurrentSpeed() override;
    bool UseNewRandomTargetPoint() override { return false; }
    kiln::Vec2 GetWantedTargetToReach() override;
    void OnAnimationEnded() override;

    void OnPelletEaten();
    void CheckGhosts();
    void CheckBugs();

    // The aim from `from` to `to`: the normalised vector, each component
    // rounded half to even (a component of exactly 0.5 gives 0).
    static DirectionVector2 AimVector(kiln::Vec2 from, kiln::Vec2 to);
    // The facing of a shot along `aim`: the aim itself when it is one of the
    // four, else the larger component's axis (x on a tie); zero for none.
    static DirectionVector2 ShotDirection(kiln::Vec2 from, kiln::Vec2 to);

    GorvikTarget* marker() { return marker_.Get(); }

private:
    struct Prey;
    void EnsureMarker();
    void Hunt(Prey& prey);
    bool IsShooting() const;

    kiln::Handle<GorvikTarget> marker_;
};

}  // namespace nomzo
