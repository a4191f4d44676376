#pragma once
// The round's side of the game statistics' port (what the statistics read
// of the running game, and the classic progress of a statistics answer).
namespace nomzo {

void InstallGameStatsRoundPort();

}  // namespace nomzo
