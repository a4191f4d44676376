/*
 * Loads maze and game documents through GameplayDataLoader, gathers what is wrong with them as
 * findings in a Report, and can draw one maze offscreen. The two checks and the renderer each hold
 * a ContentScope, which points the loader's static database at the given folder for as long as the
 * scope lives, and they clear the loader's cache before the first load. That database and cache
 * are shared state, so these calls must not overlap or nest. MazeAsText and CheckMirrorReflection
 * work on a maze already in memory and need no scope.
 */
#include "tools/mazecheck/maze_check.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>

#include "game/core/data/editor_data.h"
#include "game/core/data/global_data_manager.h"
#include "game/maze_objects/interactive_manager.h"
#include "game/round_model/data/gameplay_data_manager.h"
#include "game/round_model/data/gameplay_globals_data.h"
#include "game/round_model/maze/stage_maze.h"
#include "kiln/backend/offscreen_device.h"
#include "kiln/bundle/asset_bundle.h"
#include "kiln/bundle/data_asset.h"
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
#include "kiln/render/sprite.h"
#include "kiln/services/files.h"

namespace nomzo::mazecheck {

namespace {

// Object kinds as plain numbers, which Holds compares with a tile's EInteractiveObjectType by
// casting it to int. Renumbering that enum would still compile here, but give wrong characters and
// pellet counts.
constexpr int kPellet = 0;
constexpr int kPowerPellet = 1;

// Answers whether the kind is listed at all, so a tile that lists the same kind twice still adds
// only one to the totals in MazeAsText.
bool Holds(const TileData& tile, int kind) {
    return std::any_of(tile.m_arrInteractiveObjects.begin(), tile.m_arrInteractiveObjects.end(),
                       [kind](EInteractiveObjectType t) { return static_cast<int>(t) == kind; });
}

// The first match wins, so the order of the tests is the order of precedence: the nest door comes
// before the tile's type, a blocked tile never shows its objects, and the places of Nomzo and the
// fruit hide a tunnel mouth or pellet under them. With Nomzo at row 2, column 0 of a 3 x 3 maze,
// that edge tile prints 'P' and not '='. Row and column must lie on the grid, and the tile array
// must fill it.
char TileChar(const StageMazeData& maze, std::int32_t row, std::int32_t col) {
    const TileData& tile = maze.m_arrTilesData[static_cast<std::size_t>(maze.GetTileIdx(row, col))];
    const int visual = static_cast<int>(tile.m_eVisualTileType);
    // Relies on the nest's looks being declared as one run between these two enumerators. A look
    // added inside that run prints as 'n' on a blocked tile without a change here.
    const bool nest = visual >= static_cast<int>(EVisualTileType::NEST_TOP_LEFT) &&
                      visual <= static_cast<int>(EVisualTileType::NEST_ENTRY_RIGHT);
    if (tile.m_eVisualTileType == EVisualTileType::NEST_DOOR) return '-';
    if (tile.m_eTileType != ETileType::WALKABLE) {
        if (nest) return 'n';
        if (tile.m_eVisualTileType == EVisualTileType::EXTERIOR) return 'x';
        return '#';
    }
    // From here on the tile is walkable, since blocked ones have already returned.
    if (tile.m_eVisualTileType == EVisualTileType::NEST_INTERIOR) return 'i';
    if (row == maze.m_pNomzo.m_nRowPosition && col == maze.m_pNomzo.m_nColumnPosition) return 'P';
    if (row == maze.m_pFruit.m_nRowPosition && col == maze.m_pFruit.m_nColumnPosition) return 'F';
    // Comes before the pellet tests, so a pellet on an edge tile is hidden by '=' although the
    // totals below the grid still count it. Counting characters in the text can therefore give
    // less than the printed number.
    if (col == 0 || col == maze.m_nWidth - 1 || row == 0 || row == maze.m_nHeight - 1) return '=';
    if (Holds(tile, kPowerPellet)) return 'o';
    if (Holds(tile, kPellet)) return '.';
    return ' ';
}

// A tile Nomzo walks: road outside the nest.
bool IsNomzoRoad(const StageMazeData& maze, std::int32_t row, std::int32_t col) {
    const TileData& tile = maze.m_arrTilesData[static_cast<std::size_t>(maze.GetTileIdx(row, col))];
    return tile.m_eTileType == ETileType::WALKABLE &&
           tile.m_eVisualTileType != EVisualTileType::NEST_INTERIOR &&
           tile.m_eVisualTileType != EVisualTileType::NEST_DOOR;
}

std::string Place(const char* what, const ObjectInMazePosition& p) {
    return fmt::format("{}: row {}, column {}\n", what, p.m_nRowPosition, p.m_nColumnPosition);
}

void Add(Report& report, const std::vector<DataFinding>& findings) {
    report.findings.insert(report.findings.end(), findings.begin(), findings.end());
}

// The place of the error stands in for the asset name, and the field stays empty.
void AddError(Report& report, const kiln::Error& error) {
    report.findings.push_back({error.where, "", error.what});
}

// The names of the data documents whose file names start with `prefix`.
std::vector<std::string> Documents(const std::filesystem::path& folder, const std::string& prefix) {
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code passed in, a folder that cannot be opened gives the end iterator instead
    // of an exception, so the result is simply an empty list.
    for (const auto& entry : std::filesystem::directory_iterator(folder / "data", ec)) {
        const std::string stem = entry.path().stem().string();
        // rfind with position 0 can only match at the very start, which makes this a "starts with"
        // test that does not search the rest of the name.
        if (entry.path().extension() == ".json" && stem.rfind(prefix, 0) == 0)
            names.push_back(stem);
    }
    // Directory order is unspecified; sorting keeps the order of mazes, games and findings the
    // same from run to run.
    std::sort(names.begin(), names.end());
    return names;
}

// A database over the content folder, as the game's own is set up.
struct ContentScope {
    explicit ContentScope(const std::filesystem::path& folder) {
        AddGameContentProviders(assets, folder);
        kiln::AddRenderAssetProvider(assets, folder / "art");
        // The loader gets the address of a member, so this object must stay where it is and
        // outlive every load made through it.
        GameplayDataLoader::SetDatabase(&assets);
    }
    // The destructor's body runs before assets is destroyed, so the loader lets go of the database
    // while it still exists. It goes back to null and not to an earlier database, which is why an
    // inner scope would leave an outer one without its database.
    ~ContentScope() { GameplayDataLoader::SetDatabase(nullptr); }
    // A copy would have its own database, yet its destructor would unset the one the loader is
    // using.
    ContentScope(const ContentScope&) = delete;
    ContentScope& operator=(const ContentScope&) = delete;

    kiln::AssetDatabase assets;
};

}  // namespace

std::string MazeAsText(const StageMazeData& maze) {
    std::string out;
    // TileChar indexes the tiles without a bounds check, so a grid whose tiles do not match its
    // size is described and not drawn: 3 x 3 with 8 tiles gives "(3 x 3 with 8 tiles: not a
    // grid)".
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

std::vector<DataFinding> CheckMirrorReflection(const StageMazeData& maze, const std::string& name) {
    std::vector<DataFinding> findings;
    constexpr int kMirrorNomzo = 690;
    const bool mirror = std::any_of(maze.m_arrTilesData.begin(), maze.m_arrTilesData.end(),
                                    [](const TileData& t) { return Holds(t, kMirrorNomzo); });
    // The loop below indexes by row and column, so a maze whose tiles do not fill its size is left
    // alone. An empty result thus also covers a maze that could not be compared.
    if (!mirror || maze.TilesCount() == 0 ||
        maze.m_arrTilesData.size() != static_cast<std::size_t>(maze.TilesCount())) {
        return findings;
    }
    // Every mismatch is counted but only the first place is kept, so a maze that is far off gives
    // one finding and not one per tile.
    int differing = 0;
    std::string first;
    for (std::int32_t r = 0; r < maze.m_nHeight; ++r) {
        for (std::int32_t c = 0; c < maze.m_nWidth; ++c) {
            // The tile opposite (r, c) is (height - 1 - r, width - 1 - c): in a 3 x 3 maze (2, 2)
            // reflects onto (0, 0) and the centre onto itself. With a wall at (0, 0), that wall is
            // skipped as no road and (2, 2) is counted, so a mismatched pair counts once, from its
            // road side.
            if (!IsNomzoRoad(maze, r, c) ||
                IsNomzoRoad(maze, maze.m_nHeight - 1 - r, maze.m_nWidth - 1 - c)) {
                continue;
            }
            if (differing++ == 0) first = fmt::format("row {}, column {}", r, c);
        }
    }
    if (differing > 0) {
        findings.push_back(
            {name, "m_arrTilesData",
             fmt::format("the mirror Nomzo walks the point reflection of Nomzo's road, but {} road "
                         "tiles reflect onto a wall or the nest (first: {})",
                         differing, first)});
    }
    return findings;
}

// Goes through the mazes, the globals, the games and the tile associations, and carries on after a
// failure so that one run lists as much as possible. The names in `games` are full document names
// such as GameMazeData_C01; they narrow down the games only, and every maze document is still
// checked.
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
                // A document that cannot be turned into a maze has its finding already, so the
                // loader is not asked to read it again.
                continue;
            }
        }
        auto maze = GameplayDataLoader::LoadStageMazeData(name);
        // Only a maze the loader accepts is listed and goes on to the mirror and object checks, so
        // the number of mazes can be smaller than the number of StageMaze_ documents.
        if (!maze) continue;
        report.mazes.emplace_back(name, MazeAsText(**maze));
        Add(report, CheckMirrorReflection(**maze, name));
        // The maze objects' own rules: their places and paths on the grid.
        if (auto objects = InteractiveManager::ValidateMazeData(**maze); !objects) {
            AddError(report, objects.error());
        }
    }
    auto globals = GameplayDataLoader::LoadGameplayGlobalsData(globalsName);
    // Without globals the games are still loaded and their own errors listed; only the comparison
    // with the globals is left out.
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
    // Runs before the scope ends, so what was loaded from this folder does not stay in the
    // loader's cache once the database is gone.
    GameplayDataLoader::ClearCache();
    return report;
}

namespace {

constexpr int kGameGroup = 2;
constexpr int kMazeLocked = 9999;

// The GAME group's bundle names in the packed list (after its marker line).
kiln::Expected<std::set<std::string>> GameBundles(const std::filesystem::path& list) {
    auto read = kiln::Files::ReadText(list);
    if (!read.Ok()) return kiln::Unexpected{list.string(), "cannot be read: " + read.error};
    const std::string& text = read.value;
    // The list opens with a marker line, so parsing starts at the first brace: for text beginning
    // "0", newline, "{", that is position 2. Exceptions are off, and text that does not parse
    // becomes a discarded value, which the is_object test then turns away.
    const auto start = text.find('{');
    const auto json =
        nlohmann::json::parse(start == std::string::npos ? "" : text.substr(start), nullptr, false);
    if (!json.is_object() || !json.contains("resources"))
        return kiln::Unexpected{list.string(), "is no bundle list"};
    // The set drops repeated names, so a bundle listed twice is opened once, and it gives the
    // later loop a sorted order.
    std::set<std::string> names;
    for (const auto& group : json["resources"]) {
        if (group.value("type", 0) != kGameGroup) continue;
        for (const auto& asset : group.value("assets", nlohmann::json::array()))
            names.insert(asset.value("name", std::string()));
    }
    return names;
}

// The names a game document links: its progressions and stage mazes.
std::vector<std::string> LinkedDocuments(const nlohmann::json& game) {
    // Names keep the order of the document and are not made unique, so a maze used by two stages
    // is compared twice. An entry whose link is absent or not a string is passed over.
    std::vector<std::string> out;
    for (const auto& p : game.value("m_arrGameProgressInfoDatas", nlohmann::json::array()))
        if (p.contains("m_pProgressInfoData") && p["m_pProgressInfoData"].is_string())
            out.push_back(p["m_pProgressInfoData"].get<std::string>());
    for (const auto& m : game.value("m_arrGameStageMazes", nlohmann::json::array()))
        if (m.contains("m_pStageMazeData") && m["m_pStageMazeData"].is_string())
            out.push_back(m["m_pStageMazeData"].get<std::string>());
    return out;
}

}  // namespace

// Works in two passes: the entries of the maze list against the packed bundle names, then each
// packed bundle against the content folder. Both need the names, so an unreadable bundle list ends
// the check at once with a single finding and no mazes.
Report CheckShippedMazes(const std::filesystem::path& contentFolder,
                         const std::filesystem::path& shippedFolder,
                         const std::string& globalsName) {
    Report report;
    const auto platform = shippedFolder / "AssetBundles" / "v1" / "Android";
    auto bundles = GameBundles(platform / "assetBundlesList.json");
    if (!bundles) {
        AddError(report, bundles.error());
        return report;
    }
    ContentScope scope(contentFolder);
    GameplayDataLoader::ClearCache();
    const auto finding = [&report](const std::string& asset, const std::string& field,
                                   const std::string& what) {
        report.findings.push_back({asset, field, what});
    };
    // The shipped list.
    auto list = scope.assets.Find<EditorData>("MazesData");
    if (!list || !list->document().contains("mazes") || !list->document()["mazes"].is_array()) {
        finding("MazesData", "mazes", "the shipped maze list is missing or has no list");
    } else {
        std::set<int> ids;
        const auto& mazes = list->document()["mazes"];
        for (std::size_t i = 0; i < mazes.size(); ++i) {
            const auto& m = mazes[i];
            const std::string at = fmt::format("mazes[{}]", i);
            const int id = m.value("id", 0);
            // insert reports whether the id was new, so this test also records it. Ids 3, 3, 0
            // give findings for the second and the third entry; a missing id reads as 0 and fails
            // like it.
            if (id <= 0 || !ids.insert(id).second)
                finding("MazesData", at + ".id", fmt::format("{} is not a new id above 0", id));
            if (m.value("name", std::string()).empty())
                finding("MazesData", at + ".name", "no display name");
            // An entry without an origin reads as locked too, so it has to state another value to
            // pass.
            if (m.value("origin", kMazeLocked) == kMazeLocked)
                finding("MazesData", at + ".origin",
                        "a shipped maze is locked; it cannot be played offline");
            const std::string game =
                m.contains("resources") ? m["resources"].value("game", std::string()) : "";
            // Being listed says nothing yet about the bundle itself, which the second pass tries
            // to open.
            if (!kiln::Files::IsPlainName(game) || !bundles->count(game))
                finding("MazesData", at + ".resources.game",
                        "'" + game + "' is no shipped game bundle");
        }
    }
    auto globals = GameplayDataLoader::LoadGameplayGlobalsData(globalsName);
    if (!globals) AddError(report, globals.error());
    // Every game bundle as the game reads it.
    for (const std::string& name : *bundles) {
        // The packed list drives this loop and not the maze list, so a bundle that no maze entry
        // names is checked as well.
        auto bundle = kiln::AssetBundle::OpenForTrial(platform / "GAME" / name);
        if (!bundle) {
            AddError(report, bundle.error());
            continue;
        }
        auto game = (*bundle)->LoadAsset<kiln::DataAsset>(name);
        if (!game) {
            finding(name, "", "the bundle holds no game document of its own name");
            continue;
        }
        // The links are read from the bundle's copy of the game, and the game itself is added
        // after them so that it is compared too.
        std::vector<std::string> documents = LinkedDocuments((*game)->document());
        documents.push_back(name);
        for (const std::string& doc : documents) {
            auto inBundle = (*bundle)->LoadAsset<kiln::DataAsset>(doc);
            // A document found only in the bundle is reported as differing, just like one with
            // other content. Parsed JSON is compared, so spacing and line breaks in the files make
            // no difference.
            auto inContent = scope.assets.Find<EditorData>(doc);
            if (!inBundle) {
                finding(name, doc, "the bundle lacks this document");
            } else if (!inContent || inContent->document() != (*inBundle)->document()) {
                finding(name, doc, "the bundle's document differs from the content folder's");
            }
        }
        // A missing preview becomes null and so falls into the same case as one that is not a
        // string. The const reference keeps the temporary returned by value alive.
        const auto& preview = (*game)->document().value("m_preview", nlohmann::json());
        if (!preview.is_string()) {
            // The browser would show every such maze with one stand-in picture.
            finding(name, "m_preview", "the game names no preview (mazegen --preview makes one)");
        } else if (!(*bundle)->LoadAsset<kiln::Sprite>(preview.get<std::string>())) {
            finding(name, "m_preview",
                    "the bundle lacks the preview sprite " + preview.get<std::string>());
        }
        // This load goes through the scope's database, so it reads the content folder and not the
        // bundle. Its results hold for the shipped copy only where the comparison above found no
        // difference.
        auto loaded = GameplayDataLoader::LoadGameMazeData(name);
        if (!loaded) {
            AddError(report, loaded.error());
            continue;
        }
        // A maze is listed once for each stage that uses it, so the total counts uses and not
        // distinct mazes.
        for (const GameStageMazeData& stage : (*loaded)->m_arrGameStageMazes) {
            const auto& maze = *stage.m_pStageMazeData.asset;
            report.mazes.emplace_back(stage.m_pStageMazeData.name, MazeAsText(maze));
            if (auto objects = InteractiveManager::ValidateMazeData(maze); !objects)
                AddError(report, objects.error());
        }
        if (globals)
            Add(report, GameplayDataLoader::ValidateGameAgainstGlobals(**loaded, name, **globals));
    }
    GameplayDataLoader::ClearCache();
    return report;
}

// Loads the maze and tile data first, so that bad data is returned as an error before an engine
// exists. It then builds a small scene with a camera, the data manager and the stage, draws it
// once and reads the frame back.
kiln::Expected<std::shared_ptr<kiln::Texture>> RenderMaze(
    const std::filesystem::path& contentFolder, const std::string& mazeName, bool blink, int width,
    int height) {
    ContentScope scope(contentFolder);
    GameplayDataLoader::ClearCache();
    auto maze = GameplayDataLoader::LoadStageMazeData(mazeName);
    if (!maze) return kiln::Unexpected{maze.error()};
    auto tiles = GameplayDataLoader::LoadGlobalTilesAssociationsData("GlobalTilesAssociationsData");
    if (!tiles) return kiln::Unexpected{tiles.error()};
    // Made outside the block because the engine, the device and the render system end with that
    // block, while the picture has to outlive them.
    auto shot = std::make_shared<kiln::Texture>(1, 1);
    {
        kiln::RegisterEngineTypes();
        kiln::RegisterComponents<GlobalDataManager, StageMaze>();
        // No update loop runs on this engine; the stage is started and stepped by hand below, so
        // the picture shows a chosen moment.
        kiln::Engine engine(std::make_unique<kiln::ManualFrameClock>());
        kiln::Screen::SetRenderScale(1.0f);
        kiln::Screen::Set(width, height, 0.0f);
        kiln::GameObject::Create("Main Camera")->AddComponent<kiln::Camera>();
        kiln::GameObject::Create("GlobalDataManager")->AddComponent<GlobalDataManager>();
        // The cache belongs to the class and not to one stage, so textures from an earlier render
        // could still be in it. It is emptied again after the frame has been read, while the
        // engine still exists.
        StageMaze::ResetTextureCache();
        auto* stage = kiln::GameObject::Create("Logics")->AddComponent<StageMaze>();
        // The loaded data has to be handed over before MyStart, which prepares the stage from it.
        // Whether that worked is asked through isReady afterwards, as the call's own result is not
        // used.
        stage->SetMazeSourceForTest(*maze, *tiles);
        stage->MyStart(false);
        if (!stage->isReady()) return kiln::Unexpected{mazeName, stage->preparationError()};
        if (blink) {
            // The step's length comes from a default-built GameplayGlobalsData and not from the
            // content folder's document, so editing that document does not change the step taken
            // here.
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
    // The instance is static and outlives the block, so without this the next render would start
    // with the manager left over from an engine that has ended.
    GlobalDataManager::ResetInstance();
    GameplayDataLoader::ClearCache();
    return shot;
}

}  // namespace nomzo::mazecheck
