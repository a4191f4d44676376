#pragma once
// The screens' half of their context (game/menus/screen_context.h): the
// installer of the services that the layers above the menus give every
// screen, the one place in the screens that reaches the live round's launcher
// and the progression managers through their own accessors.
namespace nomzo {

// Fills ScreenServicesPort: the live round, the progression managers and the
// wallet a paid start takes its price from. Called at start-up.
void InstallScreenServices();

}  // namespace nomzo
