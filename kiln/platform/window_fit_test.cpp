#include "kiln/platform/window_fit.h"

#include <gtest/gtest.h>

namespace kiln {
namespace {

struct FitCase {
    const char* screen;
    WindowRect usable;
    WindowBorders borders;
    WindowRect expected;
};

// The game's 9:16 portrait aspect on the screens players have: the window
// takes the whole usable height (less its title bar) and is centred.
TEST(WindowFit, LargestPortraitWindowThatFitsTheUsableArea) {
    const FitCase cases[] = {
        {"1280x800 laptop, no task bar", {0, 0, 1280, 800}, {30, 0, 0, 0}, {423, 30, 433, 770}},
        {"1920x1080 with a 40 px task bar",
         {0, 0, 1920, 1040},
         {30, 0, 0, 0},
         {676, 30, 568, 1010}},
        {"3840x2160 with a 60 px task bar",
         {0, 0, 3840, 2100},
         {30, 0, 0, 0},
         {1338, 30, 1164, 2070}},
        {"second display to the right, no frame", {1920, 0, 1280, 800}, {}, {2335, 0, 450, 800}},
        {"a tall narrow area: the width binds", {0, 0, 500, 2000}, {}, {0, 556, 500, 888}},
        {"borders on every side", {0, 24, 1280, 776}, {28, 2, 2, 2}, {430, 52, 419, 746}},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.screen);
        const WindowRect r = FitWindowToArea(576, 1024, c.usable, c.borders, 360, 640);
        EXPECT_EQ(r, c.expected);
        // The frame stays inside the usable area.
        EXPECT_GE(r.x - c.borders.left, c.usable.x);
        EXPECT_GE(r.y - c.borders.top, c.usable.y);
        EXPECT_LE(r.x + r.width + c.borders.right, c.usable.x + c.usable.width);
        EXPECT_LE(r.y + r.height + c.borders.bottom, c.usable.y + c.usable.height);
    }
}

// Below the minimum the texts would be unreadable: a screen too small keeps
// the minimum, placed at the area's corner rather than off it.
TEST(WindowFit, TooSmallAScreenKeepsTheMinimumSize) {
    const WindowRect r = FitWindowToArea(576, 1024, {0, 0, 640, 480}, {20, 0, 0, 0}, 360, 640);
    EXPECT_EQ(r, (WindowRect{140, 20, 360, 640}));
}

TEST(WindowFit, DegenerateInputsGiveTheMinimum) {
    const WindowRect r = FitWindowToArea(0, 0, {0, 0, 0, 0}, {}, 360, 640);
    EXPECT_EQ(r.width, 360);
    EXPECT_EQ(r.height, 640);
}

}  // namespace
}  // namespace kiln
