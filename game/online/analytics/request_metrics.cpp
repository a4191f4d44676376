/*
 * Sends analytics to the backend through two kinds of POST request, created by the factory methods
 * of RequestManager at the end. A factory gives up when the device is offline; otherwise it hands
 * the request to the manager, StartRequest writes the body and ProcessResponse takes the outcome.
 * A batch of events reports its result to TransportORV in every case, with the schedule for the
 * next batch. The anonymous metrics ignore the answer and only clear their loading entry.
 */
#include "game/online/analytics/request_metrics.h"

#include <algorithm>
#include <exception>

#include "game/core/device/app_info.h"
#include "game/online/analytics/analytics_manager.h"
#include "game/online/request_manager.h"
#include "kiln/services/log.h"

namespace nomzo {

// The field name in the record differs from the key on the wire, so the name is exchanged in the
// finished text: "to_replace_with_params":"{}" becomes "params":"{}".
std::string MetricsBody(const EventSentContent& content) {
    std::string text = kiln::WriteRecord(content);
    static constexpr std::string_view kPlaceholder = "to_replace_with_params";
    // The search resumes where the replacement was written. That ends, because "params" does not
    // itself contain the placeholder.
    for (std::size_t at = text.find(kPlaceholder); at != std::string::npos;
         at = text.find(kPlaceholder, at)) {
        text.replace(at, kPlaceholder.size(), "params");
    }
    return text;
}

// RequestMetricsSave -----------------------------------------------------------------------

RequestMetricsSave::RequestMetricsSave(RequestManager* controller,
                                       std::vector<EventSent_event> events)
    : NetRequestBase(typeid(RequestMetricsSave), controller, false), events_(std::move(events)) {
    ReqLoadingType = ELoadingObjType::REQ_METRICS_SAVE;
}

void RequestMetricsSave::StartRequest() {
    NetRequestBase::StartRequest();
    EventSentContent content;
    content.metrics.currentClientVersion = AppInfo::CompleteVersionName();
    // The events are copied and stay in the request, so starting it again would send the same
    // batch.
    content.metrics.data = events_;
    SetRequest(MethodEnum::post, MetricsBody(content));
}

void RequestMetricsSave::ProcessResponse(bool success) {
    NetRequestBase::ProcessResponse(success);
    LoadingManager::Instance().RemoveLoading(ReqLoadingType);
    EventReceivedContent answer;
    bool ok = false;
    if (success) {
        try {
            kiln::ReadRecordInto(GetResponsePayload(), answer);
            // The backend answers with a count of metrics: 5 is an accepted batch, 0 a refused
            // one. An exception while reading skips this line and leaves ok false.
            ok = answer.metrics >= 1;
        } catch (const std::exception& error) {
            kiln::Log::Error("Error parsing response for event API Call - exception: {}",
                             error.what());
        }
    }
    if (ok) {
        TransportORV::OnSyncingResult(true, answer.min_no_of_metrics_to_send,
                                      answer.send_metrics_max_dt);
    } else {
        // On failure the schedule comes from the transport's constants and never from the answer,
        // which may have been read only in part.
        TransportORV::OnSyncingResult(false, TransportORV::MIN_NO_OF_METRICS_TO_SEND,
                                      TransportORV::SEND_METRICS_MAX_DT);
    }
}

// RequestAnonymousMetrics -------------------------------------------------------------------

RequestAnonymousMetrics::RequestAnonymousMetrics(RequestManager* controller,
                                                 AnonymousMetricsDataSend metrics)
    : NetRequestBase(typeid(RequestAnonymousMetrics), controller, false),
      metrics_(std::move(metrics)) {}

void RequestAnonymousMetrics::StartRequest() {
    NetRequestBase::StartRequest();
    SetRequest(MethodEnum::post, kiln::WriteRecord(metrics_));
}

// Order does not matter: {a, 1}, {b, 2} matches {b, 2}, {a, 1}. A request of another type fails
// the cast and is never the same.
bool RequestAnonymousMetrics::IsSameRequest(const RequestBase& req) const {
    const auto* other = dynamic_cast<const RequestAnonymousMetrics*>(&req);
    if (!other) return false;
    const auto& mine = metrics_.anonymousMetrics;
    const auto& theirs = other->metrics_.anonymousMetrics;
    if (mine.size() != theirs.size()) return false;
    return std::all_of(theirs.begin(), theirs.end(), [&](const AnonymousMetricsData& item) {
        return std::any_of(mine.begin(), mine.end(), [&](const AnonymousMetricsData& m) {
            return m.screen == item.screen && m.action == item.action;
        });
    });
}

void RequestAnonymousMetrics::ProcessResponse(bool success) {
    NetRequestBase::ProcessResponse(success);
    LoadingManager::Instance().RemoveLoading(ReqLoadingType);
}

// Factories ----------------------------------------------------------------------------------

bool RequestManager::Request_AnonymousMetrics_Post(
    const std::vector<std::pair<std::string, int>>& metrics) {
    if (!AppInfo::IsConnectedToNetwork(EInternetPopupType::NONE)) return false;
    AnonymousMetricsDataSend body;
    for (const auto& [screen, action] : metrics) body.anonymousMetrics.push_back({screen, action});
    // The manager's verdict is dropped here, so true only says that the device was online and the
    // request was handed over.
    TryExecuteRequest(std::make_shared<RequestAnonymousMetrics>(this, std::move(body)), false,
                      false);
    return true;
}

bool RequestManager::Request_MetricsSave_Post(std::vector<EventSent_event> events) {
    if (!AppInfo::IsConnectedToNetwork(EInternetPopupType::NONE)) return false;
    // Stricter than the anonymous factory: any state other than WILL_EXECUTE is reported as false.
    return TryExecuteRequest(std::make_shared<RequestMetricsSave>(this, std::move(events)), false,
                             false) == ERequestState::WILL_EXECUTE;
}

}  // namespace nomzo
