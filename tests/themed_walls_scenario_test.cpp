// The walls showcase maze (catalogue maze 501) played by the real headless
// game through the mazes game type: Bruto walks up to the standing wall left
// of Nomzo's start and breaks it, and Nomzo, steered left, crosses its tile;
// a round paused in the middle of the break comes back from its save with the
// wall and Bruto exactly where they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "kiln/testing/temp_folder.h"
#include "tests/headless_game.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kWidth = 28;
constexpr int kWallFixed = 500;
constexpr int kBruto = 510;
constexpr int kWallDestroyed = 2;  // EWallState
constexpr int kWallBrake = 3;
// The standing wall between Nomzo's start (23,13) and Bruto's corridor.
constexpr int kWallTile = 23 * kWidth + 10;

class ThemedWallsScenario : public ::testing::Test {
protected:
    void SetUp() override {
        // The catalogue starts the last played maze.
        ASSERT_TRUE(nomzo::testing::WriteMazeStartSaves(Data(), 501, dir_.path()));
    }

    fs::path Data() const { return dir_.path() / "data"; }

    nomzo::testing::HeadlessRun Run(const std::string& args) const {
        return nomzo::testing::RunHeadless(
            "--seed 1 --scene sc_Mazes --data-dir " + Data().string() + " " + args,
            nomzo::testing::DevSettingsEnvironment());
    }

    fs::path Script(const std::string& name, const std::string& text) const {
        const fs::path p = dir_.path() / name;
        std::ofstream(p) << text;
        return p;
    }

    // The live maze-object records of a dump by unique id.
    static std::map<int, json> Objects(const json& dump) {
        std::map<int, json> out;
        const auto collect = [&out](const json& objects, const auto& self) -> void {
            for (const auto& o : objects) {
                for (const auto& c : o["components"]) {
                    if (!c.contains("fields") ||
                        !c["fields"].contains("m_pInteractiveObjectRMSData")) {
                        continue;
                    }
                    const json& r = c["fields"]["m_pInteractiveObjectRMSData"];
                    if (!r["m_bMarkedToDestroy"].get<bool>()) out[r["m_nUniqueID"].get<int>()] = r;
                }
                self(o["children"], self);
            }
        };
        if (dump.is_object()) {
            for (const auto& s : dump["scenes"]) collect(s["objects"], collect);
        }
        return out;
    }

    static const json* Find(const std::map<int, json>& objects, int kind, int tile = -1) {
        for (const auto& [id, r] : objects) {
            if (r["m_type"] == kind && (tile < 0 || r["m_parentMapCellId"] == tile)) return &r;
        }
        return nullptr;
    }

    static int NomzoCell(const json& dump) {
        const json* nomzo = nomzo::testing::FindComponentInDump(dump, "Nomzo");
        if (!nomzo || !nomzo->contains("records")) return -1;
        for (const auto& [name, record] : (*nomzo)["records"].items()) {
            if (record.contains("m_crtCellId")) return record["m_crtCellId"].get<int>();
        }
        return -1;
    }

    static int Sounds(const json& dump, const char* event) {
        return nomzo::testing::StateOf(dump, "SpecificAudioManager")["soundEvents"].value(event, 0);
    }

    kiln::testing::TempFolder dir_{"nomzo-themed-walls"};
};

TEST_F(ThemedWallsScenario, BrutoBreaksTheWallAndNomzoCrossesItsTile) {
    // Nomzo waits at the wall from the start; left is tapped again and again
    // from before the break on, so he goes as soon as the wall is down.
    std::string taps;
    for (int frame = 600; frame <= 900; frame += 20) {
        taps += nomzo::testing::LeftScript(frame, frame + 5);
    }
    const fs::path dump = dir_.path() / "crossed.json";
    const auto run = Run("--frames 960 --dump " + dump.string() + " --screenshot " +
                         (dir_.path() / "crossed.png").string() + " --input " +
                         Script("left.txt", taps).string());
    ASSERT_EQ(run.status, 0) << run.output;
    const json d = nomzo::testing::ReadJsonFile(dump);
    EXPECT_GE(Sounds(d, "OnBrutoBreak"), 1);
    EXPECT_EQ(Sounds(d, "OnNomzoStartDeathAnim"), 0);
    const auto objects = Objects(d);
    const json* wall = Find(objects, kWallFixed, kWallTile);
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ((*wall)["m_eCrtAnimState"], kWallDestroyed);
    // Nomzo came from column 11 and is now past the wall's column 10.
    const int cell = NomzoCell(d);
    EXPECT_EQ(cell / kWidth, 23);
    EXPECT_LT(cell % kWidth, 10) << "Nomzo's cell " << cell;
}

TEST_F(ThemedWallsScenario, ARoundPausedMidBreakResumesWithTheBreakWhereItWas) {
    const fs::path paused = dir_.path() / "paused.json";
    const auto first = Run("--frames 775 --dump " + paused.string() + " --input " +
                           Script("pause.txt", "770 pause\n771 resume\n").string());
    ASSERT_EQ(first.status, 0) << first.output;
    ASSERT_TRUE(fs::exists(Data() / "gameplay.qzh"));
    const auto before = Objects(nomzo::testing::ReadJsonFile(paused));
    const json* wall = Find(before, kWallFixed, kWallTile);
    const json* bruto = Find(before, kBruto);
    ASSERT_TRUE(wall && bruto);
    ASSERT_EQ((*wall)["m_eCrtAnimState"], kWallBrake);
    EXPECT_EQ((*bruto)["m_nLinkedWithObjectID"], (*wall)["m_nUniqueID"]);

    const fs::path resumed = dir_.path() / "resumed.json";
    const auto again = Run("--frames 60 --dump " + resumed.string());
    ASSERT_EQ(again.status, 0) << again.output;
    const auto after = Objects(nomzo::testing::ReadJsonFile(resumed));
    // Paused on resume: the same walls and characters, the break's progress
    // and Bruto's link to the same wall included.
    for (const int kind : {500, 505, 510, 515}) {
        for (const auto& [id, r] : before) {
            if (r["m_type"] != kind) continue;
            ASSERT_TRUE(after.count(id)) << "object " << id;
            EXPECT_EQ(after.at(id), r) << "object " << id;
        }
    }
}

}  // namespace
