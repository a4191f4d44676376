#pragma once
// Nomzo's behaviour as a small state machine: one object per state, the
// current one stepped and fed the swipes. The round drives the outer changes
// through Nomzo (ready -> MOVING, caught -> DYING, round over -> END, a life
// lost -> STARTING).
#include <array>
#include <cstdint>
#include <memory>

#include "game/actors/nomzo/nomzo_rms_data.h"
#include "kiln/services/enum.h"

namespace nomzo {

class Nomzo;
class NomzoState;

class NomzoStatesManager {
public:
    // NULL_ -1, STARTING 0, MOVING 1, WAITING 2, DYING 3, END 4, MAX 5 (the
    // count); declared beside the records, which store it.
    using EStateTypes = ENomzoStateType;

    NomzoStatesManager();
    ~NomzoStatesManager();
    NomzoStatesManager(const NomzoStatesManager&) = delete;
    NomzoStatesManager& operator=(const NomzoStatesManager&) = delete;

    // Builds the five states (STARTING .. END in their slots) and initialises
    // them in that order.
    void Init(Nomzo* nomzo);

    // Nothing happens when stateType is already current and froceRestart is
    // false. A state's StartState or EndState may change the state again; the
    // inner change completes first and the outer one does nothing after it.
    void SetCurrentState(EStateTypes stateType, bool froceRestart = false);

    void StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime);
    void On_InputDone(int inputType);

    EStateTypes GetCurrentStateType() const { return m_pNomzoStatesManagerRMSData.m_crtStateType; }
    EStateTypes GetPreviousStateType() const {
        return m_pNomzoStatesManagerRMSData.m_prevStateType;
    }
    EStateTypes crtStateType() const { return m_pNomzoStatesManagerRMSData.m_crtStateType; }
    void SetCrtStateType(EStateTypes t) { m_pNomzoStatesManagerRMSData.m_crtStateType = t; }
    EStateTypes prevStateType() const { return m_pNomzoStatesManagerRMSData.m_prevStateType; }
    void SetPrevStateType(EStateTypes t) { m_pNomzoStatesManagerRMSData.m_prevStateType = t; }

    // The state object of a slot; null for NULL_, MAX or before Init.
    NomzoState* GetState(EStateTypes stateType) const;

    // Fills the record's state list with the five state records.
    const NomzoStatesManagerRMSData& PrepareForSave();
    // Adopts the record and each state its entry; no state is started again.
    void LoadFromSave(const NomzoStatesManagerRMSData& record);

    NomzoStatesManagerRMSData m_pNomzoStatesManagerRMSData;
    Nomzo* m_nomzo = nullptr;
    std::array<std::unique_ptr<NomzoState>, static_cast<std::size_t>(EStateTypes::MAX)> m_states;
};

// The base of the five states. Each override calls the base first and stops
// (false) when that returned false, unless it says otherwise.
class NomzoState {
public:
    virtual ~NomzoState() = default;

    virtual void Init(Nomzo* nomzo, NomzoStatesManager* statesManager);
    // The effect timers and the portal passage; false when they switched the
    // machine to another state (the rest of this state's step is then void).
    virtual bool StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime);
    virtual bool StartState() { return true; }
    virtual bool EndState() { return true; }
    virtual bool On_InputDone(int /*inputType*/) { return true; }

    const NomzoStateRMSData& PrepareForSave() const { return m_pNomzoStateRMSData; }
    void LoadFromSave(const NomzoStateRMSData& record) { m_pNomzoStateRMSData = record; }

    Nomzo* m_nomzo = nullptr;
    NomzoStatesManager* m_statesManager = nullptr;
    NomzoStateRMSData m_pNomzoStateRMSData;
};

// Placed on the start tile, facing IDLE, waiting for the READY pause to end;
// swipes meanwhile are kept for the first move.
class NomzoState_Starting : public NomzoState {
public:
    bool StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) override;
    bool StartState() override;
    bool EndState() override;
    bool On_InputDone(int inputType) override;
};

// Standing on a tile centre, facing the way it came.
class NomzoState_Waiting : public NomzoState {
public:
    bool StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) override;
    bool StartState() override;
    bool On_InputDone(int inputType) override;
};

// Caught: the world holds still for a moment, then the death frames play.
class NomzoState_Dying : public NomzoState {
public:
    void Init(Nomzo* nomzo, NomzoStatesManager* statesManager) override;
    bool StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) override;
    bool StartState() override;
    bool EndState() override { return true; }

    float freezeTimer() const { return m_pNomzoStateRMSData.m_fFreezeTime; }
    void SetFreezeTimer(float t) { m_pNomzoStateRMSData.m_fFreezeTime = t; }
};

// The round is over: standing, timers still running.
class NomzoState_End : public NomzoState {
public:
    bool StartState() override;
};

}  // namespace nomzo
