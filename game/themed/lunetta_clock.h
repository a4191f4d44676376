#pragma once
// Lunetta's princess phase on screen. The clock counts her princess time
// down below the nest: its face is two pale half discs that two coloured
// half discs cover in turn, each swinging in under a turning parent and
// clipped to its half by a sprite mask; it ticks once a second, faster in
// the last quarter, and turns her back when the time is over. The charm is
// a sparkle over her while she dances and over every dancing ghost; all
// charms show one frame, the one her own charm (the sync master) sets.
#include <cstdint>
#include <string>

#include "game/maze_objects/interactive_object.h"
#include "game/themed/themed_family.h"
#include "kiln/core/handle.h"
#include "kiln/data/type_registry.h"
#include "kiln/render/sprite_renderer.h"
#include "kiln/services/enum.h"

namespace nomzo {

class Lunetta;

class LunettaClock : public themed::Member<LunettaClock> {
    KILN_COMPONENT(LunettaClock);

public:
    KILN_NESTED_ENUM(ELunettaClockState, std::int32_t, CLOCK_SPAWN = 0, CLOCK_IDLE = 1,
                     CLOCK_EXIT = 2);
    using State = ELunettaClockState;
    static constexpr ELunettaClockState initState = ELunettaClockState::CLOCK_SPAWN;

    static constexpr float c_fOffsetBig = 0.34f;
    static constexpr float c_fOffsetSmall = 0.3f;

    // Template parts: the pale halves, the coloured halves (each under a
    // parent the clock turns) and the masks clipping the coloured halves.
    kiln::Handle<kiln::SpriteRenderer> m_pFillLeftRenderer;
    kiln::Handle<kiln::SpriteRenderer> m_pFillRightRenderer;
    kiln::Handle<kiln::SpriteRenderer> m_pFillLeftColorRenderer;
    kiln::Handle<kiln::SpriteRenderer> m_pFillRightColorRenderer;
    kiln::Handle<kiln::SpriteMask> m_pFillLeftMaskRenderer;
    kiln::Handle<kiln::SpriteMask> m_pFillRightMaskRenderer;
    // Not saved: found again by the linked id.
    kiln::Handle<Lunetta> m_pLunetta;

    THEMED_ALIAS(float, princessTimer, SetPrincessTimer, Timer)
    // The whole second of princessTimer at which the last tick sounded.
    THEMED_ALIAS(float, tickTimer, SetTickTimer, Timer2)

    void Init(EInteractiveObjectType kind) override;
    void LoadFromSave(const InteractiveObjectRMSData& record) override;
    void StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) override;
    void UpdateAnimation() override;
    void OnAnimationEnded() override;

    // Draws the face for the elapsed share `time` (0 to 1) and ticks.
    void SetTime(float time);
    // The elapsed share of the princess time; 1 when that time is not
    // positive, so such a phase ends at once.
    float GetNormalizedTimer() const;

    // The turn of a coloured half's parent at share r of its half turn, in
    // degrees: the normalised blend of no rotation and a half turn, so the
    // angle is 2 atan2(r, 1 - r), not 180 r.
    static float HalfTurnDegrees(float r);
    // The parent turns and local x offsets of the two coloured halves at
    // elapsed share t.
    struct Face {
        float leftTurn = 0.0f;
        float leftX = 0.0f;
        float rightTurn = 0.0f;
        float rightX = 0.0f;
    };
    static Face FaceAt(float t);

    bool IsInState(ELunettaClockState state) const {
        return crtAnimState() == static_cast<int>(state);
    }
    // Whether the four fills show in the current animation frame.
    bool FillsShown() const;

private:
    void ShowFills(bool bShow);
};

class LunettaCharm : public themed::Member<LunettaCharm> {
    KILN_COMPONENT(LunettaCharm);

public:
    KILN_NESTED_ENUM(ELunettaCharmState, std::int32_t, LURE_VFX = 0);
    using State = ELunettaCharmState;

    // This charm sets the frame all charms show (not saved: her CreateCharm
    // sets it again after a restore).
    bool m_bSyncMaster = false;

    void Init(EInteractiveObjectType kind) override;
    void ShowMe(bool bEnableShow) override;
    void StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) override;
};

}  // namespace nomzo
