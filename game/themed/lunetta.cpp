/*
 * Runs Lunetta's cycle: eaten pellets make her drop a shoe, the eaten shoe starts a delay, and
 * then she turns into a princess, dances with the ghosts and turns back. SetNextAnimState carries
 * the effects of entering a state, and OnAnimationEnded leads from one state to the next. One id,
 * shoeOrClockID, links first the shoe and then the clock, and while it is not -1 no further shoe
 * is dropped. The charm is a separate object, made once and shown only in the dance.
 */
#include "game/themed/lunetta.h"

#include <algorithm>

#include "game/actors/ghosts/ghost.h"
#include "game/core/audio/specific_audio_manager.h"
#include "game/maze_objects/drops_scores_timers.h"
#include "game/maze_objects/interactive_manager.h"
#include "game/maze_objects/maze_tile_predicates.h"
#include "game/round_model/data/gameplay_globals_themed_data.h"
#include "game/round_model/maze/stage_maze_data.h"
#include "game/round_model/maze/stage_maze_tile.h"
#include "game/round_model/model/round_access.h"
#include "game/round_model/model/themed_round_rules.h"
#include "game/themed/lunetta_clock.h"
#include "game/themed/themed_tile_predicates.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(Lunetta, InteractiveObject) {}
KILN_REGISTER_COMPONENT(LunettaShoe, InteractiveObject) {}

namespace {

using enum EInteractiveObjectType;
using ELunettaState = Lunetta::ELunettaState;
using EShoeState = LunettaShoe::ELunettaShoeState;

// What must not lie on a shoe's tile now: food, fires, passages, hat
// pickups and another shoe.
inline constexpr KindSet kShoeTileBlockers{
    PELLET,     POWER_PELLET, FRUIT,        BONUS_FRUIT_PELLET,
    FAT_PELLET, FAST_PELLET,  HIDING_PLACE, QUILLO_LUNETTA_SHOE};
// A path the maze furnished: food or markers in its start list.
inline constexpr KindSet kShoeFurnishing{PELLET,      FRUIT,        BONUS_FRUIT_PELLET, FAT_PELLET,
                                         FAST_PELLET, HIDING_PLACE, UNLOCK_HAT_TRIGGER};

// A delay that ran out while she was off the grid stays pending just above
// zero, so it ends at her first step back on a tile instead of never.
constexpr float kPendingDelay = 1e-6f;

// The result may be null, so callers check it before they play a sound.
SpecificAudioManager* Audio() {
    return SpecificAudioManager::InstanceOrNull();
}

// A negative id means no link and gives null without a search, as does a round without an object
// manager.
InteractiveObject* ObjectByID(int uniqueID) {
    if (uniqueID < 0) return nullptr;
    InteractiveManager* manager = round_access::Objects();
    return manager ? manager->FindObjectByUniqueID(uniqueID) : nullptr;
}

}  // namespace

// ---- Lunetta -------------------------------------------------------------------------

void Lunetta::Init(EInteractiveObjectType kind) {
    InteractiveObject::Init(kind);
    // The base leaves the second link at the template's value.
    SetCharmID(-1);
    // Zero means that no change is due; StepUpdate acts only on a positive timer.
    SetPrincessDelayTimer(0.0f);
    themed::InitWalker(*this, {EGamplayZOrderType::ZORDER_QUILLO_LUNETTA,
                               static_cast<int>(ELunettaState::WALK_DOWN)});
}

// The charm is hidden but its id stays, so CreateCharm goes on using the same object.
void Lunetta::Reset() {
    themed::ResetWalker(*this, static_cast<int>(ELunettaState::WALK_DOWN), initDirection);
    SetPelletsCount(0);
    SetShoeOrClockID(-1);
    HideCharm();
}

void Lunetta::ShowMe(bool bEnableShow) {
    InteractiveObject::ShowMe(bEnableShow);
    SetGhostsDance(false);
    HideCharm();
}

void Lunetta::LoadFromSave(const InteractiveObjectRMSData& saved) {
    InteractiveObject::LoadFromSave(saved);
    // Runs after the base has loaded the state, and sets the ghosts to match it: dancing if she
    // was saved in the dance, otherwise not.
    SetGhostsDance(IsInState(ELunettaState::LUNETTA_DANCE));
}

void Lunetta::SetAsContentToMapCell(int mapCellIdx) {
    InteractiveObject::SetAsContentToMapCell(mapCellIdx);
    themed::PlaceWalkerFirstTime(*this, mapCellIdx);
}

float Lunetta::GetCurrentSpeed() {
    // Only the two transformations count as turning; the dance does not.
    const bool turning = IsInState(ELunettaState::MODERN_TO_PRINCESS) ||
                         IsInState(ELunettaState::PRINCESS_TO_MODERN);
    return themed::WalkerSpeed(themed::Globals().m_fQuilloLunettaMovementSpeed, turning);
}

void Lunetta::SetDirection(DirectionVector2 direction) {
    // In the dance the direction goes to the base alone, so that no walking state replaces the
    // dance state.
    if (IsInState(ELunettaState::LUNETTA_DANCE)) {
        InteractiveObject::SetDirection(direction);
        return;
    }
    themed::SetWalkDirection<ELunettaState>(*this, direction);
}

void Lunetta::OnPelletEaten() {
    if (IsPrincessPhase()) return;
    // One shoe at a time, whatever the count: with a count of 0 or less the
    // reached count alone would drop another at every pellet.
    if (shoeOrClockID() != -1) return;
    // With a needed count of 3, the first two pellets end at the next check and the third goes on
    // to look for a tile. Pellets eaten while a shoe or clock is linked are not counted, because
    // of the return above.
    SetPelletsCount(pelletsCount() + 1);
    if (pelletsCount() < themed::Globals().m_nQuilloLunettaPelletCount) return;
    const int tile = GetShoeTileSpawnID();
    // If no tile is found or the shoe cannot be made, the count is not cleared, so the next pellet
    // tries again.
    if (tile == -1) return;
    InteractiveManager* manager = round_access::Objects();
    if (!manager) return;
    InteractiveObject* shoe = manager->AddInteractiveObject(QUILLO_LUNETTA_SHOE, tile);
    if (!shoe) return;
    // The link runs both ways: the shoe gets her id, and she keeps the shoe's id, which holds back
    // the next one.
    shoe->SetLinkedWithObjectID(uniqueID());
    SetShoeOrClockID(shoe->uniqueID());
    SetPelletsCount(0);
}

void Lunetta::OnShoeEat(float delayTime) {
    // A delay of 0 would look like no delay at all to StepUpdate, and the change would never come.
    // The smallest value makes it come at her next step on a tile.
    SetPrincessDelayTimer(std::max(delayTime, kPendingDelay));
}

void Lunetta::SetGhostsDance(bool bDance) {
    for (Ghost* ghost : themed::Ghosts()) ghost->SetDancingLunetta(bDance);
}

// Joins what the tile holds now with what it held at the start. A tile whose pellet has been eaten
// qualifies; with the pellet still there it is blocked, and a bare tile that began with nothing
// from the second list is refused.
bool Lunetta::IsShoeTile(int tile) {
    using namespace tile_predicates;
    using namespace kinds;
    return IsOnGrid(tile) && !IsOnBorderRing(tile) && IsWalkable(tile) &&
           !HoldsNowAnyOf(tile, kShoeTileBlockers, kStaticFires, kDragons, kGenericPortals,
                          kHatUnlocks) &&
           StartsWithAnyOf(tile, kShoeFurnishing, kGhostMoveMarkers, kStaticFires, kDragons,
                           kSpeedTiles);
}

int Lunetta::GetShoeTileSpawnID() {
    return themed::RandomPickTile([](int tile) { return IsShoeTile(tile); });
}

// Takes the first nest door off the border ring, in tile order, and returns the zero position if
// there is no maze or no such door.
kiln::Vec2 Lunetta::GetClockPosition() {
    const StageMazeData* maze = round_access::MazeData();
    if (!maze) return {};
    for (int tile = 0; tile < maze->TilesCount(); ++tile) {
        if (tile_predicates::IsOnBorderRing(tile)) continue;
        if (!tile_predicates::HoldsNowKind(tile, NEST_DOOR)) continue;
        // The clock goes four rows below the door, halfway between the door's column and the next.
        // In a maze 10 tiles wide, a door on tile 34 is row 3, column 4, so the clock lies between
        // (7, 4) and (7, 5).
        const int row = tile / maze->m_nWidth + 4;
        const int column = tile % maze->m_nWidth;
        // Maze data for her keeps both tiles inside the grid (the maze check
        // refuses others); the centres are the grid's own either way.
        const kiln::Vec2 a = maze->GetTileCenter(row, column);
        const kiln::Vec2 b = maze->GetTileCenter(row, column + 1);
        return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
    }
    return {};
}

void Lunetta::StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) {
    InteractiveObject::StepUpdate(fStepDeltaTime, fRealStepDeltaTime);
    CreateCharm();
    // The charm follows her even while hidden, so it is already in place when it is shown.
    if (LunettaCharm* charm = m_pSelfCharm.Get()) charm->SetPosition(position());
    if (IsPrincessPhase() || princessDelayTimer() <= 0.0f) return;
    // The delay runs on the real step time, not on the step time that is passed beside it.
    SetPrincessDelayTimer(princessDelayTimer() - fRealStepDeltaTime);
    if (princessDelayTimer() > 0.0f) return;
    // Off the grid the timer goes back to its tiny positive value. The next step takes it below
    // zero again and repeats this test, until she is on a tile.
    if (crtTileId() < 0) {
        SetPrincessDelayTimer(kPendingDelay);
        return;
    }
    // Cleared before the state changes, so one eaten shoe starts one transformation.
    SetPrincessDelayTimer(0.0f);
    SetNextAnimState(static_cast<int>(ELunettaState::MODERN_TO_PRINCESS));
}

void Lunetta::SetNextAnimState(int state) {
    InteractiveObject::SetNextAnimState(state);
    switch (static_cast<ELunettaState>(state)) {
        case ELunettaState::MODERN_TO_PRINCESS: {
            // The shoe's id is dropped before the clock is made. If there is no clock, the link
            // stays at -1 and does not point at an eaten shoe.
            SetShoeOrClockID(-1);
            InteractiveManager* manager = round_access::Objects();
            auto* clock = manager ? dynamic_cast<LunettaClock*>(
                                        manager->AddInteractiveObject(QUILLO_LUNETTA_CLOCK, -1))
                                  : nullptr;
            if (clock) {
                // The clock is added with tile -1, so its place has to be set by hand. It also
                // gets her id, and its time starts at 0.
                clock->SetPosition(GetClockPosition());
                clock->SetLinkedWithObjectID(uniqueID());
                clock->SetTime(0.0f);
                SetShoeOrClockID(clock->uniqueID());
            }
            if (SpecificAudioManager* audio = Audio()) audio->OnLunettaTransformIn();
            break;
        }
        case ELunettaState::LUNETTA_DANCE:
            SetGhostsDance(true);
            break;
        case ELunettaState::PRINCESS_TO_MODERN:
            // The ghosts stop at the start of the turn back, not at its end.
            SetGhostsDance(false);
            if (SpecificAudioManager* audio = Audio()) audio->OnLunettaTransformOut();
            HideCharm();
            break;
        default:
            break;
    }
}

void Lunetta::UpdateAnimation() {
    InteractiveObject::UpdateAnimation();
    // Comes after the base update so that the charm is matched to the state which that update
    // leaves.
    SetSelfCharm();
}

// The dance has no branch here, so the end of its animation does not end the dance.
void Lunetta::OnAnimationEnded() {
    if (IsInState(ELunettaState::MODERN_TO_PRINCESS)) {
        SetNextAnimState(static_cast<int>(ELunettaState::LUNETTA_DANCE));
    } else if (IsInState(ELunettaState::PRINCESS_TO_MODERN)) {
        themed::ResumeWalking(*this, static_cast<int>(ELunettaState::WALK_DOWN));
        // Releasing the clock's id lets OnPelletEaten count towards the next shoe.
        SetShoeOrClockID(-1);
    }
}

// Without an id it makes the charm, with an id but an empty handle it finds the charm again, and
// with both it does nothing. If making it fails, the id stays negative and the next call tries
// again.
void Lunetta::CreateCharm() {
    InteractiveManager* manager = round_access::Objects();
    if (!manager) return;
    if (charmID() < 0) {
        auto* charm =
            dynamic_cast<LunettaCharm*>(manager->AddInteractiveObject(QUILLO_LUNETTA_CHARM, -1));
        m_pSelfCharm = charm;
        if (!charm) return;
        // The new charm starts hidden, because StepUpdate makes it while she may still be walking;
        // SetSelfCharm shows it in the dance.
        charm->ShowMe(false);
        SetCharmID(charm->uniqueID());
        charm->m_bSyncMaster = true;
    } else if (!m_pSelfCharm) {
        if (auto* charm = dynamic_cast<LunettaCharm*>(manager->FindObjectByUniqueID(charmID()))) {
            m_pSelfCharm = charm;
            // The flag is set again here as it was when the charm was made, since this branch may
            // have found a different instance under the saved id.
            charm->m_bSyncMaster = true;
        }
    }
}

void Lunetta::SetSelfCharm() {
    if (!IsInState(ELunettaState::LUNETTA_DANCE)) {
        HideCharm();
        return;
    }
    CreateCharm();
    if (LunettaCharm* charm = m_pSelfCharm.Get()) {
        charm->ShowMe(true);
        charm->SetPosition(position());
    }
}

// Does nothing while the handle is empty, so Reset and ShowMe may call it before a charm exists.
void Lunetta::HideCharm() {
    if (LunettaCharm* charm = m_pSelfCharm.Get()) charm->ShowMe(false);
}

// ---- LunettaShoe ---------------------------------------------------------------------

void LunettaShoe::Init(EInteractiveObjectType kind) {
    InteractiveObject::Init(kind);
    SetNeedUpdate(true);
    // Both layers get the same value, so the shoe's draw order does not depend on which of them is
    // in use.
    m_eNormalLayer = static_cast<int>(EGamplayZOrderType::ZORDER_QUILLO_LUNETTA_SHOE);
    m_eBackLayer = static_cast<int>(EGamplayZOrderType::ZORDER_QUILLO_LUNETTA_SHOE);
    themed::ApplyStateNow(*this, static_cast<int>(EShoeState::SHOE_SPAWN));
}

void LunettaShoe::SetNextAnimState(int state) {
    InteractiveObject::SetNextAnimState(state);
    // The sound belongs to entering the spawn state, so the change to idle stays silent.
    if (state != static_cast<int>(EShoeState::SHOE_SPAWN)) return;
    if (SpecificAudioManager* audio = Audio()) audio->OnLunettaShoeSpawn();
}

// Spawning plays once and passes to idle, which has no follow-up and lasts until the shoe is eaten
// or removed.
void LunettaShoe::OnAnimationEnded() {
    if (crtAnimState() == static_cast<int>(EShoeState::SHOE_SPAWN)) {
        SetNextAnimState(static_cast<int>(EShoeState::SHOE_IDLE));
    }
}

bool LunettaShoe::OnCollidedWithNomzo() {
    InteractiveObject::OnCollidedWithNomzo();
    // An eaten shoe is only marked for removal, so it can be touched again before it goes. This
    // return keeps its points and the delay from being given twice.
    if (markedToDestroy() || !enableMe()) return true;
    const SpecificAudioManager* sounds = Audio();
    if (auto* lunetta = dynamic_cast<Lunetta*>(ObjectByID(lunettaID()))) {
        // Her change waits for the length of the fruit sound. Without audio the length is 0, which
        // OnShoeEat raises to its smallest delay. Her link to the shoe stays in place meanwhile,
        // so no second shoe drops during the wait.
        lunetta->OnShoeEat(sounds ? sounds->GetFruitSoundLength() : 0.0f);
    }
    const int points = themed::Globals().m_nQuilloLunettaShoePoints;
    if (ThemedRoundRules* level = themed::Rules()) level->AddScore(points);
    if (SpecificAudioManager* audio = Audio()) audio->OnFruitEaten(QUILLO_LUNETTA_SHOE);
    const kiln::Vec2 at = position();
    InteractiveScore::AddInteractiveScore(INTERACTIVE_SCORE_FRUIT, points, at.x, at.y);
    // The shoe leaves its tile's content at once, before the marked object itself is removed.
    if (StageMazeTile* tile = round_access::Tile(parentMapCellId())) tile->RemoveContent(this);
    SetMarkedToDestroy(true);
    return true;
}

}  // namespace nomzo
