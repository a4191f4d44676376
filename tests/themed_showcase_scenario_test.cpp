// Themed characters' showcase mazes played by the real headless game through
// the mazes game type, Nomzo walking a loop with held turns (or swaying along
// his corridor): each character acts within the first minute, heard by its
// sound events (Skarn digs out and leaves a gem, Nivra casts her ice blast,
// Ivora's birds carry a ghost home, Talu raises a wave, Lirel kisses a ghost
// into a frog, the ghosts near Yelvi dance, Mirru's bubble carries a ghost,
// Orlena's lamp takes one in and lets it go, a ghost reads Berrit's book, a
// leaf of Wiyana's blows a ghost home); and a wave that catches Nomzo
// carries him.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "kiln/testing/temp_folder.h"
#include "tests/headless_game.h"

namespace {

using nlohmann::json;

// Nomzo sways left and right along his start corridor, so the ghosts come to
// the corridors Wiyana follows him through.
std::string SwayScript(int untilFrame) {
    std::string text;
    for (int frame = 200, turn = 0; frame < untilFrame; frame += 120, ++turn) {
        const char* key = turn % 2 == 0 ? "left" : "right";
        text += std::to_string(frame) + " key_down " + key + "\n";
        text += std::to_string(frame + 110) + " key_up " + key + "\n";
    }
    return text;
}

struct ShowcaseCase {
    int mazeId;
    const char* name;
    int frames;
    std::string (*script)(int untilFrame);
    // Sound events that must each be heard at least once.
    std::vector<const char*> events;
};

// The test names and logs show the maze, not the parameter's bytes.
void PrintTo(const ShowcaseCase& c, std::ostream* os) {
    *os << c.name;
}

class ThemedShowcaseScenario : public ::testing::TestWithParam<ShowcaseCase> {
protected:
    kiln::testing::TempFolder dir_{"nomzo-themed-showcase"};
};

TEST_P(ThemedShowcaseScenario, TheCharacterActsWithinTheFirstMinute) {
    const ShowcaseCase& c = GetParam();
    const auto play = nomzo::testing::PlayShowcaseMaze(dir_.path(), c.mazeId, c.name, 1, c.frames,
                                                       c.script(c.frames));
    ASSERT_TRUE(play.saved);
    ASSERT_EQ(play.run.status, 0) << play.run.output;
    const json events = nomzo::testing::SoundEventsOf(play.dump);
    for (const char* event : c.events) {
        EXPECT_GE(events.value(event, 0), 1) << c.name << ": " << event;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Showcases, ThemedShowcaseScenario,
    ::testing::Values(
        ShowcaseCase{570,
                     "skarn",
                     1800,
                     nomzo::testing::HeldTurnsScript,
                     {"OnQuilloSkarnDigOut", "OnQuilloSkarnDigIn", "OnQuilloGemDrop"}},
        ShowcaseCase{590, "nivra", 1800, nomzo::testing::HeldTurnsScript, {"OnNivraBlast"}},
        ShowcaseCase{580,
                     "ivora",
                     1800,
                     nomzo::testing::HeldTurnsScript,
                     {"OnQuilloIvoraStartToSing", "OnQuilloIvoraBirds"}},
        ShowcaseCase{700, "talu", 1800, nomzo::testing::HeldTurnsScript, {"OnTaluWaveSpawn"}},
        ShowcaseCase{710, "lirel", 1800, nomzo::testing::HeldTurnsScript, {"OnLirelFrogKiss"}},
        ShowcaseCase{720, "yelvi", 1800, nomzo::testing::HeldTurnsScript, {"OnYelviEffect"}},
        // Small bubbles cannot reach the border of this maze (no tunnel, no
        // open edge), so a burst is a large bubble whose ghost's time ran out.
        ShowcaseCase{760,
                     "mirru",
                     2700,
                     nomzo::testing::HeldTurnsScript,
                     {"OnMirruSpawnBubble", "OnMirruBubbleBurst"}},
        ShowcaseCase{780,
                     "orlena",
                     1500,
                     nomzo::testing::HeldTurnsScript,
                     {"OnOrlenaLampDrop", "OnOrlenaLampEatsGhost", "OnOrlenaGhostEscapesLamp"}},
        ShowcaseCase{770,
                     "berrit",
                     1800,
                     nomzo::testing::HeldTurnsScript,
                     {"OnGenericDrop", "OnBerritBookStartReading"}},
        ShowcaseCase{830, "wiyana", 1200, SwayScript, {"OnGenericDrop", "OnWiyanaLeafTeleport"}}),
    [](const ::testing::TestParamInfo<ShowcaseCase>& p) { return p.param.name; });

// Seed 3 with Nomzo roaming: a wave catches him at about frame 830.
TEST(TaluWaveScenario, AWaveCarriesNomzoAlongItsCorridor) {
    const kiln::testing::TempFolder dir{"nomzo-themed-talu-carry"};
    const auto play = nomzo::testing::PlayShowcaseMaze(dir.path(), 700, "carry", 3, 870);
    ASSERT_TRUE(play.saved);
    ASSERT_EQ(play.run.status, 0) << play.run.output;
    const auto objects = nomzo::testing::MazeObjectRecordsInDump(play.dump);
    const json* wave = nullptr;
    for (const auto& [id, r] : objects) {
        if (r["m_type"] == 702 && r["m_nLinkedWithObjectID"] == 1) wave = &r;
    }
    ASSERT_NE(wave, nullptr) << "a wave holding Nomzo";
    // He faces the way the wave rolls, on the wave's row or column.
    const json* component = nomzo::testing::FindComponentInDump(play.dump, "Nomzo");
    ASSERT_NE(component, nullptr);
    const json& nomzo = (*component)["records"]["NomzoRMSData"];
    EXPECT_EQ(nomzo["m_crtDirection"], (*wave)["m_crtDirection"]);
    const bool horizontal = (*wave)["m_crtDirection"]["x"] != 0;
    const char* axis = horizontal ? "y" : "x";
    EXPECT_NEAR(nomzo["POSITION"][axis].get<double>(), (*wave)["POSITION"][axis].get<double>(),
                0.01);
}

}  // namespace
