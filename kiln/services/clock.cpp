/*
 * Gives the current UTC time from one process-wide source that can be swapped, and converts time
 * points to and from plain counts. A reader copies the source pointer under a lock and runs it
 * afterwards, and an empty slot means the system clock. FakeUtcClock installs itself through the
 * same swap and puts the earlier source back when destroyed, so nested fakes must end in reverse
 * order of creation.
 */
#include "kiln/services/clock.h"

#include <memory>
#include <mutex>

namespace kiln {

namespace {

// Readers copy the pointer and call the source outside the lock, so a source
// swapped on another thread never runs half-replaced.
struct SourceSlot {
    std::mutex mutex;
    std::shared_ptr<const UtcClock::Source> source;
};

// A function-local static is built on first use, so a clock call made during static initialisation
// finds the slot ready.
SourceSlot& Slot() {
    static SourceSlot slot;
    return slot;
}

using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

}  // namespace

UtcClock::TimePoint UtcClock::Now() {
    std::shared_ptr<const Source> source;
    {
        SourceSlot& slot = Slot();
        std::lock_guard lock(slot.mutex);
        source = slot.source;
    }
    // The local shared_ptr keeps the source alive through this call even if SetSource replaces it
    // meanwhile.
    return source ? (*source)() : SystemNow();
}

std::int64_t UtcClock::ToEpochSeconds(TimePoint t) {
    // duration_cast truncates toward zero, also before the epoch.
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

std::int64_t UtcClock::ToEpochMilliseconds(TimePoint t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

double UtcClock::ToSecondsSinceYearOne(TimePoint t) {
    // Counted in whole ticks first so the epoch itself comes out exact.
    const std::int64_t ticks = std::chrono::duration_cast<Ticks>(t.time_since_epoch()).count() +
                               kYearOneToEpochSeconds * 10'000'000;
    // Near 6.2e17 ticks a double steps by 128. A whole second is 10,000,000 ticks, a multiple of
    // 128, so it stays exact; finer fractions are rounded.
    return static_cast<double>(ticks) / 1e7;
}

UtcClock::TimePoint UtcClock::FromEpochMilliseconds(std::int64_t milliseconds) {
    return TimePoint(std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::milliseconds(milliseconds)));
}

UtcClock::TimePoint UtcClock::FromEpochSeconds(double seconds) {
    return TimePoint(std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::duration<double>(seconds)));
}

UtcClock::Source UtcClock::SetSource(Source source) {
    auto next = source ? std::make_shared<const Source>(std::move(source)) : nullptr;
    SourceSlot& slot = Slot();
    std::lock_guard lock(slot.mutex);
    std::swap(slot.source, next);
    // After the swap, next holds the old source. It is copied out, not moved, because a reader may
    // still be running it.
    return next ? *next : Source{};
}

// ticks_ is declared before previous_, so it holds the start time before the lambda is published
// and can be called.
FakeUtcClock::FakeUtcClock(UtcClock::TimePoint start)
    : ticks_(start.time_since_epoch().count()),
      previous_(UtcClock::SetSource([this] { return Get(); })) {}

FakeUtcClock::~FakeUtcClock() {
    UtcClock::SetSource(std::move(previous_));
}

void FakeUtcClock::Set(UtcClock::TimePoint t) {
    ticks_.store(t.time_since_epoch().count());
}

void FakeUtcClock::Advance(std::chrono::system_clock::duration by) {
    ticks_.fetch_add(by.count());
}

UtcClock::TimePoint FakeUtcClock::Get() const {
    return UtcClock::TimePoint(std::chrono::system_clock::duration(ticks_.load()));
}

}  // namespace kiln
