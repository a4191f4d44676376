/*
 * Gorvik's hunt and the marker that shows her target. On each step in which she can move, ghosts
 * and Krillo clones are wrapped in a common Prey form and passed to Hunt, which marks a target,
 * starts the shot, lands the hit or gives the target up. The marker's target name is the shared
 * state: her speed, her walking goal and Hunt all read it. A name of -1 means nothing, lower
 * values mean a ghost and values from 0 up a maze object, so a new kind of target must keep these
 * ranges apart.
 */
#include "game/themed/gorvik.h"

#include <cmath>
#include <functional>
#include <vector>

#include "game/actors/ghosts/ghost.h"
#include "game/core/audio/specific_audio_manager.h"
#include "game/maze_objects/interactive_manager.h"
#include "game/round_model/data/gameplay_globals_themed_data.h"
#include "game/round_model/maze/stage_maze_data.h"
#include "game/round_model/model/round_access.h"
#include "game/themed/krillo.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(GorvikTarget, InteractiveObject) {}
KILN_REGISTER_COMPONENT(Gorvik, InteractiveObject) {
    // The one member registered as a field. Charges, cooldown and marker id are aliases of record
    // slots, and marker_ is found again by EnsureMarker.
    KILN_FIELD(initDirection);
}

namespace {

using enum EInteractiveObjectType;
using GS = EGorvikState;
using TS = EGorvikTargetState;

SpecificAudioManager* Audio() {
    return SpecificAudioManager::InstanceOrNull();
}

// Half to even, so an aim component of exactly 0.5 counts as 0.
float RoundHalfEven(float x) {
    // std::round takes halves away from zero, so they need the extra line: 0.5 gives 2 *
    // round(0.25) = 0, and 1.5 gives 2 * round(0.75) = 2.
    const float r = std::round(x);
    if (std::fabs(x - std::trunc(x)) == 0.5f) return 2.0f * std::round(x / 2.0f);
    return r;
}

kiln::Vec2 Normalised(kiln::Vec2 from, kiln::Vec2 to) {
    const kiln::Vec2 d = to - from;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // Two equal positions have no direction; returning zero avoids a division by zero. Written as
    // a negation, the test also catches a length that is not a number.
    if (!(length > 0.0f)) return {0.0f, 0.0f};
    return {d.x / length, d.y / length};
}

DirectionVector2 ToDirection(float x, float y) {
    // The cast cuts toward zero, so callers round first; an unrounded 0.95 would become 0.
    return DirectionVector2{static_cast<int>(x), static_cast<int>(y)};
}

// The distance in tiles between two tiles' rows and columns.
float TileDistance(int a, int b) {
    const StageMazeData* data = round_access::MazeData();
    if (!data) return 0.0f;
    int ra = 0, ca = 0, rb = 0, cb = 0;
    data->GetTileRowColumn(a, ra, ca);
    data->GetTileRowColumn(b, rb, cb);
    const float dr = static_cast<float>(ra - rb);
    const float dc = static_cast<float>(ca - cb);
    // Straight-line distance: 3 rows and 4 columns give 5, and a diagonal neighbour is about 1.41
    // away, outside a range of 1.
    return std::sqrt(dr * dr + dc * dc);
}

}  // namespace

// ---- GorvikTarget ---------------------------------------------------------------------------

void GorvikTarget::Init(EInteractiveObjectType kind) {
    InteractiveObject::Init(kind);
    SetNeedUpdate(true);
    SetTargetName(-1);
    m_eNormalLayer = static_cast<int>(EGamplayZOrderType::ZORDER_QUILLO_GORVIK_TARGET);
    themed::ApplyStateNow(*this, static_cast<int>(TS::TARGET_GHOST_INTRO));
}

void GorvikTarget::Reset() {
    // Applies the present name again without the intro, so that the marker is shown or hidden to
    // match it.
    SetTarget(targetName(), false);
}

void GorvikTarget::SetTarget(int id, bool resetAnim) {
    if (resetAnim) {
        // Clearing the current state first makes the intro start over even when the marker was
        // already playing it.
        SetCrtAnimState(-1);
        SetNextAnimState(static_cast<int>(TS::TARGET_GHOST_INTRO));
    }
    SetTargetName(id);
    ShowMe(id != -1);
}

void GorvikTarget::StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) {
    InteractiveObject::StepUpdate(fStepDeltaTime, fRealStepDeltaTime);
    // The target is found again by its name on every step, so a restored
    // marker needs no reference rebuilt.
    const int name = targetName();
    if (name >= 0) {
        const InteractiveManager* manager = round_access::Objects();
        const InteractiveObject* target = manager ? manager->FindObjectByUniqueID(name) : nullptr;
        if (themed::IsPresent(target)) SetPosition(target->position());
    } else if (name < -1) {
        // Undoes the offset: name -663 minus -666 is ghost 3. A ghost's unique id must stay below
        // 665, or its name would no longer be below -1.
        if (const Ghost* ghost = themed::GhostByUniqueID(name - Gorvik::ghostsIdOffset)) {
            SetPosition(ghost->GetPosition());
        }
    }
}

void GorvikTarget::OnAnimationEnded() {
    if (crtAnimState() == static_cast<int>(TS::TARGET_GHOST_INTRO)) {
        SetNextAnimState(static_cast<int>(TS::TARGET_GHOST_IDLE));
    }
}

// ---- Gorvik -----------------------------------------------------------------------------------

// One ghost or bug as her hunt sees it.
struct Gorvik::Prey {
    // In the marker's numbering: ghost 3 is -663, clone 12 is 12.
    int name = -1;
    int cell = -1;
    kiln::Vec2 position{};
    DirectionVector2 direction{};
    // Still a target she keeps (a ghost NORMAL and out of the nest, a clone).
    bool valid = false;
    // These calls let Hunt treat a ghost and a clone alike. They hold plain pointers to the prey,
    // so a Prey must not outlive the pass that made it. The claim is the id of whoever is shooting
    // at the prey, -1 for nobody.
    std::function<int()> claim;
    std::function<void(int)> setClaim;
    std::function<void()> hit;
    std::function<void()> scare;
};

void Gorvik::Init(EInteractiveObjectType kind) {
    InteractiveObject::Init(kind);
    themed::InitWalker(
        *this, {EGamplayZOrderType::ZORDER_QUILLO_GORVIK, static_cast<int>(GS::WALK_DOWN), true});
    SetChargesCounter(0);
    SetCooldownTimer(0.0f);
    SetMarkerID(-1);
}

void Gorvik::Reset() {
    // Every claim of hers goes, or a ghost or clone she was shooting at
    // would stand still for the rest of the round.
    themed::ReleaseEveryGhostOf(uniqueID());
    if (const InteractiveManager* manager = round_access::Objects()) {
        for (InteractiveObject* o : manager->m_interactiveObjectsList) {
            // Claims held by another attacker are left alone.
            if (o->attackedBySpellID() == uniqueID()) o->SetAttackedBySpellID(-1);
        }
    }
    EnsureMarker();
    if (GorvikTarget* m = marker()) m->SetTarget(-1, true);
    themed::ResetWalker(*this, static_cast<int>(GS::WALK_DOWN), initDirection);
    SetCooldownTimer(0.0f);
}

void Gorvik::SetAsContentToMapCell(int mapCellIdx) {
    InteractiveObject::SetAsContentToMapCell(mapCellIdx);
    themed::PlaceWalkerFirstTime(*this, mapCellIdx);
}

bool Gorvik::IsShooting() const {
    return crtAnimState() >= static_cast<int>(GS::SHOOT_LEFT) &&
           crtAnimState() <= static_cast<int>(GS::SHOOT_DOWN);
}

float Gorvik::GetCurrentSpeed() {
    const auto& g = themed::Globals();
    // Speed follows the mark, not the charge count. The charge is spent on marking, so with her
    // last one she hunts at normal speed while the counter already reads 0.
    const GorvikTarget* m = marker_.Get();
    const bool aiming = m && m->targetName() != -1;
    return themed::WalkerSpeed(
        aiming ? g.m_fQuilloGorvikSpeedNormal : g.m_fQuilloGorvikSpeedChargeless, IsShooting());
}

void Gorvik::OnAnimationEnded() {
    // Hunt changes only her animation state for a shot, so crtDirection still holds the way she
    // was walking; setting it again ends the shooting pose.
    if (IsShooting()) SetDirection(crtDirection());
}

void Gorvik::OnPelletEaten() {
    const auto& g = themed::Globals();
    // The maximum is tested here and nowhere else. With a maximum of 3, marking at 3 leaves 2, a
    // new charge makes 3, and losing the target then gives 4.
    if (themed::PelletActionDue(QUILLO_GORVIK, g.m_nQuilloGorvikChargePelletCount,
                                chargesCounter() >= g.m_nQuilloGorvikMaxCharges)) {
        SetChargesCounter(chargesCounter() + 1);
    }
}

kiln::Vec2 Gorvik::GetWantedTargetToReach() {
    const GorvikTarget* m = marker_.Get();
    const int name = m ? m->targetName() : -1;
    if (name < -1) {
        if (const Ghost* ghost = themed::GhostByUniqueID(name - ghostsIdOffset)) {
            return ghost->GetPosition();
        }
    } else if (name >= 0) {
        const InteractiveManager* manager = round_access::Objects();
        const InteractiveObject* target = manager ? manager->FindObjectByUniqueID(name) : nullptr;
        if (themed::IsPresent(target)) return target->position();
    }
    // Reached with no mark, and also when the named target cannot be found, so she keeps
    // wandering.
    return themed::RandomStepTarget(*this);
}

void Gorvik::StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) {
    InteractiveObject::StepUpdate(fStepDeltaTime, fRealStepDeltaTime);
    if (crtTileId() < 1 || !CanMove(fStepDeltaTime, fRealStepDeltaTime)) return;
    // Hunt marks the first valid prey it meets, so a fixed order would favour one kind. The draw
    // lets either go first.
    if (themed::DrawStart(2) == 0) {
        CheckBugs();
        CheckGhosts();
    } else {
        CheckGhosts();
        CheckBugs();
    }
    // Runs after the hunt, so a cooldown started in this step already loses this step's time. It
    // stands still while she cannot move.
    if (cooldownTimer() > 0.0f)
        SetCooldownTimer(std::max(0.0f, cooldownTimer() - fRealStepDeltaTime));
}

void Gorvik::EnsureMarker() {
    if (marker_.Get()) return;
    InteractiveManager* manager = round_access::Objects();
    if (!manager) return;
    GorvikTarget* found = nullptr;
    // Without an id she takes a marker already in the list, or adds one on no tile. With an id, as
    // after a restore, the handle is empty but the record still names the marker. If neither way
    // finds one, marker_ stays empty and the next call tries again.
    if (markerID() == -1) {
        for (InteractiveObject* o : manager->m_interactiveObjectsList) {
            if (o->type() == QUILLO_GORVIK_TARGET && !o->markedToDestroy()) {
                found = dynamic_cast<GorvikTarget*>(o);
                if (found) break;
            }
        }
        if (!found) {
            found = dynamic_cast<GorvikTarget*>(
                manager->AddInteractiveObject(QUILLO_GORVIK_TARGET, -1));
            if (found) found->ShowMe(false);
        }
        if (found) SetMarkerID(found->uniqueID());
    } else {
        found = dynamic_cast<GorvikTarget*>(manager->FindObjectByUniqueID(markerID()));
        if (found) {
            found->Reset();
            found->ShowMe(false);
        }
    }
    marker_ = found;
}

DirectionVector2 Gorvik::AimVector(kiln::Vec2 from, kiln::Vec2 to) {
    // An offset of (2,1) normalises to (0.89, 0.45) and gives (1,0); (3,2) gives (0.83, 0.55) and
    // so the diagonal (1,1).
    const kiln::Vec2 v = Normalised(from, to);
    return ToDirection(RoundHalfEven(v.x), RoundHalfEven(v.y));
}

DirectionVector2 Gorvik::ShotDirection(kiln::Vec2 from, kiln::Vec2 to) {
    const DirectionVector2 aim = AimVector(from, to);
    if (std::abs(aim.x) + std::abs(aim.y) == 1) return aim;
    const kiln::Vec2 v = Normalised(from, to);
    // Reduces a diagonal to one axis: (3,2) becomes (1,0). The larger part of a unit vector is at
    // least 0.7, so it rounds to 1 or -1.
    if (std::fabs(v.x) >= std::fabs(v.y)) return ToDirection(RoundHalfEven(v.x), 0.0f);
    return ToDirection(0.0f, RoundHalfEven(v.y));
}

void Gorvik::Hunt(Prey& prey) {
    GorvikTarget* m = marker_.Get();
    const auto& g = themed::Globals();
    const float d = TileDistance(crtTileId(), prey.cell);
    const DirectionVector2 aim = AimVector(position(), prey.position);
    // Read before the branches, so a prey marked in this call still counts as no target in the
    // scare test below. At most one branch runs per call; marking, firing and hitting therefore
    // fall in separate passes.
    const bool isTarget = m && m->targetName() == prey.name;

    if (isTarget && !prey.valid) {
        // Released: the charge comes back (whatever the maximum).
        prey.setClaim(-1);
        SetChargesCounter(chargesCounter() + 1);
        m->SetTarget(-1, true);
    } else if (cooldownTimer() <= 0.0f && chargesCounter() >= 1 && m && m->targetName() == -1 &&
               prey.valid) {
        m->SetTarget(prey.name, true);
        if (SpecificAudioManager* audio = Audio()) audio->OnGorvikTarget();
        SetChargesCounter(chargesCounter() - 1);
    } else if (isTarget && prey.claim() == uniqueID()) {
        if (IsShooting() && themed::ProgressReached(*this, g.m_fQuilloGorvikShotTiming)) {
            prey.setClaim(-1);
            // The mark must be gone by the next pass. A frightened ghost is no longer valid, and
            // if it were still marked it would count as lost and return the charge.
            m->SetTarget(-1, true);
            SetCooldownTimer(g.m_fQuilloGorvikCooldown);
            prey.hit();
        }
    } else if (isTarget && d <= static_cast<float>(g.m_nQuilloGorvikShotRange)) {
        const DirectionVector2 facing = ShotDirection(position(), prey.position);
        const std::string_view walk = themed::WalkStateName(facing);
        if (!walk.empty()) {
            // WALK_RIGHT -> SHOOT_RIGHT and so on, by name.
            const std::string shoot = "SHOOT_" + std::string(walk.substr(5));
            if (const auto state = kiln::EnumFromName<EGorvikState>(shoot)) {
                SetNextAnimState(static_cast<int>(*state));
                prey.setClaim(uniqueID());
                if (SpecificAudioManager* audio = Audio()) audio->OnGorvikFire();
            }
        }
    }
    // Validity is not asked for, so prey she could not mark can still be turned back. With aim
    // (1,0) the prey must be heading (-1,0). The zero test keeps out a motionless prey on her own
    // spot, where both vectors are zero.
    if (!isTarget && d <= static_cast<float>(g.m_nQuilloGorvikScareRange) &&
        prey.direction == -aim && !(aim == DirectionVector2::zero)) {
        prey.scare();
    }
}

void Gorvik::CheckGhosts() {
    EnsureMarker();
    const std::vector<Ghost*> ghosts = themed::Ghosts();
    const int n = static_cast<int>(ghosts.size());
    if (n == 0) return;
    const int s = themed::DrawStart(n);
    for (int i = 0; i < n; ++i) {
        // Visits each ghost once from a drawn start: with 4 ghosts and start 2 the order is 2, 3,
        // 0, 1. The return on an empty list above keeps the remainder from dividing by zero.
        Ghost* ghost = ghosts[static_cast<std::size_t>((s + i) % n)];
        if (ghost->crtCellId() < 0) continue;
        Prey prey;
        prey.name = ghost->uniqueID() + ghostsIdOffset;
        prey.cell = ghost->crtCellId();
        prey.position = ghost->GetPosition();
        prey.direction = ghost->crtDirection();
        prey.valid = ghost->crtState() == Ghost::EState::NORMAL && !ghost->IsInNest();
        prey.claim = [ghost] { return ghost->attackedBySpellID(); };
        prey.setClaim = [ghost](int id) { ghost->SetAttackedBySpellID(id); };
        prey.hit = [ghost] { ghost->SetFrightenedByGorvik(); };
        prey.scare = [ghost] { ghost->SetChangeDirection(true); };
        Hunt(prey);
    }
}

void Gorvik::CheckBugs() {
    EnsureMarker();
    const InteractiveManager* manager = round_access::Objects();
    if (!manager) return;
    // A copy: a hit may not add objects, but the walk stays safe if one does.
    const std::vector<InteractiveObject*> objects = manager->m_interactiveObjectsList;
    const int n = static_cast<int>(objects.size());
    if (n == 0) return;
    const int s = themed::DrawStart(n);
    for (int i = 0; i < n; ++i) {
        // The list holds every kind of maze object; the cast gives null for those that are not a
        // Krillo, and they are skipped.
        auto* bug = dynamic_cast<Krillo*>(objects[static_cast<std::size_t>((s + i) % n)]);
        if (!themed::IsPresent(bug) || bug->crtTileId() < 0) continue;
        Prey prey;
        prey.name = bug->uniqueID();
        prey.cell = bug->crtTileId();
        prey.position = bug->position();
        prey.direction = bug->crtDirection();
        // Only a bug in its GHOST state can be marked, but one in another state still reaches Hunt
        // and can be scared.
        prey.valid = bug->state() == EKrilloState::GHOST;
        prey.claim = [bug] { return bug->attackedBySpellID(); };
        prey.setClaim = [bug](int id) { bug->SetAttackedBySpellID(id); };
        prey.hit = [bug] { bug->SetFrightened(EGhostState::FRIGHTENED_GORVIK, true); };
        prey.scare = [bug] { bug->Scare(); };
        Hunt(prey);
    }
}

}  // namespace nomzo
