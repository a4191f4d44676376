/*
 * Moves a walker from waypoint to waypoint, killing Nomzo or a ghost on contact. Reset puts her on
 * a random waypoint whose start list passes the start test and makes that one her current target.
 * GetWantedTargetToReach then keeps returning the target until she is close to it, ages the
 * counters of waypoints lately reached, and picks the nearest free one. Waypoints are shared
 * through the interactive manager's list, and she remembers her target by unique ID. The same
 * start test also runs over plain maze data, so that a maze without a usable start can be
 * reported.
 */
#include "game/themed/sucra.h"

#include <algorithm>
#include <vector>

#include "game/actors/ghosts/ghost.h"
#include "game/actors/nomzo/nomzo.h"
#include "game/maze_objects/interactive_manager.h"
#include "game/maze_objects/maze_tile_predicates.h"
#include "game/round_model/data/gameplay_globals_themed_data.h"
#include "game/round_model/maze/stage_maze_data.h"
#include "game/round_model/model/round_access.h"
#include "game/themed/themed_tile_predicates.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(SucraTrigger, InteractiveObject) {}
KILN_REGISTER_COMPONENT(Sucra, InteractiveObject) {
    KILN_FIELD(initDirection);
}

namespace {

using enum EInteractiveObjectType;

// She never starts where the maze data put food other than power pellets,
// a hiding place or a hat trigger (nor, below, a marker, a fire or a speed
// tile), even once it was eaten.
inline constexpr KindSet kSucraStartBlocking{
    PELLET, FRUIT, BONUS_FRUIT_PELLET, FAT_PELLET, FAST_PELLET, HIDING_PLACE, UNLOCK_HAT_TRIGGER};

// The start test over "does the tile's start list hold a kind of this set".
template <typename StartListHolds>
bool PassesStartTest(StartListHolds holds) {
    using namespace kinds;
    // Power pellets are missing from these sets, so a waypoint that shares its tile with one may
    // still be her start.
    return !holds(kSucraStartBlocking) && !holds(kGhostMoveMarkers) && !holds(kStaticFires) &&
           !holds(kDragons) && !holds(kSpeedTiles);
}

// Points at the manager's own list, not a copy, and is null when there is no manager.
const std::vector<InteractiveObject*>* WaypointList() {
    const InteractiveManager* manager = round_access::Objects();
    return manager ? &manager->m_quilloSucraTriggersList : nullptr;
}

// Gives null for an entry that is not present or is of another type; callers skip those.
SucraTrigger* AsWaypoint(InteractiveObject* entry) {
    return themed::IsPresent(entry) ? dynamic_cast<SucraTrigger*>(entry) : nullptr;
}

// Stays squared to save the root, so limits compared with it must be squared too.
float Distance2(kiln::Vec2 a, kiln::Vec2 b) {
    const kiln::Vec2 d = a - b;
    return d.x * d.x + d.y * d.y;
}

// Within about 0.7 of a tile of the waypoint counts as having arrived.
constexpr float kArrivalDistance2 = 0.5f;

}  // namespace

// ---- SucraTrigger -----------------------------------------------------------------------

void SucraTrigger::Init(EInteractiveObjectType kind) {
    InteractiveObject::Init(kind);
    SetReachedCounter(0);
}

// The counter marks a waypoint as lately reached while it is above 0. With an ignore count of 2 it
// goes to 1 when she arrives there, to 2 at her next arrival and back to 0 at the one after, where
// it may be chosen again.
void SucraTrigger::IncrementReachCounter() {
    SetReachedCounter(reachedCounter() + 1);
    if (reachedCounter() > themed::Globals().m_nQuilloSucraWaypointsIgnored) SetReachedCounter(0);
}

// ---- Sucra -----------------------------------------------------------------------------------

void Sucra::Init(EInteractiveObjectType kind) {
    InteractiveObject::Init(kind);
    // She starts on no tile and keeps the template's start tile.
    themed::InitWalker(*this, {EGamplayZOrderType::ZORDER_QUILLO_SUCRA,
                               static_cast<int>(ESucraState::WALK_DOWN), false});
    SetIgnoreBlockers(false);
    SetTrackMovement(true);
}

void Sucra::Reset() {
    ShowMe(true);
    themed::ClearWalk(*this, static_cast<int>(ESucraState::WALK_DOWN));
    SetStartPosition();
    // The target point is set after the start position, so it matches where she now stands. Should
    // no waypoint carry her target's ID, GetWantedTargetToReach falls back to this point.
    SetTargetPoint(position());
    SetDirection(initDirection);
}

void Sucra::SetStartPosition() {
    const auto* list = WaypointList();
    if (!list) return;
    // The choice is made among the waypoints that pass the start test, not among all of them.
    InteractiveObject* start = themed::RandomPickObject(*list, [](InteractiveObject& waypoint) {
        return IsSpawningTile(waypoint.parentMapCellId());
    });
    // Without a suitable waypoint she keeps her position and her target.
    if (!start) return;
    // Her first target is the waypoint she stands on. The first request for a target thus counts
    // as an arrival and sends her on to another one.
    SetCurrentTargetTrigger(start->uniqueID());
    SetPosition(start->position());
}

// Reads the start lists of the current round's maze, so food that was eaten since still rules a
// tile out.
bool Sucra::IsSpawningTile(int tileID) {
    return tile_predicates::IsOnGrid(tileID) && PassesStartTest([tileID](const auto& set) {
               return tile_predicates::StartsWithAny(tileID, set);
           });
}

// The same rule for a maze given as data, with no need for a running round.
bool Sucra::IsSpawningTileOf(const StageMazeData& maze, int tileID) {
    // The tile array may be shorter than the maze's tile count, so the index is checked against
    // both.
    if (!maze.IsValidTileIdx(tileID) ||
        static_cast<std::size_t>(tileID) >= maze.m_arrTilesData.size()) {
        return false;
    }
    const auto& listed =
        maze.m_arrTilesData[static_cast<std::size_t>(tileID)].m_arrInteractiveObjects;
    return PassesStartTest([&listed](const auto& set) {
        for (const EInteractiveObjectType kind : listed) {
            if (set.Contains(kind)) return true;
        }
        return false;
    });
}

// An empty result means there is nothing to report: either one waypoint can be her start or the
// maze has no waypoints. Otherwise the text names the tile of each waypoint, such as "12, 30".
std::string Sucra::FindWaypointsWithoutStart(const StageMazeData& maze) {
    std::vector<int> waypoints;
    const int count =
        std::min<int>(maze.TilesCount(), static_cast<int>(maze.m_arrTilesData.size()));
    for (int tile = 0; tile < count; ++tile) {
        const auto& listed =
            maze.m_arrTilesData[static_cast<std::size_t>(tile)].m_arrInteractiveObjects;
        if (std::find(listed.begin(), listed.end(), QUILLO_SUCRA_TRIGGER) == listed.end()) continue;
        // One usable waypoint is enough, so the search stops here and drops the tiles gathered so
        // far.
        if (IsSpawningTileOf(maze, tile)) return {};
        waypoints.push_back(tile);
    }
    if (waypoints.empty()) return {};
    std::string tiles;
    for (const int tile : waypoints) {
        if (!tiles.empty()) tiles += ", ";
        tiles += std::to_string(tile);
    }
    return "no Sucra waypoint may be her start (tiles " + tiles +
           " each list a pellet, fruit, marker, fire, hiding place, speed tile or hat trigger)";
}

bool Sucra::OnCollidedWithNomzo() {
    const bool taken = InteractiveObject::OnCollidedWithNomzo();
    // Tested after the base call, which may itself change her state. The base result is returned
    // whether or not she kills.
    if (!markedToDestroy() && enableMe()) {
        if (Nomzo* nomzo = round_access::GetNomzo()) nomzo->KillMe();
    }
    return taken;
}

bool Sucra::OnCollidedWithGhost(Ghost& ghost) {
    const bool taken = InteractiveObject::OnCollidedWithGhost(ghost);
    if (!markedToDestroy() && enableMe()) {
        // The ghost is told who killed it before KillMe runs, so the cause is already set when its
        // death is handled.
        ghost.SetFrightenedKilledBySucra();
        ghost.KillMe(false);
    }
    // Forgotten at once, so the next ghost she meets dies too.
    SetECollidedWithGhost(EGhostID::NULL_);
    return taken;
}

void Sucra::SetAsContentToMapCell(int mapCellIdx) {
    InteractiveObject::SetAsContentToMapCell(mapCellIdx);
    themed::PlaceWalkerFirstTime(*this, mapCellIdx);
}

float Sucra::GetCurrentSpeed() {
    return themed::WalkerSpeed(themed::Globals().m_fQuilloSucraMovementSpeed, false);
}

kiln::Vec2 Sucra::GetWantedTargetToReach() {
    // Used when there is no list or her target is no longer in it.
    kiln::Vec2 candidate = targetPoint();
    const auto* list = WaypointList();
    if (!list) return candidate;
    for (InteractiveObject* entry : *list) {
        const SucraTrigger* waypoint = AsWaypoint(entry);
        // The target is looked up by ID on each call, so a waypoint that has gone is simply not
        // found and no stale pointer is kept.
        if (waypoint && waypoint->uniqueID() == currentTargetTrigger()) {
            candidate = waypoint->position();
            break;
        }
    }
    // An offset of half a tile both ways gives 0.5 and counts as arrived; a full tile along one
    // axis gives 1 and she walks on.
    if (Distance2(position(), candidate) > kArrivalDistance2 || list->empty()) return candidate;

    for (InteractiveObject* entry : *list) {
        SucraTrigger* waypoint = AsWaypoint(entry);
        if (!waypoint) continue;
        // The waypoint just reached starts its count here, while the others already counting move
        // on by one. Those at 0 stay free.
        if (waypoint->uniqueID() == currentTargetTrigger() || waypoint->GetReachCounter() > 0) {
            waypoint->IncrementReachCounter();
        }
    }
    // The nearest free waypoint; a running minimum of 0 takes the next
    // distance, so on a tie (and over her own tile) the later one wins.
    const kiln::Vec2 own = themed::TileCentre(crtTileId(), position());
    SucraTrigger* chosen = nullptr;
    float best = 0.0f;
    for (InteractiveObject* entry : *list) {
        SucraTrigger* waypoint = AsWaypoint(entry);
        // The ID is tested as well as the counter: with an ignore count of 0 the waypoint just
        // reached is back at 0 already and would otherwise be chosen again.
        if (!waypoint || waypoint->GetReachCounter() > 0 ||
            waypoint->uniqueID() == currentTargetTrigger()) {
            continue;
        }
        // Measured in a straight line between tile centres, not along the paths. Distances of 9, 4
        // and 4 in list order leave the third waypoint chosen.
        const float d = Distance2(themed::TileCentre(waypoint->parentMapCellId(), own), own);
        best = best == 0.0f ? d : std::min(best, d);
        if (best == d) chosen = waypoint;
    }
    // With no free waypoint she keeps her old target. While she stays near it, each further call
    // counts as an arrival and ages the counters until one comes free.
    if (chosen) {
        candidate = chosen->position();
        // The ID has to change together with the returned point, because the next call finds the
        // target by ID; with the old one it would count as another arrival.
        SetCurrentTargetTrigger(chosen->uniqueID());
        ResetTrackMovement();
    }
    return candidate;
}

bool Sucra::CanMoveToDirection(DirectionVector2 dir, kiln::Vec2& finalePos,
                               bool bCheckTurnRestriction) {
    // A neighbour outside the grid is a tunnel mouth.
    if (tile_predicates::NeighbourOf(crtTileId(), -dir.y, dir.x) < 0) return false;
    return InteractiveObject::CanMoveToDirection(dir, finalePos, bCheckTurnRestriction);
}

}  // namespace nomzo
