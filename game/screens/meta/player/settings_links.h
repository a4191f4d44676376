#pragma once
// The settings screen's calls into services built beside it: the store's
// purchase restore, the promotion code popup and the player's account page.
// One place each, so the screen reads as its flows.
namespace nomzo {

class MenuManager;

// Restores the player's purchases through the store; false when the store
// cannot even start (the screen then shows the unexpected-error popup).
// Offline the store shows the offline toast and reports true.
bool RestoreStoreBuys();

// Opens the promotion code popup for a 12-character code in three fields,
// over the settings, on `menus`.
void OpenPromotionCodeEntry(MenuManager* menus);

// Asks the backend for the player's personal-data page and opens its
// address when it comes.
void OpenAccountPage();

}  // namespace nomzo
