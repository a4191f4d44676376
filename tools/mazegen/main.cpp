// mazegen: turns a seed into a maze.
//
//   mazegen --seed S [--width W] [--height H] [--sparseness F] [--loops F]
//           [--tunnels N] [--power N] [--palette P] [--tutorial]
//       prints the maze as text and what its checks find;
//   mazegen --plan PLAN.json [--content DIR]
//       writes every game of the plan into the content folder (data/ and
//       art/previews/), and data/MazesData.json for its catalogue mazes;
//   mazegen --plan PLAN.json --bundles
//       prints the plan's bundles, the entries of content/bundles.json's GAME
//       group;
//   mazegen --preview SUFFIX [--content DIR]
//       writes art/previews/Preview_SUFFIX.json for a maze made by hand
//       (data/StageMaze_SUFFIX.json), the picture the mazes browser shows.
// The generated content is checked in; the build does not run this tool.
#include <cstdlib>
#include <exception>
#include <iostream>
#include <set>
#include <string>

#include "kiln/data/record.h"
#include "kiln/services/files.h"
#include "tools/mazegen/maze_generator.h"

namespace {

// Returns 2 for a command line that cannot be used, which keeps it apart from the 1 given when the
// work itself fails.
int Usage() {
    std::cerr << "usage: mazegen --seed S [--width W] [--height H] [--sparseness F] [--loops F]\n"
                 "               [--tunnels N] [--power N] [--palette P] [--tutorial]\n"
                 "       mazegen --plan PLAN.json [--content DIR] [--bundles]\n"
                 "       mazegen --preview SUFFIX [--content DIR]\n";
    return 2;
}

// Each game is written as soon as it is generated, so a failure partway leaves the earlier games
// on disk while MazesData.json, written last, stays as it was.
int FromPlan(const std::filesystem::path& planFile, const std::filesystem::path& content,
             bool bundlesOnly) {
    const auto text = kiln::Files::ReadText(planFile);
    if (!text.Ok()) {
        std::cerr << "cannot read " << planFile << ": " << text.error << "\n";
        return 1;
    }
    // Text that is not JSON does not throw here but gives a discarded value, so turning it down is
    // left to ReadPlan.
    const nlohmann::json json = nlohmann::json::parse(text.value, nullptr, false);
    auto plan = nomzo::mazegen::ReadPlan(json);
    if (!plan) {
        std::cerr << plan.error().Describe() << "\n";
        return 1;
    }
    // Leaves before anything is generated or written, so the content folder plays no part in this
    // mode.
    if (bundlesOnly) {
        std::cout << nomzo::mazegen::BuildBundleEntries(*plan).dump(1) << "\n";
        return 0;
    }
    for (const auto& entry : *plan) {
        auto game = nomzo::mazegen::GenerateGame(entry);
        if (!game) {
            std::cerr << game.error().Describe() << "\n";
            return 1;
        }
        for (const auto& [file, body] : game->files) {
            const auto path = content / file;
            // The file names are relative to the content folder and may lie in subfolders, so the
            // parent is created before the write.
            if (auto made = kiln::Files::CreateFolder(path.parent_path()); !made.Ok()) {
                std::cerr << made.error << "\n";
                return 1;
            }
            if (auto wrote = kiln::Files::WriteText(path, body); !wrote.Ok()) {
                std::cerr << "cannot write " << path << ": " << wrote.error << "\n";
                return 1;
            }
        }
        std::cout << entry.names.suffix << " (" << game->layout.width << " x "
                  << game->layout.height << ")\n";
        for (const auto& row : game->layout.rows) std::cout << row << "\n";
    }
    // The plan's catalogue mazes first; hand-made entries already in the list
    // (other ids) stay after them.
    const auto list = content / "data" / "MazesData.json";
    nlohmann::json mazes = nomzo::mazegen::BuildMazesData(*plan);
    std::set<int> planned;
    for (const auto& m : mazes["mazes"]) planned.insert(m.value("id", 0));
    // The old list must be read before the same path is overwritten below. If it is missing or
    // does not parse, nothing is carried over and the new list holds the plan's mazes alone.
    const auto oldText = kiln::Files::ReadText(list);
    const auto previous =
        oldText.Ok() ? nlohmann::json::parse(oldText.value, nullptr, false) : nlohmann::json();
    if (previous.is_object() && previous.contains("mazes") && previous["mazes"].is_array()) {
        for (const auto& m : previous["mazes"]) {
            // With plan ids 1 and 2 and old ids 1, 2 and 9, only 9 is carried over. A maze taken
            // out of the plan looks just like a hand-made one, so its old entry stays until it is
            // removed by hand.
            if (m.is_object() && !planned.count(m.value("id", 0))) mazes["mazes"].push_back(m);
        }
    }
    if (auto wrote = kiln::Files::WriteText(list, mazes.dump(1) + "\n"); !wrote.Ok()) {
        std::cerr << "cannot write " << list << "\n";
        return 1;
    }
    return 0;
}

int PreviewOf(const std::string& suffix, const std::filesystem::path& content) {
    const nomzo::mazegen::GameNames names{suffix};
    const auto mazeFile = content / "data" / (names.StageMaze() + ".json");
    const auto text = kiln::Files::ReadText(mazeFile);
    if (!text.Ok()) {
        std::cerr << "cannot read " << mazeFile << ": " << text.error << "\n";
        return 1;
    }
    nomzo::StageMazeData maze;
    // ReadRecord reports bad input by throwing, while the rest of this tool uses exit codes, so
    // the exception is turned into a message and a 1 here.
    try {
        maze = kiln::ReadRecord<nomzo::StageMazeData>(text.value);
    } catch (const std::exception& e) {
        std::cerr << mazeFile << ": " << e.what() << "\n";
        return 1;
    }
    // The signs are tested before the casts because a negative size would wrap: -2 x -2 multiplies
    // to 4 in unsigned arithmetic and would pass with four tiles. Casting before multiplying also
    // keeps large sizes from overflowing int.
    if (maze.m_nWidth <= 0 || maze.m_nHeight <= 0 ||
        maze.m_arrTilesData.size() !=
            static_cast<std::size_t>(maze.m_nWidth) * static_cast<std::size_t>(maze.m_nHeight)) {
        std::cerr << mazeFile << ": its tiles do not fill its width and height\n";
        return 1;
    }
    const auto out = content / "art" / "previews" / (names.Preview() + ".json");
    const std::string body = nomzo::mazegen::BuildPreviewDescription(names, maze).dump() + "\n";
    if (auto wrote = kiln::Files::WriteText(out, body); !wrote.Ok()) {
        std::cerr << "cannot write " << out << ": " << wrote.error << "\n";
        return 1;
    }
    std::cout << out.string() << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    nomzo::mazegen::Options options;
    std::filesystem::path plan;
    std::filesystem::path content = NOMZO_SOURCE_DIR "/content";
    std::string preview;
    bool bundles = false;
    // Kept apart from the seed's value, since 0 is a seed like any other and cannot mean "not
    // given".
    bool seeded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that needs a value but comes last fails its test, falls through to the final
        // else and ends in the usage text.
        const bool more = i + 1 < argc;
        if (arg == "--seed" && more) {
            // Text without leading digits reads as 0 and still counts as a given seed.
            options.seed = std::strtoull(argv[++i], nullptr, 10);
            seeded = true;
        } else if (arg == "--width" && more) {
            options.width = std::atoi(argv[++i]);
        } else if (arg == "--height" && more) {
            options.height = std::atoi(argv[++i]);
        } else if (arg == "--sparseness" && more) {
            options.sparseness = std::strtof(argv[++i], nullptr);
        } else if (arg == "--loops" && more) {
            options.loops = std::strtof(argv[++i], nullptr);
        } else if (arg == "--tunnels" && more) {
            options.tunnels = std::atoi(argv[++i]);
        } else if (arg == "--power" && more) {
            options.powerPellets = std::atoi(argv[++i]);
        } else if (arg == "--palette" && more) {
            options.palette = std::atoi(argv[++i]);
        } else if (arg == "--tutorial") {
            options.pellets = nomzo::mazegen::PelletPlan::START_ROW;
        } else if (arg == "--plan" && more) {
            plan = argv[++i];
        } else if (arg == "--content" && more) {
            content = argv[++i];
        } else if (arg == "--bundles") {
            bundles = true;
        } else if (arg == "--preview" && more) {
            preview = argv[++i];
        } else {
            return Usage();
        }
    }
    // The modes are tried in a fixed order, so a preview wins over a plan and a plan over a seed;
    // options of the losing mode are ignored without a message.
    if (!preview.empty()) return PreviewOf(preview, content);
    if (!plan.empty()) return FromPlan(plan, content, bundles);
    if (!seeded) return Usage();
    auto layout = nomzo::mazegen::GenerateLayout(options);
    if (!layout) {
        std::cerr << layout.error().Describe() << "\n";
        return 1;
    }
    // The rows are printed before the checks, so a maze with faults can be looked at beside the
    // list of them.
    for (const auto& row : layout->rows) std::cout << row << "\n";
    int status = 0;
    // Goes on after a fault so that all of them are listed; a single one is enough for exit code
    // 1.
    for (const auto& fault : nomzo::mazegen::CheckLayout(*layout)) {
        std::cout << "FAULT " << fault << "\n";
        status = 1;
    }
    // Built only to learn whether the layout can become a stage maze. The result is dropped, and
    // this mode writes no files.
    if (auto maze = nomzo::mazegen::BuildStageMaze(*layout, options); !maze) {
        std::cout << "FAULT " << maze.error().Describe() << "\n";
        status = 1;
    }
    return status;
}
