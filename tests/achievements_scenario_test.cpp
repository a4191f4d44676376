// A classic game played by the real headless game, with scripted steering,
// to GAME OVER: the achievements of the stage it reached and of its score
// have moved in the saved "achievements.qzh", which holds every achievement with the shipped
// definitions; a second game in the same data folder keeps that progress.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/headless_game.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class AchievementsScenario : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("nomzo_achievements_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    int Run(const std::string& args, std::string* output) {
        const nomzo::testing::HeadlessRun run = nomzo::testing::RunHeadless(
            "--scene sc_Classic --seed 7 --data-dir " + (dir_ / "data").string() + " " + args,
            nomzo::testing::DevSettingsEnvironment());
        *output = run.output;
        return run.status;
    }

    // Progress by achievement identity, from the deciphered file.
    std::map<int, json> Achievements() {
        const json record =
            nomzo::testing::DecipheredSave(dir_ / "data" / "achievements.qzh", dir_ / "shown.txt");
        std::map<int, json> out;
        if (!record.is_object()) return out;
        version_ = record.value("VER", 0);
        for (const auto& a : record["m_arrAchievements"]) {
            out[a["m_pData"]["m_eAchievement"].get<int>()] = a;
        }
        return out;
    }

    fs::path dir_;
    int version_ = 0;
};

TEST_F(AchievementsScenario, AClassicGameToGameOverMovesTheStageAchievements) {
    const fs::path input = dir_ / "steer.txt";
    std::ofstream(input) << "200 key_down up\n210 key_up up\n"
                            "320 key_down left\n330 key_up left\n"
                            "700 key_down down\n710 key_up down\n";
    const fs::path dump = dir_ / "end.json";
    std::string out;
    ASSERT_EQ(
        Run("--dt 0.0333 --frames 2400 --input " + input.string() + " --dump " + dump.string(),
            &out),
        0)
        << out;
    const json d = nomzo::testing::ReadJsonFile(dump);
    const auto* menus = nomzo::testing::FindComponentInDump(d, "MenuManager");
    ASSERT_NE(menus, nullptr);
    ASSERT_EQ((*menus)["state"]["currentScreen"], "MENU_SCREEN_CLASSIC_RESULTS") << out;

    const auto* results = nomzo::testing::FindComponentInDump(d, "ClassicResultsMenu");
    ASSERT_NE(results, nullptr);
    const int score = (*results)["state"]["score"].get<int>();
    ASSERT_GT(score, 0);

    std::map<int, json> achievements = Achievements();
    EXPECT_EQ(version_, 2);
    ASSERT_EQ(achievements.size(), 25u);
    // The first stage started: the stage-reached achievements stand at 1,
    // with their shipped targets and not yet reported.
    for (int id : {2, 3, 4, 5, 6}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(achievements[id]["m_arrProgress"], json::array({1}));
        EXPECT_FALSE(achievements[id]["m_bSynced"].get<bool>());
        EXPECT_FALSE(achievements[id]["m_pData"]["m_arrTargets"].empty());
    }
    EXPECT_EQ(achievements[2]["m_pData"]["name"], "Super Nomzo");
    // The game's score went to the three score achievements.
    for (int id : {7, 8, 9}) {
        EXPECT_EQ(achievements[id]["m_arrProgress"], json::array({std::min(score, 150000)})) << id;
    }
    // The game was lost in stage 1: no stage was won.
    EXPECT_EQ(achievements[1]["m_arrProgress"], json::array({0}));
    // The per-game one started afresh at the game's end.
    EXPECT_EQ(achievements[20]["m_arrProgress"], json::array({0, 0, 0, 0, 0, 0, 0, 0}));

    // A second game reads the file back and keeps what the first one earned.
    ASSERT_EQ(Run("--frames 300", &out), 0) << out;
    achievements = Achievements();
    ASSERT_EQ(achievements.size(), 25u);
    EXPECT_EQ(achievements[2]["m_arrProgress"], json::array({1}));
}

}  // namespace
