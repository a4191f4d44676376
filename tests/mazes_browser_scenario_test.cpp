// The mazes browser in the real headless game: the mazes scene, set to open
// the browser once the catalogue is ready, lists the shipped mazes by
// difficulty with their crowns; a tab and a tile's play button are touched
// as a player would, the tile's maze starts, the back key pauses to the
// mazes pause screen; the back key on the browser asks whether to quit.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/headless_game.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
namespace t = nomzo::testing;

// The buttons the tests tap.
constexpr const char* kFirstTilePlay =
    "MenuCanvas/MazesMenu/Column/Scroll/Grid/MazeTile[0]/Content/Play";
// Touched from tab 1, which is open at the start, this slot leads to tab 2.
constexpr const char* kChallengingTab = "MenuCanvas/MazesMenu/Column/Tabs/SmallLeft/MazesTabSmall";
constexpr const char* kWinScreenButton = "MenuCanvas/CongratulationsWinMenu/Panel/Next";

// Walks the object tree depth first and appends a copy of each matching component's state, an
// object's own components before those of its children. A value that is not an array ends the walk
// quietly, and a matching component without a state is passed over.
void CollectStates(const json& objects, const std::string& type, std::vector<json>& out) {
    if (!objects.is_array()) return;
    for (const json& object : objects) {
        for (const json& c : object.value("components", json::array())) {
            if (c.value("type", "") == type && c.contains("state")) out.push_back(c["state"]);
        }
        if (object.contains("children")) CollectStates(object["children"], type, out);
    }
}

// Every test works on its own copy of the content, edited and then packed by Prepare, and on a
// data folder beside it. Each Run starts the game anew from frame 0, but the saves under data()
// carry over from one Run to the next until SeedCorridor clears them.
class MazesBrowserScenario : public ::testing::Test {
protected:
    void SetUp() override { Prepare(false); }
    // With `lockFirst` the first catalogue maze is sold, not shipped free;
    // with `corridor` a relaxed maze of three pellets in a row (id 900) is
    // added and played first, through the quick start.
    void Prepare(bool lockFirst, bool corridor = false) {
        // The process id and the test's name keep test programs running side by side out of each
        // other's folders. Leftovers under the same name are cleared before the content is copied
        // in.
        dir_ = fs::temp_directory_path() /
               ("nomzo_browser_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        content_ = t::CopyContent(dir_);
        json scene = t::ReadJsonFile(content_ / "scenes" / "sc_Mazes.kiln");
        for (json& object : scene["objects"]) {
            for (json& c : object["components"]) {
                // The flag is written in both cases: true stops at the browser, false lets the
                // quick start go on to the last played maze, which SeedCorridor sets to 900.
                if (c.value("type", "") == "MazesQuickStart") c["m_bOpenBrowser"] = !corridor;
            }
        }
        ASSERT_TRUE(t::WriteJsonFile(content_ / "scenes" / "sc_Mazes.kiln", scene));
        json list = t::ReadJsonFile(content_ / "data" / "MazesData.json");
        // Entry 0 is the maze with id 1, the first tile of the opening tab, so kFirstTilePlay
        // touches the very maze changed here.
        if (lockFirst) list["mazes"][0]["origin"] = 9999;
        if (corridor) {
            const std::string game = "GameMazeData_MazeFixture";
            ASSERT_TRUE(t::WriteCorridorGame(content_, "MazeFixture", 3));
            // The bundle's name has to equal the "game" resource of the catalogue entry added
            // below, hence the shared constant.
            ASSERT_TRUE(t::AddGameBundle(
                content_, game, {game, "ProgressInfo_MazeFixture", "StageMaze_MazeFixture"}));
            // Appended at the end, so the shipped entries keep their places and entry 0 is still
            // maze 1.
            list["mazes"].push_back({{"id", 900},
                                     {"name", "Fixture"},
                                     {"randomFruits", false},
                                     {"resources", {{"game", game}}},
                                     {"origin", 2},
                                     {"promotionGroupId", 0},
                                     {"difficulty", 1}});
            SeedCorridor();
        }
        ASSERT_TRUE(t::WriteJsonFile(content_ / "data" / "MazesData.json", list));
        // Packing comes last, after the scene, the catalogue and the corridor's files have been
        // written, so that the packed content agrees with them.
        ASSERT_TRUE(t::PackContent(content_));
    }
    void TearDown() override { fs::remove_all(dir_); }
    // A fresh player whose last played maze is the corridor.
    void SeedCorridor() {
        // Dropping the whole data folder forgets any earlier win. With an empty "mazes" list the
        // next win of maze 900 counts as its first again.
        fs::remove_all(data());
        ASSERT_TRUE(t::WriteSave(data() / "mazes.qzh",
                                 {{"VER", 1},
                                  {"mazes", json::array()},
                                  {"lastPlayedMazeID", 900},
                                  {"mazeRecentlyCompleted", false}},
                                 dir_ / "seed.json"));
    }

    fs::path data() const { return dir_ / "data"; }
    // Plays `frames` frames with the input script and returns the dump taken from that run. The
    // tag names the input, dump and picture files, so runs within a test use different tags. A bad
    // exit status is recorded without ending the test, because gtest's ASSERT macros cannot be
    // used in a function that returns a value.
    json Run(int frames, const std::string& script, const std::string& tag) {
        const fs::path input = dir_ / (tag + ".txt");
        std::ofstream(input) << script;
        const fs::path dump = dir_ / (tag + ".json");
        const fs::path shot = dir_ / (tag + ".png");
        const t::HeadlessRun run = t::RunHeadless(
            "--seed 1 --scene sc_Mazes --content-dir " + content_.string() + " --data-dir " +
                data().string() + " --frames " + std::to_string(frames) + " --input " +
                input.string() + " --dump " + dump.string() + " --screenshot " + shot.string(),
            t::DevSettingsEnvironment());
        EXPECT_EQ(run.status, 0) << run.output;
        // Holds the latest run's output only, for the failure messages of the checks that follow
        // it.
        output_ = run.output;
        // The picture is copied out of dir_ because TearDown deletes that folder. The copy's name
        // has no process id, so a later run with the same tag replaces it.
        if (std::getenv("NOMZO_KEEP_SHOTS") && fs::exists(shot)) {
            fs::copy_file(shot, fs::temp_directory_path() / ("browser_" + tag + ".png"),
                          fs::copy_options::overwrite_existing);
        }
        return t::ReadJsonFile(dump);
    }
    // The state of the first component of that type, at any depth.
    static json State(const json& dump, const std::string& type) {
        const json* c = t::FindComponentInDump(dump, type);
        // Gives a copy, or an empty object when the component or its state is absent, so callers
        // can use value() with a default without checking first.
        return c != nullptr && c->contains("state") ? (*c)["state"] : json::object();
    }
    static std::vector<json> Tiles(const json& dump) {
        std::vector<json> out;
        for (const json& scene : dump.value("scenes", json::array())) {
            CollectStates(scene.value("objects", json::array()), "MazeButton", out);
        }
        return out;
    }
    // A tile without a "maze" key reads as -1 and matches no real id. When no tile matches, the
    // result is a JSON null, which callers tell apart with is_object().
    static json TileOf(const json& dump, int maze) {
        for (const json& tile : Tiles(dump)) {
            if (tile.value("maze", -1) == maze) return tile;
        }
        return nullptr;
    }
    static std::string Tap(int frame, const std::string& at) { return t::TapScript(frame, at); }

    fs::path dir_;
    fs::path content_;
    std::string output_;
};

TEST_F(MazesBrowserScenario, TabsListTheShippedMazesAndATileStartsItsMaze) {
    const json shown = Run(150, "", "relaxed");
    const json browser = State(shown, "MazesMenu");
    // Ends the test early if the browser is absent or not ready: the subscripts below read a const
    // json, where the key must exist.
    ASSERT_TRUE(browser.value("prepared", false)) << output_;
    EXPECT_EQ(browser["tab"], 1);
    EXPECT_EQ(browser["listed"].size(), 12u);
    EXPECT_EQ(browser["crowns"], 0);
    EXPECT_EQ(browser["crownsMax"], 12);
    EXPECT_EQ(browser["columns"], 3);
    EXPECT_EQ(browser["rows"], 4);
    EXPECT_EQ(browser["listed"][0], 1);
    // Shipped and free: every tile reads PLAY with a locked crown and no badge.
    const json first = TileOf(shown, 1);
    ASSERT_TRUE(first.is_object());
    EXPECT_FALSE(first["locked"]);
    EXPECT_FALSE(first["badge"]);
    EXPECT_FALSE(first["crownUnlocked"]);
    EXPECT_EQ(t::StateOf(shown, "MenuManager")["currentScreen"], "MENU_SCREEN_MAZES");

    // The run above showed the browser ready by frame 150, so a tap at 160 finds it listed. The
    // remaining 40 frames let the tab change.
    const json challenging = Run(200, Tap(160, kChallengingTab), "challenging");
    const json tab = State(challenging, "MazesMenu");
    EXPECT_EQ(tab["tab"], 2) << output_;
    EXPECT_EQ(tab["listed"].size(), 12u);
    EXPECT_TRUE(tab["prepared"]);

    // The first relaxed tile's play, then the back key in the round.
    const json played = Run(400, Tap(160, kFirstTilePlay) + "330 back\n", "played");
    const json pause = State(played, "MazePauseMenu");
    EXPECT_EQ(t::StateOf(played, "MenuManager")["currentScreen"], "MENU_SCREEN_MAZES_PAUSE")
        << output_;
    EXPECT_EQ(pause["maze"], 1);
    // Stage 1 of the maze's 3, in whatever words the text table gives.
    const std::string stage = pause["stage"].get<std::string>();
    EXPECT_NE(stage.find('1'), std::string::npos) << pause;
    EXPECT_NE(stage.find('3'), std::string::npos) << pause;
}

TEST_F(MazesBrowserScenario, ALockedMazeReadsUnlockAndItsPlayOpensTheBuyScreen) {
    // SetUp has already built the plain variant. It is removed and built again under the same path
    // with the first maze locked.
    TearDown();
    Prepare(true);
    const json played = Run(260, Tap(160, kFirstTilePlay), "buy");
    const json tile = TileOf(played, 1);
    ASSERT_TRUE(tile.is_object()) << output_;
    EXPECT_TRUE(tile["locked"]);
    EXPECT_EQ(tile["label"], "UNLOCK");
    EXPECT_EQ(t::StateOf(played, "MenuManager")["currentScreen"], "MENU_SCREEN_MAZES_BUY")
        << output_;
    const json buy = State(played, "MazeBuyMenu");
    EXPECT_EQ(buy["maze"], 1);
    EXPECT_EQ(buy["line2"], "3 stages to clear");
}

TEST_F(MazesBrowserScenario, AFirstWinShowsTheResultsAndTheBrowserPlaysTheCrownsUnlock) {
    TearDown();
    Prepare(false, true);
    // One script serves all three runs, and the frame count picks the moment to look at. The run
    // of 740 frames ends before the back key at 760 and so stays on the results; those of 800 and
    // 900 end 40 and 140 frames after it, during and after the crown's unlocking.
    const std::string script = t::LeftScript(1, 600) + Tap(640, kWinScreenButton) + "760 back\n";
    const json results = Run(740, script, "results");
    EXPECT_EQ(t::StateOf(results, "MenuManager")["currentScreen"], "MENU_SCREEN_MAZES_RESULTS")
        << t::StateOf(results, "MenuManager").dump();
    const json shown = State(results, "MazeResultsMenu");
    EXPECT_EQ(shown["maze"], 900);
    EXPECT_EQ(shown["crown"], "Unlock");
    EXPECT_EQ(shown["retryLabel"], "RETRY");

    // The run before saved its win, so without a new seed this one would not be a first win and
    // the crown would have nothing to unlock.
    SeedCorridor();
    const json during = Run(800, script, "unlocking");
    EXPECT_EQ(t::StateOf(during, "MenuManager")["currentScreen"], "MENU_SCREEN_MAZES") << output_;
    const json tile = TileOf(during, 900);
    ASSERT_TRUE(tile.is_object()) << output_;
    EXPECT_TRUE(tile["crownAnimating"]) << tile.dump() << State(during, "MazesMenu").dump();
    EXPECT_TRUE(t::StateOf(during, "MenuManager")["touchBlocked"]);
    // The crown is counted already while its tile is still animating.
    EXPECT_EQ(State(during, "MazesMenu")["crowns"], 1);

    SeedCorridor();
    const json after = Run(900, script, "unlocked");
    const json done = TileOf(after, 900);
    EXPECT_FALSE(done["crownAnimating"]);
    EXPECT_TRUE(done["crownUnlocked"]);
    EXPECT_FALSE(t::StateOf(after, "MenuManager")["touchBlocked"]);
}

TEST_F(MazesBrowserScenario, TheBackKeyOnTheBrowserAsksWhetherToQuit) {
    const json asked = Run(200, "160 back\n", "quit");
    const json menus = t::StateOf(asked, "MenuManager");
    EXPECT_EQ(menus["currentScreen"], "MENU_POPUP_QUIT_CONFIRM") << output_;
    // A new run starts from the beginning, so the press at 160 is repeated to open the popup
    // before the one at 220 closes it.
    const json closed = Run(260, "160 back\n220 back\n", "stay");
    EXPECT_EQ(t::StateOf(closed, "MenuManager")["currentScreen"], "MENU_SCREEN_MAZES") << output_;
}

}  // namespace
