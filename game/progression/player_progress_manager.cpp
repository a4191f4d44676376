#include "game/progression/player_progress_manager.h"

#include "game/online/online_bundle_bridge.h"

#include <algorithm>
#include <string>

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
    s_bKeepAmountUpdate = false;
    s_onIngameItemAdded = nullptr;
}

RMSPlayerProgressData& PlayerProgressManager::Data() {
    LoadRMS();
    if (!m_pRMSPlayerProgress->pRMSData) {
        m_pRMSPlayerProgress->pRMSData = std::make_unique<RMSPlayerProgressData>();
    }
    return *m_pRMSPlayerProgress->pRMSData;
}

int PlayerProgressManager::AddAmountPlayerCurrency(int eCurrency, int nAmount,
                                                   bool /*bIgnoreCap*/) {
    int& amount = Data().m_mapWallet[std::to_string(eCurrency)];
    amount += nAmount;
    return amount;
}

int PlayerProgressManager::GetCurrencyInventoryAmount(int eCurrencyId) {
    const auto& wallet = Data().m_mapWallet;
    const auto it = wallet.find(std::to_string(eCurrencyId));
    return it == wallet.end() ? 0 : it->second;
}

int PlayerProgressManager::AddItemToPlayerInventory(const ItemSimple& item, bool bIgnoreCap) {
    switch (item.type) {
        case EItemType::CURRENCY:
            AddAmountPlayerCurrency(item.id, item.amount, bIgnoreCap);
            return item.amount;
        case EItemType::INGAME_ITEM:
            if (item.amount > 0 && s_onIngameItemAdded) {
                s_onIngameItemAdded(item);
                return item.amount;
            }
            return 0;
        default:
            return 0;
    }
}

void PlayerProgressManager::ResetEntityInventoryAmountUpdateAll() {
    // Just-added amounts are not kept apart yet; nothing to clear.
}

bool PlayerProgressManager::IsTutorialEntityActive(ETutorialType eTutorialType,
                                                   bool /*hatsTutorial*/) {
    const auto& shown = Data().m_mapTutorialShownCount;
    const auto it = shown.find(std::to_string(static_cast<int>(eTutorialType)));
    return it == shown.end() || it->second < 1;
}

void PlayerProgressManager::DoTutorialEntityDisplayed(ETutorialType eTutorialType) {
    Data().m_mapTutorialShownCount[std::to_string(static_cast<int>(eTutorialType))] += 1;
}

void PlayerProgressManager::ResetTutorialEntity(ETutorialType eTutorialType) {
    Data().m_mapTutorialShownCount[std::to_string(static_cast<int>(eTutorialType))] = 0;
}

bool PlayerProgressManager::IsHatUnlocked(EHatType eHatType) {
    const auto& hats = Data().m_arrUnlockedHats;
    return std::find(hats.begin(), hats.end(), static_cast<int>(eHatType)) != hats.end();
}

void PlayerProgressManager::UnlockHat(EHatType eHatType) {
    if (!IsHatUnlocked(eHatType)) Data().m_arrUnlockedHats.push_back(static_cast<int>(eHatType));
}

EClassicGameID PlayerProgressManager::eLastSelectedClassicGameID() {
    return Data().eLastSelectedClassicGameID;
}

void PlayerProgressManager::SetLastSelectedClassicGameID(EClassicGameID id) {
    Data().eLastSelectedClassicGameID = id;
}

int PlayerProgressManager::Get_LocalClassicStageLastCompleted_for_LastSelectedClassicGameID() {
    const RMSPlayerProgressData& d = Data();
    switch (d.eLastSelectedClassicGameID) {
        case EClassicGameID::ORIGINAL:
            return d.nLocalClassicStageLastCompleted_original;
        case EClassicGameID::NORMAL:
            return d.nLocalClassicStageLastCompleted_normal;
        default:
            return d.nLocalClassicStageLastCompleted_easy;
    }
}

}  // namespace nomzo
