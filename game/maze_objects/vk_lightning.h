#pragma once
// The sponsor bolt: while the Voltrik drink runs, Nomzo strikes every ghost
// in line within range with no wall between. The bolt stretches from the
// character to its ghost, follows both every step, kills the ghost when its
// animation reaches the kill moment and goes when the animation ends. Also the
// rules that choose between the normal and the demo tuning of the can.
#include <vector>

#include "game/maze_objects/interactive_object.h"
#include "kiln/core/handle.h"

namespace kiln {
class Animator;
class SpriteRenderer;
}  // namespace kiln

namespace nomzo {

class VK_Lightning : public InteractiveObject {
    KILN_COMPONENT(VK_Lightning);

public:
    std::vector<kiln::Handle<kiln::SpriteRenderer>> m_arrSpellSpriteRenderers;  // editor
    float maxWidth = 0.0f;                     // the widest sprite in world units, measured at Init
    kiln::Handle<kiln::Animator> m_pAnimator;  // editor

    void Init(EInteractiveObjectType eInteractiveObjectType) override;
    void StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) override;

    void SetProps(EGhostID ghostID);
    // Stretches the bolt from the character's tile to the far end's tile.
    void CheckPos();

    EGhostID ghostId() const;
    void SetGhostId(EGhostID id);
    int tileEndIdx() const;
    void SetTileEndIdx(int tile);

    static bool IsVoltrikMaze();
    static bool CanAddVoltrikCan();
    static int GetVoltrikCanSpawnPelletsCount();
    static float GetVoltrikCanDuration();
    static float GetVoltrikEffectDuration();
};

}  // namespace nomzo
