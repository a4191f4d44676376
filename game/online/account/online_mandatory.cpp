/*
 * Checks that the required server settings are stored as valid and fetches the missing ones group
 * by group. The static functions compare the stored list, reached through AccountSavePort, with a
 * fixed table. CheckRoutine drives the rest: it goes from INIT to CHECK_SETTINGS, asks for the
 * PLAYER group and then MAZES through MandatoryGroupRequests, and ends in ALL_OK or shows a
 * blocking popup from ERROR. Whatever answers a request has to mark its settings with
 * AddValidSetting, because the routine judges success by the stored list alone.
 */
#include "game/online/account/online_mandatory.h"

#include <algorithm>

#include "game/core/device/app_info.h"
#include "game/menus/loading_manager.h"
#include "game/menus/menu_manager.h"
#include "game/online/account/force_update_manager.h"
#include "game/online/account/player_events.h"
#include "kiln/core/engine.h"
#include "kiln/core/game_object.h"
#include "kiln/services/log.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(OnlineMandatory, kiln::Component) {
    KILN_FIELD(bShowDebug);
}

void RegisterOnlineAccountTypes() {
    kiln::RegisterComponents<OnlineMandatory, PlayerEventsManager>();
}

void QuitApplication() {
    kiln::Engine::Get().RequestQuit();
}

namespace {

// The port is asked on each call and the pointer is not kept. Null means that no list is
// available; the validity checks then answer false and the writers leave without a change.
std::vector<RMSMandatorySettingData>* StoredList() {
    const auto& get = AccountSavePort::Get().mandatorySettings;
    return get ? get() : nullptr;
}

void SaveProgress() {
    if (const auto& save = AccountSavePort::Get().save) save();
}

// The result points into the static table, which is not changed after it is built, so it stays
// valid. Null means the value has no row, which AreMandatorySettingsOK uses to spot leftover
// entries.
const MandatorySettingData* FindRow(EOnlineMandatorySettings eSetting) {
    const auto& table = OnlineMandatory::RequiredTable();
    const auto it = std::find_if(table.begin(), table.end(), [&](const MandatorySettingData& r) {
        return r.s == static_cast<int>(eSetting);
    });
    return it == table.end() ? nullptr : &*it;
}

// The result points into the list itself, so a push_back or erase can invalidate it; use it before
// the list changes.
RMSMandatorySettingData* FindStored(std::vector<RMSMandatorySettingData>& list, int s) {
    const auto it = std::find_if(list.begin(), list.end(),
                                 [s](const RMSMandatorySettingData& e) { return e.s == s; });
    return it == list.end() ? nullptr : &*it;
}

bool Online() {
    return AppInfo::IsConnectedToNetwork(EInternetPopupType::NONE);
}

}  // namespace

const std::vector<MandatorySettingData>& OnlineMandatory::RequiredTable() {
    using S = EOnlineMandatorySettings;
    constexpr int kPlayer = static_cast<int>(EOnlineMandatorySettingsGroups::PLAYER);
    constexpr int kMazes = static_cast<int>(EOnlineMandatorySettingsGroups::MAZES);
    static const std::vector<MandatorySettingData> table = [] {
        std::vector<MandatorySettingData> rows;
        // MAZES_LIST goes into group 2 and the other six settings into group 1, each with v 1. A
        // stored entry counts only while its v equals the row's, so changing v from 1 to 2 here
        // would make entries stored with 1 invalid and have their group requested again.
        for (const S s :
             {S::PLAYER_FORCE_UPDATE, S::PLAYER_PID, S::PLAYER_OFFERS, S::PLAYER_ITEM_BUNDLES,
              S::PLAYER_CONTINUE_SETTINGS, S::PLAYER_CLASSIC_SETTINGS, S::MAZES_LIST}) {
            MandatorySettingData row;
            row.s = static_cast<int>(s);
            row.v = 1;
            row.g = s == S::MAZES_LIST ? kMazes : kPlayer;
            rows.push_back(row);
        }
        return rows;
    }();
    return table;
}

void OnlineMandatory::OnCreated() {
    // A second component takes its whole game object down with it. The return matters, because the
    // lines below would make the handle point to the object just destroyed.
    if (s_instance_ && s_instance_.Get() != this) {
        kiln::DestroyImmediate(&gameObject());
        return;
    }
    s_instance_ = kiln::Handle<OnlineMandatory>(this);
    kiln::Engine::Get().DontDestroyOnLoad(&gameObject());
}

void OnlineMandatory::OnDestroyed() {
    // The test keeps a duplicate's destruction from clearing the handle of the first component.
    if (s_instance_.Get() == this) s_instance_.Reset();
}

// Marks a setting as received by storing the v its row requires, in the existing entry or a new
// one. Only the list changes here; unlike InvalidateSetting, this does not write the save.
void OnlineMandatory::AddValidSetting(EOnlineMandatorySettings eSetting) {
    const MandatorySettingData* row = FindRow(eSetting);
    if (!row) {
        kiln::Log::Error("AddValidSetting => setting does not exist");
        return;
    }
    std::vector<RMSMandatorySettingData>* list = StoredList();
    if (!list) return;
    if (RMSMandatorySettingData* entry = FindStored(*list, row->s)) {
        entry->v = row->v;
    } else {
        list->push_back({row->s, row->v});
    }
}

void OnlineMandatory::InvalidateSetting(EOnlineMandatorySettings eSetting) {
    const MandatorySettingData* row = FindRow(eSetting);
    if (!row) {
        kiln::Log::Error("InvalidateSetting => setting does not exist");
        return;
    }
    std::vector<RMSMandatorySettingData>* list = StoredList();
    if (!list) return;
    if (RMSMandatorySettingData* entry = FindStored(*list, row->s)) {
        // Every row requires 1, so 0 can't match and the setting counts as missing until
        // AddValidSetting stores the row's v again.
        entry->v = 0;
    } else {
        list->push_back({row->s, 0});
    }
    SaveProgress();
}

bool OnlineMandatory::IsSettingValid(EOnlineMandatorySettings eSetting) {
    const MandatorySettingData* row = FindRow(eSetting);
    std::vector<RMSMandatorySettingData>* list = StoredList();
    if (!row || !list) return false;
    const RMSMandatorySettingData* entry = FindStored(*list, row->s);
    return entry && entry->v == row->v;
}

// True when no row of the group fails, so a group without rows, such as NONE or DONE, is valid as
// well.
bool OnlineMandatory::IsGroupValid(EOnlineMandatorySettingsGroups eGroup) {
    for (const MandatorySettingData& row : RequiredTable()) {
        if (row.g != static_cast<int>(eGroup)) continue;
        if (!IsSettingValid(static_cast<EOnlineMandatorySettings>(row.s))) return false;
    }
    return true;
}

bool OnlineMandatory::AreMandatorySettingsOK() {
    std::vector<RMSMandatorySettingData>* list = StoredList();
    if (!list || list->size() < RequiredTable().size()) return false;
    for (const MandatorySettingData& row : RequiredTable()) {
        const RMSMandatorySettingData* entry = FindStored(*list, row.s);
        if (!entry || entry->v != row.v) return false;
    }
    // Reached only when every required row is valid. Entries without a row are then removed from
    // the back, so that an erase shifts only entries already checked: with eight entries and an
    // unknown one at index 3, those at 4 to 7 move down and the loop goes on with 2. The removal
    // is not saved here.
    for (std::size_t i = list->size(); i-- > 0;) {
        if (!FindRow(static_cast<EOnlineMandatorySettings>((*list)[i].s))) {
            list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    return true;
}

void OnlineMandatory::ForceClearRMS() {
    if (std::vector<RMSMandatorySettingData>* list = StoredList()) list->clear();
    SaveProgress();
}

std::string OnlineMandatory::GetErrorCode() const {
    using G = EOnlineMandatorySettingsGroups;
    if (!Online()) return "";
    if (m_eCurrentSettingsGroup != G::PLAYER && m_eCurrentSettingsGroup != G::MAZES) return "";
    // The search covers the whole table, not just the current group, and stops at the first
    // invalid row. A missing PLAYER_PID gives "(1.1)", a missing MAZES_LIST "(2.6)".
    for (const MandatorySettingData& row : RequiredTable()) {
        if (!IsSettingValid(static_cast<EOnlineMandatorySettings>(row.s))) {
            return "(" + std::to_string(row.g) + "." + std::to_string(row.s) + ")";
        }
    }
    return "";
}

void OnlineMandatory::StartCheckSettings() {
    // Set before the routine starts, so IsBusy is true for the caller whenever the first step
    // runs.
    m_bIsBusy = true;
    StartRoutine(CheckRoutine(), "OnlineMandatory.Check");
}

void OnlineMandatory::ForceStop() {
    // The routine has to end before the fields are reset, or it could go on from INIT and start a
    // new check.
    StopAllRoutines();
    m_eManagerState = EOnlineMandatoryManagerState::INIT;
    m_eCurrentSettingsGroup = EOnlineMandatorySettingsGroups::NONE;
    m_bWasSettingRequested = false;
    m_bMandatoryPageIsSet = false;
    m_bIsBusy = false;
    LoadingManager::Instance().RemoveLoading(ELoadingObjType::MANDATORY_CHECK);
}

void OnlineMandatory::SetState(EOnlineMandatoryManagerState state) {
    if (bShowDebug && state != m_eManagerState) {
        kiln::Log::Debug("OnlineMandatory: oldState: {}  ->  newState: {}",
                         kiln::EnumName(m_eManagerState), kiln::EnumName(state));
    }
    m_eManagerState = state;
}

void OnlineMandatory::SetGroup(EOnlineMandatorySettingsGroups group) {
    if (bShowDebug && group != m_eCurrentSettingsGroup) {
        kiln::Log::Debug("OnlineMandatory: oldGroup: {}  ->  newGroup: {}",
                         kiln::EnumName(m_eCurrentSettingsGroup), kiln::EnumName(group));
    }
    m_eCurrentSettingsGroup = group;
}

// Runs one state per pass until the settings are valid. Online with nothing stored, INIT leads to
// CHECK_SETTINGS, whose first pass moves the group from NONE to PLAYER and whose second sends the
// request. Later passes wait for it, then move on to MAZES or switch to ERROR. ALL_OK is the only
// way out of the loop from inside; ForceStop ends it from outside.
kiln::Routine OnlineMandatory::CheckRoutine() {
    using St = EOnlineMandatoryManagerState;
    SetState(St::INIT);
    SetGroup(EOnlineMandatorySettingsGroups::NONE);
    m_bMandatoryPageIsSet = false;
    m_bWasSettingRequested = false;
    for (;;) {
        // While the popup is up, neither the settings nor the state are looked at; OnPopupAction
        // clears the flag and lets the loop go on.
        if (m_bMandatoryPageIsSet) {
            co_await kiln::NextFrame();
            continue;
        }
        // Tested before the state on each pass, so a full set of valid settings ends the check
        // from any state, even offline or after a failed request.
        if (AreMandatorySettingsOK()) SetState(St::ALL_OK);
        switch (m_eManagerState) {
            case St::INIT:
                if (Online()) {
                    if (const auto& send = MandatoryGroupRequests::Get().sendAnonymousMetrics) {
                        send();
                    }
                    SetState(St::CHECK_SETTINGS);
                } else {
                    SetState(St::ERROR);
                }
                break;
            case St::CHECK_SETTINGS:
                LoadingManager::Instance().AddLoading(ELoadingObjType::MANDATORY_CHECK);
                UpdateSettings();
                if (m_eCurrentSettingsGroup == EOnlineMandatorySettingsGroups::DONE &&
                    AreMandatorySettingsOK()) {
                    SetState(St::ALL_OK);
                } else {
                    // Spaces out the passes, so a running request is polled about every quarter of
                    // a second and not every frame.
                    co_await kiln::WaitSeconds(kPassDelay);
                }
                break;
            case St::ERROR:
                SetMandatoryPopup();
                break;
            case St::ALL_OK:
                m_bIsBusy = false;
                m_bWasSettingRequested = false;
                LoadingManager::Instance().RemoveLoading(ELoadingObjType::MANDATORY_CHECK);
                co_return;
        }
        co_await kiln::NextFrame();
    }
}

void OnlineMandatory::UpdateSettings() {
    using G = EOnlineMandatorySettingsGroups;
    switch (m_eCurrentSettingsGroup) {
        case G::NONE:
            SetGroup(G::PLAYER);
            break;
        case G::PLAYER:
            UpdateGroup(G::PLAYER, G::MAZES);
            break;
        case G::MAZES:
            UpdateGroup(G::MAZES, G::DONE);
            break;
        case G::DONE:
            break;
    }
}

void OnlineMandatory::UpdateGroup(EOnlineMandatorySettingsGroups currentGroup,
                                  EOnlineMandatorySettingsGroups nextGroup) {
    // The order of the tests matters. A running request is left alone, since its settings may
    // still arrive. Once nothing runs, a valid group hands over to the next and clears the request
    // flag, so that group gets its own attempt. A group still invalid after its request is an
    // error; without a request yet, one is sent.
    const auto& running = MandatoryGroupRequests::Get().isRunning;
    if (running && running(currentGroup)) return;
    if (IsGroupValid(currentGroup)) {
        m_bWasSettingRequested = false;
        SetGroup(nextGroup);
    } else if (m_bWasSettingRequested) {
        SetState(EOnlineMandatoryManagerState::ERROR);
    } else {
        StartGetSettingsFromServer(currentGroup);
    }
}

void OnlineMandatory::StartGetSettingsFromServer(EOnlineMandatorySettingsGroups eGroup) {
    m_bMandatoryPageIsSet = false;
    // Set even when no sender is installed, so the next pass that finds the group invalid and idle
    // goes to ERROR and does not ask again without end.
    m_bWasSettingRequested = true;
    if (const auto& send = MandatoryGroupRequests::Get().send) {
        send(eGroup);
    } else {
        kiln::Log::Warning("mandatory settings: no request brings the group {}",
                           kiln::EnumName(eGroup));
    }
}

void OnlineMandatory::SetMandatoryPopup() {
    if (m_bMandatoryPageIsSet) return;
    // Parks CheckRoutine from its next pass on, whichever popup is chosen below.
    m_bMandatoryPageIsSet = true;
    LoadingManager::Instance().RemoveLoading(ELoadingObjType::MANDATORY_CHECK);
    // An invalid force-update setting goes to ForceUpdateManager, and the retry popup is not set
    // up in that case.
    if (!IsSettingValid(EOnlineMandatorySettings::PLAYER_FORCE_UPDATE)) {
        ForceUpdateManager::Instance().CheckAndSetForceUpdatePopup();
        return;
    }
    const auto& init = AccountScreensPort::Get().initMandatoryPopup;
    MenuManager* menus = MenuManager::Instance();
    if (!init || !menus) {
        kiln::Log::Error("mandatory settings: no popup to block the game with");
        return;
    }
    init({"FORCE_ONLINE_POPUP_TITLE", "FORCE_ONLINE_POPUP_DESC", [this] { OnDismissAction(); },
          "MANDATORY_BUTTON_RETRY", [this] { OnPopupAction(); }, GetErrorCode()});
    menus->SetNextScreen(EMenuScreenType::MENU_POPUP_MANDATORY, true, false,
                         EMenuScreenType::MENU_SCREEN_NONE);
}

void OnlineMandatory::OnPopupAction() {
    if (MenuManager* menus = MenuManager::Instance()) {
        menus->RemoveScreenFromStack(EMenuScreenType::MENU_POPUP_MANDATORY);
    }
    // The state returns to INIT, so the connection is tested again, but the group is kept: after a
    // failure in MAZES the retry asks for MAZES and not for PLAYER. Clearing the request flag
    // allows that new request.
    SetState(EOnlineMandatoryManagerState::INIT);
    m_bWasSettingRequested = false;
    m_bMandatoryPageIsSet = false;
}

void OnlineMandatory::OnDismissAction() {
    QuitApplication();
}

}  // namespace nomzo
