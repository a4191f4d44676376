/*
 * A click can only turn the switch on; SetOn updates the state, then the partner, then the
 * visuals, and invokes onValueChanged last.
 */
#include "kiln/ui/testing/demo_toggle.h"

#include "kiln/core/game_object.h"
#include "kiln/ui/graphic.h"

namespace kiln {

KILN_REGISTER_COMPONENT(DemoToggle, Component) {
    KILN_FIELD(isOn);
    KILN_FIELD(partner);
    KILN_FIELD(mark);
    KILN_FIELD(onColor);
    KILN_FIELD(offColor);
    KILN_FIELD(onValueChanged);
    KILN_METHOD(SetOn);
}

void DemoToggle::SetOn(bool on) {
    if (isOn == on) return;
    isOn = on;
    // Only turning on reaches the partner, so two switches naming each other don't recurse; the
    // partner's onValueChanged runs first.
    if (DemoToggle* other = partner.Get(); other && on) other->SetOn(false);
    Show();
    onValueChanged.Invoke();
}

void DemoToggle::OnPointerClick(PointerEventData&) {
    SetOn(true);
}

void DemoToggle::Show() {
    if (GameObject* m = mark.Get(); m && m->activeSelf() != isOn) m->SetActive(isOn);
    if (auto* g = gameObject().GetComponent<Graphic>()) g->color = isOn ? onColor : offColor;
}

}  // namespace kiln
