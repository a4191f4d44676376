// The top bar's profile button in the widgets fixture scene asks the
// backend for the player's statistics. Without a backend the offline toast
// shows and nothing is sent; a backend that refuses the request gets the
// shared popup with the unexpected-error text. Both are read from the menu
// manager's dump and from the picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "kiln/net/testing/loopback_http_server.h"
#include "kiln/render/texture.h"
#include "tests/headless_game.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;
using namespace nomzo::testing;

// The profile button at the top bar's right end, in window pixels (y up).
const std::string kTapProfile = nomzo::testing::TapScript(
    30, "MenuCanvas/WidgetsFixtureScreen/TopBar/WidgetsTopBar/Extras/Profile/WidgetsIconButton");

class OnlineRequestsScenario : public ::testing::Test {
protected:
    // The widgets fixture's hint bubble shows a tutorial type without settings.
    const nomzo::testing::ExpectErrors expected_{{"hint --- Set --- NULL"}};
    struct Run {
        HeadlessRun run;
        json menus;
        std::shared_ptr<kiln::Texture> picture;
    };

    Run Play(const std::string& tag, const std::string& environment, int frames,
             const std::string& extra = "") {
        const fs::path dump = dir_ / (tag + ".json");
        const fs::path shot = dir_ / (tag + ".png");
        const fs::path input = dir_ / (tag + ".txt");
        std::ofstream(input) << kTapProfile;
        Run out;
        out.run = RunHeadless("--seed 1 --scene sc_WidgetsFixture --frames " +
                                  std::to_string(frames) + " " + extra + " --data-dir " +
                                  (dir_ / ("data_" + tag)).string() + " --dump " + dump.string() +
                                  " --screenshot " + shot.string() + " --input " + input.string(),
                              environment);
        const json all = ReadJsonFile(dump);
        if (const auto* menus = FindComponentInDump(all, "MenuManager")) {
            out.menus = (*menus)["state"];
        }
        if (auto picture = kiln::Texture::LoadPng(shot)) out.picture = *picture;
        return out;
    }
    // Light grey or white text pixels in a band across the screen, where the
    // toast and the popup draw their words.
    static int TextPixels(const Run& r, int yLow, int yHigh) {
        int n = 0;
        for (int x = 60; x < 516; ++x) {
            for (int y = yLow; y < yHigh; ++y) {
                const kiln::Color32 c = r.picture->GetPixel32(x, y);
                n += c.r > 150 && c.g > 150 && c.b > 140 ? 1 : 0;
            }
        }
        return n;
    }

    fs::path dir_ = FreshTestFolder("online_requests");
};

TEST_F(OnlineRequestsScenario, WithoutABackendTheProfileButtonShowsTheOfflineToast) {
    const Run r = Play("offline", DevSettingsEnvironment(), 50);
    ASSERT_EQ(r.run.status, 0) << r.run.output;
    EXPECT_NE(r.run.output.find("toast \"You are offline\""), std::string::npos) << r.run.output;
    EXPECT_EQ(r.menus["currentScreen"], "FLOATING_TEXT_MENU") << r.menus.dump(1);
    EXPECT_TRUE(r.menus["loadingReasons"].empty());
    ASSERT_TRUE(r.picture);
    EXPECT_GT(TextPixels(r, 270, 310), 200) << "no toast text in the picture";
}

TEST_F(OnlineRequestsScenario, ARefusedStatisticsRequestShowsTheUnexpectedErrorPopup) {
    kiln::LoopbackHttpServer server;
    server.SetAnswer(
        "GET", "/api/v1.0/player/statistics",
        {.status = 500, .headers = {{"Content-Type", "application/json"}}, .body = "{}"});
    const Run r =
        Play("refused", OnlineSettingsEnvironment(dir_ / "settings.json", server.origin()), 90,
             "--real-time");
    ASSERT_EQ(r.run.status, 0) << r.run.output;
    bool asked = false;
    for (const auto& request : server.Requests()) {
        asked |= request.method == "GET" && request.path == "/api/v1.0/player/statistics";
    }
    ASSERT_TRUE(asked) << "the statistics request did not reach the backend\n" << r.run.output;
    EXPECT_EQ(r.menus["currentScreen"], "MENU_POPUP_ERROR") << r.menus.dump(1);
    EXPECT_TRUE(r.menus["loadingReasons"].empty()) << r.menus.dump(1);
    ASSERT_TRUE(r.picture);
    EXPECT_GT(TextPixels(r, 500, 560), 200) << "no popup text in the picture";
    if (std::getenv("NOMZO_KEEP_SHOTS")) {
        fs::copy_file(dir_ / "refused.png", fs::temp_directory_path() / "online_refused.png",
                      fs::copy_options::overwrite_existing);
    }
}

}  // namespace
