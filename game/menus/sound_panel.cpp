/*
 * Fills the records of a row of toggle buttons, hands them to a ButtonsBar and reacts to their
 * presses. Each record gets a press handler, sprites and a name; the music, sounds and
 * notification records also get a check function that reads the current setting. A music or sounds
 * press goes through the audio manager, or straight to PlayerSettingsAccess when there is none.
 */
#include "game/menus/sound_panel.h"

#include "game/core/audio/specific_audio_manager.h"
#include "game/core/ports/player_settings_access.h"
#include "game/menus/menu_manager.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(TogglesPanel, ZkBehaviour) {
    KILN_FIELD(m_pButtonsBarPref);
    KILN_FIELD(m_arrSpritesBg_);
    KILN_FIELD(m_arrSpritesImg_);
    KILN_FIELD(m_arrSpritesBgOff_);
    KILN_FIELD(m_arrSpritesImgOff_);
    KILN_FIELD(m_arrNameKeys_);
    KILN_METHOD(OnMusicTogglePressed);
    KILN_METHOD(OnSoundsTogglePressed);
    KILN_METHOD(OnNotificationsTogglePressed);
    KILN_METHOD(OnHelpButtonPressed);
}

namespace {

void ButtonSound() {
    if (SpecificAudioManager* audio = SpecificAudioManager::InstanceOrNull()) {
        audio->OnButtonPress();
    }
}

}  // namespace

bool TogglesPanel::CheckMusic() {
    // The setting stores off while the toggle asks for on, hence the negation.
    return !PlayerSettingsAccess::Get().GetBackgroundMusicIsOff();
}

bool TogglesPanel::CheckSounds() {
    return !PlayerSettingsAccess::Get().GetAllSoundsAreOff();
}

bool TogglesPanel::CheckNotif() {
    return PlayerSettingsAccess::Get().GetNotificationsAreOn();
}

void TogglesPanel::Init(EMenuScreenType screen) {
    if (!PreInitPrefabInstanceGetComponent(m_pButtonsBarPref.Get(), m_pButtonsBar)) return;
    ButtonsBar* bar = m_pButtonsBar.Get();
    if (bar == nullptr) return;
    Properties_Toggle_Bg_Image_Centered_Named* records[] = {&m_pPropMusic, &m_pPropSounds,
                                                            &m_pPropNotifications, &m_pPropHelp};
    // The same index runs through the records, the handlers and the sprite and name lists: music,
    // sounds, notifications, help. A change of order has to be made in all of them.
    void (TogglesPanel::*handlers[])() = {
        &TogglesPanel::OnMusicTogglePressed, &TogglesPanel::OnSoundsTogglePressed,
        &TogglesPanel::OnNotificationsTogglePressed, &TogglesPanel::OnHelpButtonPressed};
    // The listeners hold a handle, not the bare pointer, so a press after the panel is gone does
    // nothing.
    kiln::Handle<TogglesPanel> self(this);
    for (std::size_t i = 0; i < 4; ++i) {
        Properties_Toggle_Bg_Image_Centered_Named& r = *records[i];
        // A list with fewer than four entries gives an empty value instead of a read past its end.
        auto at = [i](const auto& list) {
            return i < list.size() ? list[i] : typename std::decay_t<decltype(list)>::value_type{};
        };
        // Only empty fields are filled, so values set beforehand win.
        if (!r.m_pSpriteBg) r.m_pSpriteBg = at(m_arrSpritesBg_);
        if (!r.m_pSpriteImg) r.m_pSpriteImg = at(m_arrSpritesImg_);
        if (!r.m_pSpriteBgOff) r.m_pSpriteBgOff = at(m_arrSpritesBgOff_);
        if (!r.m_pSpriteImgOff) r.m_pSpriteImgOff = at(m_arrSpritesImgOff_);
        if (r.m_szNameKey.empty()) r.m_szNameKey = at(m_arrNameKeys_);
        // Guards a second Init: with two listeners one press would toggle twice and change
        // nothing.
        if (r.m_pEvent.empty()) {
            r.m_pEvent.AddListener([self, handler = handlers[i]] {
                if (TogglesPanel* panel = self.Get()) (panel->*handler)();
            });
        }
    }
    m_pPropMusic.m_pCheck = &TogglesPanel::CheckMusic;
    m_pPropSounds.m_pCheck = &TogglesPanel::CheckSounds;
    m_pPropNotifications.m_pCheck = &TogglesPanel::CheckNotif;
    // The records must be complete by now. Settings gets music and sounds, any other screen type
    // help as well.
    if (screen == EMenuScreenType::MENU_SETTINGS) {
        bar->Init({m_pPropMusic, m_pPropSounds}, true, false, false);
    } else {
        bar->Init({m_pPropMusic, m_pPropSounds, m_pPropHelp}, false, true, true);
    }
}

void TogglesPanel::OnMusicTogglePressed() {
    if (SpecificAudioManager* audio = SpecificAudioManager::InstanceOrNull()) {
        audio->OnToggleMusic(false);
    } else {
        // Without the audio service there is no music to stop or start, but
        // the setting still changes.
        PlayerSettingsAccess& s = PlayerSettingsAccess::Get();
        s.SetBackgroundMusicIsOff(!s.GetBackgroundMusicIsOff());
    }
    ButtonSound();
}

void TogglesPanel::OnSoundsTogglePressed() {
    if (SpecificAudioManager* audio = SpecificAudioManager::InstanceOrNull()) {
        audio->OnToggleSounds(false);
    } else {
        PlayerSettingsAccess& s = PlayerSettingsAccess::Get();
        s.SetAllSoundsAreOff(!s.GetAllSoundsAreOff());
    }
    // Asked for after the switch, so the sound falls under the new setting.
    ButtonSound();
}

void TogglesPanel::OnNotificationsTogglePressed() {
    PlayerSettingsAccess& s = PlayerSettingsAccess::Get();
    s.SetNotificationsAreOn(!s.GetNotificationsAreOn());
    ButtonSound();
}

void TogglesPanel::OnHelpButtonPressed() {
    MenuManager* menus = ContextOf(*this).menus;
    // Runs before the help screen is opened, and also without a menu manager, so the hook has to
    // accept null.
    if (s_initHelpMenu) s_initHelpMenu(menus, EMenuScreenType::MENU_SETTINGS);
    if (menus != nullptr) {
        menus->SetNextScreen(EMenuScreenType::MENU_SCREEN_HELP, true, true);
    }
}

}  // namespace nomzo
