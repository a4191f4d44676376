#pragma once
// The one way gameplay data enters a round: maze layouts, games
// (GameMazeData with its progressions and stage mazes), the gameplay
// globals with their difficulty tables, the tile sheet's associations and
// the fruit and pellet sets. Whether a document is shipped in content/data,
// downloaded or read from a bundle, it is found by name in the main asset
// database, read as its record, linked to the assets it names, and checked
// against everything the round later assumes of it (index ranges, non-empty
// lists, list-length relations, positive times and counts used as divisors,
// places inside the grid). A document that fails is refused with its asset
// and field named; the round then does not start.
//
// Loaded assets are cached by name and shared read-only. ClearCache()
// forgets them (tests, and content that changed on disk or in a bundle).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/round_model/data/difficulty_data.h"
#include "game/round_model/data/game_maze_data.h"
#include "game/round_model/maze/stage_maze_data.h"
#include "kiln/services/expected.h"

namespace kiln {
class AssetDatabase;
}

namespace nomzo {

struct GameplayGlobalsData;

// One thing wrong with an asset: the asset's name, the field path and what.
struct DataFinding {
    std::string asset;
    std::string field;
    std::string what;

    std::string Describe() const;
};

class GameplayDataLoader {
public:
    GameplayDataLoader() = delete;

    static kiln::Expected<std::shared_ptr<const StageMazeData>> LoadStageMazeData(
        std::string_view name);
    static kiln::Expected<std::shared_ptr<const GameMazeData>> LoadGameMazeData(
        std::string_view name);
    static kiln::Expected<std::shared_ptr<const ProgressInfoData>> LoadProgressInfoData(
        std::string_view name);
    static kiln::Expected<std::shared_ptr<const GameplayGlobalsData>> LoadGameplayGlobalsData(
        std::string_view name);
    static kiln::Expected<std::shared_ptr<const GlobalDifficultySettingsData>>
    LoadGlobalDifficultySettingsData(std::string_view name);
    static kiln::Expected<std::shared_ptr<const GlobalDifficultyFromStageData>>
    LoadGlobalDifficultyFromStageData(std::string_view name);
    static kiln::Expected<std::shared_ptr<const GlobalTilesAssociationsData>>
    LoadGlobalTilesAssociationsData(std::string_view name);
    static kiln::Expected<std::shared_ptr<const FruitsData>> LoadFruitsData(std::string_view name);
    static kiln::Expected<std::shared_ptr<const PelletsData>> LoadPelletsData(
        std::string_view name);

    // The checks alone, for the maze-check tool and tests: every finding,
    // not only the first. `name` is the asset's name in the findings.
    static std::vector<DataFinding> ValidateStageMazeData(const StageMazeData& maze,
                                                          std::string_view name);
    static std::vector<DataFinding> ValidateProgressInfoData(const ProgressInfoData& progress,
                                                             std::string_view name);
    static std::vector<DataFinding> ValidateGameplayGlobalsData(const GameplayGlobalsData& globals,
                                                                std::string_view name);
    static std::vector<DataFinding> ValidateDifficultyFromStageData(
        const GlobalDifficultyFromStageData& entry, std::string_view name);
    // The relations between a game's parts: each stage's maze is among the
    // game's stage mazes and its difficulty index names an entry of the
    // globals' table, whose blue-time lists serve SPEED_ORIGINAL and the
    // progression's speed difficulty.
    static std::vector<DataFinding> ValidateGameAgainstGlobals(const GameMazeData& game,
                                                               std::string_view gameName,
                                                               const GameplayGlobalsData& globals);

    // Where documents are found; the main database by default.
    static void SetDatabase(kiln::AssetDatabase* database);
    static void ClearCache();
};

}  // namespace nomzo
