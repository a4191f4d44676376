/*
 * Checks the hat rules by setting a hat's level or fuel amount and reading back what the static
 * hat operations work out from them: level data, charges, effect values and texts. These tests
 * share a fixture that brings the progress record and the economy, and ZeusRechargeCosts adds the
 * recharge price that the charge counts divide by. The last test stands apart: it loads the
 * shipped JSON assets without the fixture, so it fails on a content mistake rather than on a
 * changed rule.
 */
#include "game/progression/hats_globals_data.h"

#include <gtest/gtest.h>

#include <set>

#include "game/core/data/editor_data.h"
#include "game/core/testing/shipped_content.h"
#include "game/core/texts/global_texts_manager.h"
#include "game/progression/chests.h"
#include "game/progression/economy_settings_data.h"
#include "game/progression/testing/rewards_test_fixture.h"
#include "kiln/services/random.h"

namespace nomzo {
namespace {

// Only the economy settings are overridden here. The other numbers the tests expect, such as the
// first fuel of 3 or the 25 pellets of the first zeus level, come with the base fixture, so
// changing its data changes these results.
class HatsTest : public testing::RewardsTest {
protected:
    std::string SettingsJson() const override {
        // Zeus burns 2 fuel per use.
        return R"({"m_arrEntityInventorySettings": [{"m_eType": 4, "m_nAmountPerUnit": 2}]})";
    }

    // The zeus recharge offer priced `price` zeus fuel.
    void ZeusRechargeCosts(int price) {
        // The offer holds no price of its own: it names bundle 41, and that bundle carries the
        // fuel as its one item. Both places must use the same bundle id.
        ItemBundleAggregator cost;
        cost.itemBundleId = 41;
        cost.generationType = EItemBundleGenerationType::SIMPLE;
        ItemAggregator fuel;
        fuel.type = EItemType::CURRENCY;
        // For an item of type CURRENCY the id is the currency's enum value. It has to be the zeus
        // fuel, because GetChargeInfo takes a price only when it is in the hat's own fuel.
        fuel.id = static_cast<int>(ECurrencyID::MAGIC_DUST_ZEUS);
        fuel.amount = price;
        cost.items = {fuel};
        const std::vector<ItemBundleAggregator> bundles{cost};
        Economy().AddOrRefreshItemBundles(&bundles);
        OffersConfiguration ingame;
        ingame.offerConfigType = EOffersConfigurationType::INGAME;
        Offer offer;
        // This must be the id the zeus hat names as its paid recharge offer; otherwise no price is
        // found and the charge counts stay at 0.
        offer.id = 400;
        offer.itemBundleIdPrice = 41;
        ingame.offers = {offer};
        const std::vector<OffersConfiguration> confs{ingame};
        Economy().AddOrRefreshOffersConfigurations(&confs);
    }
};

// The fuel is granted when the level goes from below 0 to 0 or more, so the amount reaches 3 on
// the first unlock and must still be 3 after the level change and the second unlock.
TEST_F(HatsTest, TheFirstUnlockGivesTheFirstFuelOnce) {
    EXPECT_FALSE(PlayerProgressManager::IsHatUnlocked(EHatType::HAT_ZEUS));
    PlayerProgressManager::UnlockHat(EHatType::HAT_ZEUS);
    EXPECT_TRUE(PlayerProgressManager::IsHatUnlocked(EHatType::HAT_ZEUS));
    EXPECT_EQ(Amount(ECurrencyID::MAGIC_DUST_ZEUS), 3);
    EXPECT_TRUE(PlayerProgressManager::IsSaveDue());

    PlayerProgressManager::SetHatLevelUnlocked(EHatType::HAT_ZEUS, 2);
    PlayerProgressManager::UnlockHat(EHatType::HAT_ZEUS);
    EXPECT_EQ(PlayerProgressManager::GetHatLevelUnlocked(EHatType::HAT_ZEUS, false), 2)
        << "unlocking an unlocked hat keeps its level";
    EXPECT_EQ(Amount(ECurrencyID::MAGIC_DUST_ZEUS), 3);

    // HAT_COUNT has no inventory entry, which gives -2 rather than the -1 of a locked hat. Both
    // are below 0, so both count as not unlocked.
    EXPECT_EQ(PlayerProgressManager::GetHatLevelUnlocked(EHatType::HAT_COUNT, false), -2);
    EXPECT_FALSE(PlayerProgressManager::IsHatUnlocked(EHatType::HAT_NONE));
    // The alien hat is still locked at -1, and the flag raises that to 0, which can be used as a
    // list index.
    EXPECT_EQ(PlayerProgressManager::GetHatLevelUnlocked(EHatType::HAT_ALIEN, true), 0);
}

TEST_F(HatsTest, LevelDataFollowsTheOwnedLevelWithinTheList) {
    struct Case {
        int level;
        int pellets;
    };
    // Locked reads the first entry, past the end the last.
    for (const Case c : {Case{-1, 25}, Case{1, 22}, Case{5, 18}}) {
        // Entry 1 is the zeus hat. Writing the field directly skips SetHatLevelUnlocked, so no
        // first fuel is granted along the way.
        Progress().m_arrHatsInventory[1].m_nHatLevelUnlocked = c.level;
        const HatBaseLevelData* level = HatsGlobalsData::GetHatBaseLevelData(EHatType::HAT_ZEUS);
        // An ASSERT, because the next line dereferences the pointer.
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->m_nNumberOfPelletsToEatToCharge, c.pellets) << c.level;
    }
    EXPECT_EQ(HatsGlobalsData::GetHatBaseLevelData(EHatType::HAT_NONE), nullptr);
}

TEST_F(HatsTest, EffectValuesNeedTheHatSelected) {
    // Zeus is not the selected hat here, so the checked read gives 0. Skipping the check reads the
    // level data itself: zeus is locked, so entry 0 answers with 2.5 seconds.
    EXPECT_EQ(HatsGlobalsData::GetStunEffectTime(false), 0.0f);
    EXPECT_EQ(HatsGlobalsData::GetStunEffectTime(true), 2.5f);
    EXPECT_EQ(HatsGlobalsData::GetMaxSpellsToStack(), 0);
    // The selector is a static shared by the whole process, so it is put back at the end;
    // otherwise later tests would see the magician selected. The checks in between are EXPECTs,
    // which do not leave the test early.
    const auto kept = HatsGlobalsData::s_selectedHat;
    HatsGlobalsData::s_selectedHat = [] { return EHatType::HAT_MAGICIAN; };
    EXPECT_EQ(HatsGlobalsData::GetMaxSpellsToStack(), 2);
    EXPECT_EQ(HatsGlobalsData::GetMineActiveTime(), 0.0f);
    HatsGlobalsData::s_selectedHat = kept;
}

// Charges divide the fuel by the recharge price, not by the 2 burnt per use: 7 fuel at price 3
// gives 2 charges with 1 left in the gauge. With 12 fuel the charges still count the full amount,
// 4, while the gauge is full at 3 of 3. With 9 nothing is left over, so the gauge is empty.
TEST_F(HatsTest, ChargesAndTheGaugeCountWholeUsesOfTheRechargePrice) {
    ZeusRechargeCosts(3);
    struct Case {
        int fuel;
        int charges;
        int fill;
    };
    // Cap 10; above the cap the gauge shows full.
    for (const Case c : {Case{7, 2, 1}, Case{12, 4, 3}, Case{0, 0, 0}, Case{9, 3, 0}}) {
        SCOPED_TRACE(c.fuel);
        SetAmount(ECurrencyID::MAGIC_DUST_ZEUS, c.fuel);
        EXPECT_EQ(HatsGlobalsData::GetNumberOfChargesToDisplay(EHatType::HAT_ZEUS), c.charges);
        // Starting at -1, a value no case expects, reveals an output that was never written.
        int fill = -1, fillMax = -1;
        HatsGlobalsData::GetHatIncompletChargeStatusToDisplay(EHatType::HAT_ZEUS, fill, fillMax);
        EXPECT_EQ(fill, c.fill);
        EXPECT_EQ(fillMax, 3);
    }
    // Without a recharge offer there is no price, so no charges are shown.
    EXPECT_EQ(HatsGlobalsData::GetNumberOfChargesToDisplay(EHatType::HAT_PIRATE), 0);
    int cap = -1, total = -1, price = -1;
    HatsGlobalsData::GetChargeInfo(EHatType::HAT_NONE, cap, total, price);
    EXPECT_EQ(cap, -1) << "nothing written without a definition";
}

// One zeus use costs 2. With 1 fuel the use is refused and the 1 stays; with 5 it succeeds and
// leaves 3. HAT_NONE has no fuel to burn, so it is refused too.
TEST_F(HatsTest, AUseBurnsItsFuelOnlyWhenThereIsEnough) {
    SetAmount(ECurrencyID::MAGIC_DUST_ZEUS, 1);
    EXPECT_FALSE(HatsGlobalsData::UseOneHatCharge(EHatType::HAT_ZEUS));
    EXPECT_EQ(Amount(ECurrencyID::MAGIC_DUST_ZEUS), 1);
    SetAmount(ECurrencyID::MAGIC_DUST_ZEUS, 5);
    EXPECT_TRUE(HatsGlobalsData::UseOneHatCharge(EHatType::HAT_ZEUS));
    EXPECT_EQ(Amount(ECurrencyID::MAGIC_DUST_ZEUS), 3);
    EXPECT_FALSE(HatsGlobalsData::UseOneHatCharge(EHatType::HAT_NONE));
}

TEST_F(HatsTest, TextsNameTheHatAndWriteItsEffectTime) {
    auto texts = std::make_shared<TextsData>();
    texts->HAT_ZEUS.m_sValue = "Zeus Hat";
    texts->LOCKED.m_sValue = "Locked";
    texts->HAT_ABILITY_DESC_ZEUS.m_sValue = "Stuns every ghost for $T$ seconds.";
    GlobalTextsManager::SetText(texts);
    EXPECT_EQ(HatsGlobalsData::GetHatName(EHatType::HAT_ZEUS), "Zeus Hat");
    EXPECT_EQ(HatsGlobalsData::GetHatName(EHatType::HAT_UNAVAILABLE), "Locked");
    // A value that is no real hat answers with the literal text HAT_NONE, not with an entry from
    // the texts.
    EXPECT_EQ(HatsGlobalsData::GetHatName(EHatType::HAT_COUNT), "HAT_NONE");
    EXPECT_EQ(HatsGlobalsData::GetHatAbilityDescription(EHatType::HAT_ZEUS),
              "Stuns every ghost for 2.5 seconds.");
    // Moving from locked (entry 0) to level 1 changes the time from 2.5 to 3 seconds. The whole
    // number is written without a decimal.
    Progress().m_arrHatsInventory[1].m_nHatLevelUnlocked = 1;
    EXPECT_EQ(HatsGlobalsData::GetHatAbilityDescription(EHatType::HAT_ZEUS),
              "Stuns every ghost for 3 seconds.");
    EXPECT_EQ(HatsGlobalsData::GetHatsType(ECurrencyID::MAGIC_DUST_ALIEN), EHatType::HAT_ALIEN);
    EXPECT_EQ(HatsGlobalsData::GetHatsType(ECurrencyID::TOKEN), EHatType::HAT_NONE);
}

TEST(ShippedRewardsData, FourHatsWithLevelsAndAFreeChestThatCanGiveSomething) {
    // Levels are read by field name: a key no level data has is a typo.
    std::vector<std::shared_ptr<EditorData>> assets;
    // The vector keeps the loaded assets alive until the test ends, since the pointers read from
    // them below are used long after the lambda has returned.
    const auto load = [&assets](const char* name) {
        auto asset = LoadEditorData(testing::kShippedContent / "data" / name);
        EXPECT_TRUE(asset) << asset.error().Describe();
        assets.push_back(asset ? *asset : nullptr);
        return assets.back().get();
    };
    // As<> reads strictly: a key that names no field fails (and logs).
    const HatsGlobalsData* read = load("HatsGlobalsData.json")->As<HatsGlobalsData>();
    ASSERT_NE(read, nullptr);
    const HatsGlobalsData& hats = *read;
    ASSERT_EQ(hats.m_arrHatDataList.size(), 4u);
    // The union of the fields of the base level data and the four hat kinds. A new level field has
    // to be added here before shipped content may use it.
    const std::set<std::string> known = {"m_nNumberOfPelletsToEatToCharge",
                                         "m_fParrotFreezeEffectTime",
                                         "m_fParrotActiveTime",
                                         "m_nScorePerGhostWithParrotEffect",
                                         "m_fStunEffectTime",
                                         "m_nScorePerGhostWithStunEffect",
                                         "m_nMaxSpellsToStack",
                                         "m_nSpeelMaxTilesDistanceToTarget",
                                         "m_nScorePerGhostKilledWithSpell",
                                         "m_fMagicianSpellSpeed",
                                         "m_fMineActiveTime",
                                         "m_nScorePerGhostKilledByMine"};
    // Sets drop duplicates, so with exactly four hats the comparisons below also prove that no two
    // share a kind or a fuel.
    std::set<int> kinds, fuels;
    for (const HatData& hat : hats.m_arrHatDataList) {
        kinds.insert(static_cast<int>(hat.m_eHatType));
        fuels.insert(static_cast<int>(hat.m_eCurrencyId));
        ASSERT_FALSE(hat.m_HatLevelDataList.empty());
        for (const auto& level : hat.m_HatLevelDataList) {
            for (const auto& [key, value] : level.items()) EXPECT_TRUE(known.count(key)) << key;
        }
    }
    EXPECT_EQ(kinds, (std::set<int>{1, 2, 3, 4}));
    EXPECT_EQ(fuels, (std::set<int>{3, 4, 5, 6}));

    const EconomySettingsData* readEconomy =
        load("EconomySettingsData.json")->As<EconomySettingsData>();
    ASSERT_NE(readEconomy, nullptr);
    const EconomySettingsData& economy = *readEconomy;
    ASSERT_TRUE(economy.m_pFreeChestSettings);
    EXPECT_GT(economy.m_pFreeChestSettings->m_fUnlockTimer, 0.0);
    kiln::Random random(1);
    bool gave = false;
    // A single draw may come out empty, so up to 20 are tried and one with content is enough. The
    // fixed seed is meant to make the draws repeatable.
    for (int i = 0; i < 20 && !gave; ++i) {
        gave = !SlotMachine::Extract(&economy.m_pFreeChestSettings->m_pSlotMachineSettings, false,
                                     random)
                    .empty();
    }
    EXPECT_TRUE(gave);
    EXPECT_FALSE(economy.m_arrIngameDropRewards.empty());
}

}  // namespace
}  // namespace nomzo
