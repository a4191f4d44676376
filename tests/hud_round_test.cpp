// The head-up texts and the swipe input in a classic game played headless:
// PLAYER ONE and READY open the game and their animations start play, the
// arrow keys and a mouse swipe steer Nomzo, and GAME OVER hands the lost game
// to the results screen.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "kiln/render/texture.h"
#include "kiln/testing/temp_folder.h"
#include "tests/headless_game.h"

namespace {

using nomzo::testing::FindComponent;
using nomzo::testing::FindComponentInDump;

class HudRound : public ::testing::Test {
protected:
    // The dump after `frames` frames of a classic game with a fresh save.
    nlohmann::json Play(int frames, const std::string& script = {},
                        const std::filesystem::path& screenshot = {}) {
        const std::string run = std::to_string(++runs_);
        const auto dump = dir_ / ("dump" + run + ".json");
        std::string args = "--scene sc_Classic --seed 1 --frames " + std::to_string(frames) +
                           " --data-dir " + (dir_ / ("data" + run)).string() + " --dump " +
                           dump.string();
        if (!screenshot.empty()) args += " --screenshot " + screenshot.string();
        if (!script.empty()) {
            const auto input = dir_ / ("input" + run + ".txt");
            std::ofstream(input) << script;
            args += " --input " + input.string();
        }
        const auto result = nomzo::testing::RunHeadless(args);
        EXPECT_EQ(result.status, 0) << result.output;
        return nomzo::testing::ReadJsonFile(dump);
    }

    // Nomzo's position in the dump, as "x,y"; empty without a Nomzo.
    static std::string NomzoAt(const nlohmann::json& objects) {
        for (const auto& o : objects) {
            if (o["name"] == "Nomzo" && FindComponent(nlohmann::json::array({o}), "Nomzo")) {
                const auto& p = o["transform"]["fields"]["position"];
                return std::to_string(p["x"].get<double>()) + "," +
                       std::to_string(p["y"].get<double>());
            }
            const std::string inner = NomzoAt(o["children"]);
            if (!inner.empty()) return inner;
        }
        return {};
    }
    static std::string NomzoAtIn(const nlohmann::json& dump) {
        for (const auto& scene : dump["scenes"]) {
            const std::string at = NomzoAt(scene["objects"]);
            if (!at.empty()) return at;
        }
        return {};
    }

    kiln::testing::TempFolder dir_{"nomzo_hud"};
    int runs_ = 0;
};

TEST_F(HudRound, PlayerOneThenReadyStartsPlay) {
    // The dump comes after the quit, which pauses the round and hides READY,
    // so what shows is read from the last frame's picture: PLAYER ONE (cyan)
    // and READY (yellow) while the actors are still hidden.
    const auto shot = dir_ / "early.png";
    Play(100, {}, shot);
    auto picturePng = kiln::Texture::LoadPng(shot);
    ASSERT_TRUE(picturePng) << picturePng.error().Describe();
    const std::shared_ptr<kiln::Texture>& picture = *picturePng;
    int cyan = 0;
    int yellow = 0;
    for (const kiln::Color32 p : picture->GetPixels32()) {
        cyan += p.r < 140 && p.g > 180 && p.b > 220 ? 1 : 0;
        yellow += p.r > 200 && p.g > 180 && p.b < 120 ? 1 : 0;
    }
    EXPECT_GT(cyan, 100) << "PLAYER ONE shows";
    EXPECT_GT(yellow, 100) << "READY shows";

    const nlohmann::json later = Play(330);
    const auto* ready = FindComponentInDump(later, "TextReady");
    ASSERT_NE(ready, nullptr);
    EXPECT_EQ((*ready)["state"]["crtState"], "HIDDEN");
    EXPECT_EQ((*ready)["state"]["readyToStartCalled"], true);
    EXPECT_EQ((*ready)["state"]["playerOneShown"], false);
}

TEST_F(HudRound, ArrowKeysAndMouseSwipesSteer) {
    const std::string alone = NomzoAtIn(Play(420));
    const std::string keys = NomzoAtIn(Play(420, "270 key_down right\n272 key_up right\n"));
    const std::string mouse =
        NomzoAtIn(Play(420, nomzo::testing::SwipeScript({{270, 300, 500}, {272, 400, 500}}, 274)));
    ASSERT_FALSE(alone.empty());
    EXPECT_NE(keys, alone) << "the right arrow turned Nomzo";
    EXPECT_EQ(mouse, keys) << "a rightward mouse swipe is the same swipe";
}

TEST_F(HudRound, GameOverEndsInTheResults) {
    const nlohmann::json dump = Play(4500);
    const nlohmann::json menus = nomzo::testing::StateOf(dump, "MenuManager");
    EXPECT_EQ(menus.value("currentScreen", ""), "MENU_SCREEN_CLASSIC_RESULTS");
    EXPECT_EQ(FindComponentInDump(dump, "TextGameOver"), nullptr) << "the round object is gone";
}

}  // namespace
