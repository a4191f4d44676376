#pragma once
// What the game statistics read of the round, which sits above them; the
// round installs it at set-up. An empty slot reads as no round at all.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "kiln/core/port.h"

namespace nomzo {

// The names of the round's fruit, ghost and pellet resource sets.
struct GameStatsRoundSkins {
    std::string fruits;
    std::string ghosts;
    std::string pellets;
};

struct GameStatsRoundInfo {
    // The game's score as the game type counts it (a tournament counts its
    // kind), the total score, and the score without bonuses.
    std::int64_t score = 0;
    std::int64_t totalScore = 0;
    std::int64_t points = 0;
    // 0-based round being played.
    int roundToStart = 0;
    // None without a live round or its resource set.
    std::optional<GameStatsRoundSkins> resources;
};

struct GameStatsRoundPort : kiln::Port<GameStatsRoundPort> {
    std::function<GameStatsRoundInfo()> roundInfo;
    // The player's classic progress from a statistics answer.
    std::function<void(const nlohmann::json& classic)> syncClassic;
};

}  // namespace nomzo
