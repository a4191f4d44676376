#pragma once
// The component types of the themed characters and their companions, for
// the type registry.
namespace nomzo {

void RegisterThemedTypes();

}  // namespace nomzo
