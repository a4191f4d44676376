#pragma once
// The desktop platform: an SDL2 window with its events. No SDL type leaks
// out of this header; the app creates it and hands it to the engine loop.
#include <memory>
#include <string>

#include "kiln/platform/platform.h"
#include "kiln/services/expected.h"

namespace kiln::backend {

struct WindowSettings {
    std::string title = "Nomzo";
    int width = 576;
    int height = 1024;
    // Open at the largest size of width:height that fits the display's usable
    // area, centred, instead of at width x height.
    bool fitToDisplay = false;
    // The player may shrink the window this far and no further, so that the
    // texts stay readable.
    int minWidth = 360;
    int minHeight = 640;
    bool resizable = true;
    // Reads every frame back so that the last one can be saved (--screenshot).
    bool keepLastFrame = false;
};

// Refused when no window can be opened.
Expected<std::unique_ptr<Platform>> CreateSdlPlatform(const WindowSettings& settings);

}  // namespace kiln::backend
