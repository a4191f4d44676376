// The Renzi and Selka showcase mazes (catalogue mazes 620 and 820) played by
// the real headless game through the mazes game type: Renzi drops her
// fireworks; Selka's fairies turn a ghost to stone, the stone breaks and the
// ghost walks on, and a round saved with a shot in flight resumes with that
// shot and no stone the saved game did not have.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "tests/headless_game.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kPetrified = 23;  // Ghost::EState::PETRIFIED_SELKA
constexpr int kShot = 822;
constexpr int kStone = 823;

class SelkaScenario : public ::testing::Test {
protected:
    void SetUp() override { dir_ = nomzo::testing::FreshTestFolder("nomzo-themed-selka"); }

    // A fresh data folder per game (a used one resumes its saved round).
    fs::path NewGame(int mazeId, const std::string& tag) {
        const fs::path data = dir_ / ("data_" + tag);
        EXPECT_TRUE(nomzo::testing::WriteMazeStartSaves(data, mazeId, dir_));
        return data;
    }
    fs::path Script(const std::string& name, const std::string& text) {
        const fs::path path = dir_ / name;
        std::ofstream(path) << text;
        return path;
    }
    json Play(const fs::path& data, int frames, const fs::path& script, const std::string& tag) {
        const fs::path dump = dir_ / (tag + ".json");
        const auto run = nomzo::testing::RunHeadless(
            "--seed 1 --scene sc_Mazes --data-dir " + data.string() + " --frames " +
                std::to_string(frames) + " --input " + script.string() + " --dump " +
                dump.string() + " --screenshot " + (dir_ / (tag + ".png")).string(),
            nomzo::testing::DevSettingsEnvironment());
        EXPECT_EQ(run.status, 0) << run.output;
        return nomzo::testing::ReadJsonFile(dump);
    }

    fs::path dir_;
};

json SoundEvents(const json& dump) {
    return nomzo::testing::StateOf(dump, "SpecificAudioManager")["soundEvents"];
}

// The ghosts' saved records by unique id.
std::map<int, json> Ghosts(const json& dump) {
    std::map<int, json> out;
    const auto collect = [&out](const json& objects, const auto& self) -> void {
        for (const auto& o : objects) {
            for (const auto& c : o.value("components", json::array())) {
                const json records = c.value("records", json::object());
                if (records.contains("GhostRMSData")) {
                    out[records["GhostRMSData"].value("m_nUniqueID", -1)] = records["GhostRMSData"];
                }
            }
            self(o.value("children", json::array()), self);
        }
    };
    for (const auto& s : dump.value("scenes", json::array())) {
        collect(s.value("objects", json::array()), collect);
    }
    return out;
}

std::map<int, json> ObjectsOfKind(const json& dump, int kind) {
    std::map<int, json> out;
    for (const auto& [id, r] : nomzo::testing::MazeObjectRecordsInDump(dump)) {
        if (r.value("m_type", 0) == kind) out[id] = r;
    }
    return out;
}

// The ghosts under a live stone, and whether every stone covers a stone ghost
// and every stone ghost has its stone.
std::set<int> StoneGhosts(const json& dump, bool& consistent) {
    std::set<int> under;
    for (const auto& [id, stone] : ObjectsOfKind(dump, kStone)) {
        under.insert(stone.value("m_nLinkedWithObjectID", -1));
    }
    std::set<int> petrified;
    for (const auto& [id, ghost] : Ghosts(dump)) {
        if (ghost.value("m_crtState", 0) == kPetrified) petrified.insert(id);
    }
    consistent = under == petrified;
    return under;
}

TEST_F(SelkaScenario, RenziDropsHerFireworksWithinTheFirstMinute) {
    const json dump = Play(NewGame(620, "renzi"), 900,
                           Script("walk.txt", nomzo::testing::HeldTurnsScript(3600)), "renzi");
    EXPECT_GE(SoundEvents(dump).value("OnRenziFireworks", 0), 1);
    EXPECT_FALSE(ObjectsOfKind(dump, 620).empty());
}

TEST_F(SelkaScenario, AStoneGhostBreaksFreeAndWalksOn) {
    const fs::path walk = Script("walk.txt", nomzo::testing::HeldTurnsScript(3600));
    const json stone = Play(NewGame(820, "stone"), 1200, walk, "stone");
    bool consistent = false;
    const std::set<int> under = StoneGhosts(stone, consistent);
    EXPECT_TRUE(consistent) << "every stone covers its ghost";
    ASSERT_FALSE(under.empty()) << "a ghost is stone at 20 s";
    EXPECT_GE(SoundEvents(stone).value("OnSelkaGhostPetrified", 0), 1);

    const json later = Play(NewGame(820, "later"), 1500, walk, "later");
    const json events = SoundEvents(later);
    EXPECT_GE(events.value("OnSelkaPetrifiedGhostShaking", 0), 1) << "the stone shook";
    const std::map<int, json> ghosts = Ghosts(later);
    for (int id : under) {
        ASSERT_TRUE(ghosts.count(id));
        EXPECT_NE(ghosts.at(id).value("m_crtState", 0), kPetrified) << "ghost " << id;
    }
}

TEST_F(SelkaScenario, ARoundSavedWithAShotInFlightResumesWithoutASpuriousStone) {
    const fs::path data = NewGame(820, "saved");
    const json saved =
        Play(data, 1020, Script("walk.txt", nomzo::testing::HeldTurnsScript(3600)), "saved");
    const std::map<int, json> shots = ObjectsOfKind(saved, kShot);
    ASSERT_FALSE(shots.empty()) << "a shot is in flight at 17 s";
    bool consistent = false;
    const std::set<int> stonesBefore = StoneGhosts(saved, consistent);

    // The killed round comes back paused; Enter resumes it.
    const fs::path resume = Script("resume.txt", "30 key_down enter\n31 key_up enter\n");
    const json back = Play(data, 40, resume, "resumed");
    const std::map<int, json> shotsBack = ObjectsOfKind(back, kShot);
    EXPECT_EQ(shotsBack.size(), shots.size()) << "the shot flies on";
    const std::set<int> stonesBack = StoneGhosts(back, consistent);
    EXPECT_TRUE(consistent);
    EXPECT_EQ(stonesBack, stonesBefore) << "no stone the saved game did not have";
}

}  // namespace
