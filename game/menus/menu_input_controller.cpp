/*
 * Passes the back key to the current screen's own OnDismiss, once a frame at most and not while a
 * transition or a stop-touch panel holds input.
 */
#include "game/menus/menu_input_controller.h"

#include "game/menus/menu_manager.h"
#include "kiln/input/input.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(MenuInputController, kiln::Component) {}

void MenuInputController::Tick() {
    MenuManager* menus = MenuManager::Instance();
    if (menus == nullptr) return;
    // The key first: looking the screen up may make it.
    if (!kiln::Input::Get().GetKeyDown(kiln::Key::Back)) return;
    if (menus->IsPageTransitionInProgress() || menus->IsSimplePanelActive() ||
        menus->IsObjectSelectedPanelActive()) {
        return;
    }
    // An empty stack gives MENU_SCREEN_NONE, for which GetScreen returns null, so the key does
    // nothing.
    if (MenuScreen* screen = menus->GetScreen(menus->GetCurrentScreenType(), true)) {
        screen->OnDismiss();
    }
}

}  // namespace nomzo
