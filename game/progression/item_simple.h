#pragma once
// Items: everything the game gives or charges is one: an amount of a
// currency, a maze, a store product or an in-round bonus. Prices, rewards,
// gifts and offer contents are lists of items, and the backend groups items
// into item bundles addressed by a 64-bit id. The records' keys (in the
// backend's answers and in the saves) are the field names.
#include <cstdint>
#include <optional>
#include <vector>

#include "kiln/data/record.h"
#include "kiln/services/enum.h"

namespace nomzo {

KILN_ENUM(EItemType, int, NONE = 0, CURRENCY = 1, MAZE = 2, NONE_ASK_SERVER = 3, IAP_PRODUCT = 4,
          INGAME_ITEM = 5);

KILN_ENUM(EIngameItemID, int, NONE = 0, LIFE = 1, TIME_SECONDS = 2, USE_HAT_PIRATE = 50,
          USE_HAT_ZEUS = 51, USE_HAT_MAGICIAN = 52, USE_HAT_ALIEN = 53, PLAY_CLASSIC = 100);

// COUNT bounds the loops over the wallet (1 to 10); INGAME_LIFE is a gift of
// the reward draw, a life inside a round, and has no wallet entry.
KILN_ENUM(ECurrencyID, int, NONE = -1, STAMINA_SAGA = 1, STAMINA_TOURNAMENT = 2,
          MAGIC_DUST_PIRATE = 3, MAGIC_DUST_ZEUS = 4, MAGIC_DUST_MAGICIAN = 5, MAGIC_DUST_ALIEN = 6,
          QUARTERS = 7, TOKEN = 8, REWARDED_AD_TOURNAMENT = 9, NO_ADS = 10, COUNT = 11,
          INGAME_LIFE = 1000);

struct Item {
    EItemType type = EItemType::NONE;
    int id = 0;

    // Mazes and store products are the backend's; a currency is when its
    // rules say so (false without rules); nothing else is.
    bool IsServerManaged() const;
};
KILN_RECORD(Item, type, id)

// An item as received inside a bundle; which amount fields count depends on
// the bundle's generation type.
struct ItemAggregator : Item {
    int amount = 0;
    int min = 0;
    int max = 0;
};
KILN_RECORD_DERIVED(ItemAggregator, Item, amount, min, max)

// A fixed amount: prices, gifts, totals.
struct ItemSimple : Item {
    int amount = 0;

    ItemSimple() = default;
    ItemSimple(EItemType t, int i, int n) : Item{t, i}, amount(n) {}
    explicit ItemSimple(const ItemSimple* p) {
        if (p != nullptr) *this = *p;
    }
    explicit ItemSimple(const ItemAggregator* ag) {
        if (ag != nullptr) *this = ItemSimple(ag->type, ag->id, ag->amount);
    }
    void Reset() { *this = ItemSimple(); }
};
KILN_RECORD_DERIVED(ItemSimple, Item, amount)

// An amount drawn or shown as a range.
struct ItemRandom : Item {
    int min = 0;
    int max = 0;

    ItemRandom() = default;
    explicit ItemRandom(const ItemAggregator* ag) {
        if (ag == nullptr) return;
        type = ag->type;
        id = ag->id;
        min = ag->min;
        max = ag->max;
    }
    void Reset() { min = max = 0; }
};
KILN_RECORD_DERIVED(ItemRandom, Item, min, max)

KILN_ENUM(EItemBundleGenerationType, int, NONE = 0, RANDOM = 1, SIMPLE = 2);

struct ItemBundleBase {
    std::int64_t itemBundleId = 0;
    // The bundle kind as the backend sends it (a tournament reward bundle
    // carries its safe size here).
    int type = 0;
    EItemBundleGenerationType generationType = EItemBundleGenerationType::NONE;
};
KILN_RECORD(ItemBundleBase, itemBundleId, type, generationType)

// SIMPLE: each item gives `amount`. RANDOM: each item is the range min..max,
// and `min` where one number is asked for. NONE: listed as random items,
// amount 0 when one is asked for.
struct ItemBundleAggregator : ItemBundleBase {
    std::vector<ItemAggregator> items;

    int GetAmount(EItemType itemType, int itemId) const;
    // Null for an empty bundle, or when no item has that type and id.
    const ItemAggregator* GetFirstItem() const;
    const ItemAggregator* GetFirstItem(EItemType itemType, int itemId) const;
    bool HasServerManagedItem() const;
    // Both outputs start empty; SIMPLE fills the simple list, any other
    // generation type the random one.
    void GetItems(std::optional<std::vector<ItemSimple>>& arrItemsSimple,
                  std::optional<std::vector<ItemRandom>>& arrItemsRandom) const;
};
KILN_RECORD_DERIVED(ItemBundleAggregator, ItemBundleBase, items)

}  // namespace nomzo
