#pragma once
// Group alpha and input switches for a whole subtree of UI: drawing
// multiplies the alpha of every group above an element (up to and including
// the first with ignoreParentGroups), a group that is not interactable makes
// the widgets below it refuse input, and a group that does not block
// raycasts makes the graphics below it transparent to the pointer. Alpha
// plays no part in hits: a group at alpha 0 is still hit.
#include "kiln/core/component.h"
#include "kiln/data/type_registry.h"

namespace kiln {

class GameObject;

class CanvasGroup : public Component {
    KILN_COMPONENT(CanvasGroup);

public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The combined state of the groups at and above an object, as drawing
    // and the event system see it (only active and enabled groups count).
    static float GroupAlpha(const GameObject& object);
    static bool AllowsInteraction(const GameObject& object);
    static bool AllowsRaycasts(const GameObject& object);
};

}  // namespace kiln
