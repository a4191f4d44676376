#pragma once
// Puts the progress, the economy, the user segment and the store's rule
// behind the menus' top bar (TopBarInventoryPort).
namespace nomzo {

void InstallTopBarInventoryAccess();

}  // namespace nomzo
