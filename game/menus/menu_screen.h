#pragma once
// The base of every screen and popup: its identity, and the calls the menu
// manager makes when a transition shows or leaves it and on the back key.
#include "game/core/objects/zk_behaviour.h"
#include "game/menus/menu_screen_type.h"
#include "kiln/data/type_registry.h"

namespace nomzo {

class MenuScreen : public ZkBehaviour {
    KILN_COMPONENT(MenuScreen);

public:
    EMenuScreenType m_eType = EMenuScreenType::MENU_SCREEN_NONE;

    // The transition to this screen ended: the screen is visible.
    virtual void OnPageVisible() {}
    // The screen was left or covered by a screen that hides it.
    virtual void OnPageHidden() {}
    // The back key while this screen is current.
    virtual void OnDismiss() {}
    // Called once per frame by the menu manager while this screen is current.
    virtual void UpdateCurrent() {}
};

}  // namespace nomzo
