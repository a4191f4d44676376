#pragma once
// The statistics of the games played: one record per game, the current one
// open while a game runs. Created on first use.
#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

#include "kiln/data/record.h"

namespace nomzo {

struct GameStatsRecord {
    std::string playerId;
    int gameType = 0;
    int worldId = -1;
    int gameId = 0;
    int difficulty = 0;
    int difficultyUIType = 0;
    int startStage = 0;
    int endStage = 0;
    int stageFirstGhostEaten = INT_MAX;
    int stageLastCompleted = 0;
    int stageFirstDie = 0;
    std::vector<int> ghostsEaten = std::vector<int>(4, 0);
    std::vector<int> ghostScores;
    bool completed = false;
    bool ended = false;
};
KILN_RECORD(GameStatsRecord, playerId, gameType, worldId, gameId, difficulty, difficultyUIType,
            startStage, endStage, stageFirstGhostEaten, stageLastCompleted, stageFirstDie,
            ghostsEaten, ghostScores, completed, ended)

class GameStatsManager {
public:
    static GameStatsManager& Instance();
    static void ResetForTests();

    void OnGameStart(int gameType, int worldID, int gameID, int difficulty, int nDifficultyUIType,
                     int roundStart);
    // Null without a current game; an index outside the list clears it.
    GameStatsRecord* GetCurrentGame();
    void OnGhostEaten(int ghostId, int score);
    void OnGameEnd(bool bGameCompleted);
    void ResetCurrentGameIdx();
    const std::vector<GameStatsRecord>& games() const { return m_arrGames; }

private:
    std::vector<GameStatsRecord> m_arrGames;
    int m_nCurrentGameIdx = -1;
};

}  // namespace nomzo
