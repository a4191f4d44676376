/*
 * Puts pointer clicks and calls from code through one check before onClick is invoked.
 */
#include "kiln/ui/button.h"

namespace kiln {

KILN_REGISTER_COMPONENT(Button, Selectable) {
    KILN_FIELD(onClick);
    KILN_METHOD(Click);
}

bool Button::Click() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return false;
    onClick.Invoke();
    return true;
}

void Button::OnPointerClick(PointerEventData&) {
    Click();
}

}  // namespace kiln
