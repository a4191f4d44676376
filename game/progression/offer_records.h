#pragma once
// Offers as the backend sends them and the economy save keeps them: one item
// bundle paid for another. The rules that buy them are in offers_manager.h.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/progression/item_simple.h"
#include "kiln/data/record.h"
#include "kiln/services/enum.h"

namespace nomzo {

struct ItemAggregator;
struct ItemBundleAggregator;

KILN_ENUM(EOffersConfigurationType, int, NONE = 0, INGAME = 1, STORE = 2);

// The in-game offers that screens look up by these ids.
KILN_ENUM(EOfferIds, int, NONE = 0, STAMINA_TOURNAMENT_REFILL_FREE = 1,
          STAMINA_TOURNAMENT_REFILL = 2, STAMINA_TOURNAMENT_REWARDED_AD = 3,
          QUARTERS_REFILL_FREE = 4, QUARTERS_REFILL = 5, QUARTERS_REWARDED_AD = 6,
          HAT_PIRATE_MAGIC_DUST_RECHARGE = 300, HAT_ZEUS_MAGIC_DUST_RECHARGE = 400,
          HAT_MAGICIAN_MAGIC_DUST_RECHARGE = 500, HAT_ALIEN_MAGIC_DUST_RECHARGE = 600,
          PLAY_USE_HAT_PIRATE = 700, PLAY_USE_HAT_ZEUS = 800, PLAY_USE_HAT_MAGICIAN = 900,
          PLAY_USE_HAT_ALIEN = 1000, HAT_PIRATE_MAGIC_DUST_RECHARGE_FREE = 1300,
          HAT_ZEUS_MAGIC_DUST_RECHARGE_FREE = 1400, HAT_MAGICIAN_MAGIC_DUST_RECHARGE_FREE = 1500,
          HAT_ALIEN_MAGIC_DUST_RECHARGE_FREE = 1600);

struct OfferResource {
    std::string asset;
    // Index of the shop icon.
    int id = 0;
};
KILN_RECORD(OfferResource, asset, id)

struct Offer {
    int id = 0;
    // 0, or the id of the offer this one replaces.
    int offerIdBase = 0;
    int itemBundleIdReceive = 0;
    int itemBundleIdPrice = 0;
    bool featured = false;
    bool bestValue = false;
    bool promoted = false;
    // False once a replacing offer has arrived.
    bool visible = true;
    OfferResource resource;

    // The two bundles, looked up in the economy's table at every access: a
    // later bundle merge replaces the table's objects, so a kept pointer
    // could outlive its bundle. Null while the bundle is unknown.
    const ItemBundleAggregator* ItemBundleReceive() const;
    const ItemBundleAggregator* ItemBundlePrice() const;
    // Null without the bundle.
    const std::vector<ItemAggregator>* GetReceiveItems() const;
    const std::vector<ItemAggregator>* GetPriceItems() const;
    const ItemAggregator* GetFirstReceiveItem() const;
    const ItemAggregator* GetFirstPriceItem() const;
    // The first simple item of a SIMPLE bundle, else the first random item;
    // both empty without a bundle or items.
    static void GetFirstItem(const ItemBundleAggregator* ib, std::optional<ItemSimple>& itemSimple,
                             std::optional<ItemRandom>& itemRandom);
    void GetFirstReceiveItem(std::optional<ItemSimple>& itemSimple,
                             std::optional<ItemRandom>& itemRandom) const;
    void GetFirstPriceItem(std::optional<ItemSimple>& itemSimple) const;

    // False when either bundle is unknown.
    bool HasServerManagedItems() const;
    // Both bundles are known: an offer with an unknown bundle can be neither
    // paid nor delivered, so it is never bought.
    bool AreBundlesKnown() const;
    bool CanSpendLocalPrices(bool showPopup) const;
    // Takes the local prices and gives the local received items.
    void ExecuteLocalBuy(bool bExecuteBuyEvenIfNotEnoughFounds) const;
};
KILN_RECORD(Offer, id, offerIdBase, itemBundleIdReceive, itemBundleIdPrice, featured, bestValue,
            promoted, visible, resource)

struct OffersConfiguration {
    int offerConfigId = 0;
    EOffersConfigurationType offerConfigType = EOffersConfigurationType::NONE;
    std::int64_t remainingTime = 0;
    std::vector<Offer> offers;
};
KILN_RECORD(OffersConfiguration, offerConfigId, offerConfigType, remainingTime, offers)

}  // namespace nomzo
