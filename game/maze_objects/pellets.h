#pragma once
// The four pellet kinds a round is won by. They are one family: the same
// look set-up and the same eating, apart from the sprite, the maze colour and
// the level-manager operation of each kind (kPelletKinds below). Each class
// derives directly from InteractiveObject and adds only its renderer.
#include "game/maze_objects/interactive_object.h"
#include "kiln/core/handle.h"
#include "kiln/data/type_registry.h"
#include "kiln/render/sprite_renderer.h"

namespace nomzo {

class Pellet : public InteractiveObject {
    KILN_COMPONENT(Pellet);

public:
    kiln::Handle<kiln::SpriteRenderer> spriteRenderer;

    void Init(EInteractiveObjectType kind) override;
    bool OnCollidedWithNomzo() override;
};

class PowerPellet : public InteractiveObject {
    KILN_COMPONENT(PowerPellet);

public:
    kiln::Handle<kiln::SpriteRenderer> spriteRenderer;

    void Init(EInteractiveObjectType kind) override;
    bool OnCollidedWithNomzo() override;
};

class FatPellet : public InteractiveObject {
    KILN_COMPONENT(FatPellet);

public:
    kiln::Handle<kiln::SpriteRenderer> spriteRenderer;

    void Init(EInteractiveObjectType kind) override;
    bool OnCollidedWithNomzo() override;
};

class FastPellet : public InteractiveObject {
    KILN_COMPONENT(FastPellet);

public:
    kiln::Handle<kiln::SpriteRenderer> spriteRenderer;

    void Init(EInteractiveObjectType kind) override;
    bool OnCollidedWithNomzo() override;
};

// What one pellet kind reads and calls; shared by the four classes.
namespace pellet_family {
// Base Init, then the sprite of the round's pellet asset (when set), the
// maze's colour of the kind and the default object layer.
void InitLook(InteractiveObject& pellet, kiln::SpriteRenderer* renderer,
              EInteractiveObjectType kind);
// Records the contact, tells the statistics and the level manager (with the
// pellet's tile) and marks the pellet; always taken.
bool Eat(InteractiveObject& pellet);
}  // namespace pellet_family

}  // namespace nomzo
