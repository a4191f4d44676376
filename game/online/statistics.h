#pragma once
// Analytics of the games played. The events are written to the engine's log
// under "analytics" (the metrics service is not reached from here yet).
#include <string>

#include "kiln/data/record.h"
#include "kiln/services/enum.h"

namespace nomzo {

struct StatisticsUtilsRMSData {
    int gameMode = 0;
    int gameId = -1;
    int lastLevelId = -1;
    int startStage = 0;
    int stage = 0;
    float gameDuration = 0.0f;
    int fruitsShown = 0;
    int bonusFruitsShown = 0;
    int gamesPlayed = 0;
};
KILN_RECORD(StatisticsUtilsRMSData, gameMode, gameId, lastLevelId, startStage, stage, gameDuration,
            fruitsShown, bonusFruitsShown, gamesPlayed)

// What a game-end event reports.
struct GameEndedInfo {
    int fruitsEaten = 0;
    int bonusFruitsEaten = 0;
    int pellets = 0;
    int powerPellets = 0;
    int ghostsEaten = 0;
    int totalScore = 0;
    int lastCheckpointStage = 0;
};

class Statistics {
public:
    KILN_NESTED_ENUM(EProductType, int, NONE = 0, FREE_CHEST_COLLECTED = 1, EPIC_CHEST = 2,
                     SCORE_CHEST_COLLECTED = 4, INGAME_REWARDS_COLLECTED = 5, HAT_PAID = 6,
                     CONTINUE_PAID = 7, LEVEL_START = 10, LEVEL_END = 11,
                     AUTO_RECHARGE_ON_TIME = 13, INITIAL_WALLET = 14, HAT_UNLOCK_FREE_CHARGES = 15,
                     FROM_SURVEY = 16);

    static StatisticsUtilsRMSData pStatisticsUtilsRMSData;

    // The round passes what the record needs: the game's mode and id (for a
    // saga game its level number), its first round, the round to start and
    // whether the gameplay save holds a round in progress.
    static void SetStartStageInfos(int gameMode, int gameId, int nFirstRound, int nRoundToStart,
                                   bool bRoundInProgress);
    // eEndGameType: 0 abandon ("quit"), 1 win ("win"), 2 lose ("die").
    static void OnEventGameEnded(int eEndGameType, const GameEndedInfo& info);
    static void OnEventTutorial(int eTutorialType, bool bDisplay);
    static void SetProductType(EProductType eProductType);
    // The price of the next inventory change.
    static void SetProductPrice(int nPrice) { s_nTransactionPrice = nPrice; }
    static void OnEventInventoryAll(bool bResetProductType);
    static void OnEventTransaction(bool bIsLevelSecondary, int nIdForName, int nDeltaAmount);

    static EProductType productType() { return s_eProductType; }
    static int gameEndedEvents() { return s_nGameEndedEvents; }
    static void ResetForTests();

private:
    static inline EProductType s_eProductType = EProductType::NONE;
    static inline int s_nTransactionPrice = 0;
    static inline int s_nGameEndedEvents = 0;
};

}  // namespace nomzo
