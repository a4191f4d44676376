/*
 * Lets bugs appear as pellets are eaten and runs each bug's life from hunter to ghost clone. The
 * spawner counts pellets and puts a bug on a furnished tile; the bug picks one ghost, flies to it,
 * kills it and turns into a clone of it. Nomzo scores by touching a bug in flight, dies by
 * touching a clone, and eats a clone that is frightened. Bugs and spawner share a slot table in
 * ThemedRoundContext: Init takes a slot, being eaten frees it, and the slot sets the draw order.
 * Contacts, animation ends and the fright timer move a bug from state to state.
 */
#include "game/themed/krillo.h"

#include <algorithm>
#include <vector>

#include "game/actors/ghosts/ghost.h"
#include "game/actors/ghosts/ghost_tuning.h"
#include "game/actors/ghosts/ghosts_manager.h"
#include "game/actors/nomzo/nomzo.h"
#include "game/core/audio/specific_audio_manager.h"
#include "game/maze_objects/drops_scores_timers.h"
#include "game/maze_objects/interactive_manager.h"
#include "game/maze_objects/maze_tile_predicates.h"
#include "game/round_model/data/gameplay_data_manager.h"
#include "game/round_model/data/gameplay_globals_themed_data.h"
#include "game/round_model/maze/stage_maze_data.h"
#include "game/round_model/model/round_access.h"
#include "game/round_model/model/round_static_rms_data.h"
#include "game/round_model/model/themed_round_rules.h"
#include "game/themed/themed_round_context.h"
#include "game/themed/themed_tile_predicates.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(KrilloSpawner, InteractiveObject) {}
KILN_REGISTER_COMPONENT(Krillo, InteractiveObject) {}

namespace {

using enum EInteractiveObjectType;
using S = EKrilloState;

// What the maze data must have put on a tile for a bug to appear there
// (power pellets alone do not count).
inline constexpr KindSet kKrilloSpawnFurnishing{PELLET,
                                                FRUIT,
                                                BONUS_FRUIT_PELLET,
                                                GHOST_MOVE__ON_A_SPEED_SLOW_TILE,
                                                GHOST_MOVE__NO_TURN_STRAIGHT,
                                                FAT_PELLET,
                                                FAST_PELLET,
                                                GHOST_MOVE__ON_A_SPEED_UP_TILE,
                                                GHOST_MOVE__NO_TURN__RIGHT,
                                                GHOST_MOVE__NO_TURN__LEFT,
                                                GHOST_MOVE__NO_TURN__UP,
                                                GHOST_MOVE__NO_TURN__DOWN};

SpecificAudioManager* Audio() {
    return SpecificAudioManager::InstanceOrNull();
}

// The table is optional: it is empty until the first bug takes a slot and again after DropTable.
// It is returned by reference, so callers change the shared one.
auto& Table() {
    return ThemedRoundContext::Get().s_arrKrilloValues;
}

void DropTable() {
    Table().reset();
}

// Takes the getter as a member pointer, so the normal and the frightened ghost speed share the
// same fallback for when no gameplay data is present.
float Speed(float (GameplayDataManager::*speed)() const, float fallback) {
    const GameplayDataManager* data = round_access::Data();
    return data ? (data->*speed)() : fallback;
}

void ShowGhostScore(int points, kiln::Vec2 at) {
    InteractiveScore::AddInteractiveScore(INTERACTIVE_SCORE_GHOST, points, at.x, at.y);
}

}  // namespace

// ---- KrilloSpawner ------------------------------------------------------------------------

int KrilloSpawner::AddKrillo(int uniqueID) {
    // Gives the lowest free slot, where -1 marks a free one. With slot 0 held and slot 1 freed by
    // an eaten bug, the next bug gets slot 1 again.
    auto& table = Table();
    if (!table) table.emplace().fill(-1);
    for (int slot = 0; slot < ThemedRoundContext::c_nMaxKrillosCount; ++slot) {
        int& held = (*table)[static_cast<std::size_t>(slot)];
        if (held < 0) {
            held = uniqueID;
            return slot;
        }
    }
    // A full table records nothing and answers 0, so such a bug is drawn on slot 0's layer and is
    // not part of GetKrilloCount.
    return 0;
}

// An id that holds no slot changes nothing, so the call may be repeated for the same bug.
void KrilloSpawner::RemoveKrillo(int uniqueID) {
    auto& table = Table();
    if (!table) return;
    for (int& held : *table) {
        if (held == uniqueID) held = -1;
    }
}

// Keeps the slot and changes only its owner, so the draw order taken from the slot number stays
// valid.
void KrilloSpawner::RenameKrillo(int oldID, int newID) {
    auto& table = Table();
    if (!table || oldID == newID) return;
    for (int& held : *table) {
        if (held == oldID) held = newID;
    }
}

int KrilloSpawner::GetKrilloCount() {
    const auto& table = Table();
    if (!table) return 0;
    return static_cast<int>(
        std::count_if(table->begin(), table->end(), [](int held) { return held >= 0; }));
}

// Shifts the pellet count so that a bug is due at each multiple of the spacing. With a spacing of
// 40 and a first count of 10, the 10th pellet gives 10 + 40 - 10 = 40 and the 50th gives 80. After
// a reset at 25 pellets the 35th gives 35 + 40 - 10 - 25 = 40.
int KrilloSpawner::nPelletsEatenForKrillo() const {
    const ThemedRoundRules* level = themed::Rules();
    const auto& g = themed::Globals();
    return (level ? level->crtNumOfPelletsEaten() : 0) + g.m_bQuilloKrilloSpawnPelletCount -
           g.m_bQuilloKrilloSpawnPelletCountFirst - pelletsAtReset();
}

void KrilloSpawner::OnPelletEaten() {
    const auto& g = themed::Globals();
    // A spacing of 0 or less switches spawning off (it is the modulo's divisor).
    if (g.m_bQuilloKrilloSpawnPelletCount <= 0) return;
    if (nPelletsEatenForKrillo() % g.m_bQuilloKrilloSpawnPelletCount != 0) return;
    // A bug skipped here or for want of a tile is not made up for: the count moves on, and the
    // next chance comes a full spacing later.
    if (GetKrilloCount() >= g.m_nQuilloKrilloMaxCount) return;
    // A bug on no tile would never be met nor counted as placed: none then.
    const int tile = GetTileSpawnID();
    if (tile < 0) return;
    InteractiveManager* manager = round_access::Objects();
    if (!manager) return;
    if (!manager->AddInteractiveObject(QUILLO_KRILLO, tile)) return;
    // Played only once the bug has really been added; each failure above returns silently.
    if (SpecificAudioManager* audio = Audio()) audio->OnKrilloSpawn();
}

int KrilloSpawner::GetTileSpawnID() const {
    if (!round_access::MazeData()) return -1;
    // The round's tile types: walls, Hubbo and stones block a tile for now.
    return themed::RandomPickTile([](int tile) {
        if (tile_predicates::IsOnBorderRing(tile)) return false;
        if (!tile_predicates::IsWalkable(tile)) return false;
        // Looks at what is listed on the tile now, while the next test looks at the maze data. A
        // tile is refused if either names a bug.
        if (tile_predicates::HoldsNowKind(tile, QUILLO_KRILLO)) return false;
        if (tile_predicates::StartsWithKind(tile, QUILLO_KRILLO)) return false;
        return tile_predicates::StartsWithAny(tile, kKrilloSpawnFurnishing);
    });
}

void KrilloSpawner::Init(EInteractiveObjectType kind) {
    InteractiveObject::Init(kind);
    SetNeedUpdate(true);
    // Counting starts from no pellets; Reset later moves this base forward.
    SetPelletsAtReset(0);
    DropTable();
}

// Empties the table on hiding as well as on showing. Bugs still alive at that moment would no
// longer be counted, so the two have to come and go together.
void KrilloSpawner::ShowMe(bool bEnableShow) {
    InteractiveObject::ShowMe(bEnableShow);
    DropTable();
}

void KrilloSpawner::Reset() {
    InteractiveObject::Reset();
    // Hidden with the bugs when Nomzo died; the burrow is part of the maze
    // and shows again for the restarted round (showing drops the table).
    ShowMe(true);
    const ThemedRoundRules* level = themed::Rules();
    // Pellets eaten before the restart are subtracted from now on, so the first bug is again the
    // configured first count away.
    SetPelletsAtReset(level ? level->crtNumOfPelletsEaten() : 0);
}

// ---- Krillo ---------------------------------------------------------------------------------

void Krillo::Init(EInteractiveObjectType kind) {
    InteractiveObject::Init(kind);
    SetNeedUpdate(true);
    SetIsMoving(true);
    SetHuntedGhostID(-1);
    // Takes the slot under the current id. Whoever changes the id afterwards has to rename the
    // slot's owner too, as LoadFromSave does.
    m_nZOrderLayer = KrilloSpawner::AddKrillo(uniqueID());
    // Each slot is two layers above the one before, so bugs in different slots never share a
    // layer: slot 3 is drawn at the base plus 6.
    m_eNormalLayer =
        static_cast<int>(EGamplayZOrderType::ZORDER_QUILLO_KRILLO) + 2 * m_nZOrderLayer;
    // A bug is met only by the manager's box test: it stays listed on the
    // tile it appeared on (so no second bug appears there) and must never be
    // met through that tile wherever it has flown.
    auto withNomzo = collideWithNomzo().value_or(CollideSettings{});
    withNomzo.m_bCanCollide = true;
    withNomzo.m_bHasDynamicCollision = true;
    SetCollideWithNomzo(withNomzo);
    auto withGhosts = collideWithGhosts().value_or(CollideSettings{});
    withGhosts.m_bCanCollide = true;
    withGhosts.m_bHasDynamicCollision = true;
    SetCollideWithGhosts(withGhosts);
    themed::ApplyStateNow(*this, static_cast<int>(S::FLY));
}

void Krillo::LoadFromSave(const InteractiveObjectRMSData& saved) {
    // Read before the base call, which replaces the id with the saved one.
    const int drawnID = uniqueID();
    InteractiveObject::LoadFromSave(saved);
    // The slot was taken under the id drawn before the record came back;
    // later removals name the restored id.
    KrilloSpawner::RenameKrillo(drawnID, uniqueID());
    // Sets blockers and layer directly from the restored state, by the same split as
    // On_AnimStateChanged. This relies on the enum's order: states up to TRANSFORM are the bug,
    // GHOST is the clone, later ones are the frightened clone. A new state must be placed
    // accordingly.
    SetIgnoreBlockers(crtAnimState() <= static_cast<int>(S::TRANSFORM));
    const int layer = crtAnimState() <= static_cast<int>(S::TRANSFORM)
                          ? static_cast<int>(EGamplayZOrderType::ZORDER_QUILLO_KRILLO)
                      : crtAnimState() == static_cast<int>(S::GHOST)
                          ? static_cast<int>(EGamplayZOrderType::ZORDER_QUILLO_KRILLO_GHOST)
                          : static_cast<int>(EGamplayZOrderType::ZORDER_QUILLO_KRILLO_GHOST_PANIC);
    m_eNormalLayer = layer + 2 * m_nZOrderLayer;
}

void Krillo::SetAsContentToMapCell(int mapCellIdx) {
    InteractiveObject::SetAsContentToMapCell(mapCellIdx);
    // A target of exactly (0, 0) is taken as not set yet. Only then is he given his own position
    // as target and a random direction; later calls leave a running flight alone.
    const kiln::Vec2 target = targetPoint();
    if (target.x == 0.0f && target.y == 0.0f) {
        SetTargetPoint(position());
        SetDirection(DirectionVector2::GetRandomDirection());
    }
}

float Krillo::GetCurrentSpeed() {
    const auto& g = themed::Globals();
    switch (state()) {
        case S::FLY:
            return themed::NomzoSpeedNormal() * g.m_fQuilloKrilloBugMoveSpeed;
        // He stands still while eating and changing, so the clone appears where the ghost was
        // killed.
        case S::EAT:
        case S::TRANSFORM:
            return 0.0f;
        case S::GHOST:
            return Speed(&GameplayDataManager::GetGhostSpeedNormal,
                         GhostTuning::Get().speedNormal) *
                   g.m_fQuilloKrilloGhostMoveSpeed;
        // The frightened states come here. They use the ghosts' frightened speed unscaled, unlike
        // the bug and the calm clone, which each have their own factor.
        default:
            return Speed(&GameplayDataManager::GetGhostSpeedFrightened,
                         GhostTuning::Get().speedFrightened);
    }
}

bool Krillo::IsGhostEdible(const Ghost& ghost) {
    return !ghost.IsWaitingInNest() && ghost.crtState() != Ghost::EState::DEAD;
}

// Chooses where to go next. A bug keeps to one ghost until that ghost dies or waits in the nest,
// and only then draws another. A clone, or a bug with no prey left, takes a random step instead.
kiln::Vec2 Krillo::GetWantedTargetToReach() {
    if (state() != S::FLY) return themed::RandomStepTarget(*this);
    const std::vector<Ghost*> ghosts = themed::Ghosts();
    if (huntedGhostID() >= 0) {
        // Ghost unique ids are their places in the ghosts manager's list.
        const Ghost* linked = themed::GhostByUniqueID(huntedGhostID());
        // The link is cleared also when the id finds no ghost, so the block below chooses again
        // within the same call.
        if (!linked || !IsGhostEdible(*linked)) SetHuntedGhostID(-1);
    }
    if (huntedGhostID() < 0) {
        std::vector<Ghost*> prey;
        for (Ghost* g : ghosts) {
            if (IsGhostEdible(*g)) prey.push_back(g);
        }
        if (prey.empty()) return themed::RandomStepTarget(*this);
        // The index is drawn from the filtered list, but the ghost's own unique id is what gets
        // stored, since the list is rebuilt at each choice.
        SetHuntedGhostID(
            prey[static_cast<std::size_t>(themed::DrawStart(static_cast<int>(prey.size())))]
                ->uniqueID());
    }
    const Ghost* ghost = themed::GhostByUniqueID(huntedGhostID());
    if (!ghost) return themed::RandomStepTarget(*this);
    // Aims at the tile the ghost is on now; as the ghost moves, later calls give a new target.
    return themed::TileCentre(ghost->crtCellId(), ghost->GetPosition());
}

bool Krillo::OnCollidedWithGhost(Ghost& ghost) {
    if (markedToDestroy() || !enableMe() || state() != S::FLY) return false;
    // Ghosts he merely flies past are left alone; only the one he has chosen can be eaten.
    if (ghost.uniqueID() != huntedGhostID()) return false;
    SetNextAnimState(static_cast<int>(S::EAT));
    // The cause is set before the kill, so it is already in place while KillMe runs.
    ghost.SetFrightenedKilledByKrillo();
    ghost.KillMe(false);
    return false;
}

// EAT is entered by touching the prey, and from there the clips carry him on: the end of EAT
// starts TRANSFORM, and the end of that makes him a clone. Both clips must therefore come to an
// end.
void Krillo::OnAnimationEnded() {
    if (state() == S::EAT) {
        SetNextAnimState(static_cast<int>(S::TRANSFORM));
    } else if (state() == S::TRANSFORM) {
        SetNextAnimState(static_cast<int>(S::GHOST));
    }
}

bool Krillo::OnCollidedWithNomzo() {
    const bool taken = InteractiveObject::OnCollidedWithNomzo();
    // The box test skips an object once it met Nomzo; a bug must meet him on
    // every step (touched while eating, it still kills or is eaten later).
    SetCollidedWithNomzo(false);
    if (markedToDestroy() || !enableMe()) return taken;
    const kiln::Vec2 at = themed::TileCentre(crtTileId(), position());
    switch (state()) {
        case S::FLY: {
            SetMarkedToDestroy(true);
            const int points = themed::Globals().m_nQuilloKrilloBugPoints;
            if (ThemedRoundRules* level = themed::Rules()) level->AddScore(points);
            ShowGhostScore(points, at);
            if (SpecificAudioManager* audio = Audio()) audio->OnFruitEaten(QUILLO_KRILLO);
            // Frees the slot at once, so the next pellet that is due may bring a new bug even if
            // this one was the last allowed.
            KrilloSpawner::RemoveKrillo(uniqueID());
            return true;
        }
        case S::EAT:
        case S::TRANSFORM:
            return taken;
        case S::GHOST:
            // The clone itself survives the contact: it is not marked for destruction and keeps
            // its slot.
            if (Nomzo* nomzo = round_access::GetNomzo()) nomzo->KillMe();
            return taken;
        // What remains are the four frightened states, in which the clone is eaten like a ghost.
        default:
            SetMarkedToDestroy(true);
            EatClone();
            if (SpecificAudioManager* audio = Audio()) audio->OnGhostDied();
            return true;
    }
}

void Krillo::EatClone() {
    if (GhostsManager* ghosts = round_access::Ghosts()) {
        // Eating a clone starts the same freeze as a ghost's death. StepUpdate stops the fright
        // timer of the other clones while it lasts.
        ghosts->SetFreezeGhostsInPosition(true);
        ghosts->SetTimerGhostDeath(EGhostState::FRIGHTENED);
    }
    RoundStaticRMSData& round = round_access::RoundRecord();
    // The first call only raises the flag and each later one adds 1. Starting from a cleared flag
    // and a factor of 0, three clones eaten leave the factor at 2.
    if (round.bAddBonusGhostRunFactor) {
        round.nBonusGhostRunFactor += 1;
    } else {
        round.bAddBonusGhostRunFactor = true;
    }
    const auto& g = themed::Globals();
    // Holds for the blinking variant as well, as long as the Gorvik states stay last in the enum.
    // The current state decides the points, so this must run before any change of state takes
    // effect.
    const bool byGorvik = crtAnimState() >= static_cast<int>(S::GHOST_FRIGHTENED_GORVIK);
    const int points = byGorvik ? g.m_nQuilloGorvikGhostPoints : g.m_nQuilloKrilloGhostPoints;
    if (ThemedRoundRules* level = themed::Rules()) level->AddScore(points);
    ShowGhostScore(points, themed::TileCentre(crtTileId(), position()));
    if (Nomzo* nomzo = round_access::GetNomzo()) nomzo->SetVisibility(false);
    KrilloSpawner::RemoveKrillo(uniqueID());
}

void Krillo::SetFrightened(EGhostState eFrightType, bool bFrightened) {
    const S now = state();
    if (eFrightType == EGhostState::FRIGHTENED_GORVIK) {
        // A Gorvik fright reaches only a calm clone or one already under it. A clone in the plain
        // frightened states keeps its state and its timer.
        if (now != S::GHOST && now != S::GHOST_FRIGHTENED_GORVIK &&
            now != S::GHOST_FRIGHTENED_GORVIK_END) {
            return;
        }
        if (!bFrightened) {
            SetNextAnimState(static_cast<int>(S::GHOST));
            return;
        }
        Scare();
        SetNextAnimState(static_cast<int>(S::GHOST_FRIGHTENED_GORVIK));
        // Set anew on each hit, so a clone hit again while frightened starts over with the full
        // time.
        SetBlueTotalTimer(themed::Globals().m_fQuilloGorvikShotBlueTime);
    } else if (eFrightType == EGhostState::FRIGHTENED) {
        if (!IsClone()) return;
        if (!bFrightened) {
            SetNextAnimState(static_cast<int>(S::GHOST));
            return;
        }
        Scare();
        SetNextAnimState(static_cast<int>(S::GHOST_FRIGHTENED));
        const ThemedRoundRules* level = themed::Rules();
        // Without round rules the time is 0, and StepUpdate turns the clone back to calm as soon
        // as it finds it frightened.
        SetBlueTotalTimer(level ? level->blueTimeTimer() : 0.0f);
    }
}

void Krillo::Scare() {
    // He turns round at once but keeps the target he had.
    SetNewDirectionAndTarget(-crtDirection(), targetPoint());
}

void Krillo::StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) {
    InteractiveObject::StepUpdate(fStepDeltaTime, fRealStepDeltaTime);
    if (!IsFrightenedClone()) return;
    // Tested before this step's time is taken off. With 0.01 s left and a step of 0.02 s the timer
    // goes to -0.01, and the clone calms down on the following step.
    if (fBlueTotalTimer() <= 0.0f) {
        SetNextAnimState(static_cast<int>(S::GHOST));
        return;
    }
    const GhostsManager* ghosts = round_access::Ghosts();
    if (!ghosts || !ghosts->IsGhostDeathFreezeOn()) {
        // Counts real step time and stands still during the freeze after a ghost's death, so that
        // pause does not use up the fright.
        SetBlueTotalTimer(fBlueTotalTimer() - fRealStepDeltaTime);
    }
    // The ghosts' own threshold, so clones and ghosts blink together.
    const float window = GhostTuning::BlinkThreshold();
    if (fBlueTotalTimer() > window) return;
    // Gives back both whether to switch now and the new timer value. The timer has to be stored on
    // every step, not only on those that switch, or it would never advance.
    const themed::BlinkStep blink =
        themed::StepBlink(fBlueWhiteTimer(), fRealStepDeltaTime, window);
    if (blink.toggle) {
        int toggled = crtAnimState();
        switch (state()) {
            case S::GHOST_FRIGHTENED:
                toggled = static_cast<int>(S::GHOST_FRIGHTENED_END);
                break;
            case S::GHOST_FRIGHTENED_END:
                toggled = static_cast<int>(S::GHOST_FRIGHTENED);
                break;
            case S::GHOST_FRIGHTENED_GORVIK:
                toggled = static_cast<int>(S::GHOST_FRIGHTENED_GORVIK_END);
                break;
            case S::GHOST_FRIGHTENED_GORVIK_END:
                toggled = static_cast<int>(S::GHOST_FRIGHTENED_GORVIK);
                break;
            default:
                break;
        }
        // In place: no state-change handler, no animation restart.
        SetCrtAnimState(toggled);
        // The pending state is moved along with the current one; left behind, it would ask for a
        // change back to the old look.
        SetNextAnimStateValue(toggled);
    }
    // On_AnimStateChanged zeroes this timer for frightened states, which is one more reason the
    // switch above goes round it.
    SetBlueWhiteTimer(blink.timer);
}

// The calm clone's key depends on his direction, so it can change while the state stays the same.
// The Gorvik states reuse the clips of the plain fright; they differ in timer and points, not in
// looks.
std::string Krillo::GetStateName(int s) {
    switch (static_cast<S>(s)) {
        case S::GHOST: {
            const std::string type =
                kiln::EnumNameLower(DirectionVector2::GetDirectionType_FromVector2(crtDirection()));
            return "clone_walk_" + type;
        }
        case S::GHOST_FRIGHTENED:
        case S::GHOST_FRIGHTENED_GORVIK:
            return "clone_walk_frightened";
        case S::GHOST_FRIGHTENED_END:
        case S::GHOST_FRIGHTENED_GORVIK_END:
            return "clone_walk_frightened_end";
        default:
            return themed::StateKey<EKrilloState>(s);
    }
}

void Krillo::On_AnimStateChanged(int newAnimState) {
    InteractiveObject::On_AnimStateChanged(newAnimState);
    int layer = static_cast<int>(EGamplayZOrderType::ZORDER_QUILLO_KRILLO);
    if (newAnimState <= static_cast<int>(S::TRANSFORM)) {
        // The bug flies over walls and other blockers; from GHOST on he is bound by them like a
        // ghost.
        SetIgnoreBlockers(true);
    } else if (newAnimState == static_cast<int>(S::GHOST)) {
        layer = static_cast<int>(EGamplayZOrderType::ZORDER_QUILLO_KRILLO_GHOST);
        SetIgnoreBlockers(false);
    } else {
        // A new fright begins with a fresh blink timer, so nothing is carried over from the last
        // one.
        SetBlueWhiteTimer(0.0f);
        layer = static_cast<int>(EGamplayZOrderType::ZORDER_QUILLO_KRILLO_GHOST_PANIC);
        SetIgnoreBlockers(false);
    }
    // Same formula as in Init and LoadFromSave; the three must agree, or a resumed bug would be
    // drawn on another layer.
    m_eNormalLayer = layer + 2 * m_nZOrderLayer;
}

bool Krillo::CanAnimate(float fStepDeltaTime, float /*fRealStepDeltaTime*/) {
    // A freeze holds the eating and changing clips, and because the end of those clips drives the
    // state, it holds the change into a clone as well. The base class's IsFrozen is asked by name,
    // so an override in this class would not be used.
    if ((state() == S::EAT || state() == S::TRANSFORM) && InteractiveObject::IsFrozen()) {
        return false;
    }
    // Also while frozen or aimed at (the base stops the movement then).
    return animationsData() != nullptr && fStepDeltaTime > 0.0f;
}

}  // namespace nomzo
