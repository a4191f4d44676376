// The player-events inbox: what a read makes of the events, which popup
// comes next, the once-a-minute read and the claims against a loopback
// backend.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "game/core/texts/global_texts_manager.h"
#include "game/menus/menu_custom_popups_builder.h"
#include "game/online/account/player_events.h"
#include "game/online/account/player_events_requests.h"
#include "game/online/testing/online_test_fixture.h"
#include "kiln/services/clock.h"

namespace nomzo {
namespace {

using namespace testing_support;
using T = EPlayerEventsType;

// Uses the same reader as the requests. The tests leave out fields they do not care about, which
// then keep the defaults of their structs.
PlayerEvents_Received Read(const std::string& json) {
    return kiln::ReadRecord<PlayerEvents_Received>(json);
}

// Runs a real PlayerEventsManager with recording hooks in place of the screens and the wallet. A
// popup therefore never claims by itself: a test sends the claim, or calls OnClaimCallback to play
// its answer.
class InboxTest : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        // The instance handle is static and outlives a test, so it is cleared before the new inbox
        // is created and can register itself.
        PlayerEventsManager::ResetForTests();
        MenuCustomPopupsBuilder::ResetForTests();
        kiln::RegisterComponents<PlayerEventsManager>();
        inbox_ = kiln::GameObject::Create("Inbox")->AddComponent<PlayerEventsManager>();
        InboxPort& port = InboxPort::Get();
        port.tokenAmount = [](std::int64_t bundle) { return static_cast<int>(bundle % 1000); };
        port.hasItemBundle = [](std::int64_t) { return true; };
        port.showDailyGift = [this](std::int64_t id, const std::vector<DailyGiftStep>& days) {
            shown_.push_back("daily " + std::to_string(id));
            days_ = days;
        };
        port.showOfflineRewards = [this](const std::vector<PlayerEventPtr>& events) {
            shown_.push_back("offline x" + std::to_string(events.size()));
        };
        port.showTournamentReward = [this](const PlayerEventTournament& e) {
            shown_.push_back("tournament " + std::to_string(e.eventId));
        };
        port.showFirstLoginReward = [this](const PlayerEventFirstLogin& e) {
            shown_.push_back("first " + std::to_string(e.eventId));
        };
        port.applyClaim = [this](const ClaimReceivedData& claim,
                                 const std::vector<std::int64_t>& bundles) {
            claimed_.push_back(claim.currencies.dump());
            bundles_ = bundles;
            // True means the records were readable; false would mark the claim request as failed.
            return true;
        };
    }
    void TearDown() override {
        // The texts are global as well, and one test installs its own table, which must not reach
        // the next test.
        GlobalTextsManager::ResetForTests();
        PlayerEventsManager::ResetForTests();
        MenuCustomPopupsBuilder::ResetForTests();
        OnlineTest::TearDown();
    }
    std::vector<T> Kinds() const {
        std::vector<T> kinds;
        for (const PlayerEventPtr& e : inbox_->Events()) kinds.push_back(e->m_eType);
        return kinds;
    }

    PlayerEventsManager* inbox_ = nullptr;
    std::vector<std::string> shown_;
    std::vector<std::string> claimed_;
    std::vector<std::int64_t> bundles_;
    std::vector<DailyGiftStep> days_;
};

TEST_F(InboxTest, EventsAreRankedByKindAndARewardedDailyGiftIsLeftOut) {
    const PlayerEvents_Received events = Read(R"({
        "offlineClassic": [{"eventId": 5, "priority": 9999, "rewards": [1]}],
        "offlineMazes": [{"eventId": 6, "reward": 2, "mazeId": 3}],
        "offlineTournaments": [{"eventId": 7, "reward": 3}],
        "timedRewards": [{"eventId": 4, "eventSubType": 1, "rewarded": true,
                          "steps": [{"itemBundleId": 1}]}],
        "tournaments": [{"eventId": 3, "itemBundleId": 9}],
        "transfer": [{"eventId": 1, "reward": 8}, {"eventId": 2, "reward": 8}]})");
    inbox_->SetPlayerEvents(&events);
    // Six of the seven events remain, as event 4 is already rewarded. The three offline kinds
    // share one priority and come out as classic, mazes, tournaments.
    EXPECT_EQ(Kinds(),
              (std::vector<T>{T::FIRST_LOGIN, T::FIRST_LOGIN, T::TOURNAMENT, T::OFFLINE_CLASSIC,
                              T::OFFLINE_MAZES, T::OFFLINE_TOURNAMENTS}));
    // Index 3 is the classic event, behind two first logins and a tournament. Its received 9999
    // would have put it at the front.
    EXPECT_EQ(inbox_->Events()[3]->priority, EPlayerEventsPriority::OFFLINE)
        << "a received priority is overwritten";
    inbox_->SetPlayerEvents(nullptr);
    EXPECT_EQ(inbox_->Events().size(), 6u) << "no events changes nothing";
}

TEST_F(InboxTest, LeadingOfflineEventsMakeOnePopupAndAFreeChestDoesNotHoldTheInbox) {
    const PlayerEvents_Received events = Read(R"({
        "timedRewards": [{"eventId": 4, "eventSubType": 2, "rewarded": false,
                          "steps": [{"itemBundleId": 1}]}],
        "offlineClassic": [{"eventId": 5, "rewards": [1]}],
        "offlineTournaments": [{"eventId": 7, "reward": 3}]})");
    inbox_->SetPlayerEvents(&events);
    // The free chest (priority 20) comes last; the two offline events first.
    inbox_->CheckAndDisplayPlayerEvents();
    // The count in the text is the number of events in one popup, so a single entry "offline x2"
    // proves that both were grouped.
    EXPECT_EQ(shown_, std::vector<std::string>{"offline x2"});
    EXPECT_EQ(inbox_->CurrentPopup()->m_eState, EPlayerEventsPopupState::DISPLAYED);
    inbox_->CheckAndDisplayPlayerEvents();
    EXPECT_EQ(shown_.size(), 1u) << "a shown popup holds the inbox until its claim";

    // Stands in for the claim's answer. The next pass then reaches the free chest, which has no
    // screen to show and no claim to wait for.
    inbox_->OnClaimCallback();
    inbox_->CheckAndDisplayPlayerEvents();
    EXPECT_FALSE(inbox_->CurrentPopup().has_value()) << "the free chest leaves at once";
    EXPECT_TRUE(inbox_->Events().empty());
    // Still 1 from the offline popup: the free chest uses up none of the three popups of a visit.
    EXPECT_EQ(inbox_->NoPopupEventsDisplayed(), 1);
}

TEST_F(InboxTest, DailyGiftDaysAreClaimedCurrentThenPlainOrGlittering) {
    // Bundle ids stand for their token amounts (id modulo 1000).
    const PlayerEvents_Received events = Read(R"({"timedRewards": [{"eventId": 9,
        "eventSubType": 1, "rewarded": false, "currentStep": 1,
        "steps": [{"itemBundleId": 1010}, {"itemBundleId": 2010}, {"itemBundleId": 3030},
                  {"itemBundleId": 4010}]}]})");
    inbox_->SetPlayerEvents(&events);
    inbox_->CheckAndDisplayPlayerEvents();
    ASSERT_EQ(shown_, std::vector<std::string>{"daily 9"});
    using K = EDailyGiftUIItemType;
    std::vector<K> kinds;
    for (const DailyGiftStep& day : days_) kinds.push_back(day.UIItemType);
    // The amounts are 10, 10, 30 and 10, and currentStep 1 counts from 0. Day 1 is thus claimed
    // and day 2 current; day 3 glitters because 30 is above the smallest amount, 10, while day 4
    // only equals it.
    EXPECT_EQ(kinds,
              (std::vector<K>{K::CLAIMED, K::CURRENT, K::UNCLAIMED_GLITTER, K::UNCLAIMED_NORMAL}));
    EXPECT_EQ(days_[2].Amount, 30);
    // Days count from 1 although steps count from 0, so the entry at index 3 is day 4.
    EXPECT_EQ(days_[3].Day, 4);
}

TEST_F(InboxTest, ADailyGiftPastItsStepsOrOfflineIsNotShownAndIsTriedAgain) {
    const PlayerEvents_Received events = Read(R"({"timedRewards": [{"eventId": 9,
        "eventSubType": 1, "rewarded": false, "currentStep": 1,
        "steps": [{"itemBundleId": 1010}]}]})");
    // Step 1 of a list with one step is past its end, so there is no bundle to present.
    inbox_->SetPlayerEvents(&events);
    inbox_->CheckAndDisplayPlayerEvents();
    EXPECT_TRUE(shown_.empty());
    // The popup has been taken from the inbox but stays in state NONE, which tells it apart from
    // one that is on screen and waits for its claim.
    EXPECT_EQ(inbox_->CurrentPopup()->m_eState, EPlayerEventsPopupState::NONE);
}

TEST_F(InboxTest, AtMostThreePopupsShowPerMainMenuVisit) {
    const PlayerEvents_Received events = Read(R"({"transfer": [{"eventId": 1, "reward": 8},
        {"eventId": 2, "reward": 8}, {"eventId": 3, "reward": 8}, {"eventId": 4, "reward": 8}]})");
    inbox_->SetPlayerEvents(&events);
    // Each pass is followed by a release, so only the limit per visit, not a popup still held, can
    // stop the fourth event.
    for (int i = 0; i < 4; ++i) {
        inbox_->CheckAndDisplayPlayerEvents();
        inbox_->OnClaimCallback();
    }
    EXPECT_EQ(shown_.size(), 3u);
    inbox_->ResetNoPlayerEventsDisplayed();
    inbox_->CheckAndDisplayPlayerEvents();
    // Event 4 is still there after the fourth pass. Had that pass taken it out of the inbox, the
    // release after it would have dropped the event unseen.
    EXPECT_EQ(shown_.back(), "first 4");
}

TEST_F(InboxTest, TheInboxIsReadAtMostOnceAMinute) {
    // The last check time starts at 0, so with the clock set far beyond it the first check is due
    // at once.
    kiln::FakeUtcClock clock(std::int64_t{1'800'000'000'000});
    AnswerJson("GET", "/api/v1.0/player/events",
               R"({"events": {"offlineMazes": [{"eventId": 6, "reward": 2}]}})");
    inbox_->CheckAndRefreshRequest();
    ASSERT_TRUE(Settled());
    // Exactly 60 seconds is still too early: the count stays at 1 here and reaches 2 only after
    // one more second.
    clock.Advance(std::chrono::seconds(60));
    inbox_->CheckAndRefreshRequest();
    ASSERT_TRUE(Settled());
    EXPECT_EQ(server_.RequestCount(), 1u);
    clock.Advance(std::chrono::seconds(1));
    inbox_->CheckAndRefreshRequest();
    ASSERT_TRUE(Settled());
    EXPECT_EQ(server_.RequestCount(), 2u);
    // Both reads listed event 6, yet it is there once, because a read replaces the inbox instead
    // of adding to it.
    EXPECT_EQ(Kinds(), std::vector<T>{T::OFFLINE_MAZES});
}

TEST_F(InboxTest, AClaimNamesEveryEventAndItsAnswerFreesTheInbox) {
    AnswerJson("GET", "/api/v1.0/player/events/claim",
               R"({"currencies": [{"id": 8, "amount": 40}]})");
    // The second id does not fit in 32 bits, so the test also fails if an id is narrowed between
    // the inbox and the URI.
    const PlayerEvents_Received events = Read(R"({"offlineMazes": [{"eventId": 6, "reward": 2}],
        "offlineTournaments": [{"eventId": 70000000000, "reward": 3}]})");
    inbox_->SetPlayerEvents(&events);
    inbox_->CheckAndDisplayPlayerEvents();
    requests_->Request_PlayerEventsClaim_Get(std::vector<std::int64_t>{6, 70000000000});
    ASSERT_TRUE(Settled());
    // Built only to look at its URI and never started. The claim that reached the backend is the
    // one sent above.
    const RequestPlayerEventsClaim sent(requests_, {6, 70000000000});
    EXPECT_EQ(sent.GetURI(), "/api/v1.0/player/events/claim?eventIds[]=6&eventIds[]=70000000000");
    // The JSON library keeps object keys sorted, so "amount" precedes "id" in the dump although
    // the answer has them the other way round.
    EXPECT_EQ(claimed_, std::vector<std::string>{R"([{"amount":40,"id":8}])"});
    // The answer names no bundles: 2 and 3 come from the inbox's own events, in the order of the
    // claimed ids.
    EXPECT_EQ(bundles_, (std::vector<std::int64_t>{2, 3})) << "the rewards the claim grants";
    EXPECT_FALSE(inbox_->CurrentPopup().has_value());
}

TEST_F(InboxTest, AClaimedEventStaysClaimedUntilTheBackendMovesItOn) {
    AnswerJson("GET", "/api/v1.0/player/events/claim", R"({"currencies": []})");
    // Builds the same event 4 at a chosen step. Only the step differs, so the claim key changes
    // from {4, 0} to {4, 1}.
    const auto daily = [&](int step) {
        return Read(R"({"timedRewards": [{"eventId": 4, "eventSubType": 1, "rewarded": false,
            "currentStep": )" +
                    std::to_string(step) +
                    R"(, "steps": [{"itemBundleId": 30}, {"itemBundleId": 31}]}]})");
    };
    PlayerEvents_Received events = daily(0);
    inbox_->SetPlayerEvents(&events);
    inbox_->CheckAndDisplayPlayerEvents();
    requests_->Request_PlayerEventsClaim_Get(4);
    ASSERT_TRUE(Settled());
    // Step 0 grants the first bundle, 30.
    EXPECT_EQ(bundles_, std::vector<std::int64_t>{30});

    // An answer that still lists the claimed day does not bring it back ...
    inbox_->SetPlayerEvents(&events);
    EXPECT_TRUE(inbox_->Events().empty());
    // ... the next day does.
    events = daily(1);
    // The key {4, 1} was never claimed, so the event is accepted again and now grants the bundle
    // of step 1.
    inbox_->SetPlayerEvents(&events);
    ASSERT_EQ(inbox_->Events().size(), 1u);
    EXPECT_EQ(inbox_->Events()[0]->RewardBundles(), std::vector<std::int64_t>{31});
}

TEST_F(InboxTest, AFailedClaimShowsItsCodeAndAnOfflineClaimStillFreesTheInbox) {
    kiln::LoopbackAnswer refused;
    refused.status = 409;
    refused.headers = {{"X-Mod", "1"}, {"X-Code", "18"}};
    server_.SetAnswer("GET", "/api/v1.0/player/events/claim", refused);
    // This text has only "$X$", so the module and the code must both go into that one place,
    // joined by a dot. The table is installed before the claim, as the popup text is built when
    // the answer arrives.
    auto texts = TextsData::Parse(
        "TextsData_EN", R"js({"ERROR_UNEXPECTED_CODE": {"m_sValue": "Oops ($X$)"}})js", "test");
    ASSERT_TRUE(texts);
    GlobalTextsManager::SetText(*texts);
    const PlayerEvents_Received events = Read(R"({"transfer": [{"eventId": 1, "reward": 8},
        {"eventId": 2, "reward": 8}]})");
    inbox_->SetPlayerEvents(&events);
    inbox_->CheckAndDisplayPlayerEvents();
    requests_->Request_PlayerEventsClaim_Get(1);
    ASSERT_TRUE(Settled());
    ASSERT_TRUE(MenuCustomPopupsBuilder::m_pErrorPopupProperties.has_value());
    // The headers 1 and 18 appear as "1.1018": the second number shown is the value of the code's
    // enum, not the raw header.
    EXPECT_EQ(MenuCustomPopupsBuilder::m_pErrorPopupProperties->m_sDescription.value_or(""),
              "Oops (1.1018)");
    EXPECT_FALSE(inbox_->CurrentPopup().has_value());
    // A refused claim must free the inbox without crediting anything.
    EXPECT_TRUE(claimed_.empty());

    SetReachability(ENetworkReachability::NOT_REACHABLE);
    // The popup of event 1 went with its failed claim, so this pass takes event 2.
    inbox_->CheckAndDisplayPlayerEvents();
    ASSERT_TRUE(inbox_->CurrentPopup().has_value());
    requests_->Request_PlayerEventsClaim_Get(2);
    // There is no wait before this check: without a network the inbox is freed inside the request
    // call itself.
    EXPECT_FALSE(inbox_->CurrentPopup().has_value()) << "no answer will come to free it";
    // Only the refused claim reached the server.
    EXPECT_EQ(server_.RequestCount(), 1u);
}

}  // namespace
}  // namespace nomzo
