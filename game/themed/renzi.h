#pragma once
// Renzi follows Nomzo from afar and roams near it. Every cooldown she
// drops a firework on her tile; once its fuse has burnt, the firework
// explodes, and during a window of the explosion every ghost out of the
// nest and alive within its radius (in tiles) dies. Nomzo is never hurt.
#include <string>

#include "game/maze_objects/interactive_object.h"
#include "game/themed/themed_family.h"
#include "kiln/data/type_registry.h"
#include "kiln/services/enum.h"

namespace nomzo {

class Renzi : public themed::Walker<Renzi> {
    KILN_COMPONENT(Renzi);

public:
    KILN_NESTED_ENUM(ERenziState, std::int32_t, WALK_LEFT = 0, WALK_RIGHT = 1, WALK_UP = 2,
                     WALK_DOWN = 3);
    using State = ERenziState;

    DirectionVector2 initDirection = DirectionVector2::down;

    THEMED_ALIAS(int, tileStartIdx, SetTileStartIdx, TileStart)
    // Seconds collected towards the next firework; the remainder is kept.
    THEMED_ALIAS(float, fireworkTimer, SetFireworkTimer, Timer)

    void Init(EInteractiveObjectType kind) override;
    void Reset() override;
    void StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) override;
    void SetAsContentToMapCell(int mapCellIdx) override;
    float GetCurrentSpeed() override;
    bool UseNewRandomTargetPoint() override { return false; }
    kiln::Vec2 GetWantedTargetToReach() override;
};

class RenziFirework : public themed::Member<RenziFirework> {
    KILN_COMPONENT(RenziFirework);

public:
    KILN_NESTED_ENUM(ERenziFireworkState, std::int32_t, FIREWORK_DROP_LOOP = 0,
                     FIREWORKS_EXPLOSION = 1);
    using State = ERenziFireworkState;

    DirectionVector2 initDirection = DirectionVector2::down;

    // Seconds since the drop, counting up.
    THEMED_ALIAS(float, explosionTimer, SetExplosionTimer, Timer)

    void Init(EInteractiveObjectType kind) override;
    void Reset() override;
    void StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) override;
    void OnAnimationEnded() override;

    // Kills every ghost in reach (out of the nest, alive, on the grid).
    void Explode();

    bool IsInState(ERenziFireworkState state) const {
        return crtAnimState() == static_cast<int>(state);
    }
};

}  // namespace nomzo
