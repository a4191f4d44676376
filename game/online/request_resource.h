#pragma once
// The backend requests of the content bundles: the bundle list of the groups
// the bundle manager is updating (GET "resource" + the groups and their
// local hashes, no version segment), and the login kind that the mandatory
// check waits for.
#include <string>

#include "game/online/request_base.h"
#include "kiln/data/record.h"

namespace nomzo {

class RequestManager;

class RequestResource final : public NetRequestBase {
public:
    // Puts the bundle manager into LIST_DOWNLOAD_IN_PROGRESS.
    RequestResource(RequestManager* controller, bool bShowPopupError);

    void StartRequest() override;
    // On a 2xx answer the body, plain JSON, is merged into the bundle
    // manager's list; every failure is reported to it as a communication
    // error of the list ("parsingError", "communicationError"). A killed
    // request reports only through ForceStop.
    void ProcessResponse(bool success) override;
    void ForceStop() override;

    // The query after "resource", fixed when the request starts.
    const std::string& Resources() const { return resources; }

protected:
    std::string sRequestName() const override { return "resource" + resources; }
    std::string sRequestVersion() const override { return ""; }

private:
    std::string resources;
};

}  // namespace nomzo
