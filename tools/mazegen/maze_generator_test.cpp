/*
 * Checks maze generation from options to finished files, always by running the generator and
 * looking at what comes out. Layouts go from GenerateLayout through CheckLayout and BuildStageMaze
 * into the game's own data checks, so the generator and the round must agree on what a valid maze
 * is. Separate tests spoil a good layout to show that CheckLayout notices, and pass options that
 * must be refused. The last test reads the content folder from disk and compares it with a fresh
 * run of the plan, so a change in the generator's output fails there until the content is
 * generated again.
 */
#include "tools/mazegen/maze_generator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/maze_objects/interactive_manager.h"
#include "game/round_model/data/gameplay_data_loader.h"
#include "kiln/data/record.h"
#include "kiln/services/files.h"

namespace nomzo::mazegen {
namespace {

// The environment variable wins over the path compiled in, so a built test can be pointed at
// another source tree.
std::filesystem::path Source() {
    const char* env = std::getenv("NOMZO_SOURCE_DIR");
    return std::filesystem::path(env ? env : NOMZO_SOURCE_DIR);
}

std::string ReadText(const std::filesystem::path& path) {
    return kiln::Files::ReadText(path).value;
}

// Fields not set here keep their defaults: four power pellets, no hat, and a palette picked from
// the seed.
Options Make(std::uint64_t seed, int width, int height, float sparseness, float loops, int tunnels,
             PelletPlan pellets = PelletPlan::EVERYWHERE) {
    Options o;
    o.seed = seed;
    o.width = width;
    o.height = height;
    o.sparseness = sparseness;
    o.loops = loops;
    o.tunnels = tunnels;
    o.pellets = pellets;
    o.name = "t";
    return o;
}

TEST(MazeGeneratorTest, SameOptionsGiveTheSameMazeAndOtherSeedsAnother) {
    const Options o = Make(7, 28, 31, 0.15f, 0.35f, 2);
    auto a = GenerateLayout(o);
    auto b = GenerateLayout(o);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->rows, b->rows);
    auto mazeA = BuildStageMaze(*a, o);
    auto mazeB = BuildStageMaze(*b, o);
    ASSERT_TRUE(mazeA && mazeB);
    // Comparing the written records covers tile pieces, places and colours as well, not just the
    // characters of the layout.
    EXPECT_EQ(kiln::WriteRecord(*mazeA), kiln::WriteRecord(*mazeB));
    Options other = o;
    other.seed = 8;
    auto c = GenerateLayout(other);
    ASSERT_TRUE(c);
    // Holds for seeds 7 and 8 with these options; it is no promise that two seeds can never give
    // the same layout.
    EXPECT_NE(a->rows, c->rows);
}

// Across sizes, densities and tunnel counts, and many seeds each: mirrored,
// connected, no blind ends, drawable by the tile sheet, accepted by the
// round's checks, with the nest door where the ghosts expect it.
TEST(MazeGeneratorTest, EveryMazeIsSymmetricConnectedAndValid) {
    // The seed 0 is a placeholder that the loop below replaces. The sizes run from the smallest
    // allowed (18x15) to the largest (40x41), with loops at both 0 and 1 and tunnels from 0 to 3.
    const Options cases[] = {
        Make(0, 18, 15, 0.0f, 0.2f, 1, PelletPlan::START_ROW),
        Make(0, 20, 21, 0.1f, 0.3f, 1),
        Make(0, 22, 25, 0.3f, 0.1f, 2),
        Make(0, 28, 31, 0.15f, 0.35f, 1),
        Make(0, 32, 35, 0.5f, 0.0f, 3),
        Make(0, 40, 41, 0.0f, 1.0f, 0),
    };
    for (const Options& base : cases) {
        for (std::uint64_t seed = 1; seed <= 25; ++seed) {
            Options o = base;
            o.seed = seed;
            const std::string what = "size " + std::to_string(o.width) + "x" +
                                     std::to_string(o.height) + " seed " + std::to_string(seed);
            auto layout = GenerateLayout(o);
            // Stops the whole test, since the layout is dereferenced next; the faults found below
            // are only recorded, so one run lists them for all mazes.
            ASSERT_TRUE(layout) << what << ": " << layout.error().Describe();
            for (const std::string& fault : CheckLayout(*layout))
                ADD_FAILURE() << what << ": " << fault;
            auto maze = BuildStageMaze(*layout, o);
            ASSERT_TRUE(maze) << what << ": " << maze.error().Describe();
            for (const DataFinding& f : GameplayDataLoader::ValidateStageMazeData(*maze, what))
                ADD_FAILURE() << f.Describe();
            const auto objects = InteractiveManager::ValidateMazeData(*maze);
            EXPECT_TRUE(objects) << what << ": " << (objects ? "" : objects.error().Describe());
            // The tunnel option is an upper bound: a maze may have fewer tunnels than asked for,
            // but with 0 it must have none.
            EXPECT_LE(layout->tunnelRows.size(), static_cast<std::size_t>(o.tunnels)) << what;
            const int door = maze->GetTileIdx(maze->m_pNestDoorLeft.m_nRowPosition,
                                              maze->m_pNestDoorLeft.m_nColumnPosition);
            EXPECT_EQ(maze->m_arrTilesData[static_cast<std::size_t>(door)].m_eVisualTileType,
                      EVisualTileType::NEST_DOOR)
                << what;
            // The door is two tiles wide and tile indices run along a row, so the right half is
            // the next index.
            EXPECT_EQ(maze->m_arrTilesData[static_cast<std::size_t>(door + 1)].m_eVisualTileType,
                      EVisualTileType::NEST_DOOR)
                << what;
            const int above = maze->GetTileIdxRelativeToNestLeftDoor(-1, 0);
            EXPECT_EQ(maze->m_arrTilesData[static_cast<std::size_t>(above)].m_eTileType,
                      ETileType::WALKABLE)
                << what << ": ghosts leave the nest upwards";
        }
    }
}

TEST(MazeGeneratorTest, TheTutorialPlanPutsPelletsOnTheStartRowOnly) {
    Options o = Make(3, 18, 15, 0.0f, 0.2f, 1, PelletPlan::START_ROW);
    auto layout = GenerateLayout(o);
    ASSERT_TRUE(layout);
    int pellets = 0;
    for (int r = 0; r < layout->height; ++r) {
        for (int c = 0; c < layout->width; ++c) {
            const char ch = layout->At(r, c);
            if (ch != '.' && ch != 'o') continue;
            ++pellets;
            EXPECT_EQ(r, layout->nomzoRow) << "row " << r << ", column " << c;
        }
    }
    // For width 18 that is 14 pellets: columns 0 and 17 hold none, nor do Nomzo's columns 8 and 9.
    // The power pellets are part of the count.
    EXPECT_EQ(pellets, layout->width - 4) << "the start row but its two ends and Nomzo's tiles";
    EXPECT_EQ(layout->At(layout->nomzoRow, 1), 'o');
}

// The checks find what a broken layout holds.
TEST(MazeGeneratorTest, LayoutChecksFindFaults) {
    const Options o = Make(5, 20, 21, 0.0f, 0.3f, 1);
    auto good = GenerateLayout(o);
    ASSERT_TRUE(good);
    ASSERT_TRUE(CheckLayout(*good).empty());
    // The fault is a piece of the text CheckLayout must report, so rewording a message there means
    // changing it here too.
    struct Case {
        const char* fault;
        void (*spoil)(Layout&);
    };
    const Case cases[] = {
        {"not mirrored", [](Layout& l) { l.rows[1][1] = '#'; }},
        {"ends blind",
         [](Layout& l) {
             // Both top corners are closed, columns 1 and 18 at width 20, so the layout stays
             // mirrored and the corridors that met there are cut short.
             l.rows[1][1] = '#';
             l.rows[1][l.width - 2] = '#';
         }},
        {"no pellets",
         [](Layout& l) {
             // Both pellet kinds become plain road, which leaves every path as it was.
             for (auto& row : l.rows) std::replace(row.begin(), row.end(), '.', ' ');
             for (auto& row : l.rows) std::replace(row.begin(), row.end(), 'o', ' ');
         }},
        {"cannot be reached",
         [](Layout& l) {
             // Wall in Nomzo's start row on both sides of the start.
             l.rows[l.nomzoRow] = std::string(l.width, '#');
             // The start itself must stay road, because reachability is measured from it. At width
             // 20, columns 9 and 10 stay open here and in the row above, while the way out to
             // either side is gone.
             l.rows[l.nomzoRow][l.width / 2 - 1] = ' ';
             l.rows[l.nomzoRow][l.width / 2] = ' ';
             l.rows[l.nomzoRow - 1][l.width / 2 - 1] = ' ';
             l.rows[l.nomzoRow - 1][l.width / 2] = ' ';
         }},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that one case's damage does not carry over into the next.
        Layout spoilt = *good;
        c.spoil(spoilt);
        const auto faults = CheckLayout(spoilt);
        // One matching fault is enough, as a spoilt layout may break several rules at once.
        const bool found = std::any_of(faults.begin(), faults.end(), [&](const std::string& f) {
            return f.find(c.fault) != std::string::npos;
        });
        EXPECT_TRUE(found) << c.fault;
    }
}

TEST(MazeGeneratorTest, OptionsOutsideTheirRangesAreRefused) {
    // Each case breaks one limit: odd width, width below 18, height below 15, sparseness too high,
    // more than 3 tunnels.
    const Options cases[] = {Make(1, 27, 31, 0.1f, 0.3f, 1), Make(1, 16, 31, 0.1f, 0.3f, 1),
                             Make(1, 28, 13, 0.1f, 0.3f, 1), Make(1, 28, 31, 0.9f, 0.3f, 1),
                             Make(1, 28, 31, 0.1f, 0.3f, 4)};
    for (const Options& o : cases) EXPECT_FALSE(GenerateLayout(o)) << o.width << "x" << o.height;
}

// The checked-in content is what the plan generates: nothing was edited by
// hand, and the generator has not drifted from the shipped mazes.
TEST(MazeGeneratorTest, ShippedGeneratedContentMatchesThePlan) {
    const auto content = Source() / "content";
    const auto json = nlohmann::json::parse(ReadText(content / "mazes" / "generated.json"));
    auto plan = ReadPlan(json);
    ASSERT_TRUE(plan) << plan.error().Describe();
    for (const PlanEntry& entry : *plan) {
        auto game = GenerateGame(entry);
        ASSERT_TRUE(game) << game.error().Describe();
        // Compared as a plain condition, so a mismatch prints the file's name and not two whole
        // documents.
        for (const auto& [file, body] : game->files)
            EXPECT_TRUE(ReadText(content / file) == body) << file << " differs from the plan";
        const auto progress = BuildProgressInfo(entry.names, game->maze, entry.progress);
        for (const DataFinding& f :
             GameplayDataLoader::ValidateProgressInfoData(progress, entry.names.ProgressInfo()))
            ADD_FAILURE() << f.Describe();
    }
    // The shipped list starts with the plan's catalogue mazes; hand-made
    // showcase mazes follow them with ids from 500.
    const auto shipped = nlohmann::json::parse(ReadText(content / "data" / "MazesData.json"));
    const auto generated = BuildMazesData(*plan)["mazes"];
    // Must hold before the loop: with fewer shipped entries than generated ones, the missing ones
    // would never be compared.
    ASSERT_GE(shipped["mazes"].size(), generated.size());
    for (std::size_t i = 0; i < shipped["mazes"].size(); ++i) {
        if (i < generated.size()) {
            EXPECT_EQ(shipped["mazes"][i], generated[i]) << "entry " << i;
        } else {
            // An entry without an id reads as 0 and fails here.
            EXPECT_GE(shipped["mazes"][i].value("id", 0), 500) << "entry " << i;
        }
    }
}

}  // namespace
}  // namespace nomzo::mazegen
