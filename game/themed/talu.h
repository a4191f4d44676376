#pragma once
// Talu tours the trigger tiles the maze data places (TaluTrigger) and,
// whenever her cooldown has run out away from the nest, raises a wave
// (TaluWave) into a straight corridor that ends in a wall. The wave rises,
// rolls along the corridor and breaks on the wall: every ghost in its reach
// dies, and Nomzo, once in front of it, is swept along until it breaks.
//
// The manager adds one Talu on no tile when a maze has any trigger and
// resets her at once, which puts her on a start trigger.
#include <cstdint>
#include <string>

#include "game/maze_objects/interactive_object.h"
#include "game/themed/themed_family.h"
#include "kiln/core/handle.h"
#include "kiln/data/type_registry.h"
#include "kiln/services/enum.h"

namespace nomzo {

struct StageMazeData;
class TaluWave;

class TaluTrigger : public InteractiveObject {
    KILN_COMPONENT(TaluTrigger);

public:
    // How often Talu reached this tile in the current tour.
    THEMED_ALIAS(int, reachedCounter, SetReachedCounter, Counter)

    void Init(EInteractiveObjectType kind) override;
    int GetReachCounter() const { return reachedCounter(); }
};

class Talu : public themed::Member<Talu> {
    KILN_COMPONENT(Talu);

public:
    KILN_NESTED_ENUM(ETaluState, std::int32_t, WALK_LEFT = 0, WALK_RIGHT = 1, WALK_UP = 2,
                     WALK_DOWN = 3, POWERUP_LEFT = 4, POWERUP_RIGHT = 5, POWERUP_UP = 6,
                     POWERUP_DOWN = 7);
    using State = ETaluState;
    static constexpr ETaluState initState = ETaluState::WALK_DOWN;

    DirectionVector2 initDirection = DirectionVector2::down;
    // The wave made and not yet shown (not saved: a wave pending at a save
    // stays hidden after the restore).
    kiln::Handle<TaluWave> m_pCurrentWave;

    // Index in the trigger list (not a tile) of her first start, -1 before.
    THEMED_ALIAS(int, tileStartIdx, SetTileStartIdx, TileStart)
    // Unique id of the trigger she heads for, -1 for none.
    THEMED_ALIAS(int, targetTrigger, SetTargetTrigger, Link)
    // Unique id of a wave to show, -1 for none.
    THEMED_ALIAS(int, currentWaveID, SetCurrentWaveID, Link2)
    THEMED_ALIAS(float, waveCooldown, SetWaveCooldown, Timer)

    void Init(EInteractiveObjectType kind) override;
    void Reset() override;
    void StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) override;
    void SetAsContentToMapCell(int mapCellIdx) override;
    float GetCurrentSpeed() override;
    void SetDirection(DirectionVector2 direction) override;
    bool UseNewRandomTargetPoint() override { return false; }
    kiln::Vec2 GetWantedTargetToReach() override;
    void OnAnimationEnded() override;

    // Puts her on a random trigger that stands on a spawning tile; without
    // one she stays where she is.
    void SetStartPosition();
    // Whether the tile's start contents let her start there.
    static bool IsSpawningTile(int tileID);
    // Whether a wave may start from the tile in the direction: nTileCount
    // walkable tiles ahead of the start, and a wall before the grid's edge.
    static bool IsPathClear(DirectionVector2 direction, int nStartTile, int nTileCount);
    // Shows the pending wave (the direction is not used).
    void ShootWave(DirectionVector2 direction);
    // Whether her tile lies within 4 rows and 4 columns of the nest door.
    bool IsNearNestDoor() const;
    // Why a maze cannot have her: triggers but no nest door on the grid for
    // her waves to keep away from. Empty when that is not so.
    static std::string FindTriggersWithoutNestDoor(const StageMazeData& maze);

    bool IsPoweringUp() const;

private:
    void TryToRaiseWave();
};

class TaluWave : public InteractiveObject {
    KILN_COMPONENT(TaluWave);

public:
    KILN_NESTED_ENUM(ETaluWaveState, std::int32_t, WAVE_SPAWN = 0, WAVE_IDLE = 1, WAVE_END = 2);
    static constexpr ETaluWaveState initState = ETaluWaveState::WAVE_SPAWN;

    static constexpr int verticalWaveSize = 5;
    static constexpr int horrizontalWaveSize = 4;
    static constexpr int horrizontalOffset = -3;
    static constexpr int stopTileDistance = 2;

    DirectionVector2 initDirection = DirectionVector2::down;

    // -1 until Nomzo is caught, then 1.
    THEMED_ALIAS(int, nomzoEntered, SetNomzoEntered, Link)
    // Tiles of the wave's reach, 0 until it is armed.
    THEMED_ALIAS(int, waveSize, SetWaveSize, Counter)

    void Init(EInteractiveObjectType kind) override;
    void ShowMe(bool bEnableShow) override;
    void StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) override;
    float GetCurrentSpeed() override;
    std::string GetStateName(int state) override;
    void OnAnimationEnded() override;

    bool IsInState(ETaluWaveState state) const { return crtAnimState() == static_cast<int>(state); }
    bool IsHorizontal() const { return crtDirection().x != 0; }
    // The reach's full size: 5 tiles up or down, 4 left or right.
    int FullSize() const { return IsHorizontal() ? horrizontalWaveSize : verticalWaveSize; }
    // The tile k steps along the direction from the wave's tile; -1 off the
    // grid.
    int TileAlong(int k) const;
    // The point ahead of the wave where Nomzo is caught and held.
    kiln::Vec2 HoldPoint() const;

private:
    void CatchNomzo();
    // The reach's first step and length in this step (after the arming).
    void Reach(int& start, int& length);
    void KillGhostsInReach(int start, int length);
    void CarryNomzo(int start, int length);
    void CheckBreaking(int start, int length);
};

}  // namespace nomzo
