#pragma once
// The toast screen: a short text over the current screen.
//
// Until the menu manager and the toast screen exist, ShowFloatingText keeps
// what the screen would be initialised with (the last toast) and opens
// nothing; the menu manager will queue FLOATING_TEXT_MENU with it.
#include <string>

#include "kiln/core/game_object.h"
#include "kiln/core/handle.h"
#include "kiln/services/enum.h"

namespace nomzo {

class FloatingText {
public:
    KILN_NESTED_ENUM(EVerticalAlign, int, NONE = 0, TOP = 1, BOTTOM = 2);
};

// What the toast screen was last initialised with.
struct FloatingTextToast {
    std::string text;
    kiln::Handle<kiln::GameObject> floatingTextRef;
    FloatingText::EVerticalAlign verticalAlign = FloatingText::EVerticalAlign::NONE;
    int shownCount = 0;
};

class FloatingTextMenu {
public:
    FloatingTextMenu() = delete;

    // `floatingTextRef` is the object the toast is anchored to; none for a
    // free-standing one.
    static void ShowFloatingText(std::string text, kiln::GameObject* floatingTextRef,
                                 FloatingText::EVerticalAlign verticalAlign);

    static inline FloatingTextToast s_lastToast;
};

}  // namespace nomzo
