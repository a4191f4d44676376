#pragma once
// The language screen: one option per language the game can show, a select
// button that confirms the choice and a close button. The settings screen
// opens it through a LanguageButton, which shows the language label and
// refuses to open it while the device is offline.
//
// The app's language service answers EN whatever was stored, and English is
// the one text table the game ships, so a language other than the current
// one could be chosen but never applied: the screen offers only the
// languages that can be applied, and confirming the current one just closes
// the screen (it stores nothing and leaves the cached server settings
// alone).
#include <string>
#include <vector>

#include "game/core/device/app_info.h"
#include "game/core/objects/prefab_instance.h"
#include "game/menus/layout_helpers.h"
#include "game/menus/menu_screen.h"
#include "kiln/core/component.h"
#include "kiln/core/handle.h"
#include "kiln/core/math.h"
#include "kiln/data/type_registry.h"
#include "kiln/ui/image.h"
#include "kiln/ui/text.h"

namespace nomzo {

class LanguageOptionButton : public kiln::Component {
    KILN_COMPONENT(LanguageOptionButton);

public:
    kiln::Handle<kiln::Text> m_pTxtLanguage;
    kiln::Handle<kiln::Image> m_pImgSelected;
    std::function<void()> m_pSelectionDelegate;
    EAppSuportedLanguage m_eLanguage = EAppSuportedLanguage::UNKNOWN;

    // Stores both and shows the language's name.
    void Init(EAppSuportedLanguage eLanguage, std::function<void()> selection);
    // The option's click: deselects the others, marks this one, makes its
    // language the screen's choice.
    void OnSelect();
    void OnDeselect();
    bool IsSelected() const;

    // "LOCALIZATION_LANGUAGE_" + the language's value name.
    static std::string NameKey(EAppSuportedLanguage eLanguage);
};

class LocalizationPopupMenu : public MenuScreen {
    KILN_COMPONENT(LocalizationPopupMenu);

public:
    kiln::Handle<LanguageOptionButton> m_pLanguageOptionPref;
    kiln::Handle<kiln::GameObject> m_pVerticalLayoutPanel;
    std::vector<kiln::Handle<LanguageOptionButton>> m_arrOptionButtons;
    kiln::Handle<PrefabInstance> m_pSelectButtonPref;
    kiln::Handle<PrefabInstance> m_pBtnXPref;
    kiln::Color m_pButtonColor = kiln::Color::White();
    // The language chosen on the screen.
    static inline EAppSuportedLanguage m_eNewLanguage = EAppSuportedLanguage::EN;

    // Whether choosing the language would change the game's texts: only the
    // language the app's service keeps can be shown.
    static bool IsLanguageApplicable(EAppSuportedLanguage eLanguage);

    LocalizationPopupMenu() { m_bShouldDrawHintOnTop = true; }
    void OnCreated() override;
    void OnActivated() override;
    void OnDismiss() override;

    void NewLanguageSelected();
    void OnSelectBtnClicked();
    LanguageOptionButton* OptionOf(EAppSuportedLanguage eLanguage) const;
};

class LanguageButton : public kiln::Component {
    KILN_COMPONENT(LanguageButton);

public:
    kiln::Handle<kiln::Text> m_TxtLanguageName;
    // Not used by the button.
    kiln::Handle<ApplyMaterialOnAllChildren> m_pApplyMaterialOnChildren;

    void OnCreated() override;
    // Opens the language screen over the current one, or shows the offline
    // toast.
    void OnClick();
};

}  // namespace nomzo
