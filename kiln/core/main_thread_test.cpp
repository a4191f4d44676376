/*
 * Checks the queue's ordering, its batch-at-a-time draining, its handling of throwing actions and
 * its behaviour once destroyed. Actions record that they ran in locals captured by reference, and
 * each test then compares those records with what was posted. Only the first test uses several
 * threads, so it checks order within a thread, while the others can expect exact sequences and
 * counts.
 */
#include "kiln/core/main_thread.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "kiln/services/log.h"

namespace kiln {
namespace {

TEST(MainThreadQueue, RunsEveryPostOnceInPostingOrderPerThread) {
    constexpr int kThreads = 4;
    constexpr int kPerThread = 500;
    MainThreadQueue queue;
    // Written only by actions, which all run on this thread.
    std::vector<std::vector<int>> seen(kThreads);

    std::vector<std::thread> posters;
    posters.reserve(kThreads);
    for (int t = 0; t < kThreads; ++t) {
        // The index t is captured by value because the loop goes on changing it while the posters
        // run.
        posters.emplace_back([&queue, &seen, t] {
            for (int i = 0; i < kPerThread; ++i)
                queue.Post([&seen, t, i] { seen[t].push_back(i); });
        });
    }
    // Drains while the posters are still at it, as the engine would.
    for (int i = 0; i < 20; ++i) queue.Drain();
    // Joining first guarantees that every post is in the queue before the last drain, which picks
    // up whatever the twenty earlier ones missed.
    for (auto& p : posters) p.join();
    queue.Drain();

    EXPECT_EQ(queue.PendingCount(), 0u);
    // Each list must hold exactly 0 to 499: a lost or repeated post changes the size, a reordered
    // one breaks the index match.
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kPerThread)) << "thread " << t;
        for (int i = 0; i < kPerThread; ++i) ASSERT_EQ(seen[t][i], i) << "thread " << t;
    }
    queue.Drain();
    EXPECT_EQ(seen[0].size(), static_cast<std::size_t>(kPerThread));
}

TEST(MainThreadQueue, ActionPostedDuringDrainWaitsForTheNextDrain) {
    MainThreadQueue queue;
    std::vector<std::string> ran;
    queue.Post([&] {
        ran.push_back("first");
        queue.Post([&] { ran.push_back("posted while draining"); });
    });
    queue.Post([&] { ran.push_back("second"); });

    // Drain swaps out a batch of two before running it, so the nested post lands in the emptied
    // queue and is the one left pending.
    queue.Drain();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(queue.PendingCount(), 1u);

    queue.Drain();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "posted while draining"}));
    EXPECT_EQ(queue.PendingCount(), 0u);
}

TEST(MainThreadQueue, ThrowingActionIsLoggedAndTheDrainGoesOn) {
    struct Case {
        const char* name;
        std::function<void()> thrower;
        const char* logged;
    };
    // One case for each catch clause in Drain: the first logs the what() text, the second a fixed
    // message.
    const Case cases[] = {
        {"std::exception", [] { throw std::runtime_error("save slot 3 locked"); },
         "save slot 3 locked"},
        {"other type", [] { throw 42; }, "unknown type"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Log::Capture capture;
        MainThreadQueue queue;
        bool after = false;
        queue.Post(c.thrower);
        queue.Post([&] { after = true; });

        EXPECT_NO_THROW(queue.Drain());
        EXPECT_TRUE(after);
        EXPECT_TRUE(capture.Sink().Contains(c.logged, LogLevel::Error));
    }
}

TEST(MainThreadQueue, SenderPostsOnlyWhileTheQueueExists) {
    auto queue = std::make_unique<MainThreadQueue>();
    const MainThreadQueue::Sender sender = queue->sender();
    bool ran = false;
    EXPECT_TRUE(sender.Post([&] { ran = true; }));
    EXPECT_EQ(queue->PendingCount(), 1u);
    queue->Drain();
    EXPECT_TRUE(ran);

    // Destroying the queue drops what is still queued, unrun.
    auto token = std::make_shared<int>(0);
    // Taken before the move below, after which the queued action holds the only strong reference;
    // expiry therefore proves that the action itself was destroyed.
    std::weak_ptr<int> watch = token;
    bool unqueuedRan = false;
    queue->Post([token = std::move(token), &unqueuedRan] { unqueuedRan = true; });
    queue.reset();
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(unqueuedRan);

    // A late post is refused and hands the action back.
    EXPECT_TRUE(sender.expired());
    // Post moves from its argument only after finding the queue alive, so a refusal leaves this
    // function non-empty.
    std::function<void()> late = [] {};
    EXPECT_FALSE(sender.Post(std::move(late)));
    EXPECT_TRUE(static_cast<bool>(late));  // NOLINT(bugprone-use-after-move): kept on refusal
}

}  // namespace
}  // namespace kiln
