// The shipped economy data: every currency has its rules, paid starts work
// offline, and every rule reads as its record.
#include <gtest/gtest.h>

#include "game/core/data/editor_data.h"
#include "game/core/testing/shipped_content.h"
#include "game/core/texts/texts_data.h"
#include "game/progression/economy_manager.h"
#include "game/progression/player_progress_manager.h"
#include "game/progression/player_settings_data.h"
#include "kiln/render/sprite.h"
#include "kiln/services/files.h"

namespace nomzo {
namespace {

// Finds a data asset by name and returns its record, or null when there is no such asset. Both
// tests create their ShippedContentProviders before calling it and assert the result before
// reading through it.
template <typename T>
const T* Shipped(const char* name) {
    auto asset = kiln::AssetDatabase::Main().Find<EditorData>(name);
    return asset ? asset->As<T>() : nullptr;
}

TEST(EconomyContentTest, EveryCurrencyHasLocalRulesAndThePaidStartsRegenerate) {
    testing::ShippedContentProviders content;
    const ItemSettingsListData* items = Shipped<ItemSettingsListData>("ItemSettingsListData");
    ASSERT_NE(items, nullptr);
    // Runs over the enum rather than the shipped list, so a currency added to ECurrencyID without
    // shipped rules fails here.
    for (int i = 1; i < static_cast<int>(ECurrencyID::COUNT); ++i) {
        const auto id = static_cast<ECurrencyID>(i);
        SCOPED_TRACE(kiln::EnumName(id));
        const CurrencySettings* rules = items->GetCurrencySettings(id);
        ASSERT_NE(rules, nullptr);
        EXPECT_EQ(rules->type, EItemType::CURRENCY);
        EXPECT_GT(rules->maxLimit, 0);
        // Offers that contain a server-managed currency are bought on the server, so the shipped
        // rules must leave every amount to the device for offline play.
        EXPECT_FALSE(rules->serverManagement);
        EXPECT_TRUE(rules->RefusalReason().empty());
        const bool paysStarts = id == ECurrencyID::STAMINA_SAGA ||
                                id == ECurrencyID::STAMINA_TOURNAMENT ||
                                id == ECurrencyID::QUARTERS;
        // The comparison works both ways: the three currencies that pay starts must have a
        // positive interval and a positive amount, and the others must not have both. An interval
        // of 300 with an amount of 0 counts as no regeneration.
        EXPECT_EQ(rules->autogenerateInterval > 0 && rules->autogenerateAmount > 0, paysStarts);
    }
    // Every sprite an item names is drawn.
    std::vector<const ItemSettings*> named;
    // Both lists are gathered as pointers to the common base, so one loop checks the sprites of
    // currencies and in-round items alike.
    for (const CurrencySettings& c : items->currencies) named.push_back(&c);
    for (const IngameItemSettings& i : items->ingameItems) named.push_back(&i);
    for (const ItemSettings* item : named) {
        for (const std::string& sprite : {item->spriteAssocMenu, item->spriteAssocIngameReward}) {
            if (sprite.empty()) continue;
            EXPECT_NE(kiln::AssetDatabase::Main().Find<kiln::Sprite>(sprite), nullptr) << sprite;
        }
    }
    EXPECT_FALSE(items->GetCurrencySettings(ECurrencyID::TOKEN)->spriteAssocMenu.empty());
    // These are granted at their initialValue, so 0 would grant nothing, and a value above the
    // maximum would start past the cap.
    for (const ECurrencyID fuel :
         {ECurrencyID::MAGIC_DUST_PIRATE, ECurrencyID::MAGIC_DUST_ZEUS,
          ECurrencyID::MAGIC_DUST_MAGICIAN, ECurrencyID::MAGIC_DUST_ALIEN}) {
        const CurrencySettings* rules = items->GetCurrencySettings(fuel);
        EXPECT_GT(rules->initialValue, 0);
        EXPECT_LE(rules->initialValue, rules->maxLimit);
    }

    const auto* settings = Shipped<PlayerSettingsData>("PlayerSettingsData");
    ASSERT_NE(settings, nullptr);
    // The count is exact; adding or removing a shipped entry means changing it here too.
    EXPECT_EQ(settings->m_arrEntityInventorySettings.size(), 10u);
    const auto* wallet = Shipped<PlayerInitialWalletData>("PlayerInitialWalletData");
    ASSERT_NE(wallet, nullptr);
    const auto* economy = Shipped<EconomySettingsData>("EconomySettingsData");
    ASSERT_NE(economy, nullptr);
    for (const EconomyEntity& rule : economy->m_arrEconomyEntity) {
        EXPECT_GT(rule.m_nReceivedItemAmount, 0);
        EXPECT_GT(rule.m_nCostItemAmount, 0);
        // A cost in a currency without shipped rules would have no local maximum or regeneration
        // to follow.
        EXPECT_NE(items->GetCurrencySettings(rule.m_eCostItemType), nullptr);
    }
}

TEST(EconomyContentTest, TheCurrencyNamesAreWritten) {
    testing::ShippedContentProviders content;
    const ItemSettingsListData* items = Shipped<ItemSettingsListData>("ItemSettingsListData");
    ASSERT_NE(items, nullptr);
    auto loaded = TextsData::Load(testing::kShippedContent / "texts" / "TextsData_EN.json");
    ASSERT_TRUE(loaded) << loaded.error().Describe();
    const auto& texts = *loaded;
    for (const CurrencySettings& c : items->currencies) {
        // A label is optional, but one that is named must have a real English text.
        if (c.txtLabelName.empty()) continue;
        SCOPED_TRACE(c.txtLabelName);
        const std::string& name = texts->GetString(c.txtLabelName);
        EXPECT_FALSE(name.empty());
        // A placeholder is not empty, so it needs a check of its own.
        EXPECT_NE(name, "TO DO");
    }
}

}  // namespace
}  // namespace nomzo
