/*
 * Runs a walking object that drops books on maze tiles, and the books themselves, which Nomzo eats
 * for points or a ghost reads. Berrit counts down a cooldown and drops a book once MayDropNow
 * agrees. A book lies on its tile until it is eaten, runs out of time or catches a ghost; from
 * then on its animation endings drive the ghost's reading state. The link is kept on both sides,
 * as a ghost id in the book and a reading state in the ghost, so RefreshGhost compares them and
 * DestroyMe clears them. Durations, ranges and limits come from themed::Globals().
 */
#include "game/themed/berrit.h"

#include <cmath>
#include <vector>

#include "game/actors/ghosts/ghost.h"
#include "game/actors/nomzo/nomzo.h"
#include "game/core/audio/specific_audio_manager.h"
#include "game/maze_objects/drops_scores_timers.h"
#include "game/maze_objects/interactive_manager.h"
#include "game/round_model/data/gameplay_globals_themed_data.h"
#include "game/round_model/maze/stage_maze_tile.h"
#include "game/round_model/model/round_access.h"
#include "game/round_model/model/themed_round_rules.h"
#include "game/themed/themed_tile_predicates.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(Berrit, InteractiveObject) {
    KILN_FIELD(initDirection);
}

namespace {

using enum EInteractiveObjectType;
using BerritState = Berrit::EAnimState;
using BookState = themed::BerritBook::EAnimState;
using ReadingState = themed::BerritBook::EReadingState;

SpecificAudioManager* Audio() {
    return SpecificAudioManager::InstanceOrNull();
}

float DistanceBetween(kiln::Vec2 a, kiln::Vec2 b) {
    const kiln::Vec2 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y);
}

}  // namespace

// ---- Berrit -----------------------------------------------------------------------------------

float Berrit::GetSpeedFactor() {
    return themed::Globals().m_fQuilloBerritSpeed;
}

float Berrit::CooldownOnStart() {
    return themed::Globals().m_fQuilloBerritCooldownOnStart;
}

float Berrit::ChaseRange() {
    return themed::Globals().m_fQuilloBerritChaseRange;
}

bool Berrit::MayDropNow() const {
    // The value -1 means there is no current tile, so there is nowhere to put a book.
    if (crtTileId() == -1) return false;
    const int state = crtAnimState();
    if (state != static_cast<int>(BerritState::WALK_LEFT) &&
        state != static_cast<int>(BerritState::WALK_RIGHT)) {
        return false;
    }
    const GameplayGlobalsThemedData& g = themed::Globals();
    const InteractiveManager* manager = round_access::Objects();
    if (!manager) return false;
    // Counts the present books and not the length of the list, which may still hold books on their
    // way out. With a limit of 3, a list of 4 with 2 present still allows a drop.
    int alive = 0;
    for (const InteractiveObject* book : manager->m_quilloBerritBooksList) {
        if (themed::IsPresent(book)) ++alive;
    }
    if (alive >= g.m_nQuilloBerritBookMaxCount) return false;
    const Nomzo* nomzo = round_access::GetNomzo();
    if (!nomzo) return false;
    const auto nomzoState = nomzo->GetCurrentStateType();
    if (nomzoState != ENomzoStateType::MOVING && nomzoState != ENomzoStateType::WAITING) {
        return false;
    }
    // No book is dropped while Nomzo is closer than the chase range. At exactly that distance the
    // drop is still allowed.
    if (DistanceBetween(nomzo->GetPosition(), position()) < g.m_fQuilloBerritChaseRange) {
        return false;
    }
    return IsDisponible(crtTileId());
}

void Berrit::StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) {
    InteractiveObject::StepUpdate(fStepDeltaTime, fRealStepDeltaTime);
    // The cooldown must stay on the left of the test. It is counted on each step, even when a drop
    // is not allowed; with the two swapped, it would stand still whenever MayDropNow said no.
    if (!themed::CountDropCooldown(*this, fRealStepDeltaTime) || !MayDropNow()) return;
    themed::DropOnTile(*this, DropType(), crtTileId(), themed::Globals().m_fQuilloBerritCooldown);
}

// ---- BerritBook -------------------------------------------------------------------------------

namespace themed {

KILN_REGISTER_COMPONENT(BerritBook, InteractiveObject) {}

namespace {

// A range test on the enum values, so the reading states have to stay together, with these two as
// the first and the last.
bool IsReadingState(int state) {
    return state >= static_cast<int>(BookState::READ_INTRO_GHOST_WITH_EYES) &&
           state <= static_cast<int>(BookState::READ_END_GHOST_WITH_EYES);
}

// The layer just above each ghost's own layers; the book's own for no reader.
EGamplayZOrderType ReaderLayer(EGhostID reader) {
    switch (reader) {
        case EGhostID::DRAVO:
            return EGamplayZOrderType::ZORDER_QUILLO_BERRIT_BOOK_DRAVO;
        case EGhostID::SOLLO:
            return EGamplayZOrderType::ZORDER_QUILLO_BERRIT_BOOK_SOLLO;
        case EGhostID::KEMMO:
            return EGamplayZOrderType::ZORDER_QUILLO_BERRIT_BOOK_KEMMO;
        case EGhostID::CORLET:
            return EGamplayZOrderType::ZORDER_QUILLO_BERRIT_BOOK_CORLET;
        default:
            return EGamplayZOrderType::ZORDER_QUILLO_BERRIT_BOOK;
    }
}

}  // namespace

float BerritBook::GetTotalDuration() {
    return Globals().m_fQuilloBerritBookDuration;
}

// The link is cleared before SetZorder, which picks the layer from the linked ghost id. The timer
// set here is the time on the tile; TryToCatchReader later replaces it with the reading time.
void BerritBook::Init(EInteractiveObjectType kind) {
    InteractiveObject::Init(kind);
    SetNeedUpdate(true);
    SetLinkedGhostID(EGhostID::NULL_);
    pGhost = nullptr;
    SetZorder();
    SetTimer(GetTotalDuration());
    ApplyStateNow(*this, static_cast<int>(BookState::DROP));
}

void BerritBook::SetZorder() {
    const int layer = static_cast<int>(ReaderLayer(linkedGhostID()));
    m_eNormalLayer = layer;
    m_eBackLayer = layer;
}

// The id decides, not the ghost handle. A book can count as being read while pGhost is null, and
// RefreshGhost then finds the ghost again by its id.
bool BerritBook::IsBeingRead() const {
    return linkedGhostID() != EGhostID::NULL_;
}

void BerritBook::SetReaderState(EReadingState state) {
    if (Ghost* ghost = pGhost.Get()) ghost->SetBerritBookReadingState(state);
}

// Drops the link as soon as the ghost is no longer NORMAL or its own reading state has gone back
// to NONE. If no ghost is found for the id, the link is left as it is.
void BerritBook::RefreshGhost() {
    if (!IsBeingRead()) return;
    if (!pGhost.Get()) pGhost = GhostByGhostId(linkedGhostID());
    Ghost* ghost = pGhost.Get();
    if (!ghost) return;
    if (ghost->crtState() != Ghost::EState::NORMAL ||
        ghost->berritBookReadingState() == EReadingState::NONE) {
        ghost->SetBerritBookReadingState(EReadingState::NONE);
        pGhost = nullptr;
        SetLinkedGhostID(EGhostID::NULL_);
    }
}

// Refreshes first so that a null handle is filled from the id and the ghost really gets its state
// reset. A second call finds no reader and changes nothing, which matters because DestroyMe and
// OnDestroyedMe both come here.
void BerritBook::CleanGhost() {
    if (IsBeingRead()) RefreshGhost();
    if (Ghost* ghost = pGhost.Get()) ghost->SetBerritBookReadingState(EReadingState::NONE);
    pGhost = nullptr;
    SetLinkedGhostID(EGhostID::NULL_);
}

// Frees the ghost and the tile at once but only marks the book. It leaves the manager's list
// later, in OnDestroyedMe, so code that walks the list can still meet it.
void BerritBook::DestroyMe() {
    CleanGhost();
    if (StageMazeTile* tile = round_access::Tile(parentMapCellId())) tile->RemoveContent(this);
    SetMarkedToDestroy(true);
}

void BerritBook::OnDestroyedMe() {
    CleanGhost();
    InteractiveObject::OnDestroyedMe();
    if (InteractiveManager* manager = round_access::Objects()) {
        std::erase(manager->m_quilloBerritBooksList, this);
    }
}

// Returns true only after the book has been marked for removal, so the caller must stop working on
// it.
bool BerritBook::TryToBeEaten() {
    const Nomzo* nomzo = round_access::GetNomzo();
    if (!nomzo || !RestsOnTile(nomzo->GetPosition(), nomzo->crtCellId(), parentMapCellId(), 0.5f)) {
        return false;
    }
    const int points = Globals().m_nQuilloBerritBookPoints;
    if (ThemedRoundRules* level = themed::Rules()) level->AddScore(points);
    const kiln::Vec2 at = position();
    InteractiveScore::AddInteractiveScore(INTERACTIVE_SCORE_FRUIT, points, at.x, at.y);
    if (SpecificAudioManager* audio = Audio()) audio->OnFruitEaten(QUILLO_BERRIT_BOOK);
    DestroyMe();
    return true;
}

// Takes the first NORMAL ghost that rests on the tile, within 0.1 where eating allows 0.5. With no
// such ghost, nothing changes.
void BerritBook::TryToCatchReader() {
    const int tile = parentMapCellId();
    Ghost* ghost = FirstGhost([tile](Ghost& g) {
        return g.crtState() == Ghost::EState::NORMAL &&
               RestsOnTile(g.GetPosition(), g.crtCellId(), tile, 0.1f);
    });
    if (!ghost) return;
    pGhost = ghost;
    // Set before SetZorder below, which needs the id to choose this reader's layer.
    SetLinkedGhostID(ghost->ghostId());
    // The ghost needs a state other than NONE here, or the next RefreshGhost would cut the link
    // and the step would destroy the book.
    ghost->SetBerritBookReadingState(EReadingState::READING_WITH_EYES);
    SetTimer(Globals().m_fQuilloBerritBookReadingDuration);
    SetPosition(ghost->GetPosition());
    SetNextAnimState(static_cast<int>(BookState::READ_INTRO_GHOST_WITH_EYES));
    SetZorder();
    if (SpecificAudioManager* audio = Audio()) audio->OnBerritBookStartReading();
}

// One step follows one of two paths, reading or lying on the tile, and the same timer serves both.
// The base step runs first, and a book marked for removal by then does nothing more.
void BerritBook::StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) {
    InteractiveObject::StepUpdate(fStepDeltaTime, fRealStepDeltaTime);
    if (markedToDestroy()) return;
    SetZorder();
    if (IsReadingState(crtAnimState())) {
        RefreshGhost();
        // The reader was lost during the reading, for example by leaving the NORMAL state. The
        // book goes with it and does not return to the tile.
        if (!IsBeingRead()) {
            DestroyMe();
            return;
        }
        SetTimer(timer() - fRealStepDeltaTime);
        // The timer may run out during the intro, but the ending starts only from the idle reading
        // state. With a reading time of 2 seconds and an intro of 2.5, the end begins on the first
        // step that finds the idle state.
        if (timer() <= 0.0f &&
            crtAnimState() == static_cast<int>(BookState::READ_IDLE_GHOST_WITHOUT_EYES)) {
            SetNextAnimState(static_cast<int>(BookState::READ_END_GHOST_WITHOUT_EYES));
        }
        return;
    }
    // Eating is tried before catching, so Nomzo gets the book when a ghost is on the tile in the
    // same step.
    if (TryToBeEaten()) return;
    if (!IsBeingRead()) TryToCatchReader();
    // A book caught a reader this step: its timer is the reading time now.
    if (IsBeingRead()) return;
    SetTimer(timer() - fRealStepDeltaTime);
    if (timer() <= 0.0f) {
        DestroyMe();
        return;
    }
    // With 10 seconds on the tile and 3 of blinking, the blink starts after 7. A book still
    // playing its drop waits until it is IDLE.
    if (timer() <= Globals().m_fQuilloBerritBookBlinkingDuration &&
        crtAnimState() == static_cast<int>(BookState::IDLE)) {
        SetNextAnimState(static_cast<int>(BookState::IDLE_BLINK));
    }
}

void BerritBook::OnAnimationEnded() {
    InteractiveObject::OnAnimationEnded();
    // Refreshed before the switch so that SetReaderState does not write to a ghost that has
    // stopped reading. Once the link is gone, pGhost is null and those calls do nothing.
    RefreshGhost();
    switch (static_cast<BookState>(crtAnimState())) {
        case BookState::DROP:
            SetNextAnimState(static_cast<int>(BookState::IDLE));
            break;
        case BookState::READ_INTRO_GHOST_WITH_EYES:
            // The ghost's state changes together with the animation: the eyes go when the part
            // without eyes starts, and come back when the ending with eyes starts.
            SetReaderState(EReadingState::READING_WITHOUT_EYES);
            SetNextAnimState(static_cast<int>(BookState::READ_INTRO_GHOST_WITHOUT_EYES));
            break;
        case BookState::READ_INTRO_GHOST_WITHOUT_EYES:
            SetReaderState(EReadingState::READING_WITHOUT_EYES);
            SetNextAnimState(static_cast<int>(BookState::READ_IDLE_GHOST_WITHOUT_EYES));
            break;
        case BookState::READ_END_GHOST_WITHOUT_EYES:
            SetReaderState(EReadingState::READING_WITH_EYES);
            SetNextAnimState(static_cast<int>(BookState::READ_END_GHOST_WITH_EYES));
            break;
        case BookState::READ_END_GHOST_WITH_EYES:
            // Destroying the book also sets the ghost's reading state to NONE, through CleanGhost.
            DestroyMe();
            break;
        default:
            break;
    }
}

}  // namespace themed
}  // namespace nomzo
