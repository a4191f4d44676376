#pragma once
// Items as the economy hands them out and the chests' results that total
// them, in the plain shape the save files store.
#include <optional>
#include <vector>

#include "kiln/data/record.h"
#include "kiln/services/enum.h"

namespace nomzo {

KILN_ENUM(EItemType, int, NONE = 0, CURRENCY = 1, MAZE = 2, HAT = 3, IAP_PRODUCT = 4,
          INGAME_ITEM = 5);

KILN_ENUM(EIngameItemID, int, NONE = 0, LIFE = 1, TIME_SECONDS = 2);

// Currency ids whose wallet ignores its cap when a game pays rewards.
KILN_ENUM(ECurrencyID, int, NONE = 0, STAMINA_SAGA = 1, STAMINA_TOURNAMENT = 2, TOKEN = 3,
          QUARTERS = 4);

struct ItemSimple {
    EItemType type = EItemType::NONE;
    int id = 0;
    int amount = 0;
};
KILN_RECORD(ItemSimple, type, id, amount)

struct ChestBaseResult {
    std::vector<ItemSimple> m_arrChestGiftsList;
    std::vector<ItemSimple> m_arrTotalByTypeGiftsList;

    // With bUpdateInventory the gifts are first added to the inventory; then
    // the gifts are totalled by type and id into m_arrTotalByTypeGiftsList.
    void PreprocessTotalByTypeGifts(bool bUpdateInventory);
};
KILN_RECORD(ChestBaseResult, m_arrChestGiftsList, m_arrTotalByTypeGiftsList)

struct IngameDropRewardChestResult : ChestBaseResult {};
KILN_RECORD_DERIVED(IngameDropRewardChestResult, ChestBaseResult)

struct ScoreChestResult : ChestBaseResult {
    int m_nChestIndex = -1;
};
KILN_RECORD_DERIVED(ScoreChestResult, ChestBaseResult, m_nChestIndex)

}  // namespace nomzo
