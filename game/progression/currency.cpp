/*
 * Keeps the player's wallet: how amounts change under a cap, how they refill with time, and how a
 * backend reply overwrites the entries it manages. ApplyAdd and ApplyAutogenerate do the
 * arithmetic on rules and a time passed in; AddAmount and Update supply both, then raise the
 * amount event and ask for a save. Each entry has its own refill clock,
 * lastAutogenerateEpochTimestamp, restarted by a refill, by a spend from the maximum and by a
 * device time set back. The prediction methods read that clock without moving it.
 */
#include "game/progression/currency.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/core/base/logic_event_manager.h"
#include "game/core/base/time_manager.h"
#include "game/core/base/utils.h"
#include "game/online/statistics.h"
#include "game/progression/economy_manager.h"
#include "game/progression/player_progress_manager.h"
#include "kiln/services/log.h"

namespace nomzo {

namespace {

// Amounts are stored as int but summed in 64 bits; these bounds bring a sum back into range
// instead of letting it overflow.
constexpr std::int64_t kMaxAmount = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kMinAmount = std::numeric_limits<std::int32_t>::min();

int ClampAmount(std::int64_t v) {
    return static_cast<int>(std::clamp(v, kMinAmount, kMaxAmount));
}

// k steps of `perStep`, saturated at the largest amount.
std::int64_t Steps(std::int64_t k, std::int64_t perStep) {
    if (k <= 0 || perStep <= 0) return 0;
    // Divides before multiplying, so a huge step count from a very old clock saturates instead of
    // overflowing the product. The check above keeps the divisor from being 0.
    if (k > kMaxAmount / perStep) return kMaxAmount;
    return std::min(k * perStep, kMaxAmount);
}

// A clock read back from a save may hold any double; whole seconds of it.
std::int64_t ClockSeconds(double clock) {
    // A clock that is not a number counts as 0, which makes the entry look long overdue for a
    // refill.
    if (!std::isfinite(clock)) return 0;
    // Just below the 64-bit limit of about 9.22e18. Converting a larger double would be undefined,
    // and the gap leaves room to subtract such a clock from a present time in seconds.
    constexpr double kLimit = 9.0e18;
    return static_cast<std::int64_t>(std::clamp(std::floor(clock), -kLimit, kLimit));
}

// Null without an economy or for an unknown currency. ApplyAdd then applies no cap,
// ApplyAutogenerate gives nothing and CopyCurrencies skips the entry.
const CurrencySettings* RulesOf(ECurrencyID id) {
    EconomyManager* economy = EconomyManager::Instance();
    return economy ? economy->TryGetCurrencySettings(id) : nullptr;
}

}  // namespace

// With bFromServer the base ItemSettings part keeps its current values and just the currency's own
// rules are replaced.
void CurrencySettings::Copy(const CurrencySettings* p, bool bFromServer) {
    if (p == nullptr) return;
    if (!bFromServer) ItemSettings::Copy(p);
    id = p->id;
    initialValue = p->initialValue;
    maxLimit = p->maxLimit;
    canExceedLimit = p->canExceedLimit;
    autogenerateInterval = p->autogenerateInterval;
    autogenerateAmount = p->autogenerateAmount;
    serverManagement = p->serverManagement;
}

// An empty string means the settings are acceptable; otherwise the first failing rule is named. A
// maximum of -1 passes because negative maximums mean no cap.
std::string CurrencySettings::RefusalReason() const {
    if (initialValue < 0) return "a negative initial value";
    if (autogenerateAmount < 0) return "a negative regeneration amount";
    if (maxLimit < -1) return "a maximum below -1";
    return {};
}

// Shows the balance before the latest change: 8 held with 3 just added displays 5. After a spend
// the pending part is negative, so the old, higher amount is shown until ResetAmountJustAdded.
int CurrencyInventory::GetAmountToDisplay() const {
    // A saved amount just added may hold any float; only whole amounts in
    // the wallet's range count.
    const double pending =
        std::isfinite(amountJustAdded)
            ? std::clamp(std::trunc(static_cast<double>(amountJustAdded)),
                         static_cast<double>(kMinAmount), static_cast<double>(kMaxAmount))
            : 0.0;
    return ClampAmount(static_cast<std::int64_t>(amount) - static_cast<std::int64_t>(pending));
}

// Returns the change really made. It raises no event and asks for no save; callers do that.
int CurrencyInventory::ApplyAdd(const CurrencySettings* rules, std::int64_t n, bool bIgnoreCap,
                                std::int64_t now) {
    const std::int64_t held = amount;
    // A negative maximum is "none": nothing caps the currency.
    const bool capped = rules != nullptr && rules->maxLimit >= 0;
    // A spend from below the maximum leaves the clock alone, so time already waited still counts
    // towards the next step.
    if (n < 0) {
        // A spend larger than what is held is refused whole.
        if (held + n < 0) return 0;
        // A spend from the maximum or above restarts the clock, so the next
        // step comes a full interval after the spend. Only the price is
        // taken: bonus amounts above the maximum stay.
        if (capped && held >= rules->maxLimit)
            lastAutogenerateEpochTimestamp = static_cast<double>(now);
    } else if (capped && !bIgnoreCap && held + n > rules->maxLimit) {
        // A capped grant stops at the maximum and never takes away.
        n = std::max<std::int64_t>(0, rules->maxLimit - held);
    }
    // With a maximum of 5, a capped grant of 3 arrives here as 1 when 4 are held and as 0 when 8
    // are held. The reported change is taken from the clamped result, so it matches what the
    // wallet gained.
    const int result = ClampAmount(held + n);
    const int added = ClampAmount(static_cast<std::int64_t>(result) - held);
    amount = result;
    amountJustAdded = static_cast<float>(added);
    return added;
}

int CurrencyInventory::AddAmount(std::int64_t amountToAdd, bool bIgnoreCap) {
    const std::int64_t before = amount;
    // ApplyAdd makes the same check, but leaving here also spares the event and the save for a
    // refused spend. A return of 0 is not refusal in general: a grant at the maximum gives 0 as
    // well.
    if (amountToAdd < 0 && before + amountToAdd < 0) return 0;
    const int added = ApplyAdd(RulesOf(id), amountToAdd, bIgnoreCap, TimeManager::EpochTime());
    RaiseAmountEvent();
    PlayerProgressManager::SetSaveOnNextFrame();
    return added;
}

void CurrencyInventory::AddInitialAmount(int initial) {
    // Starts the refill clock with the entry, so the first interval is counted from now and not
    // from whatever the field held.
    lastAutogenerateEpochTimestamp = static_cast<double>(TimeManager::EpochTime());
    AddAmount(initial, false);
}

// Stores the amount as given, without a cap or sign check and without touching the refill clock;
// CopyCurrencies refuses negatives before calling. Clearing the pending part makes the new amount
// display at once.
void CurrencyInventory::SetAmount(int newAmount) {
    amount = newAmount;
    amountJustAdded = 0.0f;
    RaiseAmountEvent();
    PlayerProgressManager::SetSaveOnNextFrame();
}

void CurrencyInventory::ResetAmountJustAdded() {
    amountJustAdded = 0.0f;
    // The balance is unchanged, but GetAmountToDisplay now answers differently, so listeners must
    // hear of it.
    RaiseAmountEvent();
}

bool CurrencyInventory::ApplyAutogenerate(const CurrencySettings* rules, std::int64_t now) {
    if (rules == nullptr) return false;
    // At the maximum the clock is left to grow old. That is why ApplyAdd restarts it on a spend
    // from there; otherwise the spent amount would be refilled at once.
    if (rules->autogenerateInterval <= 0 || rules->maxLimit < 0 || amount >= rules->maxLimit) {
        return false;
    }
    const std::int64_t clock = ClockSeconds(lastAutogenerateEpochTimestamp);
    if (clock > now) {
        // The device's time was set back: the clock follows, nothing is given.
        lastAutogenerateEpochTimestamp = static_cast<double>(now);
        return false;
    }
    const std::int64_t elapsed = now - clock;
    if (elapsed < rules->autogenerateInterval) return false;
    // Whole intervals count: 1500 seconds elapsed at an interval of 600 give 2 steps. The capped
    // ApplyAdd below then cuts any excess.
    const std::int64_t toAdd =
        Steps(elapsed / rules->autogenerateInterval, rules->autogenerateAmount);
    ApplyAdd(rules, toAdd, false, now);
    // ApplyAdd has marked the refill as just added; clearing that shows it directly instead of
    // holding it back as pending.
    amountJustAdded = 0.0f;
    lastAutogenerateEpochTimestamp = static_cast<double>(now);
    return true;
}

void CurrencyInventory::Update(std::int64_t now) {
    if (EconomyManager::Instance() == nullptr) return;
    // Event, save and statistics follow a refill and not each call, so polling this often stays
    // quiet.
    if (!ApplyAutogenerate(RulesOf(id), now)) return;
    RaiseAmountEvent();
    PlayerProgressManager::SetSaveOnNextFrame();
    Statistics::SetProductType(Statistics::EProductType::AUTO_RECHARGE_ON_TIME);
    Statistics::OnEventInventoryAll(true);
}

float CurrencyInventory::NextAutogenerateAmountInSeconds(const CurrencySettings* rules,
                                                         std::int64_t now) const {
    if (rules == nullptr || rules->autogenerateInterval <= 0) return -1.0f;
    const std::int64_t interval = rules->autogenerateInterval;
    const std::int64_t elapsed = now - ClockSeconds(lastAutogenerateEpochTimestamp);
    const std::int64_t k = std::max<std::int64_t>(0, elapsed) / interval;
    // Counts steps already due but not yet given. If they would reach the maximum, the answer is
    // -1, as it is without rules or an interval.
    if (rules->maxLimit >= 1 && amount + Steps(k, rules->autogenerateAmount) >= rules->maxLimit) {
        return -1.0f;
    }
    return static_cast<float>(interval - elapsed);
}

float CurrencyInventory::NextAutogenerateRefillInSeconds(const CurrencySettings* rules,
                                                         std::int64_t now) const {
    if (rules == nullptr || rules->maxLimit < 0 || amount >= rules->maxLimit) return -1.0f;
    if (rules->autogenerateInterval <= 0 || rules->autogenerateAmount <= 0) return -1.0f;
    const std::int64_t interval = rules->autogenerateInterval;
    // A clock ahead of now counts as no time waited.
    const std::int64_t elapsed =
        std::max<std::int64_t>(0, now - ClockSeconds(lastAutogenerateEpochTimestamp));
    const std::int64_t k = elapsed / interval;
    const std::int64_t projected = amount + Steps(k, rules->autogenerateAmount);
    if (projected >= rules->maxLimit) return -1.0f;
    const std::int64_t missing = rules->maxLimit - projected;
    // Rounds up, since a partly needed step still takes a whole interval. With a maximum of 5, 1
    // held and 1 per 600 seconds, 700 elapsed seconds project to 2 held; 3 steps are missing, so
    // the result is 1800 - 100 = 1700.
    const std::int64_t steps =
        (missing + rules->autogenerateAmount - 1) / rules->autogenerateAmount;
    // The part of the current interval already waited counts towards the
    // first step.
    return static_cast<float>(steps * interval - (elapsed - k * interval));
}

float CurrencyInventory::GetNextAutogenerateAmountInSeconds() const {
    return NextAutogenerateAmountInSeconds(RulesOf(id), TimeManager::EpochTime());
}

float CurrencyInventory::GetNextAutogenerateRefillInSeconds() const {
    return NextAutogenerateRefillInSeconds(RulesOf(id), TimeManager::EpochTime());
}

// The event name is built from the enumerator's name, so renaming a currency also changes the
// event its listeners must use.
std::string CurrencyInventory::AmountEventName(ECurrencyID eId) {
    return std::string(kiln::EnumName(eId)) + "_AMOUNT";
}

void CurrencyInventory::RaiseAmountEvent() const {
    LogicEventManager::TriggerEvent(AmountEventName(id));
}

// Types other than these two give null. The pointer refers into the list's own vectors, so it
// lasts as long as they are not changed.
const ItemSettings* ItemSettingsListData::GetItemSettings(EItemType type, int id) const {
    if (type == EItemType::CURRENCY) {
        for (const CurrencySettings& c : currencies) {
            if (c.Id() == id) return &c;
        }
    } else if (type == EItemType::INGAME_ITEM) {
        for (const IngameItemSettings& i : ingameItems) {
            if (i.Id() == id) return &i;
        }
    }
    return nullptr;
}

// Currencies are searched first, so a currency wins over an in-game item with the same object
// type.
const ItemSettings* ItemSettingsListData::GetItemSettings(int interactiveObjectType) const {
    for (const CurrencySettings& c : currencies) {
        if (c.interactivObjectType == interactiveObjectType) return &c;
    }
    for (const IngameItemSettings& i : ingameItems) {
        if (i.interactivObjectType == interactiveObjectType) return &i;
    }
    return nullptr;
}

const CurrencySettings* ItemSettingsListData::GetCurrencySettings(ECurrencyID eId) const {
    for (const CurrencySettings& c : currencies) {
        if (c.id == eId) return &c;
    }
    return nullptr;
}

void PlayerInfoRMSData::Init() {
    currencies.clear();
    // Starts at 1, so the value 0 gets no entry. Amounts held before the call are dropped.
    for (int i = 1; i < static_cast<int>(ECurrencyID::COUNT); ++i) {
        currencies.emplace_back(static_cast<ECurrencyID>(i));
    }
}

CurrencyInventory& PlayerInfoRMSData::GetCurrency(ECurrencyID eId) {
    for (CurrencyInventory& c : currencies) {
        if (c.id == eId) return c;
    }
    // Creates a missing entry instead of failing. Growing the vector may move it, so references
    // from earlier calls must not be kept across this one.
    return currencies.emplace_back(eId);
}

void PlayerInfoRMSData::CopyCurrencies(const std::vector<CurrencyInventoryBase>& list) {
    for (const CurrencyInventoryBase& received : list) {
        const CurrencySettings* rules = RulesOf(received.id);
        // Balances the backend does not manage survive its reply. Without an economy there are no
        // rules, so nothing is copied.
        if (rules == nullptr || !rules->serverManagement) continue;
        if (received.amount < 0) {
            kiln::Log::Warning("wallet: refused a negative amount {} of {} from the backend",
                               received.amount, kiln::EnumName(received.id));
            continue;
        }
        // An entry the wallet lacks is skipped, not created.
        for (CurrencyInventory& c : currencies) {
            if (c.id == received.id) {
                c.SetAmount(received.amount);
                break;
            }
        }
    }
}

void PlayerInfoRMSData::CopyCurrencies(const std::vector<CurrencyInventory>& list) {
    std::vector<CurrencyInventoryBase> amounts(list.begin(), list.end());
    CopyCurrencies(amounts);
}

bool PlayerInfoRMSData::HasValidPid() const {
    return !Utils::IsStringNullOrEmptyOrZero(id) && !Utils::IsStringNullOrEmptyOrZero(jwt);
}

// Reads the bit mask and not arrSocialAccounts. The two can differ, because Copy replaces the mask
// in every case but the list just on request.
bool PlayerInfoRMSData::HasSocialAccountLinked() const {
    return (accountTypes & static_cast<int>(EOrvAccountType::GOOGLE)) != 0 ||
           (accountTypes & static_cast<int>(EOrvAccountType::GAMECENTER)) != 0;
}

namespace {

const AccountInfo* FirstOfKind(const std::vector<AccountInfo>& list, EOrvAccountType t) {
    for (const AccountInfo& account : list) {
        if (account.t == t) return &account;
    }
    return nullptr;
}

}  // namespace

bool PlayerInfoRMSData::IsLinkedToThisSocialAccount(ESocialPlatform socPlatform,
                                                    const std::string& sId) const {
    const AccountInfo* account =
        FirstOfKind(arrSocialAccounts, GetOrvSocialAccountType(socPlatform));
    return account != nullptr && account->id == sId;
}

// The pointer refers into arrSocialAccounts and must not be kept across a change to that list.
const AccountInfo* PlayerInfoRMSData::GetSocialAccountForCurrentPlatform() const {
    const zkSocialManager* social = zkSocialManager::Instance();
    const ESocialPlatform platform =
        social ? social->GetCurrentPlatformSpecificSocialType() : ESocialPlatform::NONE;
    return FirstOfKind(arrSocialAccounts, GetOrvSocialAccountType(platform));
}

void PlayerInfoRMSData::AddUniqueSocialAccount(const AccountInfo& acc) {
    for (AccountInfo& account : arrSocialAccounts) {
        if (account.t != acc.t) continue;
        if (account.id == acc.id) {
            account.name = acc.name;
            return;
        }
        break;  // only the first of a kind counts
    }
    // An account whose id differs from the first of its kind goes behind it, so FirstOfKind keeps
    // finding the earlier one.
    arrSocialAccounts.push_back(acc);
}

void PlayerInfoRMSData::Copy(const PlayerServerReceived& player, bool bOverwriteSocialAccountsToo) {
    id = player.id;
    jwt = player.jwt;
    name = player.name;
    accountTypes = player.accountTypes;
    if (bOverwriteSocialAccountsToo) arrSocialAccounts = player.arrSocialAccounts;
    // Merges the amounts through the backend filter instead of replacing the wallet, unlike the
    // fields above.
    CopyCurrencies(player.currencies);
}

void PlayerInfoRMSData::Update() {
    if (currencies.empty()) return;
    const std::int64_t now = TimeManager::EpochTime();
    // All entries share one `now`. The loop holds references into the vector, so nothing triggered
    // by an update may add an entry, as GetCurrency does for a missing id.
    for (CurrencyInventory& c : currencies) c.Update(now);
}

}  // namespace nomzo
