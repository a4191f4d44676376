/*
 * Turns a saga level, found by world and level index in SagaManager, into what a round needs: its
 * objective, its maze entity and its resources. InstallSagaLevelResolvers hands the last two
 * lookups to GameplayDataManager under GAME_TYPE_SAGA, while the objective is asked for directly.
 */
#include "game/round_model/model/saga_levels.h"

#include <fmt/format.h>

#include <string>

#include "game/progression/saga_manager.h"
#include "game/round_model/data/gameplay_data_manager.h"
#include "kiln/services/log.h"

namespace nomzo {

std::optional<GameObjective> GetSagaLevelObjective(int nWorldIdx, int nLevelIdx) {
    const SagaMazeEntity* level = SagaManager::Instance().GetSagaMazeEntity(nWorldIdx, nLevelIdx);
    if (level == nullptr || level->m_arrGameObjectives.empty()) return std::nullopt;
    GameObjective objective;
    try {
        // A throw half way may leave the objective partly filled; the catch returns nullopt, so
        // such a value never reaches the caller.
        kiln::FromJson(level->m_arrGameObjectives.front(), objective);
    } catch (const std::exception& e) {
        kiln::Log::Error("saga level ({}, {}): the goal is unreadable: {}", nWorldIdx, nLevelIdx,
                         e.what());
        return std::nullopt;
    }
    return objective;
}

std::shared_ptr<const GameMazeEntity> MakeSagaGameMazeEntity(int nWorldIdx, int nLevelIdx) {
    const SagaMazeEntity* level = SagaManager::Instance().GetSagaMazeEntity(nWorldIdx, nLevelIdx);
    if (level == nullptr) {
        kiln::Log::Error("saga: no level ({}, {}) in the world list", nWorldIdx, nLevelIdx);
        return nullptr;
    }
    const std::string who = fmt::format("saga level ({}, {})", nWorldIdx, nLevelIdx);
    auto plain = GameplayDataManager::LoadPlainGameEntity(level->GameMazeDataName(), who);
    if (!plain) return nullptr;
    // The level's fruit and blue-time settings go into a copy, so the entity LoadPlainGameEntity
    // returned stays unchanged for other holders.
    auto entity = std::make_shared<GameMazeEntity>(*plain);
    entity->m_bRandomFruitPosition = level->m_bRandomFruitPosition;
    entity->m_fOverwriteBlueTime = level->m_fOverwriteBlueTime;
    return entity;
}

void InstallSagaLevelResolvers() {
    GameplayDataManager::SetEntityResolver(EGameType::GAME_TYPE_SAGA, &MakeSagaGameMazeEntity);
    GameplayDataManager::SetResourcesResolver(
        EGameType::GAME_TYPE_SAGA, [](int w, int l) -> std::optional<GameResourcesData> {
            // The level is looked up again at each call, and the resources are returned by value.
            const SagaMazeEntity* level = SagaManager::Instance().GetSagaMazeEntity(w, l);
            if (level == nullptr) return std::nullopt;
            return level->m_pGameResourcesData;
        });
}

}  // namespace nomzo
