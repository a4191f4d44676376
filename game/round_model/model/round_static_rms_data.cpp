/*
 * Works out what a game's record implies: whether a round runs against a clock, which pause screen
 * opens, what score is shown and what each bonus is worth. The game type steers the first three,
 * and a tournament's own type steers the score further. Dropped rewards are first totalled by
 * currency in one list, then paid from it into the inventory.
 */
#include "game/round_model/model/round_static_rms_data.h"

#include <fmt/format.h>

#include "game/menus/menu_manager.h"
#include "game/online/statistics.h"
#include "game/progression/player_progress_manager.h"
#include "game/progression/tournament_manager.h"
#include "game/round_model/data/gameplay_data_manager.h"
#include "kiln/services/log.h"

namespace nomzo {

// Clears both clocks before the lookup, so no timer is left from an earlier round. Game type,
// world and game ids must be set before the call. A saga timer of 90 makes the level timed; 0
// leaves it untimed.
void RoundStaticRMSData::SetRoundToStart(int nNewValue) {
    nRoundToStart = nNewValue;
    m_bIsATimedLevel = false;
    m_fTimedLevelTimer = 0.0f;
    m_bIsABonusTimeStage = false;
    m_fBonusTimeTimer = 0.0f;
    if (eGameType == EGameType::GAME_TYPE_SAGA) {
        m_fTimedLevelTimer =
            GameplayDataManager::GetSagaTimerForTimedLevel(nWorldID, nGameID, nNewValue);
        m_bIsATimedLevel = m_fTimedLevelTimer > 0.0f;
    }
}

bool RoundStaticRMSData::SetPauseScreen() const {
    EMenuScreenType screen = EMenuScreenType::MENU_SCREEN_NONE;
    switch (eGameType) {
        case EGameType::GAME_TYPE_CLASSIC:
            screen = EMenuScreenType::MENU_SCREEN_CLASSIC_PAUSE;
            break;
        case EGameType::GAME_TYPE_MAZES:
            screen = EMenuScreenType::MENU_SCREEN_MAZES_PAUSE;
            break;
        case EGameType::GAME_TYPE_TOURNAMENT:
            screen = EMenuScreenType::MENU_SCREEN_TOURNAMENT_PAUSE;
            break;
        case EGameType::GAME_TYPE_SAGA:
            screen = EMenuScreenType::MENU_SCREEN_SAGA_MAZE_PAUSE;
            break;
        default:
            kiln::Log::Error("SetPauseScreen: Unknown pause screen for game type = {}",
                             kiln::EnumName(eGameType));
            return false;
    }
    MenuManager* menus = MenuManager::Instance();
    if (menus == nullptr) return false;
    menus->SetNextScreen(screen, true, true, EMenuScreenType::MENU_SCREEN_NONE);
    return true;
}

// In a tournament the selected one's type picks the measure: 3 fruits and 2 bonus fruits score 5
// in a fruit tournament. With none selected, or a type not listed, the result is 0.
std::int64_t RoundStaticRMSData::GetScore() const {
    if (eGameType != EGameType::GAME_TYPE_TOURNAMENT) return nTotalScore;
    Tournament* tournament = TournamentManager::Instance().GetSelectedTournament();
    const TournamentData* data = tournament ? tournament->GetTournamentData() : nullptr;
    if (data == nullptr) return 0;
    const GameplayStatsRMSData& s = pGameplayStatsRMSData;
    switch (data->Type) {
        case ETournamentType::TOURNAMENT_TYPE__GHOSTS:
            return s.EatenGhostsTotal();
        case ETournamentType::TOURNAMENT_TYPE__FRUITS:
            return s.m_nEatenFruits + s.m_nEatenBonusFruits;
        case ETournamentType::TOURNAMENT_TYPE__SCORE:
            return nTotalScore;
        default:
            return 0;
    }
}

// The factor is in hundredths: 105 with 2000 points before bonuses reads 1.05x2000, where the
// two-digit padding keeps it from reading 1.5x2000. At 100 or less the plain total is shown.
std::string RoundStaticRMSData::TotalScoreText() const {
    if (nBonusesScoreFactor <= 100) return std::to_string(nTotalScore);
    return fmt::format("{}.{:02}x{}", nBonusesScoreFactor / 100, nBonusesScoreFactor % 100,
                       nTotalScoreWithoutBonuses);
}

std::string RoundStaticRMSData::GetScoreText() const {
    if (eGameType != EGameType::GAME_TYPE_TOURNAMENT) return TotalScoreText();
    Tournament* tournament = TournamentManager::Instance().GetSelectedTournament();
    const TournamentData* data = tournament ? tournament->GetTournamentData() : nullptr;
    // Empty text, where GetScore answers 0, so a missing tournament does not read as a score of
    // zero.
    if (data == nullptr) return {};
    switch (data->Type) {
        case ETournamentType::TOURNAMENT_TYPE__GHOSTS:
        case ETournamentType::TOURNAMENT_TYPE__FRUITS:
            return std::to_string(GetScore());
        case ETournamentType::TOURNAMENT_TYPE__SCORE:
            return TotalScoreText();
        default:
            return {};
    }
}

namespace {
// The int product could overflow where the result fits: 1000000 times 50 times 50 is 2.5 billion
// before the division. The cast drops the fraction, so 150 points at 5 percent and factor 1 give
// 7.
int BonusScore(int pointsBeforeBonuses, int percent, int factor) {
    return static_cast<int>(static_cast<float>(pointsBeforeBonuses) * static_cast<float>(percent) *
                            static_cast<float>(factor) / 100.0f);
}
}  // namespace

// Each bonus starts from the score before bonuses, so none compounds another and the order of
// calls does not matter.
int RoundStaticRMSData::GetBonusGhostRunScore() const {
    return BonusScore(nTotalScoreWithoutBonuses, nBonusGhostRun, nBonusGhostRunFactor);
}
int RoundStaticRMSData::GetBonusFruitRunScore() const {
    return BonusScore(nTotalScoreWithoutBonuses, nBonusFruitRun, nBonusFruitRunFactor);
}
int RoundStaticRMSData::GetBonusStageRunScore() const {
    return BonusScore(nTotalScoreWithoutBonuses, nBonusStageRun, nBonusStageRunFactor);
}
int RoundStaticRMSData::GetBonusExtraLifeScore() const {
    return BonusScore(nTotalScoreWithoutBonuses, nBonusExtraLife, nBonusExtraLifeFactor);
}

void RoundStaticRMSData::AddToTotalByTypeDropRewardsListOnResults(
    const std::vector<ItemSimple>* pList) {
    if (pList == nullptr) return;
    for (const ItemSimple& item : *pList) {
        if (item.type != EItemType::CURRENCY) continue;
        bool merged = false;
        for (ItemSimple& entry : arrTotalByTypeDropRewardsList) {
            if (entry.type == item.type && entry.id == item.id) {
                // Amounts of one currency add up: 10 and then 5 of the same id leave one entry of
                // 15.
                entry.amount += item.amount;
                merged = true;
                break;
            }
        }
        if (!merged) arrTotalByTypeDropRewardsList.push_back(item);
    }
}

void RoundStaticRMSData::UpdateInventoryWithDropRewardsList() const {
    if (arrTotalByTypeDropRewardsList.empty()) return;
    // Stays on until the last line, so an exit added in between would have to switch it off again.
    PlayerProgressManager::SetKeepAmountUpdate(true);
    Statistics::SetProductType(Statistics::EProductType::INGAME_REWARDS_COLLECTED);
    // The list is left as it is, so a second call pays the same rewards again.
    for (const ItemSimple& item : arrTotalByTypeDropRewardsList) {
        if (item.type != EItemType::CURRENCY) continue;
        const bool ignoreCap = item.id == static_cast<int>(ECurrencyID::STAMINA_SAGA) ||
                               item.id == static_cast<int>(ECurrencyID::STAMINA_TOURNAMENT);
        PlayerProgressManager::AddItemToPlayerInventory(item, ignoreCap);
    }
    Statistics::OnEventInventoryAll(true);
    PlayerProgressManager::SetKeepAmountUpdate(false);
}

}  // namespace nomzo
