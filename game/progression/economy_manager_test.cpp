/*
 * These tests hand the manager lists as the backend would send them and check three places: the
 * tables in memory, the pending-save flag and the economy file read back from disk. Each test
 * fills the fixture's local settings first where it needs them, because StartEconomy seeds the
 * record from them. Frame() is what lets a requested save happen, so assertions before and after
 * it see different files. Hooks and ports are replaced with lambdas that write into locals of the
 * test.
 */
#include "game/progression/economy_manager.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/online/account/online_mandatory.h"
#include "game/progression/list_caps.h"
#include "game/progression/testing/progress_test_fixture.h"

namespace nomzo {
namespace {

class EconomyManagerTest : public testing_support::ProgressTest {
protected:
    // Loads through a separate RMSEconomy, so the result shows what was written and not what the
    // running manager holds. A load that leaves no record gives an empty one, and size checks then
    // read 0.
    static RMSEconomyData OnDisk() {
        RMSEconomy file;
        file.Load(false);
        return file.pRMSData ? *file.pRMSData : RMSEconomyData{};
    }
};

TEST_F(EconomyManagerTest, MergesKeepLocalLooksAndSaveOnceOnTheNextFrame) {
    // The local rules carry a limit of 5 and the texts and sprite; the server rules below carry a
    // limit of 8 and no looks. The merged rules must take the 8 and keep the looks.
    CurrencySettings local = Rules(ECurrencyID::STAMINA_SAGA, 5, 300, 1);
    local.spriteAssocMenu = "menu_energy";
    local.txtLabelName = "NAME_FOR__SAGA_STAMINA";
    local_.currencies = {local};
    EconomyManager* economy = StartEconomy();
    EXPECT_FALSE(economy->m_bSaveRmsEconomyOnNextFrame);

    const std::vector<CurrencySettings> server{Rules(ECurrencyID::STAMINA_SAGA, 8, 600, 2)};
    economy->AddOrRefreshCurrenciesSettings(&server, true);
    IapProduct product;
    product.iapId = 77;
    product.iapProd = "com.example.pack";
    const std::vector<IapProduct> products{product};
    economy->AddOrRefreshIapProducts(&products);
    economy->AddOrRefreshItemBundles(nullptr);

    const CurrencySettings* rules = economy->TryGetCurrencySettings(ECurrencyID::STAMINA_SAGA);
    EXPECT_EQ(rules->maxLimit, 8);
    EXPECT_EQ(rules->spriteAssocMenu, "menu_energy");
    EXPECT_EQ(rules->txtLabelName, "NAME_FOR__SAGA_STAMINA");
    EXPECT_EQ(economy->GetIapProductStoreId(77), "com.example.pack");
    EXPECT_EQ(economy->GetIapProductStoreId(78), "");

    // The product already answers lookups at this point, yet the file must still hold none: a
    // merge only sets the flag, and the write waits for the frame.
    EXPECT_EQ(OnDisk().m_arrIapProducts.size(), 0u);
    Frame();
    EXPECT_FALSE(economy->m_bSaveRmsEconomyOnNextFrame);
    const RMSEconomyData saved = OnDisk();
    ASSERT_EQ(saved.m_arrCurrencySettings.size(), 1u);
    EXPECT_EQ(saved.m_arrCurrencySettings[0].maxLimit, 8);
    EXPECT_EQ(saved.m_arrIapProducts.size(), 1u);
}

TEST_F(EconomyManagerTest, ServerListsMarkTheirMandatorySettingValidAndAreCut) {
    std::vector<RMSMandatorySettingData> stored;
    // The port hands out this local vector, so any setting marked valid shows up in it.
    AccountSavePort::Get().mandatorySettings = [&stored] { return &stored; };
    EconomyManager* economy = StartEconomy();
    using S = EOnlineMandatorySettings;
    // An empty list and a null one are separate cases, and neither may count as a received
    // setting.
    const std::vector<nlohmann::json> none;
    economy->AddOrRefreshContinueSettings(&none);
    economy->AddOrRefreshClassicSettings(&none);
    economy->AddOrRefreshOffersConfigurations(nullptr);
    EXPECT_TRUE(stored.empty()) << "an empty or absent list makes nothing valid";

    // The same 40 entries go to both lists: the continue list is expected at its cap, the classic
    // list with all 40.
    const std::vector<nlohmann::json> many(40, nlohmann::json{{"gameType", 1}});
    economy->AddOrRefreshContinueSettings(&many);
    economy->AddOrRefreshClassicSettings(&many);
    const std::vector<OffersConfiguration> offers(1);
    const std::vector<ItemBundleAggregator> bundles(1);
    economy->AddOrRefreshOffersConfigurations(&offers);
    economy->AddOrRefreshItemBundles(&bundles);
    for (const S s : {S::PLAYER_CONTINUE_SETTINGS, S::PLAYER_CLASSIC_SETTINGS, S::PLAYER_OFFERS,
                      S::PLAYER_ITEM_BUNDLES}) {
        EXPECT_TRUE(OnlineMandatory::IsSettingValid(s)) << kiln::EnumName(s);
    }
    // A setting that no list above belongs to must stay invalid, which shows the marks are set one
    // by one.
    EXPECT_FALSE(OnlineMandatory::IsSettingValid(S::PLAYER_PID));
    const RMSEconomyData* data = economy->Data();
    EXPECT_EQ(data->m_arrContinueSettings.size(), list_caps::kContinueSettings);
    EXPECT_EQ(data->m_arrClassicSettings.size(), 40u);
}

TEST_F(EconomyManagerTest, AReplacingOfferHidesItsBaseInItsOwnConfiguration) {
    EconomyManager* economy = StartEconomy();
    int* refreshes = CountEvent("REFRESH_SHOP_OFFERS");
    OffersConfiguration ingame;
    ingame.offerConfigType = EOffersConfigurationType::INGAME;
    ingame.offers.resize(3);
    // Offer 12 replaces offer 7, and both are in this configuration, so 7 is hidden and 12 stays
    // visible.
    ingame.offers[0].id = 12;
    ingame.offers[0].offerIdBase = 7;
    ingame.offers[1].id = 7;
    ingame.offers[2].id = 5;
    ingame.offers[2].offerIdBase = 9;  // its base is in the store configuration
    OffersConfiguration store;
    store.offerConfigType = EOffersConfigurationType::STORE;
    store.offers.resize(1);
    store.offers[0].id = 9;
    const std::vector<OffersConfiguration> received{ingame, store};
    economy->AddOrRefreshOffersConfigurations(&received);
    // Two configurations arrive in one merge, and the shop is told once.
    EXPECT_EQ(*refreshes, 1);

    const auto& table = economy->Data()->offersConfigurationsTable_;
    const auto& offers = table.at(EOffersConfigurationType::INGAME).offers;
    EXPECT_TRUE(offers[0].visible);
    EXPECT_FALSE(offers[1].visible);
    EXPECT_TRUE(offers[2].visible);
    EXPECT_TRUE(table.at(EOffersConfigurationType::STORE).offers[0].visible);
    EXPECT_EQ(economy->Data()->m_arrOffersConfigurations.size(), 2u);
}

TEST_F(EconomyManagerTest, MissingDiamondsAskForAnImpulseBuyOfTheShortfall) {
    local_.currencies = {Rules(ECurrencyID::TOKEN, 1000)};
    EconomyManager* economy = StartEconomy();
    // With 20 owned and a price of 50, the hook must be asked for the missing 30 and not for the
    // full price.
    PlayerProgressManager::AddAmountPlayerCurrency(ECurrencyID::TOKEN, 20, false);
    int asked = 0;
    EconomyManager::s_tryShowImpulseBuyPopup = [&asked](EItemType type, int id, int amount) {
        EXPECT_EQ(type, EItemType::CURRENCY);
        EXPECT_EQ(id, static_cast<int>(ECurrencyID::TOKEN));
        asked = amount;
        return true;
    };
    economy->ShowNotEnoughFundsPopup(EItemType::CURRENCY, static_cast<int>(ECurrencyID::TOKEN), 50);
    EXPECT_EQ(asked, 30);
}

TEST_F(EconomyManagerTest, ASecondManagerGivesWayToTheFirst) {
    EconomyManager* first = StartEconomy();
    StartEconomy();
    // The instance is read a frame after the second start, and must still be the first manager.
    Frame();
    EXPECT_EQ(EconomyManager::Instance(), first);
}

}  // namespace
}  // namespace nomzo
