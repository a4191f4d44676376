#pragma once
// How many entries of a backend list, and of the offline statistics queue,
// the game keeps, and how long a text of an answer a screen shows may be. The backend's answers
// name no bound, and a body under the transport's size cap can still hold far more entries than a
// screen shows; each list is cut to its cap as it arrives, before anything walks it.
#include <cstddef>
#include <string>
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

// The longest text of an answer that a screen shows (a name, a player's
// nickname, a statistic's label): a line, never a book. In bytes of UTF-8.
inline constexpr std::size_t kShownTextBytes = 256;

// Cuts a shown text to kShownTextBytes, at a character boundary; says so
// when it cut.
inline bool CapText(std::string& text, std::string_view what) {
    if (text.size() <= kShownTextBytes) return false;
    std::size_t end = kShownTextBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    kiln::Log::Warning("{}: a text of {} bytes cut to {}", what, text.size(), end);
    text.resize(end);
    return true;
}

// Keeps the first `cap` entries; says so when it cut any.
template <class T>
bool KeepFirst(std::vector<T>& list, std::size_t cap, std::string_view what) {
    if (list.size() <= cap) return false;
    kiln::Log::Warning("{}: {} entries, only the first {} kept", what, list.size(), cap);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(cap), list.end());
    return true;
}

}  // namespace nomzo::list_caps
