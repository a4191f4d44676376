// The maze objects of a classic game played by the real headless game:
// pellets are eaten and leave the maze, and a round paused mid-play (which
// writes "gameplay.qzh") comes back at the next start with every maze object
// where it was, under the same id, and no object twice.
#include <gtest/gtest.h>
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

// id -> (kind, parent tile), of the live (unmarked) maze objects of a dump.
using Objects = std::map<int, std::tuple<int, int>>;

class MazeObjectsScenario : public ::testing::Test {
protected:
    nomzo::testing::HeadlessRun Run(const std::string& args) const {
        return nomzo::testing::RunHeadless("--scene sc_Classic --seed 9 --data-dir " +
                                               (dir_.path() / "data").string() + " " + args,
                                           nomzo::testing::DevSettingsEnvironment());
    }

    // Swipes round the four directions, then an application pause.
    fs::path Script(int pauseFrame) const {
        std::ostringstream text;
        const int moves[4][2] = {{0, 150}, {-150, 0}, {0, -150}, {150, 0}};
        int i = 0;
        for (int frame = 200; frame + 6 < pauseFrame; frame += 47, ++i) {
            const int dx = moves[i % 4][0];
            const int dy = moves[i % 4][1];
            text << nomzo::testing::SwipeScript({{frame, 288, 400},
                                                 {frame + 2, 288 + dx / 2, 400 + dy / 2},
                                                 {frame + 4, 288 + dx, 400 + dy}},
                                                frame + 5);
        }
        text << pauseFrame << " pause\n" << pauseFrame + 1 << " resume\n";
        const fs::path p = dir_.path() / "play.txt";
        std::ofstream(p) << text.str();
        return p;
    }

    static void Collect(const json& objects, Objects& out, int& duplicates, json& level) {
        for (const auto& o : objects) {
            for (const auto& c : o["components"]) {
                if (c["type"] == "LevelManager") level = c["records"]["LevelManagerRMSData"];
                if (!c.contains("fields") || !c["fields"].contains("m_pInteractiveObjectRMSData")) {
                    continue;
                }
                const json& r = c["fields"]["m_pInteractiveObjectRMSData"];
                if (r["m_bMarkedToDestroy"].get<bool>()) continue;
                const int id = r["m_nUniqueID"].get<int>();
                if (out.count(id)) ++duplicates;
                out[id] = {r["m_type"].get<int>(), r["m_parentMapCellId"].get<int>()};
            }
            Collect(o["children"], out, duplicates, level);
        }
    }

    Objects Read(const fs::path& p, int& duplicates, json& level) const {
        const json dump = nomzo::testing::ReadJsonFile(p);
        Objects out;
        if (!dump.is_object()) return out;
        for (const auto& s : dump["scenes"]) Collect(s["objects"], out, duplicates, level);
        return out;
    }

    static int Count(const Objects& objects, int kind) {
        int n = 0;
        for (const auto& [id, o] : objects) n += std::get<0>(o) == kind ? 1 : 0;
        return n;
    }

    kiln::testing::TempFolder dir_{"nomzo-objects"};
};

TEST_F(MazeObjectsScenario, APausedRoundResumesWithEveryMazeObjectInPlace) {
    const fs::path first = dir_.path() / "paused.json";
    const auto played =
        Run("--frames 1000 --input " + Script(950).string() + " --dump " + first.string());
    ASSERT_EQ(played.status, 0) << played.output;
    ASSERT_TRUE(fs::exists(dir_.path() / "data" / "gameplay.qzh"));
    int duplicates = 0;
    json level;
    const Objects before = Read(first, duplicates, level);
    EXPECT_EQ(duplicates, 0);
    const int eaten = level["m_crtNumOfPelletsEaten"].get<int>();
    const int total = level["m_totalNumOfPelletsToEat"].get<int>();
    ASSERT_GT(eaten, 0);
    // The pellets still in the maze are those not yet eaten (kinds 0 and 1).
    EXPECT_EQ(Count(before, 0) + Count(before, 1), total - eaten);
    EXPECT_GE(Count(before, 13), 1);  // the nest door

    const fs::path second = dir_.path() / "resumed.json";
    const auto resumed = Run("--frames 60 --dump " + second.string());
    ASSERT_EQ(resumed.status, 0) << resumed.output;
    json resumedLevel;
    const Objects after = Read(second, duplicates, resumedLevel);
    EXPECT_EQ(duplicates, 0);
    EXPECT_EQ(resumedLevel["m_crtNumOfPelletsEaten"].get<int>(), eaten);
    EXPECT_EQ(after, before);
}

}  // namespace
