#pragma once
// Nomzo's MOVING state: tile centre to tile centre in fixed steps, buffered
// turns, cornering within a tolerance round the centre, tunnels with their
// wrap, dead ends (WAITING), the pellet delay and the speed factors.
#include "game/actors/nomzo/nomzo_states.h"
#include "game/core/base/direction_vector2.h"
#include "kiln/core/math.h"

namespace nomzo {

class NomzoState_Moving : public NomzoState {
public:
    void Init(Nomzo* nomzo, NomzoStatesManager* statesManager) override;
    bool StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) override;
    bool StartState() override;
    bool EndState() override;
    bool On_InputDone(int inputType) override;

    kiln::Vec2 targetPos() const { return m_pNomzoStateRMSData.m_pTargetPos; }
    void SetTargetPos(kiln::Vec2 p) { m_pNomzoStateRMSData.m_pTargetPos = p; }
    int oldNomzoCellId() const { return m_pNomzoStateRMSData.m_nOldNomzoCellId; }
    void SetOldNomzoCellId(int id) { m_pNomzoStateRMSData.m_nOldNomzoCellId = id; }

    bool CheckMoveToChachedInput();
    bool CheckMoveToWantedDirection();
    void CheckCachedInput();
    void OnNomzoChangedCell();
    // Sets the target for heading `direction` from here; false (target
    // unchanged) when that way cannot be taken now.
    bool CalculateTargetPos(DirectionVector2 direction);
    bool CanChangeDirection(DirectionVector2 direction) const;
    bool IsDirectionTowardsMap(DirectionVector2 direction) const;
    bool IsDirectionAwayFromMap(DirectionVector2 direction) const;
    kiln::Vec2 CalculatePosInMapFromTunel() const;
    bool CanMoveToTile(int tileId) const;
    static kiln::Vec2 GetDirOfMove(kiln::Vec2 pos, kiln::Vec2 targetPos);
    // The far end of one tunnel continues at the far end of the opposite one,
    // the overshoot carried over.
    void TeleportNomzo(float wantedNewX, float wantedNewY);
};

}  // namespace nomzo
