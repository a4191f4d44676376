#pragma once
// The screens' half of their context (game/menus/screen_context.h): the
// installer of the services that the layers above the menus give every
// screen, the one place in the screens that reaches the live round's launcher
// and the progression managers through their own accessors, and the one way
// in for callers with no screen at hand.
namespace nomzo {

struct ScreenContext;

// Fills ScreenServicesPort: the live round, the progression managers and the
// wallet a paid start takes its price from. Called at start-up.
void InstallScreenServices();

// The context of the live menus, for callers with no screen at hand: the
// hooks that the layers beside the screens call (an online answer, a
// progression event, a round to start) and code outside the screens that
// opens one. Its menus are null while no menu manager lives; its services are
// the installed ones all the same. A screen or a widget reads its own context
// instead (MenuScreen::Context(), ContextOf).
const ScreenContext& LiveScreenContext();

}  // namespace nomzo
