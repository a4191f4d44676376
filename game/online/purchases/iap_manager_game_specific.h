#pragma once
// The game's side of real-money purchases: what the store tiles, the
// impulse-buy popup, the maze buy screen and the settings screen call to buy
// an offer, buy a maze pack or restore purchases, and the rule that a restore
// runs at most once per 600 seconds.
//
// The client grants no offer items itself: the purchase context tells the
// store and its validation service who buys what, and the wallet follows the
// backend's answers. What this needs of the layers above (the player record,
// the offers, the mazes catalogue) it reaches through PurchasesPort.
#include <cstdint>
#include <functional>
#include <string>

#include "game/online/purchases/iap_records.h"

#include "kiln/core/port.h"

namespace nomzo {

struct Offer;

struct PurchasesPort : kiln::Port<PurchasesPort> {
    // The player's backend id when the player record has a valid one (an id
    // and a token, neither empty nor "0"); "" otherwise.
    std::function<std::string()> validPlayerId;
    // The offer's id and the store product id it is paid with ("" when the
    // offer is not paid with one).
    std::function<int(const Offer&)> offerId;
    std::function<std::string(const Offer&)> offerStoreProductId;
    // The mazes catalogue's unlock of a promotion group, without and with
    // the maze-unlocked popup.
    std::function<void(EPromotionGroupId)> unlockPromotionGroup;
    std::function<void(EPromotionGroupId)> unlockPromotionGroupWithUI;
    // Asks the backend for the player's inventory.
    std::function<void()> requestPlayerInventory;
};

class IAPManagerGameSpecific {
public:
    static constexpr std::int64_t MIN_INTERVAL_FOR_RESTORE_IAP = 600;

    static IAPManagerGameSpecific& Instance();
    static void ResetForTests();

    std::int64_t lastTimeWhenRestoreButtonWasPressed = 0;
    bool lastBuyWasRestore = false;

    // True when handled: a store call started, the offline text or the
    // restore-lock popup shown. False when nothing could start; the caller
    // then shows the unexpected-error popup.
    bool Buy(const Offer* offer, bool restore);
    bool Buy(EPromotionGroupId promotionGroupId, bool restore);
    // The store's price text of the product that sells the group; "" for none.
    std::string GetProductPrice(EPromotionGroupId promotionGroupId) const;
    void OnRestoreDone();

    static bool IsApplicationInSandBox() { return m_bIsApplicationInSandBox; }
    static void SetApplicationInSandBox(bool value) { m_bIsApplicationInSandBox = value; }

    // The current market's product id of the first group record with that
    // group; "" when there is none.
    static std::string ProductIdOfGroup(EPromotionGroupId promotionGroupId);
    // The group of the first record whose current-market id is `productId`;
    // NONE when there is none.
    static EPromotionGroupId GroupOfProduct(const std::string& productId);

private:
    GameSpecificData Context(std::string offerId) const;
    bool Restore(std::string offerId);
    // Registers the wait for the store and starts the buy; false, with
    // nothing registered, when the library refuses the product.
    bool StartBuy(const std::string& productId, GameSpecificData context);
    void ShowRestoreLockPopup() const;

    static inline bool m_bIsApplicationInSandBox = false;
};

}  // namespace nomzo
