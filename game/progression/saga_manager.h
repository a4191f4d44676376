#pragma once
// The saga as the round sees it: level numbers, the saved record of a level
// and the world gates. Worlds come from the saga's editor data; without it
// there are none. Created on first use.
#include <map>
#include <utility>
#include <vector>

#include "game/progression/item_simple.h"

namespace nomzo {

struct SagaMazeRMSData {
    bool m_bIsMazeCompleted = false;
    std::vector<int> m_arrGameObjectivesCompleted;
};

class SagaManager {
public:
    static SagaManager& Instance();
    static void ResetForTests();

    // The number of levels in each world (editor data).
    std::vector<int> m_arrLevelsPerWorld;

    int GetNumberOfWorlds() const { return static_cast<int>(m_arrLevelsPerWorld.size()); }
    // The level's 1-based number across all worlds; -1 for a negative index
    // or an unknown world, 0 for a level index beyond its world.
    int GetLevelId(int worldIndex, int levelIndex) const;
    // Null outside the saved lists.
    SagaMazeRMSData* GetSagaMazeRMS(int worldIndex, int levelIndex);
    bool IsMazeCompleted(int worldIndex, int levelIndex);
    bool IsWorldUnlocked(int worldIndex) const;
    void CheckWorldUnlocked(int worldIndex);
    ScoreChestResult GetScoreChestGifts(int worldIndex, int levelIndex, int nScore) const;

private:
    std::map<std::pair<int, int>, SagaMazeRMSData> m_levels;
    std::vector<int> m_arrUnlockedWorlds;
};

}  // namespace nomzo
