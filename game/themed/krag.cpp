/*
 * Runs a walker who opens manholes in the maze, and the manholes themselves, which catch Nomzo or
 * a ghost. Once his cooldown is over and he stands on the centre of a suitable tile, Krag plays a
 * reveal and asks the InteractiveManager for a manhole there; the cooldown starts again when that
 * animation ends. A manhole idles, then smokes, and a contact during the smoke loop becomes its
 * target, kept in sharkTarget. The attack kills the target at a set point of its animation, and
 * the end of the attack releases whatever was not killed.
 */
#include "game/themed/krag.h"

#include <cmath>
#include <optional>

#include "game/actors/ghosts/ghost.h"
#include "game/actors/nomzo/nomzo.h"
#include "game/core/audio/specific_audio_manager.h"
#include "game/maze_objects/interactive_manager.h"
#include "game/round_model/data/gameplay_data_manager.h"
#include "game/round_model/data/gameplay_globals_themed_data.h"
#include "game/round_model/maze/stage_maze_data.h"
#include "game/round_model/model/round_access.h"
#include "game/themed/themed_tile_predicates.h"
#include "kiln/render/sprite_renderer.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(Krag, InteractiveObject) {}
KILN_REGISTER_COMPONENT(KragManhole, InteractiveObject) {}

namespace {

using enum EInteractiveObjectType;
using EKragState = Krag::EKragState;
using EManholeState = KragManhole::EKragManholeState;
namespace tp = tile_predicates;

// He reveals only standing on a tile's centre, within this distance.
constexpr float kCentreTolerance = 0.01f;

// What his own tile must not hold now.
constexpr KindSet kKragTileExclusions{PELLET,
                                      POWER_PELLET,
                                      FAST_PELLET,
                                      FAT_PELLET,
                                      GHOST_MOVE__ON_A_SPEED_SLOW_TILE,
                                      GHOST_MOVE__ON_A_SPEED_UP_TILE,
                                      HIDING_PLACE,
                                      QUILLO_KRAG_MANHOLE};
// The ghosts' no-turn markers, looked for in the maze data around him.
constexpr EInteractiveObjectType kNoTurnMarkers[] = {
    GHOST_MOVE__NO_TURN_STRAIGHT, GHOST_MOVE__NO_TURN__DOWN, GHOST_MOVE__NO_TURN__LEFT,
    GHOST_MOVE__NO_TURN__RIGHT, GHOST_MOVE__NO_TURN__UP};
constexpr KindSet kManholes{QUILLO_KRAG_MANHOLE};

SpecificAudioManager* Audio() {
    return SpecificAudioManager::InstanceOrNull();
}

// Without round data the window is 0, so blinking cannot begin before the duration has run out.
float BlinkWindow() {
    const GameplayDataManager* data = round_access::Data();
    return data ? data->GetGhostTimeBlinkInBlueTime() : 0.0f;
}

// A wall beside the tile (at column + side) must not have a road diagonally
// below it; off the grid either way the test passes.
bool SideWallPasses(int tile, int side) {
    const int beside = tp::NeighbourOf(tile, 0, side);
    if (beside < 0 || tp::IsWalkable(beside)) return true;
    const int below = tp::NeighbourOf(tile, 1, side);
    // With a wall on the right, a road to the lower right refuses the tile and a second wall there
    // accepts it. A road on the right has already passed above, whatever lies below it.
    return below < 0 || !tp::IsWalkable(below);
}

}  // namespace

// ---- Krag -----------------------------------------------------------------------------

void Krag::Init(EInteractiveObjectType kind) {
    InteractiveObject::Init(kind);
    themed::InitWalker(*this, {EGamplayZOrderType::ZORDER_QUILLO_KRAG,
                               static_cast<int>(EKragState::WALK_DOWN), false});
    // The cooldown counts down, and 0 or less means ready. Starting with the full value keeps him
    // from revealing as soon as he appears.
    SetCooldown(themed::Globals().m_fQuilloKragCooldown);
}

void Krag::Reset() {
    themed::ResetWalker(*this, static_cast<int>(EKragState::WALK_DOWN), initDirection);
    SetIgnoreBlockers(false);
    SetCooldown(themed::Globals().m_fQuilloKragCooldown);
}

void Krag::SetAsContentToMapCell(int mapCellIdx) {
    InteractiveObject::SetAsContentToMapCell(mapCellIdx);
    themed::PlaceWalkerFirstTime(*this, mapCellIdx);
}

void Krag::SetDirection(DirectionVector2 direction) {
    InteractiveObject::SetDirection(direction);
    // The walk turns at once, without a state change: the frame count goes
    // on and the walk does not restart at every corner.
    if (const auto state = themed::WalkStateOf<EKragState>(direction)) {
        // Both values are written: the current one alone would leave an older request pending, and
        // the next one alone would go through a state change. A direction without a walk state
        // leaves both as they are.
        SetNextAnimStateValue(*state);
        SetCrtAnimState(*state);
    }
}

bool Krag::CanMoveToDirection(DirectionVector2 dir, kiln::Vec2& finalePos,
                              bool bCheckTurnRestriction) {
    // The base runs even if a manhole then refuses the move, because it is the call that receives
    // finalePos.
    const bool base = InteractiveObject::CanMoveToDirection(dir, finalePos, bCheckTurnRestriction);
    // Manholes the maze data places are his obstacles; those he lifts
    // during the round are not.
    const int ahead = themed::TileAhead(crtTileId(), dir);
    if (ahead >= 0 && tp::StartsWithKind(ahead, QUILLO_KRAG_MANHOLE)) return false;
    return base;
}

// Looks at the current state, so a reveal that is only requested does not count yet.
bool Krag::IsRevealing() const {
    const int s = crtAnimState();
    return s == static_cast<int>(EKragState::MANHOLE_REVEAL_LEFT_AND_UP) ||
           s == static_cast<int>(EKragState::MANHOLE_REVEAL_RIGHT_AND_DOWN);
}

float Krag::GetCurrentSpeed() {
    return themed::WalkerSpeed(themed::Globals().m_fQuilloKragMovementSpeed, IsRevealing());
}

void Krag::StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) {
    InteractiveObject::StepUpdate(fStepDeltaTime, fRealStepDeltaTime);
    // Counting stops at the first value of 0 or below, and that value stays until the reveal
    // animation ends.
    if (cooldown() > 0.0f) SetCooldown(cooldown() - fRealStepDeltaTime);

    const int tile = crtTileId();
    if (cooldown() <= 0.0f && tile >= 0) {
        const kiln::Vec2 centre = themed::TileCentre(tile, position());
        const kiln::Vec2 off = position() - centre;
        // An offset of (0.003, 0.004) is 0.005 from the centre and passes; (0.01, 0.01) is about
        // 0.014 away and fails. The distance comes first, so the wider tile search runs only when
        // he is centred.
        if (std::sqrt(off.x * off.x + off.y * off.y) <= kCentreTolerance && IsSpawnTile()) {
            std::optional<EKragState> reveal;
            // Four directions share two animations. Any other direction leaves the choice empty,
            // and nothing is revealed on this step.
            switch (DirectionVector2::GetDirectionType_FromVector2(crtDirection())) {
                case EDirectionVector2Type::RIGHT:
                case EDirectionVector2Type::DOWN:
                    reveal = EKragState::MANHOLE_REVEAL_RIGHT_AND_DOWN;
                    break;
                case EDirectionVector2Type::LEFT:
                case EDirectionVector2Type::UP:
                    reveal = EKragState::MANHOLE_REVEAL_LEFT_AND_UP;
                    break;
                default:
                    break;
            }
            // The cooldown stays at or below 0 for the whole reveal, so this point can be reached
            // on many steps. Comparing with the requested state keeps the animation and the sound
            // from starting again.
            if (reveal && nextAnimState() != static_cast<int>(*reveal)) {
                SetNextAnimState(static_cast<int>(*reveal));
                if (SpecificAudioManager* audio = Audio()) audio->OnKragManholeReveal();
            }
        }
    }

    if (IsRevealing() && tile >= 0 &&
        themed::ProgressReached(*this, themed::Globals().m_fQuilloKragManholeRevealTiming)) {
        // Asked again on later steps; the manager makes one per tile.
        if (InteractiveManager* manager = round_access::Objects()) {
            manager->AddInteractiveObject(QUILLO_KRAG_MANHOLE, tile);
        }
    }
}

void Krag::OnAnimationEnded() {
    if (!IsRevealing()) return;
    SetCooldown(themed::Globals().m_fQuilloKragCooldown);
    // Puts the walk state back as both current and next, which ends the reveal. His direction was
    // kept during it, so he walks on the same way.
    SetDirection(crtDirection());
    // A reveal timing the animation never reached still leaves a manhole.
    if (crtTileId() >= 0 && IsSpawnTile()) {
        if (InteractiveManager* manager = round_access::Objects()) {
            manager->AddInteractiveObject(QUILLO_KRAG_MANHOLE, crtTileId());
        }
    }
}

// Searches his tile and then the four straight arms out to the range; diagonals are not looked at.
// A range of 2 covers at most 9 tiles. For the arms, stageData chooses between the maze data and
// what the tiles hold now.
bool Krag::IsObjectInRange(EInteractiveObjectType objType, int range, bool stageData) const {
    const int tile = crtTileId();
    if (tp::HoldsNowKind(tile, objType)) return true;
    constexpr int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (int k = 1; k <= range; ++k) {
        for (const auto& step : kSteps) {
            const int n = tp::NeighbourOf(tile, step[0] * k, step[1] * k);
            // An arm that leaves the grid is skipped while the others go on. Walls do not end an
            // arm, so things behind them count too.
            if (n < 0) continue;
            if (stageData ? tp::StartsWithKind(n, objType) : tp::HoldsNowKind(n, objType)) {
                return true;
            }
        }
    }
    return false;
}

// Every rule must hold, and the tile is checked first because the later tests rely on a valid
// index. Krag asks this before a reveal and again at its end, so the answer can change in between
// as fruit or pellets come and go.
bool Krag::IsSpawnTile() const {
    const int tile = crtTileId();
    if (tile < 0 || !tp::IsInBand(tile, 1)) return false;
    if (IsObjectInRange(FRUIT, 2, false) || IsObjectInRange(BONUS_FRUIT_PELLET, 2, false)) {
        return false;
    }
    for (const EInteractiveObjectType marker : kNoTurnMarkers) {
        if (IsObjectInRange(marker, 2, true)) return false;
    }
    if (IsNearNest(tile, themed::Globals().m_nQuilloKragNestRange)) return false;
    if (tp::HoldsNowAny(tile, kKragTileExclusions)) return false;
    if (tp::SpacingSquareHoldsNow(tile, themed::Globals().m_nQuilloKragManholeSpacing, kManholes)) {
        return false;
    }
    // Both sides must pass, so one wall with a road diagonally below it is enough to refuse the
    // tile.
    return SideWallPasses(tile, 1) && SideWallPasses(tile, -1);
}

// ---- KragManhole ----------------------------------------------------------------------

void KragManhole::Init(EInteractiveObjectType kind) {
    InteractiveObject::Init(kind);
    SetNeedUpdate(true);
    m_eNormalLayer = static_cast<int>(EGamplayZOrderType::ZORDER_QUILLO_KRAG_MANHOLE);
    m_eBackLayer = m_eNormalLayer;
    themed::ApplyStateNow(*this, static_cast<int>(EManholeState::MANHOLE_IDLE));
    const GameplayGlobalsThemedData& g = themed::Globals();
    // The duration runs from creation and includes the idle wait. With a duration of 10 and a
    // smoke delay of 2, about 8 seconds are left for the smoke.
    SetDuration(g.m_fQuilloKragDuration);
    SetIdleTimer(g.m_fQuilloKragSmokeDelay);
    // -1 stands for no target. Ghosts are stored by their id, and Nomzo by nomzoFakeID, which is
    // why that value is compared before the test for 0 and above.
    SetSharkTarget(-1);
}

void KragManhole::Reset() {
    InteractiveObject::Reset();
    // A manhole does not outlast a reset. The mark is set after the base call, so nothing done
    // there can take it back.
    SetMarkedToDestroy(true);
}

void KragManhole::SetNextAnimState(int state) {
    InteractiveObject::SetNextAnimState(state);
    // The sound belongs to the request, so each request for this state plays it, before the
    // animation has begun.
    if (state == static_cast<int>(EManholeState::SHARK_ATTACK)) {
        if (SpecificAudioManager* audio = Audio()) audio->OnKragSharkAttack();
    }
}

void KragManhole::ShowMe(bool bEnableShow) {
    // The shark keeps Nomzo in view until it lets go.
    if (!bEnableShow && sharkTarget() == nomzoFakeID) return;
    InteractiveObject::ShowMe(bEnableShow);
}

// Switches the sprites without going through ShowMe, so blinking leaves the object's own shown
// flag alone.
void KragManhole::Show(bool show) {
    for (auto& renderer : m_arrSpriteRenderer) {
        if (kiln::SpriteRenderer* r = renderer.Get()) r->SetEnabled(show);
    }
}

void KragManhole::ToggleShow() {
    // Each renderer is flipped from its own state, so sprites that differ stay different; Show
    // brings them all to one value.
    for (auto& renderer : m_arrSpriteRenderer) {
        if (kiln::SpriteRenderer* r = renderer.Get()) r->SetEnabled(!r->enabled());
    }
}

// Gives back what the contact took: Nomzo's freeze or the claim on a ghost. After a kill the
// target is -1 and nothing happens.
void KragManhole::UnlockTarget() {
    const int target = sharkTarget();
    if (target == nomzoFakeID) {
        if (Nomzo* nomzo = round_access::GetNomzo()) nomzo->SetFreezeTime(0.0f);
    } else if (target >= 0) {
        if (Ghost* ghost = themed::GhostByGhostId(static_cast<EGhostID>(target))) {
            // The release names this manhole by the same id that made the claim.
            themed::ReleaseGhost(*ghost, uniqueID());
        }
    }
}

void KragManhole::StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) {
    InteractiveObject::StepUpdate(fStepDeltaTime, fRealStepDeltaTime);
    const float dt = fRealStepDeltaTime;

    if (IsInState(EManholeState::MANHOLE_IDLE)) {
        SetIdleTimer(idleTimer() - dt);
        if (idleTimer() <= 0.0f) {
            SetNextAnimState(static_cast<int>(EManholeState::MANHOLE_SMOKE_INTRO));
        }
    } else if (IsInState(EManholeState::MANHOLE_SMOKE_LOOP)) {
        const float blink = BlinkWindow();
        // Blinking warns that the manhole is about to close, and starts when the remaining time
        // fits into the window.
        if (duration() <= blink) {
            SetBlinkTimer(blinkTimer() - dt);
            if (blinkTimer() <= 0.0f) {
                ToggleShow();
                // A window of 1.8 gives a flip every 0.2 seconds, so about nine before the manhole
                // closes.
                SetBlinkTimer(blink / 9.0f);
            }
        }
    }

    SetDuration(duration() - dt);
    // A playing attack is left to finish even when the time is up; OnAnimationEnded closes the
    // manhole afterwards. Leaving out MANHOLE_DISAPPEAR avoids asking again for the state already
    // playing.
    if (duration() <= 0.0f && !IsInState(EManholeState::SHARK_ATTACK) &&
        !IsInState(EManholeState::MANHOLE_DISAPPEAR)) {
        SetNextAnimState(static_cast<int>(EManholeState::MANHOLE_DISAPPEAR));
    }

    if (IsInState(EManholeState::SHARK_ATTACK) &&
        themed::ProgressReached(*this, themed::Globals().m_fQuilloKragSharkKillTiming)) {
        StepSharkAttack();
        return;
    }
    // Held still for as long as the shark has it.
    if (sharkTarget() == nomzoFakeID) {
        // The freeze is set again on each step, so it cannot run out while the shark holds him.
        if (Nomzo* nomzo = round_access::GetNomzo()) nomzo->SetFreezeTime(1.0f);
    }
}

void KragManhole::StepSharkAttack() {
    const int target = sharkTarget();
    if (target == nomzoFakeID) {
        if (Nomzo* nomzo = round_access::GetNomzo()) {
            nomzo->KillMe();
            nomzo->SetFreezeTime(0.0f);
        }
        // The timing stays reached for the rest of the animation, so clearing the target is what
        // keeps the kill from being repeated.
        SetSharkTarget(-1);
        return;
    }
    if (target < 0) return;
    Ghost* ghost = themed::GhostByGhostId(static_cast<EGhostID>(target));
    // Gone or dead by another cause: tried again until the attack ends.
    if (!ghost || !themed::IsGhostAlive(*ghost)) return;
    // The cause is recorded before the kill, so that it is already in place for anything KillMe
    // sets off.
    ghost->SetFrightenedKilledByKragShark();
    ghost->KillMe(false);
    SetSharkTarget(-1);
}

// Moves the manhole on at the end of its animations. The idle and smoke loop states fall to the
// default, because StepUpdate and the contacts decide when those end.
void KragManhole::OnAnimationEnded() {
    switch (static_cast<EManholeState>(crtAnimState())) {
        case EManholeState::MANHOLE_SMOKE_INTRO:
            SetNextAnimState(static_cast<int>(EManholeState::MANHOLE_SMOKE_LOOP));
            // Sets the first interval in advance; it starts to run only when the blink window
            // opens, so the sprites stay on for one more interval.
            SetBlinkTimer(BlinkWindow() / 9.0f);
            break;
        case EManholeState::MANHOLE_DISAPPEAR:
            UnlockTarget();
            SetMarkedToDestroy(true);
            break;
        case EManholeState::SHARK_ATTACK:
            UnlockTarget();
            SetNextAnimState(static_cast<int>(EManholeState::MANHOLE_DISAPPEAR));
            break;
        default:
            break;
    }
}

bool KragManhole::OnCollidedWithNomzo() {
    const bool taken = InteractiveObject::OnCollidedWithNomzo();
    if (IsInState(EManholeState::MANHOLE_SMOKE_LOOP)) {
        SetNextAnimState(static_cast<int>(EManholeState::SHARK_ATTACK));
        SetSharkTarget(nomzoFakeID);
        // Blinking may have left the sprites off at the moment of contact, and the attack has to
        // be seen.
        Show(true);
    } else {
        // Not smoking yet (or done): the same contact counts again later.
        SetCollidedWithNomzo(false);
    }
    // Returns the base class's answer unchanged, whether or not the attack was started.
    return taken;
}

bool KragManhole::OnCollidedWithGhost(Ghost& ghost) {
    const bool taken = InteractiveObject::OnCollidedWithGhost(ghost);
    if (themed::IsGhostAlive(ghost) && IsInState(EManholeState::MANHOLE_SMOKE_LOOP)) {
        SetNextAnimState(static_cast<int>(EManholeState::SHARK_ATTACK));
        SetSharkTarget(static_cast<int>(ghost.ghostId()));
        // The claim is made under this manhole's id, and UnlockTarget gives it back if the ghost
        // is still the target when the attack ends.
        themed::ClaimGhost(ghost, uniqueID());
        Show(true);
    } else {
        // Forgets the contact, so a living ghost that came too early can still be caught once the
        // smoke loop runs.
        SetECollidedWithGhost(EGhostID::NULL_);
    }
    return taken;
}

}  // namespace nomzo
