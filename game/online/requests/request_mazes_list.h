#pragma once
// The maze catalogue (GET "maze" + the content query of the game-side bundle
// groups, built when the request starts). A good answer's bundle-list part
// goes to the bundle manager; the catalogue itself is the mazes manager's,
// which sits above the online services and reads the answer through
// MazesOnlinePort.
#include <functional>
#include <string>

#include "game/online/request_base.h"

#include "kiln/core/port.h"

namespace nomzo {

struct MazesOnlinePort : kiln::Port<MazesOnlinePort> {
    // The answer text of a good exchange, or null when the request failed
    // or was stopped. Returns whether the answer held a usable catalogue: an
    // unreadable answer or one without mazes counts as a failure.
    std::function<bool(const std::string* body)> onMazesList;
};

class RequestMazesList final : public NetRequestBase {
public:
    RequestMazesList(RequestManager* controller, bool bShowPopupError);

    void StartRequest() override;
    void ProcessResponse(bool success) override;

    const std::string& Resources() const { return resources; }

protected:
    std::string sRequestName() const override { return "maze" + resources; }

private:
    std::string resources;
};

}  // namespace nomzo
