/*
 * Walks Talu on a tour of her triggers and lets her send waves down the corridors, which kill
 * ghosts and carry Nomzo along. Each step she runs a cooldown down; once it is out, she has a
 * hidden wave made on the tile ahead and asks for her power-up animation. When that state takes
 * hold she shows the wave and lets go of it. From there the wave runs itself through spawn, idle
 * and end, and its size in tiles decides what it reaches. The triggers' counters hold the state of
 * the tour.
 */
#include "game/themed/talu.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/actors/ghosts/ghost.h"
#include "game/actors/nomzo/nomzo.h"
#include "game/actors/nomzo/nomzo_state_moving.h"
#include "game/core/audio/specific_audio_manager.h"
#include "game/maze_objects/interactive_manager.h"
#include "game/maze_objects/tile_markers.h"
#include "game/round_model/data/gameplay_globals_themed_data.h"
#include "game/round_model/maze/stage_maze.h"
#include "game/round_model/maze/stage_maze_data.h"
#include "game/round_model/model/round_access.h"
#include "game/themed/sucra.h"
#include "game/themed/themed_tile_predicates.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(TaluTrigger, InteractiveObject) {}
KILN_REGISTER_COMPONENT(Talu, InteractiveObject) {
    KILN_FIELD(initDirection);
}
KILN_REGISTER_COMPONENT(TaluWave, InteractiveObject) {}

namespace {

using ETaluState = Talu::ETaluState;
using EWaveState = TaluWave::ETaluWaveState;

// Her waves keep this many rows and columns away from the nest door.
constexpr int kNestDoorReach = 4;
// Nomzo is caught when its tile centre lies this close to the hold point.
constexpr float kCatchWindow = 0.55f;

// Null when there is no interactive manager. Entries of the list may be absent objects, so the
// code below passes each through AsTrigger before using it.
const std::vector<InteractiveObject*>* TriggerList() {
    const InteractiveManager* manager = round_access::Objects();
    return manager ? &manager->m_quilloTaluTriggersList : nullptr;
}

TaluTrigger* AsTrigger(InteractiveObject* entry) {
    return themed::IsPresent(entry) ? dynamic_cast<TaluTrigger*>(entry) : nullptr;
}

// The result is optional, and TryToRaiseWave asks for no animation state when it is empty.
// StateFacing takes its states in the order right, left, up, down, which is not the order of the
// enum.
std::optional<ETaluState> PowerUpStateOf(DirectionVector2 d) {
    return themed::StateFacing(d, ETaluState::POWERUP_RIGHT, ETaluState::POWERUP_LEFT,
                               ETaluState::POWERUP_UP, ETaluState::POWERUP_DOWN);
}

// A range test: the four power-up states must stay next to each other in ETaluState, with
// POWERUP_LEFT first and POWERUP_DOWN last.
bool IsPowerUpState(int state) {
    return state >= static_cast<int>(ETaluState::POWERUP_LEFT) &&
           state <= static_cast<int>(ETaluState::POWERUP_DOWN);
}

// The round's tile type: the copy run-time walls and stones write.
bool IsWalkableNow(int tile) {
    // A negative tile, which stands for a place off the grid, counts as not walkable, and so does
    // any tile while there is no maze.
    const StageMaze* maze = round_access::Maze();
    return maze && tile >= 0 && maze->GetTileType(tile) == ETileType::WALKABLE;
}

SpecificAudioManager* Audio() {
    return SpecificAudioManager::InstanceOrNull();
}

}  // namespace

// ---- TaluTrigger ---------------------------------------------------------------------

void TaluTrigger::Init(EInteractiveObjectType kind) {
    InteractiveObject::Init(kind);
    // 0 means not yet visited on the current tour; GetWantedTargetToReach counts it up.
    SetReachedCounter(0);
}

// ---- Talu --------------------------------------------------------------------------------

void Talu::Init(EInteractiveObjectType kind) {
    InteractiveObject::Init(kind);
    // She starts on no tile; her start is an index in the trigger list.
    themed::InitWalker(*this, {EGamplayZOrderType::ZORDER_QUILLO_TALU,
                               static_cast<int>(ETaluState::WALK_DOWN), false});
    SetTrackMovement(true);
    SetTargetTrigger(-1);
    SetCurrentWaveID(-1);
    m_pCurrentWave = {};
}

void Talu::Reset() {
    ShowMe(true);
    themed::ClearWalk(*this, static_cast<int>(ETaluState::WALK_DOWN));
    // The random draw counts only the first time, when it also stores its list index as her start.
    // Later resets draw again, but the block below moves her back to the trigger of the stored
    // index.
    SetStartPosition();
    if (const auto* list = TriggerList();
        list && tileStartIdx() >= 0 && tileStartIdx() < static_cast<int>(list->size())) {
        if (const TaluTrigger* first = AsTrigger((*list)[static_cast<std::size_t>(tileStartIdx())]))
            SetPosition(first->position());
    }
    // With the target point on herself, GetWantedTargetToReach has her own place to fall back on
    // when there is no trigger to head for.
    SetTargetPoint(position());
    SetDirection(initDirection);
    SetWaveCooldown(themed::Globals().m_fQuilloTaluCooldown);
    // Drops the link SetStartPosition has just made, so the next request for a target draws a
    // fresh trigger.
    SetTargetTrigger(-1);
    SetCurrentWaveID(-1);
    // A wave made before the death was removed with it; holding on to it
    // would block every later wave.
    m_pCurrentWave = {};
}

void Talu::SetStartPosition() {
    const auto* list = TriggerList();
    if (!list) return;
    const int pick = themed::RandomPickIndex(static_cast<int>(list->size()), [&](int k) {
        const TaluTrigger* trigger = AsTrigger((*list)[static_cast<std::size_t>(k)]);
        return trigger && IsSpawningTile(trigger->parentMapCellId());
    });
    // Without a trigger that passes the start test, her position, link and start index all stay as
    // they were.
    if (pick < 0) return;
    const TaluTrigger* start = AsTrigger((*list)[static_cast<std::size_t>(pick)]);
    SetTargetTrigger(start->uniqueID());
    SetPosition(start->position());
    // The first start is kept for good; this is what makes each Reset return to the same trigger.
    if (tileStartIdx() < 0) SetTileStartIdx(pick);
}

bool Talu::IsSpawningTile(int tileID) {
    // The very list Sucra starts from: no food but power pellets, no
    // marker, fire, hiding place, speed tile or hat trigger.
    return Sucra::IsSpawningTile(tileID);
}

// Asks two things: that the start tile and nTileCount tiles beyond it are walkable now, and that a
// wall closes the corridor further on. A count of 3 thus tests four tiles. The zero direction is
// refused, since it would test the start tile over and over.
bool Talu::IsPathClear(DirectionVector2 direction, int nStartTile, int nTileCount) {
    const StageMazeData* maze = round_access::MazeData();
    if (!maze || direction == DirectionVector2::zero) return false;
    const auto along = [&](int k) {
        // Rows are counted against the y axis, hence the minus. From row 5, column 3, two steps
        // along (1, 0) give row 5, column 5, and two along (0, 1) give row 3, column 3.
        return maze->GetTileIdx_AddRowColumn(nStartTile, -k * direction.y, k * direction.x);
    };
    for (int k = 0; k <= nTileCount; ++k) {
        if (!IsWalkableNow(along(k))) return false;
    }
    // A wall must end the corridor before the grid does: a wave never rolls
    // into a tunnel.
    const int limit = maze->m_nWidth + 1;
    // Starts again at the start tile and looks for whichever comes first: the edge of the grid
    // means no, a tile that is not walkable means yes. The scan is bounded by the maze width,
    // which a row cannot exceed.
    for (int k = 0; k < limit; ++k) {
        const int tile = along(k);
        if (tile < 0) return false;
        if (!IsWalkableNow(tile)) return true;
    }
    return true;
}

bool Talu::IsNearNestDoor() const {
    const InteractiveManager* manager = round_access::Objects();
    const InteractiveObject* door = manager ? manager->nestDoor() : nullptr;
    // Without a door (mazes with triggers must have one) there is no nest
    // to keep the waves away from.
    if (!door) return false;
    return tile_predicates::AreWithinSquare(crtTileId(), door->parentMapCellId(), kNestDoorReach);
}

std::string Talu::FindTriggersWithoutNestDoor(const StageMazeData& maze) {
    const bool hasTriggers = std::any_of(
        maze.m_arrTilesData.begin(), maze.m_arrTilesData.end(), [](const TileData& tile) {
            const auto& listed = tile.m_arrInteractiveObjects;
            return std::find(listed.begin(), listed.end(),
                             EInteractiveObjectType::QUILLO_TALU_TRIGGER) != listed.end();
        });
    if (!hasTriggers) return {};
    // An empty text means no complaint. The left half of the door stands for the whole door here,
    // and its row and column must give a tile on the grid.
    if (maze.GetTileIdx(maze.m_pNestDoorLeft.m_nRowPosition,
                        maze.m_pNestDoorLeft.m_nColumnPosition) >= 0) {
        return {};
    }
    return "Talu's triggers need a nest door on the grid, which her waves keep away from";
}

bool Talu::IsPoweringUp() const {
    return IsPowerUpState(crtAnimState());
}

float Talu::GetCurrentSpeed() {
    return themed::WalkerSpeed(themed::Globals().m_fQuilloTaluMovementSpeed, IsPoweringUp());
}

void Talu::SetDirection(DirectionVector2 direction) {
    // Standing on her target point while she powers up, she is asked for a
    // way on every step: the direction is kept, the walk state waits for
    // the animation's end, else it would cut the power-up off.
    if (IsPoweringUp() || IsPowerUpState(nextAnimState())) {
        // The queued state is tested as well as the current one. Between the request in
        // TryToRaiseWave and the start of the animation, a walk state set here would replace the
        // power-up.
        InteractiveObject::SetDirection(direction);
        return;
    }
    themed::SetWalkDirection<ETaluState>(*this, direction);
}

void Talu::SetAsContentToMapCell(int mapCellIdx) {
    InteractiveObject::SetAsContentToMapCell(mapCellIdx);
    themed::PlaceWalkerFirstTime(*this, mapCellIdx);
}

// Counts a visit to each trigger on her tile, whether or not she was heading for it, then keeps
// her target until she is on its tile. Once there, or once the target is gone, she draws among
// triggers with counter 0. With A, B and C: at A the draw is between B and C, after B only C is
// left, and at C all are visited, so the counters return to 0 and the draw is open to all three.
kiln::Vec2 Talu::GetWantedTargetToReach() {
    kiln::Vec2 goal = targetPoint();
    const auto* list = TriggerList();
    if (!list) return goal;
    const TaluTrigger* linked = nullptr;
    for (InteractiveObject* entry : *list) {
        TaluTrigger* trigger = AsTrigger(entry);
        if (!trigger) continue;
        if (trigger->crtTileId() == crtTileId()) {
            trigger->SetReachedCounter(trigger->reachedCounter() + 1);
            // Absent entries count as visited, as they could never be reached and would keep the
            // tour from ending.
            const bool tourDone = std::all_of(list->begin(), list->end(), [](InteractiveObject* o) {
                const TaluTrigger* t = AsTrigger(o);
                return !t || t->reachedCounter() >= 1;
            });
            if (tourDone) {
                for (InteractiveObject* o : *list) {
                    if (TaluTrigger* t = AsTrigger(o)) t->SetReachedCounter(0);
                }
            }
        }
        if (trigger->uniqueID() == targetTrigger()) {
            linked = trigger;
            goal = trigger->position();
        }
    }
    // Still on her way: the link stays, and the goal is the trigger's position.
    if (linked && linked->crtTileId() != crtTileId()) return goal;

    SetTargetTrigger(-1);
    const int pick = themed::RandomPickIndex(static_cast<int>(list->size()), [&](int k) {
        const TaluTrigger* trigger = AsTrigger((*list)[static_cast<std::size_t>(k)]);
        return trigger && trigger->reachedCounter() <= 0;
    });
    // With nothing to draw, goal is the linked trigger she has reached, or her old target point if
    // no link was found.
    if (pick < 0) return goal;
    const TaluTrigger* next = AsTrigger((*list)[static_cast<std::size_t>(pick)]);
    SetTargetTrigger(next->uniqueID());
    ResetTrackMovement();
    return next->position();
}

void Talu::OnAnimationEnded() {
    if (!IsPoweringUp()) return;
    // The walk state that SetDirection held back during the power-up is set now. The zero
    // direction has no walk state of its own, so facing down stands in for it.
    if (crtDirection() == DirectionVector2::zero) {
        SetNextAnimState(static_cast<int>(ETaluState::WALK_DOWN));
        return;
    }
    themed::SetWalkDirection<ETaluState>(*this, crtDirection());
}

void Talu::StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) {
    InteractiveObject::StepUpdate(fStepDeltaTime, fRealStepDeltaTime);
    SetWaveCooldown(waveCooldown() - fRealStepDeltaTime);
    // A pending wave the round removed (Nomzo's death) is forgotten.
    if (!themed::IsPresent(m_pCurrentWave.Get())) m_pCurrentWave = {};
    // Only one wave may be pending. IsPoweringUp below looks at the state in force, not at a
    // queued one, so the wave stays hidden until the animation has really begun.
    if (waveCooldown() <= 0.0f && !m_pCurrentWave) TryToRaiseWave();
    if (IsPoweringUp()) {
        ShootWave(crtDirection());
        // Runs on each step of the power-up, so the cooldown effectively starts when the animation
        // ends. Clearing the handle leaves later steps nothing to show, unless currentWaveID names
        // a wave, and so the spawn sound is not repeated.
        SetWaveCooldown(themed::Globals().m_fQuilloTaluCooldown);
        m_pCurrentWave = {};
    }
}

void Talu::TryToRaiseWave() {
    // Near the nest the cooldown stays run out: she tries again next step.
    if (IsNearNestDoor()) return;
    InteractiveManager* manager = round_access::Objects();
    if (!manager) return;
    const int minDistance = themed::Globals().m_nQuilloTaluMinTileDistance;
    DirectionVector2 d = DirectionVector2::GetRandomDirection();
    // Starts from a random side and turns clockwise through all four. The first direction with a
    // clear path and a wave made by the manager wins. If none does, the cooldown stays run out and
    // the next step tries again.
    for (int attempt = 0; attempt < 4;
         ++attempt, d = DirectionVector2::GetNextDirection_Clockwise(d)) {
        if (!IsPathClear(d, crtTileId(), minDistance)) continue;
        auto* wave = dynamic_cast<TaluWave*>(manager->AddInteractiveObject(
            EInteractiveObjectType::QUILLO_TALU_WAVE, themed::TileAhead(crtTileId(), d)));
        if (!wave) continue;
        // The power-up is asked for only once a wave stands ready, so a
        // refused wave costs no power-up without a wave.
        if (const auto state = PowerUpStateOf(d)) SetNextAnimState(static_cast<int>(*state));
        m_pCurrentWave = wave;
        // The direction can be given only after the wave has been made, and its clip name depends
        // on it. Hidden, the wave waits for ShootWave.
        wave->SetDirection(d);
        wave->ShowMe(false);
        return;
    }
}

void Talu::ShootWave(DirectionVector2 /*direction*/) {
    TaluWave* wave = m_pCurrentWave.Get();
    // The handle comes first; the unique id is the second way to a wave, and -1 means there is
    // none.
    if (!wave) {
        if (currentWaveID() < 0) return;
        const InteractiveManager* manager = round_access::Objects();
        wave = manager ? dynamic_cast<TaluWave*>(manager->FindObjectByUniqueID(currentWaveID()))
                       : nullptr;
    }
    // Only a live wave: a removed one would stay on screen for good.
    if (!themed::IsPresent(wave)) return;
    wave->ShowMe(true);
    if (SpecificAudioManager* audio = Audio()) audio->OnTaluWaveSpawn();
}

// ---- TaluWave --------------------------------------------------------------------------------

void TaluWave::Init(EInteractiveObjectType kind) {
    InteractiveObject::Init(kind);
    SetNeedUpdate(true);
    SetIsMoving(true);
    m_eNormalLayer = static_cast<int>(EGamplayZOrderType::ZORDER_QUILLO_TALU_WAVE);
    m_eBackLayer = static_cast<int>(EGamplayZOrderType::ZORDER_QUILLO_TALU_WAVE);
    // -1 means that Nomzo has not been caught. With size 0 the wave covers no tile until its spawn
    // animation has gone far enough.
    SetNomzoEntered(-1);
    SetWaveSize(0);
    themed::ApplyStateNow(*this, static_cast<int>(ETaluWaveState::WAVE_SPAWN));
}

void TaluWave::ShowMe(bool bEnableShow) {
    InteractiveObject::ShowMe(bEnableShow);
    // Made before it had a direction, the wave found no clip of its key.
    if (bEnableShow && m_arrSpriteRenderer.empty()) InitAnimation(crtAnimState());
}

float TaluWave::GetCurrentSpeed() {
    // The wave stands still while it rises and while it breaks. In between it moves at a multiple
    // of Nomzo's normal speed, so a factor of 1.5 is half as fast again.
    if (!IsInState(ETaluWaveState::WAVE_IDLE)) return 0.0f;
    return themed::NomzoSpeedNormal() * themed::Globals().m_fQuilloTaluWaveSpeed;
}

std::string TaluWave::GetStateName(int state) {
    std::string name = themed::StateKey<ETaluWaveState>(state);
    if (name.empty()) return name;
    // The direction is part of the clip name, which is why a wave needs one before it can be
    // drawn. An unknown state keeps its empty name without a suffix.
    return name + "_" +
           kiln::EnumNameLower(DirectionVector2::GetDirectionType_FromVector2(crtDirection()));
}

void TaluWave::OnAnimationEnded() {
    if (IsInState(ETaluWaveState::WAVE_SPAWN)) {
        // The full size is set here too, in case the progress mark in StepUpdate was not met
        // during the animation. Only then does the wave start to roll; the end of its breaking
        // animation removes it.
        SetWaveSize(FullSize());
        SetNextAnimState(static_cast<int>(ETaluWaveState::WAVE_IDLE));
    } else if (IsInState(ETaluWaveState::WAVE_END)) {
        SetMarkedToDestroy(true);
    }
}

// The tile k steps ahead of the wave's own, with rows counted against y as in IsPathClear. -1
// stands for no maze data, and callers treat it like a place off the grid.
int TaluWave::TileAlong(int k) const {
    const StageMazeData* maze = round_access::MazeData();
    const DirectionVector2 d = crtDirection();
    return maze ? maze->GetTileIdx_AddRowColumn(crtTileId(), -k * d.y, k * d.x) : -1;
}

kiln::Vec2 TaluWave::HoldPoint() const {
    const GameplayGlobalsThemedData& g = themed::Globals();
    const float offset =
        IsHorizontal() ? g.m_fQuilloTaluWaveHorrNomzoOffset : g.m_fQuilloTaluWaveVertNomzoOffset;
    const DirectionVector2 d = crtDirection();
    // The point where the wave holds Nomzo, measured from its own position along its direction. At
    // (4, 2), facing (-1, 0) with an offset of 0.5, it is (3.5, 2).
    return position() + kiln::Vec2{static_cast<float>(d.x), static_cast<float>(d.y)} * offset;
}

void TaluWave::StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) {
    InteractiveObject::StepUpdate(fStepDeltaTime, fRealStepDeltaTime);
    if (markedToDestroy()) return;
    const GameplayGlobalsThemedData& g = themed::Globals();
    if (IsInState(ETaluWaveState::WAVE_SPAWN) && waveSize() < FullSize() &&
        themed::ProgressReached(*this, g.m_fQuilloTaluWaveCollisionStart)) {
        SetWaveSize(FullSize());
    }
    // Catching comes before carrying, so Nomzo moves with the wave in the very step it is caught.
    // The reach is worked out once, after the size is settled, and the three calls that follow
    // share it.
    CatchNomzo();
    int start = 0;
    int length = 0;
    Reach(start, length);
    KillGhostsInReach(start, length);
    CarryNomzo(start, length);
    if (IsInState(ETaluWaveState::WAVE_IDLE)) CheckBreaking(start, length);
}

void TaluWave::CatchNomzo() {
    // A catch is final for this wave: CarryNomzo never sets the mark back, even when it lets go.
    if (nomzoEntered() >= 0) return;
    const Nomzo* nomzo = round_access::GetNomzo();
    // Tile 0 and tunnels (-1) never catch.
    if (!nomzo || nomzo->crtCellId() <= 0) return;
    const kiln::Vec2 c = themed::TileCentre(nomzo->crtCellId());
    const kiln::Vec2 h = HoldPoint();
    // Both axes must be close, and the limit itself is excluded: 0.5 off on each axis catches, 0.6
    // on either one does not.
    if (std::fabs(c.x - h.x) < kCatchWindow && std::fabs(c.y - h.y) < kCatchWindow) {
        SetNomzoEntered(1);
    }
}

void TaluWave::Reach(int& start, int& length) {
    const GameplayGlobalsThemedData& g = themed::Globals();
    start = IsHorizontal() ? horrizontalOffset : 0;
    length = waveSize();
    if (!IsInState(ETaluWaveState::WAVE_END)) return;
    // The later mark is tested first, as progress beyond it may have passed the earlier one too. A
    // breaking wave of size 3 covers 3 tiles, then 5 from the despawn collision mark on, then
    // none.
    if (themed::ProgressReached(*this, g.m_fQuilloTaluWaveDespawnCollisionEndTiming)) {
        SetWaveSize(0);
        length = 0;
        start = 0;
    } else if (themed::ProgressReached(*this, g.m_fQuilloTaluWaveDespawnCollisionTiming)) {
        length = waveSize() + 2;
    }
}

void TaluWave::KillGhostsInReach(int start, int length) {
    // The tiles run from start up to, but not including, start + length, so a length of 0 kills
    // nothing.
    for (int k = start; k < start + length; ++k) {
        const int tile = TileAlong(k);
        // A step off the grid reaches nothing: matching it would kill every
        // ghost in every tunnel, however far from the wave.
        if (tile < 0) continue;
        for (Ghost* ghost : themed::Ghosts()) {
            if (ghost->crtCellId() != tile) continue;
            ghost->SetFrightenedKilledByTaluWave();
            ghost->KillMe(false);
        }
    }
}

void TaluWave::CarryNomzo(int start, int length) {
    if (nomzoEntered() < 0) return;
    const float letGo = themed::Globals().m_fQuilloTaluWaveDespawnCollisionTiming;
    const bool breaking = IsInState(ETaluWaveState::WAVE_END);
    // The same mark at which Reach adds its two tiles ends the hold on Nomzo, so the tile beyond
    // is always counted from the shorter reach.
    if (breaking && themed::ProgressReached(*this, letGo)) return;
    Nomzo* nomzo = round_access::GetNomzo();
    if (!nomzo) return;
    kiln::Vec2 q = HoldPoint();
    if (breaking) {
        if (const int beyond = TileAlong(start + length); beyond >= 0) {
            const float span = 1.0f - letGo;
            // The slide from the hold point to the first tile past the reach. With letGo at 0.6
            // the span is 0.4: progress 0.2 gives half the way, and from 0.4 until the release at
            // 0.6 Nomzo stays on that tile. A letGo of 1 or more leaves no span, and t is 1 at
            // once instead of dividing by zero.
            const float t = span > 0.0f
                                ? std::clamp(GetCurrentAnimProgressNormalized() / span, 0.0f, 1.0f)
                                : 1.0f;
            const kiln::Vec2 e = themed::TileCentre(beyond);
            q = q + (e - q) * t;
        }
    }
    nomzo->SetPosition(q.x, q.y);
    nomzo->SetDirection(crtDirection(), true);
    // Its own walk goes on from where the wave put it: left with the target
    // it aimed at when caught, it would walk back there once let go.
    auto* moving = dynamic_cast<NomzoState_Moving*>(
        nomzo->statesManager().GetState(NomzoStatesManager::EStateTypes::MOVING));
    if (moving && !moving->CalculateTargetPos(crtDirection())) {
        moving->SetTargetPos(themed::TileCentre(nomzo->crtCellId(), q));
    }
}

void TaluWave::CheckBreaking(int start, int length) {
    // Looks past the covered tiles: with start 0, length 3 and stopTileDistance 1 the last covered
    // step is 2 and step 4 is tested.
    const int stop = TileAlong(start + length + stopTileDistance);
    if (stop < 0) {
        // Off the grid the wave is removed at once, without its breaking animation.
        SetMarkedToDestroy(true);
        return;
    }
    // The round's current tile type decides, so a wall or stone set down after the wave was raised
    // breaks it as well.
    if (!IsWalkableNow(stop)) SetNextAnimState(static_cast<int>(ETaluWaveState::WAVE_END));
}

}  // namespace nomzo
