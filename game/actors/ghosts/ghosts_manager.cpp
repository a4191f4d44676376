/*
 * Runs the shared side of a round's ghosts, while each ghost moves and changes state by itself.
 * MyStart creates the ghosts and then either restores a saved record or starts the scatter/chase
 * sequence and the nest exit order. After that StepUpdate advances the timers and steps the
 * ghosts, and the round reports pellets, deaths and blue time through the other calls. Nearly all
 * state sits in one record, m_pGhostsManagerRMSData, which is also what gets saved. Ghosts are
 * held by handles that can go null, so the loops test each one before use.
 */
#include "game/actors/ghosts/ghosts_manager.h"

#include <string>

#include "game/actors/ghosts/ghost.h"
#include "game/actors/ghosts/ghost_tuning.h"
#include "game/actors/nomzo/nomzo.h"
#include "game/core/data/editor_data.h"
#include "game/core/data/global_data_manager.h"
#include "game/maze_objects/interactive_manager.h"
#include "game/round_model/data/gameplay_globals_data.h"
#include "game/round_model/maze/stage_maze.h"
#include "game/round_model/model/round_access.h"
#include "game/round_model/model/round_rules.h"
#include "game/round_model/model/round_static_rms_data.h"
#include "game/round_model/model/saga_levels.h"
#include "game/round_model/model/themed_hooks.h"
#include "kiln/core/service_slot.h"
#include "kiln/data/asset.h"
#include "kiln/services/log.h"

namespace nomzo {

namespace {

using EState = Ghost::EState;

Nomzo* CurrentNomzo() {
    return round_access::GetNomzo();
}

// Without level rules this answers false, so the attack sequence keeps running.
bool BlueTimeOn() {
    const RoundRules* level = round_access::Rules();
    return level && level->IsBlueTimeOn();
}

}  // namespace

KILN_REGISTER_COMPONENT(GhostsManager, kiln::Component) {}

GhostsManager::GhostsManager() = default;
GhostsManager::~GhostsManager() = default;

// The live round's manager wins over the slot, so a second manager in the scene cannot stand in
// for it.
GhostsManager* GhostsManager::Instance() {
    if (GhostsManager* live = round_access::Ghosts()) return live;
    return s_instance.Get();
}

void GhostsManager::ResetInstance() {
    s_instance.Reset();
}

void GhostsManager::OnCreated() {
    kiln::ClaimInstance(s_instance, this, kiln::Duplicate::Replace);
}

void GhostsManager::OnDestroyed() {
    kiln::ReleaseInstance(s_instance, this);
}

// --- Round start -------------------------------------------------------------------

kiln::Expected<void> GhostsManager::MyStart() {
    // Claimed again so that the manager whose round starts holds the slot, even if another one was
    // created after it.
    kiln::ClaimInstance(s_instance, this, kiln::Duplicate::Replace);
    // The tuning comes first because the nest timer, the attack sequence and the exit order below
    // are all read from it.
    GhostTuning::LoadFromRound();
    const GhostTuning& tuning = GhostTuning::Get();
    GhostsManagerRMSData& r = m_pGhostsManagerRMSData;
    ReadNestDoorTiles();
    r.m_nestExitGhostOrderIdx = 0;
    // -1 means the global pellet counter is off and the ghosts' personal counters decide; 0 or
    // more means it is counting.
    r.m_nestExitGlobalCounter = -1;
    r.m_nestExitNoEatTimer = tuning.nestExitNoEatTime;
    // The ghosts must exist before either branch below: LoadFromSave matches records to live
    // ghosts, and ReadGhostsNestExitOrder looks them up by identity.
    CreateGhosts();
    if (round_access::LoadRoundDataFromRMS()) {
        if (const GhostsManagerRMSData* saved = round_access::SavedGhosts()) {
            if (auto loaded = LoadFromSave(*saved); !loaded)
                return kiln::Unexpected{loaded.error()};
        }
        // A resumed round ends here, since the fresh-start calls below would overwrite the
        // restored phase, timer and exit order.
        return {};
    }
    StartAttackSequence();
    ReadGhostsNestExitOrder();
    CheckGhostForExitingTheNest();
    return {};
}

void GhostsManager::ReadNestDoorTiles() {
    GhostsManagerRMSData& r = m_pGhostsManagerRMSData;
    if (const StageMaze* maze = StageMaze::Current(); maze && maze->mazeData()) {
        // Both tiles are counted from the left door: the same offset of -1, then one further along
        // for the right half. Without maze data the record keeps the ids it had.
        r.m_nTileAboveNestLeftDoor_id = maze->mazeData()->GetTileIdxRelativeToNestLeftDoor(-1, 0);
        r.m_nTileAboveNestRightDoor_id = maze->mazeData()->GetTileIdxRelativeToNestLeftDoor(-1, 1);
    }
}

void GhostsManager::CreateGhosts() {
    m_ghostsList.clear();
    const StageMaze* maze = StageMaze::Current();
    if (!maze || !maze->mazeData()) return;
    const std::vector<GhostAssocData>* assoc = nullptr;
    if (GlobalDataManager* registry = GlobalDataManager::Instance()) {
        if (EditorData* list = registry->ghostsAssocList.get()) {
            assoc = list->As<std::vector<GhostAssocData>>();
        }
    }
    for (const GhostData& data : maze->mazeData()->m_arrGhostsList) {
        if (!data.m_bEnable) continue;
        std::shared_ptr<kiln::Template> found;
        // The first entry for an identity decides, even if its template is not found. Without a
        // list or a match the template stays null and CreateGhost makes nothing for this maze
        // entry.
        if (assoc) {
            for (const auto& entry : *assoc) {
                if (entry.ghostId != data.m_eGhostId) continue;
                found = kiln::AssetDatabase::Main().Find<kiln::Template>(entry.ghostTemplate);
                break;
            }
        }
        CreateGhost(data, found.get());
    }
}

Ghost* GhostsManager::CreateGhost(const GhostData& data, const kiln::Template* ghostTemplate) {
    if (!ghostTemplate) return nullptr;
    kiln::GameObject* object = kiln::Instantiate(*ghostTemplate, &gameObject().transform());
    Ghost* ghost = object ? object->GetComponent<Ghost>() : nullptr;
    if (!ghost) {
        kiln::Log::Error("ghost template for {} holds no Ghost", static_cast<int>(data.m_eGhostId));
        return nullptr;
    }
    // The counter is the new ghost's unique id and goes up only after a success, so a failed
    // template uses up no number. From a counter of 0, three ghosts get 0, 1 and 2.
    ghost->Init(data, m_pGhostsManagerRMSData.m_nGhostsCounter);
    ++m_pGhostsManagerRMSData.m_nGhostsCounter;
    m_ghostsList.emplace_back(ghost);
    return ghost;
}

// --- Scatter and chase -------------------------------------------------------------

void GhostsManager::StartAttackSequence() {
    const GhostTuning& tuning = GhostTuning::Get();
    GhostsManagerRMSData& r = m_pGhostsManagerRMSData;
    r.m_crtAttackSequenceIsAttack = !tuning.restMode;
    // With no phases to run, the mode set above simply stays and the index and timer are left
    // alone.
    if (tuning.attackSequence.empty()) return;
    r.m_crtAttackSequenceIdx = 0;
    r.m_crtAttackSequenceTimer = tuning.attackSequence[0] * tuning.orientationChangeTimeMultiplier;
}

void GhostsManager::StepAttackSequence(float dt) {
    GhostsManagerRMSData& r = m_pGhostsManagerRMSData;
    // Blue time pauses the phase rather than using it up. A timer at or below zero means the
    // sequence has run out, and the current mode then holds.
    if (BlueTimeOn() || r.m_crtAttackSequenceTimer <= 0.0f) return;
    r.m_crtAttackSequenceTimer -= dt;
    if (r.m_crtAttackSequenceTimer > 0.0f) return;
    r.m_crtAttackSequenceIsAttack = !r.m_crtAttackSequenceIsAttack;
    ChangeDirectionsToGhosts();
    ++r.m_crtAttackSequenceIdx;
    const GhostTuning& tuning = GhostTuning::Get();
    // Past the last phase the timer is not refilled, so the guard at the top stops further flips.
    // With phases {7, 20} and a multiplier of 1, the mode flips after 7 and again after 20 more;
    // the index is then 2 and that third mode lasts.
    if (r.m_crtAttackSequenceIdx >= 0 &&
        static_cast<std::size_t>(r.m_crtAttackSequenceIdx) < tuning.attackSequence.size()) {
        r.m_crtAttackSequenceTimer =
            tuning.attackSequence[static_cast<std::size_t>(r.m_crtAttackSequenceIdx)] *
            tuning.orientationChangeTimeMultiplier;
    }
}

void GhostsManager::ChangeDirectionsToGhosts() {
    for (const auto& handle : m_ghostsList) {
        Ghost* ghost = handle.Get();
        if (!ghost) continue;
        const EState s = ghost->crtState();
        // Only ghosts in these states and outside a vortex are asked to turn; the dead ones are
        // included.
        if ((s == EState::NORMAL || s == EState::FRIGHTENED || s == EState::FRIGHTENED_FIRE ||
             s == EState::DEAD) &&
            ghost->eUsingVortexState() == ETeleportState::NONE) {
            ghost->SetChangeDirection(true);
        }
    }
}

// --- Nest exit --------------------------------------------------------------------------

void GhostsManager::ReadGhostsNestExitOrder() {
    auto& order = m_pGhostsManagerRMSData.m_arrNestExitGhostsInOrder;
    order.clear();
    for (EGhostID id : GhostTuning::Get().orderOfNestExit) {
        // Identities without a ghost in this maze are skipped, so this list can be shorter than
        // the tuning's order. It stores unique ids, which GetPreferdGhostToExitNest turns back
        // into ghosts.
        if (const Ghost* ghost = GetGhostById(id)) order.push_back(ghost->uniqueID());
    }
}

Ghost* GhostsManager::GetPreferdGhostToExitNest() const {
    const GhostsManagerRMSData& r = m_pGhostsManagerRMSData;
    // An index at or past the end means everyone has had a turn, and null then ends the release
    // loops.
    if (r.m_nestExitGhostOrderIdx < 0 || static_cast<std::size_t>(r.m_nestExitGhostOrderIdx) >=
                                             r.m_arrNestExitGhostsInOrder.size()) {
        return nullptr;
    }
    return GetGhostByUniqueId(
        r.m_arrNestExitGhostsInOrder[static_cast<std::size_t>(r.m_nestExitGhostOrderIdx)]);
}

void GhostsManager::OnGhostExitTheNest(Ghost* ghost) {
    if (ghost) ghost->ExitTheNest();
    // Every release moves the shared index on, whichever rule caused it, so the next ghost in the
    // order becomes the preferred one.
    ++m_pGhostsManagerRMSData.m_nestExitGhostOrderIdx;
}

// Releases ghosts as long as the preferred one's own counter is enabled and used up, so several
// with a limit of 0 can leave in one call. The first ghost still counting blocks those behind it.
void GhostsManager::CheckGhostForExitingTheNest() {
    // Bounded by the order's length: every pass moves the index on.
    for (Ghost* ghost = GetPreferdGhostToExitNest();
         ghost && ghost->nestExitCounterEnabled() && ghost->nestExitCounter() <= 0;
         ghost = GetPreferdGhostToExitNest()) {
        OnGhostExitTheNest(ghost);
    }
}

void GhostsManager::OnPelletEaten() {
    GhostsManagerRMSData& r = m_pGhostsManagerRMSData;
    // Any pellet restarts the no-eat wait, whichever counter is in use.
    r.m_nestExitNoEatTimer = GhostTuning::Get().nestExitNoEatTime;
    // While the global counter runs it replaces the personal ones. Otherwise only the preferred
    // ghost's counter goes down, so the ghosts behind it do not count yet.
    if (r.m_nestExitGlobalCounter >= 0) {
        ++r.m_nestExitGlobalCounter;
        OnNestExitGlobalCounterUpdated();
        return;
    }
    if (Ghost* preferred = GetPreferdGhostToExitNest()) {
        preferred->DecreaseNestExitCounter();
        CheckGhostForExitingTheNest();
    }
}

// Compares the global count with the tuning values for an exact match, which works because the
// count rises by one per pellet. With values {7, 17, 32}, count 7 releases the first identity of
// the order if it still waits, 17 the second, and 32 releases nobody directly but hands control
// back to the personal counters.
void GhostsManager::OnNestExitGlobalCounterUpdated() {
    GhostsManagerRMSData& r = m_pGhostsManagerRMSData;
    const GhostTuning& tuning = GhostTuning::Get();
    const auto& values = tuning.nestExitGlobalValues;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i] != r.m_nestExitGlobalCounter) continue;
        if (i + 1 < values.size()) {
            // The values run beside the exit order; data longer than the order
            // releases nobody for the extra entries.
            if (i < tuning.orderOfNestExit.size()) {
                Ghost* ghost = GetGhostById(tuning.orderOfNestExit[i]);
                if (ghost && ghost->IsWaitingInNest()) OnGhostExitTheNest(ghost);
            }
        } else {
            // The last value ends global counting. The check after the loop can then release a
            // ghost whose re-enabled counter is already used up.
            r.m_nestExitGlobalCounter = -1;
            for (const auto& handle : m_ghostsList) {
                if (Ghost* ghost = handle.Get()) ghost->EnableNestExitCounter();
            }
        }
        break;
    }
    CheckGhostForExitingTheNest();
}

void GhostsManager::StepNoEatTimer(float dt) {
    GhostsManagerRMSData& r = m_pGhostsManagerRMSData;
    if (r.m_nestExitNoEatTimer > 0.0f) r.m_nestExitNoEatTimer -= dt;
    // Releases one ghost per expiry and then restarts the wait. With nobody left to release, the
    // timer stays at or below zero until a pellet or a reset refills it.
    if (r.m_nestExitNoEatTimer <= 0.0f) {
        if (Ghost* preferred = GetPreferdGhostToExitNest()) {
            OnGhostExitTheNest(preferred);
            r.m_nestExitNoEatTimer = GhostTuning::Get().nestExitNoEatTime;
        }
    }
}

// --- Death freeze -----------------------------------------------------------------------

void GhostsManager::SetFreezeGhostsInPosition(bool freeze) {
    for (const auto& handle : m_ghostsList) {
        if (Ghost* ghost = handle.Get()) ghost->SetFreezePosition(freeze);
    }
    InteractiveManager::SetFreeze(freeze);
}

void GhostsManager::OnGhostDied(Ghost* ghost, bool bEaten) {
    if (!ghost) return;
    SetFreezeGhostsInPosition(true);
    // The state and stun flag are read before the change to DEAD, because the level rules and the
    // freeze time below depend on how the ghost was when it died.
    const EState oldState = ghost->crtState();
    const bool stun = ghost->stunEffect();
    GhostsManagerRMSData& r = m_pGhostsManagerRMSData;
    // The ghost that died before comes back early, unless a frog of the
    // dying ghost's identity lives in the maze.
    if (Ghost* previous = GetGhostByUniqueId(r.m_nCrtDyingGhostUniqueID);
        previous && !(ThemedHooks::Current() &&
                      ThemedHooks::Current()->HasLiveFrogLinkedTo(ghost->ghostId()))) {
        previous->gameObject().SetActive(true);
    }
    r.m_nCrtDyingGhostUniqueID = ghost->uniqueID();
    ghost->ChangeState(EState::DEAD, false);
    ghost->gameObject().SetActive(false);
    // A ghost the mirror ate hides the mirror, not Nomzo.
    if (ThemedHooks* themed = ThemedHooks::Current(); themed && themed->MirrorAteGhost()) {
        themed->ShowMirror(false);
    } else if (Nomzo* nomzo = CurrentNomzo()) {
        nomzo->SetVisibility(false);
    }
    if (RoundRules* level = round_access::Rules()) {
        level->OnGhostDied(ghost, oldState, stun, bEaten);
    }
    SetTimerGhostDeath(oldState);
}

void GhostsManager::SetTimerGhostDeath(EGhostState eGhostOldState) {
    // The tiny value must stay above zero: StepUpdate ends the freeze only when a positive timer
    // runs down, so 0 would leave the ghosts frozen and Nomzo hidden. A second death replaces the
    // time left instead of adding to it.
    m_pGhostsManagerRMSData.m_timerGhostDeath =
        Ghost::IsKillLabel(eGhostOldState) ? 0.00001f
                                           : GhostTuning::Globals().m_fGhostDyingFreezeTime;
}

// Undoes what OnGhostDied did: the ghost returns, then the mirror or Nomzo, and then everyone may
// move. MirrorAteGhost is asked again here, so its answer has to hold through the freeze for the
// figure that was hidden to be the one shown.
void GhostsManager::OnTimerGhostDeathEnded() {
    if (Ghost* ghost = GetGhostByUniqueId(m_pGhostsManagerRMSData.m_nCrtDyingGhostUniqueID)) {
        ghost->gameObject().SetActive(true);
    }
    if (ThemedHooks* themed = ThemedHooks::Current(); themed && themed->MirrorAteGhost()) {
        themed->ShowMirror(true);
    } else if (Nomzo* nomzo = CurrentNomzo()) {
        nomzo->SetVisibility(true);
    }
    SetFreezeGhostsInPosition(false);
}

// --- Blue time, life, round ---------------------------------------------------------------

EGhostGoalStatus GhostsManager::GetGhostGoalStatus(EGhostID eGhostId) const {
    const RoundStaticRMSData& round = round_access::RoundRecord();
    if (round.eGameType != EGameType::GAME_TYPE_SAGA) return EGhostGoalStatus::HIDE;
    // Marked as read before the lookup, so a level without a goal is not looked up again on later
    // calls.
    if (!goalRead_) {
        goalRead_ = true;
        goal_ = GetSagaLevelObjective(round.nWorldID, round.nGameID);
    }
    return goal_ ? goal_->GetGhostGoalStatus(eGhostId) : EGhostGoalStatus::HIDE;
}

void GhostsManager::MakeGhostsFrightened() {
    const RoundRules* level = round_access::Rules();
    const float blue = level ? level->blueTimeTimer() : 0.0f;
    for (const auto& handle : m_ghostsList) {
        Ghost* ghost = handle.Get();
        if (!ghost) continue;
        switch (ghost->crtState()) {
            case EState::NORMAL:
            case EState::FRIGHTENED:
            case EState::FRIGHTENED_FIRE:
                // A ghost that is already frightened enters the state again, and a burning one
                // changes to plain fright.
                ghost->ChangeState(EState::FRIGHTENED, true);
                break;
            case EState::FRIGHTENED_MIRRU:
                // This ghost keeps its state and gets the blue time on top of what it has left: 3
                // remaining plus 6 gives 9.
                ghost->SetFrightenedGenericTimer(ghost->frightenedGenericTimer() + blue);
                ghost->rms().m_FrightenedColor = Ghost::EFrightenedColor::BLUE;
                break;
            case EState::FRIGHTENED_LIREL:
                // A frog lives on for the frightened time that starts now.
                if (ThemedHooks* themed = ThemedHooks::Current()) {
                    themed->OnFrogGhostFrightened(*ghost, blue);
                }
                break;
            default:
                break;
        }
    }
}

void GhostsManager::EndGhostsFrightened() {
    for (const auto& handle : m_ghostsList) {
        Ghost* ghost = handle.Get();
        // Only plain fright ends with blue time; ghosts in the other frightened states are left as
        // they are.
        if (ghost && ghost->crtState() == EState::FRIGHTENED) {
            ghost->ChangeState(EState::NORMAL, false);
        }
    }
}

// Puts the shared state back for a new life, but keeps the ghosts and their stored exit order.
void GhostsManager::ResetAfterNomzoDeath() {
    GhostsManagerRMSData& r = m_pGhostsManagerRMSData;
    r.m_nestExitGhostOrderIdx = 0;
    r.m_nestExitNoEatTimer = GhostTuning::Get().nestExitNoEatTime;
    StartAttackSequence();
    ShowGhosts();
    for (const auto& handle : m_ghostsList) {
        if (Ghost* ghost = handle.Get()) ghost->ResetAfterNomzoDeath();
    }
    // Starts global counting at 0 and checks at once, so a tuning value of 0 releases its ghost
    // without a pellet. This comes after the ghosts' own reset because the check asks whether they
    // are waiting in the nest.
    r.m_nestExitGlobalCounter = 0;
    OnNestExitGlobalCounterUpdated();
}

void GhostsManager::OnRoundEnded() {
    HideGhosts();
}

void GhostsManager::ShowGhosts() {
    for (const auto& handle : m_ghostsList) {
        if (Ghost* ghost = handle.Get()) ghost->Show(true);
    }
}

void GhostsManager::HideGhosts() {
    for (const auto& handle : m_ghostsList) {
        if (Ghost* ghost = handle.Get()) ghost->Show(false);
    }
}

void GhostsManager::OnSetStunEffect(bool bNewValue, EStunnedBy eStunnedBy) {
    for (const auto& handle : m_ghostsList) {
        if (Ghost* ghost = handle.Get()) ghost->OnSetStunEffect(bNewValue, eStunnedBy);
    }
}

void GhostsManager::UpdateEffects() {
    for (const auto& handle : m_ghostsList) {
        if (Ghost* ghost = handle.Get()) ghost->UpdateEffects();
    }
}

// --- Step ----------------------------------------------------------------------------------

void GhostsManager::StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) {
    GhostsManagerRMSData& r = m_pGhostsManagerRMSData;
    // Animation and the death freeze run on real step time, the phase and no-eat timers on the
    // game's step time. The animation timer restarts from zero, so a long step advances one frame
    // at most.
    r.m_nAnimTimer += fRealStepDeltaTime;
    if (r.m_nAnimTimer >= GhostTuning::Globals().m_fGhostsAnimFramesTime) {
        ++r.m_nAnimFrameCount;
        if (r.m_nAnimFrameCount < 0) r.m_nAnimFrameCount = 0;
        r.m_bShouldUpdateFrameAnim = true;
        r.m_nAnimTimer = 0.0f;
    }
    if (r.m_timerGhostDeath > 0.0f) {
        // The freeze ends before the ghosts are stepped, so they are already released for this
        // same step.
        r.m_timerGhostDeath -= fRealStepDeltaTime;
        if (r.m_timerGhostDeath <= 0.0f) OnTimerGhostDeathEnded();
    }
    StepAttackSequence(fStepDeltaTime);
    StepNoEatTimer(fStepDeltaTime);
    // Goes by index and reads the size anew on each pass, so a ghost added to the list during a
    // step does not break the loop.
    for (std::size_t i = 0; i < m_ghostsList.size(); ++i) {
        if (Ghost* ghost = m_ghostsList[i].Get())
            ghost->StepUpdate(fStepDeltaTime, fRealStepDeltaTime);
    }
    // The flag is up only while the ghosts of this step run, so each new frame is announced once.
    r.m_bShouldUpdateFrameAnim = false;
}

// --- Queries -------------------------------------------------------------------------------

Ghost* GhostsManager::GetGhostById(EGhostID id) const {
    for (const auto& handle : m_ghostsList) {
        Ghost* ghost = handle.Get();
        if (ghost && ghost->ghostId() == id) return ghost;
    }
    return nullptr;
}

Ghost* GhostsManager::GetGhostByUniqueId(int uniqueId) const {
    if (uniqueId < 0) return nullptr;
    for (const auto& handle : m_ghostsList) {
        Ghost* ghost = handle.Get();
        if (ghost && ghost->uniqueID() == uniqueId) return ghost;
    }
    return nullptr;
}

bool GhostsManager::IsAnyGhostDead() const {
    for (const auto& handle : m_ghostsList) {
        const Ghost* ghost = handle.Get();
        if (ghost && ghost->crtState() == EState::DEAD) return true;
    }
    return false;
}

bool GhostsManager::IsAnyGhostWaitingInNest() const {
    const auto& order = m_pGhostsManagerRMSData.m_arrNestExitGhostsInOrder;
    // The answer rests on the last ghost of the exit order alone, the one the shared index reaches
    // last. An empty order, or a last ghost that is gone, gives false.
    if (order.empty()) return false;
    const Ghost* last = GetGhostByUniqueId(order.back());
    return last && last->IsWaitingInNest();
}

// --- Save -------------------------------------------------------------------------------------

GhostsManagerRMSData& GhostsManager::PrepareForSave() {
    // emplace starts an empty list, so a repeated save does not add to the previous one. The
    // result refers to the live record, not to a snapshot.
    auto& list = m_pGhostsManagerRMSData.m_GhostRMSDataList.emplace();
    for (const auto& handle : m_ghostsList) {
        if (Ghost* ghost = handle.Get()) list.push_back(ghost->PrepareForSave());
    }
    return m_pGhostsManagerRMSData;
}

// Checks the counters and pairs ghosts with their saved records before changing anything. The
// pairs point into the caller's record, so it must not be this manager's own, whose list is
// dropped below. A ghost without a match keeps its fresh state.
kiln::Expected<void> GhostsManager::LoadFromSave(const GhostsManagerRMSData& record) {
    const std::string where = "GhostsManager.LoadFromSave";
    if (record.m_nGhostsCounter < 0 || record.m_nAnimFrameCount < 0) {
        return kiln::Unexpected{where, "m_nGhostsCounter or m_nAnimFrameCount is negative"};
    }
    // A ghost takes the record of its own unique id, else the first of its
    // identity, so two ghosts of one identity keep their own records.
    std::vector<std::pair<Ghost*, const GhostRMSData*>> matches;
    if (record.m_GhostRMSDataList) {
        const auto& list = *record.m_GhostRMSDataList;
        for (const auto& handle : m_ghostsList) {
            Ghost* ghost = handle.Get();
            if (!ghost) continue;
            const GhostRMSData* match = nullptr;
            for (const auto& saved : list) {
                if (saved.m_nUniqueID == ghost->uniqueID() && saved.m_ghostId == ghost->ghostId()) {
                    match = &saved;
                    break;
                }
            }
            if (!match) {
                // Falls back to identity when the numbering differs: a SOLLO saved as 4 still fits
                // a SOLLO that is now 1.
                for (const auto& saved : list) {
                    if (saved.m_ghostId == ghost->ghostId()) {
                        match = &saved;
                        break;
                    }
                }
            }
            if (match) matches.emplace_back(ghost, match);
        }
    }
    m_pGhostsManagerRMSData = record;
    // The ghosts hold their own data from here on, and PrepareForSave builds the list again when
    // needed.
    m_pGhostsManagerRMSData.m_GhostRMSDataList.reset();
    for (auto& [ghost, saved] : matches) {
        auto loaded = ghost->LoadFromSave(*saved);
        // By now the manager's record and perhaps some ghosts have been overwritten, so the caller
        // cannot carry on with this round after an error.
        if (!loaded) return kiln::Unexpected{loaded.error().Within(where)};
    }
    return {};
}

}  // namespace nomzo
