/*
 * Runs a parrot that waits on its spot, freezes the first ghost that qualifies and holds it until
 * the time is out. One timer serves both phases: Init loads it with the active time, and a catch
 * overwrites it with the freeze time. UpdateState picks the state at each step from the time left
 * and from whether the clip still plays. A ghost is accepted only in the waiting states, and the
 * state and the held ghost's ID are kept in the object's record.
 */
#include "game/maze_objects/parrot.h"

#include "game/actors/ghosts/ghost.h"
#include "game/core/audio/specific_audio_manager.h"
#include "game/progression/hats_globals_data.h"
#include "game/round_model/data/gameplay_data_manager.h"
#include "game/round_model/model/round_access.h"
#include "kiln/core/transform.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(Parrot, InteractiveObject) {
    KILN_FIELD(spriteRendererBack);
    KILN_FIELD(spriteRendererFront);
    KILN_FIELD(spriteRendererFrontEffect);
}

namespace {

using S = EParrotState;
using Z = EGamplayZOrderType;

void SetOrder(kiln::Handle<kiln::SpriteRenderer>& renderer, Z layer) {
    // A renderer that is not set is skipped, so the front and effect sprites can be absent.
    if (kiln::SpriteRenderer* r = renderer.Get())
        r->sortingOrder = round_access::DrawOrder(layer, 0);
}

}  // namespace

void Parrot::Init(EInteractiveObjectType kind) {
    InteractiveObject::Init(kind);
    hazard_family::SetUpLook(*this, spriteRendererBack.Get(), Z::ZORDER_HAT_PIRATE__PARROT_BACK);
    SetOrder(spriteRendererFront, Z::ZORDER_HAT_PIRATE__PARROT_FRONT);
    SetOrder(spriteRendererFrontEffect, Z::ZORDER_HAT_PIRATE__PARROT_FRONT_EFFECT);
    // The normal layer follows the front sprite, although SetUpLook above is given the back one.
    m_eNormalLayer = static_cast<int>(Z::ZORDER_HAT_PIRATE__PARROT_FRONT);
    SetNeedUpdate(true);
    InitAnimation();
    SetAutodestroyTimer(HatsGlobalsData::GetParrotActiveTime());
    SetState(S::IDLE_SPAWN, true);
    // No ghost is held until OnCollidedWithGhost stores an ID here.
    record().m_eParrotGhostID = EGhostID::NULL_;
}

void Parrot::InitAnimation() {
    // The index is the state's number, as SetState and Duration cast one to the other. The first
    // three clips belong to waiting, the last four to a frozen ghost.
    m_arrAnimNames = {"icecube_spawn",
                      "icecube_idle",
                      "icecube_end",
                      "icecube_ghost_frozen_start",
                      "icecube_ghost_frozen_idle",
                      "icecube_ghost_frozen_tremble",
                      "icecube_ghost_frozen_end"};
    for (std::size_t i = 0; i < m_arrAnimDuration.size(); ++i) {
        m_arrAnimDuration[i] = hazard_family::ClipLength(*this, static_cast<int>(i));
    }
}

std::string Parrot::GetStateName(int state) {
    if (state < 0 || state >= static_cast<int>(m_arrAnimNames.size())) return {};
    return m_arrAnimNames[static_cast<std::size_t>(state)];
}

float Parrot::Duration(EParrotState state) const {
    return m_arrAnimDuration[static_cast<std::size_t>(state)];
}

void Parrot::SetState(EParrotState eParrotState, bool bStartAnim) {
    record().m_eParrotState = eParrotState;
    if (bStartAnim) hazard_family::Restart(*this, static_cast<int>(eParrotState));
}

bool Parrot::IsParrotInIdleMode() const {
    const EParrotState s = parrotState();
    return s == S::IDLE_SPAWN || s == S::IDLE_IDLE || s == S::IDLE_END;
}

bool Parrot::IsAnimatorPlaying() {
    return hazard_family::IsPlaying(*this);
}

void Parrot::StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) {
    InteractiveObject::StepUpdate(fStepDeltaTime, fRealStepDeltaTime);
    UpdateState();
}

// Time left outranks the clip: a closing state cuts in even while the current clip plays, and the
// idle loops follow only when a clip has stopped.
void Parrot::UpdateState() {
    const float t = autodestroyTimer();
    EParrotState next = parrotState();
    if (IsParrotInIdleMode()) {
        if (t < Duration(S::IDLE_END)) {
            next = S::IDLE_END;
        } else if (!IsAnimatorPlaying()) {
            next = S::IDLE_IDLE;
        }
    } else {
        const GameplayDataManager* data = round_access::Data();
        const float blink = data ? data->GetGhostTimeBlinkInBlueTime() : 0.0f;
        if (t < Duration(S::ATTACK_END)) {
            next = S::ATTACK_END;
        } else if (t < blink + Duration(S::ATTACK_END)) {
            // With a blink time of 2 seconds and an end clip of 1, the tremble runs from just
            // under 3 seconds left down to 1, and the end clip takes the rest. A blink time of 0,
            // as without a data manager, leaves no room for the tremble.
            next = S::ATTACK_TREMBLE;
        } else if (!IsAnimatorPlaying()) {
            next = S::ATTACK_IDLE;
        }
    }
    // Only a change goes through SetState; otherwise the clip would be restarted at every step.
    if (next != parrotState()) SetState(next, true);
}

bool Parrot::OnCollidedWithGhost(Ghost& ghost) {
    if (!IsParrotInIdleMode()) return false;
    const Ghost::EState state = ghost.crtState();
    // These ghosts are turned away before the base call and the state change, so the parrot stays
    // ready for the next one.
    if (state == Ghost::EState::DEAD || state == Ghost::EState::FRIGHTENED_FIRE_KILL) return false;
    InteractiveObject::OnCollidedWithGhost(ghost);
    SetState(S::ATTACK_START, true);
    const float t = HatsGlobalsData::GetParrotFreezeEffectTime(false);
    // The parrot and the ghost get the same time, so the ice and the frozen state are set to run
    // equally long. This replaces whatever was left of the active time.
    SetAutodestroyTimer(t);
    record().m_eParrotGhostID = ghost.ghostId();
    ghost.SetFrightenedParrot(t);
    ghost.SetPosition(position());
    // The target is set to the spot where the ghost now stands before its arrival is reported, so
    // that no earlier target is left for it to move towards.
    ghost.SetTargetPoint(position());
    ghost.OnReachedTargetPoint();
    if (SpecificAudioManager* audio = SpecificAudioManager::InstanceOrNull()) {
        audio->OnPirateHatParrotCatchGhost();
    }
    return false;
}

void Parrot::LoadFromSave(const InteractiveObjectRMSData& saved) {
    InteractiveObject::LoadFromSave(saved);
    InitAnimation();
    // The opening states resume as their idle loops, so the spawn and freeze clips are not played
    // twice.
    switch (saved.m_eParrotState) {
        case S::IDLE_SPAWN:
        case S::IDLE_IDLE:
            SetState(S::IDLE_IDLE, true);
            break;
        case S::IDLE_END:
            SetState(S::IDLE_END, false);
            break;
        case S::ATTACK_START:
        case S::ATTACK_IDLE:
            SetState(S::ATTACK_IDLE, true);
            break;
        case S::ATTACK_TREMBLE:
            SetState(S::ATTACK_TREMBLE, true);
            break;
        case S::ATTACK_END:
            // The tremble is only a stopover: with less time left than the end clip lasts, the
            // next UpdateState moves on to ATTACK_END and starts its clip.
            SetState(S::ATTACK_TREMBLE, false);
            break;
        default:
            // A state outside the enumeration: the parrot waits as a fresh one.
            SetState(S::IDLE_IDLE, true);
            break;
    }
}

}  // namespace nomzo
