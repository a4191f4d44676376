#pragma once
// The maze check: every shipped maze and game read and checked the way the
// round reads them, each maze printed as text, and a maze drawn offscreen
// the way the round draws it (for reference images).
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/round_model/data/gameplay_data_loader.h"
#include "game/round_model/maze/stage_maze_data.h"
#include "kiln/render/texture.h"
#include "kiln/services/expected.h"

namespace nomzo::mazecheck {

struct Report {
    // The mazes read, by asset name, with their text.
    std::vector<std::pair<std::string, std::string>> mazes;
    std::vector<DataFinding> findings;
};

// Walls '#', pellets '.', power pellets 'o', other road ' ', nest walls 'n',
// the nest door '-', inside the nest 'i', other blocked tiles 'x'; tunnel
// mouths (road on the grid's edge) '=', Nomzo's start 'P', the fruit 'F'.
// The places follow the grid as one line each.
std::string MazeAsText(const StageMazeData& maze);

// A maze with the mirror Nomzo (which walks the point reflection of Nomzo's
// place) must have road wherever Nomzo's road reflects to: no finding when it
// has, or when the maze has no mirror Nomzo.
std::vector<DataFinding> CheckMirrorReflection(const StageMazeData& maze, const std::string& name);

// Reads the gameplay globals, the games and every "StageMaze_*" document
// under contentFolder/data, and checks each alone and the games against
// the globals. Empty `games` checks every "GameMazeData_*" document.
Report CheckContent(const std::filesystem::path& contentFolder, std::vector<std::string> games = {},
                    const std::string& globals = "GameplayGlobalsData");

// The mazes as shipped: every entry of the shipped maze list
// (contentFolder/data/MazesData.json) is free to play offline and names a
// game bundle of the GAME group in the packed bundle list under
// shippedFolder; every game bundle there holds its game document (named like
// the bundle), the progressions and stage mazes the game names and its
// preview sprite, each the same document as in the content folder, and the
// game passes the checks of CheckContent.
Report CheckShippedMazes(const std::filesystem::path& contentFolder,
                         const std::filesystem::path& shippedFolder,
                         const std::string& globals = "GameplayGlobalsData");

// The maze drawn by a stage maze into a width x height frame, in its normal
// or its blink look.
kiln::Expected<std::shared_ptr<kiln::Texture>> RenderMaze(
    const std::filesystem::path& contentFolder, const std::string& mazeName, bool blink, int width,
    int height);

}  // namespace nomzo::mazecheck
