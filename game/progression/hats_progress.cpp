// The progress facade's hats: which the player owns and at what level.
#include <algorithm>

#include "game/online/statistics.h"
#include "game/progression/economy_manager.h"
#include "game/progression/hats_globals_data.h"
#include "game/progression/player_progress_manager.h"

namespace nomzo {

namespace {

// Returns a pointer into the progress record's own list, so writes through it change the record,
// and it must not be kept across a change to that list. Null means no progress data or no entry
// for this hat.
HatInventory* FindHat(EHatType eHatType) {
    RMSPlayerProgressData* d = PlayerProgressManager::Data();
    if (d == nullptr) return nullptr;
    auto& hats = d->m_arrHatsInventory;
    auto it = std::find_if(hats.begin(), hats.end(),
                           [eHatType](const HatInventory& h) { return h.m_eHatType == eHatType; });
    return it == hats.end() ? nullptr : &*it;
}

}  // namespace

// -2 means the hat has no entry, -1 that it is locked. Raising to 0 applies only to a found entry,
// so -2 comes back even with the flag set.
int PlayerProgressManager::GetHatLevelUnlocked(EHatType eHatType, bool bUseZeroAsMinim) {
    const HatInventory* hat = FindHat(eHatType);
    if (hat == nullptr) return -2;
    return bUseZeroAsMinim ? std::max(hat->m_nHatLevelUnlocked, 0) : hat->m_nHatLevelUnlocked;
}

bool PlayerProgressManager::IsHatUnlocked(EHatType eHatType) {
    return GetHatLevelUnlocked(eHatType, false) >= 0;
}

void PlayerProgressManager::SetHatLevelUnlocked(EHatType eHatType, int nHatLevelUnlocked) {
    HatInventory* hat = FindHat(eHatType);
    if (hat == nullptr) return;
    // Read before the overwrite: both the fuel grant and the save depend on comparing old with
    // new. Going from -1 to 0 grants fuel, from 0 to 2 does not.
    const int old = hat->m_nHatLevelUnlocked;
    hat->m_nHatLevelUnlocked = nHatLevelUnlocked;
    if (old < 0 && nHatLevelUnlocked >= 0) {
        // The hat's first fuel comes with its unlocking, once.
        const ECurrencyID fuel = HatsGlobalsData::GetHatCurrencyId(eHatType);
        EconomyManager* economy = EconomyManager::Instance();
        const CurrencySettings* rules =
            economy && fuel != ECurrencyID::NONE ? economy->TryGetCurrencySettings(fuel) : nullptr;
        if (rules != nullptr && rules->initialValue > 0) {
            // Set before the amount is added, so the product type is already in place when the
            // fuel arrives.
            Statistics::SetProductType(Statistics::EProductType::HAT_UNLOCK_FREE_CHARGES);
            AddAmountPlayerCurrency(fuel, rules->initialValue, false);
            Statistics::OnEventInventoryAll(true);
        }
    }
    // Setting the level a hat already has asks for no save.
    if (old != nHatLevelUnlocked) SetSaveOnNextFrame();
}

void PlayerProgressManager::UnlockHat(EHatType eHatType) {
    // Unlocking an unlocked hat would take its level back to 0.
    if (IsHatUnlocked(eHatType)) return;
    SetHatLevelUnlocked(eHatType, 0);
}

}  // namespace nomzo
