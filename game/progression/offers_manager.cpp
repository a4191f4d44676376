/*
 * Settles offers: it looks up an offer's price and received bundles by id, decides whether the
 * exchange can be made whole, and then either moves local currency or hands the purchase to the
 * backend hook. Offers and bundles are read from the economy's tables at the time of use, and
 * hooks installed by higher layers supply store prices, backend buying and the impulse popup. A
 * purchase runs CheckBuyable, then CanSpendLocalPrices, then ExecuteLocalBuy or the hook, and that
 * order keeps a refused offer from changing a balance. The rest picks a store offer for a token
 * shortage and finds shop icons.
 */
#include "game/progression/offers_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "game/menus/menu_custom_popups_builder.h"
#include "game/menus/menu_manager.h"
#include "game/progression/economy_manager.h"
#include "game/progression/player_progress_manager.h"
#include "kiln/services/log.h"

namespace nomzo {

namespace {

// Null both when the bundle manager does not exist and when the id is not in its table, so callers
// need a single null check for either case.
const ItemBundleAggregator* Bundle(int id) {
    const ItemBundleManager* bundles = ItemBundleManager::Instance();
    return bundles ? bundles->TryGetItemBundle(static_cast<std::int64_t>(id)) : nullptr;
}

// The currencies for which a received amount of -1 means fill up to the limit. CheckBuyable and
// ExecuteLocalBuy both ask here, so a currency added to the list is accepted by the check and
// filled by the purchase together.
bool IsFillUpCurrency(int id) {
    return id == static_cast<int>(ECurrencyID::STAMINA_SAGA) ||
           id == static_cast<int>(ECurrencyID::STAMINA_TOURNAMENT) ||
           id == static_cast<int>(ECurrencyID::QUARTERS);
}

// A local currency item of a bundle: what this side pays or grants.
bool IsLocalCurrency(const ItemAggregator& item) {
    return item.type == EItemType::CURRENCY && !item.IsServerManaged();
}

std::string OfferWhere(const Offer& o) {
    return "offer " + std::to_string(o.id);
}

}  // namespace

// --- Offer ------------------------------------------------------------------------

const ItemBundleAggregator* Offer::ItemBundleReceive() const {
    return Bundle(itemBundleIdReceive);
}

const ItemBundleAggregator* Offer::ItemBundlePrice() const {
    return Bundle(itemBundleIdPrice);
}

const std::vector<ItemAggregator>* Offer::GetReceiveItems() const {
    const ItemBundleAggregator* b = ItemBundleReceive();
    // The address lies inside the bundle object, so the list must not be kept longer than the
    // bundle itself.
    return b ? &b->items : nullptr;
}

const std::vector<ItemAggregator>* Offer::GetPriceItems() const {
    const ItemBundleAggregator* b = ItemBundlePrice();
    return b ? &b->items : nullptr;
}

const ItemAggregator* Offer::GetFirstReceiveItem() const {
    const ItemBundleAggregator* b = ItemBundleReceive();
    return b ? b->GetFirstItem() : nullptr;
}

const ItemAggregator* Offer::GetFirstPriceItem() const {
    const ItemBundleAggregator* b = ItemBundlePrice();
    return b ? b->GetFirstItem() : nullptr;
}

void Offer::GetFirstItem(const ItemBundleAggregator* ib, std::optional<ItemSimple>& itemSimple,
                         std::optional<ItemRandom>& itemRandom) {
    // Cleared before the early return, so values left over from an earlier call cannot pass for
    // this bundle's item.
    itemSimple.reset();
    itemRandom.reset();
    if (ib == nullptr) return;
    std::optional<std::vector<ItemSimple>> simple;
    std::optional<std::vector<ItemRandom>> random;
    ib->GetItems(simple, random);
    // The simple list wins if both have entries, so at most one of the two outputs is set.
    if (simple && !simple->empty()) {
        itemSimple = simple->front();
    } else if (random && !random->empty()) {
        itemRandom = random->front();
    }
}

void Offer::GetFirstReceiveItem(std::optional<ItemSimple>& itemSimple,
                                std::optional<ItemRandom>& itemRandom) const {
    GetFirstItem(ItemBundleReceive(), itemSimple, itemRandom);
}

void Offer::GetFirstPriceItem(std::optional<ItemSimple>& itemSimple) const {
    // A random first item ends up here and is dropped, so a price that starts with one leaves
    // itemSimple empty.
    std::optional<ItemRandom> unused;
    GetFirstItem(ItemBundlePrice(), itemSimple, unused);
}

bool Offer::HasServerManagedItems() const {
    const ItemBundleAggregator* receive = ItemBundleReceive();
    const ItemBundleAggregator* price = ItemBundlePrice();
    if (receive == nullptr || price == nullptr) return false;
    return receive->HasServerManagedItem() || price->HasServerManagedItem();
}

bool Offer::AreBundlesKnown() const {
    // Price bundle 0 is a free offer; any other id must be one we hold.
    return ItemBundleReceive() != nullptr &&
           (itemBundleIdPrice == 0 || ItemBundlePrice() != nullptr);
}

bool Offer::CanSpendLocalPrices(bool showPopup) const {
    const std::vector<ItemAggregator>* prices = GetPriceItems();
    // No price list means nothing to pay. This answer does not tell a free offer from one with an
    // unknown price bundle; CheckBuyable makes that distinction before a purchase gets here.
    if (prices == nullptr) return true;
    for (const ItemAggregator& item : *prices) {
        if (item.IsServerManaged()) continue;
        // Local prices can be paid in currency alone, so another local item type refuses the
        // offer, and does so without the popup.
        if (item.type != EItemType::CURRENCY) return false;
        const auto currency = static_cast<ECurrencyID>(item.id);
        // Owning exactly the price is enough: with 10 owned, a price of 10 passes and 11 fails.
        // The popup is given the full price of 11, not the missing 1.
        if (PlayerProgressManager::GetCurrencyInventoryAmount(currency) < item.amount) {
            if (showPopup) {
                if (EconomyManager* economy = EconomyManager::Instance()) {
                    economy->ShowNotEnoughFundsPopup(item.type, item.id, item.amount);
                }
            }
            return false;
        }
    }
    return true;
}

// Prices are taken first, then the received items are granted, and the second loop does not depend
// on what the first one took. With the flag false, an unaffordable price is skipped while the
// grant still happens, so callers must have a true result from CanSpendLocalPrices first.
void Offer::ExecuteLocalBuy(bool bExecuteBuyEvenIfNotEnoughFounds) const {
    if (const std::vector<ItemAggregator>* prices = GetPriceItems()) {
        for (const ItemAggregator& item : *prices) {
            if (!IsLocalCurrency(item)) continue;
            if (item.amount < 0) {
                // Paying a negative price would be a grant.
                kiln::Log::Error("{}: price {} of currency {} is below zero; not taken",
                                 OfferWhere(*this), item.amount, item.id);
                continue;
            }
            const auto currency = static_cast<ECurrencyID>(item.id);
            const int owned = PlayerProgressManager::GetCurrencyInventoryAmount(currency);
            // The price is taken whole when it is covered. Otherwise the flag decides: with 3
            // owned and a price of 10, true takes the 3 and leaves zero, false takes nothing.
            // Taking no more than is owned keeps the balance from going below zero.
            if (owned >= item.amount) {
                PlayerProgressManager::AddAmountPlayerCurrency(currency, -item.amount, false);
            } else if (bExecuteBuyEvenIfNotEnoughFounds && owned > 0) {
                PlayerProgressManager::AddAmountPlayerCurrency(currency, -owned, false);
            }
        }
    }
    if (const std::vector<ItemAggregator>* received = GetReceiveItems()) {
        for (const ItemAggregator& item : *received) {
            if (!IsLocalCurrency(item)) continue;
            const auto currency = static_cast<ECurrencyID>(item.id);
            // Must be tested before the general below-zero branch, which would otherwise reject
            // the -1 that marks a fill-up.
            if (item.amount == -1 && IsFillUpCurrency(item.id)) {
                EconomyManager* economy = EconomyManager::Instance();
                const CurrencySettings* rules =
                    economy ? economy->TryGetCurrencySettings(currency) : nullptr;
                // With a limit of 5 and 3 owned, 2 are added; with 7 owned the result is -2 and
                // nothing happens. Without settings the limit counts as 0, so the fill-up adds
                // nothing.
                const int missing = (rules ? rules->maxLimit : 0) -
                                    PlayerProgressManager::GetCurrencyInventoryAmount(currency);
                // Already at or above the top: a fill-up must not take any away.
                if (missing > 0)
                    PlayerProgressManager::AddAmountPlayerCurrency(currency, missing, false);
            } else if (item.amount < 0) {
                kiln::Log::Error("{}: received {} of currency {} is below zero; not applied",
                                 OfferWhere(*this), item.amount, item.id);
            } else if (item.amount > 0) {
                PlayerProgressManager::AddAmountPlayerCurrency(currency, item.amount, false);
            }
        }
    }
}

// --- OffersManager ------------------------------------------------------------------

OffersManager::HooksData& OffersManager::Hooks() {
    // Built on first use, so a layer can install its hooks before the manager itself exists.
    static HooksData hooks;
    return hooks;
}

namespace {
std::unique_ptr<OffersManager>& Slot() {
    static std::unique_ptr<OffersManager> instance;
    return instance;
}
}  // namespace

OffersManager& OffersManager::Instance() {
    // Creating the manager also connects the economy to it, so the economy cannot reach the
    // impulse buy until something has called Instance once.
    if (!Slot()) {
        Slot() = std::make_unique<OffersManager>();
        // The economy's not-enough-funds reaction asks the impulse buy.
        EconomyManager::s_tryShowImpulseBuyPopup = [](EItemType type, int id, int needed) {
            // The result is inverted: TryShowImpulseBuyPopup returns false when it opened the
            // popup, while this callback returns true in that case.
            return !OffersManager::Instance().TryShowImpulseBuyPopup(type, id, needed);
        };
    }
    return *Slot();
}

void OffersManager::ResetForTests() {
    Slot().reset();
    Hooks() = HooksData{};
    // The callback calls Instance, so leaving it installed would let the economy recreate the
    // manager after the reset.
    EconomyManager::s_tryShowImpulseBuyPopup = nullptr;
}

const OffersConfiguration* OffersManager::TryGetOffersConfiguration(
    EOffersConfigurationType t) const {
    EconomyManager* economy = EconomyManager::Instance();
    const RMSEconomyData* data = economy ? economy->Data() : nullptr;
    if (data == nullptr) return nullptr;
    const auto it = data->offersConfigurationsTable_.find(t);
    return it == data->offersConfigurationsTable_.end() ? nullptr : &it->second;
}

// A replacement wins wherever it stands in the list. If offer 2 and an offer 50 with offerIdBase 2
// are both present, asking for 2 returns offer 50. The result points into the economy's record and
// must not outlive it.
const Offer* OffersManager::GetIngameOffer(EOfferIds id) const {
    const OffersConfiguration* conf = TryGetOffersConfiguration(EOffersConfigurationType::INGAME);
    if (conf == nullptr) return nullptr;
    const int wanted = static_cast<int>(id);
    for (const Offer& o : conf->offers) {
        if (o.offerIdBase == wanted) return &o;
    }
    return GetIngameOfferByOfferId(wanted);
}

const Offer* OffersManager::GetIngameOfferByOfferId(int id) const {
    const OffersConfiguration* conf = TryGetOffersConfiguration(EOffersConfigurationType::INGAME);
    if (conf == nullptr) return nullptr;
    for (const Offer& o : conf->offers) {
        if (o.id == id) return &o;
    }
    return nullptr;
}

kiln::Expected<void> OffersManager::CheckBuyable(const Offer& o) {
    if (o.ItemBundleReceive() == nullptr) {
        return kiln::Unexpected{
            OfferWhere(o),
            "received bundle " + std::to_string(o.itemBundleIdReceive) + " is unknown"};
    }
    // Price bundle 0 marks a free offer and passes without a lookup.
    if (o.itemBundleIdPrice != 0 && o.ItemBundlePrice() == nullptr) {
        return kiln::Unexpected{
            OfferWhere(o), "price bundle " + std::to_string(o.itemBundleIdPrice) + " is unknown"};
    }
    for (const auto* list : {o.GetPriceItems(), o.GetReceiveItems()}) {
        if (list == nullptr) continue;
        for (const ItemAggregator& item : *list) {
            // The -1 exception holds for the received list alone. Receiving -1 of a fill-up
            // currency passes; receiving -2 of it, or -1 of another currency, is refused, and so
            // is a price of -1.
            const bool fillUp = list == o.GetReceiveItems() && item.type == EItemType::CURRENCY &&
                                item.amount == -1 && IsFillUpCurrency(item.id);
            if (item.amount < 0 && !fillUp) {
                return kiln::Unexpected{OfferWhere(o), "amount " + std::to_string(item.amount) +
                                                           " of item " + std::to_string(item.id) +
                                                           " is below zero"};
            }
        }
    }
    return {};
}

void OffersManager::TryExecuteBuyIngameOffer(const Offer* o,
                                             std::function<void(bool)> menuCallback) {
    // Holds menuCallback by reference, so it must not be used once the callback has been moved
    // into the backend request below.
    auto done = [&menuCallback](bool ok) {
        if (menuCallback) menuCallback(ok);
    };
    if (o == nullptr) {
        ShowUnexpectedErrorPopup();
        done(false);
        return;
    }
    if (auto buyable = CheckBuyable(*o); !buyable) {
        // Half an offer would pay without delivery or deliver without pay.
        kiln::Log::Error("{}", buyable.error().Describe());
        ShowUnexpectedErrorPopup();
        done(false);
        return;
    }
    const bool server = o->HasServerManagedItems();
    // Runs for backend offers too, so a local price that cannot be covered stops the request
    // before it is sent. The popup for missing funds comes from this call, which is why the
    // refusal below shows none.
    const bool payable = o->CanSpendLocalPrices(true);
    if (!payable) {
        done(false);
        return;
    }
    if (server) {
        if (!Hooks().requestOffersBuy) {
            kiln::Log::Error("{}: bought on the backend, which this build cannot reach",
                             OfferWhere(*o));
            ShowUnexpectedErrorPopup();
            done(false);
            return;
        }
        const int offerId = o->id;
        // The callback moves into the request because the answer may come after this function has
        // returned. The outcome is reported by the backend's answer alone, and no local balance is
        // changed on this path.
        Hooks().requestOffersBuy(offerId, [callback = std::move(menuCallback)](bool ok) {
            if (callback) callback(ok);
        });
        return;
    }
    o->ExecuteLocalBuy(false);
    done(true);
}

std::string OffersManager::GetStoreOfferIapProductId(const Offer& offer) const {
    std::optional<ItemSimple> price;
    offer.GetFirstPriceItem(price);
    if (!price || price->type != EItemType::IAP_PRODUCT) return "";
    EconomyManager* economy = EconomyManager::Instance();
    return economy ? economy->GetIapProductStoreId(price->id) : "";
}

std::optional<double> OffersManager::ParsePrice(const std::optional<std::string>& text) {
    if (!text || text->empty()) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(text->c_str(), &end);
    // The whole text must be a number: "4.99" gives 4.99, while "4.99 EUR" stops at the space and
    // is refused. The finite check is needed because strtod also accepts "inf" and "nan".
    if (end == text->c_str() || *end != '\0' || !std::isfinite(value) || value <= 0.0) {
        return std::nullopt;
    }
    return value;
}

int OffersManager::CompareOfferByAmountReceived(const Offer* o1, const Offer* o2,
                                                EItemType eItemType, int nItemID) {
    const ItemBundleAggregator* b1 = o1 ? o1->ItemBundleReceive() : nullptr;
    const ItemBundleAggregator* b2 = o2 ? o2->ItemBundleReceive() : nullptr;
    // Gives 1 when just the first bundle is known, -1 when just the second is, and 0 when neither
    // is, which sorts offers without a bundle to the front.
    if (b1 == nullptr || b2 == nullptr) return (b1 != nullptr) - (b2 != nullptr);
    const int a1 = b1->GetAmount(eItemType, nItemID);
    const int a2 = b2->GetAmount(eItemType, nItemID);
    // Comparing instead of subtracting cannot overflow: amounts 100 and 500 give 0 - 1 = -1.
    return (a1 > a2) - (a1 < a2);
}

const Offer* OffersManager::TryGetImpulseBuyOffer(EItemType eItemType, int nItemID,
                                                  int nNeededValue) const {
    if (eItemType != EItemType::CURRENCY || nItemID != static_cast<int>(ECurrencyID::TOKEN)) {
        return nullptr;
    }
    const OffersConfiguration* store = TryGetOffersConfiguration(EOffersConfigurationType::STORE);
    if (store == nullptr) return nullptr;
    std::vector<const Offer*> offers;
    for (const Offer& o : store->offers) {
        if (o.visible) offers.push_back(&o);
    }
    // Stable, so offers of the same amount keep their list order.
    std::stable_sort(offers.begin(), offers.end(), [&](const Offer* a, const Offer* b) {
        return CompareOfferByAmountReceived(a, b, eItemType, nItemID) < 0;
    });
    // Ascending order makes the first match the smallest sufficient amount; prices are not
    // compared. For 120 needed and offers of 500, 100 and 200, the 100 is skipped and the 200 is
    // returned, or the 500 if the store has no usable price for the 200.
    for (const Offer* o : offers) {
        const ItemBundleAggregator* receive = o->ItemBundleReceive();
        if (receive == nullptr || receive->GetAmount(eItemType, nItemID) < nNeededValue) continue;
        const std::string product = GetStoreOfferIapProductId(*o);
        if (product.empty() || !Hooks().storePrice) continue;
        if (ParsePrice(Hooks().storePrice(product))) return o;
    }
    return nullptr;
}

bool OffersManager::TryShowImpulseBuyPopup(EItemType eItemType, int nItemID,
                                           int nValueNeeded) const {
    const Offer* offer = TryGetImpulseBuyOffer(eItemType, nItemID, nValueNeeded);
    if (offer == nullptr || !Hooks().showImpulseBuyPopup) return true;
    const std::string product = GetStoreOfferIapProductId(*offer);
    if (product.empty()) return true;
    // The storePrice hook needs no check here, because TryGetImpulseBuyOffer returns an offer only
    // after calling it. The price is asked for again, so it is parsed and tested again as well.
    const std::optional<double> price = ParsePrice(Hooks().storePrice(product));
    if (!price) return true;
    const std::string currency = Hooks().storeCurrency ? Hooks().storeCurrency() : "USD";
    char number[32];
    // %g drops trailing zeros, so 4.99 in USD is shown as "USD 4.99" and 5.0 as "USD 5".
    std::snprintf(number, sizeof number, "%g", *price);
    Hooks().showImpulseBuyPopup(*offer, eItemType, nItemID, currency + " " + number);
    return false;
}

void OffersManager::ShowUnexpectedErrorPopup(std::function<void()> actionButtonOk) {
    MenuCustomPopupsBuilder::ShowUnexpectedErrorPopup("", std::move(actionButtonOk));
}

// --- OffersResourcesData ----------------------------------------------------------------

std::string OffersResourcesData::GetIconForOffer(const Offer* offer) const {
    return offer ? GetIcon(offer->resource.id) : "";
}

std::string OffersResourcesData::GetIcon(int iconId) const {
    // The range is tested before the cast and the access, so a negative or too large id from an
    // offer goes to the fallback.
    if (iconId >= 0 && iconId < static_cast<int>(m_arrOffersResourcesData.size()) &&
        !m_arrOffersResourcesData[static_cast<std::size_t>(iconId)].m_sShopIcon.empty()) {
        return m_arrOffersResourcesData[static_cast<std::size_t>(iconId)].m_sShopIcon;
    }
    // With icons "", "a" and "b", id 2 gives "b", while id 0, whose icon is empty, and id 7, which
    // is out of range, both give "a".
    for (const OfferResourceData& entry : m_arrOffersResourcesData) {
        if (!entry.m_sShopIcon.empty()) return entry.m_sShopIcon;
    }
    return "";
}

}  // namespace nomzo
