#pragma once
// Editor data of the economy: the local exchange rules (a priced refill of
// one currency paid in another), the free chest, the in-maze drops and the
// survey reward.
#include <optional>
#include <vector>

#include "game/progression/chests.h"
#include "game/progression/item_simple.h"
#include "game/progression/tutorial_type.h"
#include "kiln/data/record.h"

namespace nomzo {

struct EconomyEntity {
    ECurrencyID m_eReceivedItemType = ECurrencyID::NONE;
    int m_nReceivedItemAmount = 0;
    ECurrencyID m_eCostItemType = ECurrencyID::NONE;
    int m_nCostItemAmount = 0;

    bool SameRule(const EconomyEntity& other) const {
        return m_eReceivedItemType == other.m_eReceivedItemType &&
               m_nReceivedItemAmount == other.m_nReceivedItemAmount &&
               m_eCostItemType == other.m_eCostItemType &&
               m_nCostItemAmount == other.m_nCostItemAmount;
    }
};
KILN_RECORD(EconomyEntity, m_eReceivedItemType, m_nReceivedItemAmount, m_eCostItemType,
            m_nCostItemAmount)

// The answer of an exchange query.
struct EconomyBuyEntityInventory : EconomyEntity {
    bool m_bCostItemAvailableInInventory = false;
};
KILN_RECORD_DERIVED(EconomyBuyEntityInventory, EconomyEntity, m_bCostItemAvailableInInventory)

struct EconomySettingsData {
    std::vector<EconomyEntity> m_arrEconomyEntity;
    // Absent: the game has no free chest.
    std::optional<FreeChest> m_pFreeChestSettings;
    // The in-maze reward drops used where a level lists none of its own.
    std::vector<IngameDropRewardChest> m_arrIngameDropRewards;
    std::optional<SurveyEntity> m_pSurveyEntity;

    // The registry's economy asset; null without one.
    static const EconomySettingsData* Current();
};
KILN_RECORD(EconomySettingsData, m_arrEconomyEntity, m_pFreeChestSettings, m_arrIngameDropRewards,
            m_pSurveyEntity)

}  // namespace nomzo
