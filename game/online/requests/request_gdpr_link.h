#pragma once
// The address of the player's personal-data page (GET "GetGdprLink"), asked
// for from the settings screen's account button. A good answer's address is
// opened in the browser; an empty one, or one that is not an https address,
// opens nothing.
#include <string>

#include "game/online/request_base.h"
#include "kiln/data/record.h"

namespace nomzo {

struct GdprLinkReceivedData {
    std::string url;
};
KILN_RECORD(GdprLinkReceivedData, url)

class RequestGetGdprLink final : public NetRequestBase {
public:
    explicit RequestGetGdprLink(RequestManager* controller);

    void StartRequest() override;
    void ProcessResponse(bool success) override;

protected:
    std::string sRequestName() const override { return "GetGdprLink"; }
};

}  // namespace nomzo
