#pragma once
// Every save file of the player's data, written in one fixed order when the
// application pauses, loses focus or quits: progress first, since the other
// files are read against it at the next start, then settings, leaderboards,
// mazes, the legal consent, the economy and the achievements.
#include <functional>

namespace nomzo {

void SavePlayerData();

// The legal consent's save, installed by the owner of the consent when it is
// created (empty until then: the step is skipped).
std::function<void()>& LegalConsentSave();

}  // namespace nomzo
