/*
 * Drives two maze objects: a walker that blows bubbles, and the bubble, which can swallow a ghost.
 * Each StepUpdate runs the base object's step first and then acts on the animation state, while
 * OnAnimationEnded moves a finished animation on to its successor. Her path is walk, blowing
 * start, blowing end, walk, with the bubble added during the blowing end. The bubble's path is
 * small, engulf, large, burst, destroyed, with shortcuts to the last two. Bubble and ghost are
 * tied from both sides, by linkedGhostID with pGhost and by a claim on the ghost, so a living
 * ghost's release must undo both.
 */
#include "game/themed/mirru.h"

#include <array>

#include "game/core/audio/specific_audio_manager.h"
#include "game/maze_objects/drops_scores_timers.h"
#include "game/maze_objects/interactive_manager.h"
#include "game/maze_objects/maze_tile_predicates.h"
#include "game/round_model/data/gameplay_globals_themed_data.h"
#include "game/round_model/maze/stage_maze_data.h"
#include "game/round_model/model/round_access.h"
#include "game/round_model/model/themed_round_rules.h"
#include "game/themed/themed_tile_predicates.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(Mirru, InteractiveObject) {}

namespace {

using enum EInteractiveObjectType;
using EMirruState = Mirru::EMirruState;
using EBubbleState = themed::MirruBubble::EMirruBubbleState;
using GhostState = Ghost::EState;

// Null when there is no manager, so each caller tests the result before playing a sound.
SpecificAudioManager* Audio() {
    return SpecificAudioManager::InstanceOrNull();
}

// The no-turn markers a bubble will not engulf a ghost on.
constexpr KindSet kNoTurnMarkers{GHOST_MOVE__NO_TURN__UP, GHOST_MOVE__NO_TURN__DOWN,
                                 GHOST_MOVE__NO_TURN__LEFT, GHOST_MOVE__NO_TURN__RIGHT,
                                 GHOST_MOVE__NO_TURN_STRAIGHT};

// GetValidDirections hands this out as a span, so it must outlive the call; a local array there
// would leave the span dangling.
constexpr std::array<DirectionVector2, 2> kPatrolDirections{DirectionVector2::left,
                                                            DirectionVector2::right};

float Distance(kiln::Vec2 a, kiln::Vec2 b) {
    return (a - b).Length();
}

}  // namespace

// ---- Mirru ------------------------------------------------------------------------------

void Mirru::Init(EInteractiveObjectType kind) {
    InteractiveObject::Init(kind);
    themed::InitWalker(*this, {EGamplayZOrderType::ZORDER_QUILLO_MIRRU,
                               static_cast<int>(EMirruState::WALK_LEFT), false});
    SetIgnoreBlockers(false);
    SetConsiderOppositeDirection(false);
    // The first bubble waits for this initial timer; later ones wait for m_fQuilloMirruCooldown,
    // set in StepUpdate.
    SetBubbleCooldown(themed::Globals().m_fQuilloMirruInitialTimer);
}

void Mirru::Reset() {
    themed::ResetWalker(*this, static_cast<int>(EMirruState::WALK_LEFT), initDirection);
    SetConsiderOppositeDirection(false);
    SetBubbleCooldown(themed::Globals().m_fQuilloMirruInitialTimer);
    // Below 0 means that the present blowing has added no bubble yet.
    SetCurrentBubbleBlown(-1);
}

void Mirru::SetAsContentToMapCell(int mapCellIdx) {
    InteractiveObject::SetAsContentToMapCell(mapCellIdx);
    themed::PlaceWalkerFirstTime(*this, mapCellIdx, initDirection);
}

float Mirru::GetCurrentSpeed() {
    return themed::WalkerSpeed(themed::Globals().m_fQuilloMirruSpeed, !IsWalking());
}

void Mirru::SetDirection(DirectionVector2 direction) {
    // While she blows, a way chosen meanwhile must not cut the blowing short.
    if (IsBlowing()) {
        // The walk state to match is chosen later, when OnAnimationEnded reads crtDirection() at
        // the end of the blowing.
        InteractiveObject::SetDirection(direction);
        return;
    }
    themed::SetWalkDirection<EMirruState>(*this, direction);
}

std::span<const DirectionVector2> Mirru::GetValidDirections() {
    return kPatrolDirections;
}

// While the way ahead is open the present target stands. When it is shut, the opposite direction
// is allowed for the turn and the target is set one unit behind her: at x = 1 facing left, (-1,
// 0), she gets direction right and a target at x = 2. The next call takes the permission back
// first.
kiln::Vec2 Mirru::GetWantedTargetToReach() {
    SetConsiderOppositeDirection(false);
    kiln::Vec2 ahead = position();
    if (CanMoveToDirection(crtDirection(), ahead, true)) return targetPoint();
    SetConsiderOppositeDirection(true);
    const kiln::Vec2 back = position() - crtDirection();
    SetNewDirectionAndTarget(-crtDirection(), back);
    return back;
}

void Mirru::OnAnimationEnded() {
    switch (static_cast<EMirruState>(crtAnimState())) {
        case EMirruState::BUBBLE_GENERATE_LEFT_START:
            SetNextAnimState(static_cast<int>(EMirruState::BUBBLE_GENERATE_LEFT_END));
            if (SpecificAudioManager* audio = Audio()) audio->OnMirruSpawnBubble();
            break;
        case EMirruState::BUBBLE_GENERATE_RIGHT_START:
            SetNextAnimState(static_cast<int>(EMirruState::BUBBLE_GENERATE_RIGHT_END));
            if (SpecificAudioManager* audio = Audio()) audio->OnMirruSpawnBubble();
            break;
        case EMirruState::BUBBLE_GENERATE_LEFT_END:
        case EMirruState::BUBBLE_GENERATE_RIGHT_END:
            // Without a direction there is no walk state to return to.
            if (crtDirection() == DirectionVector2::zero) {
                SetNextAnimState(static_cast<int>(EMirruState::WALK_LEFT));
            } else {
                // Called directly because the current state is still a blowing one here:
                // SetDirection would take its blowing branch and choose no walk state.
                themed::SetWalkDirection<EMirruState>(*this, crtDirection());
            }
            break;
        default:
            break;
    }
}

void Mirru::StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) {
    InteractiveObject::StepUpdate(fStepDeltaTime, fRealStepDeltaTime);

    if (bubbleCooldown() > 0.0f) {
        // Counts in real step time, not fStepDeltaTime. The step that brings it to 0 or below does
        // no more than count; from the next one on, the place is tested in every step until she
        // can blow.
        SetBubbleCooldown(bubbleCooldown() - fRealStepDeltaTime);
    } else if (!IsBlowing() && IsSpawnTile() &&
               Distance(position(), themed::TileCentre(crtTileId(), position())) < 0.25f) {
        // IsSpawnTile has already refused a direction with x = 0, so what is not left is right.
        SetNextAnimState(static_cast<int>(crtDirection() == DirectionVector2::left
                                              ? EMirruState::BUBBLE_GENERATE_LEFT_START
                                              : EMirruState::BUBBLE_GENERATE_RIGHT_START));
    }

    const bool ending = IsInState(EMirruState::BUBBLE_GENERATE_LEFT_END) ||
                        IsInState(EMirruState::BUBBLE_GENERATE_RIGHT_END);
    // The end animation lasts many steps, so the stored id keeps a blowing to one bubble. The
    // upper bound leaves out an animation that has already run its full length.
    if (currentBubbleBlown() < 0 && ending &&
        themed::ProgressReached(*this, themed::Globals().m_fQuilloMirruBubbleSpawnTiming) &&
        GetCurrentAnimProgressNormalized() < 1.0f) {
        SetBubbleCooldown(themed::Globals().m_fQuilloMirruCooldown);
        // Rows count downwards, so -2 is two rows up: from row 3, column 4, facing left, the
        // bubble goes to row 1, column 2. That is the last tile IsSpawnTile checked.
        const int tile = tile_predicates::NeighbourOf(crtTileId(), -2, 2 * crtDirection().x);
        InteractiveManager* manager = round_access::Objects();
        InteractiveObject* bubble = tile >= 0 && manager
                                        ? manager->AddInteractiveObject(QUILLO_MIRRU_BUBBLE, tile)
                                        : nullptr;
        if (bubble) {
            // Replaces the upward direction that the bubble's first placement gives it.
            bubble->SetDirection(crtDirection());
            SetCurrentBubbleBlown(bubble->uniqueID());
        }
    }

    if (!IsBlowing()) SetCurrentBubbleBlown(-1);
}

bool Mirru::IsSpawnTile() {
    const int d = crtDirection().x;
    // Without a sideways direction the pattern would fold onto her own column.
    if (d == 0) return false;
    const int tile = crtTileId();
    // Row and column steps, the column mirrored by d. From row 3, column 4, facing left, they give
    // (3, 3), (3, 2), (2, 2) and (1, 2).
    constexpr int kPattern[4][2] = {{0, 1}, {0, 2}, {-1, 2}, {-2, 2}};
    for (const auto& step : kPattern) {
        if (!IsTileFree(tile_predicates::NeighbourOf(tile, step[0], step[1] * d))) return false;
    }
    return true;
}

bool Mirru::IsTileFree(int tile) {
    return tile_predicates::IsWalkable(tile) &&
           !tile_predicates::StartsWithAny(tile, kinds::kGhostMoveMarkers);
}

// ---- MirruBubble -----------------------------------------------------------------------------

namespace themed {

KILN_REGISTER_COMPONENT(MirruBubble, InteractiveObject) {}

// The id decides and pGhost is a cache that is not checked against it. Whoever changes the id must
// therefore set or clear pGhost too, or the former ghost would still be returned.
Ghost* MirruBubble::linkedGhost() {
    if (static_cast<int>(linkedGhostID()) < 0) {
        pGhost = nullptr;
        return nullptr;
    }
    if (!pGhost) pGhost = GhostByGhostId(linkedGhostID());
    return pGhost.Get();
}

void MirruBubble::Init(EInteractiveObjectType kind) {
    InteractiveObject::Init(kind);
    auto& r = record();
    r.m_needUpdate = true;
    r.m_bIsMoving = true;
    SetIgnoreBlockers(false);
    m_eNormalLayer = static_cast<int>(EGamplayZOrderType::ZORDER_QUILLO_MIRRU_BUBBLE);
    m_eBackLayer = static_cast<int>(EGamplayZOrderType::ZORDER_QUILLO_MIRRU_BUBBLE);
    ApplyStateNow(*this, static_cast<int>(EMirruBubbleState::BUBBLE_SMALL_IDLE));
    SetLinkedGhostID(EGhostID::NULL_);
    SetCaughtGhost(false);
    pGhost = nullptr;
}

void MirruBubble::SetAsContentToMapCell(int mapCellIdx) {
    // The bubble floats over the tiles: it joins no tile's contents, so tile
    // entries never see it and any number of bubbles may share a tile.
    SetParentMapCellId(mapCellIdx);
    if (tile_predicates::IsOnGrid(mapCellIdx)) SetPosition(TileCentre(mapCellIdx, position()));
    const kiln::Vec2 target = targetPoint();
    // A target of exactly (0, 0) is taken as not set yet; a later placement keeps the target and
    // direction the bubble has.
    if (target.x == 0.0f && target.y == 0.0f) {
        SetTargetPoint(position());
        SetDirection(initDirection);
    }
}

float MirruBubble::GetCurrentSpeed() {
    if (IsInState(EMirruBubbleState::BUBBLE_BURST)) return 0.0f;
    // Until the ghost is caught the bubble still moves towards it. The flag stays set afterwards,
    // but the large bubble moves again because the state no longer matches.
    if (IsInState(EMirruBubbleState::BUBBLE_ENGULF) && caughtGhost()) return 0.0f;
    return Globals().m_fQuilloMirruBubbleSpeed;
}

kiln::Vec2 MirruBubble::GetWantedTargetToReach() {
    if (IsInState(EMirruBubbleState::BUBBLE_ENGULF)) {
        if (Ghost* ghost = linkedGhost()) return ghost->GetPosition();
    }
    // Towards the top of its column, swaying one tile left or right.
    const StageMazeData* maze = round_access::MazeData();
    int row = -1;
    int column = -1;
    if (maze) maze->GetTileRowColumn(crtTileId(), row, column);
    const int top = maze && column >= 0 ? maze->GetTileIdx(1, column) : -1;
    kiln::Vec2 goal = top >= 0 ? TileCentre(top, position()) : position() + DirectionVector2::up;
    // Already at the centre of row 1, the goal moves one unit up into row 0, where IsAtBorder
    // makes the bubble burst. Otherwise it would hover there.
    if (Distance(goal, position()) < 0.2f) goal.y += 1.0f;
    goal.x += DrawStart(2) == 1 ? 1.0f : -1.0f;
    return goal;
}

void MirruBubble::OnAnimationEnded() {
    if (IsInState(EMirruBubbleState::BUBBLE_ENGULF)) {
        SetNextAnimState(static_cast<int>(EMirruBubbleState::BUBBLE_LARGE_IDLE));
        // Turning back was allowed so that the bubble could close on its ghost; that ends before a
        // new target is chosen.
        SetConsiderOppositeDirection(false);
        SetNewWantedTargetPoint();
    } else if (IsInState(EMirruBubbleState::BUBBLE_BURST)) {
        SetMarkedToDestroy(true);
    }
}

bool MirruBubble::DoesTileHaveBlockers(int tileId) {
    if (tileId < 0) return false;
    return tile_predicates::StartsWithAny(tileId, kNoTurnMarkers);
}

// The link is tested as well as the state because SetNextAnimState leaves the current state small
// for now: a second ghost met in the same step would otherwise be engulfed too. The base handling
// runs whether or not the ghost is taken.
bool MirruBubble::OnCollidedWithGhost(Ghost& ghost) {
    const bool engulfs =
        static_cast<int>(linkedGhostID()) < 0 && ghost.crtState() == GhostState::NORMAL &&
        ghost.attackedBySpellID() < 0 && IsInState(EMirruBubbleState::BUBBLE_SMALL_IDLE) &&
        position().y <= ghost.GetPosition().y && !DoesTileHaveBlockers(ghost.crtCellId());
    if (engulfs) {
        SetNextAnimState(static_cast<int>(EMirruBubbleState::BUBBLE_ENGULF));
        ClaimGhost(ghost, uniqueID());
        SetLinkedGhostID(ghost.ghostId());
        pGhost = &ghost;
        ghost.SetFrightenedMirru(EMirruBubbleInteractionType::ENGULF);
        SetConsiderOppositeDirection(true);
    }
    return InteractiveObject::OnCollidedWithGhost(ghost);
}

// In a maze 5 rows high and 9 wide, row 0, column 8 and tile (4, 0) count, while (2, 0) and (4, 1)
// do not. Without maze data nothing is a border.
bool MirruBubble::IsAtBorder() const {
    const StageMazeData* maze = round_access::MazeData();
    if (!maze) return false;
    int row = 0;
    int column = -1;
    if (crtTileId() >= 0) maze->GetTileRowColumn(crtTileId(), row, column);
    // A bubble off the grid is in a tunnel: row 0 stands for it.
    if (crtTileId() < 0) row = 0;
    return row == 0 || column < 0 || column >= maze->m_nWidth - 1 ||
           (row >= maze->m_nHeight - 1 && column == 0);
}

// Used for bursts at the border or when the hold runs out. A bubble that has lost its ghost inside
// the maze asks for the state directly and so bursts without this sound.
void MirruBubble::StartBurst() {
    SetNextAnimState(static_cast<int>(EMirruBubbleState::BUBBLE_BURST));
    if (SpecificAudioManager* audio = Audio()) audio->OnMirruBubbleBurst();
}

// Ends the bubble's side alone. For a living ghost, StepUpdate first calls ReleaseGhost or sends
// BURST.
void MirruBubble::LetGhostGo() {
    SetLinkedGhostID(EGhostID::NULL_);
    pGhost = nullptr;
}

void MirruBubble::StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) {
    InteractiveObject::StepUpdate(fStepDeltaTime, fRealStepDeltaTime);

    Ghost* ghost = linkedGhost();
    // A ghost that has been eaten is dropped here, before the switch, so a large bubble starts to
    // burst in the same step.
    if (ghost && !IsGhostAlive(*ghost)) {
        LetGhostGo();
        ghost = nullptr;
    }

    // The state this step acts on: one asked for earlier in the step counts.
    const auto state = [this] { return static_cast<EMirruBubbleState>(nextAnimState()); };

    if (IsAtBorder()) {
        // The bubble stays at the border while its burst plays; without this test the sound and
        // BURST_START would be repeated in each step.
        if (state() != EMirruBubbleState::BUBBLE_BURST) {
            StartBurst();
            if (ghost) {
                ghost->SetFrightenedMirru(EMirruBubbleInteractionType::BURST_START);
                if (IsGhostAlive(*ghost)) ghost->SetDirection(crtDirection());
            }
        }
    } else if (!ghost) {
        // Since the bubble is in no tile's contents, it looks for ghosts itself by comparing tile
        // ids. The first one engulfed ends the search.
        for (Ghost* candidate : Ghosts()) {
            if (candidate->crtCellId() == crtTileId()) OnCollidedWithGhost(*candidate);
            if (linkedGhost()) break;
        }
        ghost = linkedGhost();
    }

    // Reads the state afresh, so an engulfing or burst asked for just above is acted on in this
    // step.
    switch (state()) {
        case EMirruBubbleState::BUBBLE_LARGE_IDLE:
            if (!ghost) {
                SetNextAnimState(static_cast<int>(EMirruBubbleState::BUBBLE_BURST));
                break;
            }
            ghost->SetPosition(position());
            // Its target goes with it, so that once let go it chooses its way
            // from where the bubble left it rather than walking on to where it
            // was heading when caught.
            ghost->SetTargetPoint(position());
            // Bursts while some of the hold is left: with 10 at the start and a free-ghost time of
            // 1, it starts once the timer is down to 1.
            if (ghost->frightenedGenericTimer() <=
                Globals().m_fQuilloMirruBubbleBurstFreeGhostTime) {
                StartBurst();
                ghost->SetFrightenedMirru(EMirruBubbleInteractionType::BURST_START);
            }
            break;
        case EMirruBubbleState::BUBBLE_BURST:
            // While the ghost is still bursting out the link is kept. The first step that finds it
            // in another state settles the hold and drops the link, so this runs once.
            if (ghost && ghost->crtState() != GhostState::FRIGHTENED_MIRRU_BURSTING) {
                if (ghost->crtState() == GhostState::FRIGHTENED) {
                    // Frightened time took the ghost over when its bursting
                    // ended: it stays blue, only the hold ends.
                    ReleaseGhost(*ghost, uniqueID());
                    ghost->SetTargetPoint(ghost->GetPosition());
                } else {
                    ghost->SetFrightenedMirru(EMirruBubbleInteractionType::BURST);
                }
                LetGhostGo();
            }
            break;
        case EMirruBubbleState::BUBBLE_ENGULF:
            if (!ghost) {
                SetNextAnimState(static_cast<int>(EMirruBubbleState::BUBBLE_BURST));
            } else if (Distance(position(), ghost->GetPosition()) < 0.1f) {
                // Within 0.1 the bubble snaps onto the ghost, and the flag then brings its speed
                // to 0.
                SetPosition(ghost->GetPosition());
                SetCaughtGhost(true);
            }
            break;
        default:
            break;
    }
}

bool MirruBubble::OnCollidedWithNomzo() {
    const bool answer = InteractiveObject::OnCollidedWithNomzo();
    if (markedToDestroy() || !enableMe()) return answer;
    if (IsInState(EMirruBubbleState::BUBBLE_SMALL_IDLE)) {
        // A bubble worth nothing is not eaten: no score, no sound, it floats on.
        const int points = Globals().m_nQuilloMirruBubblePoints;
        if (points <= 0) return answer;
        if (ThemedRoundRules* level = themed::Rules()) level->AddScore(points);
        const kiln::Vec2 at = position();
        InteractiveScore::AddInteractiveScore(INTERACTIVE_SCORE_FRUIT, points, at.x, at.y);
        if (SpecificAudioManager* audio = Audio()) audio->OnFruitEaten(QUILLO_MIRRU_BUBBLE);
        SetMarkedToDestroy(true);
        return answer;
    }
    // The bubble is not destroyed here. Its next StepUpdate finds the eaten ghost no longer alive,
    // drops it and bursts.
    Ghost* ghost = linkedGhost();
    if (ghost && (ghost->crtState() == GhostState::FRIGHTENED_MIRRU ||
                  ghost->crtState() == GhostState::FRIGHTENED_MIRRU_BURSTING)) {
        ghost->SetFrightenedMirru(EMirruBubbleInteractionType::EAT);
    }
    return answer;
}

}  // namespace themed
}  // namespace nomzo
