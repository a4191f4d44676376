#pragma once
namespace nomzo {

// Registers the game's component types with the engine's type registry, so
// that scenes and templates can name them.
void RegisterGameTypes();

}  // namespace nomzo
