#pragma once
// Yelvi wanders the maze at random and charms the ghosts near her: every
// ghost in the maze whose tile centre lies within her range dances, which
// slows it, and shows a charm (YelviCharm) while it dances. She has no
// action and no cooldown: the charm is a matter of distance, weighed again
// in every step. The dance flag, its slowing and the charm's showing belong
// to the ghost.
#include <cstdint>
#include <string>

#include "game/maze_objects/interactive_object.h"
#include "game/themed/themed_family.h"
#include "kiln/data/type_registry.h"
#include "kiln/services/enum.h"

namespace nomzo {

class Ghost;

class Yelvi : public themed::Member<Yelvi> {
    KILN_COMPONENT(Yelvi);

public:
    KILN_NESTED_ENUM(EYelviState, std::int32_t, IDLE = 0, DANCE_LEFT = 1, DANCE_RIGHT = 2,
                     DANCE_UP = 3, DANCE_DOWN = 4);
    using State = EYelviState;
    static constexpr EYelviState initState = EYelviState::IDLE;

    DirectionVector2 initDirection = DirectionVector2::down;

    THEMED_ALIAS(int, tileStartIdx, SetTileStartIdx, TileStart)

    void Init(EInteractiveObjectType kind) override;
    void Reset() override;
    void StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) override;
    void SetAsContentToMapCell(int mapCellIdx) override;
    float GetCurrentSpeed() override;
    void SetDirection(DirectionVector2 direction) override;
    bool UseNewRandomTargetPoint() override { return true; }

    // Whether a ghost dances for her now: in the maze, alive, and its tile
    // centre (a tunnel's measured from (-10.5, -10.5)) within her range.
    // Empty for a ghost whose flag she leaves alone.
    std::optional<bool> DancesFor(const Ghost& ghost) const;
    void CharmGhosts();
};

// The charm shown on a dancing ghost; the ghost's effect holder makes it,
// places it and shows it.
class YelviCharm : public InteractiveObject {
    KILN_COMPONENT(YelviCharm);

public:
    void Init(EInteractiveObjectType kind) override;
    std::string GetStateName(int state) override;
};

}  // namespace nomzo
