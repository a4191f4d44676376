/*
 * Takes mission lists from the online answers or from the saved file, bounds their size, stamps
 * received ones with the current epoch time and tells listeners that a set has changed. Online
 * code reaches the manager through the callbacks installed at the end, which look the instance up
 * again at each call. Receiving a list stops both watches, and the next Tick starts a fresh expiry
 * watch on whichever set is being shown. That watch hands over to the can-get watch, whose request
 * brings in the next list and closes the circle. The flag for the shown set steers the names, the
 * reference time, the expiry test and the choice of request.
 */
#include "game/progression/missions_manager.h"

#include <exception>
#include <utility>

#include "game/core/base/time_manager.h"
#include "game/core/base/zk_debug.h"
#include "game/core/bundles/ab_game.h"
#include "game/core/data/editor_data.h"
#include "game/core/device/app_info.h"
#include "game/menus/menu_custom_popups_builder.h"
#include "game/menus/menu_manager.h"
#include "game/online/request_manager.h"
#include "game/progression/answer_economy.h"
#include "game/progression/currency.h"
#include "game/progression/economy_manager.h"
#include "game/progression/game_stats_manager.h"
#include "game/progression/item_simple.h"
#include "game/progression/leaderboard_rms.h"
#include "game/progression/list_caps.h"
#include "game/progression/player_progress_manager.h"
#include "kiln/core/engine.h"
#include "kiln/core/game_object.h"
#include "kiln/core/service_slot.h"
#include "kiln/data/asset.h"
#include "kiln/services/log.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(MissionsManager, kiln::Component) {
    KILN_FIELD(enableDebug);
}

namespace {

// Both watches poll at this step, so an ended mission is noticed up to about a second late, and
// the handover to the can-get watch adds another step before a request can go out.
constexpr float kWatchStepSeconds = 1.0f;

// On these screens TryOpenMissionsMenu sends a missions check instead of fetching the list.
bool IsPauseScreen(EMenuScreenType t) {
    return t == EMenuScreenType::MENU_SCREEN_SAGA_MAZE_PAUSE ||
           t == EMenuScreenType::MENU_SCREEN_CLASSIC_PAUSE ||
           t == EMenuScreenType::MENU_SCREEN_TOURNAMENT_PAUSE ||
           t == EMenuScreenType::MENU_SCREEN_MAZES_PAUSE;
}

// A results screen that is not listed here leaves the auto-open flag up, so the missions screen
// can still open on a later results screen that is.
bool IsAutoOpenScreen(EMenuScreenType t) {
    return t == EMenuScreenType::MENU_SCREEN_CLASSIC_RESULTS ||
           t == EMenuScreenType::MENU_SCREEN_TOURNAMENT_RESULTS ||
           t == EMenuScreenType::MENU_SCREEN_MAZES_RESULTS;
}

// Turns a parse exception into nullopt so that a bad payload cannot throw through the port's
// callbacks. The callers differ on nullopt: the item bundles are left alone, while the wallet
// refresh goes on with no currencies.
std::optional<AnswerEconomy> ReadEconomy(const std::string& payload) {
    try {
        return kiln::ReadRecord<AnswerEconomy>(payload);
    } catch (const std::exception& error) {
        kiln::Log::Error("missions: the answer's item bundles or currencies are unreadable: {}",
                         error.what());
        return std::nullopt;
    }
}

// The set as the game keeps it: a bounded number of configurations and
// missions (see list_caps.h).
void CapMissions(MissionConfigurations& configurations) {
    // The outer list is cut first, so the loops below only visit configurations that stay.
    list_caps::KeepFirst(configurations, list_caps::kMissionConfigurations,
                         "missions: configurations");
    for (MissionsReceiveData_Configuration& configuration : configurations) {
        list_caps::CapText(configuration.name, "missions: a configuration's name");
        list_caps::KeepFirst(configuration.missions, list_caps::kMissionsPerConfiguration,
                             "missions: missions of a configuration");
        for (MissionsReceiveData_Mission& mission : configuration.missions) {
            list_caps::CapText(mission.name, "missions: a mission's name");
        }
    }
}

}  // namespace

// The time is stamped at each update, because the missions carry durations and not dates. A list
// received at 1,800,000,000 with remaining 3600 therefore ends at 1,800,003,600.
void MissionsRMSData::UpdateData(bool bSimulated, MissionConfigurations newMissionConfigurations) {
    MissionsConfigurationsReceiveData::UpdateData(bSimulated, std::move(newMissionConfigurations));
    referenceTime = TimeManager::EpochTime();
}

// Clears the state shared between instances, including the failure time owned by the list request.
// The members of a living manager keep their values.
void MissionsManager::ResetForTests() {
    s_instance.Reset();
    onUpdateConfiguration.DisconnectAll();
    RequestMissionsGet::m_nTimestampFailed = 0;
}

void MissionsManager::OnCreated() {
    // A second manager must neither load the save nor release the first one's registration. The
    // flag set here tells OnDestroyed that this instance never held the slot.
    if (!kiln::ClaimInstance(s_instance, this, kiln::Duplicate::DestroyComponent)) {
        duplicate_ = true;
        return;
    }
    // The call takes the whole game object, so components beside this one persist across loads
    // with it.
    kiln::Engine::Get().DontDestroyOnLoad(&gameObject());
    // The real set is stored in the leaderboards file: making sure its store
    // exists loads the file, and a file loaded before this manager existed
    // kept the set for it.
    LeaderboardManager::Instance();
    if (const RMSLeaderborards* file = LeaderboardManager::pRMSLeaderboards()) {
        if (const MissionsRMSData* stored = file->StoredMissions()) LoadFromSave(*stored);
    }
}

void MissionsManager::OnDestroyed() {
    // The handle is compared as well, since another manager may have been registered after a
    // reset.
    if (!duplicate_ && s_instance.Get() == this) s_instance.Reset();
}

void MissionsManager::DebugLog(const std::string& text) const {
    if (enableDebug && ZkDebug::enableAllLogs) kiln::Log::Debug("MissionsManager *** {}", text);
}

EMenuScreenType MissionsManager::CurrentScreen() {
    MenuManager* menus = MenuManager::Instance();
    // With no menu manager the result matches no pause, results, main or missions screen, so the
    // screen tests in this class fail without needing a null check.
    return menus ? menus->GetCurrentScreenType() : EMenuScreenType::MENU_SCREEN_NONE;
}

void MissionsManager::Tick() {
    // Keeps at most one watch alive. The can-get watch counts too, otherwise a new expiry watch
    // would find the same ended mission and start a second can-get watch.
    if (IsExpiryWatchRunning() || IsCanGetWatchRunning()) return;
    m_pCheckMissionsRoutine =
        StartRoutine(CheckMissionsExpired(), "MissionsManager.CheckMissionsExpired");
}

// Both handles are emptied along with the routines, so the next Tick sees no watch and starts
// again with the expiry watch.
void MissionsManager::StopWatches() {
    StopAllRoutines();
    m_pCheckMissionsRoutine = {};
    m_pCheckCanGetMissionsRoutine = {};
}

void MissionsManager::AfterSetReplaced() {
    // The names follow the shown set, which need not be the one just replaced: a new simulated set
    // arriving while the real one is shown rebuilds the real names.
    const MissionsRMSData& shown = GetCurrentConfiguration();
    m_aMissionsNames.clear();
    for (const MissionsReceiveData_Configuration& configuration : shown.missionConfigurations) {
        for (const MissionsReceiveData_Mission& mission : configuration.missions) {
            m_aMissionsNames.push_back(mission.name);
        }
    }
    // Emitted last, so that listeners reading the names or the current set already get the new
    // values.
    onUpdateConfiguration.Emit();
}

void MissionsManager::UpdateConfigurations(MissionConfigurations missionConfigurations) {
    // A can-get watch left running would still ask for a list on behalf of a mission from the old
    // set. Capping comes before the move, so an oversized list is never stored.
    StopWatches();
    CapMissions(missionConfigurations);
    m_pConfigurationsReceiveData.UpdateData(false, std::move(missionConfigurations));
    AfterSetReplaced();
}

void MissionsManager::UpdateConfigurationsSimulated(MissionConfigurations missionConfigurations) {
    StopWatches();
    CapMissions(missionConfigurations);
    m_pConfigurationsSimulatedReceiveData.UpdateData(true, std::move(missionConfigurations));
    AfterSetReplaced();
}

void MissionsManager::LoadFromSave(const MissionsRMSData& pMissionsRMSData) {
    // The whole record is copied, reference time included, so time spent with the app closed
    // counts against the missions. Going through UpdateData would restart every window at the
    // moment of loading.
    m_pConfigurationsReceiveData = pMissionsRMSData;
    CapMissions(m_pConfigurationsReceiveData.missionConfigurations);
    AfterSetReplaced();
}

std::vector<std::int32_t> MissionsManager::GetMissionsIDs() const {
    // Reads the real set even while the simulated one is shown, and keeps the order and any
    // duplicate ids.
    std::vector<std::int32_t> ids;
    for (const auto& configuration : m_pConfigurationsReceiveData.missionConfigurations) {
        for (const auto& mission : configuration.missions) ids.push_back(mission.m_p_id);
    }
    return ids;
}

// This can raise the flag but does not lower it when no mission is completed;
// TryAutoOpenMissionsMenu does that once it opens the screen. The waitingForClaim mark plays no
// part here.
void MissionsManager::CheckShouldOpenMissionsMenu() {
    for (const auto& configuration : m_pConfigurationsReceiveData.missionConfigurations) {
        for (const auto& mission : configuration.missions) {
            if (mission.status == EMissionStatus::COMPLETED) {
                m_bShouldAutoOpenMissionMenu = true;
                return;
            }
        }
    }
}

void MissionsManager::TryAutoOpenMissionsMenu() {
    if (!m_bShouldAutoOpenMissionMenu || !IsAutoOpenScreen(CurrentScreen())) return;
    // Lowered before opening, so returning to a results screen does not open the missions again
    // until another check raises the flag.
    m_bShouldAutoOpenMissionMenu = false;
    ShowMissionScreen(true, false);
}

void MissionsManager::TryOpenMissionsMenu() {
    RequestManager* requests = RequestManager::Instance();
    if (requests == nullptr) {
        kiln::Log::Warning("missions: no request manager; the missions button does nothing");
        return;
    }
    const EMenuScreenType screen = CurrentScreen();
    // The missions screen alone does not decide: showing the real set it asks for the list,
    // showing the simulated one it repeats the check.
    if (IsPauseScreen(screen) || (screen == EMenuScreenType::MENU_SCREEN_MISSIONS &&
                                  m_bIsCurrentShownConfigurationSimulated)) {
        requests->Request_PlayerMissionsCheck_Post();
    } else {
        requests->Request_PlayerMissions_Get(true);
    }
}

void MissionsManager::ShowMissionScreen(bool bSuccess, bool bSimulated) {
    // Both flags are stored before the early returns. A missions screen that is already open, or
    // opens later, must find the right set and success state.
    m_bIsCurrentShownConfigurationSimulated = bSimulated;
    lastShownSuccess_ = bSuccess;
    MenuManager* menus = MenuManager::Instance();
    if (menus == nullptr) {
        kiln::Log::Warning("missions: no menu manager to open the missions screen");
        return;
    }
    // Already shown, the screen refreshes from the replaced set instead.
    if (menus->GetCurrentScreenType() == EMenuScreenType::MENU_SCREEN_MISSIONS) return;
    menus->SetNextScreen(EMenuScreenType::MENU_SCREEN_MISSIONS, true, false);
}

const MissionsRMSData& MissionsManager::GetCurrentConfiguration() const {
    return m_bIsCurrentShownConfigurationSimulated ? m_pConfigurationsSimulatedReceiveData
                                                   : m_pConfigurationsReceiveData;
}

std::int64_t MissionsManager::GetReferenceTimeForCurrentConfiguration() const {
    return GetCurrentConfiguration().referenceTime;
}

void MissionsManager::ShowErrorPopup(int nErrorCode) {
    // The callback looks the manager up when the popup closes instead of capturing this, since the
    // manager may be gone by then.
    MenuCustomPopupsBuilder::ShowUnexpectedErrorPopup(std::to_string(nErrorCode), [] {
        if (MissionsManager* missions = MissionsManager::Instance()) missions->CloseErrorPopup();
    });
}

void MissionsManager::CloseErrorPopup() {
    // The first call returns the close action and the second runs it. The popup is closed before
    // the new request starts.
    MenuCustomPopupsBuilder::GetPopupCloseAction()();
    TryOpenMissionsMenu();
}

const MissionsIconsData* MissionsManager::GetMissionIconTemplate(int iconID, bool bUseDefault) {
    // The table is kept after the first successful load, and a failed load is tried again on the
    // next call. Returned pointers point into this kept copy, so they hold until
    // SetMissionsIconsData replaces it.
    if (!m_pMissionsIconsData) {
        // The bundle's table first; the shipped content's when no bundle
        // holds one.
        std::shared_ptr<EditorData> asset;
        if (AssetBundlesManager* bundles = AssetBundlesManager::Instance()) {
            asset = bundles->LoadAsset<EditorData>("missions_icons", "missions_icons");
        }
        if (!asset) asset = kiln::AssetDatabase::Main().Find<EditorData>("missions_icons");
        if (const MissionsIcons* icons = asset ? asset->As<MissionsIcons>() : nullptr) {
            m_pMissionsIconsData = *icons;
        }
    }
    if (!m_pMissionsIconsData) return nullptr;
    const std::vector<MissionsIconsData>& list = m_pMissionsIconsData->m_arrMissionsIconsData;
    if (list.empty()) return nullptr;
    const MissionsIconsData* chosen = nullptr;
    // An id past the end maps to entry 0 even without bUseDefault: with five entries, id 7 gives
    // entry 0.
    if (iconID >= static_cast<int>(list.size())) {
        chosen = &list.front();
    } else if (iconID < 0) {
        if (!bUseDefault) return nullptr;
        chosen = &list.front();
    } else {
        chosen = &list[static_cast<std::size_t>(iconID)];
    }
    // If no entry has a template, the loop finds nothing and the chosen entry is returned with its
    // empty one, so callers still have to expect an empty name.
    if (bUseDefault && chosen->m_pIconTemplate.empty()) {
        for (const MissionsIconsData& entry : list) {
            if (!entry.m_pIconTemplate.empty()) return &entry;
        }
    }
    return chosen;
}

std::optional<std::int64_t> MissionsManager::FirstEndedMission(const MissionsRMSData& set,
                                                               std::int64_t now) {
    for (const auto& configuration : set.missionConfigurations) {
        for (const auto& mission : configuration.missions) {
            // A finished mission that waits for its claim is passed over, so its window running
            // out does not cause a refetch.
            if (mission.status == EMissionStatus::COMPLETED && configuration.waitingForClaim) {
                continue;
            }
            // Without a positive duration there is no end to reach, so such a mission never counts
            // as ended.
            if (mission.remaining <= 0) continue;
            std::int64_t end = set.referenceTime + mission.remaining;
            // The duration runs from the start. With startIn 600 and remaining 3600 the end is
            // 4200 seconds after the reference time; a negative startIn adds nothing.
            if (mission.startIn > 0) end += mission.startIn;
            // The comparison is strict, so at the end second itself the mission still runs.
            if (end < now) return end;
        }
    }
    return std::nullopt;
}

kiln::Routine MissionsManager::CheckMissionsExpired() {
    DebugLog("the expiry watch starts");
    co_await kiln::WaitRealSeconds(kWatchStepSeconds);
    while (true) {
        // Taken anew at each step, because the shown set can change while the routine waits.
        const MissionsRMSData& set = GetCurrentConfiguration();
        const std::int64_t now = TimeManager::EpochTime();
        if (!set.missionConfigurations.empty() &&
            now - RequestMissionsGet::m_nTimestampFailed > UPDATE_RETRY_TIMER &&
            FirstEndedMission(set, now)) {
            // The successor starts before this handle is cleared, with no wait in between, so a
            // Tick cannot find both watches stopped and start a third.
            m_pCheckCanGetMissionsRoutine =
                StartRoutine(CheckCanGetMissions(), "MissionsManager.CheckCanGetMissions");
            m_pCheckMissionsRoutine = {};
            DebugLog("a mission has ended; the can-get watch takes over");
            co_return;
        }
        co_await kiln::WaitRealSeconds(kWatchStepSeconds);
    }
}

kiln::Routine MissionsManager::CheckCanGetMissions() {
    DebugLog("the can-get watch starts");
    co_await kiln::WaitRealSeconds(kWatchStepSeconds);
    while (true) {
        // Being offline does not end the watch; the connection and the screen are both looked at
        // again after the wait.
        if (!AppInfo::IsConnectedToNetwork(EInternetPopupType::NONE)) {
            co_await kiln::NextFrame();
            co_await kiln::WaitRealSeconds(kWatchStepSeconds);
            continue;
        }
        const EMenuScreenType screen = CurrentScreen();
        const bool onRealMissions = screen == EMenuScreenType::MENU_SCREEN_MISSIONS &&
                                    !m_bIsCurrentShownConfigurationSimulated;
        if (onRealMissions || screen == EMenuScreenType::MENU_SCREEN_MAIN) {
            // Cleared before the request so that Tick can start the expiry watch again whatever
            // the answer is. If the request fails, the retry timer spaces out the next attempt.
            m_pCheckCanGetMissionsRoutine = {};
            if (RequestManager* requests = RequestManager::Instance()) {
                requests->Request_PlayerMissions_Get(onRealMissions);
            }
            co_return;
        }
        co_await kiln::WaitRealSeconds(kWatchStepSeconds);
    }
}

void InstallMissionsOnlinePort() {
    // Each callback tolerates a missing manager, so the port can be installed before the component
    // exists and stay installed after it is destroyed.
    MissionsOnlinePort& port = MissionsOnlinePort::Get();
    port.updateConfigurations = [](MissionConfigurations list) {
        if (MissionsManager* m = MissionsManager::Instance()) {
            m->UpdateConfigurations(std::move(list));
        }
    };
    port.updateConfigurationsSimulated = [](MissionConfigurations list) {
        if (MissionsManager* m = MissionsManager::Instance()) {
            m->UpdateConfigurationsSimulated(std::move(list));
        }
    };
    port.checkShouldOpenMissionsMenu = [] {
        if (MissionsManager* m = MissionsManager::Instance()) m->CheckShouldOpenMissionsMenu();
    };
    port.showMissionScreen = [](bool bSuccess, bool bSimulated) {
        if (MissionsManager* m = MissionsManager::Instance()) {
            m->ShowMissionScreen(bSuccess, bSimulated);
        }
    };
    port.showErrorPopup = [](int nErrorCode) {
        if (MissionsManager* m = MissionsManager::Instance()) m->ShowErrorPopup(nErrorCode);
    };
    port.refreshItemBundles = [](const std::string& payload) {
        EconomyManager* economy = EconomyManager::Instance();
        if (economy == nullptr) return;
        if (const auto answer = ReadEconomy(payload)) {
            economy->AddOrRefreshItemBundles(&answer->itemBundles);
        }
    };
    port.statisticsForCheck = [] { return GameStatsManager::Instance().GameStatsBodyForCheck(); };
    port.refreshWallet = [](const std::string& payload, std::int64_t rewardBundle) {
        // Without player data there is nowhere to put rewards, so the payload is not even parsed.
        if (PlayerProgressManager::pPlayerInfoRMSData() == nullptr) return;
        const auto answer = ReadEconomy(payload);
        // An unreadable payload or one without currencies still passes the reward bundle on. A
        // rewardBundle of 0 stands for none and becomes an empty list.
        PlayerProgressManager::TakeClaimedRewards(
            answer && answer->currencies ? *answer->currencies
                                         : std::vector<CurrencyInventoryBase>{},
            rewardBundle != 0 ? std::vector<std::int64_t>{rewardBundle}
                              : std::vector<std::int64_t>{});
    };
    // Searches the real set as it stands at the call, and the first match wins. An unknown id
    // gives 0, the same value that refreshWallet takes as no bundle, so a mission dropped by a
    // newer list yields no reward.
    port.missionReward = [](std::int32_t missionId) -> std::int64_t {
        const MissionsManager* m = MissionsManager::Instance();
        if (m == nullptr) return 0;
        for (const auto& configuration : m->realSet().missionConfigurations) {
            for (const auto& mission : configuration.missions) {
                if (mission.m_p_id == missionId) return mission.reward;
            }
        }
        return 0;
    };
}

}  // namespace nomzo
