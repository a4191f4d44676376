#pragma once
// The magician hat's spell: cast by Nomzo along its row or column, it flies
// straight from Nomzo's tile to the end tile chosen at the cast and destroys
// the first ghost or moving bad fruit it meets there, then plays its hit and
// goes. It records no contact, so it strikes every ghost it touches until it
// is gone.
#include <array>
#include <string>

#include "game/maze_objects/interactive_object.h"
#include "kiln/core/handle.h"
#include "kiln/data/type_registry.h"
#include "kiln/render/sprite_renderer.h"

namespace nomzo {

class Spell : public InteractiveObject {
    KILN_COMPONENT(Spell);

public:
    kiln::Handle<kiln::SpriteRenderer> spellSpriteRenderer;
    std::array<std::string, 3> m_arrAnimNames;

    ESpellState spellState() const { return record().m_eSpellState; }
    int tileStartIdx() const { return record().m_nTileStartIdx; }
    int tileEndIdx() const { return record().m_nTileEndIdx; }
    int currentTargetTileIDX() const { return record().m_nCurrentTargetTileIDX; }

    void LoadFromSave(const InteractiveObjectRMSData& record) override;
    void Init(EInteractiveObjectType kind) override;
    void StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) override;
    bool OnCollidedWithGhost(Ghost& ghost) override;
    float GetCurrentSpeed() override;
    bool UseNewRandomTargetPoint() override { return false; }
    kiln::Vec2 GetWantedTargetToReach() override;
    std::string GetStateName(int state) override;

    using InteractiveObject::InitAnimation;
    void InitAnimation();
    void SetState(ESpellState eSpellState, bool bStartAnim);
    void SetProps(int nTileStartIdx, int nTileEndIdx);
    void CheckCollisionWithBadFruits();
    bool OnCollidedWithBadFruit(InteractiveObject& fruit);
    void StartDestroy(kiln::Vec2 position);
    void UpdateState();
    bool IsAnimatorPlaying();
};

}  // namespace nomzo
