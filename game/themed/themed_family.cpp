/*
 * Holds the rules the themed characters share: tuning, walking, following Nomzo, picking tiles,
 * counting pellets, claiming ghosts and timing actions. The functions keep their state in the
 * object's own record, in the ghost or in the level rules, so nearly all of them can be called for
 * any kind; the exceptions are the test tuning and the table of pellet hooks, which last as long
 * as the program. Walkers go through InitWalker, then PlaceWalkerFirstTime, and later ResetWalker
 * or ClearWalk, which mark a walk as not started with a target of (0, 0). The round is reached
 * through round_access, and where a part of it is absent the functions fall back to a neutral
 * answer.
 */
#include "game/themed/themed_family.h"

#include <map>

#include "game/actors/ghosts/ghost.h"
#include "game/actors/ghosts/ghosts_manager.h"
#include "game/actors/nomzo/nomzo.h"
#include "game/maze_objects/interactive_manager.h"
#include "game/round_model/data/gameplay_data_manager.h"
#include "game/round_model/data/gameplay_globals_data.h"
#include "game/round_model/maze/stage_maze.h"
#include "game/round_model/maze/stage_maze_data.h"
#include "game/round_model/model/round_access.h"
#include "game/round_model/model/themed_round_rules.h"
#include "kiln/services/log.h"
#include "kiln/services/random.h"

namespace nomzo::themed {

namespace {

constexpr std::string_view kRandomDomain = "themed";

}  // namespace

// ---- tuning ---------------------------------------------------------------------------

namespace {

// Returns the pointer by reference so that SetGlobalsForTests can assign through it.
const GameplayGlobalsThemedData*& GlobalsForTests() {
    static const GameplayGlobalsThemedData* globals = nullptr;
    return globals;
}

}  // namespace

// The source is chosen anew at each call: a test's record first, then the loaded data, then plain
// defaults.
const GameplayGlobalsThemedData& Globals() {
    if (const GameplayGlobalsThemedData* forTests = GlobalsForTests()) return *forTests;
    if (const GameplayDataManager* data = round_access::Data()) return data->Globals();
    static const GameplayGlobalsData defaults;
    return defaults;
}

// Only the pointer is kept, so the record must outlive its use; null goes back to the loaded data.
void SetGlobalsForTests(const GameplayGlobalsThemedData* globals) {
    GlobalsForTests() = globals;
}

float NomzoSpeedNormal() {
    const GameplayDataManager* data = round_access::Data();
    return data ? data->GetNomzoSpeedNormal() : 1.0f;
}

// ---- state keys and walk states -----------------------------------------------------------

std::string_view WalkStateName(DirectionVector2 direction) {
    // A zero direction has no walk state and gives an empty name, which callers have to expect.
    switch (DirectionVector2::GetDirectionType_FromVector2(direction)) {
        case EDirectionVector2Type::RIGHT:
            return "WALK_RIGHT";
        case EDirectionVector2Type::LEFT:
            return "WALK_LEFT";
        case EDirectionVector2Type::UP:
            return "WALK_UP";
        case EDirectionVector2Type::DOWN:
            return "WALK_DOWN";
        default:
            return {};
    }
}

void ApplyStateNow(InteractiveObject& o, int state) {
    // The requested state is set along with the current one, so no earlier request is left to
    // replace it at a later step.
    o.SetNextAnimState(state);
    o.On_AnimStateChanged(state);
}

// ---- the walker skeleton --------------------------------------------------------------------

void InitWalker(InteractiveObject& o, const WalkerSetup& setup) {
    auto& r = o.record();
    r.m_needUpdate = true;
    r.m_bIsMoving = true;
    // -1 lets PlaceWalkerFirstTime record the start tile. A kind whose start must survive the
    // set-up leaves the flag off.
    if (setup.clearTileStart) r.m_nTileStartIdx = -1;
    o.m_eNormalLayer = static_cast<int>(setup.layer);
    o.m_eBackLayer = static_cast<int>(setup.layer);
    ApplyStateNow(o, setup.walkDownState);
}

void PlaceWalkerFirstTime(InteractiveObject& o, int tile, std::optional<DirectionVector2> facing) {
    auto& r = o.record();
    // A target of exactly (0, 0) means the walk has not started. An object that already has a
    // target, such as one in mid-walk, keeps both target and direction.
    if (r.m_targetPoint.x == 0.0f && r.m_targetPoint.y == 0.0f) {
        o.SetTargetPoint(o.position());
        o.SetDirection(facing ? *facing : DirectionVector2::GetRandomDirection());
    }
    // Only the first placement is recorded: placed on tile 20 and later on tile 35, the start
    // stays 20.
    if (r.m_nTileStartIdx == -1) r.m_nTileStartIdx = tile;
}

void ResetWalker(InteractiveObject& o, int walkDownState, DirectionVector2 initDirection) {
    o.ShowMe(true);
    auto& r = o.record();
    // The old walk is wiped before the new place is set, so nothing of the former tile or
    // direction carries over.
    r.m_crtTileId = -1;
    o.SetTargetPoint({0.0f, 0.0f});
    r.m_crtDirection = DirectionVector2::zero;
    r.m_previousTileId = -1;
    r.m_needUpdate = true;
    r.m_bIsMoving = true;
    ApplyStateNow(o, walkDownState);
    // The stored start is read as a tile here. A kind that keeps another number in that field, as
    // Talu does with her trigger index, cannot rely on the place this gives.
    const kiln::Vec2 start = TileCentre(r.m_nTileStartIdx, o.position());
    o.SetPosition(start);
    o.SetTargetPoint(start);
    o.SetDirection(initDirection);
}

void ResumeWalking(InteractiveObject& o, int walkDownState) {
    // No walk state belongs to a zero direction, so the walk down is requested; otherwise setting
    // the same direction again lets the object choose its own state.
    if (o.crtDirection() == DirectionVector2::zero) {
        o.SetNextAnimState(walkDownState);
    } else {
        o.SetDirection(o.crtDirection());
    }
}

void ClearWalk(InteractiveObject& o, int state) {
    auto& r = o.record();
    r.m_crtTileId = -1;
    // The (0, 0) target makes the next PlaceWalkerFirstTime treat the object as new. Unlike
    // ResetWalker, this leaves its position, start tile and visibility alone.
    o.SetTargetPoint({0.0f, 0.0f});
    r.m_crtDirection = DirectionVector2::zero;
    r.m_previousTileId = -1;
    r.m_needUpdate = true;
    r.m_bIsMoving = true;
    o.SetIgnoreBlockers(false);
    ApplyStateNow(o, state);
}

float WalkerSpeed(float factor, bool inAction) {
    return inAction ? 0.0f : NomzoSpeedNormal() * factor;
}

kiln::Vec2 RandomStepTarget(InteractiveObject& o) {
    // This writes the new target into the object, so calling the function changes the walk even if
    // the result is ignored.
    o.SetNewRandomTargetPoint();
    return o.targetPoint();
}

kiln::Vec2 TileCentre(int tile, kiln::Vec2 near) {
    const StageMaze* maze = round_access::Maze();
    return maze ? maze->GetAnyCellCenterPos(tile, near) : near;
}

// ---- the follower rule
// ---------------------------------------------------------------------------

bool FollowerChases(const InteractiveObject& o, float chaseRange) {
    const Nomzo* nomzo = round_access::GetNomzo();
    if (!nomzo) return false;
    const kiln::Vec2 player = TileCentre(nomzo->crtCellId(), nomzo->transform().position().xy());
    const kiln::Vec2 own = TileCentre(o.crtTileId(), o.position());
    const kiln::Vec2 d = player - own;
    // She or he chases from afar and wanders when close. Distances run between tile centres and
    // are compared squared: with a range of 3, Nomzo 3 columns away gives 9 >= 9 and is chased, 2
    // columns away gives 4 and is not.
    return d.x * d.x + d.y * d.y >= chaseRange * chaseRange;
}

kiln::Vec2 FollowerTarget(InteractiveObject& o, float chaseRange) {
    if (!FollowerChases(o, chaseRange)) return RandomStepTarget(o);
    // Needs no null check, since FollowerChases is true only when there is a Nomzo.
    const Nomzo* nomzo = round_access::GetNomzo();
    return TileCentre(nomzo->crtCellId(), nomzo->transform().position().xy());
}

// ---- the random pick
// ---------------------------------------------------------------------------------

int DrawStart(int n) {
    // An empty list also gives 0, so the caller must not use the result as an index without
    // checking the size.
    return n <= 0 ? 0 : kiln::Random::Domain(kRandomDomain).Range(0, n);
}

int TilesCount() {
    const StageMazeData* maze = round_access::MazeData();
    return maze ? maze->TilesCount() : 0;
}

// ---- the neighbour rule
// --------------------------------------------------------------------------------

int NeighbourAction(int own, int target) {
    const StageMazeData* maze = round_access::MazeData();
    if (!maze || !maze->IsValidTileIdx(own) || !maze->IsValidTileIdx(target)) return -1;
    struct Side {
        int addRow;
        int addColumn;
        int action;
    };
    // The actions run left 4, right 5, up 6, down 7, the same numbers as Talu's power-up states.
    // Tiles that do not share a side, or are the same tile, match none and give -1.
    static constexpr Side kSides[] = {{1, 0, 7}, {-1, 0, 6}, {0, -1, 4}, {0, 1, 5}};
    for (const Side& side : kSides) {
        const int n = maze->GetTileIdx_AddRowColumn(own, side.addRow, side.addColumn);
        if (n >= 0 && n == target) return side.action;
    }
    return -1;
}

int TileAhead(int tile, DirectionVector2 direction) {
    const StageMazeData* maze = round_access::MazeData();
    // Without this a zero direction would return the tile itself as the one ahead.
    if (direction == DirectionVector2::zero) return -1;
    // Rows count downward while y points up, hence the minus: a y of 1 leads to the row above.
    return maze ? maze->GetTileIdx_AddRowColumn(tile, -direction.y, direction.x) : -1;
}

// ---- pellet counts
// ---------------------------------------------------------------------------------------

int PelletsCountedFor(EInteractiveObjectType kind) {
    const ThemedRoundRules* level = themed::Rules();
    return level ? level->crtNumOfPelletsEaten() - level->GetNumOfPelletsIgnored(kind) : 0;
}

bool PelletActionDue(EInteractiveObjectType kind, int every, bool full) {
    // Zero or less switches the action off and also keeps the modulo below from dividing by zero.
    if (every <= 0) return false;
    if (full) {
        // A pellet eaten while there is no room is taken out of this kind's count. With an action
        // every 10, the 10th pellet eaten while full leaves the count at 9, and the 11th then
        // brings it to 10 and is due. Calling this twice for one pellet would drop two.
        if (ThemedRoundRules* level = themed::Rules()) level->IncrementNumOfPelletsIgnored(kind, 1);
        return false;
    }
    // A count of 0 is a multiple as well, so this should be asked only once a pellet has been
    // eaten.
    return PelletsCountedFor(kind) % every == 0;
}

// ---- ghost claims
// ----------------------------------------------------------------------------------------

bool IsGhostFreeFor(const Ghost& ghost, int claimerID) {
    // A negative id means nobody has claimed the ghost; a claimer also passes for a ghost it
    // already holds.
    return ghost.attackedBySpellID() < 0 || ghost.attackedBySpellID() == claimerID;
}

void ClaimGhost(Ghost& ghost, int claimerID) {
    // Overwrites whatever claim is there, so IsGhostFreeFor has to be asked first.
    ghost.SetAttackedBySpellID(claimerID);
}

void ReleaseGhost(Ghost& ghost, int claimerID) {
    // Checking the owner keeps a late release from dropping a claim that another object has made
    // since.
    if (ghost.attackedBySpellID() == claimerID) ghost.SetAttackedBySpellID(-1);
}

void ReleaseEveryGhostOf(int claimerID) {
    for (Ghost* ghost : Ghosts()) ReleaseGhost(*ghost, claimerID);
}

bool IsGhostAlive(const Ghost& ghost) {
    return ghost.crtState() != Ghost::EState::DEAD;
}

std::vector<Ghost*> Ghosts() {
    std::vector<Ghost*> out;
    const GhostsManager* manager = round_access::Ghosts();
    if (!manager) return out;
    for (const auto& handle : manager->ghosts()) {
        // Handles whose ghost is gone are skipped. The result holds bare pointers, so it is meant
        // for use at once and not for keeping across steps.
        if (Ghost* g = handle.Get()) out.push_back(g);
    }
    return out;
}

Ghost* GhostByUniqueID(int uniqueID) {
    return FirstGhost([uniqueID](Ghost& g) { return g.uniqueID() == uniqueID; });
}

Ghost* GhostByGhostId(EGhostID ghostId) {
    return FirstGhost([ghostId](Ghost& g) { return g.ghostId() == ghostId; });
}

// ---- actions timed by animation progress
// ----------------------------------------------------------------

bool ProgressReached(const InteractiveObject& o, float timing) {
    // A step can jump past the exact moment, so this compares with >=. It stays true for the rest
    // of the animation, and a caller that acts once must remember that it did.
    return o.GetCurrentAnimProgressNormalized() >= timing;
}

bool ProgressReachedIn(const InteractiveObject& o, std::span<const int> states, float timing) {
    // Progress belongs to the current animation, so it counts only while one of the given states
    // is playing.
    for (const int s : states) {
        if (o.crtAnimState() == s) return ProgressReached(o, timing);
    }
    return false;
}

// ---- pellet hooks
// -----------------------------------------------------------------------------------------

namespace {

using enum EInteractiveObjectType;
// A kind missing from this set cannot register a hook, so a new kind with one must be added here
// too.
constexpr KindSet kPelletHookKinds{QUILLO_GORVIK, QUILLO_KRILLO_TRIGGER, QUILLO_HUBBO,
                                   QUILLO_SKARN,  QUILLO_NIVRA,          QUILLO_LUNETTA};

std::map<EInteractiveObjectType, PelletHook>& PelletHooks() {
    static std::map<EInteractiveObjectType, PelletHook> hooks;
    return hooks;
}

}  // namespace

void SetPelletHook(EInteractiveObjectType kind, PelletHook hook) {
    if (!kPelletHookKinds.Contains(kind)) {
        kiln::Log::Error("themed: {} has no pellet hook", InteractiveObjectTypeName(kind));
        return;
    }
    // A second hook for the same kind replaces the first, and an empty one turns it off.
    PelletHooks()[kind] = hook;
}

void OnPelletEaten(InteractiveObject& o) {
    const auto& hooks = PelletHooks();
    const auto it = hooks.find(o.type());
    if (it != hooks.end() && it->second) it->second(o);
}

// ---- the frightened blink
// -----------------------------------------------------------------------------------

BlinkStep StepBlink(float timer, float fRealStepDeltaTime, float blinkWindow) {
    BlinkStep step;
    step.timer = timer;
    if (step.timer <= 0.0f) {
        // With a window of 1.8 the timer is refilled to 0.2, and a step of 0.05 leaves 0.15. A
        // timer starting at 0 toggles at once. The caller has to store the returned timer, or the
        // blink will not advance.
        step.toggle = true;
        step.timer = blinkWindow / 9.0f;
    }
    step.timer -= fRealStepDeltaTime;
    return step;
}

void StepDropLife(InteractiveObject& o, const DropLifeStates& states, float blinkWindow,
                  float fRealStepDeltaTime) {
    const int state = o.crtAnimState();
    // In other states, such as disappearing, the timer stands still.
    if (state != states.idle && state != states.blink) return;
    float& timer = o.record().m_fGenericTimer;
    timer -= fRealStepDeltaTime;
    // The end is checked before the blink, so one long step can lead from idle straight to
    // disappearing.
    if (timer <= 0.0f) {
        // With a window of 3, a timer of 3.05 and a step of 0.1 leave 2.95 and the blink is
        // requested. The check for idle keeps it from being requested again while it plays.
        o.SetNextAnimState(states.disappear);
    } else if (timer <= blinkWindow && state == states.idle) {
        o.SetNextAnimState(states.blink);
    }
}

}  // namespace nomzo::themed
