// The settings, help, survey and rate-me screens in the real headless game,
// opened from the main menu of the main menu fixture scene (the real main
// menu, without the title's road to it) and touched as a player would: the
// main menu's sound buttons and its free chest under its hint, the
// stored swipe sensitivity shown and moved, a licence link that is not set,
// the purchase restore offline, the help screen with its samples and a
// variation's explanation, the survey's reward, and the rate-me prompt once
// its rules allow it.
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
namespace t = nomzo::testing;

// The buttons the tests tap, by their objects.
constexpr const char* kMainMenuSettings = "MenuCanvas/MainMenu/SettingsButton";
constexpr const char* kMainHelp = "MenuCanvas/MainMenu/HelpButton";
constexpr const char* kMainSurvey = "MenuCanvas/MainMenu/SurveyButton";
constexpr const char* kMainSounds = "MenuCanvas/MainMenu/SoundButton";
constexpr const char* kMainMusic = "MenuCanvas/MainMenu/MusicButton";
constexpr const char* kMainFreeChest = "MenuCanvas/MainMenu/FreeChest/FreeChestButton/Panel/Button";
constexpr const char* kSensitivitySwitch =
    "MenuCanvas/SettingsMenu/Card/Sensitivity/Switch/SettingsSwitchBar";
constexpr const char* kSettingsEula = "MenuCanvas/SettingsMenu/Card/Eula";
constexpr const char* kSettingsRestore = "MenuCanvas/SettingsMenu/Card/Restore/ButtonPopupChoice";
constexpr const char* kSurveyRequestAction = "MenuCanvas/SurveyPopupMenu/Request/Action";
constexpr const char* kSurveyCompletedAction = "MenuCanvas/SurveyPopupMenu/Completed/Action";
constexpr const char* kRateLater = "MenuCanvas/RateMePopup/Card/Later/ButtonPopupChoice";
constexpr const char* kFirstVariation =
    "MenuCanvas/HelpMenu/Scroll/Content/Variations/VariationTemplate[1]";
constexpr const char* kVariationOk = "MenuCanvas/HelpVariationPopup/Ok";

// The dumped state of a component anywhere in the scene (screens sit under
// the menu canvas).
json State(const json& dump, const std::string& type) {
    const json* c = t::FindComponentInDump(dump, type);
    return c && c->contains("state") ? (*c)["state"] : json::object();
}

using nomzo::testing::Tap;

class SettingsHelpScenario : public ::testing::Test {
protected:
    void SetUp() override { dir_ = t::FreshTestFolder("nomzo_settings_help"); }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path Data(const std::string& tag) const { return dir_ / ("data_" + tag); }

    t::ScenePlay Play(const std::string& tag, int frames, const std::string& script,
                      const std::string& environment = "") {
        const auto dump = dir_ / (tag + ".json");
        const auto shot = dir_ / (tag + ".png");
        const auto input = dir_ / (tag + ".txt");
        std::ofstream(input) << script;
        t::ScenePlay out;
        out.run = t::RunHeadless("--seed 1 --scene sc_MainMenuFixture --frames " +
                                     std::to_string(frames) + " --data-dir " + Data(tag).string() +
                                     " --dump " + dump.string() + " --screenshot " + shot.string() +
                                     " --input " + input.string(),
                                 environment);
        out.dump = t::ReadJsonFile(dump);
        if (const auto* menus = t::FindComponentInDump(out.dump, "MenuManager")) {
            out.menus = (*menus)["state"];
        }
        return out;
    }

    // The development settings, online (no backend is asked for anything).
    std::string Online() {
        json settings = t::ReadJsonFile(fs::path(NOMZO_CONTENT) / "settings/dev_settings.json");
        settings["reachability"] = "localNetwork";
        t::WriteJsonFile(dir_ / "online.json", settings);
        return "NOMZO_SETTINGS=" + (dir_ / "online.json").string();
    }

    json Save(const std::string& tag, const std::string& file) {
        return t::DecipheredSave(Data(tag) / file, dir_ / "scratch.json");
    }

    // A first run leaves the player's files; `edit` changes the settings
    // record before the test's run starts from them.
    template <typename Edit>
    void SeedSettings(const std::string& tag, Edit edit) {
        ASSERT_EQ(Play(tag, 20, "").run.status, 0);
        json settings = Save(tag, "settings.qzh");
        ASSERT_TRUE(settings.is_object());
        edit(settings);
        ASSERT_TRUE(t::WriteSave(Data(tag) / "settings.qzh", settings, dir_ / "seed.json"));
    }

    fs::path dir_;
};

TEST_F(SettingsHelpScenario, SettingsShowAndStoreTheSensitivityAndRefuseWhatCannotBeDone) {
    SeedSettings("settings", [](json& s) { s["m_iSwipeSensitivity"] = 2; });
    const auto opened = Play("settings", 90, Tap(20, kMainMenuSettings));
    ASSERT_EQ(opened.run.status, 0) << opened.run.output;
    EXPECT_EQ(opened.menus["screenStack"], json::array({"MENU_SCREEN_MAIN", "MENU_SETTINGS"}));
    const json shown = State(opened.dump, "SettingsMenu");
    EXPECT_EQ(shown["switchLabel"], "High");
    EXPECT_EQ(shown["version"], "Version 0.1.0");

    // Two taps on the switch's far left bring it to its first option, which
    // is kept; the licence link is not set, which a toast and the log say;
    // the restore offline shows the offline toast and no error popup.
    const auto moved =
        Play("settings", 260,
             Tap(20, kMainMenuSettings) + t::TapAtScript(80, 0.02f, 0.5f, kSensitivitySwitch) +
                 t::TapAtScript(120, 0.02f, 0.5f, kSensitivitySwitch) + Tap(160, kSettingsEula) +
                 Tap(200, kSettingsRestore));
    ASSERT_EQ(moved.run.status, 0) << moved.run.output;
    const json state = State(moved.dump, "SettingsMenu");
    EXPECT_EQ(state["sensitivity"], 0);
    EXPECT_EQ(state["switchLabel"], "Low");
    EXPECT_EQ(moved.menus["screenStack"],
              json::array({"MENU_SCREEN_MAIN", "MENU_SETTINGS", "FLOATING_TEXT_MENU"}));
    EXPECT_EQ(moved.run.output.find("OpenWebAddress"), std::string::npos) << moved.run.output;
    EXPECT_NE(moved.run.output.find("legal: no address of the licence terms page to open"),
              std::string::npos)
        << moved.run.output;
    EXPECT_NE(
        moved.run.output.find("toast \"This version of the game has no address for that page.\""),
        std::string::npos)
        << moved.run.output;
    EXPECT_EQ(Save("settings", "settings.qzh")["m_iSwipeSensitivity"], 0);
}

TEST_F(SettingsHelpScenario, TheMainMenusSoundButtonsShowTheSettingTheyFlip) {
    const auto start = Play("sounds", 60, "");
    ASSERT_EQ(start.run.status, 0) << start.run.output;
    EXPECT_EQ(State(start.dump, "MainMenu")["soundsOn"], true);
    EXPECT_EQ(State(start.dump, "MainMenu")["musicOn"], true);

    const auto flipped = Play("sounds", 120, Tap(30, kMainSounds) + Tap(70, kMainMusic));
    ASSERT_EQ(flipped.run.status, 0) << flipped.run.output;
    const json menu = State(flipped.dump, "MainMenu");
    EXPECT_EQ(menu["soundsOn"], false);
    EXPECT_EQ(menu["musicOn"], false);
    const json* off = t::FindObject((*t::FindScene(flipped.dump, "sc_MainMenuFixture"))["objects"],
                                    "MenuCanvas/MainMenu/SoundButton/Off");
    ASSERT_NE(off, nullptr);
    EXPECT_TRUE((*off)["activeSelf"].get<bool>()) << "drawn off, as the settings' toggles are";
    const json settings = Save("sounds", "settings.qzh");
    EXPECT_EQ(settings["m_bAllSoundsAreOff"], true);
    EXPECT_EQ(settings["m_bBackgroundMusicIsOff"], true);

    // The next start draws them as they were stored.
    const auto reopened = Play("sounds", 60, "");
    EXPECT_EQ(State(reopened.dump, "MainMenu")["soundsOn"], false);
}

TEST_F(SettingsHelpScenario, InTheHatsSegmentAClickOnTheReadyFreeChestEndsItsHintAndOpensIt) {
    SeedSettings("chest", [](json& s) {
        s["m_eSegment"] = 0;
        s["m_bIsHats"] = true;
    });
    // The hint greys the menu and waits for the chest: the chest's button has
    // no release animation, and still clicks.
    const auto hinted = Play("chest", 100, "");
    ASSERT_EQ(hinted.run.status, 0) << hinted.run.output;
    EXPECT_EQ(State(hinted.dump, "MainMenu")["hint"], 1101);
    const auto opened = Play("chest", 200, Tap(100, kMainFreeChest));
    ASSERT_EQ(opened.run.status, 0) << opened.run.output;
    EXPECT_EQ(opened.menus["currentScreen"], "MENU_POPUP_FREE_CHEST");
    EXPECT_NE(State(opened.dump, "MainMenu")["hint"], 1101);
}

TEST_F(SettingsHelpScenario, HelpShowsItsSamplesAndExplainsAVariation) {
    const auto help = Play("help", 90, Tap(20, kMainHelp));
    ASSERT_EQ(help.run.status, 0) << help.run.output;
    EXPECT_EQ(help.menus["screenStack"], json::array({"MENU_SCREEN_MAIN", "MENU_SCREEN_HELP"}));
    const json state = State(help.dump, "HelpMenu");
    EXPECT_FALSE(state["tutorialBlock"].get<bool>()) << "outside the hats segment";
    EXPECT_EQ(state["variations"], 14);
    EXPECT_EQ(state["version"], "Version 0.1.0");
    EXPECT_EQ(state["playerId"], "Player ID: 0");
    for (const char* sample : {"gate", "hatFill", "fuelDrops", "epicSafe", "classicSafe"}) {
        EXPECT_TRUE(state["samples"][sample].get<bool>()) << sample;
    }

    // Scrolled down to the surprises, the first one explains itself in its
    // popup's hint; OK goes back to the help.
    std::vector<t::SwipePoint> up{{100, 288, 200}};
    for (int i = 1; i <= 4; ++i) up.push_back({100 + 2 * i, 288, 200 + 60 * i});
    up.push_back({140, 288, 460});
    const std::string drag =
        Tap(20, kMainHelp) + t::SwipeScript(up, 142) + Tap(170, kFirstVariation);
    const auto variation = Play("help", 240, drag);
    ASSERT_EQ(variation.run.status, 0) << variation.run.output;
    EXPECT_EQ(variation.menus["screenStack"],
              json::array({"MENU_SCREEN_MAIN", "MENU_SCREEN_HELP", "MENU_POPUP_HELP_VARIATION"}));
    const json popup = State(variation.dump, "HelpVariationPopup");
    EXPECT_EQ(popup["variation"], 101);
    EXPECT_EQ(popup["hint"], 101);
    const auto ok = Play("help", 300, drag + Tap(250, kVariationOk));
    ASSERT_EQ(ok.run.status, 0) << ok.run.output;
    EXPECT_EQ(ok.menus["screenStack"], json::array({"MENU_SCREEN_MAIN", "MENU_SCREEN_HELP"}));
}

TEST_F(SettingsHelpScenario, SurveyRewardsOnceOnlineAndNothingOffline) {
    const std::string script = Tap(20, kMainSurvey) + Tap(80, kSurveyRequestAction);
    const auto offline = Play("offline", 130, script);
    ASSERT_EQ(offline.run.status, 0) << offline.run.output;
    EXPECT_EQ(State(offline.dump, "SurveyPopupMenu")["panel"], "SURVEY_REQUEST");
    EXPECT_EQ(offline.menus["currentScreen"], "FLOATING_TEXT_MENU");

    const auto online = Play("online", 130, script, Online());
    ASSERT_EQ(online.run.status, 0) << online.run.output;
    EXPECT_EQ(State(online.dump, "SurveyPopupMenu")["panel"], "SURVEY_COMPLETED");
    const json progress = Save("online", "playerProgress.qzh");
    EXPECT_TRUE(progress["m_bSurveyRewardReceived"].get<bool>());
    const auto before = t::WalletOf(Save("offline", "playerProgress.qzh"));
    EXPECT_EQ(t::WalletOf(progress)[8], before.at(8) + 25) << "the economy's 25 tokens";

    // Collected, the survey closes and the main menu's button is gone.
    const auto closed = Play(
        "closed", 200,
        Tap(20, kMainSurvey) + Tap(80, kSurveyRequestAction) + Tap(130, kSurveyCompletedAction),
        Online());
    ASSERT_EQ(closed.run.status, 0) << closed.run.output;
    EXPECT_EQ(closed.menus["screenStack"], json::array({"MENU_SCREEN_MAIN"}));
    EXPECT_FALSE(State(closed.dump, "MainMenu")["surveyButton"].get<bool>());
}

TEST_F(SettingsHelpScenario, RateMeOpensOnceTheRulesAllowAndCountsItsDisplay) {
    SeedSettings("rate", [](json& s) { s["m_pRateMeInfoRMSData"]["m_nSessionNb"] = 4; });
    const auto offline = Play("rate", 60, "");
    ASSERT_EQ(offline.run.status, 0) << offline.run.output;
    EXPECT_EQ(offline.menus["screenStack"], json::array({"MENU_SCREEN_MAIN"}));

    const auto shown = Play("rate", 60, "", Online());
    ASSERT_EQ(shown.run.status, 0) << shown.run.output;
    EXPECT_EQ(shown.menus["screenStack"], json::array({"MENU_SCREEN_MAIN", "MENU_POPUP_RATE_ME"}));
    EXPECT_EQ(Save("rate", "settings.qzh")["m_pRateMeInfoRMSData"]["m_nShownTimes"], 1)
        << "the display is written at once";

    // Shown today, it waits its days before the next display.
    const auto again = Play("rate", 60, "", Online());
    ASSERT_EQ(again.run.status, 0) << again.run.output;
    EXPECT_EQ(again.menus["screenStack"], json::array({"MENU_SCREEN_MAIN"}));
    EXPECT_EQ(Save("rate", "settings.qzh")["m_pRateMeInfoRMSData"]["m_nShownTimes"], 1);
}

TEST_F(SettingsHelpScenario, RateMeLaterClosesThePrompt) {
    SeedSettings("later", [](json& s) { s["m_pRateMeInfoRMSData"]["m_nSessionNb"] = 4; });
    const auto later = Play("later", 100, Tap(50, kRateLater), Online());
    ASSERT_EQ(later.run.status, 0) << later.run.output;
    EXPECT_EQ(later.menus["screenStack"], json::array({"MENU_SCREEN_MAIN"}));
    EXPECT_EQ(State(later.dump, "RateMePopup")["shownTimes"], 1);
    EXPECT_FALSE(State(later.dump, "RateMePopup")["rated"].get<bool>());
}

}  // namespace
