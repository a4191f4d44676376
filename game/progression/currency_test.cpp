/*
 * Drives the wallet arithmetic of CurrencyInventory through tables of cases: capped additions and
 * spends, regeneration over elapsed time, and the two countdowns. The tests call the Apply and
 * Next functions that take the rules and the time as arguments, so the results depend on neither
 * the saved progress nor the real clock. A last test covers CurrencySettings: what a copy from the
 * server leaves alone and which rules are refused.
 */
#include "game/progression/currency.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "game/progression/testing/progress_test_fixture.h"

namespace nomzo {
namespace {

// Large enough that a clock of 0 lies 3333 whole steps of 300 s in the past, far more than any
// small maximum needs.
constexpr std::int64_t kNow = 1'000'000;
constexpr int kIntMax = std::numeric_limits<int>::max();

// The defaults leave regeneration off, since an interval of 0 disables it; a maxLimit of -1 means
// no maximum.
CurrencySettings Capped(int maxLimit, std::int64_t interval = 0, int perStep = 0) {
    return testing_support::ProgressTest::Rules(ECurrencyID::STAMINA_SAGA, maxLimit, interval,
                                                perStep);
}

TEST(CurrencyInventoryTest, AddingFollowsTheCapAndRefusesOverspending) {
    struct Case {
        const char* what;
        int amount;
        std::optional<CurrencySettings> rules;
        std::int64_t add;
        bool ignoreCap;
        int result;
        int amountAfter;
        bool clockRestarted;
    };
    // The clock restarts when a spend starts at or above the maximum, even if the amount stays
    // above it: with a maximum of 10, both 10 to 9 and 15 to 13 restart it. A spend from 3 leaves
    // it alone, because regeneration was already running.
    const Case cases[] = {
        {"capped grant at the maximum", 10, Capped(10), 5, false, 0, 10, false},
        {"capped grant stops at the maximum", 8, Capped(10), 5, false, 2, 10, false},
        {"uncapped grant passes the maximum", 8, Capped(10), 5, true, 5, 13, false},
        {"capped grant above the maximum takes nothing away", 12, Capped(10), 1, false, 0, 12,
         false},
        {"spend larger than held is refused", 3, Capped(10), -5, false, 0, 3, false},
        {"spend of all that is held", 3, Capped(10), -3, false, -3, 0, false},
        {"spend from full restarts the clock", 10, Capped(10), -1, false, -1, 9, true},
        {"spend from above the maximum takes only the price", 15, Capped(10), -2, false, -2, 13,
         true},
        {"negative maximum caps nothing", 5, Capped(-1), 100, false, 100, 105, false},
        {"no rules known: no cap", 5, std::nullopt, 7, false, 7, 12, false},
        {"huge grant saturates", kIntMax - 1, Capped(-1), std::int64_t{1} << 40, false, 1, kIntMax,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CurrencyInventory entry(ECurrencyID::STAMINA_SAGA);
        entry.amount = c.amount;
        // A marker different from kNow, so that a restarted clock can be told from an untouched
        // one.
        entry.lastAutogenerateEpochTimestamp = 5.0;
        const int result = entry.ApplyAdd(c.rules ? &*c.rules : nullptr, c.add, c.ignoreCap, kNow);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(entry.amount, c.amountAfter);
        EXPECT_EQ(entry.lastAutogenerateEpochTimestamp, c.clockRestarted ? kNow : 5.0);
        // Rows without a change leave amountJustAdded unchecked; the table makes no promise about
        // it there.
        if (c.result != 0) {
            EXPECT_EQ(entry.amountJustAdded, static_cast<float>(c.result));
        }
    }
}

TEST(CurrencyInventoryTest, RegenerationOverElapsedTime) {
    struct Case {
        const char* what;
        int amount;
        CurrencySettings rules;
        std::int64_t clockAgo;  // negative: the clock is in the future
        bool changed;
        int amountAfter;
        std::int64_t clockAfterAgo;
    };
    // 700 s at 300 s per step are two whole steps, so 2 becomes 4 and the clock moves to now,
    // dropping the odd 100 s. 2000 s give six steps, but 2 + 6 stops at 5. In the last row a
    // million steps of kIntMax each come to about 2.1e15, so the product needs 64 bits before it
    // is capped.
    const Case cases[] = {
        {"two whole steps, the rest of an interval is lost", 2, Capped(5, 300, 1), 700, true, 4, 0},
        {"capped at the maximum", 2, Capped(5, 300, 1), 2000, true, 5, 0},
        {"less than a step", 2, Capped(5, 300, 1), 299, false, 2, 299},
        {"full: the clock stands", 5, Capped(5, 300, 1), 2000, false, 5, 2000},
        {"above the maximum: nothing", 7, Capped(5, 300, 1), 2000, false, 7, 2000},
        {"negative maximum: no regeneration", 2, Capped(-1, 300, 1), 2000, false, 2, 2000},
        {"no interval: no regeneration", 2, Capped(5, 0, 1), 2000, false, 2, 2000},
        {"clock in the future is pulled back", 2, Capped(5, 300, 1), -60, false, 2, 0},
        {"a new entry's clock of 0 fills at once", 0, Capped(5, 300, 1), kNow, true, 5, 0},
        {"steps times amount saturates in 64 bits", 0, Capped(kIntMax, 1, kIntMax), kNow, true,
         kIntMax, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CurrencyInventory entry(ECurrencyID::STAMINA_SAGA);
        entry.amount = c.amount;
        // A negative clockAgo lands ahead of now: -60 gives kNow + 60.
        entry.lastAutogenerateEpochTimestamp = static_cast<double>(kNow - c.clockAgo);
        EXPECT_EQ(entry.ApplyAutogenerate(&c.rules, kNow), c.changed);
        EXPECT_EQ(entry.amount, c.amountAfter);
        EXPECT_EQ(entry.lastAutogenerateEpochTimestamp,
                  static_cast<double>(kNow - c.clockAfterAgo));
        // Regenerated amounts are not reported as just added, so the displayed amount includes
        // them at once.
        EXPECT_EQ(entry.amountJustAdded, 0.0f);
    }
}

TEST(CurrencyInventoryTest, CountdownsToTheNextStepAndToFull) {
    const CurrencySettings rules = Capped(5, 300, 1);
    CurrencyInventory entry(ECurrencyID::STAMINA_SAGA);
    entry.amount = 2;
    entry.lastAutogenerateEpochTimestamp = static_cast<double>(kNow - 100);
    // 300 s per step minus the 100 s already elapsed.
    EXPECT_EQ(entry.NextAutogenerateAmountInSeconds(&rules, kNow), 200.0f);
    // Three steps to full, the first of which has 100 s behind it.
    EXPECT_EQ(entry.NextAutogenerateRefillInSeconds(&rules, kNow), 800.0f);

    // At the maximum no step is to come, so both countdowns answer -1 although the clock is still
    // set.
    entry.amount = 5;
    EXPECT_EQ(entry.NextAutogenerateAmountInSeconds(&rules, kNow), -1.0f);
    EXPECT_EQ(entry.NextAutogenerateRefillInSeconds(&rules, kNow), -1.0f);
    const CurrencySettings none = Capped(5, 0, 1);
    entry.amount = 2;
    EXPECT_EQ(entry.NextAutogenerateAmountInSeconds(&none, kNow), -1.0f);
    EXPECT_EQ(entry.NextAutogenerateRefillInSeconds(&none, kNow), -1.0f);
}

TEST(CurrencySettingsTest, ServerRulesKeepTheLocalLooksAndNegativeAmountsAreRefused) {
    CurrencySettings local = Capped(10, 300, 1);
    local.spriteAssocMenu = "menu_stamina";
    local.txtLabelName = "CURRENCY_STAMINA_SAGA";
    CurrencySettings server = Capped(20, 600, 2);
    server.spriteAssocMenu = "other";
    // Numbers are taken over while the sprite and the label stay local.
    local.Copy(&server, true);
    EXPECT_EQ(local.maxLimit, 20);
    EXPECT_EQ(local.autogenerateInterval, 600);
    EXPECT_EQ(local.spriteAssocMenu, "menu_stamina");
    EXPECT_EQ(local.txtLabelName, "CURRENCY_STAMINA_SAGA");

    EXPECT_TRUE(server.RefusalReason().empty());
    // -1 is accepted for the maximum only, where it means none.
    EXPECT_TRUE(Capped(-1).RefusalReason().empty());
    CurrencySettings bad = server;
    bad.initialValue = -5;
    EXPECT_FALSE(bad.RefusalReason().empty());
    // Starts again from accepted rules, so that the refusal can come only from the one field
    // changed next.
    bad = server;
    bad.autogenerateAmount = -1;
    EXPECT_FALSE(bad.RefusalReason().empty());
}

}  // namespace
}  // namespace nomzo
