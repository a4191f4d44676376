/*
 * Registers the developer switches as a scene component and keeps one instance of it alive across
 * scene loads.
 */
#include "game/core/settings/hacks.h"

#include "kiln/core/engine.h"
#include "kiln/core/game_object.h"
#include "kiln/core/service_slot.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(Hacks, kiln::Component) {
    KILN_FIELD(remove_Tutorials);
    KILN_FIELD(unlock_All_Hats);
    KILN_FIELD(clear_PID_and_JWT_on_Start);
#if NOMZO_DEBUG_TOOLS
    // The member is declared under the same condition, so the two guards must change together.
    KILN_FIELD(disable_Security_For_RMS);
#endif
}

void Hacks::OnCreated() {
    if (!kiln::ClaimInstance(s_instance, this, kiln::Duplicate::DestroyObject)) return;
    kiln::Engine::Get().DontDestroyOnLoad(&gameObject());
}

void Hacks::OnDestroyed() {
    kiln::ReleaseInstance(s_instance, this);
}

}  // namespace nomzo
