/*
 * Translates tournament ids and scores into the leaderboard store's records. Each function builds
 * its key from the tournament game type and nTid in the same way, so a board and the score on it
 * can be found again later. Nothing is kept here; the store holds it.
 */
#include "game/progression/tournament_boards.h"

#include "game/progression/leaderboard_manager.h"
#include "game/progression/leaderboard_rms.h"

namespace nomzo::TournamentBoards {

namespace {

constexpr EGameType kType = EGameType::GAME_TYPE_TOURNAMENT;

LeaderboardScore Entry(LeaderboardManager& store, int nTid, PlayerScore score) {
    LeaderboardScore entry;
    entry.GameType = kType;
    entry.GameData = store.GetLeaderboardGameDataInfo(kType, nTid);
    entry.Score = score.score;
    entry.Rank = score.rank;
    return entry;
}

}  // namespace

void RegisterBoard(int nTid, const std::string& sName, bool bIsCumulative) {
    LeaderboardManager& store = LeaderboardManager::Instance();
    Leaderboard board;
    board.GameType = kType;
    board.GameData = store.GetLeaderboardGameDataInfo(kType, nTid);
    board.Name = sName;
    board.IsOngoing = true;
    board.IsCumulative = bIsCumulative;
    store.AddOrUpdateLeaderboard(kType, board);
}

void StoreSyncedScore(int nTid, PlayerScore score) {
    LeaderboardManager& store = LeaderboardManager::Instance();
    store.AddOrUpdateLeaderboardScore(Entry(store, nTid, score), true);
}

void RestoreScore(int nTid, PlayerScore score) {
    LeaderboardManager& store = LeaderboardManager::Instance();
    store.RestoreLeaderboardScore(Entry(store, nTid, score));
}

std::optional<PlayerScore> FindScore(int nTid) {
    LeaderboardManager& store = LeaderboardManager::Instance();
    const LeaderboardScore* entry =
        store.FindLeaderboardScore(kType, store.GetLeaderboardGameDataInfo(kType, nTid));
    if (entry == nullptr) return std::nullopt;
    // Copied out, so the caller holds no pointer into the store.
    return PlayerScore{entry->Score, entry->Rank};
}

void MarkFinished(int nTid) {
    LeaderboardManager& store = LeaderboardManager::Instance();
    Leaderboard* board = store.GetLeaderboard(kType, store.GetLeaderboardGameDataInfo(kType, nTid));
    if (board == nullptr) return;
    // Starting from a copy keeps the name and the cumulative flag while the ongoing flag changes;
    // the store then takes it through the same update as in RegisterBoard. An unknown board has
    // already returned above, so none is created here.
    Leaderboard finished = *board;
    finished.IsOngoing = false;
    store.AddOrUpdateLeaderboard(kType, finished);
}

}  // namespace nomzo::TournamentBoards
