/*
 * Runs one ghost: a step refreshes its effects, advances a vortex passage and the timer of its
 * state, walks or flies it, and then tests for a meeting with Nomzo. Two state machines work side
 * by side: m_crtState says what condition the ghost is in, and the movement state, one of four
 * GhostMoveState objects, picks the next target point whenever the last one is reached. What has
 * to survive a save lives in m_pGhostRMSData, which the movement states, speed rules and collision
 * tests share. Init must come first, since it creates the movement states that stepping and
 * loading rely on.
 */
#include "game/actors/ghosts/ghost.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "game/actors/ghosts/ghost_move_states.h"
#include "game/actors/ghosts/ghost_tuning.h"
#include "game/actors/ghosts/ghosts_manager.h"
#include "game/actors/nomzo/nomzo.h"
#include "game/core/audio/specific_audio_manager.h"
#include "game/core/base/utils.h"
#include "game/maze_objects/interactive_manager.h"
#include "game/maze_objects/interactive_object.h"
#include "game/round_model/data/gameplay_globals_data.h"
#include "game/round_model/maze/stage_maze.h"
#include "game/round_model/model/round_access.h"
#include "game/round_model/model/round_rules.h"
#include "game/round_model/model/themed_hooks.h"
#include "kiln/core/transform.h"
#include "kiln/services/log.h"

namespace nomzo {

namespace {

using EState = Ghost::EState;

// May be null; callers test it and fall back to cell -1, the point {0, 0} or doing nothing.
StageMaze* Maze() {
    return StageMaze::Current();
}

Nomzo* CurrentNomzo() {
    return round_access::GetNomzo();
}

// Without rules the result is -1, which callers read as no blue time: they test for > 0 or take
// the larger of this and another timer.
float BlueTime() {
    RoundRules* level = round_access::Rules();
    return level ? level->blueTimeTimer() : -1.0f;
}

float Distance(kiln::Vec2 a, kiln::Vec2 b) {
    const kiln::Vec2 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y);
}

// A set of ghost states, one bit each.
class StateSet {
public:
    // States with the values 0 and 2 give the bits 1 | 4 = 5. Listing a state twice changes
    // nothing.
    constexpr StateSet(std::initializer_list<EState> states) {
        for (EState state : states) m_bits |= Bit(state);
    }
    constexpr StateSet operator|(StateSet other) const { return StateSet(m_bits | other.m_bits); }
    constexpr bool contains(EState state) const { return (m_bits & Bit(state)) != 0; }

private:
    constexpr explicit StateSet(std::uint32_t bits) : m_bits(bits) {}
    static constexpr std::uint32_t Bit(EState state) {
        return std::uint32_t{1} << static_cast<unsigned>(state);
    }
    std::uint32_t m_bits = 0;
};
// Bit shifts by the enum value, which must stay below the 32 bits of m_bits. The assert looks at
// DEAD alone, so it covers the enum only while DEAD has the highest value.
static_assert(static_cast<int>(EState::DEAD) < 32, "a StateSet holds 32 states");

// The frightened states by what they mean for the rest of the ghost.
// Touching Nomzo in one of these gets the ghost eaten.
constexpr StateSet kEdible = {
    EState::FRIGHTENED,       EState::FRIGHTENED_PARROT,        EState::FRIGHTENED_FIRE,
    EState::FRIGHTENED_NIVRA, EState::FRIGHTENED_GORVIK,        EState::FRIGHTENED_TRESSA,
    EState::FRIGHTENED_MORLO, EState::FRIGHTENED_ORLENA,        EState::FRIGHTENED_ORLENA_LAMP,
    EState::FRIGHTENED_MIRRU, EState::FRIGHTENED_MIRRU_BURSTING};
// Entering one of these turns the ghost blue, its blink starting again.
constexpr StateSet kTurnsBlue = kEdible | StateSet{EState::FRIGHTENED_KILLED_BY_MINE};
// The ghost stands where it is: no speed at all.
constexpr StateSet kStandsStill = {
    EState::FRIGHTENED_PARROT,         EState::FRIGHTENED_KILLED_BY_MINE,
    EState::FRIGHTENED_NIVRA,          EState::FRIGHTENED_TRESSA,
    EState::FRIGHTENED_ORLENA_LAMP,    EState::FRIGHTENED_MIRRU,
    EState::FRIGHTENED_MIRRU_BURSTING, EState::PETRIFIED_SELKA};
// Held fast: the walk does not even plan again when the ghost stands on its target.
constexpr StateSet kHeldFast = {EState::FRIGHTENED_PARROT, EState::FRIGHTENED_NIVRA,
                                EState::FRIGHTENED_KILLED_BY_MINE};
// Running from Nomzo at the frightened speed.
constexpr StateSet kFleeing = {EState::FRIGHTENED, EState::FRIGHTENED_FIRE,
                               EState::FRIGHTENED_GORVIK, EState::FRIGHTENED_ORLENA};
// The labels an attacker sets just before it kills the ghost.
constexpr StateSet kKillLabels = {
    EState::FRIGHTENED_FIRE_KILL,           EState::FRIGHTENED_KILLED_BY_SPELL,
    EState::FRIGHTENED_KILLED_BY_LIGHTNING, EState::FRIGHTENED_KILLED_BY_MINE,
    EState::FRIGHTENED_KRILLO_KILL,         EState::FRIGHTENED_SUCRA_KILL,
    EState::FRIGHTENED_TALU_WAVE_KILL,      EState::FRIGHTENED_KRAG_SHARK_KILL,
    EState::FRIGHTENED_FANYA_KILL,          EState::FRIGHTENED_RENZI_KILL};

// A timer that runs out in the step in which it is not greater than dt; it is
// then 0. True when it ran out.
bool CountDown(float& timer, float dt) {
    // With dt 0.02 a timer of 0.05 drops to 0.03 and goes on, and one of 0.02 ends now. A timer
    // already at 0 reports its end again at each call, so a caller has to leave the state that
    // counts it.
    if (timer > dt) {
        timer -= dt;
        return false;
    }
    timer = 0.0f;
    return true;
}

}  // namespace

// The round record m_pGhostRMSData is not among these fields; it travels through PrepareForSave
// and LoadFromSave.
KILN_REGISTER_COMPONENT(Ghost, kiln::Component) {
    KILN_FIELD(m_arrSpriteEffectsDesc);
    KILN_FIELD(m_arrAnimatorEffectsDesc);
    KILN_FIELD(m_arrGhostInteractiveEffectsDesc);
    KILN_FIELD(m_pSpriteRenderer);
    KILN_FIELD(m_pStrokeSpriteRenderer);
    KILN_FIELD(m_pEyeSpriteRenderer);
    KILN_FIELD(m_pZeusStunEffectObj);
    KILN_FIELD(m_pZeusGlitchOutlineSpriteRenderer);
    KILN_FIELD(m_pZeusGlitchMaskSpriteRenderer);
}

Ghost::Ghost() = default;
Ghost::~Ghost() = default;

bool Ghost::IsEdibleState(EState state) {
    return kEdible.contains(state);
}

// None of these labels is in kEdible, so a ghost that carries one neither kills Nomzo nor gets
// eaten when they touch.
bool Ghost::IsKillLabel(EState state) {
    return kKillLabels.contains(state);
}

// --- Life and save -------------------------------------------------------------

kiln::Vec2 Ghost::NestPoint(int rowOffset, int columnOffset, int subposition) {
    // The offsets count tiles from the nest's left door. Without a maze or such a tile the point
    // is {0, 0}.
    const StageMaze* maze = Maze();
    if (!maze || !maze->mazeData()) return {0.0f, 0.0f};
    const int tile = maze->mazeData()->GetTileIdxRelativeToNestLeftDoor(rowOffset, columnOffset);
    const StageMazeTile* t = maze->GetTile(tile);
    if (!t) return {0.0f, 0.0f};
    return t->GetSubPosition(static_cast<ETileSubpositionType>(subposition));
}

void Ghost::CreateEnterNestRoadPositions() {
    auto& road = m_pGhostRMSData.m_enterNestRoadPosList;
    // Rebuilt from scratch so that a second Init does not lengthen the road. The movement states
    // keep an index into this list, so its order matters and a save must fit its length.
    road.clear();
    road.push_back(NestPoint(-1, 0, static_cast<int>(ETileSubpositionType::CENTER_RIGHT)));
    road.push_back(NestPoint(2, 0, static_cast<int>(ETileSubpositionType::BOTTOM_RIGHT)));
}

// Moves the object only. The current cell stays as it was and no tile is told, unlike SetPosition;
// Init, loading and flying depend on that.
void Ghost::PlaceObject(kiln::Vec2 position) {
    transform().SetPositionXY(position.x, position.y);
}

kiln::Vec2 Ghost::GetPosition() const {
    const kiln::Vec3 p = transform().position();
    return {p.x, p.y};
}

void Ghost::Init(const GhostData& pGhostData, int nUniqueID) {
    GhostRMSData& r = m_pGhostRMSData;
    r.m_nUniqueID = nUniqueID;
    r.m_ghostId = pGhostData.m_eGhostId;
    r.m_nAttackedBySpellID = -1;
    r.m_bEnableTrackMovement = false;
    r.m_fUsingVortexRemainingTime = 0.0f;
    r.m_eUsingVortexState = ETeleportState::NONE;
    r.m_nCurrentGlitchApplied = -1;
    r.m_nLastGlitchApplied = -1;

    const GhostTuning& tuning = GhostTuning::Get();
    r.m_fSpeedNormal = tuning.speedNormal;
    r.m_fSpeedFrightened = tuning.speedFrightened;
    r.m_fSpeedOnASpeedSlowTile = tuning.speedOnASpeedSlowTile;
    r.m_fSpeedOnASpeedUpTile = tuning.speedOnASpeedUpTile;
    r.m_fSpeedDead = tuning.speedDead;
    r.m_fSpeedInNest = tuning.speedInNest;

    // The first entry for this ghost counts. Without one the counter keeps the value it had.
    for (const auto& entry : tuning.nestExitPelletsCounterList) {
        if (entry.m_eGhostId == r.m_ghostId) {
            r.m_nestExitCounter = entry.m_nNbOfPelletsForExit;
            break;
        }
    }

    // The ghost keeps its own copy of the speed-up list with the stage's
    // thresholds, so the difficulty data stays as the editor made it.
    r.m_speedUpData.reset();
    for (const auto& entry : tuning.speedUpNotEatenPelletsCounterList) {
        if (entry.m_eGhostId != r.m_ghostId) continue;
        GhostSpeedUpNotEatenPelletsCounterData copy = entry;
        for (std::size_t i = 0; i < copy.m_arrSpeedUpDataList.size(); ++i) {
            // The first entry gets the first threshold and any further ones the second: thresholds
            // of 20 and 10 give 20, 10, 10 for three entries. CheckSpeedUp relies on later entries
            // having the tighter limit.
            copy.m_arrSpeedUpDataList[i].m_nNbOfNotEatenPellets =
                i == 0 ? tuning.remainingPelletsFirstDiffFlag
                       : tuning.remainingPelletsSecondDiffFlag;
        }
        r.m_speedUpData = std::move(copy);
        break;
    }
    r.m_isInSpeedUp = false;

    CreateEnterNestRoadPositions();
    CalculateStartPosition();
    CalculateInNestPosition();

    // The cell is filled in below instead of through SetPosition, so placing the ghost does not
    // count as entering a tile.
    PlaceObject(r.m_positionStart);
    transform().SetLocalScale(1.0f);
    {
        const kiln::Vec3 p = transform().position();
        transform().SetPosition({p.x, p.y, 0.0f});
    }
    r.m_crtCellId = Maze() ? Maze()->GetCellAtPosition(r.m_positionStart) : -1;
    // A target equal to the position means that the ghost has arrived, so a ghost in the maze
    // plans its first move as soon as StepWalk finds it has any speed.
    r.m_targetPoint = r.m_positionStart;

    // The slots follow the values of EGhostMovingStateTypes: GetMovingState uses the value as an
    // index, and CanMoveToDirection casts the IN_MAZE slot to its concrete type.
    m_movingStates[0] = std::make_unique<GhostMoveState_InMaze>();
    m_movingStates[1] = std::make_unique<GhostMoveState_WaitInNest>();
    m_movingStates[2] = std::make_unique<GhostMoveState_ExitNest>();
    m_movingStates[3] = std::make_unique<GhostMoveState_EnterNest>();
    for (auto& state : m_movingStates) state->Init(this);

    CreateEffects();
    InitSpriteAndAnimatorEffects();

    SetZOrder(true);
    UpdateFrameAnim();
}

void Ghost::ResetAfterNomzoDeath() {
    GhostRMSData& r = m_pGhostRMSData;
    // Goes through SetPosition, so if the start lies in another cell, its tile is told of the
    // ghost.
    SetPosition(r.m_positionStart);
    ChangeState(EState::NORMAL, false);
    r.m_shouldChangeDirection = false;
    r.m_bFreezePosition = false;
    r.m_fUsingVortexRemainingTime = 0.0f;
    r.m_eUsingVortexState = ETeleportState::NONE;
    r.m_isInSpeedUp = false;
    r.m_bDancingLunetta = false;
    r.m_bDancingYelvi = false;
    r.m_bCrosshairFanya = false;
    r.m_nCurrentGlitchApplied = -1;
    r.m_nLastGlitchApplied = -1;
    // The charm, like the leaf and the book state below, holds the speed at 0 in GetCurrentSpeed;
    // left set, it would pin the ghost to its start.
    SetIvoraCharm(IvoraCharm::EIvoraCharmState::NULL_);
    r.m_nestExitCounterEnabled = false;
    r.m_bCaughtByWiyanaLeaf = false;
    r.m_eBerritBookReadingState = BerritBook::EReadingState::NONE;
}

GhostRMSData& Ghost::PrepareForSave() {
    // While playing, the position lives in the transform, so it is copied into the record only
    // here.
    const kiln::Vec3 p = transform().position();
    m_pGhostRMSData.POSITION = p;
    // Rebuilt in slot order, with an empty record for a missing state, because LoadFromSave
    // assigns the entries by index.
    m_pGhostRMSData.m_arrGhostMoveStateRMSData.clear();
    for (const auto& state : m_movingStates) {
        m_pGhostRMSData.m_arrGhostMoveStateRMSData.push_back(state ? state->PrepareForSave()
                                                                   : GhostMoveStateRMSData{});
    }
    // This is the live record, not a snapshot: a later step changes it.
    return m_pGhostRMSData;
}

kiln::Expected<void> Ghost::LoadFromSave(const GhostRMSData& record) {
    const std::string where = "Ghost.LoadFromSave";
    // All checks come before the first assignment, so a refused record leaves the ghost as it was.
    if (!kiln::EnumContains<EGhostState>(static_cast<int>(record.m_crtState))) {
        return kiln::Unexpected{
            where, "m_crtState: " + std::to_string(static_cast<int>(record.m_crtState)) +
                       " is not a ghost state"};
    }
    // MAX is tested separately because it belongs to the enum but names no movement state.
    if (!kiln::EnumContains<EGhostMovingStateTypes>(
            static_cast<int>(record.m_crtMovingStateType)) ||
        record.m_crtMovingStateType == EGhostMovingStateTypes::MAX) {
        return kiln::Unexpected{where, "m_crtMovingStateType: not a movement state"};
    }
    if (record.m_nGhostDirection < 0 || record.m_nGhostDirection > 3) {
        return kiln::Unexpected{where, "m_nGhostDirection: not a sprite direction"};
    }
    const DirectionVector2 d = record.m_crtDirection;
    // Lets through standing still and the four unit directions; a diagonal such as (1, 1) sums to
    // 2 and is refused.
    if (std::abs(d.x) + std::abs(d.y) > 1) {
        return kiln::Unexpected{where, "m_crtDirection: not a direction"};
    }
    const std::size_t roadLength = record.m_enterNestRoadPosList.size();
    // The road made by CreateEnterNestRoadPositions has two points, so anything shorter cannot be
    // walked.
    if (roadLength < 2) {
        return kiln::Unexpected{where, "m_enterNestRoadPosList: the nest road is too short"};
    }
    // Slot 0 moves in the maze, so only slots 1 to 3 need a valid road index: with two points, 0
    // or 1. A list of another length is not checked, and it is not applied below either.
    if (record.m_arrGhostMoveStateRMSData.size() == 4) {
        for (std::size_t i = 1; i < 4; ++i) {
            const int idx = record.m_arrGhostMoveStateRMSData[i].m_crtMovingIdx;
            if (idx < 0 || static_cast<std::size_t>(idx) >= roadLength) {
                return kiln::Unexpected{where, "m_arrGhostMoveStateRMSData[" + std::to_string(i) +
                                                   "].m_crtMovingIdx: outside the nest road"};
            }
        }
    }
    const StageMaze* maze = Maze();
    const int tiles = maze && maze->mazeData() ? maze->mazeData()->TilesCount() : 0;
    // -1 stands for no cell and is valid. The upper bound applies only when the maze is known:
    // with 900 tiles, 899 is the last one accepted.
    if (record.m_crtCellId < -1 || (tiles > 0 && record.m_crtCellId >= tiles) ||
        record.m_previousCellId < -1 || (tiles > 0 && record.m_previousCellId >= tiles)) {
        return kiln::Unexpected{where, "m_crtCellId: not a tile of this maze"};
    }

    m_pGhostRMSData = record;
    // The cell comes from the record, so placing the object does not enter its tile a second time.
    PlaceObject({record.POSITION.x, record.POSITION.y});
    if (record.m_arrGhostMoveStateRMSData.size() == 4) {
        for (std::size_t i = 0; i < 4; ++i) {
            if (m_movingStates[i]) {
                m_movingStates[i]->LoadFromSave(record.m_arrGhostMoveStateRMSData[i]);
            }
        }
    }
    InitSpriteAndAnimatorEffects();
    // The saved layer is not the renderers' layer: give the pieces the
    // orders of the restored state, so eyes and frightened ghosts draw in
    // their own bands.
    SetZOrder(true);
    UpdateFrameAnim();
    return {};
}

void Ghost::Show(bool show) {
    // The charm ends both when the ghost is hidden and when it appears, so it does not resume an
    // interrupted flight.
    SetIvoraCharm(IvoraCharm::EIvoraCharmState::NULL_);
    if (show) UpdateEffects();
    gameObject().SetActive(show);
    // Interactive effects are maze objects of their own, so they are handled besides the ghost's
    // object. Their renderers follow show, but the effects stay off until something enables them
    // again.
    for (auto& effect : m_arrGhostInteractiveEffects) {
        effect->Enable(false);
        effect->Show(show);
    }
}

// --- State -----------------------------------------------------------------------

void Ghost::ChangeState(EState newState, bool bForceAll) {
    GhostRMSData& r = m_pGhostRMSData;
    const EState oldState = r.m_crtState;
    r.m_crtState = newState;
    // Runs even when the state does not change, and switching tracking on wipes the marks, so a
    // repeated DEAD starts a fresh trail.
    SetTrackMovement(newState == EState::DEAD || r.m_bDancingLunetta);
    // GetCurrentSpeed tests the charm before DEAD, and StepWalk refuses to move a stunned ghost,
    // so either would keep the dead ghost from going home if it were left set.
    if (newState == EState::DEAD) {
        SetIvoraCharm(IvoraCharm::EIvoraCharmState::NULL_);
        SetDancingYelvi(false);
        r.m_nAttackedBySpellID = -1;
        r.m_bStunEffect = false;
    }
    // Setting the same state again leaves the colour and the blink timer alone unless bForceAll is
    // set, so a repeated FRIGHTENED does not restart the blink.
    if (!bForceAll && oldState == newState) return;
    SetZOrder(false);
    if (kTurnsBlue.contains(newState)) {
        r.m_nBlueWhiteTimer = 0.0f;
        SetFrightenedColor(EFrightenedColor::BLUE);
    }
    UpdateFrameAnim();
}

void Ghost::KillMe(bool bEaten) {
    if (Nomzo::DEBUG_NOT_KILLING) return;
    if (InteractiveManager* objects = InteractiveManager::Instance()) {
        objects->DestroyInteractiveParrot(ghostId());
    }
    // With a manager, the state change is left to OnGhostDied; only without one does the ghost set
    // DEAD itself.
    if (GhostsManager* manager = GhostsManager::Instance()) {
        manager->OnGhostDied(this, bEaten);
    } else {
        ChangeState(EState::DEAD, false);
    }
    // Effects of the hold or spell that the ghost died in must not travel on with it.
    for (auto& effect : m_arrGhostInteractiveEffects) effect->Enable(false);
    m_pGhostRMSData.m_bCrosshairFanya = false;
}

// --- Movement states ----------------------------------------------------------------

GhostMoveState* Ghost::GetMovingState(EMovingStateTypes type) const {
    const int i = static_cast<int>(type);
    // Any value outside the four slots gives null, and so does a slot not yet filled by Init;
    // callers test for it.
    if (i < 0 || i >= 4) return nullptr;
    return m_movingStates[static_cast<std::size_t>(i)].get();
}

void Ghost::SetCurrentMovingState(EMovingStateTypes type, bool froceRestart) {
    GhostRMSData& r = m_pGhostRMSData;
    // Staying in the same movement state does nothing unless a restart is forced, which then ends
    // and starts that state again.
    if (type == r.m_crtMovingStateType && !froceRestart) return;
    // The old state ends while it is still the current one, and the new one is recorded before it
    // starts, so each callback sees its own type in the record.
    if (GhostMoveState* current = GetMovingState(r.m_crtMovingStateType)) current->EndState();
    r.m_crtMovingStateType = type;
    if (GhostMoveState* next = GetMovingState(type)) next->StartState();
}

void Ghost::OnReachedTargetPoint() {
    if (GhostMoveState* current = GetMovingState(m_pGhostRMSData.m_crtMovingStateType)) {
        current->OnReachedTargetPoint();
    }
}

// ENTER_NEST does not count, so a ghost on its way in does not get the nest speed.
bool Ghost::IsInNest() const {
    const EMovingStateTypes t = m_pGhostRMSData.m_crtMovingStateType;
    return t == EMovingStateTypes::WAIT_IN_NEST || t == EMovingStateTypes::EXIT_NEST;
}

bool Ghost::IsWaitingInNest() const {
    return m_pGhostRMSData.m_crtMovingStateType == EMovingStateTypes::WAIT_IN_NEST;
}

void Ghost::ExitTheNest() {
    // Ignored in other movement states, so a ghost already leaving or in the maze is not sent
    // through the exit again.
    if (IsWaitingInNest()) SetCurrentMovingState(EMovingStateTypes::EXIT_NEST, false);
}

bool Ghost::CanMoveToDirection(DirectionVector2 dir, kiln::Vec2& finalePos,
                               bool bCheckTurnRestrictions) {
    // Outside the maze state the answer is no, and finalePos stays untouched.
    if (m_pGhostRMSData.m_crtMovingStateType != EMovingStateTypes::IN_MAZE) return false;
    auto* inMaze = static_cast<GhostMoveState_InMaze*>(GetMovingState(EMovingStateTypes::IN_MAZE));
    return inMaze && inMaze->CanMoveToDirection(dir, finalePos, bCheckTurnRestrictions);
}

void Ghost::SetTrackMovement(bool bEnable) {
    GhostRMSData& r = m_pGhostRMSData;
    r.m_bEnableTrackMovement = bEnable;
    if (!bEnable) return;
    // Sized on first use, one entry for each tile. Without a maze it stays empty, and the bounds
    // tests in the two methods below then switch tracking off in effect.
    if (r.m_arrTrackMovementPerTile.empty()) {
        const StageMaze* maze = Maze();
        const int tiles = maze && maze->mazeData() ? maze->mazeData()->TilesCount() : 0;
        r.m_arrTrackMovementPerTile.resize(static_cast<std::size_t>(tiles));
    }
    // Each switch-on forgets the old trail, even when tracking was already on.
    std::fill(r.m_arrTrackMovementPerTile.begin(), r.m_arrTrackMovementPerTile.end(), 0);
}

void Ghost::UpdateTrackMovement(DirectionVector2 newDirection) {
    GhostRMSData& r = m_pGhostRMSData;
    if (!r.m_bEnableTrackMovement || r.m_crtCellId < 0 ||
        static_cast<std::size_t>(r.m_crtCellId) >= r.m_arrTrackMovementPerTile.size()) {
        return;
    }
    // Each tile holds one bit per direction: after leaving in types 0 and 2 its entry is 1 | 4 =
    // 5.
    const int type = static_cast<int>(DirectionVector2::GetDirectionType_FromVector2(newDirection));
    r.m_arrTrackMovementPerTile[static_cast<std::size_t>(r.m_crtCellId)] |= 1 << type;
}

// True when the ghost already took this direction from its present tile since tracking was last
// switched on, which lets a choice of way prefer directions not tried yet.
bool Ghost::IsLowPriorityDirection(DirectionVector2 newDirection) const {
    const GhostRMSData& r = m_pGhostRMSData;
    if (!r.m_bEnableTrackMovement || r.m_crtCellId < 0 ||
        static_cast<std::size_t>(r.m_crtCellId) >= r.m_arrTrackMovementPerTile.size()) {
        return false;
    }
    const int type = static_cast<int>(DirectionVector2::GetDirectionType_FromVector2(newDirection));
    return (r.m_arrTrackMovementPerTile[static_cast<std::size_t>(r.m_crtCellId)] & (1 << type)) !=
           0;
}

// --- Targets -----------------------------------------------------------------------

kiln::Vec2 Ghost::GetAttackingTarget() {
    // Only the dance gives a real target here; otherwise the target is the fixed point {0, 0}.
    return m_pGhostRMSData.m_bDancingLunetta ? GetRandomTarget() : kiln::Vec2{0.0f, 0.0f};
}

kiln::Vec2 Ghost::GetRestingTarget() {
    return m_pGhostRMSData.m_bDancingLunetta ? GetRandomTarget() : kiln::Vec2{0.0f, 0.0f};
}

kiln::Vec2 Ghost::GetRandomTarget() {
    const kiln::Vec2 position = GetPosition();
    StageMaze* maze = Maze();
    if (!maze || !maze->mazeData()) return position;
    const StageMazeData& data = *maze->mazeData();
    int row = 0;
    int column = 0;
    maze->GetAnyCellRowCol(position, row, column);
    // A random start followed by clockwise turns tries each of the four directions once at most
    // and needs no list of open ways.
    DirectionVector2 dir = DirectionVector2::GetRandomDirection();
    for (int attempt = 0; attempt < 4; ++attempt) {
        // Turning back is ruled out. In a dead end nothing else is open, and the ghost's own
        // position is returned below.
        if (dir != -m_pGhostRMSData.m_crtDirection) {
            int tile = -1;
            if (dir == DirectionVector2::right) {
                tile = data.GetTileRightIdx(row, column);
            } else if (dir == DirectionVector2::left) {
                tile = data.GetTileLeftIdx(row, column);
            } else if (dir == DirectionVector2::down) {
                // DOWN is one row lower on screen, which is row + 1.
                tile = data.GetTileUpIdx(row, column);
            } else if (dir == DirectionVector2::up) {
                // Above the top row there is no tile; the test for tile >= 0 below covers a
                // negative index.
                tile = data.GetTileIdx(row - 1, column);
            }
            if (tile >= 0 && maze->CanMoveToTile(tile)) {
                if (const StageMazeTile* t = maze->GetTile(tile)) return t->tileCenterPosition();
            }
        }
        dir = DirectionVector2::GetNextDirection_Clockwise(dir);
    }
    return position;
}

// --- Position, direction ----------------------------------------------------------

void Ghost::SetPosition(float x, float y) {
    PlaceObject({x, y});
    // The old cell is kept so that the tile is told once on entry and not in each step spent
    // inside it.
    const int oldCell = m_pGhostRMSData.m_crtCellId;
    const StageMaze* maze = Maze();
    m_pGhostRMSData.m_crtCellId = maze ? maze->GetCellAtPosition(x, y) : -1;
    if (m_pGhostRMSData.m_crtCellId != oldCell) OnChangedCurrentCell();
}

void Ghost::OnChangedCurrentCell() {
    const int cell = m_pGhostRMSData.m_crtCellId;
    if (cell == -1) return;
    // DONE lasts until the ghost reaches another cell. The jump in StepVortex happens in state
    // EXIT, so arriving does not clear it. It is reset before the new tile is told, which
    // therefore meets a ghost free of its last vortex.
    if (m_pGhostRMSData.m_eUsingVortexState == ETeleportState::DONE) {
        m_pGhostRMSData.m_eUsingVortexState = ETeleportState::NONE;
    }
    if (StageMaze* maze = Maze()) {
        if (StageMazeTile* tile = maze->GetTile(cell)) tile->OnGhostEnteredMe(this);
    }
}

void Ghost::SetDirection(DirectionVector2 direction) {
    GhostRMSData& r = m_pGhostRMSData;
    const DirectionVector2 previous = r.m_crtDirection;
    r.m_crtDirection = direction;
    // A zero direction matches none of the four, so a ghost that stops keeps facing the way it
    // last went.
    if (direction == DirectionVector2::right) {
        r.m_nGhostDirection = static_cast<int>(EGhostDirection::GHOST_RIGHT);
    } else if (direction == DirectionVector2::left) {
        r.m_nGhostDirection = static_cast<int>(EGhostDirection::GHOST_LEFT);
    } else if (direction == DirectionVector2::up) {
        r.m_nGhostDirection = static_cast<int>(EGhostDirection::GHOST_UP);
    } else if (direction == DirectionVector2::down) {
        r.m_nGhostDirection = static_cast<int>(EGhostDirection::GHOST_DOWN);
    }
    if (direction != previous) UpdateFrameAnim();
}

// --- The step ---------------------------------------------------------------------

bool Ghost::Flies() const {
    const auto s = m_pGhostRMSData.m_eIvoraCharmState;
    return s == IvoraCharm::EIvoraCharmState::BIRDS_FLY_RIGHT ||
           s == IvoraCharm::EIvoraCharmState::BIRDS_FLY_LEFT ||
           s == IvoraCharm::EIvoraCharmState::BIRDS_OUTRO;
}

void Ghost::StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) {
    UpdateEffects();
    GhostRMSData& r = m_pGhostRMSData;
    // Taken before anything moves, so that the meeting test at the end compares the whole step, a
    // vortex jump included.
    r.m_previousPos = GetPosition();
    r.m_previousCellId = r.m_crtCellId;

    // Vortex, state timers and flight run on the real step time; only the walk uses
    // fStepDeltaTime.
    StepVortex(fRealStepDeltaTime);
    // False means that a ghost's death freezes this one: it neither moves nor meets Nomzo in this
    // step.
    if (StepStateTimer(fRealStepDeltaTime)) {
        const GhostsManager* manager = GhostsManager::Instance();
        if (manager && manager->shouldUpdateFrameAnim()) UpdateFrameAnim();
        // Must precede StepWalk, because GetCurrentSpeed reads the speed-up chosen here.
        CheckSpeedUp();
        if (Flies()) {
            StepFlight(fRealStepDeltaTime);
        } else if (r.m_eUsingVortexState != ETeleportState::ENTER &&
                   r.m_eUsingVortexState != ETeleportState::EXIT) {
            StepWalk(fStepDeltaTime);
        }
        CheckMeetingWithNomzo();
    }
    // A glitch counts for one step only: it moves to the last one and is cleared, so its source
    // has to apply it again in each step.
    r.m_nLastGlitchApplied = r.m_nCurrentGlitchApplied;
    r.m_nCurrentGlitchApplied = -1;
}

void Ghost::StepVortex(float dt) {
    GhostRMSData& r = m_pGhostRMSData;
    if ((r.m_eUsingVortexState != ETeleportState::ENTER &&
         r.m_eUsingVortexState != ETeleportState::EXIT) ||
        r.m_fUsingVortexRemainingTime <= 0.0f) {
        return;
    }
    // The result is not needed: the remaining time is compared with both limits below, and a step
    // long enough to use it up passes through both of them at once.
    CountDown(r.m_fUsingVortexRemainingTime, dt);
    const float total = GhostTuning::Globals().m_fGhostUsingVortexTotalTime;
    // The first half of the passage goes in and the second comes out: with a total of 1.0 the
    // ghost jumps when 0.5 or less is left.
    if (r.m_eUsingVortexState == ETeleportState::ENTER &&
        r.m_fUsingVortexRemainingTime <= total * 0.5f) {
        // A Glimra vortex picks its exit now among the vortices still open.
        if (ThemedHooks* themed = ThemedHooks::Current()) {
            r.m_nVortexTargetTile =
                themed->PassageExit(r.m_crtCellId, r.m_nVortexTargetTile, false);
        }
        r.m_eUsingVortexState = ETeleportState::EXIT;
        if (auto* audio = SpecificAudioManager::InstanceOrNull()) audio->OnGhostExitVortex();
        if (StageMaze* maze = Maze()) {
            // Without a valid exit tile the ghost stays where it is, but the passage still runs to
            // its end.
            if (const StageMazeTile* exit = maze->GetTile(r.m_nVortexTargetTile)) {
                SetPosition(exit->GetSubPosition(ETileSubpositionType::CENTER));
            }
        }
    }
    if (r.m_eUsingVortexState == ETeleportState::EXIT && r.m_fUsingVortexRemainingTime <= 0.0f) {
        // The old target lies near the entrance. Making the ghost's own position the target and
        // reporting arrival has the movement state plan afresh from the exit.
        r.m_targetPoint = GetPosition();
        OnReachedTargetPoint();
        r.m_eUsingVortexState = ETeleportState::DONE;
        if (ThemedHooks* themed = ThemedHooks::Current()) themed->PassageLeft(r.m_crtCellId);
    }
}

bool Ghost::StepStateTimer(float dt) {
    GhostRMSData& r = m_pGhostRMSData;
    const GhostsManager* manager = GhostsManager::Instance();
    const bool deathFreeze = manager && manager->IsGhostDeathFreezeOn();
    const auto normalOrFrightened = [this]() {
        // A hold that ends during blue time hands over to the ordinary frightened state, so the
        // ghost stays edible with the others.
        ChangeState(BlueTime() > 0.0f ? EState::FRIGHTENED : EState::NORMAL, false);
    };
    // t is the time left of a themed hold together with blue time.
    // The threshold is read only here: most steps need none of it.
    const auto blinkHeld = [&](float t) {
        const float threshold = GhostTuning::BlinkThreshold();
        CheckAndUpdateGhostTimeBlinkInBlueTime(t, dt, -1.0f);
        // Well before the end the colour is put back to blue in each step, so blinking shows only
        // near the end: with a threshold of 2 it is steady at 3 and may blink at 1.5.
        if (t > threshold) SetFrightenedColor(EFrightenedColor::BLUE);
    };
    // The parrot's and the fire's own timers; they end in NORMAL even in blue time.
    const auto countToNormal = [&](float& timer) {
        if (CountDown(timer, dt)) {
            ChangeState(EState::NORMAL, false);
        } else {
            CheckAndUpdateGhostTimeBlinkInBlueTime(timer, dt, -1.0f);
        }
    };
    switch (r.m_crtState) {
        case EState::FRIGHTENED:
            CheckAndUpdateGhostTimeBlinkInBlueTime(BlueTime(), dt, -1.0f);
            break;
        case EState::FRIGHTENED_PARROT:
            countToNormal(r.m_fFrightenedParrotTimer);
            break;
        case EState::FRIGHTENED_FIRE:
            countToNormal(r.m_fFrightenedFireTimer);
            break;
        case EState::FRIGHTENED_KILLED_BY_MINE:
            if (CountDown(r.m_fKilledByMineAnimationTimer, dt)) {
                // The movement state plans from the place of the explosion before KillMe changes
                // the ghost's state. It counts as not eaten.
                r.m_targetPoint = GetPosition();
                OnReachedTargetPoint();
                KillMe(false);
            }
            break;
        case EState::FRIGHTENED_NIVRA:
        case EState::FRIGHTENED_GORVIK:
        case EState::FRIGHTENED_ORLENA:
        case EState::FRIGHTENED_TRESSA: {
            // Returns before the countdown, so the freeze does not use up the hold.
            if (deathFreeze) return false;
            const bool ended = CountDown(r.m_fFrightenedGenericTimer, dt);
            if (ended) {
                if (r.m_crtState == EState::FRIGHTENED_TRESSA) {
                    // The effect that goes with this hold is switched off here, since the state
                    // that follows no longer refers to it.
                    if (auto* stun = GetInteractiveEffect(631)) stun->Enable(false);
                }
                normalOrFrightened();
            } else {
                // The ghost stays frightened for the longer of the two times: with 1 second of
                // hold and 3 of blue time it blinks as if 3 were left.
                blinkHeld(std::max(r.m_fFrightenedGenericTimer, BlueTime()));
                if (r.m_crtState == EState::FRIGHTENED_NIVRA) StepNivraIce();
            }
            break;
        }
        case EState::FRIGHTENED_MORLO: {
            const float blue = BlueTime();
            // The hold's own timer waits until blue time is over, so the two add up: 2 seconds of
            // hold and 3 of blue time make 5, and that sum drives the blink.
            if (r.m_fFrightenedGenericTimer > dt || blue > 0.0f) {
                if (deathFreeze) return false;
                if (blue <= 0.0f) r.m_fFrightenedGenericTimer -= dt;
                blinkHeld(r.m_fFrightenedGenericTimer + std::max(blue, 0.0f));
            } else {
                r.m_fFrightenedGenericTimer = 0.0f;
                if (auto* glitch = GetInteractiveEffect(672)) glitch->Enable(false);
                // Blue time is already over in this branch, so NORMAL is the only state that can
                // follow.
                ChangeState(EState::NORMAL, false);
            }
            break;
        }
        case EState::FRIGHTENED_ORLENA_LAMP:
            // No timer runs here; the ghost stays steadily blue until another call changes its
            // state.
            SetFrightenedColor(EFrightenedColor::BLUE);
            break;
        case EState::FRIGHTENED_MIRRU:
        case EState::FRIGHTENED_MIRRU_BURSTING: {
            if (deathFreeze) return false;
            const float threshold = GhostTuning::Globals().m_fQuilloMirruBubbleBlinkTime;
            // The hold has two phases: the first timer starts the burst, and only the end of
            // FRIGHTENED_MIRRU_BURSTING releases the ghost.
            if (CountDown(r.m_fFrightenedGenericTimer, dt)) {
                if (r.m_crtState == EState::FRIGHTENED_MIRRU) {
                    SetFrightenedMirru(MirruBubble::EMirruBubbleInteractionType::BURST_START);
                } else {
                    normalOrFrightened();
                }
            } else {
                // Uses a blink threshold of its own. A negative setting is raised to 0, which
                // keeps it apart from the -1 that the other states pass.
                CheckAndUpdateGhostTimeBlinkInBlueTime(r.m_fFrightenedGenericTimer, dt,
                                                       std::max(threshold, 0.0f));
            }
            break;
        }
        default:
            break;
    }
    return true;
}

void Ghost::CheckSpeedUp() {
    GhostRMSData& r = m_pGhostRMSData;
    if (!r.m_speedUpData || r.m_crtMovingStateType != EMovingStateTypes::IN_MAZE ||
        r.m_crtState != EState::NORMAL) {
        r.m_isInSpeedUp = false;
        return;
    }
    // Cleared before the early returns below, so that a speed-up from the last step does not
    // linger.
    r.m_isInSpeedUp = false;
    const GhostsManager* manager = GhostsManager::Instance();
    if (manager && manager->IsAnyGhostWaitingInNest()) return;
    const RoundRules* level = round_access::Rules();
    if (!level) return;
    const int notEaten = level->crtNumOfPelletsNotEaten();
    const auto& list = r.m_speedUpData->m_arrSpeedUpDataList;
    // Searched from the back because the later entries have the tighter limit. With limits 20 and
    // 10, 8 pellets left choose the second entry, 15 the first and 25 none; from the front, 8
    // would already stop at 20.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (it->m_nNbOfNotEatenPellets >= notEaten) {
            r.m_isInSpeedUp = true;
            r.m_fSpeedUpSpeed = it->m_fSpeed;
            return;
        }
    }
}

// The order of the tests is the order of precedence: the first rule that applies decides, and f
// scales only the speeds of a ghost on the move outside the nest and not dead.
float Ghost::GetCurrentSpeed() {
    GhostRMSData& r = m_pGhostRMSData;
    const GameplayGlobalsData& g = GhostTuning::Globals();
    float f = 1.0f;
    if (const Nomzo* nomzo = CurrentNomzo(); nomzo && nomzo->effectVoltrikTime() > 0.0f) {
        f = g.m_fVoltrikGhostSpeedPenalty;
    }
    // The penalties multiply: 0.5 and 0.8 together leave 0.4 of the speed.
    if (r.m_bDancingLunetta) f *= g.m_fQuilloLunettaGhostCharmSpeed;
    if (r.m_bDancingYelvi) f *= g.m_fQuilloYelviGhostCharmMovespeed;

    // These hold even a dead ghost, because they come before the test for DEAD.
    if (r.m_eIvoraCharmState != IvoraCharm::EIvoraCharmState::NULL_ || r.m_bCaughtByWiyanaLeaf ||
        r.m_eBerritBookReadingState != BerritBook::EReadingState::NONE) {
        return 0.0f;
    }
    if (r.m_crtState == EState::DEAD) return r.m_fSpeedDead;
    if (r.m_nAttackedBySpellID != -1) {
        // Types of the objects that can hold a ghost. It stands still while an active one carries
        // the spell id that the ghost remembers.
        static constexpr int kHolders[] = {27, 64, 530, 630, 610, 711, 661, 761, 822};
        const InteractiveManager* objects = InteractiveManager::Instance();
        bool held = false;
        if (objects) {
            for (int type : kHolders) {
                if (objects->ExistActiveObject(static_cast<EInteractiveObjectType>(type),
                                               r.m_nAttackedBySpellID)) {
                    held = true;
                    break;
                }
            }
        }
        if (held) return 0.0f;
        // Once the holder is gone the id is forgotten here, so asking for the speed also changes
        // the record.
        r.m_nAttackedBySpellID = -1;
    }
    if (kStandsStill.contains(r.m_crtState) || r.m_bStunEffect) return 0.0f;
    // Off the cells there is no tile to ask, so the slow tile's speed applies.
    if (r.m_crtCellId == -1) return r.m_fSpeedOnASpeedSlowTile * f;
    if (StageMaze* maze = Maze()) {
        if (const StageMazeTile* tile = maze->GetTile(r.m_crtCellId)) {
            // A slow tile wins over a fast one, and both win over the speed-up, nest and
            // frightened speeds.
            if (tile->HasStartContentOfType(
                    EInteractiveObjectType::GHOST_MOVE__ON_A_SPEED_SLOW_TILE)) {
                return r.m_fSpeedOnASpeedSlowTile * f;
            }
            if (tile->HasStartContentOfType(
                    EInteractiveObjectType::GHOST_MOVE__ON_A_SPEED_UP_TILE)) {
                return r.m_fSpeedOnASpeedUpTile * f;
            }
        }
    }
    if (r.m_isInSpeedUp) return r.m_fSpeedUpSpeed * f;
    if (IsInNest()) return r.m_fSpeedInNest;
    // Edible states that are neither still nor fleeing, such as FRIGHTENED_MORLO, keep the normal
    // speed.
    return (kFleeing.contains(r.m_crtState) ? r.m_fSpeedFrightened : r.m_fSpeedNormal) * f;
}

void Ghost::StepWalk(float dt) {
    GhostRMSData& r = m_pGhostRMSData;
    if (!gameObject().activeSelf()) return;
    // A frozen position does not stop a dead ghost, which still has to reach the nest.
    if (r.m_bFreezePosition && r.m_crtState != EState::DEAD) return;
    if (kHeldFast.contains(r.m_crtState) || r.m_bStunEffect) return;
    const kiln::Vec2 old = GetPosition();
    if (Utils::AreVector2Equal(old, r.m_targetPoint)) {
        // A ghost in the maze that stands on its target found no way out when
        // it last planned (every way closed); it plans again now.
        if (r.m_crtMovingStateType == EMovingStateTypes::IN_MAZE && GetCurrentSpeed() > 0.0f) {
            OnReachedTargetPoint();
        }
        return;
    }

    // Separate from the tile speeds in GetCurrentSpeed, and taken from the tile's current content.
    // A bump and a fast spot combine: 0.5 and 1.5 give 0.75.
    float m = 1.0f;
    if (r.m_crtCellId >= 0) {
        if (StageMaze* maze = Maze()) {
            if (const StageMazeTile* tile = maze->GetTile(r.m_crtCellId)) {
                const GameplayGlobalsData& g = GhostTuning::Globals();
                if (tile->HasContentOfType(EInteractiveObjectType::SPEED_BUMP)) {
                    m = g.m_fGhostSpeedBumpSpeedMultiplier;
                }
                if (tile->HasContentOfType(EInteractiveObjectType::SPEED_HIGH)) {
                    m *= g.m_fGhostSpeedHighSpeedMultiplier;
                }
            }
        }
    }
    const float speed = GetCurrentSpeed();
    const float d = m * speed * dt;
    kiln::Vec2 next = old + r.m_crtDirection * d;
    // Off the cells a step may lead away from the target. With the target at 10, a ghost at 12
    // moving right by 0.1 would go from 2.0 to 2.1 away, so it turns and goes to 11.9. Within 0.5
    // it is left alone, since passing the target closely is an arrival.
    if (speed > 0.0f && r.m_crtCellId < 0) {
        const float d0 = Distance(old, r.m_targetPoint);
        const float d1 = Distance(next, r.m_targetPoint);
        if (d0 > 0.5f && d0 < d1) {
            SetDirection(-r.m_crtDirection);
            next = old + r.m_crtDirection * d;
        }
    }
    SetPosition(next);
    // SetPosition may tell a tile that the ghost entered it, so the target is read only
    // afterwards.
    const kiln::Vec2 target = r.m_targetPoint;
    // A long step can jump over the target without ever being equal to it: from 9.9 to 10.1 past
    // 10 the sides differ, and that counts as arrival.
    if (Utils::AreVector2Equal(next, target) ||
        !Utils::AreFloatsOnSameSideOfTest(old.x, next.x, target.x) ||
        !Utils::AreFloatsOnSameSideOfTest(old.y, next.y, target.y)) {
        OnReachedTargetPoint();
    }
}

void Ghost::StepFlight(float dt) {
    GhostRMSData& r = m_pGhostRMSData;
    StageMaze* maze = Maze();
    const StageMazeTile* tile = maze ? maze->GetTile(r.m_crtCellId) : nullptr;
    // PlaceObject leaves m_crtCellId alone, so the start stays the centre of the tile where the
    // flight began. Moving through SetPosition would shift the start along with the ghost.
    const kiln::Vec2 start =
        tile ? tile->GetSubPosition(ETileSubpositionType::CENTER) : GetPosition();
    // The setting is multiplied with the distance, so it acts as time per unit: 4 units at 0.25
    // take 1 second, and a larger value flies slower.
    const float duration =
        Distance(start, r.m_positionInNest) * GhostTuning::Globals().m_fQuilloIvoraGhostFlyingSpeed;
    r.m_fFlyTime = std::min(r.m_fFlyTime + dt, std::max(duration, 0.0f));
    // A flight of no length has arrived at once.
    const float t = duration > 0.0f ? r.m_fFlyTime / duration : 1.0f;
    PlaceObject(start + (r.m_positionInNest - start) * t);
    // The end is handled once, since BIRDS_OUTRO no longer passes this test. Flies stays true in
    // it, so the ghost remains at its nest point instead of walking.
    if (Utils::AreFloatsEqual(r.m_fFlyTime, std::max(duration, 0.0f)) &&
        (r.m_eIvoraCharmState == IvoraCharm::EIvoraCharmState::BIRDS_FLY_LEFT ||
         r.m_eIvoraCharmState == IvoraCharm::EIvoraCharmState::BIRDS_FLY_RIGHT)) {
        r.m_eIvoraCharmState = IvoraCharm::EIvoraCharmState::BIRDS_OUTRO;
        if (auto* audio = SpecificAudioManager::InstanceOrNull()) audio->OnQuilloIvoraBirds();
    }
}

bool Ghost::CanCollide() const {
    const GhostRMSData& r = m_pGhostRMSData;
    if (r.m_crtState == EState::DEAD || r.m_eUsingVortexState == ETeleportState::ENTER ||
        r.m_eUsingVortexState == ETeleportState::EXIT || r.m_bCaughtByWiyanaLeaf) {
        return false;
    }
    // A ghost being carried off can be met only during lift-off: with a timing of 0.3 it collides
    // at 0.2 but not at 0.4.
    if (Flies()) return r.m_fFlyTime <= GhostTuning::Globals().m_fQuilloIvoraBirdsLiftOffTiming;
    return true;
}

void Ghost::CheckMeetingWithNomzo() {
    const GhostRMSData& r = m_pGhostRMSData;
    if (r.m_crtMovingStateType != EMovingStateTypes::IN_MAZE || r.m_crtState == EState::DEAD ||
        !CanCollide()) {
        return;
    }
    Nomzo* nomzo = CurrentNomzo();
    if (!nomzo || !nomzo->CanCollideWithMovingObjects()) return;
    // While Nomzo cannot eat ghosts, only a NORMAL ghost can meet him; in any other state the two
    // pass through each other.
    if (!nomzo->CanEatGhosts(false) && r.m_crtState != EState::NORMAL) return;
    const StageMaze* maze = Maze();
    if (!maze) return;
    // Old and new cells and positions are both passed, because two that swap places within one
    // step are never in the same spot at its end.
    if (MeetsLiveNomzo(*maze, r.m_crtCellId, r.m_previousCellId, GetPosition(), r.m_previousPos)) {
        OnCollidedWithNomzo();
    }
}

void Ghost::OnCollidedWithNomzo() {
    if (!CanCollide()) return;
    const EState state = m_pGhostRMSData.m_crtState;
    // A normal ghost kills Nomzo, an edible one is eaten, and the remaining states, the kill
    // labels among them, do nothing.
    if (state == EState::NORMAL) {
        if (Nomzo* nomzo = CurrentNomzo()) nomzo->KillMe();
    } else if (IsEdibleState(state)) {
        KillMe(true);
    }
}

}  // namespace nomzo
