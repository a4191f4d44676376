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

ScoreChestResult SagaManager::GetScoreChestGifts(int /*worldIndex*/, int /*levelIndex*/,
                                                 int /*nScore*/) const {
    // Score chests come with the saga's editor data; none without it.
    return {};
}

}  // namespace nomzo
