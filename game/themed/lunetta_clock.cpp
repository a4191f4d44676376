/*
 * Runs the countdown dial of the princess phase and the sparkles that go with it. The clock
 * spawns, counts only while idle, then asks for its own exit and for Lunetta's turn back in the
 * same step, and is marked for destruction when the exit clip ends. While it has its Lunetta, an
 * idle step turns the time left into an elapsed share, the share into a face and the face into the
 * pose of two coloured halves, and decides on the way whether to tick. The charms pass one frame
 * number through ThemedRoundContext.
 */
#include "game/themed/lunetta_clock.h"

#include <cmath>

#include "game/core/audio/specific_audio_manager.h"
#include "game/maze_objects/interactive_manager.h"
#include "game/round_model/anim/animations_data.h"
#include "game/round_model/data/gameplay_globals_themed_data.h"
#include "game/round_model/model/round_access.h"
#include "game/themed/lunetta.h"
#include "game/themed/themed_round_context.h"
#include "kiln/core/transform.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(LunettaClock, InteractiveObject) {
    KILN_FIELD(m_pFillLeftRenderer);
    KILN_FIELD(m_pFillRightRenderer);
    KILN_FIELD(m_pFillLeftColorRenderer);
    KILN_FIELD(m_pFillRightColorRenderer);
    KILN_FIELD(m_pFillLeftMaskRenderer);
    KILN_FIELD(m_pFillRightMaskRenderer);
}
KILN_REGISTER_COMPONENT(LunettaCharm, InteractiveObject) {}

namespace {

using EClockState = LunettaClock::ELunettaClockState;
using ECharmState = LunettaCharm::ELunettaCharmState;

// The coloured halves sweep clockwise on screen (a negative turn about the
// view axis), as a clock's hand does.
constexpr float kTurnSign = -1.0f;
// From this elapsed share on, the ticks sound hurried.
constexpr float kRunningOutShare = 0.75f;

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// The offset lies in the parent's space, so turning the parent swings the half around the parent's
// origin. A half without a parent is only shifted.
void PlaceHalf(kiln::SpriteRenderer* half, float turn, float x) {
    if (!half) return;
    half->transform().SetLocalPosition({x, 0.0f, 0.0f});
    if (kiln::Transform* parent = half->transform().parent()) {
        parent->SetLocalRotation(kTurnSign * turn);
    }
}

}  // namespace

// ---- LunettaClock --------------------------------------------------------------------

void LunettaClock::Init(EInteractiveObjectType kind) {
    InteractiveObject::Init(kind);
    SetNeedUpdate(true);
    // The orders go up in twos to leave room for a mask bound between neighbours: the left mask
    // spans o + 3 to o + 5 around the left colour at o + 4, the right one o + 5 to o + 7 around o
    // + 6.
    const int o = round_access::DrawOrder(EGamplayZOrderType::ZORDER_QUILLO_LUNETTA_CLOCK, 0);
    if (auto* r = m_pFillLeftRenderer.Get()) r->sortingOrder = o;
    if (auto* r = m_pFillRightRenderer.Get()) r->sortingOrder = o + 2;
    if (auto* r = m_pFillLeftColorRenderer.Get()) r->sortingOrder = o + 4;
    if (auto* r = m_pFillRightColorRenderer.Get()) r->sortingOrder = o + 6;
    // Each mask clips exactly its own coloured half.
    if (auto* m = m_pFillLeftMaskRenderer.Get()) {
        m->frontSortingOrder = o + 5;
        m->backSortingOrder = o + 3;
    }
    if (auto* m = m_pFillRightMaskRenderer.Get()) {
        m->frontSortingOrder = o + 7;
        m->backSortingOrder = o + 5;
    }
    m_eNormalLayer = static_cast<int>(EGamplayZOrderType::ZORDER_QUILLO_LUNETTA_CLOCK___BUFFER);
    m_eBackLayer = static_cast<int>(EGamplayZOrderType::ZORDER_QUILLO_LUNETTA_CLOCK___BUFFER);
    themed::ApplyStateNow(*this, static_cast<int>(EClockState::CLOCK_SPAWN));
    const float time = themed::Globals().m_fQuilloLunettaPrincessTime;
    SetPrincessTimer(time);
    // The first whole second counts as sounded already. With 10 s the mark is 9, so 9.98 s left
    // stays silent and the first tick comes below 9 s, where the whole part becomes 8.
    SetTickTimer(std::trunc(time) - 1.0f);
}

void LunettaClock::LoadFromSave(const InteractiveObjectRMSData& saved) {
    InteractiveObject::LoadFromSave(saved);
    // Redraws the face from the restored timer, so it is right before the first step runs.
    SetTime(GetNormalizedTimer());
}

float LunettaClock::GetNormalizedTimer() const {
    const float time = themed::Globals().m_fQuilloLunettaPrincessTime;
    if (time <= 0.0f) return 1.0f;
    // With 10 s in all and 2.5 s left this gives 0.75. The last step can take the timer a little
    // below zero, which gives slightly more than 1.
    return 1.0f - princessTimer() / time;
}

float LunettaClock::HalfTurnDegrees(float r) {
    // The blend of the identity and the half turn about z, normalised, is
    // the turn by 2 atan2(r, 1 - r).
    const float radians = 2.0f * std::atan2(r, 1.0f - r);
    // At r = 0.25 this is 2 atan2(0.25, 0.75), about 36.87 degrees, where an even turn would give
    // 45. The two agree at 0, 0.5 and 1.
    return radians * 180.0f / 3.14159265358979f;
}

LunettaClock::Face LunettaClock::FaceAt(float t) {
    Face face;
    // In the first half of the time only the right half moves: at t = 0.25 it has turned 90
    // degrees and its x is -0.32.
    if (t <= 0.5f) {
        face.leftTurn = 0.0f;
        face.leftX = c_fOffsetBig;
        face.rightTurn = HalfTurnDegrees(2.0f * t);
        face.rightX = Lerp(-c_fOffsetSmall, -c_fOffsetBig, 2.0f * t);
    } else {
        // The right half rests at its end pose while the left one moves: t = 0.75 gives r = 0.5,
        // so 90 degrees and x 0.32. Just past t = 0.5 r is near 0, which joins the other branch
        // without a jump.
        const float r = 2.0f * (t - 0.5f);
        face.leftTurn = HalfTurnDegrees(r);
        face.leftX = Lerp(c_fOffsetBig, c_fOffsetSmall, r);
        face.rightTurn = 180.0f;
        face.rightX = -c_fOffsetBig;
    }
    return face;
}

// The share sets the face and picks the sound, but whether a tick is due depends on princessTimer,
// so a caller has to keep the two in step.
void LunettaClock::SetTime(float time) {
    const Face face = FaceAt(time);
    PlaceHalf(m_pFillLeftColorRenderer.Get(), face.leftTurn, face.leftX);
    PlaceHalf(m_pFillRightColorRenderer.Get(), face.rightTurn, face.rightX);

    const float whole = std::trunc(princessTimer());
    if (tickTimer() == whole) return;
    // At the full time of 10 s the whole part is 10 and the mark 9, so the check above lets it
    // through. This one keeps the first drawing silent.
    if (princessTimer() == themed::Globals().m_fQuilloLunettaPrincessTime) return;
    if (SpecificAudioManager* audio = SpecificAudioManager::InstanceOrNull()) {
        if (time >= kRunningOutShare) {
            audio->PlayLunettaTimeTickRunningOut();
        } else {
            audio->PlayLunettaTimeTick();
        }
    }
    SetTickTimer(whole);
}

void LunettaClock::StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) {
    InteractiveObject::StepUpdate(fStepDeltaTime, fRealStepDeltaTime);
    if (!CanAnimate(fStepDeltaTime, fRealStepDeltaTime)) return;
    if (!IsInState(EClockState::CLOCK_IDLE)) return;
    if (!m_pLunetta && linkedWithObjectID() >= 0) {
        if (InteractiveManager* manager = round_access::Objects()) {
            m_pLunetta =
                dynamic_cast<Lunetta*>(manager->FindObjectByUniqueID(linkedWithObjectID()));
        }
    }
    Lunetta* lunetta = m_pLunetta.Get();
    // Drawn before the step is taken off, so the face shows the time left when the step began.
    // Without a Lunetta the count still runs, with no face drawn and no tick.
    if (lunetta) SetTime(GetNormalizedTimer());
    // The step that brings the timer to zero or below still returns here. The phase ends on the
    // next one.
    if (princessTimer() > 0.0f) {
        SetPrincessTimer(princessTimer() - fRealStepDeltaTime);
        return;
    }
    SetPrincessTimer(0.0f);
    SetTickTimer(0.0f);
    SetNextAnimState(static_cast<int>(EClockState::CLOCK_EXIT));
    if (lunetta) {
        lunetta->SetNextAnimState(static_cast<int>(Lunetta::ELunettaState::PRINCESS_TO_MODERN));
    }
}

bool LunettaClock::FillsShown() const {
    const AnimationData* animation = CurrentAnimation();
    if (!animation || animation->frames.empty()) return false;
    const int frame = animation->GetFrameIndexAt(GetCurrentAnimProgress());
    const int last = static_cast<int>(animation->frames.size()) - 1;
    return IsInState(EClockState::CLOCK_IDLE) ||
           (IsInState(EClockState::CLOCK_SPAWN) && frame == last) ||
           (IsInState(EClockState::CLOCK_EXIT) && frame == 0);
}

void LunettaClock::ShowFills(bool bShow) {
    for (kiln::SpriteRenderer* r :
         {m_pFillLeftRenderer.Get(), m_pFillRightRenderer.Get(), m_pFillLeftColorRenderer.Get(),
          m_pFillRightColorRenderer.Get()}) {
        if (r) r->SetEnabled(bShow);
    }
}

void LunettaClock::UpdateAnimation() {
    // The base goes first, so FillsShown judges the animation as the base leaves it.
    InteractiveObject::UpdateAnimation();
    ShowFills(FillsShown());
}

void LunettaClock::OnAnimationEnded() {
    if (IsInState(EClockState::CLOCK_SPAWN)) {
        SetNextAnimState(static_cast<int>(EClockState::CLOCK_IDLE));
    } else if (IsInState(EClockState::CLOCK_EXIT)) {
        ShowMe(false);
        SetMarkedToDestroy(true);
    }
}

// ---- LunettaCharm --------------------------------------------------------------------

void LunettaCharm::Init(EInteractiveObjectType kind) {
    InteractiveObject::Init(kind);
    SetNeedUpdate(true);
    m_eNormalLayer = static_cast<int>(EGamplayZOrderType::ZORDER_QUILLO_LUNETTA_CHARM);
    m_eBackLayer = static_cast<int>(EGamplayZOrderType::ZORDER_QUILLO_LUNETTA_CHARM);
    themed::ApplyStateNow(*this, static_cast<int>(ECharmState::LURE_VFX));
}

void LunettaCharm::ShowMe(bool bEnableShow) {
    // Shown anew, the sparkle starts from its first frame.
    if (bEnableShow != enableMe())
        themed::ApplyStateNow(*this, static_cast<int>(ECharmState::LURE_VFX));
    InteractiveObject::ShowMe(bEnableShow);
}

void LunettaCharm::StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) {
    ThemedRoundContext& context = ThemedRoundContext::Get();
    // A negative shared number is not taken over, and the charm then runs on its own frames.
    if (!m_bSyncMaster && context.s_fSyncedFrameID >= 0) {
        SetAnimFrameCount(context.s_fSyncedFrameID);
    }
    InteractiveObject::StepUpdate(fStepDeltaTime, fRealStepDeltaTime);
    // Written after the base step, while the others copy the number before theirs, so a charm can
    // be a frame away from the master.
    if (m_bSyncMaster) context.s_fSyncedFrameID = animFrameCount();
}

}  // namespace nomzo
