/*
 * Forwards each time query to the engine's UtcClock and keeps no state, so clock changes show at
 * the next call.
 */
#include "game/core/base/time_manager.h"

#include "kiln/services/clock.h"

namespace nomzo {

double TimeManager::UtcTime() {
    return kiln::UtcClock::NowSecondsSinceYearOne();
}

std::int64_t TimeManager::EpochTime() {
    return kiln::UtcClock::NowEpochSeconds();
}

std::int64_t TimeManager::EpochTimeMillis() {
    return kiln::UtcClock::NowEpochMilliseconds();
}

}  // namespace nomzo
