#pragma once
// The static maze contents that mark a tile for a rule of movement or for a
// look: the nest door, hiding places, the two speed tiles, the tutorial
// level's tunnel arrows and its "eat all" text. None of them reacts to
// contacts; the movement code of Nomzo, the ghosts and the maze objects reads
// the tile's starting contents instead.
#include "game/maze_objects/interactive_object.h"
#include "kiln/core/game_object.h"
#include "kiln/core/handle.h"
#include "kiln/data/type_registry.h"
#include "kiln/render/sprite_renderer.h"
#include "kiln/render/text_mesh.h"

namespace kiln {
class Animator;
}

namespace nomzo {

class NestDoor : public InteractiveObject {
    KILN_COMPONENT(NestDoor);

public:
    kiln::Handle<kiln::SpriteRenderer> spriteRenderer;

    void Init(EInteractiveObjectType kind) override;
};

class HidingPlace : public InteractiveObject {
    KILN_COMPONENT(HidingPlace);

public:
    kiln::Handle<kiln::SpriteRenderer> m_pBackgroundSpriteRenderer;
    kiln::Handle<kiln::SpriteRenderer> m_pForegroundSpriteRenderer;

    void Init(EInteractiveObjectType kind) override;
};

class SpeedBump : public InteractiveObject {
    KILN_COMPONENT(SpeedBump);

public:
    kiln::Handle<kiln::SpriteRenderer> spriteRenderer;

    void Init(EInteractiveObjectType kind) override;
};

class SpeedHigh : public InteractiveObject {
    KILN_COMPONENT(SpeedHigh);

public:
    kiln::Handle<kiln::SpriteRenderer> spriteRenderer;

    void Init(EInteractiveObjectType kind) override;
};

class TunnelHighLight : public InteractiveObject {
    KILN_COMPONENT(TunnelHighLight);

public:
    kiln::Handle<kiln::SpriteRenderer> spriteRendererA1;
    kiln::Handle<kiln::SpriteRenderer> spriteRendererA2;
    kiln::Handle<kiln::SpriteRenderer> spriteRendererA3;
    kiln::Handle<kiln::Animator> animator;

    void Init(EInteractiveObjectType kind) override;
    void StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) override;
    void Show(bool bShow);
    bool shown() const { return shown_; }

private:
    bool shown_ = false;
};

class TutorialMazeHint : public InteractiveObject {
    KILN_COMPONENT(TutorialMazeHint);

public:
    kiln::Handle<kiln::GameObject> pCanvas;
    kiln::Handle<kiln::TextMesh> pSingleText;
    kiln::Handle<kiln::TextMesh> pTextWithImage;
    kiln::Handle<kiln::GameObject> pPanelText;
    kiln::Handle<kiln::GameObject> pPanelIconAndText;

    void Init(EInteractiveObjectType kind) override;
    void StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) override;
};

}  // namespace nomzo
