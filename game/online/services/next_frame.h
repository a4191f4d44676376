#pragma once
// Runs an action on the main thread in the next frame, for the entry points
// that stand in for outside services the desktop does not have: their callers
// continue only inside a completion, which must still come, and never inside
// the call that asked for it (a caller may not be ready for it yet).
#include <functional>

namespace nomzo {

// The action runs once, at the end of the next frame (in the main-thread
// phase). Without an engine there is no next frame: it runs at once, with a
// warning in the log, so a completion is never lost.
void RunOnNextFrame(std::function<void()> action);

}  // namespace nomzo
