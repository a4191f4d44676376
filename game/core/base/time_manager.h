#pragma once
// The device clock in UTC, read through the engine's clock so that tests and
// replays can set the time.
#include <cstdint>

namespace nomzo {

class TimeManager {
public:
    TimeManager() = delete;

    // Seconds since 0001-01-01 00:00:00 UTC, with a fraction (100 ns steps).
    static double UtcTime();
    static float UtcTimeF() { return static_cast<float>(UtcTime()); }
    // Whole seconds since 1970-01-01 00:00:00 UTC, truncated toward zero: the
    // game's time base for regeneration, chests, expiries and re-checks.
    static std::int64_t EpochTime();
    // Whole milliseconds since the same instant, truncated.
    static std::int64_t EpochTimeMillis();
};

}  // namespace nomzo
