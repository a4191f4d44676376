#pragma once
// The engine's small value types as records, so that saves, templates and
// scenes write them by field name ({"x": 1, "y": 2}) with exact floats.
// Include this wherever such a value is read or written as JSON.
#include "kiln/core/math.h"
#include "kiln/data/record.h"

namespace kiln {

KILN_RECORD(Vec2, x, y)
KILN_RECORD(Vec3, x, y, z)
KILN_RECORD(Color, r, g, b, a)
KILN_RECORD(Rect, x, y, width, height)

}  // namespace kiln
