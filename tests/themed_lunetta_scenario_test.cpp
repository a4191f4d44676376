// Lunetta's showcase maze (catalogue maze 600) played by the real headless
// game through the mazes game type. Nomzo runs left along its start row to
// the wall, eating the twelve pellets that make Lunetta drop her shoe on a
// tile he emptied, then runs back over it. She turns into the princess, the
// clock counts below the nest (its face covered as far as the time says)
// and every ghost dances. The game is left in the dance and resumed from its
// save: the dance runs out, she turns back and the ghosts stop dancing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <numbers>
#include <string>
#include <vector>

#include "kiln/render/texture.h"
#include "tests/headless_game.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kDance = 6;
constexpr int kLunettaKind = 600;
constexpr int kClockKind = 603;

// The dance flag of every ghost in a dump.
std::vector<bool> DanceFlags(const json& dump) {
    std::vector<bool> flags;
    for (const char* type : {"GhostCorlet", "GhostDravo", "GhostKemmo", "GhostSollo"}) {
        const json* ghost = nomzo::testing::FindComponentInDump(dump, type);
        if (!ghost || !ghost->contains("records")) continue;
        flags.push_back((*ghost)["records"]["GhostRMSData"].value("m_bDancingLunetta", false));
    }
    return flags;
}

json RecordOfKind(const json& dump, int kind) {
    for (const auto& [id, record] : nomzo::testing::MazeObjectRecordsInDump(dump)) {
        if (record.value("m_type", -1) == kind) return record;
    }
    return nullptr;
}

// The share of the face its coloured halves cover at an elapsed share t of
// the princess time: each half sweeps by the normalised blend of no turn and
// a half turn, 2 atan2(r, 1 - r), so the cover is not linear in t.
double CoveredShare(double t) {
    const auto sweep = [](double r) {
        return 2.0 * std::atan2(r, 1.0 - r) * 180.0 / std::numbers::pi;
    };
    return t <= 0.5 ? sweep(2.0 * t) / 360.0 : (180.0 + sweep(2.0 * (t - 0.5))) / 360.0;
}

// The clock face in a picture: its violet (covered) and pale pixels.
struct FacePixels {
    int covered = 0;
    int pale = 0;
};
FacePixels CountFace(const kiln::Texture& shot) {
    const auto near = [](kiln::Color32 p, int r, int g, int b) {
        return std::abs(p.r - r) <= 12 && std::abs(p.g - g) <= 12 && std::abs(p.b - b) <= 12;
    };
    FacePixels out;
    for (const kiln::Color32 p : shot.GetPixels32()) {
        if (near(p, 155, 93, 229)) ++out.covered;
        if (near(p, 255, 241, 208) || near(p, 255, 227, 179)) ++out.pale;
    }
    return out;
}

class LunettaScenario : public ::testing::Test {
protected:
    fs::path dir_ = nomzo::testing::FreshTestFolder("nomzo-themed-lunetta");

    json Play(const std::string& tag, int frames, const std::string& script) {
        const fs::path input = dir_ / (tag + ".txt");
        std::ofstream(input) << script;
        const fs::path dump = dir_ / (tag + ".json");
        const auto run = nomzo::testing::RunHeadless(
            "--seed 3 --scene sc_Mazes --data-dir " + (dir_ / "data").string() + " --frames " +
                std::to_string(frames) + " --input " + input.string() + " --dump " + dump.string() +
                " --screenshot " + (dir_ / (tag + ".png")).string(),
            nomzo::testing::DevSettingsEnvironment());
        EXPECT_EQ(run.status, 0) << run.output;
        return nomzo::testing::ReadJsonFile(dump);
    }
};

TEST_F(LunettaScenario, TheShoeEatenMakesEveryGhostDanceUntilTheClockRunsOut) {
    ASSERT_TRUE(nomzo::testing::WriteMazeStartSaves(dir_ / "data", kLunettaKind, dir_));

    // Back to the right once Nomzo stands at the row's left wall.
    const json dancing = Play("dance", 1000, "640 key_down right\n650 key_up right\n");
    const json sounds = nomzo::testing::StateOf(dancing, "SpecificAudioManager")["soundEvents"];
    EXPECT_EQ(sounds.value("OnLunettaShoeSpawn", 0), 1);
    EXPECT_EQ(sounds.value("OnFruitEaten", 0), 1) << "the shoe eaten";
    EXPECT_EQ(sounds.value("OnLunettaTransformIn", 0), 1);
    EXPECT_GE(sounds.value("PlayLunettaTimeTick", 0), 1) << "the clock counts";
    EXPECT_EQ(RecordOfKind(dancing, kLunettaKind).value("m_eCrtAnimState", -1), kDance);
    EXPECT_TRUE(RecordOfKind(dancing, kClockKind).is_object());
    EXPECT_EQ(DanceFlags(dancing), std::vector<bool>(4, true));
    // The clock below the nest shows the elapsed share of the princess time
    // (10 s in the shipped tuning) as the covered part of its face.
    const json clock = RecordOfKind(dancing, kClockKind);
    const double share = 1.0 - clock.value("m_fGenericTimer", 0.0) / 10.0;
    auto shot = kiln::Texture::LoadPng(dir_ / "dance.png");
    ASSERT_TRUE(shot);
    const FacePixels face = CountFace(**shot);
    ASSERT_GT(face.covered + face.pale, 100) << "the face is drawn";
    EXPECT_NEAR(static_cast<double>(face.covered) / (face.covered + face.pale), CoveredShare(share),
                0.06)
        << "share " << share;

    // The round left in the dance comes back paused; Enter resumes it.
    const json after = Play("after", 700, "30 key_down enter\n31 key_up enter\n");
    const json later = nomzo::testing::StateOf(after, "SpecificAudioManager")["soundEvents"];
    EXPECT_EQ(later.value("OnLunettaTransformOut", 0), 1);
    EXPECT_GE(later.value("PlayLunettaTimeTickRunningOut", 0), 1);
    EXPECT_NE(RecordOfKind(after, kLunettaKind).value("m_eCrtAnimState", -1), kDance);
    EXPECT_TRUE(RecordOfKind(after, kClockKind).is_null()) << "the clock left";
    EXPECT_EQ(DanceFlags(after), std::vector<bool>(4, false));
}

}  // namespace
