// The Skarn, Nivra and Ivora showcase mazes (catalogue mazes 570, 590 and
// 580) played by the real headless game through the mazes game type: Skarn
// digs out on an emptied path and leaves a gem, Nivra casts her ice blast,
// Ivora sings and her birds carry a ghost home.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "kiln/testing/temp_folder.h"
#include "tests/headless_game.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct ShowcaseCase {
    int mazeId;
    const char* name;
    // Sound events that must each be heard at least once.
    std::vector<const char*> events;
};

class SkarnNivraScenario : public ::testing::TestWithParam<ShowcaseCase> {
protected:
    kiln::testing::TempFolder dir_{"nomzo-themed-skarn"};
};

// Nomzo walks a loop of the maze: held turns, so it eats pellets steadily.
std::string Walk() {
    static const char* const kTurns[] = {"left", "up", "right", "down"};
    std::string text;
    for (int frame = 200, turn = 0; frame < 3600; frame += 150, ++turn) {
        const char* key = kTurns[turn % 4];
        text += std::to_string(frame) + " key_down " + key + "\n";
        text += std::to_string(frame + 140) + " key_up " + key + "\n";
    }
    return text;
}

TEST_P(SkarnNivraScenario, TheCharacterActsWithinTheFirstMinute) {
    const ShowcaseCase& c = GetParam();
    const fs::path data = dir_.path() / "data";
    const json mazes = {{"VER", 1},
                        {"mazes", json::array()},
                        {"lastPlayedMazeID", c.mazeId},
                        {"mazeRecentlyCompleted", false}};
    ASSERT_TRUE(nomzo::testing::WriteSave(data / "mazes.qzh", mazes, dir_.path() / "m.json"));
    const fs::path script = dir_.path() / "walk.txt";
    std::ofstream(script) << Walk();
    // The frame a press lands on depends on how fast the round comes up, so
    // a few seeds are tried and one must show every event.
    bool seen = false;
    for (int seed = 1; seed <= 3 && !seen; ++seed) {
        const fs::path dump = dir_.path() / (std::string(c.name) + std::to_string(seed) + ".json");
        const auto run = nomzo::testing::RunHeadless(
            "--seed " + std::to_string(seed) + " --scene sc_Mazes --data-dir " + data.string() +
                " --frames 3600 --input " + script.string() + " --dump " + dump.string() +
                " --screenshot " + (dir_.path() / (std::string(c.name) + ".png")).string(),
            nomzo::testing::DevSettingsEnvironment());
        ASSERT_EQ(run.status, 0) << run.output;
        const json events = nomzo::testing::StateOf(nomzo::testing::ReadJsonFile(dump),
                                                    "SpecificAudioManager")["soundEvents"];
        seen = true;
        for (const char* event : c.events) seen = seen && events.value(event, 0) >= 1;
    }
    EXPECT_TRUE(seen) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Showcases, SkarnNivraScenario,
    ::testing::Values(
        ShowcaseCase{
            570, "skarn", {"OnQuilloSkarnDigOut", "OnQuilloSkarnDigIn", "OnQuilloGemDrop"}},
        ShowcaseCase{590, "nivra", {"OnNivraBlast"}},
        ShowcaseCase{580, "ivora", {"OnQuilloIvoraStartToSing", "OnQuilloIvoraBirds"}}),
    [](const ::testing::TestParamInfo<ShowcaseCase>& p) { return p.param.name; });

}  // namespace
