/*
 * Carries out the steps shared by the pause and results screens and leaves the differences to
 * virtual methods. Retry and exit do not act at once: each opens the abandon popup with a
 * callback, and the mode's own step runs when that callback comes. Keys are read each tick but
 * pass through one gate that checks navigation and loading.
 */
#include "game/screens/round/round_screen.h"

#include "game/core/audio/specific_audio_manager.h"
#include "game/menus/loading_manager.h"
#include "game/menus/menu_manager.h"
#include "game/menus/sound_panel.h"
#include "game/round/level_manager.h"
#include "game/screens/round/abandon_game_popup_menu.h"
#include "game/screens/round/round_screen_helpers.h"
#include "kiln/input/input.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(RoundScreen, MenuScreen) {
    KILN_FIELD(m_pPrefParentToggles);
    KILN_METHOD(OnResumeButtonClicked);
    KILN_METHOD(OnRetryButtonClicked);
    KILN_METHOD(OnExitButtonClicked);
    KILN_METHOD(OnSoundButtonClicked);
    KILN_METHOD(OnMusicButtonClicked);
}

void RoundScreen::OnCreated() {
    MenuScreen::OnCreated();
    // The screen's type is passed on to the toggles; a screen without the panel skips this.
    if (TogglesPanel* toggles = m_pTogglesPanel.Get()) toggles->Init(m_eType);
}

void RoundScreen::PreInitAllPrefabInstances() {
    MenuScreen::PreInitAllPrefabInstances();
    PreInitPrefabInstanceGetComponent(m_pPrefParentToggles.Get(), m_pTogglesPanel);
}

bool RoundScreen::TakesKeys() const {
    const MenuManager* menus = Menus();
    return menus != nullptr && menus->GetCurrentScreenType() == m_eType &&
           !menus->IsPageTransitionInProgress() && menus->queuedTransitions() == 0 &&
           !Loading().IsLoading();
}

void RoundScreen::Tick() {
    MenuScreen::Tick();
    if (kiln::Input::Get().GetKeyDown(kiln::Key::Enter) && TakesKeys()) OnMainAction();
}

void RoundScreen::OnResumeButtonClicked() {
    if (MenuManager* menus = Menus()) {
        // The two steps are independent: without a menu manager the round is still asked to
        // resume.
        menus->SetNextScreen(EMenuScreenType::MENU_SCREEN_INGAME, false, true);
    }
    if (LevelManager* level = Level()) level->TryResumeGame();
}

std::optional<std::string> RoundScreen::RetryQuestion() const {
    return Txt("RETRY_GAME");
}

void RoundScreen::OnRetryButtonClicked() {
    if (clickSounds_) OnButtonClick();
    // The click sound comes first, so a refused retry is still heard as a press.
    if (!MayAskRetry()) return;
    // The popup answers later, when this screen may be gone. The callback therefore holds a handle
    // and does nothing if it no longer resolves.
    kiln::Handle<RoundScreen> me(this);
    AbandonGamePopupMenu::Open(
        Menus(),
        [me] {
            if (RoundScreen* screen = me.Get()) screen->OnRetryConfirmed();
        },
        RetryQuestion());
}

void RoundScreen::OnExitButtonClicked() {
    if (clickSounds_) OnButtonClick();
    if (!HasOwnExit()) {
        // With no callback and no question text, the popup uses its own leave step and wording.
        AbandonGamePopupMenu::Open(Menus(), nullptr, std::nullopt);
        return;
    }
    kiln::Handle<RoundScreen> me(this);
    AbandonGamePopupMenu::Open(
        Menus(),
        [me] {
            if (RoundScreen* screen = me.Get()) screen->OnExitConfirmed();
        },
        std::nullopt);
}

void RoundScreen::OnSoundButtonClicked() {
    if (SpecificAudioManager* audio = SpecificAudioManager::InstanceOrNull()) {
        audio->OnToggleSounds(false);
    }
}

void RoundScreen::OnMusicButtonClicked() {
    if (SpecificAudioManager* audio = SpecificAudioManager::InstanceOrNull()) {
        audio->OnToggleMusic(false);
    }
}

}  // namespace nomzo
