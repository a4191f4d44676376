#pragma once
// Krag roams the maze at random. Once his cooldown has run out and he stands
// on the centre of a fitting tile (inside the border ring, away from fruit,
// the ghosts' no-turn markers, the nest, other manholes and pellets) he
// lifts a manhole lid there. A manhole idles, then smokes; while it smokes
// the first ghost or Nomzo over it is grabbed by a shark, held still and
// killed at a set point of the attack. A manhole that catches nothing
// blinks near the end of its life and sinks away.
#include <cstdint>
#include <string>

#include "game/maze_objects/interactive_object.h"
#include "game/themed/themed_family.h"
#include "kiln/data/type_registry.h"
#include "kiln/services/enum.h"

namespace nomzo {

class Krag : public themed::Member<Krag> {
    KILN_COMPONENT(Krag);

public:
    KILN_NESTED_ENUM(EKragState, std::int32_t, WALK_LEFT = 0, WALK_RIGHT = 1, WALK_UP = 2,
                     WALK_DOWN = 3, MANHOLE_REVEAL_LEFT_AND_UP = 4,
                     MANHOLE_REVEAL_RIGHT_AND_DOWN = 5);
    using State = EKragState;
    static constexpr EKragState initState = EKragState::WALK_DOWN;

    DirectionVector2 initDirection = DirectionVector2::down;

    THEMED_ALIAS(int, tileStartIdx, SetTileStartIdx, TileStart)
    // Seconds until the next reveal may start.
    THEMED_ALIAS(float, cooldown, SetCooldown, Timer)

    void Init(EInteractiveObjectType kind) override;
    void Reset() override;
    void StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) override;
    void SetAsContentToMapCell(int mapCellIdx) override;
    void SetDirection(DirectionVector2 direction) override;
    bool CanMoveToDirection(DirectionVector2 dir, kiln::Vec2& finalePos,
                            bool bCheckTurnRestriction) override;
    bool UseNewRandomTargetPoint() override { return true; }
    float GetCurrentSpeed() override;
    void OnAnimationEnded() override;

    // Whether his current tile may take a manhole.
    bool IsSpawnTile() const;
    // Whether his tile holds `objType` now, or one of the four tiles 1 to
    // `range` rows or columns away along his row and column holds it (now,
    // or in the maze data's start list when `stageData`).
    bool IsObjectInRange(EInteractiveObjectType objType, int range, bool stageData) const;

    bool IsRevealing() const;
};

class KragManhole : public themed::Member<KragManhole> {
    KILN_COMPONENT(KragManhole);

public:
    KILN_NESTED_ENUM(EKragManholeState, std::int32_t, MANHOLE_IDLE = 0, MANHOLE_SMOKE_INTRO = 1,
                     MANHOLE_SMOKE_LOOP = 2, MANHOLE_DISAPPEAR = 3, SHARK_ATTACK = 4);
    using State = EKragManholeState;
    static constexpr EKragManholeState initState = EKragManholeState::MANHOLE_IDLE;
    // The shark's target standing for Nomzo.
    static constexpr int nomzoFakeID = -666;

    // Seconds of life left.
    THEMED_ALIAS(float, duration, SetDuration, Timer)
    // Seconds left idle before the smoke starts.
    THEMED_ALIAS(float, idleTimer, SetIdleTimer, Timer2)
    // Seconds to the next toggle of the end blinking (the idle timer's field,
    // free once the smoke is up).
    THEMED_ALIAS(float, blinkTimer, SetBlinkTimer, Timer2)
    // The victim: a ghost's EGhostID (0 to 3), nomzoFakeID, or -1.
    THEMED_ALIAS(int, sharkTarget, SetSharkTarget, Link)

    void Init(EInteractiveObjectType kind) override;
    void Reset() override;
    void StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) override;
    void SetNextAnimState(int state) override;
    void ShowMe(bool bEnableShow) override;
    bool OnCollidedWithNomzo() override;
    bool OnCollidedWithGhost(Ghost& ghost) override;
    void OnAnimationEnded() override;

    // Enables or disables every sprite renderer of the manhole.
    void Show(bool show);
    // Flips every sprite renderer's enabled flag.
    void ToggleShow();
    // Lets the victim go: a ghost's claim is given back, Nomzo may move.
    void UnlockTarget();

    bool IsInState(EKragManholeState state) const {
        return crtAnimState() == static_cast<int>(state);
    }

private:
    // The kill at the attack's kill point; false while it must wait.
    void StepSharkAttack();
};

}  // namespace nomzo
