// The player's screens in the real headless game (sc_PlayerFixture opens the
// main menu), against a test backend: the missions screen from the canned
// list, a claim the backend refuses, the failed and offline error panels;
// the profile from the canned statistics; the age gate of its own fixture.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "kiln/net/testing/loopback_http_server.h"
#include "tests/headless_game.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
namespace t = nomzo::testing;

// The main menu's missions and profile buttons, and on the missions screen
// the second row's claim button and the error panel's retry.
const std::string kOpenMissions =
    t::TapScript(60, "MenuCanvas/MainMenu/MissionsHolder/MissionsButton");
const std::string kOpenProfile = t::TapScript(60, "MenuCanvas/MainMenu/ProfileButton");
constexpr const char* kSecondRowClaim =
    "MenuCanvas/MissionsMenu/Scroll/Content/MissionRow[1]/Claim/MissionClaimButton";
constexpr const char* kErrorRetry = "MenuCanvas/MissionsMenu/ErrorPanel/Retry/ButtonPopupChoice";

// Every text shown in the dump, under active objects.
void CollectTexts(const json& objects, std::vector<std::string>& out) {
    for (const json& o : objects) {
        if (!o.value("activeInHierarchy", true)) continue;
        for (const json& c : o.value("components", json::array())) {
            if (c.value("type", "") == "Text") out.push_back(c["fields"].value("text", ""));
        }
        if (o.contains("children")) CollectTexts(o["children"], out);
    }
}

class PlayerScreens : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = t::FreshTestFolder("nomzo_player_screens");
        Answer("/api/v1.0/player/missions", FixtureBody("missions.json"));
    }
    void TearDown() override {
        server_.Stop();
        fs::remove_all(dir_);
    }

    static json FixtureBody(const std::string& file) {
        return t::ReadJsonFile(fs::path(NOMZO_FIXTURES) / "backend" / file)["body"];
    }
    void Answer(const std::string& path, const json& body, int status = 200,
                std::vector<kiln::HttpHeader> headers = {}) {
        t::ServeJson(server_, "GET", path, body, status, std::move(headers));
    }

    t::ScenePlay Run(const std::string& tag, int frames, const std::string& script,
                     bool online = true) {
        return t::PlayScene(dir_, tag, "sc_PlayerFixture", frames, script,
                            {.environment = online ? t::OnlineSettingsEnvironment(
                                                         dir_ / "settings.json", server_.origin())
                                                   : t::DevSettingsEnvironment(),
                             .realTime = true});
    }

    static std::vector<std::string> Texts(const json& dump) {
        std::vector<std::string> out;
        for (const json& scene : dump["scenes"]) CollectTexts(scene["objects"], out);
        return out;
    }
    static bool Shows(const json& dump, const std::string& text) {
        const auto texts = Texts(dump);
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    fs::path dir_;
    kiln::LoopbackHttpServer server_;
};

TEST_F(PlayerScreens, TheMissionsListShowsEachConfigurationsTitleAndRows) {
    const t::ScenePlay shown = Run("missions", 160, kOpenMissions);
    ASSERT_EQ(shown.run.status, 0) << shown.run.output;
    EXPECT_EQ(shown.menus["currentScreen"], "MENU_SCREEN_MISSIONS");
    const json missions = t::ComponentState(shown.dump, "MissionsMenu");
    EXPECT_TRUE(missions["success"].get<bool>());
    EXPECT_FALSE(missions["errorShown"].get<bool>());
    // Titles and rows in the list's order; a row's state follows its
    // status, its reward is the bundle's TOKEN.
    const json& layout = missions["layout"];
    ASSERT_EQ(layout.size(), 6u) << missions.dump(1);
    EXPECT_EQ(layout[0]["title"], "Daily tasks");
    EXPECT_EQ(layout[4]["title"], "Weekly challenge");
    struct Row {
        std::size_t at;
        const char *name, *trigger, *progress;
        int reward;
    };
    for (const Row& r : {Row{1, "Eat 500 pellets", "InProgress", "120/500", 15},
                         Row{2, "Eat 4 ghosts in one game", "Completed", "in one game", 10},
                         Row{3, "Play a tournament", "Claimed", "1/1", 15},
                         Row{5, "Win 3 mazes", "InProgress", "1/3", 40}}) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(layout[r.at]["name"], r.name);
        EXPECT_EQ(layout[r.at]["trigger"], r.trigger);
        EXPECT_EQ(layout[r.at]["progress"], r.progress);
        EXPECT_EQ(layout[r.at]["reward"], r.reward);
        EXPECT_EQ(layout[r.at]["endTimer"], "2d 23h");
    }
    // Four rows fit the view: no scrolling, no shades.
    EXPECT_TRUE(missions["scrollDisabled"].get<bool>());
    EXPECT_TRUE(Shows(shown.dump, "15x"));
    ASSERT_TRUE(shown.picture);
}

// A name of five megabytes is a line on the screen, as every name is.
TEST_F(PlayerScreens, AMissionsNameFarTooLongShowsAsOneLine) {
    json body = FixtureBody("missions.json");
    body["missionConfigurations"][0]["name"] = std::string(5 << 20, 'W');
    Answer("/api/v1.0/player/missions", body);
    const t::ScenePlay shown = Run("missions_long_name", 300, kOpenMissions);
    ASSERT_EQ(shown.run.status, 0) << shown.run.output;
    EXPECT_EQ(shown.menus["currentScreen"], "MENU_SCREEN_MISSIONS");
    const json missions = t::ComponentState(shown.dump, "MissionsMenu");
    const json& layout = missions["layout"];
    ASSERT_EQ(layout.size(), 6u) << missions.dump().substr(0, 2000) << shown.run.output;
    const std::string title = layout[0]["title"].get<std::string>();
    EXPECT_EQ(title.size(), 256u);
    EXPECT_EQ(title.find_first_not_of('W'), std::string::npos);
    EXPECT_EQ(layout[4]["title"], "Weekly challenge");
}

TEST_F(PlayerScreens, AClaimTheBackendRefusesShowsItsCodeAndTheRowsStay) {
    Answer("/api/v1.0/player/missions/claim", json::object(), 400,
           {{"X-Mod", "1"}, {"X-Code", "7"}});
    const t::ScenePlay refused =
        Run("refused", 240, kOpenMissions + t::TapScript(150, kSecondRowClaim));
    ASSERT_EQ(refused.run.status, 0) << refused.run.output;
    EXPECT_EQ(refused.menus["currentScreen"], "MENU_POPUP_ERROR") << refused.menus.dump();
    EXPECT_TRUE(Shows(refused.dump, "(1007)"));
    EXPECT_EQ(t::ComponentState(refused.dump, "MissionsMenu")["layout"].size(), 6u);
}

TEST_F(PlayerScreens, AFailedOrOfflineListShowsTheErrorPanelWithRetry) {
    Answer("/api/v1.0/player/missions", json::object(), 500);
    const t::ScenePlay failed = Run("failed", 160, kOpenMissions);
    ASSERT_EQ(failed.run.status, 0) << failed.run.output;
    json missions = t::ComponentState(failed.dump, "MissionsMenu");
    EXPECT_FALSE(missions["success"].get<bool>());
    EXPECT_TRUE(missions["errorShown"].get<bool>());
    EXPECT_EQ(missions["errorText"], "The missions could not be loaded. Please try again.");
    EXPECT_TRUE(Shows(failed.dump, "RETRY"));

    // Offline nothing is sent; retry asks again, and the panel stays.
    const t::ScenePlay offline =
        Run("offline", 200, kOpenMissions + t::TapScript(130, kErrorRetry), false);
    ASSERT_EQ(offline.run.status, 0) << offline.run.output;
    missions = t::ComponentState(offline.dump, "MissionsMenu");
    EXPECT_TRUE(missions["errorShown"].get<bool>());
    EXPECT_EQ(missions["errorText"], "Connect to the internet to do this.");
    EXPECT_EQ(offline.menus["currentScreen"], "MENU_SCREEN_MISSIONS");
}

TEST_F(PlayerScreens, TheProfileShowsTheStatisticsAnswer) {
    json stats = FixtureBody("player-statistics.json");
    // A row whose text key the table lacks shows unnamed (and is logged).
    stats["playerStats"]["stats"].push_back({{"txt", "NOT_A_TEXT_KEY"}, {"n", 12}});
    Answer("/api/v1.0/player/statistics", stats);
    const t::ScenePlay shown = Run("profile", 160, kOpenProfile);
    ASSERT_EQ(shown.run.status, 0) << shown.run.output;
    EXPECT_EQ(shown.menus["currentScreen"], "MENU_SCREEN_MYPROFILE");
    const json profile = t::ComponentState(shown.dump, "MyProfileMenu");
    // The desktop has no social platform: the connect prompt shows.
    EXPECT_TRUE(profile["connectPrompt"].get<bool>());
    EXPECT_FALSE(profile["connected"].get<bool>());
    EXPECT_EQ(profile["crowns"], "x3");
    EXPECT_EQ(profile["bronze"], "x4");
    EXPECT_EQ(profile["silver"], "x2");
    EXPECT_EQ(profile["gold"], "x1");
    EXPECT_EQ(
        profile["statistics"],
        json::array({json::array({"Statistics", ""}), json::array({"Tournaments completed", "7"}),
                     json::array({"Pellets eaten", "4210"}),
                     json::array({"Power pellets eaten", "96"}), json::array({"Fruit eaten", "58"}),
                     json::array({"", "12"})}));
    EXPECT_NE(shown.run.output.find("NOT_A_TEXT_KEY"), std::string::npos);
    ASSERT_TRUE(shown.picture);

    // Offline the button sends nothing: the offline note shows over the
    // main menu.
    const t::ScenePlay offline = Run("profile_offline", 120, kOpenProfile, false);
    ASSERT_EQ(offline.run.status, 0) << offline.run.output;
    EXPECT_EQ(offline.menus["currentScreen"], "FLOATING_TEXT_MENU");
}

}  // namespace
