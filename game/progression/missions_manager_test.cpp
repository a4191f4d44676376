/*
 * Drives the missions manager together with the real request manager against a loopback HTTP
 * server, with a fake wall clock and a temporary save folder. A typical test installs a set,
 * prepares an answer for a path, moves both clocks in step and then lets the requests finish
 * before looking at the sets, screens and request counts. The expiry rule is also tested by itself
 * as a plain function. Managers, port and failure time are shared static state, so the setup and
 * teardown order matters to every fixture test.
 */
#include "game/progression/missions_manager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "game/core/settings/game_settings.h"
#include "game/core/testing/save_test_support.h"
#include "game/menus/testing/menu_test_fixture.h"
#include "game/online/request_manager.h"
#include "game/progression/game_stats_manager.h"
#include "game/progression/leaderboard_rms.h"
#include "game/progression/list_caps.h"
#include "game/progression/player_progress_manager.h"
#include "kiln/net/http.h"
#include "kiln/net/testing/loopback_http_server.h"
#include "kiln/services/clock.h"
#include "kiln/services/files.h"
#include "kiln/services/log.h"
#include "kiln/testing/temp_folder.h"

namespace nomzo {
namespace {

using S = EMenuScreenType;

// In epoch seconds, like the reference times; the fake clock takes milliseconds.
constexpr std::int64_t kStart = 1'800'000'000;

// One configuration with one mission of these times and status.
std::string MissionsJson(std::int64_t startIn, std::int64_t remaining, int status = 1,
                         bool waitingForClaim = false, bool cumulative = false) {
    // The times are in seconds. Id 41 and progress 120 of 300 are fixed so that tests can
    // recognise them, and status 2 is the one the manager treats as completed.
    return R"({"missionConfigurations": [{"type": 1, "name": "daily", "waitingForClaim": )" +
           std::string(waitingForClaim ? "true" : "false") +
           R"(, "missions": [{"m_p_id": 41, "name": "Eat 300 pellets", "cumulative": )" +
           (cumulative ? "true" : "false") + R"(, "startIn": )" + std::to_string(startIn) +
           R"(, "remaining": )" + std::to_string(remaining) +
           R"(, "targets": [{"target": 300, "progress": 120}], "status": )" +
           std::to_string(status) + "}]}]}";
}

MissionConfigurations Read(const std::string& json) {
    return kiln::ReadRecord<MissionsConfigurationsReceiveData>(json).missionConfigurations;
}

// Holds one server, one set of files and one menu manager per test. The optionals let SetUp
// create, and TearDown release, the scoped services in a chosen order.
class MissionsTest : public testing::MenuTest {
protected:
    MissionsTest() : clock_(kStart * 1000) {}

    void SetUp() override {
        // The folder has to exist before the files point into it, and the files must be current
        // before a MissionsManager is created, because its creation loads the leaderboards file.
        folder_.emplace("nomzo-missions");
        files_.SetDataFolder(folder_->path() / "data");
        files_.SetContentFolder(folder_->path() / "content");
        scope_.emplace(files_);
        SetOnline(true);
        http_.emplace(engine_);
        // The origin includes the port the server was given. A failed ASSERT ends SetUp here,
        // before any manager is made.
        ASSERT_TRUE(http_->client().AllowLoopbackOrigin(server_.origin()));
        RegisterOnlineTypes();
        RegisterProgressionTypes();
        // Static state left by an earlier test would leak into this one: a stale failure time, for
        // example, would hold the expiry watch back.
        RequestManager::ResetForTests();
        MissionsManager::ResetForTests();
        LeaderboardManager::ResetForTests();
        // Installed before the managers exist, which works because the callbacks look for the
        // instance when they are called. Without it the answers would not reach the missions
        // manager.
        InstallMissionsOnlinePort();

        // The saga win results screen is included as a results screen on which the missions must
        // not open by themselves.
        menus_ = MakeManager({ScreenTemplate(S::MENU_SCREEN_MAIN),
                              ScreenTemplate(S::MENU_SCREEN_MISSIONS, true),
                              ScreenTemplate(S::MENU_SCREEN_CLASSIC_RESULTS),
                              ScreenTemplate(S::MENU_SCREEN_CLASSIC_PAUSE),
                              ScreenTemplate(S::MENU_SCREEN_SAGA_MAZE_WIN_RESULTS)});
        kiln::GameObject* managers = kiln::GameObject::Create("managers");
        requests_ = managers->AddComponent<RequestManager>();
        missions_ = managers->AddComponent<MissionsManager>();
        Frame();
        // Starts on the main menu, where an ended mission may be fetched; tests that need the
        // watch to wait move to another screen first.
        Open(S::MENU_SCREEN_MAIN);
    }

    void TearDown() override {
        // The server stops first so that it no longer answers while the managers are being reset.
        // The file scope goes last, after everything that may use the files.
        server_.Stop();
        MissionsManager::ResetForTests();
        LeaderboardManager::ResetForTests();
        GameStatsManager::ResetForTests();
        RequestManager::ResetForTests();
        http_.reset();
        settings_.reset();
        scope_.reset();
    }

    // Only the reported reachability changes; the server keeps listening. A request sent by
    // mistake while offline would therefore show up in its count.
    void SetOnline(bool online) {
        settings_.reset();
        GameSettings settings = testing_support::TestSettings();
        settings.serverAddress = server_.origin();
        settings.reachability =
            online ? ENetworkReachability::LOCAL_NETWORK : ENetworkReachability::NOT_REACHABLE;
        settings_.emplace(std::move(settings));
    }

    void Open(S screen) {
        menus_->SetNextScreen(screen, false, true);
        Settle();
        // An ASSERT in a helper ends the helper and not the test, so a failed switch is reported
        // here and the test body carries on.
        ASSERT_EQ(menus_->GetCurrentScreenType(), screen);
    }

    void Answer(const std::string& path, const std::string& body, int status = 200,
                std::vector<kiln::HttpHeader> headers = {}) {
        kiln::LoopbackAnswer answer;
        answer.status = status;
        answer.body = body;
        answer.headers = std::move(headers);
        // Appended after the caller's headers, so tests name only the extra ones. The answer stays
        // in place for repeated requests until the path is given another.
        answer.headers.push_back({"Content-Type", "application/json"});
        server_.SetAnswer(path, std::move(answer));
    }

    // Frames until the running requests have ended (the network moves
    // between them).
    void FinishRequests() {
        // The limit runs on the real steady clock because the loopback traffic takes real time.
        // The fake wall clock is not moved here, which lets tests compare receipt times exactly.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(8);
        Frame();
        while (!requests_->GetCurrentExecutingRequests().empty() &&
               std::chrono::steady_clock::now() < end) {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Tells a timeout apart from a normal end, since the loop leaves on either.
        ASSERT_TRUE(requests_->GetCurrentExecutingRequests().empty());
        Settle();
    }

    // Moves the wall clock and the frame clock on by whole seconds (in
    // frames short enough not to be clamped).
    void Seconds(int n) {
        for (int i = 0; i < n; ++i) {
            // The wall clock goes first, so a watch waking in the following frames already reads
            // the new second. Four frames of 0.25 then add up to the same second on the frame
            // clock.
            clock_.Advance(std::chrono::seconds(1));
            for (int f = 0; f < 4; ++f) Frame(0.25);
        }
    }

    std::size_t Sent(const std::string& path) const {
        std::size_t n = 0;
        // The path has to match as a whole, so checks and claims are not counted as list requests.
        for (const auto& r : server_.Requests()) n += r.path == path ? 1 : 0;
        return n;
    }

    kiln::FakeUtcClock clock_;
    std::optional<kiln::testing::TempFolder> folder_;
    kiln::Files files_;
    std::optional<kiln::Files::ScopedCurrent> scope_;
    std::optional<GameSettings::Scoped> settings_;
    kiln::LoopbackHttpServer server_;
    std::optional<kiln::HttpSystem> http_;
    // Not owned: the objects belong to the engine, and a test that destroys the missions component
    // has to store a new pointer here.
    MenuManager* menus_ = nullptr;
    RequestManager* requests_ = nullptr;
    MissionsManager* missions_ = nullptr;
};

// Needs no fixture, since FirstEndedMission depends on nothing but the set and the time passed in.
TEST(MissionsExpiryTest, AMissionEndsAfterItsStartAndItsDuration) {
    struct Case {
        const char* what;
        std::string json;
        std::int64_t secondsAfterReceipt;
        bool ended;
    };
    // The cases sit on both sides of each boundary. A completed mission of 10 seconds counts as
    // ended after 11 when it is not waiting, yet not after 100000 when it waits for its claim.
    const std::vector<Case> cases = {
        {"at its end exactly", MissionsJson(0, 3600), 3600, false},
        {"a second after its end", MissionsJson(0, 3600), 3601, true},
        {"a later start, at its end", MissionsJson(600, 3600), 4200, false},
        {"a later start, after its end", MissionsJson(600, 3600), 4201, true},
        {"a negative start is ignored", MissionsJson(-600, 3600), 3601, true},
        {"no duration", MissionsJson(0, 0), 100000, false},
        {"completed while waiting for a claim", MissionsJson(0, 10, 2, true), 100000, false},
        {"completed and not waiting", MissionsJson(0, 10, 2, false), 11, true},
        {"no missions", R"({"missionConfigurations": [{"name": "empty"}]})", 100000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MissionsRMSData set;
        // The fields are filled directly instead of through UpdateData, so that the reference time
        // is kStart and not the machine's time.
        set.missionConfigurations = Read(c.json);
        set.referenceTime = kStart;
        EXPECT_EQ(
            MissionsManager::FirstEndedMission(set, kStart + c.secondsAfterReceipt).has_value(),
            c.ended);
    }
}

// Follows one whole round: the expiry watch, the handover, the wait on a pause screen, the silent
// fetch on the main menu and the expiry watch running again.
TEST_F(MissionsTest, AnEndedMissionIsFetchedAgainOnlyOnTheMainMenu) {
    missions_->UpdateConfigurations(Read(MissionsJson(0, 3600)));
    // Exact, because nothing has moved the fake clock since the fixture was built.
    EXPECT_EQ(missions_->realSet().referenceTime, kStart);
    // The real set keeps no progress of a mission that is not cumulative.
    EXPECT_EQ(missions_->realSet().missionConfigurations[0].missions[0].targets[0].progress, 0);
    EXPECT_EQ(missions_->GetMissionsNamesList(), std::vector<std::string>{"Eat 300 pellets"});

    Answer("/api/v1.0/player/missions", MissionsJson(0, 7200));
    Open(S::MENU_SCREEN_CLASSIC_PAUSE);
    // Brings the time to the end second itself, where the strict comparison still counts the
    // mission as running.
    Seconds(3600);
    EXPECT_TRUE(missions_->IsExpiryWatchRunning());
    Seconds(3);
    // Ended, but the player is on a pause screen: the can-get watch waits.
    EXPECT_TRUE(missions_->IsCanGetWatchRunning());
    // Twenty more polls on the pause screen. The count that follows covers all paths, so a check
    // sent by mistake would fail the test as well.
    Seconds(20);
    EXPECT_EQ(server_.RequestCount(), 0u);

    Open(S::MENU_SCREEN_MAIN);
    Seconds(2);
    FinishRequests();
    EXPECT_EQ(Sent("/api/v1.0/player/missions"), 1u);
    // A silent fetch: the new set is in, no screen opens.
    EXPECT_EQ(missions_->realSet().missionConfigurations[0].missions[0].remaining, 7200);
    // A lower bound is enough: the receipt time depends on the step at which the watch saw the
    // main menu.
    EXPECT_GE(missions_->realSet().referenceTime, kStart + 3600);
    EXPECT_EQ(menus_->GetCurrentScreenType(), S::MENU_SCREEN_MAIN);
    EXPECT_EQ(RequestMissionsGet::m_nTimestampFailed, 0);
    // The new mission has 7200 seconds left, so the restarted watch finds nothing ended and the
    // count stays at one.
    Seconds(2);
    EXPECT_TRUE(missions_->IsExpiryWatchRunning());
    EXPECT_EQ(Sent("/api/v1.0/player/missions"), 1u);
}

// Covers the retry pause: the same ended mission stays in the set after the failed fetch, so the
// failure time is all that keeps the watch from asking every few seconds.
TEST_F(MissionsTest, OnTheMissionsScreenTheRefetchReopensItAndAFailureWaitsAMinute) {
    missions_->UpdateConfigurations(Read(MissionsJson(0, 10)));
    missions_->ShowMissionScreen(true, false);
    Settle();
    ASSERT_EQ(menus_->GetCurrentScreenType(), S::MENU_SCREEN_MISSIONS);

    Answer("/api/v1.0/player/missions", "{}", 500);
    // The mission counts as ended from second 11, and the handover takes another step, so 13
    // seconds leave room for the request to start.
    Seconds(13);
    FinishRequests();
    EXPECT_EQ(Sent("/api/v1.0/player/missions"), 1u);
    EXPECT_GT(RequestMissionsGet::m_nTimestampFailed, 0);
    // The set was shown as a success before, so false here comes from the failed answer.
    EXPECT_FALSE(missions_->LastShownSuccess());
    EXPECT_TRUE(LoadingManager::Instance().reasons().empty());

    // Within a minute of the failure the ended mission is left alone.
    Seconds(30);
    EXPECT_EQ(Sent("/api/v1.0/player/missions"), 1u);
    Answer("/api/v1.0/player/missions", MissionsJson(0, 3600));
    // With the 30 seconds before it this makes 65, enough for the pause of just over 60 and the
    // steps of both watches.
    Seconds(35);
    FinishRequests();
    EXPECT_EQ(Sent("/api/v1.0/player/missions"), 2u);
    EXPECT_TRUE(missions_->LastShownSuccess());
    EXPECT_EQ(RequestMissionsGet::m_nTimestampFailed, 0);
    EXPECT_EQ(missions_->realSet().missionConfigurations[0].missions[0].remaining, 3600);
}

// An unreadable body with status 200 has to end like a server error: failure time set, missions
// screen opened, success flag down. The log message is what separates the two kinds.
TEST_F(MissionsTest, AListThatCannotBeReadIsAFailure) {
    struct Case {
        const char* what;
        std::string body;
        int status;
        bool logged;
    };
    const std::vector<Case> cases = {
        {"not JSON", "<html>maintenance</html>", 200, true},
        {"a wrong type", R"({"missionConfigurations": [{"missions": "none"}]})", 200, true},
        {"a server error", "{}", 503, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each case, so that a message logged by an earlier one cannot satisfy
        // this one.
        kiln::Log::Capture log;
        // Cleared so that the value found afterwards was written by this case; the clock stands
        // still, so it is exactly kStart.
        RequestMissionsGet::m_nTimestampFailed = 0;
        // The previous case ended on the missions screen. Without going back, the screen check
        // below would pass even if nothing had opened.
        Open(S::MENU_SCREEN_MAIN);
        Answer("/api/v1.0/player/missions", c.body, c.status);
        requests_->Request_PlayerMissions_Get(true);
        FinishRequests();
        EXPECT_EQ(RequestMissionsGet::m_nTimestampFailed, kStart);
        EXPECT_EQ(menus_->GetCurrentScreenType(), S::MENU_SCREEN_MISSIONS);
        EXPECT_FALSE(missions_->LastShownSuccess());
        EXPECT_EQ(log.Sink().Contains("Error parsing response for player/missions API Call",
                                      kiln::LogLevel::Error),
                  c.logged);
    }
}

// The mission ends while offline, so the handover takes place but the can-get watch keeps polling
// without sending.
TEST_F(MissionsTest, OfflineTheCanGetWatchOnlyWaits) {
    missions_->UpdateConfigurations(Read(MissionsJson(0, 5)));
    SetOnline(false);
    Seconds(20);
    EXPECT_TRUE(missions_->IsCanGetWatchRunning());
    EXPECT_EQ(server_.RequestCount(), 0u);
    Answer("/api/v1.0/player/missions", MissionsJson(0, 3600));
    // The watch polls the connection each step, so coming back online needs no event and three
    // seconds are enough on the main menu.
    SetOnline(true);
    Seconds(3);
    FinishRequests();
    EXPECT_EQ(Sent("/api/v1.0/player/missions"), 1u);
}

// Walks through the button's choices by screen and shown set, counting checks and list requests
// separately.
TEST_F(MissionsTest, TheButtonChecksOnPauseScreensAndOnTheSimulatedSet) {
    Answer("/api/v1.0/player/missions/check", MissionsJson(0, 3600, 1, false, false));
    Open(S::MENU_SCREEN_CLASSIC_PAUSE);
    missions_->TryOpenMissionsMenu();
    // Looked at before the request finishes, while the loading is still up.
    EXPECT_TRUE(LoadingManager::Instance().HasLoading(ELoadingObjType::REQ_MISSIONS_CHECK));
    FinishRequests();
    ASSERT_EQ(server_.Requests().back().method, "POST");
    EXPECT_EQ(menus_->GetCurrentScreenType(), S::MENU_SCREEN_MISSIONS);
    EXPECT_TRUE(missions_->IsCurrentConfigurationSimulated());
    // The simulated set keeps the backend's progress.
    EXPECT_EQ(missions_->GetCurrentConfiguration()
                  .missionConfigurations[0]
                  .missions[0]
                  .targets[0]
                  .progress,
              120);

    // On the simulated missions screen the button checks again...
    missions_->TryOpenMissionsMenu();
    // The answer from the first check is still installed on the server, so the second one gets it
    // too.
    FinishRequests();
    EXPECT_EQ(Sent("/api/v1.0/player/missions/check"), 2u);

    // ... and once a list has answered, it fetches the list.
    Answer("/api/v1.0/player/missions", MissionsJson(0, 3600));
    // The simulated set is still the current one at this point, but away from the missions and
    // pause screens that no longer matters, and the button asks for the list.
    Open(S::MENU_SCREEN_MAIN);
    missions_->TryOpenMissionsMenu();
    EXPECT_TRUE(LoadingManager::Instance().HasLoading(ELoadingObjType::REQ_MISSIONS_GET));
    FinishRequests();
    EXPECT_FALSE(missions_->IsCurrentConfigurationSimulated());
    // Pressed on the missions screen again, now with the real set shown, so it sends a second list
    // request while the count of checks stays at two.
    missions_->TryOpenMissionsMenu();
    FinishRequests();
    EXPECT_EQ(Sent("/api/v1.0/player/missions"), 2u);
    EXPECT_EQ(Sent("/api/v1.0/player/missions/check"), 2u);
}

// The pause screen would normally lead to a check, whose set is simulated. Offline the failed
// screen is shown for the real set instead.
TEST_F(MissionsTest, OfflineTheButtonOpensTheFailedScreenAndAClaimSendsNothing) {
    SetOnline(false);
    Open(S::MENU_SCREEN_CLASSIC_PAUSE);
    missions_->TryOpenMissionsMenu();
    Settle();
    EXPECT_EQ(menus_->GetCurrentScreenType(), S::MENU_SCREEN_MISSIONS);
    EXPECT_FALSE(missions_->LastShownSuccess());
    EXPECT_FALSE(missions_->IsCurrentConfigurationSimulated());
    // Neither the claim nor the silent list leaves a request running while there is no connection.
    requests_->Request_PlayerMissionsClaim_Get(41);
    requests_->Request_PlayerMissions_Get(false);
    EXPECT_TRUE(requests_->GetCurrentExecutingRequests().empty());
}

TEST_F(MissionsTest, AFailedClaimShowsTheErrorAndClosingItAsksAgain) {
    kiln::Log::Capture log;  // the fixture has no popup screen; its message is logged
    // The two headers carry the numbers from which the displayed error code is worked out.
    Answer("/api/v1.0/player/missions/claim", "{}", 409, {{"X-Mod", "1"}, {"X-Code", "7"}});
    Answer("/api/v1.0/player/missions", MissionsJson(0, 3600));
    requests_->Request_PlayerMissionsClaim_Get(41);
    ASSERT_EQ(requests_->GetCurrentExecutingRequests().size(), 1u);
    // The mission id travels in the query, and the URL has to be read while the request is still
    // in the running list.
    EXPECT_EQ(requests_->GetCurrentExecutingRequests()[0]->GetURL(),
              server_.origin() + "/api/v1.0/player/missions/claim?missionId=41");
    FinishRequests();

    // The popup's properties are inspected directly, since no popup screen is there to show them.
    const auto& popup = MenuCustomPopupsBuilder::m_pErrorPopupProperties;
    ASSERT_TRUE(popup.has_value());
    EXPECT_EQ(popup->m_sDescription, GlobalTextsManager::TXT().ERROR_UNEXPECTED.str());
    EXPECT_EQ(popup->m_sBtnLeftTxt, GlobalTextsManager::TXT().OK.str());
    // The header numbers resolve to the code shown: API's 7 is 1007.
    EXPECT_EQ(popup->m_sExtraInfoTxt, "(1007)");
    ASSERT_TRUE(popup->m_pOnDismissEvent);
    ASSERT_TRUE(popup->m_pBtnLeftEvent);

    // The button (like the dismissal) closes it and opens the missions again.
    popup->m_pBtnLeftEvent();
    FinishRequests();
    EXPECT_EQ(Sent("/api/v1.0/player/missions"), 1u);
    EXPECT_EQ(menus_->GetCurrentScreenType(), S::MENU_SCREEN_MISSIONS);
}

// The answer's only mission has id 7, so finding 7 and no longer 41 shows that the set was
// replaced and not merged.
TEST_F(MissionsTest, AGoodClaimReplacesTheRealSet) {
    missions_->UpdateConfigurations(Read(MissionsJson(0, 3600, 2)));
    Answer("/api/v1.0/player/missions/claim",
           R"({"missionConfigurations": [{"missions": [{"m_p_id": 7, "status": 3}]}],
               "currencies": [{"id": 8, "amount": 77}]})");
    requests_->Request_PlayerMissionsClaim_Get(41);
    EXPECT_TRUE(LoadingManager::Instance().HasLoading(ELoadingObjType::REQ_MISSIONS_CLAIM));
    FinishRequests();
    EXPECT_EQ(missions_->GetMissionsIDs(), std::vector<std::int32_t>{7});
    EXPECT_TRUE(LoadingManager::Instance().reasons().empty());
    EXPECT_FALSE(MenuCustomPopupsBuilder::m_pErrorPopupProperties.has_value());
}

// The server may already have granted the reward, so the answer must still be applied and the
// loading removed after a forced stop.
TEST_F(MissionsTest, AClaimForceStoppedInFlightIsStillTaken) {
    missions_->UpdateConfigurations(Read(MissionsJson(0, 3600, 2)));
    Answer("/api/v1.0/player/missions/claim",
           R"({"missionConfigurations": [{"missions": [{"m_p_id": 7, "status": 3}]}]})");
    requests_->Request_PlayerMissionsClaim_Get(41);
    // Comes straight after the request, before any frame could have delivered its answer.
    requests_->ForceStop();
    FinishRequests();
    EXPECT_EQ(missions_->GetMissionsIDs(), std::vector<std::int32_t>{7});
    EXPECT_TRUE(LoadingManager::Instance().reasons().empty());
}

TEST_F(MissionsTest, TheStoredSetKeepsCountingFromItsReferenceTime) {
    // A set saved an hour ago with a mission that ended while the app was
    // closed: a manager made now takes it and refetches on the main menu.
    MissionsRMSData stored;
    stored.missionConfigurations = Read(MissionsJson(0, 1800));
    // Received at kStart - 3600 with 1800 seconds left, the mission ended at kStart - 1800, half
    // an hour before the test's present.
    stored.referenceTime = kStart - 3600;
    missions_->LoadFromSave(stored);
    // Saved while the manager still holds the set. The resets after it drop what is in memory, so
    // the new manager can get the set only from the file.
    LeaderboardManager::SaveRMS();
    kiln::DestroyImmediate(missions_);
    MissionsManager::ResetForTests();
    LeaderboardManager::ResetForTests();
    missions_ = kiln::GameObject::Create("missions")->AddComponent<MissionsManager>();
    // Checked before any frame has run: loading happens while the component is being created, not
    // in a later Tick.
    EXPECT_EQ(missions_->GetReferenceTimeForCurrentConfiguration(), kStart - 3600);
    Answer("/api/v1.0/player/missions", MissionsJson(0, 7200));
    Seconds(3);
    FinishRequests();
    EXPECT_EQ(Sent("/api/v1.0/player/missions"), 1u);
    // Three seconds were moved by hand and finishing the requests moves none, so a freshly
    // received set is stamped with exactly this time.
    EXPECT_EQ(missions_->realSet().referenceTime, kStart + 3);
}

// The flag has to survive a results screen that does not open the missions and be used up by one
// that does.
TEST_F(MissionsTest, AReadyMissionOpensTheScreenOnAClassicResultsScreenOnly) {
    missions_->UpdateConfigurations(Read(MissionsJson(0, 3600, 2)));
    missions_->CheckShouldOpenMissionsMenu();
    ASSERT_TRUE(missions_->ShouldAutoOpenMissionsMenu());

    Open(S::MENU_SCREEN_SAGA_MAZE_WIN_RESULTS);
    missions_->TryAutoOpenMissionsMenu();
    Settle();
    EXPECT_EQ(menus_->GetCurrentScreenType(), S::MENU_SCREEN_SAGA_MAZE_WIN_RESULTS);
    EXPECT_TRUE(missions_->ShouldAutoOpenMissionsMenu());

    Open(S::MENU_SCREEN_CLASSIC_RESULTS);
    missions_->TryAutoOpenMissionsMenu();
    Settle();
    EXPECT_EQ(menus_->GetCurrentScreenType(), S::MENU_SCREEN_MISSIONS);
    EXPECT_FALSE(missions_->ShouldAutoOpenMissionsMenu());
    EXPECT_TRUE(missions_->LastShownSuccess());
    EXPECT_FALSE(missions_->IsCurrentConfigurationSimulated());
}

TEST_F(MissionsTest, IconsFallBackToTheFirstEntry) {
    MissionsIcons icons;
    // Entries 0 and 3 have no template, so a fallback to entry 0 can be told from one to the first
    // usable entry, which is entry 1.
    for (const char* t : {"", "IconPellets", "IconGhosts", "", "IconFruits"}) {
        MissionsIconsData d;
        d.m_pIconTemplate = t;
        icons.m_arrMissionsIconsData.push_back(d);
    }
    missions_->SetMissionsIconsData(icons);
    struct Case {
        int id;
        bool useDefault;
        const char* expected;  // null for none
    };
    // Id 7 is past the end and gives entry 0, whose empty template moves on to IconPellets only
    // with the default. Id 3 is valid but empty: it is returned as it is without the default and
    // replaced with it.
    for (const Case& c :
         {Case{7, false, ""}, Case{7, true, "IconPellets"}, Case{-1, false, nullptr},
          Case{-1, true, "IconPellets"}, Case{2, false, "IconGhosts"}, Case{3, true, "IconPellets"},
          Case{3, false, ""}}) {
        SCOPED_TRACE(c.id);
        const MissionsIconsData* icon = missions_->GetMissionIconTemplate(c.id, c.useDefault);
        if (c.expected == nullptr) {
            EXPECT_EQ(icon, nullptr);
        } else {
            ASSERT_NE(icon, nullptr);
            EXPECT_EQ(icon->m_pIconTemplate, c.expected);
        }
    }
    // An empty table still counts as loaded, so the manager does not look in the bundles, and even
    // the default has no entry to give.
    missions_->SetMissionsIconsData(MissionsIcons{});
    EXPECT_EQ(missions_->GetMissionIconTemplate(0, true), nullptr);
}

TEST_F(MissionsTest, SetsPastTheirCapsKeepTheirFirstConfigurationsAndMissions) {
    const MissionsReceiveData_Configuration one = Read(MissionsJson(0, 3600)).front();
    MissionsReceiveData_Configuration wide = one;
    // Both levels exceed their cap by three, so the expected count is the product of the caps only
    // if each level is cut.
    wide.missions.assign(list_caps::kMissionsPerConfiguration + 3, one.missions.front());
    MissionConfigurations set(list_caps::kMissionConfigurations + 3, wide);
    const std::size_t kept =
        list_caps::kMissionConfigurations * list_caps::kMissionsPerConfiguration;

    missions_->UpdateConfigurations(set);
    EXPECT_EQ(missions_->GetMissionsIDs().size(), kept);

    MissionsRMSData stored;
    stored.missionConfigurations = set;
    // Loading a save does not go through UpdateConfigurations, so its own capping is tested
    // separately.
    missions_->LoadFromSave(stored);
    EXPECT_EQ(missions_->GetMissionsIDs().size(), kept);
}

TEST_F(MissionsTest, NamesPastTheShownLengthAreCutAtACharacter) {
    MissionsReceiveData_Configuration book = Read(MissionsJson(0, 3600)).front();
    std::string accents;
    // Two bytes for each character make about six megabytes, far beyond what a name may keep.
    for (int i = 0; i < 3000000; ++i) accents += "\u00e9";
    book.name = "a" + accents;  // the cap falls inside a two-byte character
    book.missions.front().name = book.name;
    // The kept text is 1 + 254 = 255 bytes, that is the letter and 127 whole accented characters.
    // The next one would reach byte 257, so it is dropped whole instead of leaving half a
    // character.
    const std::string line = "a" + accents.substr(0, 254);
    missions_->UpdateConfigurations({book});
    ASSERT_EQ(missions_->realSet().missionConfigurations.size(), 1u);
    const MissionsReceiveData_Configuration& kept = missions_->realSet().missionConfigurations[0];
    EXPECT_EQ(kept.name, line);
    EXPECT_EQ(kept.missions.front().name, line);
    // A name below the cap has to come through unchanged, even beside a mission name that is still
    // cut.
    MissionsReceiveData_Configuration shortName = book;
    shortName.name = "Daily";
    missions_->UpdateConfigurations({shortName});
    EXPECT_EQ(missions_->realSet().missionConfigurations[0].name, "Daily");
}

}  // namespace
}  // namespace nomzo
