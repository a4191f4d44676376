#pragma once
// Work handed to the main thread by other threads. Anything may post, from
// any thread; the engine drains the queue once a frame, in its last phase
// (see engine.h), so posted actions always run on the main thread between
// the frame's deferred destroys and the next frame's events.
#include <cstddef>
#include <functional>
#include <memory>

namespace kiln {

class MainThreadQueue {
    struct State;

public:
    // Posts to a queue that may be gone by the time it is used, as when a
    // worker finishes after its engine shut down. Copyable; any thread.
    class Sender {
    public:
        Sender() = default;
        // False when the queue no longer exists; the action is then left,
        // not run, in `action`, so the caller decides where it is destroyed.
        bool Post(std::function<void()>&& action) const;
        bool expired() const { return state_.expired(); }

    private:
        friend class MainThreadQueue;
        explicit Sender(std::weak_ptr<State> state) : state_(std::move(state)) {}
        std::weak_ptr<State> state_;
    };

    MainThreadQueue();
    // Actions still queued are destroyed without being run.
    ~MainThreadQueue();
    MainThreadQueue(const MainThreadQueue&) = delete;
    MainThreadQueue& operator=(const MainThreadQueue&) = delete;

    // Any thread. An empty action is ignored.
    void Post(std::function<void()> action);

    // Main thread. Runs, in the order they were posted, the actions queued
    // when the drain began; those posted meanwhile (by other threads or by the
    // actions themselves) wait for the next drain, so a drain always ends.
    // An action that throws is logged and the drain goes on.
    void Drain();

    std::size_t PendingCount() const;

    Sender sender() const { return Sender(state_); }

private:
    std::shared_ptr<State> state_;
};

}  // namespace kiln
