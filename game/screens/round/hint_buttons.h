#pragma once
// Binds the button of every hint bubble a screen can show to one of its
// operations; call before the screen's base creation, which copies the
// hint settings.
#include "game/menus/menu_screen.h"
#include "kiln/core/handle.h"

namespace nomzo {

template <typename Screen>
void BindHintButtons(Screen& screen, void (Screen::*action)()) {
    kiln::Handle<Screen> self(&screen);
    for (HintWidgetProperties& hint : screen.m_arrHintWidgetsProperties) {
        hint.m_pEvent = [self, action] {
            if (Screen* s = self.Get()) (s->*action)();
        };
    }
}

}  // namespace nomzo
