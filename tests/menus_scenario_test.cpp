// The menu framework in its fixture scene (sc_MenuFixture), played headless
// at the default 576 x 1024 window: the title opens the main menu fresh, its
// buttons push the settings screen and open a notice over it, Escape and the
// screens' back buttons go back, a step to a screen without a template is
// dropped, back on the only screen lands on the mazes browser, and the
// loading overlay blocks touch and the back key while it shows. Each
// checkpoint is read from the menu manager's dump and from the picture: the
// fixture screens have background colours of their own, which the notice's
// backdrop and the overlay dim.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "kiln/render/texture.h"
#include "kiln/testing/temp_folder.h"
#include "tests/headless_game.h"

namespace {

using nomzo::testing::TapScript;

// The fixture screens' buttons, in rows from the top.
const std::string kTitleStart = "MenuCanvas/Title/Button0";
const std::string kMainSettings = "MenuCanvas/MenuFixtureMain/Button0";
const std::string kMainLoading = "MenuCanvas/MenuFixtureMain/Button2";
const std::string kMainMissing = "MenuCanvas/MenuFixtureMain/Button3";
const std::string kSettingsNotice = "MenuCanvas/MenuFixtureSettings/Button0";
const std::string kSettingsBack = "MenuCanvas/MenuFixtureSettings/Button4";

// Background colours of the fixture screens (from their templates).
struct Rgb {
    int r, g, b;
};
constexpr Rgb kMainBg{15, 20, 46};
constexpr Rgb kSettingsBg{13, 36, 28};
constexpr Rgb kMazesBg{33, 15, 43};

// The navigation the tests share: title, main, settings, notice, Escape,
// settings' back button, the missing screen, and Escape on the last screen.
const std::string kNavigation = TapScript(10, kTitleStart) +      // title: start
                                TapScript(40, kMainSettings) +    // main: settings, pushed
                                TapScript(70, kSettingsNotice) +  // settings: notice, over
                                "100 back\n" +                    // Escape closes the notice
                                TapScript(130, kSettingsBack) +   // settings: back button
                                TapScript(160, kMainMissing) +    // main: a screen not built yet
                                "190 back\n";                     // Escape on the only screen

class MenusScenario : public ::testing::Test {
protected:
    // The fixture's stand-in for the mazes browser predates MazesMenu, and
    // the missions screen is not built yet: the framework says so.
    const nomzo::testing::ExpectErrors expected_{
        {"MenuFixtureMazes.json: MenuScreen cannot serve MENU_SCREEN_MAZES",
         "no screen serves MENU_SCREEN_MISSIONS"}};
    struct Run {
        nlohmann::json menus;    // the menu manager's dumped state
        nlohmann::json loading;  // the loading widget's
        std::shared_ptr<kiln::Texture> picture;
        std::string output;
    };

    Run Play(int frames, const std::string& script) {
        nomzo::testing::ScenePlay play = nomzo::testing::PlayScene(
            dir_.path(), "menus_" + std::to_string(++runs_), "sc_MenuFixture", frames, script);
        EXPECT_EQ(play.run.status, 0) << play.run.output;
        EXPECT_TRUE(play.picture) << "no picture";
        Run out{play.menus, nlohmann::json::object(), play.picture, play.run.output};
        if (const auto* c = nomzo::testing::FindComponentInDump(play.dump, "LoadingWidget")) {
            out.loading = (*c)["state"];
        }
        return out;
    }

    static std::vector<std::string> Names(const nlohmann::json& list) {
        std::vector<std::string> out;
        for (const auto& n : list) out.push_back(n.get<std::string>());
        return out;
    }
    // The picture's colour near the bottom-left corner, where only the
    // screen's own background (or what dims it) shows.
    static kiln::Color32 Corner(const Run& r) { return r.picture->GetPixel32(20, 20); }
    static bool Near(kiln::Color32 c, Rgb want) {
        return std::abs(c.r - want.r) <= 3 && std::abs(c.g - want.g) <= 3 &&
               std::abs(c.b - want.b) <= 3;
    }
    // Dimmed: darker than the background, with the same colour dominant.
    static bool Dimmed(kiln::Color32 c, Rgb bg) {
        return c.r + c.g + c.b < bg.r + bg.g + bg.b - 12 && c.r <= bg.r && c.g <= bg.g &&
               c.b <= bg.b && c.r + c.g + c.b > 0;
    }

    kiln::testing::TempFolder dir_{"nomzo_menus"};
    int runs_ = 0;
};

TEST_F(MenusScenario, ScreensOpenStackAndGoBackWithEscapeAndTheMouse) {
    using V = std::vector<std::string>;
    const Run pushed = Play(60, kNavigation);
    EXPECT_EQ(Names(pushed.menus["screenStack"]), (V{"MENU_SCREEN_MAIN", "MENU_SETTINGS"}));
    EXPECT_EQ(Names(pushed.menus["activeScreens"]), V{"MENU_SETTINGS"}) << "pushed hides main";
    EXPECT_TRUE(Near(Corner(pushed), kSettingsBg));

    const Run over = Play(90, kNavigation);
    EXPECT_EQ(Names(over.menus["screenStack"]),
              (V{"MENU_SCREEN_MAIN", "MENU_SETTINGS", "MENU_POPUP_COMING_SOON"}));
    EXPECT_EQ(Names(over.menus["activeScreens"]), (V{"MENU_POPUP_COMING_SOON", "MENU_SETTINGS"}))
        << "the screen below a popup stays shown";
    EXPECT_TRUE(Dimmed(Corner(over), kSettingsBg)) << "the notice's backdrop dims settings";

    const Run escaped = Play(120, kNavigation);
    EXPECT_EQ(Names(escaped.menus["screenStack"]), (V{"MENU_SCREEN_MAIN", "MENU_SETTINGS"}));
    EXPECT_TRUE(Near(Corner(escaped), kSettingsBg));

    const Run clickedBack = Play(150, kNavigation);
    EXPECT_EQ(Names(clickedBack.menus["screenStack"]), V{"MENU_SCREEN_MAIN"});
    EXPECT_TRUE(Near(Corner(clickedBack), kMainBg));

    const Run missing = Play(180, kNavigation);
    EXPECT_EQ(Names(missing.menus["screenStack"]), V{"MENU_SCREEN_MAIN"});
    EXPECT_FALSE(missing.menus["touchBlocked"].get<bool>()) << "the dropped step gives touch back";
    EXPECT_NE(missing.output.find("no screen serves MENU_SCREEN_MISSIONS"), std::string::npos);

    const Run root = Play(220, kNavigation);
    // The browser, opened fresh, has the main menu below it to go back to.
    EXPECT_EQ(Names(root.menus["screenStack"]), (V{"MENU_SCREEN_MAIN", "MENU_SCREEN_MAZES"}));
    EXPECT_EQ(Names(root.menus["activeScreens"]), V{"MENU_SCREEN_MAZES"});
    EXPECT_TRUE(Near(Corner(root), kMazesBg));
}

TEST_F(MenusScenario, TheLoadingOverlayBlocksTouchAndTheBackKeyUntilItEnds) {
    using V = std::vector<std::string>;
    // The main menu's loading button holds the overlay for 2 s (120 frames);
    // Escape and a tap on the settings button meanwhile do nothing.
    const std::string script = TapScript(10, kTitleStart) + TapScript(40, kMainLoading) +
                               "70 back\n" + TapScript(80, kMainSettings);
    const Run shown = Play(100, script);
    EXPECT_EQ(Names(shown.menus["screenStack"]), V{"MENU_SCREEN_MAIN"});
    EXPECT_EQ(Names(shown.menus["loadingReasons"]), V{"REQ_PLAYER_GET"});
    EXPECT_TRUE(shown.menus["touchBlocked"].get<bool>());
    EXPECT_TRUE(shown.loading["active"].get<bool>());
    EXPECT_TRUE(shown.loading["visible"].get<bool>());
    EXPECT_TRUE(Dimmed(Corner(shown), kMainBg)) << "the overlay's background covers the screen";
    int spinner = 0;  // its warm dots, around the middle of the window
    for (int y = 452; y < 572; ++y) {
        for (int x = 228; x < 348; ++x) {
            const kiln::Color32 c = shown.picture->GetPixel32(x, y);
            spinner += c.r > 180 && c.g > 90 && c.b < 90 ? 1 : 0;
        }
    }
    EXPECT_GT(spinner, 200) << "the spinner shows";

    const Run ended = Play(200, script);
    EXPECT_EQ(Names(ended.menus["screenStack"]), V{"MENU_SCREEN_MAIN"});
    EXPECT_TRUE(ended.menus["loadingReasons"].empty());
    EXPECT_FALSE(ended.menus["touchBlocked"].get<bool>());
    EXPECT_FALSE(ended.loading["active"].get<bool>());
    EXPECT_TRUE(Near(Corner(ended), kMainBg));

    // Once it has ended, the same tap works.
    const Run after = Play(260, script + TapScript(220, kMainSettings));
    EXPECT_EQ(Names(after.menus["screenStack"]), (V{"MENU_SCREEN_MAIN", "MENU_SETTINGS"}));
}

// A loading reason blocks touch in every scene with menus, so each of them
// must carry the overlay that tells the player why.
TEST(MenuScenes, EverySceneWithAMenuManagerCarriesTheLoadingOverlay) {
    kiln::testing::TempFolder dir{"nomzo_menu_scenes"};
    int withMenus = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(NOMZO_CONTENT) + "/scenes")) {
        if (entry.path().extension() != ".kiln") continue;
        const std::string scene = entry.path().stem().string();
        const nomzo::testing::ScenePlay play =
            nomzo::testing::PlayScene(dir.path(), scene, scene, 2, "");
        EXPECT_EQ(play.run.status, 0) << scene << ": " << play.run.output;
        if (play.menus.is_null() || play.menus.empty()) continue;
        ++withMenus;
        EXPECT_NE(nomzo::testing::FindComponentInDump(play.dump, "LoadingWidget"), nullptr)
            << scene << " has a menu manager but no loading overlay";
    }
    EXPECT_GT(withMenus, 0) << "no scene with menus was found";
}

}  // namespace
