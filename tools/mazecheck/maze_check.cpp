#include "tools/mazecheck/maze_check.h"

#include <fmt/format.h>

#include <algorithm>

#include "game/core/data/editor_data.h"
#include "game/core/data/global_data_manager.h"
#include "game/maze_objects/interactive_manager.h"
#include "game/round/data/gameplay_data_manager.h"
#include "game/round/maze/stage_maze.h"
#include "kiln/backend/offscreen_device.h"
#include "kiln/core/engine.h"
#include "kiln/core/game_object.h"
#include "kiln/core/time.h"
#include "kiln/core/transform.h"
#include "kiln/data/asset.h"
#include "kiln/data/type_registry.h"
#include "kiln/kiln_types.h"
#include "kiln/render/camera.h"
#include "kiln/render/render_assets.h"
#include "kiln/render/render_system.h"
#include "kiln/render/screen.h"

namespace nomzo::mazecheck {

namespace {

constexpr int kPellet = 0;
constexpr int kPowerPellet = 1;

bool Holds(const TileData& tile, int kind) {
    return std::any_of(tile.m_arrInteractiveObjects.begin(), tile.m_arrInteractiveObjects.end(),
                       [kind](EInteractiveObjectType t) { return static_cast<int>(t) == kind; });
}

char TileChar(const StageMazeData& maze, std::int32_t row, std::int32_t col) {
    const TileData& tile = maze.m_arrTilesData[static_cast<std::size_t>(maze.GetTileIdx(row, col))];
    const int visual = static_cast<int>(tile.m_eVisualTileType);
    const bool nest = visual >= static_cast<int>(EVisualTileType::NEST_TOP_LEFT) &&
                      visual <= static_cast<int>(EVisualTileType::NEST_ENTRY_RIGHT);
    if (tile.m_eVisualTileType == EVisualTileType::NEST_DOOR) return '-';
    if (tile.m_eTileType != ETileType::WALKABLE) {
        if (nest) return 'n';
        if (tile.m_eVisualTileType == EVisualTileType::EXTERIOR) return 'x';
        return '#';
    }
    if (tile.m_eVisualTileType == EVisualTileType::NEST_INTERIOR) return 'i';
    if (row == maze.m_pNomzo.m_nRowPosition && col == maze.m_pNomzo.m_nColumnPosition) return 'P';
    if (row == maze.m_pFruit.m_nRowPosition && col == maze.m_pFruit.m_nColumnPosition) return 'F';
    if (col == 0 || col == maze.m_nWidth - 1 || row == 0 || row == maze.m_nHeight - 1) return '=';
    if (Holds(tile, kPowerPellet)) return 'o';
    if (Holds(tile, kPellet)) return '.';
    return ' ';
}

std::string Place(const char* what, const ObjectInMazePosition& p) {
    return fmt::format("{}: row {}, column {}\n", what, p.m_nRowPosition, p.m_nColumnPosition);
}

void Add(Report& report, const std::vector<DataFinding>& findings) {
    report.findings.insert(report.findings.end(), findings.begin(), findings.end());
}

void AddError(Report& report, const kiln::Error& error) {
    report.findings.push_back({error.where, "", error.what});
}

// The names of the data documents whose file names start with `prefix`.
std::vector<std::string> Documents(const std::filesystem::path& folder, const std::string& prefix) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "data", ec)) {
        const std::string stem = entry.path().stem().string();
        if (entry.path().extension() == ".json" && stem.rfind(prefix, 0) == 0)
            names.push_back(stem);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A database over the content folder, as the game's own is set up.
struct ContentScope {
    explicit ContentScope(const std::filesystem::path& folder) {
        AddGameContentProviders(assets, folder);
        kiln::AddRenderAssetProvider(assets, folder / "art");
        GameplayDataLoader::SetDatabase(&assets);
    }
    ~ContentScope() { GameplayDataLoader::SetDatabase(nullptr); }
    ContentScope(const ContentScope&) = delete;
    ContentScope& operator=(const ContentScope&) = delete;

    kiln::AssetDatabase assets;
};

}  // namespace

std::string MazeAsText(const StageMazeData& maze) {
    std::string out;
    if (maze.TilesCount() == 0 ||
        maze.m_arrTilesData.size() != static_cast<std::size_t>(maze.TilesCount())) {
        return fmt::format("({} x {} with {} tiles: not a grid)\n", maze.m_nWidth, maze.m_nHeight,
                           maze.m_arrTilesData.size());
    }
    for (std::int32_t r = 0; r < maze.m_nHeight; ++r) {
        for (std::int32_t c = 0; c < maze.m_nWidth; ++c) out += TileChar(maze, r, c);
        out += '\n';
    }
    out += Place("Nomzo", maze.m_pNomzo);
    out += Place("nest door (left half)", maze.m_pNestDoorLeft);
    out += Place("fruit", maze.m_pFruit);
    out += Place("READY", maze.m_pTextReady);
    out += Place("PLAYER ONE", maze.m_pTextPlayerOne);
    int ghosts = 0;
    for (const GhostData& g : maze.m_arrGhostsList) ghosts += g.m_bEnable ? 1 : 0;
    out += fmt::format("ghosts: {} enabled\n", ghosts);
    int pellets = 0;
    int power = 0;
    for (const TileData& t : maze.m_arrTilesData) {
        pellets += Holds(t, kPellet) ? 1 : 0;
        power += Holds(t, kPowerPellet) ? 1 : 0;
    }
    out += fmt::format("pellets: {}, power pellets: {}\n", pellets, power);
    return out;
}

Report CheckContent(const std::filesystem::path& contentFolder, std::vector<std::string> games,
                    const std::string& globalsName) {
    Report report;
    ContentScope scope(contentFolder);
    GameplayDataLoader::ClearCache();
    for (const std::string& name : Documents(contentFolder, "StageMaze_")) {
        // The checks alone first, so that every finding is listed, not only the first.
        if (auto data = scope.assets.Find<EditorData>(name)) {
            StageMazeData raw;
            try {
                kiln::ReadContext ctx(name, {});
                kiln::detail::ReadPlainValue(raw, data->document(), ctx, std::string());
                Add(report, GameplayDataLoader::ValidateStageMazeData(raw, name));
            } catch (const std::exception& e) {
                report.findings.push_back({name, "", e.what()});
                continue;
            }
        }
        auto maze = GameplayDataLoader::LoadStageMazeData(name);
        if (!maze) continue;
        report.mazes.emplace_back(name, MazeAsText(**maze));
        // The maze objects' own rules: their places and paths on the grid.
        if (auto objects = InteractiveManager::ValidateMazeData(**maze); !objects) {
            AddError(report, objects.error());
        }
    }
    auto globals = GameplayDataLoader::LoadGameplayGlobalsData(globalsName);
    if (!globals) AddError(report, globals.error());
    if (games.empty()) games = Documents(contentFolder, "GameMazeData_");
    for (const std::string& name : games) {
        auto game = GameplayDataLoader::LoadGameMazeData(name);
        if (!game) {
            AddError(report, game.error());
            continue;
        }
        if (globals)
            Add(report, GameplayDataLoader::ValidateGameAgainstGlobals(**game, name, **globals));
    }
    auto tiles = GameplayDataLoader::LoadGlobalTilesAssociationsData("GlobalTilesAssociationsData");
    if (!tiles) AddError(report, tiles.error());
    GameplayDataLoader::ClearCache();
    return report;
}

kiln::Expected<std::shared_ptr<kiln::Texture>> RenderMaze(
    const std::filesystem::path& contentFolder, const std::string& mazeName, bool blink, int width,
    int height) {
    ContentScope scope(contentFolder);
    GameplayDataLoader::ClearCache();
    auto maze = GameplayDataLoader::LoadStageMazeData(mazeName);
    if (!maze) return kiln::Unexpected{maze.error()};
    auto tiles = GameplayDataLoader::LoadGlobalTilesAssociationsData("GlobalTilesAssociationsData");
    if (!tiles) return kiln::Unexpected{tiles.error()};
    auto shot = std::make_shared<kiln::Texture>(1, 1);
    {
        kiln::RegisterEngineTypes();
        kiln::RegisterComponents<GlobalDataManager, StageMaze>();
        kiln::Engine engine(std::make_unique<kiln::ManualFrameClock>());
        kiln::Screen::SetRenderScale(1.0f);
        kiln::Screen::Set(width, height, 0.0f);
        kiln::GameObject::Create("Main Camera")->AddComponent<kiln::Camera>();
        kiln::GameObject::Create("GlobalDataManager")->AddComponent<GlobalDataManager>();
        StageMaze::ResetTextureCache();
        auto* stage = kiln::GameObject::Create("Logics")->AddComponent<StageMaze>();
        stage->SetMazeSourceForTest(*maze, *tiles);
        stage->MyStart(false);
        if (!stage->isReady()) return kiln::Unexpected{mazeName, stage->preparationError()};
        if (blink) {
            stage->StartBlinking();
            // Past the freeze: the first blink phase shows the blink look.
            stage->StepUpdate(0.0f, GameplayGlobalsData().m_fFreezeTimeAfterClearStageBeforeBlink);
        }
        kiln::backend::OffscreenRenderDevice device;
        kiln::RenderSystem system(device);
        system.Render();
        if (!device.ReadPixels(*shot))
            return kiln::Unexpected{mazeName, "the frame could not be read"};
        StageMaze::ResetTextureCache();
    }
    GlobalDataManager::ResetInstance();
    GameplayDataLoader::ClearCache();
    return shot;
}

}  // namespace nomzo::mazecheck
