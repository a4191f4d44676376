/*
 * Finds the world list in use and looks up its worlds and levels by index. Lookups return pointers
 * into the list itself, so they last no longer than it does.
 */
#include "game/progression/saga_world_list.h"

#include "game/core/data/editor_data.h"
#include "game/core/data/global_data_manager.h"

namespace nomzo {

namespace {
const WorldListData* s_override = nullptr;
}  // namespace

const WorldListData* WorldListData::Current() {
    // Checked first, so a test needs no registry. The pointer is borrowed: the test must keep its
    // list alive until the override is cleared with null.
    if (s_override != nullptr) return s_override;
    GlobalDataManager* registry = GlobalDataManager::Instance();
    EditorData* asset = registry ? registry->worldListData() : nullptr;
    return asset != nullptr ? asset->As<WorldListData>() : nullptr;
}

void WorldListData::SetForTests(const WorldListData* data) {
    s_override = data;
}

const WorldEntity* WorldListData::GetWorld(int worldIndex) const {
    if (worldIndex < 0 || worldIndex >= GetNumberOfWorlds()) return nullptr;
    return &m_arrWorldEntityList[static_cast<std::size_t>(worldIndex)];
}

const SagaMazeEntity* WorldListData::GetLevel(int worldIndex, int levelIndex) const {
    const WorldEntity* world = GetWorld(worldIndex);
    if (world == nullptr || levelIndex < 0 || levelIndex >= world->GetNumberOfLevels()) {
        return nullptr;
    }
    return &world->m_arrLevels.m_arrSagaMazeEntityList[static_cast<std::size_t>(levelIndex)];
}

}  // namespace nomzo
