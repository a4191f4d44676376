/*
 * Creates, lists, steps, saves and removes the objects that stand in a round's maze. MyStart fills
 * the round either from the saved record or from the maze data, and both ways go through
 * AddInteractiveObject, which takes a copy from the pool and enters it in the main list and in the
 * narrower lists its properties call for. StepUpdate then drives tutorials, updates and collisions
 * over those lists. Removal has two stages: an object is first marked, and DestroyMarkedObjects
 * later unlists it and gives it back to the pool, so code walking a list can mark objects freely.
 * Pellet events from the round spawn fruits and cans and charge the selected hat.
 */
#include "game/maze_objects/interactive_manager.h"

#include <algorithm>
#include <map>
#include <utility>

#include "game/actors/ghosts/ghost.h"
#include "game/actors/ghosts/ghosts_manager.h"
#include "game/actors/nomzo/nomzo.h"
#include "game/core/audio/specific_audio_manager.h"
#include "game/core/data/editor_data.h"
#include "game/core/data/global_data_manager.h"
#include "game/core/objects/object_pool_manager.h"
#include "game/maze_objects/dragon.h"
#include "game/maze_objects/drops_scores_timers.h"
#include "game/maze_objects/fire.h"
#include "game/maze_objects/hat_trigger.h"
#include "game/maze_objects/interactive_object.h"
#include "game/maze_objects/maze_tile_predicates.h"
#include "game/maze_objects/portal.h"
#include "game/maze_objects/tile_markers.h"
#include "game/maze_objects/vk_lightning.h"
#include "game/online/statistics.h"
#include "game/progression/game_stats_manager.h"
#include "game/progression/hats_globals_data.h"
#include "game/round_model/data/gameplay_data_manager.h"
#include "game/round_model/maze/dragon_fronts.h"
#include "game/round_model/maze/stage_maze.h"
#include "game/round_model/maze/stage_maze_data.h"
#include "game/round_model/model/round_access.h"
#include "game/round_model/model/round_rules.h"
#include "game/round_model/model/round_static_rms_data.h"
#include "game/round_model/model/themed_hooks.h"
#include "kiln/core/game_object.h"
#include "kiln/core/service_slot.h"
#include "kiln/services/log.h"
#include "kiln/services/random.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(InteractiveManager, kiln::Component) {
    KILN_FIELD(m_pInteractiveObjectsAssocList);
}

namespace {

using enum EInteractiveObjectType;

SpecificAudioManager* Audio() {
    return SpecificAudioManager::InstanceOrNull();
}

// Walks a list from last to first without ever reading past its end, even
// when the visit shrinks it.
template <typename List, typename Visit>
void ForEachBackward(List& list, Visit visit) {
    // Index i is one past the element to visit. If the list had 5 entries and the visit of the
    // last one leaves 2, i drops to 4, is cut to 2, and the walk goes on with element 1. Entries
    // appended during the walk are not visited.
    for (std::size_t i = list.size(); i > 0; --i) {
        if (i > list.size()) i = list.size();
        // The visit may have emptied the list; i - 1 would then wrap round to a huge index.
        if (i == 0) break;
        visit(*list[i - 1]);
    }
}

void EraseFrom(std::vector<InteractiveObject*>& list, const InteractiveObject* object) {
    // Keeps the order of the remaining entries, which the backward walks and the step order depend
    // on. An object that is not in the list is no error.
    list.erase(std::remove(list.begin(), list.end(), object), list.end());
}

}  // namespace

void InteractiveManager::InteractiveObjectAssoc::UpdateName() {
    n = std::string(InteractiveObjectTypeName(type));
    // The mark shows a row that cannot produce an object: FindTemplate returns null for an empty
    // prefab.
    if (prefab.empty()) n += "\t - NULL!!!";
}

InteractiveManager::InteractiveManager() = default;
InteractiveManager::~InteractiveManager() = default;

InteractiveManager* InteractiveManager::Instance() {
    // The running round's manager wins over the slot, which is only the fallback when the round
    // offers none.
    if (InteractiveManager* live = round_access::Objects()) return live;
    return s_instance.Get();
}

void InteractiveManager::ResetInstance() {
    s_instance.Reset();
    m_bFreeze = false;
    // Listeners of the charge event are dropped too, so that none of them is called by a round
    // that starts afterwards.
    OnHatRefreshCharge.DisconnectAll();
}

void InteractiveManager::OnCreated() {
    kiln::ClaimInstance(s_instance, this, kiln::Duplicate::Replace);
}

void InteractiveManager::OnDestroyed() {
    // Only the current holder empties the slot. With Replace, a newer manager may have claimed it
    // already, and the older one's end must not take it away.
    if (s_instance.Get() == this) s_instance.Reset();
}

// ---- content ---------------------------------------------------------------------

std::shared_ptr<const kiln::Template> InteractiveManager::FindTemplate(
    EInteractiveObjectType kind) const {
    // The component's own table has priority; the registry's table is read only when none is set
    // here. Either way a missing table, or one holding another row type, ends in null and no
    // object of the kind can be made.
    EditorData* table = m_pInteractiveObjectsAssocList.get();
    if (!table) {
        if (GlobalDataManager* registry = GlobalDataManager::Instance()) {
            table = registry->interactiveObjectsAssocList.get();
        }
    }
    if (!table) return nullptr;
    const auto* rows = table->As<std::vector<InteractiveObjectAssoc>>();
    if (!rows) return nullptr;
    for (const InteractiveObjectAssoc& row : *rows) {
        if (row.type != kind) continue;
        // The first row of the kind decides. An empty prefab ends the search even if a later row
        // repeats the kind with a path.
        if (row.prefab.empty()) return nullptr;
        return kiln::AssetDatabase::Main().Find<kiln::Template>(row.prefab);
    }
    return nullptr;
}

StageMazeTile* InteractiveManager::TileAt(int tileId) {
    return round_access::Tile(tileId);
}

// Returns the first problem found. The grid size and the tile array are compared first, since the
// later checks work with tile indices of that grid. CreateInteractiveObjects logs a failure and
// still builds the round.
kiln::Expected<void> InteractiveManager::ValidateMazeData(const StageMazeData& maze) {
    const std::string where = "maze '" + maze.m_szName + "'";
    const int count = maze.TilesCount();
    if (count <= 0) return kiln::Unexpected{where, "the maze has no tiles"};
    if (static_cast<int>(maze.m_arrTilesData.size()) != count) {
        return kiln::Unexpected{where, "m_arrTilesData holds " +
                                           std::to_string(maze.m_arrTilesData.size()) +
                                           " tiles, the grid " + std::to_string(count)};
    }
    const int door = maze.GetTileIdx(maze.m_pNestDoorLeft.m_nRowPosition,
                                     maze.m_pNestDoorLeft.m_nColumnPosition);
    if (door < 0) return kiln::Unexpected{where, "m_pNestDoorLeft lies outside the grid"};
    // Shared by moving fires and portals. It checks only that each tile lies in the grid; whether
    // starts and ends belong together is decided where the objects are made.
    const auto checkPath = [&](const std::vector<PositionStartData>& starts,
                               const std::vector<PositionEndData>& ends,
                               const std::string& what) -> kiln::Expected<void> {
        for (std::size_t i = 0; i < starts.size(); ++i) {
            if (!maze.IsValidTileIdx(starts[i].m_nTileIDX)) {
                return kiln::Unexpected{
                    where, what + " start " + std::to_string(i) + ": tile outside the grid"};
            }
        }
        for (std::size_t i = 0; i < ends.size(); ++i) {
            if (!maze.IsValidTileIdx(ends[i].m_nTileIDX)) {
                return kiln::Unexpected{
                    where, what + " end " + std::to_string(i) + ": tile outside the grid"};
            }
        }
        return {};
    };
    if (auto ok = checkPath(maze.m_arrMovingFirePositionStartDataList,
                            maze.m_arrMovingFirePositionEndDataList, "moving fire");
        !ok) {
        return ok;
    }
    if (auto ok = checkPath(maze.m_arrPortalPositionStartDataList,
                            maze.m_arrPortalPositionEndDataList, "portal");
        !ok) {
        return ok;
    }
    // A dragon writes walls on its two tiles ahead; off the grid there are none.
    if (const std::string dragon = FindDragonWithoutFront(maze); !dragon.empty()) {
        return kiln::Unexpected{where, dragon};
    }
    if (auto ok = CheckLunettaClockTiles(maze); !ok)
        return kiln::Unexpected{where, ok.error().what};
    return {};
}

kiln::Expected<void> InteractiveManager::CheckLunettaClockTiles(const StageMazeData& maze) {
    // Lunetta's clock stands between the two tiles four rows below the first
    // nest-door tile off the border ring (her clock's own search), so both
    // must lie inside the grid. A maze without a door puts it at the origin.
    const int count =
        std::min<int>(maze.TilesCount(), static_cast<int>(maze.m_arrTilesData.size()));
    const auto lists = [&](int tile, EInteractiveObjectType kind) {
        const auto& kinds =
            maze.m_arrTilesData[static_cast<std::size_t>(tile)].m_arrInteractiveObjects;
        return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
    };
    bool lunetta = false;
    for (int tile = 0; tile < count && !lunetta; ++tile) lunetta = lists(tile, QUILLO_LUNETTA);
    // Without Lunetta on any tile there is no clock to place, so such a maze passes with its door
    // anywhere.
    if (!lunetta) return {};
    const int placedDoor = maze.GetTileIdx(maze.m_pNestDoorLeft.m_nRowPosition,
                                           maze.m_pNestDoorLeft.m_nColumnPosition);
    for (int tile = 0; tile < count; ++tile) {
        // A tile counts as a door either through the maze's door placement or because its contents
        // list NEST_DOOR.
        if (tile != placedDoor && !lists(tile, NEST_DOOR)) continue;
        int row = 0;
        int column = 0;
        maze.GetTileRowColumn(tile, row, column);
        if (row == 0 || column == 0 || row == maze.m_nHeight - 1 || column == maze.m_nWidth - 1)
            continue;
        // A negative index means outside the grid. In a maze 15 rows high, rows 0 to 14, a door in
        // row 10 reaches row 14 and passes, while one in row 11 would need row 15 and fails.
        if (maze.GetTileIdx_AddRowColumn(tile, 4, 0) < 0 ||
            maze.GetTileIdx_AddRowColumn(tile, 4, 1) < 0) {
            const std::string door = std::to_string(row) + ", " + std::to_string(column);
            return kiln::Unexpected{"maze '" + maze.m_szName + "'",
                                    "Lunetta's clock needs the tiles four rows below the nest "
                                    "door (row, column " +
                                        door + ") and beside them inside the grid"};
        }
        // The first door tile off the border settles the answer; later ones are not looked at.
        return {};
    }
    return {};
}

// ---- round start -------------------------------------------------------------------

void InteractiveManager::ClearPerKindLists() {
    m_vortexTilesList.clear();
    m_quilloWallsList.clear();
    m_quilloGlimraVortexesList.clear();
    m_quilloHubboTriggersList.clear();
    m_quilloSucraTriggersList.clear();
    m_quilloTaluTriggersList.clear();
    m_quilloLirelFrogsList.clear();
    m_quilloBerritBooksList.clear();
}

void InteractiveManager::MyStart() {
    kiln::ClaimInstance(s_instance, this, kiln::Duplicate::Replace);
    m_pNestDoor = nullptr;
    // Ids start again at 0 for a new round. A restore sets the counter once more at the end of
    // LoadFromSave.
    SetObjectsCounter(0);
    ClearPerKindLists();

    if (round_access::LoadRoundDataFromRMS()) {
        // The saved record carries the fruit trigger lists as they were left, so ReadFruitsData is
        // not called here; it would bring back entries already used.
        if (const InteractiveManagerRMSData* saved = round_access::SavedObjects()) {
            LoadFromSave(*saved);
        }
    } else {
        CreateInteractiveObjects();
        ReadFruitsData();
    }

    // Effects are refreshed last, when the round's objects exist on both paths.
    if (GhostsManager* ghosts = round_access::Ghosts()) ghosts->UpdateEffects();
    if (Nomzo* nomzo = round_access::GetNomzo()) nomzo->UpdateEffects();
}

void InteractiveManager::MakeTutorialHighlights(int tile) {
    const StageMazeData* maze = round_access::MazeData();
    if (!maze || !tile_predicates::IsWalkable(tile) || !tile_predicates::IsOnBorderRing(tile))
        return;
    int row = -1;
    int column = -1;
    maze->GetTileRowColumn(tile, row, column);
    // Rows are tested before columns, so a corner tile gets the up or down highlight and just one
    // object is made per tile. After the border test at the top, the last branch is left with the
    // right edge.
    if (row == 0) {
        AddInteractiveObject(TUNNELS_HIGHLIGHT_UP, tile);
    } else if (row == maze->m_nHeight - 1) {
        AddInteractiveObject(TUNNELS_HIGHLIGHT_DOWN, tile);
    } else if (column == 0) {
        AddInteractiveObject(TUNNELS_HIGHLIGHT_LEFT, tile);
    } else {
        AddInteractiveObject(TUNNELS_HIGHLIGHT_RIGHT, tile);
    }
}

void InteractiveManager::CreateInteractiveObjects() {
    const StageMazeData* maze = round_access::MazeData();
    if (!maze) {
        kiln::Log::Error("InteractiveManager.CreateInteractiveObjects: the round has no maze data");
        return;
    }
    if (auto valid = ValidateMazeData(*maze); !valid) {
        // Every placement below is checked again, so a bad entry is skipped.
        kiln::Log::Error("{}", valid.error().Describe());
    }
    const bool tutorial = round_access::IsTutorialStage();
    // The loop indexes the tile array directly, so it must stop at the shorter of grid and array.
    const int count =
        std::min<int>(maze->TilesCount(), static_cast<int>(maze->m_arrTilesData.size()));
    for (int tile = 0; tile < count; ++tile) {
        const TileData& data = maze->m_arrTilesData[static_cast<std::size_t>(tile)];
        for (const EInteractiveObjectType kind : data.m_arrInteractiveObjects) {
            if (kind == UNLOCK_HAT_TRIGGER) {
                UnlockHatTrigger::AddUnlockHatTrigger(tile);  // the level's hat, if still locked
                // The marker is replaced by the level's own hat kind or by nothing; falling
                // through would try to make an object of the marker itself.
                continue;
            }
            if (kind == BONUS_FRUIT_PELLET)
                Statistics::pStatisticsUtilsRMSData.bonusFruitsShowed += 1;
            InteractiveObject* made = AddInteractiveObject(kind, tile);
            if (made && kind == QUILLO_NOMZO) pMirrorNomzo = made;
        }
        // Comes after the tile's own contents, so these are listed before the highlight.
        if (tutorial) MakeTutorialHighlights(tile);
    }

    const int doorTile = maze->GetTileIdx(maze->m_pNestDoorLeft.m_nRowPosition,
                                          maze->m_pNestDoorLeft.m_nColumnPosition);
    // A maze may list the door among its tiles' contents too; the door on
    // the placement's tile is the round's door then.
    InteractiveObject* door = AddInteractiveObject(NEST_DOOR, doorTile);
    if (!door) door = FindOnTile(doorTile, NEST_DOOR);
    m_pNestDoor = dynamic_cast<NestDoor*>(door);

    const auto& fireStarts = maze->m_arrMovingFirePositionStartDataList;
    const auto& fireEnds = maze->m_arrMovingFirePositionEndDataList;
    for (const PositionStartData& start : fireStarts) {
        if (start.m_nTileIDX < 0 || start.m_nConnectedToEndID < 0) continue;
        // m_nConnectedToEndID is an index into the list of ends: id 1 takes the second end, and
        // with only one end in the list that start is skipped. Several starts may share an end.
        if (start.m_nConnectedToEndID >= static_cast<int>(fireEnds.size())) continue;
        const int end = fireEnds[static_cast<std::size_t>(start.m_nConnectedToEndID)].m_nTileIDX;
        if (end < 0) continue;
        // The fire is made without a tile, since its two ends come from SetMovingFire. The cast
        // also covers a null result, when no fire could be made.
        if (auto* fire = dynamic_cast<Fire*>(AddInteractiveObject(FIRE__MOVING_BLUE_GHOSTS, -1))) {
            fire->SetMovingFire(start.m_nTileIDX, end);
        }
    }

    // Pairs are made only when every start has its end.
    const auto& portalStarts = maze->m_arrPortalPositionStartDataList;
    const auto& portalEnds = maze->m_arrPortalPositionEndDataList;
    if (portalStarts.size() == portalEnds.size()) {
        // Unlike the fires, portals are paired by position in the lists: start 0 with end 0, start
        // 1 with end 1. The index is passed on as the number of the pair.
        for (std::size_t i = 0; i < portalStarts.size(); ++i) {
            Portal::AddPortals(static_cast<int>(i), portalStarts[i].m_nTileIDX,
                               portalEnds[i].m_nTileIDX);
        }
    }

    // The trigger lists were filled as a side effect of the tile loop above, so the characters
    // that depend on them can only be added after it.
    if (!m_quilloSucraTriggersList.empty()) {
        if (InteractiveObject* sucra = AddInteractiveObject(QUILLO_SUCRA, -1)) sucra->Reset();
    }
    if (!m_quilloTaluTriggersList.empty()) {
        if (InteractiveObject* talu = AddInteractiveObject(QUILLO_TALU, -1)) talu->Reset();
    }
    if (ThemedHooks* themed = ThemedHooks::Current()) {
        if (!m_quilloHubboTriggersList.empty()) pHubbo = themed->AddTileWatcher();
    } else {
        kiln::Log::Info("no themed hooks are installed: themed characters stay out of this round");
    }
    if (tutorial) AddInteractiveObject(TXT_TUTORIAL_EAT_ALL, -1);
    // Must follow the last addition, because AddInteractiveObjectToList appends to the tutorial
    // list without sorting.
    SortTutorialsList();
}

void InteractiveManager::ReadFruitsData() {
    auto& r = m_pInteractiveManagerRMSData;
    // All four lists are emptied before anything is read, so that a kind the current maze does not
    // use keeps no thresholds from an earlier round. OnPelletEaten then uses the lists up from the
    // front.
    r.m_numPelletsTriggerFruitList.clear();
    r.m_numPelletsTriggerMovingFruitList.clear();
    r.m_numPelletsTriggerGoldenfishList.clear();
    r.m_numPelletsTriggerMovingBadFruitList.clear();
    const GameplayDataManager* data = round_access::Data();
    if (!data) return;
    r.m_numPelletsTriggerFruitList = data->GetFruitShowAfterXEatenPelletsList();
    if (data->ThereAreMovingFruitsInCurrentMazePerStageData()) {
        r.m_numPelletsTriggerMovingFruitList = data->GetMovingFruitShowAfterXEatenPelletsList();
    }
    if (data->ThereAreGoldenfishInCurrentMazePerStageData()) {
        r.m_numPelletsTriggerGoldenfishList = data->GetGoldenfishShowAfterXEatenPelletsList();
    }
    if (data->ThereAreMovingBadFruitsInCurrentMazePerStageData()) {
        r.m_numPelletsTriggerMovingBadFruitList =
            data->GetMovingBadFruitsShowAfterXEatenPelletsList();
    }
}

void InteractiveManager::SortTutorialsList() {
    // Moves hiding places behind the other tutorials and keeps the order within both groups:
    // hiding place, fire, door becomes fire, door, hiding place. StepUpdate offers the tutorials
    // in this order.
    std::stable_partition(m_interactiveObjectsWithTutorialList.begin(),
                          m_interactiveObjectsWithTutorialList.end(),
                          [](const InteractiveObject* o) { return o->type() != HIDING_PLACE; });
}

// ---- creation ----------------------------------------------------------------------------

InteractiveObject* InteractiveManager::AddInteractiveObject(EInteractiveObjectType intObjType,
                                                            int cellIdx) {
    StageMazeTile* tile = nullptr;
    if (cellIdx != -1) {
        tile = TileAt(cellIdx);
        if (!tile) {
            kiln::Log::Warning("InteractiveManager: no tile {} for a {}", cellIdx,
                               InteractiveObjectTypeName(intObjType));
            return nullptr;
        }
        if (tile->HasContentOfType(intObjType)) return nullptr;
    }
    const std::shared_ptr<const kiln::Template> prefab = FindTemplate(intObjType);
    if (!prefab) return nullptr;
    ObjectPoolManager* pool = round_access::Pool();
    if (!pool) {
        kiln::Log::Error("InteractiveManager: the round has no object pool");
        return nullptr;
    }
    kiln::GameObject* copy = pool->Instantiate(prefab);
    InteractiveObject* object = copy ? copy->GetComponent<InteractiveObject>() : nullptr;
    if (!object) {
        kiln::Log::Error("InteractiveManager: the template '{}' of {} holds no maze object",
                         prefab->name(), InteractiveObjectTypeName(intObjType));
        // The copy was already taken from the pool, so it has to go back before giving up.
        if (copy) pool->Destroy(copy);
        return nullptr;
    }
    // The order matters: Init sets the object up for its kind, the tile is assigned next, and
    // listing comes last because it reads the type, the flags and, for a vortex, the tile.
    object->Init(intObjType);
    if (cellIdx != -1) object->SetAsContentToMapCell(cellIdx);
    AddInteractiveObjectToList(*object);
    return object;
}

void InteractiveManager::AddInteractiveObjectToList(InteractiveObject& object) {
    m_interactiveObjectsList.push_back(&object);
    object.m_pListedBy = this;
    // Places only grow and are not handed out twice by this counter. A place therefore gives the
    // order of listing and also tells a fresh listing of an object from an earlier one.
    object.m_nListPlace = m_nNextListPlace++;
    // An object marked before it was listed needs its entry now, since the removal pass looks only
    // at the list of marked objects.
    if (object.markedToDestroy()) AddToDestroyList(object);
    // The flag is read at this moment, which is why a kind that wants updates sets it in Init, as
    // the hat pickup does.
    if (object.needUpdate()) m_interactiveObjectsWithUpdateList.push_back(&object);
    const auto dynamic = [](const std::optional<CollideSettings>& s) {
        return s.has_value() && s->IsDynamic();
    };
    // One dynamic side is enough to enter the list. CheckDynamicCollisions tests each side again
    // before using it.
    if (dynamic(object.collideWithNomzo()) || dynamic(object.collideWithGhosts())) {
        m_interactiveObjectsWithDynamicCollList.push_back(&object);
    }
    if (object.HasTutorialToShow()) m_interactiveObjectsWithTutorialList.push_back(&object);
    switch (object.type()) {
        case VORTEX:
            // Vortexes are kept as tile ids, not as objects, because GetVortexTargetTileID needs
            // nothing but the tiles.
            m_vortexTilesList.push_back(object.parentMapCellId());
            break;
        case QUILLO_WALL_FIXED:
        case QUILLO_WALL_DESTROYED:
            m_quilloWallsList.push_back(&object);
            break;
        case QUILLO_GLIMRA_VORTEX:
            m_quilloGlimraVortexesList.push_back(&object);
            break;
        case QUILLO_HUBBO_TRIGGER:
            m_quilloHubboTriggersList.push_back(&object);
            break;
        case QUILLO_SUCRA_TRIGGER:
            m_quilloSucraTriggersList.push_back(&object);
            break;
        case QUILLO_TALU_TRIGGER:
            m_quilloTaluTriggersList.push_back(&object);
            break;
        case QUILLO_LIREL_FROG:
            m_quilloLirelFrogsList.push_back(&object);
            break;
        case QUILLO_BERRIT_BOOK:
            m_quilloBerritBooksList.push_back(&object);
            break;
        default:
            break;
    }
}

int InteractiveManager::GetObjectsCounterAndIncrement() {
    // Hands out the old value and then counts up, so the first id after a reset is 0. The counter
    // lives in the saved record, which lets ids go on after a restore.
    return m_pInteractiveManagerRMSData.m_nObjectsCounter++;
}

// ---- removal -------------------------------------------------------------------------------

void InteractiveManager::AddToDestroyList(InteractiveObject& object) {
    // The place is stored beside the pointer so that the removal pass can tell whether the entry
    // still refers to the present listing.
    m_markedToDestroyList.push_back({object.m_nListPlace, &object});
}

void InteractiveManager::DestroyMarkedObjects() {
    // The order is that of a walk down the list from its end: each time the
    // marked object with the highest place below the last one taken. One
    // marked during the pass above that place waits for the next pass, as
    // does one made during it.
    std::uint64_t below = UINT64_MAX;
    while (!m_markedToDestroyList.empty()) {
        std::size_t pick = m_markedToDestroyList.size();
        for (std::size_t i = 0; i < m_markedToDestroyList.size(); ++i) {
            const std::uint64_t place = m_markedToDestroyList[i].place;
            // Entries at places 3, 8 and 5 are taken as 8, 5, 3. If removing 5 marks the object at
            // place 4, it still goes in this pass; one marked at place 9 stays for the next.
            if (place < below && (pick == m_markedToDestroyList.size() ||
                                  place > m_markedToDestroyList[pick].place)) {
                pick = i;
            }
        }
        // Whatever is left lies at or above the last place taken, so the pass ends with those
        // entries kept.
        if (pick == m_markedToDestroyList.size()) break;
        // Copied and erased before any callback runs: OnDestroyedMe may mark further objects, and
        // growing the vector would invalidate a reference into it.
        const MarkedObject marked = m_markedToDestroyList[pick];
        m_markedToDestroyList.erase(m_markedToDestroyList.begin() +
                                    static_cast<std::ptrdiff_t>(pick));
        below = marked.place;
        InteractiveObject& object = *marked.object;
        // Unmarked again since, or listed anew (a second entry): skipped here.
        if (!object.markedToDestroy() || object.m_pListedBy.Get() != this ||
            object.m_nListPlace != marked.place) {
            continue;
        }
        // The object is told while it is still listed, then unlisted, and given to the pool last.
        // After that call the reference must not be used, and the lists handled by the removal no
        // longer point to it.
        object.OnDestroyedMe();
        RemoveInteractiveObjectFromList(object);
        if (ObjectPoolManager* pool = round_access::Pool()) pool->Destroy(&object.gameObject());
    }
}

void InteractiveManager::DestroyInteractiveObject(InteractiveObject& object, bool /*bNomzoDied*/) {
    // Marked and hidden now, taken out by the next removal pass: the caller
    // may be inside a walk over these lists or a tile's contents.
    object.SetMarkedToDestroy(true);
    object.ShowMe(false);
}

void InteractiveManager::RemoveInteractiveObjectFromList(InteractiveObject& object) {
    EraseFrom(m_interactiveObjectsList, &object);
    if (object.m_pListedBy.Get() == this) object.m_pListedBy.Reset();
    // Drops further entries for the same object as well, so a later turn of the removal loop does
    // not meet a pointer to something the pool has taken back.
    std::erase_if(m_markedToDestroyList,
                  [&object](const MarkedObject& m) { return m.object == &object; });
    EraseFrom(m_interactiveObjectsWithUpdateList, &object);
    EraseFrom(m_interactiveObjectsWithDynamicCollList, &object);
    // The direct pointers are cleared with the object they name, since their users test them only
    // for null.
    if (pHubbo == &object) pHubbo = nullptr;
    if (pMirrorNomzo == &object) pMirrorNomzo = nullptr;
    if (m_pNestDoor == &object) m_pNestDoor = nullptr;
    if (m_pInteractiveTimer == &object) m_pInteractiveTimer = nullptr;
}

// ---- the fixed step ---------------------------------------------------------------------------

void InteractiveManager::StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) {
    // Clears what was marked since the last step, so those objects take no part in this one. The
    // second call at the end removes what this step marked.
    DestroyMarkedObjects();
    for (std::size_t i = 0; i < m_interactiveObjectsWithTutorialList.size(); ++i) {
        InteractiveObject* object = m_interactiveObjectsWithTutorialList[i];
        if (!object->markedToDestroy()) object->TryToShowTutorial();
    }
    // The size is read anew for every index: an object made during the pass
    // is stepped in it.
    for (std::size_t i = 0; i < m_interactiveObjectsWithUpdateList.size(); ++i) {
        InteractiveObject* object = m_interactiveObjectsWithUpdateList[i];
        // Marked objects stay in the list until the removal pass, so they have to be skipped here;
        // disabled ones keep their place and are merely not stepped.
        if (!object->markedToDestroy() && object->enableMe()) {
            object->StepUpdate(fStepDeltaTime, fRealStepDeltaTime);
        }
    }
    // Runs after the updates, so that collisions are judged on the positions reached in this step.
    CheckDynamicCollisions();
    DestroyMarkedObjects();
}

// Tests the listed objects against Nomzo first and the ghosts second, newest object first. Either
// side may be absent from the round; the other is still tested.
void InteractiveManager::CheckDynamicCollisions() {
    Nomzo* nomzo = round_access::GetNomzo();
    GhostsManager* ghosts = round_access::Ghosts();
    ForEachBackward(m_interactiveObjectsWithDynamicCollList, [&](InteractiveObject& object) {
        const auto& withNomzo = object.collideWithNomzo();
        if (!object.markedToDestroy() && withNomzo && withNomzo->IsDynamic() && nomzo &&
            nomzo->CanEat(object.type())) {
            // A hit with Nomzo ends the object's turn, so a ghost cannot take the same object in
            // the same step.
            if (object.CheckDynamicCollisionsWithNomzo()) return;
        }
        const auto& withGhosts = object.collideWithGhosts();
        if (object.markedToDestroy() || !withGhosts || !withGhosts->IsDynamic() || !ghosts) return;
        const auto& list = ghosts->ghosts();
        for (std::size_t i = 0; i < list.size(); ++i) {
            // Checked for each ghost, because a collision may mark the object without reporting a
            // hit that ends the loop.
            if (object.markedToDestroy()) break;
            Ghost* ghost = list[i].Get();
            if (!ghost) continue;
            if (ghost->crtState() == Ghost::EState::DEAD) continue;
            // Only living ghosts moving in the maze can touch an object.
            if (ghost->crtMovingStateType() != Ghost::EMovingStateTypes::IN_MAZE) continue;
            if (object.CheckDynamicCollisionsWithGhost(*ghost)) break;
        }
    });
}

// ---- save and restore ---------------------------------------------------------------------------

InteractiveManagerRMSData& InteractiveManager::PrepareForSave() {
    auto& saved = m_pInteractiveManagerRMSData.m_arrInteractiveObjectRMSData;
    saved.clear();
    for (InteractiveObject* object : m_interactiveObjectsList) {
        // Marked objects are as good as gone and must not come back on a restore. The dragon's
        // breath is left out because the dragon makes it again; saving it too would double it.
        if (object->markedToDestroy() || object->type() == FIRE_DRAGON_BREATH_ON_OFF) continue;
        saved.push_back(object->PrepareForSave());
    }
    // The reference is to the manager's own record, already holding the id counter and the
    // remaining fruit thresholds. The next call rewrites the object list in it.
    return m_pInteractiveManagerRMSData;
}

// Restores the direct pointers that AddInteractiveObject does not set. It is called after the
// object's own data is loaded, as the door case depends on its tile.
void InteractiveManager::RelinkAfterRestore(InteractiveObject& object) {
    switch (object.type()) {
        case NEST_DOOR: {
            // Of a door drawn over two tiles, the piece on the placement's tile.
            const StageMazeData* maze = round_access::MazeData();
            const int placement = maze ? maze->GetTileIdx(maze->m_pNestDoorLeft.m_nRowPosition,
                                                          maze->m_pNestDoorLeft.m_nColumnPosition)
                                       : -1;
            // The first door is taken for the time being and gives way to the one on the
            // placement's tile. With pieces on tiles 40 and 41 and the placement at 41, the
            // pointer moves from 40 to 41; with the placement at 40 it stays.
            if (!m_pNestDoor || object.parentMapCellId() == placement) {
                m_pNestDoor = dynamic_cast<NestDoor*>(&object);
            }
            break;
        }
        case TIMER:
        case BONUS_TIME:
            m_pInteractiveTimer = dynamic_cast<InteractiveTimer*>(&object);
            break;
        case QUILLO_HUBBO:
            pHubbo = &object;
            break;
        case QUILLO_NOMZO:
            pMirrorNomzo = &object;
            break;
        default:
            break;
    }
}

void InteractiveManager::LoadFromSave(const InteractiveManagerRMSData& record) {
    const int savedCounter = record.m_nObjectsCounter;
    m_pInteractiveManagerRMSData = record;
    // A separate copy of the list keeps the loop independent of the manager's record, whatever the
    // restored objects do to that record.
    const std::vector<InteractiveObjectRMSData> objects = record.m_arrInteractiveObjectRMSData;
    for (const InteractiveObjectRMSData& saved : objects) {
        InteractiveObject* object = AddInteractiveObject(saved.m_type, saved.m_parentMapCellId);
        if (!object) {
            kiln::Log::Warning("InteractiveManager: the saved {} (id {}) cannot be made again",
                               InteractiveObjectTypeName(saved.m_type), saved.m_nUniqueID);
            // One object that cannot be made does not stop the restore; the others still follow.
            continue;
        }
        object->LoadFromSave(saved);
        RelinkAfterRestore(*object);
    }
    // Objects that others made again during the restore (a dragon's breath)
    // drew ids of their own; the next id must follow every live one.
    int next = savedCounter;
    for (const InteractiveObject* object : m_interactiveObjectsList) {
        // With a saved counter of 12 and a live object of id 14 the next id is 15; if every live
        // id is below 12, it stays 12.
        next = std::max(next, object->uniqueID() + 1);
    }
    SetObjectsCounter(next);
}

// ---- pellet and round events -------------------------------------------------------------------

void InteractiveManager::OnPelletEaten(int nTileId) {
    RoundRules* level = round_access::Rules();
    const int eaten = level ? level->crtNumOfPelletsEaten() : 0;

    struct Trigger {
        std::vector<std::int32_t>* list;
        EInteractiveObjectType kind;
    };
    auto& r = m_pInteractiveManagerRMSData;
    const Trigger triggers[] = {{&r.m_numPelletsTriggerFruitList, FRUIT},
                                {&r.m_numPelletsTriggerMovingFruitList, MOVING_FRUIT},
                                {&r.m_numPelletsTriggerGoldenfishList, GOLDENFISH},
                                {&r.m_numPelletsTriggerMovingBadFruitList, MOVING_BAD_FRUIT}};
    for (const Trigger& trigger : triggers) {
        // Only the front threshold is compared, so each kind spawns at most once per call. With
        // thresholds 30 and 30, the first fruit comes at 30 pellets and the second on the next
        // call. A count that jumped past a threshold still triggers it.
        if (trigger.list->empty() || eaten < trigger.list->front()) continue;
        AddInteractiveObject(trigger.kind, -1);
        if (trigger.kind == FRUIT) {
            Statistics::pStatisticsUtilsRMSData.fruitsShowed += 1;
        } else {
            if (SpecificAudioManager* audio = Audio()) {
                audio->OnFruitSpawned(static_cast<int>(trigger.kind));
            }
        }
        // The threshold is used up whether or not an object could be made, so a failed spawn is
        // not tried again.
        trigger.list->erase(trigger.list->begin());
    }

    if (VK_Lightning::CanAddVoltrikCan() && level) {
        const bool present =
            std::any_of(m_interactiveObjectsList.begin(), m_interactiveObjectsList.end(),
                        [](const InteractiveObject* o) {
                            return o->type() == VOLTRIK_CAN && !o->markedToDestroy();
                        });
        if (present) {
            // Pellets eaten while a can is waiting do not count toward the next one.
            level->IncrementNumOfPelletsIgnored(VOLTRIK_CAN, 1);
        } else {
            // A spacing of 0 or less is editor data meaning "no cans".
            const int spacing = VK_Lightning::GetVoltrikCanSpawnPelletsCount();
            const int counted = eaten - level->GetNumOfPelletsIgnored(VOLTRIK_CAN);
            // With a spacing of 20, 50 pellets eaten and 10 of them ignored, 40 are counted and a
            // can is added. Testing the spacing first also prevents a division by zero.
            if (spacing > 0 && counted % spacing == 0) {
                if (AddInteractiveObject(VOLTRIK_CAN, -1)) {
                    if (SpecificAudioManager* audio = Audio()) {
                        audio->OnFruitSpawned(static_cast<int>(VOLTRIK_CAN));
                    }
                }
            }
        }
    }
    ChargeSelectedHat(nTileId);
    // The themed characters' pellet hooks, in the update list's order.
    if (ThemedHooks* themed = ThemedHooks::Current()) {
        for (std::size_t i = 0; i < m_interactiveObjectsWithUpdateList.size(); ++i) {
            themed->OnPelletEaten(*m_interactiveObjectsWithUpdateList[i]);
        }
    }
}

// Counts one pellet toward the selected hat and fires its power on every full charge. A tile of -1
// means that the pellet does not count here, as there would be no place to drop a parrot or mine.
void InteractiveManager::ChargeSelectedHat(int nTileId) {
    if (nTileId == -1) return;
    RoundStaticRMSData& round = round_access::RoundRecord();
    const EHatType hat = round.eSelectedHatType;
    const HatBaseLevelData* level = HatsGlobalsData::GetHatBaseLevelData(hat);
    // A charge of 0 or less is editor data meaning "never charges".
    const int perCharge = level ? level->m_nNumberOfPelletsToEatToCharge : 0;
    if (perCharge <= 0) return;
    SpecificAudioManager* audio = Audio();
    if (hat == EHatType::HAT_MAGICIAN &&
        round.nHatMagicianNbOfSpellsStacked >= HatsGlobalsData::GetMaxSpellsToStack()) {
        return;  // a full stack neither counts the pellet nor raises the event
    }
    ++round.nSelectedHatNumberOfPellets;
    // Sent for every counted pellet, not only for a full charge. At this point the pellet count is
    // already raised, but a spell earned by this pellet is not stacked yet.
    GenerateHatRefreshChargeEvent();
    // The count is never set back: with 10 pellets per charge the power fires at 10, 20 and 30. A
    // pickup that starts the count at 7 leaves 3 pellets to the first charge.
    if (round.nSelectedHatNumberOfPellets % perCharge != 0) return;
    switch (hat) {
        case EHatType::HAT_PIRATE:
            if (audio) audio->OnPirateHatDropParrot();
            AddInteractiveObject(HAT_PIRATE__PARROT, nTileId);
            break;
        case EHatType::HAT_ZEUS:
            if (audio) audio->OnZeusStunIsTriggered();
            if (Nomzo* nomzo = round_access::GetNomzo()) {
                nomzo->OnSetStunEffect(true, EStunnedBy::HAT_ZEUS);
            }
            break;
        case EHatType::HAT_MAGICIAN:
            ++round.nHatMagicianNbOfSpellsStacked;
            if (audio) audio->OnMagicianSpellIsCharged();
            break;
        case EHatType::HAT_ALIEN:
            if (audio) audio->OnAlienHatDropMine();
            AddInteractiveObject(HAT_ALIEN__MINE, nTileId);
            break;
        default:
            break;
    }
}

void InteractiveManager::OnRoundEnded(bool bNomzoDied) {
    GameStatsManager* statsManager = GameStatsManager::Existing();
    ScoreSendData_GameStats* stats = statsManager ? statsManager->GetCurrentGame() : nullptr;
    // The stored round number is one lower than the stage number written to the statistics.
    const int stage = round_access::RoundRecord().nRoundToStart + 1;
    if (!bNomzoDied) {
        HideInteractiveObjects(false, true);
        if (stats) stats->stageLastCompleted = stage;
    } else if (stats && stats->stageFirstDie < 0) {
        stats->stageFirstDie = stage;
    }
    ForEachBackward(m_interactiveObjectsList, [this](InteractiveObject& object) {
        if (kinds::IsRemovedAtDeathOrRoundEnd(object.type()) && !object.markedToDestroy()) {
            // This only marks and hides the object, so the main list keeps its size during the
            // walk; the removal pass does the rest.
            DestroyInteractiveObject(object);
        }
    });
}

void InteractiveManager::HideInteractiveObjects(bool bNomzoDied, bool RoundEnded) {
    // Does nothing unless one of the two reasons holds. Hidden objects stay listed and keep their
    // state, unlike those marked for removal.
    if (!bNomzoDied && !RoundEnded) return;
    ForEachBackward(m_interactiveObjectsList, [](InteractiveObject& object) {
        if (kinds::IsHiddenAtDeathOrRoundEnd(object.type())) object.ShowMe(false);
    });
}

void InteractiveManager::ResetAfterNomzoDeath() {
    // Objects are reset in place and keep their id and listing; kinds outside the set carry on as
    // they were.
    ForEachBackward(m_interactiveObjectsList, [](InteractiveObject& object) {
        if (kinds::IsResetAfterDeath(object.type())) object.Reset();
    });
}

void InteractiveManager::SetFreeze(bool bFreeze) {
    m_bFreeze = bFreeze;
}

void InteractiveManager::OnSetStunEffect(bool bNewValue) {
    ForEachBackward(m_interactiveObjectsList,
                    [bNewValue](InteractiveObject& object) { object.SetStunEffect(bNewValue); });
}

void InteractiveManager::OnHideNestDoor() {
    // A second call ends here, because the pointer is cleared below without waiting for the
    // removal pass.
    if (!m_pNestDoor) return;
    // Every piece of the door goes: a door drawn over two tiles is two objects.
    for (InteractiveObject* object : m_interactiveObjectsList) {
        if (object->type() == NEST_DOOR && !object->markedToDestroy()) {
            DestroyInteractiveObject(*object);
        }
    }
    m_pNestDoor = nullptr;
}

void InteractiveManager::AddInteractiveTimer(EInteractiveObjectType kind) {
    // The new timer replaces the pointer to an earlier one; the pointer is tested before each use,
    // as it may be null.
    m_pInteractiveTimer = InteractiveTimer::AddInteractiveTimer(kind);
}

void InteractiveManager::ForceUpdateInteractiveTimer() {
    if (m_pInteractiveTimer) m_pInteractiveTimer->UpdateTimer();
}

void InteractiveManager::OnGameUnpause() {
    // Goes by index and reads the size each time, so an object added by one of these calls does
    // not upset the loop and gets the call too.
    for (std::size_t i = 0; i < m_interactiveObjectsList.size(); ++i) {
        m_interactiveObjectsList[i]->OnGameUnpause();
    }
}

int InteractiveManager::GetTotalNumOfPellets() const {
    // Marked objects count until the removal pass takes them out, so the total drops one step
    // after a pellet is eaten rather than at once.
    return static_cast<int>(std::count_if(
        m_interactiveObjectsList.begin(), m_interactiveObjectsList.end(),
        [](const InteractiveObject* o) { return kinds::kPelletLike.Contains(o->type()); }));
}

InteractiveObject* InteractiveManager::FindObjectByUniqueID(int nUniqueID) const {
    for (InteractiveObject* object : m_interactiveObjectsList) {
        // Also finds objects marked for removal. Callers that need a live one should use
        // ExistActiveObject, which adds that test and checks the kind.
        if (object->uniqueID() == nUniqueID) return object;
    }
    return nullptr;
}

InteractiveObject* InteractiveManager::FindOnTile(int tile, EInteractiveObjectType kind) const {
    for (InteractiveObject* object : m_interactiveObjectsList) {
        // Compares the tile the object was assigned to, not the one it is on at the moment; an
        // object made with -1 is not found by a real tile.
        if (object->parentMapCellId() == tile && object->type() == kind) return object;
    }
    return nullptr;
}

std::vector<InteractiveObject*> InteractiveManager::FindObjectsOfType(
    EInteractiveObjectType kind) const {
    std::vector<InteractiveObject*> found;
    for (InteractiveObject* object : m_interactiveObjectsList) {
        if (object->type() == kind) found.push_back(object);
    }
    return found;
}

bool InteractiveManager::ExistActiveObject(EInteractiveObjectType kind, int nUniqueID) const {
    const InteractiveObject* object = FindObjectByUniqueID(nUniqueID);
    return object && object->type() == kind && !object->markedToDestroy();
}

InteractiveObject* InteractiveManager::GetInteractiveObjectCollideWith(
    EInteractiveObjectType kind, const InteractiveObject& object) const {
    for (auto it = m_interactiveObjectsList.rbegin(); it != m_interactiveObjectsList.rend(); ++it) {
        // Compares the current tiles of both objects, so moving objects are matched where they are
        // now. The walk from the end returns the one listed last if several match.
        if ((*it)->type() == kind && (*it)->crtTileId() == object.crtTileId()) return *it;
    }
    return nullptr;
}

bool InteractiveManager::DestroyInteractiveParrot(EGhostID ghostId) {
    for (auto it = m_interactiveObjectsList.rbegin(); it != m_interactiveObjectsList.rend(); ++it) {
        InteractiveObject* object = *it;
        // Takes the latest listed parrot that belongs to this ghost and stops, so one call marks
        // one parrot at most.
        if (object->type() == HAT_PIRATE__PARROT && object->record().m_eParrotGhostID == ghostId) {
            object->SetMarkedToDestroy(true);
            return true;
        }
    }
    return false;
}

int InteractiveManager::GetVortexTargetTileID(int nCurrentTileID) {
    const int n = static_cast<int>(m_vortexTilesList.size());
    if (n == 0) return nCurrentTileID;
    // The search starts at a random vortex and takes the first tile that differs from the current
    // one. With tiles 12, 30 and 45, a start at index 1 and the current tile 30, the first try is
    // skipped and 45 is returned.
    const int start = kiln::Random::Domain("maze_objects").Range(0, n);
    for (int k = 0; k < n; ++k) {
        const int tile = m_vortexTilesList[static_cast<std::size_t>((start + k) % n)];
        if (tile != nCurrentTileID) return tile;
    }
    // Reached when every vortex lies on the current tile, as with a single vortex: the traveller
    // stays where it is.
    return nCurrentTileID;
}

void InteractiveManager::GenerateHatRefreshChargeEvent() {
    OnHatRefreshCharge.Emit();
}

}  // namespace nomzo
