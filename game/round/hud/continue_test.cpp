/*
 * Runs the Continue singleton against fake services and checks what it charges, grants, counts and
 * reports. The fixture resets the singleton, installs lambdas that read and write its own fields,
 * and resets again on destruction because those lambdas capture the fixture's address. A test
 * stores a prepared offer in selectedContinueSettings, calls TryBuyOneContinue or the captured
 * video callback, then reads the wallet, the counters and the popup keys.
 */
#include "game/round/hud/continue.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace nomzo {
namespace {

ItemSimple Life(int n) {
    return {EItemType::INGAME_ITEM, static_cast<int>(EIngameItemID::LIFE), n};
}
ItemSimple Seconds(int n) {
    return {EItemType::INGAME_ITEM, static_cast<int>(EIngameItemID::TIME_SECONDS), n};
}
ItemSimple Tokens(int n) {
    return {EItemType::CURRENCY, 3, n};
}

class ContinueTest : public ::testing::Test {
protected:
    ContinueTest() {
        Continue::ResetForTests();
        bundles_[1] = {Life(1)};
        bundles_[2] = {Seconds(20), Life(1)};
        bundles_[3] = {Seconds(30)};
        Continue::Services s;
        // operator[] inserts an empty bundle for an id that is not in the map, so an unknown id
        // reads as "gives nothing" instead of failing.
        s.bundleItems = [this](std::int64_t id) { return bundles_[id]; };
        // The currency id is ignored here and in spendCurrency: every currency draws on the one
        // wallet_.
        s.walletAmount = [this](int) { return wallet_; };
        s.spendCurrency = [this](int, int amount) { wallet_ -= amount; };
        s.addItemToInventory = [this](const ItemSimple& item, bool) { received_.push_back(item); };
        s.showErrorPopup = [this](const Continue::ErrorPopup& p) {
            popups_.push_back(p.descriptionKey);
        };
        // The funds popup has a service of its own and brings no description key, so a made-up key
        // goes into the same list to keep the order of popups visible.
        s.showNotEnoughFunds = [this](const ItemSimple&) { popups_.push_back("NOT_ENOUGH_FUNDS"); };
        s.onGameContinueOK = [this] { ++continued_; };
        // Returned by reference because Continue writes the new count back through it; a copy
        // would leave continues_ unchanged.
        s.numberOfContinues = [this]() -> int& { return continues_; };
        s.numberOfFreeContinues = [this]() -> int& { return freeContinues_; };
        s.isFreeWithHint = [this] { return freeWithHint_; };
        // Holds the callback instead of calling it, so a test decides when the video ends, with
        // which result and how often.
        s.launchRewardedVideo = [this](std::function<void(Continue::EVideoResult)> done) {
            video_ = std::move(done);
        };
        c().SetServices(std::move(s));
    }
    ~ContinueTest() override { Continue::ResetForTests(); }

    static Continue& c() { return Continue::Instance(); }

    // The receive numbers are keys into bundles_: 1 grants one life, 3 grants 30 seconds. A test
    // changes one of them to make an offer unusable for a given need.
    ContinueSettings Offer(std::vector<ItemSimple> prices, int ads = 0) {
        ContinueSettings o;
        o.noOfRewardedAds = ads;
        o.receiveNotTimed = 1;
        o.receiveTimedWithLife = 3;
        o.receiveTimedNoLife = 1;
        o.prices = std::move(prices);
        return o;
    }
    // Works on a copy because the check also writes the derived values (Price, ReceiveLives,
    // IsFree) into the offer. The copy must be prepared before it is stored, or the purchase would
    // see an offer without them.
    void Select(ContinueSettings offer, int step = 0) {
        EXPECT_TRUE(offer.PrepareAndCheckIfSettingsAreOK(EContinueNeededType::NOT_TIMED, step,
                                                         false, c().services().bundleItems));
        c().selectedContinueSettings = offer;
    }

    std::map<std::int64_t, std::vector<ItemSimple>> bundles_;
    std::vector<ItemSimple> received_;
    std::vector<std::string> popups_;
    std::function<void(Continue::EVideoResult)> video_;
    int wallet_ = 10;
    int continued_ = 0;
    // Starts below zero to show that the first applied continue makes the count 1, not 0.
    int continues_ = -1;
    int freeContinues_ = 0;
    bool freeWithHint_ = false;
};

TEST_F(ContinueTest, NoGameOffersAContinue) {
    EXPECT_EQ(c().GetCurrentGameContinueSettings(true), nullptr);
    EXPECT_EQ(c().applyContinueStatus, EApplyContinueStatus::UNAVAILABLE);
    // Trying to buy without an offer still tells the player: the status stays UNAVAILABLE while
    // the popup is the general ERROR_UNEXPECTED.
    c().TryBuyOneContinue(false);
    EXPECT_EQ(c().applyContinueStatus, EApplyContinueStatus::UNAVAILABLE);
    EXPECT_EQ(popups_, std::vector<std::string>{"ERROR_UNEXPECTED"});
    EXPECT_EQ(continued_, 0);
}

TEST_F(ContinueTest, OffersAreCheckedForWhatTheNeedCanUse) {
    const auto& items = c().services().bundleItems;
    ContinueSettings o = Offer({Tokens(5), Tokens(8)});
    EXPECT_TRUE(o.PrepareAndCheckIfSettingsAreOK(EContinueNeededType::NOT_TIMED, 7, false, items));
    EXPECT_EQ(o.ReceiveLives, 1);
    EXPECT_EQ(o.Price->amount, 8) << "a step past the list uses the last price";
    EXPECT_FALSE(o.IsFree);
    EXPECT_TRUE(
        o.PrepareAndCheckIfSettingsAreOK(EContinueNeededType::TIMED_WITH_LIFE, 0, false, items));
    EXPECT_EQ(o.ReceiveTime, 30);
    o.receiveTimedWithLife = 1;  // a bundle of lives only
    EXPECT_FALSE(
        o.PrepareAndCheckIfSettingsAreOK(EContinueNeededType::TIMED_WITH_LIFE, 0, false, items));
    o.receiveTimedNoLife = 3;  // a bundle of time only
    EXPECT_FALSE(
        o.PrepareAndCheckIfSettingsAreOK(EContinueNeededType::TIMED_NO_LIFE, 0, false, items));
    // An empty price list and a price of 0 differ: the first makes the offer invalid, the second
    // makes it valid and free.
    ContinueSettings none = Offer({});
    EXPECT_FALSE(
        none.PrepareAndCheckIfSettingsAreOK(EContinueNeededType::NOT_TIMED, 0, false, items));
    ContinueSettings zero = Offer({Tokens(0)});
    EXPECT_TRUE(
        zero.PrepareAndCheckIfSettingsAreOK(EContinueNeededType::NOT_TIMED, 0, false, items));
    EXPECT_TRUE(zero.IsFree) << "a price of 0 makes the continue free";
}

TEST_F(ContinueTest, PaidFreeAndShortContinues) {
    // Paid with currency: the amount leaves the wallet and the popup's
    // animation applies it later.
    Select(Offer({Tokens(4)}));
    // 10 in the wallet less the price of 4 leaves 6. The payment happens here, the continue itself
    // only in ApplyContinue(), so continued_ is still 0 in between.
    c().TryBuyOneContinue(false);
    EXPECT_EQ(wallet_, 6);
    EXPECT_TRUE(c().successfullContinueTransactionInProgress);
    EXPECT_EQ(continued_, 0);
    c().ApplyContinue();
    EXPECT_EQ(continued_, 1);
    EXPECT_EQ(continues_, 1) << "counted from 0 when it was negative";
    EXPECT_EQ(received_.size(), 1u);
    EXPECT_EQ(c().applyContinueStatus, EApplyContinueStatus::UNAVAILABLE);
    c().ApplyContinue();
    EXPECT_EQ(continued_, 1) << "applied once";

    // Not enough in the wallet.
    Select(Offer({Tokens(40)}));
    c().TryBuyOneContinue(false);
    EXPECT_EQ(c().applyContinueStatus, EApplyContinueStatus::INSUFFICIENT_FUNDS);
    EXPECT_EQ(popups_.back(), "NOT_ENOUGH_FUNDS");

    // Free with the hint: applied at once and counted as free.
    freeWithHint_ = true;
    // No new Select: the offer of 40 is still the last one stored, and the wallet holds 6. An
    // unchanged wallet therefore shows that the hint bypasses the price.
    c().TryBuyOneContinue(false);
    EXPECT_EQ(continued_, 2);
    EXPECT_EQ(freeContinues_, 1);
    EXPECT_EQ(wallet_, 6);
}

TEST_F(ContinueTest, RewardedVideoPaths) {
    Select(Offer({Tokens(4)}, 1));
    c().TryBuyOneContinue(true);
    ASSERT_TRUE(video_);
    video_(Continue::EVideoResult::SKIPPED);
    EXPECT_EQ(c().applyContinueStatus, EApplyContinueStatus::ALL_OK);
    EXPECT_EQ(continued_, 0) << "a skipped video applies nothing";
    // The same callback is called again after a skip, so it must stay usable for more than one
    // result.
    video_(Continue::EVideoResult::SUCCESS);
    EXPECT_EQ(continued_, 1) << "no gift popup installed: applied at once";
    video_(Continue::EVideoResult::FAILED);
    EXPECT_EQ(popups_.back(), "TAV_REWARDED_VIDEO_ERROR");

    Select(Offer({Tokens(4)}, 0));  // no video steps left
    // video_ still holds the callback of the first offer, so the check rests on the status and not
    // on whether a callback is set.
    c().TryBuyOneContinue(true);
    EXPECT_EQ(c().applyContinueStatus, EApplyContinueStatus::ERROR_ON_REWARDED_ADS);
}

TEST_F(ContinueTest, StatusTable) {
    struct Case {
        EApplyContinueStatus status;
        const char* popup;
    };
    const Case cases[] = {
        {EApplyContinueStatus::DATA_UNSYNCED, "ERROR_DATA_UNSYNCED"},
        {EApplyContinueStatus::BUY_ERROR_PRICE_CHANGED, "ERROR_DATA_UNSYNCED"},
        {EApplyContinueStatus::ERROR_ON_REWARDED_ADS, "TAV_REWARDED_VIDEO_ERROR"},
        {EApplyContinueStatus::ERROR_UNEXPECTED, "ERROR_UNEXPECTED"},
        {EApplyContinueStatus::UNAVAILABLE, "ERROR_UNEXPECTED"},
    };
    for (const Case& k : cases) {
        popups_.clear();
        // Stores the status and picks its popup. The list is cleared before each case, so a second
        // popup for one status would fail the comparison too.
        c().OnContinueActionResult(k.status);
        EXPECT_EQ(c().applyContinueStatus, k.status);
        EXPECT_EQ(popups_, std::vector<std::string>{k.popup}) << static_cast<int>(k.status);
    }
    popups_.clear();
    // A value outside the table is passed in to show that it raises no popup.
    c().OnContinueActionResult(static_cast<EApplyContinueStatus>(42));
    EXPECT_TRUE(popups_.empty());
    EXPECT_EQ(continued_, 0);
}

}  // namespace
}  // namespace nomzo
