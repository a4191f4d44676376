#include "game/core/settings/hacks.h"

#include "kiln/core/engine.h"
#include "kiln/core/game_object.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(Hacks, kiln::Component) {
    KILN_FIELD(remove_Tutorials);
    KILN_FIELD(unlock_All_Hats);
    KILN_FIELD(clear_PID_and_JWT_on_Start);
    KILN_FIELD(disable_Security_For_RMS);
}

void Hacks::OnCreated() {
    if (s_instance) {
        // Deferred: the engine is in the middle of this object's activation.
        kiln::Destroy(&gameObject());
        return;
    }
    s_instance = this;
    kiln::Engine::Get().DontDestroyOnLoad(&gameObject());
}

void Hacks::OnDestroyed() {
    if (s_instance.Get() == this) s_instance.Reset();
}

}  // namespace nomzo
