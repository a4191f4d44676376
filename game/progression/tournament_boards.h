#pragma once
// What the tournaments keep in the leaderboard store: each tournament's
// board and the player's score on it. One place, so the tournament records
// name the store's operations once.
#include <cstdint>
#include <optional>
#include <string>

namespace nomzo {

namespace TournamentBoards {

struct PlayerScore {
    std::int64_t score = 0;
    std::int64_t rank = -1;
};

// Registers (or updates) the ongoing board of a tournament.
void RegisterBoard(int nTid, const std::string& sName, bool bIsCumulative);
// The player's score from the backend's list: it is what the backend knows.
void StoreSyncedScore(int nTid, PlayerScore score);
// The player's score restored from the round save. It is the stored entry
// as it was when the round was saved, so it takes that entry's place; it is
// never added to it (that would count a cumulative score twice).
void RestoreScore(int nTid, PlayerScore score);
// The player's entry, without making one; none when there is none.
std::optional<PlayerScore> FindScore(int nTid);
// The tournament ended: its board is no longer ongoing.
void MarkFinished(int nTid);

}  // namespace TournamentBoards

}  // namespace nomzo
