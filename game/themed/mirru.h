#pragma once
// Mirru patrols a horizontal corridor, left and right only, turning back
// where the way ahead is shut. Once her cooldown is over, standing on a tile
// with room above and ahead, she blows a bubble (MirruBubble) two rows up and
// two columns ahead. A small bubble rises through the maze, swaying; Nomzo
// may eat it for points. Meeting an ordinary ghost from below, it engulfs
// the ghost and grows into a large bubble that carries it along, helpless
// and edible, until the bubble's time runs out or it reaches the maze's
// border, where it bursts and lets the ghost go.
#include <span>
#include <string>

#include "game/actors/ghosts/ghost.h"
#include "game/maze_objects/interactive_object.h"
#include "game/round_model/model/ghost_types.h"
#include "game/themed/themed_family.h"
#include "kiln/data/type_registry.h"
#include "kiln/services/enum.h"

namespace nomzo {

class Mirru : public themed::Member<Mirru> {
    KILN_COMPONENT(Mirru);

public:
    KILN_NESTED_ENUM(EMirruState, std::int32_t, WALK_LEFT = 0, WALK_RIGHT = 1,
                     BUBBLE_GENERATE_LEFT_START = 2, BUBBLE_GENERATE_LEFT_END = 3,
                     BUBBLE_GENERATE_RIGHT_START = 4, BUBBLE_GENERATE_RIGHT_END = 5);
    using State = EMirruState;
    static constexpr EMirruState initState = EMirruState::WALK_LEFT;

    DirectionVector2 initDirection = DirectionVector2::left;

    THEMED_ALIAS(int, tileStartIdx, SetTileStartIdx, TileStart)
    THEMED_ALIAS(float, bubbleCooldown, SetBubbleCooldown, Timer)
    THEMED_ALIAS(int, currentBubbleBlown, SetCurrentBubbleBlown, Link)

    void Init(EInteractiveObjectType kind) override;
    void Reset() override;
    void StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) override;
    void SetAsContentToMapCell(int mapCellIdx) override;
    float GetCurrentSpeed() override;
    void SetDirection(DirectionVector2 direction) override;
    bool UseNewRandomTargetPoint() override { return false; }
    std::span<const DirectionVector2> GetValidDirections() override;
    kiln::Vec2 GetWantedTargetToReach() override;
    void OnAnimationEnded() override;

    // Whether a bubble may be blown from where she stands: the two tiles
    // ahead in her row and the two above the second of them are free.
    bool IsSpawnTile();
    // Whether a tile leaves room for a bubble: on the grid, walkable, and
    // without a ghost movement marker in its start list.
    static bool IsTileFree(int tile);

    bool IsInState(EMirruState state) const { return crtAnimState() == static_cast<int>(state); }
    bool IsWalking() const {
        return IsInState(EMirruState::WALK_LEFT) || IsInState(EMirruState::WALK_RIGHT);
    }
    bool IsBlowing() const { return crtAnimState() >= 2 && crtAnimState() <= 5; }
};

namespace themed {

// A bubble Mirru blows. Its interactions with a ghost are the ghosts' own
// enumeration, so the ghost and the bubble agree on every value.
class MirruBubble : public themed::Member<MirruBubble> {
    KILN_COMPONENT(MirruBubble);

public:
    using EMirruBubbleInteractionType = ::nomzo::MirruBubble::EMirruBubbleInteractionType;
    KILN_NESTED_ENUM(EMirruBubbleState, std::int32_t, BUBBLE_SMALL_IDLE = 0, BUBBLE_LARGE_IDLE = 1,
                     BUBBLE_ENGULF = 2, BUBBLE_BURST = 3);
    using State = EMirruBubbleState;
    static constexpr EMirruBubbleState initState = EMirruBubbleState::BUBBLE_SMALL_IDLE;

    DirectionVector2 initDirection = DirectionVector2::up;
    // The caught ghost (not saved: found again by linkedGhostID).
    kiln::Handle<Ghost> pGhost;

    THEMED_ALIAS(EGhostID, linkedGhostID, SetLinkedGhostID, Link)
    bool caughtGhost() const { return genericCounter() > 0; }
    void SetCaughtGhost(bool caught) { SetGenericCounter(caught ? 1 : 0); }
    // The caught ghost, found by linkedGhostID when the reference is empty;
    // null while linkedGhostID is below 0.
    Ghost* linkedGhost();

    void Init(EInteractiveObjectType kind) override;
    void StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) override;
    bool OnCollidedWithNomzo() override;
    bool OnCollidedWithGhost(Ghost& ghost) override;
    void SetAsContentToMapCell(int mapCellIdx) override;
    float GetCurrentSpeed() override;
    bool UseNewRandomTargetPoint() override { return false; }
    kiln::Vec2 GetWantedTargetToReach() override;
    void OnAnimationEnded() override;

    // Whether the tile's start list holds a no-turn marker (the bubble does
    // not engulf a ghost standing on one).
    static bool DoesTileHaveBlockers(int tileId);

    bool IsInState(EMirruBubbleState state) const {
        return crtAnimState() == static_cast<int>(state);
    }

private:
    // Whether the bubble's tile is on the border where it bursts: the top
    // row, off the grid (a tunnel), the last column, or the bottom row's
    // first tile.
    bool IsAtBorder() const;
    void StartBurst();
    void LetGhostGo();
};

}  // namespace themed
}  // namespace nomzo
