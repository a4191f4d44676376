#include "game/menus/floating_text_menu.h"

#include <utility>

#include "kiln/services/log.h"

namespace nomzo {

void FloatingTextMenu::ShowFloatingText(std::string text, kiln::GameObject* floatingTextRef,
                                        FloatingText::EVerticalAlign verticalAlign) {
    kiln::Log::Info("menus: toast \"{}\"", text);
    s_lastToast.text = std::move(text);
    s_lastToast.floatingTextRef = floatingTextRef;
    s_lastToast.verticalAlign = verticalAlign;
    ++s_lastToast.shownCount;
}

}  // namespace nomzo
