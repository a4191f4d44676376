#pragma once
// Sucra races from waypoint to waypoint and kills whatever she touches:
// every ghost (whatever its state) and Nomzo. The maze data places the
// waypoints (SucraTrigger); the manager adds one Sucra on no tile when a maze
// has any and resets her at once, which puts her on a start waypoint.
//
// A visited waypoint rests for a number of arrivals (its counter); at each
// arrival she heads for the nearest free waypoint other than the current
// one, the later one of the list on a tie. She never enters a tunnel.
#include <string>

#include "game/maze_objects/interactive_object.h"
#include "game/themed/themed_family.h"
#include "kiln/data/type_registry.h"
#include "kiln/services/enum.h"

namespace nomzo {

struct StageMazeData;

KILN_ENUM(ESucraState, std::int32_t, WALK_LEFT = 0, WALK_RIGHT = 1, WALK_UP = 2, WALK_DOWN = 3);

class SucraTrigger : public InteractiveObject {
    KILN_COMPONENT(SucraTrigger);

public:
    // 0 while the waypoint may be chosen; above 0 while it rests.
    THEMED_ALIAS(int, reachedCounter, SetReachedCounter, Counter)

    void Init(EInteractiveObjectType kind) override;

    int GetReachCounter() const { return reachedCounter(); }
    // One more arrival: back to 0 once above the resting count.
    void IncrementReachCounter();
};

class Sucra : public themed::Walker<Sucra> {
    KILN_COMPONENT(Sucra);

public:
    using State = ESucraState;
    DirectionVector2 initDirection = DirectionVector2::down;

    // The unique id of the waypoint she heads for, -1 for none.
    THEMED_ALIAS(int, currentTargetTrigger, SetCurrentTargetTrigger, Link)

    void Init(EInteractiveObjectType kind) override;
    void Reset() override;
    bool OnCollidedWithNomzo() override;
    bool OnCollidedWithGhost(Ghost& ghost) override;
    void SetAsContentToMapCell(int mapCellIdx) override;
    float GetCurrentSpeed() override;
    bool UseNewRandomTargetPoint() override { return false; }
    kiln::Vec2 GetWantedTargetToReach() override;
    bool CanMoveToDirection(DirectionVector2 dir, kiln::Vec2& finalePos,
                            bool bCheckTurnRestriction) override;

    // Puts her on a random waypoint that passes the start test; without one
    // she stays where she is.
    void SetStartPosition();
    // The start test of a waypoint's tile in the round's maze.
    static bool IsSpawningTile(int tileID);
    // The same test over loaded maze data, for content checks.
    static bool IsSpawningTileOf(const StageMazeData& maze, int tileID);
    // Why a maze cannot have her: waypoints but none she may start on. Empty
    // when the maze has no waypoint or one passes.
    static std::string FindWaypointsWithoutStart(const StageMazeData& maze);
};

}  // namespace nomzo
