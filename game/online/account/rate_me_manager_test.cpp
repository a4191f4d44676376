/*
 * Tests the popup decision, the counting and the reading of the stored record. The fixture owns
 * the record and lends it to the manager through a record source, while a fake clock and scoped
 * settings fix the time and the connectivity. Tests change the record directly, call the single
 * manager instance and look at both the result and the recorded refusal. Since that instance
 * outlives a test, it is reset before and after each one.
 */
#include "game/online/account/rate_me_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "game/core/settings/game_settings.h"
#include "game/core/testing/save_test_support.h"
#include "kiln/data/record.h"
#include "kiln/services/clock.h"

namespace nomzo {
namespace {

constexpr std::int64_t kNow = 1'800'000'000;
constexpr std::int64_t kMinute = 60;
constexpr std::int64_t kDay = 24 * 60 * kMinute;

class RateMeTest : public ::testing::Test {
protected:
    // The clock takes milliseconds, while the manager and the record count in seconds.
    RateMeTest() : clock_(kNow * 1000) {
        // Must come before SetRecordSource, because the reset also removes the installed source.
        RateMeManager::ResetForTests();
        // present_ is read at every call, so a test can take the record away and give it back
        // midway.
        RateMeManager::SetRecordSource([this] { return present_ ? &record_ : nullptr; });
        SetOnline(true);
    }
    // The source captures this fixture and must be gone before the fixture is destroyed.
    ~RateMeTest() override { RateMeManager::ResetForTests(); }

    void SetOnline(bool online) {
        // Ends the old settings scope before the next one starts, so the two never overlap.
        settings_.reset();
        GameSettings s = testing_support::TestSettings();
        s.reachability =
            online ? ENetworkReachability::LOCAL_NETWORK : ENetworkReachability::NOT_REACHABLE;
        settings_.emplace(std::move(s));
    }
    RateMeManager& Manager() { return RateMeManager::Instance(); }

    kiln::FakeUtcClock clock_;
    std::optional<GameSettings::Scoped> settings_;
    RateMeInfoRMSData record_;
    bool present_ = true;
};

// Each row is one player's state; the first test that fails decides.
TEST_F(RateMeTest, DecisionFollowsItsConditionsInOrder) {
    struct Row {
        const char* name;
        int sessions;
        std::int64_t sessionAgo;  // seconds; -1: no session in this run
        int shown;
        std::int64_t shownAgo;  // seconds; -1: never shown
        bool rated;
        bool online;
        bool expected;
        // A fragment looked for in LastRefusal(), so a row checks which condition refused and not
        // only that one did.
        const char* refusal;
    };
    // The rows use the default rules: 4 sessions, 3 minutes, 4 days, 3 displays. A session of 179
    // seconds gives 179 / 60 = 2 minutes and refuses, while 180 gives 3 and passes. The "shown max
    // times" row lies 30 days back, so the days rule cannot be what refuses it.
    const Row rows[] = {
        {"ready", 4, 3 * kMinute, 0, -1, false, true, true, ""},
        {"new save", 0, 10 * kMinute, 0, -1, false, true, false, "sessions nb not reached"},
        {"session too short", 4, 2 * kMinute + 59, 0, -1, false, true, false,
         "currentSessionLength"},
        {"long session", 4, 65 * kMinute, 0, -1, false, true, true, ""},
        {"no session this run", 4, -1, 0, -1, false, true, true, ""},
        {"shown 3 days ago", 4, -1, 1, 3 * kDay, false, true, false, "days cond"},
        {"shown 4 days ago", 4, -1, 1, 4 * kDay, false, true, true, ""},
        {"shown max times", 4, -1, 3, 30 * kDay, false, true, false, "shown max times"},
        {"rated", 4, -1, 0, -1, true, true, false, "rated true"},
        {"offline", 4, -1, 0, -1, false, false, false, "no connectivity"},
        // Rated and offline: connectivity is asked first.
        {"rated offline", 4, -1, 0, -1, true, false, false, "no connectivity"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The manager and its session start would otherwise carry over from the row before. The
        // reset clears the source too, hence the new one.
        RateMeManager::ResetForTests();
        RateMeManager::SetRecordSource([this] { return &record_; });
        record_ = RateMeInfoRMSData{};
        record_.m_nSessionNb = row.sessions;
        record_.m_nShownTimes = row.shown;
        // A negative age becomes timestamp 0, which turns the days test off; the session start
        // below works the same way.
        record_.m_nLastShownTimestamp = row.shownAgo < 0 ? 0 : kNow - row.shownAgo;
        record_.m_bRated = row.rated;
        Manager().m_nCurrentSessionStartTimestamp = row.sessionAgo < 0 ? 0 : kNow - row.sessionAgo;
        SetOnline(row.online);
        EXPECT_EQ(Manager().ShouldShowRateMePopup(), row.expected);
        EXPECT_NE(std::string(Manager().LastRefusal()).find(row.refusal), std::string::npos)
            << Manager().LastRefusal();
    }
}

TEST_F(RateMeTest, NoRecordOrNoRulesRefuses) {
    present_ = false;
    EXPECT_FALSE(Manager().ShouldShowRateMePopup());
    Manager().IncreaseRateMeShowTime();  // nothing to count into
    present_ = true;
    // Enough sessions for the default rule, so the missing rules are the only thing left to
    // refuse.
    record_.m_nSessionNb = 4;
    record_.m_pRateMeSettings.reset();
    EXPECT_FALSE(Manager().ShouldShowRateMePopup());
    EXPECT_EQ(Manager().LastRefusal(), "RATE_ME err m_pRateMeData.m_pRateMeSettings == null ");
}

TEST_F(RateMeTest, SessionsCountUpToTheRuleAndStartTheSessionClock) {
    // Six calls against a minimum of 4: the last two leave the count alone but still set the
    // session start.
    for (int i = 0; i < 6; ++i) Manager().IncreaseRateMeSessionNb();
    EXPECT_EQ(record_.m_nSessionNb, 4);
    EXPECT_EQ(Manager().m_nCurrentSessionStartTimestamp, kNow);
    EXPECT_FALSE(Manager().ShouldShowRateMePopup()) << "the session has just started";
    // Brings the session to 180 seconds, exactly the 3 whole minutes required.
    clock_.Advance(std::chrono::minutes(3));
    EXPECT_TRUE(Manager().ShouldShowRateMePopup());

    // Fewer sessions needed later: the count stays and the test passes.
    RateMeSettings fewer;
    // The stored count of 4 is above the new minimum of 2; it is not lowered, and 4 < 2 being
    // false lets the decision pass.
    fewer.minGameSessions = 2;
    Manager().AddOrRefreshRateMeSettings(&fewer);
    EXPECT_EQ(record_.m_nSessionNb, 4);
    EXPECT_TRUE(Manager().ShouldShowRateMePopup());
}

TEST_F(RateMeTest, DisplaysAndRatingAreRecorded) {
    Manager().IncreaseRateMeShowTime();
    EXPECT_EQ(record_.m_nShownTimes, 1);
    EXPECT_EQ(record_.m_nLastShownTimestamp, kNow);

    // Received rules replace the stored ones (a record without rules gets
    // them) until the player rates; after that they are ignored.
    record_.m_pRateMeSettings.reset();
    // In field order: 2 sessions, 1 minute, 7 days, 5 displays. Each differs from its default, so
    // a value that was not copied would show.
    RateMeSettings received{2, 1, 7, 5};
    Manager().AddOrRefreshRateMeSettings(&received);
    ASSERT_TRUE(record_.m_pRateMeSettings);
    EXPECT_EQ(record_.m_pRateMeSettings->frequency, 7);
    // Null stands for no rules received and must leave the stored ones as they are.
    Manager().AddOrRefreshRateMeSettings(nullptr);
    EXPECT_EQ(record_.m_pRateMeSettings->maxDisplays, 5);

    Manager().SetIsAppRated();
    // The 9 displays would replace the stored 5 if rules were still accepted after a rating.
    RateMeSettings later{1, 1, 1, 9};
    Manager().AddOrRefreshRateMeSettings(&later);
    EXPECT_EQ(record_.m_pRateMeSettings->maxDisplays, 5);
    EXPECT_TRUE(record_.m_bRated);
}

// The record as "settings.qzh" keeps it: an older save's empty record reads
// as the defaults.
TEST_F(RateMeTest, StoredRecordReadsByFieldName) {
    RateMeInfoRMSData read;
    kiln::ReadRecordInto("{}", read);
    ASSERT_TRUE(read.m_pRateMeSettings);
    EXPECT_EQ(read.m_pRateMeSettings->minGameSessions, 4);
    EXPECT_EQ(read.m_pRateMeSettings->currentSessionLength, 3);

    // Only frequency is given inside the nested rules, so maxDisplays must still be 3. The
    // timestamp does not fit in 32 bits, which checks that the field is read at its full width.
    kiln::ReadRecordInto(R"({"m_pRateMeSettings":{"frequency":9},"m_nShownTimes":2,
                            "m_nLastShownTimestamp":1700000000123,"m_bRated":true})",
                         read);
    EXPECT_EQ(read.m_pRateMeSettings->frequency, 9);
    EXPECT_EQ(read.m_pRateMeSettings->maxDisplays, 3);
    EXPECT_EQ(read.m_nLastShownTimestamp, 1700000000123);
    EXPECT_TRUE(read.m_bRated);
}

}  // namespace
}  // namespace nomzo
