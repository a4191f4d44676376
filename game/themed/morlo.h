#pragma once
// Morlo roams the maze at random and every few seconds opens a glitch zone
// on an emptied tile away from himself. A zone is a square box that grows a
// tile a step from its smallest to its full side, stays a while and closes.
// Nomzo entering a zone is glitched (it eats nothing for a time); a ghost
// entering one turns edible for a time. Each entry counts once: the parties
// keep the zone's id of their last step. A glitched party shows a
// MorloGlitchEffect turned to its direction, which it drives itself.
#include <cstdint>
#include <string>

#include "game/maze_objects/interactive_object.h"
#include "game/round_model/model/ghost_types.h"
#include "game/themed/themed_family.h"
#include "kiln/data/type_registry.h"
#include "kiln/services/enum.h"

namespace nomzo {

class Morlo : public themed::Walker<Morlo> {
    KILN_COMPONENT(Morlo);

public:
    KILN_NESTED_ENUM(EMorloState, std::int32_t, WALK_LEFT = 0, WALK_RIGHT = 1, WALK_UP = 2,
                     WALK_DOWN = 3);
    using State = EMorloState;
    static constexpr EMorloState initState = EMorloState::WALK_DOWN;

    DirectionVector2 initDirection = DirectionVector2::down;

    THEMED_ALIAS(int, tileStartIdx, SetTileStartIdx, TileStart)
    // Seconds until the next zone; goes on falling while no tile fits.
    THEMED_ALIAS(float, glitchCooldown, SetGlitchCooldown, Timer)

    void Init(EInteractiveObjectType kind) override;
    void Reset() override;
    void StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) override;
    void SetAsContentToMapCell(int mapCellIdx) override;
    bool UseNewRandomTargetPoint() override { return true; }
    float GetCurrentSpeed() override;

    // A tile for a new zone, probed from a random start; -1 for none.
    int GetValidGlitchTile() const;
    // A walkable tile holding nothing a zone must not cover, with no zone
    // within the full side's spacing square.
    bool IsTileValid(int nIdx) const;
};

class MorloGlitch : public themed::Member<MorloGlitch> {
    KILN_COMPONENT(MorloGlitch);

public:
    KILN_NESTED_ENUM(EMorloGlitchState, std::int32_t, GLITCH_INTRO = 0, GLITCH_IDLE = 1,
                     GLITCH_END = 2);
    using State = EMorloGlitchState;
    static constexpr EMorloGlitchState initState = EMorloGlitchState::GLITCH_INTRO;

    // Seconds of life left.
    THEMED_ALIAS(float, durationLeft, SetDurationLeft, Timer)
    // The zone's side in tiles now.
    THEMED_ALIAS(int, tileRadiusCounter, SetTileRadiusCounter, Counter)

    void Init(EInteractiveObjectType kind) override;
    void StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) override;
    void OnAnimationEnded() override;
    bool OnCollidedWithNomzo() override;
    bool OnCollidedWithGhost(Ghost& ghost) override;

    bool IsInState(EMorloGlitchState state) const {
        return crtAnimState() == static_cast<int>(state);
    }
};

namespace themed {

// The glitch shown on a glitched Nomzo or ghost. Its states are the actors'
// own enumeration, so the carrier and the picture agree on every value.
class MorloGlitchEffect : public themed::Member<MorloGlitchEffect> {
    KILN_COMPONENT(MorloGlitchEffect);

public:
    using EMorloGlitchEffectState = ::nomzo::MorloGlitchEffect::EMorloGlitchEffectState;
    using State = EMorloGlitchEffectState;
    static constexpr EMorloGlitchEffectState initState = EMorloGlitchEffectState::VFX_DOWN;

    void Init(EInteractiveObjectType kind) override;
};

}  // namespace themed
}  // namespace nomzo
