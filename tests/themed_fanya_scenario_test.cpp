// The Fanya and Tressa showcase mazes (catalogue mazes 610 and 630) played
// by the real headless game through the mazes game type: Fanya's targets
// mark ghosts and her arrow kills one, Tressa's skillet stuns one; Nomzo
// loses a life on the way, and after the restart no ghost is left held by
// either of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/headless_game.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct FanyaCase {
    int mazeId;
    const char* name;
    int seed;
    int frames;
    // The character's kind, and the companion whose life may hold a ghost.
    int kind;
    int holdingCompanion;
    std::vector<const char*> events;
};

// Every ghost record of a dump.
std::vector<json> GhostRecords(const json& node) {
    std::vector<json> out;
    const auto walk = [&out](const json& j, const auto& self) -> void {
        if (j.is_object()) {
            if (j.contains("records") && j["records"].contains("GhostRMSData")) {
                out.push_back(j["records"]["GhostRMSData"]);
            }
            for (const auto& [key, value] : j.items()) self(value, self);
        } else if (j.is_array()) {
            for (const auto& value : j) self(value, self);
        }
    };
    walk(node, walk);
    return out;
}

class FanyaTressaScenario : public ::testing::TestWithParam<FanyaCase> {};

TEST_P(FanyaTressaScenario, TheCharacterActsAndNoGhostStaysHeldAfterADeath) {
    const FanyaCase& c = GetParam();
    const fs::path dir = nomzo::testing::FreshTestFolder("nomzo-themed-fanya");
    const fs::path data = dir / "data";
    ASSERT_TRUE(nomzo::testing::WriteMazeStartSaves(data, c.mazeId, dir));
    const fs::path script = dir / "walk.txt";
    std::ofstream(script) << nomzo::testing::RoamingScript(c.frames);
    const fs::path dump = dir / (std::string(c.name) + ".json");
    const auto run = nomzo::testing::RunHeadless(
        "--seed " + std::to_string(c.seed) + " --scene sc_Mazes --data-dir " + data.string() +
            " --frames " + std::to_string(c.frames) + " --input " + script.string() + " --dump " +
            dump.string() + " --screenshot " + (dir / (std::string(c.name) + ".png")).string(),
        nomzo::testing::DevSettingsEnvironment());
    ASSERT_EQ(run.status, 0) << run.output;
    const json played = nomzo::testing::ReadJsonFile(dump);
    const json events = nomzo::testing::StateOf(played, "SpecificAudioManager")["soundEvents"];
    for (const char* event : c.events) EXPECT_GE(events.value(event, 0), 1) << event;
    ASSERT_GE(events.value("OnNomzoDied", 0), 1) << "the run must restart after a lost life";

    // A ghost may carry the character's id only while the character or its
    // companion still acts on it.
    int characterID = -1;
    bool acting = false;
    for (const auto& [id, record] : nomzo::testing::MazeObjectRecordsInDump(played)) {
        const int kind = record.value("m_type", -1);
        if (kind == c.kind) {
            characterID = id;
            acting = acting || record.value("m_eCrtAnimState", 0) >= 4;
        }
        acting = acting || kind == c.holdingCompanion;
    }
    ASSERT_GE(characterID, 0) << c.name;
    const std::vector<json> ghosts = GhostRecords(played);
    ASSERT_EQ(ghosts.size(), 4u);
    for (const json& ghost : ghosts) {
        if (acting) continue;
        EXPECT_NE(ghost.value("m_nAttackedBySpellID", -1), characterID)
            << "ghost " << ghost.value("m_ghostId", -1) << " left held";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Showcases, FanyaTressaScenario,
    ::testing::Values(FanyaCase{610,
                                "fanya",
                                3,
                                1200,
                                610,
                                613,
                                {"OnFanyaTrapTrigger", "OnFanyaShot", "OnGhostKilled"}},
                      FanyaCase{630, "tressa", 3, 1800, 630, -1, {"OnTressaHit"}}),
    [](const ::testing::TestParamInfo<FanyaCase>& p) { return p.param.name; });

}  // namespace
