#pragma once
// Currencies: their rules (CurrencySettings: initial value, maximum,
// time-based regeneration, whether the backend owns the amount) and the
// amounts held (CurrencyInventory, one wallet entry per currency, kept in the
// player record of the progress save).
//
// Wallet arithmetic is done in 64 bits and the stored amount is clamped to
// the 32-bit range, so neither a long absence nor a huge grant can overflow.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "game/online/account/account_info.h"
#include "game/progression/item_settings.h"
#include "kiln/data/record.h"

namespace nomzo {

// The rules of one currency; the keys are the field names, as the backend
// sends them and the economy save keeps them.
struct CurrencySettings : ItemSettings {
    ECurrencyID id = ECurrencyID::NONE;
    // Granted once as initial wallet (server rules), or when the hat that
    // burns it is first unlocked.
    int initialValue = 0;
    // Capped additions stop here; a negative value means no maximum and no
    // regeneration.
    int maxLimit = 0;
    bool canExceedLimit = false;
    // Seconds per regeneration step; 0 or less: no regeneration.
    std::int64_t autogenerateInterval = 0;
    int autogenerateAmount = 0;
    // The backend owns the amount: its answers overwrite it, and offers that
    // contain it are bought on the server.
    bool serverManagement = false;

    int Id() const override { return static_cast<int>(id); }
    // Copies the rules of `p`; from the server only the numbers and flags,
    // so sprites, labels and tutorials stay those of the local settings.
    void Copy(const CurrencySettings* p, bool bFromServer);
    // Why rules from the backend cannot be used (a negative amount other
    // than the maximum's "none" marker); empty when they can.
    std::string RefusalReason() const;
};
KILN_RECORD_DERIVED(CurrencySettings, ItemSettings, id, initialValue, maxLimit, canExceedLimit,
                    autogenerateInterval, autogenerateAmount, serverManagement)

// A currency amount as the backend sends it.
struct CurrencyInventoryBase {
    ECurrencyID id = ECurrencyID::NONE;
    int amount = 0;
};
KILN_RECORD(CurrencyInventoryBase, id, amount)

// A wallet entry. Changed only through PlayerProgressManager (its wallet
// operations), the backend refreshes and the regeneration.
struct CurrencyInventory : CurrencyInventoryBase {
    // The last change, so that counters can show the amount before it and
    // count towards the new one; 0 when nothing is pending.
    float amountJustAdded = 0.0f;
    // Epoch seconds of the last regeneration or clock restart.
    double lastAutogenerateEpochTimestamp = 0.0;

    CurrencyInventory() = default;
    explicit CurrencyInventory(ECurrencyID eId) { id = eId; }

    int GetAmount() const { return amount; }
    // The amount minus the amount just added, truncated.
    int GetAmountToDisplay() const;

    // Adds (a negative amount spends) under the currency's rules and returns
    // the change really made; raises the amount event when something was
    // asked of a held amount. A spend larger than the amount held is refused
    // with 0 and no event.
    int AddAmount(std::int64_t amountToAdd, bool bIgnoreCap);
    // Restarts the regeneration clock at now and adds `amount`, capped.
    void AddInitialAmount(int amount);
    // Sets the amount as the backend says: no cap, no clock change.
    void SetAmount(int newAmount);
    void ResetAmountJustAdded();
    // Per-frame work: the regeneration, at `now` (epoch seconds), read once
    // for the whole wallet.
    void Update(std::int64_t now);

    // Seconds to the next regeneration step; -1 when none is to come.
    float GetNextAutogenerateAmountInSeconds() const;
    // Seconds until regeneration reaches the maximum; -1 when it will not.
    float GetNextAutogenerateRefillInSeconds() const;

    // The arithmetic itself, with the rules (null: none known) and the time
    // given; the operations above fetch them. Nothing is raised here.
    int ApplyAdd(const CurrencySettings* rules, std::int64_t amountToAdd, bool bIgnoreCap,
                 std::int64_t now);
    // True when an amount was added.
    bool ApplyAutogenerate(const CurrencySettings* rules, std::int64_t now);
    float NextAutogenerateAmountInSeconds(const CurrencySettings* rules, std::int64_t now) const;
    float NextAutogenerateRefillInSeconds(const CurrencySettings* rules, std::int64_t now) const;

    // "<ECurrencyID name>_AMOUNT", the logic event of a currency's amount.
    static std::string AmountEventName(ECurrencyID eId);
    void RaiseAmountEvent() const;
};
KILN_RECORD_DERIVED(CurrencyInventory, CurrencyInventoryBase, amountJustAdded,
                    lastAutogenerateEpochTimestamp)

// The local editor data of items: every currency's rules as shipped and the
// in-round items.
struct ItemSettingsListData {
    std::vector<CurrencySettings> currencies;
    std::vector<IngameItemSettings> ingameItems;

    // CURRENCY: the first currency setting of that id; INGAME_ITEM: the first
    // in-round item setting; null otherwise or when none matches.
    const ItemSettings* GetItemSettings(EItemType type, int id) const;
    const ItemSettings* GetItemSettings(const ItemSimple& item) const {
        return GetItemSettings(item.type, item.id);
    }
    // The first currency, else in-round item, carried by that maze object.
    const ItemSettings* GetItemSettings(int interactiveObjectType) const;
    const CurrencySettings* GetCurrencySettings(ECurrencyID id) const;
};
KILN_RECORD(ItemSettingsListData, currencies, ingameItems)

// The player's backend identity and wallet, inside the progress save. `jwt`
// is the login token: it is written only enciphered and never logged.
struct PlayerServerReceived;

// The player's backend identity and wallet, kept in the progress save. "0"
// or an empty text means no id, no token or no name.
struct PlayerInfoRMSData {
    std::string id = "0";
    std::string jwt = "0";
    std::string name = "0";
    // Bits of EOrvAccountType for the accounts linked to the player.
    std::int32_t accountTypes = 0;
    std::vector<AccountInfo> arrSocialAccounts;
    std::vector<CurrencyInventory> currencies;

    // Both the id and the token are there: the logged-in test.
    bool HasValidPid() const;
    bool HasSocialAccountLinked() const;
    // The first linked account of the platform's kind has exactly this id.
    bool IsLinkedToThisSocialAccount(ESocialPlatform socPlatform, const std::string& sId) const;
    // The first linked account of the device platform's kind, or null.
    const AccountInfo* GetSocialAccountForCurrentPlatform() const;
    // Renames the first account of that kind when it has that id, else
    // appends a copy.
    void AddUniqueSocialAccount(const AccountInfo& acc);
    // The server's player: identity, linked accounts (only when asked) and
    // the server-managed amounts. The server's classic progress is the
    // classic checkpoints' to take; this record does not keep it.
    void Copy(const PlayerServerReceived& player, bool bOverwriteSocialAccountsToo);

    // An empty wallet with one entry at 0 for each currency 1 to 10.
    void Init();
    // The entry of that id, appended at 0 when there is none.
    CurrencyInventory& GetCurrency(ECurrencyID eId);
    // Amounts of server-managed currencies, as the backend lists them;
    // negative amounts are refused and logged.
    void CopyCurrencies(const std::vector<CurrencyInventoryBase>& list);
    void CopyCurrencies(const std::vector<CurrencyInventory>& list);
    // Regeneration of every entry, in list order.
    void Update();
};
KILN_RECORD(PlayerInfoRMSData, id, jwt, name, accountTypes, arrSocialAccounts, currencies)

// Short statistics of a server player, for the account choice.
struct PlayerMazesShortStats {
    std::int32_t noMazes = 0;
    std::int32_t finished = 0;
};
KILN_RECORD(PlayerMazesShortStats, noMazes, finished)

// The player as the backend returns it. `classic` is the classic
// checkpoints' record (ClassicReceivedData), which sits above this layer, so
// it stays JSON here for its owner.
struct PlayerServerReceived : PlayerInfoRMSData {
    std::string switchJwt;
    std::optional<PlayerMazesShortStats> mazes;
    std::optional<nlohmann::json> classic;
};
KILN_RECORD_DERIVED(PlayerServerReceived, PlayerInfoRMSData, switchJwt, mazes, classic)

// A wallet answer.
struct PlayerInventoryData {
    std::vector<CurrencyInventoryBase> currencies;
};
KILN_RECORD(PlayerInventoryData, currencies)

}  // namespace nomzo
