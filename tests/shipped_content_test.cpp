// The game as shipped, run headless: it starts, animates and draws its first
// scene, and the frame it leaves in a screenshot shows the cast.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "kiln/render/texture.h"
#include "kiln/testing/temp_folder.h"
#include "tests/headless_game.h"

namespace {

namespace fs = std::filesystem;

int RunNomzo(const std::string& args) {
    return nomzo::testing::RunHeadless(args).status;
}

// Counts pixels close to a colour, to find a sprite of that colour on screen.
int CountNear(const kiln::Texture& t, int r, int g, int b) {
    int n = 0;
    for (int y = 0; y < t.height(); ++y) {
        for (int x = 0; x < t.width(); ++x) {
            const kiln::Color32 c = t.GetPixel32(x, y);
            if (std::abs(c.r - r) < 40 && std::abs(c.g - g) < 40 && std::abs(c.b - b) < 40) ++n;
        }
    }
    return n;
}

TEST(ShippedContent, FirstSceneDrawsTheCastAndMoves) {
    const kiln::testing::TempFolder folder("nomzo-shipped");
    const fs::path& dir = folder.path();
    // Two fresh players: a second run in one data folder would resume the
    // first one's round under its pause screen, which hides the maze.
    const auto common = [&](const char* data) {
        return "--scene sc_Classic --data-dir " + (dir / data).string() +
               " --width 576 --height 1024";
    };
    ASSERT_EQ(
        RunNomzo(common("early") + " --frames 10 --screenshot " + (dir / "early.png").string()), 0);
    ASSERT_EQ(
        RunNomzo(common("late") + " --frames 260 --screenshot " + (dir / "late.png").string()), 0);
    auto earlyPng = kiln::Texture::LoadPng(dir / "early.png");
    ASSERT_TRUE(earlyPng) << earlyPng.error().Describe();
    const std::shared_ptr<kiln::Texture>& early = *earlyPng;
    auto latePng = kiln::Texture::LoadPng(dir / "late.png");
    ASSERT_TRUE(latePng) << latePng.error().Describe();
    const std::shared_ptr<kiln::Texture>& late = *latePng;
    EXPECT_EQ(late->width(), 576);
    EXPECT_EQ(late->height(), 1024);

    EXPECT_GT(CountNear(*late, 240, 205, 172), 1000) << "the pellets of the classic maze";
    EXPECT_GT(CountNear(*late, 60, 190, 120), 100) << "the green of Nomzo and its lives";
    EXPECT_GT(CountNear(*late, 50, 80, 255), 2000) << "the blue maze walls";

    // Four seconds apart, the round has started and the cast moves: the frames
    // differ.
    int changed = 0;
    for (int y = 0; y < late->height(); ++y) {
        for (int x = 0; x < late->width(); ++x) {
            const auto a = early->GetPixel32(x, y);
            const auto b = late->GetPixel32(x, y);
            if (a.r != b.r || a.g != b.g || a.b != b.b) ++changed;
        }
    }
    EXPECT_GT(changed, 1000);
}

}  // namespace

namespace {

// Every shipped maze as the game ships it: each entry of the shipped maze
// list names a packed game bundle, each game bundle holds its game's
// documents and preview, and every game and maze passes the maze check.
// The art loader serves a name from the first file that holds it, so a name
// two files define draws one character with the other's pictures.
TEST(ShippedContent, EverySpriteNameBelongsToOneArtFile) {
    std::map<std::string, std::string> owner;
    for (const auto& entry : fs::directory_iterator(fs::path(NOMZO_SOURCE_DIR) / "content/art")) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        const nlohmann::json art = nlohmann::json::parse(in);
        for (const auto& sprite : art.value("sprites", nlohmann::json::array())) {
            const std::string name = sprite.value("name", "");
            const std::string file = entry.path().filename().string();
            const auto [it, added] = owner.emplace(name, file);
            EXPECT_TRUE(added) << name << " is in " << it->second << " and " << file;
        }
    }
}

TEST(ShippedContent, EveryShippedMazeAndGameBundlePassesTheMazeCheck) {
    const auto run = nomzo::testing::RunProgram(
        NOMZO_MAZECHECK,
        std::string("--quiet --content ") + NOMZO_CONTENT + " --shipped " + NOMZO_SHIPPED_DIR);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("FINDING"), std::string::npos) << run.output;
    const auto list =
        nomzo::testing::ReadJsonFile(fs::path(NOMZO_CONTENT) / "data" / "MazesData.json");
    ASSERT_TRUE(list.contains("mazes"));
    EXPECT_GE(list["mazes"].size(), 12u) << "the catalogue ships a dozen mazes or more";
}

// A generated catalogue maze starts through the catalogue and plays: the
// round draws its walls in the maze's own colour and Nomzo walks off its
// start under scripted input.
TEST(ShippedContent, AGeneratedCatalogueMazeStartsAndPlays) {
    constexpr int kMazeId = 7;  // GameMazeData_C07
    constexpr int kEdgeRole = 4;
    const kiln::testing::TempFolder folder("nomzo-generated-maze");
    const fs::path& dir = folder.path();
    ASSERT_TRUE(nomzo::testing::WriteSave(dir / "data_maze" / "mazes.qzh",
                                          {{"VER", 1},
                                           {"mazes", nlohmann::json::array()},
                                           {"lastPlayedMazeID", kMazeId},
                                           {"mazeRecentlyCompleted", false}},
                                          dir / "mazes.json"));
    const auto play = nomzo::testing::PlayScene(dir, "maze", "sc_Mazes", 700,
                                                nomzo::testing::LeftScript(300, 700));
    ASSERT_EQ(play.run.status, 0) << play.run.output;
    const auto maze =
        nomzo::testing::ReadJsonFile(fs::path(NOMZO_CONTENT) / "data" / "StageMaze_C07.json");
    const int width = maze["m_nWidth"].get<int>();
    const int height = maze["m_nHeight"].get<int>();
    const int row = maze["m_pNomzo"]["m_nRowPosition"].get<int>();
    const auto* found = nomzo::testing::FindComponentInDump(play.dump, "Nomzo");
    ASSERT_TRUE(found && found->contains("state")) << play.run.output;
    const auto& nomzo = (*found)["state"];
    EXPECT_LT(nomzo["position"]["x"].get<float>(), width / 2.0f - 0.5f) << "Nomzo walked left";
    EXPECT_FLOAT_EQ(nomzo["position"]["y"].get<float>(), height - row - 0.5f)
        << "along the maze's own start row";
    ASSERT_TRUE(play.picture);
    for (const auto& c : maze["m_arrNormalColorsList"]) {
        if (c["m_eVisualTileColorType"] != kEdgeRole) continue;
        const auto& rgb = c["m_pColor32"];
        EXPECT_GT(
            CountNear(*play.picture, rgb["r"].get<int>(), rgb["g"].get<int>(), rgb["b"].get<int>()),
            1000)
            << "the walls in the maze's edge colour";
    }
}

}  // namespace
