#include "kiln/core/main_thread.h"

#include <exception>
#include <mutex>
#include <utility>
#include <vector>

#include "kiln/services/log.h"

namespace kiln {

// Shared with the senders, so a late post finds the queue gone instead of
// writing into freed memory.
struct MainThreadQueue::State {
    std::mutex mutex;
    std::vector<std::function<void()>> actions;

    void Push(std::function<void()> action) {
        const std::lock_guard lock(mutex);
        actions.push_back(std::move(action));
    }
};

bool MainThreadQueue::Sender::Post(std::function<void()>&& action) const {
    const std::shared_ptr<State> state = state_.lock();
    if (!state) return false;
    if (action) state->Push(std::move(action));
    return true;
}

MainThreadQueue::MainThreadQueue() : state_(std::make_shared<State>()) {}

MainThreadQueue::~MainThreadQueue() = default;

void MainThreadQueue::Post(std::function<void()> action) {
    if (action) state_->Push(std::move(action));
}

void MainThreadQueue::Drain() {
    std::vector<std::function<void()>> batch;
    {
        const std::lock_guard lock(state_->mutex);
        batch.swap(state_->actions);
    }
    for (auto& action : batch) {
        try {
            action();
        } catch (const std::exception& e) {
            Log::Error("main-thread action failed: {}", e.what());
        } catch (...) {
            Log::Error("main-thread action failed with an exception of unknown type");
        }
        // Whatever the action captured goes now, on this thread, rather than
        // with the rest of the batch.
        action = nullptr;
    }
}

std::size_t MainThreadQueue::PendingCount() const {
    const std::lock_guard lock(state_->mutex);
    return state_->actions.size();
}

}  // namespace kiln
