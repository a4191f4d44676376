#pragma once
// A two-state switch built on nothing but the pointer handlers, the way game
// code builds its toggles and tabs; the UI test scene shows a pair of them.
// A click turns it on and its partner off (a radio pair); while on, `mark`
// is active and the graphic on its object takes onColor, else offColor.
#include "kiln/core/component.h"
#include "kiln/core/handle.h"
#include "kiln/core/math.h"
#include "kiln/data/binding.h"
#include "kiln/data/type_registry.h"
#include "kiln/ui/event_system.h"

namespace kiln {

class DemoToggle : public Component, public IPointerClickHandler {
    KILN_COMPONENT(DemoToggle);

public:
    bool isOn = false;
    Handle<DemoToggle> partner;
    Handle<GameObject> mark;
    Color onColor{0.25f, 0.75f, 0.4f, 1.0f};
    Color offColor{0.35f, 0.35f, 0.4f, 1.0f};
    Binding onValueChanged;

    void SetOn(bool on);
    void OnPointerClick(PointerEventData& data) override;
    void OnActivated() override { Show(); }
    void LateTick() override { Show(); }

private:
    void Show();
};

}  // namespace kiln
