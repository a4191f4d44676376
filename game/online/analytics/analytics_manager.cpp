/*
 * Collects game events and passes them in batches to a log file and to a saved queue that is sent
 * to the backend. LogEvent stores an event in the collector, the next Tick or a pause runs Flush,
 * and each transport then filters and processes its own copy. TransportORV keeps its queue and
 * session ids in static state shared with its save record, so LoadRMS has to run before sessions
 * are refreshed. OnUpdate decides when to send, SyncMetrics marks and hands over the batch, and
 * OnSyncingResult either removes the marked events or keeps them for another try.
 */
#include "game/online/analytics/analytics_manager.h"

#include <algorithm>
#include <utility>

#include "game/core/base/time_manager.h"
#include "game/core/base/zk_debug.h"
#include "game/core/device/app_info.h"
#include "game/core/settings/game_settings.h"
#include "game/menus/menu_manager.h"
#include "game/online/account/rate_me_manager.h"
#include "game/online/request_manager.h"
#include "kiln/core/engine.h"
#include "kiln/core/service_slot.h"
#include "kiln/core/time.h"
#include "kiln/services/files.h"
#include "kiln/services/log.h"

namespace nomzo {

// The two transport switches are read once, in OnInit, so changing them after the start has no
// effect; showDebugLogs is read at each DebugLog call.
KILN_REGISTER_COMPONENT(AnalyticsManager, kiln::Component) {
    KILN_FIELD(showDebugLogs);
    KILN_FIELD(addLocalFileLogs);
    KILN_FIELD(addORVLogs);
}

namespace {

// Writes the value as a quoted string even when it is a number, as in "sesID": "1700".
std::string Pair(const std::string& name, const std::string& value) {
    return "\"" + EscapeJsonText(name) + "\": \"" + EscapeJsonText(value) + "\"";
}

const char* NetType() {
    switch (GameSettings::Get().Reachability()) {
        case ENetworkReachability::LOCAL_NETWORK:
            return "wifi";
        case ENetworkReachability::MOBILE_DATA:
            return "mobile";
        default:
            return "none";
    }
}

// Chosen at compile time; a build for neither Windows nor Apple reports Linux.
const char* PlatformName() {
#if defined(_WIN32)
    return "WindowsPlayer";
#elif defined(__APPLE__)
    return "OSXPlayer";
#else
    return "LinuxPlayer";
#endif
}

// A desktop reports no device model; the system's name stands for both texts.
std::string DeviceModel() {
    return "Desktop";
}

std::string OperatingSystemText() {
#if defined(_WIN32)
    return "Windows";
#elif defined(__APPLE__)
    return "macOS";
#else
    return "Linux";
#endif
}

}  // namespace

// TransportBase --------------------------------------------------------------------------

void TransportBase::Init(int transportFlag) {
    m_nEvents = Statistics::kEventOpTypeCount;
    m_transportFlag = transportFlag;
}

void TransportBase::AddEvent(const AnalyticsEvent& evt) {
    const std::vector<std::string> names =
        Statistics::NewAnalyticsEventDeclaration(static_cast<int>(evt.m_type));
    const int usage = AnalyticsEvent::UseAll;
    // Drops an event whose parameter count differs from its declaration, without a log line. The
    // count includes the timestamp that EventCollector puts first.
    if (evt.m_params.size() != names.size()) return;
    if ((usage & m_transportFlag) != m_transportFlag) return;
    m_eventList.push_back(evt);
}

// TransportFile ----------------------------------------------------------------------------

void TransportFile::ProcessEvents() {
    const std::filesystem::path path = kiln::Files::Get().DataFolder() / kFileName;
    std::string text;
    for (const AnalyticsEvent& event : m_eventList) text += event.ToString() + "\r\n";
    // Binary append mode keeps the "\r\n" endings as written on every platform.
    std::FILE* file = std::fopen(path.string().c_str(), "ab");
    if (file == nullptr) {
        kiln::Log::Warning("analytics: {} cannot be opened", kFileName);
    } else {
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }
    // Clears the list even when the file did not open: those events are lost, but the list cannot
    // grow without end.
    m_eventList.clear();
}

// TransportORV ------------------------------------------------------------------------------

void TransportORV::ResetForTests() {
    m_pRMSEventsORV.reset();
    m_pEventsORVRMSData = {};
}

void TransportORV::LoadRMS() {
    // A second call keeps the queue in memory, which may be newer than the saved one.
    if (m_pRMSEventsORV) return;
    m_pEventsORVRMSData = {};
    m_pRMSEventsORV = std::make_unique<RMSEventsORV>();
    m_pRMSEventsORV->Load(true);
    if (m_pRMSEventsORV->pRMSData)
        m_pEventsORVRMSData = m_pRMSEventsORV->pRMSData->m_pEventsORVRMSData;
}

// Copies the working queue into the save record before writing. Before LoadRMS it does nothing,
// and after a failed write the queue lives on in memory.
void TransportORV::SaveRMS() {
    if (!m_pRMSEventsORV || !m_pRMSEventsORV->pRMSData) return;
    m_pRMSEventsORV->pRMSData->m_pEventsORVRMSData = m_pEventsORVRMSData;
    if (const kiln::FileResult result = m_pRMSEventsORV->Save(); !result) {
        kiln::Log::Warning("analytics: the metrics queue was not saved: {}", result.error);
    }
}

void TransportORV::AddEventORV(std::string sName, std::string sParams, std::int64_t nTimeStamp) {
    auto& queue = m_pEventsORVRMSData.m_arrEvents;
    // Newest goes first. The trimming in ProcessEvents and the backward walk in SyncMetrics both
    // depend on this order.
    queue.insert(queue.begin(), EventORV{std::move(sName), std::move(sParams), false, nTimeStamp});
}

// Reads the session ids as they are at the call, so callers that change the session must build
// their text at the right moment. Missing hooks or amounts give "0".
std::string TransportORV::GetORVSpecificParams() {
    const AnalyticsPort& port = AnalyticsPort::Get();
    std::string pid = "0";
    std::string tokens = "0";
    const std::optional<std::string> loaded =
        port.loadedPlayerId ? port.loadedPlayerId() : std::nullopt;
    if (loaded) {
        pid = *loaded;
        const std::optional<int> amount = port.loadedTokens ? port.loadedTokens() : std::nullopt;
        tokens = amount ? std::to_string(*amount) : "0";
    } else {
        // Without a loaded player the save file is asked once and the pair is kept for the life of
        // this transport. A player loaded later takes precedence over it.
        if (!tmpPlayer_) {
            tmpPlayer_ = port.playerFromSaveFile ? port.playerFromSaveFile()
                                                 : std::pair<std::string, std::string>{"0", "0"};
        }
        pid = tmpPlayer_->first;
        tokens = tmpPlayer_->second;
    }
    return Pair("sesID", std::to_string(m_pEventsORVRMSData.m_nSessionID)) + "," +
           Pair("old_sesID", std::to_string(m_pEventsORVRMSData.m_nOldSessionID)) + "," +
           Pair("clientVersion", AppInfo::CompleteVersionName()) + "," + Pair("pID", pid) + "," +
           Pair("tokens", tokens);
}

void TransportORV::ProcessEvents() {
    for (const AnalyticsEvent& event : m_eventList) {
        std::string params = "{" + GetORVSpecificParams();
        // Each pair can start with a comma because the shared pairs before it are never empty.
        for (std::size_t i = 0; i < event.m_params.size(); ++i) {
            params += "," + Pair(event.GetParamName(i), event.m_params[i].ToString());
        }
        params += "}";
        AddEventORV(std::string(kiln::EnumName(event.m_type)), std::move(params),
                    event.m_timestamp);
    }
    auto& queue = m_pEventsORVRMSData.m_arrEvents;
    // Cuts from the back, where the oldest events are: of 1,030 queued events the 6 oldest go.
    // Session events added elsewhere can exceed the limit until the next pass through here.
    if (queue.size() > MAX_NO_OF_OFFLINE_METRICS) queue.resize(MAX_NO_OF_OFFLINE_METRICS);
    m_eventList.clear();
}

// Decides whether the current session goes on. A new one starts when there is none yet, when
// forced, after a pause of more than 90 seconds, or when the clock went backwards. Paused at 1000
// and back at 1090, the session continues; back at 1091, it stops with stamp 1000 and a new one
// starts with id 1091.
void TransportORV::RefreshSessionID(bool bForceRefresh) {
    EventsORVRMSData& q = m_pEventsORVRMSData;
    const std::int64_t now = TimeManager::EpochTime();
    bool newSession = q.m_nSessionID <= 0;
    if (!newSession && q.m_nAppPauseTimeStamp <= 0) {
        newSession = bForceRefresh;
    } else if (!newSession) {
        const std::int64_t paused = q.m_nAppPauseTimeStamp;
        if (now > paused + SESSION_MAX_PAUSED_DT || now < paused || bForceRefresh) {
            // Takes the earlier time so that, after the clock was set back, the stop is not
            // stamped later than now.
            const std::int64_t stamp = std::min(now, paused);
            // Written before the ids change below, so the stop event carries the id of the session
            // it ends.
            AddEventORV(
                "stopSession",
                "{" + GetORVSpecificParams() + "," + Pair("ts", std::to_string(stamp)) + "}",
                stamp);
            newSession = true;
        }
    }
    if (newSession) {
        // The old id must be saved before it is overwritten. The start event is built after both
        // lines and so carries the new id along with the previous one.
        q.m_nOldSessionID = q.m_nSessionID;
        q.m_nSessionID = now;
        // Each analytics session is one more session towards the rate-me prompt.
        RateMeManager::Instance().IncreaseRateMeSessionNb();
        std::string params = "{" + GetORVSpecificParams();
        params += "," + Pair("platform", PlatformName());
        params += "," + Pair("country", "NA");
        params += "," + Pair("devModel", DeviceModel());
        params += "," + Pair("devOS", OperatingSystemText());
        params +=
            "," + Pair("online",
                       AppInfo::IsConnectedToNetwork(EInternetPopupType::NONE) ? "true" : "false");
        params += "," + Pair("netTYPE", NetType());
        params += "," + Pair("lang", AppInfo::AppLanguageAcronym());
        params += "," + Pair("ts", std::to_string(now)) + "}";
        AddEventORV("startSession", std::move(params), now);
    }
    // Leaves a usable stamp even if no pause follows, so a later forced refresh can still close
    // this session with a stop event.
    q.m_nAppPauseTimeStamp = now;
}

void TransportORV::OnAppPaused(bool pauseStatus) {
    // Pausing or resuming ends any wait, so the next update may try to send at once.
    m_fSendErrorRetryDelayDT = 0.0f;
    if (pauseStatus) {
        m_pEventsORVRMSData.m_nAppPauseTimeStamp = TimeManager::EpochTime();
    } else {
        RefreshSessionID(false);
    }
}

// Sends when enough events wait or the send timer is full, provided no send or retry delay is
// running. With a minimum of 20 and a maximum of 30 seconds, 5 events wait until the timer reaches
// 30.
void TransportORV::OnUpdate(float dt) {
    if (!RequestMetricsSave::m_bEnabled) return;
    // The timer also runs while the queue is empty and stops once it reaches the maximum, so an
    // event after a long quiet spell need not wait again.
    if (m_fSendMetricsCurrentDT < m_fSendMetricsMaxDT) m_fSendMetricsCurrentDT += dt;
    if (m_fSendErrorRetryDelayDT > 0.0f) {
        m_fSendErrorRetryDelayDT = std::max(0.0f, m_fSendErrorRetryDelayDT - dt);
    }
    if (m_fSendErrorRetryDelayDT > 0.0f || m_bSendingMetrics ||
        m_pEventsORVRMSData.m_arrEvents.empty()) {
        return;
    }
    const bool enough =
        static_cast<int>(m_pEventsORVRMSData.m_arrEvents.size()) >= m_nMinNoOfMetricsToSend ||
        m_fSendMetricsCurrentDT >= m_fSendMetricsMaxDT;
    if (!enough) return;
    const auto& valid = AnalyticsPort::Get().hasValidPid;
    if (!valid || !valid() || !AppInfo::IsConnectedToNetwork(EInternetPopupType::NONE)) return;
    MenuManager* menus = MenuManager::Instance();
    if (menus && menus->GetCurrentScreenType() == EMenuScreenType::MENU_SCREEN_INGAME) {
        // Looks again in one second instead of checking the screen on every frame.
        m_fSendErrorRetryDelayDT = 1.0f;
        return;
    }
    // Set before the send, so a failure leaves what remains of these 10 seconds as a pause before
    // the next try; a success sets it back to zero.
    m_fSendErrorRetryDelayDT = 10.0f;
    SyncMetrics();
}

void TransportORV::SyncMetrics() {
    RequestManager* requests = RequestManager::Instance();
    auto& queue = m_pEventsORVRMSData.m_arrEvents;
    const auto& valid = AnalyticsPort::Get().hasValidPid;
    // Repeats the conditions of OnUpdate because this method is public and can be called without
    // it.
    if (!requests || m_bSendingMetrics || queue.empty() || !valid || !valid() ||
        !AppInfo::IsConnectedToNetwork(EInternetPopupType::NONE) ||
        requests->IsSameTypeOfRequestInProgress(typeid(RequestMetricsSave))) {
        return;
    }
    m_bSendingMetrics = true;
    const std::int64_t now = TimeManager::EpochTime();
    std::vector<EventSent_event> data;
    data.reserve(queue.size());
    // Walks backwards to send the oldest event first. Each event carries its age, not its time:
    // logged at 1000 and sent at 1030, it goes out with 30. A clock set back gives 0, not a
    // negative age.
    for (auto it = queue.rbegin(); it != queue.rend(); ++it) {
        it->m_bSyncing = true;
        data.push_back(
            {it->m_sName, it->m_sParams, std::max<std::int64_t>(0, now - it->m_nTimeStamp)});
    }
    SaveRMS();
    // If the request is not taken, no result will come to lift the sending flag, and without this
    // call it would block every later send.
    if (!requests->Request_MetricsSave_Post(std::move(data))) ClearSyncingFlag();
}

void TransportORV::ClearSyncingEvents() {
    m_fSendMetricsCurrentDT = 0.0f;
    m_fSendErrorRetryDelayDT = 0.0f;
    // Removes by mark, not by count, because events logged during the send are unmarked and must
    // stay for the next batch.
    std::erase_if(m_pEventsORVRMSData.m_arrEvents, [](const EventORV& e) { return e.m_bSyncing; });
    SaveRMS();
    m_bSendingMetrics = false;
}

// Keeps the events for another try. The timers stay untouched, so the retry delay set in OnUpdate
// still applies.
void TransportORV::ClearSyncingFlag() {
    for (EventORV& e : m_pEventsORVRMSData.m_arrEvents) e.m_bSyncing = false;
    SaveRMS();
    m_bSendingMetrics = false;
}

// Static, so the request needs no pointer to a transport; it is looked up through the manager, and
// a result that arrives after the manager is gone is ignored. The new limits are taken over on
// success only.
void TransportORV::OnSyncingResult(bool bOk, int nMinNoOfMetricsToSend, int nSendMetricsMaxDT) {
    AnalyticsManager* analytics = AnalyticsManager::Instance();
    auto* transport = analytics ? dynamic_cast<TransportORV*>(
                                      analytics->GetTransportBase(AnalyticsEvent::UseTransportORV))
                                : nullptr;
    if (!transport) return;
    if (bOk) {
        transport->m_nMinNoOfMetricsToSend = nMinNoOfMetricsToSend;
        transport->m_fSendMetricsMaxDT = static_cast<float>(nSendMetricsMaxDT);
        transport->ClearSyncingEvents();
    } else {
        transport->ClearSyncingFlag();
    }
}

// EventCollector -----------------------------------------------------------------------------

void EventCollector::AddEvent(Statistics::EventOpType eventType, std::vector<Value> values) {
    AnalyticsEvent event;
    event.m_type = eventType;
    event.m_timestamp = TimeManager::EpochTime();
    // The timestamp is the first parameter of each event and comes from the same clock reading as
    // m_timestamp.
    event.m_params.emplace_back(event.m_timestamp);
    for (Value& value : values) event.m_params.push_back(std::move(value));
    AnalyticsManager::DebugLog(event.ToString());
    m_eventList.push_back(std::move(event));
}

void EventCollector::Init() {
    const std::filesystem::path cache = kiln::Files::Get().DataFolder() / kCacheFileName;
    if (!kiln::Files::FileExists(cache)) return;
    m_eventList.clear();
    // No version of this game writes the old cache, and its format is not
    // ours to read: it is set aside, so analytics starts without it.
    std::filesystem::path aside = cache;
    aside += ".unread";
    std::error_code error;
    std::filesystem::rename(cache, aside, error);
    kiln::Log::Warning("analytics: the old event cache cannot be read; it was set aside");
}

// AnalyticsManager -----------------------------------------------------------------------------

void AnalyticsManager::OnCreated() {
    if (!kiln::ClaimInstance(ms_instance, this, kiln::Duplicate::DestroyComponent)) {
        // Remembered so that OnDestroyed of this duplicate does not touch the claim of the first
        // instance.
        duplicate_ = true;
        return;
    }
    kiln::Engine::Get().DontDestroyOnLoad(&gameObject());
}

void AnalyticsManager::OnDestroyed() {
    if (!duplicate_) kiln::ReleaseInstance(ms_instance, this);
}

// Builds the declarations and transports once; a second call returns early, as it would add each
// transport again. OnPostInit must follow, because it starts the session from the queue loaded
// here.
void AnalyticsManager::OnInit() {
    if (m_bStarted) return;
    m_evtDeclArray.clear();
    for (int i = 0; i < Statistics::kEventOpTypeCount; ++i) {
        const auto type = static_cast<Statistics::EventOpType>(i);
        const std::string_view name = kiln::EnumName(type);
        // Filled in enum order, as GetEventDeclaration uses the enum value as the index.
        m_evtDeclArray.push_back({type, std::string(name), AnalyticsEvent::UseAll,
                                  Statistics::NewAnalyticsEventDeclaration(i)});
    }
    if (addLocalFileLogs) {
        auto file = std::make_unique<TransportFile>();
        file->Init(AnalyticsEvent::UseTransportFile);
        m_transportList.push_back(std::move(file));
    }
    if (addORVLogs) {
        auto orv = std::make_unique<TransportORV>();
        orv->Init(AnalyticsEvent::UseTransportORV);
        TransportORV::LoadRMS();
        m_transportList.push_back(std::move(orv));
    }
    m_evtCollector.Init();
    m_bStarted = true;
}

// Does nothing before OnInit, when the list is still empty. Each later call forces a new session
// in TransportORV.
void AnalyticsManager::OnPostInit() {
    for (auto& transport : m_transportList) transport->OnPostInit();
}

void AnalyticsManager::LogEvent(Statistics::EventOpType eEvtType, std::vector<Value> values) {
    if (!m_bStarted) return;
    m_evtCollector.AddEvent(eEvtType, std::move(values));
    m_bFlushOnUpdate = true;
}

const AnalyticsEventDeclaration& AnalyticsManager::GetEventDeclaration(
    Statistics::EventOpType eEvtType) const {
    static const AnalyticsEventDeclaration none;
    // A negative value turns into a huge index here and so gets the empty declaration too, as does
    // any type before OnInit.
    const auto index = static_cast<std::size_t>(eEvtType);
    return index < m_evtDeclArray.size() ? m_evtDeclArray[index] : none;
}

void AnalyticsManager::Flush() {
    for (auto& transport : m_transportList) {
        for (const AnalyticsEvent& event : m_evtCollector.Events()) transport->AddEvent(event);
        transport->ProcessEvents();
    }
    // Cleared after the loop, since each transport has to see the same events.
    m_evtCollector.Cleanup();
    m_bFlushOnUpdate = false;
}

// The manager keeps ownership of the returned transport; null means that it was switched off or
// not created yet.
TransportBase* AnalyticsManager::GetTransportBase(int transportFlag) const {
    for (const auto& transport : m_transportList) {
        if (transport->transportFlag() == transportFlag) return transport.get();
    }
    return nullptr;
}

void AnalyticsManager::DebugLog(const std::string& text) {
    AnalyticsManager* analytics = Instance();
    if (ZkDebug::enableAllLogs && analytics && analytics->showDebugLogs) {
        kiln::Log::Debug("analytics: {}", text);
    }
}

void AnalyticsManager::Tick() {
    if (!m_bStarted) return;
    // Flushing before the updates lets fresh events count towards a send in this same frame.
    if (m_bFlushOnUpdate) Flush();
    // Unscaled time keeps the send and retry timers running when game time is slowed or stopped.
    const float dt = kiln::Time::unscaledDeltaTime();
    for (auto& transport : m_transportList) transport->OnUpdate(dt);
}

void AnalyticsManager::OnAppPaused(bool pauseStatus) {
    if (!m_bStarted) return;
    // The order matters: events are flushed into the queue, the transport then stamps the pause,
    // and OnSave writes both. Saving earlier would lose the stamp if the app is closed while
    // paused.
    if (pauseStatus) Flush();
    for (auto& transport : m_transportList) {
        transport->OnAppPaused(pauseStatus);
        if (pauseStatus) transport->OnSave();
    }
}

}  // namespace nomzo
