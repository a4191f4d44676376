#pragma once
// Group alpha and input switches for a whole subtree of UI: drawing
// multiplies the alpha of every group above an element, and a group that is
// not interactable or does not block raycasts switches that off below it.
// This is the component's data; the UI renderer and event system read it.
#include "kiln/core/component.h"
#include "kiln/data/type_registry.h"

namespace kiln {

class CanvasGroup : public Component {
    KILN_COMPONENT(CanvasGroup);

public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

}  // namespace kiln
