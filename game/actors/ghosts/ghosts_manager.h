#pragma once
// The single owner of a round's ghosts: creates them from the maze data and
// the ghost templates, runs the shared scatter/chase sequence with its
// reversals, lets ghosts out of the nest by the exit order, the personal and
// global pellet counters and the no-eat timer, freezes everyone after a ghost
// died, frightens all ghosts at once, ticks the shared animation frame and
// saves and restores its record. A component of the live round object; the
// round steps it, it has no frame call of its own.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/actors/ghosts/ghosts_manager_rms_data.h"
#include "game/round_model/model/game_objective.h"
#include "game/round_model/model/ghost_types.h"
#include "kiln/core/component.h"
#include "kiln/core/handle.h"
#include "kiln/data/record.h"
#include "kiln/data/template.h"
#include "kiln/data/type_registry.h"
#include "kiln/services/expected.h"

namespace nomzo {

class Ghost;
struct GhostData;

class GhostsManager : public kiln::Component {
    KILN_COMPONENT(GhostsManager);

public:
    // One entry of the registry's ghost template list: a template (by name)
    // holding a Ghost of the matching subclass.
    struct GhostAssocData {
        EGhostID ghostId = EGhostID::NULL_;
        std::string ghostTemplate;
    };

    GhostsManager();
    ~GhostsManager() override;

    // The manager of the running round as round_access::Ghosts() answers
    // (a test's link, else the round object's); before the round object has
    // wired it, or without one, the manager the scene created last. Null
    // without either.
    static GhostsManager* Instance();
    static void ResetInstance();

    void OnCreated() override;
    void OnDestroyed() override;

    // --- Called by the round and the level rules -----------------------------
    // Round start-up. Fails when the round resumes from a saved record that
    // does not fit this round: the round is then dropped as a bad save.
    kiln::Expected<void> MyStart();
    void StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime);
    void OnPelletEaten();
    void ChangeDirectionsToGhosts();
    void OnChangedAttackSequenceState() { ChangeDirectionsToGhosts(); }
    void MakeGhostsFrightened();
    void EndGhostsFrightened();
    void ResetAfterNomzoDeath();
    void OnRoundEnded();
    void ShowGhosts();
    void HideGhosts();
    void SetFreezeGhostsInPosition(bool freeze);
    void OnSetStunEffect(bool bNewValue, EStunnedBy eStunnedBy);
    void UpdateEffects();
    void OnGhostDied(Ghost* ghost, bool bEaten);
    void SetTimerGhostDeath(EGhostState eGhostOldState);
    GhostsManagerRMSData& PrepareForSave();
    // Adopts a stored record; a record whose ghosts do not fit this round is
    // refused as a whole (the round drops the save).
    kiln::Expected<void> LoadFromSave(const GhostsManagerRMSData& record);

    // --- Queries ---------------------------------------------------------------
    Ghost* GetGhostById(EGhostID id) const;
    Ghost* GetGhostByUniqueId(int uniqueId) const;
    bool IsAnyGhostDead() const;
    bool IsGhostDeathFreezeOn() const { return m_pGhostsManagerRMSData.m_timerGhostDeath > 0.0f; }
    bool IsAnyGhostWaitingInNest() const;
    const std::vector<kiln::Handle<Ghost>>& ghosts() const { return m_ghostsList; }
    // The marker a saga level's goal puts over a ghost; HIDE outside saga
    // levels with a goal. The level's goal is read once per round.
    EGhostGoalStatus GetGhostGoalStatus(EGhostID eGhostId) const;

    // --- Properties of the record ---------------------------------------------------
    GhostsManagerRMSData& rms() { return m_pGhostsManagerRMSData; }
    int ghostsCounter() const { return m_pGhostsManagerRMSData.m_nGhostsCounter; }
    int animFrameCount() const { return m_pGhostsManagerRMSData.m_nAnimFrameCount; }
    bool shouldUpdateFrameAnim() const { return m_pGhostsManagerRMSData.m_bShouldUpdateFrameAnim; }
    bool crtAttackSequenceIsAttack() const {
        return m_pGhostsManagerRMSData.m_crtAttackSequenceIsAttack;
    }
    float crtAttackSequenceTimer() const {
        return m_pGhostsManagerRMSData.m_crtAttackSequenceTimer;
    }
    int crtAttackSequenceIdx() const { return m_pGhostsManagerRMSData.m_crtAttackSequenceIdx; }
    int getTileAboveNestLeftDoor_id() const {
        return m_pGhostsManagerRMSData.m_nTileAboveNestLeftDoor_id;
    }
    int getTileAboveNestRightDoor_id() const {
        return m_pGhostsManagerRMSData.m_nTileAboveNestRightDoor_id;
    }
    int nestExitGlobalCounter() const { return m_pGhostsManagerRMSData.m_nestExitGlobalCounter; }
    int nestExitGhostOrderIdx() const { return m_pGhostsManagerRMSData.m_nestExitGhostOrderIdx; }
    float nestExitNoEatTimer() const { return m_pGhostsManagerRMSData.m_nestExitNoEatTimer; }
    const std::vector<std::int32_t>& arrNestExitGhostsInOrder() const {
        return m_pGhostsManagerRMSData.m_arrNestExitGhostsInOrder;
    }
    float timerGhostDeath() const { return m_pGhostsManagerRMSData.m_timerGhostDeath; }
    int crtDyingGhostUniqueID() const { return m_pGhostsManagerRMSData.m_nCrtDyingGhostUniqueID; }

    // Creates one ghost from a template for a maze entry (the round start does
    // this for every enabled entry); null when there is no template.
    Ghost* CreateGhost(const GhostData& data, const kiln::Template* ghostTemplate);
    // The tiles above the two door halves, where the eyes turn in.
    void ReadNestDoorTiles();
    void StartAttackSequence();
    void ReadGhostsNestExitOrder();
    void CheckGhostForExitingTheNest();

private:
    void CreateGhosts();
    Ghost* GetPreferdGhostToExitNest() const;
    void OnGhostExitTheNest(Ghost* ghost);
    void OnNestExitGlobalCounterUpdated();
    void OnTimerGhostDeathEnded();
    void StepAttackSequence(float fStepDeltaTime);
    void StepNoEatTimer(float fStepDeltaTime);

    GhostsManagerRMSData m_pGhostsManagerRMSData;
    std::vector<kiln::Handle<Ghost>> m_ghostsList;
    mutable bool goalRead_ = false;
    mutable std::optional<GameObjective> goal_;

    static inline kiln::Handle<GhostsManager> s_instance;
};
KILN_RECORD(GhostsManager::GhostAssocData, ghostId, ghostTemplate)

}  // namespace nomzo
