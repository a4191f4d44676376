#include "game/progression/leaderboard_manager.h"

#include <algorithm>
#include <memory>

namespace nomzo {

namespace {
std::unique_ptr<LeaderboardManager>& Slot() {
    static std::unique_ptr<LeaderboardManager> instance;
    return instance;
}
}  // namespace

LeaderboardManager& LeaderboardManager::Instance() {
    if (!Slot()) Slot() = std::make_unique<LeaderboardManager>();
    return *Slot();
}

void LeaderboardManager::ResetForTests() {
    Slot().reset();
}

void LeaderboardManager::AddOrUpdateLeaderboardScore(int eGameType, int nGameId,
                                                     std::int64_t nScore) {
    std::int64_t& best = m_scores[{eGameType, nGameId}];
    best = std::max(best, nScore);
}

std::int64_t LeaderboardManager::GetScore(int eGameType, int nGameId) const {
    const auto it = m_scores.find({eGameType, nGameId});
    return it == m_scores.end() ? 0 : it->second;
}

}  // namespace nomzo
