#pragma once
// The pirate hat's parrot: dropped on the tile of the pellet that completed
// a charge, it waits for its active time and catches the first ghost that
// touches it. The caught ghost freezes in place, edible, until the catch
// time runs out, when the parrot goes. The life time left in the current
// mode is always the base record's autodestroy timer.
#include <array>
#include <string>

#include "game/maze_objects/fire.h"
#include "game/maze_objects/interactive_object.h"
#include "kiln/core/handle.h"
#include "kiln/data/type_registry.h"
#include "kiln/render/sprite_renderer.h"

namespace nomzo {

class Parrot : public InteractiveObject {
    KILN_COMPONENT(Parrot);

public:
    kiln::Handle<kiln::SpriteRenderer> spriteRendererBack;
    kiln::Handle<kiln::SpriteRenderer> spriteRendererFront;
    kiln::Handle<kiln::SpriteRenderer> spriteRendererFrontEffect;
    std::array<std::string, 7> m_arrAnimNames;
    std::array<float, 7> m_arrAnimDuration{};

    EParrotState parrotState() const { return record().m_eParrotState; }
    EGhostID parrotGhostID() const { return record().m_eParrotGhostID; }

    void LoadFromSave(const InteractiveObjectRMSData& record) override;
    void Init(EInteractiveObjectType kind) override;
    void StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) override;
    bool OnCollidedWithGhost(Ghost& ghost) override;
    std::string GetStateName(int state) override;

    using InteractiveObject::InitAnimation;
    void InitAnimation();
    void SetState(EParrotState eParrotState, bool bStartAnim);
    bool IsParrotInIdleMode() const;
    void UpdateState();
    bool IsAnimatorPlaying();

private:
    float Duration(EParrotState state) const;
};

}  // namespace nomzo
