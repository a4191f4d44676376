#pragma once
// The backend's missions as the game shows them. The backend computes all
// progress from the uploaded game statistics; the game keeps two sets of
// configurations: the real one (the player's missions as last received,
// stored in "leaderboards.qzh" by the statistics' file) and the simulated
// one (the answer to a missions check, the running game counted as ended;
// never stored).
//
// Besides choosing what the missions button sends, the manager opens the
// missions screen by itself on a results screen when a mission is ready to
// claim, and watches the time windows of the shown set: once a mission has
// ended, the expiry watch hands over to the can-get watch, which fetches the
// list when the player is online on the main menu (silently) or on the
// missions screen showing the real set (with loading).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/menus/menu_screen_type.h"
#include "game/online/request_missions.h"
#include "kiln/core/component.h"
#include "kiln/core/handle.h"
#include "kiln/core/routine.h"
#include "kiln/core/signal.h"
#include "kiln/data/record.h"
#include "kiln/data/type_registry.h"

namespace nomzo {

// One set of configurations and the epoch time it was received at; every
// time window of the set counts from it.
struct MissionsRMSData : MissionsConfigurationsReceiveData {
    std::int64_t referenceTime = 0;

    void UpdateData(bool bSimulated, MissionConfigurations newMissionConfigurations);
};
KILN_RECORD_DERIVED(MissionsRMSData, MissionsConfigurationsReceiveData, referenceTime)

struct MissionsIconsData {
    std::string name = "ERROR: REFRESH FOR UPDATE!";
    // The icon's object template, by name; empty for none.
    std::string m_pIconTemplate;
};
KILN_RECORD(MissionsIconsData, name, m_pIconTemplate)

// The icons table (bundle "missions_icons", asset "missions_icons"); an icon
// id is an index into it.
struct MissionsIcons {
    std::vector<MissionsIconsData> m_arrMissionsIconsData;
};
KILN_RECORD(MissionsIcons, m_arrMissionsIconsData)

class MissionsManager : public kiln::Component {
    KILN_COMPONENT(MissionsManager);

public:
    // Seconds the expiry watch leaves the missions alone after a failed list.
    static constexpr std::int64_t UPDATE_RETRY_TIMER = 60;

    bool enableDebug = false;

    // Emitted after either set is replaced; the missions screen listens and
    // keeps the connection.
    static inline kiln::Signal<> onUpdateConfiguration;

    // The registered manager, or null.
    static MissionsManager* Instance() { return s_instance.Get(); }
    static void ResetForTests();

    void OnCreated() override;
    void OnDestroyed() override;
    // Starts the expiry watch when no watch runs.
    void Tick() override;

    void UpdateConfigurations(MissionConfigurations missionConfigurations);
    void UpdateConfigurationsSimulated(MissionConfigurations missionConfigurations);
    std::vector<std::int32_t> GetMissionsIDs() const;
    // Raises the auto-open flag when a mission of the real set is ready.
    void CheckShouldOpenMissionsMenu();
    // On a classic, tournament or mazes results screen, opens the missions
    // screen when the flag is up (and lowers it).
    void TryAutoOpenMissionsMenu();
    // What the missions button does: a check on a pause screen or on the
    // simulated missions screen, the list with loading elsewhere.
    void TryOpenMissionsMenu();
    void ShowMissionScreen(bool bSuccess, bool bSimulated);

    const MissionsRMSData& GetCurrentConfiguration() const;
    bool IsCurrentConfigurationSimulated() const { return m_bIsCurrentShownConfigurationSimulated; }
    std::int64_t GetReferenceTimeForCurrentConfiguration() const;
    const std::vector<std::string>& GetMissionsNamesList() const { return m_aMissionsNames; }

    // The claim's error popup; closing it asks again.
    void ShowErrorPopup(int nErrorCode);
    void CloseErrorPopup();

    // The icon of an id: past the end entry 0, negative entry 0 only with
    // bUseDefault, which also falls back to the first entry with a template.
    const MissionsIconsData* GetMissionIconTemplate(int iconID, bool bUseDefault);
    // The table, for tests (instead of the bundle's).
    void SetMissionsIconsData(MissionsIcons icons) { m_pMissionsIconsData = std::move(icons); }

    MissionsRMSData PrepareForSave() const { return m_pConfigurationsReceiveData; }
    void LoadFromSave(const MissionsRMSData& pMissionsRMSData);

    const MissionsRMSData& realSet() const { return m_pConfigurationsReceiveData; }
    const MissionsRMSData& simulatedSet() const { return m_pConfigurationsSimulatedReceiveData; }
    bool ShouldAutoOpenMissionsMenu() const { return m_bShouldAutoOpenMissionMenu; }
    // The success flag the missions screen was opened with last.
    bool LastShownSuccess() const { return lastShownSuccess_; }
    bool IsExpiryWatchRunning() const { return m_pCheckMissionsRoutine.Running(); }
    bool IsCanGetWatchRunning() const { return m_pCheckCanGetMissionsRoutine.Running(); }

    // The end, in epoch seconds, of the first ended mission of the set that
    // counts for the expiry watch at `now`; nullopt when none has ended.
    static std::optional<std::int64_t> FirstEndedMission(const MissionsRMSData& set,
                                                         std::int64_t now);

private:
    kiln::Routine CheckMissionsExpired();
    kiln::Routine CheckCanGetMissions();
    void StopWatches();
    void AfterSetReplaced();
    void DebugLog(const std::string& text) const;
    static EMenuScreenType CurrentScreen();

    static inline kiln::Handle<MissionsManager> s_instance;

    MissionsRMSData m_pConfigurationsReceiveData;
    MissionsRMSData m_pConfigurationsSimulatedReceiveData;
    bool m_bIsCurrentShownConfigurationSimulated = false;
    std::optional<MissionsIcons> m_pMissionsIconsData;
    bool m_bShouldAutoOpenMissionMenu = false;
    kiln::RoutineHandle m_pCheckMissionsRoutine;
    kiln::RoutineHandle m_pCheckCanGetMissionsRoutine;
    std::vector<std::string> m_aMissionsNames;
    bool lastShownSuccess_ = false;
    bool duplicate_ = false;
};

// Installs the missions' part of the online services' port (the answers'
// missions, screens, error popup, item bundles, wallet).
void InstallMissionsOnlinePort();

}  // namespace nomzo
