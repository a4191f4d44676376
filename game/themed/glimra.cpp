/*
 * Moves Glimra, who teleports between two vortices she creates, and runs those vortices as
 * passages for Nomzo and the ghosts afterwards. Her step counts up to the next teleport;
 * TryToStartTeleport creates both ends claimed for her, and the ends of her animations carry her
 * across and release each vortex behind her. From then on busyBy governs a vortex: a traveller
 * claims it on contact, SetAndGetExit claims another as the exit, and its lifetime runs only while
 * nobody holds it. The manager's vortex list is the shared state, and lookups in it go through
 * AsGlimraVortex.
 */
#include "game/themed/glimra.h"

#include <cstdlib>

#include "game/actors/ghosts/ghost.h"
#include "game/actors/nomzo/nomzo.h"
#include "game/core/audio/specific_audio_manager.h"
#include "game/maze_objects/interactive_manager.h"
#include "game/maze_objects/maze_tile_predicates.h"
#include "game/round_model/data/gameplay_data_manager.h"
#include "game/round_model/data/gameplay_globals_themed_data.h"
#include "game/round_model/maze/stage_maze_data.h"
#include "game/round_model/maze/stage_maze_tile.h"
#include "game/round_model/model/round_access.h"
#include "game/themed/themed_tile_predicates.h"
#include "kiln/services/random.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(Glimra, InteractiveObject) {}
KILN_REGISTER_COMPONENT(GlimraVortex, InteractiveObject) {}

namespace {

using enum EInteractiveObjectType;

// What a vortex never opens over: food and power-ups still lying there,
// fires, other passages, hiding places, hat unlocks, walls, her own vortices
// and Skarn with his gem.
inline constexpr KindSet kGlimraBlockingNow{
    FRUIT,        POWER_PELLET,         BONUS_FRUIT_PELLET, FAT_PELLET,      FAST_PELLET,
    HIDING_PLACE, QUILLO_GLIMRA_VORTEX, QUILLO_SKARN,       QUILLO_SKARN_GEM};
// The tiles a vortex may open on are road the maze data furnished: a pellet,
// fruit, a marker, a fire, a speed tile, a hat trigger or a wall. An empty
// start list (a tunnel, the nest's surroundings) or power pellets alone do
// not count.
inline constexpr KindSet kGlimraFurnishing{
    PELLET, FRUIT, BONUS_FRUIT_PELLET, FAT_PELLET, FAST_PELLET, HIDING_PLACE, UNLOCK_HAT_TRIGGER};

// Within 2 rows and 2 columns: a vortex keeps 3 rows or 3 columns away.
constexpr int kVortexSpacing = 2;

// Null when there is no audio manager, so callers test it before playing a sound.
SpecificAudioManager* Audio() {
    return SpecificAudioManager::InstanceOrNull();
}

// Points at the manager's own list, not a copy, and is null without a manager.
const std::vector<InteractiveObject*>* VortexList() {
    const InteractiveManager* manager = round_access::Objects();
    return manager ? &manager->m_quilloGlimraVortexesList : nullptr;
}

// The first present vortex of the list on the tile, or null.
GlimraVortex* FirstVortexOn(int tile) {
    const auto* list = VortexList();
    // -1 stands for no tile and must not match a vortex that has no cell yet.
    if (!list || tile == -1) return nullptr;
    for (InteractiveObject* entry : *list) {
        GlimraVortex* vortex = AsGlimraVortex(entry);
        if (vortex && vortex->parentMapCellId() == tile) return vortex;
    }
    return nullptr;
}

// Opens a vortex her passage has left behind.
void OpenBehindHer(int tile) {
    // Releasing the vortex also starts its lifetime, since its StepUpdate does not count down
    // while it is busy. If the vortex is already gone, nothing happens.
    if (GlimraVortex* vortex = FirstVortexOn(tile)) {
        vortex->SetNextAnimState(static_cast<int>(EGlimraVortexState::VORTEX_APPEAR));
        vortex->SetBusyBy(GlimraVortex::EBusyBy::NONE);
    }
}

// Compares with the row and column stored in each vortex. With one at row 5, column 5, the tile at
// row 7, column 7 is near, but row 5, column 8 is not.
bool IsNearPresentVortex(int tile) {
    const StageMazeData* maze = round_access::MazeData();
    const auto* list = VortexList();
    if (!maze || !list || !maze->IsValidTileIdx(tile)) return false;
    int row = -1;
    int column = -1;
    maze->GetTileRowColumn(tile, row, column);
    for (InteractiveObject* entry : *list) {
        const GlimraVortex* vortex = AsGlimraVortex(entry);
        // A vortex not yet placed has row and column -1. Without this skip it would count as near
        // row 1, column 1, as the difference is 2 both ways.
        if (!vortex || vortex->nRow < 0 || vortex->nColumn < 0) continue;
        if (std::abs(vortex->nRow - row) <= kVortexSpacing &&
            std::abs(vortex->nColumn - column) <= kVortexSpacing) {
            return true;
        }
    }
    return false;
}

}  // namespace

GlimraVortex* AsGlimraVortex(InteractiveObject* entry) {
    // Presence is tested before the cast, so callers need one null check for an absent entry and
    // for one of another type.
    return themed::IsPresent(entry) ? dynamic_cast<GlimraVortex*>(entry) : nullptr;
}

// ---- Glimra ---------------------------------------------------------------------------

void Glimra::Init(EInteractiveObjectType kind) {
    InteractiveObject::Init(kind);
    themed::InitWalker(
        *this, {EGamplayZOrderType::ZORDER_GLIMRA, static_cast<int>(EGlimraState::WALK_DOWN)});
    // This clock counts up to its limit, so 0 means the full wait lies ahead; the glitch clock
    // counts down instead.
    SetTeleportCooldown(0.0f);
    ResetGlitchCooldown();
    SetVortexInTileID(-1);
    SetVortexOutTileID(-1);
}

void Glimra::Reset() {
    // Both clocks start over as in Init, so a restart is not followed at once by a teleport.
    themed::ResetWalker(*this, static_cast<int>(EGlimraState::WALK_DOWN), initDirection);
    SetTeleportCooldown(0.0f);
    ResetGlitchCooldown();
    SetVortexInTileID(-1);
    SetVortexOutTileID(-1);
}

void Glimra::ResetGlitchCooldown() {
    const GameplayGlobalsThemedData& g = themed::Globals();
    // Drawn anew each time between the two bounds, so her pauses come at uneven intervals.
    SetGlitchCooldown(kiln::Random::Domain("themed").Range(g.m_fQuilloGlimraGlitchMinCooldown,
                                                           g.m_fQuilloGlimraGlitchMaxCooldown));
}

void Glimra::StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) {
    InteractiveObject::StepUpdate(fStepDeltaTime, fRealStepDeltaTime);
    // Both clocks stand still while she pauses or teleports.
    if (!IsWalking()) return;
    SetTeleportCooldown(teleportCooldown() + fRealStepDeltaTime);
    // A started teleport has already requested GLITCH_IN, so the step ends here before the pause
    // below could request another state.
    if (TryToStartTeleport()) return;
    // The pause exists facing down, so its clock runs only then. With 2 seconds left, 5 seconds of
    // walking sideways still leave 2.
    if (crtAnimState() != static_cast<int>(EGlimraState::WALK_DOWN)) return;
    SetGlitchCooldown(glitchCooldown() - fRealStepDeltaTime);
    if (glitchCooldown() <= 0.0f) {
        // Drawn before the pause; left at or below 0, the clock would send her into the next pause
        // as soon as she walked down again.
        ResetGlitchCooldown();
        SetNextAnimState(static_cast<int>(EGlimraState::IDLE_DOWN));
    }
}

bool Glimra::TryToStartTeleport() {
    // The clock goes back to 0 only once both vortices exist. When her tile does not serve or no
    // exit is found, she tries again on the next walking step.
    if (teleportCooldown() < themed::Globals().m_fQuilloGlimraTeleportCooldown) return false;
    SetVortexInTileID(-1);
    SetVortexOutTileID(-1);
    const int own = crtTileId();
    if (IsDisponible(own)) {
        // The entry must be stored before the exit is picked, because IsDisponible keeps the exit
        // away from it. With the entry at row 5, column 5, an exit at row 6, column 7 is refused.
        SetVortexInTileID(own);
        SetVortexOutTileID(GetVortexTileIdx());
    }
    InteractiveManager* manager = round_access::Objects();
    const StageMazeTile* entry = round_access::Tile(vortexInTileID());
    if (vortexInTileID() == -1 || vortexOutTileID() == -1 || !manager || !entry) {
        SetVortexInTileID(-1);
        SetVortexOutTileID(-1);
        return false;
    }
    auto* in = dynamic_cast<GlimraVortex*>(manager->AddInteractiveObject(
        EInteractiveObjectType::QUILLO_GLIMRA_VORTEX, vortexInTileID()));
    auto* out = dynamic_cast<GlimraVortex*>(manager->AddInteractiveObject(
        EInteractiveObjectType::QUILLO_GLIMRA_VORTEX, vortexOutTileID()));
    if (!in || !out) {
        // Without both ends (no template) she would vanish into nothing.
        if (in) manager->DestroyInteractiveObject(*in);
        if (out) manager->DestroyInteractiveObject(*out);
        SetVortexInTileID(-1);
        SetVortexOutTileID(-1);
        return false;
    }
    SetTeleportCooldown(0.0f);
    // Claimed at once, so that neither end can run out of time or serve as someone's exit while
    // she is passing.
    in->SetBusyBy(GlimraVortex::EBusyBy::GLIMRA);
    out->SetBusyBy(GlimraVortex::EBusyBy::GLIMRA);
    // She is stopped and centred on the entry tile, so the animation plays over the vortex and not
    // between two tiles.
    SetIsMoving(false);
    SetPosition(entry->GetSubPosition(ETileSubpositionType::CENTER));
    SetNextAnimState(static_cast<int>(EGlimraState::GLITCH_IN));
    if (SpecificAudioManager* audio = Audio()) audio->OnGlimraGlitchIn();
    return true;
}

bool Glimra::IsDisponible(int tileID) const {
    using namespace tile_predicates;
    using namespace kinds;
    if (tileID == -1 || tileID == vortexInTileID() || tileID == vortexOutTileID()) return false;
    // Two moments are asked about: what lies on the tile now and what the maze data put there. A
    // tile whose fruit has been eaten passes both, one with the fruit still there fails the first,
    // and a pellet still lying there does not block.
    return IsOnGrid(tileID) && !IsOnBorderRing(tileID) && IsWalkable(tileID) &&
           !AreWithinSquare(tileID, vortexInTileID(), kVortexSpacing) &&
           !AreWithinSquare(tileID, vortexOutTileID(), kVortexSpacing) &&
           !IsNearPresentVortex(tileID) &&
           !HoldsNowAnyOf(tileID, kGlimraBlockingNow, kStaticFires, kDragons, kGenericPortals,
                          kHatUnlocks, kWalls) &&
           StartsWithAnyOf(tileID, kGlimraFurnishing, kGhostMoveMarkers, kStaticFires, kDragons,
                           kSpeedTiles, kWalls);
}

int Glimra::GetVortexTileIdx() const {
    return themed::RandomPickTile([this](int tile) { return IsDisponible(tile); });
}

kiln::Vec2 Glimra::GetWantedTargetToReach() {
    return themed::RandomStepTarget(*this);
}

float Glimra::GetCurrentSpeed() {
    return themed::WalkerSpeed(themed::Globals().m_fQuilloGlimraSpeed, !IsWalking());
}

// Carries her through the passage. With entry tile 42 and exit tile 77, the end of GLITCH_IN opens
// 42, moves her to 77 and starts GLITCH_OUT; the end of that opens 77 and lets her walk on.
void Glimra::OnAnimationEnded() {
    switch (static_cast<EGlimraState>(crtAnimState())) {
        case EGlimraState::IDLE_DOWN:
            SetDirection(crtDirection());
            break;
        case EGlimraState::GLITCH_IN:
            // The vortex is looked up by the stored tile, so it has to be opened before the id is
            // cleared.
            OpenBehindHer(vortexInTileID());
            SetVortexInTileID(-1);
            SetPosition(themed::TileCentre(vortexOutTileID(), position()));
            SetNextAnimState(static_cast<int>(EGlimraState::GLITCH_OUT));
            break;
        case EGlimraState::GLITCH_OUT:
            OpenBehindHer(vortexOutTileID());
            SetVortexOutTileID(-1);
            SetIsMoving(true);
            // Her old target point belongs to the entry side. Setting it to where she stands makes
            // the walk choose a new one from here.
            SetTargetPoint(position());
            SetDirection(crtDirection());
            break;
        default:
            break;
    }
}

void Glimra::SetAsContentToMapCell(int mapCellIdx) {
    InteractiveObject::SetAsContentToMapCell(mapCellIdx);
    themed::PlaceWalkerFirstTime(*this, mapCellIdx);
}

// ---- GlimraVortex -------------------------------------------------------------------------

void GlimraVortex::Init(EInteractiveObjectType kind) {
    // Unknown until the vortex is put on a cell; IsNearPresentVortex skips it as long as these are
    // negative.
    nRow = -1;
    nColumn = -1;
    InteractiveObject::Init(kind);
    SetNeedUpdate(true);
    SetLiveTimer(themed::Globals().m_fQuilloGlimraVortexLiveTime);
    SetBusyBy(EBusyBy::NONE);
    m_eNormalLayer = static_cast<int>(EGamplayZOrderType::ZORDER_GLIMRA_VORTEX);
    m_eBackLayer = static_cast<int>(EGamplayZOrderType::ZORDER_GLIMRA_VORTEX);
    // In this first state it is not open to travellers. It stays so until OpenBehindHer requests
    // VORTEX_APPEAR.
    themed::ApplyStateNow(*this, static_cast<int>(EGlimraVortexState::VORTEX_INIT));
}

void GlimraVortex::StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) {
    InteractiveObject::StepUpdate(fStepDeltaTime, fRealStepDeltaTime);
    // A held or used vortex keeps its time until its passage is over.
    if (busyBy() != EBusyBy::NONE) return;
    SetLiveTimer(liveTimer() - fRealStepDeltaTime);
    if (liveTimer() <= 0.0f) {
        // The busy mark makes later steps return early, so the end is started once, and no
        // traveller can claim the vortex while it fades.
        SetBusyBy(EBusyBy::AUTODESTROY);
        StartDisappear(parentMapCellId());
        return;
    }
    // Requiring VORTEX_LOOP lets the appearing animation finish first and keeps the request from
    // being repeated. With a lifetime of 10 seconds and a blinking time of 3, the blinking starts
    // after 7.
    if (liveTimer() <= themed::Globals().m_fQuilloGlimraVortexBlinkingTime &&
        crtAnimState() == static_cast<int>(EGlimraVortexState::VORTEX_LOOP)) {
        SetNextAnimState(static_cast<int>(EGlimraVortexState::VORTEX_LOOP_BLINK));
    }
}

// Only the end of VORTEX_DISAPPEAR marks the vortex for removal, so it stays in the list while it
// fades.
void GlimraVortex::OnAnimationEnded() {
    if (crtAnimState() == static_cast<int>(EGlimraVortexState::VORTEX_APPEAR)) {
        SetNextAnimState(static_cast<int>(EGlimraVortexState::VORTEX_LOOP));
    } else if (crtAnimState() == static_cast<int>(EGlimraVortexState::VORTEX_DISAPPEAR)) {
        SetMarkedToDestroy(true);
    }
}

void GlimraVortex::SetAsContentToMapCell(int mapCellIdx) {
    InteractiveObject::SetAsContentToMapCell(mapCellIdx);
    SetRowAndColumn();
}

void GlimraVortex::LoadFromSave(const InteractiveObjectRMSData& record) {
    InteractiveObject::LoadFromSave(record);
    // Worked out after the base class has loaded the record, since the tile comes from there.
    SetRowAndColumn();
}

void GlimraVortex::SetRowAndColumn() {
    // Cleared first, so that without a valid tile the values stay -1 and do not keep an earlier
    // place.
    nRow = -1;
    nColumn = -1;
    const StageMazeData* maze = round_access::MazeData();
    if (maze && maze->IsValidTileIdx(parentMapCellId())) {
        maze->GetTileRowColumn(parentMapCellId(), nRow, nColumn);
    }
}

// An appearing vortex already counts, so it can be entered before its loop begins; one in
// VORTEX_INIT or VORTEX_DISAPPEAR does not.
bool GlimraVortex::IsInIdleMode() const {
    const int s = crtAnimState();
    return s == static_cast<int>(EGlimraVortexState::VORTEX_APPEAR) ||
           s == static_cast<int>(EGlimraVortexState::VORTEX_LOOP) ||
           s == static_cast<int>(EGlimraVortexState::VORTEX_LOOP_BLINK);
}

// Claims the vortex and puts Nomzo into the entering state. The result is false whether he enters
// or not.
bool GlimraVortex::OnCollidedWithNomzo() {
    Nomzo* nomzo = round_access::GetNomzo();
    if (!IsFreeAndOpen() || !nomzo || nomzo->eUsingPortalState() != ETeleportState::NONE) {
        return false;
    }
    SetBusyBy(EBusyBy::NOMZO);
    const GameplayDataManager* data = round_access::Data();
    // For now the target is the tile he entered; SetAndGetExit takes that tile and finds another
    // to replace it.
    nomzo->SetNPortalTargetTile(parentMapCellId());
    nomzo->SetFUsingPortalRemainingTime(data ? data->GetNomzoUsingPortalTotalTime() : 0.0f);
    nomzo->SetEUsingPortalState(ETeleportState::ENTER);
    nomzo->SetPosition(position());
    if (SpecificAudioManager* audio = Audio()) audio->OnNomzoEnterPortal();
    return false;
}

bool GlimraVortex::OnCollidedWithGhost(Ghost& ghost) {
    // Dead ghosts pass over it, and a ghost already in a passage cannot start a second one on the
    // vortex it comes out of.
    if (!IsFreeAndOpen() || ghost.crtState() == Ghost::EState::DEAD ||
        ghost.eUsingVortexState() != ETeleportState::NONE) {
        return false;
    }
    SetBusyBy(EBusyBy::GHOST);
    const GameplayDataManager* data = round_access::Data();
    ghost.SetUsingVortex(ETeleportState::ENTER, data ? data->GetGhostUsingVortexTotalTime() : 0.0f,
                         parentMapCellId());
    ghost.SetPosition(position());
    if (SpecificAudioManager* audio = Audio()) audio->OnGhostEnterVortex();
    return false;
}

void GlimraVortex::OnDestroyedMe() {
    InteractiveObject::OnDestroyedMe();
    // The list holds plain pointers, so an entry left behind would point at a destroyed vortex the
    // next time the list is walked.
    if (InteractiveManager* manager = round_access::Objects()) {
        auto& list = manager->m_quilloGlimraVortexesList;
        std::erase(list, static_cast<InteractiveObject*>(this));
    }
}

// Goes by tile, so it closes whatever vortex is present there. It only requests the animation and
// removes nothing, so the list does not change during the loop.
void GlimraVortex::StartDisappear(int tileID) {
    const auto* list = VortexList();
    if (!list || tileID == -1) return;
    for (InteractiveObject* entry : *list) {
        GlimraVortex* vortex = AsGlimraVortex(entry);
        if (vortex && vortex->parentMapCellId() == tileID) {
            vortex->SetNextAnimState(static_cast<int>(EGlimraVortexState::VORTEX_DISAPPEAR));
        }
    }
}

int GlimraVortex::ExitOfPassage(int enteredTile, int targetTile, bool isNomzo) {
    // A passage that began on a tile without a vortex keeps the target it was given.
    if (!tile_predicates::HoldsNowKind(enteredTile, QUILLO_GLIMRA_VORTEX)) return targetTile;
    return SetAndGetExit(targetTile, isNomzo);
}

// Takes the first other vortex in list order that is free and open. With vortices on tiles 12, 30
// and 51, entering at 12 while 30 is busy gives 51; tile 12 then fades and 51 is claimed for the
// traveller.
int GlimraVortex::SetAndGetExit(int currentTile, bool isNomzo) {
    const auto* list = VortexList();
    if (!list) return currentTile;
    for (InteractiveObject* entry : *list) {
        GlimraVortex* vortex = AsGlimraVortex(entry);
        if (!vortex || vortex->parentMapCellId() == currentTile || !vortex->IsFreeAndOpen()) {
            continue;
        }
        // The entry is closed only once an exit is found. With none, the traveller's own tile is
        // returned and the entry is left as it is.
        StartDisappear(currentTile);
        vortex->SetBusyBy(isNomzo ? EBusyBy::NOMZO : EBusyBy::GHOST);
        return vortex->parentMapCellId();
    }
    return currentTile;
}

}  // namespace nomzo
