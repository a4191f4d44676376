#pragma once
// The themed library's answers to ThemedHooks (maze_objects/themed_hooks.h),
// installed by RegisterThemedTypes.
#include "game/maze_objects/themed_hooks.h"

namespace nomzo {

void InstallThemedHooks();

}  // namespace nomzo
