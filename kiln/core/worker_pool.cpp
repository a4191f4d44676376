#include "kiln/core/worker_pool.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "kiln/core/engine.h"
#include "kiln/core/object.h"
#include "kiln/services/log.h"

namespace kiln {

std::size_t WorkerPool::DefaultThreadCount() {
    const unsigned hardware = std::thread::hardware_concurrency();  // 0 when unknown
    return std::clamp<std::size_t>(hardware, 1, 4);
}

WorkerPool::WorkerPool(std::size_t threadCount) {
    Start(threadCount);
}

WorkerPool::WorkerPool(MainThreadQueue& queue, std::size_t threadCount) : queue_(&queue) {
    Start(threadCount);
}

void WorkerPool::Start(std::size_t threadCount) {
    threadCount = std::max<std::size_t>(threadCount, 1);
    threads_.reserve(threadCount);
    try {
        for (std::size_t i = 0; i < threadCount; ++i)
            threads_.emplace_back([this] { WorkerLoop(); });
    } catch (...) {
        // The threads already started must not outlive a pool that never was.
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (auto& t : threads_) t.join();
        throw;
    }
}

WorkerPool::~WorkerPool() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
}

namespace {
std::mutex sharedCountMutex;
std::size_t sharedThreadCount = 0;  // 0: the default
bool sharedMade = false;
}  // namespace

bool WorkerPool::SetSharedThreadCount(std::size_t threadCount) {
    const std::lock_guard lock(sharedCountMutex);
    if (sharedMade) return false;
    sharedThreadCount = threadCount;
    return true;
}

WorkerPool& WorkerPool::Shared() {
    static WorkerPool pool([] {
        const std::lock_guard lock(sharedCountMutex);
        sharedMade = true;
        return sharedThreadCount ? sharedThreadCount : DefaultThreadCount();
    }());
    return pool;
}

void WorkerPool::Run(Work work, Completion completion) {
    Enqueue(std::move(work), std::move(completion), std::nullopt);
}

void WorkerPool::Run(Work work, Completion completion, std::weak_ptr<const void> owner) {
    Enqueue(std::move(work), std::move(completion), std::move(owner));
}

void WorkerPool::Run(Work work, Completion completion, const Object* owner) {
    Enqueue(std::move(work), std::move(completion),
            owner ? owner->LivenessToken() : std::weak_ptr<const void>{});
}

void WorkerPool::Enqueue(Work work, Completion completion,
                         std::optional<std::weak_ptr<const void>> owner) {
    Job job{std::move(work), std::move(completion), {}, std::move(owner)};
    if (job.completion) {
        if (queue_) {
            job.sender = queue_->sender();
        } else if (Engine* engine = Engine::Current()) {
            job.sender = engine->mainThread().sender();
        } else {
            Log::Error("WorkerPool::Run without a running engine: the completion is dropped");
            job.completion = nullptr;
        }
    }
    {
        const std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        ++unfinished_;
    }
    wake_.notify_one();
}

void WorkerPool::WorkerLoop() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // Stopping still lets the queued jobs run; see the header.
            if (jobs_.empty()) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        WorkResult result;
        try {
            if (job.work) job.work();
        } catch (const std::exception& e) {
            result.succeeded = false;
            result.error = e.what();
        } catch (...) {
            result.succeeded = false;
            result.error = "exception of unknown type";
        }
        // The work's captures belong to this thread; let them go before the
        // completion can run.
        job.work = nullptr;
        Finish(job, std::move(result));
    }
}

void WorkerPool::Finish(Job& job, WorkResult result) {
    std::function<void()> delivery;
    if (job.completion) {
        delivery = [completion = std::move(job.completion), owner = std::move(job.owner),
                    result = std::move(result)] {
            // Checked on the main thread, where owners are destroyed, so the
            // owner cannot go between the check and the call.
            if (owner && owner->expired()) return;
            completion(result);
        };
    }
    // Declared after `delivery`, so a dropped completion is destroyed outside
    // the lock (its captures may call back into the pool).
    const std::lock_guard lock(mutex_);
    // Posting under the lock makes "nothing is delivered once the destructor
    // has begun" exact. The queue never calls into the pool while holding its
    // own lock, so the lock order cannot invert.
    if (delivery && !stopping_) job.sender.Post(std::move(delivery));
    if (--unfinished_ == 0) idle_.notify_all();
}

void WorkerPool::WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return unfinished_ == 0; });
}

std::size_t WorkerPool::PendingCount() const {
    const std::lock_guard lock(mutex_);
    return unfinished_;
}

}  // namespace kiln
