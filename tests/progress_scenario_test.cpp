// The player's files across restarts of the real headless game: a first start
// writes the progress, economy and settings files with a new player's wallet,
// a second start keeps them (the first-start grants are not given again),
// and settings the player chose (graphics quality, music off) survive.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/headless_game.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class ProgressScenario : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("nomzo_progress_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data");
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path Data(const std::string& file) const { return dir_ / "data" / file; }

    int Run(int frames) {
        const auto run = nomzo::testing::RunHeadless("--scene sc_Classic --seed 3 --frames " +
                                                         std::to_string(frames) + " --data-dir " +
                                                         (dir_ / "data").string(),
                                                     nomzo::testing::DevSettingsEnvironment());
        return run.status;
    }

    bool Inspect(const std::string& args, const fs::path& out) {
        const std::string cmd = nomzo::testing::DevSettingsEnvironment() + " " +
                                std::string(NOMZO_SAVEINSPECT) + " --content-dir " + NOMZO_CONTENT +
                                " " + args + " > " + out.string() + " 2>/dev/null";
        return std::system(cmd.c_str()) == 0;
    }

    // A save's record, deciphered; null when there is none.
    json Saved(const std::string& file) {
        const fs::path out = dir_ / "shown.txt";
        if (!fs::exists(Data(file)) || !Inspect("show " + Data(file).string(), out)) return nullptr;
        const std::string text = nomzo::testing::ReadFileText(out);
        const std::size_t open = text.find('{'), close = text.rfind('}');
        if (open == std::string::npos || close == std::string::npos) return nullptr;
        return json::parse(text.substr(open, close - open + 1), nullptr, false);
    }

    static std::map<int, int> Wallet(const json& progress) {
        std::map<int, int> wallet;
        for (const auto& c : progress["m_pPlayerInfoRMSData"]["currencies"]) {
            wallet[c["id"].get<int>()] = c["amount"].get<int>();
        }
        return wallet;
    }

    fs::path dir_;
};

TEST_F(ProgressScenario, AFirstStartWritesTheFilesAndALaterStartKeepsThem) {
    ASSERT_EQ(Run(90), 0);
    const json progress = Saved("playerProgress.qzh");
    const json economy = Saved("economy.qzh");
    ASSERT_TRUE(progress.is_object());
    ASSERT_TRUE(economy.is_object());
    EXPECT_EQ(progress["VER"], 3);
    EXPECT_EQ(economy["VER"], 1);
    EXPECT_EQ(economy["m_arrCurrencySettings"].size(), 10u);
    EXPECT_TRUE(progress["m_bLoadedInitialWalletFromLocal"].get<bool>());

    // The staminas and quarters regenerate to full at once, so paid starts
    // work offline; the pirate hat comes unlocked with its first fuel.
    const std::map<int, int> wallet = Wallet(progress);
    ASSERT_EQ(wallet.size(), 10u);
    EXPECT_EQ(wallet.at(1), 5);
    EXPECT_EQ(wallet.at(2), 3);
    EXPECT_EQ(wallet.at(3), 30);
    EXPECT_EQ(wallet.at(7), 5);
    EXPECT_EQ(wallet.at(8), 0);
    ASSERT_EQ(progress["m_arrHatsInventory"].size(), 4u);
    EXPECT_EQ(progress["m_arrHatsInventory"][0]["m_nHatLevelUnlocked"], 0);
    EXPECT_EQ(progress["m_arrHatsInventory"][1]["m_nHatLevelUnlocked"], -1);

    ASSERT_EQ(Run(30), 0);
    EXPECT_EQ(Wallet(Saved("playerProgress.qzh")), wallet);
}

TEST_F(ProgressScenario, ThePlayersSettingsSurviveARestart) {
    ASSERT_EQ(Run(30), 0);
    json settings = Saved("settings.qzh");
    ASSERT_TRUE(settings.is_object());
    EXPECT_EQ(settings["VER"], 1);
    EXPECT_EQ(settings["m_iSwipeSensitivity"], 1);
    // The player picks a lower quality and silences the music.
    settings["m_eQuality"] = 6;
    settings["m_bBackgroundMusicIsOff"] = true;
    const fs::path chosen = dir_ / "chosen.json";
    std::ofstream(chosen) << settings.dump();
    ASSERT_TRUE(Inspect("write " + Data("settings.qzh").string() + " --from " + chosen.string(),
                        dir_ / "written.txt"));

    ASSERT_EQ(Run(30), 0);
    const json after = Saved("settings.qzh");
    ASSERT_TRUE(after.is_object());
    EXPECT_EQ(after["m_eQuality"], 6);
    EXPECT_EQ(after["m_bBackgroundMusicIsOff"], true);
}

}  // namespace
