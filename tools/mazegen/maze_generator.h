#pragma once
// The maze generator: a seed and a few knobs in, a maze asset out.
//
// A maze is drawn on a lattice in its left half and mirrored: corridor rows
// and corridor columns one tile wide with wall bands of two to four tiles
// between them, so every wall is at least two tiles thick (the tile sheet has
// no piece for a thinner one). The lattice's crossings are junctions; the
// generator keeps a random subset of them, joins them by a random spanning
// tree, opens further passages for loops, and then opens or closes until no
// corridor ends blind. Rows cross the centre line where their passage to the
// mirror is open, and the tunnels leave at column 0 and come back on the far
// side.
//
// The nest is eight tiles wide and five high in the middle columns, with its
// two-tile door in the middle of its top wall and a road ring around it,
// where the round and the ghosts expect them: ghosts are placed relative to
// the door, wait above it, and enter through it. Nomzo starts on the first
// corridor row below the ring, between the two middle columns; the fruit and
// the READY text sit on the ring's bottom row, the PLAYER ONE text on its top.
//
// The same options give the same maze, tile for tile.
#include <cstdint>
#include <string>
#include <vector>

#include "game/round_model/data/game_maze_data.h"
#include "game/round_model/maze/stage_maze_data.h"
#include "kiln/services/expected.h"

namespace nomzo::mazegen {

enum class PelletPlan {
    // A pellet on every road tile but the nest's ring, the tunnel mouths and
    // Nomzo's start.
    EVERYWHERE,
    // Pellets on Nomzo's start row only, power pellets at its two ends: a
    // maze a few strokes clear.
    START_ROW,
};

struct Options {
    std::uint64_t seed = 1;
    // Even, 18 to 40.
    int width = 28;
    // 15 to 41.
    int height = 31;
    // Share of the lattice's junctions that are dropped before the
    // passages are drawn (0: all kept; more gives bigger wall blocks).
    float sparseness = 0.15f;
    // Chance that a passage outside the spanning tree is opened (more gives
    // more loops).
    float loops = 0.35f;
    // Tunnel rows, 0 to 3.
    int tunnels = 1;
    // Power pellets, an even number, 0 to 8 (mirrored pairs).
    int powerPellets = 4;
    PelletPlan pellets = PelletPlan::EVERYWHERE;
    // A saga level that gives a hat: the hat's pickup stands on the first
    // pellet tile from the top left, in the pellet's place.
    bool hatTrigger = false;
    // Index into the palettes; -1 picks one from the seed.
    int palette = -1;
    // The stage maze's own name (what stages refer to).
    std::string name = "maze";
};

// The layout as characters, one string per row: '#' wall, '.' pellet road,
// 'o' power pellet road, ' ' road without pellet, 'n' nest wall, '-' nest
// door, 'i' inside the nest.
struct Layout {
    int width = 0;
    int height = 0;
    std::vector<std::string> rows;
    std::vector<int> tunnelRows;
    int nestTop = 0;   // the row of the nest's top wall
    int nomzoRow = 0;  // Nomzo starts between columns width/2 - 1 and width/2
    int paletteIndex = 0;

    char At(int row, int column) const;
    bool IsRoad(int row, int column) const;  // walkable outside the nest
};

// The options checked: sizes in range, even width, counts in range.
kiln::Expected<void> CheckOptions(const Options& options);

kiln::Expected<Layout> GenerateLayout(const Options& options);

// The layout as a stage maze: tile types, the tile sheet's pieces for each
// wall, the contents, places and colours. Refused when a wall cannot be
// drawn by the tile sheet (thinner than two tiles).
kiln::Expected<StageMazeData> BuildStageMaze(const Layout& layout, const Options& options);

// What a layout must hold, as a list of faults (empty when none): left-right
// symmetry, every road tile reachable from Nomzo's start (tunnels wrap), no
// road ending blind, no road two tiles wide, pellets present.
std::vector<std::string> CheckLayout(const Layout& layout);

// The names of one generated game: "<kind>_<suffix>" for GameMazeData,
// ProgressInfo, StageMaze and Preview (the preview sprite; its atlas is
// "PreviewAtlas_<suffix>").
struct GameNames {
    std::string suffix;
    std::string GameMazeData() const { return "GameMazeData_" + suffix; }
    std::string ProgressInfo() const { return "ProgressInfo_" + suffix; }
    std::string StageMaze() const { return "StageMaze_" + suffix; }
    std::string Preview() const { return "Preview_" + suffix; }
    std::string PreviewAtlas() const { return "PreviewAtlas_" + suffix; }
};

struct ProgressPlan {
    // Stages to win; each takes the next entry of the difficulty table.
    int stages = 3;
    // The difficulty table's entry of the first stage.
    int firstDifficulty = 0;
    int lives = 3;
};

// The game's progression, its stages on the one maze.
ProgressInfoData BuildProgressInfo(const GameNames& names, const StageMazeData& maze,
                                   const ProgressPlan& plan);

// The game document (GameMazeData) as JSON: one progression, one stage maze.
nlohmann::json BuildGameMazeDocument(const GameNames& names, const StageMazeData& maze);

// A shape description (kiln/render/sprite_gen.h) of the maze's preview:
// walls and pellets drawn in the maze's colours, `pixelsPerTile` a tile.
nlohmann::json BuildPreviewDescription(const GameNames& names, const StageMazeData& maze,
                                       int pixelsPerTile = 4);

// One game of a plan (content/mazes/generated.json): the generator's
// options, the progression, and for a catalogue maze its id and title.
struct PlanEntry {
    GameNames names;
    Options options;
    ProgressPlan progress;
    // Catalogue mazes only: the id (above 0) and the display name.
    int id = 0;
    std::string title;
};

// A plan's JSON: {"mazes": [{"suffix", "seed", "width", "height",
// "sparseness", "loops", "tunnels", "power", "tutorial", "hatTrigger", "palette", "stages",
// "difficulty", "lives", "id", "title"}, ...]}; all but "suffix" and
// "seed" optional. The stage maze's name is the suffix in lower case.
kiln::Expected<std::vector<PlanEntry>> ReadPlan(const nlohmann::json& plan);

// The four documents of one game, as the files they are written to
// (relative to the content folder) and their text.
struct GeneratedGame {
    Layout layout;
    StageMazeData maze;
    std::vector<std::pair<std::string, std::string>> files;
};
kiln::Expected<GeneratedGame> GenerateGame(const PlanEntry& entry);

// The shipped maze list (MazesData) of a plan's catalogue entries: each
// free to play offline, its game bundle named like its GameMazeData.
nlohmann::json BuildMazesData(const std::vector<PlanEntry>& plan);

// The bundles of a plan, as entries of the GAME group of content/bundles.json.
nlohmann::json BuildBundleEntries(const std::vector<PlanEntry>& plan);

}  // namespace nomzo::mazegen
