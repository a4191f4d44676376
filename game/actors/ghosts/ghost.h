/*
 * Keeps a ghost's whole running state in one GhostRMSData value and builds everything else around
 * it. Init and LoadFromSave are the ways in, StepUpdate is the public entry for the passing of
 * time, and the private Step methods divide that work into timer, vortex, walk and flight. Most
 * small getters and setters are bare reads and writes of the record, while the attack operations
 * and state changes have their bodies elsewhere. Subclasses shape a particular ghost by overriding
 * the targets, the start and nest positions and the draw order. Move states and built effects live
 * on the component, outside the record.
 */
#pragma once
// One ghost of a round: its state machine, its walk toward the target point
// its movement state gives, its meeting with Nomzo, the operations through
// which other objects frighten, kill, charm, stun and carry it, and its looks.
// The ghosts manager creates it from the template of its identity and steps
// it; the ghost has no frame call of its own. All running state sits in its
// record (GhostRMSData), so a round can be saved and resumed.
#include <array>
#include <memory>
#include <vector>

#include "game/actors/effects/object_effect.h"
#include "game/actors/ghosts/ghost_data.h"
#include "game/actors/ghosts/ghost_rms_data.h"
#include "game/core/base/direction_vector2.h"
#include "game/round_model/model/ghost_types.h"
#include "kiln/core/component.h"
#include "kiln/core/game_object.h"
#include "kiln/core/handle.h"
#include "kiln/core/math.h"
#include "kiln/data/type_registry.h"
#include "kiln/render/sprite_renderer.h"
#include "kiln/services/expected.h"

namespace nomzo {

// A forward declaration is enough for the pointers in this header, but not for destroying the
// objects they own.
class GhostMoveState;
struct GhostsData;

// The unique_ptr members make a ghost non-copyable. To carry its running state elsewhere, copy the
// record and not the component.
class Ghost : public kiln::Component {
    KILN_COMPONENT(Ghost);

public:
    using EState = EGhostState;
    using EFrightenedColor = EGhostFrightenedColor;
    using EGhostDirection = EGhostSpriteDirection;
    using EMovingStateTypes = EGhostMovingStateTypes;

    Ghost();
    // Must be defined where GhostMoveState is a complete type, because destroying m_movingStates
    // deletes those objects. Defaulting it here would fail to compile in files that see only the
    // forward declaration. The constructor has the same need, since it may have to destroy members
    // if it throws.
    ~Ghost() override;

    // Editor data of the template: the effects and the renderers.
    std::vector<GhostSpriteEffectDesc> m_arrSpriteEffectsDesc;
    std::vector<GhostAnimatorEffectDesc> m_arrAnimatorEffectsDesc;
    std::vector<InteractiveEffectDesc> m_arrGhostInteractiveEffectsDesc;
    kiln::Handle<kiln::SpriteRenderer> m_pSpriteRenderer;
    kiln::Handle<kiln::SpriteRenderer> m_pStrokeSpriteRenderer;
    kiln::Handle<kiln::SpriteRenderer> m_pEyeSpriteRenderer;
    kiln::Handle<kiln::GameObject> m_pZeusStunEffectObj;
    kiln::Handle<kiln::SpriteRenderer> m_pZeusGlitchOutlineSpriteRenderer;
    kiln::Handle<kiln::SpriteRenderer> m_pZeusGlitchMaskSpriteRenderer;

    // The effects built from the descriptions when the ghost is created.
    std::vector<std::unique_ptr<GhostSpriteEffect>> m_arrSpriteEffects;
    // These vectors own the effects. A raw pointer to one stays good while the vector grows, since
    // only the unique_ptrs move, but it dangles once the element is erased or the vector is
    // cleared.
    std::vector<std::unique_ptr<GhostAnimatorEffect>> m_arrAnimatorEffects;
    std::vector<std::unique_ptr<GhostInteractiveEffect>> m_arrGhostInteractiveEffects;
    // Lives outside the record, so copying a record from one ghost to another does not carry this
    // flag along.
    bool m_bInitedInteractiveEffects = false;

    // --- Life and save -----------------------------------------------------
    virtual void Init(const GhostData& pGhostData, int nUniqueID);
    virtual void ResetAfterNomzoDeath();
    // Returns a reference, so the return itself copies nothing. A caller that needs a fixed
    // snapshot has to make its own copy.
    GhostRMSData& PrepareForSave();
    // Adopts a stored record. A record whose state, movement state, direction
    // or nest road does not fit is refused and the ghost keeps its own.
    kiln::Expected<void> LoadFromSave(const GhostRMSData& pGhostRMSData);
    void Show(bool show);

    // --- State -------------------------------------------------------------
    void ChangeState(EState newState, bool bForceAll);
    // For a kill by an attacker the order matters: the attacker's kill label is set first, then
    // this is called with false.
    void KillMe(bool bEaten);

    // --- Movement states -----------------------------------------------------
    void SetCurrentMovingState(EMovingStateTypes movingStateType, bool froceRestart);
    void OnReachedTargetPoint();
    bool IsInNest() const;
    bool IsWaitingInNest() const;
    void ExitTheNest();
    void EnableNestExitCounter() { m_pGhostRMSData.m_nestExitCounterEnabled = true; }
    // Subtracts one without looking at the enabled flag or at zero: 1 becomes 0, and a further
    // call gives -1. Callers decide when counting applies.
    void DecreaseNestExitCounter() { --m_pGhostRMSData.m_nestExitCounter; }
    // Only records the wish to turn. The current direction in the record is untouched by this
    // call.
    void SetChangeDirection(bool change) { m_pGhostRMSData.m_shouldChangeDirection = change; }
    // Besides the returned bool, finalePos is a non-const reference the method can write to, so
    // pass a variable whose old value you can lose.
    bool CanMoveToDirection(DirectionVector2 dir, kiln::Vec2& finalePos,
                            bool bCheckTurnRestrictions);
    void SetTrackMovement(bool bEnable);
    void UpdateTrackMovement(DirectionVector2 newDirection);
    bool IsLowPriorityDirection(DirectionVector2 newDirection) const;
    // The ghost keeps ownership, so never delete the result. The pointer is mutable even when
    // obtained from a const ghost.
    GhostMoveState* GetMovingState(EMovingStateTypes type) const;

    // --- Position, direction, step ------------------------------------------
    virtual void StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime);
    void SetPosition(float x, float y);
    // Forwards to the two-float overload, so a change to how positions are set belongs there
    // alone.
    void SetPosition(kiln::Vec2 position) { SetPosition(position.x, position.y); }
    kiln::Vec2 GetPosition() const;
    void SetTargetPoint(kiln::Vec2 point) { m_pGhostRMSData.m_targetPoint = point; }
    void SetDirection(DirectionVector2 direction);
    bool CanCollide() const;
    void OnCollidedWithNomzo();

    // --- Targets -------------------------------------------------------------
    virtual kiln::Vec2 GetAttackingTarget();
    virtual kiln::Vec2 GetRestingTarget();
    virtual kiln::Vec2 GetRandomTarget();
    // Ghosts start their wait in the nest heading down unless a subclass overrides this.
    virtual DirectionVector2 GetWaitInNestStartDirection() { return DirectionVector2::down; }

    // --- Attacks (frighten, kill, charm, stun, carry) --------------------------
    void SetFrightenedFire(float fFrightenedFireTimer);
    void SetFrightenedFireKill();
    void SetFrightenedParrot(float fFrightenedParrotTimer);
    void SetFrightenedKilledBySpell();
    void SetFrightenedKilledByLightning();
    // Unlike the other KilledBy setters, this one takes arguments: the caller supplies both the
    // animation time and the new position.
    void SetFrightenedKilledByMine(float fKilledByMineAnimationTime, kiln::Vec2 newPosition);
    void SetFrightenedByNivra();
    void SetFrightenedByGorvik();
    void SetFrightenedKilledByKrillo();
    void SetFrightenedKilledBySucra();
    void SetFrightenedKilledByTaluWave();
    void SetFrightenedKilledByKragShark();
    void SetFrightenedKilledByFanya();
    void SetFrightenedKilledByRenzi();
    void SetFrightenedTressaStun();
    void SetFrightnenedLirelFrog(bool bFrightened);
    void SetFrightenedMorloGlitch();
    void SetFrightenedOrlena();
    void SetFrightenedInOrlenaLamp(bool bLampIsRight, int lampId);
    void SetFrightenedMirru(MirruBubble::EMirruBubbleInteractionType interactionType);
    void PetrifiedBySelka(int fairyColor);
    void UnpetrifyFromSelka();
    // The record has one stun flag and one EStunnedBy value, so it can name only a single source
    // at a time, even if two attackers stun the ghost together.
    void OnSetStunEffect(bool bNewValue, EStunnedBy eStunnedBy);
    void SetDancingLunetta(bool dancing);
    // Has its own flag beside the Lunetta one, so the record can hold both dances as true at once.
    void SetDancingYelvi(bool dancing);
    void SetIvoraCharm(IvoraCharm::EIvoraCharmState state);
    void StartFlyingToTheNest();
    void SetCrosshairFanya();
    void StartCrosshairFanya();

    // --- Looks ---------------------------------------------------------------
    void SetFrightenedColor(EFrightenedColor color);
    void CheckAndUpdateGhostTimeBlinkInBlueTime(float fTime, float fRealStepDeltaTime,
                                                float blinkTime);
    int GetZOrder() const { return m_pGhostRMSData.m_eZOrder; }
    void UpdateEffects();
    // The first interactive effect showing a maze object of that kind, or null.
    GhostInteractiveEffect* GetInteractiveEffect(int interactiveObjectType) const;
    GhostSpriteEffect* GetSpriteEffect(EGhostEffectType type) const;
    GhostAnimatorEffect* GetAnimatorEffect(EGhostEffectType type) const;

    // --- Properties of the record ------------------------------------------------
    GhostRMSData& rms() { return m_pGhostRMSData; }
    // Chosen for const ghosts. The non-const overload above gives full write access, and writing
    // through it bypasses whatever SetPosition, SetDirection or ChangeState do beyond storing a
    // value.
    const GhostRMSData& rms() const { return m_pGhostRMSData; }
    int uniqueID() const { return m_pGhostRMSData.m_nUniqueID; }
    EGhostID ghostId() const { return m_pGhostRMSData.m_ghostId; }
    EState crtState() const { return m_pGhostRMSData.m_crtState; }
    int crtCellId() const { return m_pGhostRMSData.m_crtCellId; }
    DirectionVector2 crtDirection() const { return m_pGhostRMSData.m_crtDirection; }
    kiln::Vec2 targetPoint() const { return m_pGhostRMSData.m_targetPoint; }
    EMovingStateTypes crtMovingStateType() const { return m_pGhostRMSData.m_crtMovingStateType; }
    kiln::Vec2 positionStart() const { return m_pGhostRMSData.m_positionStart; }
    kiln::Vec2 positionInNest() const { return m_pGhostRMSData.m_positionInNest; }
    // Refers to the list inside the record, so iterators or element references taken from it do
    // not survive a change to that list. Copy it to keep it.
    const std::vector<kiln::Vec2>& enterNestRoadPosList() const {
        return m_pGhostRMSData.m_enterNestRoadPosList;
    }
    bool shouldChangeDirection() const { return m_pGhostRMSData.m_shouldChangeDirection; }
    bool freezePosition() const { return m_pGhostRMSData.m_bFreezePosition; }
    // Just stores the flag, like the other inline setters here. Any effect comes from code that
    // reads it later.
    void SetFreezePosition(bool freeze) { m_pGhostRMSData.m_bFreezePosition = freeze; }
    bool stunEffect() const { return m_pGhostRMSData.m_bStunEffect; }
    EStunnedBy stunnedBy() const { return m_pGhostRMSData.m_eStunnedBy; }
    int attackedBySpellID() const { return m_pGhostRMSData.m_nAttackedBySpellID; }
    void SetAttackedBySpellID(int id) { m_pGhostRMSData.m_nAttackedBySpellID = id; }
    bool highlight() const { return m_pGhostRMSData.m_bHighlight; }
    void SetHighlight(bool value) { m_pGhostRMSData.m_bHighlight = value; }
    bool dancingLunetta() const { return m_pGhostRMSData.m_bDancingLunetta; }
    bool dancingYelvi() const { return m_pGhostRMSData.m_bDancingYelvi; }
    bool crosshairFanya() const { return m_pGhostRMSData.m_bCrosshairFanya; }
    bool caughtByWiyanaLeaf() const { return m_pGhostRMSData.m_bCaughtByWiyanaLeaf; }
    void SetCaughtByWiyanaLeaf(bool value) { m_pGhostRMSData.m_bCaughtByWiyanaLeaf = value; }
    BerritBook::EReadingState berritBookReadingState() const {
        return m_pGhostRMSData.m_eBerritBookReadingState;
    }
    void SetBerritBookReadingState(BerritBook::EReadingState value) {
        m_pGhostRMSData.m_eBerritBookReadingState = value;
    }
    IvoraCharm::EIvoraCharmState ivoraCharmState() const {
        return m_pGhostRMSData.m_eIvoraCharmState;
    }
    int currentGlitchApplied() const { return m_pGhostRMSData.m_nCurrentGlitchApplied; }
    // Leaves m_nLastGlitchApplied alone: going from 3 to 5 here does not turn the last glitch into
    // 3.
    void SetCurrentGlitchApplied(int id) { m_pGhostRMSData.m_nCurrentGlitchApplied = id; }
    int lastGlitchApplied() const { return m_pGhostRMSData.m_nLastGlitchApplied; }
    // The lamp is remembered by id and not by pointer, so the link still has a meaning after the
    // record is stored and loaded.
    int orlenaLampId() const { return m_pGhostRMSData.m_nOrlenaLampUniqueID; }
    bool orlenaLampIsRight() const { return m_pGhostRMSData.m_bOrlenaLampIsRight; }
    ETeleportState eUsingVortexState() const { return m_pGhostRMSData.m_eUsingVortexState; }
    // Writes the three vortex fields together, so a new state is not left paired with an older
    // time or tile. A call with 0.5f and tile 12 replaces both an earlier 1.2f and tile 7. Nothing
    // is range-checked.
    void SetUsingVortex(ETeleportState state, float remainingTime, int targetTile) {
        m_pGhostRMSData.m_eUsingVortexState = state;
        m_pGhostRMSData.m_fUsingVortexRemainingTime = remainingTime;
        m_pGhostRMSData.m_nVortexTargetTile = targetTile;
    }
    float frightenedGenericTimer() const { return m_pGhostRMSData.m_fFrightenedGenericTimer; }
    // There is one slot, and a new value replaces the remainder instead of adding to it: 2.0f
    // written over 5.0f leaves 2.0f, not 7.0f.
    void SetFrightenedGenericTimer(float value) {
        m_pGhostRMSData.m_fFrightenedGenericTimer = value;
    }
    EFrightenedColor frightenedColor() const { return m_pGhostRMSData.m_FrightenedColor; }
    // A separate integer field from the vector returned by crtDirection(). Writing one through the
    // record does not update the other.
    int ghostDirection() const { return m_pGhostRMSData.m_nGhostDirection; }
    int nestExitCounter() const { return m_pGhostRMSData.m_nestExitCounter; }
    bool nestExitCounterEnabled() const { return m_pGhostRMSData.m_nestExitCounterEnabled; }
    bool isInSpeedUp() const { return m_pGhostRMSData.m_isInSpeedUp; }
    float flyTime() const { return m_pGhostRMSData.m_fFlyTime; }

    // True for the states in which touching Nomzo gets the ghost eaten.
    static bool IsEdibleState(EState state);
    // True for the kill labels an attacker sets just before KillMe(false).
    static bool IsKillLabel(EState state);

protected:
    // A subclass that overrides this hides the long overload below, so it must call that one as
    // Ghost::SetZOrder.
    virtual void SetZOrder(bool bForceAll);
    // Takes sixteen ints in a row, so swapping two compiles without complaint. They run in groups:
    // four for pirate panic, six for ordinary panic, five for the normal look, then deadEye. Keep
    // that order in each caller.
    void SetZOrder(bool bForceAll, int panicPirateStroke, int panicPirate, int panicPirateEye,
                   int panicPirateGoal, int panicStroke, int panic, int panicEye,
                   int panicZeusOutline, int panicZeusMask, int panicGoal, int normal, int eye,
                   int zeusOutline, int zeusMask, int goal, int deadEye);
    // The result goes into the record and is not returned, so an override has to write
    // m_positionStart itself. The base version gives the origin.
    virtual void CalculateStartPosition() { m_pGhostRMSData.m_positionStart = {0.0f, 0.0f}; }
    // Same contract as the start position: an override stores its point in m_positionInNest, where
    // positionInNest() reads it.
    virtual void CalculateInNestPosition() { m_pGhostRMSData.m_positionInNest = {0.0f, 0.0f}; }
    void UpdateFrameAnim();
    // The point of a tile next to the nest's left door at a sub-position.
    static kiln::Vec2 NestPoint(int rowOffset, int columnOffset, int subposition);

    // Held by value despite the prefix, so references returned by rms() and enterNestRoadPosList()
    // point into this ghost and must not outlive it. Assigning a whole record replaces all its
    // fields at once.
    GhostRMSData m_pGhostRMSData;
    // Owns up to four move states. The slots begin as null and hold nothing until they are filled.
    std::array<std::unique_ptr<GhostMoveState>, 4> m_movingStates;

private:
    bool Flies() const;
    float GetCurrentSpeed();
    void CheckSpeedUp();
    void OnChangedCurrentCell();
    void StepVortex(float fRealStepDeltaTime);
    // False when the state timer ends the whole step (death freeze).
    bool StepStateTimer(float fRealStepDeltaTime);
    // Receives fStepDeltaTime, while the vortex, state timer and flight steps take
    // fRealStepDeltaTime. Both are floats, so passing the wrong one would go unnoticed by the
    // compiler.
    void StepWalk(float fStepDeltaTime);
    void StepFlight(float fRealStepDeltaTime);
    void CheckMeetingWithNomzo();
    void CreateEnterNestRoadPositions();
    void CreateEffects();
    void InitSpriteAndAnimatorEffects();
    void StartInteractiveEffect(int interactiveObjectType, int state);
    void StepNivraIce();
    void PlaceObject(kiln::Vec2 position);
    // The steps of UpdateFrameAnim, in drawing order (ghost_looks.cpp).
    struct LookFrame;
    // The Show steps take the frame as a const reference, so they can share one set of inputs
    // without altering it for the next. Body, outline and eyes have to come before
    // ShowGoalMarkers, because its vortex fade works on them too.
    void ShowBody(const LookFrame& f);
    // Shares the zeus flag with ShowEyes, as ShowOutline shares outline with ShowGoalMarkers. Pass
    // each pair the same value, or the parts of one frame will disagree.
    void ShowZeusStun(const LookFrame& f, bool zeus);
    void ShowOutline(const LookFrame& f, bool outline);
    void ShowEyes(const LookFrame& f, bool zeus);
    // The goal markers, and the vortex fade of the body, outline, eyes and
    // markers.
    void ShowGoalMarkers(const LookFrame& f, bool outline);
};

}  // namespace nomzo
