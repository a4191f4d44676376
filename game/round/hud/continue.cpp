/*
 * Prepares a continue offer, buys it and applies it to the lost game. TryBuyOneContinue works on
 * selectedContinueSettings and either settles at once or leaves the answer to a video callback or
 * a backend request; results are handled in OnContinueActionResult. That method applies free and
 * video continues, flags paid ones as in progress, or opens the popup for the error. ApplyContinue
 * hands out the bundle and resumes the game, but only while applyContinueStatus holds one of the
 * two success values. Outside effects go through the optional hooks in Services.
 */
#include "game/round/hud/continue.h"

#include <memory>
#include <utility>

#include "kiln/services/log.h"

namespace nomzo {

namespace {

constexpr int kStaminaSaga = 1;
constexpr int kStaminaTournament = 2;

// Holding the instance in a slot lets ResetForTests destroy it and lets Refresh look for it
// without creating one.
std::unique_ptr<Continue>& Slot() {
    static std::unique_ptr<Continue> instance;
    return instance;
}

// A counter that starts counting from 0 when it was negative.
void Increment(int& counter) {
    counter = counter < 0 ? 1 : counter + 1;
}

}  // namespace

// ---- ContinueSettings -----------------------------------------------------------

bool ContinueSettings::PrepareAndCheckIfSettingsAreOK(
    EContinueNeededType eContinueNeededType, int step, bool /*usedRewardedAds*/,
    const std::function<std::vector<ItemSimple>(std::int64_t)>& bundleItems) {
    // Results of an earlier call are cleared first, since the same settings can be prepared again
    // for another step. With noOfRewardedAds at 2, steps 0 and 1 offer a video and step 2 does
    // not.
    IsFree = false;
    ReceiveItemBundleID = 0;
    ReceiveLives = 0;
    ReceiveTime = 0;
    Price.reset();
    RewardedAdsAvailable = step < noOfRewardedAds;
    PriceAvailable = !prices.empty();
    if (!RewardedAdsAvailable && !PriceAvailable) return false;

    switch (eContinueNeededType) {
        case EContinueNeededType::NOT_TIMED:
            ReceiveItemBundleID = receiveNotTimed;
            break;
        case EContinueNeededType::TIMED_WITH_LIFE:
            ReceiveItemBundleID = receiveTimedWithLife;
            break;
        case EContinueNeededType::TIMED_NO_LIFE:
            ReceiveItemBundleID = receiveTimedNoLife;
            break;
        default:
            return false;
    }
    // Without this hook both totals stay 0, so the check below refuses the offer.
    if (bundleItems) {
        for (const ItemSimple& item : bundleItems(ReceiveItemBundleID)) {
            if (item.type != EItemType::INGAME_ITEM) continue;
            if (item.id == static_cast<int>(EIngameItemID::TIME_SECONDS))
                ReceiveTime += item.amount;
            if (item.id == static_cast<int>(EIngameItemID::LIFE)) ReceiveLives += item.amount;
        }
    }
    // The bundle must hold what the player ran out of: time when lives remain on a timed level,
    // lives in the other two cases. A bundle with only the other kind is refused.
    switch (eContinueNeededType) {
        case EContinueNeededType::NOT_TIMED:
        case EContinueNeededType::TIMED_NO_LIFE:
            if (ReceiveLives <= 0) return false;
            break;
        case EContinueNeededType::TIMED_WITH_LIFE:
            if (ReceiveTime <= 0) return false;
            break;
        default:
            return false;
    }
    // Steps past the end keep the last price: with three prices, step 5 uses index 2. The sign
    // check comes before the cast, as -1 would turn into a huge index and pick the last price too.
    // An offer with videos but no prices leaves Price empty and is not free.
    if (step >= 0 && !prices.empty()) {
        const std::size_t at = std::min(static_cast<std::size_t>(step), prices.size() - 1);
        Price = prices[at];
        IsFree = !Price || Price->amount <= 0;
    }
    return true;
}

// ---- Continue -----------------------------------------------------------------------

Continue::Continue() {
    Init();
}

Continue& Continue::Instance() {
    auto& slot = Slot();
    // The constructor is private, so std::make_unique could not call it.
    if (!slot) slot.reset(new Continue());
    return *slot;
}

void Continue::ResetForTests() {
    // Destroying the instance also drops its services, and references obtained from Instance()
    // earlier become invalid.
    Slot().reset();
    s_bRefresh_ = false;
}

void Continue::Refresh() {
    s_bRefresh_ = true;
    // The flag is set even when no instance exists; only the popup hook needs one.
    if (Slot() && Slot()->m_services_.refreshPopup) Slot()->m_services_.refreshPopup();
}

void Continue::SetServices(Services services) {
    m_services_ = std::move(services);
}

// Resets the purchase state only; the installed services stay.
void Continue::Init() {
    continueStep = 0;
    selectedContinueSettings.reset();
    continueNeededType = EContinueNeededType::NOT_TIMED;
    applyContinueStatus = EApplyContinueStatus::UNAVAILABLE;
    successfullContinueTransactionInProgress = false;
}

ContinueSettings* Continue::GetCurrentGameContinueSettings(bool /*bCheckAndSet*/) {
    // No game offers a continue: a lost game goes straight to its loss.
    return nullptr;
}

bool Continue::IsFreeWithHint() const {
    return m_services_.isFreeWithHint ? m_services_.isFreeWithHint() : false;
}

bool Continue::IsFreeContinue() const {
    // A continue is free through the hint hook or through a prepared price of zero or less.
    return IsFreeWithHint() || (selectedContinueSettings && selectedContinueSettings->IsFree);
}

void Continue::TryBuyOneContinue(bool bUseRewardedAds) {
    EApplyContinueStatus status = EApplyContinueStatus::ALL_OK;
    continueFromRewardedAdd = bUseRewardedAds;
    if (!selectedContinueSettings) {
        status = EApplyContinueStatus::UNAVAILABLE;
    } else if (bUseRewardedAds) {
        if (selectedContinueSettings->RewardedAdsAvailable) {
            // The video's answer comes later through the callback; a game
            // without a video service launches nothing and hears nothing.
            applyContinueStatus = status;
            if (m_services_.launchRewardedVideo) {
                // The answer may come much later, so the callback looks the instance up again
                // instead of capturing this. SKIPPED matches neither branch and leaves the status
                // as it was set before the launch.
                m_services_.launchRewardedVideo([](EVideoResult result) {
                    if (result == EVideoResult::SUCCESS) {
                        Continue::Instance().OnContinueActionResult(
                            EApplyContinueStatus::ALL_OK_FROM_REWARDED_AD);
                    } else if (result == EVideoResult::FAILED) {
                        Continue::Instance().OnContinueActionResult(
                            EApplyContinueStatus::ERROR_ON_REWARDED_ADS);
                    }
                });
            }
            return;
        } else {
            status = EApplyContinueStatus::ERROR_ON_REWARDED_ADS;
        }
    } else if (!IsFreeContinue()) {
        const std::optional<ItemSimple>& price = selectedContinueSettings->Price;
        // A server-managed price is never taken from the local wallet. The method returns after
        // sending the request, and the outcome has to arrive through OnContinueActionResult.
        if (price && m_services_.isServerManaged && m_services_.isServerManaged(*price)) {
            applyContinueStatus = status;
            if (m_services_.requestContinueBuy) {
                m_services_.requestContinueBuy();
            } else {
                OnContinueActionResult(EApplyContinueStatus::ERROR_UNEXPECTED);
            }
            return;
        }
        if (price && price->type == EItemType::CURRENCY) {
            // Without a wallet hook the player counts as holding 0. For a price of 100, holding 80
            // ends as INSUFFICIENT_FUNDS with nothing spent, while holding exactly 100 is enough.
            const int held = m_services_.walletAmount ? m_services_.walletAmount(price->id) : 0;
            if (held < price->amount) {
                status = EApplyContinueStatus::INSUFFICIENT_FUNDS;
            } else if (m_services_.spendCurrency) {
                m_services_.spendCurrency(price->id, price->amount);
            } else {
                status = EApplyContinueStatus::ERROR_UNEXPECTED;
            }
        } else {
            status = EApplyContinueStatus::ERROR_UNEXPECTED;
        }
    }
    // Free continues get here with ALL_OK and no charge, alongside local purchases and the
    // immediate failures.
    OnContinueActionResult(status);
}

void Continue::ShowErrorPopup(const std::string& key, std::function<void()> action) {
    // With no popup hook the error is only logged and the action is dropped without being run.
    if (!m_services_.showErrorPopup) {
        kiln::Log::Warning("continue: {} ({})", key, static_cast<int>(applyContinueStatus));
        return;
    }
    ErrorPopup popup;
    popup.descriptionKey = key;
    popup.nStatus = static_cast<int>(applyContinueStatus);
    popup.action = std::move(action);
    m_services_.showErrorPopup(popup);
}

void Continue::OnContinueActionResult(EApplyContinueStatus newApplyContinueStatus) {
    // Stored before the switch because ApplyContinue checks this field and ShowErrorPopup reports
    // it.
    applyContinueStatus = newApplyContinueStatus;
    switch (newApplyContinueStatus) {
        case EApplyContinueStatus::ALL_OK:
            if (IsFreeContinue()) {
                ApplyContinue();
            } else {
                // A paid continue is not applied here; its items are given when ApplyContinue is
                // called separately.
                successfullContinueTransactionInProgress = true;
            }
            break;
        case EApplyContinueStatus::ALL_OK_FROM_REWARDED_AD:
            // The continue popup closes before the gift popup opens. ApplyContinue runs this hook
            // again at its end, so it is called twice on this path.
            if (m_services_.removeContinuePopup) m_services_.removeContinuePopup();
            if (m_services_.showReceivedFromVideoPopup) {
                m_services_.showReceivedFromVideoPopup(
                    [] { Continue::Instance().ApplyContinue(); });
            } else {
                ApplyContinue();
            }
            break;
        case EApplyContinueStatus::INSUFFICIENT_FUNDS:
            if (m_services_.showNotEnoughFunds && selectedContinueSettings &&
                selectedContinueSettings->Price) {
                m_services_.showNotEnoughFunds(*selectedContinueSettings->Price);
            }
            break;
        case EApplyContinueStatus::DATA_UNSYNCED:
        case EApplyContinueStatus::BUY_ERROR_PRICE_CHANGED:
            // Both statuses share one message, and its button asks for the game settings again.
            ShowErrorPopup("ERROR_DATA_UNSYNCED", [this] {
                if (m_services_.requestGameSettings) m_services_.requestGameSettings();
            });
            break;
        case EApplyContinueStatus::ERROR_ON_REWARDED_ADS: {
            ShowErrorPopup("TAV_REWARDED_VIDEO_ERROR", nullptr);
            break;
        }
        case EApplyContinueStatus::ERROR_UNEXPECTED:
        case EApplyContinueStatus::UNAVAILABLE:
            ShowErrorPopup("ERROR_UNEXPECTED", nullptr);
            break;
        default:
            break;
    }
}

void Continue::ApplyContinue() {
    // Clearing the status further down makes a repeated call stop here, so one success hands out
    // the bundle once.
    if (applyContinueStatus != EApplyContinueStatus::ALL_OK &&
        applyContinueStatus != EApplyContinueStatus::ALL_OK_FROM_REWARDED_AD) {
        return;
    }
    if (selectedContinueSettings && m_services_.bundleItems && m_services_.addItemToInventory) {
        for (const ItemSimple& item :
             m_services_.bundleItems(selectedContinueSettings->ReceiveItemBundleID)) {
            // The two stamina currencies are added with the flag that lets them pass the currency
            // cap; other items go in without it.
            const bool stamina = item.type == EItemType::CURRENCY &&
                                 (item.id == kStaminaSaga || item.id == kStaminaTournament);
            m_services_.addItemToInventory(item, stamina);
        }
    }
    // Only a hint continue uses the free counter; one that is free because its price is zero
    // counts as an ordinary continue.
    if (IsFreeWithHint()) {
        if (m_services_.numberOfFreeContinues) Increment(m_services_.numberOfFreeContinues());
        if (m_services_.markFreeHintDisplayed) m_services_.markFreeHintDisplayed();
    } else if (m_services_.numberOfContinues) {
        Increment(m_services_.numberOfContinues());
    }
    // Reset before the hooks below, so a call to ApplyContinue from inside them returns early.
    applyContinueStatus = EApplyContinueStatus::UNAVAILABLE;
    if (m_services_.onGameContinueOK) m_services_.onGameContinueOK();
    if (m_services_.removeContinuePopup) m_services_.removeContinuePopup();
}

}  // namespace nomzo
