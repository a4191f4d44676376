/*
 * Checks the order in which SavePlayerData writes its files. A hook that runs before each file
 * commit records the target's name, and the list is compared once with no consent save installed
 * and once with one.
 */
#include "game/progression/player_data_saves.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/progression/achievements_manager.h"
#include "game/progression/leaderboard_manager.h"
#include "game/progression/mazes_manager.h"
#include "game/progression/testing/progress_test_fixture.h"

namespace nomzo {
namespace {

class PlayerDataSaves : public testing_support::ProgressTest {
protected:
    PlayerDataSaves() { ResetAll(); }
    // The installed consent save captures this fixture, so it has to be dropped before the fixture
    // is gone.
    ~PlayerDataSaves() override {
        kiln::Files::SetBeforeCommitHook(nullptr);
        ResetAll();
    }
    static void ResetAll() {
        LeaderboardManager::ResetForTests();
        MazesManager::ResetForTests();
        AchievementsManager::ResetForTests();
        LegalConsentSave() = nullptr;
    }

    // The file names in the order they are written.
    std::vector<std::string> SavedInOrder() {
        std::vector<std::string> written;
        kiln::Files::SetBeforeCommitHook([&](const kiln::Files::Path& target) {
            written.push_back(target.filename().string());
            return true;
        });
        SavePlayerData();
        // The hook refers to the local list, so it is removed before the list is returned.
        kiln::Files::SetBeforeCommitHook(nullptr);
        return written;
    }
};

TEST_F(PlayerDataSaves, EveryFileIsWrittenInTheFixedOrderWithTheLegalConsentOnceItExists) {
    // Everything is loaded first, because a manager without a record may have nothing to write:
    // PlayerProgressManager::SaveRMS skips the file until LoadRMS has run.
    PlayerProgressManager::LoadRMS();
    PlayerSettingsManager::CheckLoadRMS();
    LeaderboardManager::LoadRMS();
    MazesManager::LoadRMS();
    StartEconomy();
    AchievementsManager::LoadRMS();

    using V = std::vector<std::string>;
    EXPECT_EQ(SavedInOrder(), (V{"playerProgress.qzh", "settings.qzh", "leaderboards.qzh",
                                 "mazes.qzh", "economy.qzh", "achievements.qzh"}));

    // Stands for the consent's own save, due between the mazes and the economy.
    LegalConsentSave() = [this] { kiln::Files::WriteText(DataFile("legal.qzh"), "consent"); };
    EXPECT_EQ(SavedInOrder(), (V{"playerProgress.qzh", "settings.qzh", "leaderboards.qzh",
                                 "mazes.qzh", "legal.qzh", "economy.qzh", "achievements.qzh"}));
}

}  // namespace
}  // namespace nomzo
