#pragma once
// Vortices carry a ghost that enters one to another vortex drawn at random
// (the manager keeps every vortex tile). The vortex only starts the
// passage; the ghost's own step runs it. Nomzo passes over vortices.
#include "game/maze_objects/interactive_object.h"
#include "kiln/core/handle.h"
#include "kiln/data/type_registry.h"
#include "kiln/render/sprite_renderer.h"

namespace nomzo {

class Vortex : public InteractiveObject {
    KILN_COMPONENT(Vortex);

public:
    kiln::Handle<kiln::SpriteRenderer> spriteRenderer;

    void Init(EInteractiveObjectType kind) override;
    // Sends a live ghost that is in no passage into one; never taken.
    bool OnCollidedWithGhost(Ghost& ghost) override;
};

}  // namespace nomzo
