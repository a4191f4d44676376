/*
 * Computes a window's client area: the largest of the given aspect in the room its borders leave,
 * raised to the minimum size, then centred together with its borders.
 */
#include "kiln/platform/window_fit.h"

#include <algorithm>
#include <cstdint>

namespace kiln {

WindowRect FitWindowToArea(int aspectWidth, int aspectHeight, const WindowRect& usable,
                           const WindowBorders& borders, int minWidth, int minHeight) {
    // At least 1, since each side of the aspect is a divisor below; 64 bits keep the products from
    // overflowing an int.
    const std::int64_t aw = std::max(aspectWidth, 1);
    const std::int64_t ah = std::max(aspectHeight, 1);
    const std::int64_t roomW = std::max(usable.width - borders.left - borders.right, 1);
    const std::int64_t roomH = std::max(usable.height - borders.top - borders.bottom, 1);
    // The height that the room allows, then the width that goes with it;
    // whichever side binds decides.
    std::int64_t h = roomH;
    // With 770 rows of room at 576:1024, 770 * 576 / 1024 gives 433, rounded down.
    std::int64_t w = h * aw / ah;
    // In a 500x2000 area the width would be 1125, so it becomes 500 and the height 888.
    if (w > roomW) {
        w = roomW;
        h = w * ah / aw;
    }
    // Applied after the fit, so the minimum may break the aspect.
    w = std::max<std::int64_t>(w, minWidth);
    h = std::max<std::int64_t>(h, minHeight);
    WindowRect r;
    r.width = static_cast<int>(w);
    r.height = static_cast<int>(h);
    const std::int64_t outerW = w + borders.left + borders.right;
    const std::int64_t outerH = h + borders.top + borders.bottom;
    // Half the spare space goes on each side. A window too large has none, and its frame starts at
    // the area's corner.
    r.x = static_cast<int>(usable.x + borders.left +
                           std::max<std::int64_t>(0, usable.width - outerW) / 2);
    r.y = static_cast<int>(usable.y + borders.top +
                           std::max<std::int64_t>(0, usable.height - outerH) / 2);
    return r;
}

}  // namespace kiln
