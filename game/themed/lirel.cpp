/*
 * Runs Lirel, who walks the maze and turns ghosts on neighbouring tiles into frogs, and the frogs
 * that stand in for those ghosts. Lirel's step makes the frogs, each paired with one ghost, then
 * scans the ghosts and has the matching frog take a ghost's place. The frog hides its ghost, walks
 * until its timer runs out or Nomzo touches it, then gives the ghost back alive or dead. Frogs are
 * hidden and shown again, not remade for each turn. Links are kept as an id plus a cached handle,
 * and the handle is looked up from the id when empty.
 */
#include "game/themed/lirel.h"

#include <algorithm>
#include <vector>

#include "game/actors/nomzo/nomzo.h"
#include "game/core/audio/specific_audio_manager.h"
#include "game/maze_objects/interactive_manager.h"
#include "game/round_model/data/gameplay_data_manager.h"
#include "game/round_model/data/gameplay_globals_themed_data.h"
#include "game/round_model/model/round_access.h"
#include "game/round_model/model/themed_round_rules.h"
#include "game/themed/themed_round_context.h"
#include "kiln/render/sprite_renderer.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(Lirel, InteractiveObject) {
    KILN_FIELD(initDirection);
}
KILN_REGISTER_COMPONENT(LirelFrog, InteractiveObject) {
    KILN_FIELD(initDirection);
}

namespace {

using ELirelState = Lirel::ELirelState;
using EFrogState = LirelFrog::ELirelFrogState;

SpecificAudioManager* Audio() {
    return SpecificAudioManager::InstanceOrNull();
}

// Without round rules this gives 0, which the callers read as no frightened time.
float BlueTime() {
    const ThemedRoundRules* level = themed::Rules();
    return level ? level->blueTimeTimer() : 0.0f;
}

// Without round data the window is 0 and no frog blinks: a timer at or below 0 already takes the
// turn-back branch in LirelFrog::StepUpdate.
float BlinkWindow() {
    const GameplayDataManager* data = round_access::Data();
    return data ? data->GetGhostTimeBlinkInBlueTime() : 0.0f;
}

const std::vector<InteractiveObject*>* FrogList() {
    const InteractiveManager* manager = round_access::Objects();
    return manager ? &manager->m_quilloLirelFrogsList : nullptr;
}

// Null for an entry that is not present or is no LirelFrog, so the result must be tested before
// use.
LirelFrog* AsFrog(InteractiveObject* entry) {
    return themed::IsPresent(entry) ? dynamic_cast<LirelFrog*>(entry) : nullptr;
}

// The frog's walk states carry a prefix, so the family's mapping by name
// finds none of them.
std::optional<EFrogState> FrogWalkStateOf(DirectionVector2 d) {
    return themed::StateFacing(d, EFrogState::FROG_WALK_RIGHT, EFrogState::FROG_WALK_LEFT,
                               EFrogState::FROG_WALK_UP, EFrogState::FROG_WALK_DOWN);
}

bool IsTransformation(int state) {
    return state == static_cast<int>(EFrogState::TRANSFORMATION_FROG_TO_GHOST) ||
           state == static_cast<int>(EFrogState::TRANSFORMATION_GHOST_TO_FROG);
}

}  // namespace

// ---- Lirel ----------------------------------------------------------------------------

void Lirel::Init(EInteractiveObjectType kind) {
    InteractiveObject::Init(kind);
    themed::InitWalker(
        *this, {EGamplayZOrderType::ZORDER_QUILLO_LIREL, static_cast<int>(ELirelState::WALK_DOWN)});
    // -1 means no kiss in progress. The id and the handle are cleared together, since
    // frogInProgress() searches by id only when the handle is empty and would otherwise return the
    // old frog.
    SetFrogInProgressID(-1);
    pFrogInProgress = {};
}

void Lirel::Reset() {
    themed::ResetWalker(*this, static_cast<int>(ELirelState::WALK_DOWN), initDirection);
}

// Both her speed and her animation depend on this, so she halts and freezes together, and only if
// the stop-on-kiss setting is on.
bool Lirel::StandsForKiss() const {
    return frogInProgressID() >= 0 && themed::Globals().m_bQuilloLirelStopOnKiss;
}

float Lirel::GetCurrentSpeed() {
    return themed::WalkerSpeed(themed::Globals().m_fQuilloLirelMovementSpeed, StandsForKiss());
}

bool Lirel::CanAnimate(float fStepDeltaTime, float fRealStepDeltaTime) {
    return InteractiveObject::CanAnimate(fStepDeltaTime, fRealStepDeltaTime) && !StandsForKiss();
}

void Lirel::SetAsContentToMapCell(int mapCellIdx) {
    InteractiveObject::SetAsContentToMapCell(mapCellIdx);
    themed::PlaceWalkerFirstTime(*this, mapCellIdx);
}

// The range comes from the Nivra chase setting, so tuning that value changes Lirel as well.
kiln::Vec2 Lirel::GetWantedTargetToReach() {
    return themed::FollowerTarget(*this, themed::Globals().m_fQuilloNivraChaseRange);
}

// Looks the frog up by id on first use and caches it. The result is null when there is no id or no
// listed frog carries it.
LirelFrog* Lirel::frogInProgress() {
    if (!pFrogInProgress && frogInProgressID() >= 0) {
        if (const auto* list = FrogList()) {
            for (InteractiveObject* entry : *list) {
                LirelFrog* frog = AsFrog(entry);
                if (frog && frog->uniqueID() == frogInProgressID()) {
                    pFrogInProgress = frog;
                    break;
                }
            }
        }
    }
    return pFrogInProgress.Get();
}

// Called on each step, but works only while the frog list is empty. Pairing is by index: starting
// from an empty list, the frog added for ghost 0 is expected at entry 0, the next at entry 1, so
// the manager must append in order.
void Lirel::MakeFrogs() {
    InteractiveManager* manager = round_access::Objects();
    if (!manager || !manager->m_quilloLirelFrogsList.empty()) return;
    std::size_t i = 0;
    for (Ghost* ghost : themed::Ghosts()) {
        if (i >= static_cast<std::size_t>(LirelFrog::maxFrogCount)) break;
        manager->AddInteractiveObject(EInteractiveObjectType::QUILLO_LIREL_FROG, -1);
        // A frog the manager refused leaves the list short: no frog for
        // this ghost and the ones after it.
        if (i >= manager->m_quilloLirelFrogsList.size()) break;
        if (LirelFrog* frog = AsFrog(manager->m_quilloLirelFrogsList[i])) frog->SetGhost(*ghost);
        ++i;
    }
}

void Lirel::StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) {
    InteractiveObject::StepUpdate(fStepDeltaTime, fRealStepDeltaTime);
    MakeFrogs();
    // A kiss lasts only while its frog is enabled and in the ghost-to-frog state. Clearing it
    // before the scan below lets her turn another ghost in the same step.
    if (frogInProgressID() >= 0) {
        const LirelFrog* frog = frogInProgress();
        if (!frog || !frog->enableMe() ||
            !frog->IsInState(EFrogState::TRANSFORMATION_GHOST_TO_FROG)) {
            SetFrogInProgressID(-1);
            pFrogInProgress = {};
        }
    }
    if (crtTileId() == -1) return;
    // With multiple transformations off, a kiss still in progress here means this step turns no
    // ghost.
    if (frogInProgressID() >= 0 && !themed::Globals().m_bQuilloLirelMultipleTransformations) return;
    for (Ghost* ghost : themed::Ghosts()) {
        // Only an active ghost walking the maze in its NORMAL state can be turned. That also
        // excludes one that is already a frog, whose state is FRIGHTENED_LIREL.
        if (ghost->crtCellId() < 0 || ghost->crtState() != Ghost::EState::NORMAL ||
            !ghost->IsActiveAndEnabled() ||
            ghost->crtMovingStateType() != Ghost::EMovingStateTypes::IN_MAZE) {
            continue;
        }
        // Only the four tiles next to hers, never her own.
        if (themed::NeighbourAction(crtTileId(), ghost->crtCellId()) < 0) continue;
        TurnGhost(*ghost);
    }
}

// A ghost without a frog, such as one beyond maxFrogCount, is left as it is and no sound plays.
void Lirel::TurnGhost(Ghost& pGhost) {
    LirelFrog* frog = LirelFrog::FrogOf(pGhost);
    if (!frog) return;
    SetFrogInProgressID(frog->uniqueID());
    frog->Transform();
    if (SpecificAudioManager* audio = Audio()) audio->OnLirelFrogKiss();
}

// ---- LirelFrog ---------------------------------------------------------------------------

void LirelFrog::Init(EInteractiveObjectType kind) {
    InteractiveObject::Init(kind);
    SetNeedUpdate(true);
    SetIsMoving(true);
    SetIgnoreBlockers(false);
    // The round's shared count spreads the frogs over draw layers: a count of 0 gives the base
    // layer, 1 the next one up. The clamp keeps later frogs on the last frog layer instead of
    // running into layers beyond it.
    int& count = ThemedRoundContext::Get().s_nFrogCount;
    const int layer = static_cast<int>(EGamplayZOrderType::ZORDER_QUILLO_LIREL_FROG) +
                      std::clamp(count, 0, maxFrogCount - 1);
    ++count;
    m_eNormalLayer = layer;
    m_eBackLayer = layer;
    themed::ApplyStateNow(*this, static_cast<int>(EFrogState::TRANSFORMATION_GHOST_TO_FROG));
    ShowMe(false);
    SetFrogTimer(themed::Globals().m_fQuilloLirelFrogDuration);
    SetLinkedGhostID(EGhostID::NULL_);
    pGhost = {};
}

void LirelFrog::LoadFromSave(const InteractiveObjectRMSData& record) {
    InteractiveObject::LoadFromSave(record);
    // Dropping the handle makes linkedGhost() find the ghost again by its id. A disabled frog
    // returns below without touching its ghost's visibility.
    pGhost = {};
    if (!enableMe()) return;
    if (Ghost* ghost = linkedGhost()) ghost->Show(IsGhostVisible());
}

void LirelFrog::Reset() {
    themed::ClearWalk(*this, static_cast<int>(EFrogState::TRANSFORMATION_GHOST_TO_FROG));
    SetTargetPoint(position());
    SetDirection(initDirection);
    // Gives up the claim but keeps the link, so the frog goes on serving the same ghost.
    if (Ghost* ghost = linkedGhost()) themed::ReleaseGhost(*ghost, uniqueID());
    ShowMe(false);
}

Ghost* LirelFrog::linkedGhost() {
    if (!pGhost && linkedGhostID() != EGhostID::NULL_) {
        if (Ghost* ghost = themed::GhostByGhostId(linkedGhostID())) pGhost = ghost;
    }
    return pGhost.Get();
}

// Compares through linkedGhost(), so a frog whose handle has not been looked up yet is still
// found.
LirelFrog* LirelFrog::FrogOf(const Ghost& ghost) {
    const auto* list = FrogList();
    if (!list) return nullptr;
    for (InteractiveObject* entry : *list) {
        LirelFrog* frog = AsFrog(entry);
        if (frog && frog->linkedGhost() == &ghost) return frog;
    }
    return nullptr;
}

// Compares ids alone and needs no ghost object. A frog that is linked but disabled or inactive
// does not count.
bool LirelFrog::HasLiveFrogLinkedTo(EGhostID eGhostId) {
    const auto* list = FrogList();
    if (!list) return false;
    for (InteractiveObject* entry : *list) {
        const LirelFrog* frog = AsFrog(entry);
        if (frog && frog->linkedGhostID() == eGhostId && frog->enabled() &&
            frog->gameObject().activeInHierarchy()) {
            return true;
        }
    }
    return false;
}

void LirelFrog::SetGhost(Ghost& ghost) {
    pGhost = &ghost;
    SetLinkedGhostID(ghost.ghostId());
    ShowMe(false);
}

// The setting is a factor of Nomzo's normal speed: at 0.5, with Nomzo at 4, the frog walks at 2.
float LirelFrog::GetCurrentSpeed() {
    if (IsTransformation(crtAnimState())) return 0.0f;
    return themed::NomzoSpeedNormal() * themed::Globals().m_fQuilloLirelFrogMovementSpeed;
}

// The queued state is tested as well as the current one because Transform() and the timer's end
// only queue their transformation; a walk state queued here could replace it before it starts.
void LirelFrog::SetDirection(DirectionVector2 direction) {
    // Standing through a transformation it is still asked for a way: the
    // direction is kept, the walk waits for the transformation's end.
    if (IsTransformation(crtAnimState()) || IsTransformation(nextAnimState())) {
        InteractiveObject::SetDirection(direction);
        return;
    }
    InteractiveObject::SetDirection(direction);
    if (const auto state = FrogWalkStateOf(direction)) SetNextAnimState(static_cast<int>(*state));
}

// Marks the point in the turn back from which the ghost counts again: it is drawn, and touching it
// endangers Nomzo instead of getting the frog eaten.
bool LirelFrog::IsGhostVisible() const {
    return IsInState(EFrogState::TRANSFORMATION_FROG_TO_GHOST) &&
           themed::ProgressReached(*this,
                                   themed::Globals().m_fQuilloLirelFrogDetransformShowGhostTiming);
}

// Switches only the sprites. Unlike ShowMe(false), the frog stays enabled, so it keeps moving and
// colliding while blinked out.
void LirelFrog::Show(bool show) {
    for (const auto& handle : m_arrSpriteRenderer) {
        if (kiln::SpriteRenderer* renderer = handle.Get()) renderer->SetEnabled(show);
    }
}

// Flips each sprite on its own, so they blink together only if they start alike, which Show() sees
// to outside the blink window.
void LirelFrog::ToggleShow() {
    for (const auto& handle : m_arrSpriteRenderer) {
        if (kiln::SpriteRenderer* renderer = handle.Get())
            renderer->SetEnabled(!renderer->enabled());
    }
}

void LirelFrog::Transform() {
    Ghost* ghost = linkedGhost();
    if (!ghost) return;
    // Takes the ghost's place before the swap, so the frog appears where the ghost vanished.
    SetPosition(ghost->GetPosition());
    ghost->Show(false);
    ShowMe(true);
    SetNextAnimState(static_cast<int>(EFrogState::TRANSFORMATION_GHOST_TO_FROG));
    themed::ClaimGhost(*ghost, uniqueID());
    ghost->SetFrightnenedLirelFrog(true);
}

void LirelFrog::OnAnimationEnded() {
    if (!enableMe() || markedToDestroy()) return;
    if (IsInState(EFrogState::TRANSFORMATION_GHOST_TO_FROG)) {
        const Ghost* ghost = linkedGhost();
        DirectionVector2 d = ghost ? ghost->crtDirection() : DirectionVector2::zero;
        // A zero direction has no walk state: the frog would stay in its
        // transformation for good.
        if (d == DirectionVector2::zero) d = initDirection;
        // Goes to the base method on purpose: the frog's own SetDirection would see the
        // transformation still current and keep the direction without queuing a walk.
        InteractiveObject::SetDirection(d);
        if (const auto state = FrogWalkStateOf(d)) SetNextAnimState(static_cast<int>(*state));
        SetTargetPoint(position());
    } else if (IsInState(EFrogState::TRANSFORMATION_FROG_TO_GHOST)) {
        Detransform(false);
    }
}

void LirelFrog::StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) {
    InteractiveObject::StepUpdate(fStepDeltaTime, fRealStepDeltaTime);
    // The turn back may have ended in the base step.
    if (!enableMe()) return;
    if (Ghost* ghost = linkedGhost();
        ghost && ghost->crtState() != Ghost::EState::FRIGHTENED_LIREL) {
        // The ghost was taken from its frog (a wave, a shark, a round
        // reset): the frog goes at once. Hiding the ghost or turning it back
        // later would hide a dead ghost or raise it from the dead.
        themed::ReleaseGhost(*ghost, uniqueID());
        ghost->Show(true);
        SetFrogTimer(themed::Globals().m_fQuilloLirelFrogDuration);
        ShowMe(false);
        return;
    }
    // Runs on real step time and through the transformations too: with a duration of 6 s and a 1 s
    // change into a frog, 5 s are left to walk.
    SetFrogTimer(frogTimer() - fRealStepDeltaTime);
    if (Ghost* ghost = linkedGhost()) {
        if (IsGhostVisible()) {
            ghost->Show(true);
            const kiln::Vec3 at = ghost->transform().position();
            // Only x and y follow the frog; the ghost keeps its own z.
            ghost->transform().SetPosition({position().x, position().y, at.z});
        } else {
            ghost->Show(false);
        }
    }
    // With a duration of 6 s and a window of 2 s, the frog is solid from 6 down to 2, blinks from
    // 2 down to 0, then turns back.
    const float blinkWindow = BlinkWindow();
    if (frogTimer() <= 0.0f) {
        // The blink may have left the sprites off, so they are switched on for the turn back. The
        // timer stays below 0 until Detransform() refills it, so this branch runs throughout that
        // turn.
        Show(true);
        SetNextAnimState(static_cast<int>(EFrogState::TRANSFORMATION_FROG_TO_GHOST));
    } else if (frogTimer() <= blinkWindow) {
        const themed::BlinkStep blink =
            themed::StepBlink(blueTimer(), fRealStepDeltaTime, blinkWindow);
        if (blink.toggle) ToggleShow();
        SetBlueTimer(blink.timer);
    } else {
        Show(true);
    }
}

bool LirelFrog::OnCollidedWithNomzo() {
    if (!enableMe() || markedToDestroy() || IsInState(EFrogState::TRANSFORMATION_GHOST_TO_FROG)) {
        return false;
    }
    // Once the ghost shows, contact kills Nomzo, or does nothing while frightened time runs.
    // Before that point, even early in the turn back, the frog is eaten and its ghost dies.
    if (IsGhostVisible()) {
        if (BlueTime() <= 0.0f) {
            if (Nomzo* nomzo = round_access::GetNomzo()) nomzo->KillMe();
        }
    } else {
        Detransform(true);
    }
    return false;
}

void LirelFrog::Detransform(bool bKill) {
    if (Ghost* ghost = linkedGhost()) {
        // Centres the frog on its tile first, because the ghost's position, the open-way test and
        // the target point below are all taken from it.
        if (crtTileId() >= 0) SetPosition(themed::TileCentre(crtTileId()));
        themed::ReleaseGhost(*ghost, uniqueID());
        ghost->Show(true);
        ghost->SetPosition(position());
        DirectionVector2 d = crtDirection();
        if (d == DirectionVector2::zero) d = ghost->crtDirection();
        if (d == DirectionVector2::zero) d = initDirection;
        const DirectionVector2 first = d;
        bool open = false;
        // Tries the frog's direction, then up to three clockwise turns, so the ghost does not
        // start off facing a wall. If all four are closed, the first choice is used.
        for (int turn = 0; turn < 4 && !open; ++turn) {
            kiln::Vec2 ahead = position();
            open = ghost->CanMoveToDirection(d, ahead, true);
            if (!open) d = DirectionVector2::GetNextDirection_Clockwise(d);
        }
        if (!open) d = first;
        ghost->SetDirection(d);
        // The target lies one unit ahead: from (3, 5) facing (1, 0) it is (4, 5).
        ghost->SetTargetPoint(position() +
                              kiln::Vec2{static_cast<float>(d.x), static_cast<float>(d.y)});
        if (bKill) {
            ghost->KillMe(true);
            ghost->SetFrightnenedLirelFrog(false);
        } else {
            // The frog mark is removed before the state is set, so the state chosen here is the
            // last one applied. A ghost returning during frightened time joins it instead of
            // coming back dangerous.
            ghost->SetFrightnenedLirelFrog(false);
            ghost->ChangeState(
                BlueTime() > 0.0f ? Ghost::EState::FRIGHTENED : Ghost::EState::NORMAL, false);
        }
    }
    // Refilled for the next turn, since Transform() does not set the timer. This and the hiding
    // happen even when no ghost was found.
    SetFrogTimer(themed::Globals().m_fQuilloLirelFrogDuration);
    ShowMe(false);
}

}  // namespace nomzo
