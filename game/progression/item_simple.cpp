#include "game/progression/item_simple.h"

#include "game/progression/player_progress_manager.h"

namespace nomzo {

void ChestBaseResult::PreprocessTotalByTypeGifts(bool bUpdateInventory) {
    if (bUpdateInventory) {
        for (const ItemSimple& gift : m_arrChestGiftsList) {
            const bool stamina = gift.type == EItemType::CURRENCY &&
                                 (gift.id == static_cast<int>(ECurrencyID::STAMINA_SAGA) ||
                                  gift.id == static_cast<int>(ECurrencyID::STAMINA_TOURNAMENT));
            PlayerProgressManager::AddItemToPlayerInventory(gift, stamina);
        }
    }
    m_arrTotalByTypeGiftsList.clear();
    for (const ItemSimple& gift : m_arrChestGiftsList) {
        bool merged = false;
        for (ItemSimple& total : m_arrTotalByTypeGiftsList) {
            if (total.type == gift.type && total.id == gift.id) {
                total.amount += gift.amount;
                merged = true;
                break;
            }
        }
        if (!merged) m_arrTotalByTypeGiftsList.push_back(gift);
    }
}

}  // namespace nomzo
