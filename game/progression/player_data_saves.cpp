/*
 * Runs the managers' saves one after another and keeps the slot for the consent's save.
 */
#include "game/progression/player_data_saves.h"

#include "game/progression/achievements_manager.h"
#include "game/progression/economy_manager.h"
#include "game/progression/leaderboard_manager.h"
#include "game/progression/mazes_manager.h"
#include "game/progression/player_progress_manager.h"
#include "game/progression/player_settings_manager.h"

namespace nomzo {

// The function-local static is built on first use, so the slot can be filled at any point of
// start-up.
std::function<void()>& LegalConsentSave() {
    static std::function<void()> save;
    return save;
}

void SavePlayerData() {
    PlayerProgressManager::SaveRMS();
    PlayerSettingsManager::SaveRMS();
    LeaderboardManager::SaveRMS();
    MazesManager::SaveRMS();
    if (const auto& legal = LegalConsentSave()) legal();
    // Without an economy instance this step is skipped.
    if (EconomyManager* economy = EconomyManager::Instance()) economy->SaveRMS();
    AchievementsManager::SaveRMS();
}

}  // namespace nomzo
