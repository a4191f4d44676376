/*
 * Works out which game, progression, stage and maze layout a round is played with, then answers
 * the round's value lookups from that choice. PrepareData runs its steps in a fixed order because
 * each reads what the one before it stored: game entity, progression, stage, maze layout, and last
 * the hat. The stage is held as a plain pointer into the progression's record, so whenever Step2
 * replaces the progression, Step3 has to run again before a stage lookup. Lookups give a neutral
 * value when the record they need is absent. The resolvers, the globals override and the current
 * manager are kept at file scope and shared by every manager, with no locking here.
 */
#include "game/round_model/data/gameplay_data_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>

#include "game/core/base/zk_debug.h"
#include "game/core/bundles/ab_game.h"
#include "game/core/bundles/ab_list_types.h"
#include "game/core/bundles/ab_loading.h"
#include "game/core/data/editor_data.h"
#include "game/core/data/global_data_manager.h"
#include "game/round_model/data/gameplay_data_loader.h"
#include "game/round_model/data/gameplay_globals_data.h"
#include "kiln/data/asset.h"
#include "kiln/services/log.h"

namespace nomzo {

namespace {

// Not owned. It stays null until SetCurrent is called, so users of Current() have to allow for
// null.
GameplayDataManager* g_current = nullptr;
// While set, it wins over the registry in GetGameplayGlobals. Managers keep their own pointer in
// globals_, so a change here reaches a manager only when it fetches the globals again.
std::shared_ptr<const GameplayGlobalsData> g_globalsOverride;
// Built on the first call, so a resolver registered during another file's static initialization
// still finds a constructed map.
std::map<EGameType, GameplayDataManager::EntityResolver>& EntityResolvers() {
    static std::map<EGameType, GameplayDataManager::EntityResolver> resolvers;
    return resolvers;
}
// Separate from the entity resolvers: a game type may supply its games but no look of its own, and
// Step1 then uses the default look names.
std::map<EGameType, GameplayDataManager::ResourcesResolver>& ResourcesResolvers() {
    static std::map<EGameType, GameplayDataManager::ResourcesResolver> resolvers;
    return resolvers;
}
// Empty until a source is set, and calling an empty std::function throws, so ZeusHatStunTimeLeft
// tests it first.
std::function<float()>& ZeusStunSource() {
    static std::function<float()> source;
    return source;
}

// A record holding only its member initializers. It is static because Globals() hands out a
// reference that has to outlive the call.
const GameplayGlobalsData& DefaultGlobals() {
    static const GameplayGlobalsData defaults;
    return defaults;
}

// One shared empty list per element type, so a getter that returns a reference has something
// lasting to refer to when its record is absent. A temporary would dangle.
template <typename T>
const std::vector<T>& Empty() {
    static const std::vector<T> empty;
    return empty;
}

// The tile sheet is looked up by this fixed name, whereas the globals and the classic game take
// their names from the registry.
constexpr std::string_view kTilesAssociationsName = "GlobalTilesAssociationsData";

// Stage records store these times in whole milliseconds: 2500 becomes 2.5. The cast comes before
// the division, so fractions are kept.
float Seconds(std::int32_t ms) {
    return static_cast<float>(ms) / 1000.0f;
}

}  // namespace

GameplayDataManager* GameplayDataManager::Current() {
    return g_current;
}
// The pointer is stored as given, with no ownership. Whoever destroys the current manager has to
// set another one or nullptr first, or Current() would dangle.
void GameplayDataManager::SetCurrent(GameplayDataManager* registry) {
    g_current = registry;
}

// A second call for the same type replaces the first. Setting an empty function amounts to having
// no resolver, since the callers test both the map entry and the function in it.
void GameplayDataManager::SetEntityResolver(EGameType gameType, EntityResolver resolver) {
    EntityResolvers()[gameType] = std::move(resolver);
}
// A resolver set for GAME_TYPE_CLASSIC has no effect on a round, because Step1 does not consult
// this map for that type.
void GameplayDataManager::SetResourcesResolver(EGameType gameType, ResourcesResolver resolver) {
    ResourcesResolvers()[gameType] = std::move(resolver);
}

// Answers for a saga level without preparing it: the entity is asked for afresh and no manager
// state is read or changed. Every missing link on the way (resolver, entity, game, progression,
// stage) gives 0.
float GameplayDataManager::GetSagaTimerForTimedLevel(std::int32_t nWorldID, std::int32_t nGameID,
                                                     std::int32_t nStageMazeRound) {
    const auto it = EntityResolvers().find(EGameType::GAME_TYPE_SAGA);
    if (it == EntityResolvers().end() || !it->second) return 0.0f;
    // Held until the function returns, because game and stage below are plain pointers into what
    // it keeps alive. The timer is returned by value for the same reason.
    const std::shared_ptr<const GameMazeEntity> entity = it->second(nWorldID, nGameID);
    const GameMazeData* game = entity ? entity->m_pGameMazeData.get() : nullptr;
    if (!game || game->m_arrGameProgressInfoDatas.empty()) return 0.0f;
    // The first progression is used whatever speed difficulty the player has chosen. The round
    // then goes through the same pick as a played one, so special stages and looping count here
    // too.
    const MazePerStageData* stage = GetMazePerStageData(
        game->m_arrGameProgressInfoDatas.front().m_pProgressInfoData.asset.get(), nStageMazeRound);
    return stage ? stage->m_fTimerForTimedLevel : 0.0f;
}
void GameplayDataManager::SetZeusHatStunTimeSource(std::function<float()> source) {
    ZeusStunSource() = std::move(source);
}

// The source is asked on every call, so the answer follows a running countdown. A negative
// remainder counts as 0, which keeps it from shrinking the divisor in GetGhostTimeBlinkInBlueTime.
float GameplayDataManager::ZeusHatStunTimeLeft() {
    return ZeusStunSource() ? std::max(0.0f, ZeusStunSource()()) : 0.0f;
}

// Needs both the manager's own flag and the global one. Nothing may rely on these lines for error
// reporting: the steps also return their failures, and PrepareData writes the first of them to the
// kiln log regardless of the flags.
void GameplayDataManager::Log(std::string_view line) const {
    if (m_bEnableDebug && ZkDebug::enableAllLogs) {
        ZkDebug::Log(EZkDebugFilter::NONE, fmt::format("GameplayDataManager: {}", line));
    }
}

// Order of choice: the override, then the document the registry names. Null means there is no
// registry, no reference in it, or a refused document; only the last is logged here.
std::shared_ptr<const GameplayGlobalsData> GameplayDataManager::GetGameplayGlobals() {
    if (g_globalsOverride) return g_globalsOverride;
    GlobalDataManager* registry = GlobalDataManager::Instance();
    if (!registry || !registry->m_pGameplayGlobalsData) return nullptr;
    // Only the name is taken from the registry's reference. The record itself comes through the
    // loader, so it has passed the loader's checks before a round uses it.
    auto globals =
        GameplayDataLoader::LoadGameplayGlobalsData(registry->m_pGameplayGlobalsData.name());
    if (!globals) {
        kiln::Log::Error("gameplay globals refused: {}", globals.error().Describe());
        return nullptr;
    }
    return *globals;
}

// Passing null drops the override and brings the registry's document back. Call it before
// PrepareData, which fetches the globals at its start.
void GameplayDataManager::SetGameplayGlobalsOverride(
    std::shared_ptr<const GameplayGlobalsData> globals) {
    g_globalsOverride = std::move(globals);
}

// Preparation -------------------------------------------------------------------------

std::shared_ptr<const GameMazeEntity> GameplayDataManager::GetClassicEntity() {
    GlobalDataManager* registry = GlobalDataManager::Instance();
    if (!registry || !registry->m_pClassicMazeData) return nullptr;
    return LoadPlainGameEntity(registry->m_pClassicMazeData.name(), "classic game");
}

// Wraps a game known only by name in an entity that overrides nothing, so the steps can treat it
// like one from a resolver. The `who` text serves the log line alone; a refused game gives null.
std::shared_ptr<const GameMazeEntity> GameplayDataManager::LoadPlainGameEntity(
    std::string_view gameName, std::string_view who) {
    auto game = GameplayDataLoader::LoadGameMazeData(gameName);
    if (!game) {
        kiln::Log::Error("{} refused: {}", who, game.error().Describe());
        return nullptr;
    }
    auto entity = std::make_shared<GameMazeEntity>();
    entity->m_bRandomFruitPosition = false;
    // Negative means no override. GetCurrentMaze_BlueTime accepts any value from 0 up, so a 0 here
    // would turn the blue time off instead of leaving it to the tables.
    entity->m_fOverwriteBlueTime = -1.0f;
    entity->m_pGameMazeData = *game;
    return entity;
}

// Prepares everything for one round. The facts are taken by non-const reference because Step5 may
// replace the selected hat in them. The globals are fetched anew on each call, while the tile
// sheet is kept once loaded and tried again after a failure.
kiln::Expected<void> GameplayDataManager::PrepareData(GameplayRoundFacts& facts) {
    // Has to come before Step2, which refuses the round when globals_ is null.
    globals_ = GetGameplayGlobals();
    if (!m_pTilesAssociationsData) {
        auto tiles = GameplayDataLoader::LoadGlobalTilesAssociationsData(kTilesAssociationsName);
        if (tiles) {
            m_pTilesAssociationsData = *tiles;
        } else {
            kiln::Log::Error("tile sheet refused: {}", tiles.error().Describe());
        }
    }
    // Every step runs, so that each missing input has its own line; the
    // first failure is the one reported.
    std::optional<kiln::Error> failure;
    // Steps 2 to 4 clear their own result before anything else, so a step after a failed one meets
    // null and not the previous round's data. With no game, for instance, Step1 fails, then Step2,
    // Step3 and Step4 fail in turn, and Step1's error is the one returned.
    const auto keep = [&failure](const kiln::Expected<void>& step) {
        if (!step && !failure) failure = step.error();
    };
    keep(Step1_SetGameMazeData(facts));
    keep(Step2_SetProgressInfoData(facts.eSpeedDifficultyToStart));
    keep(Step3_SetCurrentMazePerStageData(facts.nRoundToStart));
    keep(Step4_SetCurrentStageMazeData());
    // Outside `keep` because it cannot fail: an unusable hat is replaced, and the round goes on.
    Step5_CheckSelectedHat(facts);
    // A missing tile sheet refuses the round as well, but it is reported only when the steps
    // themselves succeeded. Its own load error has been logged above by then.
    if (!failure && !m_pTilesAssociationsData) {
        failure =
            kiln::Error{std::string(kTilesAssociationsName), "the tile sheet could not be loaded"};
    }
    if (failure) {
        kiln::Log::Error("the round's data could not be prepared: {}", failure->Describe());
        return kiln::Unexpected{*failure};
    }
    return {};
}

// Prepares from an entity the caller already has. Step1 and Step5 are not run, so the look assets,
// the tile sheet and the hat stay as they were. Unlike PrepareData, it returns at the first
// failing step.
kiln::Expected<void> GameplayDataManager::PrepareFrom(std::shared_ptr<const GameMazeEntity> entity,
                                                      ESpeedDifficultyID speedDifficulty,
                                                      std::int32_t nRound) {
    // Globals already held are kept, so an override set since then is not seen through this path.
    if (!globals_) globals_ = GetGameplayGlobals();
    m_pGameMazeEntity = std::move(entity);
    if (!m_pGameMazeEntity) return kiln::Unexpected{"GameplayDataManager", "no game entity"};
    if (auto s = Step2_SetProgressInfoData(speedDifficulty); !s) return s;
    if (auto s = Step3_SetCurrentMazePerStageData(nRound); !s) return s;
    return Step4_SetCurrentStageMazeData();
}

// Picks the game entity and the names of the look assets. A missing entity does not end the step
// at once: the error is set aside, the look is still chosen and loaded, and the error is returned
// at the end.
kiln::Expected<void> GameplayDataManager::Step1_SetGameMazeData(const GameplayRoundFacts& facts) {
    m_pGameMazeEntity.reset();
    switch (facts.eGameType) {
        case EGameType::GAME_TYPE_CLASSIC:
            m_pGameMazeEntity = GetClassicEntity();
            break;
        case EGameType::GAME_TYPE_MAZES:
        case EGameType::GAME_TYPE_TOURNAMENT:
        case EGameType::GAME_TYPE_SAGA:
            // The world and game ids mean something only to the resolver. A missing resolver, an
            // empty one and one that returns null all leave the entity null and end in the same
            // error below.
            if (const auto it = EntityResolvers().find(facts.eGameType);
                it != EntityResolvers().end() && it->second) {
                m_pGameMazeEntity = it->second(facts.nWorldID, facts.nGameID);
            }
            break;
        // Any other game type leaves the entity null and is refused below.
        default:
            break;
    }
    std::optional<kiln::Error> failure;
    if (!m_pGameMazeEntity) {
        Log("Step1_SetGameMazeData - ERROR --- m_pGameMazeEntity NULL!!!");
        failure = kiln::Error{
            "GameplayDataManager.Step1_SetGameMazeData",
            fmt::format("no game to play for game type {} (world {}, game {})",
                        kiln::EnumName(facts.eGameType), facts.nWorldID, facts.nGameID)};
    }
    // The look assets follow even without a game, as they would for one.
    std::optional<GameResourcesData> previous;
    // The old names have to be copied before m_pGameResourcesData is overwritten further down. On
    // the very first run, with no look asset held and no names chosen yet, `previous` stays empty,
    // so LoadLookAssets is not handed names that were never picked.
    if (m_pCoffeeBreaksData || m_pFruitsData || m_pGhostsData || m_pPelletsData || m_pNomzoData ||
        previousResourcesKnown_) {
        previous = m_pGameResourcesData;
    }
    std::optional<GameResourcesData> chosen;
    // The classic game skips the resolvers and so takes the default look.
    if (facts.eGameType != EGameType::GAME_TYPE_CLASSIC) {
        if (const auto it = ResourcesResolvers().find(facts.eGameType);
            it != ResourcesResolvers().end() && it->second) {
            chosen = it->second(facts.nWorldID, facts.nGameID);
        }
    }
    GameResourcesData fresh;
    if (chosen) {
        fresh.Copy(&*chosen);
    } else {
        // The default set, used for the classic game and whenever the resolver is missing or gives
        // nothing. It is all or nothing: a resolver's answer is copied as it is and not filled up
        // from these names.
        fresh.game = "";
        fresh.coffeebreaks = "coffeebreaks_default";
        fresh.fruits = "fruits_default";
        fresh.ghosts = "ghosts_default";
        fresh.pellets = "pellets_default";
        fresh.nomzo = "nomzo_default";
    }
    m_pGameResourcesData = fresh;
    // From here on the names count as chosen even if none of the look assets could be loaded, so
    // the next run passes them on as `previous`.
    previousResourcesKnown_ = true;
    LoadLookAssets(previous);
    if (failure) return kiln::Unexpected{*failure};
    return {};
}

// Chooses the progression for the wanted speed difficulty, finds the matching row of the
// difficulty settings, then checks the game against the globals. Needs the entity from Step1 and
// globals_ to be set.
kiln::Expected<void> GameplayDataManager::Step2_SetProgressInfoData(
    ESpeedDifficultyID speedDifficulty) {
    m_pProgressInfoData.reset();
    const GameMazeData* game =
        m_pGameMazeEntity ? m_pGameMazeEntity->m_pGameMazeData.get() : nullptr;
    if (!game) {
        Log("Step2_SetProgressInfoData - ERROR: m_pGameMazeData is NULL!!!");
        return kiln::Unexpected{"GameplayDataManager.Step2_SetProgressInfoData",
                                "the game has no GameMazeData"};
    }
    if (game->m_arrGameProgressInfoDatas.empty()) {
        Log("Step2_SetProgressInfoData - ERROR: m_pGameMazeData.m_arrGameProgressInfoDatas.Length "
            "<= 0 !!!");
        return kiln::Unexpected{game->m_szName, "m_arrGameProgressInfoDatas: the list is empty"};
    }
    // The first entry is the fallback. If the game lists two difficulties and a third is asked
    // for, the round runs with the first one, leaving a debug line and no error.
    const GameProgressInfoData* chosen = &game->m_arrGameProgressInfoDatas.front();
    const auto it = std::find_if(
        game->m_arrGameProgressInfoDatas.begin(), game->m_arrGameProgressInfoDatas.end(),
        [&](const GameProgressInfoData& p) { return p.m_eSpeedDifficulty == speedDifficulty; });
    if (it != game->m_arrGameProgressInfoDatas.end()) {
        chosen = &*it;
    } else {
        Log(fmt::format(
            "Step2_SetProgressInfoData - WARNING: m_eMenuSelectedDifficultyID = {} not found in "
            "m_arrGameProgressInfoDatas! - use progress inf [0]!!!",
            kiln::EnumName(speedDifficulty)));
    }
    // The list entry can carry a name without a loaded asset. That is an error of its own, and the
    // name goes into the message.
    m_pProgressInfoData = chosen->m_pProgressInfoData.asset;
    if (!m_pProgressInfoData) {
        return kiln::Unexpected{game->m_szName,
                                fmt::format("m_arrGameProgressInfoDatas: '{}' is not loaded",
                                            chosen->m_pProgressInfoData.name)};
    }
    if (!globals_) {
        Log("Step2_SetProgressInfoData - ERROR: m_pGameplayGlobalsData is NULL!!!");
        return kiln::Unexpected{"GameplayDataManager.Step2_SetProgressInfoData",
                                "no gameplay globals"};
    }
    // A missing table is treated as an empty one, so the search below finds nothing and the index
    // becomes 0. That index may then point at no row, which is why GetCurrentDifficultySettings
    // checks it again.
    const GlobalDifficultySettingsData* tables = globals_->m_pGlobalDifficultySettingsData.get();
    const auto& settings = tables ? tables->m_arrDifficultySettings : Empty<DifficultySettings>();
    const auto found =
        std::find_if(settings.begin(), settings.end(), [&](const DifficultySettings& s) {
            // Compared with the difficulty written in the progression itself, not with the one
            // asked for. After a fallback to the first progression, the settings therefore follow
            // the progression really in use.
            return s.m_eSpeedDifficulty == m_pProgressInfoData->m_eSpeedDifficulty;
        });
    if (found != settings.end()) {
        // The distance from the start is the row index: a match on the third row gives 2.
        m_nGlobalDifficultySettingsID = static_cast<std::int32_t>(found - settings.begin());
    } else {
        Log(fmt::format(
            "Step2_SetProgressInfoData - WARNING: m_nGlobalDifficultySettingsID = {} not found in "
            "m_arrDifficultySettings! - use index [0]!!!",
            m_nGlobalDifficultySettingsID));
        m_nGlobalDifficultySettingsID = 0;
    }
    // The relations between the game and the tuning tables hold for every
    // stage, so they are checked once here rather than at each lookup.
    const auto findings =
        GameplayDataLoader::ValidateGameAgainstGlobals(*game, game->m_szName, *globals_);
    // All findings go into one message, joined by "; ", so that a broken game can be mended in one
    // go. Two findings read "fieldA: whatA; fieldB: whatB".
    if (!findings.empty()) {
        std::string what;
        for (const DataFinding& f : findings)
            what += (what.empty() ? "" : "; ") + f.field + ": " + f.what;
        // The progression is dropped again because PrepareData carries on after a failure. Step3
        // then refuses too, instead of picking a stage from a game that did not pass.
        m_pProgressInfoData.reset();
        return kiln::Unexpected{game->m_szName, what};
    }
    return {};
}

// Rounds count from 0. Needs the progression from Step2.
kiln::Expected<void> GameplayDataManager::Step3_SetCurrentMazePerStageData(std::int32_t nRound) {
    m_pMazePerStageData = nullptr;
    if (!m_pProgressInfoData) {
        Log("Step3_SetCurrentMazePerStageData - ERROR: m_pProgressInfoData is NULL!!!");
        return kiln::Unexpected{"GameplayDataManager.Step3_SetCurrentMazePerStageData",
                                "no progression"};
    }
    // The result points into the progression's record, which m_pProgressInfoData keeps alive. Null
    // comes back for an empty stage list or a negative round, unless a special stage matches.
    m_pMazePerStageData = GetMazePerStageData(m_pProgressInfoData.get(), nRound);
    if (!m_pMazePerStageData) {
        return kiln::Unexpected{m_pProgressInfoData->m_szName,
                                fmt::format("no stage for round {}", nRound)};
    }
    return {};
}

// Finds the maze layout the stage names among the game's own stage mazes. Needs the stage from
// Step3 and the entity, and keeps a shared pointer to the layout.
kiln::Expected<void> GameplayDataManager::Step4_SetCurrentStageMazeData() {
    m_pStageMazeData.reset();
    if (!m_pMazePerStageData) {
        Log("Step4_SetCurrentStageMazeData - ERROR: m_pMazePerStageData is NULL!!!");
        return kiln::Unexpected{"GameplayDataManager.Step4_SetCurrentStageMazeData", "no stage"};
    }
    const GameMazeData* game =
        m_pGameMazeEntity ? m_pGameMazeEntity->m_pGameMazeData.get() : nullptr;
    if (game) {
        for (const GameStageMazeData& entry : game->m_arrGameStageMazes) {
            // Entries whose maze is not loaded are passed over. The name compared is the one
            // inside the loaded maze record, and the first match wins if two mazes share a name.
            if (entry.m_pStageMazeData &&
                entry.m_pStageMazeData->m_szName == m_pMazePerStageData->m_szStageMazeName) {
                m_pStageMazeData = entry.m_pStageMazeData.asset;
                break;
            }
        }
    }
    if (!m_pStageMazeData) {
        Log("Step4_SetCurrentStageMazeData - ERROR: m_pStageMazeData not found in "
            "m_pGameMazeData.m_arrGameStageMazes!!!");
        return kiln::Unexpected{game ? game->m_szName : std::string("GameplayDataManager"),
                                fmt::format("m_arrGameStageMazes: no maze named '{}'",
                                            m_pMazePerStageData->m_szStageMazeName)};
    }
    return {};
}

// Falls back to HAT_NONE in three cases: there is no hat data, the value is not one of the enum's,
// or it is HAT_ANY. HAT_ANY needs its own test because it is a valid enum value without being a
// particular hat. The change is made in the caller's facts.
void GameplayDataManager::Step5_CheckSelectedHat(GameplayRoundFacts& facts) const {
    if (!GlobalDataManager::hats() ||
        !kiln::EnumContains<EHatType>(static_cast<int>(facts.eSelectedHatType)) ||
        facts.eSelectedHatType == EHatType::HAT_ANY) {
        facts.eSelectedHatType = EHatType::HAT_NONE;
    }
}

// Stage pick ----------------------------------------------------------------------------

const MazePerStageData* GameplayDataManager::GetMazePerStageData(const ProgressInfoData* progress,
                                                                 std::int32_t nStageMazeRound) {
    // Picks the stage for a round counted from 0: first a special stage made for that round, then
    // the ordinary list, whose tail repeats without end. The result points into `progress` and
    // lives no longer than it does.
    if (!progress) return nullptr;
    // Special stages are numbered from 1, so round 4 matches number 5. The loop does not stop at a
    // match, so with duplicates the last one wins.
    const MazePerStageData* special = nullptr;
    for (const MazePerStageData& s : progress->m_arrSpecialStagesMazes) {
        if (s.m_nSpecialMazeStageNumber == nStageMazeRound + 1) special = &s;
    }
    // Comes before the checks on the ordinary list, so a special stage is found even when that
    // list is empty.
    if (special) return special;
    const auto count = static_cast<std::int32_t>(progress->m_arrMazePerStage.size());
    if (count == 0 || nStageMazeRound < 0) return nullptr;
    // First index of the repeating tail. It may not lie past the last counted stage nor outside
    // the list: with 10 entries, 8 stages and a loop start of 20, it becomes 7. The clamp keeps
    // count - loop at 1 or more, so the modulo below never divides by zero. It needs count above
    // 0, which the line before ensures.
    const std::int32_t loop =
        std::clamp(std::min(progress->m_nMazePerStageLoopFromID, progress->m_nNumberOfStages - 1),
                   0, count - 1);
    // Rounds before the loop start map straight to their entry; later ones cycle through the tail.
    // With 10 entries and a loop start of 6, round 9 gives index 9, round 10 gives 6 + 4 % 4 = 6,
    // and round 12 gives 6 + 6 % 4 = 8.
    const std::int32_t index = nStageMazeRound >= loop
                                   ? loop + (nStageMazeRound - loop) % (count - loop)
                                   : nStageMazeRound;
    return &progress->m_arrMazePerStage[static_cast<std::size_t>(index)];
}

// The same pick for any round of the prepared progression. The current stage in
// m_pMazePerStageData is left alone, so other rounds can be looked up during play.
const MazePerStageData* GameplayDataManager::GetMazePerStageData(
    std::int32_t nStageMazeRound) const {
    return GetMazePerStageData(m_pProgressInfoData.get(), nStageMazeRound);
}

// Lookups --------------------------------------------------------------------------------

const PelletsData* GameplayDataManager::GetPelletsData() const {
    return Read<PelletsData>(m_pPelletsData);
}

const FruitsData* GameplayDataManager::GetFruitsData() const {
    return Read<FruitsData>(m_pFruitsData);
}

std::shared_ptr<kiln::Texture> GameplayDataManager::GetTilesOriginalTexture() const {
    return m_pTilesAssociationsData ? m_pTilesAssociationsData->pTilesOriginalTexture_ : nullptr;
}
// The reference points into the tile sheet this manager holds, or to the shared empty list when
// there is none.
const std::vector<StageMazeColorData>& GameplayDataManager::GetTileColorAssociationsList() const {
    return m_pTilesAssociationsData ? m_pTilesAssociationsData->m_arrTileColorAssociationsList
                                    : Empty<StageMazeColorData>();
}
const std::vector<TileAssociationData>& GameplayDataManager::GetTileSpriteAssociationsList() const {
    return m_pTilesAssociationsData ? m_pTilesAssociationsData->m_arrTileSpriteAssociationsList
                                    : Empty<TileAssociationData>();
}

// Read from the entity and not from the stage, so it holds for the whole game. Games wrapped by
// LoadPlainGameEntity have it off.
bool GameplayDataManager::GetCurrentMaze_IsRandomFruitEnabled() const {
    return m_pGameMazeEntity && m_pGameMazeEntity->m_bRandomFruitPosition;
}

// Generates getters that read one field of the progression, or give Neutral before a progression
// is set. Field is pasted after the arrow, so it can be a path such as
// m_pPelletSmallData.m_nScore.
#define NOMZO_PROGRESS_LOOKUP(Type, Name, Field, Neutral)                    \
    Type GameplayDataManager::Name() const {                                 \
        return m_pProgressInfoData ? m_pProgressInfoData->Field : (Neutral); \
    }
// A neutral 0 or empty string can also be a real value, so a caller cannot tell from the result
// alone that the progression is missing. The variation falls back to -1 cast to its enum.
NOMZO_PROGRESS_LOOKUP(std::int32_t, GetNumberOfStages, m_nNumberOfStages, 0)
NOMZO_PROGRESS_LOOKUP(std::string, GetTriggerName, m_szTriggerName, std::string())
NOMZO_PROGRESS_LOOKUP(std::int32_t, GetStartNumberOfLives, m_nStartNumberOfLives, 0)
NOMZO_PROGRESS_LOOKUP(std::int32_t, GetBonusLifeMinScore, m_nBonusLifeMinScore, 0)
NOMZO_PROGRESS_LOOKUP(bool, GetAddExtraLifeOnEveryMultiple, m_bAddExtraLifeOnEveryMultiple, false)
NOMZO_PROGRESS_LOOKUP(ETilsetMode, m_eGlobalTilsetMode, m_eGlobalTilsetMode,
                      ETilsetMode::TILESET_MODE_CLASSIC)
NOMZO_PROGRESS_LOOKUP(std::int32_t, GetBonusGhostRun, m_nBonusGhostRun, 0)
NOMZO_PROGRESS_LOOKUP(std::int32_t, GetBonusFruitRun, m_nBonusFruitRun, 0)
NOMZO_PROGRESS_LOOKUP(std::int32_t, GetBonusStageRun, m_nBonusStageRun, 0)
NOMZO_PROGRESS_LOOKUP(std::int32_t, GetBonusExtraLife, m_nBonusExtraLife, 0)
NOMZO_PROGRESS_LOOKUP(std::int32_t, GetProgressInfoVersion, m_nVersion, 0)
NOMZO_PROGRESS_LOOKUP(EProgressInfoType, GetProgressInfoType, m_eProgressInfoType,
                      EProgressInfoType::PROGRESS_TYPE_TOURNAMENT)
NOMZO_PROGRESS_LOOKUP(std::string, GetProgressInfoMD5, m_szMD5, std::string())
NOMZO_PROGRESS_LOOKUP(EInteractiveObjectType, GetPresentVariation, m_eVariation,
                      static_cast<EInteractiveObjectType>(-1))
NOMZO_PROGRESS_LOOKUP(std::int32_t, GetPelletSmallScore, m_pPelletSmallData.m_nScore, 0)
NOMZO_PROGRESS_LOOKUP(std::int32_t, GetPelletPowerScore, m_pPelletPowerData.m_nScore, 0)
NOMZO_PROGRESS_LOOKUP(std::int32_t, GetPelletFatScore, m_pPelletFatData.m_nScore, 0)
NOMZO_PROGRESS_LOOKUP(std::int32_t, GetPelletFastScore, m_pPelletFastData.m_nScore, 0)
#undef NOMZO_PROGRESS_LOOKUP

const std::vector<std::int32_t>& GameplayDataManager::GetGhostEatenScoreList() const {
    // The reference leads into the progression, so do not hold it across another preparation,
    // which lets go of that record. The list may be empty: check its size before indexing.
    return m_pProgressInfoData ? m_pProgressInfoData->m_arrGhostEatenScore : Empty<std::int32_t>();
}
const std::vector<FruitData>& GameplayDataManager::GetGlobalFruitArrayRandom() const {
    return m_pProgressInfoData ? m_pProgressInfoData->m_arrGlobalFruitArrayRandom
                               : Empty<FruitData>();
}

namespace {

// The seconds Nomzo is held after eating a pellet of that kind.
float PelletFreeze(const ProgressInfoData* progress, PelletData ProgressInfoData::*kind,
                   float etalon) {
    // The delay counts steps beyond the first, so a delay of 0 still holds for one unit and -1 for
    // none. With a unit of 0.05 s, a delay of 2 gives 0.05 * 3 = 0.15 s. The member pointer picks
    // which pellet record of the progression is read.
    return progress ? etalon * static_cast<float>((progress->*kind).m_nMovementDelay + 1) : 0.0f;
}

}  // namespace

// This and the three getters after it draw on two sources: the delay comes from the progression,
// the unit from the stage's difficulty entry. If either is missing, the time is 0.
float GameplayDataManager::GetPelletSmallMovementFreezeTime() const {
    return PelletFreeze(m_pProgressInfoData.get(), &ProgressInfoData::m_pPelletSmallData,
                        GetPositiveMovementDelayEtalon());
}
float GameplayDataManager::GetPelletPowerMovementFreezeTime() const {
    return PelletFreeze(m_pProgressInfoData.get(), &ProgressInfoData::m_pPelletPowerData,
                        GetPositiveMovementDelayEtalon());
}
float GameplayDataManager::GetPelletFatMovementFreezeTime() const {
    return PelletFreeze(m_pProgressInfoData.get(), &ProgressInfoData::m_pPelletFatData,
                        GetPositiveMovementDelayEtalon());
}
float GameplayDataManager::GetPelletFastMovementFreezeTime() const {
    return PelletFreeze(m_pProgressInfoData.get(), &ProgressInfoData::m_pPelletFastData,
                        GetPositiveMovementDelayEtalon());
}

// Expr is evaluated only when there is a stage, and it has to call that stage `s`. It can
// therefore test the stage's optional parts, such as a fruit record, without checking the stage
// first.
#define NOMZO_STAGE_LOOKUP(Type, Name, Expr, Neutral)    \
    Type GameplayDataManager::Name() const {             \
        const MazePerStageData* s = m_pMazePerStageData; \
        return s ? (Expr) : (Neutral);                   \
    }
// Fields of whole milliseconds go through Seconds, while m_fTimerForTimedLevel is passed on
// unconverted. The neutrals are not all 0: the pellet flags give -666, rest mode gives true, and
// the fire and dragon breath times use the record's own constants. The ThereAre... getters want
// both a record and a non-empty list of pellet counts; with either one missing, that kind counts
// as absent from the stage.
NOMZO_STAGE_LOOKUP(float, GetTimerForTimedLevel, s->m_fTimerForTimedLevel, 0.0f)
NOMZO_STAGE_LOOKUP(std::int32_t, GetRemainingPelletsFirstDiffFlag,
                   s->m_nRemainingPelletsFirstDiffFlag, -666)
NOMZO_STAGE_LOOKUP(std::int32_t, GetRemainingPelletsSecondDiffFlag,
                   s->m_nRemainingPelletsSecondDiffFlag, -666)
NOMZO_STAGE_LOOKUP(bool, GetRestMode, s->m_bRestMode, true)
NOMZO_STAGE_LOOKUP(float, GetBonusTimeValue, Seconds(s->m_nBonusTimeValue), 0.0f)
NOMZO_STAGE_LOOKUP(std::int32_t, GetBonusTimeBonusPerSecond, s->m_nBonusTimeBonusPerSecond, 0)
NOMZO_STAGE_LOOKUP(EProgressCoffeeBreakTYPE, GetCoffeeBreakType, s->m_eCoffeeBreakType,
                   EProgressCoffeeBreakTYPE::NONE)
NOMZO_STAGE_LOOKUP(float, GetFireOnTime, Seconds(s->m_nFireOnTime),
                   Seconds(MazePerStageData::FIRE_ON_TIMER))
NOMZO_STAGE_LOOKUP(float, GetFireOffTime, Seconds(s->m_nFireOffTime),
                   Seconds(MazePerStageData::FIRE_OFF_TIMER))
NOMZO_STAGE_LOOKUP(float, GetDragonBreathOnTime, Seconds(s->m_nDragonBreathOnTime),
                   Seconds(MazePerStageData::DRAGON_BREATH_ON_TIMER))
NOMZO_STAGE_LOOKUP(float, GetDragonBreathOffTime, Seconds(s->m_nDragonBreathOffTime),
                   Seconds(MazePerStageData::DRAGON_BREATH_OFF_TIMER))
NOMZO_STAGE_LOOKUP(std::int32_t, GetFruitScore, s->m_pFruitData ? s->m_pFruitData->m_nScore : 0, 0)
NOMZO_STAGE_LOOKUP(float, GetFruitTime, s->m_pFruitData ? Seconds(s->m_pFruitData->m_nTimer) : 0.0f,
                   0.0f)
NOMZO_STAGE_LOOKUP(bool, ThereAreMovingFruitsInCurrentMazePerStageData,
                   s->m_pMovingFruitData && !s->m_arrMovingFruitShowAfterXEatenPellets.empty(),
                   false)
NOMZO_STAGE_LOOKUP(std::int32_t, GetMovingFruitScore,
                   s->m_pMovingFruitData ? s->m_pMovingFruitData->m_nScore : 0, 0)
NOMZO_STAGE_LOOKUP(float, GetMovingFruitTime,
                   s->m_pMovingFruitData ? Seconds(s->m_pMovingFruitData->m_nTimer) : 0.0f, 0.0f)
NOMZO_STAGE_LOOKUP(bool, ThereAreGoldenfishInCurrentMazePerStageData,
                   s->m_pGoldenfishData && !s->m_arrGoldenfishShowAfterXEatenPellets.empty(), false)
NOMZO_STAGE_LOOKUP(std::int32_t, GetGoldenfishScore,
                   s->m_pGoldenfishData ? s->m_pGoldenfishData->m_nScore : 0, 0)
NOMZO_STAGE_LOOKUP(float, GetGoldenfishTime,
                   s->m_pGoldenfishData ? Seconds(s->m_pGoldenfishData->m_nTimer) : 0.0f, 0.0f)
NOMZO_STAGE_LOOKUP(bool, ThereAreMovingBadFruitsInCurrentMazePerStageData,
                   s->m_pMovingBadFruitData &&
                       !s->m_arrMovingBadFruitShowAfterXEatenPellets.empty(),
                   false)
NOMZO_STAGE_LOOKUP(std::int32_t, GetMovingBadFruitScore,
                   s->m_pMovingBadFruitData ? s->m_pMovingBadFruitData->m_nScore : 0, 0)
NOMZO_STAGE_LOOKUP(float, GetMovingBadFruitTime,
                   s->m_pMovingBadFruitData ? Seconds(s->m_pMovingBadFruitData->m_nTimer) : 0.0f,
                   0.0f)
#undef NOMZO_STAGE_LOOKUP

#define NOMZO_STAGE_LIST(Name, Field)                                                    \
    const std::vector<std::int32_t>& GameplayDataManager::Name() const {                 \
        return m_pMazePerStageData ? m_pMazePerStageData->Field : Empty<std::int32_t>(); \
    }
NOMZO_STAGE_LIST(GetGhostsNestExitGlobalValuesList, m_arrGhostsNestExitGlobalValues)
NOMZO_STAGE_LIST(GetBonusLifeMinScoreList, m_arrBonusLifeMinScore)
NOMZO_STAGE_LIST(GetFruitShowAfterXEatenPelletsList, m_arrFruitShowAfterXEatenPellets)
NOMZO_STAGE_LIST(GetMovingFruitShowAfterXEatenPelletsList, m_arrMovingFruitShowAfterXEatenPellets)
NOMZO_STAGE_LIST(GetGoldenfishShowAfterXEatenPelletsList, m_arrGoldenfishShowAfterXEatenPellets)
NOMZO_STAGE_LIST(GetMovingBadFruitsShowAfterXEatenPelletsList,
                 m_arrMovingBadFruitShowAfterXEatenPellets)
#undef NOMZO_STAGE_LIST

namespace {

// Links a stage's fruit to the fruit set by name: the fruit's m_szName has to equal an entry's
// m_szNameFromEditor. A stage without a fruit, or with a name not in the set, gets the set's
// default id. Without a fruit set there is no default to give, so the result is -1 cast to the
// enum.
EFruitIDs FruitIDOf(const FruitsData* fruits, const MazePerStageData* stage) {
    if (!fruits) return static_cast<EFruitIDs>(-1);
    if (stage && stage->m_pFruitData) {
        for (const FruitNameAndSpritePerTypedata& f : fruits->m_arrFruitsDataPerTypeList) {
            if (f.m_szNameFromEditor == stage->m_pFruitData->m_szName) return f.m_eFruitID;
        }
    }
    return fruits->DefaultFruitID;
}

}  // namespace

EFruitIDs GameplayDataManager::GetFruitID() const {
    return FruitIDOf(GetFruitsData(), m_pMazePerStageData);
}

// Goes through the stage pick, so a later round gets the fruit of the special or repeated stage it
// will really be played on.
EFruitIDs GameplayDataManager::GetFruitID(std::int32_t nStageRound) const {
    return FruitIDOf(GetFruitsData(), GetMazePerStageData(nStageRound));
}

// The first entry with this id decides. If it has no sprite, or no entry has the id, the set's
// default sprite is used, which may itself be null. The fruit set keeps the ownership.
kiln::Sprite* GameplayDataManager::GetFruitSprite(EFruitIDs eFruitID) const {
    const FruitsData* fruits = GetFruitsData();
    if (!fruits) return nullptr;
    for (const FruitNameAndSpritePerTypedata& f : fruits->m_arrFruitsDataPerTypeList) {
        if (f.m_eFruitID == eFruitID)
            return f.m_pSprite ? f.m_pSprite.get() : fruits->DefaultSprite.get();
    }
    return fruits->DefaultSprite.get();
}

// Difficulty ------------------------------------------------------------------------------

const DifficultySettings* GameplayDataManager::GetCurrentDifficultySettings() const {
    // Step2 stores an index, not a pointer, and falls back to 0 without looking at the table's
    // size. The range test here turns an empty or missing table into null.
    const GlobalDifficultySettingsData* tables =
        globals_ ? globals_->m_pGlobalDifficultySettingsData.get() : nullptr;
    if (!tables || m_nGlobalDifficultySettingsID < 0 ||
        m_nGlobalDifficultySettingsID >=
            static_cast<std::int32_t>(tables->m_arrDifficultySettings.size())) {
        return nullptr;
    }
    return &tables
                ->m_arrDifficultySettings[static_cast<std::size_t>(m_nGlobalDifficultySettingsID)];
}

// The neutral is 1.0, which leaves a product unchanged. The two speeds in this group share that
// neutral, so without settings they read 1.0 and not 0.
#define NOMZO_SETTINGS_LOOKUP(Name, Field)                            \
    float GameplayDataManager::Name() const {                         \
        const DifficultySettings* s = GetCurrentDifficultySettings(); \
        return s ? s->Field : 1.0f;                                   \
    }
NOMZO_SETTINGS_LOOKUP(GetGlobalSpeedMultiplier, m_fGlobalSpeedMultiplier)
NOMZO_SETTINGS_LOOKUP(GetGhostsOrientationChangeTimeMultiplier,
                      m_fGhostsOrientationChangeTimeMultiplier)
NOMZO_SETTINGS_LOOKUP(GetGhostsInactivityCounterLimitMultiplier,
                      m_fGhostsInactivityCounterLimitMultiplier)
NOMZO_SETTINGS_LOOKUP(GetGhostSpeedDead, m_fGhostSpeedDead)
NOMZO_SETTINGS_LOOKUP(GetGhostSpeedInNest, m_fGhostSpeedInNest)
#undef NOMZO_SETTINGS_LOOKUP

const GlobalDifficultyFromStageData* GameplayDataManager::GetGlobalDifficultyFromStageData() const {
    // Finds the row of the by-stage table that the current stage names by index. The bound is the
    // table's real size, whatever range the field's name suggests. Null also comes back when the
    // row exists but its asset is not loaded.
    const GlobalDifficultySettingsData* tables =
        globals_ ? globals_->m_pGlobalDifficultySettingsData.get() : nullptr;
    if (!tables || !m_pMazePerStageData) return nullptr;
    const std::int32_t index = m_pMazePerStageData->m_nDifficultyFromStage0To20;
    if (index < 0 ||
        index >= static_cast<std::int32_t>(tables->m_arrGlobalDifficultyFromStageData.size())) {
        return nullptr;
    }
    return tables->m_arrGlobalDifficultyFromStageData[static_cast<std::size_t>(index)].get();
}

// Generates getters that read the current stage's difficulty row. The row is looked up on every
// call, so the values change as soon as Step3 sets another stage.
#define NOMZO_BY_STAGE_LOOKUP(Name, Field)                                           \
    float GameplayDataManager::Name() const {                                        \
        const GlobalDifficultyFromStageData* d = GetGlobalDifficultyFromStageData(); \
        return d ? d->Field : 1.0f;                                                  \
    }
// These are the table's values as they stand. GetGlobalSpeedMultiplier is not applied here, so a
// caller that wants it has to multiply by it.
NOMZO_BY_STAGE_LOOKUP(GetNomzoSpeedNormal, m_fNomzoSpeedNormal)
NOMZO_BY_STAGE_LOOKUP(GetNomzoSpeedEnergized, m_fNomzoSpeedEnergized)
NOMZO_BY_STAGE_LOOKUP(GetGhostSpeedNormal, m_fGhostSpeedNormal)
NOMZO_BY_STAGE_LOOKUP(GetGhostSpeedFrightened, m_fGhostSpeedFrightened)
NOMZO_BY_STAGE_LOOKUP(GetGhostSpeedOnASpeedSlowTile, m_fGhostSpeedOnASpeedSlowTile)
NOMZO_BY_STAGE_LOOKUP(GetGhostSpeedOnASpeedUpTile, m_fGhostSpeedOnASpeedUpTile)
NOMZO_BY_STAGE_LOOKUP(GetNegativeMovementDelayNomzoSpeedNormalMultiplicator,
                      m_fNegativeMovementDelayNomzoSpeedNormalMultiplicator)
NOMZO_BY_STAGE_LOOKUP(GetNegativeMovementDelayNomzoSpeedEnergizedMultiplicator,
                      m_fNegativeMovementDelayNomzoSpeedEnergizedMultiplicator)
#undef NOMZO_BY_STAGE_LOOKUP

const std::vector<float>& GameplayDataManager::GetGhostsAttackSequenceList() const {
    // Without a difficulty row this list and the two after it are empty, so callers have to check
    // the size before taking a first element.
    const GlobalDifficultyFromStageData* d = GetGlobalDifficultyFromStageData();
    return d ? d->m_arrGhostsAttackSequence : Empty<float>();
}
const std::vector<GhostNestExitPelletsCounterData>&
GameplayDataManager::GetGhostNestExitPelletsCounterList() const {
    const GlobalDifficultyFromStageData* d = GetGlobalDifficultyFromStageData();
    return d ? d->m_arrGhostNestExitPelletsCounterList : Empty<GhostNestExitPelletsCounterData>();
}
const std::vector<GhostSpeedUpNotEatenPelletsCounterData>&
GameplayDataManager::GetGhostSpeedUpNotEatenPelletsCounterList() const {
    const GlobalDifficultyFromStageData* d = GetGlobalDifficultyFromStageData();
    return d ? d->m_arrGhostSpeedUpNotEatenPelletsCounterList
             : Empty<GhostSpeedUpNotEatenPelletsCounterData>();
}

float GameplayDataManager::GetPositiveMovementDelayEtalon() const {
    const GlobalDifficultyFromStageData* d = GetGlobalDifficultyFromStageData();
    return d ? d->m_fPositiveMovementDelayEtalon * 0.5f : 0.0f;
}

// Combines both tables, the stage's time and the multiplier of the speed difficulty: 4 s with a
// multiplier of 0.5 gives 2 s. If only the settings are missing, the multiplier is 1.0 and the
// stage's time stands.
float GameplayDataManager::GetNestExitNoEatTime() const {
    const GlobalDifficultyFromStageData* d = GetGlobalDifficultyFromStageData();
    return d ? d->m_fNestExitNoEatTime * GetGhostsInactivityCounterLimitMultiplier() : 0.0f;
}

namespace {

// The blue time of a speed difficulty in the entry's list; none without one.
std::optional<float> BlueTimeFor(const GlobalDifficultyFromStageData* d, ESpeedDifficultyID speed) {
    // An optional keeps a listed time of 0 apart from a difficulty that is not listed. Both
    // callers here turn the missing case into 0 themselves.
    if (!d) return std::nullopt;
    for (const SpeedDifficultySpecific& s : d->m_arrSpeedDifficultySpecificList) {
        if (s.m_eSpeedDifficultyID == speed) return s.m_fBlueTime;
    }
    return std::nullopt;
}

}  // namespace

// The first source that applies wins: the stage's overwrite, the entity's overwrite, then the
// tables. A stage overwrite of 3000 gives 3.0 s even if the entity says 5. For the stage, 0 means
// no overwrite, so the test is for more than 0.
float GameplayDataManager::GetCurrentMaze_BlueTime() const {
    if (m_pMazePerStageData && m_pMazePerStageData->m_nOverwriteBlueTime > 0) {
        return Seconds(m_pMazePerStageData->m_nOverwriteBlueTime);
    }
    // Already in seconds. Here 0 is a real overwrite that gives no blue time at all, and only a
    // negative value passes on to the tables.
    if (m_pGameMazeEntity && m_pGameMazeEntity->m_fOverwriteBlueTime >= 0.0f) {
        return m_pGameMazeEntity->m_fOverwriteBlueTime;
    }
    const DifficultySettings* settings = GetCurrentDifficultySettings();
    if (!settings) return 0.0f;
    // Uses the difficulty of the settings row in use, which after Step2's fallback is the table's
    // first row.
    return BlueTimeFor(GetGlobalDifficultyFromStageData(), settings->m_eSpeedDifficulty)
        .value_or(0.0f);
}

// Scales the blink time from the globals by how the current blue time compares with the stage's
// SPEED_ORIGINAL time, so that a shorter blue phase also blinks for less. With a blue time of 3,
// an original time of 6 and a blink time of 2, the result is 3 * 2 / 6 = 1 s.
float GameplayDataManager::GetGhostTimeBlinkInBlueTime() const {
    const float blue = GetCurrentMaze_BlueTime();
    const float base =
        BlueTimeFor(GetGlobalDifficultyFromStageData(), ESpeedDifficultyID::SPEED_ORIGINAL)
            .value_or(0.0f);
    // Stun time still left is added to the divisor and so shortens the blink: with 2 s of stun,
    // the example above gives 3 * 2 / 8 = 0.75 s.
    const float stun = ZeusHatStunTimeLeft();
    // The loader refuses a SPEED_ORIGINAL time of 0; this guards unchecked data.
    if (!(base + stun > 0.0f)) return 0.0f;
    return blue * Globals().m_fGhostTimeBlinkInBlueTime / (base + stun);
}

// Globals ------------------------------------------------------------------------------------

const GameplayGlobalsData& GameplayDataManager::Globals() const {
    // Always yields a record, so the getters below need no null check. The difficulty lookups
    // above test globals_ directly instead and use their own neutral values when it is null.
    return globals_ ? *globals_ : DefaultGlobals();
}

// The reference leads into the globals in use. PrepareData may replace them, so fetch the list
// again after it.
const std::vector<EGhostID>& GameplayDataManager::GetGhostsOrderOfNestExit() const {
    return Globals().m_arrGhostsOrderOfNestExit;
}

// Takes no Neutral argument, unlike the macros above, because Globals() falls back to the record's
// default values.
#define NOMZO_GLOBALS_LOOKUP(Type, Name, Field) \
    Type GameplayDataManager::Name() const {    \
        return Globals().Field;                 \
    }
// Values are passed on in the units the globals record stores; no millisecond conversion takes
// place here, in contrast to the stage times.
NOMZO_GLOBALS_LOOKUP(kiln::Color, GetGhostsScoreColor, m_pGhostsScoreColor)
NOMZO_GLOBALS_LOOKUP(kiln::Color, GetFruitsScoreColor, m_pFruitsScoreColor)
NOMZO_GLOBALS_LOOKUP(std::int32_t, GetMaxNbOfFruitsShowOnUI, m_nMaxNbOfFruitsShowOnUI)
NOMZO_GLOBALS_LOOKUP(float, GetFruitsScoreTimeToShow, m_fFruitsScoreTimeToShow)
NOMZO_GLOBALS_LOOKUP(float, GetMovingFruitsSpeedMultiplier, m_fMovingFruitsSpeedMultiplier)
NOMZO_GLOBALS_LOOKUP(float, GetGoldenfishSpeedMultiplier, m_fGoldenfishSpeedMultiplier)
NOMZO_GLOBALS_LOOKUP(float, GetMovingBadFruitsSpeedMultiplier, m_fMovingBadFruitsSpeedMultiplier)
NOMZO_GLOBALS_LOOKUP(float, GetMovingBadFruitsEffectTime, m_fMovingBadFruitsEffectTime)
NOMZO_GLOBALS_LOOKUP(float, GetMovingFireSpeedMultiplier, m_fMovingFireSpeedMultiplier)
NOMZO_GLOBALS_LOOKUP(std::int32_t, GetGhostBlueFromFireScore, m_nGhostBlueFromFireScore)
NOMZO_GLOBALS_LOOKUP(float, GetGhostBlueFromFireTime, m_fGhostBlueFromFireTime)
NOMZO_GLOBALS_LOOKUP(float, GetFreezeTimeAfterClearStageBeforeBlink,
                     m_fFreezeTimeAfterClearStageBeforeBlink)
NOMZO_GLOBALS_LOOKUP(std::int32_t, GetNbOfBlinksOnClearStage, m_nNbOfBlinksOnClearStage)
NOMZO_GLOBALS_LOOKUP(float, GetBlinkTimeOnClearStage, m_fBlinkTimeOnClearStage)
NOMZO_GLOBALS_LOOKUP(float, GetBlinkPauseTimeOnClearStage, m_fBlinkPauseTimeOnClearStage)
NOMZO_GLOBALS_LOOKUP(float, GetNomzoDyingFreezeTime, m_fNomzoDyingFreezeTime)
NOMZO_GLOBALS_LOOKUP(float, GetGhostDyingFreezeTime, m_fGhostDyingFreezeTime)
NOMZO_GLOBALS_LOOKUP(float, GetTunnelLength, m_fTunnelLength)
NOMZO_GLOBALS_LOOKUP(float, GetCorneringOffsetFromCenter, m_fCorneringOffsetFromCenter)
NOMZO_GLOBALS_LOOKUP(float, GetGhostsAnimFramesTime, m_fGhostsAnimFramesTime)
NOMZO_GLOBALS_LOOKUP(float, GetNomzoAnimFramesTime, m_fNomzoAnimFramesTime)
NOMZO_GLOBALS_LOOKUP(float, GetFireReadyTimeUntilOn, m_fFireReadyTimeUntilOn)
NOMZO_GLOBALS_LOOKUP(float, GetDragonBreathReadyTimeUntilOn, m_fDragonBreathReadyTimeUntilOn)
NOMZO_GLOBALS_LOOKUP(float, GetDropRewardTimeToShow, m_fDropRewardTimeToShow)
NOMZO_GLOBALS_LOOKUP(float, GetNomzoSpeedBumpSpeedMultiplier, m_fNomzoSpeedBumpSpeedMultiplier)
NOMZO_GLOBALS_LOOKUP(float, GetGhostSpeedBumpSpeedMultiplier, m_fGhostSpeedBumpSpeedMultiplier)
NOMZO_GLOBALS_LOOKUP(float, GetNomzoSpeedHighSpeedMultiplier, m_fNomzoSpeedHighSpeedMultiplier)
NOMZO_GLOBALS_LOOKUP(float, GetGhostSpeedHighSpeedMultiplier, m_fGhostSpeedHighSpeedMultiplier)
NOMZO_GLOBALS_LOOKUP(float, GetNomzoUsingPortalTotalTime, m_fNomzoUsingPortalTotalTime)
NOMZO_GLOBALS_LOOKUP(float, GetGhostUsingVortexTotalTime, m_fGhostUsingVortexTotalTime)
NOMZO_GLOBALS_LOOKUP(float, GetPointsPerSecondsForTimedLevel, m_fPointsPerSecondsForTimedLevel)
NOMZO_GLOBALS_LOOKUP(float, GetTutorialSwipeHintTime, m_fTutorialSwipeHintTime)
NOMZO_GLOBALS_LOOKUP(float, GetTutorialEatAllTime, m_fTutorialEatAllTime)
NOMZO_GLOBALS_LOOKUP(std::int32_t, GetNbOfPowerPelletsForHint, m_nNbOfPowerPelletsForHint)
NOMZO_GLOBALS_LOOKUP(float, GetTunnelHintDisplayTimer, m_fTunnelHintDisplayTimer)
#undef NOMZO_GLOBALS_LOOKUP

}  // namespace nomzo
