#pragma once
// The analytics collector and its transports. Once started (OnInit, then
// OnPostInit) the manager collects the events Statistics logs and, in the
// frame after, hands them to its transports:
//   - TransportFile appends one line per event to "analytics.log" in the
//     data folder;
//   - TransportORV queues each event (at most 1,024, the newest kept) in its
//     save "events_orv.qzh", adds session start and stop events of its own
//     and sends the queue as one batch to "metrics/save" when enough events
//     wait or enough time has passed, the player is logged in and the device
//     is online, never while the in-game screen is shown. The send is a
//     request routine: a frame only decides and hands it over.
//
// Nothing in the game starts the manager: until OnInit every event is
// dropped, so the game writes no analytics file and sends no metrics.
// Values from outside (device texts, versions, the player id) are written as
// JSON strings, escaped; no token is ever part of an event.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/core/saves/rms_files.h"
#include "game/online/statistics.h"
#include "kiln/core/component.h"
#include "kiln/core/handle.h"
#include "kiln/core/port.h"
#include "kiln/data/type_registry.h"

namespace nomzo {

// What the transports read above the online services. Empty hooks read as
// no player, no tokens and unknown device texts.
struct AnalyticsPort : kiln::Port<AnalyticsPort> {
    // The loaded player record's id; none while no progress save is loaded.
    std::function<std::optional<std::string>()> loadedPlayerId;
    std::function<std::optional<int>()> loadedTokens;
    // The player id and tokens read directly from the progress save file,
    // valid ids only; for a transport that runs before the save is loaded.
    std::function<std::pair<std::string, std::string>()> playerFromSaveFile;
    std::function<bool()> hasValidPid;
};

class TransportBase {
public:
    virtual ~TransportBase() = default;
    void Init(int transportFlag);
    void AddEvent(const AnalyticsEvent& evt);
    int transportFlag() const { return m_transportFlag; }

    virtual void ProcessEvents() { m_eventList.clear(); }
    virtual void OnSave() {}
    virtual void OnPostInit() {}
    virtual void OnAppPaused(bool /*pauseStatus*/) {}
    void OnAppQuitting() { OnAppPaused(true); }
    virtual void OnUpdate(float /*dt*/) {}

protected:
    int m_nEvents = 0;
    int m_transportFlag = 0;
    std::vector<AnalyticsEvent> m_eventList;
};

class TransportFile final : public TransportBase {
public:
    static constexpr const char* kFileName = "analytics.log";
    void ProcessEvents() override;
};

class TransportORV final : public TransportBase {
public:
    static constexpr int MIN_NO_OF_METRICS_TO_SEND = 1;
    static constexpr int SEND_METRICS_MAX_DT = 10;
    static constexpr std::size_t MAX_NO_OF_OFFLINE_METRICS = 1024;
    static constexpr std::int64_t SESSION_MAX_PAUSED_DT = 90;

    void ProcessEvents() override;
    void OnSave() override { SaveRMS(); }
    void OnPostInit() override { RefreshSessionID(true); }
    void OnAppPaused(bool pauseStatus) override;
    void OnUpdate(float dt) override;

    static void LoadRMS();
    static void SaveRMS();
    static void AddEventORV(std::string sName, std::string sParams, std::int64_t nTimeStamp);
    static void OnSyncingResult(bool bOk, int nMinNoOfMetricsToSend, int nSendMetricsMaxDT);
    static std::int64_t GetSessionID() { return m_pEventsORVRMSData.m_nSessionID; }
    static std::int64_t GetPreviousSessionID() { return m_pEventsORVRMSData.m_nOldSessionID; }
    static const EventsORVRMSData& Queue() { return m_pEventsORVRMSData; }
    static void ResetForTests();

    void RefreshSessionID(bool bForceRefresh);
    void SyncMetrics();
    // The pairs every element starts with: session ids, version, player id
    // and tokens, joined by ",".
    std::string GetORVSpecificParams();

    bool sending() const { return m_bSendingMetrics; }
    int minToSend() const { return m_nMinNoOfMetricsToSend; }
    float maxDT() const { return m_fSendMetricsMaxDT; }
    float retryDelay() const { return m_fSendErrorRetryDelayDT; }

private:
    void ClearSyncingEvents();
    void ClearSyncingFlag();

    bool m_bSendingMetrics = false;
    int m_nMinNoOfMetricsToSend = MIN_NO_OF_METRICS_TO_SEND;
    float m_fSendMetricsCurrentDT = 0.0f;
    float m_fSendMetricsMaxDT = static_cast<float>(SEND_METRICS_MAX_DT);
    float m_fSendErrorRetryDelayDT = 0.0f;
    std::optional<std::pair<std::string, std::string>> tmpPlayer_;

    static inline std::unique_ptr<RMSEventsORV> m_pRMSEventsORV;
    static inline EventsORVRMSData m_pEventsORVRMSData;
};

class EventCollector {
public:
    static constexpr const char* kCacheFileName = "analytics.dat";

    void AddEvent(Statistics::EventOpType eventType, std::vector<Value> values);
    // Adopts the events of an older cache file; false when one exists and
    // cannot be read (it is then set aside).
    void Init();
    void Cleanup() { m_eventList.clear(); }
    void DumpToFile() {}
    const std::vector<AnalyticsEvent>& Events() const { return m_eventList; }

private:
    std::vector<AnalyticsEvent> m_eventList;
};

class AnalyticsManager : public kiln::Component {
    KILN_COMPONENT(AnalyticsManager);

public:
    static constexpr int Version = 0;

    bool showDebugLogs = false;
    bool addLocalFileLogs = true;
    bool addORVLogs = true;

    static AnalyticsManager* Instance() { return ms_instance.Get(); }

    void OnInit();
    void OnPostInit();
    // Drops the event while the manager is not started.
    void LogEvent(Statistics::EventOpType eEvtType, std::vector<Value> values);
    const AnalyticsEventDeclaration& GetEventDeclaration(Statistics::EventOpType eEvtType) const;
    void Flush();
    TransportBase* GetTransportBase(int transportFlag) const;
    static void DebugLog(const std::string& text);
    bool started() const { return m_bStarted; }

    void OnCreated() override;
    void OnDestroyed() override;
    void Tick() override;
    void OnAppPaused(bool pauseStatus) override;
    void OnAppFocusChanged(bool hasFocus) override { OnAppPaused(!hasFocus); }
    void OnAppQuitting() override { OnAppPaused(true); }

    static void ResetForTests() { ms_instance.Reset(); }

private:
    std::vector<AnalyticsEventDeclaration> m_evtDeclArray;
    std::vector<std::unique_ptr<TransportBase>> m_transportList;
    EventCollector m_evtCollector;
    bool m_bStarted = false;
    bool m_bFlushOnUpdate = false;
    bool duplicate_ = false;
    static inline kiln::Handle<AnalyticsManager> ms_instance;
};

}  // namespace nomzo
