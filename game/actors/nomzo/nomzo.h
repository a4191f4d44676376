#pragma once
// Nomzo, the character the player steers. One component of the live round
// object with no frame calls of its own: the round calls MyStart once and
// StepUpdate every fixed step (before the maze objects, the ghosts and the
// maze), and the round rules call OnReadyToStart, On_InputDone, OnRoundEnded
// and ResetAfterDying. It owns its state machine (which moves it) and its
// frame animator, keeps the timers of the effects others put on it, answers
// the eating and collision questions, and dies through KillMe. All it knows
// is in NomzoRMSData.
#include <string>
#include <vector>

#include "game/actors/effects/object_effect.h"
#include "game/actors/nomzo/nomzo_anim_manager.h"
#include "game/actors/nomzo/nomzo_rms_data.h"
#include "game/actors/nomzo/nomzo_states.h"
#include "game/actors/nomzo/nomzo_types.h"
#include "game/core/base/direction_vector2.h"
#include "game/round_model/anim/game_sprite_data.h"
#include "game/round_model/model/interactive_object_type.h"
#include "kiln/core/component.h"
#include "kiln/core/handle.h"
#include "kiln/core/math.h"
#include "kiln/data/dump.h"
#include "kiln/data/type_registry.h"
#include "kiln/services/expected.h"

namespace kiln {
class SpriteRenderer;
}

namespace nomzo {

class Ghost;
class InteractiveObject;
class StageMaze;

// Editor descriptions of Nomzo's effects, as the round template lists them;
// MyStart builds the effects from them.
struct NomzoSpriteEffectDesc {
    std::string n;
    NomzoEffectType m_eType = NomzoEffectType::HIGHLIGHT;
    int m_eHatType = 0;  // EHatType, HAT_NONE
    std::vector<kiln::AssetRef<kiln::Sprite>> m_arrAnimationSprites;
};
KILN_RECORD(NomzoSpriteEffectDesc, n, m_eType, m_eHatType, m_arrAnimationSprites)

struct NomzoAnimatorEffectDesc {
    std::string n;
    NomzoEffectType m_eType = NomzoEffectType::HIGHLIGHT;
    int m_eHatType = 0;         // EHatType, HAT_NONE
    std::string m_pEffectPref;  // the effect's template, by name
};
KILN_RECORD(NomzoAnimatorEffectDesc, n, m_eType, m_eHatType, m_pEffectPref)

class Nomzo : public kiln::Component, public kiln::StateDumper {
    KILN_COMPONENT(Nomzo);

public:
    Nomzo();
    ~Nomzo() override;

    // The record and the current state by name, for dumps of a running game.
    void DumpState(nlohmann::json& state) const override;

    // While set, KillMe does nothing. Only debug builds (NOMZO_DEBUG_TOOLS)
    // read it; the in-game screen's god-mode toggle sets it.
    static inline bool DEBUG_GODMODE = false;
    // Read by the ghosts; nothing here sets it.
    static inline bool DEBUG_NOT_KILLING = false;

    // Editor references (the round template).
    kiln::Handle<kiln::SpriteRenderer> m_pNomzoSpriteRenderer;
    std::vector<NomzoSpriteEffectDesc> m_arrNomzoSpriteEffectDescs;
    std::vector<NomzoAnimatorEffectDesc> m_arrNomzoAnimatorEffectDescs;
    std::vector<InteractiveEffectDesc> m_arrNomzoInteractiveEffectDescs;
    // The effects, built from the descriptions at MyStart.
    std::vector<NomzoSpriteEffect> m_arrNomzoSpriteEffects;
    std::vector<NomzoAnimatorEffect> m_arrNomzoAnimatorEffects;
    std::vector<NomzoInteractiveEffect> m_arrNomzoInteractiveEffects;

    bool m_bInitedInteractiveEffects = false;
    NomzoRMSData m_pNomzoRMSData;
    NomzoAnimManager m_animManager;
    NomzoStatesManager m_statesManager;
    ENomzoVoltrikAnim voltrikAnim = ENomzoVoltrikAnim::NONE;  // not saved

    // Round start: fresh (STARTING) or resumed from the gameplay save. Fails
    // when the save's record of the character cannot be used (the round must
    // then be dropped, not played from a broken state).
    kiln::Expected<void> MyStart();
    // Adopts a stored record. Fails, changing nothing, when the record's
    // state or animation numbers name no state (a bad save).
    kiln::Expected<void> LoadFromSave(const NomzoRMSData& record);
    const NomzoRMSData& PrepareForSave();
    void ResetAfterDying();
    void OnReadyToStart();
    void OnRoundEnded();
    void StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime);
    void UpdateEffects();
    void On_InputDone(int inputType);
    void SetCachedInput(int input) { m_pNomzoRMSData.m_cachedInput = input; }
    void SetWantedDirection(DirectionVector2 direction);
    void SetDirection(DirectionVector2 direction, bool setAnimation);
    static DirectionVector2 GetDirectionFromInput(int input);
    void SetPosition(float x, float y);
    void SetPosition(kiln::Vec2 position) { SetPosition(position.x, position.y); }
    kiln::Vec2 GetPosition() const;

    float GetCurrentSpeed() const;
    float PelletMovementDelaySpeedMultiplier() const;
    float BuffEffectsDelaySpeedMultiplier() const;

    bool CanEatGhosts(bool bDontCheckTeleportState) const;
    bool CanEat(EInteractiveObjectType type) const;
    bool CanCollideWithMovingObjects() const;
    void KillMe();
    void SetVisibility(bool visible);
    void ShowHighlight(bool show);
    void OnDeathAnimationEnded();
    void OnSetStunEffect(bool bNewValue, EStunnedBy eStunnedBy);
    // The effect timers and the portal passage, run at the start of every
    // state's step with the real step length.
    void UpdateEffectTimers(float fRealStepDeltaTime);

    // Spell and bolt launching, after every MOVING and WAITING step.
    void CheckLogics();
    void CheckMagicianHatLogic();
    void CheckVoltrikLogic();
    // The line test: the tile a spell or bolt aimed at nTileId ends on, or -1
    // when nTileId is not in line within maxDistance with only open tiles
    // between.
    int GetTargetIfIsAGoodTileToShotASpell(int nTileId, int nNomzoRow, int nNomzoColumn,
                                           bool bCheckOnTheSameRow, int maxDistance) const;
    static int GetTargetIfIsAGoodTileToShotASpell(const StageMaze& maze, int nTileId, int nNomzoRow,
                                                  int nNomzoColumn, bool bCheckOnTheSameRow,
                                                  int maxDistance);

    // The ghosts a bolt goes to now: in the maze proper, not DEAD, not held
    // by an attacker, and in line within the Voltrik range (any state).
    std::vector<Ghost*> GetVoltrikTargets() const;
    // The magician's spell target: the first NORMAL ghost in line along the
    // axis of travel, else the first moving bad fruit; none when neither.
    struct SpellTarget {
        Ghost* ghost = nullptr;
        InteractiveObject* object = nullptr;
        int endTile = -1;
        explicit operator bool() const { return ghost || object; }
    };
    SpellTarget ChooseSpellTarget(int maxDistance) const;

    // Properties over the record.
    DirectionVector2 wantedDirection() const { return m_pNomzoRMSData.m_wantedDirection; }
    DirectionVector2 crtDirection() const { return m_pNomzoRMSData.m_crtDirection; }
    void SetCrtDirection(DirectionVector2 d) { m_pNomzoRMSData.m_crtDirection = d; }
    int crtCellId() const { return m_pNomzoRMSData.m_crtCellId; }
    void SetCrtCellId(int id) { m_pNomzoRMSData.m_crtCellId = id; }
    int previousCellId() const { return m_pNomzoRMSData.m_previousCellId; }
    kiln::Vec2 previousPosition() const { return m_pNomzoRMSData.m_previousPosition; }
    float freezeTime() const { return m_pNomzoRMSData.m_fFreezeTime; }
    void SetFreezeTime(float t) { m_pNomzoRMSData.m_fFreezeTime = t; }
    float effectFromMovingBadFruitsTime() const {
        return m_pNomzoRMSData.m_fEffectFromMovingBadFruitsTime;
    }
    void SetEffectFromMovingBadFruitsTime(float t) {
        m_pNomzoRMSData.m_fEffectFromMovingBadFruitsTime = t;
    }
    float effectZeusHatStunTime() const { return m_pNomzoRMSData.m_fEffectZeusHatStunTime; }
    void SetEffectZeusHatStunTime(float t) { m_pNomzoRMSData.m_fEffectZeusHatStunTime = t; }
    float effectVoltrikTime() const { return m_pNomzoRMSData.m_fEffectVoltrikTime; }
    void SetEffectVoltrikTime(float t) { m_pNomzoRMSData.m_fEffectVoltrikTime = t; }
    float glitchTimer() const { return m_pNomzoRMSData.m_fGlitchEffectTime; }
    void SetGlitchTimer(float t) { m_pNomzoRMSData.m_fGlitchEffectTime = t; }
    int currentGlitchApplied() const { return m_pNomzoRMSData.m_nCurrentGlitchApplied; }
    void SetCurrentGlitchApplied(int id) { m_pNomzoRMSData.m_nCurrentGlitchApplied = id; }
    int lastGlitchApplied() const { return m_pNomzoRMSData.m_nLastGlitchApplied; }
    int nPortalTargetTile() const { return m_pNomzoRMSData.m_nPortalTargetTile; }
    void SetNPortalTargetTile(int id) { m_pNomzoRMSData.m_nPortalTargetTile = id; }
    float fUsingPortalRemainingTime() const { return m_pNomzoRMSData.m_fUsingPortalRemainingTime; }
    void SetFUsingPortalRemainingTime(float t) { m_pNomzoRMSData.m_fUsingPortalRemainingTime = t; }
    ETeleportState eUsingPortalState() const { return m_pNomzoRMSData.m_eUsingPortalState; }
    void SetEUsingPortalState(ETeleportState s) { m_pNomzoRMSData.m_eUsingPortalState = s; }
    int cachedInput() const { return m_pNomzoRMSData.m_cachedInput; }
    bool isVisible() const { return m_pNomzoRMSData.m_isVisible; }
    NomzoAnimManager& animManager() { return m_animManager; }
    NomzoStatesManager& statesManager() { return m_statesManager; }
    const NomzoStatesManager& statesManager() const { return m_statesManager; }
    NomzoStatesManager::EStateTypes GetCurrentStateType() const {
        return m_statesManager.GetCurrentStateType();
    }

private:
    void BuildEffects_();
    // Enables the glitch overlays and turns them to the direction of travel
    // while the glitch lasts; disables them otherwise.
    void RefreshMorloEffects_();
};

// Whether a mover on those cells and positions meets the live round's Nomzo
// on `maze` in this step (StageMaze::CheckCollision); false without one.
bool MeetsLiveNomzo(const StageMaze& maze, int moverCell, int moverPreviousCell,
                    kiln::Vec2 moverPosition, kiln::Vec2 moverPreviousPosition);

}  // namespace nomzo
