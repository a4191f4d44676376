// The variations maze played by the real headless game through its
// development scene: Nomzo is steered into a portal and comes out of its
// twin, a ghost takes a vortex, the stage fruit appears on its pellet count,
// and a round paused with the fruit on the maze comes back at the next start
// with every maze object where it was and the fruit's life where it stopped.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <tuple>

#include "kiln/testing/temp_folder.h"
#include "tests/headless_game.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kFruit = 2;
constexpr int kBonusFruitPellet = 3;
constexpr int kPortal1 = 30;
constexpr int kPortal2 = 31;
constexpr int kVortex = 48;
constexpr int kDragonBreath = 60;

// id -> (kind, parent tile, life left), of the live maze objects of a dump.
using VariationObjects = std::map<int, std::tuple<int, int, float>>;

class VariationsScenario : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(nomzo::testing::WriteIntroductionsShownSave(dir_.path() / "data",
                                                                dir_.path() / "progress.json"));
    }

    nomzo::testing::HeadlessRun Run(const std::string& args) const {
        return nomzo::testing::RunHeadless("--seed 3 --scene sc_Variations --data-dir " +
                                               (dir_.path() / "data").string() + " " + args,
                                           nomzo::testing::DevSettingsEnvironment());
    }

    // Swipes (frame, dx, dy; y grows upward) and, when pauseFrame > 0, an
    // application pause there.
    fs::path Script(const std::string& name, std::initializer_list<std::array<int, 3>> swipes,
                    int pauseFrame = 0) const {
        std::ostringstream text;
        for (const auto& [frame, dx, dy] : swipes) {
            text << nomzo::testing::SwipeScript({{frame, 288, 400},
                                                 {frame + 2, 288 + dx / 2, 400 + dy / 2},
                                                 {frame + 4, 288 + dx, 400 + dy}},
                                                frame + 5);
        }
        if (pauseFrame > 0) text << pauseFrame << " pause\n" << pauseFrame + 1 << " resume\n";
        const fs::path p = dir_.path() / name;
        std::ofstream(p) << text.str();
        return p;
    }

    // From the start (23,13) facing left: down at the first corner to the
    // bottom row, then left into the portal on (29,1).
    fs::path ToThePortal(int pauseFrame = 0) const {
        return Script("portal.txt", {{300, 0, -150}, {430, -150, 0}}, pauseFrame);
    }

    static void Collect(const json& objects, VariationObjects& out, int& duplicates) {
        for (const auto& o : objects) {
            for (const auto& c : o["components"]) {
                if (!c.contains("fields") || !c["fields"].contains("m_pInteractiveObjectRMSData")) {
                    continue;
                }
                const json& r = c["fields"]["m_pInteractiveObjectRMSData"];
                // A dragon's breath is not saved: its dragon makes it again.
                if (r["m_bMarkedToDestroy"].get<bool>() || r["m_type"] == kDragonBreath) continue;
                const int id = r["m_nUniqueID"].get<int>();
                if (out.count(id)) ++duplicates;
                out[id] = {r["m_type"].get<int>(), r["m_parentMapCellId"].get<int>(),
                           r["m_fAutodestroyTimer"].get<float>()};
            }
            Collect(o["children"], out, duplicates);
        }
    }

    static VariationObjects Read(const json& dump, int& duplicates) {
        VariationObjects out;
        if (!dump.is_object()) return out;
        for (const auto& s : dump["scenes"]) Collect(s["objects"], out, duplicates);
        return out;
    }

    static int Count(const VariationObjects& objects, int kind) {
        int n = 0;
        for (const auto& [id, o] : objects) n += std::get<0>(o) == kind ? 1 : 0;
        return n;
    }

    static int Sounds(const json& dump, const char* event) {
        return nomzo::testing::StateOf(dump, "SpecificAudioManager")["soundEvents"].value(event, 0);
    }

    kiln::testing::TempFolder dir_{"nomzo-variations"};
};

TEST_F(VariationsScenario, APortalCarriesNomzoAndARoundWithFruitResumesFromItsSave) {
    const fs::path paused = dir_.path() / "paused.json";
    const auto played =
        Run("--frames 700 --input " + ToThePortal(690).string() + " --dump " + paused.string());
    ASSERT_EQ(played.status, 0) << played.output;
    ASSERT_TRUE(fs::exists(dir_.path() / "data" / "gameplay.qzh"));
    const json first = nomzo::testing::ReadJsonFile(paused);
    EXPECT_EQ(Sounds(first, "OnNomzoEnterPortal"), 1);
    EXPECT_EQ(Sounds(first, "OnNomzoExitPortal"), 1);
    int duplicates = 0;
    const VariationObjects before = Read(first, duplicates);
    EXPECT_EQ(duplicates, 0);
    EXPECT_EQ(Count(before, kPortal1), 2);
    EXPECT_EQ(Count(before, kPortal2), 2);
    EXPECT_EQ(Count(before, kVortex), 3);
    EXPECT_EQ(Count(before, kBonusFruitPellet), 2);
    // The stage fruit came with the 20th pellet and is living out its life.
    ASSERT_EQ(Count(before, kFruit), 1);
    for (const auto& [id, o] : before) {
        if (std::get<0>(o) != kFruit) continue;
        EXPECT_GT(std::get<2>(o), 0.0f);
        EXPECT_LT(std::get<2>(o), 9.5f);
    }

    const fs::path resumed = dir_.path() / "resumed.json";
    const auto again = Run("--frames 60 --dump " + resumed.string());
    ASSERT_EQ(again.status, 0) << again.output;
    const VariationObjects after = Read(nomzo::testing::ReadJsonFile(resumed), duplicates);
    EXPECT_EQ(duplicates, 0);
    // Paused on resume: the same objects, the fruit's life unchanged.
    EXPECT_EQ(after, before);
}

TEST_F(VariationsScenario, GhostsLeavingTheNestTakeTheVortexOnTheRingRoad) {
    // The vortex at (11,10) lies on the way of every ghost that leaves the
    // nest to the left; unattended play is enough.
    const fs::path dump = dir_.path() / "vortex.json";
    const auto run = Run("--frames 900 --dump " + dump.string());
    ASSERT_EQ(run.status, 0) << run.output;
    const json d = nomzo::testing::ReadJsonFile(dump);
    EXPECT_GE(Sounds(d, "OnGhostEnterVortex"), 1);
    EXPECT_GE(Sounds(d, "OnGhostExitVortex"), 1);
}

TEST_F(VariationsScenario, TheSponsorCanAndThePirateHatPickupAreInPlay) {
    // The can comes every so many pellets (20 here, so that a short walk
    // reaches it); the pirate hat's pickup lies on its tile from the start
    // and its round is played with the hat, whose parrot goes out.
    const fs::path content = nomzo::testing::CopyContent(dir_.path());
    json globals = nomzo::testing::ReadJsonFile(content / "data" / "GameplayGlobalsData.json");
    ASSERT_TRUE(globals.is_object());
    globals["m_nVoltrikCanSpawnPelletsCount"] = 20;
    ASSERT_TRUE(
        nomzo::testing::WriteJsonFile(content / "data" / "GameplayGlobalsData.json", globals));
    ASSERT_TRUE(nomzo::testing::PackContent(content));
    const fs::path input = dir_.path() / "held.txt";
    std::ofstream(input) << nomzo::testing::HeldTurnsScript(1500);
    const fs::path dump = dir_.path() / "can.json";
    const auto run = Run("--frames 1500 --content-dir " + content.string() + " --input " +
                         input.string() + " --dump " + dump.string());
    ASSERT_EQ(run.status, 0) << run.output;
    const json d = nomzo::testing::ReadJsonFile(dump);
    // The live maze objects of each kind, by their saved records.
    std::map<int, int> kinds;
    const auto count = [&kinds](const json& objects, const auto& self) -> void {
        for (const auto& o : objects) {
            for (const auto& c : o.value("components", json::array())) {
                const json records = c.value("records", json::object());
                if (records.contains("InteractiveObjectRMSData")) {
                    ++kinds[records["InteractiveObjectRMSData"].value("m_type", -1)];
                }
            }
            self(o.value("children", json::array()), self);
        }
    };
    for (const auto& scene : d.value("scenes", json::array())) {
        count(scene.value("objects", json::array()), count);
    }
    const int cans = kinds[63];        // VOLTRIK_CAN
    const int hatPickups = kinds[43];  // UNLOCK_HAT_PIRATE
    EXPECT_EQ(cans, 1);
    EXPECT_EQ(hatPickups, 1);
    EXPECT_GE(nomzo::testing::SoundEventsOf(d).value("OnPirateHatDropParrot", 0), 1);
}

}  // namespace
