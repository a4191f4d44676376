#pragma once
// Installs what the player account, the analytics front and the metrics
// transport read above the online services (account_access.cpp).

namespace nomzo {

void InstallAccountAccess();

}  // namespace nomzo
