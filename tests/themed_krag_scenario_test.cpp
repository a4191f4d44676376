// The Krag and Morlo showcase mazes (catalogue mazes 660 and 670) played by
// the real headless game through the mazes game type: Krag lifts a manhole
// on an emptied path and its shark snaps someone up; Morlo opens a glitch
// zone that grows to its full side.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/headless_game.h"

namespace {

using nlohmann::json;

struct KragCase {
    int mazeId;
    const char* name;
    // Sound events that must each be heard at least once.
    std::vector<const char*> events;
    // A maze object of this kind whose counter reached `counter` must be in
    // the dump at the end (none: -1).
    int kind;
    int counter;
};

class KragMorloScenario : public ::testing::TestWithParam<KragCase> {};

TEST_P(KragMorloScenario, TheCharacterActsWithinTheFirstMinute) {
    const KragCase& c = GetParam();
    const auto play = nomzo::testing::PlayShowcaseMaze(
        nomzo::testing::FreshTestFolder("nomzo-themed-krag"), c.mazeId, c.name, 1, 1200);
    ASSERT_TRUE(play.saved);
    ASSERT_EQ(play.run.status, 0) << play.run.output;
    const json& played = play.dump;
    const json events = nomzo::testing::StateOf(played, "SpecificAudioManager")["soundEvents"];
    for (const char* event : c.events) EXPECT_GE(events.value(event, 0), 1) << event;
    if (c.kind < 0) return;
    bool found = false;
    for (const auto& [id, record] : nomzo::testing::MazeObjectRecordsInDump(played)) {
        found = found || (record.value("m_type", -1) == c.kind &&
                          record.value("m_nGenericCounter", -1) == c.counter);
    }
    EXPECT_TRUE(found) << "no kind " << c.kind << " with counter " << c.counter;
}

INSTANTIATE_TEST_SUITE_P(
    Showcases, KragMorloScenario,
    ::testing::Values(KragCase{660, "krag", {"OnKragManholeReveal", "OnKragSharkAttack"}, -1, 0},
                      // A zone at its full side of three tiles.
                      KragCase{670, "morlo", {"OnMorloGlitchSpawn"}, 671, 3}),
    [](const ::testing::TestParamInfo<KragCase>& p) { return p.param.name; });

}  // namespace
