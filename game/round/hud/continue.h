#pragma once
// Continue: the machinery that would let a player go on with a lost game by
// paying a price (currency, a server purchase or a rewarded video) for lives
// or time from an item bundle.
//
// No game offers a continue: GetCurrentGameContinueSettings answers none, so
// the level rules go straight to the lost game. The buy and apply steps are
// still whole, for the day an offer is chosen; they reach the economy, the
// ads, the backend and the popups through Continue::Services, which by
// default answer as an offline game with nothing to sell.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/progression/game_type.h"
#include "game/progression/item_simple.h"
#include "kiln/data/record.h"
#include "kiln/services/enum.h"

namespace nomzo {

KILN_ENUM(EContinueNeededType, int, NOT_TIMED = 0, TIMED_WITH_LIFE = 1, TIMED_NO_LIFE = 2);
KILN_ENUM(EApplyContinueStatus, int, ALL_OK = 0, ALL_OK_FROM_REWARDED_AD = 1,
          INSUFFICIENT_FUNDS = 2, DATA_UNSYNCED = 3, BUY_ERROR_PRICE_CHANGED = 4,
          ERROR_ON_REWARDED_ADS = 5, ERROR_UNEXPECTED = 6, UNAVAILABLE = 7);

// One continue offer as the server sends it (the first five fields are the
// stored keys) with the values prepared for one purchase.
struct ContinueSettings {
    EGameType gameType = EGameType::GAME_TYPE_NONE;
    std::int32_t noOfRewardedAds = 0;
    std::int64_t receiveNotTimed = 0;
    std::int64_t receiveTimedWithLife = 0;
    std::int64_t receiveTimedNoLife = 0;
    std::vector<ItemSimple> prices;

    // Prepared by PrepareAndCheckIfSettingsAreOK; not stored.
    std::int64_t ReceiveItemBundleID = 0;
    std::int32_t ReceiveLives = 0;
    std::int32_t ReceiveTime = 0;
    std::optional<ItemSimple> Price;
    bool RewardedAdsAvailable = false;
    bool PriceAvailable = false;
    bool IsFree = false;

    // Fills the prepared values for a need at a continue step; false when
    // the offer cannot be bought or gives nothing the need can use.
    // `bundleItems` gives the simple items of an item bundle.
    bool PrepareAndCheckIfSettingsAreOK(
        EContinueNeededType eContinueNeededType, int continueStep, bool usedRewardedAds,
        const std::function<std::vector<ItemSimple>(std::int64_t)>& bundleItems);
};
KILN_RECORD(ContinueSettings, gameType, noOfRewardedAds, receiveNotTimed, receiveTimedWithLife,
            receiveTimedNoLife, prices)

KILN_ENUM(EIngameItemSettingsID, int, NONE = 0, LIFE = 1, TIME_SECONDS = 2, USE_HAT_PIRATE = 50,
          USE_HAT_ZEUS = 51, USE_HAT_MAGICIAN = 52, USE_HAT_ALIEN = 53, PLAY_CLASSIC = 100);

class Continue {
public:
    // The rewarded video's outcome.
    KILN_NESTED_ENUM(EVideoResult, int, SUCCESS = 0, FAILED = 1, SKIPPED = 2);

    // The popups the reactions open (texts are keys of the text table).
    struct ErrorPopup {
        std::string descriptionKey;
        int nStatus = 0;
        // The button and the back key: close the popup, then this (may be empty).
        std::function<void()> action;
        bool bWithTitle = false;
    };

    // What a continue needs from its neighbours.
    struct Services {
        std::function<std::vector<ItemSimple>(std::int64_t bundleId)> bundleItems;
        std::function<bool(const ItemSimple&)> isServerManaged;
        std::function<int(int currencyId)> walletAmount;
        std::function<void(int currencyId, int amount)> spendCurrency;
        // Adds an item to the inventory; the flag lets it pass the currency cap.
        std::function<void(const ItemSimple&, bool bIgnoreCap)> addItemToInventory;
        std::function<void(std::function<void(EVideoResult)> done)> launchRewardedVideo;
        std::function<void()> requestContinueBuy;
        std::function<void()> requestGameSettings;
        std::function<bool()> isFreeWithHint;
        std::function<void()> markFreeHintDisplayed;
        std::function<void(const ItemSimple& price)> showNotEnoughFunds;
        std::function<void(const ErrorPopup&)> showErrorPopup;
        // The video gift popup: its PLAY button and the back key run `play`.
        std::function<void(std::function<void()> play)> showReceivedFromVideoPopup;
        std::function<void()> removeContinuePopup;
        std::function<void()> onGameContinueOK;
        // The round data's continue counters.
        std::function<int&()> numberOfContinues;
        std::function<int&()> numberOfFreeContinues;
        std::function<void()> refreshPopup;
    };

    static Continue& Instance();
    static void ResetForTests();
    // Marks the continue popup for a refresh.
    static void Refresh();
    static bool refreshRequested() { return s_bRefresh_; }

    // Replaces the neighbours; unset hooks keep the offline answers.
    void SetServices(Services services);
    Services& services() { return m_services_; }

    void Init();

    // None: no game offers a continue.
    ContinueSettings* GetCurrentGameContinueSettings(bool bCheckAndSet);
    bool IsFreeWithHint() const;
    void TryBuyOneContinue(bool bUseRewardedAds);
    void OnContinueActionResult(EApplyContinueStatus newApplyContinueStatus);
    void ApplyContinue();

    bool continueFromRewardedAdd = false;
    std::int32_t continueStep = 0;
    std::optional<ContinueSettings> selectedContinueSettings;
    EContinueNeededType continueNeededType = EContinueNeededType::NOT_TIMED;
    EApplyContinueStatus applyContinueStatus = EApplyContinueStatus::UNAVAILABLE;
    bool successfullContinueTransactionInProgress = false;

private:
    Continue();
    bool IsFreeContinue() const;
    void ShowErrorPopup(const std::string& key, std::function<void()> action);

    Services m_services_;
    static inline bool s_bRefresh_ = false;
};

}  // namespace nomzo
