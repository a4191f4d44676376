#pragma once
// The saga as the round sees it: level numbers, the saved record of a level
// and the world gates. Worlds come from the saga's editor data; without it
// there are none. Created on first use.
#include <map>
#include <utility>
#include <vector>

#include <optional>

#include "game/progression/chests.h"
#include "game/progression/game_type.h"
#include "game/progression/tutorial_type.h"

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
    // The reached score chest of a won level, drawn and granted.
    ScoreChestResult GetScoreChestGifts(int worldIndex, int levelIndex, int nScore) const;

    // Editor data of the worlds and levels that chests, hats and tutorials
    // read; it comes with the saga's world list.
    struct SagaLevelData_ {
        EHatType m_eHatToUnlock = EHatType::HAT_NONE;
        ETutorialType m_eTutorialType = ETutorialType::NONE;
        std::vector<ScoreChest> m_arrScoreChests;
        float m_fScoreChestsPercent = 100.0f;
        std::vector<IngameDropRewardChest> m_arrIngameDropRewards;
    };
    std::vector<std::optional<EpicChest>> m_arrEpicChestPerWorld_;
    std::map<std::pair<int, int>, SagaLevelData_> m_levelData_;

    // Null for a world without an epic chest.
    const EpicChest* GetEpicChest(int worldIndex) const;
    EHatType GetHatToUnlock(int worldIndex, int levelIndex) const;
    ETutorialType GetLevelTutorialType(int worldIndex, int levelIndex) const;
    // Null for a level without data.
    const std::vector<IngameDropRewardChest>* GetLevelDropRewards(int worldIndex,
                                                                  int levelIndex) const;
    // Levels of the world whose first game objective is completed.
    int GetNoSagaMazesObjectiveCompletedInWorld(int worldIndex);

private:
    std::map<std::pair<int, int>, SagaMazeRMSData> m_levels;
    std::vector<int> m_arrUnlockedWorlds;
};

}  // namespace nomzo
