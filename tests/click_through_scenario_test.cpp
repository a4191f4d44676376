// A new player's road through the game by mouse clicks, in each segment: the
// legal page, the title, the main menu, each mode's front screen, a round and
// back to the main menu, then the quit question. Every click names its
// button, so a road that leaves the expected screen fails at the first button
// that is not there, naming it and the frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "kiln/testing/temp_folder.h"
#include "tests/headless_game.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
namespace t = nomzo::testing;

// Clicks that cannot work yet, with why. A step named here is played by its
// key instead when it has one, and otherwise ends the road before it. Empty
// this list as the buttons are mended.
const std::set<std::string> kKnownOpenSteps = {};

struct Step {
    int frame;
    std::string name;
    std::string button;  // the object clicked, or empty for a key alone
    std::string key;     // the key that does the same, or "" when none does
};

const std::string kAbandonYes =
    "MenuCanvas/AbandonGamePopupMenu/Panel/MenuInfoPopupPanel/Buttons/Left/ButtonPopupChoice";
const std::string kTournamentsClose =
    "MenuCanvas/TournamentsErrorsPopupMenu/MenuInfoPopupPanel/Buttons/Right/ButtonPopupChoice";

// The first start's legal page and title.
const std::vector<Step> kStart = {
    {150, "legal page", "MenuCanvas/EulaPage/Card/PlayButton", ""},
    {220, "title", "MenuCanvas/TitleScreen", "enter"},
};

// The classic intro and the tournaments (offline: their error popup) from
// the main menu, each closed by its own button.
std::vector<Step> FrontScreens(int from) {
    return {{from, "classic", "MenuCanvas/MainMenu/ClassicButton", ""},
            {from + 80, "classic back", "MenuCanvas/ClassicIntroMenu/Panel/Back", ""},
            {from + 160, "tournaments", "MenuCanvas/MainMenu/TournamentsButton", ""},
            {from + 240, "tournaments close", kTournamentsClose, ""}};
}

// Outside the hats segment the title opens the mazes browser; a maze is
// played until the ghosts end it, and its results lead back.
std::vector<Step> MazesRoad() {
    std::vector<Step> road = kStart;
    road.push_back({300, "mazes back", "MenuCanvas/MazesMenu/Column/Header/Back", ""});
    for (const Step& s : FrontScreens(360)) road.push_back(s);
    const std::vector<Step> rest = {
        {680, "mazes", "MenuCanvas/MainMenu/MazesButton", ""},
        {760, "maze", "MenuCanvas/MazesMenu/Column/Scroll/Grid/MazeTile[0]/Content/Play", ""},
        // Nobody steers: the ghosts take every life.
        {4500, "results next", "MenuCanvas/MazeResultsMenu/Column/Buttons/Next/ButtonPopupChoice",
         ""},
        {4600, "mazes back", "MenuCanvas/MazesMenu/Column/Header/Back", ""},
        // No button asks to quit: on a desktop the back key does.
        {4680, "quit", "", "back"},
    };
    road.insert(road.end(), rest.begin(), rest.end());
    return road;
}

// In the hats segment the title starts saga level 1; it is left through its
// pause, and the saga map's home button leads to the main menu.
std::vector<Step> HatsRoad() {
    std::vector<Step> road = kStart;
    const std::vector<Step> round = {
        {400, "pause", "MenuCanvas/GameScreenMenu/TopRow/PauseButton", ""},
        {460, "leave", "MenuCanvas/SagaMazePauseMenu/NavBar/Exit", ""},
        {520, "leave yes", kAbandonYes, ""},
        {640, "map home", "MenuCanvas/SagaMenu/Home", ""},
        // The free chest is ready and its hint waits for its button.
        {720, "free chest", "MenuCanvas/MainMenu/FreeChest/FreeChestButton/Panel/Button", ""},
        // The back key taps through the opening and its gifts, then leaves;
        // the chest's timer hint that follows shows three times.
        {800, "free chest open", "", "back"},
        {860, "free chest gifts", "", "back"},
        {920, "free chest close", "", "back"},
        {980, "timer hint", "", "back"},
        {1040, "timer hint again", "", "back"},
        {1100, "timer hint last", "", "back"},
    };
    road.insert(road.end(), round.begin(), round.end());
    for (const Step& s : FrontScreens(1160)) road.push_back(s);
    const std::vector<Step> rest = {
        {1480, "saga", "MenuCanvas/MainMenu/SagaButton", ""},
        {1560, "map home", "MenuCanvas/SagaMenu/Home", ""},
        {1640, "quit", "", "back"},
    };
    road.insert(road.end(), rest.begin(), rest.end());
    return road;
}

class ClickThroughScenario : public ::testing::Test {
protected:
    // The road's script, up to the first known-open step that no key can
    // stand in for; `played` says how many steps it holds.
    static std::string Script(const std::vector<Step>& road, std::size_t& played) {
        std::string script;
        for (played = 0; played < road.size(); ++played) {
            const Step& s = road[played];
            const bool open = kKnownOpenSteps.count(s.name) > 0;
            if (!s.button.empty() && !open) {
                script += t::TapScript(s.frame, s.button);
            } else if (s.key == "back") {
                script += std::to_string(s.frame) + " back\n";
            } else if (!s.key.empty()) {
                script += std::to_string(s.frame) + " key_down " + s.key + "\n" +
                          std::to_string(s.frame + 2) + " key_up " + s.key + "\n";
            } else {
                break;
            }
        }
        return script;
    }

    json Play(const std::vector<Step>& road, bool hats, std::size_t& played) {
        const std::string script = Script(road, played);
        const fs::path data = dir_.path() / "data";
        fs::remove_all(data);
        if (hats) {
            EXPECT_TRUE(t::WriteHatsSegmentSettings(data, dir_.path() / "settings.json"));
        }
        const int frames = played > 0 ? road[played - 1].frame + 60 : 60;
        const t::ScenePlay play =
            t::PlayScene(dir_.path(), hats ? "hats" : "mazes", "sc_Splash", frames, script,
                         {.environment = t::DevSettingsEnvironment(), .dataFolder = "data"});
        EXPECT_EQ(play.run.status, 0) << play.run.output;
        return play.menus;
    }

    kiln::testing::TempFolder dir_{"nomzo-click-through"};
};

TEST_F(ClickThroughScenario, OutsideTheHatsSegmentARoadOfClicksReachesEveryFrontScreenAndQuit) {
    const std::vector<Step> road = MazesRoad();
    std::size_t played = 0;
    const json menus = Play(road, false, played);
    ASSERT_EQ(played, road.size()) << "the road stops before '" << road[played].name << "'";
    EXPECT_EQ(menus["screenStack"], json::array({"MENU_SCREEN_MAIN", "MENU_POPUP_QUIT_CONFIRM"}));
}

TEST_F(ClickThroughScenario, InTheHatsSegmentARoadOfClicksLeavesTheFirstRoundForTheMainMenu) {
    const std::vector<Step> road = HatsRoad();
    std::size_t played = 0;
    const json menus = Play(road, true, played);
    ASSERT_EQ(played, road.size()) << "the road stops before '" << road[played].name << "'";
    EXPECT_EQ(menus["screenStack"], json::array({"MENU_SCREEN_MAIN", "MENU_POPUP_QUIT_CONFIRM"}));
}

}  // namespace
