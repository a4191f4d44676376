#include "game/screens/meta/update_mandatory_asset_bundles_popup_menu.h"

#include <fmt/format.h>

#include <string>

#include "game/core/bundles/ab_game.h"
#include "game/core/texts/global_texts_manager.h"
#include "game/screens/meta/rewards_fixture_screen.h"
#include "game/screens/meta/widgets_fixture_screen.h"
#include "kiln/core/engine.h"
#include "kiln/core/game_object.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(UpdateMandatoryAssetBundlesPopupMenu, kiln::Component) {
    KILN_METHOD(OnTryAgainButton);
    KILN_METHOD(OnMobileDataOkButton);
    KILN_METHOD(OnMobileDataRetryButton);
}

void RegisterMetaScreensTypes() {
    kiln::RegisterComponents<UpdateMandatoryAssetBundlesPopupMenu>();
    RegisterWidgetsFixtureTypes();
    RegisterRewardsFixtureTypes();
}

namespace {

std::string Megabytes(std::uint64_t bytes) {
    return fmt::format("{:.1f}", static_cast<double>(bytes) / (1024.0 * 1024.0));
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

}  // namespace

void UpdateMandatoryAssetBundlesPopupMenu::SetState(MandatoryAssetBundlesPopupState newState,
                                                    UpdateMandatoryAssetBundlesPopupMenu* popup) {
    s_eState = newState;
    s_eLastState = MandatoryAssetBundlesPopupState::OLD_NONE;
    if (popup) popup->ApplyState();
}

void UpdateMandatoryAssetBundlesPopupMenu::ResetForTests() {
    s_eState = MandatoryAssetBundlesPopupState::NONE;
    s_eLastState = MandatoryAssetBundlesPopupState::OLD_NONE;
    s_bRefreshProgress = false;
    nFreeDiskSpaceNeeded = 0;
    s_current.Reset();
}

void UpdateMandatoryAssetBundlesPopupMenu::OnCreated() {
    s_current = this;
}

void UpdateMandatoryAssetBundlesPopupMenu::OnDestroyed() {
    if (s_current.Get() == this) s_current.Reset();
}

void UpdateMandatoryAssetBundlesPopupMenu::ApplyState() {
    using S = MandatoryAssetBundlesPopupState;
    s_eLastState = s_eState;
    const TextsData& txt = GlobalTextsManager::TXT();
    m_sTitle.clear();
    m_sDescription.clear();
    m_bTryAgainButton = false;
    m_bMobileDataButtons = false;
    m_fRetryTimer = 0.0f;
    switch (s_eState) {
        case S::DOWNLOADING:
        case S::WAITING_FOR_RETRY:
            m_sTitle = txt.MANDATORY_DOWNLOADING_TILE.str();
            m_sDescription = txt.MANDATORY_DOWNLOADING_DESC.str();
            RefreshProgressText();
            break;
        case S::NO_INTERNET:
            m_sTitle = txt.CONNECTION_ERROR_TITLE.str();
            m_sDescription = txt.CONNECTION_ERROR_DESCRIPTION.str();
            m_bTryAgainButton = true;
            break;
        case S::DOWNLOAD_ERROR:
            m_sTitle = txt.MANDATORY_DOWNLOAD_ERROR_TILE.str();
            m_sDescription = txt.MANDATORY_DOWNLOAD_ERROR_DESC.str();
            m_bTryAgainButton = true;
            break;
        case S::DISK_SPACE_ERROR:
            m_sTitle = txt.MANDATORY_DISK_SPACE_TITLE.str();
            m_sDescription = ReplaceAll(txt.MANDATORY_DISK_SPACE_DESC.str(), "$X$",
                                        Megabytes(nFreeDiskSpaceNeeded));
            m_sProgress = Megabytes(nFreeDiskSpaceNeeded) + " MB";
            m_bTryAgainButton = true;
            break;
        case S::MOBILE_DATA_WARNING:
            m_sTitle = txt.MANDATORY_MOBILE_DATA_TITLE.str();
            m_sDescription = txt.MANDATORY_MOBILE_DATA_DESC.str();
            m_bMobileDataButtons = true;
            break;
        case S::OLD_NONE:
        case S::NONE:
        case S::WAITING:
        case S::CLOSE:
            break;
    }
}

void UpdateMandatoryAssetBundlesPopupMenu::RefreshProgressText() {
    s_bRefreshProgress = false;
    const AssetBundlesManager* manager = AssetBundlesManager::Instance();
    if (!manager) return;
    const std::uint64_t total = manager->GetBundlesDownloadTotal();
    const std::uint64_t remaining = manager->GetBundlesDownloadRemaining();
    const std::uint64_t downloaded = total > remaining ? total - remaining : 0;
    m_sProgress = Megabytes(downloaded) + " / " + Megabytes(total) + " MB";
}

void UpdateMandatoryAssetBundlesPopupMenu::Tick() {
    using S = MandatoryAssetBundlesPopupState;
    if (s_eLastState != s_eState) ApplyState();
    switch (s_eState) {
        case S::WAITING_FOR_RETRY:
            m_fRetryTimer += kiln::Engine::Get().time().unscaledDeltaTime;
            if (m_fRetryTimer >= kRetryDelay) {
                SetState(S::DOWNLOADING, this);
                if (AssetBundlesManager* manager = AssetBundlesManager::Instance())
                    manager->Retry();
            }
            break;
        case S::DOWNLOADING:
            if (s_bRefreshProgress) RefreshProgressText();
            break;
        case S::CLOSE:
            // No screen transitions run without the menu manager, so the
            // popup goes at once.
            if (!m_bClosing) {
                m_bClosing = true;
                s_eState = S::NONE;
                s_eLastState = S::OLD_NONE;
                kiln::Destroy(&gameObject());
            }
            break;
        default:
            break;
    }
}

void UpdateMandatoryAssetBundlesPopupMenu::OnTryAgainButton() {
    using S = MandatoryAssetBundlesPopupState;
    AssetBundlesManager* manager = AssetBundlesManager::Instance();
    if (!manager) return;
    switch (s_eLastState) {
        case S::NO_INTERNET:
            manager->OnNoInternetTryAgain_FromPopup();
            break;
        case S::DOWNLOAD_ERROR:
            manager->OnDownloadErrorTryAgain_FromPopup();
            break;
        case S::DISK_SPACE_ERROR:
            manager->OnDiskSpaceErrorTryAgain_FromPopup();
            break;
        default:
            break;
    }
}

void UpdateMandatoryAssetBundlesPopupMenu::OnMobileDataOkButton() {
    if (s_eLastState != MandatoryAssetBundlesPopupState::MOBILE_DATA_WARNING) return;
    if (AssetBundlesManager* manager = AssetBundlesManager::Instance()) {
        manager->OnMobileDataWarningOk_FromPopup();
    }
}

void UpdateMandatoryAssetBundlesPopupMenu::OnMobileDataRetryButton() {
    if (s_eLastState != MandatoryAssetBundlesPopupState::MOBILE_DATA_WARNING) return;
    if (AssetBundlesManager* manager = AssetBundlesManager::Instance()) {
        manager->OnMobileDataWarningAgain_FromPopup();
    }
}

// The bridge ---------------------------------------------------------------------------

void MetaBundlePopupBridge::OpenMandatoryAssetBundlesPopup() {
    if (UpdateMandatoryAssetBundlesPopupMenu::Current()) return;
    kiln::GameObject* object =
        kiln::GameObject::Create("MENU_POPUP_UPDATE_MANDATORY_ASSET_BUNDLES");
    object->AddComponent<UpdateMandatoryAssetBundlesPopupMenu>();
}

void MetaBundlePopupBridge::SetState(MandatoryAssetBundlesPopupState newState) {
    UpdateMandatoryAssetBundlesPopupMenu::SetState(newState, nullptr);
}

void MetaBundlePopupBridge::UpdateProgress() {
    UpdateMandatoryAssetBundlesPopupMenu::UpdateProgress();
}

void MetaBundlePopupBridge::SetFreeDiskSpaceNeeded(std::uint64_t bytes) {
    UpdateMandatoryAssetBundlesPopupMenu::nFreeDiskSpaceNeeded = bytes;
}

void InstallMetaBundlePopupBridge() {
    static MetaBundlePopupBridge bridge;
    AssetBundlesPopupBridge::Install(&bridge);
}

}  // namespace nomzo
