// The progress facade's free and epic chests.
#include <algorithm>
#include <cmath>
#include <string>

#include "game/core/base/logic_event_manager.h"
#include "game/core/base/time_manager.h"
#include "game/core/data/editor_data.h"
#include "game/core/data/global_data_manager.h"
#include "game/online/statistics.h"
#include "game/progression/chests.h"
#include "game/progression/economy_settings_data.h"
#include "game/progression/player_progress_manager.h"
#include "game/progression/saga_manager.h"
#include "game/progression/segmentation_manager.h"
#include "kiln/services/log.h"

namespace nomzo {

// Fetches the asset anew on each call and gives null when no economy data is set, so callers check
// the result before use.
const EconomySettingsData* EconomySettingsData::Current() {
    EditorData* asset = GlobalDataManager::economyData();
    return asset != nullptr ? asset->As<EconomySettingsData>() : nullptr;
}

namespace {

// Points into the economy asset itself, not a copy. Null means either no economy data or no free
// chest configured in it.
const FreeChest* FreeChestSettings() {
    const EconomySettingsData* economy = EconomySettingsData::Current();
    if (economy == nullptr || !economy->m_pFreeChestSettings) return nullptr;
    return &*economy->m_pFreeChestSettings;
}

// The free chest's settings when it has a wait at all; a chest without one
// would reopen every frame.
const FreeChest* TimedFreeChest() {
    const FreeChest* chest = FreeChestSettings();
    return chest != nullptr && chest->m_fUnlockTimer > 0.0 ? chest : nullptr;
}

}  // namespace

bool PlayerProgressManager::FreeChestClockRuns_() {
    return TimedFreeChest() != nullptr;
}

// Tells whether the chest is offered at all, not whether its wait is over. It needs the hats
// segment, a chest with a wait, and at least one of the four hats unlocked.
bool PlayerProgressManager::IsFreeChestAvailable() {
    if (!SegmentationManager::IsHats() || TimedFreeChest() == nullptr) return false;
    for (EHatType hat :
         {EHatType::HAT_PIRATE, EHatType::HAT_ZEUS, EHatType::HAT_MAGICIAN, EHatType::HAT_ALIEN}) {
        if (IsHatUnlocked(hat)) return true;
    }
    return false;
}

// Compares the stored times, not the live clock, so the answer changes only when
// UpdateFreeChestTimer or GetFreeChestGifts writes them. With a last recharge at 1000 and a wait
// of 300, a stored current time of 1299 is still locked and 1300 is unlocked.
bool PlayerProgressManager::IsFreeChestUnlocked() {
    const FreeChest* chest = TimedFreeChest();
    const RMSPlayerProgressData* d = Data();
    if (chest == nullptr || d == nullptr) return false;
    return d->m_fFreeChestLastRechargeUtcTime + chest->m_fUnlockTimer <=
           d->m_fFreeChestCurrentUtcTime;
}

std::string PlayerProgressManager::GetFreeChestTimer() {
    const FreeChest* chest = TimedFreeChest();
    const RMSPlayerProgressData* d = Data();
    if (chest == nullptr || d == nullptr || IsFreeChestUnlocked()) return "";
    return GetTimerText(d->m_fFreeChestCurrentUtcTime, d->m_fFreeChestLastRechargeUtcTime,
                        chest->m_fUnlockTimer);
}

// Returns an empty result, changing nothing, when the chest is missing or still waiting. Otherwise
// it draws the gifts, adds them to the inventory and restarts the wait, even if the draw came out
// empty.
FreeChestResult PlayerProgressManager::GetFreeChestGifts() {
    FreeChestResult result;
    RMSPlayerProgressData* d = Data();
    const FreeChest* chest = TimedFreeChest();
    if (d == nullptr || chest == nullptr || !IsFreeChestUnlocked()) return result;
    result.m_arrChestGiftsList = SlotMachine::Extract(&chest->m_pSlotMachineSettings);
    // The product type is set before the gifts are added, and the inventory event follows once the
    // wallet has changed.
    Statistics::SetProductType(Statistics::EProductType::FREE_CHEST_COLLECTED);
    result.PreprocessTotalByTypeGifts(true);
    Statistics::OnEventInventoryAll(true);
    std::string gifts;
    for (const ItemSimple& gift : result.m_arrTotalByTypeGiftsList) {
        gifts += " " + std::to_string(gift.id) + ":" + std::to_string(gift.amount);
    }
    kiln::Log::Info("free chest opened, gifts (currency:amount):{}", gifts);
    const double now = TimeManager::UtcTime();
    // Both times take the same value, so the elapsed wait is zero and a second call right away
    // finds the chest locked.
    d->m_fFreeChestCurrentUtcTime = now;
    d->m_fFreeChestLastRechargeUtcTime = now;
    m_bFreeChestNeedDisplayUpdate = true;
    // The gifts are in the wallet now: the next frame writes them down, so a
    // crash cannot both keep the chest closed and lose what it gave.
    SetSaveOnNextFrame();
    return result;
}

// Stops writing once the wait is over: the stored current time then stays put, so a clock set back
// later cannot lock a chest that has already unlocked.
void PlayerProgressManager::UpdateFreeChestTimer(double fCurrentUtcTime) {
    RMSPlayerProgressData* d = Data();
    if (TimedFreeChest() == nullptr || d == nullptr || IsFreeChestUnlocked()) return;
    d->m_fFreeChestCurrentUtcTime = fCurrentUtcTime;
    const double last = d->m_fFreeChestLastRechargeUtcTime;
    // With a last recharge at 5000 and a clock now at 4000, the else branch moves the recharge to
    // 4000 and the full wait runs again from there.
    if (last >= 0.0 && last <= d->m_fFreeChestCurrentUtcTime) {
        m_bFreeChestNeedDisplayUpdate = true;
    } else {
        // A clock set back (or a broken record) restarts the wait from now
        // rather than holding the chest shut for as long as the jump.
        d->m_fFreeChestLastRechargeUtcTime = d->m_fFreeChestCurrentUtcTime;
        SetSaveOnNextFrame();
    }
}

// Turns any number of flag raises since the last call into one event. Without free chest settings
// the flag stays raised for a later call.
void PlayerProgressManager::SendFreeChestNeedDisplayUpdateNotification() {
    if (!m_bFreeChestNeedDisplayUpdate || FreeChestSettings() == nullptr) return;
    LogicEventManager::TriggerEvent(ELogicEventType::FREE_CHEST_UPDATE);
    m_bFreeChestNeedDisplayUpdate = false;
}

// Finds the world's record or adds an unopened one, so even a plain query can grow the list and
// request a save. The pointer leads into the list: do not keep it across a call for another world,
// which may append and move the entries.
EpicChestOpened* PlayerProgressManager::GetEpicChestOpened(int nWorldId) {
    RMSPlayerProgressData* d = Data();
    if (nWorldId < 0 || d == nullptr) return nullptr;
    auto& list = d->m_arrEpicChestOpened;
    auto it = std::find_if(list.begin(), list.end(), [nWorldId](const EpicChestOpened& e) {
        return e.m_nWorldId == nWorldId;
    });
    if (it != list.end()) return &*it;
    list.push_back({nWorldId, false});
    SetSaveOnNextFrame();
    return &list.back();
}

int PlayerProgressManager::GetEpicChestProgress(int nWorldId) {
    if (nWorldId < 0) return 0;
    return SagaManager::Instance().GetNoSagaMazesObjectiveCompletedInWorld(nWorldId);
}

int PlayerProgressManager::GetEpicChestTarget(int nWorldId) {
    if (nWorldId < 0) return 0;
    const EpicChest* chest = SagaManager::Instance().GetEpicChest(nWorldId);
    // A world without an epic chest has target 0, the same as a chest that asks for nothing.
    return chest != nullptr ? chest->m_nNoOfItemsToUnlock : 0;
}

// The opened record wins over progress, so a chest once opened stays OPENED even if its target is
// raised later. ERROR means a negative world id or no player data.
EEpicChestState PlayerProgressManager::GetEpicChestState(int nWorldId) {
    const EpicChestOpened* entry = GetEpicChestOpened(nWorldId);
    if (entry == nullptr) return EEpicChestState::ERROR;
    if (entry->m_nOpened) return EEpicChestState::OPENED;
    return GetEpicChestProgress(nWorldId) < GetEpicChestTarget(nWorldId)
               ? EEpicChestState::LOCKED
               : EEpicChestState::UNLOCKED;
}

EpicChestResult PlayerProgressManager::GetEpicChestGifts(int nWorldId) {
    EpicChestResult result;
    if (GetEpicChestState(nWorldId) != EEpicChestState::UNLOCKED) return result;
    const EpicChest* chest = SagaManager::Instance().GetEpicChest(nWorldId);
    // Needed although the state is UNLOCKED: with no chest the target is 0, and progress 0 is not
    // below it.
    if (chest == nullptr) return result;
    result.m_arrChestGiftsList = SlotMachine::Extract(&chest->m_pSlotMachineSettings);
    Statistics::SetProductType(Statistics::EProductType::EPIC_CHEST);
    result.PreprocessTotalByTypeGifts(true);
    Statistics::OnEventInventoryAll(true);
    std::string gifts;
    for (const ItemSimple& gift : result.m_arrTotalByTypeGiftsList) {
        gifts += " " + std::to_string(gift.id) + ":" + std::to_string(gift.amount);
    }
    kiln::Log::Info("free chest opened, gifts (currency:amount):{}", gifts);
    // The record is marked only after the gifts are added, and from then on GetEpicChestState
    // gives OPENED, which blocks a second payout.
    if (EpicChestOpened* entry = GetEpicChestOpened(nWorldId)) entry->m_nOpened = true;
    SetSaveOnNextFrame();
    return result;
}

}  // namespace nomzo
