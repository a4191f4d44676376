// The Quizzet showcase maze (catalogue maze 680) played by the real headless
// game through the mazes game type: once no ghost is near his row or column
// he reads, every ghost out of the nest stands stunned, and the maze's
// marked signs take a colour of the reading's palette.
#include <gtest/gtest.h>

#include <cmath>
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

constexpr int kQuizzet = 680;
constexpr int kGlitchLoop = 5;        // Quizzet::EAnimState
constexpr int kStunnedByQuizzet = 2;  // EStunnedBy::QUILLO_QUIZZET

class ThemedQuizzetScenario : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(nomzo::testing::WriteMazeStartSaves(Data(), kQuizzet, dir_.path()));
    }

    fs::path Data() const { return dir_.path() / "data"; }

    fs::path Script(const std::string& name, const std::string& text) const {
        const fs::path p = dir_.path() / name;
        std::ofstream(p) << text;
        return p;
    }

    // The colours of the maze's marked decoration sprites in a dump.
    static std::vector<json> SignColours(const json& dump) {
        std::vector<json> out;
        const auto walk = [&out](const json& objects, const auto& self) -> void {
            for (const auto& o : objects) {
                if (o.value("name", "").find("quizzet_glyph") == 0) {
                    for (const auto& c : o.value("components", json::array())) {
                        if (c.value("type", "") == "SpriteRenderer")
                            out.push_back(c["fields"]["color"]);
                    }
                }
                self(o.value("children", json::array()), self);
            }
        };
        for (const auto& s : dump.value("scenes", json::array())) {
            walk(s.value("objects", json::array()), walk);
        }
        return out;
    }

    kiln::testing::TempFolder dir_{"nomzo-themed-quizzet"};
};

TEST_F(ThemedQuizzetScenario, HeReadsStunningTheGhostsAndColouringTheSigns) {
    const fs::path dump = dir_.path() / "reading.json";
    const auto run = nomzo::testing::RunHeadless(
        "--seed 3 --scene sc_Mazes --data-dir " + Data().string() + " --frames 1000 --dump " +
            dump.string() + " --screenshot " + (dir_.path() / "reading.png").string() +
            " --input " + Script("roam.txt", nomzo::testing::RoamingScript(1000)).string(),
        nomzo::testing::DevSettingsEnvironment());
    ASSERT_EQ(run.status, 0) << run.output;
    const json d = nomzo::testing::ReadJsonFile(dump);
    EXPECT_EQ(nomzo::testing::StateOf(d, "SpecificAudioManager")["soundEvents"].value(
                  "OnQuilloQuizzetStartReading", 0),
              1);
    bool reading = false;
    for (const auto& [id, r] : nomzo::testing::MazeObjectRecordsInDump(d)) {
        if (r["m_type"] == kQuizzet) reading = r["m_eCrtAnimState"] == kGlitchLoop;
    }
    EXPECT_TRUE(reading);

    int stunned = 0;
    const auto ghosts = [&stunned](const json& o, const auto& self) -> void {
        if (o.is_object()) {
            if (o.contains("GhostRMSData") && o["GhostRMSData"].value("m_bStunEffect", false) &&
                o["GhostRMSData"].value("m_eStunnedBy", 0) == kStunnedByQuizzet) {
                ++stunned;
            }
            for (const auto& [k, v] : o.items()) self(v, self);
        } else if (o.is_array()) {
            for (const auto& v : o) self(v, self);
        }
    };
    ghosts(d, ghosts);
    EXPECT_GE(stunned, 3) << "every ghost out of the nest";

    // The signs share one palette colour, not their own lavender.
    const auto colours = SignColours(d);
    ASSERT_FALSE(colours.empty());
    for (const json& c : colours) {
        EXPECT_EQ(c, colours.front());
        EXPECT_GT(std::abs(c["r"].get<double>() - 0.55), 0.01) << c.dump();
    }
}

}  // namespace
