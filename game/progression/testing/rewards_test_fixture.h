/*
 * Builds a complete rewards environment for each test and takes it down again. SetUp clears static
 * state, hands the currency rules to the economy, fills a data registry from the JSON texts, then
 * creates the managers and loads the progress. Tests change the data by overriding the JSON
 * methods and reach the result through the small static helpers.
 */
#pragma once
// A progress and an economy on a real engine over a temporary save folder,
// with small editor data of our own: the currency rules, the hats, the free
// chest and the tutorial allowances. The rewards tests (chests, hats, offers,
// tutorials) share it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/core/data/editor_data_asset.h"
#include "game/core/testing/core_test_fixture.h"
#include "game/core/testing/save_test_support.h"
#include "game/online/statistics.h"
#include "game/progression/economy_manager.h"
#include "game/progression/hats_globals_data.h"
#include "game/progression/offers_manager.h"
#include "game/progression/player_progress_manager.h"
#include "game/progression/player_settings_manager.h"
#include "game/progression/saga_manager.h"
#include "game/progression/testing/saga_world_list_fixture.h"

namespace nomzo::testing {

class RewardsTest : public testing_support::SaveFolderTest {
protected:
    // Currency rules: a regenerating-free set with caps, so amounts stay put
    // between frames.
    static constexpr const char* kItems = R"({"currencies": [
        {"id": 1, "maxLimit": 5}, {"id": 2, "maxLimit": 5},
        {"id": 3, "initialValue": 3, "maxLimit": 10}, {"id": 4, "initialValue": 3, "maxLimit": 10},
        {"id": 5, "initialValue": 3, "maxLimit": 10}, {"id": 6, "initialValue": 3, "maxLimit": 10},
        {"id": 7, "maxLimit": 10}, {"id": 8, "maxLimit": 100000}]})";

    // Hat 2 alone has several level entries: its pellet counts fall 25, 22, 18 while its stun
    // times rise 2.5, 3.0, 3.5, so a change of level shows in the values. The hats' currencies, 3
    // to 6, each have a rule in kItems with 3 to start and a cap of 10.
    static constexpr const char* kHats = R"({"m_nInitialFreeCharges": 3, "m_arrHatDataList": [
        {"m_eHatType": 1, "m_eCurrencyId": 3, "m_sHatNameTextsLabel": "HAT_PIRATE",
         "m_eOfferIdMagicDustRecharge": 300,
         "m_HatLevelDataList": [{"m_nNumberOfPelletsToEatToCharge": 20, "m_fParrotFreezeEffectTime": 4.0}]},
        {"m_eHatType": 2, "m_eCurrencyId": 4, "m_sHatNameTextsLabel": "HAT_ZEUS",
         "m_sHatAbilityDescTextsLabel": "HAT_ABILITY_DESC_ZEUS", "m_eOfferIdMagicDustRecharge": 400,
         "m_HatLevelDataList": [{"m_nNumberOfPelletsToEatToCharge": 25, "m_fStunEffectTime": 2.5},
                                {"m_nNumberOfPelletsToEatToCharge": 22, "m_fStunEffectTime": 3.0},
                                {"m_nNumberOfPelletsToEatToCharge": 18, "m_fStunEffectTime": 3.5}]},
        {"m_eHatType": 3, "m_eCurrencyId": 5, "m_HatLevelDataList": [{"m_nMaxSpellsToStack": 2}]},
        {"m_eHatType": 4, "m_eCurrencyId": 6, "m_HatLevelDataList": [{"m_fMineActiveTime": 6.0}]}]})";

    void SetUp() override {
        SaveFolderTest::SetUp();
        kiln::RegisterEngineTypes();
        RegisterGameTypes();
        RegisterProgressionTypes();
        ResetCoreStatics();
        ResetRewardsStatics();

        // The economy is given a plain pointer, so the fixture owns the rules and keeps them alive
        // until after TearDown.
        items_ =
            std::make_unique<ItemSettingsListData>(kiln::ReadRecord<ItemSettingsListData>(kItems));
        EconomyManager::SetItemsSettingsDataLocalUsed(items_.get());

        registry_ = kiln::GameObject::Create("data")->AddComponent<GlobalDataManager>();
        // The assets are in place before the managers are added, so a manager that looks one up
        // finds it. EconomyJson and SettingsJson are called from SetUp, not the constructor, so a
        // derived test's override is the one that runs.
        registry_->m_pHatsGlobalsData = Asset("HatsGlobalsData", kHats);
        registry_->pEconomySettingsData = Asset("EconomySettingsData", EconomyJson());
        registry_->pPlayerSettingsData = Asset("PlayerSettingsData", SettingsJson());

        kiln::GameObject* managers = kiln::GameObject::Create("managers");
        managers->AddComponent<ItemBundleManager>();
        managers->AddComponent<EconomyManager>();
        PlayerProgressManager::LoadRMS();
    }

    void TearDown() override {
        // Reverse of SetUp, which goes base, core, rewards: the base part is torn down last.
        ResetRewardsStatics();
        ResetCoreStatics();
        SaveFolderTest::TearDown();
    }

    // Statics outlive the fixture object, so this runs on both sides of a test: before, to drop
    // what other tests left, and after, to leave nothing behind.
    static void ResetRewardsStatics() {
        PlayerProgressManager::ResetForTests();
        PlayerSettingsManager::ResetForTests();
        EconomyManager::ResetForTests();
        ItemBundleManager::ResetForTests();
        OffersManager::ResetForTests();
        SagaManager::ResetForTests();
        // A test may have set a list of its own that ends with the test; null removes that pointer
        // and Current() goes back to the registry.
        WorldListData::SetForTests(nullptr);
        HatsGlobalsData::SetForTests(nullptr);
        Statistics::ResetForTests();
    }

    // The economy asset's text; tests override it before SetUp runs.
    virtual std::string EconomyJson() const {
        // There is one slot machine item, so a draw from this list has a single candidate.
        return R"({"m_pFreeChestSettings": {"m_fUnlockTimer": 7200,
            "m_pSlotMachineSettings": {"m_arrNoOfRewardsWeight": [0, 1],
              "m_arrSlotMachineItems": [{"m_eType": 7, "m_nWeight": 1, "m_nAmountStart": 2}]}}})";
    }
    virtual std::string SettingsJson() const {
        return R"({"m_arrTutorialEntitySettings": [{"m_eType": 1101, "m_nCount": 3}]})";
    }

    static std::shared_ptr<EditorData> Asset(const std::string& name, const std::string& text) {
        auto asset = ParseEditorData(name, text, name + ".json");
        // EXPECT_TRUE records a failure but does not stop the function, so the return below must
        // check again before it dereferences the result. The error text is read only when parsing
        // failed.
        EXPECT_TRUE(asset) << asset.error().Describe();
        return asset ? *asset : nullptr;
    }

    static RMSPlayerProgressData& Progress() { return *PlayerProgressManager::Data(); }
    static int Amount(ECurrencyID id) {
        return PlayerProgressManager::GetCurrencyInventoryAmount(id);
    }
    static void SetAmount(ECurrencyID id, int n) {
        PlayerProgressManager::GetCurrencyInventory(id)->SetAmount(n);
    }
    static EconomyManager& Economy() { return *EconomyManager::Instance(); }

    // Built with the fixture, so the engine exists before SetUp creates game objects.
    kiln::Engine engine_{std::make_unique<kiln::ManualFrameClock>()};
    std::unique_ptr<ItemSettingsListData> items_;
    GlobalDataManager* registry_ = nullptr;
};

}  // namespace nomzo::testing
