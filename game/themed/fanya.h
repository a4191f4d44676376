#pragma once
// Fanya lays trap targets on cleared road, one every cooldown. A ghost that
// runs over a target is marked with a crosshair (a FanyaCrosshair the ghost's
// effect list attaches). She roams until a marked ghost nobody holds exists,
// then hunts it; once she stands in line with it (same row or column, within
// her range, open floor between and Nomzo not on the segment) she holds it
// and draws her bow. The arrow flies straight along the line and kills the
// ghost on its tile.
#include <cstdint>
#include <string>

#include "game/core/base/direction_vector2.h"
#include "game/maze_objects/interactive_object.h"
#include "game/round_model/model/ghost_types.h"
#include "game/themed/themed_family.h"
#include "kiln/data/type_registry.h"
#include "kiln/services/enum.h"

namespace nomzo {

class FanyaTarget : public themed::Member<FanyaTarget> {
    KILN_COMPONENT(FanyaTarget);

public:
    KILN_NESTED_ENUM(EFanyaTargetState, std::int32_t, TARGET_IDLE = 0, TARGET_ACTIVATION = 1);
    using State = EFanyaTargetState;

    // The identity of the ghost that set it off; NULL_ before.
    THEMED_ALIAS(EGhostID, ghostTarget, SetGhostTarget, Link)

    void Init(EInteractiveObjectType kind) override;
    bool OnCollidedWithGhost(Ghost& ghost) override;
    void OnAnimationEnded() override;

    // A ghost that may set a target off: present, out of the nest, alive.
    static bool IsGhostAvailable(const Ghost* ghost);
};

class FanyaArrow : public themed::Member<FanyaArrow> {
    KILN_COMPONENT(FanyaArrow);

public:
    KILN_NESTED_ENUM(EFanyaArrowState, std::int32_t, ARROW_LEFT = 0, ARROW_RIGHT = 1, ARROW_UP = 2,
                     ARROW_DOWN = 3);
    using State = EFanyaArrowState;

    // The unique id of the ghost it flies at; -1 for none.
    THEMED_ALIAS(int, targetGhost, SetTargetGhost, Link)

    void Init(EInteractiveObjectType kind) override;
    void StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) override;
    float GetCurrentSpeed() override;
    // Its target point stays at the world origin, off the grid, so the walk
    // never turns it: it flies straight on.
    bool UseNewRandomTargetPoint() override { return false; }
    kiln::Vec2 GetWantedTargetToReach() override;
    bool OnCollidedWithGhost(Ghost& ghost) override;

    void SetProps(int ghostID, EDirectionVector2Type direction);
    // Marked for removal; the ghost it flew at is no longer held.
    void Destroy();
};

class Fanya : public themed::Member<Fanya> {
    KILN_COMPONENT(Fanya);

public:
    KILN_NESTED_ENUM(EFanyaState, std::int32_t, WALK_LEFT = 0, WALK_RIGHT = 1, WALK_UP = 2,
                     WALK_DOWN = 3, SHOOT_LEFT = 4, SHOOT_RIGHT = 5, SHOOT_UP = 6, SHOOT_DOWN = 7);
    using State = EFanyaState;

    DirectionVector2 initDirection = DirectionVector2::down;

    THEMED_ALIAS(int, tileStartIdx, SetTileStartIdx, TileStart)
    // The unique id of the ghost she hunts; -1 for none.
    THEMED_ALIAS(int, targetGhost, SetTargetGhost, Link)
    THEMED_ALIAS(float, targetSpawnCooldown, SetTargetSpawnCooldown, Timer)

    void Init(EInteractiveObjectType kind) override;
    void Reset() override;
    void StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) override;
    void SetAsContentToMapCell(int mapCellIdx) override;
    float GetCurrentSpeed() override;
    void SetDirection(DirectionVector2 direction) override;
    bool UseNewRandomTargetPoint() override;
    kiln::Vec2 GetWantedTargetToReach() override;
    void OnAnimationEnded() override;

    // A tile of cleared road for the next target, with no target beside it;
    // -1 for none.
    int GetValidTargetTile();
    // Requests the shooting state facing `direction` (none for zero).
    void Shoot(DirectionVector2 direction);

    // The facing of a shot from tile `own` at a ghost on tile `ghost`, with
    // Nomzo on `nomzo` (-1 off the grid): along the row or column they share,
    // at most `range` tiles apart, every tile from the lower index up to (not
    // including) the higher one walkable and Nomzo not between them, ends
    // included. Zero when there is no shot.
    static DirectionVector2 LineOfShot(int own, int ghost, int nomzo, int range);

    bool IsShooting() const;

private:
    void PlaceTargets(float fRealStepDeltaTime);
    void LooseArrow();
};

namespace themed {

// The crosshair on a marked ghost; its states are the ghosts' own
// enumeration, so the ghost and the picture agree on every value.
class FanyaCrosshair : public themed::Member<FanyaCrosshair> {
    KILN_COMPONENT(FanyaCrosshair);

public:
    using EFanyaCrosshairState = ::nomzo::FanyaCrosshair::EFanyaCrosshairState;
    using State = EFanyaCrosshairState;

    void Init(EInteractiveObjectType kind) override;
    void OnAnimationEnded() override;
};

}  // namespace themed
}  // namespace nomzo
