#pragma once
// The server settings that must have reached the device before the game is
// fully usable online, their stored validity (in the player progress save)
// and the check routine that asks the backend for a missing group and, when
// that fails, blocks the game with a popup that can only retry or quit.
//
// A scene component: the first one registers itself and survives scene
// loads, a later one destroys itself at once. Nothing in the game starts the
// check routine: the player manager's login flow is its caller.
#include <functional>
#include <string>
#include <vector>

#include "game/online/account/account_ports.h"
#include "kiln/core/component.h"
#include "kiln/core/handle.h"
#include "kiln/core/port.h"
#include "kiln/core/routine.h"
#include "kiln/data/type_registry.h"
#include "kiln/services/enum.h"

namespace nomzo {

KILN_ENUM(EOnlineMandatorySettings, int, PLAYER_FORCE_UPDATE = 0, PLAYER_PID = 1, PLAYER_OFFERS = 2,
          PLAYER_ITEM_BUNDLES = 3, PLAYER_CONTINUE_SETTINGS = 4, PLAYER_CLASSIC_SETTINGS = 5,
          MAZES_LIST = 6);
KILN_ENUM(EOnlineMandatorySettingsGroups, int, NONE = 0, PLAYER = 1, MAZES = 2, DONE = 3);
KILN_ENUM(EOnlineMandatoryManagerState, int, INIT = 0, CHECK_SETTINGS = 1, ERROR = 2, ALL_OK = 3);

// One row of the required table.
struct MandatorySettingData : RMSMandatorySettingData {
    int g = 0;
};
KILN_RECORD_DERIVED(MandatorySettingData, RMSMandatorySettingData, g)

// The backend requests that bring a group's settings: the login for PLAYER,
// the mazes list for MAZES. The account and catalogue requests install them.
struct MandatoryGroupRequests : kiln::Port<MandatoryGroupRequests> {
    std::function<bool(EOnlineMandatorySettingsGroups)> isRunning;
    std::function<void(EOnlineMandatorySettingsGroups)> send;
    // Posts the buffered anonymous metrics (the player manager).
    std::function<void()> sendAnonymousMetrics;
};

class OnlineMandatory : public kiln::Component {
    KILN_COMPONENT(OnlineMandatory);

public:
    static constexpr float kPassDelay = 0.25f;

    bool bShowDebug = false;

    static OnlineMandatory* Instance() { return s_instance_.Get(); }

    void StartCheckSettings();
    bool IsBusy() const { return m_bIsBusy; }
    void ForceStop();

    // The table's operations work on the stored list without an instance.
    static void AddValidSetting(EOnlineMandatorySettings eSetting);
    static void InvalidateSetting(EOnlineMandatorySettings eSetting);
    static bool IsSettingValid(EOnlineMandatorySettings eSetting);
    static bool IsGroupValid(EOnlineMandatorySettingsGroups eGroup);
    static bool AreMandatorySettingsOK();
    static void ForceClearRMS();
    // "(group.setting)" of the first invalid row, while checking a group
    // online; "" otherwise.
    std::string GetErrorCode() const;

    // The blocking popup's retry and dismissal.
    void OnPopupAction();
    void OnDismissAction();

    // The required table, in its order.
    static const std::vector<MandatorySettingData>& RequiredTable();

    EOnlineMandatoryManagerState state() const { return m_eManagerState; }
    EOnlineMandatorySettingsGroups group() const { return m_eCurrentSettingsGroup; }
    bool isMandatoryPageSet() const { return m_bMandatoryPageIsSet; }

    void OnCreated() override;
    void OnDestroyed() override;

    static void ResetForTests() { s_instance_.Reset(); }

private:
    kiln::Routine CheckRoutine();
    void UpdateSettings();
    void UpdateGroup(EOnlineMandatorySettingsGroups currentGroup,
                     EOnlineMandatorySettingsGroups nextGroup);
    void StartGetSettingsFromServer(EOnlineMandatorySettingsGroups eGroup);
    void SetMandatoryPopup();
    void SetState(EOnlineMandatoryManagerState state);
    void SetGroup(EOnlineMandatorySettingsGroups group);

    EOnlineMandatoryManagerState m_eManagerState = EOnlineMandatoryManagerState::INIT;
    EOnlineMandatorySettingsGroups m_eCurrentSettingsGroup = EOnlineMandatorySettingsGroups::NONE;
    bool m_bWasSettingRequested = false;
    bool m_bMandatoryPageIsSet = false;
    bool m_bIsBusy = false;
    static inline kiln::Handle<OnlineMandatory> s_instance_;
};

void RegisterOnlineAccountTypes();

}  // namespace nomzo
