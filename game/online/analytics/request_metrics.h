#pragma once
// The metrics endpoints: the batch of queued analytics events (POST
// "metrics/save"), whose answer sets the transport's send schedule, and the
// anonymous screen metrics of the age gate and legal pages (POST
// "anonymousMetrics"), which need no player.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/online/request_base.h"
#include "kiln/data/record.h"

namespace nomzo {

struct EventSent_event {
    std::string evid;
    // A JSON object carried as a text; the key is "params" on the wire.
    std::string to_replace_with_params;
    std::int64_t dt = 0;
};
KILN_RECORD(EventSent_event, evid, to_replace_with_params, dt)

struct EventSent_metrics {
    std::string currentClientVersion;
    std::vector<EventSent_event> data;
};
KILN_RECORD(EventSent_metrics, currentClientVersion, data)

struct EventSentContent {
    EventSent_metrics metrics;
};
KILN_RECORD(EventSentContent, metrics)

struct EventReceivedContent {
    int metrics = 0;
    int min_no_of_metrics_to_send = 1;
    int send_metrics_max_dt = 10;
};
KILN_RECORD(EventReceivedContent, metrics, min_no_of_metrics_to_send, send_metrics_max_dt)

struct AnonymousMetricsData {
    std::string screen;
    int action = 0;
};
KILN_RECORD(AnonymousMetricsData, screen, action)

struct AnonymousMetricsDataSend {
    std::vector<AnonymousMetricsData> anonymousMetrics;
};
KILN_RECORD(AnonymousMetricsDataSend, anonymousMetrics)

// The body of a batch: "to_replace_with_params" written as "params".
std::string MetricsBody(const EventSentContent& content);

class RequestMetricsSave final : public NetRequestBase {
public:
    // Switched on by the menu manager when it is created.
    static inline bool m_bEnabled = false;

    RequestMetricsSave(RequestManager* controller, std::vector<EventSent_event> events);
    void StartRequest() override;
    void ProcessResponse(bool success) override;

protected:
    std::string sRequestName() const override { return "metrics/save"; }

private:
    std::vector<EventSent_event> events_;
};

class RequestAnonymousMetrics final : public NetRequestBase {
public:
    RequestAnonymousMetrics(RequestManager* controller, AnonymousMetricsDataSend metrics);
    void StartRequest() override;
    void ProcessResponse(bool success) override;
    // The same when a running request has the same number of items and
    // every pair of this one.
    bool IsSameRequest(const RequestBase& req) const override;

protected:
    std::string sRequestName() const override { return "anonymousMetrics"; }

private:
    AnonymousMetricsDataSend metrics_;
};

}  // namespace nomzo
