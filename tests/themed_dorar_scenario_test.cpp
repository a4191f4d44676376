// The bunny-and-cat and the mirror showcase mazes (catalogue mazes 650 and
// 690) played by the real headless game through the mazes game type: Nomzo
// eats a pancake the bunny left and the round stands still, then frightens
// the ghosts; the mirror Nomzo eats pellets on its own side of the maze.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/headless_game.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
namespace t = nomzo::testing;

// Every component record of `type` in the dump.
void EachRecord(const json& node, const std::string& type,
                const std::function<void(const json&)>& visit) {
    if (node.is_object()) {
        if (node.value("type", "") == type && node.contains("records")) visit(node["records"]);
        for (const auto& [key, value] : node.items()) EachRecord(value, type, visit);
    } else if (node.is_array()) {
        for (const json& value : node) EachRecord(value, type, visit);
    }
}

json FirstRecord(const json& dump, const std::string& type, const std::string& record) {
    json found;
    EachRecord(dump, type, [&](const json& r) {
        if (found.is_null() && r.contains(record)) found = r[record];
    });
    return found;
}

class DorarScenario : public ::testing::Test {
protected:
    // Plays the catalogue maze `mazeId` for `frames` with `script` (none
    // when empty) and returns the dump.
    json Play(int mazeId, int frames, const std::string& script) {
        const fs::path data = dir_ / "data";
        EXPECT_TRUE(t::WriteMazeStartSaves(data, mazeId, dir_));
        std::string input;
        if (!script.empty()) {
            std::ofstream(dir_ / "input.txt") << script;
            input = " --input " + (dir_ / "input.txt").string();
        }
        const fs::path dump = dir_ / "dump.json";
        const auto run =
            t::RunHeadless("--seed 1 --scene sc_Mazes --data-dir " + data.string() + " --frames " +
                               std::to_string(frames) + input + " --dump " + dump.string() +
                               " --screenshot " + (dir_ / "shot.png").string(),
                           t::DevSettingsEnvironment());
        EXPECT_EQ(run.status, 0) << run.output;
        return t::ReadJsonFile(dump);
    }

    fs::path dir_ = t::FreshTestFolder("nomzo-themed-dorar");
};

TEST_F(DorarScenario, APancakeFreezesTheRoundAndStartsFrightenedTime) {
    // Nomzo sweeps its start corridor back and forth, where the slow bunny
    // drops on the emptied tiles.
    std::string sweep;
    for (int frame = 240, i = 0; frame < 1050; frame += 240, ++i) {
        const char* key = i % 2 == 0 ? "right" : "left";
        sweep += std::to_string(frame) + " key_down " + key + "\n" + std::to_string(frame + 60) +
                 " key_up " + key + "\n";
    }
    const json dump = Play(650, 1050, sweep);
    const json events = t::StateOf(dump, "SpecificAudioManager")["soundEvents"];
    EXPECT_GE(events.value("OnGenericDrop", 0), 1) << "the bunny dropped a pancake";
    EXPECT_GE(events.value("OnFruitEaten", 0), 1) << "Nomzo ate it";
    const json level = FirstRecord(dump, "LevelManager", "LevelManagerRMSData");
    ASSERT_FALSE(level.is_null());
    EXPECT_EQ(level["m_freezeType"], 1) << "the bunny's cause is recorded";
    EXPECT_GT(level["m_blueTimeTimer"].get<float>(), 0.0f) << "frightened time runs";

    // Between the two standstills Nomzo stays at the bunny's largest scale.
    const json globals =
        t::ReadJsonFile(fs::path(NOMZO_CONTENT) / "data" / "GameplayGlobalsData.json");
    const json* nomzo = nullptr;
    for (const json& scene : dump["scenes"]) {
        if (!nomzo) nomzo = t::FindObject(scene["objects"], "Logics/Nomzo");
    }
    ASSERT_NE(nomzo, nullptr);
    EXPECT_NEAR((*nomzo)["transform"]["fields"]["scale"]["x"].get<float>(),
                globals["m_fQuilloBunnyNomzoMaxScale"].get<float>(), 1e-3f);
}

TEST_F(DorarScenario, TheMirrorStandsOppositeNomzoAndEatsPelletsOnItsSide) {
    // Without input Nomzo runs left along its start corridor in the lower
    // half; every pellet gone from the upper half is the mirror's.
    const json dump = Play(690, 600, "");
    const json nomzo = FirstRecord(dump, "Nomzo", "NomzoRMSData");
    const json mirror = FirstRecord(dump, "MirrorNomzo", "InteractiveObjectRMSData");
    ASSERT_FALSE(nomzo.is_null());
    ASSERT_FALSE(mirror.is_null());
    const float x = nomzo["POSITION"]["x"], y = nomzo["POSITION"]["y"];
    EXPECT_LT(y, 15.0f) << "Nomzo stayed in the lower half";
    EXPECT_NEAR(mirror["POSITION"]["x"].get<float>(), 28.0f - x, 1e-3f);
    EXPECT_NEAR(mirror["POSITION"]["y"].get<float>(), 31.0f - y, 1e-3f);

    int upper = 0;
    int upperLeft = 0;
    EachRecord(dump, "Pellet", [&](const json& r) {
        const json& o = r["InteractiveObjectRMSData"];
        if (o["POSITION"]["y"].get<float>() < 16.0f) return;
        ++upper;
        if (o["m_enableMe"].get<bool>() && !o["m_bMarkedToDestroy"].get<bool>()) ++upperLeft;
    });
    EXPECT_GT(upper, 0);
    EXPECT_LT(upperLeft, upper) << "the mirror ate pellets on its side";
}

}  // namespace
