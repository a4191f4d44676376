#pragma once
// Quizzet wanders the maze and, after a cooldown of walking, stops to read
// when no ghost is within three rows or three columns of him. While he reads
// every ghost out of the nest is stunned and stands still, and the maze's
// marked decoration takes random colours from a palette, then blinks before
// the reading ends. When his reading animation ends the ghosts are let go,
// the decoration gets its own colours back and he walks on.
#include <cstdint>
#include <string>

#include "game/maze_objects/interactive_object.h"
#include "game/themed/themed_family.h"
#include "kiln/core/math.h"
#include "kiln/data/type_registry.h"
#include "kiln/services/enum.h"

namespace nomzo {

class Quizzet : public themed::Member<Quizzet> {
    KILN_COMPONENT(Quizzet);

public:
    KILN_NESTED_ENUM(EAnimState, std::int32_t, WALK_LEFT = 0, WALK_RIGHT = 1, WALK_UP = 2,
                     WALK_DOWN = 3, GLITCH_INTRO = 4, GLITCH_LOOP = 5, GLITCH_OUTRO = 6);
    using State = EAnimState;
    static constexpr EAnimState initState = EAnimState::WALK_DOWN;

    DirectionVector2 initDirection = DirectionVector2::down;

    THEMED_ALIAS(int, tileStartIdx, SetTileStartIdx, TileStart)
    // Seconds walked since the last reading, held at the cooldown.
    THEMED_ALIAS(float, startReadingCooldown, SetStartReadingCooldown, Timer)
    // Seconds since the reading began (0 while walking).
    THEMED_ALIAS(float, readingCooldown, SetReadingCooldown, Timer2)
    // The current colour or blink interval (-1 before the first).
    THEMED_ALIAS(int, colorChangeCounter, SetColorChangeCounter, Link)
    // The palette index last applied (-1 before the first).
    THEMED_ALIAS(int, lastColorIndex, SetLastColorIndex, Link2)

    void Init(EInteractiveObjectType kind) override;
    void Reset() override;
    void ShowMe(bool bEnableShow) override;
    bool UseNewRandomTargetPoint() override { return true; }
    float GetCurrentSpeed() override;
    void OnAnimationEnded() override;
    void SetDirection(DirectionVector2 direction) override;
    void SetAsContentToMapCell(int mapCellIdx) override;
    void StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) override;

    bool TryToStartReading(float fRealStepDeltaTime);
    bool UpdateReading(float fRealStepDeltaTime);
    void StartWalking();
    static void SetStageColors(kiln::Color newColor);
    static void ResetStageColorsToDefault();

    bool IsInState(EAnimState state) const { return crtAnimState() == static_cast<int>(state); }
    bool IsWalking() const { return crtAnimState() >= 0 && crtAnimState() <= 3; }
    bool IsReading() const { return crtAnimState() >= 4 && crtAnimState() <= 6; }
};

}  // namespace nomzo
