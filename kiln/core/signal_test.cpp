/*
 * Checks the lifetime and ordering rules of Signal and Connection by recording calls from small
 * listeners and comparing the record after each emission. The cases cover ordinary disconnection,
 * changes made by a listener while an emission runs, and a signal or connection that outlives the
 * other.
 */
#include "kiln/core/signal.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kiln {
namespace {

TEST(SignalTest, CallsInConnectionOrderUntilTheConnectionGoes) {
    Signal<int, const std::string&> signal;
    std::vector<std::string> calls;
    Connection first = signal.Connect(
        [&](int n, const std::string& s) { calls.push_back("first " + std::to_string(n) + s); });
    std::optional<Connection> second = signal.Connect(
        [&](int n, const std::string&) { calls.push_back("second " + std::to_string(n)); });
    EXPECT_EQ(signal.ConnectionCount(), 2u);
    signal.Emit(1, "a");
    second.reset();  // destroyed: disconnected
    signal.Emit(2, "b");
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1a", "second 1", "first 2b"}));

    Connection moved = std::move(first);
    // Moving empties the source, so only the new holder can disconnect the listener.
    EXPECT_FALSE(first.Connected());
    EXPECT_TRUE(moved.Connected());
    moved.Disconnect();
    EXPECT_FALSE(signal.HasConnections());
    signal.Emit(3, "c");
    EXPECT_EQ(calls.size(), 3u);
}

TEST(SignalTest, ChangesDuringAnEmissionTakeEffectSafely) {
    Signal<> signal;
    std::vector<int> calls;
    Connection late;
    Connection second;
    Connection first = signal.Connect([&] {
        calls.push_back(1);
        second.Disconnect();  // not called after this
        // The guard keeps the second emission from connecting another listener. The first emission
        // walks a snapshot of two slots, so it records only 1; the second adds 1 and 3.
        if (!late.Connected()) late = signal.Connect([&] { calls.push_back(3); });
    });
    second = signal.Connect([&] { calls.push_back(2); });
    signal.Emit();
    EXPECT_EQ(calls, (std::vector<int>{1}));  // the late one waits for the next emission
    signal.Emit();
    EXPECT_EQ(calls, (std::vector<int>{1, 1, 3}));
}

TEST(SignalTest, EitherSideMayGoFirst) {
    Connection kept;
    {
        Signal<int> signal;
        kept = signal.Connect([](int) {});
        EXPECT_TRUE(kept.Connected());
    }
    EXPECT_FALSE(kept.Connected());
    kept.Disconnect();  // harmless once the signal is gone

    Signal<int> signal;
    int total = 0;
    // Without Release the temporary Connection would disconnect at the end of this statement, and
    // total would stay 0.
    signal.Connect([&](int n) { total += n; }).Release();
    signal.Emit(4);
    signal.DisconnectAll();
    signal.Emit(4);
    EXPECT_EQ(total, 4);
}

}  // namespace
}  // namespace kiln
