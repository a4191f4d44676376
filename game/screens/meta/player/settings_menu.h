#pragma once
// The settings screen (MENU_SETTINGS): the music and sound toggles, the
// three-position swipe sensitivity, the language button, the account page,
// the licence and privacy links, purchase restore, the promotion code entry
// and the help screen, with the website line and the app version. Each
// control hands the player's choice to its owner: the player settings, the
// legal links, the store, the backend or another screen.
#include "game/core/objects/prefab_instance.h"
#include "game/menus/button_release.h"
#include "game/menus/menu_screen.h"
#include "game/menus/sound_panel.h"
#include "game/menus/switch_bar.h"
#include "kiln/core/handle.h"
#include "kiln/data/dump.h"
#include "kiln/data/type_registry.h"
#include "kiln/ui/text.h"

namespace nomzo {

class SettingsMenu : public MenuScreen, public kiln::StateDumper {
    KILN_COMPONENT(SettingsMenu);

public:
    SettingsMenu() { m_eType = EMenuScreenType::MENU_SETTINGS; }

    // Editor data: the nested templates and their made components.
    kiln::Handle<PrefabInstance> m_PreToggles;
    kiln::Handle<TogglesPanel> m_pToggles;
    kiln::Handle<PrefabInstance> m_pSensitivitySwitch;
    kiln::Handle<SwitchBar> m_pSensitivitySwitchBar;
    // A second switch the screen leaves unset.
    kiln::Handle<PrefabInstance> m_pPerformanceSwitch;
    kiln::Handle<SwitchBar> m_pPerformanceSwitchBar;
    kiln::Handle<PrefabInstance> m_pLanguageButton;
    kiln::Handle<kiln::Text> m_TxtSensitivity;
    kiln::Handle<kiln::Text> m_TxtPerformance;
    kiln::Handle<kiln::Text> m_TxtLanguage;
    kiln::Handle<kiln::Text> m_TxtAboutWebsite;
    kiln::Handle<kiln::Text> m_TxtVersion;
    kiln::Handle<PrefabInstance> m_pAccountBtnPref;
    kiln::Handle<ButtonSelectionInPopup> m_pAccountBtn;
    kiln::Color m_pAccountButtonColor = kiln::Color::White();
    kiln::Handle<PrefabInstance> m_PrefInstRestoreBtn;
    kiln::Handle<ButtonSelectionInPopup> m_RestoreButton;
    kiln::Color m_RestoreButtonColor = kiln::Color::White();

    void OnCreated() override;
    void PreInitAllPrefabInstances() override;

    void OnSensitivityOption(int option);
    void OnMyAccountClicked();
    void OnRestoreButtonClicked();
    void OnButtonOkUnexpectedErrorClicked();
    void OnEULAButtonClicked();
    void OnPrivacyButtonClicked();
    void OnQuilloButtonClicked();
    void OnHelpButtonPressed();
    void OnLanguagePressed();
    void OnBackButtonPressed() { OnDismiss(); }
    void OnPerformanceOption(int option);

    void DumpState(nlohmann::json& state) const override;
};

void RegisterSettingsScreenTypes();

}  // namespace nomzo
