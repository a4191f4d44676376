#pragma once
// The online side of core's AssetBundlesOnlineBridge: the login test, the
// player's backend id and the bundle-list request of the content-bundle
// manager's mandatory check. The program installs it at start-up, once.
#include <string>

#include "game/core/ports/ab_game_bridge.h"
#include "game/online/request_resource.h"

namespace nomzo {

class GameOnlineBundleBridge final : public AssetBundlesOnlineBridge {
public:
    bool IsPlayerRequestInProgress() override;
    // The player id given to SetPlayerId; "0" without one.
    std::string PlayerBackendId() override;
    // Through the request manager; without one the device counts as offline.
    void Request_Resource_Get() override;

    // The player's backend id inside the progress record (not owned); the
    // progress facade that loads it hands it over, null takes it back.
    void SetPlayerId(const std::string* playerId) { playerId_ = playerId; }

private:
    const std::string* playerId_ = nullptr;
};

// The process-wide bridge, installed into core by InstallGameOnlineBundleBridge.
GameOnlineBundleBridge& TheGameOnlineBundleBridge();
void InstallGameOnlineBundleBridge();

}  // namespace nomzo
