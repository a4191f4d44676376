#pragma once
// How many entries of a backend list, and of the offline statistics queue,
// the game keeps. The backend's answers name no bound, and a body under the
// transport's size cap can still hold far more entries than a screen shows;
// each list is cut to its cap as it arrives, before anything walks it.
#include <cstddef>
#include <string_view>
#include <vector>

#include "kiln/services/log.h"

namespace nomzo::list_caps {

inline constexpr std::size_t kTournaments = 100;
inline constexpr std::size_t kStatisticsScores = 500;
inline constexpr std::size_t kLeaderboards = 200;
inline constexpr std::size_t kLeaderboardRows = 1000;
inline constexpr std::size_t kMyScores = 500;
inline constexpr std::size_t kMissionConfigurations = 50;
inline constexpr std::size_t kMissionsPerConfiguration = 50;
// One continue offer per game type, one classic checkpoint per stage.
inline constexpr std::size_t kContinueSettings = 16;
inline constexpr std::size_t kClassicSettings = 256;
// Finished games waiting for the statistics upload; the oldest go first.
inline constexpr std::size_t kQueuedGames = 200;

// Keeps the first `cap` entries; says so when it cut any.
template <class T>
bool KeepFirst(std::vector<T>& list, std::size_t cap, std::string_view what) {
    if (list.size() <= cap) return false;
    kiln::Log::Warning("{}: {} entries, only the first {} kept", what, list.size(), cap);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(cap), list.end());
    return true;
}

}  // namespace nomzo::list_caps
