/*
 * Holds the window's size, dpi and render scale in one static record. The setters bring values
 * into range, so the getters need no checks.
 */
#include "kiln/render/screen.h"

#include <algorithm>
#include <cmath>

namespace kiln {

namespace {

struct ScreenState {
    int width = 1;
    int height = 1;
    float dpi = 0.0f;
    float renderScale = 1.0f;
};

ScreenState& State() {
    // Built on first use, so it is ready even during static initialisation.
    static ScreenState s;
    return s;
}

int Scaled(int size, float scale) {
    // Rounds to the nearest pixel but never below 1: 5 at 0.1 gives 1.
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * scale)));
}

}  // namespace

int Screen::width() {
    return State().width;
}
int Screen::height() {
    return State().height;
}
float Screen::dpi() {
    return State().dpi;
}
Rect Screen::safeArea() {
    return {0, 0, static_cast<float>(State().width), static_cast<float>(State().height)};
}
float Screen::renderScale() {
    return State().renderScale;
}
void Screen::SetRenderScale(float scale) {
    // Clamping would let NaN through, so this comes first; infinity becomes 1 too, not 4.
    if (!std::isfinite(scale)) scale = 1.0f;
    State().renderScale = std::clamp(scale, 0.1f, 4.0f);
}
int Screen::renderWidth() {
    return Scaled(State().width, State().renderScale);
}
int Screen::renderHeight() {
    return Scaled(State().height, State().renderScale);
}

void Screen::Set(int width, int height, float dpi) {
    ScreenState& s = State();
    s.width = std::max(1, width);
    s.height = std::max(1, height);
    s.dpi = (std::isfinite(dpi) && dpi > 0.0f) ? dpi : 0.0f;
}

}  // namespace kiln
