#pragma once
// The economy: the currency rules, item bundles, offer configurations, store
// products, continue prices and classic checkpoint rewards, as the backend
// last sent them, in the economy save ("economy.qzh"). EconomyManager answers
// which rules a currency has, merges what the backend sends and writes the
// file on the frame after a change.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/core/saves/rms_files.h"
#include "game/menus/menu_screen_type.h"
#include "game/progression/currency.h"
#include "game/progression/item_simple.h"
#include "game/progression/offer_records.h"
#include "kiln/core/component.h"
#include "kiln/core/handle.h"
#include "kiln/data/asset.h"
#include "kiln/data/record.h"
#include "kiln/data/type_registry.h"

namespace nomzo {

class EditorData;

// A store product of the backend.
struct IapProduct {
    std::int64_t iapId = 0;
    std::string iapProd;
};
KILN_RECORD(IapProduct, iapId, iapProd)

struct RMSEconomyData : RMSBaseData {
    std::vector<ItemBundleAggregator> m_arrItemBundlesAggregated;
    std::vector<OffersConfiguration> m_arrOffersConfigurations;
    std::vector<IapProduct> m_arrIapProducts;
    // The continue rules and classic checkpoint rewards are the round's
    // records; they are kept here as received and read by the round.
    std::vector<nlohmann::json> m_arrContinueSettings;
    std::vector<nlohmann::json> m_arrClassicSettings;
    std::vector<CurrencySettings> m_arrCurrencySettings;

    // Lookup tables, rebuilt from the lists after every load; a merge
    // updates the table and then rebuilds the list from it.
    std::map<int, CurrencySettings> currencySettingsTable_;
    std::map<std::int64_t, ItemBundleAggregator> itemBundlesTable_;
    std::map<EOffersConfigurationType, OffersConfiguration> offersConfigurationsTable_;
    std::map<std::int64_t, IapProduct> iapProductsTable_;

    void RebuildTables();
    void AddOrRefreshCurrenciesSettings(const std::vector<CurrencySettings>& list,
                                        bool bFromServer);
    void AddOrRefreshItemBundles(const std::vector<ItemBundleAggregator>& list);
    void AddOrRefreshOffersConfigurations(const std::vector<OffersConfiguration>& list);
    void AddOrRefreshIapProducts(const std::vector<IapProduct>& list);
};
KILN_RECORD_DERIVED(RMSEconomyData, RMSBaseData, m_arrItemBundlesAggregated,
                    m_arrOffersConfigurations, m_arrIapProducts, m_arrContinueSettings,
                    m_arrClassicSettings, m_arrCurrencySettings)

class RMSEconomy : public RMSTableFile<RMSEconomyData, kRMSEconomyFile> {
public:
    // A new record is seeded with the local currency rules.
    void FirstInit() override;
    void AfterLoad() override;
};

class EconomyManager : public kiln::Component {
    KILN_COMPONENT(EconomyManager);

public:
    using DataRef = kiln::AssetRef<EditorData>;

    // The local item settings without sprites, an ItemSettingsListData
    // asset (editor field).
    DataRef m_itemsSettingsData_Local_NoSprites;

    std::unique_ptr<RMSEconomy> pRMSEconomy;
    bool m_bSaveRmsEconomyOnNextFrame = false;

    // The registered manager; null while none is.
    static EconomyManager* Instance() { return s_instance.Get(); }

    // The local item settings in use: the "used" list when set, else the
    // sprite-less list of the editor field (kept as the used one).
    const ItemSettingsListData* m_itemsSettingsData_Local();
    // The list with sprites; set by the menus at their creation (and by
    // tests). Not owned.
    static void SetItemsSettingsDataLocalUsed(const ItemSettingsListData* list) {
        s_itemsSettingsData_Local_Used = list;
    }

    // The loaded record; null before OnCreated.
    RMSEconomyData* Data() { return pRMSEconomy ? pRMSEconomy->pRMSData.get() : nullptr; }

    // The rules of a currency; null only while no record is loaded. Rules
    // that are missing (an economy file of another version, an id the
    // backend did not list) are rebuilt from the local item settings, as at
    // the first start, and saved on the next frame.
    CurrencySettings* TryGetCurrencySettings(ECurrencyID eCurrencyId);

    // Merges of what the backend sends; each requests a save for the next
    // frame, and a null (absent) list does nothing. Rules with negative
    // amounts are refused and logged.
    void AddOrRefreshCurrenciesSettings(const std::vector<CurrencySettings>* csSett,
                                        bool bFromServer);
    void AddOrRefreshItemBundles(const std::vector<ItemBundleAggregator>* arrItemBundles);
    void AddOrRefreshOffersConfigurations(const std::vector<OffersConfiguration>* offersConf);
    void AddOrRefreshIapProducts(const std::vector<IapProduct>* iapProds);
    void AddOrRefreshContinueSettings(const std::vector<nlohmann::json>* continueSett);
    void AddOrRefreshClassicSettings(const std::vector<nlohmann::json>* classicSett);

    void SaveRMS();
    // The store id text of a stored product; "" when unknown.
    std::string GetIapProductStoreId(std::int64_t iapProdId) const;

    // For a price the player cannot pay: the impulse-buy popup for missing
    // TOKEN when an offer covers it, else the unexpected-error toast.
    void ShowNotEnoughFundsPopup(const ItemSimple* item);
    void ShowNotEnoughFundsPopup(EItemType type, int id, int nCostAmount);
    // False from the tournament stamina popup itself; else whether the shown
    // tournament stamina is below its maximum.
    bool CanAccessStaminaTournamentPopup(EMenuScreenType eScreenType);

    // Installed by the layers that own them: the offers' impulse-buy step
    // (true when it opened the popup), and the round's re-read of the
    // continue and classic rules after they changed.
    static inline std::function<bool(EItemType, int, int)> s_tryShowImpulseBuyPopup;
    static inline std::function<void()> s_onContinueSettingsChanged;
    static inline std::function<void()> s_onClassicSettingsChanged;

    // A second copy destroys itself; the first registers, loads the economy
    // save and survives scene loads.
    void OnCreated() override;
    void OnDestroyed() override;
    void Tick() override;
    void OnAppQuitting() override;

    // Forgets the instance and the used item list; for tests.
    static void ResetForTests();

private:
    static inline kiln::Handle<EconomyManager> s_instance;
    static inline const ItemSettingsListData* s_itemsSettingsData_Local_Used = nullptr;
};

// The item bundles, looked up in the economy record.
class ItemBundleManager : public kiln::Component {
    KILN_COMPONENT(ItemBundleManager);

public:
    // The registered manager; null (and logged) while none is.
    static ItemBundleManager* Instance();

    // The bundle as last received; null when unknown. A 32-bit id is widened
    // with its sign.
    const ItemBundleAggregator* TryGetItemBundle(std::int64_t id) const;
    void GetItems(std::int64_t itemBundleId, std::optional<std::vector<ItemSimple>>& arrItemsSimple,
                  std::optional<std::vector<ItemRandom>>& arrItemsRandom) const;
    int GetAmount(std::int64_t nItemBundleId, EItemType itemType, int itemId) const;

    void OnCreated() override;
    void OnDestroyed() override;
    static void ResetForTests() { s_instance.Reset(); }

private:
    static inline kiln::Handle<ItemBundleManager> s_instance;
};

void RegisterEconomyTypes();

}  // namespace nomzo
