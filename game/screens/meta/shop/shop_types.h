#pragma once

namespace nomzo {

// Registers the store's screens and the promotion code popups, and connects
// the shop's requests and the purchase side to the economy, the offers, the
// mazes catalogue, the continue feature and these screens.
void RegisterShopScreensTypes();

}  // namespace nomzo
