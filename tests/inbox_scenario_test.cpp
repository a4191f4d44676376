// The player-events inbox in the headless game: the inbox fixture scene
// (the main menu on sc_Main) reads the events from a loopback backend, shows
// the daily gift, and after its claim (its reward in the saved wallet) the
// offline rewards; a normal start sends nothing and writes no analytics
// file.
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

// The daily gift's claim button, in window pixels (y up).
const std::string kTapClaim =
    "200 press MenuCanvas/DailyGiftPopup/Panel/Claim/ButtonPopupChoice\n202 release\n";

// Runs the game as a child process against an HTTP server that lives in the test. Each Play has
// its own data folder, named by its tag, so it starts without the saves of the others; the server
// and its request log are shared by all runs of one test.
class InboxScenario : public ::testing::Test {
protected:
    // What one run left behind. The menus stay JSON null when the dump has no MenuManager, and the
    // picture stays a null pointer when the PNG cannot be loaded, so tests assert the picture
    // before they read pixels.
    struct Run {
        HeadlessRun run;
        json menus;
        json dump;
        std::shared_ptr<kiln::Texture> picture;
    };

    // A fatal failure here keeps the test body from running, so no game is started against a
    // server that lacks its answers.
    void SetUp() override {
        for (const char* file : {"events.json", "events-claim.json"}) {
            ASSERT_TRUE(ServeFixture(server_, file).is_object()) << file;
        }
    }

    // Does not check the exit status itself; callers assert it first. The tag names every file of
    // the run, so two runs in a test need different tags.
    Run Play(const std::string& tag, const std::string& args, const std::string& script) {
        const fs::path dump = dir_ / (tag + ".json");
        const fs::path shot = dir_ / (tag + ".png");
        const fs::path input = dir_ / (tag + ".txt");
        // Written even for an empty script, as the input argument is always passed.
        std::ofstream(input) << script;
        Run out;
        out.run = RunHeadless(args + " --real-time --data-dir " +
                                  (dir_ / ("data_" + tag)).string() + " --dump " + dump.string() +
                                  " --screenshot " + shot.string() + " --input " + input.string(),
                              OnlineSettingsEnvironment(dir_ / "settings.json", server_.origin()));
        out.dump = ReadJsonFile(dump);
        if (const auto* menus = FindComponentInDump(out.dump, "MenuManager")) {
            out.menus = (*menus)["state"];
        }
        if (auto picture = kiln::Texture::LoadPng(shot)) out.picture = *picture;
        // Only the variable's presence counts, so an empty value also keeps the pictures. A later
        // run with the same tag replaces the copy.
        if (std::getenv("NOMZO_KEEP_SHOTS")) {
            fs::copy_file(shot, fs::temp_directory_path() / ("inbox_" + tag + ".png"),
                          fs::copy_options::overwrite_existing);
        }
        return out;
    }
    // Compares whole paths, so a claim is not counted as a read of the events although its path
    // begins the same. The count covers all runs so far in the test.
    int Requests(const std::string& path) const {
        int n = 0;
        for (const auto& request : server_.Requests()) n += request.path == path ? 1 : 0;
        return n;
    }
    // Gold title pixels in a band across the popup.
    static int GoldPixels(const Run& r, int yLow, int yHigh) {
        int n = 0;
        // Scans 456 columns, from 60 to 515, and rows from yLow up to but not including yHigh. A
        // band of 50 rows is 22800 pixels, of which the tests want more than 150 gold. The low
        // blue limit keeps white text out.
        for (int x = 60; x < 516; ++x) {
            for (int y = yLow; y < yHigh; ++y) {
                const kiln::Color32 c = r.picture->GetPixel32(x, y);
                n += c.r > 200 && c.g > 160 && c.b < 110 ? 1 : 0;
            }
        }
        return n;
    }

    kiln::LoopbackHttpServer server_;
    fs::path dir_ = FreshTestFolder("inbox_scenario");
};

TEST_F(InboxScenario, TheMainMenuShowsTheDailyGiftThenAfterItsClaimTheOfflineRewards) {
    // Ends at frame 180, before the claim script's press on frame 200, so this run shows the
    // unclaimed gift and its wallet serves as the baseline below.
    const Run gift = Play("gift", "--seed 1 --scene sc_InboxFixture --frames 180", "");
    ASSERT_EQ(gift.run.status, 0) << gift.run.output;
    // Counted before the second run, which starts afresh and reaches the same popup.
    EXPECT_EQ(Requests("/api/v1.0/player/events"), 1);
    EXPECT_EQ(gift.menus["currentScreen"], "MENU_SCREEN_DAILY_GIFT_POPUP") << gift.menus.dump(1);
    ASSERT_TRUE(gift.picture);
    EXPECT_GT(GoldPixels(gift, 740, 790), 150) << "no daily gift title in the picture";

    // Same seed and scene, but a new data folder: this run repeats the first and goes on through
    // the claim.
    const Run away = Play("away", "--seed 1 --scene sc_InboxFixture --frames 320", kTapClaim);
    ASSERT_EQ(away.run.status, 0) << away.run.output;
    EXPECT_EQ(Requests("/api/v1.0/player/events/claim"), 1);
    EXPECT_EQ(away.menus["currentScreen"], "MENU_SCREEN_OFFLINE_REWARDS") << away.menus.dump(1);
    ASSERT_TRUE(away.picture);
    EXPECT_GT(GoldPixels(away, 690, 740), 150) << "no offline rewards title in the picture";

    // The wallet: without a login the tokens are the device's, so the claim
    // adds the day's reward (day 3, 20 tokens) and not the backend's 140.
    const auto tokens = [&](const std::string& tag) {
        const json progress = DecipheredSave(dir_ / ("data_" + tag) / "playerProgress.qzh",
                                             dir_ / (tag + "_progress.txt"));
        return WalletOf(progress)[8];
    };
    // Comparing the two runs isolates the claim, whatever balance a fresh save starts with.
    EXPECT_EQ(tokens("away"), tokens("gift") + 20);
}

// The first dumped object whose path ends with `suffix`, or null.
const json* ObjectEndingWith(const json& objects, const std::string& suffix) {
    if (!objects.is_array()) return nullptr;
    for (const json& o : objects) {
        const std::string path = o.value("path", "");
        // The size test comes first, since the subtraction would wrap round for a path shorter
        // than the suffix. The match need not begin at a slash, so a suffix should be long enough
        // to be unambiguous.
        if (path.size() >= suffix.size() &&
            path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0) {
            // Points into the caller's JSON, so it is valid only while that document lives
            // unchanged.
            return &o;
        }
        if (!o.contains("children")) continue;
        // Depth first: an object is tested before its children, and its whole subtree before its
        // next sibling.
        if (const json* hit = ObjectEndingWith(o["children"], suffix)) return hit;
    }
    return nullptr;
}

TEST_F(InboxScenario, ADailyGiftOfNineDaysGrowsItsPopupToHoldItsRowsOfFive) {
    json events = ReadJsonFile(fs::path(NOMZO_FIXTURES) / "backend" / "events.json");
    ASSERT_TRUE(events.is_object());
    json& steps = events["body"]["events"]["timedRewards"][0]["steps"];
    // Copied by value, because push_back may reallocate the array and leave references to its
    // elements dangling.
    const json sixth = steps[5];
    const json seventh = steps[6];
    steps.push_back(sixth);
    steps.push_back(seventh);
    // Has to come before Play, so that the game reads the longer list and not the one SetUp
    // served.
    ServeJson(server_, "GET", events["path"], events["body"]);
    const Run gift = Play("nine", "--seed 1 --scene sc_InboxFixture --frames 180", "");
    ASSERT_EQ(gift.run.status, 0) << gift.run.output;
    ASSERT_EQ(gift.menus["currentScreen"], "MENU_SCREEN_DAILY_GIFT_POPUP") << gift.menus.dump(1);
    ASSERT_TRUE(gift.dump.is_object() && gift.dump.contains("scenes"));
    // Pointers into the dump itself: no copies of its parts are made.
    const json* body = nullptr;
    const json* grid = nullptr;
    for (const json& scene : gift.dump["scenes"]) {
        if (!scene.contains("objects")) continue;
        // The null checks keep the first hit when several scenes are searched.
        if (body == nullptr) body = ObjectEndingWith(scene["objects"], "DailyGiftPopup/Panel");
        if (grid == nullptr) grid = ObjectEndingWith(scene["objects"], "DailyGiftPopup/Panel/Grid");
    }
    ASSERT_TRUE(body != nullptr && grid != nullptr);
    const json* layout = nullptr;
    for (const json& c : (*grid)["components"]) {
        if (c.value("type", "") == "GridLayoutGroup" && c.contains("fields")) layout = &c["fields"];
    }
    ASSERT_NE(layout, nullptr);
    const int columns = (*layout)["constraintCount"];
    EXPECT_EQ(columns, 5);
    // The width a full row takes: both side paddings, five cells and the four gaps between them.
    // With paddings of 20, cells of 100 and gaps of 10 that would be 40 + 500 + 40 = 580.
    const float needed = (*layout)["padding"].value("left", 0.0f) +
                         (*layout)["padding"].value("right", 0.0f) +
                         columns * (*layout)["cellSize"]["x"].get<float>() +
                         (columns - 1) * (*layout)["spacing"]["x"].get<float>();
    const float gridWidth = (*grid)["transform"]["fields"]["sizeDelta"]["x"];
    const float bodyWidth = (*body)["transform"]["fields"]["sizeDelta"]["x"];
    EXPECT_LE(needed, gridWidth + 0.5f) << "a row of five spills out of the grid";
    EXPECT_GT(bodyWidth, gridWidth) << "the body keeps its margins round the grid";
    // The limit is 95 percent of a width of 1152, which is 1094.4, plus half a pixel for rounding.
    EXPECT_LE(bodyWidth, 0.95f * 1152.0f + 0.5f) << "the body stays inside the window";
}

TEST_F(InboxScenario, ANormalStartSendsNothingAndWritesNoAnalytics) {
    const Run start = Play("start", "--seed 1 --frames 150", "");
    ASSERT_EQ(start.run.status, 0) << start.run.output;
    // Play still points the game at this server, so a request of any path would be counted here.
    EXPECT_EQ(server_.RequestCount(), 0u);
    // The folder name comes from the tag "start" given to Play. If the two drift apart, these
    // checks look in a folder that does not exist and pass without testing anything.
    EXPECT_FALSE(fs::exists(dir_ / "data_start" / "analytics.log"));
    EXPECT_FALSE(fs::exists(dir_ / "data_start" / "events_orv.qzh"));
}

}  // namespace
