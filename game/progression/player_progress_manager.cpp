/*
 * Keeps the one loaded progress record and serves the wallet, round payments, exchange rules,
 * classic records and countdown texts from it. LoadRMS has to run first; until then Data() is null
 * and the getters fall back to values such as 0 or -1. Ordinary changes only set flags, and
 * FrameWork, called from Tick, sends the notifications and writes the file. Settled payments,
 * claimed rewards and an erase are saved at once. The local initial wallet also needs the economy,
 * so it may be applied later than the load.
 */
#include "game/progression/player_progress_manager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "game/core/base/logic_event_manager.h"
#include "game/core/base/time_manager.h"
#include "game/core/data/editor_data.h"
#include "game/core/data/global_data_manager.h"
#include "game/core/texts/global_texts_manager.h"
#include "game/online/online_bundle_bridge.h"
#include "game/progression/economy_manager.h"
#include "game/progression/missions_manager.h"
#include "game/progression/player_settings_manager.h"
#include "game/progression/saga_world_list.h"
#include "kiln/services/files.h"
#include "kiln/services/log.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(PlayerProgressManager, kiln::Component) {}

void RegisterProgressionTypes() {
    kiln::RegisterComponents<PlayerProgressManager, PlayerSettingsManager, MissionsManager>();
    RegisterEconomyTypes();
}

namespace {

// Valid ids run from 1 to COUNT - 1, the same range the loops over the wallet use; 0 and negative
// ids have no entry.
bool IsWalletId(ECurrencyID id) {
    const int v = static_cast<int>(id);
    return v >= 1 && v < static_cast<int>(ECurrencyID::COUNT);
}

const PlayerSettingsData* EditorPlayerSettings() {
    EditorData* asset = GlobalDataManager::settings();
    return asset ? asset->As<PlayerSettingsData>() : nullptr;
}

const PlayerInitialWalletData* EditorInitialWallet() {
    EditorData* asset = GlobalDataManager::initialWallet();
    return asset ? asset->As<PlayerInitialWalletData>() : nullptr;
}

}  // namespace

// ---- the record -----------------------------------------------------------

void RMSPlayerProgressData::Init() {
    m_pPlayerInfoRMSData.Init();
    m_pStatisticsUtilsRMSData = {};
    m_bLoadedInitialWalletFromLocal = false;
    m_bLoadedInitialWalletFromServer = false;
    m_fFreeChestLastRechargeUtcTime = 0.0;
    m_fFreeChestCurrentUtcTime = 1.0;
    m_arrEpicChestOpened.clear();
    m_arrTutorialEntityProgress.clear();
    // Here -1 means that no stage has been completed yet.
    m_nLocalStageLastCompleted = -1;
    m_nLocalClassicStageLastCompleted_easy = -1;
    m_nLocalClassicStageLastCompleted_normal = -1;
    m_nLocalClassicStageLastCompleted_original = -1;
    // Emptied before CompleteHatsAndWallet, which then puts all four hats back at level -1.
    m_arrHatsInventory.clear();
    CompleteHatsAndWallet();
    m_pSagaManagerRMSData.Init();
}

// Adds only what is missing, so it serves a new record as well as one read from a file. A file
// that holds just HAT_ZEUS at level 2 keeps that entry and gains the other three hats at -1.
void RMSPlayerProgressData::CompleteHatsAndWallet() {
    for (const EHatType hat :
         {EHatType::HAT_PIRATE, EHatType::HAT_ZEUS, EHatType::HAT_MAGICIAN, EHatType::HAT_ALIEN}) {
        const bool held = std::any_of(m_arrHatsInventory.begin(), m_arrHatsInventory.end(),
                                      [hat](const HatInventory& h) { return h.m_eHatType == hat; });
        if (!held) m_arrHatsInventory.push_back(HatInventory{hat, -1});
    }
    for (int i = 1; i < static_cast<int>(ECurrencyID::COUNT); ++i) {
        // Called for its effect on the wallet; the returned entry is not needed.
        m_pPlayerInfoRMSData.GetCurrency(static_cast<ECurrencyID>(i));
    }
}

void RMSPlayerProgress::FirstInit() {
    if (pRMSData) pRMSData->Init();
}

// Fits a loaded record to the running game: missing hats are added and the saga data is extended
// to the current world list. The statistics are then copied out to the static Statistics record,
// which is the one in use until PrepareSave copies it back.
void RMSPlayerProgress::AfterLoad() {
    if (!pRMSData) return;
    pRMSData->CompleteHatsAndWallet();
    pRMSData->m_pSagaManagerRMSData.ExtendTo(WorldListData::Current());
    Statistics::pStatisticsUtilsRMSData = pRMSData->m_pStatisticsUtilsRMSData;
}

// Reads the text twice: the base class fills the record, then the raw JSON is searched for
// statistics stored under earlier keys. The second pass comes last so that what it takes is not
// overwritten by the first.
void RMSPlayerProgress::ReadRecordText(std::string_view json, RMSPlayerProgressData& record) const {
    RMSTableFile::ReadRecordText(json, record);
    // With exceptions turned off, malformed text gives a discarded value, which is no object, so
    // the method returns at the next check.
    const nlohmann::json stored = nlohmann::json::parse(json, nullptr, false);
    if (!stored.is_object()) return;
    const auto it = stored.find("m_pStatisticsUtilsRMSData");
    if (it != stored.end() && record.m_pStatisticsUtilsRMSData.TakeEarlierKeys(*it)) {
        kiln::Log::Info("playerProgress.qzh: the analytics record's earlier keys were taken");
    }
}

// The session counts in the static Statistics record, so without this copy the file would keep the
// numbers from the last load.
void RMSPlayerProgress::PrepareSave() {
    if (pRMSData) pRMSData->m_pStatisticsUtilsRMSData = Statistics::pStatisticsUtilsRMSData;
}

// A record without a version is stamped with the current one and kept. Any other version is
// replaced by a fresh record that takes over nothing but the player id.
void RMSPlayerProgress::CheckRMSVersion() {
    if (!pRMSData) return;
    if (pRMSData->VER == RMSBaseData::VER_NULL) pRMSData->VER = getCurrentVersion();
    if (pRMSData->VER == getCurrentVersion()) return;
    // Moved out first, because the next line destroys the record that owns it.
    std::string id = std::move(pRMSData->m_pPlayerInfoRMSData.id);
    pRMSData = std::make_unique<RMSPlayerProgressData>();
    pRMSData->Init();
    pRMSData->m_pPlayerInfoRMSData.id = std::move(id);
    pRMSData->VER = getCurrentVersion();
}

// ---- life cycle -----------------------------------------------------------

void PlayerProgressManager::LoadRMS() {
    // A second call changes nothing, so callers such as EraseRMS can use it to make sure a record
    // exists.
    if (m_pRMSPlayerProgress) return;
    auto file = std::make_unique<RMSPlayerProgress>();
    // The file is published only after it has loaded, so Data() stays null in the meantime.
    file->Load(true);
    m_pRMSPlayerProgress = std::move(file);
    // A payment found in the file was made by an earlier run. The flag keeps it apart from
    // payments made in this one.
    s_bStartPaymentOfLastRun = m_pRMSPlayerProgress->pRMSData->startPaymentCurrency_ >= 0;
    // The bridge receives the address of the id inside the record, so it must be given null before
    // the record is destroyed, as EraseRMS and ResetForTests do.
    TheGameOnlineBundleBridge().SetPlayerId(
        &m_pRMSPlayerProgress->pRMSData->m_pPlayerInfoRMSData.id);

    // One entry for each wallet currency. Update requests and notifications look their currency up
    // here, and a request for a currency without an entry is dropped.
    m_arrEntityInventoryNeedUpdate.clear();
    const double now = TimeManager::UtcTime();
    for (int i = 1; i < static_cast<int>(ECurrencyID::COUNT); ++i) {
        m_arrEntityInventoryNeedUpdate.push_back({static_cast<ECurrencyID>(i), 0, now});
    }
    TryApplyLocalInitialWallet();
    UpdateInventory();
    m_bFreeChestNeedDisplayUpdate = false;
}

void PlayerProgressManager::TryApplyLocalInitialWallet() {
    RMSPlayerProgressData* d = Data();
    // The hats' first fuel needs the currency rules: without the economy the
    // wallet waits for it (the splash loads the progress before the main
    // scene brings the economy up).
    if (d == nullptr || d->m_bLoadedInitialWalletFromLocal ||
        EconomyManager::Instance() == nullptr) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(thisLock);
        Statistics::SetProductType(Statistics::EProductType::INITIAL_WALLET);
        if (const PlayerInitialWalletData* wallet = EditorInitialWallet()) {
            // Goes through the four known hats rather than the asset's list, so the first entry of
            // a hat counts and a hat the asset lacks is left as it is.
            for (const EHatType hat : {EHatType::HAT_PIRATE, EHatType::HAT_ZEUS,
                                       EHatType::HAT_MAGICIAN, EHatType::HAT_ALIEN}) {
                const auto& hats = wallet->m_arrHatsInventory;
                const auto it =
                    std::find_if(hats.begin(), hats.end(),
                                 [hat](const HatInventory& h) { return h.m_eHatType == hat; });
                if (it != hats.end()) SetHatLevelUnlocked(hat, it->m_nHatLevelUnlocked);
            }
        }
        Statistics::OnEventInventoryAll(true);
    }
    // Set even when there is no wallet asset, so the attempt is made once for a record and not
    // repeated on the next call.
    d->m_bLoadedInitialWalletFromLocal = true;
    DoTutorialEntityDisplayed(
        ETutorialType::SAGA_GATE_LAST_LEVEL_CLEARED_AND_NOT_ENOUGH_PIZZA_HINT);
    SetSaveOnNextFrame();
}

// Also answers a save that was due next frame, by clearing the request first. Without a loaded
// record nothing is written.
void PlayerProgressManager::SaveRMS() {
    s_bSaveRMSOnNextFrame = false;
    if (m_pRMSPlayerProgress && m_pRMSPlayerProgress->pRMSData) m_pRMSPlayerProgress->Save();
}

// The pointer is borrowed and ends with the record: EraseRMS and ResetForTests destroy it, so it
// should be fetched again rather than kept.
RMSPlayerProgressData* PlayerProgressManager::Data() {
    return m_pRMSPlayerProgress ? m_pRMSPlayerProgress->pRMSData.get() : nullptr;
}

PlayerInfoRMSData* PlayerProgressManager::pPlayerInfoRMSData() {
    RMSPlayerProgressData* d = Data();
    return d ? &d->m_pPlayerInfoRMSData : nullptr;
}

SagaManagerRMSData* PlayerProgressManager::sagaManagerRMSData() {
    RMSPlayerProgressData* d = Data();
    return d ? &d->m_pSagaManagerRMSData : nullptr;
}

void PlayerProgressManager::OnFirstTick() {}

void PlayerProgressManager::Tick() {
    FrameWork();
}

void PlayerProgressManager::OnAppQuitting() {
    SaveRMS();
}

// The save comes last, so changes made by the wallet update or by listeners to the notifications
// reach the file in the same frame.
void PlayerProgressManager::FrameWork() {
    if (PlayerInfoRMSData* info = pPlayerInfoRMSData()) info->Update();
    UpdateInventory();
    if (s_bSaveRMSOnNextFrame) SaveRMS();
}

void PlayerProgressManager::UpdateInventory() {
    if (Data() == nullptr) return;
    // The free chest clock advances at most about once a second. After a tick at 100.0 a call at
    // 101.0 does nothing and one at 101.5 ticks again, while the notifications below go out on
    // every call.
    const double now = TimeManager::UtcTime();
    // The progress may load before the economy's data is registered: the
    // clock then waits for it, so the first tick still comes at once.
    if (now > m_fUtcTime + 1.0 && FreeChestClockRuns_()) {
        m_fUtcTime = now;
        UpdateFreeChestTimer(now);
    }
    for (int i = 1; i < static_cast<int>(ECurrencyID::COUNT); ++i) {
        SendEntityInventoryNeedUpdateNotification(static_cast<ECurrencyID>(i));
    }
    SendFreeChestNeedDisplayUpdateNotification();
}

// Replaces the save with a new record but keeps the amounts the device itself manages. The wallet
// and the path are read before the old record goes, and the result is written at once.
void PlayerProgressManager::EraseRMS() {
    LoadRMS();
    const RMSPlayerProgressData* old = Data();
    // This has to be a copy, since old no longer points to anything once the record is reset.
    const std::vector<CurrencyInventory> wallet =
        old ? old->m_pPlayerInfoRMSData.currencies : std::vector<CurrencyInventory>{};
    const bool localWalletGiven = old && old->m_bLoadedInitialWalletFromLocal;
    const std::string path = m_pRMSPlayerProgress->getRMSName();
    TheGameOnlineBundleBridge().SetPlayerId(nullptr);
    m_pRMSPlayerProgress.reset();
    // A file that was never written is no failure; other errors are only logged.
    if (const kiln::FileResult erased = kiln::Files::DeleteFile(path);
        !erased && !erased.NotFound()) {
        kiln::Log::Warning("the player progress save was not deleted: {}", erased.error);
    }
    LoadRMS();
    RMSPlayerProgressData* data = Data();
    EconomyManager* economy = EconomyManager::Instance();
    for (const CurrencyInventory& entry : wallet) {
        const CurrencySettings* rules =
            economy ? economy->TryGetCurrencySettings(entry.id) : nullptr;
        // Server-managed amounts come with the next applied answer.
        if (rules && rules->serverManagement) continue;
        // Sets the amount instead of adding to it, because the new record may already hold
        // something: an old 12 over a new 5 stays 12 and does not become 17.
        if (CurrencyInventory* mine = GetCurrencyInventory(entry.id)) mine->SetAmount(entry.amount);
    }
    // Replaces whatever LoadRMS has just left in the flag, so a player who already had the initial
    // wallet is not given it again.
    if (data) data->m_bLoadedInitialWalletFromLocal = localWalletGiven;
    SaveRMS();
}

void PlayerProgressManager::ResetForTests() {
    TheGameOnlineBundleBridge().SetPlayerId(nullptr);
    m_pRMSPlayerProgress.reset();
    m_arrEntityInventoryNeedUpdate.clear();
    m_fUtcTime = 0.0;
    m_bFreeChestNeedDisplayUpdate = false;
    s_bSaveRMSOnNextFrame = false;
    s_bKeepAmountUpdate = false;
    s_onIngameItemAdded = nullptr;
}

// ---- wallet ---------------------------------------------------------------

CurrencyInventory* PlayerProgressManager::GetCurrencyInventory(ECurrencyID eCurrencyId) {
    // The returned entry lies inside the progress record and lives no longer than it does. An id
    // outside the wallet is logged and gives null.
    PlayerInfoRMSData* info = pPlayerInfoRMSData();
    if (info == nullptr) return nullptr;
    if (!IsWalletId(eCurrencyId)) {
        kiln::Log::Warning("wallet: no entry for currency id {}", static_cast<int>(eCurrencyId));
        return nullptr;
    }
    return &info->GetCurrency(eCurrencyId);
}

// Tests the id before asking for the entry, so an id outside the wallet reads as 0 without the
// warning.
int PlayerProgressManager::GetCurrencyInventoryAmount(ECurrencyID eCurrencyId) {
    const CurrencyInventory* c =
        IsWalletId(eCurrencyId) ? GetCurrencyInventory(eCurrencyId) : nullptr;
    return c ? c->GetAmount() : 0;
}

int PlayerProgressManager::GetCurrencyInventoryAmountToDisplay(ECurrencyID eCurrencyId) {
    const CurrencyInventory* c =
        IsWalletId(eCurrencyId) ? GetCurrencyInventory(eCurrencyId) : nullptr;
    return c ? c->GetAmountToDisplay() : 0;
}

int PlayerProgressManager::AddAmountPlayerCurrency(ECurrencyID eCurrency, int nAmount,
                                                   bool bIgnoreCap) {
    CurrencyInventory* c = GetCurrencyInventory(eCurrency);
    if (c == nullptr) return 0;
    // The amount really applied can differ from the one asked for, and it carries the sign of the
    // change; callers take 0 as nothing done.
    const int added = c->AddAmount(nAmount, bIgnoreCap);
    // The just-added amount is kept only while s_bKeepAmountUpdate is set, for a display that
    // counts it down with ResetWithStepAmountToUpdate.
    if (!s_bKeepAmountUpdate) c->ResetAmountJustAdded();
    return added;
}

// Takes the price of a round and notes it in the record, so that it can be given back if the round
// never begins. The result is negative when something was paid and 0 when nothing was.
int PlayerProgressManager::PayForRoundStart(ECurrencyID eCurrency, int nAmount) {
    RMSPlayerProgressData* d = Data();
    const int paid = AddAmountPlayerCurrency(eCurrency, -nAmount, false);
    if (d == nullptr || paid == 0) return paid;
    // A start paid before now whose round never reached the round save is
    // not this one's: it was not begun.
    if (d->startPaymentCurrency_ >= 0 && !s_bStartPaymentOfLastRun) SettleStartPayment(false);
    d->startPaymentCurrency_ = static_cast<std::int32_t>(eCurrency);
    // A price of 3 comes back as -3 and is stored as 3, the amount a refund adds.
    d->startPaymentAmount_ = -paid;
    // This payment belongs to the current run, so SettleStartPaymentOfLastRun must leave it alone.
    s_bStartPaymentOfLastRun = false;
    SetSaveOnNextFrame();
    return paid;
}

// Closes the open payment, if there is one. When the round began, the note is just removed;
// otherwise the amount goes back to the wallet, past the cap so that the refund is not cut.
void PlayerProgressManager::SettleStartPayment(bool bRoundBegan) {
    RMSPlayerProgressData* d = Data();
    if (d == nullptr || d->startPaymentCurrency_ < 0) return;
    if (!bRoundBegan && d->startPaymentAmount_ > 0) {
        kiln::Log::Info("wallet: the start paid with {} {} began no round; given back",
                        d->startPaymentAmount_,
                        kiln::EnumName(static_cast<ECurrencyID>(d->startPaymentCurrency_)));
        AddAmountPlayerCurrency(static_cast<ECurrencyID>(d->startPaymentCurrency_),
                                d->startPaymentAmount_, true);
    }
    d->startPaymentCurrency_ = -1;
    d->startPaymentAmount_ = 0;
    s_bStartPaymentOfLastRun = false;
    // Saved at once, so the refund and the removed note reach the file together and a restart does
    // not find the payment open again.
    SaveRMS();
}

// Payments made since the last load are not touched; only one that was read from the file is
// settled here.
void PlayerProgressManager::SettleStartPaymentOfLastRun(bool bRoundInSave) {
    if (s_bStartPaymentOfLastRun) SettleStartPayment(bRoundInSave);
}

int PlayerProgressManager::AddItemToPlayerInventory(const ItemSimple& item, bool bIgnoreCap) {
    return AddItemToPlayerInventory(item.type, item.id, item.amount, bIgnoreCap);
}

int PlayerProgressManager::AddItemToPlayerInventory(EItemType type, int id, int nAmount,
                                                    bool bIgnoreCap) {
    // A life can arrive as an in-round item or as a currency. Both forms count as the same thing
    // and are passed to the round as INGAME_ITEM.
    const bool life =
        (type == EItemType::INGAME_ITEM && id == static_cast<int>(EIngameItemID::LIFE)) ||
        (type == EItemType::CURRENCY && id == static_cast<int>(ECurrencyID::INGAME_LIFE));
    if (type == EItemType::CURRENCY && !life) {
        return AddAmountPlayerCurrency(static_cast<ECurrencyID>(id), nAmount, bIgnoreCap);
    }
    // In-round items (and lives drawn as a currency) go to the live round;
    // outside one there is nothing to give them to.
    const bool time =
        type == EItemType::INGAME_ITEM && id == static_cast<int>(EIngameItemID::TIME_SECONDS);
    // With no round listening, or an amount of zero or less, nothing is given and the result is 0.
    if ((life || time) && nAmount > 0 && s_onIngameItemAdded) {
        s_onIngameItemAdded(ItemSimple(
            EItemType::INGAME_ITEM,
            static_cast<int>(life ? EIngameItemID::LIFE : EIngameItemID::TIME_SECONDS), nAmount));
        return nAmount;
    }
    return 0;
}

void PlayerProgressManager::RefreshInventory(
    const std::vector<CurrencyInventoryBase>& newCurrencies) {
    PlayerInfoRMSData* info = pPlayerInfoRMSData();
    if (info == nullptr || newCurrencies.empty()) return;
    // An empty list has already been turned away above, so it does not touch the wallet. The TOKEN
    // event is only requested here and goes out with the next UpdateInventory.
    info->CopyCurrencies(newCurrencies);
    SetEntityInventoryNeedUpdate(ECurrencyID::TOKEN, EEntityInventoryUpdateType::DATA, 0.0);
}

// Brings server-managed currencies to the backend's amounts; the others in the list are skipped,
// since the device keeps those itself.
void PlayerProgressManager::RefreshInventoryJustAdded(
    const std::vector<CurrencyInventoryBase>& newCurrencies) {
    for (const CurrencyInventoryBase& received : newCurrencies) {
        if (!Item{EItemType::CURRENCY, static_cast<int>(received.id)}.IsServerManaged()) continue;
        if (received.amount < 0) {
            kiln::Log::Warning("wallet: refused a negative amount {} of {} from the backend",
                               received.amount, kiln::EnumName(received.id));
            continue;
        }
        CurrencyInventory* c = GetCurrencyInventory(received.id);
        if (c == nullptr) continue;
        // Applies the difference: with 30 in the wallet and 50 received it adds 20, past the cap,
        // and that 20 remains marked as just added. The subtraction is done in 64 bits so it
        // cannot overflow an int.
        c->AddAmount(static_cast<std::int64_t>(received.amount) - c->GetAmount(), true);
    }
}

void PlayerProgressManager::TakeClaimedRewards(const std::vector<CurrencyInventoryBase>& answer,
                                               const std::vector<std::int64_t>& rewardBundles) {
    RefreshInventoryJustAdded(answer);
    // The answer's amounts are the backend's wallet, which only a
    // server-managed currency follows: the device's own take the reward.
    if (const ItemBundleManager* economy = ItemBundleManager::Instance()) {
        // A bundle listed twice is given twice, so the list must name each claimed reward once.
        for (const std::int64_t bundle : rewardBundles) {
            std::optional<std::vector<ItemSimple>> items;
            std::optional<std::vector<ItemRandom>> random;
            economy->GetItems(bundle, items, random);
            for (const ItemSimple& item : items.value_or(std::vector<ItemSimple>{})) {
                if (item.type != EItemType::CURRENCY || item.amount <= 0 ||
                    item.IsServerManaged()) {
                    continue;
                }
                CurrencyInventory* c = GetCurrencyInventory(static_cast<ECurrencyID>(item.id));
                if (c != nullptr) c->AddAmount(item.amount, true);
            }
        }
    }
    // Written at once, so claimed rewards do not depend on the next frame being reached.
    SaveRMS();
}

void PlayerProgressManager::ResetEntityInventoryAmountUpdateAll() {
    if (PlayerInfoRMSData* info = pPlayerInfoRMSData()) {
        for (CurrencyInventory& c : info->currencies) c.ResetAmountJustAdded();
    }
}

float PlayerProgressManager::GetAmountToUpdate(ECurrencyID eCurrencyId) {
    const CurrencyInventory* c =
        IsWalletId(eCurrencyId) ? GetCurrencyInventory(eCurrencyId) : nullptr;
    return c ? c->amountJustAdded : 0.0f;
}

// Moves the just-added amount towards zero without passing it, whatever the sign of step: 5 with a
// step of 2 becomes 3, then 1, then 0.
void PlayerProgressManager::ResetWithStepAmountToUpdate(ECurrencyID eCurrencyId, float step) {
    CurrencyInventory* c = IsWalletId(eCurrencyId) ? GetCurrencyInventory(eCurrencyId) : nullptr;
    if (c == nullptr || c->amountJustAdded == 0.0f) return;
    const float s = std::fabs(step);
    if (c->amountJustAdded > 0.0f) {
        c->amountJustAdded = std::max(0.0f, c->amountJustAdded - s);
    } else {
        c->amountJustAdded = std::min(0.0f, c->amountJustAdded + s);
    }
    // The notification below fires only for a flagged currency, so the flag has to be set first.
    SetEntityInventoryNeedUpdate(eCurrencyId, EEntityInventoryUpdateType::DATA, 0.0);
    SendEntityInventoryNeedUpdateNotification(eCurrencyId);
}

void PlayerProgressManager::SetEntityInventoryNeedUpdate(ECurrencyID eEntityInventory,
                                                         EEntityInventoryUpdateType type,
                                                         double fCurrentUtcTime) {
    if (type == EEntityInventoryUpdateType::NONE) return;
    for (EntityInventoryNeedUpdate& e : m_arrEntityInventoryNeedUpdate) {
        if (e.m_eType != eEntityInventory) continue;
        e.m_fCurrentUtcTime = fCurrentUtcTime;
        // Flags are combined, so several requests before the next notification lead to a single
        // event.
        e.m_nUpdateFlags |= static_cast<int>(type);
        return;
    }
}

void PlayerProgressManager::SendEntityInventoryNeedUpdateNotification(
    ECurrencyID eEntityInventory) {
    for (EntityInventoryNeedUpdate& e : m_arrEntityInventoryNeedUpdate) {
        if (e.m_eType != eEntityInventory) continue;
        if (e.m_nUpdateFlags & static_cast<int>(EEntityInventoryUpdateType::DATA)) {
            LogicEventManager::TriggerEvent(CurrencyInventory::AmountEventName(eEntityInventory));
        }
        e.m_nUpdateFlags = 0;
        return;
    }
}

// The record's own settings win over those of the editor asset, and within a list the first match
// counts. Null means that neither has an entry.
const EntityInventorySettings* PlayerProgressManager::GetEntityInventorySettings(
    ECurrencyID eEntityInventory) {
    if (const RMSPlayerProgressData* d = Data()) {
        for (const EntityInventorySettings& s : d->m_arrEntityInventorySettings) {
            if (s.m_eType == eEntityInventory) return &s;
        }
    }
    if (const PlayerSettingsData* editor = EditorPlayerSettings()) {
        for (const EntityInventorySettings& s : editor->m_arrEntityInventorySettings) {
            if (s.m_eType == eEntityInventory) return &s;
        }
    }
    return nullptr;
}

// A missing or non-positive setting reads as 1, so the result can be used as a divisor.
int PlayerProgressManager::GetEntityInventoryAmountPerUnit(ECurrencyID eEntityInventory) {
    const EntityInventorySettings* s = GetEntityInventorySettings(eEntityInventory);
    return s && s->m_nAmountPerUnit > 0 ? s->m_nAmountPerUnit : 1;
}

int PlayerProgressManager::GetEntityInventoryCap(ECurrencyID eEntityInventory) {
    const EntityInventorySettings* s = GetEntityInventorySettings(eEntityInventory);
    return s ? s->m_nCap : 0;
}

// ---- initial wallet from the server ---------------------------------------

void PlayerProgressManager::AddInitialWalletServer(
    const std::vector<CurrencySettings>& currencies) {
    PlayerInfoRMSData* info = pPlayerInfoRMSData();
    if (info == nullptr) return;
    // Goes through the wallet's entries, so a rule for a currency the wallet does not hold is
    // ignored. A negative value skips its own currency and the rest are still applied.
    for (CurrencyInventory& entry : info->currencies) {
        const auto rule =
            std::find_if(currencies.begin(), currencies.end(),
                         [&entry](const CurrencySettings& c) { return c.id == entry.id; });
        if (rule == currencies.end()) continue;
        if (rule->initialValue < 0) {
            kiln::Log::Warning("wallet: refused a negative initial value {} of {} from the backend",
                               rule->initialValue, kiln::EnumName(entry.id));
            continue;
        }
        entry.AddInitialAmount(rule->initialValue);
        // Keeps the starting amount from being shown as something just won.
        entry.ResetAmountJustAdded();
    }
}

// ---- exchange rules -------------------------------------------------------

namespace {

// The record's rules come before the editor's, so a search that stops at the first match prefers
// them. The pointers lead into both lists and are meant for use right away, not for keeping.
std::vector<const EconomyEntity*> ExchangeRules() {
    std::vector<const EconomyEntity*> rules;
    if (const RMSPlayerProgressData* d = PlayerProgressManager::Data()) {
        for (const EconomyEntity& e : d->m_arrEconomyEntity) rules.push_back(&e);
    }
    if (const EconomySettingsData* editor = EconomySettingsData::Current()) {
        for (const EconomyEntity& e : editor->m_arrEconomyEntity) rules.push_back(&e);
    }
    return rules;
}

}  // namespace

// Answers with the first rule that yields the currency, or with a default answer naming just that
// currency. Whether the price can be paid is a snapshot, so ExecuteBuy checks it again.
EconomyBuyEntityInventory PlayerProgressManager::GetEconomyBuyEntityInventory(
    ECurrencyID eEntityInventory) {
    EconomyBuyEntityInventory answer;
    answer.m_eReceivedItemType = eEntityInventory;
    for (const EconomyEntity* rule : ExchangeRules()) {
        if (rule->m_eReceivedItemType != eEntityInventory) continue;
        // Copies only the rule part of the answer; the availability flag belongs to the derived
        // type and is set next.
        static_cast<EconomyEntity&>(answer) = *rule;
        answer.m_bCostItemAvailableInInventory =
            GetCurrencyInventoryAmount(rule->m_eCostItemType) >= rule->m_nCostItemAmount;
        break;
    }
    return answer;
}

// The caller's copy of a rule is not taken at its word: it must equal a configured one. The price
// is taken before the goods are added, so a payment that fails gives nothing.
bool PlayerProgressManager::ExecuteBuy(const EconomyBuyEntityInventory& buy) {
    const std::vector<const EconomyEntity*> rules = ExchangeRules();
    const bool configured = std::any_of(
        rules.begin(), rules.end(), [&buy](const EconomyEntity* r) { return r->SameRule(buy); });
    // A rule with a negative side would turn a price into a grant.
    if (!configured || buy.m_nCostItemAmount < 0 || buy.m_nReceivedItemAmount < 0) return false;
    if (GetCurrencyInventoryAmount(buy.m_eCostItemType) < buy.m_nCostItemAmount) return false;
    // A free rule skips the payment, because adding 0 would return 0 and look like a refusal.
    if (buy.m_nCostItemAmount > 0 &&
        AddAmountPlayerCurrency(buy.m_eCostItemType, -buy.m_nCostItemAmount, false) == 0) {
        return false;
    }
    Statistics::SetProductPrice(buy.m_nCostItemAmount);
    AddAmountPlayerCurrency(buy.m_eReceivedItemType, buy.m_nReceivedItemAmount, false);
    return true;
}

// ---- classic records ------------------------------------------------------

namespace {

// Shared by the three classic getters, which pass the field they want. A record behind the last
// completed stage is raised to it and saved later: -1 with stage 12 completed becomes 12.
int& RaisedRecord(int RMSPlayerProgressData::*field) {
    // Stands in when no record is loaded. It is set back to -1 each time, so a value written
    // through the reference does not last.
    static int none = -1;
    RMSPlayerProgressData* d = PlayerProgressManager::Data();
    if (d == nullptr) {
        none = -1;
        return none;
    }
    int& value = d->*field;
    if (value < d->m_nLocalStageLastCompleted) {
        value = d->m_nLocalStageLastCompleted;
        PlayerProgressManager::SetSaveOnNextFrame();
    }
    return value;
}

}  // namespace

int PlayerProgressManager::nLocalLastStageCompleted() {
    const RMSPlayerProgressData* d = Data();
    return d ? d->m_nLocalStageLastCompleted : -1;
}

int PlayerProgressManager::nLocalClassicStageLastCompleted_easy() {
    return RaisedRecord(&RMSPlayerProgressData::m_nLocalClassicStageLastCompleted_easy);
}

int PlayerProgressManager::nLocalClassicStageLastCompleted_normal() {
    return RaisedRecord(&RMSPlayerProgressData::m_nLocalClassicStageLastCompleted_normal);
}

int PlayerProgressManager::nLocalClassicStageLastCompleted_original() {
    return RaisedRecord(&RMSPlayerProgressData::m_nLocalClassicStageLastCompleted_original);
}

// Stores the stage as given, even a lower one, but the getters raise it again to the last
// completed stage. An id other than ORIGINAL or NORMAL goes to the easy record.
void PlayerProgressManager::SetLocalClassicStageLastCompleted(EClassicGameID id, int stage) {
    RMSPlayerProgressData* d = Data();
    if (d == nullptr) return;
    int& record = id == EClassicGameID::ORIGINAL ? d->m_nLocalClassicStageLastCompleted_original
                  : id == EClassicGameID::NORMAL ? d->m_nLocalClassicStageLastCompleted_normal
                                                 : d->m_nLocalClassicStageLastCompleted_easy;
    record = stage;
    SetSaveOnNextFrame();
}

EClassicGameID PlayerProgressManager::eLastSelectedClassicGameID() {
    const RMSPlayerProgressData* d = Data();
    return d ? d->m_eLastSelectedClassicGameID : EClassicGameID::EASY;
}

void PlayerProgressManager::SetLastSelectedClassicGameID(EClassicGameID id) {
    RMSPlayerProgressData* d = Data();
    // Choosing the same game again does not cause a save.
    if (d == nullptr || d->m_eLastSelectedClassicGameID == id) return;
    d->m_eLastSelectedClassicGameID = id;
    SetSaveOnNextFrame();
}

int PlayerProgressManager::Get_LocalClassicStageLastCompleted_for_LastSelectedClassicGameID() {
    switch (eLastSelectedClassicGameID()) {
        case EClassicGameID::ORIGINAL:
            return nLocalClassicStageLastCompleted_original();
        case EClassicGameID::NORMAL:
            return nLocalClassicStageLastCompleted_normal();
        default:
            return nLocalClassicStageLastCompleted_easy();
    }
}

// Ids other than EASY and NORMAL get the original speed here, whereas the stage lookup above falls
// back to the easy record.
int PlayerProgressManager::GetClassicSpeedDifficultyID() {
    switch (eLastSelectedClassicGameID()) {
        case EClassicGameID::EASY:
            return static_cast<int>(ESpeedDifficultyID::SPEED_EASY);
        case EClassicGameID::NORMAL:
            return static_cast<int>(ESpeedDifficultyID::SPEED_NORMAL);
        default:
            return static_cast<int>(ESpeedDifficultyID::SPEED_ORIGINAL);
    }
}

// ---- countdown text -------------------------------------------------------

std::string PlayerProgressManager::GetTimerText(double now, double last, double duration) {
    // Time remains only while now lies strictly between last and last + duration. With last 40,
    // duration 200 and now 100 that is 140 seconds, shown as 02 minutes and 20 seconds.
    double remaining = 0.0;
    if (last < now && now < last + duration) remaining = last + duration - now;
    // A wait that is over, or a clock that is not a number, reads as zero.
    if (!std::isfinite(remaining) || remaining < 0.0) remaining = 0.0;
    // Limited before the conversion, because casting a double too large for a 64-bit integer is
    // undefined.
    const auto s = static_cast<std::int64_t>(std::min(remaining, 9.0e15));
    const TextsData& texts = GlobalTextsManager::TXT();
    // Below one hour the text uses minutes and seconds, from 3600 seconds on hours and minutes.
    std::string text = s < 3600 ? texts.TIMER_M_S.m_sValue : texts.TIMER_H_M.m_sValue;
    // Replaces each occurrence of the token and goes on searching behind the inserted value. A
    // token the text does not contain is simply skipped, so all three can be tried on either text.
    const auto replace = [&text](std::string_view token, const std::string& value) {
        for (std::size_t at = text.find(token); at != std::string::npos;
             at = text.find(token, at + value.size())) {
            text.replace(at, token.size(), value);
        }
    };
    replace("$S$", fmt::format("{:02}", s % 60));
    replace("$M$", fmt::format("{:02}", (s / 60) % 60));
    // Hours are not wrapped into days, so 3725 seconds give 01 and 360000 seconds give 100.
    replace("$H$", fmt::format("{:02}", s / 3600));
    return text;
}

}  // namespace nomzo
