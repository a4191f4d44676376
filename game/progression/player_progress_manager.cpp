#include "game/progression/player_progress_manager.h"

#include "game/online/online_bundle_bridge.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(PlayerProgressManager, kiln::Component) {}

void RegisterProgressionTypes() {
    kiln::RegisterComponents<PlayerProgressManager>();
}

void RMSPlayerProgress::CheckRMSVersion() {
    if (!pRMSData) return;
    if (pRMSData->VER == RMSBaseData::VER_NULL) pRMSData->VER = getCurrentVersion();
    if (pRMSData->VER == getCurrentVersion()) return;
    std::string id = std::move(pRMSData->m_pPlayerInfoRMSData.id);
    pRMSData = std::make_unique<RMSPlayerProgressData>();
    pRMSData->m_pPlayerInfoRMSData.id = std::move(id);
    pRMSData->VER = getCurrentVersion();
}

void PlayerProgressManager::LoadRMS() {
    if (m_pRMSPlayerProgress) return;
    auto file = std::make_unique<RMSPlayerProgress>();
    file->Load(true);
    m_pRMSPlayerProgress = std::move(file);
    TheGameOnlineBundleBridge().SetPlayerInfo(pPlayerInfoRMSData());
}

void PlayerProgressManager::SaveRMS() {
    if (m_pRMSPlayerProgress) m_pRMSPlayerProgress->Save();
}

PlayerInfoRMSData* PlayerProgressManager::pPlayerInfoRMSData() {
    if (!m_pRMSPlayerProgress || !m_pRMSPlayerProgress->pRMSData) return nullptr;
    return &m_pRMSPlayerProgress->pRMSData->m_pPlayerInfoRMSData;
}

void PlayerProgressManager::ResetForTests() {
    TheGameOnlineBundleBridge().SetPlayerInfo(nullptr);
    m_pRMSPlayerProgress.reset();
}

}  // namespace nomzo
