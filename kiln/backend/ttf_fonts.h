#pragma once
// The font backend: SDL2_ttf, which needs no window.
#include <memory>
#include <string>

#include "kiln/render/font.h"

namespace kiln::backend {

// Refused when SDL2_ttf cannot start.
Expected<std::unique_ptr<FontBackend>> CreateTtfFontBackend();

}  // namespace kiln::backend
