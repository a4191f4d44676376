// The menu widgets in their fixture scene (sc_WidgetsFixture), played
// headless at the default 576 x 1024 window. The fixture screen opens by
// itself with the top bar, the sound panel, the sensitivity switch, a
// drop-down section and the navigation bar. A grant plays "+5" over the
// token button and a paid start waits, under its loading reason, for the
// "-5" to finish before it counts; the toggles flip the saved sound
// settings, the switch moves by drag and by tap and is saved too, the
// section opens and a navigation button answers. Each checkpoint is read
// from the fixture's dump, the saved settings and the picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "kiln/render/texture.h"
#include "kiln/testing/temp_folder.h"
#include "tests/headless_game.h"

namespace {

// The fixture's controls.
constexpr const char* kGrant = "MenuCanvas/WidgetsFixtureScreen/Grant";
constexpr const char* kWidgetsPay = "MenuCanvas/WidgetsFixtureScreen/Pay";
constexpr const char* kMusic =
    "MenuCanvas/WidgetsFixtureScreen/Sound/Bar/WidgetsButtonsBar/Buttons/ButtonTemplate[0]/Holder/"
    "WidgetsToggle";
constexpr const char* kSounds =
    "MenuCanvas/WidgetsFixtureScreen/Sound/Bar/WidgetsButtonsBar/Buttons/ButtonTemplate[1]/Holder/"
    "WidgetsToggle";
constexpr const char* kSwitch = "MenuCanvas/WidgetsFixtureScreen/Switch";
constexpr const char* kSection = "MenuCanvas/WidgetsFixtureScreen/Section/Header";
constexpr const char* kNavLeft =
    "MenuCanvas/WidgetsFixtureScreen/NavBar/WidgetsNavBar/Zones/Left/Container/Holder/"
    "WidgetsNavButton/Main/WidgetsIconButton";
// Window pixels (y up) of what the tests look at in the picture.
// A point of the music toggle's background, beside its icon.
constexpr int kMusicBg[] = {140, 684};
// Where the change tag shows, under the token button.
constexpr int kTagBox[] = {270, 905, 350, 935};

using nomzo::testing::Tap;

class WidgetsFixtureScenario : public ::testing::Test {
protected:
    // The fixture's hint bubble shows a tutorial type without settings.
    const nomzo::testing::ExpectErrors expected_{{"hint --- Set --- NULL"}};
    struct Run {
        nlohmann::json fixture;  // the fixture screen's dumped state
        nlohmann::json dump;
        nlohmann::json menus;
        nlohmann::json settings;  // the saved settings record
        std::shared_ptr<kiln::Texture> picture;
    };

    Run Play(int frames, const std::string& script) {
        const std::string tag = "widgets_fixture_" + std::to_string(++runs_);
        nomzo::testing::ScenePlay play =
            nomzo::testing::PlayScene(dir_.path(), tag, "sc_WidgetsFixture", frames, script);
        EXPECT_EQ(play.run.status, 0) << play.run.output;
        EXPECT_TRUE(play.picture) << "no picture";
        Run out{nlohmann::json::object(), play.dump, play.menus, nullptr, play.picture};
        if (const auto* c =
                nomzo::testing::FindComponentInDump(play.dump, "WidgetsFixtureScreen")) {
            out.fixture = (*c)["state"];
        }
        out.settings = nomzo::testing::DecipheredSave(
            dir_.path() / ("data_" + tag) / "settings.qzh", dir_.path() / (tag + "_settings.txt"));
        return out;
    }
    static kiln::Color32 At(const Run& r, const int (&p)[2]) {
        return r.picture->GetPixel32(p[0], p[1]);
    }
    // Pixels of the tag's text colour (a warm yellow, bluer in the heading
    // behind it) in the tag's box.
    static int TagPixels(const Run& r) {
        int n = 0;
        for (int x = kTagBox[0]; x < kTagBox[2]; ++x) {
            for (int y = kTagBox[1]; y < kTagBox[3]; ++y) {
                const kiln::Color32 c = r.picture->GetPixel32(x, y);
                n += c.r > 200 && c.g > 150 && c.b < 110 ? 1 : 0;
            }
        }
        return n;
    }

    kiln::testing::TempFolder dir_{"nomzo_widgets"};
    int runs_ = 0;
};

TEST_F(WidgetsFixtureScenario, APaidStartWaitsForTheTopBarsSpendingTag) {
    const std::string script = Tap(10, kGrant) + Tap(100, kWidgetsPay);
    const Run granted = Play(40, script);
    EXPECT_EQ(granted.fixture["tokens"], 5);
    EXPECT_EQ(granted.fixture["queued"], 1) << "the grant's change plays";
    EXPECT_TRUE(granted.fixture["transactionInProgress"].get<bool>());
    EXPECT_TRUE(granted.fixture["reports"].empty()) << "reported only when its tag ends";
    EXPECT_TRUE(granted.menus["touchBlocked"].get<bool>());

    const Run paying = Play(130, script);
    EXPECT_EQ(paying.fixture["reports"], nlohmann::json::array({8}));
    EXPECT_EQ(paying.fixture["tokens"], 0);
    EXPECT_TRUE(paying.fixture["waiting"].get<bool>()) << "the start waits for the -5";
    EXPECT_EQ(paying.menus["loadingReasons"], nlohmann::json::array({"INVENTORY_TRANSACTION"}));
    EXPECT_EQ(paying.fixture["starts"], 0);

    const Run started = Play(200, script);
    EXPECT_EQ(started.fixture["reports"], nlohmann::json::array({8, 8}));
    EXPECT_EQ(started.fixture["starts"], 1);
    EXPECT_FALSE(started.fixture["waiting"].get<bool>());
    EXPECT_TRUE(started.menus["loadingReasons"].empty());
    EXPECT_FALSE(started.menus["touchBlocked"].get<bool>());

    // The tag shows over the screen while it plays, and is gone after.
    EXPECT_GT(TagPixels(granted), 20);
    EXPECT_EQ(TagPixels(started), 0);
}

TEST_F(WidgetsFixtureScenario, ATapWhileTheScreenStillOpensChangesNothing) {
    // The screen opens by itself at the first frames; its top bar comes with
    // it, and the step's touch block lasts until the page is visible.
    const Run starting = Play(2, "");
    EXPECT_EQ(starting.menus["screenStack"], nlohmann::json::array({"MENU_SCREEN_TITLE_SCREEN"}))
        << "the step to the fixture screen still runs";
    EXPECT_TRUE(starting.menus["touchBlocked"].get<bool>()) << "its top bar let touch through";

    const Run opening = Play(10, Tap(2, kGrant));
    EXPECT_EQ(opening.fixture["tokens"], 0);
    EXPECT_EQ(opening.fixture["queued"], 0);
    EXPECT_FALSE(opening.menus["touchBlocked"].get<bool>()) << "touch is back once it shows";
}

TEST_F(WidgetsFixtureScenario, TheNavigationBarShrinksTheButtonsNotMarkedLarger) {
    // The two centre buttons are marked larger and keep their container's
    // size; the outer two are drawn at 0.8 of it.
    const Run shown = Play(40, "");
    const nlohmann::json* scene = nomzo::testing::FindScene(shown.dump, "sc_WidgetsFixture");
    ASSERT_NE(scene, nullptr);
    const std::string zones = "MenuCanvas/WidgetsFixtureScreen/NavBar/WidgetsNavBar/Zones/";
    std::vector<float> heights;
    std::vector<float> widths;
    for (const char* zone : {"Left", "CenterLeft", "CenterRight", "Right"}) {
        const nlohmann::json* button = nomzo::testing::FindObject(
            (*scene)["objects"], zones + zone + "/Container/Holder/WidgetsNavButton");
        ASSERT_NE(button, nullptr) << zone;
        const nlohmann::json& size = (*button)["transform"]["fields"]["sizeDelta"];
        widths.push_back(size["x"].get<float>());
        heights.push_back(size["y"].get<float>());
    }
    EXPECT_GT(heights[1], 100.0f);
    EXPECT_FLOAT_EQ(heights[1], heights[2]);
    for (int outer : {0, 3}) {
        EXPECT_NEAR(heights[outer], 0.8f * heights[1], 0.5f) << outer;
        EXPECT_NEAR(widths[outer], 0.8f * widths[1], 0.5f) << outer;
    }
}

TEST_F(WidgetsFixtureScenario, TogglesSwitchAndSectionChangeWhatTheySay) {
    // The drag starts on the knob, the tap is left of it.
    const std::string script =
        nomzo::testing::SwipeScript(
            {{10, 288, 579}, {11, 310, 579}, {12, 340, 579}, {13, 380, 579}}, 14) +
        nomzo::testing::TapAtScript(30, 0.12f, 0.5f, kSwitch) + Tap(50, kMusic) + Tap(70, kSounds) +
        Tap(90, kSection) + Tap(120, kNavLeft);
    const Run dragged = Play(25, script);
    EXPECT_EQ(dragged.fixture["swipeSensitivity"], 2) << "a drag right moves to high";
    const kiln::Color32 musicOn = At(dragged, kMusicBg);
    EXPECT_GT(musicOn.g, musicOn.r) << "the music toggle starts on (green)";

    const Run done = Play(160, script);
    EXPECT_EQ(done.fixture["swipeSensitivity"], 1) << "a tap left of the knob moves it back";
    EXPECT_TRUE(done.fixture["musicOff"].get<bool>());
    EXPECT_TRUE(done.fixture["soundsOff"].get<bool>());
    ASSERT_TRUE(done.settings.is_object()) << "the settings were saved";
    EXPECT_TRUE(done.settings["m_bBackgroundMusicIsOff"].get<bool>());
    EXPECT_TRUE(done.settings["m_bAllSoundsAreOff"].get<bool>());
    EXPECT_EQ(done.settings["m_iSwipeSensitivity"], 1);
    const kiln::Color32 musicOff = At(done, kMusicBg);
    EXPECT_GT(musicOff.r, musicOff.g) << "and shows off (red)";

    EXPECT_EQ(done.fixture["dropDownState"], 2) << "the section is open";
    EXPECT_TRUE(done.fixture["dropPanelShown"].get<bool>());
    EXPECT_EQ(done.fixture["lastNav"], 1) << "the left navigation button answered";
}

}  // namespace
