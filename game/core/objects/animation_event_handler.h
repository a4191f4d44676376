#pragma once
// Relays an animation event to an action bound in the template, so a clip can
// reach a method on another object without knowing its type.
#include "kiln/core/component.h"
#include "kiln/data/binding.h"
#include "kiln/data/type_registry.h"

namespace nomzo {

class AnimationEventHandler : public kiln::Component {
    KILN_COMPONENT(AnimationEventHandler);

public:
    kiln::Binding m_pEventAction;

    // Animation events call this by name.
    void TriggerEvent() { m_pEventAction.Invoke(); }
};

}  // namespace nomzo
