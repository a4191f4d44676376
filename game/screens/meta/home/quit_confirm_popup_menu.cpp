/*
 * Builds a yes/no panel and routes its answers back into the popup. Both buttons go through
 * OnButtonClick first; no then takes the same path as closing the panel, OnDismiss, which removes
 * the popup from the menu stack.
 */
#include "game/screens/meta/home/quit_confirm_popup_menu.h"

#include "game/core/texts/global_texts_manager.h"
#include "game/menus/info_popup_properties.h"
#include "game/menus/menu_manager.h"
#include "game/progression/achievements_manager.h"
#include "kiln/core/engine.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(QuitConfirmPopupMenu, MenuScreen) {
    KILN_FIELD(m_pPrefInfoPopup);
    KILN_METHOD(OnYesButton);
    KILN_METHOD(OnNoButton);
}

void QuitConfirmPopupMenu::OnCreated() {
    MenuScreen::OnCreated();
    // With a panel already in place there is nothing to build, so its texts and actions are not
    // set a second time.
    if (m_pInfoPopup) return;
    PreInitPrefabInstanceGetComponent(m_pPrefInfoPopup.Get(), m_pInfoPopup);
    InfoPopup* panel = m_pInfoPopup.Get();
    if (panel == nullptr) return;
    const TextsData& texts = GlobalTextsManager::TXT();
    kiln::Handle<QuitConfirmPopupMenu> me(this);
    const auto call = [me](void (QuitConfirmPopupMenu::*fn)()) {
        return [me, fn] {
            if (QuitConfirmPopupMenu* s = me.Get()) (s->*fn)();
        };
    };
    panel->Init(InfoPopupProperties(
        std::nullopt, texts.GetString("QUIT_GAME"), call(&QuitConfirmPopupMenu::OnDismiss),
        call(&QuitConfirmPopupMenu::OnYesButton), texts.GetString("ABANDON_GAME_YES"),
        call(&QuitConfirmPopupMenu::OnNoButton), texts.GetString("ABANDON_GAME_NO"), ""));
}

void QuitConfirmPopupMenu::OnYesButton() {
    OnButtonClick();
    // Flushed before quitting is requested, so the progress goes out while the game still runs.
    // Without a current engine only the flush takes place.
    AchievementsManager::Instance().Flush();
    if (kiln::Engine* engine = kiln::Engine::Current()) engine->RequestQuit();
}

void QuitConfirmPopupMenu::OnNoButton() {
    OnButtonClick();
    OnDismiss();
}

void QuitConfirmPopupMenu::OnDismiss() {
    if (MenuManager* menus = Menus()) {
        menus->RemoveScreenFromStack(EMenuScreenType::MENU_POPUP_QUIT_CONFIRM);
    }
}

}  // namespace nomzo
