#pragma once
// The backend's demand that this app version be updated. The demand is kept
// in the player progress save with the version it was made for (so a newer
// version lifts it), mirrored into the mandatory setting PLAYER_FORCE_UPDATE
// (valid: no update pending), and shown as a blocking popup whose button
// opens the store page and whose dismissal quits.
//
// The popup waits while the title screen is still at or before its age-gate
// step; anywhere else it shows at once over the current screen. A demand
// whose popup is still to come stays until the app is updated: an answer
// without an error code clears only a demand nobody has had to see yet.
// Created on first use.
#include <memory>
#include <string>

namespace nomzo {

class ForceUpdateManager {
public:
    // The title screen's CHECKING_MANDATORY_AGE_GATE: up to it, the popup waits.
    static constexpr int kTitleAgeGateState = 5;
    static constexpr int kTitleScreenType = 18;

    static ForceUpdateManager& Instance();

    void SetForceUpdate(bool bNeedsForceUpdate);
    void CheckForceUpdate();
    void RefreshMandatorySetting();
    bool IsForceUpdateActive() const;
    void CheckAndSetForceUpdatePopup();
    // The popup's button: the store page of this build (a setting).
    void OnPopupAction();
    void OnDismissAction();

    bool WasPageSet() const { return m_bForceUpdatePageWasSet; }
    // The demand stored ("" for none).
    static std::string StoredDemand();

    static void ResetForTests() { s_instance_.reset(); }

private:
    ForceUpdateManager() = default;

    bool m_bForceUpdatePageWasSet = false;
    static inline std::unique_ptr<ForceUpdateManager> s_instance_;
};

}  // namespace nomzo
