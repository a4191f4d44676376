/*
 * Forwards core's requests for popups and toasts to the menu classes that show them.
 */
#include "game/menus/game_menu_bridge.h"

#include "game/menus/floating_text_menu.h"
#include "game/menus/menu_custom_popups_builder.h"

namespace nomzo {

void GameMenuBridge::ShowYouAreOfflinePopup() {
    MenuCustomPopupsBuilder::ShowYouAreOfflinePopup();
}

void GameMenuBridge::ShowFloatingText(const std::string& text) {
    FloatingTextMenu::ShowFloatingText(text, nullptr, FloatingText::EVerticalAlign::NONE);
}

void GameMenuBridge::FireCurrentScreenTrigger(std::string_view /*trigger*/) {}

void InstallGameMenuBridge() {
    // Install receives a pointer, so the bridge is static to outlive this call; repeated calls
    // install the same object.
    static GameMenuBridge bridge;
    MenuBridge::Install(&bridge);
}

}  // namespace nomzo
