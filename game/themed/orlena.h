#pragma once
// Orlena follows Nomzo from afar and wanders near it. Once her cooldown is
// over, standing on a tile centre of a straight horizontal stretch, she
// turns to her right and sets a lamp (OrlenaLamp) down on the tile there.
// The lamp draws in the first ordinary ghost that stands two tiles beside
// it, shakes with it inside, and then lets it out two tiles to its right,
// frightened and edible, before it fades. Nomzo may eat the lamp at any
// time: that starts frightened time, kills the ghost inside and scores the
// lamp. The ghost being drawn in is played by an OrlenaGhostEffect that each
// ghost's effect list attaches; at its end the lamp starts shaking.
#include <string>

#include "game/actors/ghosts/ghost.h"
#include "game/maze_objects/interactive_object.h"
#include "game/round_model/model/ghost_types.h"
#include "game/themed/themed_family.h"
#include "kiln/data/type_registry.h"
#include "kiln/services/enum.h"

namespace nomzo {

class Orlena : public themed::Member<Orlena> {
    KILN_COMPONENT(Orlena);

public:
    KILN_NESTED_ENUM(EOrlenaState, std::int32_t, WALK_LEFT = 0, WALK_RIGHT = 1, WALK_UP = 2,
                     WALK_DOWN = 3, TURN_RIGHT = 4);
    using State = EOrlenaState;
    static constexpr EOrlenaState initState = EOrlenaState::WALK_DOWN;

    DirectionVector2 initDirection = DirectionVector2::down;

    THEMED_ALIAS(int, tileStartIdx, SetTileStartIdx, TileStart)
    THEMED_ALIAS(float, cooldown, SetCooldown, Timer)
    THEMED_ALIAS(int, lampID, SetLampID, Link)

    void Init(EInteractiveObjectType kind) override;
    void Reset() override;
    void StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) override;
    void SetAsContentToMapCell(int mapCellIdx) override;
    float GetCurrentSpeed() override;
    void SetDirection(DirectionVector2 direction) override;
    bool UseNewRandomTargetPoint() override { return false; }
    kiln::Vec2 GetWantedTargetToReach() override;
    void SetNextAnimState(int state) override;
    void OnAnimationEnded() override;

    // Whether a lamp may be set down from her tile: inside the maze, away
    // from the nest, the tile to her right free, and her row walkable from
    // two tiles left of her to three tiles right.
    bool IsSpawnTile() const;

    bool IsInState(EOrlenaState state) const { return crtAnimState() == static_cast<int>(state); }

private:
    void AddLamp();
};

class OrlenaLamp : public themed::Member<OrlenaLamp> {
    KILN_COMPONENT(OrlenaLamp);

public:
    KILN_NESTED_ENUM(EOrlenaLampState, std::int32_t, LAMP_IDLE_RIGHT = 0, GHOST_COMES_OUT_RIGHT = 1,
                     LAMP_LOOP = 2, LAMP_DISAPPEAR_RIGHT = 3);
    using State = EOrlenaLampState;
    static constexpr EOrlenaLampState initState = EOrlenaLampState::LAMP_IDLE_RIGHT;

    // The ghost inside (not saved: found again by linkedGhostID).
    kiln::Handle<Ghost> pGhost;

    THEMED_ALIAS(EGhostID, linkedGhostID, SetLinkedGhostID, Link)
    THEMED_ALIAS(float, shakeTimer, SetShakeTimer, Timer)
    // The ghost inside, found by linkedGhostID when the reference is empty;
    // null while the lamp is empty.
    Ghost* linkedGhost();

    void Init(EInteractiveObjectType kind) override;
    void StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) override;
    bool OnCollidedWithNomzo() override;
    void SetNextAnimState(int state) override;
    void OnAnimationEnded() override;

    // Called by the ghost's effect once the ghost is in: hides the ghost and
    // shakes for the shake duration.
    void StartShake();
    // Lets the ghost inside out two tiles to the right of the lamp, facing
    // a way it can take: frightened, or eaten when `bKill`.
    void ShowGhost(bool bKill);

    bool IsInState(EOrlenaLampState state) const {
        return crtAnimState() == static_cast<int>(state);
    }

private:
    void DrawInGhost();
    void LetGhostGo();
};

namespace themed {

// The picture of a ghost being drawn into a lamp, one per ghost. Its states
// are the ghosts' own enumeration, so the ghost and the picture agree.
class OrlenaGhostEffect : public themed::Member<OrlenaGhostEffect> {
    KILN_COMPONENT(OrlenaGhostEffect);

public:
    using EOrlenaGhostEffectState = ::nomzo::OrlenaGhostEffect::EOrlenaGhostEffectState;
    using State = EOrlenaGhostEffectState;

    THEMED_ALIAS(int, nLampId, SetLampId, Link)

    void Init(EInteractiveObjectType kind) override;
    void OnAnimationEnded() override;
};

}  // namespace themed
}  // namespace nomzo
