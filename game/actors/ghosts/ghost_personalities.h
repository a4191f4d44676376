#pragma once
// The four ghosts: where each starts and rests in the nest, which way it first
// bobs, whom it chases, where it scatters to, and its drawing layers.
#include "game/actors/ghosts/ghost.h"

namespace nomzo {

class GhostDravo : public Ghost {
    KILN_COMPONENT(GhostDravo);

public:
    DirectionVector2 m_pStartDirection = DirectionVector2::left;

    void Init(const GhostData& pGhostData, int nUniqueID) override;
    void ResetAfterNomzoDeath() override;
    kiln::Vec2 GetAttackingTarget() override;
    kiln::Vec2 GetRestingTarget() override;

    // Dravo's two targets without a ghost, so that other maze objects (the
    // moving bad fruit) aim the same way.
    static kiln::Vec2 GetStaticAttackingTarget();
    static kiln::Vec2 GetStaticRestingTarget();

protected:
    void SetZOrder(bool bForceAll) override;
    void CalculateStartPosition() override;
    void CalculateInNestPosition() override;

private:
    void DravoStart();
};

class GhostSollo : public Ghost {
    KILN_COMPONENT(GhostSollo);

public:
    void Init(const GhostData& pGhostData, int nUniqueID) override;
    void ResetAfterNomzoDeath() override;
    kiln::Vec2 GetAttackingTarget() override;
    kiln::Vec2 GetRestingTarget() override;
    DirectionVector2 GetWaitInNestStartDirection() override { return DirectionVector2::down; }
    void SolloStart();

protected:
    void SetZOrder(bool bForceAll) override;
    void CalculateStartPosition() override;
    void CalculateInNestPosition() override;
};

class GhostKemmo : public Ghost {
    KILN_COMPONENT(GhostKemmo);

public:
    void Init(const GhostData& pGhostData, int nUniqueID) override;
    void ResetAfterNomzoDeath() override;
    kiln::Vec2 GetAttackingTarget() override;
    kiln::Vec2 GetRestingTarget() override;
    DirectionVector2 GetWaitInNestStartDirection() override { return DirectionVector2::up; }
    void KemmoStart();

protected:
    void SetZOrder(bool bForceAll) override;
    void CalculateStartPosition() override;
    void CalculateInNestPosition() override;
};

class GhostCorlet : public Ghost {
    KILN_COMPONENT(GhostCorlet);

public:
    void Init(const GhostData& pGhostData, int nUniqueID) override;
    void ResetAfterNomzoDeath() override;
    kiln::Vec2 GetAttackingTarget() override;
    kiln::Vec2 GetRestingTarget() override;
    DirectionVector2 GetWaitInNestStartDirection() override { return DirectionVector2::up; }
    void CorletStart();

protected:
    void SetZOrder(bool bForceAll) override;
    void CalculateStartPosition() override;
    void CalculateInNestPosition() override;
};

// The pure target rules, given the cells' centres and Nomzo's direction; the
// ghosts above feed them from the live round.
namespace ghost_targets {
kiln::Vec2 DravoChase(kiln::Vec2 nomzoCell);
kiln::Vec2 DravoScatter(int width, int height);
kiln::Vec2 SolloChase(kiln::Vec2 nomzoCell, DirectionVector2 nomzoDir);
kiln::Vec2 SolloScatter(int width, int height);
kiln::Vec2 KemmoPivot(kiln::Vec2 nomzoCell, DirectionVector2 nomzoDir);
kiln::Vec2 KemmoChase(kiln::Vec2 nomzoCell, DirectionVector2 nomzoDir, const kiln::Vec2* dravoCell);
kiln::Vec2 KemmoScatter(int width, int height);
// Chases when Corlet's cell is 8 tiles or more from Nomzo's, else scatters.
bool CorletChases(kiln::Vec2 nomzoCell, kiln::Vec2 corletCell);
kiln::Vec2 CorletScatter(int width, int height);
}  // namespace ghost_targets

// Registers the ghost component types.
void RegisterGhostTypes();

}  // namespace nomzo
