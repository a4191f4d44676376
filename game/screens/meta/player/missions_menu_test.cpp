// The missions rows' rules: their start and end timers from the set's
// reference time, the time-left texts, when a timer is redrawn, the row's
// state by status, and a row that turns from waiting to running by itself.
#include "game/screens/meta/player/missions_menu.h"

#include <gtest/gtest.h>

#include <chrono>

#include "game/core/settings/game_settings.h"
#include "game/core/testing/save_test_support.h"
#include "game/core/texts/global_texts_manager.h"
#include "game/menus/testing/menu_test_fixture.h"
#include "game/progression/leaderboard_manager.h"
#include "game/progression/missions_manager.h"
#include "game/progression/player_progress_manager.h"
#include "kiln/services/clock.h"
#include "kiln/services/files.h"
#include "kiln/testing/temp_folder.h"

namespace nomzo {
namespace {

namespace mt = mission_times;

// Epoch seconds. The row fixture hands its clock this value times 1000, which is 1.8e12 and so
// needs the 64-bit type.
constexpr std::int64_t kNow = 1'800'000'000;

// `startIn` counts from the set's reference time, and `remaining` from the mission's start. The
// status is IN_PROGRESS even for a mission still waiting to start, so the tests make it wait
// through the times alone.
MissionsReceiveData_Mission Mission(std::int64_t startIn, std::int64_t remaining) {
    MissionsReceiveData_Mission m;
    m.m_p_id = 7;
    m.name = "Eat 300 pellets";
    m.startIn = startIn;
    m.remaining = remaining;
    m.status = EMissionStatus::IN_PROGRESS;
    return m;
}

TEST(MissionTimesTest, StartAndEndCountFromTheSetsReferenceTime) {
    struct Case {
        const char* what;
        std::int64_t startIn, remaining, receivedAgo;
        std::int64_t start, end, shown;
    };
    // In "ended", R is now - 730, so the start is -730 + 120 = -610 and the end -610 + 600 = -10;
    // neither is positive, which gives -1. In "started" the start is exactly 0, which no longer
    // counts as a wait, so the end's 600 is shown. A `startIn` of -50 is taken as 0, so the end
    // stays at 300 and not 250.
    for (const Case& c : {
             // Received 30 s ago: 90 s to the start; 90 s later it runs 10 min.
             Case{"waiting", 120, 600, 30, 90, 690, 90},
             Case{"started", 120, 600, 120, 0, 600, 600},
             Case{"ended", 120, 600, 730, -610, -10, -1},
             Case{"no start, no end", 0, 0, 5, -5, -5, -1},
             Case{"negative start counts as started", -50, 300, 0, 0, 300, 300},
         }) {
        SCOPED_TRACE(c.what);
        const auto m = Mission(c.startIn, c.remaining);
        const std::int64_t R = kNow - c.receivedAgo;
        EXPECT_EQ(mt::StartInRemaining(m, R, kNow), c.start);
        EXPECT_EQ(mt::EndInRemaining(m, R, kNow), c.end);
        EXPECT_EQ(mt::RemainingTime(m, R, kNow), c.shown);
    }
}

// Installs short templates in the global texts, so the expected strings do not depend on real game
// texts. The row fixture derives from this one and reads the same templates.
class MissionTextsTest : public testing::MenuTest {
protected:
    MissionTextsTest() {
        auto texts = std::make_shared<TextsData>();
        texts->NEXT_MISSION_IN.m_sValue = "Starts in";
        texts->TIMER_M_S.m_sValue = "$M$m $S$s";
        texts->TIMER_H_M.m_sValue = "$H$h $M$m";
        texts->TIMER_D_H.m_sValue = "$D$d $H$h";
        texts->MISSIONS_DURATION_DAYS.m_sValue = "$X$ days";
        GlobalTextsManager::SetText(texts);
    }
};

TEST_F(MissionTextsTest, TheTimeLeftReadsInItsLargestUnits) {
    constexpr std::int64_t H = 3600, D = 86400;
    struct Case {
        std::int64_t seconds;
        const char* shown;
    };
    // The cases sit around the unit limits. 2 h 5 min 9 s drops its seconds, and 23 h 59 min is
    // still under a day. 15 days and 3 hours has 15 whole days, which is not past the limit, so it
    // keeps its hours; 16 days is past it.
    for (const Case& c : {Case{90, "1m 30s"}, Case{600, "10m 0s"}, Case{59, "0m 59s"},
                          Case{2 * H + 5 * 60 + 9, "2h 5m"}, Case{23 * H + 59 * 60, "23h 59m"},
                          Case{2 * D + 23 * H, "2d 23h"}, Case{15 * D + 3 * H, "15d 3h"},
                          Case{16 * D, "15+ days"}}) {
        EXPECT_EQ(mt::TimeLeftText(c.seconds), c.shown) << c.seconds;
    }
}

TEST(MissionTimesTest, ATimerIsRedrawnWhenItsShownUnitsChange) {
    constexpr std::int64_t H = 3600, D = 86400;
    struct Case {
        std::int64_t shown, next;
        bool changed;
    };
    // 3 h 10 min 30 s to 3 h 10 min 29 s keeps the shown "3h 10m", while 570 s past the hour is 9
    // min 30 s and changes it. Under an hour the seconds are shown, so 600 to 599 counts as a
    // change.
    for (const Case& c :
         {Case{2 * D + 3 * H + 1800, 2 * D + 3 * H + 1799, false},
          Case{2 * D + 3 * H + 1800, 2 * D + 2 * H + 1800, true},
          Case{3 * H + 630, 3 * H + 629, false}, Case{3 * H + 630, 3 * H + 570, true},
          Case{10 * 60, 10 * 60 - 1, true}, Case{30, 30, false}, Case{30, 29, true}}) {
        EXPECT_EQ(mt::SpanChanged(c.shown, c.next), c.changed) << c.shown << " to " << c.next;
    }
}

TEST(MissionTimesTest, TheRowsStateFollowsItsStatus) {
    using S = EMissionStatus;
    struct Case {
        S status;
        bool available, simulated;
        std::optional<std::string> trigger;
    };
    // Availability decides between the two looks of IN_PROGRESS, and the simulated flag turns
    // COMPLETED back into InProgress. An empty optional means no trigger is fired at all, which
    // differs from an empty name.
    for (const Case& c :
         {Case{S::IN_PROGRESS, true, false, "InProgress"},
          Case{S::IN_PROGRESS, false, false, "NextMissionTimer"},
          Case{S::COMPLETED, true, false, "Completed"},
          // A pause screen's missions cannot be claimed.
          Case{S::COMPLETED, true, true, "InProgress"}, Case{S::CLAIMED, true, false, "Claimed"},
          Case{S::FAILED, true, false, "NextMissionTimer"},
          Case{S::SKIPPED, true, false, std::nullopt},
          Case{S::UNDEFINED, true, false, std::nullopt}}) {
        SCOPED_TRACE(kiln::EnumName(c.status));
        EXPECT_EQ(mt::TriggerFor(c.status, c.available, c.simulated), c.trigger);
    }
}

TEST(MissionRecordTest, ProgressTextAndFill) {
    auto m = Mission(0, 0);
    m.cumulative = true;
    // Each pair is the goal, then the progress. Progress beyond the goal is cut to it, so 7 of 5
    // reads "5/5". The fill is the mean of the parts: (0.4 + 1) / 2 = 0.7.
    m.targets = {{10, 4}, {5, 7}};
    EXPECT_EQ(m.GetProgressText(), "4/10 , 5/5");
    EXPECT_FLOAT_EQ(m.GetFillAmount(), 0.7f);
    // A goal of 0 adds nothing to the sum but still counts in the divisor, giving (0.4 + 1 + 0) /
    // 3 with no division by zero.
    m.targets.push_back({0, 3});
    EXPECT_FLOAT_EQ(m.GetFillAmount(), 1.4f / 3.0f);
    // From here the status outweighs the recorded progress: a completed mission reads as full on
    // each target, and one without targets falls back to "1/1", or "0/0" when failed.
    m.status = EMissionStatus::COMPLETED;
    EXPECT_EQ(m.GetProgressText(), "10/10 , 5/5 , 0/0");
    EXPECT_FLOAT_EQ(m.GetFillAmount(), 1.0f);
    m.targets.clear();
    m.status = EMissionStatus::CLAIMED;
    EXPECT_EQ(m.GetProgressText(), "1/1");
    m.status = EMissionStatus::FAILED;
    EXPECT_EQ(m.GetProgressText(), "0/0");
    EXPECT_FLOAT_EQ(m.GetFillAmount(), 0.0f);
}

// A row on its own with both timers, fed through a missions manager whose
// set was received at a scripted time.
class MissionRowTest : public MissionTextsTest {
protected:
    // The file scope is set up before the settings and managers, so whatever they read or write
    // goes to the temporary folder.
    MissionRowTest() : clock_(kNow * 1000) {
        folder_.emplace("nomzo-mission-row");
        files_.SetDataFolder(folder_->path() / "data");
        files_.SetContentFolder(folder_->path() / "content");
        scope_.emplace(files_);
        settings_.emplace(testing_support::TestSettings());
        RegisterProgressionTypes();
        RegisterMissionsScreensTypes();
        MissionsManager::ResetForTests();
    }
    // This body runs before the members are destroyed, so the managers are reset while the file
    // scope, settings and clock still exist.
    ~MissionRowTest() override {
        MissionsManager::ResetForTests();
        LeaderboardManager::ResetForTests();
    }

    kiln::Text* AddText(kiln::GameObject* parent, const char* name) {
        kiln::GameObject* o = kiln::GameObject::Create(name, &parent->transform());
        return o->AddComponent<kiln::Text>();
    }

    MissionUIItem* MakeRow() {
        kiln::GameObject* managers = kiln::GameObject::Create("Managers");
        missions_ = managers->AddComponent<MissionsManager>();
        kiln::GameObject* root = kiln::GameObject::Create("Row");
        // The row stays inactive until its timers are wired, so its activation finds them. Its
        // other handles, such as the description and the claim button, stay empty.
        root->SetActive(false);
        auto* row = root->AddComponent<MissionUIItem>();
        row->m_pNextMissionTimer = kiln::GameObject::Create("Next", &root->transform());
        row->m_pNextMissionText = AddText(row->m_pNextMissionTimer.Get(), "Text");
        row->m_pRemainingTimer = kiln::GameObject::Create("End", &root->transform());
        row->m_pRemainingText = AddText(row->m_pRemainingTimer.Get(), "Text");
        root->SetActive(true);
        Frame();
        return row;
    }

    // Moves the clock one second per frame rather than in one jump, so the row ticks at each
    // second on the way.
    void Seconds(int n) {
        for (int i = 0; i < n; ++i) {
            clock_.Advance(std::chrono::seconds(1));
            Frame(0.25);
        }
    }

    // Members are destroyed in reverse order: the scope ends before the files it refers to, and
    // the folder goes after both.
    kiln::FakeUtcClock clock_;
    std::optional<kiln::testing::TempFolder> folder_;
    kiln::Files files_;
    std::optional<kiln::Files::ScopedCurrent> scope_;
    std::optional<GameSettings::Scoped> settings_;
    MissionsManager* missions_ = nullptr;
};

TEST_F(MissionRowTest, AWaitingMissionStartsByItselfAndShowsItsEndTimer) {
    MissionUIItem* row = MakeRow();
    MissionConfigurations set(1);
    set[0].name = "daily";
    set[0].missions = {Mission(120, 600)};
    // The set is received now, before the clock moves. After 30 s the start is 120 - 30 = 90 s
    // away; after 90 more it is 0 and the end is 600 s away.
    missions_->UpdateConfigurations(set);
    Seconds(30);
    row->Init(missions_->GetCurrentConfiguration().missionConfigurations[0].missions[0]);
    Frame();
    EXPECT_EQ(row->lastTrigger(), "NextMissionTimer");
    EXPECT_TRUE(row->m_pNextMissionText->gameObject().activeSelf());
    EXPECT_FALSE(row->m_pRemainingTimer->activeSelf());
    EXPECT_EQ(row->m_pNextMissionText->text, "Starts in 1m 30s");

    // There is no second Init: the row has to notice the start from its own ticks.
    Seconds(90);
    Frame();
    EXPECT_EQ(row->lastTrigger(), "InProgress");
    EXPECT_FALSE(row->m_pNextMissionTimer->activeSelf());
    EXPECT_TRUE(row->m_pRemainingText->gameObject().activeSelf());
    EXPECT_EQ(row->m_pRemainingText->text, "10m 0s");
}

TEST_F(MissionRowTest, AMissionWithoutStartOrEndShowsNoTimer) {
    MissionUIItem* row = MakeRow();
    MissionConfigurations set(1);
    set[0].missions = {Mission(0, 0)};
    missions_->UpdateConfigurations(set);
    row->Init(missions_->GetCurrentConfiguration().missionConfigurations[0].missions[0]);
    Frame();
    // Two more seconds take both times below zero, which must not bring up a timer late.
    Seconds(2);
    EXPECT_EQ(row->lastTrigger(), "InProgress");
    EXPECT_FALSE(row->m_pNextMissionTimer->activeSelf());
    EXPECT_FALSE(row->m_pRemainingTimer->activeSelf());
}

}  // namespace
}  // namespace nomzo
