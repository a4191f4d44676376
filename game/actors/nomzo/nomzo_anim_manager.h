#pragma once
// Draws Nomzo frame by frame from the round's skin and keeps the overlays on
// it (bad-fruit sickness, the Voltrik drink, the hat and the magician's
// charge) in step with its state; scales and fades it through a portal and
// while the pancake or milkshake freeze holds the world.
#include <cstdint>

#include "game/actors/nomzo/nomzo_rms_data.h"
#include "game/core/base/direction_vector2.h"
#include "kiln/services/enum.h"

namespace nomzo {

class Nomzo;
struct NomzoSkinData;

class NomzoAnimManager {
public:
    // IDLE 0, MOVE_RIGHT 1 .. MOVE_DOWN 4, LOOK_RIGHT 5 .. LOOK_DOWN 8
    // (standing, facing), DEATH 9.
    using EAnimStates = ENomzoAnimState;
    // The indexes of the frames in a hat's sprite list.
    KILN_NESTED_ENUM(ENomzoAnimFrames, std::int32_t, NOMZO_ANIM_FRAME_IDLE = 0,
                     NOMZO_ANIM_FRAME_MOVE_1 = 1, NOMZO_ANIM_FRAME_MOVE_2 = 2,
                     NOMZO_ANIM_FRAME_MOVE_3 = 3, NOMZO_ANIM_FRAME_MOVE_4 = 4);

    // Initialises every sprite and animator effect on the character and draws
    // the first frame.
    void Init(Nomzo* nomzo);
    void StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime);
    void UpdateFrameAnim();

    void SetNextAnimState(EAnimStates state) {
        m_pNomzoAnimManagerRMSData.m_eNextAnimState = state;
    }
    // Switches at once, restarting the frames when the state changes.
    void ForceAnimationNow(EAnimStates state);
    void SetNextAnimState_ForDirection(DirectionVector2 direction);
    void SetNextAnimState_ForStaticDirection(DirectionVector2 direction);
    void SetFreeze(bool freeze) { m_pNomzoAnimManagerRMSData.m_bFreezeAnime = freeze; }
    void On_AnimStateChanged(EAnimStates newAnimState);

    const NomzoAnimManagerRMSData& PrepareForSave() const { return m_pNomzoAnimManagerRMSData; }
    // Adopts the record and restarts the current state's frames.
    void LoadFromSave(const NomzoAnimManagerRMSData& record);

    EAnimStates crtAnimState() const { return m_pNomzoAnimManagerRMSData.m_eCrtAnimState; }
    void SetCrtAnimState(EAnimStates s) { m_pNomzoAnimManagerRMSData.m_eCrtAnimState = s; }
    EAnimStates nextAnimState() const { return m_pNomzoAnimManagerRMSData.m_eNextAnimState; }
    float animTimer() const { return m_pNomzoAnimManagerRMSData.m_fAnimTimer; }
    void SetAnimTimer(float t) { m_pNomzoAnimManagerRMSData.m_fAnimTimer = t; }
    int animFrameCount() const { return m_pNomzoAnimManagerRMSData.m_nAnimFrameCount; }
    void SetAnimFrameCount(int n) { m_pNomzoAnimManagerRMSData.m_nAnimFrameCount = n; }
    bool shouldUpdateFrameAnim() const {
        return m_pNomzoAnimManagerRMSData.m_bShouldUpdateFrameAnim;
    }
    void SetShouldUpdateFrameAnim(bool b) {
        m_pNomzoAnimManagerRMSData.m_bShouldUpdateFrameAnim = b;
    }
    bool freezeAnime() const { return m_pNomzoAnimManagerRMSData.m_bFreezeAnime; }

    // The portal scale and fade for a time left r of a passage of total T:
    // fading out to the half, then fading in while growing by maxScale.
    static void PortalScaleAndFade(float remaining, float total, float maxScale, float& scale,
                                   float& fade);

    Nomzo* m_nomzo = nullptr;
    NomzoAnimManagerRMSData m_pNomzoAnimManagerRMSData;

private:
    // The end of the death frames was reported for the current DEATH; a
    // later redraw does not report it again (a second report would restart
    // the GAME OVER text).
    bool deathEndReported_ = false;
};

}  // namespace nomzo
