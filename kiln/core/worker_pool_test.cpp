/*
 * Drives WorkerPool from submission to delivery: jobs go in through Run, WaitIdle returns once
 * their completions are posted, and a drain then runs those on the test's own thread, so outcomes
 * can be checked without sleeping. The first tests mostly hand the pool a local MainThreadQueue.
 * The last ones use the shared pool, whose completions go to the running engine's queue and come
 * out during RunFrame. Where a job has to be still running at a given moment, its work blocks on a
 * promise that the test fulfils.
 */
#include "kiln/core/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <latch>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "kiln/core/engine.h"
#include "kiln/core/object.h"
#include "kiln/services/log.h"

namespace kiln {
namespace {

TEST(WorkerPool, ThreadCountIsClamped) {
    EXPECT_GE(WorkerPool::DefaultThreadCount(), 1u);
    EXPECT_LE(WorkerPool::DefaultThreadCount(), 4u);
    MainThreadQueue queue;
    // Only the default is capped at 4. An explicit count is just raised to at least one, so 0
    // gives 1 and 3 stays 3.
    EXPECT_EQ(WorkerPool(queue, 0).threadCount(), 1u);
    EXPECT_EQ(WorkerPool(queue, 3).threadCount(), 3u);
}

TEST(WorkerPool, ThreadsWorkAtTheSameTime) {
    // Each job waits for the other: this finishes only if both run at once.
    MainThreadQueue queue;
    WorkerPool pool(queue, 2);
    std::latch bothRunning(2);
    pool.Run([&] { bothRunning.arrive_and_wait(); });
    pool.Run([&] { bothRunning.arrive_and_wait(); });
    // The latch is declared after the pool and so destroyed before it; waiting here makes sure
    // both jobs have left it.
    pool.WaitIdle();
    EXPECT_EQ(pool.PendingCount(), 0u);
}

TEST(WorkerPool, CompletionRunsOnTheMainThreadAtTheNextDrain) {
    const std::thread::id mainId = std::this_thread::get_id();
    MainThreadQueue queue;
    WorkerPool pool(queue, 2);
    std::thread::id workId;
    std::optional<std::thread::id> completionId;

    pool.Run([&] { workId = std::this_thread::get_id(); },
             [&](const WorkResult&) { completionId = std::this_thread::get_id(); });
    // The worker writes workId without a lock of its own. WaitIdle takes the pool's mutex after
    // Finish has released it, which orders that write before the reads below.
    pool.WaitIdle();
    EXPECT_NE(workId, mainId);
    EXPECT_FALSE(completionId.has_value()) << "the completion ran before any drain";
    EXPECT_EQ(queue.PendingCount(), 1u);

    queue.Drain();
    ASSERT_TRUE(completionId.has_value());
    EXPECT_EQ(*completionId, mainId);
}

TEST(WorkerPool, OneThreadCompletesJobsInTheOrderGiven) {
    MainThreadQueue queue;
    // The lone worker posts one job's completion before it takes the next job, so the queue
    // receives 0, 1, up to 49.
    WorkerPool pool(queue, 1);
    std::vector<int> order;
    for (int i = 0; i < 50; ++i) {
        pool.Run([] {}, [&order, i](const WorkResult&) { order.push_back(i); });
    }
    pool.WaitIdle();
    queue.Drain();
    ASSERT_EQ(order.size(), 50u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
}

TEST(WorkerPool, CompletionReceivesTheOutcomeOfTheWork) {
    struct Case {
        const char* name;
        WorkerPool::Work work;
        bool succeeded;
        const char* error;  // a fragment of the error text
    };
    // A null work becomes an empty std::function, which the worker skips, leaving the default
    // successful result. The thrown int is not a std::exception, so it reaches the catch-all and
    // its fixed text.
    const Case cases[] = {
        {"returns", [] {}, true, ""},
        {"no work", nullptr, true, ""},
        {"throws std::exception", [] { throw std::runtime_error("disk full"); }, false,
         "disk full"},
        {"throws another type", [] { throw 7; }, false, "unknown type"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainThreadQueue queue;
        WorkerPool pool(queue, 1);
        std::optional<WorkResult> result;
        pool.Run(c.work, [&](const WorkResult& r) { result = r; });
        pool.WaitIdle();
        queue.Drain();
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->succeeded, c.succeeded);
        EXPECT_EQ(static_cast<bool>(*result), c.succeeded);
        if (c.succeeded) {
            EXPECT_EQ(result->error, "");
        } else {
            EXPECT_NE(result->error.find(c.error), std::string::npos) << result->error;
        }
    }
}

TEST(WorkerPool, CompletionIsDroppedWhenItsOwnerIsGone) {
    // The cases differ in the moment the owner goes: before Run, between Run and the drain, or not
    // at all.
    enum class Owner {
        None,
        LiveToken,
        TokenGoneBeforeDelivery,
        TokenGoneAtRun,
        LiveObject,
        ObjectGoneBeforeDelivery,
        NullObject
    };
    struct Case {
        const char* name;
        Owner owner;
        bool delivered;
    };
    const Case cases[] = {
        {"no owner", Owner::None, true},
        {"live token", Owner::LiveToken, true},
        {"token gone before delivery", Owner::TokenGoneBeforeDelivery, false},
        {"token gone at Run", Owner::TokenGoneAtRun, false},
        {"live object", Owner::LiveObject, true},
        {"object gone before delivery", Owner::ObjectGoneBeforeDelivery, false},
        {"null object", Owner::NullObject, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainThreadQueue queue;
        WorkerPool pool(queue, 1);
        bool workRan = false;
        bool delivered = false;
        auto work = [&] { workRan = true; };
        auto done = [&](const WorkResult&) { delivered = true; };
        auto token = std::make_shared<int>(0);
        auto object = std::make_unique<Object>();
        switch (c.owner) {
            case Owner::None:
                pool.Run(work, done);
                break;
            case Owner::LiveToken:
            case Owner::TokenGoneBeforeDelivery:
                // The shared_ptr converts to a weak_ptr, so the pool doesn't keep the token alive.
                pool.Run(work, done, token);
                break;
            case Owner::TokenGoneAtRun: {
                std::weak_ptr<const void> watch = token;
                token.reset();
                pool.Run(work, done, watch);
                break;
            }
            case Owner::LiveObject:
            case Owner::ObjectGoneBeforeDelivery:
                pool.Run(work, done, object.get());
                break;
            case Owner::NullObject:
                // A null object becomes an empty weak_ptr, which counts as expired. That differs
                // from the case without an owner, where the optional itself is empty and nothing
                // is checked.
                pool.Run(work, done, static_cast<const Object*>(nullptr));
                break;
        }
        pool.WaitIdle();
        // The completion is already posted by now, so only the check made during the drain can
        // still drop it.
        if (c.owner == Owner::TokenGoneBeforeDelivery) token.reset();
        if (c.owner == Owner::ObjectGoneBeforeDelivery) object.reset();
        queue.Drain();
        EXPECT_TRUE(workRan);
        EXPECT_EQ(delivered, c.delivered);
    }
}

TEST(WorkerPool, QueuedWorkStillRunsWhenThePoolIsDestroyed) {
    MainThreadQueue queue;
    auto pool = std::make_unique<WorkerPool>(queue, 1);
    std::promise<void> gate;
    // Work is a std::function, which needs copyable captures; a plain std::future can only be
    // moved.
    std::shared_future<void> opened = gate.get_future().share();
    std::atomic<int> ran = 0;
    pool->Run([opened, &ran] {
        opened.wait();
        ++ran;
    });
    for (int i = 0; i < 5; ++i) pool->Run([&ran] { ++ran; });
    // The gate has to open before the reset: the destructor joins the worker, which would
    // otherwise wait in the first job forever. That job and the five behind it make 6.
    gate.set_value();
    pool.reset();
    EXPECT_EQ(ran.load(), 6);
}

TEST(WorkerPool, CompletionDueAfterItsQueueIsGoneIsDropped) {
    auto queue = std::make_unique<MainThreadQueue>();
    WorkerPool pool(*queue, 1);
    std::promise<void> gate;
    std::shared_future<void> opened = gate.get_future().share();
    bool delivered = false;
    pool.Run([opened] { opened.wait(); }, [&](const WorkResult&) { delivered = true; });
    // The job took its sender from the queue at Run, so it can finish after the queue is gone. No
    // further Run may follow, because the pool still points at the destroyed queue.
    queue.reset();
    gate.set_value();
    pool.WaitIdle();
    EXPECT_FALSE(delivered);
}

TEST(WorkerPool, WithoutQueueOrEngineTheWorkRunsAndTheCompletionIsDropped) {
    // With an engine running, Run would bind the completion to that engine's queue instead of
    // dropping it.
    ASSERT_EQ(Engine::Current(), nullptr);
    const Log::Capture capture;
    WorkerPool pool(1);
    std::atomic<bool> workRan = false;
    pool.Run([&] { workRan = true; }, [](const WorkResult&) { FAIL() << "delivered"; });
    pool.WaitIdle();
    EXPECT_TRUE(workRan.load());
    EXPECT_TRUE(capture.Sink().Contains("without a running engine", LogLevel::Error));
}

// ---- With the engine: the shared pool delivers into the frame's queue phase ----

struct Delivery {
    std::int64_t frame = 0;
    FramePhase phase = FramePhase::Count;
    std::thread::id thread;
};

// Starts one job in its first Tick; the job's work waits for the test's gate.
class JobStarter final : public Component {
public:
    std::shared_future<void> gate;
    std::optional<Delivery>* delivery = nullptr;
    std::int64_t startedInFrame = 0;

    void Tick() override {
        // Zero stands for not started, which works because the first frame counts as 1.
        if (startedInFrame != 0) return;
        startedInFrame = Time::frameCount();
        // Both lambdas copy what they need and leave the component alone, since it may be
        // destroyed while the work waits. It is passed only as the owner.
        WorkerPool::Shared().Run([g = gate] { g.wait(); },
                                 [d = delivery](const WorkResult&) {
                                     *d = Delivery{Time::frameCount(), Engine::Get().phase(),
                                                   std::this_thread::get_id()};
                                 },
                                 this);
    }
};

class WorkerPoolEngine : public ::testing::Test {
public:
    WorkerPoolEngine() : engine_(std::make_unique<ManualFrameClock>()) {
        starter_ = GameObject::Create("worker")->AddComponent<JobStarter>();
        starter_->gate = gate_.get_future().share();
        starter_->delivery = &delivery_;
    }
    ~WorkerPoolEngine() override {
        // No job may still wait on the gate when the test's locals go.
        if (!opened_) gate_.set_value();
        // The shared pool outlives the fixture, so its jobs must finish while the engine and
        // delivery_ still exist.
        WorkerPool::Shared().WaitIdle();
    }

protected:
    void Open() {
        gate_.set_value();
        // A promise can be set only once; the flag keeps the destructor from setting it again.
        opened_ = true;
    }

    Engine engine_;
    std::promise<void> gate_;
    bool opened_ = false;
    JobStarter* starter_ = nullptr;
    std::optional<Delivery> delivery_;
};

TEST_F(WorkerPoolEngine, CompletionArrivesInTheQueuePhaseOfALaterFrame) {
    engine_.RunFrame();
    ASSERT_EQ(starter_->startedInFrame, 1);
    EXPECT_FALSE(delivery_.has_value());

    Open();
    WorkerPool::Shared().WaitIdle();
    EXPECT_FALSE(delivery_.has_value()) << "delivered outside a frame";
    // The completion was posted between frames, so it waits for this second frame and records
    // frame 2.
    engine_.RunFrame();
    ASSERT_TRUE(delivery_.has_value());
    EXPECT_EQ(delivery_->frame, 2);
    EXPECT_EQ(delivery_->phase, FramePhase::MainThreadQueue);
    EXPECT_EQ(delivery_->thread, std::this_thread::get_id());
}

TEST_F(WorkerPoolEngine, CompletionOfADestroyedComponentIsDropped) {
    engine_.RunFrame();
    ASSERT_EQ(starter_->startedInFrame, 1);
    // The work is still blocked here, so the owner goes before the completion is even posted.
    // starter_ dangles from now on and must not be used.
    DestroyImmediate(&starter_->gameObject());
    Open();
    WorkerPool::Shared().WaitIdle();
    engine_.RunFrame();
    EXPECT_FALSE(delivery_.has_value());
}

}  // namespace
}  // namespace kiln
