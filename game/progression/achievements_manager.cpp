#include "game/progression/achievements_manager.h"

#include <memory>

namespace nomzo {

namespace {
std::unique_ptr<AchievementsManager>& Slot() {
    static std::unique_ptr<AchievementsManager> instance;
    return instance;
}
}  // namespace

AchievementsManager& AchievementsManager::Instance() {
    if (!Slot()) Slot() = std::make_unique<AchievementsManager>();
    return *Slot();
}

void AchievementsManager::ResetForTests() {
    Slot().reset();
}

void AchievementsManager::OnStartStage(int nStage) {
    m_nCurrentStage = nStage;
}

void AchievementsManager::OnEndStage(int /*nStage*/, bool win) {
    if (win) ++m_nStagesCleared;
    m_nCurrentStage = 0;
}

}  // namespace nomzo
