/*
 * Drops leaves behind a walking Wiyana and runs each leaf until it has carried a ghost to the nest
 * or withered. Her step counts down the cooldown, then tries the tile that TileBehind picks. A
 * leaf's step looks for a ghost and, while there is none, spends the life timer. After a catch the
 * animations drive the rest: the end of the first wind moves the ghost, the end of the second
 * destroys the leaf. The linked ghost id joins the two halves, since once set it stops both the
 * search and the timer.
 */
#include "game/themed/wiyana.h"

#include "game/actors/ghosts/ghost.h"
#include "game/core/audio/specific_audio_manager.h"
#include "game/round_model/data/gameplay_globals_themed_data.h"
#include "game/round_model/maze/stage_maze_data.h"
#include "game/round_model/maze/stage_maze_tile.h"
#include "game/round_model/model/round_access.h"
#include "game/themed/corridor_dropper.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(Wiyana, InteractiveObject) {
    KILN_FIELD(initDirection);
}
KILN_REGISTER_COMPONENT(WiyanaLeaf, InteractiveObject) {}

namespace {

using WiyanaState = Wiyana::EAnimState;
using LeafState = WiyanaLeaf::EAnimState;

SpecificAudioManager* Audio() {
    return SpecificAudioManager::InstanceOrNull();
}

}  // namespace

// ---- Wiyana -----------------------------------------------------------------------------------

float Wiyana::GetSpeedFactor() {
    return themed::Globals().m_fQuilloWiyanaSpeed;
}

float Wiyana::CooldownOnStart() {
    return themed::Globals().m_fQuilloWiyanaCooldownOnStart;
}

float Wiyana::ChaseRange() {
    return themed::Globals().m_fQuilloWiyanaChaseRange;
}

int Wiyana::TileBehind() const {
    const StageMazeData* maze = round_access::MazeData();
    if (!maze || !maze->IsValidTileIdx(crtTileId())) return -1;
    int row = -1;
    int column = -1;
    maze->GetTileRowColumn(crtTileId(), row, column);
    // Behind is the side opposite to the walk: at column 8, walking left gives column 9 and
    // walking right gives column 7.
    switch (static_cast<WiyanaState>(crtAnimState())) {
        case WiyanaState::WALK_LEFT:
            return maze->GetTileRightIdx(row, column);
        case WiyanaState::WALK_RIGHT:
            return maze->GetTileLeftIdx(row, column);
        default:
            return -1;
    }
}

void Wiyana::StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) {
    InteractiveObject::StepUpdate(fStepDeltaTime, fRealStepDeltaTime);
    // The cooldown is counted before the tile is looked at, so it also runs down while she walks
    // up or down.
    if (!themed::CountDropCooldown(*this, fRealStepDeltaTime)) return;
    // Unlike Berrit she has no limit and minds neither Nomzo's state nor its
    // distance.
    const int candidate = TileBehind();
    // TileBehind's -1 ends here too. Leaving at this point does not restart the cooldown, which is
    // only handed on with a real drop.
    if (!IsDisponible(candidate)) return;
    themed::DropOnTile(*this, DropType(), candidate, themed::Globals().m_fQuilloWiyanaCooldown);
}

// ---- WiyanaLeaf -------------------------------------------------------------------------------

float WiyanaLeaf::GetTotalDuration() {
    return themed::Globals().m_fQuilloWiyanaLeafDuration;
}

void WiyanaLeaf::Init(EInteractiveObjectType kind) {
    InteractiveObject::Init(kind);
    SetNeedUpdate(true);
    SetLinkedGhostID(EGhostID::NULL_);
    m_eNormalLayer = static_cast<int>(EGamplayZOrderType::ZORDER_QUILLO_WIYANA_LEAF_TELEPORT);
    m_eBackLayer = static_cast<int>(EGamplayZOrderType::ZORDER_QUILLO_WIYANA_LEAF);
    // The duration is read once, here; changing the global later does not alter a leaf that
    // already lies in the maze.
    SetTimer(GetTotalDuration());
    themed::ApplyStateNow(*this, static_cast<int>(LeafState::INTRO));
}

// Links the first ghost that can collide and rests on the leaf's tile, within a tolerance of 0.1.
// A ghost held by a leaf cannot collide, so a second leaf does not take it. The ghost is moved
// onto the leaf's exact position, where it stays until TeleportGhost or DestroyMe clears its flag.
void WiyanaLeaf::TryToCatchGhost() {
    const int tile = parentMapCellId();
    Ghost* ghost = themed::FirstGhost([tile](Ghost& g) {
        return g.CanCollide() && themed::RestsOnTile(g.GetPosition(), g.crtCellId(), tile, 0.1f);
    });
    if (!ghost) return;
    SetLinkedGhostID(ghost->ghostId());
    ghost->SetCaughtByWiyanaLeaf(true);
    ghost->SetPosition(position());
    SetNextAnimState(static_cast<int>(LeafState::WIND_BEFORE_TELEPORT));
    if (SpecificAudioManager* audio = Audio()) audio->OnWiyanaLeafTeleport();
}

void WiyanaLeaf::StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) {
    InteractiveObject::StepUpdate(fStepDeltaTime, fRealStepDeltaTime);
    if (markedToDestroy()) return;
    const int state = crtAnimState();
    if (state == static_cast<int>(LeafState::WIND_BEFORE_TELEPORT) ||
        state == static_cast<int>(LeafState::WIND_AFTER_TELEPORT)) {
        return;
    }
    // The catch only requests the wind state, so the current state may still be INTRO or IDLE; the
    // link is what stops a second catch meanwhile.
    if (linkedGhostID() != EGhostID::NULL_) return;
    TryToCatchGhost();
    if (linkedGhostID() != EGhostID::NULL_) return;
    // The search comes first, so a ghost arriving in the leaf's last step is still caught instead
    // of the leaf withering.
    SetTimer(timer() - fRealStepDeltaTime);
    if (timer() <= 0.0f) DestroyMe();
}

void WiyanaLeaf::TeleportGhost() {
    if (linkedGhostID() != EGhostID::NULL_) {
        // If the ghost is not found, the leaf still goes on to its last animation and so still
        // ends.
        if (Ghost* ghost = themed::GhostByGhostId(linkedGhostID())) {
            ghost->SetCaughtByWiyanaLeaf(false);
            ghost->SetPosition(ghost->positionInNest());
            ghost->SetCurrentMovingState(Ghost::EMovingStateTypes::EXIT_NEST, true);
        }
    }
    // The id stays, so the life timer no longer runs: the leaf ends with its
    // last animation.
    SetNextAnimState(static_cast<int>(LeafState::WIND_AFTER_TELEPORT));
}

// Lets a linked ghost go before the leaf disappears, because no other step of this leaf would free
// it. The tile's entry is removed before the leaf is marked, so the tile does not keep pointing at
// it.
void WiyanaLeaf::DestroyMe() {
    if (linkedGhostID() != EGhostID::NULL_) {
        if (Ghost* ghost = themed::GhostByGhostId(linkedGhostID())) {
            ghost->SetCaughtByWiyanaLeaf(false);
        }
    }
    if (StageMazeTile* tile = round_access::Tile(parentMapCellId())) tile->RemoveContent(this);
    SetMarkedToDestroy(true);
}

void WiyanaLeaf::OnAnimationEnded() {
    InteractiveObject::OnAnimationEnded();
    switch (static_cast<LeafState>(crtAnimState())) {
        case LeafState::INTRO:
            SetNextAnimState(static_cast<int>(LeafState::IDLE));
            break;
        case LeafState::WIND_BEFORE_TELEPORT:
            TeleportGhost();
            break;
        case LeafState::WIND_AFTER_TELEPORT:
            DestroyMe();
            break;
        // IDLE has no successor: it lasts until a catch or the timer ends it.
        default:
            break;
    }
}

}  // namespace nomzo
