// A classic game played headless, heard through the dump: the sound events
// the game raised and the clips they started, in order, from the menu music
// through PLAYER ONE and READY to the chomping and a lost life.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "kiln/testing/temp_folder.h"
#include "tests/headless_game.h"

namespace {

class GameSounds : public ::testing::Test {
protected:
    // The sound state of the dump after `frames` frames of an unattended
    // classic game.
    nlohmann::json Play(int frames) {
        const auto dump = dir_ / "dump.json";
        const auto run = nomzo::testing::RunHeadless(
            "--scene sc_Classic --seed 1 --frames " + std::to_string(frames) + " --data-dir " +
            (dir_ / "data").string() + " --dump " + dump.string());
        EXPECT_EQ(run.status, 0) << run.output;
        return nomzo::testing::StateOf(nomzo::testing::ReadJsonFile(dump), "SpecificAudioManager");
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

    kiln::testing::TempFolder dir_{"nomzo_sounds"};
};

TEST_F(GameSounds, AClassicGameSoundsFromTheMenuToALostLife) {
    const nlohmann::json state = Play(3000);
    ASSERT_TRUE(state.contains("soundEvents")) << "no SpecificAudioManager state in the dump";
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
