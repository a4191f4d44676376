// The store in its development scene (sc_ShopFixture), played headless at
// the default 576 x 1024 window with the desktop's store service, which
// sells nothing. The store shows the canned offers' featured and simple
// tiles with their ribbons, the restore tile and the line that says nothing
// is sold here; an offer tile (no player logged in) ends in the
// unexpected-error popup, a maze-pack buy and a restore reach the store and
// end in its failure popup, and the overlay goes each time. The code popup
// takes typed text in upper case and sends a complete code on Enter to a
// loopback backend, which refuses it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include <filesystem>
#include <fstream>

#include "kiln/net/testing/loopback_http_server.h"
#include "kiln/render/texture.h"
#include "kiln/testing/temp_folder.h"
#include "tests/headless_game.h"

namespace {

// The fixture's buttons and the store's parts.
constexpr const char* kStore = "MenuCanvas/Title/Store";
constexpr const char* kMazePack = "MenuCanvas/Title/Buyamazepack";
constexpr const char* kRestore = "MenuCanvas/Title/Restorepurchases";
constexpr const char* kCode = "MenuCanvas/Title/Enteracode";
constexpr const char* kCodeClose =
    "MenuCanvas/PromotionCodePopupMenu/Panel/Close/RewardsCloseButton";
constexpr const char* kRestoreTile = "MenuCanvas/StoreMenu/Offers/StoreOfferTile[3]";
constexpr const char* kFirstSimpleTile = "MenuCanvas/StoreMenu/Offers/StoreOfferTile[0]";

using nomzo::testing::Tap;

class ShopScenario : public ::testing::Test {
protected:
    struct Run {
        nlohmann::json fixture, store, code, menus;
        std::shared_ptr<kiln::Texture> picture;
    };

    void SetUp() override {
        // Online, against a loopback backend that refuses every code.
        kiln::LoopbackAnswer refused;
        refused.status = 404;
        refused.body = "{}";
        refused.headers = {{"Content-Type", "application/json"}, {"X-Mod", "1"}, {"X-Code", "16"}};
        server_.SetAnswer("GET", "/api/v1.0/promotion/unlock", refused);
        environment_ = nomzo::testing::OnlineSettingsEnvironment(dir_.path() / "settings.json",
                                                                 server_.origin());
    }

    // `realTime` paces the frames at the wall clock, for a run that waits on
    // the backend's answer.
    Run Play(int frames, const std::string& script, bool realTime = false) {
        const std::string tag = "shop_" + std::to_string(++runs_);
        const auto dump = dir_.path() / (tag + ".json");
        const auto shot = dir_.path() / (tag + ".png");
        const auto input = dir_.path() / (tag + ".txt");
        std::ofstream(input) << script;
        const auto run = nomzo::testing::RunHeadless(
            "--seed 1 --scene sc_ShopFixture --frames " + std::to_string(frames) + " --data-dir " +
                (dir_.path() / ("data_" + tag)).string() + " --dump " + dump.string() +
                " --screenshot " + shot.string() + " --input " + input.string() +
                (realTime ? " --real-time" : ""),
            environment_);
        EXPECT_EQ(run.status, 0) << run.output;
        const nlohmann::json played = nomzo::testing::ReadJsonFile(dump);
        Run out{nullptr, nullptr, nullptr, nullptr, nullptr};
        if (auto picture = kiln::Texture::LoadPng(shot)) out.picture = *picture;
        auto state = [&](const char* type) {
            const auto* c = nomzo::testing::FindComponentInDump(played, type);
            return c ? (*c)["state"] : nlohmann::json();
        };
        out.fixture = state("ShopFixtureScreen");
        out.store = state("StoreMenu");
        out.code = state("PromotionCodePopupMenu");
        out.menus = state("MenuManager");
        return out;
    }

    kiln::testing::TempFolder dir_;
    kiln::LoopbackHttpServer server_;
    std::string environment_;
    int runs_ = 0;
};

TEST_F(ShopScenario, TheStoreListsTheCannedOffersAndAnOfferWithoutLoginIsAnUnexpectedError) {
    const Run shown = Play(80, Tap(30, kStore));
    ASSERT_TRUE(shown.store.is_object());
    const auto& featured = shown.store["featured"];
    const auto& simple = shown.store["simple"];
    ASSERT_EQ(featured.size(), 2u);
    EXPECT_EQ(featured[0]["ribbon"], "Best value");
    ASSERT_EQ(simple.size(), 4u);  // two base offers are hidden
    EXPECT_EQ(simple[1]["ribbon"], "+10%");
    EXPECT_EQ(simple[1]["baseAmount"], "500");
    EXPECT_EQ(simple[2]["ribbon"], "+25%");
    EXPECT_TRUE(simple[3]["restore"].get<bool>());
    EXPECT_EQ(simple[0]["price"], "");  // the desktop's store prices nothing
    EXPECT_TRUE(shown.store["noStoreShown"].get<bool>());
    ASSERT_TRUE(shown.picture);

    const Run tapped = Play(100, Tap(30, kStore) + Tap(70, kFirstSimpleTile));
    EXPECT_EQ(tapped.menus["currentScreen"], "MENU_POPUP_ERROR");
    EXPECT_EQ(tapped.fixture["popup"]["text"], "Something went wrong. Please try again.");
    EXPECT_TRUE(tapped.menus["loadingReasons"].empty());
}

TEST_F(ShopScenario, AMazePackBuyAndARestoreReachTheDesktopStoreAndEndInItsFailurePopup) {
    for (const char* button : {kMazePack, kRestore}) {
        const Run run = Play(70, Tap(30, button));
        EXPECT_EQ(run.menus["currentScreen"], "MENU_POPUP_ERROR");
        EXPECT_EQ(run.fixture["popup"]["title"], "Not available");
        EXPECT_EQ(run.fixture["popup"]["extra"], "(1)");
        EXPECT_TRUE(run.menus["loadingReasons"].empty());
        EXPECT_EQ(run.fixture["restoreLock"], 0);  // a failed restore locks nothing
    }
    // The store's own restore tile, with no player id to buy for, says the
    // same rather than an unexpected error.
    const Run tile = Play(130, Tap(30, kStore) + Tap(70, kRestoreTile));
    EXPECT_EQ(tile.menus["currentScreen"], "MENU_POPUP_ERROR");
    EXPECT_EQ(tile.fixture["popup"]["title"], "Not available");
    EXPECT_EQ(tile.fixture["popup"]["text"],
              "This version of the game has no store: nothing can be bought or restored.");
}

TEST_F(ShopScenario, TheCodePopupTakesTypedTextAndSendsACompleteCodeOnEnter) {
    const Run typing = Play(70, Tap(30, kCode) + "50 text nomzo\n");
    EXPECT_EQ(typing.menus["currentScreen"], "MENU_POPUP_PROMOTION_INPUT_CODE");
    EXPECT_EQ(typing.code["length"], 5);
    EXPECT_EQ(typing.code["pieces"], (nlohmann::json{4, 1, 0}));
    EXPECT_TRUE(typing.code["upperCase"].get<bool>());
    EXPECT_FALSE(typing.code["useVisible"].get<bool>());

    // The typed code stays over an app pause and over the back key.
    const Run paused = Play(90, Tap(30, kCode) + "50 text nomzo\n60 pause\n64 resume\n");
    EXPECT_EQ(paused.code["length"], 5);
    const Run backed = Play(110, Tap(30, kCode) + "50 text nomzo\n60 back\n" + Tap(85, kCode));
    EXPECT_EQ(backed.menus["currentScreen"], "MENU_POPUP_PROMOTION_INPUT_CODE");
    EXPECT_EQ(backed.code["length"], 5);

    // Its red X closes it, as the back key does.
    const Run closed = Play(110, Tap(30, kCode) + Tap(70, kCodeClose));
    EXPECT_NE(closed.menus["currentScreen"], "MENU_POPUP_PROMOTION_INPUT_CODE");
    EXPECT_EQ(closed.menus["screenStack"].dump().find("PROMOTION"), std::string::npos)
        << closed.menus.dump();

    // Twelve characters (more are cut) show the use button.
    const Run full = Play(70, Tap(30, kCode) + "50 text nomzofriends99\n");
    EXPECT_EQ(full.code["length"], 12);
    EXPECT_EQ(full.code["pieces"], (nlohmann::json{4, 4, 4}));
    EXPECT_TRUE(full.code["useVisible"].get<bool>());

    // Enter sends it; the backend refuses it, which the popup says, and the
    // input is cleared.
    const Run sent = Play(
        140, Tap(30, kCode) + "50 text nomzofriends\n60 key_down enter\n61 key_up enter\n", true);
    EXPECT_EQ(server_.RequestCount(), 1u);
    EXPECT_EQ(sent.menus["currentScreen"], "MENU_POPUP_ERROR");
    EXPECT_EQ(sent.fixture["popup"]["text"], "This code is not valid.");
    EXPECT_EQ(sent.code["length"], 0);
}

TEST_F(ShopScenario, AValidCodeOfTheDevelopmentBackendUnlocksTheMazeOfItsGroup) {
    // The development backend's answer to its own code: the code's group.
    const nlohmann::json table = nomzo::testing::ReadJsonFile(
        std::filesystem::path(NOMZO_FIXTURES) / "backend" / "promotion-codes.json")["codes"];
    ASSERT_TRUE(table.contains("NOMZOFRIENDS"));
    nomzo::testing::ServeJson(server_, "GET", "/api/v1.0/promotion/unlock",
                              {{"code", "NOMZOFRIENDS"}, {"group", table["NOMZOFRIENDS"]}});
    const Run sent = Play(
        160, Tap(30, kCode) + "50 text nomzofriends\n60 key_down enter\n61 key_up enter\n", true);
    EXPECT_EQ(server_.RequestCount(), 1u);
    EXPECT_EQ(sent.menus["currentScreen"], "MENU_POPUP_MAZE_UNLOCKED") << sent.menus.dump(1);
    EXPECT_EQ(sent.fixture.dump().find("Something went wrong"), std::string::npos)
        << sent.fixture.dump(1);
    const nlohmann::json mazes = nomzo::testing::DecipheredSave(
        dir_.path() / ("data_shop_" + std::to_string(runs_)) / "mazes.qzh", dir_.path() / "m.txt");
    ASSERT_TRUE(mazes.is_object());
    int unlocked = 0;
    for (const auto& maze : mazes["mazes"]) {
        if (maze["origin"] == 3) {
            ++unlocked;
            EXPECT_EQ(maze["promotionGroupId"], table["NOMZOFRIENDS"]["id"]);
        }
    }
    EXPECT_EQ(unlocked, 1) << "the one maze of the group, bought";
}

}  // namespace
