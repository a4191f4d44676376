#pragma once
// The player-events requests: the inbox read (GET "player/events") and the
// claim of one or more events (GET "player/events/claim?eventIds[]=..."),
// made by the request manager's factories. Neither needs a login.
#include <cstdint>
#include <string>
#include <vector>

#include "game/online/request_base.h"

namespace nomzo {

class RequestPlayerEvents final : public NetRequestBase {
public:
    explicit RequestPlayerEvents(RequestManager* controller);

    void StartRequest() override;
    void ProcessResponse(bool success) override;

protected:
    std::string sRequestName() const override { return "player/events"; }
};

class RequestPlayerEventsClaim final : public NetRequestBase {
public:
    RequestPlayerEventsClaim(RequestManager* controller, std::vector<std::int64_t> eventIds);

    void StartRequest() override;
    void ProcessResponse(bool success) override;

    const std::vector<std::int64_t>& EventIds() const { return eventIds_; }

protected:
    std::string sRequestName() const override;

private:
    void ShowClaimError() const;

    std::vector<std::int64_t> eventIds_;
};

}  // namespace nomzo
