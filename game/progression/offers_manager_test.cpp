/*
 * Runs offers through the OffersManager singleton and checks what they do to the wallet, the error
 * popup and the error log. A test registers item bundles first, then an offers configuration whose
 * offers name those bundles by id, and sets the wallet before it buys. Purchases go through Buy,
 * which turns the manager's callback into a return value. Popup state and hooks are static and
 * shared, so the popup is cleared at set-up and again wherever one test buys several times and
 * looks at it.
 */
#include "game/progression/offers_manager.h"

#include <gtest/gtest.h>

#include "game/menus/menu_custom_popups_builder.h"
#include "game/progression/testing/rewards_test_fixture.h"
#include "kiln/services/log.h"

namespace nomzo {
namespace {

// The lower bound min is set to the same value as amount, so the item stands for one fixed
// quantity.
ItemAggregator Item(EItemType type, int id, int amount) {
    ItemAggregator item;
    item.type = type;
    item.id = id;
    item.amount = amount;
    item.min = amount;
    return item;
}

ItemAggregator Currency(ECurrencyID id, int amount) {
    return Item(EItemType::CURRENCY, static_cast<int>(id), amount);
}

// A price of 0 makes the offer free, and a base other than 0 names the offer whose place this one
// takes.
Offer MakeOffer(int id, int receive, int price, int base = 0) {
    Offer o;
    o.id = id;
    o.itemBundleIdReceive = receive;
    o.itemBundleIdPrice = price;
    o.offerIdBase = base;
    return o;
}

class OffersTest : public testing::RewardsTest {
protected:
    void SetUp() override {
        RewardsTest::SetUp();
        MenuCustomPopupsBuilder::ResetForTests();
    }

    // Bundles add up over several calls: a test registers the received and the price bundle one by
    // one and then uses both.
    void Bundle(std::int64_t id, std::vector<ItemAggregator> items) {
        ItemBundleAggregator b;
        b.itemBundleId = id;
        b.generationType = EItemBundleGenerationType::SIMPLE;
        b.items = std::move(items);
        const std::vector<ItemBundleAggregator> list{b};
        Economy().AddOrRefreshItemBundles(&list);
    }
    void Configure(EOffersConfigurationType type, std::vector<Offer> offers) {
        OffersConfiguration conf;
        conf.offerConfigType = type;
        conf.offers = std::move(offers);
        const std::vector<OffersConfiguration> list{conf};
        Economy().AddOrRefreshOffersConfigurations(&list);
    }
    // Buys and returns what the callback learnt (nullopt: not called).
    std::optional<bool> Buy(const Offer* o) {
        std::optional<bool> outcome;
        // The callback writes to a local by reference, so this only suits purchases that answer
        // before TryExecuteBuyIngameOffer returns.
        OffersManager::Instance().TryExecuteBuyIngameOffer(o, [&](bool ok) { outcome = ok; });
        return outcome;
    }
    static bool ErrorShown() {
        return MenuCustomPopupsBuilder::m_pErrorPopupProperties.has_value();
    }
};

TEST_F(OffersTest, AReplacingOfferTakesItsBasesPlace) {
    Configure(EOffersConfigurationType::INGAME, {MakeOffer(2, 1, 0), MakeOffer(40, 1, 0, 2)});
    OffersManager& offers = OffersManager::Instance();
    // Offer 40 names 2 as its base, so the lookup by EOfferIds gives 40, while the lookup by plain
    // offer id still finds 2 itself. An id with no configured offer gives null.
    EXPECT_EQ(offers.GetIngameOffer(EOfferIds::STAMINA_TOURNAMENT_REFILL)->id, 40);
    EXPECT_EQ(offers.GetIngameOfferByOfferId(2)->id, 2);
    EXPECT_EQ(offers.GetIngameOffer(EOfferIds::QUARTERS_REFILL), nullptr);
}

TEST_F(OffersTest, ALocalOfferPaysAndDelivers) {
    Bundle(10, {Currency(ECurrencyID::QUARTERS, -1)});
    Bundle(11, {Currency(ECurrencyID::TOKEN, 5)});
    Configure(EOffersConfigurationType::INGAME, {MakeOffer(5, 10, 11)});
    SetAmount(ECurrencyID::QUARTERS, 3);
    SetAmount(ECurrencyID::TOKEN, 8);
    // The price of 5 leaves 3 of the 8 TOKEN, and the received -1 lifts the quarters from 3 to 10.
    EXPECT_EQ(Buy(OffersManager::Instance().GetIngameOfferByOfferId(5)), true);
    EXPECT_EQ(Amount(ECurrencyID::TOKEN), 3);
    EXPECT_EQ(Amount(ECurrencyID::QUARTERS), 10) << "-1 fills the quarters up to their maximum";

    // Not enough TOKEN: refused, nothing moves.
    EXPECT_EQ(Buy(OffersManager::Instance().GetIngameOfferByOfferId(5)), false);
    EXPECT_EQ(Amount(ECurrencyID::TOKEN), 3);
    EXPECT_EQ(Amount(ECurrencyID::QUARTERS), 10);

    // The backend's answer takes what there is.
    OffersManager::Instance().GetIngameOfferByOfferId(5)->ExecuteLocalBuy(true);
    // The price is still 5 but only 3 TOKEN are left: this path takes those 3 and stops at zero,
    // where Buy refused.
    EXPECT_EQ(Amount(ECurrencyID::TOKEN), 0);
}

TEST_F(OffersTest, AnOfferThatCannotBeBoughtWholeIsRefusedWithTheErrorPopup) {
    Bundle(20, {Currency(ECurrencyID::QUARTERS, 4)});
    Bundle(21, {Currency(ECurrencyID::TOKEN, 2)});
    Bundle(22, {Currency(ECurrencyID::TOKEN, -50)});
    // Unlike the -1 that fills up the quarters in the test above, this negative amount has to be
    // refused when received.
    Bundle(23, {Currency(ECurrencyID::TOKEN, -3)});
    Bundle(24, {Item(EItemType::MAZE, 7, 1)});
    struct Case {
        const char* what;
        Offer offer;
    };
    // Bundles 98 and 99 are not registered. Each faulty side is paired with a valid one, so a case
    // fails for the reason it names.
    const Case cases[] = {
        {"no offer", {}},
        {"unknown received bundle", MakeOffer(1, 99, 21)},
        {"unknown price bundle", MakeOffer(2, 20, 98)},
        {"negative price", MakeOffer(3, 20, 22)},
        {"negative received amount", MakeOffer(4, 23, 21)},
        {"server offer without a backend", MakeOffer(5, 24, 21)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the popup of the previous case would satisfy the check of the next one.
        MenuCustomPopupsBuilder::ResetForTests();
        // With 10 TOKEN the price of 2 in bundle 21 is affordable, so a refusal does not come from
        // an empty wallet.
        SetAmount(ECurrencyID::TOKEN, 10);
        SetAmount(ECurrencyID::QUARTERS, 0);
        // A null offer is the one case that shows the popup without logging an error.
        const bool none = std::string(c.what) == "no offer";
        kiln::Log::Capture log(kiln::LogLevel::Error);
        EXPECT_EQ(Buy(none ? nullptr : &c.offer), false);
        EXPECT_TRUE(ErrorShown());
        EXPECT_EQ(log.Sink().Count(kiln::LogLevel::Error), none ? 0u : 1u) << "refusals are logged";
        EXPECT_EQ(Amount(ECurrencyID::TOKEN), 10);
        EXPECT_EQ(Amount(ECurrencyID::QUARTERS), 0);
    }
    // A free offer names no price bundle at all.
    MenuCustomPopupsBuilder::ResetForTests();
    const Offer free = MakeOffer(6, 20, 0);
    EXPECT_EQ(Buy(&free), true);
    EXPECT_EQ(Amount(ECurrencyID::QUARTERS), 4);
    EXPECT_FALSE(ErrorShown());
}

TEST_F(OffersTest, TheImpulseBuyTakesTheSmallestCoveringOfferWithARealPrice) {
    std::map<std::string, std::optional<std::string>> prices{
        {"tokens.20", "0.99"}, {"tokens.50", "1.99"}, {"tokens.100", "3.99"}};
    // The hook reads the map on each call, so changing an entry below takes effect without
    // configuring the store again.
    OffersManager::Hooks().storePrice = [&](const std::string& p) { return prices[p]; };
    OffersManager::Hooks().storeCurrency = [] { return std::string("EUR"); };
    std::string shown;
    OffersManager::Hooks().showImpulseBuyPopup = [&](const Offer& o, EItemType, int,
                                                     const std::string& price) {
        shown = std::to_string(o.id) + " " + price;
    };
    std::vector<IapProduct> products;
    std::vector<Offer> store;
    int bundle = 30;
    // The sizes are out of order on purpose of the check: the smallest covering offer must be
    // found by its amount, not by its position.
    for (int tokens : {100, 20, 50}) {
        Bundle(bundle, {Currency(ECurrencyID::TOKEN, tokens)});
        // The price is a store product whose id is the token count, which ties the offer to its
        // entry in products and so to its price text.
        Bundle(bundle + 1, {Item(EItemType::IAP_PRODUCT, tokens, 1)});
        products.push_back({tokens, "tokens." + std::to_string(tokens)});
        store.push_back(MakeOffer(tokens, bundle, bundle + 1));
        bundle += 2;
    }
    Economy().AddOrRefreshIapProducts(&products);
    Configure(EOffersConfigurationType::STORE, store);
    OffersManager& offers = OffersManager::Instance();

    // For 30 missing tokens the offer of 20 is too small, 50 and 100 both cover it, and 50 is the
    // smaller.
    EXPECT_EQ(offers.TryGetImpulseBuyOffer(EItemType::CURRENCY, 8, 30)->id, 50);
    EXPECT_EQ(offers.TryGetImpulseBuyOffer(EItemType::CURRENCY, 7, 30), nullptr) << "TOKEN only";
    // A text that is no number, a missing price and a price of zero each rule out the offer of 50,
    // so the choice moves up to 100.
    for (const std::optional<std::string>& bad :
         {std::optional<std::string>("abc"), std::optional<std::string>(),
          std::optional<std::string>("0")}) {
        prices["tokens.50"] = bad;
        EXPECT_EQ(offers.TryGetImpulseBuyOffer(EItemType::CURRENCY, 8, 30)->id, 100);
    }
    // The offer of 50 still has the price 0 from the loop, so with 100 unpriced only 20 is left,
    // which does not cover 30.
    prices["tokens.100"] = std::nullopt;
    EXPECT_EQ(offers.TryGetImpulseBuyOffer(EItemType::CURRENCY, 8, 30), nullptr);

    // A price the player cannot pay asks for the shortfall.
    prices["tokens.50"] = "1.99";
    Bundle(40, {Currency(ECurrencyID::QUARTERS, 1)});
    Bundle(41, {Currency(ECurrencyID::TOKEN, 50)});
    const Offer dear = MakeOffer(7, 40, 41);
    SetAmount(ECurrencyID::TOKEN, 20);
    // The price is 50 and the wallet holds 20, so the popup is asked for 30 and shows offer 50
    // with its currency and price.
    EXPECT_FALSE(dear.CanSpendLocalPrices(true));
    EXPECT_EQ(shown, "50 EUR 1.99");
}

}  // namespace
}  // namespace nomzo
