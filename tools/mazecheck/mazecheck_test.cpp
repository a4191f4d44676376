/*
 * Tests the maze checks on three kinds of input: the source tree's real content, small mazes built
 * in memory, and broken folders written to the temporary directory. Two more tests draw a real
 * maze and compare it pixel by pixel with stored images. Because real content is read, an edit to
 * a maze, a game or the maze list can fail these tests without any change to the code.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tools/mazecheck/maze_check.h"

namespace nomzo::mazecheck {
namespace {

// The environment variable wins over the path compiled in, so a built test can be pointed at a
// source tree in another place.
std::filesystem::path Source() {
    const char* env = std::getenv("NOMZO_SOURCE_DIR");
    return std::filesystem::path(env ? env : NOMZO_SOURCE_DIR);
}

TEST(MazeCheckTest, EveryShippedMazeAndGamePasses) {
    const Report report = CheckContent(Source() / "content");
    // Each finding becomes a failure of its own and the loop goes on, so one run shows them all.
    for (const DataFinding& f : report.findings) ADD_FAILURE() << f.Describe();
    // The loop below holds trivially for an empty list, so a lower bound is needed to show that
    // mazes were read at all.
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
    // The tiles start out default-built, which the expected text shows to be road without objects;
    // only the tiles changed below look different.
    maze.m_arrTilesData.resize(9);
    maze.m_arrTilesData[0].m_eTileType = ETileType::BLOCKER;
    maze.m_arrTilesData[4].m_arrInteractiveObjects = {static_cast<EInteractiveObjectType>(1)};
    maze.m_pNomzo.m_nRowPosition = 2;
    maze.m_pNomzo.m_nColumnPosition = 0;
    const std::string text = MazeAsText(maze);
    // Twelve characters are three rows of three plus a newline each. Index 0 is the wall; index 4
    // is row 1, column 1, the one tile off the edge, so its pellet shows. Row 2, column 0 is an
    // edge tile too, but 'P' takes precedence over '='.
    EXPECT_EQ(text.substr(0, 12), "#==\n=o=\nP==\n")
        << "walls, tunnel mouths, a power pellet, Nomzo";
    EXPECT_NE(text.find("Nomzo: row 2, column 0"), std::string::npos);
    // Eight tiles no longer fill 3 x 3, which must give the message instead of a read past the
    // end.
    maze.m_arrTilesData.pop_back();
    EXPECT_NE(MazeAsText(maze).find("not a grid"), std::string::npos);
}

TEST(MazeCheckTest, AMirrorMazeMustHaveRoadWhereNomzosRoadReflects) {
    StageMazeData maze;
    maze.m_nWidth = 3;
    maze.m_nHeight = 3;
    maze.m_arrTilesData.resize(9);
    maze.m_arrTilesData[0].m_eTileType = ETileType::BLOCKER;
    EXPECT_TRUE(CheckMirrorReflection(maze, "m").empty()) << "no mirror Nomzo, no rule";
    // One tile with this kind switches the rule on for the whole maze. The centre reflects onto
    // itself, so using it adds no mismatch.
    maze.m_arrTilesData[4].m_arrInteractiveObjects = {static_cast<EInteractiveObjectType>(690)};
    const auto findings = CheckMirrorReflection(maze, "m");
    // Only (2, 2) is road facing a wall. The wall at (0, 0) is not road, the centre faces itself,
    // and the other six tiles face one another.
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_NE(findings[0].what.find("1 road tiles"), std::string::npos) << findings[0].what;
    EXPECT_NE(findings[0].what.find("row 2, column 2"), std::string::npos) << findings[0].what;
    // With the opposite corner walled too the reflection fits.
    maze.m_arrTilesData[8].m_eTileType = ETileType::BLOCKER;
    EXPECT_TRUE(CheckMirrorReflection(maze, "m").empty());
}

TEST(MazeCheckTest, AFindingNamesTheAssetAndField) {
    const auto folder =
        std::filesystem::temp_directory_path() /
        ("nomzo_mazecheck_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(folder / "data");
    {
        std::FILE* f = std::fopen((folder / "data" / "StageMaze_Broken.json").c_str(), "w");
        ASSERT_NE(f, nullptr);
        // The JSON itself is readable but gives one tile where 2 x 2 needs four, so the finding
        // must come from the size rule and not from the parser.
        std::fputs(
            R"({"m_szName": "broken", "m_nWidth": 2, "m_nHeight": 2, "m_arrTilesData": [{}]})", f);
        std::fclose(f);
    }
    const Report report = CheckContent(folder);
    std::filesystem::remove_all(folder);
    bool named = false;
    // The folder holds nothing but this maze, so findings about other documents may come along;
    // the test asks only that the broken field is among them.
    for (const DataFinding& f : report.findings) {
        named = named || (f.asset == "StageMaze_Broken" && f.field == "m_arrTilesData");
    }
    EXPECT_TRUE(named);
}

// A shipped list whose game group lacks most catalogue games, and a listed
// game bundle that is not there: each maze entry without its bundle and the
// missing bundle are findings, named.
TEST(MazeCheckTest, ShippedMazesWithoutTheirBundlesAreFindings) {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("nomzo_mazecheck_shipped_" +
                         std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    const auto platform = folder / "AssetBundles" / "v1" / "Android";
    std::filesystem::create_directories(platform);
    {
        std::FILE* f = std::fopen((platform / "assetBundlesList.json").c_str(), "w");
        ASSERT_NE(f, nullptr);
        // The "0" line stands for the marker that GameBundles skips, and type 2 is the group it
        // reads. No bundle file is written, so the listed name passes the check of the maze list
        // but fails when the bundle is opened.
        std::fputs(
            "0\n{\"version\": 1, \"resources\": [{\"type\": 2, \"assets\": "
            "[{\"name\": \"GameMazeData_C01\"}]}]}\n",
            f);
        std::fclose(f);
    }
    // Pairs the real maze list with the made-up bundle list. The test counts on the first entry
    // naming GameMazeData_C01 and the second naming another game, so reordering MazesData.json can
    // break it.
    const Report report = CheckShippedMazes(Source() / "content", folder);
    std::filesystem::remove_all(folder);
    bool entryWithoutBundle = false;
    bool missingBundle = false;
    for (const DataFinding& f : report.findings) {
        entryWithoutBundle =
            entryWithoutBundle || (f.asset == "MazesData" && f.field == "mazes[1].resources.game");
        // Searches the whole description, since this finding is made from the bundle's own error
        // and not from a fixed asset and field.
        missingBundle = missingBundle || f.Describe().find("GameMazeData_C01") != std::string::npos;
        EXPECT_NE(f.field, "mazes[0].resources.game") << "the first maze's bundle is listed";
    }
    EXPECT_TRUE(entryWithoutBundle);
    EXPECT_TRUE(missingBundle);
}

// The maze as a round draws it, recoloured, against its reference image. Set
// NOMZO_UPDATE_REFERENCE=1 to write new references after a deliberate change,
// and look at them before keeping them.
void CompareWithReference(bool blink) {
    // The stored images were drawn at this size; another size here fails the width and height
    // checks below until they are written anew.
    auto shot = RenderMaze(Source() / "content", "StageMaze_Meadow", blink, 300, 400);
    ASSERT_TRUE(shot) << shot.error().Describe();
    const auto reference = Source() / "tools" / "mazecheck" / "reference" /
                           (blink ? "meadow_blink.png" : "meadow.png");
    // Only the variable's presence is tested, so setting it to 0 also rewrites the image.
    if (std::getenv("NOMZO_UPDATE_REFERENCE")) {
        std::filesystem::create_directories(reference.parent_path());
        ASSERT_TRUE((*shot)->SavePng(reference).Ok());
        // Skipping ends the function here and marks the test as skipped, so a run that wrote an
        // image does not count as a passed comparison.
        GTEST_SKIP() << "wrote " << reference;
    }
    auto expectedPng = kiln::Texture::LoadPng(reference);
    ASSERT_TRUE(expectedPng) << expectedPng.error().Describe();
    const std::shared_ptr<kiln::Texture>& expected = *expectedPng;
    // The sizes must agree first, because the loop takes its bounds from the stored image and
    // reads both at the same x and y.
    ASSERT_EQ(expected->width(), (*shot)->width());
    ASSERT_EQ(expected->height(), (*shot)->height());
    // Counts differing pixels with no tolerance, so the failure message tells a stray pixel from a
    // wholly different picture.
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
