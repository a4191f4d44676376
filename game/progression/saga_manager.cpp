#include "game/progression/saga_manager.h"

#include <algorithm>
#include <memory>

namespace nomzo {

namespace {
std::unique_ptr<SagaManager>& Slot() {
    static std::unique_ptr<SagaManager> instance;
    return instance;
}
}  // namespace

SagaManager& SagaManager::Instance() {
    if (!Slot()) Slot() = std::make_unique<SagaManager>();
    return *Slot();
}

void SagaManager::ResetForTests() {
    Slot().reset();
}

int SagaManager::GetLevelId(int worldIndex, int levelIndex) const {
    if (worldIndex < 0 || levelIndex < 0 || worldIndex >= GetNumberOfWorlds()) return -1;
    if (levelIndex >= m_arrLevelsPerWorld[static_cast<std::size_t>(worldIndex)]) return 0;
    int id = 0;
    for (int w = 0; w < worldIndex; ++w) id += m_arrLevelsPerWorld[static_cast<std::size_t>(w)];
    return id + levelIndex + 1;
}

SagaMazeRMSData* SagaManager::GetSagaMazeRMS(int worldIndex, int levelIndex) {
    if (GetLevelId(worldIndex, levelIndex) <= 0) return nullptr;
    return &m_levels[{worldIndex, levelIndex}];
}

bool SagaManager::IsMazeCompleted(int worldIndex, int levelIndex) {
    const SagaMazeRMSData* level = GetSagaMazeRMS(worldIndex, levelIndex);
    return level != nullptr && level->m_bIsMazeCompleted;
}

bool SagaManager::IsWorldUnlocked(int worldIndex) const {
    return worldIndex == 0 || std::find(m_arrUnlockedWorlds.begin(), m_arrUnlockedWorlds.end(),
                                        worldIndex) != m_arrUnlockedWorlds.end();
}

void SagaManager::CheckWorldUnlocked(int worldIndex) {
    if (IsWorldUnlocked(worldIndex) || worldIndex <= 0 || worldIndex >= GetNumberOfWorlds()) return;
    const int lastLevel = m_arrLevelsPerWorld[static_cast<std::size_t>(worldIndex - 1)] - 1;
    if (IsMazeCompleted(worldIndex - 1, lastLevel)) m_arrUnlockedWorlds.push_back(worldIndex);
}

ScoreChestResult SagaManager::GetScoreChestGifts(int worldIndex, int levelIndex, int nScore) const {
    const auto it = m_levelData_.find({worldIndex, levelIndex});
    if (it == m_levelData_.end()) return {};
    return ::nomzo::GetScoreChestGifts(it->second.m_arrScoreChests,
                                       it->second.m_fScoreChestsPercent, nScore);
}

const EpicChest* SagaManager::GetEpicChest(int worldIndex) const {
    if (worldIndex < 0 || worldIndex >= static_cast<int>(m_arrEpicChestPerWorld_.size())) {
        return nullptr;
    }
    const auto& chest = m_arrEpicChestPerWorld_[static_cast<std::size_t>(worldIndex)];
    return chest ? &*chest : nullptr;
}

EHatType SagaManager::GetHatToUnlock(int worldIndex, int levelIndex) const {
    const auto it = m_levelData_.find({worldIndex, levelIndex});
    return it == m_levelData_.end() ? EHatType::HAT_NONE : it->second.m_eHatToUnlock;
}

ETutorialType SagaManager::GetLevelTutorialType(int worldIndex, int levelIndex) const {
    const auto it = m_levelData_.find({worldIndex, levelIndex});
    return it == m_levelData_.end() ? ETutorialType::NONE : it->second.m_eTutorialType;
}

const std::vector<IngameDropRewardChest>* SagaManager::GetLevelDropRewards(int worldIndex,
                                                                           int levelIndex) const {
    const auto it = m_levelData_.find({worldIndex, levelIndex});
    return it == m_levelData_.end() ? nullptr : &it->second.m_arrIngameDropRewards;
}

int SagaManager::GetNoSagaMazesObjectiveCompletedInWorld(int worldIndex) {
    if (worldIndex < 0 || worldIndex >= GetNumberOfWorlds()) return 0;
    int count = 0;
    for (int level = 0; level < m_arrLevelsPerWorld[static_cast<std::size_t>(worldIndex)];
         ++level) {
        const SagaMazeRMSData* record = GetSagaMazeRMS(worldIndex, level);
        if (record && !record->m_arrGameObjectivesCompleted.empty() &&
            record->m_arrGameObjectivesCompleted.front() != 0) {
            ++count;
        }
    }
    return count;
}

}  // namespace nomzo
