/*
 * Registers the clipping component with an empty property list.
 */
#include "kiln/ui/rect_mask.h"

namespace kiln {

KILN_REGISTER_COMPONENT(RectMask2D, Component) {}

}  // namespace kiln
