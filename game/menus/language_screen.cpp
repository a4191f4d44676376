/*
 * Builds the language screen and the button that opens it. On creation the screen copies an option
 * template for each applicable language and wires its select and close buttons. A click on an
 * option first runs the screen's NewLanguageSelected through a delegate, which clears all options,
 * then marks the clicked one and writes its language to the static m_eNewLanguage. Each activation
 * starts again from the current language, and each dismissal returns the choice to it.
 */
#include "game/menus/language_screen.h"

#include "game/core/audio/specific_audio_manager.h"
#include "game/core/texts/global_texts_manager.h"
#include "game/menus/button_release.h"
#include "game/menus/floating_text_menu.h"
#include "game/menus/menu_manager.h"
#include "kiln/core/game_object.h"
#include "kiln/data/template.h"
#include "kiln/services/enum.h"
#include "kiln/services/log.h"
#include "kiln/ui/button.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(LanguageOptionButton, kiln::Component) {
    KILN_FIELD(m_pTxtLanguage);
    KILN_FIELD(m_pImgSelected);
    KILN_FIELD(m_eLanguage);
    KILN_METHOD(OnSelect);
}

KILN_REGISTER_COMPONENT(LocalizationPopupMenu, MenuScreen) {
    KILN_FIELD(m_pLanguageOptionPref);
    KILN_FIELD(m_pVerticalLayoutPanel);
    KILN_FIELD(m_pSelectButtonPref);
    KILN_FIELD(m_pBtnXPref);
    KILN_FIELD(m_pButtonColor);
    KILN_METHOD(OnSelectBtnClicked);
}

KILN_REGISTER_COMPONENT(LanguageButton, kiln::Component) {
    KILN_FIELD(m_TxtLanguageName);
    KILN_FIELD(m_pApplyMaterialOnChildren);
    KILN_METHOD(OnClick);
}

// --- LanguageOptionButton ------------------------------------------------------------

std::string LanguageOptionButton::NameKey(EAppSuportedLanguage eLanguage) {
    // The enum value's name is part of the key, so renaming a value changes which text is looked
    // up.
    return "LOCALIZATION_LANGUAGE_" + std::string(kiln::EnumName(eLanguage));
}

void LanguageOptionButton::Init(EAppSuportedLanguage eLanguage, std::function<void()> selection) {
    m_eLanguage = eLanguage;
    m_pSelectionDelegate = std::move(selection);
    if (kiln::Text* text = m_pTxtLanguage.Get()) {
        text->SetText(GlobalTextsManager::TXT().GetString(NameKey(eLanguage)));
    }
}

void LanguageOptionButton::OnSelect() {
    // Runs first because the screen's delegate clears every option, this one included; called
    // after the marking below, it would wipe the mark and the bold style.
    if (m_pSelectionDelegate) m_pSelectionDelegate();
    if (kiln::Image* mark = m_pImgSelected.Get()) mark->SetEnabled(true);
    if (kiln::Text* text = m_pTxtLanguage.Get()) {
        // The style is assigned as a plain member, so SetAllDirty has to ask for the redraw.
        text->fontStyle = kiln::FontStyle::Bold;
        text->SetAllDirty();
    }
    LocalizationPopupMenu::m_eNewLanguage = m_eLanguage;
}

void LanguageOptionButton::OnDeselect() {
    if (kiln::Image* mark = m_pImgSelected.Get()) mark->SetEnabled(false);
    if (kiln::Text* text = m_pTxtLanguage.Get()) {
        text->fontStyle = kiln::FontStyle::Normal;
        text->SetAllDirty();
    }
}

bool LanguageOptionButton::IsSelected() const {
    const kiln::Image* mark = m_pImgSelected.Get();
    // No separate flag records the selection: the mark's enabled state is the state itself, so an
    // option without a mark image reads as not selected even after OnSelect.
    return mark != nullptr && mark->enabled();
}

// --- LocalizationPopupMenu -----------------------------------------------------------

bool LocalizationPopupMenu::IsLanguageApplicable(EAppSuportedLanguage eLanguage) {
    return eLanguage == AppInfo::GetCurrentLanguageID();
}

void LocalizationPopupMenu::OnCreated() {
    MenuScreen::OnCreated();
    LanguageOptionButton* pref = m_pLanguageOptionPref.Get();
    kiln::GameObject* panel = m_pVerticalLayoutPanel.Get();
    if (pref != nullptr && panel != nullptr) {
        // Walks the enum as integers, which relies on the values to offer lying between EN and PT.
        // With EN current, the other values are passed over and one option is made. Options are
        // added only here, so OptionOf and NewLanguageSelected work on what creation produced.
        for (int v = static_cast<int>(EAppSuportedLanguage::EN);
             v <= static_cast<int>(EAppSuportedLanguage::PT); ++v) {
            const auto language = static_cast<EAppSuportedLanguage>(v);
            if (!IsLanguageApplicable(language)) continue;
            kiln::GameObject* made = kiln::Instantiate(&pref->gameObject(), &panel->transform());
            auto* option = made != nullptr ? made->GetComponent<LanguageOptionButton>() : nullptr;
            if (option == nullptr) continue;
            // Switched on explicitly, so the template itself may be inactive.
            made->SetActive(true);
            option->Init(language, [this] { NewLanguageSelected(); });
            m_arrOptionButtons.emplace_back(option);
        }
    } else {
        kiln::Log::Error("LocalizationPopupMenu: no option template or no panel");
    }
    if (PrefabInstance* holder = m_pSelectButtonPref.Get()) {
        kiln::GameObject* made = holder->GetObject(false);
        if (auto* button =
                made != nullptr ? made->GetComponent<ButtonSelectionInPopup>() : nullptr) {
            button->Init(m_pButtonColor, GlobalTextsManager::TXT().GetString("SELECT"),
                         [this] { OnSelectBtnClicked(); });
        }
    }
    if (PrefabInstance* holder = m_pBtnXPref.Get()) {
        kiln::GameObject* made = holder->GetObject(false);
        if (auto* button =
                made != nullptr ? made->GetComponentInChildren<kiln::Button>(true) : nullptr) {
            button->onClick.AddListener([this] { OnDismiss(); });
        }
    }
}

LanguageOptionButton* LocalizationPopupMenu::OptionOf(EAppSuportedLanguage eLanguage) const {
    for (const auto& option : m_arrOptionButtons) {
        if (option && option->m_eLanguage == eLanguage) return option.Get();
    }
    return nullptr;
}

void LocalizationPopupMenu::OnActivated() {
    MenuScreen::OnActivated();
    m_eNewLanguage = AppInfo::GetCurrentLanguageID();
    // Takes the same path as a click, so a mark left from an earlier opening is cleared before the
    // current language gets its own. With no option for that language, nothing is marked or
    // cleared.
    if (LanguageOptionButton* option = OptionOf(m_eNewLanguage)) option->OnSelect();
}

void LocalizationPopupMenu::NewLanguageSelected() {
    for (const auto& option : m_arrOptionButtons) {
        if (option) option->OnDeselect();
    }
}

void LocalizationPopupMenu::OnSelectBtnClicked() {
    // Only applicable languages are offered, and the one the service keeps
    // is already shown: there is nothing to store or reload.
    OnDismiss();
}

void LocalizationPopupMenu::OnDismiss() {
    MenuScreen::OnDismiss();
    // Discards whatever was picked: with EN current, a choice of FR reads EN again after closing.
    m_eNewLanguage = AppInfo::GetCurrentLanguageID();
}

// --- LanguageButton ------------------------------------------------------------------

void LanguageButton::OnCreated() {
    if (kiln::Text* text = m_TxtLanguageName.Get()) {
        text->SetText(GlobalTextsManager::TXT().GetString("SETTINGS_LANGUAGE_NAME"));
    }
}

void LanguageButton::OnClick() {
    // Played before the connection check, so both outcomes sound alike; without an audio manager
    // the click still does its work.
    if (SpecificAudioManager* audio = SpecificAudioManager::InstanceOrNull())
        audio->OnButtonPress();
    if (AppInfo::IsConnectedToNetwork(EInternetPopupType::NONE)) {
        if (MenuManager* menus = MenuManager::Instance()) {
            menus->SetNextScreen(EMenuScreenType::MENU_SCREEN_LOCALIZATION, true, false);
        }
    } else {
        FloatingTextMenu::ShowFloatingText(GlobalTextsManager::TXT().GetString("MISSIONS_OFFLINE"),
                                           nullptr, FloatingText::EVerticalAlign::NONE);
    }
}

}  // namespace nomzo
