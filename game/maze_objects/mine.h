#pragma once
// The alien hat's mine: dropped on the tile of the pellet that completed a
// charge, it waits for its active time. The first ghost to touch it uses it
// up whatever happens: a ghost in state NORMAL is trapped and dies, any other
// ghost only disables it for ghosts. A moving bad fruit entering its tile
// while it waits is trapped and destroyed too. The life time left in the
// current mode is the base record's autodestroy timer.
#include <array>
#include <string>

#include "game/maze_objects/interactive_object.h"
#include "kiln/core/handle.h"
#include "kiln/data/type_registry.h"
#include "kiln/render/sprite_renderer.h"

namespace nomzo {

class Mine : public InteractiveObject {
    KILN_COMPONENT(Mine);

public:
    kiln::Handle<kiln::SpriteRenderer> sprite;
    std::array<std::string, 4> m_arrAnimNames;
    std::array<float, 4> m_arrAnimDuration{};

    EMineState mineState() const { return record().m_eMineState; }

    void LoadFromSave(const InteractiveObjectRMSData& record) override;
    void Init(EInteractiveObjectType kind) override;
    void StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) override;
    bool OnCollidedWithGhost(Ghost& ghost) override;
    std::string GetStateName(int state) override;

    using InteractiveObject::InitAnimation;
    void InitAnimation();
    void SetState(EMineState eMineState, bool bStartAnim);
    void CheckCollisionWithBadFruits();
    void UpdateState();
    bool IsMineInIdleMode() const;
    bool OnCollidedWithBadFruit(InteractiveObject& fruit);
    void StartDestroy();
    void DestroyAttackedObjects();
    bool IsAnimatorPlaying();

private:
    float Duration(EMineState state) const;
};

}  // namespace nomzo
