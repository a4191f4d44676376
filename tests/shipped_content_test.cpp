// The game as shipped, run headless: it starts, animates and draws its first
// scene, and the frame it leaves in a screenshot shows the cast.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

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
    const std::string common =
        "--data-dir " + (dir / "data").string() + " --width 576 --height 1024";
    ASSERT_EQ(RunNomzo(common + " --frames 10 --screenshot " + (dir / "early.png").string()), 0);
    ASSERT_EQ(RunNomzo(common + " --frames 130 --screenshot " + (dir / "late.png").string()), 0);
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

    // Two seconds apart, Nomzo has walked on: the frames differ.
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
