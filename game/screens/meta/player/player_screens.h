#pragma once
// The player's screens: missions, profile, account popups.

namespace nomzo {

void RegisterPlayerScreensTypes();

}  // namespace nomzo
