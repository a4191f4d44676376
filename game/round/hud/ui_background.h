#pragma once
// One of the two background strips outside the maze: the top one above the
// maze, the bottom one under it, behind the lives and fruit rows.
#include "game/core/objects/zk_behaviour.h"
#include "kiln/core/handle.h"
#include "kiln/data/type_registry.h"
#include "kiln/render/sprite_renderer.h"

namespace nomzo {

class UIBackground : public ZkBehaviour {
    KILN_COMPONENT(UIBackground);

public:
    // The template renderer (editor data), hidden once copied.
    kiln::Handle<kiln::SpriteRenderer> m_pBackgroundSpriteRenderer;

    // Round object step 2: shows a copy of the template and places the strip
    // at the maze's left edge, above the maze (bTop) or at its bottom.
    void MyStart(bool bTop);
    // The same from a maze rectangle, for tests.
    void Place(bool bTop, float fMazeMinX, float fMazeMinY, float fMazeHeight);
    // Stretches the strip along x to span a maze that wide (its sprite's own
    // width gives scale 1).
    void FitWidth(float fMazeWidth);

    kiln::SpriteRenderer* spriteRenderer() const { return m_spriteRenderer.Get(); }

private:
    kiln::Handle<kiln::SpriteRenderer> m_spriteRenderer;
};

}  // namespace nomzo
