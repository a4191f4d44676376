#pragma once
// Tressa follows Nomzo: far from it she heads for its tile, near it she
// roams. When a ghost in its normal state stands on a tile next to hers she
// stops, turns to it and swings her skillet; the ghost is held from the
// start of the swing and, at the swing's set point, stunned into an edible,
// motionless state. The stun sparkle on the ghost is a TressaStun the
// ghost's effect list attaches.
#include <cstdint>
#include <string>

#include "game/maze_objects/interactive_object.h"
#include "game/round_model/model/ghost_types.h"
#include "game/themed/themed_family.h"
#include "kiln/data/type_registry.h"
#include "kiln/services/enum.h"

namespace nomzo {

class Tressa : public themed::Member<Tressa> {
    KILN_COMPONENT(Tressa);

public:
    KILN_NESTED_ENUM(ETressaState, std::int32_t, WALK_LEFT = 0, WALK_RIGHT = 1, WALK_UP = 2,
                     WALK_DOWN = 3, SMACK_LEFT = 4, SMACK_RIGHT = 5, SMACK_UP = 6, SMACK_DOWN = 7);
    using State = ETressaState;

    DirectionVector2 initDirection = DirectionVector2::down;

    THEMED_ALIAS(int, tileStartIdx, SetTileStartIdx, TileStart)
    // The identity of the ghost she is smacking; NULL_ for none.
    THEMED_ALIAS(EGhostID, targetGhost, SetTargetGhost, Link)

    void Init(EInteractiveObjectType kind) override;
    void Reset() override;
    void StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) override;
    void SetAsContentToMapCell(int mapCellIdx) override;
    float GetCurrentSpeed() override;
    void SetDirection(DirectionVector2 direction) override;
    bool UseNewRandomTargetPoint() override { return false; }
    kiln::Vec2 GetWantedTargetToReach() override;
    void OnAnimationEnded() override;

    // A ghost in its normal state, out of the nest.
    static bool IsGhostSmackable(const Ghost& ghost);
    void StartSmack(ETressaState eNextState, Ghost& ghost);

    bool IsSmacking() const;

private:
    void LookForGhosts();
    void StepSmack();
    void ResumeWalk();
};

namespace themed {

// The stun sparkle on a stunned ghost; its states are the ghosts' own
// enumeration, so the ghost and the picture agree on every value.
class TressaStun : public themed::Member<TressaStun> {
    KILN_COMPONENT(TressaStun);

public:
    using ETressaStunState = ::nomzo::TressaStun::ETressaStunState;
    using State = ETressaStunState;

    void Init(EInteractiveObjectType kind) override;
    void OnAnimationEnded() override;
};

}  // namespace themed
}  // namespace nomzo
