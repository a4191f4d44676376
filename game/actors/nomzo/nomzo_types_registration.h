#pragma once
namespace nomzo {

// Registers Nomzo's component types (the character and the sponsor bolt)
// with the engine, so that the round template and the bolt's template can
// name them.
void RegisterNomzoTypes();

}  // namespace nomzo
