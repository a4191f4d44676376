#pragma once
// Where a desktop window of a portrait game opens: as large as the screen's
// usable area allows at the game's aspect, centred in it. Pure arithmetic, so
// that the sizes for real screens are tested without a display.

namespace kiln {

struct WindowRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const WindowRect&, const WindowRect&) = default;
};

// The frame the window manager draws around a window's client area.
struct WindowBorders {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
};

// The client area of aspect aspectWidth:aspectHeight that fits, with its
// borders, into `usable` (the display less task bars), centred there. Never
// smaller than minWidth x minHeight, even on a screen too small for it: a
// window the player can still read beats one that fits.
WindowRect FitWindowToArea(int aspectWidth, int aspectHeight, const WindowRect& usable,
                           const WindowBorders& borders, int minWidth, int minHeight);

}  // namespace kiln
