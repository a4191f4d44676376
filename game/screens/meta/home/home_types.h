#pragma once
// The mazes browser, its tiles and popups.
namespace nomzo {

// Registers the types and installs the catalogue's hook into the unlock popup.
void RegisterMazesHomeTypes();

}  // namespace nomzo
