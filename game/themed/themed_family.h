#pragma once
// What every themed character shares: a toolbox of free functions over
// InteractiveObject that each override calls, and a base template (Member,
// Walker) that supplies the overrides most members would copy. The base
// adds no virtual operation, so the manager still treats every member as any
// maze object.
//
//  - record aliases: a character's named state is its record's generic
//    fields under names of its own (THEMED_ALIAS below);
//  - the walker skeleton: set-up, first placement, reset, the walk state of
//    a direction (by the state's name), speed and the random step;
//  - idioms: the follower rule, the random pick, the neighbour rule, pellet
//    counts with ignored pellets, ghost claims, lower-case state keys,
//    actions timed by animation progress and the frightened blink.
//
// Every function treats a missing round part (no maze, no Nomzo, no level
// manager) as "nothing there" and returns a neutral answer.
#include <concepts>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/core/base/direction_vector2.h"
#include "game/maze_objects/interactive_object.h"
#include "game/maze_objects/interactive_object_rms_data.h"
#include "game/round_model/data/gameplay_z_order.h"
#include "kiln/core/math.h"
#include "kiln/services/enum.h"

namespace nomzo {

class Ghost;
struct GameplayGlobalsThemedData;

namespace themed {

// ---- record aliases ------------------------------------------------------------
// The six record fields a themed object may use for state of its own.
namespace field {
struct TileStart {
    static auto& Of(InteractiveObjectRMSData& r) { return r.m_nTileStartIdx; }
    static auto Of(const InteractiveObjectRMSData& r) { return r.m_nTileStartIdx; }
};
struct Link {
    static auto& Of(InteractiveObjectRMSData& r) { return r.m_nLinkedWithObjectID; }
    static auto Of(const InteractiveObjectRMSData& r) { return r.m_nLinkedWithObjectID; }
};
struct Link2 {
    static auto& Of(InteractiveObjectRMSData& r) { return r.m_nLinkedWithObjectID2; }
    static auto Of(const InteractiveObjectRMSData& r) { return r.m_nLinkedWithObjectID2; }
};
struct Timer {
    static auto& Of(InteractiveObjectRMSData& r) { return r.m_fGenericTimer; }
    static auto Of(const InteractiveObjectRMSData& r) { return r.m_fGenericTimer; }
};
struct Timer2 {
    static auto& Of(InteractiveObjectRMSData& r) { return r.m_fGenericTimer2; }
    static auto Of(const InteractiveObjectRMSData& r) { return r.m_fGenericTimer2; }
};
struct Counter {
    static auto& Of(InteractiveObjectRMSData& r) { return r.m_nGenericCounter; }
    static auto Of(const InteractiveObjectRMSData& r) { return r.m_nGenericCounter; }
};
}  // namespace field

// Reads and writes one generic field as type T (an int field may hold an
// enumeration such as EGhostID; a float field a float).
template <typename T, typename Field>
struct Alias {
    static T Get(const InteractiveObjectRMSData& r) { return static_cast<T>(Field::Of(r)); }
    static void Set(InteractiveObjectRMSData& r, T v) {
        using Stored = std::remove_reference_t<decltype(Field::Of(r))>;
        Field::Of(r) = static_cast<Stored>(v);
    }
};

// Inside a themed class: a getter and a setter of a named property backed by
// one generic field, e.g.
//     THEMED_ALIAS(float, cooldownTimer, SetCooldownTimer, Timer)
//     THEMED_ALIAS(EGhostID, linkedGhostID, SetLinkedGhostID, Link)
// Field is one of TileStart, Link, Link2, Timer, Timer2, Counter.
#define THEMED_ALIAS(Type, getter, Setter, Field)                                          \
    Type getter() const {                                                                  \
        return ::nomzo::themed::Alias<Type, ::nomzo::themed::field::Field>::Get(record()); \
    }                                                                                      \
    void Setter(Type value) {                                                              \
        ::nomzo::themed::Alias<Type, ::nomzo::themed::field::Field>::Set(record(), value); \
    }

// ---- tuning ------------------------------------------------------------------------
// The gameplay globals of the round (the record's defaults outside a round).
const GameplayGlobalsThemedData& Globals();
// Tests stand globals of their own in (null: the round's again).
void SetGlobalsForTests(const GameplayGlobalsThemedData* globals);
// Nomzo's normal speed of the round (1 outside a round).
float NomzoSpeedNormal();

// ---- state keys and walk states -------------------------------------------------------
// The lower-case name of a state value ("walk_down"); empty for a number the
// enumeration does not hold.
template <kiln::ReflectedEnum E>
std::string StateKey(int state) {
    const auto value = kiln::EnumFromValue<E>(state);
    return value ? kiln::EnumNameLower(*value) : std::string{};
}

// The name of the walk state of a direction ("WALK_RIGHT"); empty for zero.
std::string_view WalkStateName(DirectionVector2 direction);

// The walk state of a direction in E, found by name, so enumerations that
// order their walk states otherwise (or lack some) map the same way; none
// for the zero direction or a state E does not have.
template <kiln::ReflectedEnum E>
std::optional<int> WalkStateOf(DirectionVector2 direction) {
    const std::string_view name = WalkStateName(direction);
    if (name.empty()) return std::nullopt;
    const auto value = kiln::EnumFromName<E>(name);
    if (!value) return std::nullopt;
    return static_cast<int>(*value);
}

// A walker's SetDirection: the base stores the direction, then the walk
// state of that direction becomes the next state (none for zero).
template <kiln::ReflectedEnum E>
void SetWalkDirection(InteractiveObject& o, DirectionVector2 direction) {
    o.InteractiveObject::SetDirection(direction);
    if (const auto state = WalkStateOf<E>(direction)) o.SetNextAnimState(*state);
}

// Sets the next state and applies it at once (the state-change handler runs).
void ApplyStateNow(InteractiveObject& o, int state);

// ---- the members' base ---------------------------------------------------------------
// What every member would otherwise write again: its state key is the
// lower-case name in its `State` enumeration (`using State = ...;` in the
// class). A template over the member itself, between it and
// InteractiveObject, that only overrides: it adds no virtual operation, and a
// member whose key differs overrides GetStateName again.
template <typename Self>
class Member : public InteractiveObject {
public:
    std::string GetStateName(int state) override { return StateKey<typename Self::State>(state); }
};

// A member that walks: a new direction also makes the walk state of that
// direction the next state (SetWalkDirection).
template <typename Self>
class Walker : public Member<Self> {
public:
    void SetDirection(DirectionVector2 direction) override {
        SetWalkDirection<typename Self::State>(*this, direction);
    }
};

// ---- the walker skeleton ----------------------------------------------------------------
struct WalkerSetup {
    EGamplayZOrderType layer = EGamplayZOrderType::ZORDER_UNDER_UNITS;
    int walkDownState = 3;
    // Sucra, Talu, Krag, Yelvi, Mirru and Selka keep the template's start tile.
    bool clearTileStart = true;
};

// After the base Init: stepped and moving, the start tile cleared, the draw
// layer set, WALK_DOWN applied at once.
void InitWalker(InteractiveObject& o, const WalkerSetup& setup);

// After the base SetAsContentToMapCell: an object that never moved (its
// target point still (0, 0)) takes its position as target and a direction
// (`facing`, or a random one of the four when none is given, through
// `setDirection`, the member's own SetDirection); the start tile becomes
// this tile when it was unset.
void PlaceWalkerFirstTime(InteractiveObject& o, int tile,
                          std::optional<DirectionVector2> facing = std::nullopt);

// The walker's return to its start tile after a death: shown, off every tile
// and direction, stepped and moving, WALK_DOWN applied at once, at the centre
// of its start tile with its target there, facing `initDirection` (through
// the member's SetDirection). Members clear their own ids, timers and track
// movement around it.
void ResetWalker(InteractiveObject& o, int walkDownState, DirectionVector2 initDirection);

// The part of a reset that members placing themselves elsewhere share (Sucra
// and Talu on a waypoint, frogs hidden where they are): off every tile,
// target and direction, stepped and moving, obeying the no-turn markers,
// `state` applied at once. Visibility and position are the member's.
void ClearWalk(InteractiveObject& o, int state);

// The state of E facing a direction, one given per direction; none for the
// zero direction. For members whose facing states the walk mapping by name
// cannot find (action states, prefixed names).
template <typename E>
std::optional<E> StateFacing(DirectionVector2 direction, E right, E left, E up, E down) {
    switch (DirectionVector2::GetDirectionType_FromVector2(direction)) {
        case EDirectionVector2Type::RIGHT:
            return right;
        case EDirectionVector2Type::LEFT:
            return left;
        case EDirectionVector2Type::UP:
            return up;
        case EDirectionVector2Type::DOWN:
            return down;
        default:
            return std::nullopt;
    }
}

// Nomzo's normal speed times `factor`; 0 while `inAction`.
float WalkerSpeed(float factor, bool inAction);

// After an action: back to the walk state of the walker's direction (through
// its own SetDirection), or to WALK_DOWN when it has none, since a zero
// direction names no walk state and would leave it in the action for good.
void ResumeWalking(InteractiveObject& o, int walkDownState);

// For a goal seeker without a goal: a random step, whose target point the
// choice that follows reaches in that same direction.
kiln::Vec2 RandomStepTarget(InteractiveObject& o);

// The centre of a tile (for -1, the virtual cell holding `near`).
kiln::Vec2 TileCentre(int tile, kiln::Vec2 near = {});

// ---- the follower rule --------------------------------------------------------------------
// The goal of a follower: the centre of Nomzo's tile while the squared
// distance between the two tile centres is at least chaseRange², else a
// random step (also without Nomzo).
kiln::Vec2 FollowerTarget(InteractiveObject& o, float chaseRange);
// The same test alone: whether the follower heads for Nomzo.
bool FollowerChases(const InteractiveObject& o, float chaseRange);

// ---- the random pick --------------------------------------------------------------------------
// Draws s in [0, n) and probes (s + i) mod n for i = 0..n-1; the first index
// that qualifies, or -1 (also for n <= 0, which draws nothing).
template <std::predicate<int> Qualifies>
int RandomPickIndex(int n, Qualifies qualifies);
// The draw itself, in the themed characters' random domain.
int DrawStart(int n);

// The first qualifying present entry of a manager list (empty and marked
// entries never qualify), probed from a random start.
template <std::predicate<InteractiveObject&> Qualifies>
InteractiveObject* RandomPickObject(const std::vector<InteractiveObject*>& list,
                                    Qualifies qualifies) {
    const int i = RandomPickIndex(static_cast<int>(list.size()), [&](int k) {
        InteractiveObject* o = list[static_cast<std::size_t>(k)];
        return o && !o->markedToDestroy() && qualifies(*o);
    });
    return i < 0 ? nullptr : list[static_cast<std::size_t>(i)];
}

// A tile of the round's maze, probed from a random start; -1 for none.
template <std::predicate<int> Qualifies>
int RandomPickTile(Qualifies qualifies);
int TilesCount();

template <std::predicate<int> Qualifies>
int RandomPickIndex(int n, Qualifies qualifies) {
    if (n <= 0) return -1;
    const int s = DrawStart(n);
    for (int i = 0; i < n; ++i) {
        const int k = (s + i) % n;
        if (qualifies(k)) return k;
    }
    return -1;
}

template <std::predicate<int> Qualifies>
int RandomPickTile(Qualifies qualifies) {
    return RandomPickIndex(TilesCount(), qualifies);
}

// Whether an object is present in a list walk: set, not marked for removal.
inline bool IsPresent(const InteractiveObject* o) {
    return o && !o->markedToDestroy();
}

// ---- the neighbour rule ---------------------------------------------------------------------
// The action offset (LEFT 4, RIGHT 5, UP 6, DOWN 7) facing `target` from
// `own` when target is one of own's four neighbours, tested below (row + 1),
// above (row - 1), left, right in that order; -1 otherwise (also for tiles
// outside the grid).
int NeighbourAction(int own, int target);
// The tile one step ahead of `tile` in `direction` (row - y, column + x);
// -1 outside the grid and for the zero direction (no tile is ahead then).
int TileAhead(int tile, DirectionVector2 direction);

// ---- pellet counts ------------------------------------------------------------------------------
// The eaten-pellet count of the round minus the pellets ignored for `kind`.
int PelletsCountedFor(EInteractiveObjectType kind);
// For a member acting every `every` pellets, called once per eaten pellet:
// while it is full the pellet is ignored for its kind (false); otherwise
// true on the pellet where the counted pellets are a multiple of `every`.
// `every` of 0 or less switches the action off.
bool PelletActionDue(EInteractiveObjectType kind, int every, bool full);

// ---- ghost claims
// --------------------------------------------------------------------------------- Free for the
// claimer: unclaimed (below 0) or claimed by `claimerID` itself.
bool IsGhostFreeFor(const Ghost& ghost, int claimerID);
void ClaimGhost(Ghost& ghost, int claimerID);
// Gives the claim back only when it is the claimer's own.
void ReleaseGhost(Ghost& ghost, int claimerID);
// Gives back every ghost claim the claimer holds. A reset needs it: holds
// taken in its name (an arrow's ghost, a second ghost beside it) are never
// given back by the companions the death removed, and a ghost stays held
// while the claimer lives.
void ReleaseEveryGhostOf(int claimerID);
// A ghost that can be a target at all: not DEAD.
bool IsGhostAlive(const Ghost& ghost);
// The ghosts manager's ghosts, in its fixed order (empty entries skipped).
std::vector<Ghost*> Ghosts();
// The first ghost of the fixed order that qualifies, or null.
template <std::predicate<Ghost&> Qualifies>
Ghost* FirstGhost(Qualifies qualifies) {
    for (Ghost* g : Ghosts()) {
        if (qualifies(*g)) return g;
    }
    return nullptr;
}
Ghost* GhostByUniqueID(int uniqueID);
Ghost* GhostByGhostId(EGhostID ghostId);

// ---- actions timed by animation progress -------------------------------------------------------
// Whether the current animation's normalised progress has reached `timing`.
bool ProgressReached(const InteractiveObject& o, float timing);
// The same, only while the current state is one of `states`.
bool ProgressReachedIn(const InteractiveObject& o, std::span<const int> states, float timing);

// ---- pellet hooks
// ------------------------------------------------------------------------------------- After every
// eaten pellet the manager tells the objects of its update list, in order: the members of
// QUILLO_GORVIK, QUILLO_KRILLO_TRIGGER, QUILLO_HUBBO, QUILLO_SKARN, QUILLO_NIVRA and
// QUILLO_LUNETTA, whatever their state. Each of those classes installs its hook at registration
// (RegisterThemedTypes); other kinds are never told.
using PelletHook = void (*)(InteractiveObject&);
// Ignored (with an error logged) for a kind outside that list.
void SetPelletHook(EInteractiveObjectType kind, PelletHook hook);
// Calls the hook of the object's kind, if it has one.
void OnPelletEaten(InteractiveObject& o);

// ---- the frightened blink
// -------------------------------------------------------------------------- One step of a blink
// toggled every window / 9 seconds: when `timer` is not above 0 the look toggles and the timer
// restarts at window / 9; then the step is taken off. Returns whether to toggle now and the timer
// to keep.
struct BlinkStep {
    bool toggle = false;
    float timer = 0.0f;
};
BlinkStep StepBlink(float timer, float fRealStepDeltaTime, float blinkWindow);

// ---- a drop's life ------------------------------------------------------------------
// A pickup left in the maze lives while in its idle or blink state: its timer
// (the record's Timer field) runs down on unscaled time; at 0 it goes to its
// disappear state, and an idle one starts blinking once `blinkWindow` seconds
// or fewer are left. Other states leave the timer alone.
struct DropLifeStates {
    int idle = 0;
    int blink = 1;
    int disappear = 2;
};
void StepDropLife(InteractiveObject& o, const DropLifeStates& states, float blinkWindow,
                  float fRealStepDeltaTime);

}  // namespace themed
}  // namespace nomzo
