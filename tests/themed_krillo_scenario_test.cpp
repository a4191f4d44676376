// The Krillo showcase maze (catalogue maze 540) played by the real headless
// game through the mazes game type: its two burrows hatch bugs as Nomzo eats
// pellets, bugs eat ghosts and walk on as clones, and Gorvik, charged by the
// pellets Nomzo eats, marks and shoots one; a round saved with bugs alive
// comes back and hatches bugs again at the next due count.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "kiln/testing/temp_folder.h"
#include "tests/headless_game.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kBug = 541;
constexpr int kFly = 0;        // EKrilloState
constexpr int kClone = 3;      // EKrilloState::GHOST
constexpr int kShotClone = 6;  // EKrilloState::GHOST_FRIGHTENED_GORVIK
constexpr int kGorvik = 530;

class ThemedKrilloScenario : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(nomzo::testing::WriteMazeStartSaves(Data(), 540, dir_.path()));
    }

    fs::path Data() const { return dir_.path() / "data"; }

    nomzo::testing::HeadlessRun Run(const std::string& args, int seed = 3) const {
        return nomzo::testing::RunHeadless("--seed " + std::to_string(seed) +
                                               " --scene sc_Mazes --data-dir " + Data().string() +
                                               " " + args,
                                           nomzo::testing::DevSettingsEnvironment());
    }

    fs::path Script(const std::string& name, const std::string& text) const {
        const fs::path p = dir_.path() / name;
        std::ofstream(p) << text;
        return p;
    }

    // The states of the live bugs of a dump.
    static std::multiset<int> BugStates(const json& dump) {
        std::multiset<int> out;
        for (const auto& [id, r] : nomzo::testing::MazeObjectRecordsInDump(dump)) {
            if (r["m_type"] == kBug) out.insert(r["m_eCrtAnimState"].get<int>());
        }
        return out;
    }

    static int Sounds(const json& dump, const char* event) {
        return nomzo::testing::StateOf(dump, "SpecificAudioManager")["soundEvents"].value(event, 0);
    }

    kiln::testing::TempFolder dir_{"nomzo-themed-krillo"};
};

TEST_F(ThemedKrilloScenario, BugsHatchEatGhostsAndGorvikShootsAClone) {
    const fs::path dump = dir_.path() / "clone.json";
    const auto run = Run("--frames 1100 --dump " + dump.string() + " --screenshot " +
                             (dir_.path() / "clone.png").string() + " --input " +
                             Script("roam.txt", nomzo::testing::RoamingScript(1100)).string(),
                         1);
    ASSERT_EQ(run.status, 0) << run.output;
    const json d = nomzo::testing::ReadJsonFile(dump);
    EXPECT_GE(Sounds(d, "OnKrilloSpawn"), 2) << "one bug per burrow at the first due count";
    EXPECT_GE(Sounds(d, "OnKrilloEat"), 1);
    const auto states = BugStates(d);
    EXPECT_GE(states.count(kClone), 1u);
    EXPECT_EQ(states.count(kShotClone), 1u) << "a clone frightened by her shot";
    // Her charges were spent on her shots; the last hit started her cooldown.
    EXPECT_GE(Sounds(d, "OnGorvikTarget"), 2);
    EXPECT_GE(Sounds(d, "OnGorvikFire"), 2);
    for (const auto& [id, r] : nomzo::testing::MazeObjectRecordsInDump(d)) {
        if (r["m_type"] != kGorvik) continue;
        EXPECT_GT(r["m_fGenericTimer"].get<float>(), 0.0f) << "cooling down after a hit";
    }
}

TEST_F(ThemedKrilloScenario, ARoundSavedWithBugsAliveHatchesBugsAgainAfterTheResume) {
    const fs::path saved = dir_.path() / "saved.json";
    const auto first = Run("--frames 800 --dump " + saved.string() + " --input " +
                           Script("pause.txt", "795 pause\n796 resume\n").string());
    ASSERT_EQ(first.status, 0) << first.output;
    ASSERT_TRUE(fs::exists(Data() / "gameplay.qzh"));
    const auto before = BugStates(nomzo::testing::ReadJsonFile(saved));
    ASSERT_EQ(before.size(), 2u);
    EXPECT_GE(before.count(kFly), 1u);

    // Resumed paused: Enter goes on, then Nomzo eats his way left along his
    // row up to the next due count.
    const fs::path resumed = dir_.path() / "resumed.json";
    const auto again = Run("--frames 500 --dump " + resumed.string() + " --input " +
                           Script("left.txt", "20 key_down enter\n24 key_up enter\n" +
                                                  nomzo::testing::LeftScript(40, 480))
                               .string());
    ASSERT_EQ(again.status, 0) << again.output;
    const json d = nomzo::testing::ReadJsonFile(resumed);
    EXPECT_GE(Sounds(d, "OnKrilloSpawn"), 1);
    EXPECT_GT(BugStates(d).size(), 2u);
}

}  // namespace
