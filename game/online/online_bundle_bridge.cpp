/*
 * Answers core's questions about the player and the bundle list from the online side. Each call
 * looks the managers up afresh, so the bridge works before they exist and after they are gone.
 */
#include "game/online/online_bundle_bridge.h"

#include "game/core/bundles/ab_game.h"
#include "game/online/account/player_requests.h"
#include "game/online/request_manager.h"

namespace nomzo {

bool GameOnlineBundleBridge::IsPlayerRequestInProgress() {
    RequestManager* requests = RequestManager::Instance();
    return requests && requests->IsSameTypeOfRequestInProgress(typeid(RequestPlayer));
}

std::string GameOnlineBundleBridge::PlayerBackendId() {
    // The text is read through the pointer on each call, so a changed id in the progress record is
    // seen at once.
    return playerId_ ? *playerId_ : std::string("0");
}

void GameOnlineBundleBridge::Request_Resource_Get() {
    if (RequestManager* requests = RequestManager::Instance()) {
        requests->Request_Resource_Get();
        return;
    }
    // Without a bundle manager either, there is nobody to tell and the call does nothing.
    if (AssetBundlesManager* bundles = AssetBundlesManager::Instance()) {
        bundles->SetState(AssetBundlesManagerAbstract::ABState::LIST_DOWNLOAD_NO_INTERNET_ERROR);
    }
}

GameOnlineBundleBridge& TheGameOnlineBundleBridge() {
    // Built on first use and kept until the program ends, so the pointer given to core stays
    // valid.
    static GameOnlineBundleBridge bridge;
    return bridge;
}

void InstallGameOnlineBundleBridge() {
    AssetBundlesOnlineBridge::Install(&TheGameOnlineBundleBridge());
}

}  // namespace nomzo
