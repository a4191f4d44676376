// The Glimra, Sucra and Hubbo showcase mazes (catalogue mazes 520, 550 and
// 560) played by the real headless game through the mazes game type: a
// vortex pair of Glimra's carries a traveller, Sucra runs a ghost down, and
// a round paused while Hubbo is in the air comes back from its save with him
// in the air, the same from every copy of the save, and plays on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "kiln/testing/temp_folder.h"
#include "tests/headless_game.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kHubbo = 561;
constexpr int kHubboFly = 5;  // Hubbo::EHubboState::FLY

class ThemedCharactersScenario : public ::testing::Test {
protected:
    void StartMaze(int id) {
        ASSERT_TRUE(nomzo::testing::WriteMazeStartSaves(Data(), id, dir_.path()));
    }

    fs::path Data() const { return dir_.path() / "data"; }

    nomzo::testing::HeadlessRun Run(const fs::path& data, const std::string& args,
                                    int seed = 1) const {
        return nomzo::testing::RunHeadless("--seed " + std::to_string(seed) +
                                               " --scene sc_Mazes --data-dir " + data.string() +
                                               " " + args,
                                           nomzo::testing::DevSettingsEnvironment());
    }

    fs::path Script(const std::string& name, const std::string& text) const {
        const fs::path p = dir_.path() / name;
        std::ofstream(p) << text;
        return p;
    }

    static std::map<int, json> Objects(const json& dump) {
        return nomzo::testing::MazeObjectRecordsInDump(dump);
    }

    static const json* Find(const std::map<int, json>& objects, int kind) {
        for (const auto& [id, r] : objects) {
            if (r["m_type"] == kind) return &r;
        }
        return nullptr;
    }

    static int Sounds(const json& dump, const char* event) {
        return nomzo::testing::StateOf(dump, "SpecificAudioManager")["soundEvents"].value(event, 0);
    }

    kiln::testing::TempFolder dir_{"nomzo-themed-characters"};
};

TEST_F(ThemedCharactersScenario, GlimrasVorticesCarryATraveller) {
    StartMaze(520);
    const fs::path roam = Script("roam.txt", nomzo::testing::RoamingScript(3000));
    const fs::path dump = dir_.path() / "glimra.json";
    const auto run =
        Run(Data(), "--frames 3000 --dump " + dump.string() + " --screenshot " +
                        (dir_.path() / "glimra.png").string() + " --input " + roam.string());
    ASSERT_EQ(run.status, 0) << run.output;
    const json d = nomzo::testing::ReadJsonFile(dump);
    EXPECT_GE(Sounds(d, "OnGlimraGlitchIn"), 1);
    const int ghosts = Sounds(d, "OnGhostEnterVortex");
    const int nomzo = Sounds(d, "OnNomzoEnterPortal");
    EXPECT_GE(ghosts + nomzo, 1) << "nobody travelled through a vortex";
    // Every passage that began came out again.
    EXPECT_EQ(Sounds(d, "OnGhostExitVortex"), ghosts);
    EXPECT_EQ(Sounds(d, "OnNomzoExitPortal"), nomzo);
}

TEST_F(ThemedCharactersScenario, SucraRunsAGhostDown) {
    StartMaze(550);
    const fs::path roam = Script("roam.txt", nomzo::testing::RoamingScript(1200));
    const fs::path dump = dir_.path() / "sucra.json";
    const auto run =
        Run(Data(), "--frames 1200 --dump " + dump.string() + " --screenshot " +
                        (dir_.path() / "sucra.png").string() + " --input " + roam.string());
    ASSERT_EQ(run.status, 0) << run.output;
    // Nothing else in this maze kills a ghost without eating it.
    EXPECT_GE(Sounds(nomzo::testing::ReadJsonFile(dump), "OnGhostKilled"), 1);
}

TEST_F(ThemedCharactersScenario, AGamePausedMidFlightResumesAndPlaysOn) {
    StartMaze(560);
    const fs::path paused = dir_.path() / "paused.json";
    const auto first = Run(Data(), "--frames 1150 --dump " + paused.string() + " --input " +
                                       Script("pause.txt", "1145 pause\n1146 resume\n").string());
    ASSERT_EQ(first.status, 0) << first.output;
    ASSERT_TRUE(fs::exists(Data() / "gameplay.qzh"));
    const auto before = Objects(nomzo::testing::ReadJsonFile(paused));
    const json* flying = Find(before, kHubbo);
    ASSERT_NE(flying, nullptr);
    ASSERT_EQ((*flying)["m_eCrtAnimState"], kHubboFly);
    EXPECT_EQ((*flying)["m_parentMapCellId"], -1);
    const json inAir = *flying;

    // Twice from the same save: the same objects, Hubbo in the air as saved.
    std::map<int, json> restored[2];
    for (int k = 0; k < 2; ++k) {
        const fs::path data = dir_.path() / ("copy" + std::to_string(k));
        fs::copy(Data(), data, fs::copy_options::recursive);
        const fs::path back = dir_.path() / ("back" + std::to_string(k) + ".json");
        ASSERT_EQ(Run(data, "--frames 60 --dump " + back.string()).status, 0);
        restored[k] = Objects(nomzo::testing::ReadJsonFile(back));
        const json* hubbo = Find(restored[k], kHubbo);
        ASSERT_NE(hubbo, nullptr);
        EXPECT_EQ(*hubbo, inAir);
    }
    EXPECT_EQ(restored[0], restored[1]);

    // Played on (Enter leaves the pause screen): the flight ends in a landing.
    const fs::path on = dir_.path() / "on.json";
    const auto again =
        Run(dir_.path() / "copy0",
            "--frames 400 --dump " + on.string() + " --screenshot " +
                (dir_.path() / "on.png").string() + " --input " +
                Script("enter.txt", "30 key_down enter\n31 key_up enter\n").string());
    ASSERT_EQ(again.status, 0) << again.output;
    EXPECT_GE(Sounds(nomzo::testing::ReadJsonFile(on), "OnQuilloHubboLand"), 1);
}

}  // namespace
