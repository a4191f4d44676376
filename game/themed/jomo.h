#pragma once
// Jomo walks the maze and, once his cooldown has passed, heads for a broken
// wall and mends it from a neighbour tile, which closes its tile again.
// He stands still while he acts; the cooldown counts again from the end of
// the action. His named state lives in his record (see wall.h).
#include <string>

#include "game/maze_objects/interactive_object.h"
#include "game/themed/themed_family.h"
#include "kiln/data/type_registry.h"
#include "kiln/services/enum.h"

namespace nomzo {

class Wall;

KILN_ENUM(EJomoState, std::int32_t, WALK_LEFT = 0, WALK_RIGHT = 1, WALK_UP = 2, WALK_DOWN = 3,
          FIX_WALL_LEFT = 4, FIX_WALL_RIGHT = 5, FIX_WALL_UP = 6, FIX_WALL_DOWN = 7);

class Jomo : public InteractiveObject {
    KILN_COMPONENT(Jomo);

public:
    // The direction he faces after a reset.
    DirectionVector2 initDirection = DirectionVector2::down;

    THEMED_ALIAS(int, tileStartIdx, SetTileStartIdx, TileStart)
    // Seconds since his last action ended.
    THEMED_ALIAS(float, cooldownTimer, SetCooldownTimer, Timer)
    // The unique id of the wall he heads for, -1 for none.
    THEMED_ALIAS(int, linkedWallID, SetLinkedWallID, Link)

    void Init(EInteractiveObjectType kind) override;
    void Reset() override;
    void StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) override;
    bool UseNewRandomTargetPoint() override { return false; }
    kiln::Vec2 GetWantedTargetToReach() override;
    float GetCurrentSpeed() override;
    void OnAnimationEnded() override;
    std::string GetStateName(int state) override;
    void SetDirection(DirectionVector2 direction) override;
    void SetAsContentToMapCell(int mapCellIdx) override;

    void StartWallFix(EJomoState eJomoState, Wall& wall);
};

}  // namespace nomzo
