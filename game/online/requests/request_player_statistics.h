#pragma once
// The player's statistics (GET "player/statistics"), asked for from the
// top bar's profile button. A good answer is kept for the profile screen and
// the profile screen is queued; any failure shows the unexpected-error popup.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/online/request_base.h"
#include "kiln/data/record.h"

namespace nomzo {

struct PlayerStatisticsMedalData {
    std::int32_t type = 0;  // ETournamentRewardType: 11 bronze, 12 silver, 13 gold
    std::int32_t n = 0;
};
KILN_RECORD(PlayerStatisticsMedalData, type, n)

struct PlayerStatisticsStatsData {
    std::string txt;  // a key of the text table
    std::int32_t n = 0;
};
KILN_RECORD(PlayerStatisticsStatsData, txt, n)

struct PlayerStatisticsData {
    std::int32_t crowns = 0;
    std::vector<PlayerStatisticsMedalData> medals;
    std::vector<PlayerStatisticsStatsData> stats;
};
KILN_RECORD(PlayerStatisticsData, crowns, medals, stats)

struct PlayerStatisticsReceiveData {
    PlayerStatisticsData playerStats;
};
KILN_RECORD(PlayerStatisticsReceiveData, playerStats)

class RequestPlayerStatistics final : public NetRequestBase {
public:
    explicit RequestPlayerStatistics(RequestManager* controller);

    void StartRequest() override;
    void ProcessResponse(bool success) override;

    // The statistics of the last good answer, which the profile screen
    // shows when it opens; none before one arrived.
    static const std::optional<PlayerStatisticsData>& LastReceived() { return s_lastReceived_; }
    static void ResetForTests() { s_lastReceived_.reset(); }

protected:
    std::string sRequestName() const override { return "player/statistics"; }

private:
    static inline std::optional<PlayerStatisticsData> s_lastReceived_;
};

}  // namespace nomzo
