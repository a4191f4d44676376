/*
 * Shapes the saved saga progress to match a world list. New and stored records take the same path:
 * Init empties the world entries, then ExtendTo grows, numbers and fills them in. Running ExtendTo
 * again with the same list reports no change.
 */
#include "game/progression/saga_rms_data.h"

#include "game/progression/saga_world_list.h"

namespace nomzo {

void SagaLastClickedLevelStateRMSData::Reset() {
    // The assignment below replaces the whole struct, so this index has to be copied out first.
    // World 2, level 5, last unlocked 3 becomes -1, -1, 3.
    const int lastUnlockedWorld = m_nLastUnlockedWordIdx;
    *this = SagaLastClickedLevelStateRMSData{};
    m_nLastUnlockedWordIdx = lastUnlockedWorld;
}

void SagaManagerRMSData::Init() {
    Init(WorldListData::Current());
}

void SagaManagerRMSData::Init(const WorldListData* worlds) {
    m_WorldRMSDataList.clear();
    ExtendTo(worlds);
}

bool SagaManagerRMSData::ExtendTo(const WorldListData* worlds) {
    bool changed = false;
    const int worldCount = worlds ? worlds->GetNumberOfWorlds() : 0;
    // Grows but never shrinks: with 3 stored entries and 5 worlds, entries 3 and 4 are added with
    // index -1 and numbered in the loop. A null list counts as 0 worlds.
    if (static_cast<int>(m_WorldRMSDataList.size()) < worldCount) {
        m_WorldRMSDataList.resize(static_cast<std::size_t>(worldCount));
        changed = true;
    }
    for (std::size_t w = 0; w < m_WorldRMSDataList.size(); ++w) {
        WorldRMSData& world = m_WorldRMSDataList[w];
        if (world.m_nIdx != static_cast<int>(w)) {
            // A new entry, or one whose index no longer names its place.
            world.m_nIdx = static_cast<int>(w);
            changed = true;
        }
        if (w == 0 && !world.m_bShowedUnlock) {
            world.m_bShowedUnlock = true;
            changed = true;
        }
        // Null for an entry past the end of the list; its level count is then 0, so none are
        // added.
        const WorldEntity* entity = worlds ? worlds->GetWorld(static_cast<int>(w)) : nullptr;
        const std::size_t levelCount =
            entity ? static_cast<std::size_t>(entity->GetNumberOfLevels()) : 0u;
        if (world.m_SagaMazeRMSDataList.size() < levelCount) {
            world.m_SagaMazeRMSDataList.resize(levelCount);
            changed = true;
        }
        for (std::size_t l = 0; l < world.m_SagaMazeRMSDataList.size(); ++l) {
            SagaMazeRMSData& level = world.m_SagaMazeRMSDataList[l];
            if (level.m_nIdx != static_cast<int>(l)) {
                level.m_nIdx = static_cast<int>(l);
                changed = true;
            }
            if (level.m_arrGameObjectivesCompleted.size() <
                static_cast<std::size_t>(NO_OBJECTIVES)) {
                level.m_arrGameObjectivesCompleted.resize(static_cast<std::size_t>(NO_OBJECTIVES),
                                                          0u);
                changed = true;
            }
        }
    }
    return changed;
}

}  // namespace nomzo
