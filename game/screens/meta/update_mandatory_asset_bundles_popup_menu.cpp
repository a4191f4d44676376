/*
 * Drives a popup from one static state, and holds the bridge through which the bundle manager
 * opens it and changes that state. A stored state differs from the last applied one, so the
 * popup's next Tick turns it into texts and button flags in ApplyState, which ShowState copies to
 * the widgets and the loading overlay. Button presses go back to the bundle manager, which answers
 * with a new state. Because the state is static it can be set before a popup exists, and it
 * outlives the one that shows it.
 */
#include "game/screens/meta/update_mandatory_asset_bundles_popup_menu.h"

#include <fmt/format.h>

#include <string>

#include "game/core/bundles/ab_game.h"
#include "game/core/texts/global_texts_manager.h"
#include "game/menus/loading_manager.h"
#include "game/menus/menu_manager.h"
#include "game/screens/common/screen_context.h"
#include "game/screens/meta/rewards_fixture_screen.h"
#include "game/screens/meta/startup/title_screen.h"
#include "game/screens/meta/widgets_fixture_screen.h"
#include "kiln/core/engine.h"
#include "kiln/core/game_object.h"
#include "kiln/core/service_slot.h"
#include "kiln/data/asset.h"
#include "kiln/data/template.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(UpdateMandatoryAssetBundlesPopupMenu, MenuScreen) {
    KILN_FIELD(GrayPanel);
    KILN_FIELD(m_pPanel_);
    KILN_FIELD(m_pTxtTitle_);
    KILN_FIELD(m_pTxtDescription_);
    KILN_FIELD(m_pTxtProgress_);
    KILN_FIELD(m_pBtnTryAgain_);
    KILN_FIELD(m_pTxtTryAgain_);
    KILN_FIELD(m_pObjMobileButtons_);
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

// Accepts null because a popup created bare by the bridge has no widgets behind its handles; the
// Text handles are checked in the same way.
void SetActive(kiln::GameObject* object, bool active) {
    if (object != nullptr) object->SetActive(active);
}

void HoldLoading(LoadingManager& loading, bool hold) {
    if (hold) {
        loading.AddLoading(ELoadingObjType::ASSET_BUNDLE__UPDATE_MANDATORY);
    } else {
        loading.RemoveLoading(ELoadingObjType::ASSET_BUNDLE__UPDATE_MANDATORY);
    }
}

// The search resumes behind the inserted text, so a replacement that contains the marker is not
// expanded again. The marker must not be empty. With "$X$" and "3.000 MB", "Free $X$" becomes
// "Free 3.000 MB".
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

}  // namespace

// Rounds to the nearest thousandth, so 1048575 bytes, one short of a megabyte, reads "1.000 MB".
std::string UpdateMandatoryAssetBundlesPopupMenu::MegabyteText(std::uint64_t bytes) {
    return fmt::format("{:.3f} MB", static_cast<double>(bytes) / 1024.0 / 1024.0);
}

void UpdateMandatoryAssetBundlesPopupMenu::SetState(MandatoryAssetBundlesPopupState newState,
                                                    UpdateMandatoryAssetBundlesPopupMenu* popup) {
    s_eState = newState;
    // Forces a fresh apply even when the new state equals the old one: a second DOWNLOAD_ERROR
    // still differs from OLD_NONE, so Tick applies it again.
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

void UpdateMandatoryAssetBundlesPopupMenu::OnActivated() {
    MenuScreen::OnActivated();
    kiln::ClaimInstance(s_current, this, kiln::Duplicate::Replace);
    // Close leaves this flag set; without the reset a popup that is activated again could not
    // close a second time.
    m_bClosing = false;
    ApplyState();
}

void UpdateMandatoryAssetBundlesPopupMenu::OnDeactivated() {
    MenuScreen::OnDeactivated();
    // Another popup may hold the slot by now, and its handle must survive this one's exit.
    if (s_current.Get() == this) s_current.Reset();
    // Shown again from the stored state at the next activation.
    s_eLastState = MandatoryAssetBundlesPopupState::OLD_NONE;
}

void UpdateMandatoryAssetBundlesPopupMenu::OnDestroyed() {
    if (s_current.Get() == this) s_current.Reset();
}

void UpdateMandatoryAssetBundlesPopupMenu::ApplyState() {
    using S = MandatoryAssetBundlesPopupState;
    // Recorded before anything else so that Tick does not apply the state again, and so that the
    // button handlers know which question is on screen.
    s_eLastState = s_eState;
    const TextsData& txt = GlobalTextsManager::TXT();
    m_sTitle.clear();
    m_sDescription.clear();
    m_sButton.clear();
    m_bTryAgainButton = false;
    m_bMobileDataButtons = false;
    m_fRetryTimer = 0.0f;
    switch (s_eState) {
        // Both states share their texts; they differ in the loading hold that ShowState sets and
        // in the retry timer that Tick runs.
        case S::DOWNLOADING:
        case S::WAITING_FOR_RETRY:
            m_sTitle = txt.MANDATORY_DOWNLOADING_TILE.str();
            m_sDescription = txt.MANDATORY_DOWNLOADING_DESC.str();
            RefreshProgressText();
            break;
        case S::NO_INTERNET:
            m_sTitle = txt.CONNECTION_ERROR_TITLE.str();
            m_sDescription = txt.CONNECTION_ERROR_DESCRIPTION.str();
            m_sButton = txt.CONNECTION_TRY_AGAIN.str();
            m_bTryAgainButton = true;
            break;
        case S::DOWNLOAD_ERROR:
            m_sTitle = txt.MANDATORY_DOWNLOAD_ERROR_TILE.str();
            m_sDescription = txt.MANDATORY_DOWNLOAD_ERROR_DESC.str();
            m_sButton = txt.MANDATORY_BUTTON_RETRY.str();
            m_bTryAgainButton = true;
            break;
        case S::DISK_SPACE_ERROR:
            m_sTitle = txt.MANDATORY_DISK_SPACE_TITLE.str();
            // The byte count is read here, once, so it has to be stored before the state is
            // applied. The same figure fills the progress text and the "$X$" in the description.
            m_sProgress = MegabyteText(nFreeDiskSpaceNeeded);
            m_sDescription = ReplaceAll(txt.MANDATORY_DISK_SPACE_DESC.str(), "$X$", m_sProgress);
            m_sButton = txt.MANDATORY_BUTTON_RETRY.str();
            m_bTryAgainButton = true;
            break;
        case S::MOBILE_DATA_WARNING:
            m_sTitle = txt.MANDATORY_MOBILE_DATA_TITLE.str();
            m_sDescription = ReplaceAll(ReplaceAll(txt.MANDATORY_MOBILE_DATA_DESC.str(), "$OK$",
                                                   txt.MANDATORY_BUTTON_OK.str()),
                                        "$RETRY$", txt.MANDATORY_BUTTON_RETRY.str());
            m_bMobileDataButtons = true;
            break;
        // With no title set, ShowState hides the panel for these states.
        case S::OLD_NONE:
        case S::NONE:
        case S::WAITING:
        case S::CLOSE:
            break;
    }
    ShowState();
}

// A state with a text shows the panel over the backdrop; the waiting states
// show the loading overlay instead.
void UpdateMandatoryAssetBundlesPopupMenu::ShowState() {
    using S = MandatoryAssetBundlesPopupState;
    const bool waiting = s_eState == S::WAITING || s_eState == S::WAITING_FOR_RETRY;
    const bool shown = !m_sTitle.empty();
    // Waiting is tested first because WAITING_FOR_RETRY also has a title: it takes the loading
    // hold and keeps its panel on. NONE and CLOSE match neither branch and leave the hold as it
    // was; Close releases it.
    if (waiting) {
        HoldLoading(Loading(), true);
    } else if (shown) {
        HoldLoading(Loading(), false);
    }
    SetActive(GrayPanel.Get(), shown);
    SetActive(m_pPanel_.Get(), shown);
    if (kiln::Text* t = m_pTxtTitle_.Get()) t->SetText(m_sTitle);
    if (kiln::Text* t = m_pTxtDescription_.Get()) t->SetText(m_sDescription);
    if (kiln::Text* t = m_pTxtProgress_.Get()) t->SetText(m_sProgress);
    SetActive(m_pBtnTryAgain_.Get(), m_bTryAgainButton);
    if (kiln::Text* t = m_pTxtTryAgain_.Get()) t->SetText(m_sButton);
    SetActive(m_pObjMobileButtons_.Get(), m_bMobileDataButtons);
}

void UpdateMandatoryAssetBundlesPopupMenu::RefreshProgressText() {
    s_bRefreshProgress = false;
    const AssetBundlesManager* manager = AssetBundlesManager::Instance();
    if (!manager) return;
    const std::uint64_t total = manager->GetBundlesDownloadTotal();
    const std::uint64_t remaining = manager->GetBundlesDownloadRemaining();
    // The counts are unsigned, so the comparison keeps a remainder above the total from wrapping
    // to a huge number. A total of 5767168 with 4718592 remaining gives 1048576, shown as "1.000
    // MB / 5.500 MB".
    const std::uint64_t downloaded = total > remaining ? total - remaining : 0;
    m_sProgress = MegabyteText(downloaded) + " / " + MegabyteText(total);
    if (kiln::Text* t = m_pTxtProgress_.Get()) t->SetText(m_sProgress);
}

void UpdateMandatoryAssetBundlesPopupMenu::Tick() {
    using S = MandatoryAssetBundlesPopupState;
    // Applied before the switch, so a new state gets its texts, a zeroed timer and its first step
    // in the same frame.
    if (s_eLastState != s_eState) ApplyState();
    switch (s_eState) {
        case S::WAITING_FOR_RETRY:
            m_fRetryTimer += kiln::Engine::Get().time().unscaledDeltaTime;
            // The timer adds up frame times, so the wait ends on the first frame at or past the
            // delay: with frames of 0.1 s, the third one, at 0.3 s.
            if (m_fRetryTimer >= kRetryDelay) {
                // The state changes before Retry runs, so that a state the manager sets during the
                // call is not overwritten by DOWNLOADING.
                SetState(S::DOWNLOADING, this);
                if (AssetBundlesManager* manager = AssetBundlesManager::Instance())
                    manager->Retry();
            }
            break;
        case S::DOWNLOADING:
            if (s_bRefreshProgress) RefreshProgressText();
            break;
        case S::CLOSE:
            Close();
            break;
        default:
            break;
    }
}

// Once no screen change runs: the state back to NONE and the popup off the
// stack (or, made outside a menu manager, gone).
void UpdateMandatoryAssetBundlesPopupMenu::Close() {
    using S = MandatoryAssetBundlesPopupState;
    MenuManager* menus = Menus();
    // Returning during a transition loses nothing: the state is still CLOSE, so Tick tries again
    // next frame. The flag stops a second removal once the first has begun.
    if (m_bClosing || (menus != nullptr && menus->IsPageTransitionInProgress())) return;
    m_bClosing = true;
    HoldLoading(Loading(), false);
    s_eState = S::NONE;
    s_eLastState = S::OLD_NONE;
    // The stack entry is removed only if the menu manager's screen of this type is this very
    // object; a popup made by the bridge's fallback destroys itself.
    if (menus != nullptr && menus->GetScreen(m_eType, false) == this) {
        menus->RemoveScreenFromStack(m_eType);
    } else {
        kiln::Destroy(&gameObject());
    }
}

void UpdateMandatoryAssetBundlesPopupMenu::OnTryAgainButton() {
    using S = MandatoryAssetBundlesPopupState;
    AssetBundlesManager* manager = AssetBundlesManager::Instance();
    if (!manager) return;
    // Goes by the state on screen, not the stored one. After a press has led to a new state, the
    // applied state is OLD_NONE until the next frame, so a second press in between falls to the
    // default and does nothing.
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
    constexpr EMenuScreenType kPopup = EMenuScreenType::MENU_POPUP_UPDATE_MANDATORY_ASSET_BUNDLES;
    // A menu manager that has no such screen is passed over too, and the fallbacks below are used.
    if (MenuManager* menus = LiveScreenContext().menus; menus && menus->GetScreen(kPopup, true)) {
        menus->SetNextScreen(kPopup, true, false);
        return;
    }
    // Before the main scene (the splash's title): the template under the
    // title's canvas, or a bare popup where there is neither.
    const auto popupTemplate =
        kiln::AssetDatabase::Main().Find<kiln::Template>("UpdateMandatoryAssetBundlesPopupMenu");
    TitleScreen* title = TitleScreen::Current();
    kiln::Transform* canvas = title != nullptr ? title->transform().parent() : nullptr;
    if (popupTemplate && canvas != nullptr) {
        if (kiln::GameObject* made = kiln::Instantiate(*popupTemplate, canvas)) {
            // Activation is what makes the popup claim Current(), on which the check against a
            // second popup relies.
            made->SetActive(true);
            return;
        }
    }
    kiln::GameObject* object =
        kiln::GameObject::Create("MENU_POPUP_UPDATE_MANDATORY_ASSET_BUNDLES");
    object->AddComponent<UpdateMandatoryAssetBundlesPopupMenu>();
}

void MetaBundlePopupBridge::SetState(MandatoryAssetBundlesPopupState newState) {
    // No popup is passed, so even an open one changes on its next Tick and not in the middle of
    // the manager's call.
    UpdateMandatoryAssetBundlesPopupMenu::SetState(newState, nullptr);
}

void MetaBundlePopupBridge::UpdateProgress() {
    UpdateMandatoryAssetBundlesPopupMenu::UpdateProgress();
}

void MetaBundlePopupBridge::SetFreeDiskSpaceNeeded(std::uint64_t bytes) {
    UpdateMandatoryAssetBundlesPopupMenu::nFreeDiskSpaceNeeded = bytes;
}

void InstallMetaBundlePopupBridge() {
    // Install receives a plain pointer, so the bridge is static and outlives the call; installing
    // again passes the same object.
    static MetaBundlePopupBridge bridge;
    AssetBundlesPopupBridge::Install(&bridge);
}

}  // namespace nomzo
