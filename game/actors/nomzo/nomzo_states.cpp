/*
 * Runs Nomzo's state machine and four of its states; MOVING is built here but implemented
 * elsewhere. The manager passes steps and swipes to the state its record names as current, and a
 * state leaves by calling SetCurrentState on the manager, often from inside its own step or start.
 * The base step reports whether the stepped state is still current, which WAITING uses to decide
 * whether to go on. What must survive a save lives in plain records, one for the manager and one
 * per state, while the state objects are rebuilt by Init. Init therefore has to run before a state
 * can be started, stepped or loaded.
 */
#include "game/actors/nomzo/nomzo_states.h"

#include "game/actors/ghosts/ghosts_manager.h"
#include "game/actors/nomzo/nomzo.h"
#include "game/actors/nomzo/nomzo_round.h"
#include "game/actors/nomzo/nomzo_state_moving.h"
#include "game/core/audio/specific_audio_manager.h"
#include "game/maze_objects/interactive_manager.h"
#include "game/round_model/maze/stage_maze.h"
#include "game/round_model/model/round_rules.h"
#include "kiln/services/log.h"

namespace nomzo {

namespace {

// The caller checks IsSlot first when the type may be out of range: NULL_ is -1 and would become a
// huge index here.
constexpr std::size_t SlotOf(NomzoStatesManager::EStateTypes type) {
    return static_cast<std::size_t>(type);
}

// Compared as int because the stored type can hold a value with no state behind it: -1 and 5 are
// refused, 0 to 4 accepted.
bool IsSlot(NomzoStatesManager::EStateTypes type) {
    const int v = static_cast<int>(type);
    return v >= 0 && v < static_cast<int>(NomzoStatesManager::EStateTypes::MAX);
}

}  // namespace

// ---- the machine -------------------------------------------------------------

NomzoStatesManager::NomzoStatesManager() = default;
// Defined here because the header only forward-declares NomzoState ahead of the manager, and
// unique_ptr needs the full type to delete it.
NomzoStatesManager::~NomzoStatesManager() = default;

// Running it again replaces the state objects, and with them their records, but leaves the
// manager's current and previous types as they were.
void NomzoStatesManager::Init(Nomzo* nomzo) {
    m_nomzo = nomzo;
    for (auto& slot : m_states) slot.reset();
    m_states[SlotOf(EStateTypes::STARTING)] = std::make_unique<NomzoState_Starting>();
    m_states[SlotOf(EStateTypes::MOVING)] = std::make_unique<NomzoState_Moving>();
    m_states[SlotOf(EStateTypes::WAITING)] = std::make_unique<NomzoState_Waiting>();
    m_states[SlotOf(EStateTypes::DYING)] = std::make_unique<NomzoState_Dying>();
    m_states[SlotOf(EStateTypes::END)] = std::make_unique<NomzoState_End>();
    // Runs once all slots are filled, so a state's Init can already look up any other state. The
    // loop has no null check, so a type added before MAX needs its object created above.
    for (auto& state : m_states) state->Init(nomzo, this);
}

NomzoState* NomzoStatesManager::GetState(EStateTypes stateType) const {
    return IsSlot(stateType) ? m_states[SlotOf(stateType)].get() : nullptr;
}

// A forced restart of the current state runs its EndState and then its StartState, and leaves the
// previous type equal to the current one.
void NomzoStatesManager::SetCurrentState(EStateTypes stateType, bool froceRestart) {
    auto& record = m_pNomzoStatesManagerRMSData;
    if (!froceRestart && stateType == record.m_crtStateType) return;
    if (NomzoState* current = GetState(record.m_crtStateType)) current->EndState();
    // Both types are written before StartState runs, so a state that switches again from its start
    // is recorded correctly. If MOVING starts from WAITING and falls back, the record ends as
    // current WAITING, previous MOVING.
    record.m_prevStateType = record.m_crtStateType;
    record.m_crtStateType = stateType;
    // A StartState that changes the state again completes that change inside
    // this call; nothing below may undo it.
    if (NomzoState* next = GetState(stateType)) next->StartState();
}

// The state is looked up once, so one entered during this step gets its own first step on the next
// call. With no current state the step does nothing.
void NomzoStatesManager::StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) {
    if (NomzoState* current = GetState(m_pNomzoStatesManagerRMSData.m_crtStateType)) {
        current->StepUpdate(fStepDeltaTime, fRealStepDeltaTime);
    }
}

void NomzoStatesManager::On_InputDone(int inputType) {
    if (NomzoState* current = GetState(m_pNomzoStatesManagerRMSData.m_crtStateType)) {
        current->On_InputDone(inputType);
    }
}

// The list index is the state type's value, so reordering the types changes what a saved list
// means. The returned reference is the live record, which later state changes alter.
const NomzoStatesManagerRMSData& NomzoStatesManager::PrepareForSave() {
    auto& list = m_pNomzoStatesManagerRMSData.m_arrNomzoStateRMSData;
    list.assign(m_states.size(), NomzoStateRMSData{});
    for (std::size_t i = 0; i < m_states.size(); ++i) {
        if (m_states[i]) list[i] = m_states[i]->PrepareForSave();
    }
    return m_pNomzoStatesManagerRMSData;
}

// A list shorter than five leaves the remaining states' records untouched, and extra entries are
// not handed to any state.
void NomzoStatesManager::LoadFromSave(const NomzoStatesManagerRMSData& record) {
    m_pNomzoStatesManagerRMSData = record;
    const auto& list = m_pNomzoStatesManagerRMSData.m_arrNomzoStateRMSData;
    for (std::size_t i = 0; i < m_states.size() && i < list.size(); ++i) {
        if (m_states[i]) m_states[i]->LoadFromSave(list[i]);
    }
}

// ---- the base state ------------------------------------------------------------

void NomzoState::Init(Nomzo* nomzo, NomzoStatesManager* statesManager) {
    // Both pointers are borrowed, not owned, and the step and start code uses them without a null
    // check.
    m_nomzo = nomzo;
    m_statesManager = statesManager;
}

bool NomzoState::StepUpdate(float /*fStepDeltaTime*/, float fRealStepDeltaTime) {
    // Effect timers count the real step time; the first delta is unused at this level.
    m_nomzo->UpdateEffectTimers(fRealStepDeltaTime);
    // A portal passage that ends against a wall switches to WAITING from in
    // here; the state that was stepped must then not go on with its step.
    return m_statesManager->GetState(m_statesManager->GetCurrentStateType()) == this;
}

// ---- STARTING ------------------------------------------------------------------

bool NomzoState_Starting::StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) {
    return NomzoState::StepUpdate(fStepDeltaTime, fRealStepDeltaTime);
}

bool NomzoState_Starting::StartState() {
    if (!NomzoState::StartState()) return false;
    StageMaze* maze = NomzoRound::Maze();
    // Without a maze or its data Nomzo keeps its present position and still goes on to IDLE.
    if (maze && maze->mazeData()) {
        const StageMazeData& data = *maze->mazeData();
        const NomzoData& start = data.m_pNomzo;
        const int tile = data.GetTileIdx(start.m_nRowPosition, start.m_nColumnPosition);
        if (const StageMazeTile* t = maze->GetTile(tile)) {
            m_nomzo->SetPosition(t->GetSubPosition(start.m_eTileSubpositionType));
        } else {
            kiln::Log::Error("Nomzo: the maze's start place ({}, {}) is not a tile",
                             start.m_nRowPosition, start.m_nColumnPosition);
        }
    }
    // Forced rather than queued, so IDLE is current at once, even when the state before was DYING;
    // SetNextAnimState only takes effect on a later step.
    m_nomzo->animManager().ForceAnimationNow(ENomzoAnimState::IDLE);
    return true;
}

// The start direction is set on leaving, and SetCurrentState ends the old state before starting
// the new one, so MOVING finds it when it starts. RIGHT stands in when there is no maze data.
bool NomzoState_Starting::EndState() {
    if (!NomzoState::EndState()) return false;
    EDirectionVector2Type startDirection = EDirectionVector2Type::RIGHT;
    if (StageMaze* maze = NomzoRound::Maze(); maze && maze->mazeData()) {
        startDirection = maze->mazeData()->m_pNomzo.m_eStartDirection;
    }
    m_nomzo->SetWantedDirection(DirectionVector2::GetDirectionVector2_FromType(startDirection));
    return true;
}

bool NomzoState_Starting::On_InputDone(int inputType) {
    if (!NomzoState::On_InputDone(inputType)) return false;
    if (IsSwipeInput(inputType)) m_nomzo->SetCachedInput(inputType);
    return true;
}

// ---- WAITING -------------------------------------------------------------------

bool NomzoState_Waiting::StartState() {
    if (!NomzoState::StartState()) return false;
    m_nomzo->animManager().SetNextAnimState_ForStaticDirection(m_nomzo->crtDirection());
    if (SpecificAudioManager* audio = NomzoRound::Audio()) audio->OnNomzoStoppedMoving();
    return true;
}

bool NomzoState_Waiting::StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) {
    bool result = NomzoState::StepUpdate(fStepDeltaTime, fRealStepDeltaTime);
    if (result) {
        // -1 means that no input is buffered.
        if (m_nomzo->cachedInput() != -1) {
            m_statesManager->SetCurrentState(NomzoStatesManager::EStateTypes::MOVING);
            // False even if MOVING could not start and the machine is already back in WAITING:
            // this step has handed over control.
            result = false;
        }
    }
    // Reached on every path, including after a switch of state, so the logic checks are not
    // skipped in that step.
    m_nomzo->CheckLogics();
    return result;
}

// Unlike STARTING, nothing is buffered here: the input becomes the wanted direction and MOVING is
// tried within this call. The direction is set first because MOVING's start depends on it.
bool NomzoState_Waiting::On_InputDone(int inputType) {
    if (!NomzoState::On_InputDone(inputType)) return false;
    m_nomzo->SetWantedDirection(Nomzo::GetDirectionFromInput(inputType));
    m_statesManager->SetCurrentState(NomzoStatesManager::EStateTypes::MOVING);
    return true;
}

// ---- DYING ---------------------------------------------------------------------

void NomzoState_Dying::Init(Nomzo* nomzo, NomzoStatesManager* statesManager) {
    NomzoState::Init(nomzo, statesManager);
    // A value at or below zero means no freeze is running, so StepUpdate leaves the animation
    // alone.
    SetFreezeTimer(-1.0f);
}

// Ghosts and body are stopped but stay visible; they are dealt with when the freeze ends. A forced
// restart reports the death to the level again and refills the timer.
bool NomzoState_Dying::StartState() {
    if (RoundRules* level = NomzoRound::Level()) level->OnNomzoDied();
    if (GhostsManager* ghosts = NomzoRound::Ghosts()) ghosts->SetFreezeGhostsInPosition(true);
    m_nomzo->animManager().SetFreeze(true);
    SetFreezeTimer(NomzoRound::Tuning().dyingFreezeTime);
    return true;
}

bool NomzoState_Dying::StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) {
    NomzoState::StepUpdate(fStepDeltaTime, fRealStepDeltaTime);
    // The outer test lets the release below run once, in the step that takes the timer from above
    // zero to zero or less. With a freeze of 1.0 and steps of 0.25 that is the fourth step; later
    // steps skip the block.
    if (freezeTimer() > 0.0f) {
        SetFreezeTimer(freezeTimer() - fRealStepDeltaTime);
        if (freezeTimer() <= 0.0f) {
            if (GhostsManager* ghosts = NomzoRound::Ghosts()) ghosts->HideGhosts();
            if (InteractiveManager* objects = NomzoRound::Objects()) {
                objects->HideInteractiveObjects(true, false);
            }
            // DEATH is queued while the body is still frozen, and becomes the current animation on
            // a following step.
            m_nomzo->animManager().SetNextAnimState(ENomzoAnimState::DEATH);
            m_nomzo->animManager().SetFreeze(false);
            if (SpecificAudioManager* audio = NomzoRound::Audio()) audio->OnNomzoStartDeathAnim();
        }
    }
    return true;
}

// ---- END -----------------------------------------------------------------------

bool NomzoState_End::StartState() {
    // Only the start is overridden, so steps go to the base, which keeps the effect timers
    // counting but moves nothing.
    m_nomzo->animManager().SetNextAnimState(ENomzoAnimState::IDLE);
    return true;
}

}  // namespace nomzo
