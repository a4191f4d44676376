#include "game/progression/game_stats_manager.h"

#include "game/progression/achievements_manager.h"
#include "game/progression/player_progress_manager.h"

namespace nomzo {

namespace {
std::unique_ptr<GameStatsManager>& Slot() {
    static std::unique_ptr<GameStatsManager> instance;
    return instance;
}
}  // namespace

GameStatsManager& GameStatsManager::Instance() {
    if (!Slot()) Slot() = std::make_unique<GameStatsManager>();
    return *Slot();
}

void GameStatsManager::ResetForTests() {
    Slot().reset();
}

void GameStatsManager::OnGameStart(int gameType, int worldID, int gameID, int difficulty,
                                   int nDifficultyUIType, int roundStart) {
    GameStatsRecord game;
    if (const PlayerInfoRMSData* info = PlayerProgressManager::pPlayerInfoRMSData()) {
        game.playerId = info->id;
    }
    game.gameType = gameType;
    game.worldId = worldID;
    game.gameId = gameID;
    game.difficulty = difficulty;
    game.difficultyUIType = nDifficultyUIType;
    game.startStage = roundStart + 1;
    game.endStage = roundStart + 1;
    m_arrGames.push_back(std::move(game));
    m_nCurrentGameIdx = static_cast<int>(m_arrGames.size()) - 1;
    AchievementsManager::Instance().OnStartStage(roundStart + 1);
}

GameStatsRecord* GameStatsManager::GetCurrentGame() {
    if (m_nCurrentGameIdx < 0) return nullptr;
    if (m_nCurrentGameIdx >= static_cast<int>(m_arrGames.size())) {
        ResetCurrentGameIdx();
        return nullptr;
    }
    return &m_arrGames[static_cast<std::size_t>(m_nCurrentGameIdx)];
}

void GameStatsManager::OnGhostEaten(int ghostId, int score) {
    GameStatsRecord* game = GetCurrentGame();
    if (game == nullptr) return;
    if (ghostId >= 0 && ghostId < static_cast<int>(game->ghostsEaten.size())) {
        game->ghostsEaten[static_cast<std::size_t>(ghostId)] += 1;
    }
    game->ghostScores.push_back(score);
}

void GameStatsManager::OnGameEnd(bool bGameCompleted) {
    GameStatsRecord* game = GetCurrentGame();
    if (game == nullptr) return;
    game->completed = bGameCompleted;
    game->ended = true;
    if (game->stageLastCompleted > 0) game->endStage = game->stageLastCompleted;
    AchievementsManager::Instance().OnEndGame();
}

void GameStatsManager::ResetCurrentGameIdx() {
    m_arrGames.clear();
    m_nCurrentGameIdx = -1;
}

}  // namespace nomzo
