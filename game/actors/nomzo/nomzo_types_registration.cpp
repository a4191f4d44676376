/*
 * Registers the Nomzo component type with the engine's type registry.
 */
#include "game/actors/nomzo/nomzo_types_registration.h"

#include "game/actors/nomzo/nomzo.h"
#include "kiln/data/type_registry.h"

namespace nomzo {

void RegisterNomzoTypes() {
    kiln::RegisterComponents<Nomzo>();
}

}  // namespace nomzo
