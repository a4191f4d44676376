#pragma once
// What a game is made of: a GameMazeData holds a game's progressions (one
// per speed difficulty) and its stage mazes; a GameMazeEntity says which
// GameMazeData a game plays and with which overrides; a progression
// (ProgressInfoData) holds the game-wide rules and the per-stage settings
// (MazePerStageData) of its stages. Editor data the game only reads; the
// constructor values are what a new asset holds.
//
// A -666 marks a value the editor has not set. The loader refuses an asset
// whose lookups would read such a value as an index.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/progression/game_type.h"
#include "game/round_model/anim/game_sprite_data.h"
#include "game/round_model/data/data_link.h"
#include "game/round_model/maze/stage_maze_data.h"
#include "kiln/data/asset.h"
#include "kiln/data/record.h"
#include "kiln/render/sprite.h"
#include "kiln/services/enum.h"

namespace nomzo {

// Defined by the maze objects.
enum class EFruitIDs : int;

KILN_ENUM(ETilsetMode, int, TILESET_MODE_CLASSIC = 0, TILESET_MODE_SMOOTH = 1);
KILN_ENUM(EProgressInfoType, int, PROGRESS_TYPE_TOURNAMENT = 0, PROGRESS_TYPE_MAZE = 1);
KILN_ENUM(EProgressCoffeeBreakTYPE, int, NONE = 0, COFFEEBREAK_1 = 1, COFFEEBREAK_2 = 2,
          COFFEEBREAK_3 = 3);

struct FruitData {
    std::string m_szName = "UNKNOWN_FRUIT";
    std::int32_t m_nScore = -666;
    std::int32_t m_nTimer = -666;  // ms
};
KILN_RECORD(FruitData, m_szName, m_nScore, m_nTimer)

struct PelletData {
    std::int32_t m_nScore = 10;
    // Nomzo is held for the movement-delay unit x (this + 1) after eating.
    std::int32_t m_nMovementDelay = 1;
};
KILN_RECORD(PelletData, m_nScore, m_nMovementDelay)

struct MazePerStageData {
    static constexpr std::int32_t FIRE_ON_TIMER = 4000;
    static constexpr std::int32_t FIRE_OFF_TIMER = 4000;
    static constexpr std::int32_t DRAGON_BREATH_ON_TIMER = 2000;
    static constexpr std::int32_t DRAGON_BREATH_OFF_TIMER = 3000;

    std::string m_szInfoName = "0: nomzo.mazexml";
    // The m_szName of the stage's maze among the game's stage mazes.
    std::string m_szStageMazeName = "nomzo.mazexml";
    float m_fTimerForTimedLevel = 0.0f;  // seconds
    std::int32_t m_nFireOnTime = FIRE_ON_TIMER;
    std::int32_t m_nFireOffTime = FIRE_OFF_TIMER;
    std::int32_t m_nDragonBreathOnTime = DRAGON_BREATH_ON_TIMER;
    std::int32_t m_nDragonBreathOffTime = DRAGON_BREATH_OFF_TIMER;
    // The stage's frightened time in ms when above 0.
    std::int32_t m_nOverwriteBlueTime = -1;
    // Values of the global nest-exit counter at which the ghosts leave, in
    // the global exit order.
    std::vector<std::int32_t> m_arrGhostsNestExitGlobalValues;
    std::int32_t m_nRemainingPelletsFirstDiffFlag = -666;
    std::int32_t m_nRemainingPelletsSecondDiffFlag = -666;
    // Index of the stage's difficulty-by-stage entry; must be set.
    std::int32_t m_nDifficultyFromStage0To20 = -666;
    bool m_bRestMode = true;
    std::int32_t m_nBonusTimeValue = 0;  // ms
    std::int32_t m_nBonusTimeBonusPerSecond = 0;
    EProgressCoffeeBreakTYPE m_eCoffeeBreakType = EProgressCoffeeBreakTYPE::NONE;
    std::vector<std::int32_t> m_arrBonusLifeMinScore;
    std::optional<FruitData> m_pFruitData = FruitData{};
    std::vector<std::int32_t> m_arrFruitShowAfterXEatenPellets;
    std::optional<FruitData> m_pMovingFruitData;
    std::vector<std::int32_t> m_arrMovingFruitShowAfterXEatenPellets;
    std::optional<FruitData> m_pGoldenfishData;
    std::vector<std::int32_t> m_arrGoldenfishShowAfterXEatenPellets;
    std::optional<FruitData> m_pMovingBadFruitData;
    std::vector<std::int32_t> m_arrMovingBadFruitShowAfterXEatenPellets;
    // For a special stage: the stage number it replaces, from 1; -1 is none.
    std::int32_t m_nSpecialMazeStageNumber = -1;
};
KILN_RECORD(MazePerStageData, m_szInfoName, m_szStageMazeName, m_fTimerForTimedLevel, m_nFireOnTime,
            m_nFireOffTime, m_nDragonBreathOnTime, m_nDragonBreathOffTime, m_nOverwriteBlueTime,
            m_arrGhostsNestExitGlobalValues, m_nRemainingPelletsFirstDiffFlag,
            m_nRemainingPelletsSecondDiffFlag, m_nDifficultyFromStage0To20, m_bRestMode,
            m_nBonusTimeValue, m_nBonusTimeBonusPerSecond, m_eCoffeeBreakType,
            m_arrBonusLifeMinScore, m_pFruitData, m_arrFruitShowAfterXEatenPellets,
            m_pMovingFruitData, m_arrMovingFruitShowAfterXEatenPellets, m_pGoldenfishData,
            m_arrGoldenfishShowAfterXEatenPellets, m_pMovingBadFruitData,
            m_arrMovingBadFruitShowAfterXEatenPellets, m_nSpecialMazeStageNumber)

struct ProgressInfoData {
    std::string m_szName;
    std::string m_szTriggerName;
    std::int32_t m_nStartNumberOfLives = 3;
    std::int32_t m_nBonusLifeMinScore = 0;
    bool m_bAddExtraLifeOnEveryMultiple = true;
    ESpeedDifficultyID m_eSpeedDifficulty = ESpeedDifficultyID::SPEED_ORIGINAL;
    ETilsetMode m_eGlobalTilsetMode = ETilsetMode::TILESET_MODE_CLASSIC;
    PelletData m_pPelletSmallData;
    PelletData m_pPelletPowerData;
    PelletData m_pPelletFatData;
    PelletData m_pPelletFastData;
    // Points for the first, second, ... ghost of an eating chain; beyond the
    // list the last entry repeats.
    std::vector<std::int32_t> m_arrGhostEatenScore;
    std::int32_t m_nBonusGhostRun = 1;
    std::int32_t m_nBonusFruitRun = 5;
    std::int32_t m_nBonusStageRun = 15;
    std::int32_t m_nBonusExtraLife = 25;
    std::vector<FruitData> m_arrGlobalFruitArrayRandom;
    std::int32_t m_nVersion = 0;
    EProgressInfoType m_eProgressInfoType = EProgressInfoType::PROGRESS_TYPE_TOURNAMENT;
    std::string m_szMD5 = "DEFAULT_MD5";
    std::int32_t m_nNumberOfStages = 256;
    std::int32_t m_nMazePerStageLoopFromID = 0;
    std::vector<MazePerStageData> m_arrMazePerStage;
    std::vector<MazePerStageData> m_arrSpecialStagesMazes;
    EInteractiveObjectType m_eVariation = static_cast<EInteractiveObjectType>(-1);
};
KILN_RECORD(ProgressInfoData, m_szName, m_szTriggerName, m_nStartNumberOfLives,
            m_nBonusLifeMinScore, m_bAddExtraLifeOnEveryMultiple, m_eSpeedDifficulty,
            m_eGlobalTilsetMode, m_pPelletSmallData, m_pPelletPowerData, m_pPelletFatData,
            m_pPelletFastData, m_arrGhostEatenScore, m_nBonusGhostRun, m_nBonusFruitRun,
            m_nBonusStageRun, m_nBonusExtraLife, m_arrGlobalFruitArrayRandom, m_nVersion,
            m_eProgressInfoType, m_szMD5, m_nNumberOfStages, m_nMazePerStageLoopFromID,
            m_arrMazePerStage, m_arrSpecialStagesMazes, m_eVariation)

struct GameProgressInfoData {
    std::string Name;
    DataLink<ProgressInfoData> m_pProgressInfoData;
    ESpeedDifficultyID m_eSpeedDifficulty = ESpeedDifficultyID::SPEED_ORIGINAL;
};
KILN_RECORD(GameProgressInfoData, Name, m_pProgressInfoData, m_eSpeedDifficulty)

struct GameStageMazeData {
    std::string Name;  // editor label
    // Stages refer to the maze by its own m_szName, not by this entry's Name.
    DataLink<StageMazeData> m_pStageMazeData;
};
KILN_RECORD(GameStageMazeData, Name, m_pStageMazeData)

struct GameMazeData {
    std::string m_szName;
    kiln::AssetRef<kiln::Sprite> m_preview;
    std::vector<GameProgressInfoData> m_arrGameProgressInfoDatas;
    std::vector<GameStageMazeData> m_arrGameStageMazes;
};
KILN_RECORD(GameMazeData, m_szName, m_preview, m_arrGameProgressInfoDatas, m_arrGameStageMazes)

// One playable game.
struct GameMazeEntity {
    // Frightened time when 0 or more and the stage sets none; -1 is none.
    float m_fOverwriteBlueTime = 3.0f;
    bool m_bRandomFruitPosition = true;
    std::shared_ptr<const GameMazeData> m_pGameMazeData;

    virtual ~GameMazeEntity() = default;
};

struct FruitNameAndSpritePerTypedata {
    std::string name = "ERROR: REFRESH FOR UPDATE!";
    std::string m_szNameFromEditor = "ERROR: REFRESH FOR UPDATE!";
    EFruitIDs m_eFruitID = static_cast<EFruitIDs>(-1);
    kiln::AssetRef<kiln::Sprite> m_pSprite;
};
KILN_RECORD(FruitNameAndSpritePerTypedata, name, m_szNameFromEditor, m_eFruitID, m_pSprite)

// One fruit set (a look asset, from a content bundle).
struct FruitsData {
    EFruitIDs DefaultFruitID = static_cast<EFruitIDs>(-1);
    kiln::AssetRef<kiln::Sprite> DefaultSprite;
    std::vector<FruitNameAndSpritePerTypedata> m_arrFruitsDataPerTypeList;
};
KILN_RECORD(FruitsData, DefaultFruitID, DefaultSprite, m_arrFruitsDataPerTypeList)

// One pellet set (a look asset, from a content bundle).
struct PelletsData {
    kiln::AssetRef<kiln::Sprite> pellet;
    kiln::AssetRef<kiln::Sprite> pelletFast;
    kiln::AssetRef<kiln::Sprite> pelletFat;
    kiln::AssetRef<kiln::Sprite> pelletPower;
};
KILN_RECORD(PelletsData, pellet, pelletFast, pelletFat, pelletPower)

struct Globals {
    static constexpr std::int32_t NO_OBJECTIVES = 1;
    static constexpr std::int32_t NO_CHESTS_SCORE = 3;
};

}  // namespace nomzo
