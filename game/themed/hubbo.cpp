/*
 * Moves a flying blocker between perches: he makes the tile he sits on impassable and from time to
 * time flies to another free perch. StepUpdate drives him, counting perched time until TryToFly
 * succeeds and then flown time until TryToLand does. OnAnimationEnded makes the changes that wait
 * for an animation, from TAKE_OFF to FLY and from LAND back to IDLE_1. Perched and flown time
 * share one stored timer, which take-off and landing both zero. SetParrentCellProps rebuilds the
 * tile types whenever a state starts or he is placed, so his state and tile together decide where
 * the blocker is.
 */
#include "game/themed/hubbo.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "game/actors/ghosts/ghost.h"
#include "game/actors/nomzo/nomzo.h"
#include "game/core/audio/specific_audio_manager.h"
#include "game/maze_objects/interactive_manager.h"
#include "game/maze_objects/maze_tile_predicates.h"
#include "game/round_model/data/gameplay_globals_themed_data.h"
#include "game/round_model/maze/stage_maze.h"
#include "game/round_model/maze/stage_maze_tile.h"
#include "game/round_model/model/round_access.h"
#include "game/themed/themed_tile_predicates.h"
#include "kiln/services/random.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(HubboTrigger, InteractiveObject) {}
KILN_REGISTER_COMPONENT(Hubbo, InteractiveObject) {}

namespace {

using enum EInteractiveObjectType;
using EHubboState = Hubbo::EHubboState;

// A perch he may sit on holds nothing of these now: food, a hiding place,
// a fire, a portal or vortex, a dragon. Once Nomzo has eaten what lay on a
// perch it is free.
inline constexpr KindSet kHubboPerchFood{PELLET,     POWER_PELLET, FRUIT,       BONUS_FRUIT_PELLET,
                                         FAT_PELLET, FAST_PELLET,  HIDING_PLACE};

// May be null, so callers test it; without audio his behaviour is the same, just silent.
SpecificAudioManager* Audio() {
    return SpecificAudioManager::InstanceOrNull();
}

const std::vector<InteractiveObject*>* PerchList() {
    const InteractiveManager* manager = round_access::Objects();
    return manager ? &manager->m_quilloHubboTriggersList : nullptr;
}

// Someone partway through a portal or vortex is not taken to be heading into his tile.
bool IsPassing(ETeleportState state) {
    return state == ETeleportState::ENTER || state == ETeleportState::EXIT;
}

// The CENTER sub-position of a tile; none off the grid.
std::optional<kiln::Vec2> CentreOf(int tile) {
    const StageMazeTile* t = round_access::Tile(tile);
    if (!t) return std::nullopt;
    return t->GetSubPosition(ETileSubpositionType::CENTER);
}

// Strictly nearer than `distance`, compared as squares. With a distance of 2, a tile 1 away is
// near (1 < 4), while one exactly 2 away is not (4 < 4 fails). A tile of -1, someone off the grid,
// is never near.
bool IsNearer(kiln::Vec2 landing, int tile, int distance) {
    if (tile == -1) return false;
    const kiln::Vec2 d = themed::TileCentre(tile, landing) - landing;
    return d.x * d.x + d.y * d.y < static_cast<float>(distance * distance);
}

}  // namespace

bool Hubbo::IsAccesibleTile(int tileID) {
    using namespace tile_predicates;
    using namespace kinds;
    // The grid test comes first, so contents are looked up for valid tiles only.
    return IsOnGrid(tileID) &&
           !HoldsNowAnyOf(tileID, kHubboPerchFood, kStaticFires, kGenericPortals, kDragons);
}

Hubbo* Hubbo::AddMe() {
    InteractiveManager* manager = round_access::Objects();
    const auto* perches = PerchList();
    if (!manager || !perches) return nullptr;
    InteractiveObject* perch = themed::RandomPickObject(
        *perches, [](InteractiveObject& p) { return IsAccesibleTile(p.parentMapCellId()); });
    if (!perch) return nullptr;
    const int tile = perch->parentMapCellId();
    auto* hubbo = dynamic_cast<Hubbo*>(manager->AddInteractiveObject(QUILLO_HUBBO, tile));
    // Init does not set this tile, and Reset needs it to bring him back.
    if (hubbo) hubbo->SetTileInitIdx(tile);
    return hubbo;
}

void Hubbo::Init(EInteractiveObjectType kind) {
    InteractiveObject::Init(kind);
    SetNeedUpdate(true);
    SetPelletsCounter(0);
    SetCooldownIdleOrFlyTime(0.0f);
    SetFlyTotalTime(0.0f);
    SetTileStartFlyIdx(-1);
    SetTileEndFlyIdx(-1);
    m_eNormalLayer = static_cast<int>(EGamplayZOrderType::ZORDER_QUILLO_HUBBO);
    m_eBackLayer = static_cast<int>(EGamplayZOrderType::ZORDER_QUILLO_HUBBO);
    themed::ApplyStateNow(*this, static_cast<int>(initState));
}

void Hubbo::Reset() {
    ShowMe(true);
    SetPelletsCounter(0);
    // The state goes first so that he counts as perched when SetAsContentToMapCell below decides
    // whether to block the tile.
    themed::ApplyStateNow(*this, static_cast<int>(EHubboState::IDLE_1));
    // The perched time goes on from where it was, a flight's time included;
    // the next take-off overwrites the fly tiles.
    SetAsContentToMapCell(tileInitIdx());
}

void Hubbo::InitAnimation(int state) {
    InteractiveObject::InitAnimation(state);
    // Some states block his tile and others do not, so the tile types are rebuilt as a state
    // starts: the old perch opens with TAKE_OFF and the new one closes with IDLE_1. The -1 says
    // that he leaves no tile here.
    SetParrentCellProps(-1);
}

void Hubbo::SetAsContentToMapCell(int mapCellIdx) {
    // Read before the base call, which gives him his new tile.
    const int old = parentMapCellId();
    InteractiveObject::SetAsContentToMapCell(mapCellIdx);
    SetParrentCellProps(old);
}

// Opens the tiles of all present perches, then closes his own if he is perched. Starting from all
// open means no blocker stays behind on a perch, wherever he came from.
void Hubbo::SetParrentCellProps(int oldParentMapCellId) {
    StageMaze* maze = round_access::Maze();
    if (const auto* perches = PerchList(); perches && maze) {
        for (InteractiveObject* perch : *perches) {
            if (themed::IsPresent(perch) && perch->parentMapCellId() != -1) {
                maze->SetTileType(perch->parentMapCellId(), ETileType::WALKABLE);
            }
        }
    }
    // Placed again on the tile he already sat on, he stays among its contents.
    if (oldParentMapCellId != -1 && oldParentMapCellId != parentMapCellId()) {
        if (StageMazeTile* old = round_access::Tile(oldParentMapCellId)) old->RemoveContent(this);
    }
    if (maze && parentMapCellId() != -1 && IsPerched()) {
        maze->SetTileType(parentMapCellId(), ETileType::BLOCKER);
    }
}

void Hubbo::StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) {
    InteractiveObject::StepUpdate(fStepDeltaTime, fRealStepDeltaTime);
    const GameplayGlobalsThemedData& g = themed::Globals();
    bool tookOff = false;
    if (IsPerched()) {
        SetCooldownIdleOrFlyTime(cooldownIdleOrFlyTime() + fRealStepDeltaTime);
        if (cooldownIdleOrFlyTime() >= g.m_fQuilloHubboFlyCooldown) {
            // Held at the limit, so while no other perch is free he tries again on each perched
            // step instead of waiting out a new cooldown.
            SetCooldownIdleOrFlyTime(g.m_fQuilloHubboFlyCooldown);
            tookOff = TryToFly();
        }
    } else if (IsInState(EHubboState::FLY)) {
        SetFlyTime(flyTime() + fRealStepDeltaTime);
        if (flyTime() < flyTotalTime()) {
            UpdatePosition(false);
            return;
        }
        // Held at the end of the way. A refused landing leaves him in FLY, so the next step comes
        // here again: he hovers over the tile and asks once more.
        SetFlyTime(flyTotalTime());
        UpdatePosition(false);
        TryToLand();
        return;
    }
    // TAKE_OFF has just been requested, but the current state can still be IDLE_1. An idle
    // animation due on the same step would replace that request.
    if (tookOff) return;
    // A count of 0 or less switches the idle animations off.
    const int every = g.m_nQuilloHubboIdleAnimPelletCount;
    if (every > 0 && pelletsCounter() >= every && IsInState(EHubboState::IDLE_1)) {
        SetPelletsCounter(0);
        const bool third = kiln::Random::Domain("themed").Range(0, 2) == 1;
        SetNextAnimState(static_cast<int>(third ? EHubboState::IDLE_3 : EHubboState::IDLE_2));
    }
}

// Returns false with nothing changed when no other perch is free.
bool Hubbo::TryToFly() {
    const auto* perches = PerchList();
    if (!perches) return false;
    const int own = parentMapCellId();
    InteractiveObject* perch = themed::RandomPickObject(*perches, [own](InteractiveObject& p) {
        return p.parentMapCellId() != own && IsAccesibleTile(p.parentMapCellId());
    });
    if (!perch) return false;
    SetTileStartFlyIdx(own);
    SetTileEndFlyIdx(perch->parentMapCellId());
    // His tile must be left while its id is still at hand; from the next line on he belongs to no
    // tile.
    if (StageMazeTile* tile = round_access::Tile(own)) tile->RemoveContent(this);
    SetParentMapCellId(-1);
    // The shared timer still holds the cooldown. Left at 0.5 with a flight of 0.6 seconds, it
    // would put him five sixths of the way along at once.
    SetFlyTime(0.0f);
    UpdatePosition(true);
    SetNextAnimState(static_cast<int>(EHubboState::TAKE_OFF));
    if (SpecificAudioManager* audio = Audio()) audio->OnQuilloHubboTakeOff();
    return true;
}

void Hubbo::UpdatePosition(bool calculateFlyTotalTime) {
    const std::optional<kiln::Vec2> from = CentreOf(tileStartFlyIdx());
    const std::optional<kiln::Vec2> to = CentreOf(tileEndFlyIdx());
    if (!from || !to) return;
    const kiln::Vec2 way = *to - *from;
    if (calculateFlyTotalTime) {
        const float length = std::sqrt(way.x * way.x + way.y * way.y);
        // The flying speed is time per unit of length, so a larger value makes him slower: 6 tiles
        // at 0.1 take 0.6 seconds.
        SetFlyTotalTime(length * themed::Globals().m_fQuilloHubboFlyingSpeed);
    }
    // A flight of no time (a flying speed of 0) is over as soon as it flies.
    float done = 0.0f;
    if (flyTotalTime() > 0.0f) {
        done = std::clamp(flyTime() / flyTotalTime(), 0.0f, 1.0f);
    } else if (!calculateFlyTotalTime) {
        // The call at take-off does not come here and leaves him at the start, so TAKE_OFF plays
        // over the old perch.
        done = 1.0f;
    }
    SetPosition(*from + way * done);
}

void Hubbo::TryToLand() {
    const std::optional<kiln::Vec2> landing = CentreOf(tileEndFlyIdx());
    if (!landing) return;
    const int distance = themed::Globals().m_nQuilloHubboMinDistanceToCharactersOnLanding;
    if (const Nomzo* nomzo = round_access::GetNomzo();
        nomzo && IsNearer(*landing, nomzo->crtCellId(), distance)) {
        return;
    }
    for (const Ghost* ghost : themed::Ghosts()) {
        // Dead ghosts and those in the nest do not keep him in the air.
        if (!themed::IsGhostAlive(*ghost) || ghost->IsInNest()) continue;
        if (IsNearer(*landing, ghost->crtCellId(), distance)) return;
    }
    SetNextAnimState(static_cast<int>(EHubboState::LAND));
    if (SpecificAudioManager* audio = Audio()) audio->OnQuilloHubboLand();
}

void Hubbo::OnAnimationEnded() {
    switch (static_cast<EHubboState>(crtAnimState())) {
        case EHubboState::IDLE_2:
        case EHubboState::IDLE_3:
        case EHubboState::REACTION:
            SetNextAnimState(static_cast<int>(EHubboState::IDLE_1));
            break;
        case EHubboState::TAKE_OFF:
            SetNextAnimState(static_cast<int>(EHubboState::FLY));
            break;
        case EHubboState::LAND:
            // Must run before the fly tiles are cleared, as the landing tile is read from them. He
            // is still in LAND, so the tile is blocked only when IDLE_1 starts.
            SetAsContentToMapCell(tileEndFlyIdx());
            // The shared timer still holds the flown time; zeroing it gives him a full cooldown on
            // the new perch.
            SetCooldownIdleOrFlyTime(0.0f);
            SetTileStartFlyIdx(-1);
            SetTileEndFlyIdx(-1);
            SetFlyTotalTime(0.0f);
            SetNextAnimState(static_cast<int>(EHubboState::IDLE_1));
            break;
        default:
            break;
    }
}

void Hubbo::ReactIfHeadingIn(int tile, DirectionVector2 direction) {
    const int ahead = themed::TileAhead(tile, direction);
    // The negative test matters because his own tile is -1 in flight, and two missing tiles must
    // not match.
    if (ahead < 0 || ahead != parentMapCellId()) return;
    SetNextAnimState(static_cast<int>(EHubboState::REACTION));
    if (SpecificAudioManager* audio = Audio()) audio->OnQuilloHubboReaction();
}

void Hubbo::CheckNomzo() {
    // Just in IDLE_1, so a running reaction is not restarted and an idle animation is not cut
    // short.
    if (!IsInState(EHubboState::IDLE_1)) return;
    const Nomzo* nomzo = round_access::GetNomzo();
    if (!nomzo || IsPassing(nomzo->eUsingPortalState())) return;
    ReactIfHeadingIn(nomzo->crtCellId(), nomzo->crtDirection());
}

void Hubbo::CheckGhost(Ghost* pGhost) {
    if (!IsInState(EHubboState::IDLE_1) || !pGhost || !themed::IsGhostAlive(*pGhost) ||
        IsPassing(pGhost->eUsingVortexState())) {
        return;
    }
    ReactIfHeadingIn(pGhost->crtCellId(), pGhost->crtDirection());
}

void Hubbo::OnPelletEaten() {
    // Pellets eaten during a reaction or an idle animation count toward the next one; those eaten
    // from take-off to landing are dropped.
    if (IsPerched()) SetPelletsCounter(pelletsCounter() + 1);
}

}  // namespace nomzo
