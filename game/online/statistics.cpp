#include "game/online/statistics.h"

#include "kiln/services/log.h"

namespace nomzo {

StatisticsUtilsRMSData Statistics::pStatisticsUtilsRMSData;

void Statistics::SetStartStageInfos(int gameMode, int gameId, int nFirstRound, int nRoundToStart,
                                    bool bRoundInProgress) {
    StatisticsUtilsRMSData& s = pStatisticsUtilsRMSData;
    s.gameMode = gameMode;
    s.gameId = gameId;
    s.startStage = nFirstRound + 1;
    s.stage = nRoundToStart + 1;
    if (!bRoundInProgress && s.stage == s.startStage) {
        s.gameDuration = 0.0f;
        s.fruitsShown = 0;
        s.bonusFruitsShown = 0;
        s.gamesPlayed += 1;
        kiln::Log::Info("analytics: game start mode={} game={} stage={}", gameMode, gameId,
                        s.stage);
    }
}

void Statistics::OnEventGameEnded(int eEndGameType, const GameEndedInfo& info) {
    const char* end = eEndGameType == 0 ? "quit" : eEndGameType == 2 ? "die" : "win";
    ++s_nGameEndedEvents;
    const StatisticsUtilsRMSData& s = pStatisticsUtilsRMSData;
    kiln::Log::Info(
        "analytics: game end mode={} game={} end={} fruits={}/{} bonus={}/{} pellets={} "
        "power={} ghosts={} score={} checkpoint={} start={} stage={} duration={}",
        s.gameMode, s.gameId, end, info.fruitsEaten, s.fruitsShown, info.bonusFruitsEaten,
        s.bonusFruitsShown, info.pellets, info.powerPellets, info.ghostsEaten, info.totalScore,
        info.lastCheckpointStage, s.startStage, s.stage, static_cast<int>(s.gameDuration));
}

void Statistics::OnEventTutorial(int eTutorialType, bool bDisplay) {
    kiln::Log::Info("analytics: tutorial {} {}", eTutorialType, bDisplay ? "shown" : "done");
}

void Statistics::SetProductType(EProductType eProductType) {
    s_eProductType = eProductType;
    s_nTransactionPrice = 0;
}

void Statistics::OnEventInventoryAll(bool bResetProductType) {
    if (bResetProductType) {
        s_eProductType = EProductType::NONE;
        s_nTransactionPrice = 0;
    }
}

void Statistics::OnEventTransaction(bool /*bIsLevelSecondary*/, int /*nIdForName*/,
                                    int /*nDeltaAmount*/) {}

void Statistics::ResetForTests() {
    pStatisticsUtilsRMSData = {};
    s_eProductType = EProductType::NONE;
    s_nTransactionPrice = 0;
    s_nGameEndedEvents = 0;
}

}  // namespace nomzo
