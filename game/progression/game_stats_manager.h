#pragma once
// The statistics of the games played: one record per game started, queued
// oldest first until the backend's statistics upload accepts them, with the
// index of the running game's record. The queue is the body of the upload
// and of the missions check, and it is the one way round events reach the
// achievements (game start and end, fruits and ghosts eaten).
//
// A record is in play from its game's start to its end; only ended games are
// uploaded, and an ended game leaves the queue only with a good answer to an
// upload that carried it. A record still in play when another game starts
// belongs to a game that never ended (the app was stopped before its round
// was saved) and goes then.
//
// Created on first use; creating it makes sure the leaderboard store exists,
// whose creation loads "leaderboards.qzh" and hands this manager its queue.
// The file is written after every change of the queue (a game started,
// closed, abandoned, games uploaded), so a kill loses no queued game.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/online/request_statistics.h"
#include "game/progression/game_type.h"

namespace nomzo {

class GameStatsManager {
public:
    // With ZkDebug::enableAllLogs, writes this class's debug lines.
    bool bShowDebug = false;

    static GameStatsManager& Instance();
    // The manager when it exists, without making it (and so without loading
    // the file): the round's hooks that only count into a running game's
    // record use it.
    static GameStatsManager* Existing();
    // Drops the manager (nothing is written).
    static void ResetForTests();

    // A game was set up: a fresh record is queued and becomes the current one.
    void OnGameStart(int gameType, int worldID, int gameID, int difficulty, int nDifficultyUIType,
                     int roundStart);
    // Refreshes the current record from the round (score, points, stage, the
    // round's resource set); nothing without a round or its resource set.
    void OnGamePaused();
    // Closes the current record as won or lost.
    void OnGameEnd(bool bGameCompleted);
    // Drops the current game's record. The other queued records (finished
    // games not yet uploaded) stay.
    void OnAbandonGame();
    void OnFruitEaten(int fruitId);
    void OnGhostEaten(int ghostId, int score);
    void OnPelletEaten(int pelletId);
    // Forgets the current game and drops the records in play; the finished
    // games stay queued for the next upload. A current record in play stays
    // bound for the eating events, no longer queued.
    void ResetCurrentGameIdx();
    // Empties the queue, finished games too (the current record detached).
    void ClearGameStats();
    // The current game's record while it is queued; null otherwise.
    ScoreSendData_GameStats* GetCurrentGame();
    // The record the eating events count into (queued or not); null when none.
    ScoreSendData_GameStats* currentGameStats() { return CurrentRecord(); }

    const GameStatsRMSData& PrepareForSave() const { return m_pGameStatsRMSData; }
    void LoadFromSave(GameStatsRMSData pGameStatsRMSData);

    const GameStatsRMSData& gameStatsData() const { return m_pGameStatsRMSData; }
    std::vector<ScoreSendData_GameStats>& arrGameStats() { return m_pGameStatsRMSData.stats; }
    int nCurrentGameIndex() const { return m_pGameStatsRMSData.currentIdx; }
    void SetCurrentGameIndex(int index) { m_pGameStatsRMSData.currentIdx = index; }

    // The upload: the finished games, and the index of the current one
    // among them (-1 when it is not one of them); nullopt when none is
    // queued.
    std::optional<GameStatsUpload> GameStatsBody() const;
    // The missions check's body: the whole queue, the current record
    // refreshed first.
    std::string GameStatsBodyForCheck();
    // A good upload answer for the games `sentGames`: those leave the queue
    // first (written with the answer's first save, so that no kill after it
    // sends them again); then missions, item bundles, the scores into the
    // leaderboards and the catalogue, the fallback for the current game when
    // it was sent and the answer has no score of it, and the wallet
    // refreshed.
    void OnScoreAnswer(const ScoreReceiveData& answer, const std::string& payload,
                       const std::vector<std::int64_t>& sentGames);

private:
    // Where the current record is bound: in the queue at currentIdx, a record
    // detached from an emptied queue, or none.
    enum class Bound { NONE, QUEUED, DETACHED };

    ScoreSendData_GameStats* CurrentRecord();
    // Keeps the newest `keep` queued games; the current index follows its
    // record, or binds nothing when that record went.
    void DropOldestQueued(std::size_t keep);
    // Removes the queued records `drop` says, keeping the current index on
    // its record (a removed current record is kept bound, detached).
    template <typename Drop>
    void RemoveQueued(const Drop& drop);
    // Numbers the records that have no number yet.
    void NumberRecords();
    static void CountEaten(std::vector<ScoreSendData_GameEntityStats>& list, int id);
    void Save() const;
    void DebugLog(const std::string& text) const;

    GameStatsRMSData m_pGameStatsRMSData;
    Bound bound_ = Bound::NONE;
    std::optional<ScoreSendData_GameStats> detached_;
};

}  // namespace nomzo
