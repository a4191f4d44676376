#pragma once
// The mandatory-bundles popup (screen MENU_POPUP_UPDATE_MANDATORY_ASSET_BUNDLES,
// 41): what the bundle manager's mandatory check shows while it runs. Its
// state is static, set by the check (SetState with no popup) and applied by
// the open popup on its next frame:
//   WAITING             no text
//   WAITING_FOR_RETRY   after 0.25 s: DOWNLOADING, and the manager's Retry
//   DOWNLOADING         the byte progress, in MB
//   NO_INTERNET, DOWNLOAD_ERROR, DISK_SPACE_ERROR
//                       a text and a try-again button
//   MOBILE_DATA_WARNING the question: OK or retry
//   CLOSE               the popup removes itself and the state goes to NONE
//
// WAITING and WAITING_FOR_RETRY hold the loading reason
// ASSET_BUNDLE__UPDATE_MANDATORY, so the loading overlay shows; a state with
// a text shows the popup's panel over a grey backdrop. The main scene's menu
// manager opens it as its screen; before there is one (the splash scene) the
// template is made under the title's canvas.
#include <cstdint>
#include <string>

#include "game/core/ports/ab_game_bridge.h"
#include "game/menus/menu_screen.h"
#include "kiln/core/handle.h"
#include "kiln/data/type_registry.h"
#include "kiln/ui/text.h"

namespace nomzo {

class UpdateMandatoryAssetBundlesPopupMenu : public MenuScreen {
    KILN_COMPONENT(UpdateMandatoryAssetBundlesPopupMenu);

public:
    static constexpr float kRetryDelay = 0.25f;

    UpdateMandatoryAssetBundlesPopupMenu() {
        m_eType = EMenuScreenType::MENU_POPUP_UPDATE_MANDATORY_ASSET_BUNDLES;
        m_bIsPopup = true;
    }

    // Editor data: the backdrop, and the panel with its texts and buttons.
    kiln::Handle<kiln::GameObject> GrayPanel;
    kiln::Handle<kiln::GameObject> m_pPanel_;
    kiln::Handle<kiln::Text> m_pTxtTitle_;
    kiln::Handle<kiln::Text> m_pTxtDescription_;
    kiln::Handle<kiln::Text> m_pTxtProgress_;
    kiln::Handle<kiln::GameObject> m_pBtnTryAgain_;
    kiln::Handle<kiln::Text> m_pTxtTryAgain_;
    kiln::Handle<kiln::GameObject> m_pObjMobileButtons_;

    // The byte count that DISK_SPACE_ERROR shows, in MB.
    static inline std::uint64_t nFreeDiskSpaceNeeded = 0;

    // Stores the state (so the open popup applies it on its next frame);
    // with a popup given, that popup applies it at once.
    static void SetState(MandatoryAssetBundlesPopupState newState,
                         UpdateMandatoryAssetBundlesPopupMenu* popup);
    static MandatoryAssetBundlesPopupState GetState() { return s_eState; }
    // Marks the progress text for a refresh.
    static void UpdateProgress() { s_bRefreshProgress = true; }
    // The open popup; null while none is.
    static UpdateMandatoryAssetBundlesPopupMenu* Current() { return s_current.Get(); }
    // "5.500 MB": the byte count in megabytes with three decimals.
    static std::string MegabyteText(std::uint64_t bytes);

    // What the popup shows.
    const std::string& Title() const { return m_sTitle; }
    const std::string& Description() const { return m_sDescription; }
    const std::string& ProgressText() const { return m_sProgress; }
    bool ShowsTryAgainButton() const { return m_bTryAgainButton; }
    bool ShowsMobileDataButtons() const { return m_bMobileDataButtons; }

    // Buttons.
    void OnTryAgainButton();
    void OnMobileDataOkButton();
    void OnMobileDataRetryButton();

    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;
    void Tick() override;
    // The popup cannot be dismissed.
    void OnDismiss() override {}

    // Forgets the static state; for tests.
    static void ResetForTests();

private:
    void ApplyState();
    void RefreshProgressText();
    void ShowState();
    void Close();

    static inline MandatoryAssetBundlesPopupState s_eState = MandatoryAssetBundlesPopupState::NONE;
    // The state the open popup shows; OLD_NONE makes it apply the stored one.
    static inline MandatoryAssetBundlesPopupState s_eLastState =
        MandatoryAssetBundlesPopupState::OLD_NONE;
    static inline bool s_bRefreshProgress = false;
    static inline kiln::Handle<UpdateMandatoryAssetBundlesPopupMenu> s_current;

    std::string m_sTitle;
    std::string m_sButton;
    std::string m_sDescription;
    std::string m_sProgress;
    bool m_bTryAgainButton = false;
    bool m_bMobileDataButtons = false;
    float m_fRetryTimer = 0.0f;
    bool m_bClosing = false;
};

// The meta screens' side of core's AssetBundlesPopupBridge.
class MetaBundlePopupBridge final : public AssetBundlesPopupBridge {
public:
    void OpenMandatoryAssetBundlesPopup() override;
    void SetState(MandatoryAssetBundlesPopupState newState) override;
    void UpdateProgress() override;
    void SetFreeDiskSpaceNeeded(std::uint64_t bytes) override;
};

void InstallMetaBundlePopupBridge();
// Registers the meta screens' component types.
void RegisterMetaScreensTypes();

}  // namespace nomzo
