// The head-up texts and the swipe input in a classic game played headless:
// PLAYER ONE and READY open the game and their animations start play, the
// arrow keys and a mouse swipe steer Nomzo, and GAME OVER hands the lost game
// to the results screen.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "kiln/render/texture.h"

namespace {

namespace fs = std::filesystem;

const nlohmann::json* FindComponent(const nlohmann::json& objects, const std::string& type) {
    for (const auto& o : objects) {
        for (const auto& c : o["components"]) {
            if (c["type"] == type) return &c;
        }
        if (const auto* hit = FindComponent(o["children"], type)) return hit;
    }
    return nullptr;
}

class HudRound : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("nomzo_hud_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The dump after `frames` frames of a classic game with a fresh save.
    nlohmann::json Play(int frames, const std::string& script = {},
                        const fs::path& screenshot = {}) {
        const fs::path dump = dir_ / ("dump" + std::to_string(++runs_) + ".json");
        const fs::path data = dir_ / ("data" + std::to_string(runs_));
        std::string cmd = std::string(NOMZO_BINARY) + " --headless --seed 1 --frames " +
                          std::to_string(frames) + " --data-dir " + data.string() + " --dump " +
                          dump.string();
        if (!screenshot.empty()) cmd += " --screenshot " + screenshot.string();
        if (!script.empty()) {
            const fs::path input = dir_ / ("input" + std::to_string(runs_) + ".txt");
            std::ofstream(input) << script;
            cmd += " --input " + input.string();
        }
        cmd += " >/dev/null 2>&1";
        const int raw = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << cmd;
        std::ifstream in(dump);
        return nlohmann::json::parse(in);
    }

    static const nlohmann::json* Find(const nlohmann::json& doc, const std::string& type) {
        for (const auto& scene : doc["scenes"]) {
            if (const auto* c = FindComponent(scene["objects"], type)) return c;
        }
        return nullptr;
    }

    // Nomzo's position in the dump, as "x,y".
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
    static std::string NomzoAtIn(const nlohmann::json& doc) {
        for (const auto& scene : doc["scenes"]) {
            const std::string at = NomzoAt(scene["objects"]);
            if (!at.empty()) return at;
        }
        return {};
    }

    fs::path dir_;
    int runs_ = 0;
};

TEST_F(HudRound, PlayerOneThenReadyStartsPlay) {
    // The dump comes after the quit, which pauses the round and hides READY,
    // so what shows is read from the last frame's picture: PLAYER ONE (cyan)
    // and READY (yellow) while the actors are still hidden.
    const fs::path shot = dir_ / "early.png";
    Play(100, {}, shot);
    std::string error;
    auto picture = kiln::Texture::LoadPng(shot, error);
    ASSERT_TRUE(picture) << error;
    int cyan = 0;
    int yellow = 0;
    for (const kiln::Color32 p : picture->GetPixels32()) {
        cyan += p.r < 140 && p.g > 180 && p.b > 220 ? 1 : 0;
        yellow += p.r > 200 && p.g > 180 && p.b < 120 ? 1 : 0;
    }
    EXPECT_GT(cyan, 100) << "PLAYER ONE shows";
    EXPECT_GT(yellow, 100) << "READY shows";

    const nlohmann::json later = Play(330);
    const auto* ready = Find(later, "TextReady");
    ASSERT_NE(ready, nullptr);
    EXPECT_EQ((*ready)["state"]["crtState"], "HIDDEN");
    EXPECT_EQ((*ready)["state"]["readyToStartCalled"], true);
    EXPECT_EQ((*ready)["state"]["playerOneShown"], false);
}

TEST_F(HudRound, ArrowKeysAndMouseSwipesSteer) {
    const std::string alone = NomzoAtIn(Play(420));
    const std::string keys = NomzoAtIn(Play(420, "270 key_down right\n272 key_up right\n"));
    const std::string mouse = NomzoAtIn(Play(420,
                                             "270 touch_down 300 500\n"
                                             "272 touch_move 400 500\n"
                                             "274 touch_up 400 500\n"));
    ASSERT_FALSE(alone.empty());
    EXPECT_NE(keys, alone) << "the right arrow turned Nomzo";
    EXPECT_EQ(mouse, keys) << "a rightward mouse swipe is the same swipe";
}

TEST_F(HudRound, GameOverEndsInTheResults) {
    const nlohmann::json doc = Play(4500);
    const auto* menus = Find(doc, "MenuManager");
    ASSERT_NE(menus, nullptr);
    EXPECT_EQ((*menus)["state"]["currentScreen"], "MENU_SCREEN_CLASSIC_RESULTS");
    EXPECT_EQ(Find(doc, "TextGameOver"), nullptr) << "the round object is gone";
}

}  // namespace
