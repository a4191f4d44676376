#pragma once
// The pickup that unlocks a hat in a saga level that gives one: the maze
// data marks its tile with UNLOCK_HAT_TRIGGER, and the pickup of the level's
// hat (UNLOCK_HAT_PIRATE .. UNLOCK_HAT_ALIEN) stands there while that hat is
// still locked. It counts toward the pellets a round is won by; Nomzo taking
// it hands the hat to the round.
#include "game/maze_objects/interactive_object.h"
#include "kiln/core/handle.h"
#include "kiln/data/type_registry.h"
#include "kiln/render/sprite_renderer.h"

namespace nomzo {

class UnlockHatTrigger : public InteractiveObject {
    KILN_COMPONENT(UnlockHatTrigger);

public:
    kiln::Handle<kiln::SpriteRenderer> spriteRenderer;
    kiln::Handle<kiln::SpriteRenderer> spriteHighlightRenderer;

    // Makes the pickup of this saga level's hat on the tile, when the level
    // gives a hat the player does not own yet; null otherwise.
    static InteractiveObject* AddUnlockHatTrigger(int nTileIdx);

    void Init(EInteractiveObjectType kind) override;
    bool OnCollidedWithNomzo() override;
};

}  // namespace nomzo
