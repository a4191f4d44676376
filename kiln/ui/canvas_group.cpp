#include "kiln/ui/canvas_group.h"

namespace kiln {

KILN_REGISTER_COMPONENT(CanvasGroup, Component) {
    KILN_FIELD(alpha);
    KILN_FIELD(interactable);
    KILN_FIELD(blocksRaycasts);
}

}  // namespace kiln
