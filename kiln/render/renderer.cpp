/*
 * Publishes a renderer's two settings as fields of its registered type.
 */
#include "kiln/render/renderer.h"

#include <algorithm>

namespace kiln {

KILN_REGISTER_COMPONENT(Renderer, kiln::Component) {
    KILN_FIELD(sortingOrder);
    KILN_FIELD(maskInteraction);
}

}  // namespace kiln
