/*
 * Fills the settings screen and routes its controls. OnCreated writes the localised labels,
 * PreInitAllPrefabInstances makes the nested templates and binds their callbacks, and the handlers
 * pass the player's choices on. The sensitivity lives in PlayerSettingsManager, which gives the
 * switch its starting value and receives its moves. Callbacks hold a handle to the screen, not a
 * pointer, and resolve it when they run, so a click after the screen is gone does nothing.
 */
#include "game/screens/meta/player/settings_menu.h"

#include <nlohmann/json.hpp>

#include "game/core/audio/specific_audio_manager.h"
#include "game/core/device/app_info.h"
#include "game/core/device/device_graphics_quality.h"
#include "game/core/texts/global_texts_manager.h"
#include "game/menus/menu_custom_popups_builder.h"
#include "game/menus/menu_manager.h"
#include "game/progression/player_settings_manager.h"
#include "game/screens/meta/player/settings_links.h"
#include "game/screens/round/help/help_menu.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(SettingsMenu, MenuScreen) {
    KILN_FIELD(m_PreToggles);
    KILN_FIELD(m_pSensitivitySwitch);
    KILN_FIELD(m_pPerformanceSwitch);
    KILN_FIELD(m_pLanguageButton);
    KILN_FIELD(m_TxtSensitivity);
    KILN_FIELD(m_TxtPerformance);
    KILN_FIELD(m_TxtLanguage);
    KILN_FIELD(m_TxtAboutWebsite);
    KILN_FIELD(m_TxtVersion);
    KILN_FIELD(m_pAccountBtnPref);
    KILN_FIELD(m_pAccountButtonColor);
    KILN_FIELD(m_PrefInstRestoreBtn);
    KILN_FIELD(m_RestoreButtonColor);
    // Handlers reachable by name. OnSensitivityOption and the error popup's OK handler are bound
    // in code below and need no entry here.
    KILN_METHOD(OnMyAccountClicked);
    KILN_METHOD(OnRestoreButtonClicked);
    KILN_METHOD(OnEULAButtonClicked);
    KILN_METHOD(OnPrivacyButtonClicked);
    KILN_METHOD(OnQuilloButtonClicked);
    KILN_METHOD(OnHelpButtonPressed);
    KILN_METHOD(OnLanguagePressed);
    KILN_METHOD(OnBackButtonPressed);
}

void RegisterSettingsScreenTypes() {
    kiln::RegisterComponents<SettingsMenu>();
}

namespace {

std::string Txt(std::string_view key) {
    return GlobalTextsManager::TXT().GetString(key);
}

// An unset label is skipped, so a layout may leave out any of these texts.
void SetLabel(const kiln::Handle<kiln::Text>& label, const std::string& value) {
    if (kiln::Text* t = label.Get()) t->SetText(value);
}

}  // namespace

void SettingsMenu::OnCreated() {
    MenuScreen::OnCreated();
    SetLabel(m_TxtSensitivity, Txt("SETTINGS_SENSITIVITY"));
    SetLabel(m_TxtPerformance, Txt("SETTINGS_PERFORMANCE"));
    SetLabel(m_TxtLanguage, Txt("SETTINGS_LANGUAGE"));
    SetLabel(m_TxtAboutWebsite,
             Txt("HELP_ABOUT_WEBSITE") + " " + Txt("HELP_ABOUT_WEBSITE_ADDRESS"));
    std::string version = Txt("VERSION");
    // The mark is five characters long, hence the 5. With version 1.2.0, "v$VER$" becomes
    // "v1.2.0"; a text without the mark is shown unchanged.
    if (const std::size_t at = version.find("$VER$"); at != std::string::npos) {
        version.replace(at, 5, AppInfo::AppVersion());
    }
    SetLabel(m_TxtVersion, version);
}

void SettingsMenu::PreInitAllPrefabInstances() {
    MenuScreen::PreInitAllPrefabInstances();
    if (PreInitPrefabInstanceGetComponent(m_PreToggles.Get(), m_pToggles)) {
        // First among its siblings, so the toggles come before the other controls whatever the
        // order in which the templates were made.
        m_pToggles->gameObject().transform().SetSiblingIndex(0);
        m_pToggles->Init(EMenuScreenType::MENU_SETTINGS);
    }
    kiln::Handle<SettingsMenu> me(this);
    if (PreInitPrefabInstanceGetComponent(m_pSensitivitySwitch.Get(), m_pSensitivitySwitchBar)) {
        // Each option's number equals its position in the list, so the stored setting means the
        // same whether it is read as a value or as an index. Keep the two equal when adding an
        // option.
        m_pSensitivitySwitchBar->Init(
            {{0, Txt("SETTINGS_LOW")}, {1, Txt("SETTINGS_MEDIUM")}, {2, Txt("SETTINGS_HIGH")}},
            PlayerSettingsManager::m_iSwipeSensitivity(), [me](int option) {
                if (SettingsMenu* s = me.Get()) s->OnSensitivityOption(option);
            });
    }
    if (PreInitPrefabInstanceGetComponent(m_pAccountBtnPref.Get(), m_pAccountBtn)) {
        m_pAccountBtn->Init(m_pAccountButtonColor, Txt("SETTINGS_ACCOUNT"), [me] {
            if (SettingsMenu* s = me.Get()) s->OnMyAccountClicked();
        });
    }
    if (PrefabInstance* language = m_pLanguageButton.Get()) language->GetObject(true);
    // The restore button is optional: without its template the rest of the screen is still built.
    if (m_PrefInstRestoreBtn &&
        PreInitPrefabInstanceGetComponent(m_PrefInstRestoreBtn.Get(), m_RestoreButton)) {
        m_RestoreButton->Init(m_RestoreButtonColor, Txt("STORE_RESTORE_PURCHASES"), [me] {
            if (SettingsMenu* s = me.Get()) s->OnRestoreButtonClicked();
        });
    }
}

// The switch reports a move at once; the settings file is written with the
// other saves when the app pauses or quits, and the swipe input reads the
// stored value at the next round.
void SettingsMenu::OnSensitivityOption(int option) {
    PlayerSettingsManager::m_iSwipeSensitivity() = option;
}

void SettingsMenu::OnMyAccountClicked() {
    OpenAccountPage();
}

void SettingsMenu::OnRestoreButtonClicked() {
    // True covers the offline case too, where the store has already told the player, so the error
    // popup is kept for a store that could not start.
    if (RestoreStoreBuys()) return;
    kiln::Handle<SettingsMenu> me(this);
    MenuCustomPopupsBuilder::ShowUnexpectedErrorPopup("", [me] {
        if (SettingsMenu* s = me.Get()) s->OnButtonOkUnexpectedErrorClicked();
    });
}

void SettingsMenu::OnButtonOkUnexpectedErrorClicked() {
    // Removed by type, which leaves the settings screen itself on the stack.
    if (MenuManager* menus = Menus()) {
        menus->RemoveScreenFromStack(EMenuScreenType::MENU_POPUP_ERROR);
    }
}

void SettingsMenu::OnEULAButtonClicked() {
    // The flag picks the page: true for the licence, false for the privacy policy.
    HelpMenu::OpenLegalLink(true);
}

void SettingsMenu::OnPrivacyButtonClicked() {
    HelpMenu::OpenLegalLink(false);
}

void SettingsMenu::OnQuilloButtonClicked() {
    OpenPromotionCodeEntry(Menus());
}

void SettingsMenu::OnHelpButtonPressed() {
    // The help screen is told where it was opened from before it is put on show.
    HelpMenu::InitFrom(Menus(), EMenuScreenType::MENU_SETTINGS);
    if (MenuManager* menus = Menus()) {
        menus->SetNextScreen(EMenuScreenType::MENU_SCREEN_HELP, true, true,
                             EMenuScreenType::MENU_SCREEN_NONE);
    }
}

void SettingsMenu::OnLanguagePressed() {
    if (SpecificAudioManager* audio = SpecificAudioManager::InstanceOrNull())
        audio->OnButtonPress();
}

void SettingsMenu::OnPerformanceOption(int option) {
    if (DeviceGraphicsQuality* quality = DeviceGraphicsQuality::Instance()) {
        // The option is cast unchanged, so a switch that feeds this must number its options as
        // EGraphicsQuality does.
        quality->SetGraphicsQuality(static_cast<DeviceGraphicsQuality::EGraphicsQuality>(option),
                                    true);
    }
}

void SettingsMenu::DumpState(nlohmann::json& state) const {
    // The stored value and the switch's index are written separately, so a test can tell whether
    // the two agree. Keys of widgets that do not exist are left out rather than written empty.
    state["sensitivity"] = PlayerSettingsManager::m_iSwipeSensitivity();
    if (const SwitchBar* bar = m_pSensitivitySwitchBar.Get()) {
        state["switchIndex"] = bar->m_iCurrentValueIdx;
        if (const kiln::Text* label = bar->m_TxtButtonText.Get())
            state["switchLabel"] = label->text;
    }
    if (const kiln::Text* v = m_TxtVersion.Get()) state["version"] = v->text;
}

}  // namespace nomzo
