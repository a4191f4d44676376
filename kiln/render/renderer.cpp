#include "kiln/render/renderer.h"

#include <algorithm>

namespace kiln {

KILN_REGISTER_COMPONENT(Renderer, kiln::Component) {
    KILN_FIELD(sortingOrder);
    KILN_FIELD(maskInteraction);
}

Rect TransformRect(const Affine2D& m, const Rect& r) {
    const Vec3 p[4] = {
        m.TransformPoint({r.xMin(), r.yMin()}), m.TransformPoint({r.xMax(), r.yMin()}),
        m.TransformPoint({r.xMax(), r.yMax()}), m.TransformPoint({r.xMin(), r.yMax()})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec3& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace kiln
