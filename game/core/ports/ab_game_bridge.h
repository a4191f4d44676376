#pragma once
// What the game's bundle flows ask of the online services and of the
// mandatory-bundles popup. Both sit above core and may not be linked into
// it, so each installs its side at start-up (InstallGameOnlineBundleBridge in
// game/online, InstallMetaBundlePopupBridge in game/screens/meta). Until one
// is installed the flows behave as offline and the popup requests are only
// remembered (AssetBundlesPopupBridge::LastState).
#include <cstdint>
#include <string>

#include "kiln/core/service_slot.h"
#include "kiln/services/enum.h"

namespace nomzo {

// The state of the mandatory-bundles popup (screen
// MENU_POPUP_UPDATE_MANDATORY_ASSET_BUNDLES, 41).
KILN_ENUM(MandatoryAssetBundlesPopupState, int, OLD_NONE = 0, NONE = 1, WAITING = 2,
          WAITING_FOR_RETRY = 3, DOWNLOADING = 4, NO_INTERNET = 5, DOWNLOAD_ERROR = 6,
          DISK_SPACE_ERROR = 7, MOBILE_DATA_WARNING = 8, CLOSE = 9);

class AssetBundlesOnlineBridge : public kiln::ServiceSlot<AssetBundlesOnlineBridge> {
public:
    virtual ~AssetBundlesOnlineBridge() = default;

    // Whether a login request (RequestPlayer) is running.
    virtual bool IsPlayerRequestInProgress() = 0;
    // The player's backend id; "0" until a login answer has filled it.
    virtual std::string PlayerBackendId() = 0;
    // RequestManager.Request_Resource_Get: the backend's bundle list for the
    // groups the manager is updating; offline it sets the manager's state
    // LIST_DOWNLOAD_NO_INTERNET_ERROR and sends nothing.
    virtual void Request_Resource_Get() = 0;
};

class AssetBundlesPopupBridge : public kiln::ServiceSlot<AssetBundlesPopupBridge> {
public:
    virtual ~AssetBundlesPopupBridge() = default;

    // Opens the popup screen, keeping the screen stack.
    virtual void OpenMandatoryAssetBundlesPopup() = 0;
    // UpdateMandatoryAssetBundlesPopupMenu.SetState(newState, no popup): the
    // open popup applies it on its next frame.
    virtual void SetState(MandatoryAssetBundlesPopupState newState) = 0;
    // Marks the progress text for a refresh.
    virtual void UpdateProgress() = 0;
    // The byte count that DISK_SPACE_ERROR shows.
    virtual void SetFreeDiskSpaceNeeded(std::uint64_t bytes) = 0;

    // The last state the flows asked for, installed bridge or not.
    static MandatoryAssetBundlesPopupState LastState() { return s_lastState; }
    static void RememberState(MandatoryAssetBundlesPopupState state) { s_lastState = state; }

private:
    static inline MandatoryAssetBundlesPopupState s_lastState =
        MandatoryAssetBundlesPopupState::NONE;
};

}  // namespace nomzo
