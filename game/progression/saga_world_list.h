#pragma once
// The saga's worlds and levels as the editor describes them: each world has
// its collectable item, the gate's price in items of the world before it,
// default score chests, an epic chest and its row of levels. A level names
// its game (the maze bundle), its goal, its own score chests, the hat it
// unlocks and the tutorial it introduces.
//
// The document is content/data/WorldListData.json, reached through the data
// registry (GlobalDataManager::WorldListDataList); it never changes at run
// time.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/core/bundles/ab_game.h"
#include "game/progression/chests.h"
#include "game/progression/game_type.h"
#include "game/progression/tutorial_type.h"
#include "kiln/data/record.h"
#include "kiln/services/enum.h"

namespace nomzo {

KILN_ENUM(EWorldItemType, int, WORLD_ITEM_NONE = 0, WORLD_ITEM_0 = 1, WORLD_ITEM_1 = 2,
          WORLD_ITEM_2 = 3, WORLD_ITEM_3 = 4, WORLD_ITEM_4 = 5, WORLD_ITEM_5 = 6);

// Goals per level.
inline constexpr int NO_OBJECTIVES = 1;

// One level.
struct SagaMazeEntity {
    // The playable game: the GameMazeData document of that name; empty means
    // the one named like the level's game bundle.
    std::string m_pGameMazeData;
    bool m_bRandomFruitPosition = false;
    // Frightened time in seconds when 0 or more; -1 keeps the stage's.
    float m_fOverwriteBlueTime = -1.0f;
    EHatType m_eHatToUnlock = EHatType::HAT_NONE;
    ETutorialType m_eTutorialType = ETutorialType::NONE;
    // Applied to the score chests' base scores, also to the world's.
    float m_fScoreChestsPercent = 100.0f;
    // Used only when it holds exactly three chests; else the world's.
    std::vector<ScoreChest> m_arrScoreChests;
    // The level's goal (NO_OBJECTIVES entries). Each entry is a game
    // objective of the round, which reads it as its own record.
    std::vector<nlohmann::json> m_arrGameObjectives;
    std::vector<EHatType> m_arrRecommendedHats;
    std::vector<IngameDropRewardChest> m_arrIngameDropRewards;
    GameResourcesData m_pGameResourcesData;

    // The name of the game document to load.
    const std::string& GameMazeDataName() const {
        return m_pGameMazeData.empty() ? m_pGameResourcesData.game : m_pGameMazeData;
    }
};
KILN_RECORD(SagaMazeEntity, m_pGameMazeData, m_bRandomFruitPosition, m_fOverwriteBlueTime,
            m_eHatToUnlock, m_eTutorialType, m_fScoreChestsPercent, m_arrScoreChests,
            m_arrGameObjectives, m_arrRecommendedHats, m_arrIngameDropRewards, m_pGameResourcesData)

struct SagaMazesListData {
    std::vector<SagaMazeEntity> m_arrSagaMazeEntityList;
};
KILN_RECORD(SagaMazesListData, m_arrSagaMazeEntityList)

struct WorldEntity {
    EWorldItemType m_eItemType = EWorldItemType::WORLD_ITEM_NONE;
    // The item's pictures for the map, the gate and the level buttons, by
    // sprite name; the map's screens look them up.
    std::string m_pImgItemColored;
    std::string m_pImgItemForGate;
    std::string m_pImgItemForLevelBtn;
    // Items of the world before this one needed to open this world's gate.
    int m_nNoPrevWorldItemsNeededToUnlock = 0;
    // The default score chests of the world's levels.
    std::vector<ScoreChest> m_arrScoreChests = std::vector<ScoreChest>(NO_CHESTS_SCORE);
    EpicChest m_pEpicChest;
    SagaMazesListData m_arrLevels;

    int GetNumberOfLevels() const {
        return static_cast<int>(m_arrLevels.m_arrSagaMazeEntityList.size());
    }
};
KILN_RECORD(WorldEntity, m_eItemType, m_pImgItemColored, m_pImgItemForGate, m_pImgItemForLevelBtn,
            m_nNoPrevWorldItemsNeededToUnlock, m_arrScoreChests, m_pEpicChest, m_arrLevels)

struct WorldListData {
    std::vector<WorldEntity> m_arrWorldEntityList;

    // The registry's world list (its first entry), or the one set for tests;
    // null without either or when the document does not fit.
    static const WorldListData* Current();
    static void SetForTests(const WorldListData* data);

    int GetNumberOfWorlds() const { return static_cast<int>(m_arrWorldEntityList.size()); }
    // Null outside the list.
    const WorldEntity* GetWorld(int worldIndex) const;
    const SagaMazeEntity* GetLevel(int worldIndex, int levelIndex) const;
};
KILN_RECORD(WorldListData, m_arrWorldEntityList)

}  // namespace nomzo
