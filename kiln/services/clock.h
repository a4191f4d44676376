#pragma once
// Wall-clock time in UTC. This is the one place that reads the system clock;
// everything else asks here, so tests and replays can put any time in place.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>

namespace kiln {

class UtcClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    using Source = std::function<TimePoint()>;

    // Seconds from 0001-01-01T00:00:00 to 1970-01-01T00:00:00 (proleptic
    // Gregorian, no leap seconds).
    static constexpr std::int64_t kYearOneToEpochSeconds = 62135596800;

    static TimePoint Now();
    // Whole seconds / milliseconds since 1970-01-01, truncated toward zero.
    static std::int64_t NowEpochSeconds() { return ToEpochSeconds(Now()); }
    static std::int64_t NowEpochMilliseconds() { return ToEpochMilliseconds(Now()); }
    // Seconds since 0001-01-01 in 100 ns steps: the unit that timestamps in
    // saved records and backend answers use.
    static double NowSecondsSinceYearOne() { return ToSecondsSinceYearOne(Now()); }

    static std::int64_t ToEpochSeconds(TimePoint t);
    static std::int64_t ToEpochMilliseconds(TimePoint t);
    static double ToSecondsSinceYearOne(TimePoint t);
    static TimePoint FromEpochMilliseconds(std::int64_t milliseconds);
    static TimePoint FromEpochSeconds(double seconds);

    // Replaces the time source; an empty one brings back the system clock.
    // Returns the source it replaces.
    static Source SetSource(Source source);
    static TimePoint SystemNow() { return std::chrono::system_clock::now(); }
};

// A time source that stands still until moved. While it lives it is the
// clock's source; the one before it comes back when it goes.
class FakeUtcClock {
public:
    explicit FakeUtcClock(UtcClock::TimePoint start = UtcClock::TimePoint{});
    explicit FakeUtcClock(std::int64_t epochMilliseconds)
        : FakeUtcClock(UtcClock::FromEpochMilliseconds(epochMilliseconds)) {}
    ~FakeUtcClock();
    FakeUtcClock(const FakeUtcClock&) = delete;
    FakeUtcClock& operator=(const FakeUtcClock&) = delete;

    void Set(UtcClock::TimePoint t);
    void SetEpochMilliseconds(std::int64_t milliseconds) {
        Set(UtcClock::FromEpochMilliseconds(milliseconds));
    }
    void Advance(std::chrono::system_clock::duration by);
    UtcClock::TimePoint Get() const;

private:
    std::atomic<std::chrono::system_clock::rep> ticks_;
    UtcClock::Source previous_;
};

}  // namespace kiln
