#pragma once
// Nivra follows Nomzo from afar and wanders when near it. Whenever the
// round's eaten-pellet count is a multiple of her cooldown she casts an ice
// blast: during a window of the blast animation every ghost within her
// radius that is out of the nest and alive freezes, once per blast. The ice
// on a ghost is a NivraFreeze object the ghost's effect list attaches; the
// ghost drives its tremble and melt from its freeze time.
#include <string>
#include <vector>

#include "game/maze_objects/interactive_object.h"
#include "game/round_model/model/ghost_types.h"
#include "game/themed/themed_family.h"
#include "kiln/data/type_registry.h"
#include "kiln/services/enum.h"

namespace nomzo {

class Nivra : public InteractiveObject {
    KILN_COMPONENT(Nivra);

public:
    KILN_NESTED_ENUM(ENivraState, std::int32_t, WALK_LEFT = 0, WALK_RIGHT = 1, WALK_UP = 2,
                     WALK_DOWN = 3, ICE_BLAST = 4, ICE_BLAST_RECOVER = 5);
    static constexpr ENivraState initState = ENivraState::WALK_DOWN;

    DirectionVector2 initDirection = DirectionVector2::down;
    // The ghosts the current blast has frozen (not saved).
    std::vector<EGhostID> m_arrFrozenGhostsIDs;

    THEMED_ALIAS(int, tileStartIdx, SetTileStartIdx, TileStart)

    void Init(EInteractiveObjectType kind) override;
    void Reset() override;
    void StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) override;
    bool UseNewRandomTargetPoint() override { return false; }
    kiln::Vec2 GetWantedTargetToReach() override;
    float GetCurrentSpeed() override;
    void OnAnimationEnded() override;
    std::string GetStateName(int state) override;
    void SetDirection(DirectionVector2 direction) override;
    void SetAsContentToMapCell(int mapCellIdx) override;
    void On_AnimStateChanged(int newAnimState) override;

    void OnPelletEaten();
    void FreezeGhosts();

    bool IsInState(ENivraState state) const { return crtAnimState() == static_cast<int>(state); }
    bool IsBlasting() const {
        return IsInState(ENivraState::ICE_BLAST) || IsInState(ENivraState::ICE_BLAST_RECOVER);
    }
};

namespace themed {

// The ice picture on a frozen ghost. Its states are the ghosts' own
// enumeration, so the ghost and the picture agree on every value.
class NivraFreeze : public themed::Member<NivraFreeze> {
    KILN_COMPONENT(NivraFreeze);

public:
    using ENivraFreezeState = ::nomzo::NivraFreeze::ENivraFreezeState;
    using State = ENivraFreezeState;

    void Init(EInteractiveObjectType kind) override;
    void OnAnimationEnded() override;
};

}  // namespace themed
}  // namespace nomzo
