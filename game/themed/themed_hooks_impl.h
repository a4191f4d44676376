#pragma once
// The themed library's answers to ThemedHooks (round_model/model/themed_hooks.h),
// installed by RegisterThemedTypes.
#include "game/round_model/model/themed_hooks.h"

namespace nomzo {

void InstallThemedHooks();

}  // namespace nomzo
