// A classic game played headless, heard through the dump: the sound events
// the game raised and the clips they started, in order, from the menu music
// through PLAYER ONE and READY to the chomping and a lost life.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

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

class GameSounds : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("nomzo_sounds_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The sound state of the dump after `frames` frames of an unattended
    // classic game.
    nlohmann::json Play(int frames) {
        const fs::path dump = dir_ / "dump.json";
        const std::string cmd = std::string(NOMZO_BINARY) + " --headless --seed 1 --frames " +
                                std::to_string(frames) + " --data-dir " + (dir_ / "data").string() +
                                " --dump " + dump.string() + " >/dev/null 2>&1";
        const int raw = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << cmd;
        std::ifstream in(dump);
        const auto doc = nlohmann::json::parse(in);
        for (const auto& scene : doc["scenes"]) {
            if (const auto* c = FindComponent(scene["objects"], "SpecificAudioManager")) {
                return (*c)["state"];
            }
        }
        ADD_FAILURE() << "no SpecificAudioManager in the dump";
        return {};
    }

    static int Count(const nlohmann::json& state, const char* event) {
        return state["soundEvents"].value(event, 0);
    }

    // Whether `wanted` appear in `clips` in this order (others may lie between).
    static bool InOrder(const nlohmann::json& clips, const std::vector<std::string>& wanted) {
        std::size_t next = 0;
        for (const auto& clip : clips) {
            if (next < wanted.size() && clip == wanted[next]) ++next;
        }
        return next == wanted.size();
    }

    fs::path dir_;
};

TEST_F(GameSounds, AClassicGameSoundsFromTheMenuToALostLife) {
    const nlohmann::json state = Play(3000);
    ASSERT_TRUE(state.is_object());
    EXPECT_TRUE(state["initialized"]);
    EXPECT_EQ(Count(state, "OnInit"), 1);
    EXPECT_GE(Count(state, "OnFromMenuToGameplay"), 1);
    EXPECT_EQ(Count(state, "OnNewGameStart"), 1);
    EXPECT_GE(Count(state, "PlayGameBackgroundMusic"), 1);

    // Pellets: each one eaten re-chooses the music; the chomp starts once and
    // keeps looping along the row.
    const int eaten = Count(state, "OnPelletEaten");
    EXPECT_GE(eaten, 1);
    EXPECT_GE(Count(state, "PlaySoundEatPellet"), 1);

    // Caught: the music stops and the death tune plays.
    EXPECT_GE(Count(state, "OnNomzoDied"), 1);
    EXPECT_EQ(Count(state, "OnNomzoStartDeathAnim"), Count(state, "OnNomzoDied"));

    const auto& clips = state["clipsStarted"];
    EXPECT_TRUE(
        InOrder(clips, {"music:audioBackgroundMenu", "soundStartNewGame",
                        "music:audioBackgroundNormal0", "soundEatPelet", "soundNomzoDeath"}))
        << clips.dump();
    int chomps = 0;
    for (const auto& clip : clips) chomps += clip == "soundEatPelet" ? 1 : 0;
    EXPECT_LT(chomps, eaten) << "the chomp loop restarts at every pellet";
}

}  // namespace
