#include "game/online/services/next_frame.h"

#include <utility>

#include "kiln/core/engine.h"
#include "kiln/core/main_thread.h"
#include "kiln/services/log.h"

namespace nomzo {

void RunOnNextFrame(std::function<void()> action) {
    if (!action) return;
    kiln::Engine* engine = kiln::Engine::Current();
    if (!engine) {
        kiln::Log::Warning("no engine runs: a next-frame completion runs at once");
        action();
        return;
    }
    // The queue is drained at the end of each frame and takes what a drain
    // posts only at the next one. Posted from inside a frame, one hop would
    // still land in this frame; a second hop from the drain reaches the next.
    if (!engine->insideFrame()) {
        engine->mainThread().Post(std::move(action));
        return;
    }
    kiln::MainThreadQueue* queue = &engine->mainThread();
    queue->Post([queue, action = std::move(action)]() mutable { queue->Post(std::move(action)); });
}

}  // namespace nomzo
