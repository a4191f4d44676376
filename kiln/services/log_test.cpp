/*
 * Exercises the log mostly through Capture, whose memory sink lets a test count and search what
 * got through. The sink and level are process-wide, so a test that changes them has to restore
 * them, or later tests in the same run would see the change.
 */
#include "kiln/services/log.h"

#include <thread>

#include <gtest/gtest.h>

namespace kiln {
namespace {

TEST(LogTest, CaptureReceivesFormattedMessagesWithTheirLevels) {
    Log::Capture capture;
    Log::Info("loaded {} of {}", 3, "mazes");
    Log::Error("bad {:>4}", 7);

    const auto entries = capture.Sink().Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].level, LogLevel::Info);
    EXPECT_EQ(entries[0].message, "loaded 3 of mazes");
    EXPECT_EQ(entries[1].level, LogLevel::Error);
    // `{:>4}` pads 7 to four columns, and the space after `bad` makes it four spaces in all.
    EXPECT_EQ(entries[1].message, "bad    7");
    EXPECT_TRUE(capture.Sink().Contains("mazes"));
    EXPECT_FALSE(capture.Sink().Contains("mazes", LogLevel::Warning));
}

TEST(LogTest, MessagesBelowTheMinimumLevelAreDropped) {
    Log::Capture capture(LogLevel::Warning);
    Log::Debug("d");
    Log::Info("i");
    Log::Warning("w");
    Log::Error("e");
    Log::Write(LogLevel::Info, "raw info");

    // Only the Warning and Error messages remain. The preformatted Info line is dropped too,
    // because Log::Write checks the level itself.
    EXPECT_EQ(capture.Sink().Size(), 2u);
    EXPECT_EQ(capture.Sink().Count(LogLevel::Warning), 1u);
    EXPECT_EQ(capture.Sink().Count(LogLevel::Error), 1u);
    EXPECT_FALSE(Log::Enabled(LogLevel::Info));
}

TEST(LogTest, CaptureRestoresTheSinkAndLevelItReplaced) {
    const LogLevel before = Log::MinLevel();
    const auto sinkBefore = Log::Sink();
    {
        Log::Capture outer(LogLevel::Error);
        {
            Log::Capture inner(LogLevel::Debug);
            Log::Debug("inner");
            EXPECT_EQ(inner.Sink().Size(), 1u);
        }
        // The inner capture saved the outer one's level, so its end brings back Error and not the
        // level from before both.
        EXPECT_EQ(Log::MinLevel(), LogLevel::Error);
        Log::Error("outer");
        EXPECT_EQ(outer.Sink().Size(), 1u);
    }
    EXPECT_EQ(Log::MinLevel(), before);
    EXPECT_EQ(Log::Sink(), sinkBefore);
}

TEST(LogTest, NullSinkBringsBackStderr) {
    auto previous = Log::SetSink(nullptr);
    EXPECT_NE(dynamic_cast<StderrLogSink*>(Log::Sink().get()), nullptr);
    // No Capture is used here, so the earlier sink is put back by hand.
    Log::SetSink(previous);
}

TEST(LogTest, WorkersLoggingAtOnceLoseNothing) {
    Log::Capture capture;
    std::vector<std::thread> workers;
    workers.reserve(4);
    for (int w = 0; w < 4; ++w) {
        workers.emplace_back([w] {
            for (int i = 0; i < 200; ++i) Log::Info("worker {} line {}", w, i);
        });
    }
    // Joining first makes the count final: 4 workers with 200 lines each give 800.
    for (auto& t : workers) t.join();
    EXPECT_EQ(capture.Sink().Size(), 800u);
    EXPECT_TRUE(capture.Sink().Contains("worker 3 line 199"));
}

}  // namespace
}  // namespace kiln
