/*
 * Checks how a bundle's generation type picks the amount fields and the output list, and which
 * items count as the backend's. The first test works on plain records; the second needs the
 * progress fixture, because currency rules are read from a running economy.
 */
#include "game/progression/item_simple.h"

#include <gtest/gtest.h>

#include "game/progression/testing/progress_test_fixture.h"

namespace nomzo {
namespace {

ItemAggregator Aggregated(EItemType type, int id, int amount, int min, int max) {
    ItemAggregator a;
    a.type = type;
    a.id = id;
    a.amount = amount;
    a.min = min;
    a.max = max;
    return a;
}

ItemBundleAggregator Bundle(EItemBundleGenerationType generation,
                            std::vector<ItemAggregator> items) {
    ItemBundleAggregator b;
    b.itemBundleId = 42;
    b.generationType = generation;
    b.items = std::move(items);
    return b;
}

constexpr int kToken = static_cast<int>(ECurrencyID::TOKEN);

TEST(ItemBundleTest, TheGenerationTypeDecidesWhatAnAmountIs) {
    // Amount, min and max all differ, so each result tells which field it was read from: 3, 5 or
    // 9.
    const ItemAggregator token = Aggregated(EItemType::CURRENCY, kToken, 3, 5, 9);
    std::optional<std::vector<ItemSimple>> simple;
    std::optional<std::vector<ItemRandom>> random;

    const ItemBundleAggregator randomBundle = Bundle(EItemBundleGenerationType::RANDOM, {token});
    EXPECT_EQ(randomBundle.GetAmount(EItemType::CURRENCY, kToken), 5);
    randomBundle.GetItems(simple, random);
    EXPECT_FALSE(simple);
    ASSERT_TRUE(random);
    ASSERT_EQ(random->size(), 1u);
    EXPECT_EQ((*random)[0].min, 5);
    EXPECT_EQ((*random)[0].max, 9);

    // The same currency appears twice: the single amount is the first entry's 3, while the list
    // keeps both entries.
    const ItemBundleAggregator simpleBundle =
        Bundle(EItemBundleGenerationType::SIMPLE,
               {token, Aggregated(EItemType::CURRENCY, kToken, 7, 0, 0)});
    EXPECT_EQ(simpleBundle.GetAmount(EItemType::CURRENCY, kToken), 3);
    // The outputs of the previous call are passed in again, so this also checks that the random
    // list left there is cleared.
    simpleBundle.GetItems(simple, random);
    EXPECT_FALSE(random);
    ASSERT_TRUE(simple);
    ASSERT_EQ(simple->size(), 2u);
    EXPECT_EQ((*simple)[1].amount, 7);

    // NONE answers 0 for a single amount, yet its item is still listed, among the random ones.
    const ItemBundleAggregator noneBundle = Bundle(EItemBundleGenerationType::NONE, {token});
    EXPECT_EQ(noneBundle.GetAmount(EItemType::CURRENCY, kToken), 0);
    noneBundle.GetItems(simple, random);
    EXPECT_FALSE(simple);
    ASSERT_TRUE(random);
    EXPECT_EQ(random->size(), 1u);

    // The id matches but the type does not, so nothing is found and the amount is 0.
    EXPECT_EQ(randomBundle.GetAmount(EItemType::MAZE, kToken), 0);
    EXPECT_EQ(Bundle(EItemBundleGenerationType::SIMPLE, {}).GetFirstItem(), nullptr);
    EXPECT_EQ(simpleBundle.GetFirstItem(EItemType::MAZE, 1), nullptr);
}

class ServerManagedItemTest : public testing_support::ProgressTest {};

TEST_F(ServerManagedItemTest, MazesProductsAndBackendCurrenciesAreTheServers) {
    CurrencySettings token = Rules(ECurrencyID::TOKEN, 100);
    token.serverManagement = true;
    // Both currencies have rules and only the token's carry the server flag, so the later checks
    // show that the flag decides, not the mere presence of rules.
    local_.currencies = {token, Rules(ECurrencyID::QUARTERS, 5)};
    // The extra parentheses keep the comma inside the braces from splitting the macro's argument.
    EXPECT_FALSE((Item{EItemType::CURRENCY, kToken}.IsServerManaged()));  // no economy yet
    EconomyManager* economy = StartEconomy();
    EXPECT_TRUE((Item{EItemType::MAZE, 3}.IsServerManaged()));
    EXPECT_TRUE((Item{EItemType::IAP_PRODUCT, 3}.IsServerManaged()));
    EXPECT_TRUE((Item{EItemType::CURRENCY, kToken}.IsServerManaged()));
    EXPECT_FALSE(
        (Item{EItemType::CURRENCY, static_cast<int>(ECurrencyID::QUARTERS)}.IsServerManaged()));
    EXPECT_FALSE((Item{EItemType::INGAME_ITEM, 1}.IsServerManaged()));

    const std::vector<ItemBundleAggregator> bundles{
        Bundle(EItemBundleGenerationType::SIMPLE, {Aggregated(EItemType::MAZE, 9, 1, 0, 0)})};
    // The bundles reach the economy before the bundle manager is created, and the manager must
    // still find them.
    economy->AddOrRefreshItemBundles(&bundles);
    auto* manager = kiln::GameObject::Create("bundles")->AddComponent<ItemBundleManager>();
    ASSERT_EQ(ItemBundleManager::Instance(), manager);
    ASSERT_NE(manager->TryGetItemBundle(42), nullptr);
    EXPECT_TRUE(manager->TryGetItemBundle(42)->HasServerManagedItem());
    EXPECT_EQ(manager->TryGetItemBundle(43), nullptr);
    EXPECT_EQ(manager->GetAmount(42, EItemType::MAZE, 9), 1);
    // An unknown bundle id gives an amount of 0, like an item that is not in the bundle.
    EXPECT_EQ(manager->GetAmount(43, EItemType::MAZE, 9), 0);
}

}  // namespace
}  // namespace nomzo
