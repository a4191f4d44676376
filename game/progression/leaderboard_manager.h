#pragma once
// The leaderboard store: the player's own score on each board, with whether
// the backend knows it yet, and the boards the backend listed with their
// rankings. A board is a game type and a game-data key (the classic game id,
// the maze's catalogue id, the tournament id).
//
// Created on first use; creating it loads "leaderboards.qzh", the file it
// shares with the game statistics and the missions (leaderboard_rms.h).
// Only the player's scores of ongoing boards are stored; boards live in
// memory and are registered again by the backend's answers and the
// tournament list.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/online/request_leaderboard.h"
#include "game/online/services/social_manager.h"
#include "game/progression/game_type.h"
#include "kiln/data/record.h"
#include "kiln/services/enum.h"

namespace nomzo {

class RMSLeaderborards;

KILN_ENUM(ELeaderboardStatus, int, NONE = 0, NEEDS_SYNC = 1, SYNCED = 2);

struct LeaderboardScore {
    ELeaderboardStatus LeaderboardStatus = ELeaderboardStatus::NEEDS_SYNC;
    EGameType GameType = EGameType::GAME_TYPE_NONE;
    std::int32_t GameData = 0;
    std::int64_t Score = 0;
    // 0 until a rank is known.
    std::int64_t Rank = 0;
    std::string ScoreHolderName;
    // In a ranking, the player's own row.
    bool IsMe = false;
};
KILN_RECORD(LeaderboardScore, LeaderboardStatus, GameType, GameData, Score, Rank, ScoreHolderName,
            IsMe)

struct Leaderboard {
    EGameType GameType = EGameType::GAME_TYPE_NONE;
    std::int32_t GameData = 0;
    // Scores add up instead of keeping the best (tournaments only).
    bool IsCumulative = false;
    std::string Name;
    std::string Winner;
    std::vector<LeaderboardScore> Scores;
    bool IsOngoing = false;
};

// The store's part of the leaderboards file.
struct ScoresRMSData {
    std::vector<LeaderboardScore> m_arrLeaderboardsScores;
};
KILN_RECORD(ScoresRMSData, m_arrLeaderboardsScores)

class LeaderboardManager {
public:
    // The store; the first call loads the leaderboards file.
    static LeaderboardManager& Instance();
    // Drops the store and the file object (nothing is written).
    static void ResetForTests();

    // ---- the file ----
    static RMSLeaderborards* pRMSLeaderboards();
    // Creates the file object and loads the file once.
    static void LoadRMS();
    // Writes the file when its object exists.
    static void SaveRMS();
    // The account was erased: the file is deleted and loaded afresh, and the
    // store forgets everything.
    static void EraseRMS();
    static bool ShouldGetORVScores() { return s_bShouldGetScores; }
    static void SetShouldGetORVScores(bool value) { s_bShouldGetScores = value; }

    // ---- boards ----
    // The board; an ongoing one is made and registered when none exists.
    Leaderboard* GetLeaderboard(EGameType eGameType, int nGameData);
    // The registered boards of a type, or null.
    std::vector<Leaderboard>* GetLeaderboards(EGameType eGameType);
    // Registers a board, or updates the registered one with the same game
    // data (its ongoing flag, name, winner and cumulative flag; its ranking
    // and identity stay).
    void AddOrUpdateLeaderboard(EGameType eGameType, const Leaderboard& pLeaderboard);
    void ClearLeaderboardRanking(EGameType eGameType, int nGameData);
    // Appends a ranking row to its board.
    void UpdateLeaderboardsRanking(const LeaderboardScore& pScore);
    void ClearLeaderboardsListByType(EGameType eGameType);
    void ClearAll();
    void AddLeaderboardInOrderedListToShow(const Leaderboard& pLeaderboard, std::size_t index);
    void ClearOrderedLeaderboardListToShow() { m_arrOrderedLeaderboardsToShow.clear(); }
    // The last list answer's boards in its order; when empty, the registered
    // boards of the type (or null).
    const std::vector<Leaderboard>* GetOrderdLeaderboardListToShow(EGameType eGameType);

    // ---- the player's scores ----
    // A game's end: the score is merged, not yet known to the backend.
    void AddOrUpdateLeaderboardScore(EGameType eGameType, int nGameId, std::int64_t nScore);
    // Stores an entry as SYNCED (what the backend knows) or NEEDS_SYNC.
    void AddOrUpdateLeaderboardScore(LeaderboardScore pScore, bool bIsSynced);
    // The merge: a SYNCED entry replaces the stored one; a NEEDS_SYNC one
    // keeps the best on an ordinary board and adds up on a cumulative one.
    void AddOrUpdateLeaderboardScore(const LeaderboardScore& pScore);
    // A score saved with a running round, stored as NEEDS_SYNC in place of
    // the board's entry: it already holds what the entry held when the
    // round was saved, so it is never merged (a cumulative board would
    // count it twice).
    void RestoreLeaderboardScore(LeaderboardScore pScore);
    // The player's entry of a board, made (score 0, rank 0) when missing.
    LeaderboardScore& GetLeaderboardScore(EGameType eType, int nGameData);
    // The player's entry without making one; null when none.
    const LeaderboardScore* FindLeaderboardScore(EGameType eType, int nGameData) const;
    std::vector<LeaderboardScore> GetLeaderboardsToSync() const;
    void UpdateCurrentUserRankingInOngoingLeadb(EGameType eGameType, int nGameData,
                                                std::int64_t nCurrentUserRank);
    // The board key of a game: classic and tournament the id itself, a maze
    // its catalogue id (-1 when not in the catalogue), anything else -1.
    int GetLeaderboardGameDataInfo(EGameType eType, int nGameId) const;
    const std::vector<LeaderboardScore>& scores() const { return m_arrLeaderboardsScores; }

    ScoresRMSData PrepareForSave();
    void LoadLeaderboardsScoresData(const ScoresRMSData* pScoresRMSData);

    // ---- pages ----
    // Asks the backend for the boards of a type; the answer opens the list.
    void TryToOpenLeaderboardsListPage(EGameType eGameType);
    // Opens a board's entries: a finished board with rows at once,
    // otherwise after fetching them (not in the hats segment).
    void TryToOpenLeaderboardEntriesPage(EGameType eGameType, int nGameData);
    void OnLeaderboardsReceived(EGameType eGameType);
    void OnLeaderboardDataReceived(EGameType eGameType, int nGameData);
    static void ShowErrorPage();
    // The answers of the page requests.
    void OnLeaderboardsListAnswer(EGameType eGameType, ELeaderboardAnswer outcome,
                                  const LeaderboardsListReceivedData* answer);
    void OnLeaderboardDataAnswer(EGameType eGameType, int nGameData, ELeaderboardAnswer outcome,
                                 const LeaderboardReceivedData* answer);
    void OnMyScoresAnswer(const MyLeaderboardScoresReceivedData& answer);
    // What the pages show: the type of the list page and the board of the
    // entries page last opened.
    EGameType pageGameType() const { return pageGameType_; }
    std::optional<std::pair<EGameType, int>> entriesPageBoard() const { return entriesPage_; }

    // ---- the social platform ----
    // The device's social platform (NONE without a social manager).
    static ESocialPlatform CurrentSocialPlatform() {
        const zkSocialManager* social = zkSocialManager::Instance();
        return social ? social->GetCurrentPlatformSpecificSocialType() : ESocialPlatform::NONE;
    }
    std::string GetLeaderboardId(EGameType eGameType, int nGameData) const;
    void TrySendScore_Social(const LeaderboardScore* pScore) const;
    void TrySendSavedScores_Social() const;
    void TryGetLeaderboard_Social(EGameType eGameType, int nExtraData) const;

private:
    static inline bool s_bShouldGetScores = true;

    std::vector<LeaderboardScore> m_arrLeaderboardsScores;
    std::map<EGameType, std::vector<Leaderboard>> m_arrLeaderboards;
    std::vector<Leaderboard> m_arrOrderedLeaderboardsToShow;
    EGameType pageGameType_ = EGameType::GAME_TYPE_NONE;
    std::optional<std::pair<EGameType, int>> entriesPage_;
};

// Installs the store's and the statistics' part of the online services'
// ports (the statistics upload's body and answer, the own scores).
void InstallStatisticsOnlinePort();

}  // namespace nomzo
