/*
 * Keeps three things in step: the version stored in the progress save, the validity of
 * PLAYER_FORCE_UPDATE, and the blocking popup. Control runs in that order: a change to the stored
 * version is followed by RefreshMandatorySetting, and the popup check then reads the setting, not
 * the version. Once the popup has been set up, the flag stops it from being raised again and lets
 * a later answer without a demand clear the stored version.
 */
#include "game/online/account/force_update_manager.h"

#include "game/core/device/app_info.h"
#include "game/core/settings/game_settings.h"
#include "game/menus/menu_manager.h"
#include "game/online/account/account_ports.h"
#include "game/online/account/online_mandatory.h"
#include "game/online/request_manager.h"
#include "kiln/platform/web_address.h"
#include "kiln/services/log.h"

namespace nomzo {

namespace {

// Null in two cases: the hook is not installed, or it reports that no save is loaded. Callers
// treat both alike.
std::string* StoredVersion() {
    const auto& get = AccountSavePort::Get().forceUpdateVersion;
    return get ? get() : nullptr;
}

int TitleState() {
    const auto& get = AccountScreensPort::Get().titleState;
    // -1 lies below kTitleAgeGateState, so on the title screen an unknown state makes the popup
    // wait.
    return get ? get() : -1;
}

}  // namespace

ForceUpdateManager& ForceUpdateManager::Instance() {
    if (!s_instance_) s_instance_.reset(new ForceUpdateManager());
    return *s_instance_;
}

std::string ForceUpdateManager::StoredDemand() {
    const std::string* stored = StoredVersion();
    return stored ? *stored : std::string();
}

void ForceUpdateManager::SetForceUpdate(bool bNeedsForceUpdate) {
    std::string* stored = StoredVersion();
    if (!stored) {
        kiln::Log::Warning("forced update: no progress save to keep the demand in");
        return;
    }
    if (bNeedsForceUpdate) {
        *stored = AppInfo::AppVersion();
    } else if (!stored->empty() && !m_bForceUpdatePageWasSet) {
        // The demand waits for its popup (the title is still before its
        // legal step): an answer that carries no error code says nothing of
        // the app version, so it stays.
        return;
    } else {
        // Reached when nothing was stored or the popup has already been set up.
        stored->clear();
    }
    // The setting must be refreshed before the popup check, because IsForceUpdateActive looks only
    // at the setting. In the other order a new demand would raise no popup here.
    RefreshMandatorySetting();
    CheckAndSetForceUpdatePopup();
}

void ForceUpdateManager::CheckForceUpdate() {
    if (std::string* stored = StoredVersion()) {
        // A demand made for the running version stays; one made for a different version is
        // dropped.
        if (!stored->empty() && *stored != AppInfo::AppVersion()) stored->clear();
    }
    RefreshMandatorySetting();
}

void ForceUpdateManager::RefreshMandatorySetting() {
    const bool pending = !StoredDemand().empty();
    const bool valid =
        OnlineMandatory::IsSettingValid(EOnlineMandatorySettings::PLAYER_FORCE_UPDATE);
    // Writes only when setting and demand disagree. Repeated calls therefore change nothing, and a
    // demand already mirrored is not invalidated, and so saved, again.
    if (!pending && !valid) {
        OnlineMandatory::AddValidSetting(EOnlineMandatorySettings::PLAYER_FORCE_UPDATE);
    } else if (pending && valid) {
        OnlineMandatory::InvalidateSetting(EOnlineMandatorySettings::PLAYER_FORCE_UPDATE);
    }
}

bool ForceUpdateManager::IsForceUpdateActive() const {
    return !OnlineMandatory::IsSettingValid(EOnlineMandatorySettings::PLAYER_FORCE_UPDATE);
}

void ForceUpdateManager::CheckAndSetForceUpdatePopup() {
    if (!IsForceUpdateActive() || m_bForceUpdatePageWasSet) return;
    MenuManager* menus = MenuManager::Instance();
    if (!menus) return;
    const EMenuScreenType current = menus->GetCurrentScreenType();
    // Returning here, as at the other early exits, leaves the flag unset, so a later call can
    // still raise the popup.
    if (current == EMenuScreenType::MENU_SCREEN_NONE) return;
    // Until the title has passed its age-gate step the popup waits: the
    // title raises it when it reaches its legal step. Anywhere else it shows
    // now, over whatever is current.
    if (current == EMenuScreenType::MENU_SCREEN_TITLE_SCREEN &&
        TitleState() <= kTitleAgeGateState) {
        return;
    }
    const auto& init = AccountScreensPort::Get().initMandatoryPopup;
    if (!init) {
        kiln::Log::Error("forced update: no popup to show it with");
        return;
    }
    // Set only once the popup can really be filled.
    m_bForceUpdatePageWasSet = true;
    if (OnlineMandatory* mandatory = OnlineMandatory::Instance()) mandatory->ForceStop();
    if (RequestManager* requests = RequestManager::Instance()) requests->ForceStop();
    // The callbacks capture this object, which lives until ResetForTests. The order is title,
    // description, dismissal, button text, button action and error code, here empty.
    init({"FORCE_UPDATE_POPUP_TITLE", "FORCE_UPDATE_POPUP_DESC", [this] { OnDismissAction(); },
          "OK", [this] { OnPopupAction(); }, ""});
    menus->SetNextScreen(EMenuScreenType::MENU_POPUP_MANDATORY, true, false,
                         EMenuScreenType::MENU_SCREEN_NONE);
}

void ForceUpdateManager::OnPopupAction() {
    const GameSettings& settings = GameSettings::Get();
    const std::string* page = &settings.storePageWeb;
    if (AppInfo::AppId() == EAppId::ANDROID_GOOGLE_PLAY) page = &settings.storePageAndroid;
    if (AppInfo::AppId() == EAppId::IOS_LITE) page = &settings.storePageIosLite;
    // An empty page for the chosen build does not fall back to the web page; the button then only
    // logs.
    if (page->empty()) {
        kiln::Log::Warning("forced update: no store page in the settings");
        return;
    }
    if (auto opened = kiln::OpenWebAddress(*page); !opened) {
        kiln::Log::Warning("forced update: cannot open the store page: {}", opened.error().what);
    }
}

void ForceUpdateManager::OnDismissAction() {
    QuitApplication();
}

}  // namespace nomzo
