#pragma once
// The one reset of every service slot and port, so that tests start from
// empty ones through a single call.
#include <vector>

namespace kiln {

namespace detail {
// The resets of every slot and port used so far, for ResetAllServiceSlots.
inline std::vector<void (*)()>& ServiceSlotResets() {
    static std::vector<void (*)()> resets;
    return resets;
}
}  // namespace detail

// Empties every service slot that was ever installed and every port that was
// ever reached: for tests.
inline void ResetAllServiceSlots() {
    for (void (*reset)() : detail::ServiceSlotResets()) reset();
}

}  // namespace kiln
