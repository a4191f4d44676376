/*
 * Turns named JSON documents into checked, linked records that callers share as const pointers. A
 * load looks in the cache of its record type, then reads the document, fills a record and runs a
 * finishing step that validates it and loads the assets it links to, so a game pulls in its
 * progressions and mazes, and the globals their difficulty tables. The checks can also be run
 * alone; they return lists of findings and change nothing. The caches and the database pointer are
 * shared by the loads and take no lock, so callers must not load, clear or switch databases from
 * several threads at once.
 */
#include "game/round_model/data/gameplay_data_loader.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <typeindex>

#include "game/core/data/editor_data.h"
#include "game/round_model/data/gameplay_globals_data.h"
#include "game/round_model/maze/dragon_fronts.h"
#include "game/round_model/model/themed_hooks.h"
#include "kiln/bundle/data_asset.h"
#include "kiln/data/asset.h"
#include "kiln/data/type_registry.h"
#include "kiln/render/sprite.h"
#include "kiln/render/sprite_gen.h"
#include "kiln/render/texture.h"
#include "kiln/services/files.h"
#include "kiln/services/log.h"

namespace nomzo {

// Gives "asset: field: what"; a finding without a field concerns the whole asset and shows
// "(asset)" in its place.
std::string DataFinding::Describe() const {
    return fmt::format("{}: {}: {}", asset, field.empty() ? "(asset)" : field, what);
}

namespace {

// Larger mazes than this are not mazes of ours: the limit keeps a corrupt
// size from asking for gigabytes of tiles.
constexpr std::int32_t kMaxMazeSide = 256;
// Valid ghost ids run from 0 to 3. Some lists also accept -1, so the lower bound is tested where
// each list is checked.
constexpr std::int32_t kGhostCount = 4;

// Not owned: a database set here must outlive its use by the loads. Null stands for the main
// database.
kiln::AssetDatabase* g_database = nullptr;

// Resolved anew on each call instead of being kept, so a switch of database reaches the next
// lookup at once.
kiln::AssetDatabase& Database() {
    return g_database ? *g_database : kiln::AssetDatabase::Main();
}

// Every kind of asset keeps its own cache by name.
template <typename T>
std::map<std::string, std::shared_ptr<const T>, std::less<>>& Cache() {
    // One static map exists per T, so a progression and a maze may share a name without colliding.
    // std::less<> lets find() take a string_view without building a std::string.
    static std::map<std::string, std::shared_ptr<const T>, std::less<>> cache;
    return cache;
}

// The caches have different types and cannot be listed together, so this list holds one plain
// function per type that has been loaded, and ClearCache runs them without knowing the types.
std::vector<void (*)()>& CacheClearers() {
    static std::vector<void (*)()> clearers;
    return clearers;
}

// Adds the clearer for T to the list on the first call for that T. The static's initialiser runs
// once, so later calls add no duplicate.
template <typename T>
void RegisterClearer() {
    static const bool registered = [] {
        // The lambda captures nothing, which is what lets it convert to the plain function pointer
        // the list stores.
        CacheClearers().push_back([] { Cache<T>().clear(); });
        return true;
    }();
    (void)registered;
}

kiln::Unexpected Refuse(std::string_view asset, std::string what) {
    return kiln::Unexpected{std::string(asset), std::move(what)};
}

// Folds the findings into one error, "field: what" joined by "; ", so an author sees all faults of
// an asset at once. The list must not be empty, because the error takes its asset name from the
// first finding.
kiln::Unexpected Refuse(const std::vector<DataFinding>& findings) {
    std::string what;
    for (const DataFinding& f : findings) {
        if (!what.empty()) what += "; ";
        what += (f.field.empty() ? "" : f.field + ": ") + f.what;
    }
    return kiln::Unexpected{findings.front().asset, what};
}

// The JSON document of a data asset of that name: editor data of the content
// folder, or a data document of a loaded bundle.
kiln::Expected<nlohmann::json> FindDocument(std::string_view name) {
    // A link left null in the data has an empty name and ends up here, hence an error of its own
    // instead of a failed lookup.
    if (name.empty()) return Refuse("(unnamed)", "no asset name given");
    if (!kiln::Files::IsPlainName(name)) {
        return Refuse(name, "an asset name is a plain name");
    }
    // Editor data wins when a bundle document has the same name. The document is returned by
    // value, so callers may edit their copy.
    if (auto data = Database().Find<EditorData>(name)) return data->document();
    if (auto data = Database().Find<kiln::DataAsset>(name)) return data->document();
    return Refuse(name, "no such data asset");
}

// Reads the document as a T, strictly: a key that names no field is a typo.
template <typename T>
kiln::Expected<std::shared_ptr<T>> ReadRecord(std::string_view name) {
    // Fills a fresh record that is still mutable. Its DataLinks hold names only at this point; the
    // finishing step of the load resolves them.
    auto document = FindDocument(name);
    if (!document) return kiln::Unexpected{document.error()};
    auto record = std::make_shared<T>();
    if constexpr (std::is_same_v<T, GameMazeData>) {
        // A game's preview is only shown, never played: one the main database
        // (where records find their assets) does not serve, its bundle not
        // loaded, leaves the game without it rather than refusing the game.
        auto& doc = *document;
        // The order of the tests matters: operator[] on a non-const json object inserts a missing
        // key, and get<std::string> throws on a non-string. A preview of another type is left
        // alone here and goes on to the strict read.
        if (doc.is_object() && doc.contains("m_preview") && doc["m_preview"].is_string() &&
            !kiln::AssetDatabase::Main().Find<kiln::Sprite>(
                doc["m_preview"].template get<std::string>())) {
            // Changes this load's copy of the document, not the stored asset, so the preview can
            // be found by a later load once its bundle is there and the cache has been cleared.
            doc["m_preview"] = nullptr;
        }
    }
    // The JSON library and the reader report bad data by throwing; this turns that into a refusal
    // like the others, so it does not escape from a load.
    try {
        kiln::ReadContext ctx(std::string(name), {});
        kiln::detail::ReadPlainValue(*record, *document, ctx, std::string());
    } catch (const std::exception& e) {
        return Refuse(name, e.what());
    }
    return record;
}

// The path shared by all loads. The finishing step gets the record while it can still be changed
// and may load records of other types. No type here links back to itself, directly or through
// another, so the nested loads come to an end.
template <typename T, typename Finish>
kiln::Expected<std::shared_ptr<const T>> LoadCached(std::string_view name, Finish finish) {
    RegisterClearer<T>();
    auto& cache = Cache<T>();
    // A hit skips the finishing step too: checks and log warnings run once per name until the
    // cache is cleared.
    if (const auto it = cache.find(name); it != cache.end()) return it->second;
    auto record = ReadRecord<T>(name);
    if (!record) return kiln::Unexpected{record.error()};
    // A refused record is not cached, so the next call reads the document again. Linked assets
    // that loaded before the refusal stay in their own caches.
    if (auto done = finish(**record); !done) return kiln::Unexpected{done.error()};
    // From here on the record is const for everyone. It enters the cache only after it is checked
    // and linked, so a lookup cannot find a half-linked one.
    std::shared_ptr<const T> shared = std::move(*record);
    cache.emplace(std::string(name), shared);
    return shared;
}

// Collects faults under one asset name instead of stopping at the first, so one pass can report
// them together.
struct Findings {
    std::string asset;
    std::vector<DataFinding> list;

    void Add(std::string field, std::string what) {
        list.push_back({asset, std::move(field), std::move(what)});
    }
    // Refuses zero, negative numbers, NaN and infinity. The comparison is negated so that NaN,
    // which compares false with everything, counts as a fault.
    void Positive(const std::string& field, float value) {
        if (!(value > 0.0f) || !std::isfinite(value))
            Add(field, fmt::format("{} is not above 0", value));
    }
    void NotNegative(const std::string& field, float value) {
        if (!(value >= 0.0f) || !std::isfinite(value))
            Add(field, fmt::format("{} is below 0", value));
    }
    // Whole numbers get an overload of their own, so they are compared and printed exactly. An
    // unset -666 is reported as "-666 is below 0".
    void NotNegative(const std::string& field, std::int32_t value) {
        if (value < 0) Add(field, fmt::format("{} is below 0", value));
    }
};

// Relies on GetTileIdx giving a negative index for a row or column outside the maze, so the size
// must have been checked first.
bool InsideGrid(const StageMazeData& maze, const ObjectInMazePosition& place) {
    return maze.GetTileIdx(place.m_nRowPosition, place.m_nColumnPosition) >= 0;
}

// Falls back to the number when the enum has no name for the value, so the message still says
// which id was meant.
std::string SpeedName(ESpeedDifficultyID id) {
    const auto name = kiln::EnumName(id);
    return name.empty() ? std::to_string(static_cast<int>(id)) : std::string(name);
}

// An enum read from data may hold a number that names no enumerator, so ids are range-checked as
// integers: 0 is accepted, the COUNT value is not.
bool IsKnownSpeed(ESpeedDifficultyID id) {
    const int v = static_cast<int>(id);
    return v >= 0 && v < static_cast<int>(ESpeedDifficultyID::ESpeedDifficultyID_COUNT);
}

// Accepts -1 and the roles below VisualTileColorType_COUNT. The caller passes the list's name so
// that a finding points at the entry, such as "m_arrNormalColorsList[2].m_eVisualTileColorType".
void CheckColors(Findings& f, const std::vector<StageMazeColorData>& list,
                 const std::string& field) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        const int role = static_cast<int>(list[i].m_eVisualTileColorType);
        if (role < -1 ||
            role >= static_cast<int>(EVisualTileColorType::VisualTileColorType_COUNT)) {
            f.Add(fmt::format("{}[{}].m_eVisualTileColorType", field, i),
                  fmt::format("{} is no colour role", role));
        }
    }
}

// Checks what can be judged from the stage alone. Whether its maze is in the game and its
// difficulty index within the tables needs other records, which is the job of
// ValidateGameAgainstGlobals. The field argument is a prefix such as "m_arrMazePerStage[3]".
void CheckStage(Findings& f, const MazePerStageData& stage, const std::string& field) {
    // The constructor value -666 fails here, which is how a stage whose difficulty was left unset
    // gets refused.
    f.NotNegative(field + ".m_nDifficultyFromStage0To20", stage.m_nDifficultyFromStage0To20);
    if (stage.m_szStageMazeName.empty()) f.Add(field + ".m_szStageMazeName", "names no maze");
    // Only this fruit is required. The moving fruit, the goldenfish and the moving bad fruit may
    // be absent and are not looked at.
    if (!stage.m_pFruitData) f.Add(field + ".m_pFruitData", "the stage fruit is missing");
    f.NotNegative(field + ".m_fTimerForTimedLevel", stage.m_fTimerForTimedLevel);
    // Fires and dragons alternate between their on and off periods.
    f.Positive(field + ".m_nFireOnTime", static_cast<float>(stage.m_nFireOnTime));
    f.Positive(field + ".m_nFireOffTime", static_cast<float>(stage.m_nFireOffTime));
    f.Positive(field + ".m_nDragonBreathOnTime", static_cast<float>(stage.m_nDragonBreathOnTime));
    f.Positive(field + ".m_nDragonBreathOffTime", static_cast<float>(stage.m_nDragonBreathOffTime));
    // An empty list passes, and so does a value of 0.
    for (std::size_t i = 0; i < stage.m_arrGhostsNestExitGlobalValues.size(); ++i) {
        f.NotNegative(fmt::format("{}.m_arrGhostsNestExitGlobalValues[{}]", field, i),
                      stage.m_arrGhostsNestExitGlobalValues[i]);
    }
}

// The tile sheet: a texture of that name, or a sprite of that name cut out
// of its atlas (the sprite generator packs the sheet with other sprites), so
// that texture coordinates address the sheet alone.
std::shared_ptr<kiln::Texture> SheetTexture(const std::string& name) {
    // A texture found directly is returned as it is, with its own filter mode. The sprite is tried
    // only when there is no such texture, and null means that neither gave a sheet.
    if (auto texture = Database().Find<kiln::Texture>(name)) return texture;
    auto sprite = Database().Find<kiln::Sprite>(name);
    if (!sprite) return nullptr;
    auto sheet = kiln::CutOutSprite(*sprite, name);
    if (!sheet) return nullptr;
    // Point filtering takes the nearest texel, so the edge of one tile is not blended with its
    // neighbour in the sheet.
    sheet->filterMode = kiln::FilterMode::Point;
    return sheet;
}

}  // namespace

// Checks ----------------------------------------------------------------------------

std::vector<DataFinding> GameplayDataLoader::ValidateStageMazeData(const StageMazeData& maze,
                                                                   std::string_view name) {
    // Works in stages, because later checks index the tile list: first the size, then the tile
    // count, then everything that refers to tiles. The first two stages return early when they
    // find a fault.
    Findings f{std::string(name), {}};
    if (maze.m_szName.empty()) f.Add("m_szName", "the maze has no name for stages to refer to");
    if (maze.m_nWidth <= 0 || maze.m_nWidth > kMaxMazeSide) {
        f.Add("m_nWidth",
              fmt::format("{} is not a width from 1 to {}", maze.m_nWidth, kMaxMazeSide));
    }
    if (maze.m_nHeight <= 0 || maze.m_nHeight > kMaxMazeSide) {
        f.Add("m_nHeight",
              fmt::format("{} is not a height from 1 to {}", maze.m_nHeight, kMaxMazeSide));
    }
    // Past this point both sides are within 1 to 256, so their product is at most 65536 and cannot
    // overflow.
    if (!f.list.empty()) return f.list;
    const std::int32_t count = maze.m_nWidth * maze.m_nHeight;
    if (static_cast<std::int64_t>(maze.m_arrTilesData.size()) != count) {
        f.Add("m_arrTilesData", fmt::format("{} tiles for {} x {} = {}", maze.m_arrTilesData.size(),
                                            maze.m_nWidth, maze.m_nHeight, count));
        // With a wrong tile count an index inside the grid could still lie beyond the list, so the
        // checks below must not run. A 28 x 31 maze needs exactly 868 tiles.
        return f.list;
    }
    for (std::size_t i = 0; i < maze.m_arrTilesData.size(); ++i) {
        const TileData& tile = maze.m_arrTilesData[i];
        const int type = static_cast<int>(tile.m_eTileType);
        // The two bounds differ on purpose: RUNTIME_BLOCKER is itself an accepted tile type, so
        // the test is "above", while TileType_COUNT below is not a visual type, so that one is "at
        // or above".
        if (type < 0 || type > static_cast<int>(ETileType::RUNTIME_BLOCKER)) {
            f.Add(fmt::format("m_arrTilesData[{}].m_eTileType", i),
                  fmt::format("{} is no tile type", type));
        }
        const int visual = static_cast<int>(tile.m_eVisualTileType);
        if (visual < 0 || visual >= static_cast<int>(EVisualTileType::TileType_COUNT)) {
            f.Add(fmt::format("m_arrTilesData[{}].m_eVisualTileType", i),
                  fmt::format("{} is no visual tile type", visual));
        }
    }
    // Reports a place outside the grid and also returns the result, so that a caller about to use
    // the place as an index can stop. Calls that have nothing further to check ignore it.
    const auto place = [&](const ObjectInMazePosition& p, const std::string& field) {
        if (!InsideGrid(maze, p)) {
            f.Add(field,
                  fmt::format("row {}, column {} is outside the {} x {} grid", p.m_nRowPosition,
                              p.m_nColumnPosition, maze.m_nWidth, maze.m_nHeight));
            return false;
        }
        return true;
    };
    // The nest door is two tiles wide; ghosts are placed relative to its left half.
    if (place(maze.m_pNestDoorLeft, "m_pNestDoorLeft")) {
        // Asks for the tile one step beside the left half. A door in the last column passes the
        // first test but has no room for its other half.
        if (maze.GetTileIdxRelativeToNestLeftDoor(0, 1) < 0) {
            f.Add("m_pNestDoorLeft", "the door's right half is outside the grid");
        }
    }
    if (place(maze.m_pNomzo, "m_pNomzo")) {
        const auto id =
            maze.GetTileIdx(maze.m_pNomzo.m_nRowPosition, maze.m_pNomzo.m_nColumnPosition);
        // Reading the tile is within bounds because the place was found inside the grid and the
        // list has one tile for each grid cell.
        if (maze.m_arrTilesData[static_cast<std::size_t>(id)].m_eTileType != ETileType::WALKABLE) {
            f.Add("m_pNomzo", "Nomzo starts on a tile it may not be in");
        }
    }
    place(maze.m_pFruit, "m_pFruit");
    place(maze.m_pTextReady, "m_pTextReady");
    place(maze.m_pTextPlayerOne, "m_pTextPlayerOne");
    bool anyGhost = false;
    for (std::size_t i = 0; i < maze.m_arrGhostsList.size(); ++i) {
        const int id = static_cast<int>(maze.m_arrGhostsList[i].m_eGhostId);
        // Unlike the nest exit order in the globals, this list may contain -1. Duplicate ids are
        // not reported.
        if (id < -1 || id >= kGhostCount) {
            f.Add(fmt::format("m_arrGhostsList[{}].m_eGhostId", i),
                  fmt::format("{} is no ghost", id));
        }
        anyGhost = anyGhost || maze.m_arrGhostsList[i].m_bEnable;
    }
    // Also reported for an empty list, since the flag is then still false.
    if (!anyGhost) f.Add("m_arrGhostsList", "no ghost is enabled");
    // Generic over the entry type, as the fire and portal lists need only share the m_nTileIDX
    // member. Only the upper bound is tested: in a grid of 868 tiles 867 passes and 868 does not,
    // while a negative index is not reported.
    const auto tileIds = [&](const auto& list, const std::string& field) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i].m_nTileIDX >= count) {
                f.Add(fmt::format("{}[{}].m_nTileIDX", field, i),
                      fmt::format("{} is outside the grid of {} tiles", list[i].m_nTileIDX, count));
            }
        }
    };
    tileIds(maze.m_arrMovingFirePositionStartDataList, "m_arrMovingFirePositionStartDataList");
    tileIds(maze.m_arrMovingFirePositionEndDataList, "m_arrMovingFirePositionEndDataList");
    tileIds(maze.m_arrPortalPositionStartDataList, "m_arrPortalPositionStartDataList");
    tileIds(maze.m_arrPortalPositionEndDataList, "m_arrPortalPositionEndDataList");
    // An empty string means there is no fault; otherwise the text is the message itself.
    if (const std::string dragon = FindDragonWithoutFront(maze); !dragon.empty()) {
        f.Add("m_arrTilesData", dragon);
    }
    // These checks apply only while hooks are installed. A maze cached earlier is not checked
    // again when the hooks change, so install them before loading or clear the cache afterwards.
    if (ThemedHooks* themed = ThemedHooks::Current()) {
        for (auto& [field, what] : themed->FindMazeFaults(maze)) {
            f.Add(std::move(field), std::move(what));
        }
    }
    CheckColors(f, maze.m_arrNormalColorsList, "m_arrNormalColorsList");
    CheckColors(f, maze.m_arrBlinkColorsList, "m_arrBlinkColorsList");
    return f.list;
}

// Checks the progression on its own, without the mazes or difficulty tables its stages refer to.
std::vector<DataFinding> GameplayDataLoader::ValidateProgressInfoData(
    const ProgressInfoData& progress, std::string_view name) {
    Findings f{std::string(name), {}};
    if (progress.m_nStartNumberOfLives < 1) {
        f.Add("m_nStartNumberOfLives",
              fmt::format("{} lives cannot start a game", progress.m_nStartNumberOfLives));
    }
    // The score matters here only when the flag is set. With the flag off, 0 or less passes.
    if (progress.m_bAddExtraLifeOnEveryMultiple && progress.m_nBonusLifeMinScore <= 0) {
        f.Add("m_nBonusLifeMinScore",
              fmt::format("{} has no multiples (m_bAddExtraLifeOnEveryMultiple is set)",
                          progress.m_nBonusLifeMinScore));
    }
    if (!IsKnownSpeed(progress.m_eSpeedDifficulty)) {
        f.Add("m_eSpeedDifficulty", fmt::format("{} is no speed difficulty",
                                                static_cast<int>(progress.m_eSpeedDifficulty)));
    }
    // The last score repeats for longer chains, so one entry is enough but none leaves nothing to
    // repeat.
    if (progress.m_arrGhostEatenScore.empty()) f.Add("m_arrGhostEatenScore", "the list is empty");
    if (progress.m_nNumberOfStages < 1) {
        f.Add("m_nNumberOfStages",
              fmt::format("{} is not a number of stages", progress.m_nNumberOfStages));
    }
    f.NotNegative("m_nMazePerStageLoopFromID", progress.m_nMazePerStageLoopFromID);
    if (progress.m_arrMazePerStage.empty()) {
        f.Add("m_arrMazePerStage", "the list is empty");
    } else if (progress.m_nNumberOfStages >= 1 && progress.m_nMazePerStageLoopFromID >= 0) {
        // The loop start is capped at the last stage, and the list must have an entry at that
        // index. With 256 stages looping from 20, at least 21 entries are needed; with 5 stages
        // looping from 20 the start becomes 4, so 5 entries do. The condition above keeps a stage
        // count of 0 from giving a start of -1.
        const std::int32_t loop =
            std::min(progress.m_nMazePerStageLoopFromID, progress.m_nNumberOfStages - 1);
        if (static_cast<std::int64_t>(progress.m_arrMazePerStage.size()) <= loop) {
            f.Add("m_arrMazePerStage", fmt::format("{} entries do not reach the loop start {}",
                                                   progress.m_arrMazePerStage.size(), loop));
        }
    }
    for (std::size_t i = 0; i < progress.m_arrMazePerStage.size(); ++i) {
        CheckStage(f, progress.m_arrMazePerStage[i], fmt::format("m_arrMazePerStage[{}]", i));
    }
    // Special stages go through the same checks as normal ones, but the list may be empty.
    for (std::size_t i = 0; i < progress.m_arrSpecialStagesMazes.size(); ++i) {
        CheckStage(f, progress.m_arrSpecialStagesMazes[i],
                   fmt::format("m_arrSpecialStagesMazes[{}]", i));
    }
    return f.list;
}

std::vector<DataFinding> GameplayDataLoader::ValidateDifficultyFromStageData(
    const GlobalDifficultyFromStageData& entry, std::string_view name) {
    Findings f{std::string(name), {}};
    f.Positive("m_fNomzoSpeedNormal", entry.m_fNomzoSpeedNormal);
    f.Positive("m_fNomzoSpeedEnergized", entry.m_fNomzoSpeedEnergized);
    f.Positive("m_fGhostSpeedNormal", entry.m_fGhostSpeedNormal);
    f.Positive("m_fGhostSpeedFrightened", entry.m_fGhostSpeedFrightened);
    f.Positive("m_fGhostSpeedOnASpeedSlowTile", entry.m_fGhostSpeedOnASpeedSlowTile);
    f.Positive("m_fGhostSpeedOnASpeedUpTile", entry.m_fGhostSpeedOnASpeedUpTile);
    // A duration of 0 is accepted, and so is an empty sequence.
    for (std::size_t i = 0; i < entry.m_arrGhostsAttackSequence.size(); ++i) {
        f.NotNegative(fmt::format("m_arrGhostsAttackSequence[{}]", i),
                      entry.m_arrGhostsAttackSequence[i]);
    }
    for (std::size_t i = 0; i < entry.m_arrGhostNestExitPelletsCounterList.size(); ++i) {
        f.NotNegative(
            fmt::format("m_arrGhostNestExitPelletsCounterList[{}].m_nNbOfPelletsForExit", i),
            entry.m_arrGhostNestExitPelletsCounterList[i].m_nNbOfPelletsForExit);
    }
    f.NotNegative("m_fNestExitNoEatTime", entry.m_fNestExitNoEatTime);
    f.NotNegative("m_fPositiveMovementDelayEtalon", entry.m_fPositiveMovementDelayEtalon);
    bool original = false;
    for (std::size_t i = 0; i < entry.m_arrSpeedDifficultySpecificList.size(); ++i) {
        const SpeedDifficultySpecific& s = entry.m_arrSpeedDifficultySpecificList[i];
        const std::string field = fmt::format("m_arrSpeedDifficultySpecificList[{}]", i);
        if (!IsKnownSpeed(s.m_eSpeedDifficultyID)) {
            f.Add(
                field + ".m_eSpeedDifficultyID",
                fmt::format("{} is no speed difficulty", static_cast<int>(s.m_eSpeedDifficultyID)));
        }
        f.NotNegative(field + ".m_fBlueTime", s.m_fBlueTime);
        // Only the first SPEED_ORIGINAL entry has to be above 0; other entries may be 0. For that
        // entry a time of 0 gives one finding, while -1 gives two, one from each check.
        if (s.m_eSpeedDifficultyID == ESpeedDifficultyID::SPEED_ORIGINAL && !original) {
            original = true;
            // The ghosts' blink point divides by it.
            f.Positive(field + ".m_fBlueTime", s.m_fBlueTime);
        }
    }
    // Without this rule an entry could load with no frightened time for the original speed.
    if (!original) f.Add("m_arrSpeedDifficultySpecificList", "no entry for SPEED_ORIGINAL");
    return f.list;
}

// Covers the globals' own values. The difficulty tables are not linked yet when the loader calls
// this, so only their name is looked at.
std::vector<DataFinding> GameplayDataLoader::ValidateGameplayGlobalsData(
    const GameplayGlobalsData& g, std::string_view name) {
    Findings f{std::string(name), {}};
    for (std::size_t i = 0; i < g.m_arrGhostsOrderOfNestExit.size(); ++i) {
        const int id = static_cast<int>(g.m_arrGhostsOrderOfNestExit[i]);
        // -1 is refused here: each place in the order must name a ghost that can leave the nest.
        if (id < 0 || id >= kGhostCount) {
            f.Add(fmt::format("m_arrGhostsOrderOfNestExit[{}]", i),
                  fmt::format("{} is no ghost", id));
        }
    }
    f.NotNegative("m_nMaxNbOfFruitsShowOnUI", g.m_nMaxNbOfFruitsShowOnUI);
    f.NotNegative("m_nNbOfBlinksOnClearStage", g.m_nNbOfBlinksOnClearStage);
    // The clear-stage blink advances only while its timer is above 0.
    f.Positive("m_fBlinkTimeOnClearStage", g.m_fBlinkTimeOnClearStage);
    f.Positive("m_fBlinkPauseTimeOnClearStage", g.m_fBlinkPauseTimeOnClearStage);
    f.Positive("m_fFreezeTimeAfterClearStageBeforeBlink",
               g.m_fFreezeTimeAfterClearStageBeforeBlink);
    f.NotNegative("m_fGhostTimeBlinkInBlueTime", g.m_fGhostTimeBlinkInBlueTime);
    f.NotNegative("m_fTunnelLength", g.m_fTunnelLength);
    // Both ends are allowed, so 0 and 0.5 pass. The negated form makes NaN a fault as well.
    if (!(g.m_fCorneringOffsetFromCenter >= 0.0f && g.m_fCorneringOffsetFromCenter <= 0.5f)) {
        f.Add("m_fCorneringOffsetFromCenter",
              fmt::format("{} is not within half a tile", g.m_fCorneringOffsetFromCenter));
    }
    f.Positive("m_fGhostsAnimFramesTime", g.m_fGhostsAnimFramesTime);
    f.Positive("m_fNomzoAnimFramesTime", g.m_fNomzoAnimFramesTime);
    f.NotNegative("m_fNomzoDyingFreezeTime", g.m_fNomzoDyingFreezeTime);
    f.NotNegative("m_fGhostDyingFreezeTime", g.m_fGhostDyingFreezeTime);
    if (g.m_pGlobalDifficultySettingsData.name.empty()) {
        f.Add("m_pGlobalDifficultySettingsData", "names no difficulty tables");
    }
    return f.list;
}

// Checks the references that cross from a game into the globals. The loads do not call it, since
// either record can be loaded without the other; a caller that has both runs it before play.
std::vector<DataFinding> GameplayDataLoader::ValidateGameAgainstGlobals(
    const GameMazeData& game, std::string_view gameName, const GameplayGlobalsData& globals) {
    Findings f{std::string(gameName), {}};
    // Nothing below can be judged without the tables, so a missing link is the only finding
    // returned.
    const GlobalDifficultySettingsData* tables = globals.m_pGlobalDifficultySettingsData.get();
    if (!tables) {
        f.Add("m_pGlobalDifficultySettingsData", "the gameplay globals have no difficulty tables");
        return f.list;
    }
    for (std::size_t p = 0; p < game.m_arrGameProgressInfoDatas.size(); ++p) {
        const ProgressInfoData* progress =
            game.m_arrGameProgressInfoDatas[p].m_pProgressInfoData.get();
        // A progression that was never linked is passed over. Games from LoadGameMazeData have all
        // of theirs linked.
        if (!progress) continue;
        const std::string at =
            fmt::format("m_arrGameProgressInfoDatas[{}] ({})", p,
                        game.m_arrGameProgressInfoDatas[p].m_pProgressInfoData.name);
        // The settings the round will use: the first of the progression's speed, else entry 0.
        ESpeedDifficultyID speed = tables->m_arrDifficultySettings.front().m_eSpeedDifficulty;
        // Requires at least one settings entry, because the fallback above takes the front of the
        // list; the loader refuses tables without one. If the progression's speed is not listed,
        // the speed of entry 0 is kept and the frightened times are checked for that speed.
        for (const DifficultySettings& s : tables->m_arrDifficultySettings) {
            if (s.m_eSpeedDifficulty == progress->m_eSpeedDifficulty) {
                speed = s.m_eSpeedDifficulty;
                break;
            }
        }
        const auto stage = [&](const MazePerStageData& s, const std::string& field) {
            const bool known =
                std::any_of(game.m_arrGameStageMazes.begin(), game.m_arrGameStageMazes.end(),
                            [&](const GameStageMazeData& m) {
                                // Compares the maze's own m_szName, not the link's asset name,
                                // because that is what a stage stores. The link is tested first,
                                // as an unlinked maze cannot be dereferenced.
                                return m.m_pStageMazeData &&
                                       m.m_pStageMazeData->m_szName == s.m_szStageMazeName;
                            });
            if (!known) {
                f.Add(field + ".m_szStageMazeName",
                      fmt::format("'{}' is none of the game's stage mazes", s.m_szStageMazeName));
            }
            const std::int32_t index = s.m_nDifficultyFromStage0To20;
            // The range test comes before the entry is read, so an index of -666 or one past the
            // end becomes a finding and not an access outside the list.
            if (index < 0 || index >= static_cast<std::int32_t>(
                                          tables->m_arrGlobalDifficultyFromStageData.size())) {
                f.Add(field + ".m_nDifficultyFromStage0To20",
                      fmt::format("{} names no entry of the {} difficulty-by-stage entries", index,
                                  tables->m_arrGlobalDifficultyFromStageData.size()));
            } else if (const auto* entry =
                           tables
                               ->m_arrGlobalDifficultyFromStageData[static_cast<std::size_t>(index)]
                               .get()) {
                // Entries from the loader have a time for SPEED_ORIGINAL, so for them this can
                // fail only when the round uses another speed.
                const bool served = std::any_of(entry->m_arrSpeedDifficultySpecificList.begin(),
                                                entry->m_arrSpeedDifficultySpecificList.end(),
                                                [&](const SpeedDifficultySpecific& b) {
                                                    return b.m_eSpeedDifficultyID == speed;
                                                });
                if (!served) {
                    f.Add(field + ".m_nDifficultyFromStage0To20",
                          fmt::format("its entry has no frightened time for {}", SpeedName(speed)));
                }
            }
            // Each value but the last releases the ghost of the same place in the exit order.
            if (s.m_arrGhostsNestExitGlobalValues.size() >
                globals.m_arrGhostsOrderOfNestExit.size() + 1) {
                // An order of three ghosts allows up to four values; five are refused.
                f.Add(field + ".m_arrGhostsNestExitGlobalValues",
                      fmt::format("{} values for a nest exit order of {} ghosts",
                                  s.m_arrGhostsNestExitGlobalValues.size(),
                                  globals.m_arrGhostsOrderOfNestExit.size()));
            }
        };
        // The prefix makes the finding's path readable from the game down, such as
        // "m_arrGameProgressInfoDatas[0] (name).m_arrMazePerStage[3].m_szStageMazeName".
        for (std::size_t i = 0; i < progress->m_arrMazePerStage.size(); ++i) {
            stage(progress->m_arrMazePerStage[i], fmt::format("{}.m_arrMazePerStage[{}]", at, i));
        }
        for (std::size_t i = 0; i < progress->m_arrSpecialStagesMazes.size(); ++i) {
            stage(progress->m_arrSpecialStagesMazes[i],
                  fmt::format("{}.m_arrSpecialStagesMazes[{}]", at, i));
        }
    }
    return f.list;
}

// Loads -----------------------------------------------------------------------------

kiln::Expected<std::shared_ptr<const StageMazeData>> GameplayDataLoader::LoadStageMazeData(
    std::string_view name) {
    // The lambda holds the name as a view. That is enough because the finishing step runs before
    // LoadCached returns and the findings copy the text.
    return LoadCached<StageMazeData>(name, [name](StageMazeData& maze) -> kiln::Expected<void> {
        const auto findings = ValidateStageMazeData(maze, name);
        if (!findings.empty()) return Refuse(findings);
        return {};
    });
}

kiln::Expected<std::shared_ptr<const ProgressInfoData>> GameplayDataLoader::LoadProgressInfoData(
    std::string_view name) {
    return LoadCached<ProgressInfoData>(
        name, [name](ProgressInfoData& progress) -> kiln::Expected<void> {
            const auto findings = ValidateProgressInfoData(progress, name);
            if (!findings.empty()) return Refuse(findings);
            return {};
        });
}

kiln::Expected<std::shared_ptr<const GameMazeData>> GameplayDataLoader::LoadGameMazeData(
    std::string_view name) {
    // Links the game's progressions and then its mazes. The first one that fails refuses the whole
    // game.
    return LoadCached<GameMazeData>(name, [name](GameMazeData& game) -> kiln::Expected<void> {
        if (game.m_arrGameProgressInfoDatas.empty()) {
            return Refuse(name, "m_arrGameProgressInfoDatas: the list is empty");
        }
        if (game.m_arrGameStageMazes.empty())
            return Refuse(name, "m_arrGameStageMazes: the list is empty");
        for (std::size_t i = 0; i < game.m_arrGameProgressInfoDatas.size(); ++i) {
            auto& link = game.m_arrGameProgressInfoDatas[i].m_pProgressInfoData;
            auto progress = LoadProgressInfoData(link.name);
            if (!progress) {
                // Puts the game and list entry in front of the inner error, so the message shows
                // which link led to the faulty asset.
                return kiln::Unexpected{progress.error().Within(
                    fmt::format("{}: m_arrGameProgressInfoDatas[{}]", name, i))};
            }
            // The link is filled while the record is still mutable. Games that name the same
            // progression share one record through the cache.
            link.asset = *progress;
        }
        for (std::size_t i = 0; i < game.m_arrGameStageMazes.size(); ++i) {
            auto& link = game.m_arrGameStageMazes[i].m_pStageMazeData;
            // Loads by asset name, though stages later look the maze up by the m_szName inside it.
            auto maze = LoadStageMazeData(link.name);
            if (!maze) {
                return kiln::Unexpected{
                    maze.error().Within(fmt::format("{}: m_arrGameStageMazes[{}]", name, i))};
            }
            link.asset = *maze;
        }
        return {};
    });
}

kiln::Expected<std::shared_ptr<const GlobalDifficultyFromStageData>>
GameplayDataLoader::LoadGlobalDifficultyFromStageData(std::string_view name) {
    return LoadCached<GlobalDifficultyFromStageData>(
        name, [name](GlobalDifficultyFromStageData& entry) -> kiln::Expected<void> {
            // m_szName is not among the record's listed fields, so the document cannot supply it.
            entry.m_szName = std::string(name);
            const auto findings = ValidateDifficultyFromStageData(entry, name);
            if (!findings.empty()) return Refuse(findings);
            return {};
        });
}

kiln::Expected<std::shared_ptr<const GlobalDifficultySettingsData>>
GameplayDataLoader::LoadGlobalDifficultySettingsData(std::string_view name) {
    return LoadCached<GlobalDifficultySettingsData>(
        name, [name](GlobalDifficultySettingsData& tables) -> kiln::Expected<void> {
            if (tables.m_arrDifficultySettings.empty())
                return Refuse(name, "m_arrDifficultySettings: the list is empty");
            for (std::size_t i = 0; i < tables.m_arrDifficultySettings.size(); ++i) {
                const DifficultySettings& s = tables.m_arrDifficultySettings[i];
                // Made anew for each entry: the refusal lists all faults of the first bad entry
                // and does not go on to the next.
                Findings f{std::string(name), {}};
                const std::string at = fmt::format("m_arrDifficultySettings[{}]", i);
                if (!IsKnownSpeed(s.m_eSpeedDifficulty))
                    f.Add(at + ".m_eSpeedDifficulty", "no speed difficulty");
                f.Positive(at + ".m_fGlobalSpeedMultiplier", s.m_fGlobalSpeedMultiplier);
                f.Positive(at + ".m_fGhostsOrientationChangeTimeMultiplier",
                           s.m_fGhostsOrientationChangeTimeMultiplier);
                // Here 0 is allowed, unlike for the other multipliers and speeds of the entry.
                f.NotNegative(at + ".m_fGhostsInactivityCounterLimitMultiplier",
                              s.m_fGhostsInactivityCounterLimitMultiplier);
                f.Positive(at + ".m_fGhostSpeedDead", s.m_fGhostSpeedDead);
                f.Positive(at + ".m_fGhostSpeedInNest", s.m_fGhostSpeedInNest);
                if (!f.list.empty()) return Refuse(f.list);
            }
            if (tables.m_arrGlobalDifficultyFromStageData.empty()) {
                return Refuse(name, "m_arrGlobalDifficultyFromStageData: the list is empty");
            }
            // Stages pick from this list by index, so its order in the data has meaning: inserting
            // an entry shifts the difficulty of the stages that point behind it.
            for (std::size_t i = 0; i < tables.m_arrGlobalDifficultyFromStageData.size(); ++i) {
                auto& link = tables.m_arrGlobalDifficultyFromStageData[i];
                auto entry = LoadGlobalDifficultyFromStageData(link.name);
                if (!entry) {
                    return kiln::Unexpected{entry.error().Within(
                        fmt::format("{}: m_arrGlobalDifficultyFromStageData[{}]", name, i))};
                }
                link.asset = *entry;
            }
            return {};
        });
}

namespace {

// Tuning counts that the characters use as divisors or modulo operands: 0 or
// less is read as "this behaviour is off" rather than refused, so a maze
// author can switch a character's act off; the log says so, since a typo
// looks the same.
void WarnSwitchedOff(const GameplayGlobalsData& globals, std::string_view name) {
    // Holds the value as a double so that counts and times fit the same table.
    struct Switch {
        const char* field;
        double value;
        const char* off;
    };
    const auto row = [](const char* field, auto value, const char* off) {
        return Switch{field, static_cast<double>(value), off};
    };
    const Switch switches[] = {
        row("m_bQuilloKrilloSpawnPelletCount", globals.m_bQuilloKrilloSpawnPelletCount,
            "no Krillo bugs"),
        row("m_nQuilloNivraExplosionCooldown", globals.m_nQuilloNivraExplosionCooldown,
            "no ice blasts"),
        row("m_nQuilloMorloGlitchMaxTiles", globals.m_nQuilloMorloGlitchMaxTiles,
            "no glitch zones"),
        row("m_fQuilloQuizzetReadingEffectColorDT", globals.m_fQuilloQuizzetReadingEffectColorDT,
            "no colour changes while Quizzet reads"),
        row("m_fQuilloQuizzetReadingBlinkingDT", globals.m_fQuilloQuizzetReadingBlinkingDT,
            "no blinking before Quizzet's reading ends"),
        row("m_fQuilloRenziFireworkCooldown", globals.m_fQuilloRenziFireworkCooldown,
            "no Renzi fireworks"),
    };
    for (const Switch& s : switches) {
        if (s.value <= 0) {
            kiln::Log::Warning("{}: {} {} is not positive: {}", name, s.field, s.value, s.off);
        }
    }
}

}  // namespace

kiln::Expected<std::shared_ptr<const GameplayGlobalsData>>
GameplayDataLoader::LoadGameplayGlobalsData(std::string_view name) {
    return LoadCached<GameplayGlobalsData>(
        name, [name](GameplayGlobalsData& globals) -> kiln::Expected<void> {
            const auto findings = ValidateGameplayGlobalsData(globals, name);
            if (!findings.empty()) return Refuse(findings);
            // Runs after the checks, so globals refused by them log no warnings. It comes before
            // the tables are loaded, so the warnings can appear even if the tables are then
            // refused.
            WarnSwitchedOff(globals, name);
            auto tables =
                LoadGlobalDifficultySettingsData(globals.m_pGlobalDifficultySettingsData.name);
            if (!tables)
                return kiln::Unexpected{tables.error().Within(
                    fmt::format("{}: m_pGlobalDifficultySettingsData", name))};
            // Once this is set, readers of the finished globals can follow the link without a null
            // check.
            globals.m_pGlobalDifficultySettingsData.asset = *tables;
            return {};
        });
}

kiln::Expected<std::shared_ptr<const GlobalTilesAssociationsData>>
GameplayDataLoader::LoadGlobalTilesAssociationsData(std::string_view name) {
    return LoadCached<GlobalTilesAssociationsData>(
        name, [name](GlobalTilesAssociationsData& tiles) -> kiln::Expected<void> {
            Findings f{std::string(name), {}};
            // The sheet is looked up in the database directly, without the name test that
            // FindDocument makes, so the name is tested here.
            if (tiles.m_pTilesOriginalTexture.empty() ||
                !kiln::Files::IsPlainName(tiles.m_pTilesOriginalTexture)) {
                return Refuse(name, "m_pTilesOriginalTexture: names no texture");
            }
            // The texture found is kept in the record, so whoever holds the record holds the sheet
            // too. A missing sheet refuses the asset, while a game may do without its preview.
            tiles.pTilesOriginalTexture_ = SheetTexture(tiles.m_pTilesOriginalTexture);
            if (!tiles.pTilesOriginalTexture_) {
                return Refuse(name, fmt::format("m_pTilesOriginalTexture: no texture '{}'",
                                                tiles.m_pTilesOriginalTexture));
            }
            CheckColors(f, tiles.m_arrTileColorAssociationsList, "m_arrTileColorAssociationsList");
            for (std::size_t i = 0; i < tiles.m_arrTileSpriteAssociationsList.size(); ++i) {
                const int visual =
                    static_cast<int>(tiles.m_arrTileSpriteAssociationsList[i].tileType);
                if (visual < 0 || visual >= static_cast<int>(EVisualTileType::TileType_COUNT)) {
                    f.Add(fmt::format("m_arrTileSpriteAssociationsList[{}].tileType", i),
                          fmt::format("{} is no visual tile type", visual));
                }
            }
            // Colour and sprite faults are gathered and refused together; the texture faults above
            // return at once.
            if (!f.list.empty()) return Refuse(f.list);
            return {};
        });
}

kiln::Expected<std::shared_ptr<const FruitsData>> GameplayDataLoader::LoadFruitsData(
    std::string_view name) {
    // Nothing is checked beyond the strict read, so a fruit set may leave sprites or ids at their
    // defaults.
    return LoadCached<FruitsData>(name, [](FruitsData&) -> kiln::Expected<void> { return {}; });
}

kiln::Expected<std::shared_ptr<const PelletsData>> GameplayDataLoader::LoadPelletsData(
    std::string_view name) {
    return LoadCached<PelletsData>(name, [](PelletsData&) -> kiln::Expected<void> { return {}; });
}

// Null goes back to the main database. The caches are emptied because their records came from the
// previous one and would otherwise still be served by name. Game previews are looked up in the
// main database whatever is set here.
void GameplayDataLoader::SetDatabase(kiln::AssetDatabase* database) {
    g_database = database;
    ClearCache();
}

// Drops the caches' own references only: records already handed out live on with their holders.
// Loading the same name again gives a new object, so pointers from before and after a clear
// differ. A type that was never loaded has no clearer and nothing to clear.
void GameplayDataLoader::ClearCache() {
    for (auto clear : CacheClearers()) clear();
}

}  // namespace nomzo
