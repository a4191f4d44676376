/*
 * Answers what an item bundle gives and whether the backend is in charge of an item. The bundle's
 * generation type decides which amount fields are read, both for a single amount and when the
 * items are split into fixed or random lists. Currencies are judged by the economy manager's
 * rules, so their answer can change once that manager exists.
 */
#include "game/progression/item_simple.h"

#include "game/progression/economy_manager.h"
#include "game/progression/item_settings.h"

namespace nomzo {

bool Item::IsServerManaged() const {
    switch (type) {
        case EItemType::IAP_PRODUCT:
        case EItemType::MAZE:
            return true;
        case EItemType::CURRENCY: {
            EconomyManager* economy = EconomyManager::Instance();
            // Without an economy manager, or without rules for this currency, the pointer is null
            // and the currency counts as not server managed.
            const CurrencySettings* rules =
                economy ? economy->TryGetCurrencySettings(static_cast<ECurrencyID>(id)) : nullptr;
            return rules != nullptr && rules->serverManagement;
        }
        default:
            return false;
    }
}

// The first match decides and duplicates are not summed: a SIMPLE bundle with 3 and then 7 of one
// currency answers 3.
int ItemBundleAggregator::GetAmount(EItemType itemType, int itemId) const {
    const ItemAggregator* item = GetFirstItem(itemType, itemId);
    if (item == nullptr) return 0;
    switch (generationType) {
        case EItemBundleGenerationType::RANDOM:
            return item->min;
        case EItemBundleGenerationType::SIMPLE:
            return item->amount;
        default:
            return 0;
    }
}

const ItemAggregator* ItemBundleAggregator::GetFirstItem() const {
    return items.empty() ? nullptr : &items.front();
}

// The result points into the bundle's own list, so it holds until that list changes or the bundle
// goes away.
const ItemAggregator* ItemBundleAggregator::GetFirstItem(EItemType itemType, int itemId) const {
    for (const ItemAggregator& item : items) {
        if (item.type == itemType && item.id == itemId) return &item;
    }
    return nullptr;
}

bool ItemBundleAggregator::HasServerManagedItem() const {
    for (const ItemAggregator& item : items) {
        if (item.IsServerManaged()) return true;
    }
    return false;
}

void ItemBundleAggregator::GetItems(std::optional<std::vector<ItemSimple>>& arrItemsSimple,
                                    std::optional<std::vector<ItemRandom>>& arrItemsRandom) const {
    // Callers may reuse their outputs, so both are emptied first. Afterwards exactly one holds a
    // list, which is an empty list when the bundle has no items.
    arrItemsSimple.reset();
    arrItemsRandom.reset();
    if (generationType == EItemBundleGenerationType::SIMPLE) {
        auto& out = arrItemsSimple.emplace();
        for (const ItemAggregator& item : items) out.emplace_back(&item);
    } else {
        auto& out = arrItemsRandom.emplace();
        for (const ItemAggregator& item : items) out.emplace_back(&item);
    }
}

void ItemSettings::Copy(const ItemSettings* p) {
    // A null source leaves the settings as they are.
    if (p == nullptr) return;
    type = p->type;
    spriteAssocIngameReward = p->spriteAssocIngameReward;
    spriteAssocMenu = p->spriteAssocMenu;
    txtLabelName = p->txtLabelName;
    interactivObjectType = p->interactivObjectType;
    tutorialType = p->tutorialType;
}

}  // namespace nomzo
