/*
 * Checks which manager counts as the instance, and on which thread and in which frame work and
 * completion run. The asynchronous tests follow one order: start the work, wait until the pool is
 * idle, then run a frame, which delivers the completions queued for the main thread.
 */
#include "game/core/base/thread_manager.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <thread>

#include "game/core/testing/core_test_fixture.h"
#include "kiln/services/log.h"

namespace nomzo {
namespace {

class ThreadManagerTest : public testing::CoreTest {
protected:
    // Each call makes a new game object, so two managers can exist side by side.
    ThreadManager* MakeManager() {
        return kiln::GameObject::Create("threads")->AddComponent<ThreadManager>();
    }
};

TEST_F(ThreadManagerTest, InstanceIsTheLatestRegisteredAndMissingOneIsLogged) {
    {
        // The inner scope ends the log capture before any manager is created.
        kiln::Log::Capture capture;
        EXPECT_EQ(ThreadManager::Instance(), nullptr);
        EXPECT_TRUE(capture.Sink().Contains("ThreadManager not attached as an object component!",
                                            kiln::LogLevel::Error));
    }
    ThreadManager* first = MakeManager();
    EXPECT_TRUE(ThreadManager::InstanceExists());
    EXPECT_EQ(ThreadManager::Instance(), first);
    ThreadManager* second = MakeManager();
    EXPECT_EQ(ThreadManager::Instance(), second);
}

TEST_F(ThreadManagerTest, CompletionRunsOnTheMainThreadInALaterFrameWithTheResult) {
    ThreadManager* manager = MakeManager();
    const std::thread::id mainThread = std::this_thread::get_id();

    // The worker writes only workThread; the completion fills the other fields on the main thread.
    // The test reads them after WaitIdle and Frame.
    struct Outcome {
        std::thread::id workThread;
        std::thread::id completionThread;
        std::optional<kiln::WorkResult> result;
        std::int64_t frame = -1;
    };
    Outcome ok;
    Outcome failed;
    manager->StartThreadedFunction([&] { ok.workThread = std::this_thread::get_id(); },
                                   [&](const kiln::WorkResult& r) {
                                       ok.completionThread = std::this_thread::get_id();
                                       ok.result = r;
                                       ok.frame = kiln::Time::frameCount();
                                   });
    // The exception does not escape the worker: it reaches the completion as a result with
    // succeeded false and the error text.
    manager->StartThreadedFunction([] { throw std::runtime_error("tile sheet too large"); },
                                   [&](const kiln::WorkResult& r) {
                                       failed.completionThread = std::this_thread::get_id();
                                       failed.result = r;
                                   });
    // This waits for the work alone. Both completions are still queued, so ok.result is empty
    // until Frame runs.
    kiln::WorkerPool::Shared().WaitIdle();
    EXPECT_FALSE(ok.result) << "the completion waits for the frame's main-thread queue";

    Frame();
    ASSERT_TRUE(ok.result);
    EXPECT_TRUE(ok.result->succeeded);
    EXPECT_NE(ok.workThread, mainThread);
    EXPECT_EQ(ok.completionThread, mainThread);
    // The single Frame call above makes this frame 1; the initial -1 would mean that the
    // completion never ran.
    EXPECT_EQ(ok.frame, 1);

    ASSERT_TRUE(failed.result);
    EXPECT_FALSE(failed.result->succeeded);
    EXPECT_NE(failed.result->error.find("tile sheet too large"), std::string::npos);
    EXPECT_EQ(failed.completionThread, mainThread);
}

TEST_F(ThreadManagerTest, CompletionOfADestroyedOwnerIsDropped) {
    ThreadManager* manager = MakeManager();
    kiln::GameObject* owner = kiln::GameObject::Create("maze");
    bool completed = false;
    manager->StartThreadedFunction([] {}, [&](const kiln::WorkResult&) { completed = true; },
                                   owner);
    // The work finishes while the owner is alive, so the owner dies exactly between the work and
    // its completion.
    kiln::WorkerPool::Shared().WaitIdle();
    kiln::DestroyImmediate(owner);
    Frame();
    EXPECT_FALSE(completed);
}

}  // namespace
}  // namespace nomzo
