#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tools/mazecheck/maze_check.h"

namespace nomzo::mazecheck {
namespace {

std::filesystem::path Source() {
    const char* env = std::getenv("NOMZO_SOURCE_DIR");
    return std::filesystem::path(env ? env : NOMZO_SOURCE_DIR);
}

TEST(MazeCheckTest, EveryShippedMazeAndGamePasses) {
    const Report report = CheckContent(Source() / "content");
    for (const DataFinding& f : report.findings) ADD_FAILURE() << f.Describe();
    EXPECT_GE(report.mazes.size(), 4u);
    for (const auto& [name, text] : report.mazes) {
        EXPECT_NE(text.find("-"), std::string::npos) << name << " has a nest door";
        EXPECT_NE(text.find("P"), std::string::npos) << name << " has Nomzo's start";
        EXPECT_NE(text.find("="), std::string::npos) << name << " has a tunnel";
        EXPECT_NE(text.find("o"), std::string::npos) << name << " has power pellets";
    }
}

TEST(MazeCheckTest, TextShowsTilesAndPlaces) {
    StageMazeData maze;
    maze.m_nWidth = 3;
    maze.m_nHeight = 3;
    maze.m_arrTilesData.resize(9);
    maze.m_arrTilesData[0].m_eTileType = ETileType::BLOCKER;
    maze.m_arrTilesData[4].m_arrInteractiveObjects = {static_cast<EInteractiveObjectType>(1)};
    maze.m_pNomzo.m_nRowPosition = 2;
    maze.m_pNomzo.m_nColumnPosition = 0;
    const std::string text = MazeAsText(maze);
    EXPECT_EQ(text.substr(0, 12), "#==\n=o=\nP==\n")
        << "walls, tunnel mouths, a power pellet, Nomzo";
    EXPECT_NE(text.find("Nomzo: row 2, column 0"), std::string::npos);
    maze.m_arrTilesData.pop_back();
    EXPECT_NE(MazeAsText(maze).find("not a grid"), std::string::npos);
}

TEST(MazeCheckTest, AFindingNamesTheAssetAndField) {
    const auto folder =
        std::filesystem::temp_directory_path() /
        ("nomzo_mazecheck_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(folder / "data");
    {
        std::FILE* f = std::fopen((folder / "data" / "StageMaze_Broken.json").c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(
            R"({"m_szName": "broken", "m_nWidth": 2, "m_nHeight": 2, "m_arrTilesData": [{}]})", f);
        std::fclose(f);
    }
    const Report report = CheckContent(folder);
    std::filesystem::remove_all(folder);
    bool named = false;
    for (const DataFinding& f : report.findings) {
        named = named || (f.asset == "StageMaze_Broken" && f.field == "m_arrTilesData");
    }
    EXPECT_TRUE(named);
}

// The maze as a round draws it, recoloured, against its reference image. Set
// NOMZO_UPDATE_REFERENCE=1 to write new references after a deliberate change,
// and look at them before keeping them.
void CompareWithReference(bool blink) {
    auto shot = RenderMaze(Source() / "content", "StageMaze_Meadow", blink, 300, 400);
    ASSERT_TRUE(shot) << shot.error().Describe();
    const auto reference = Source() / "tools" / "mazecheck" / "reference" /
                           (blink ? "meadow_blink.png" : "meadow.png");
    if (std::getenv("NOMZO_UPDATE_REFERENCE")) {
        std::filesystem::create_directories(reference.parent_path());
        ASSERT_TRUE((*shot)->SavePng(reference).Ok());
        GTEST_SKIP() << "wrote " << reference;
    }
    auto expectedPng = kiln::Texture::LoadPng(reference);
    ASSERT_TRUE(expectedPng) << expectedPng.error().Describe();
    const std::shared_ptr<kiln::Texture>& expected = *expectedPng;
    ASSERT_EQ(expected->width(), (*shot)->width());
    ASSERT_EQ(expected->height(), (*shot)->height());
    int off = 0;
    for (int y = 0; y < expected->height(); ++y) {
        for (int x = 0; x < expected->width(); ++x)
            off += expected->GetPixel32(x, y) == (*shot)->GetPixel32(x, y) ? 0 : 1;
    }
    EXPECT_EQ(off, 0) << "pixels differ from " << reference;
}

TEST(MazeCheckTest, RecolouredMazeMatchesItsReference) {
    CompareWithReference(false);
}

TEST(MazeCheckTest, ClearStageBlinkMatchesItsReference) {
    CompareWithReference(true);
}

}  // namespace
}  // namespace nomzo::mazecheck
