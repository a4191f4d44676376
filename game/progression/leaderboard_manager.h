#pragma once
// The local leaderboards: the best score per game type and game id, not yet
// synced with the backend. Created on first use.
#include <cstdint>
#include <map>
#include <utility>

namespace nomzo {

class LeaderboardManager {
public:
    static LeaderboardManager& Instance();
    static void ResetForTests();

    void AddOrUpdateLeaderboardScore(int eGameType, int nGameId, std::int64_t nScore);
    // The best score recorded; 0 when none.
    std::int64_t GetScore(int eGameType, int nGameId) const;

private:
    std::map<std::pair<int, int>, std::int64_t> m_scores;
};

}  // namespace nomzo
