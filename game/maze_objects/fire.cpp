/*
 * Runs the burning and resting phases of every fire kind and supplies the helpers its family
 * shares for look, clips and a walk between two tiles. Init picks the clips and starts the fire
 * burning; StepUpdate then counts down the phase timer, flips the active flag when it runs out,
 * and lets UpdateAnim derive the shown state from flag and timer. The contact handlers read the
 * same flag, so a fire that is out affects neither Nomzo nor ghosts. Path ends, target, flag and
 * timer sit in the base record, while the last shown state is kept in the object to spot changes.
 */
#include "game/maze_objects/fire.h"

#include <algorithm>

#include "game/actors/ghosts/ghost.h"
#include "game/actors/ghosts/ghost_tuning.h"
#include "game/actors/nomzo/nomzo.h"
#include "game/core/audio/specific_audio_manager.h"
#include "game/maze_objects/interactive_manager.h"
#include "game/round_model/anim/animations_data.h"
#include "game/round_model/data/gameplay_data_manager.h"
#include "game/round_model/data/gameplay_globals_data.h"
#include "game/round_model/maze/stage_maze_tile.h"
#include "game/round_model/model/round_access.h"
#include "kiln/core/transform.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(Fire, InteractiveObject) {
    KILN_FIELD(fireSpriteRenderer);
}

namespace {

using enum EInteractiveObjectType;
using EState = Ghost::EState;

// The stage's times when the round has data; the stage defaults otherwise.
template <typename Getter>
float DataOr(Getter getter, float fallback) {
    // A value found in the round's data is returned as it is, even 0; the fallback answers just
    // for missing data.
    const GameplayDataManager* data = round_access::Data();
    return data ? (data->*getter)() : fallback;
}

}  // namespace

namespace hazard_family {

void SetUpLook(InteractiveObject& object, kiln::SpriteRenderer* renderer,
               EGamplayZOrderType layer) {
    // Only the depth changes here; x and y keep the place the object already has.
    kiln::Vec3 p = object.transform().position();
    p.z = 0.0f;
    object.transform().SetPosition(p);
    if (renderer) renderer->sortingOrder = round_access::DrawOrder(layer, 0);
    object.m_eNormalLayer = static_cast<int>(layer);
    object.m_eBackLayer = object.m_eNormalLayer;
}

float ClipLength(InteractiveObject& object, int state) {
    // A negative duration is raised to 0, so callers can use the result as a wait without checking
    // it.
    return std::max(0.0f, object.GetAnimDuration(state));
}

bool IsPlaying(InteractiveObject& object) {
    const AnimationsData* data = object.animationsData();
    // A state without a clip counts as not playing, so code waiting for the clip to end does not
    // wait on one that is absent.
    if (!data || !data->GetAnimation(object.GetStateName(object.crtAnimState()))) return false;
    return object.GetCurrentAnimProgressNormalized() <= 1.0f;
}

void Restart(InteractiveObject& object, int state) {
    // Dropping the state to -1 first makes the request a real change even when the record already
    // holds the same state.
    object.SetCrtAnimState(-1);
    object.ForceAnimationNow(state);
}

kiln::Vec2 TileCentreOr(const InteractiveObject& object, int tile) {
    // The fallback keeps the object where it stands, so an id of -1 cannot move it to a made-up
    // point.
    if (const StageMazeTile* t = round_access::Tile(tile)) return t->tileCenterPosition();
    return object.position();
}

void ClearPath(InteractiveObject& object) {
    auto& r = object.record();
    r.m_nTileStartIdx = -1;
    r.m_nTileEndIdx = -1;
    r.m_nCurrentTargetTileIDX = -1;
    // The object still has to be stepped while it stands, because the two flags are separate:
    // updating is on, moving is off.
    r.m_needUpdate = true;
    r.m_bIsMoving = false;
}

InteractiveObject* FreeBadFruitOnTile(const InteractiveObject& object) {
    const InteractiveManager* manager = round_access::Objects();
    if (!manager) return nullptr;
    InteractiveObject* fruit =
        manager->GetInteractiveObjectCollideWith(EInteractiveObjectType::MOVING_BAD_FRUIT, object);
    // A fruit already marked for removal is treated as gone, although the manager can still return
    // it.
    if (!fruit || fruit->markedToDestroy()) return nullptr;
    const int holder = fruit->attackedBySpellID();
    // A holder of -1 means nobody has claimed the fruit. A claim by the asking object also passes,
    // so a spell finds the fruit it holds again on later calls.
    return holder == -1 || holder == object.uniqueID() ? fruit : nullptr;
}

void StartShuttle(InteractiveObject& object, int nTileStartIdx, int nTileEndIdx) {
    auto& r = object.record();
    r.m_nTileStartIdx = nTileStartIdx;
    r.m_nTileEndIdx = nTileEndIdx;
    // Equal ends leave the object standing: it is still placed on the start tile, then the method
    // returns before any walking state is set.
    r.m_bIsMoving = nTileStartIdx != nTileEndIdx;
    const kiln::Vec2 start = TileCentreOr(object, nTileStartIdx);
    object.SetPosition(start);
    if (!r.m_bIsMoving) return;
    r.m_bConsiderOppositeDirection = true;
    object.SetTargetPoint(start);
    // Target and current tile both name the start, so the first UpdateShuttleTarget call finds the
    // object on its target and switches to the far end.
    r.m_nCurrentTargetTileIDX = nTileStartIdx;
    object.SetCrtDirection(DirectionVector2::GetRandomDirection());
    object.SetCrtTileId(nTileStartIdx);
    object.SetNewWantedTargetPoint();
    object.SetTrackMovement(true);
}

bool UpdateShuttleTarget(InteractiveObject& object) {
    auto& r = object.record();
    const int tile = object.crtTileId();
    int next = r.m_nCurrentTargetTileIDX;
    // The switch needs both the target and the tile underfoot to name the same end. With ends 12
    // and 16, standing on 12 while aiming at 12 gives 16; on 14 nothing changes; on 16 the target
    // becomes 12 again.
    if (next == r.m_nTileStartIdx && tile == r.m_nTileStartIdx) {
        next = r.m_nTileEndIdx;
    } else if (next == r.m_nTileEndIdx && tile == r.m_nTileEndIdx) {
        next = r.m_nTileStartIdx;
    } else {
        return false;
    }
    r.m_nCurrentTargetTileIDX = next;
    r.m_bConsiderOppositeDirection = true;
    object.SetTrackMovement(true);
    return true;
}

}  // namespace hazard_family

bool Fire::IsCyclingKind(EInteractiveObjectType kind) {
    return kind == FIRE__STATIC_BLUE_GHOSTS_ON_OFF || kind == FIRE__STATIC_KILL_GHOSTS_ON_OFF ||
           kind == FIRE_DRAGON_BREATH_ON_OFF;
}

void Fire::Init(EInteractiveObjectType kind) {
    // The base goes first and the clip names are filled before SetStartProps, because that call
    // already shows a state and GetStateName answers from this array.
    InteractiveObject::Init(kind);
    hazard_family::SetUpLook(*this, fireSpriteRenderer.Get(),
                             EGamplayZOrderType::ZORDER_INTERACTIVE_FIRE);
    hazard_family::ClearPath(*this);

    switch (kind) {
        case FIRE__STATIC_BLUE_GHOSTS:
            m_arrAnimationNames = {"anim_Fire_Static", "anim_Fire_Static", "anim_Fire_Static", ""};
            break;
        case FIRE__STATIC_BLUE_GHOSTS_ON_OFF:
            m_arrAnimationNames = {"anim_Fire_OnOff_Off", "anim_Fire_OnOff_On",
                                   "anim_Fire_OnOff_Ready", ""};
            break;
        case FIRE__STATIC_KILL_GHOSTS_ON_OFF:
            m_arrAnimationNames = {"anim_Dragon_off", "anim_Dragon_On", "anim_Dragon_Ready", ""};
            break;
        case FIRE_DRAGON_BREATH_ON_OFF:
            m_arrAnimationNames = {"anim_Fire_Dragon_Off", "anim_Fire_Dragon_On",
                                   "anim_Fire_Dragon_Ready", "anim_Fire_Dragon_Unready"};
            break;
        // The moving fire ends up here, as does a kind without a case of its own.
        default:
            m_arrAnimationNames = {"anim_Fire_Moving", "anim_Fire_Moving", "anim_Fire_Moving", ""};
            break;
    }
    SetStartProps();
}

void Fire::SetStartProps() {
    SetActiveFire(true);
    // The cycle flag is cleared first and SetTimer then raises it again for cycling kinds, so the
    // order of these calls decides whether the fire cycles. A steady fire keeps the flag off and
    // its timer at 0.
    SetIsOnOff(false);
    SetTimerOnOff(0.0f);
    SetTimer(1);
    OnChangeAnim(EFireState::ON);
}

void Fire::SetStartPropsOff() {
    SetActiveFire(false);
    SetIsOnOff(true);
    SetTimerOnOff(0.0f);
    SetTimer(0);
    OnChangeAnim(EFireState::OFF);
}

void Fire::SetTimer(int on) {
    if (!IsCyclingKind(type())) return;
    SetIsOnOff(true);
    // Any argument other than 1 picks the off time.
    SetTimerOnOff(on == 1 ? GetFireTimeOn() : GetFireTimeOff());
}

float Fire::GetFireTimeOn() const {
    if (type() == FIRE_DRAGON_BREATH_ON_OFF) {
        return DataOr(&GameplayDataManager::GetDragonBreathOnTime, 2.0f);
    }
    return DataOr(&GameplayDataManager::GetFireOnTime, 4.0f);
}

float Fire::GetFireTimeOff() const {
    if (type() == FIRE_DRAGON_BREATH_ON_OFF) {
        return DataOr(&GameplayDataManager::GetDragonBreathOffTime, 3.0f);
    }
    return DataOr(&GameplayDataManager::GetFireOffTime, 4.0f);
}

float Fire::GetFireReadyTime() const {
    if (type() == FIRE_DRAGON_BREATH_ON_OFF) {
        return DataOr(&GameplayDataManager::GetDragonBreathReadyTimeUntilOn, 1.0f);
    }
    return DataOr(&GameplayDataManager::GetFireReadyTimeUntilOn, 1.0f);
}

void Fire::StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) {
    InteractiveObject::StepUpdate(fStepDeltaTime, fRealStepDeltaTime);
    // A frozen fire keeps its timer and its active flag, and so its phase, but the look is still
    // refreshed below.
    if (!IsFrozen() && isOnOff()) {
        // A step equal to the time left also ends the phase: 0.5 left and a step of 0.5 flips it
        // at once instead of leaving a timer of 0.
        if (fRealStepDeltaTime < timerOnOff()) {
            SetTimerOnOff(timerOnOff() - fRealStepDeltaTime);
        } else if (activeFire()) {
            // The rest of the step is dropped: the new phase runs its full time.
            SetActiveFire(false);
            SetTimer(0);
        } else {
            SetActiveFire(true);
            SetTimer(1);
        }
    }
    UpdateAnim();
}

void Fire::UpdateAnim() {
    EFireState state = EFireState::OFF;
    // Burning outranks the timer, so a steady fire with its timer at 0 shows ON and not READY.
    if (activeFire()) {
        state = EFireState::ON;
    } else if (timerOnOff() <= GetFireReadyTime()) {
        state = EFireState::READY;
    } else if (HasUnreadyAnimation() &&
               (m_eLastEFireState == EFireState::ON || m_eLastEFireState == EFireState::UNREADY)) {
        state = EFireState::UNREADY;
    }
    // The clip restarts on a change alone; restarting it on each step would hold it at its first
    // frame.
    if (state != m_eLastEFireState) OnChangeAnim(state);
}

void Fire::OnChangeAnim(EFireState eFireState) {
    m_eLastEFireState = eFireState;
    // From its start, even when the record already names that state (a copy
    // shown by the pool before its kind was known).
    hazard_family::Restart(*this, static_cast<int>(eFireState));
}

std::string Fire::GetStateName(int state) {
    // States outside the array, such as the -1 set by Restart or COUNT, give an empty name instead
    // of reading past the end.
    if (state < 0 || state >= static_cast<int>(m_arrAnimationNames.size())) return {};
    return m_arrAnimationNames[static_cast<std::size_t>(state)];
}

void Fire::OnActivated() {
    // Shown again: the animation of the current phase starts over.
    m_eLastEFireState = EFireState::COUNT;
    UpdateAnim();
}

void Fire::Reset() {
    ShowMe(true);
    if (type() == FIRE_DRAGON_BREATH_ON_OFF) {
        // A breath is its dragon's: after a lost life it waits out a full
        // off phase, whichever of the two is reset first.
        SetStartPropsOff();
        return;
    }
    SetStartProps();
    // SetStartProps leaves the path ends alone, so they can be read back to put the fire on its
    // start tile again.
    if (type() == FIRE__MOVING_BLUE_GHOSTS) SetMovingFire(tileStartIdx(), tileEndIdx());
}

bool Fire::OnCollidedWithNomzo() {
    if (!activeFire()) return false;
    Nomzo* nomzo = round_access::GetNomzo();
    // Nomzo already dying from this or another fire is not killed again:
    // the fire stays in contact on every step of the death.
    if (nomzo && nomzo->GetCurrentStateType() != NomzoStatesManager::EStateTypes::DYING) {
        nomzo->KillMe();
    }
    // The answer is false even after a kill, which leaves the contact unrecorded and lets the fire
    // act again.
    return false;
}

bool Fire::OnCollidedWithGhost(Ghost& ghost) {
    if (!activeFire() || !ghost.CanCollide()) return false;
    const EState state = ghost.crtState();
    switch (type()) {
        case FIRE__STATIC_BLUE_GHOSTS:
        case FIRE__STATIC_BLUE_GHOSTS_ON_OFF:
        case FIRE__MOVING_BLUE_GHOSTS:
            // A ghost frightened by the parrot is left out here but accepted by the killing kinds
            // below. States on neither list, such as DEAD, pass unharmed.
            if (state != EState::NORMAL && state != EState::FRIGHTENED &&
                state != EState::FRIGHTENED_FIRE) {
                return false;
            }
            // The sound belongs to the moment the ghost turns; a ghost already frightened by fire
            // has its time restarted silently.
            if (state != EState::FRIGHTENED_FIRE) {
                if (SpecificAudioManager* audio = SpecificAudioManager::InstanceOrNull()) {
                    audio->OnFireMakesGhostBlue();
                }
            }
            ghost.SetFrightenedFire(DataOr(&GameplayDataManager::GetGhostBlueFromFireTime, 3.0f));
            return false;
        case FIRE__STATIC_KILL_GHOSTS_ON_OFF:
        case FIRE_DRAGON_BREATH_ON_OFF:
            if (state != EState::NORMAL && state != EState::FRIGHTENED &&
                state != EState::FRIGHTENED_PARROT && state != EState::FRIGHTENED_FIRE &&
                state != EState::FRIGHTENED_FIRE_KILL) {
                return false;
            }
            ghost.SetFrightenedFireKill();
            // The false argument makes this a burn, which adds no score, unlike a ghost that is
            // eaten.
            ghost.KillMe(false);
            return false;
        default:
            return false;
    }
}

void Fire::SetMovingFire(int nTileStartIdx, int nTileEndIdx) {
    hazard_family::StartShuttle(*this, nTileStartIdx, nTileEndIdx);
}

kiln::Vec2 Fire::GetWantedTargetToReach() {
    // Asking for the target also advances it, so this call can change the record and must come
    // before the tile is read.
    hazard_family::UpdateShuttleTarget(*this);
    return hazard_family::TileCentreOr(*this, currentTargetTileIDX());
}

float Fire::GetCurrentSpeed() {
    // The ghosts' tuning holds the round's frightened speed and globals.
    const GhostTuning& ghosts = GhostTuning::Get();
    if (type() != FIRE__MOVING_BLUE_GHOSTS) return ghosts.speedFrightened;
    // The multiplier scales the frightened speed: a speed of 4 with a multiplier of 0.5 moves the
    // fire at 2.
    return ghosts.speedFrightened * GhostTuning::Globals().m_fMovingFireSpeedMultiplier;
}

}  // namespace nomzo
