/*
 * Keeps the economy record (currency rules, item bundles, offers, store products, continue and
 * classic settings) and answers lookups in it. The record holds most of this twice, as lists and
 * as tables keyed by id: the tables are rebuilt from the lists after a load, and the lists are
 * rewritten from the tables after a refresh. Received data passes through the AddOrRefresh methods
 * of EconomyManager, which update the record and set a flag that the next Tick turns into a save.
 * ItemBundleManager holds no bundles itself and reads them from that record, so it finds nothing
 * until EconomyManager exists.
 */
#include "game/progression/economy_manager.h"

#include "game/core/base/logic_event_manager.h"
#include "game/core/base/zk_debug.h"
#include "game/core/data/editor_data.h"
#include "game/core/texts/global_texts_manager.h"
#include "game/menus/floating_text_menu.h"
#include "game/online/account/online_mandatory.h"
#include "game/progression/list_caps.h"
#include "game/progression/player_progress_manager.h"
#include "kiln/core/engine.h"
#include "kiln/core/game_object.h"
#include "kiln/core/service_slot.h"
#include "kiln/services/log.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(EconomyManager, kiln::Component) {
    KILN_FIELD(m_itemsSettingsData_Local_NoSprites);
}

KILN_REGISTER_COMPONENT(ItemBundleManager, kiln::Component) {}

void RegisterEconomyTypes() {
    kiln::RegisterComponents<EconomyManager, ItemBundleManager>();
}

// ---- the record -----------------------------------------------------------

void RMSEconomyData::RebuildTables() {
    // For duplicate ids the first list entry wins here, because try_emplace leaves an existing key
    // alone. The refreshes below do the opposite and let the later entry win.
    currencySettingsTable_.clear();
    for (const CurrencySettings& c : m_arrCurrencySettings) {
        currencySettingsTable_.try_emplace(static_cast<int>(c.id), c);
    }
    itemBundlesTable_.clear();
    for (const ItemBundleAggregator& b : m_arrItemBundlesAggregated) {
        itemBundlesTable_.try_emplace(b.itemBundleId, b);
    }
    offersConfigurationsTable_.clear();
    for (const OffersConfiguration& o : m_arrOffersConfigurations) {
        offersConfigurationsTable_.try_emplace(o.offerConfigType, o);
    }
    iapProductsTable_.clear();
    for (const IapProduct& p : m_arrIapProducts) iapProductsTable_.try_emplace(p.iapId, p);
}

namespace {

// Values come out in key order, so a rewritten list is sorted by id and free of duplicates
// whatever order the entries arrived in.
template <typename K, typename V>
std::vector<V> ValuesOf(const std::map<K, V>& table) {
    std::vector<V> out;
    out.reserve(table.size());
    for (const auto& [key, value] : table) out.push_back(value);
    return out;
}

}  // namespace

// Merges by id: currencies that are not in `list` keep their rules. With bFromServer the copy also
// leaves sprites and labels as they were.
void RMSEconomyData::AddOrRefreshCurrenciesSettings(const std::vector<CurrencySettings>& list,
                                                    bool bFromServer) {
    for (const CurrencySettings& received : list) {
        auto [it, added] = currencySettingsTable_.try_emplace(static_cast<int>(received.id));
        it->second.Copy(&received, bFromServer);
        // Rules that arrive from the server for a currency without local
        // ones still name an item of the currency type.
        if (added && bFromServer) it->second.type = EItemType::CURRENCY;
    }
    // RebuildTables reads this list after a load, so a change left only in the table would be lost
    // then.
    m_arrCurrencySettings = ValuesOf(currencySettingsTable_);
}

// A bundle with a known id is replaced whole; the others stay.
void RMSEconomyData::AddOrRefreshItemBundles(const std::vector<ItemBundleAggregator>& list) {
    for (const ItemBundleAggregator& b : list) itemBundlesTable_[b.itemBundleId] = b;
    m_arrItemBundlesAggregated = ValuesOf(itemBundlesTable_);
}

void RMSEconomyData::AddOrRefreshOffersConfigurations(
    const std::vector<OffersConfiguration>& list) {
    // Taken by value, because base offers are hidden in the copy and the copy is then moved into
    // the table.
    for (OffersConfiguration conf : list) {
        // A replacing offer hides its base, within its own configuration.
        for (const Offer& offer : conf.offers) {
            // 0 marks an offer that replaces nothing.
            if (offer.offerIdBase == 0) continue;
            // With offers 7 and 12, where 12 has offerIdBase 7, offer 7 becomes invisible and 12
            // is untouched. A base id that is not in this configuration changes nothing.
            for (Offer& base : conf.offers) {
                if (base.id == offer.offerIdBase) {
                    base.visible = false;
                    break;
                }
            }
        }
        // Reading the key from `conf` is sound here: std::move is only a cast, and the contents
        // move in the assignment, after the key has been used. The stored configuration of that
        // type is replaced whole.
        offersConfigurationsTable_[conf.offerConfigType] = std::move(conf);
    }
    m_arrOffersConfigurations = ValuesOf(offersConfigurationsTable_);
}

void RMSEconomyData::AddOrRefreshIapProducts(const std::vector<IapProduct>& list) {
    for (const IapProduct& p : list) iapProductsTable_[p.iapId] = p;
    m_arrIapProducts = ValuesOf(iapProductsTable_);
}

// Fills a new record with the shipped currency rules, looks included, as bFromServer is false. It
// reaches them through EconomyManager::Instance(), so the instance must be claimed before this
// runs; otherwise the record stays without rules.
void RMSEconomy::FirstInit() {
    EconomyManager* economy = EconomyManager::Instance();
    if (!pRMSData || economy == nullptr) return;
    if (const ItemSettingsListData* local = economy->m_itemsSettingsData_Local()) {
        pRMSData->AddOrRefreshCurrenciesSettings(local->currencies, false);
    }
}

void RMSEconomy::AfterLoad() {
    if (pRMSData) pRMSData->RebuildTables();
}

// ---- the manager ----------------------------------------------------------

const ItemSettingsListData* EconomyManager::m_itemsSettingsData_Local() {
    // Only a found record is cached. While the asset is missing, each call tries again.
    if (s_itemsSettingsData_Local_Used == nullptr) {
        if (EditorData* data = m_itemsSettingsData_Local_NoSprites.get()) {
            s_itemsSettingsData_Local_Used = data->As<ItemSettingsListData>();
        }
    }
    return s_itemsSettingsData_Local_Used;
}

// Null only when there is no economy record. A lookup can change the data: a currency without
// rules gets an entry, and a save is scheduled. The result points into the table, so later
// refreshes show through it, but RebuildTables invalidates it.
CurrencySettings* EconomyManager::TryGetCurrencySettings(ECurrencyID eCurrencyId) {
    RMSEconomyData* data = Data();
    if (data == nullptr) return nullptr;
    const int key = static_cast<int>(eCurrencyId);
    if (auto it = data->currencySettingsTable_.find(key);
        it != data->currencySettingsTable_.end()) {
        return &it->second;
    }
    // Rebuilt as the first start builds them: from the local settings when
    // they know the currency, else plain rules of that id.
    CurrencySettings rebuilt;
    rebuilt.type = EItemType::CURRENCY;
    rebuilt.id = eCurrencyId;
    const ItemSettingsListData* local = m_itemsSettingsData_Local();
    if (const CurrencySettings* shipped =
            local ? local->GetCurrencySettings(eCurrencyId) : nullptr) {
        rebuilt.Copy(shipped, false);
    } else {
        kiln::Log::Warning("economy: no rules for currency {}, none shipped either", key);
    }
    // Goes through the merge rather than straight into the table so that the saved list gets the
    // entry too; the lookup below then cannot miss.
    data->AddOrRefreshCurrenciesSettings({rebuilt}, false);
    m_bSaveRmsEconomyOnNextFrame = true;
    return &data->currencySettingsTable_.find(key)->second;
}

// Checks each currency on its own: one with refused rules is logged and keeps what it had, while
// the rest of the list is still applied.
void EconomyManager::AddOrRefreshCurrenciesSettings(const std::vector<CurrencySettings>* csSett,
                                                    bool bFromServer) {
    RMSEconomyData* data = Data();
    if (csSett == nullptr || data == nullptr) return;
    std::vector<CurrencySettings> usable;
    for (const CurrencySettings& c : *csSett) {
        if (const std::string reason = c.RefusalReason(); !reason.empty()) {
            kiln::Log::Warning("economy: refused the rules of currency {}: {}",
                               static_cast<int>(c.id), reason);
            continue;
        }
        usable.push_back(c);
    }
    data->AddOrRefreshCurrenciesSettings(usable, bFromServer);
    m_bSaveRmsEconomyOnNextFrame = true;
}

// Stores the bundles first and calls the listeners last, so they already find the new bundles. An
// empty list still schedules a save and calls them, but does not mark the bundles as received.
void EconomyManager::AddOrRefreshItemBundles(const std::vector<ItemBundleAggregator>* bundles) {
    RMSEconomyData* data = Data();
    if (bundles == nullptr || data == nullptr) return;
    data->AddOrRefreshItemBundles(*bundles);
    if (!bundles->empty())
        OnlineMandatory::AddValidSetting(EOnlineMandatorySettings::PLAYER_ITEM_BUNDLES);
    m_bSaveRmsEconomyOnNextFrame = true;
    if (s_onContinueSettingsChanged) s_onContinueSettingsChanged();
    if (s_onClassicSettingsChanged) s_onClassicSettingsChanged();
}

void EconomyManager::AddOrRefreshOffersConfigurations(
    const std::vector<OffersConfiguration>* offersConf) {
    RMSEconomyData* data = Data();
    if (offersConf == nullptr || data == nullptr) return;
    data->AddOrRefreshOffersConfigurations(*offersConf);
    if (!offersConf->empty())
        OnlineMandatory::AddValidSetting(EOnlineMandatorySettings::PLAYER_OFFERS);
    m_bSaveRmsEconomyOnNextFrame = true;
    // Raised after the merge, so that a shop refreshing on it reads the new offers.
    LogicEventManager::TriggerEvent(ELogicEventType::REFRESH_SHOP_OFFERS);
}

// Only stores and schedules the save: products neither count as a mandatory setting here nor raise
// an event.
void EconomyManager::AddOrRefreshIapProducts(const std::vector<IapProduct>* iapProds) {
    RMSEconomyData* data = Data();
    if (iapProds == nullptr || data == nullptr) return;
    data->AddOrRefreshIapProducts(*iapProds);
    m_bSaveRmsEconomyOnNextFrame = true;
}

void EconomyManager::AddOrRefreshContinueSettings(const std::vector<nlohmann::json>* continueSett) {
    RMSEconomyData* data = Data();
    if (continueSett == nullptr || data == nullptr) return;
    // Replaces the whole list, unlike the merges by id above; settings missing from the answer are
    // gone. The cap is applied to the stored copy, while the check for emptiness looks at the
    // answer as received.
    data->m_arrContinueSettings = *continueSett;
    list_caps::KeepFirst(data->m_arrContinueSettings, list_caps::kContinueSettings,
                         "continue settings");
    if (!continueSett->empty()) {
        OnlineMandatory::AddValidSetting(EOnlineMandatorySettings::PLAYER_CONTINUE_SETTINGS);
    }
    m_bSaveRmsEconomyOnNextFrame = true;
    if (s_onContinueSettingsChanged) s_onContinueSettingsChanged();
}

void EconomyManager::AddOrRefreshClassicSettings(const std::vector<nlohmann::json>* classicSett) {
    RMSEconomyData* data = Data();
    if (classicSett == nullptr || data == nullptr) return;
    // Handled like the continue settings: an empty answer clears the stored list but does not mark
    // the setting as valid.
    data->m_arrClassicSettings = *classicSett;
    list_caps::KeepFirst(data->m_arrClassicSettings, list_caps::kClassicSettings,
                         "classic checkpoint settings");
    if (!classicSett->empty()) {
        OnlineMandatory::AddValidSetting(EOnlineMandatorySettings::PLAYER_CLASSIC_SETTINGS);
    }
    m_bSaveRmsEconomyOnNextFrame = true;
    if (s_onClassicSettingsChanged) s_onClassicSettingsChanged();
}

void EconomyManager::SaveRMS() {
    if (pRMSEconomy && pRMSEconomy->pRMSData) pRMSEconomy->Save();
}

// An empty string stands both for an unknown product and for a record that is not loaded; callers
// cannot tell them apart.
std::string EconomyManager::GetIapProductStoreId(std::int64_t iapProdId) const {
    if (!pRMSEconomy || !pRMSEconomy->pRMSData) return {};
    const auto& table = pRMSEconomy->pRMSData->iapProductsTable_;
    const auto it = table.find(iapProdId);
    return it == table.end() ? std::string() : it->second.iapProd;
}

namespace {

void ShowUnexpectedErrorToast() {
    FloatingTextMenu::ShowFloatingText(GlobalTextsManager::TXT().ERROR_UNEXPECTED.str(), nullptr,
                                       FloatingText::EVerticalAlign::NONE);
}

}  // namespace

void EconomyManager::ShowNotEnoughFundsPopup(const ItemSimple* item) {
    if (item == nullptr) {
        ShowUnexpectedErrorToast();
        return;
    }
    ShowNotEnoughFundsPopup(item->type, item->id, item->amount);
}

// Only a lack of TOKEN can lead to an offer to buy; for anything else the player sees the general
// error toast.
void EconomyManager::ShowNotEnoughFundsPopup(EItemType type, int id, int nCostAmount) {
    if (type == EItemType::CURRENCY && id == static_cast<int>(ECurrencyID::TOKEN)) {
        // A cost of 50 with 30 held gives 20, the amount the popup is asked to cover.
        const std::int64_t shortfall =
            static_cast<std::int64_t>(nCostAmount) -
            PlayerProgressManager::GetCurrencyInventoryAmount(ECurrencyID::TOKEN);
        // The popup function may be unset or may decline by returning false; both end in the
        // toast, as does a shortfall of 0 or less.
        if (s_tryShowImpulseBuyPopup && shortfall > 0 &&
            s_tryShowImpulseBuyPopup(EItemType::CURRENCY, id, static_cast<int>(shortfall))) {
            return;
        }
    }
    ShowUnexpectedErrorToast();
}

// False on the popup's own screen, so it cannot be opened from itself. The test uses the displayed
// amount, which can lag behind the held one while a counter is still counting. With a negative
// maximum the comparison fails for any amount from 0 up, so the popup stays closed.
bool EconomyManager::CanAccessStaminaTournamentPopup(EMenuScreenType eScreenType) {
    if (eScreenType == EMenuScreenType::MENU_POPUP_STAMINA_TOURNAMENTS) return false;
    const CurrencySettings* rules = TryGetCurrencySettings(ECurrencyID::STAMINA_TOURNAMENT);
    const int shown =
        PlayerProgressManager::GetCurrencyInventoryAmountToDisplay(ECurrencyID::STAMINA_TOURNAMENT);
    return rules != nullptr && shown < rules->maxLimit;
}

void EconomyManager::OnCreated() {
    // A duplicate leaves before it loads anything. The claim must also come before Load, because
    // filling a new record looks up this instance.
    if (!kiln::ClaimInstance(s_instance, this, kiln::Duplicate::DestroyComponent)) return;
    if (!pRMSEconomy) {
        pRMSEconomy = std::make_unique<RMSEconomy>();
        pRMSEconomy->Load(true);
    }
    kiln::Engine::Get().DontDestroyOnLoad(&gameObject());
    // The progress may have loaded before the economy (the splash reads the
    // player id); its first-start steps need the currency rules.
    PlayerProgressManager::LoadRMS();
    // Comes last because it needs both the loaded progress and the currency rules.
    PlayerProgressManager::TryApplyLocalInitialWallet();
}

void EconomyManager::OnDestroyed() {
    kiln::ReleaseInstance(s_instance, this);
}

void EconomyManager::Tick() {
    if (!m_bSaveRmsEconomyOnNextFrame) return;
    // Cleared before the save, so several refreshes between two ticks cost a single write.
    m_bSaveRmsEconomyOnNextFrame = false;
    SaveRMS();
}

void EconomyManager::OnAppQuitting() {
    // Saves without looking at the flag, which covers changes made since the last Tick.
    SaveRMS();
}

// These are statics that outlive the component, so without this a test would see the callbacks and
// the cached settings of the one before it.
void EconomyManager::ResetForTests() {
    s_instance.Reset();
    s_itemsSettingsData_Local_Used = nullptr;
    s_tryShowImpulseBuyPopup = nullptr;
    s_onContinueSettingsChanged = nullptr;
    s_onClassicSettingsChanged = nullptr;
}

// ---- item bundles ---------------------------------------------------------

ItemBundleManager* ItemBundleManager::Instance() {
    // Only logs; the caller still gets null and has to check for it.
    if (!s_instance) {
        ZkDebug::Log(EZkDebugFilter::MANAGER_INSTANCE_IS_NULL,
                     "--- ItemBundleManager instance is null - and someone is trying to access "
                     "it ---");
    }
    return s_instance.Get();
}

// Null when the manager, its record or the bundle is missing. The pointer leads into the table: a
// refresh of that bundle overwrites it in place, and RebuildTables invalidates it, so look it up
// again rather than keeping it.
const ItemBundleAggregator* ItemBundleManager::TryGetItemBundle(std::int64_t id) const {
    EconomyManager* economy = EconomyManager::Instance();
    RMSEconomyData* data = economy ? economy->Data() : nullptr;
    if (data == nullptr) return nullptr;
    const auto it = data->itemBundlesTable_.find(id);
    return it == data->itemBundlesTable_.end() ? nullptr : &it->second;
}

void ItemBundleManager::GetItems(std::int64_t itemBundleId,
                                 std::optional<std::vector<ItemSimple>>& arrItemsSimple,
                                 std::optional<std::vector<ItemRandom>>& arrItemsRandom) const {
    // Cleared first, so that an unknown bundle leaves both empty instead of holding the items of
    // an earlier call.
    arrItemsSimple.reset();
    arrItemsRandom.reset();
    if (const ItemBundleAggregator* b = TryGetItemBundle(itemBundleId)) {
        b->GetItems(arrItemsSimple, arrItemsRandom);
    }
}

int ItemBundleManager::GetAmount(std::int64_t nItemBundleId, EItemType itemType, int itemId) const {
    const ItemBundleAggregator* b = TryGetItemBundle(nItemBundleId);
    // 0 means either an unknown bundle or one without that item.
    return b ? b->GetAmount(itemType, itemId) : 0;
}

void ItemBundleManager::OnCreated() {
    // As in EconomyManager, a duplicate stops here, before it would make its game object outlive
    // scene loads.
    if (!kiln::ClaimInstance(s_instance, this, kiln::Duplicate::DestroyComponent)) return;
    kiln::Engine::Get().DontDestroyOnLoad(&gameObject());
}

void ItemBundleManager::OnDestroyed() {
    kiln::ReleaseInstance(s_instance, this);
}

}  // namespace nomzo
