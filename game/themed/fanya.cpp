/*
 * Runs Fanya's hunt from floor target to arrow. A ghost that steps on a target gets marked; Fanya
 * picks a marked ghost that nobody holds, chases it, and draws her bow once it stands in a clear
 * straight line. Drawing claims the ghost, which then stands held until the arrow kills it or the
 * hold is given back, so a path that ends a shot without a hit must release it. Fanya and her
 * arrow know the ghost by its unique id, with -1 for none, and look it up again whenever they need
 * it.
 */
#include "game/themed/fanya.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "game/actors/ghosts/ghost.h"
#include "game/actors/nomzo/nomzo.h"
#include "game/core/audio/specific_audio_manager.h"
#include "game/maze_objects/interactive_manager.h"
#include "game/round_model/data/gameplay_globals_themed_data.h"
#include "game/round_model/maze/stage_maze_data.h"
#include "game/round_model/model/round_access.h"
#include "game/themed/themed_tile_predicates.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(FanyaTarget, InteractiveObject) {}
KILN_REGISTER_COMPONENT(FanyaArrow, InteractiveObject) {}
KILN_REGISTER_COMPONENT(Fanya, InteractiveObject) {
    KILN_FIELD(initDirection);
}

namespace {

using enum EInteractiveObjectType;
using FS = Fanya::EFanyaState;
using TS = FanyaTarget::EFanyaTargetState;
using AS = FanyaArrow::EFanyaArrowState;

// A set of one kind, since the tile tests take sets.
inline constexpr KindSet kOwnTarget{QUILLO_FANYA_TARGET};

// The facing of each shooting state, from SHOOT_LEFT on.
constexpr EDirectionVector2Type kShotFacings[] = {
    EDirectionVector2Type::LEFT, EDirectionVector2Type::RIGHT, EDirectionVector2Type::UP,
    EDirectionVector2Type::DOWN};

SpecificAudioManager* Audio() {
    return SpecificAudioManager::InstanceOrNull();
}

struct RowColumn {
    int row = -1;
    int column = -1;
};

// A tile that is not valid leaves both at -1. LineOfShot counts on this for an absent Nomzo, who
// then shares no row or column with a valid tile.
RowColumn RowColumnOf(const StageMazeData& data, int tile) {
    RowColumn rc;
    if (data.IsValidTileIdx(tile)) data.GetTileRowColumn(tile, rc.row, rc.column);
    return rc;
}

// Whether every tile of row `row` (or column, with `alongRow` false) from
// `from` up to, not including, `to` is walkable.
bool OpenBetween(const StageMazeData& data, bool alongRow, int fixed, int from, int to) {
    // From 3 to 6 this tests 3, 4 and 5. With both ends equal it tests nothing and the way counts
    // as open.
    for (int i = from; i < to; ++i) {
        const int tile = alongRow ? data.GetTileIdx(fixed, i) : data.GetTileIdx(i, fixed);
        if (!tile_predicates::IsWalkable(tile)) return false;
    }
    return true;
}

}  // namespace

// ---- FanyaTarget ----------------------------------------------------------------------

void FanyaTarget::Init(EInteractiveObjectType kind) {
    InteractiveObject::Init(kind);
    SetNeedUpdate(true);
    m_eNormalLayer = static_cast<int>(EGamplayZOrderType::ZORDER_QUILLO_FANYA_TARGET);
    themed::ApplyStateNow(*this, static_cast<int>(TS::TARGET_IDLE));
    SetAutodestroyTimer(themed::Globals().m_fQuilloFanyaTargetDuration);
}

// Null counts as not available, so a failed lookup can be passed in directly.
bool FanyaTarget::IsGhostAvailable(const Ghost* ghost) {
    return ghost && !ghost->IsInNest() && themed::IsGhostAlive(*ghost);
}

bool FanyaTarget::OnCollidedWithGhost(Ghost& ghost) {
    const bool taken = InteractiveObject::OnCollidedWithGhost(ghost);
    // A ghost that already carries the mark doesn't use up a second target.
    if (!IsGhostAvailable(&ghost) || ghost.crosshairFanya()) {
        // Left waiting for a later ghost.
        SetECollidedWithGhost(EGhostID::NULL_);
        return taken;
    }
    SetNextAnimState(static_cast<int>(TS::TARGET_ACTIVATION));
    // The ghost's id is kept because the crosshair starts later, when the activation animation
    // ends. The mark itself is set now: it stops other targets from taking the same ghost and lets
    // Fanya choose it.
    SetGhostTarget(ghost.ghostId());
    ghost.SetCrosshairFanya();
    if (SpecificAudioManager* audio = Audio()) audio->OnFanyaTrapTrigger();
    return taken;
}

void FanyaTarget::OnAnimationEnded() {
    if (crtAnimState() != static_cast<int>(TS::TARGET_ACTIVATION) || markedToDestroy()) return;
    // The ghost may have died or gone back to its nest during the animation, so it is looked up
    // and tested again. The target goes away in either case.
    if (ghostTarget() != EGhostID::NULL_) {
        Ghost* ghost = themed::GhostByGhostId(ghostTarget());
        if (IsGhostAvailable(ghost)) ghost->StartCrosshairFanya();
    }
    SetMarkedToDestroy(true);
}

// ---- FanyaArrow ---------------------------------------------------------------------------

void FanyaArrow::Init(EInteractiveObjectType kind) {
    InteractiveObject::Init(kind);
    SetNeedUpdate(true);
    SetIsMoving(true);
    m_eNormalLayer = static_cast<int>(EGamplayZOrderType::ZORDER_QUILLO_FANYA_ARROW);
    // Holds just until SetProps, which LooseArrow calls right after adding the arrow, queues the
    // state for the real direction.
    themed::ApplyStateNow(*this, static_cast<int>(AS::ARROW_UP));
}

// The ghost is given by its unique id, not by the EGhostID that a target stores. A zero direction
// would match no state and leave the animation as it was.
void FanyaArrow::SetProps(int ghostID, EDirectionVector2Type direction) {
    SetTargetGhost(ghostID);
    const DirectionVector2 d = DirectionVector2::GetDirectionVector2_FromType(direction);
    if (const auto state =
            themed::StateFacing(d, AS::ARROW_RIGHT, AS::ARROW_LEFT, AS::ARROW_UP, AS::ARROW_DOWN)) {
        SetNextAnimState(static_cast<int>(*state));
    }
    SetDirection(d);
}

float FanyaArrow::GetCurrentSpeed() {
    return themed::WalkerSpeed(themed::Globals().m_fQuilloFanyaArrowSpeed, false);
}

void FanyaArrow::StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) {
    InteractiveObject::StepUpdate(fStepDeltaTime, fRealStepDeltaTime);
    // The arrow's own callbacks, GetWantedTargetToReach and OnCollidedWithGhost, can mark it for
    // destruction, and nothing below may then touch the ghost again.
    if (markedToDestroy()) return;
    if (crtTileId() == -1) {
        Destroy();
        return;
    }
    if (targetGhost() == -1) return;
    Ghost* ghost = themed::GhostByUniqueID(targetGhost());
    if (!ghost) return;
    if (!themed::IsGhostAlive(*ghost)) {
        Destroy();
    } else if (ghost->crtCellId() == crtTileId()) {
        // Sharing a tile is enough for a hit. The call goes through the same method as a reported
        // collision, which ignores an arrow that is already marked.
        OnCollidedWithGhost(*ghost);
    }
}

// More than a getter: it ends the arrow when there is nothing left to fly at. It then returns the
// arrow's own position, so the arrow has no way to go.
kiln::Vec2 FanyaArrow::GetWantedTargetToReach() {
    const Ghost* ghost = targetGhost() == -1 ? nullptr : themed::GhostByUniqueID(targetGhost());
    if (crtTileId() == -1 || !ghost || !themed::IsGhostAlive(*ghost)) {
        Destroy();
        return position();
    }
    return ghost->GetPosition();
}

bool FanyaArrow::OnCollidedWithGhost(Ghost& ghost) {
    const bool taken = InteractiveObject::OnCollidedWithGhost(ghost);
    // Ghosts other than the target are flown past. The noted collision is wiped, so that the arrow
    // stays open for its own ghost.
    if (targetGhost() == -1 || ghost.uniqueID() != targetGhost() || markedToDestroy()) {
        SetECollidedWithGhost(EGhostID::NULL_);
        return taken;
    }
    // A hit doesn't go through Destroy, so the hold is given back here, before the kill.
    ghost.SetAttackedBySpellID(-1);
    ghost.SetFrightenedKilledByFanya();
    ghost.KillMe(false);
    SetMarkedToDestroy(true);
    return true;
}

// Ends the arrow without a kill. The ghost must be released before the id is cleared, or it would
// stay held with no arrow coming. A second call finds -1 and releases nobody.
void FanyaArrow::Destroy() {
    SetMarkedToDestroy(true);
    if (targetGhost() != -1) {
        if (Ghost* ghost = themed::GhostByUniqueID(targetGhost())) ghost->SetAttackedBySpellID(-1);
    }
    SetTargetGhost(-1);
}

// ---- Fanya ------------------------------------------------------------------------------------

void Fanya::Init(EInteractiveObjectType kind) {
    InteractiveObject::Init(kind);
    themed::InitWalker(*this,
                       {EGamplayZOrderType::ZORDER_QUILLO_FANYA, static_cast<int>(FS::WALK_DOWN)});
    // The cooldown stays at the base's 0: her first target comes in her
    // first step.
    SetTargetGhost(-1);
}

void Fanya::Reset() {
    // The death removed her arrows without a word to the ghost they flew
    // at, and that ghost still carries her id: give every hold of hers back,
    // or it stands still for the rest of the round.
    themed::ReleaseEveryGhostOf(uniqueID());
    themed::ResetWalker(*this, static_cast<int>(FS::WALK_DOWN), initDirection);
    // Unlike after Init, a whole cooldown has to pass before the first target.
    SetTargetSpawnCooldown(themed::Globals().m_fQuilloFanyaTargetSpawnCooldown);
    SetTargetGhost(-1);
}

void Fanya::SetAsContentToMapCell(int mapCellIdx) {
    InteractiveObject::SetAsContentToMapCell(mapCellIdx);
    themed::PlaceWalkerFirstTime(*this, mapCellIdx);
}

// Works as a range test, so the four shooting states must stay next to each other, with SHOOT_LEFT
// first and SHOOT_DOWN last.
bool Fanya::IsShooting() const {
    return crtAnimState() >= static_cast<int>(FS::SHOOT_LEFT) &&
           crtAnimState() <= static_cast<int>(FS::SHOOT_DOWN);
}

float Fanya::GetCurrentSpeed() {
    const GameplayGlobalsThemedData& g = themed::Globals();
    // Having a ghost picks the chase speed. The second argument holds her in place while she
    // shoots, also after the arrow has left and the target is cleared.
    return themed::WalkerSpeed(
        targetGhost() < 0 ? g.m_fQuilloFanyaSpeed : g.m_fQuilloFanyaChaseSpeed, IsShooting());
}

void Fanya::SetDirection(DirectionVector2 direction) {
    // Standing still with the bow drawn, the walk may ask her for a way on
    // every step: the direction is kept, the walk state waits for the shot's
    // end, else it would cut the shot off.
    const int next = nextAnimState();
    // Shoot just queues its state, so the current one may still be a walk when a new direction
    // comes in. Testing the queued state as well covers that gap.
    if (IsShooting() ||
        (next >= static_cast<int>(FS::SHOOT_LEFT) && next <= static_cast<int>(FS::SHOOT_DOWN))) {
        InteractiveObject::SetDirection(direction);
        return;
    }
    themed::SetWalkDirection<EFanyaState>(*this, direction);
}

void Fanya::OnAnimationEnded() {
    if (!IsShooting()) return;
    // Her own SetDirection holds the walk back while she shoots; a zero
    // direction names no walk state, so WALK_DOWN stands for it.
    SetNextAnimState(static_cast<int>(FS::WALK_DOWN));
    themed::SetWalkDirection<EFanyaState>(*this, crtDirection());
}

// Answers whether she should roam. Without a ghost she first tries to pick one at random among
// those marked and held by nobody; success returns false, and the chase begins. Picking claims
// nothing yet: that waits until she draws the bow.
bool Fanya::UseNewRandomTargetPoint() {
    if (targetGhost() < 0) {
        const std::vector<Ghost*> ghosts = themed::Ghosts();
        const int i = themed::RandomPickIndex(static_cast<int>(ghosts.size()), [&](int k) {
            const Ghost* g = ghosts[static_cast<std::size_t>(k)];
            return g->crosshairFanya() && g->attackedBySpellID() < 0;
        });
        if (i >= 0) {
            SetTargetGhost(ghosts[static_cast<std::size_t>(i)]->uniqueID());
            return false;
        }
    }
    return targetGhost() < 0;
}

// A dead target is forgotten here, and StepUpdate relies on that: it merely skips a dead ghost.
// With no ghost to chase she takes a random step.
kiln::Vec2 Fanya::GetWantedTargetToReach() {
    if (const Ghost* ghost = themed::GhostByUniqueID(targetGhost())) {
        if (themed::IsGhostAlive(*ghost)) return ghost->GetPosition();
        SetTargetGhost(-1);
    }
    return themed::RandomStepTarget(*this);
}

// Looks at the tile twice: what lies there now must leave room, and what the tile started the
// round with must be one of the listed kinds. Tiles with one of her targets on them or beside them
// are out. A negative result means no tile fits.
int Fanya::GetValidTargetTile() {
    using namespace tile_predicates;
    return themed::RandomPickTile([](int tile) {
        return !IsOnBorderRing(tile) && IsWalkable(tile) &&
               !HoldsNowAnyOf(tile, kinds::kFloorDropBarsNow, kinds::kStaticFires, kinds::kDragons,
                              kOwnTarget) &&
               !AnyNeighbourHoldsNow(tile, kOwnTarget) &&
               StartsWithAnyOf(tile, kinds::kFloorDropStarts, kinds::kGhostMoveMarkers,
                               kinds::kStaticFires, kinds::kDragons);
    });
}

void Fanya::Shoot(DirectionVector2 direction) {
    // StateFacing takes right before left, the other way round than the shooting states and
    // kShotFacings run.
    if (const auto state = themed::StateFacing(direction, FS::SHOOT_RIGHT, FS::SHOOT_LEFT,
                                               FS::SHOOT_UP, FS::SHOOT_DOWN)) {
        SetNextAnimState(static_cast<int>(*state));
    }
}

// Gives the direction of a shot, or zero if there is none. With Fanya in column 3, the ghost in
// column 7 of the same row and a range of 4, the distance of 4 is just allowed; a range of 3 gives
// zero. Columns 3 to 6 must be walkable, and Nomzo must not stand anywhere from 3 to 7, both ends
// included. The answer is then right. Both on one tile also gives right.
DirectionVector2 Fanya::LineOfShot(int own, int ghost, int nomzo, int range) {
    const StageMazeData* data = round_access::MazeData();
    if (!data || !data->IsValidTileIdx(own) || !data->IsValidTileIdx(ghost)) {
        return DirectionVector2::zero;
    }
    const RowColumn f = RowColumnOf(*data, own);
    const RowColumn g = RowColumnOf(*data, ghost);
    const RowColumn p = RowColumnOf(*data, nomzo);
    if (f.row == g.row) {
        const int lo = std::min(f.column, g.column);
        const int hi = std::max(f.column, g.column);
        if (hi - lo > range) return DirectionVector2::zero;
        if (p.row == f.row && lo <= p.column && p.column <= hi) return DirectionVector2::zero;
        if (!OpenBetween(*data, true, f.row, lo, hi)) return DirectionVector2::zero;
        return g.column < f.column ? DirectionVector2::left : DirectionVector2::right;
    }
    // The same tests as above, with rows and columns exchanged.
    if (f.column == g.column) {
        const int lo = std::min(f.row, g.row);
        const int hi = std::max(f.row, g.row);
        if (hi - lo > range) return DirectionVector2::zero;
        if (p.column == f.column && lo <= p.row && p.row <= hi) return DirectionVector2::zero;
        if (!OpenBetween(*data, false, f.column, lo, hi)) return DirectionVector2::zero;
        // Row 0 is the top row.
        return g.row < f.row ? DirectionVector2::up : DirectionVector2::down;
    }
    return DirectionVector2::zero;
}

void Fanya::PlaceTargets(float fRealStepDeltaTime) {
    SetTargetSpawnCooldown(targetSpawnCooldown() - fRealStepDeltaTime);
    // The cooldown is set again just when a tile is found. Until then it stays at or below zero,
    // and the search is repeated on the next step.
    if (targetSpawnCooldown() > 0.0f) return;
    const int tile = GetValidTargetTile();
    if (tile < 0) return;
    SetTargetSpawnCooldown(themed::Globals().m_fQuilloFanyaTargetSpawnCooldown);
    if (InteractiveManager* manager = round_access::Objects()) {
        manager->AddInteractiveObject(QUILLO_FANYA_TARGET, tile);
    }
}

void Fanya::LooseArrow() {
    const int ghostID = targetGhost();
    // Cleared before anything else, so that one shot gives one arrow: StepUpdate returns early
    // without a target, even though the shooting animation is still running.
    SetTargetGhost(-1);
    InteractiveManager* manager = round_access::Objects();
    auto* arrow = manager ? dynamic_cast<FanyaArrow*>(
                                manager->AddInteractiveObject(QUILLO_FANYA_ARROW, crtTileId()))
                          : nullptr;
    if (!arrow) {
        // Her tile still holds a live arrow, so this shot has none: the
        // ghost would stand held with nothing flying at it. Let it go; it
        // keeps its mark, so she may hunt it again.
        if (Ghost* ghost = themed::GhostByUniqueID(ghostID))
            themed::ReleaseGhost(*ghost, uniqueID());
        return;
    }
    // The arrow was added by tile; this moves it to her exact position.
    arrow->SetPosition(position());
    // Counts from SHOOT_LEFT, so SHOOT_UP gives index 2 and the facing UP. This holds just in a
    // shooting state, which StepUpdate checks before it calls.
    arrow->SetProps(
        ghostID,
        kShotFacings[static_cast<std::size_t>(crtAnimState() - static_cast<int>(FS::SHOOT_LEFT))]);
    if (SpecificAudioManager* audio = Audio()) audio->OnFanyaShot();
}

void Fanya::StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) {
    InteractiveObject::StepUpdate(fStepDeltaTime, fRealStepDeltaTime);
    // Runs ahead of the early returns, so targets keep coming while she chases or shoots.
    PlaceTargets(fRealStepDeltaTime);
    if (crtTileId() == -1 || targetGhost() < 0) return;
    if (IsShooting()) {
        // The arrow leaves partway through the animation, once its progress reaches the set
        // timing, not when the bow is drawn.
        if (themed::ProgressReached(*this, themed::Globals().m_fQuilloFanyaShotTiming)) {
            LooseArrow();
        }
        return;
    }
    Ghost* ghost = themed::GhostByUniqueID(targetGhost());
    if (!ghost || !themed::IsGhostAlive(*ghost) || ghost->crtCellId() == -1) return;
    const Nomzo* nomzo = round_access::GetNomzo();
    const DirectionVector2 facing =
        LineOfShot(crtTileId(), ghost->crtCellId(), nomzo ? nomzo->crtCellId() : -1,
                   themed::Globals().m_nQuilloFanyaShotRange);
    if (facing == DirectionVector2::zero) return;
    Shoot(facing);
    // Holds the ghost while the bow is drawn, so that it is still in line when the arrow leaves.
    themed::ClaimGhost(*ghost, uniqueID());
}

// ---- FanyaCrosshair ---------------------------------------------------------------------

namespace themed {

KILN_REGISTER_COMPONENT(FanyaCrosshair, InteractiveObject) {}

void FanyaCrosshair::Init(EInteractiveObjectType kind) {
    InteractiveObject::Init(kind);
    SetNeedUpdate(true);
    m_eNormalLayer = static_cast<int>(EGamplayZOrderType::ZORDER_QUILLO_FANYA_CROSSHAIR);
    ApplyStateNow(*this, static_cast<int>(EFanyaCrosshairState::CROSSHAIR_PENDING));
}

// The intro passes into idle once. The end of another state changes nothing here.
void FanyaCrosshair::OnAnimationEnded() {
    if (crtAnimState() == static_cast<int>(EFanyaCrosshairState::CROSSHAIR_INTRO)) {
        SetNextAnimState(static_cast<int>(EFanyaCrosshairState::CROSSHAIR_IDLE));
    }
}

}  // namespace themed
}  // namespace nomzo
