#pragma once
// Buying offers. An offer exchanges one item bundle (the price) for another
// (what is received); the in-game configuration holds the refills and hat
// recharges that screens look up by EOfferIds, the store configuration what
// the store lists, mostly paid with a store product. An offer whose items the
// backend owns is bought on the backend; any other is settled here.
//
// The store, the backend's offer purchase and the impulse-buy popup sit in
// layers above; they install their entry points in Hooks(). A missing hook is
// a service that does not exist: what needs it is refused, never half done.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/progression/item_simple.h"
#include "game/progression/offer_records.h"
#include "kiln/services/expected.h"

namespace nomzo {

class OffersManager {
public:
    struct HooksData {
        // Buys an offer on the backend; the callback learns the outcome.
        std::function<void(int offerId, std::function<void(bool)> callback)> requestOffersBuy;
        // The store's price text of a product; nullopt when the store gives none.
        std::function<std::optional<std::string>(const std::string& productId)> storePrice;
        // The store's currency code.
        std::function<std::string()> storeCurrency;
        // Fills and opens the impulse-buy popup.
        std::function<void(const Offer& offer, EItemType eItemType, int nItemID,
                           const std::string& price)>
            showImpulseBuyPopup;
    };
    static HooksData& Hooks();

    static OffersManager& Instance();
    static void ResetForTests();

    // The configuration of that type from the economy record; null when none
    // was received.
    const OffersConfiguration* TryGetOffersConfiguration(EOffersConfigurationType t) const;
    // The first in-game offer that replaces `id`, else the offer `id`.
    const Offer* GetIngameOffer(EOfferIds id) const;
    const Offer* GetIngameOfferByOfferId(int id) const;

    // Buys an in-game offer; menuCallback (may be empty) learns the outcome.
    // An offer that cannot be bought whole (no offer, an unknown bundle, an
    // amount below zero) shows the unexpected-error popup and changes nothing.
    void TryExecuteBuyIngameOffer(const Offer* o, std::function<void(bool)> menuCallback);

    // Why an offer cannot be bought whole; success when it can.
    static kiln::Expected<void> CheckBuyable(const Offer& o);

    // The store product id text of a store offer priced with one; "" else.
    std::string GetStoreOfferIapProductId(const Offer& offer) const;
    // The cheapest store offer that covers a TOKEN shortfall and has a real
    // store price; null when none.
    const Offer* TryGetImpulseBuyOffer(EItemType eItemType, int nItemID, int nNeededValue) const;
    // False when the popup was opened, true when it was not.
    bool TryShowImpulseBuyPopup(EItemType eItemType, int nItemID, int nValueNeeded) const;
    // The shared popup with ERROR_UNEXPECTED and OK; without an action both
    // the button and dismissal close it.
    static void ShowUnexpectedErrorPopup(std::function<void()> actionButtonOk = {});
    // Offers without a received bundle first, then ascending by the amount
    // of the item received.
    static int CompareOfferByAmountReceived(const Offer* o1, const Offer* o2, EItemType eItemType,
                                            int nItemID);

    // The store price as a number; nullopt for a missing or unparsable text
    // or one not above zero, so that such an offer is never shown.
    static std::optional<double> ParsePrice(const std::optional<std::string>& text);
};

// An offer's shop icon by its resource id.
struct OfferResourceData {
    std::string name = "ERROR: REFRESH FOR UPDATE!";
    // Sprite name.
    std::string m_sShopIcon;
};
KILN_RECORD(OfferResourceData, name, m_sShopIcon)

struct OffersResourcesData {
    std::vector<OfferResourceData> m_arrOffersResourcesData;

    // Empty without an offer, or when no entry has an icon.
    std::string GetIconForOffer(const Offer* offer) const;
    // The entry's icon when set, else the first set icon, else "".
    std::string GetIcon(int iconId) const;
};
KILN_RECORD(OffersResourcesData, m_arrOffersResourcesData)

}  // namespace nomzo
