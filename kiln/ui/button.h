#pragma once
// A button: a click on it (press and release on it, see event_system.h)
// while it is interactable invokes onClick: first the persistent calls of
// the document, by method name, then the listeners added in code. Code can
// read and replace the calls (onClick.FirstMethodName(), SetCalls) and
// raise the click itself with Click().
#include "kiln/data/binding.h"
#include "kiln/ui/selectable.h"

namespace kiln {

class Button : public Selectable, public IPointerClickHandler {
    KILN_COMPONENT(Button);

public:
    Binding onClick;

    // What a click does, from code: invokes onClick when the button is
    // active, enabled and interactable. False when it was not.
    bool Click();

    void OnPointerClick(PointerEventData& data) override;
};

}  // namespace kiln
