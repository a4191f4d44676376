#pragma once
// Registration and start-up hooks of the shared screens library.
namespace nomzo {

// Every component type of game/screens/common.
void RegisterCommonScreensTypes();
// What the layers below read of these screens (the top bar's popup hook).
void InstallCommonScreensHooks();

}  // namespace nomzo
