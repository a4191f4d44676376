/*
 * Makes the action bindable from data and TriggerEvent callable by name.
 */
#include "game/core/objects/animation_event_handler.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(AnimationEventHandler, kiln::Component) {
    KILN_FIELD(m_pEventAction);
    KILN_METHOD(TriggerEvent);
}

}  // namespace nomzo
