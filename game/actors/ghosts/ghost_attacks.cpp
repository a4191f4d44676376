// What hats, fires, the bolt and the themed characters do to a ghost: each
// operation puts it in a state, sets the timer that ends it, and may start an
// effect attached to it.
#include "game/actors/ghosts/ghost.h"
#include "game/actors/ghosts/ghost_tuning.h"
#include "game/core/audio/specific_audio_manager.h"
#include "game/maze_objects/interactive_manager.h"
#include "game/maze_objects/interactive_object.h"
#include "game/round_model/data/gameplay_globals_data.h"
#include "game/round_model/maze/stage_maze.h"
#include "game/round_model/model/themed_hooks.h"

namespace nomzo {

namespace {

using EState = Ghost::EState;

const GameplayGlobalsData& Globals() {
    return GhostTuning::Globals();
}

// These numbers are matched against GetType() of the ghost's effects by GetInteractiveEffect. The
// same values are declared again in ghost_looks.cpp, where UpdateEffects switches on them, so a
// change here has to be made there too.
constexpr int kNivraFreeze = 591;
constexpr int kFanyaCrosshair = 612;
constexpr int kTressaStun = 631;
constexpr int kMorloEffect = 672;
constexpr int kOrlenaGhostEffect = 782;

}  // namespace

// Does nothing when the ghost carries no effect of this type, so the attacks can call it unchecked
// and their state and timer still apply.
void Ghost::StartInteractiveEffect(int interactiveObjectType, int state) {
    if (GhostInteractiveEffect* effect = GetInteractiveEffect(interactiveObjectType)) {
        effect->Enable(true);
        effect->SetState(state);
    }
}

// The timer is written after ChangeState, so the duration passed in is what stays in the record.
// The other timed states here keep the same order.
void Ghost::SetFrightenedFire(float fFrightenedFireTimer) {
    ChangeState(EState::FRIGHTENED_FIRE, false);
    m_pGhostRMSData.m_fFrightenedFireTimer = fFrightenedFireTimer;
}

void Ghost::SetFrightenedFireKill() {
    ChangeState(EState::FRIGHTENED_FIRE_KILL, false);
}

// The fire timer is zeroed so that time left from an earlier fire cannot run on under the parrot
// state.
void Ghost::SetFrightenedParrot(float fFrightenedParrotTimer) {
    ChangeState(EState::FRIGHTENED_PARROT, false);
    m_pGhostRMSData.m_fFrightenedParrotTimer = fFrightenedParrotTimer;
    m_pGhostRMSData.m_fFrightenedFireTimer = 0.0f;
}

void Ghost::SetFrightenedKilledBySpell() {
    ChangeState(EState::FRIGHTENED_KILLED_BY_SPELL, false);
}

void Ghost::SetFrightenedKilledByLightning() {
    ChangeState(EState::FRIGHTENED_KILLED_BY_LIGHTNING, false);
}

// The ghost is moved last, once it is already in the killed state. Unlike the other kill states,
// this one keeps a visible frightened body, because LookOf exempts it.
void Ghost::SetFrightenedKilledByMine(float fKilledByMineAnimationTime, kiln::Vec2 newPosition) {
    ChangeState(EState::FRIGHTENED_KILLED_BY_MINE, false);
    m_pGhostRMSData.m_fKilledByMineAnimationTimer = fKilledByMineAnimationTime;
    m_pGhostRMSData.m_fFrightenedFireTimer = 0.0f;
    SetPosition(newPosition);
}

// The generic timer is one field shared by the Nivra, Gorvik, Tressa, Morlo, Orlena and Mirru
// states, so starting one of them replaces the time another left, except for Morlo, which adds to
// it. StepNivraIce reads this timer to decide when the ice trembles and melts.
void Ghost::SetFrightenedByNivra() {
    ChangeState(EState::FRIGHTENED_NIVRA, false);
    m_pGhostRMSData.m_fFrightenedGenericTimer = Globals().m_fQuilloNivraFreezeDuration;
    StartInteractiveEffect(kNivraFreeze,
                           static_cast<int>(NivraFreeze::ENivraFreezeState::GHOST_FREEZE));
}

void Ghost::SetFrightenedByGorvik() {
    ChangeState(EState::FRIGHTENED_GORVIK, false);
    m_pGhostRMSData.m_fFrightenedGenericTimer = Globals().m_fQuilloGorvikShotBlueTime;
}

void Ghost::SetFrightenedKilledByKrillo() {
    ChangeState(EState::FRIGHTENED_KRILLO_KILL, false);
}

void Ghost::SetFrightenedKilledBySucra() {
    ChangeState(EState::FRIGHTENED_SUCRA_KILL, false);
}

void Ghost::SetFrightenedKilledByTaluWave() {
    ChangeState(EState::FRIGHTENED_TALU_WAVE_KILL, false);
}

void Ghost::SetFrightenedKilledByKragShark() {
    ChangeState(EState::FRIGHTENED_KRAG_SHARK_KILL, false);
}

void Ghost::SetFrightenedKilledByFanya() {
    ChangeState(EState::FRIGHTENED_FANYA_KILL, false);
}

void Ghost::SetFrightenedKilledByRenzi() {
    ChangeState(EState::FRIGHTENED_RENZI_KILL, false);
}

void Ghost::SetFrightenedTressaStun() {
    ChangeState(EState::FRIGHTENED_TRESSA, false);
    m_pGhostRMSData.m_fFrightenedGenericTimer = Globals().m_fQuilloTressaSmackBlueTime;
    StartInteractiveEffect(kTressaStun,
                           static_cast<int>(TressaStun::ETressaStunState::STUN_VFX_INTRO));
}

// Passing false ends only the frog state itself. A ghost that has meanwhile been eaten or put into
// another state keeps that state. No timer is set here, so the caller has to end the effect.
void Ghost::SetFrightnenedLirelFrog(bool bFrightened) {
    if (bFrightened) {
        ChangeState(EState::FRIGHTENED_LIREL, false);
    } else if (crtState() == EState::FRIGHTENED_LIREL) {
        ChangeState(EState::NORMAL, false);
    }
}

void Ghost::SetFrightenedMorloGlitch() {
    ChangeState(EState::FRIGHTENED_MORLO, false);
    float& timer = m_pGhostRMSData.m_fFrightenedGenericTimer;
    // Repeated glitches add up instead of restarting. With 1.5 s left and a duration of 4 s the
    // timer becomes 5.5 s; a timer that has run down to -0.1 counts as 0 and gives 4 s.
    timer = std::max(timer, 0.0f) + Globals().m_fQuilloMorloGhostGlitchDuration;
    // No animation state is chosen here, since UpdateEffects picks one from the ghost's direction
    // on each step.
    if (GhostInteractiveEffect* effect = GetInteractiveEffect(kMorloEffect)) effect->Enable(true);
}

void Ghost::SetFrightenedOrlena() {
    ChangeState(EState::FRIGHTENED_ORLENA, false);
    m_pGhostRMSData.m_fFrightenedGenericTimer = Globals().m_fQuilloOrlenaLampBlueTime;
}

void Ghost::SetFrightenedInOrlenaLamp(bool bLampIsRight, int lampId) {
    ChangeState(EState::FRIGHTENED_ORLENA_LAMP, false);
    m_pGhostRMSData.m_bOrlenaLampIsRight = bLampIsRight;
    // UpdateEffects passes this id to the effect's object to link it with the lamp, so it is
    // stored even when the method returns early below.
    m_pGhostRMSData.m_nOrlenaLampUniqueID = lampId;
    GhostInteractiveEffect* effect = GetInteractiveEffect(kOrlenaGhostEffect);
    InteractiveObject* lampEffect = effect ? effect->GetInteractiveObject() : nullptr;
    // The entry animation is requested only from animation state 0, so a repeated call updates the
    // side and the lamp id without restarting an animation already under way.
    if (!lampEffect || lampEffect->crtAnimState() != 0) return;
    using S = OrlenaGhostEffect::EOrlenaGhostEffectState;
    S next = S::IDLE;
    switch (ghostId()) {
        case EGhostID::DRAVO:
            next = bLampIsRight ? S::DRAVO_COMES_IN_RIGHT : S::DRAVO_COMES_IN_LEFT;
            break;
        case EGhostID::SOLLO:
            next = bLampIsRight ? S::SOLLO_COMES_IN_RIGHT : S::SOLLO_COMES_IN_LEFT;
            break;
        case EGhostID::KEMMO:
            next = bLampIsRight ? S::KEMMO_COMES_IN_RIGHT : S::KEMMO_COMES_IN_LEFT;
            break;
        case EGhostID::CORLET:
            next = bLampIsRight ? S::CORLET_COMES_IN_RIGHT : S::CORLET_COMES_IN_LEFT;
            break;
        default:
            // The entry animations exist per ghost and side, so any other id gets none, though its
            // state has already changed.
            return;
    }
    lampEffect->SetNextAnimState(static_cast<int>(next));
}

void Ghost::SetFrightenedMirru(MirruBubble::EMirruBubbleInteractionType interactionType) {
    // A dead ghost ignores all bubble events, so a late burst cannot bring it back to NORMAL.
    if (crtState() == EState::DEAD) return;
    GhostRMSData& r = m_pGhostRMSData;
    using T = MirruBubble::EMirruBubbleInteractionType;
    switch (interactionType) {
        case T::ENGULF:
            ChangeState(EState::FRIGHTENED_MIRRU, false);
            r.m_fFrightenedGenericTimer = Globals().m_fQuilloMirruBubbleDuration;
            break;
        case T::BURST_START:
            ChangeState(EState::FRIGHTENED_MIRRU_BURSTING, false);
            SetDirection(r.m_crtDirection);
            r.m_fFrightenedGenericTimer = Globals().m_fQuilloMirruBubbleBurstFreeGhostTime;
            break;
        case T::BURST:
        case T::EAT:
            r.m_fFrightenedGenericTimer = 0.0f;
            r.m_nAttackedBySpellID = -1;
            // The target becomes the ghost's own position before OnReachedTargetPoint is called,
            // so the move ends where the ghost stands. BURST then frees it, while EAT goes
            // straight on to the collision with Nomzo.
            r.m_targetPoint = GetPosition();
            OnReachedTargetPoint();
            if (interactionType == T::BURST) {
                ChangeState(EState::NORMAL, false);
            } else {
                OnCollidedWithNomzo();
            }
            break;
        default:
            break;
    }
}

void Ghost::PetrifiedBySelka(int fairyColor) {
    // The petrified state takes effect even when there are no themed hooks; the fairy colour is
    // used only by the hook.
    ChangeState(EState::PETRIFIED_SELKA, false);
    // The stone over the ghost is the fairy's kind.
    if (ThemedHooks* themed = ThemedHooks::Current()) themed->OnGhostPetrified(*this, fairyColor);
}

// Sets NORMAL without looking at the current state, so call it only for a ghost known to be
// petrified.
void Ghost::UnpetrifyFromSelka() {
    ChangeState(EState::NORMAL, false);
}

// The stun is a flag beside the state, so a stunned ghost stays normal or frightened underneath.
// Both guards apply to switching the stun off as well as on.
void Ghost::OnSetStunEffect(bool bNewValue, EStunnedBy eStunnedBy) {
    if (crtState() == EState::DEAD) return;
    if (eStunnedBy == EStunnedBy::QUILLO_QUIZZET && IsInNest()) return;
    GhostRMSData& r = m_pGhostRMSData;
    // Only a real change of flag or source resets the colour to blue, so repeating the same call
    // does not disturb the blue-white blink.
    if (bNewValue != r.m_bStunEffect || eStunnedBy != r.m_eStunnedBy) {
        r.m_bStunEffect = bNewValue;
        r.m_eStunnedBy = eStunnedBy;
        SetFrightenedColor(EFrightenedColor::BLUE);
    }
}

void Ghost::SetDancingLunetta(bool dancing) {
    m_pGhostRMSData.m_bDancingLunetta = dancing;
    // Movement tracking stays on for a dead ghost, so ending the dance after it was eaten does not
    // turn tracking off.
    SetTrackMovement(dancing || crtState() == EState::DEAD);
}

void Ghost::SetDancingYelvi(bool dancing) {
    // The audio manager hears only about changes, so calling this repeatedly with the same value
    // does not retrigger the sound.
    if (dancing != m_pGhostRMSData.m_bDancingYelvi) {
        if (auto* audio = SpecificAudioManager::InstanceOrNull()) audio->OnYelviEffect(dancing);
    }
    m_pGhostRMSData.m_bDancingYelvi = dancing;
}

void Ghost::SetIvoraCharm(IvoraCharm::EIvoraCharmState state) {
    // Each charm state starts its flight time from zero except BIRDS_OUTRO, which carries on from
    // the time already flown.
    if (state != IvoraCharm::EIvoraCharmState::BIRDS_OUTRO) m_pGhostRMSData.m_fFlyTime = 0.0f;
    m_pGhostRMSData.m_eIvoraCharmState = state;
}

void Ghost::StartFlyingToTheNest() {
    m_pGhostRMSData.m_fFlyTime = 0.0f;
    const StageMaze* maze = StageMaze::Current();
    const StageMazeTile* tile = maze ? maze->GetTile(crtCellId()) : nullptr;
    // The side is judged from the centre of the ghost's tile, or from its exact position when
    // there is no tile. With the nest at x 14, a tile centre at 10 flies right; one at 14 or
    // beyond flies left.
    const float x = tile ? tile->tileCenterPosition().x : GetPosition().x;
    SetIvoraCharm(x < positionInNest().x ? IvoraCharm::EIvoraCharmState::BIRDS_FLY_RIGHT
                                         : IvoraCharm::EIvoraCharmState::BIRDS_FLY_LEFT);
}

void Ghost::SetCrosshairFanya() {
    // The flag keeps the crosshair visible: UpdateFrameAnim and UpdateEffects both show or hide it
    // by this flag.
    m_pGhostRMSData.m_bCrosshairFanya = true;
    StartInteractiveEffect(
        kFanyaCrosshair, static_cast<int>(FanyaCrosshair::EFanyaCrosshairState::CROSSHAIR_PENDING));
}

// Does not set the crosshair flag, so SetCrosshairFanya has to come first; otherwise the next
// UpdateEffects hides the crosshair again.
void Ghost::StartCrosshairFanya() {
    StartInteractiveEffect(kFanyaCrosshair,
                           static_cast<int>(FanyaCrosshair::EFanyaCrosshairState::CROSSHAIR_INTRO));
}

}  // namespace nomzo
