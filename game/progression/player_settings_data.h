#pragma once
// Editor data of the progress facade: the settings of each wallet entity and
// tutorial, and what a new player starts with.
#include <vector>

#include "game/progression/hats_inventory.h"
#include "game/progression/item_simple.h"
#include "game/progression/tutorial_type.h"
#include "kiln/data/record.h"

namespace nomzo {

struct EntityInventorySettings {
    ECurrencyID m_eType = ECurrencyID::NONE;
    int m_nCap = -1;
    int m_nAmountPerUnit = 1;
    double m_fRechargeTime = -1.0;
    int m_nRewardedAdLimit = 3;
    double m_nRewardedAdTimer = 4.0;
    bool m_bExceedCap = false;
};
KILN_RECORD(EntityInventorySettings, m_eType, m_nCap, m_nAmountPerUnit, m_fRechargeTime,
            m_nRewardedAdLimit, m_nRewardedAdTimer, m_bExceedCap)

struct PlayerSettingsData {
    std::vector<EntityInventorySettings> m_arrEntityInventorySettings;
    // How many times each tutorial may be shown.
    std::vector<TutorialEntity> m_arrTutorialEntitySettings;
};
KILN_RECORD(PlayerSettingsData, m_arrEntityInventorySettings, m_arrTutorialEntitySettings)

struct PlayerInitialWalletData {
    // The hats a new player starts with, and their levels.
    std::vector<HatInventory> m_arrHatsInventory;
};
KILN_RECORD(PlayerInitialWalletData, m_arrHatsInventory)

}  // namespace nomzo
