#pragma once
// The font backend: SDL2_ttf, which needs no window.
#include <memory>
#include <string>

#include "kiln/render/font.h"

namespace kiln::backend {

// Null with `error` when SDL2_ttf cannot start.
std::unique_ptr<FontBackend> CreateTtfFontBackend(std::string& error);

}  // namespace kiln::backend
