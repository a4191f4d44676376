#pragma once
// The four movement states of a ghost: steering through the maze, bobbing in
// the nest, leaving it by its road, and the eyes of a dead ghost entering it.
// The ghost walks along its direction to its target point and tells the
// current state when it reaches or passes it; the state then picks the next
// direction and target.
#include <array>

#include "game/actors/ghosts/ghost_rms_data.h"
#include "game/core/base/direction_vector2.h"
#include "kiln/core/math.h"

namespace nomzo {

class Ghost;

class GhostMoveState {
public:
    GhostMoveState() = default;
    virtual ~GhostMoveState() = default;
    GhostMoveState(const GhostMoveState&) = delete;
    GhostMoveState& operator=(const GhostMoveState&) = delete;

    virtual void Init(Ghost* ghost) { m_ghost = ghost; }
    virtual bool StartState() { return true; }
    virtual bool EndState() { return true; }
    virtual void OnReachedTargetPoint() {}

    const GhostMoveStateRMSData& PrepareForSave() const { return m_pGhostMoveStateRMSData; }
    void LoadFromSave(const GhostMoveStateRMSData& record) { m_pGhostMoveStateRMSData = record; }

    int crtMovingIdx() const { return m_pGhostMoveStateRMSData.m_crtMovingIdx; }

protected:
    GhostMoveStateRMSData m_pGhostMoveStateRMSData;
    Ghost* m_ghost = nullptr;  // the owner, which outlives its states
};

class GhostMoveState_InMaze : public GhostMoveState {
public:
    // UP, LEFT, DOWN, RIGHT: the order in which ties are broken.
    static const std::array<DirectionVector2, 4> m_directionsOrder;

    bool StartState() override;
    bool EndState() override { return true; }
    void OnReachedTargetPoint() override;

    // Whether the ghost may go one tile `dir` from its cell, with the point
    // to aim at; finalePos is untouched when the answer is no.
    bool CanMoveToDirection(DirectionVector2 dir, kiln::Vec2& finalePos,
                            bool bCheckTurnRestriction);

    bool movingToNestEntrance() const { return m_pGhostMoveStateRMSData.m_movingToNestEntrance; }

    // The direction the steering picks toward `target`, and the point to aim
    // at; records the choice in the ghost's per-tile tracking.
    void CalculateNewDirectionAndTarget(kiln::Vec2 target, DirectionVector2& outDir,
                                        kiln::Vec2& outTarget, bool& outFound);
    kiln::Vec2 GetWantedTargetToReach();

private:
    void SetNewDirectionAndTarget(DirectionVector2 dir, kiln::Vec2 target);
    // The reverse with its target; false when not even that is open.
    bool ReverseTarget(kiln::Vec2& outTarget);
};

class GhostMoveState_WaitInNest : public GhostMoveState {
public:
    void Init(Ghost* ghost) override;
    bool StartState() override;
    void OnReachedTargetPoint() override;

private:
    std::array<kiln::Vec2, 2> m_movingPositions{};
};

class GhostMoveState_ExitNest : public GhostMoveState {
public:
    bool StartState() override;
    bool EndState() override;
    void OnReachedTargetPoint() override;

    kiln::Vec2 offset() const { return m_pGhostMoveStateRMSData.m_offset; }
};

class GhostMoveState_EnterNest : public GhostMoveState {
public:
    bool StartState() override;
    void OnReachedTargetPoint() override;
};

}  // namespace nomzo
