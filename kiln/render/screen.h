#pragma once
// Facts about the screen as the game sees them. The app sets them from its
// platform at the start of every frame; the renderer reads them.
//
// The render scale draws the frame into a target of the scaled size, which
// is then shown stretched over the whole window: below 1 it trades
// sharpness for fill rate. Screen pixels (input, UI) stay window pixels.
#include "kiln/core/math.h"

namespace kiln {

class Screen {
public:
    static int width();
    static int height();
    // Dots per inch, 0 when unknown.
    static float dpi();
    // The part of the screen that no notch or rounded corner hides; on the
    // desktop the whole window.
    static Rect safeArea();

    static float renderScale();
    // Clamped to [0.1, 4].
    static void SetRenderScale(float scale);
    // The size of the target that frames are drawn into.
    static int renderWidth();
    static int renderHeight();

    // The platform side. Sizes below 1 become 1.
    static void Set(int width, int height, float dpi);
};

}  // namespace kiln
