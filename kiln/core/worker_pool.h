#pragma once
// A fixed set of worker threads for work that must not hold up a frame
// (decoding, packing, file writes). Work runs off the main thread; its
// completion comes back through a MainThreadQueue, so it runs on the main
// thread in the queue's phase of the frame, never inside Run.
//
// Delivery: a completion is posted when its work has returned or thrown and
// runs at the first drain after that, so how many frames a job takes depends
// on the work, not on the pool. Jobs start in the order they were given;
// with more than one thread they may finish, and complete, in another.
//
// Owners: a job may name an owner (an engine object, or any liveness token).
// If the owner is gone when the completion is due, the completion is dropped
// without being called. The work itself runs regardless.
//
// Shutdown: the destructor lets every job already given run its work (a job
// may be a save that must not be lost), then joins the threads. Completions
// of work that finishes once the destructor has begun are not delivered.
// A completion that is not delivered is destroyed without being called,
// possibly on a worker thread, so it should capture nothing whose destructor
// needs the main thread.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "kiln/core/main_thread.h"

namespace kiln {

class Object;

struct WorkResult {
    bool succeeded = true;
    // What the work threw, when it threw; empty on success.
    std::string error;

    explicit operator bool() const { return succeeded; }
};

class WorkerPool {
public:
    using Work = std::function<void()>;
    using Completion = std::function<void(const WorkResult&)>;

    // The hardware's thread count, clamped to [1, 4]: a game's background
    // work is short and the main thread needs a core of its own.
    static std::size_t DefaultThreadCount();

    // A thread count of zero is taken as one.
    // Delivers completions to the running engine's queue, looked up at each
    // Run (so one pool serves engines made one after another, as in tests).
    explicit WorkerPool(std::size_t threadCount = DefaultThreadCount());
    // Delivers completions to `queue`. A completion due after the queue has
    // been destroyed is dropped.
    explicit WorkerPool(MainThreadQueue& queue, std::size_t threadCount = DefaultThreadCount());
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // The process's pool for game code, made on first use with the default
    // thread count and bound to the running engine.
    static WorkerPool& Shared();
    // The thread count the shared pool is made with, when called before its
    // first use (later calls change nothing and return false). One thread
    // runs jobs and posts their completions in the order they were given,
    // which a run that must replay frame for frame needs.
    static bool SetSharedThreadCount(std::size_t threadCount);

    // Any thread. An empty `work` counts as work that succeeded. Without a
    // queue of its own the pool needs a running engine here; with none, the
    // work still runs, the completion is dropped and an error is logged.
    void Run(Work work, Completion completion = {});
    // As Run above, with the completion dropped unless `owner` is still alive
    // when it is due. An owner already gone at the call drops it too.
    void Run(Work work, Completion completion, std::weak_ptr<const void> owner);
    // `owner` may be null (a handle whose target is gone gives null): that
    // counts as an owner already destroyed.
    void Run(Work work, Completion completion, const Object* owner);

    // Blocks until every job given so far has run its work and posted its
    // completion. Not from inside a job.
    void WaitIdle();

    std::size_t threadCount() const { return threads_.size(); }
    // Jobs given and not yet finished, the running ones included.
    std::size_t PendingCount() const;

private:
    struct Job {
        Work work;
        Completion completion;
        MainThreadQueue::Sender sender;
        std::optional<std::weak_ptr<const void>> owner;
    };

    void Start(std::size_t threadCount);
    void Enqueue(Work work, Completion completion, std::optional<std::weak_ptr<const void>> owner);
    void WorkerLoop();
    void Finish(Job& job, WorkResult result);

    MainThreadQueue* queue_ = nullptr;  // null: the running engine's

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;
    std::size_t unfinished_ = 0;  // queued plus running
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace kiln
