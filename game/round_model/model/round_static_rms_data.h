#pragma once
// The record of the game being played: what was started, which round comes
// next, and the running state that crosses round objects (score and bonus
// factors, lives, hat, continues, drop rewards and the game's statistics).
// It lives in a static of Logics and is stored inside the gameplay save.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/menus/menu_screen_type.h"
#include "game/progression/chests.h"
#include "game/progression/item_simple.h"
#include "game/round_model/model/round_types.h"
#include "kiln/data/record.h"

namespace nomzo {

// The statistics of one game; objectives and the result screens read it.
struct GameplayStatsRMSData {
    EHatType m_eUsedHat = EHatType::HAT_NONE;
    int m_nEatenMovingFruits = 0;
    int m_nEatenFruits = 0;
    int m_nEatenBonusFruits = 0;
    int m_nScore = 0;
    int m_nEatenDravoGhosts = 0;
    int m_nEatenSolloGhosts = 0;
    int m_nEatenKemmoGhosts = 0;
    int m_nEatenCorletGhosts = 0;
    int m_nLostLives = 0;
    int m_nEatenPellets = 0;
    int m_nEatenPowerPellets = 0;

    // The sum of the four ghost counters.
    int EatenGhostsTotal() const {
        return m_nEatenDravoGhosts + m_nEatenSolloGhosts + m_nEatenKemmoGhosts +
               m_nEatenCorletGhosts;
    }
};
KILN_RECORD(GameplayStatsRMSData, m_eUsedHat, m_nEatenMovingFruits, m_nEatenFruits,
            m_nEatenBonusFruits, m_nScore, m_nEatenDravoGhosts, m_nEatenSolloGhosts,
            m_nEatenKemmoGhosts, m_nEatenCorletGhosts, m_nLostLives, m_nEatenPellets,
            m_nEatenPowerPellets)

struct RoundStaticRMSData {
    EGameType eGameType = EGameType::GAME_TYPE_NONE;
    int nWorldID = -1;
    int nGameID = 0;
    ESpeedDifficultyID eSpeedDifficultyToStart = ESpeedDifficultyID::SPEED_ORIGINAL;
    int nDifficultyUIType = 0;
    int nFirstRound = 0;
    int nRoundToStart = 0;
    bool m_bIsATimedLevel = false;
    float m_fTimedLevelTimer = 0.0f;
    bool m_bIsABonusTimeStage = false;
    float m_fBonusTimeTimer = 0.0f;
    bool bLoadRoundDataFromRMS = false;
    EMenuScreenType eMenuScreenWhereUserPressedPlay = EMenuScreenType::MENU_SCREEN_NONE;
    EMenuScreenType eMenuScreenStartToPlay = EMenuScreenType::MENU_SCREEN_NONE;
    GameplayStatsRMSData pGameplayStatsRMSData;
    int nNumberOfVoltrikPowerupsUsed = 0;
    int nNumberOfContinues = 0;
    int nNumberOfUsedRewardedAdsToContinue = 0;
    int nNumberOfFreeContinues = 0;
    int nTotalScore = 0;
    int nNomzoCrtLifesNum = 0;
    int nBonusLifeIdx = 0;
    int nBonusesScoreFactor = 100;
    int nTotalScoreWithoutBonuses = 0;
    bool bAddBonusGhostRunFactor = false;
    int nBonusGhostRun = 0;
    int nBonusGhostRunFactor = 0;
    bool bAddBonusFruitRunFactor = false;
    int nBonusFruitRun = 0;
    int nBonusFruitRunFactor = 0;
    bool bAddBonusStageRunFactor = false;
    int nBonusStageRun = 0;
    int nBonusStageRunFactor = 0;
    int nBonusExtraLife = 0;
    int nBonusExtraLifeFactor = 0;
    int m_nClassicLastCompletedStage = -1;
    int m_nClassicNumberOfReceivedSafes = 0;
    EHatType eSelectedHatType = EHatType::HAT_NONE;
    int nSelectedHatNumberOfPellets = 0;
    int nHatMagicianNbOfSpellsStacked = 0;
    bool m_bGoalJustCompleted = false;
    std::optional<ScoreChestResult> pScoreChestResult;
    std::vector<ItemSimple> arrTotalByTypeDropRewardsList;

    // The round the next round object plays; clears the timed-level and
    // bonus-time state and, in a saga game, takes the level's timer.
    void SetRoundToStart(int nNewValue);
    // Opens the pause screen of the game type, keeping the screen stack;
    // false when no screen could be asked for.
    bool SetPauseScreen() const;

    // The score as the game type counts it (tournaments count ghosts or fruits).
    std::int64_t GetScore() const;
    std::string GetScoreText() const;

    int GetBonusGhostRunScore() const;
    int GetBonusFruitRunScore() const;
    int GetBonusStageRunScore() const;
    int GetBonusExtraLifeScore() const;

    // Merges the currencies of the list into arrTotalByTypeDropRewardsList.
    void AddToTotalByTypeDropRewardsListOnResults(const std::vector<ItemSimple>* pList);
    void UpdateInventoryWithDropRewardsList() const;

    // The total with bonus factors as shown: "1.25x3400" above a factor of 100.
    std::string TotalScoreText() const;
};
KILN_RECORD(RoundStaticRMSData, eGameType, nWorldID, nGameID, eSpeedDifficultyToStart,
            nDifficultyUIType, nFirstRound, nRoundToStart, m_bIsATimedLevel, m_fTimedLevelTimer,
            m_bIsABonusTimeStage, m_fBonusTimeTimer, bLoadRoundDataFromRMS,
            eMenuScreenWhereUserPressedPlay, eMenuScreenStartToPlay, pGameplayStatsRMSData,
            nNumberOfVoltrikPowerupsUsed, nNumberOfContinues, nNumberOfUsedRewardedAdsToContinue,
            nNumberOfFreeContinues, nTotalScore, nNomzoCrtLifesNum, nBonusLifeIdx,
            nBonusesScoreFactor, nTotalScoreWithoutBonuses, bAddBonusGhostRunFactor, nBonusGhostRun,
            nBonusGhostRunFactor, bAddBonusFruitRunFactor, nBonusFruitRun, nBonusFruitRunFactor,
            bAddBonusStageRunFactor, nBonusStageRun, nBonusStageRunFactor, nBonusExtraLife,
            nBonusExtraLifeFactor, m_nClassicLastCompletedStage, m_nClassicNumberOfReceivedSafes,
            eSelectedHatType, nSelectedHatNumberOfPellets, nHatMagicianNbOfSpellsStacked,
            m_bGoalJustCompleted, pScoreChestResult, arrTotalByTypeDropRewardsList)

}  // namespace nomzo
