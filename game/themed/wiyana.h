#pragma once
// Wiyana follows Nomzo from afar and wanders when near it. Off cooldown and
// walking left or right she leaves a leaf on the free corridor tile behind
// her (the same drop-tile test as Berrit's books). A ghost that stops on a
// leaf, frightened or not, is held by a gust and blown back to the nest,
// from where it leaves again at once; a leaf that catches nobody withers.
#include <string>

#include "game/maze_objects/interactive_object.h"
#include "game/round_model/model/ghost_types.h"
#include "game/themed/corridor_dropper.h"
#include "game/themed/themed_family.h"
#include "kiln/data/type_registry.h"
#include "kiln/services/enum.h"

namespace nomzo {

class Wiyana : public themed::CorridorDropper<Wiyana> {
    KILN_COMPONENT(Wiyana);

public:
    KILN_NESTED_ENUM(EAnimState, std::int32_t, WALK_RIGHT = 0, WALK_LEFT = 1, WALK_UP = 2,
                     WALK_DOWN = 3);
    using State = EAnimState;
    static constexpr EAnimState initState = EAnimState::WALK_DOWN;

    THEMED_ALIAS(int, tileStartIdx, SetTileStartIdx, TileStart)
    // Seconds of unscaled time until the next leaf may be left.
    THEMED_ALIAS(float, cooldown, SetCooldown, Timer)

    static constexpr EGamplayZOrderType GetEGamplayZOrderType() {
        return EGamplayZOrderType::ZORDER_QUILLO_WIYANA;
    }
    static constexpr EInteractiveObjectType DropType() {
        return EInteractiveObjectType::QUILLO_WIYANA_LEAF;
    }
    static float GetSpeedFactor();
    static float CooldownOnStart();
    static float ChaseRange();

    void StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) override;
    // The tile behind her while she walks left or right; -1 otherwise or at
    // the maze's edge.
    int TileBehind() const;
};

class WiyanaLeaf : public themed::Member<WiyanaLeaf> {
    KILN_COMPONENT(WiyanaLeaf);

public:
    KILN_NESTED_ENUM(EAnimState, std::int32_t, INTRO = 0, IDLE = 1, WIND_BEFORE_TELEPORT = 2,
                     WIND_AFTER_TELEPORT = 3);
    using State = EAnimState;
    static constexpr EAnimState initState = EAnimState::INTRO;

    // The caught ghost's id (NULL_ for none); the timer is the leaf's
    // remaining life.
    THEMED_ALIAS(EGhostID, linkedGhostID, SetLinkedGhostID, Link)
    THEMED_ALIAS(float, timer, SetTimer, Timer)

    void Init(EInteractiveObjectType kind) override;
    void StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) override;
    void OnAnimationEnded() override;

    static float GetTotalDuration();
    // Sends the caught ghost to its nest position, leaving the nest again.
    void TeleportGhost();
    void DestroyMe();

private:
    void TryToCatchGhost();
};

}  // namespace nomzo
