/*
 * Drives the tournament manager through whole exchanges against a loopback server, with a fake
 * clock and maze bundles written for the test. Each test sets a canned answer, lets the manager
 * fetch it by ticking until it rests, then checks the list, the selected tournament, the
 * leaderboard entry or the error popup. The manager and its neighbours are process-wide instances,
 * so the fixture resets them before and after each test and brings the manager to IDLE first. Time
 * limits are crossed by advancing the clock by hand, while answer delays hold an exchange open
 * long enough to act in the middle of it.
 */
#include "game/progression/tournament_manager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "game/core/testing/ab_test_support.h"
#include "game/core/texts/global_texts_manager.h"
#include "game/core/texts/texts_data.h"
#include "game/menus/loading_manager.h"
#include "game/online/request_manager.h"
#include "game/online/request_tournament.h"
#include "game/progression/economy_manager.h"
#include "game/progression/item_settings.h"
#include "game/progression/leaderboard_manager.h"
#include "game/progression/leaderboard_rms.h"
#include "game/progression/list_caps.h"
#include "kiln/services/clock.h"
#include "kiln/services/log.h"

namespace nomzo {
namespace {

using namespace testing_support;
using json = nlohmann::json;
using TournamentState = TournamentManagerState;
using Tier = ETournamentRewardType;

// Epoch seconds, the unit of the manager's own time stamps; the fake clock is built from the same
// moment in milliseconds.
constexpr std::int64_t kTournamentStart = 1'800'000'000;

// One tournament record of a canned list.
json Record(int tid, int slot, std::int64_t remaining, const std::string& game = "tmaze") {
    // A remaining time of 0 means the tournament has no end. The game name picks the maze bundle,
    // and the score of 40 is what the leaderboard tests start from.
    return {{"tid", tid},
            {"name", "Cup " + std::to_string(tid)},
            {"slot", slot},
            {"objective", 3},
            {"remaining", remaining},
            {"price", {{"type", 2}, {"amount", 1}}},
            {"resources", {{"game", game}}},
            {"score", {{"v", 40}, {"rank", 7}, {"completed", false}}}};
}

// Each cap is the number of ranks in its tier, not the last rank: 1, 4 and 5 give gold rank 1,
// silver ranks 2 to 5 and bronze ranks 6 to 10.
json Tiers(int gold, int silver, int bronze) {
    return json::array({{{"type", 13}, {"cap", 1}, {"itemBundleId", gold}},
                        {{"type", 12}, {"cap", 4}, {"itemBundleId", silver}},
                        {{"type", 11}, {"cap", 5}, {"itemBundleId", bronze}}});
}

// Holds one currency item and one item of another kind, so a test can see that only the first
// becomes a reward. Its maximum of 10 is the value checked later.
json RewardBundle(int id) {
    return {{"itemBundleId", id},
            {"type", 2},
            {"generationType", 1},
            {"items", json::array({{{"type", 1}, {"id", 8}, {"min", 5}, {"max", 10}},
                                   {{"type", 2}, {"id", 101}, {"min", 1}, {"max", 1}}})}};
}

// No TournamentManagerObject is created here, so nothing runs the manager's frame step by itself:
// a test has to call Tick wherever it expects the state machine to move on.
class TournamentManagerTest : public AssetBundlesTest {
protected:
    // The clock takes milliseconds, hence the factor of 1000 on the epoch seconds.
    TournamentManagerTest() : clock_(kTournamentStart * 1000) {}

    void SetUp() override {
        AssetBundlesTest::SetUp();
        // Points the list request at the loopback server; the fetch test checks that the request's
        // URL begins with this origin.
        serverAddress_ = server_.origin();
        SetReachability(ENetworkReachability::LOCAL_NETWORK);
        kiln::RegisterComponents<RequestManager, EconomyManager, ItemBundleManager>();
        // Runs before the components are created, so that the new objects do not meet instances or
        // state left by an earlier test.
        ResetAll();
        EconomyManager::SetItemsSettingsDataLocalUsed(&items_);
        requests_ = kiln::GameObject::Create("RequestManager")->AddComponent<RequestManager>();
        kiln::GameObject* economy = kiln::GameObject::Create("Economy");
        economy->AddComponent<ItemBundleManager>();
        economy->AddComponent<EconomyManager>();

        // The maze bundle of the listed tournaments ships with the app; the
        // one named "absent" is in no list.
        maze_ = DataBundle("tmaze");
        Ship(maze_, Group::GAME);
        // Built but neither shipped nor listed: a test that wants a download has to serve it and
        // name it in the answer's bundle list.
        remote_ = DataBundle("tremote");
        WriteShippedList(MakeList({MakeGroup(Group::GAME, {maze_.Entry()})}));
        MakeManager();

        auto texts = TextsData::Parse("TextsData_EN", TextsJson(), "test");
        ASSERT_TRUE(texts) << texts.error().Describe();
        GlobalTextsManager::SetText(*texts);

        // Brought up as its scene object does, with no round save to wait for.
        Manager().LoadSelectedTournamentFromSave({});
        // The save has to be handed over before this call. Entering INIT then runs the entry steps
        // one after another, which is why IDLE is required below without a single Tick.
        Manager().OnCreated();
        ASSERT_EQ(Manager().GetState(), TournamentState::IDLE);
    }

    void TearDown() override {
        // The instances are dropped first, while the base fixture they were used with is still set
        // up.
        ResetAll();
        AssetBundlesTest::TearDown();
    }

    // Called at both ends of a test. ARestoredTournamentKeepsItsRemainingTimeAndItsScore and the
    // saved round test reset just the manager instead, to act as a new start of the app.
    static void ResetAll() {
        TournamentManager::ResetForTests();
        LeaderboardManager::ResetForTests();
        RequestManager::ResetForTests();
        EconomyManager::ResetForTests();
        ItemBundleManager::ResetForTests();
        GlobalTextsManager::ResetForTests();
    }

    // The short values make a test show which key was picked. $X$ is where the number goes, and
    // singular and plural have separate keys, so "1 day" and "2 days" come from different entries.
    static std::string TextsJson() {
        json t;
        const std::vector<std::pair<const char*, const char*>> texts = {
            {"TOURNAMENTS_DURATION_DAY", "$X$ day"},
            {"TOURNAMENTS_DURATION_DAYS", "$X$ days"},
            {"TOURNAMENTS_DURATION_HOUR", "$X$ hour"},
            {"TOURNAMENTS_DURATION_HOURS", "$X$ hours"},
            {"TOURNAMENTS_DURATION_MINUTE", "$X$ minute"},
            {"TOURNAMENTS_DURATION_MINUTES", "$X$ minutes"},
            {"TOURNAMENTS_DURATION_SECOND", "$X$ second"},
            {"TOURNAMENTS_DURATION_SECONDS", "$X$ seconds"},
            {"TOURNAMENTS_GOAL_GHOSTS", "ghosts"},
            {"TOURNAMENTS_GOAL_GHOSTS_CUMULATIVE", "ghosts in all"},
            {"TOURNAMENTS_GOAL_FRUITS", "fruits"},
            {"TOURNAMENTS_GOAL_FRUITS_CUMULATIVE", "fruits in all"},
            {"TOURNAMENTS_GOAL_SCORE", "score"}};
        for (const auto& [key, value] : texts) t[key] = {{"m_sValue", value}};
        return t.dump();
    }

    static TournamentManager& Manager() { return TournamentManager::Instance(); }

    // Sets the answer to the next list request without sending anything. A non-200 status makes
    // the fetch fail, and a delay keeps it running while the test acts.
    void AnswerList(const json& tournaments, const json& itemBundles = json::array(),
                    int status = 200, std::chrono::milliseconds delay = {},
                    const std::optional<AssetBundlesList>& bundles = std::nullopt) {
        kiln::LoopbackAnswer answer;
        answer.status = status;
        // The bundle list shares the top level of the answer with the tournaments, so it serves as
        // the base object and the two arrays are added to it. Without one the answer carries just
        // those arrays.
        json body = bundles ? json::parse(bundles->ToJsonText()) : json::object();
        body["tournaments"] = tournaments;
        body["itemBundles"] = itemBundles;
        answer.body = body.dump();
        answer.headers = {{"Content-Type", "application/json"}};
        answer.delay = delay;
        server_.SetAnswer("GET", "/api/v1.0/tournament/1/Android", answer);
    }

    // Asks as the tournaments screen does and lets the exchange and the
    // bundle check run until the manager rests.
    void Fetch() {
        // Sends nothing when the list is not due; the loop below then ends at once with the
        // manager still in IDLE. The interval tests rely on this by comparing Sent() before and
        // after.
        Manager().CheckTournaments(TransitionFromPage::NONE);
        // Both conditions are needed: after the exchange has ended the manager may still be
        // checking or downloading bundles. A failed assertion here leaves only this helper, and
        // the test goes on.
        ASSERT_TRUE(RunUntil([&] {
            Manager().Tick();
            return Manager().GetState() == TournamentState::IDLE &&
                   requests_->GetCurrentExecutingRequests().empty();
        }));
    }

    // Also takes negative values, to set the clock back. The tests of exact limits, such as 300
    // against 301 seconds, depend on the clock standing still between calls.
    void Advance(std::int64_t seconds) { clock_.Advance(std::chrono::seconds(seconds)); }
    // Counts every request that reached the server, bundle downloads included, not just list
    // requests.
    std::size_t Sent() const { return server_.RequestCount(); }

    // Declared first among these members, so it is destroyed last of them.
    kiln::FakeUtcClock clock_;
    ItemSettingsListData items_;
    // Not owned: it points to the component on the object created in SetUp.
    RequestManager* requests_ = nullptr;
    PackedBundle maze_;
    PackedBundle remote_;
};

TEST_F(TournamentManagerTest, AListFillsTheSlotsWithTiersAndTimeLeft) {
    // The records differ in one respect each: 2 days and 5 hours left, more than 15 days, under a
    // minute, a slot already taken by tournament 1, and a maze bundle that cannot be found.
    json list =
        json::array({Record(1, 1, 2 * 86400 + 5 * 3600), Record(2, 2, 20 * 86400), Record(3, 3, 59),
                     Record(4, 1, 86400), Record(5, 2, 0, "absent"), Record(6, 2, 0)});
    list[0]["rewards"] = Tiers(101, 102, 103);
    // A tier whose bundle the economy does not know is dropped: no medals.
    list[1]["rewards"] = Tiers(101, 999, 103);
    list[5]["price"]["type"] = 8;  // not priced in tournament stamina: not listed
    AnswerList(list, json::array({RewardBundle(101), RewardBundle(102), RewardBundle(103)}));
    Fetch();

    // Tournament 5's bundle is in no list and 6 is not for stamina.
    std::vector<int> tids;
    for (const auto& t : Manager().GetTournaments()) tids.push_back(t->GetTournamentData()->Tid);
    // The list keeps the answer's order, with the refused records left out. Tournament 4 stays
    // listed although its slot is taken.
    EXPECT_EQ(tids, (std::vector<int>{1, 2, 3, 4}));
    // Two share slot 1: the earlier wins.
    ASSERT_NE(Manager().GetTournamentBySlot(1), nullptr);
    EXPECT_EQ(Manager().GetTournamentBySlot(1)->GetTournamentData()->Tid, 1);
    EXPECT_EQ(Manager().GetTournamentBySlot(3)->GetTournamentData()->Tid, 3);
    EXPECT_EQ(Manager().GetTournamentBySlot(4), nullptr);
    // The bundle is shipped, so the fetch ends with each listed maze loaded and no download
    // needed.
    for (const auto& t : Manager().GetTournaments()) EXPECT_NE(t->TournamentMaze, nullptr);

    TournamentData* first = Manager().GetTournamentBySlot(1)->GetTournamentData();
    ASSERT_EQ(first->RewardList.size(), 3u);
    EXPECT_EQ(first->RewardList[0].m_pSafe.m_eType, ESafeType::MEDIUM);
    // Only the currency of the bundle is a reward.
    ASSERT_EQ(first->RewardList[0].m_pSafe.GetRewardList().size(), 1u);
    EXPECT_EQ(first->RewardList[0].m_pSafe.GetRewardList()[0].max, 10);
    // Both edges of each tier are tried: 5 is the last silver rank (1 + 4) and 10 the last bronze
    // one (1 + 4 + 5). Rank 0 and rank 11 fall outside and earn nothing.
    const std::vector<std::pair<std::int64_t, Tier>> ranks = {
        {0, Tier::TOURNAMENT_REWARD_TYPE__NONE},   {1, Tier::TOURNAMENT_REWARD_TYPE__GOLD},
        {2, Tier::TOURNAMENT_REWARD_TYPE__SILVER}, {5, Tier::TOURNAMENT_REWARD_TYPE__SILVER},
        {6, Tier::TOURNAMENT_REWARD_TYPE__BRONZE}, {10, Tier::TOURNAMENT_REWARD_TYPE__BRONZE},
        {11, Tier::TOURNAMENT_REWARD_TYPE__NONE}};
    for (const auto& [rank, tier] : ranks) {
        EXPECT_EQ(first->GetCurrentRewardTypeByRank(rank), tier) << "rank " << rank;
    }
    TournamentData* second = Manager().GetTournamentBySlot(2)->GetTournamentData();
    // Gold and bronze are left. Rank 1 would still fit the gold tier, so the NONE below shows that
    // an incomplete set of tiers gives no medal at any place, not just none for silver.
    EXPECT_EQ(second->RewardList.size(), 2u);
    EXPECT_EQ(second->GetCurrentRewardTypeByRank(1), Tier::TOURNAMENT_REWARD_TYPE__NONE);

    // The text names the largest whole unit and drops the rest: 2 days and 5 hours read as "2
    // days". Long times share one text, so 20 days read as "15+ days".
    const std::vector<std::pair<int, std::string>> texts = {
        {1, "2 days"}, {2, "15+ days"}, {3, "59 seconds"}, {4, "1 day"}};
    for (const auto& [tid, text] : texts) {
        // Searched by id rather than by slot, because tournament 4 shares slot 1 and
        // GetTournamentBySlot would return tournament 1 for it.
        for (const auto& t : Manager().GetTournaments()) {
            if (t->GetTournamentData()->Tid != tid) continue;
            EXPECT_EQ(t->GetTournamentData()->GetTimeLeftText().value_or("null"), text)
                << "tournament " << tid;
        }
    }
    // An hour leaves tournament 1 with 2 days and 4 hours, so its text stays the same. Tournament
    // 3 had 59 seconds and is over, which gives no text at all rather than "0 seconds".
    Advance(3600);
    EXPECT_EQ(first->GetTimeLeftText().value_or("null"), "2 days");
    EXPECT_EQ(Manager().GetTournamentBySlot(3)->GetTournamentData()->GetTimeLeftText(),
              std::nullopt);

    // The backend's score is the synced entry of the tournament's board.
    const LeaderboardScore* score =
        LeaderboardManager::Instance().FindLeaderboardScore(EGameType::GAME_TYPE_TOURNAMENT, 1);
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->Score, 40);
    EXPECT_EQ(score->LeaderboardStatus, ELeaderboardStatus::SYNCED);
}

TEST_F(TournamentManagerTest, TimeLeftTextsByUnit) {
    struct Case {
        std::int64_t remaining;
        std::string text;
    };
    // Units are cut, not rounded: 3610 seconds short of nothing matters less than the edges, so 61
    // * 60 - 1 = 3659 seconds still read as "1 hour". No remaining time means no end and takes the
    // text for long times.
    const std::vector<Case> cases = {{0, "15+ days"},  {3 * 3600 + 10, "3 hours"}, {3600, "1 hour"},
                                     {60, "1 minute"}, {61 * 60 - 1, "1 hour"},    {1, "1 second"}};
    for (const Case& c : cases) {
        // The remaining time counts from the clock's current moment. The clock does not move
        // before the text is read, so the full amount is still left.
        TournamentDataBuilder builder;
        builder.SetRemainingTime(c.remaining);
        EXPECT_EQ(builder.Build()->GetTimeLeftText().value_or("null"), c.text) << c.remaining;
    }
}

TEST_F(TournamentManagerTest, ObjectiveTexts) {
    struct Case {
        ETournamentType type;
        bool cumulative;
        std::string text;
    };
    // Ghosts and fruits have a separate text for the cumulative goal; score has one text for both,
    // so the flag changes nothing there. A type without an objective gives an empty text, as does
    // a null tournament.
    const std::vector<Case> cases = {
        {ETournamentType::TOURNAMENT_TYPE__GHOSTS, false, "ghosts"},
        {ETournamentType::TOURNAMENT_TYPE__GHOSTS, true, "ghosts in all"},
        {ETournamentType::TOURNAMENT_TYPE__FRUITS, true, "fruits in all"},
        {ETournamentType::TOURNAMENT_TYPE__SCORE, true, "score"},
        {ETournamentType::TOURNAMENT_TYPE__NONE, false, ""}};
    for (const Case& c : cases) {
        TournamentDataBuilder builder;
        builder.SetType(c.type).SetIsCumulative(c.cumulative);
        EXPECT_EQ(TournamentManager::GetTournamentObjectiveTxt(builder.Build().get()), c.text);
    }
    EXPECT_EQ(TournamentManager::GetTournamentObjectiveTxt(nullptr), "");
}

TEST_F(TournamentManagerTest, MissingBundlesAreDownloadedBeforeThePlay) {
    kiln::LoopbackAnswer bundle;
    bundle.body = remote_.Text();
    // Long enough for the test to see the download state and ask for a play before the bundle
    // arrives.
    bundle.delay = std::chrono::milliseconds(100);
    server_.SetAnswer("GET", "/cdn/tremote", bundle);
    // The answer's bundle list names the new maze bundle on the backend's
    // download address.
    AnswerList(
        json::array({Record(1, 1, 0, "tremote")}), json::array(), 200, {},
        MakeList({MakeGroup(Group::GAME, {remote_.Entry(Loc::TO_DOWNLOAD)}, server_.Url("/cdn"))}));
    // Fetch is not used because it would run on until IDLE; this test has to stop while the
    // download is under way.
    Manager().CheckTournaments(TransitionFromPage::NONE);
    ASSERT_TRUE(RunUntil([&] {
        Manager().Tick();
        return Manager().GetState() == TournamentState::DOWNLOAD_TOURNAMENT_RESOURCES;
    }));
    EXPECT_EQ(Manager().CurrentTIDToDownload(), 1);
    Tournament* t = Manager().GetTournamentBySlot(1);
    ASSERT_NE(t, nullptr);
    // The tournament is listed before its maze exists, so a listed tournament may have a null maze
    // until its download has ended.
    EXPECT_EQ(t->TournamentMaze, nullptr);
    // A play asked for meanwhile waits behind the loading overlay.
    Manager().SelectTournament(Manager().GetTournaments().front());
    Manager().SetTournamentPlayFrom(TournamentPlayFrom::TOURNAMENT_BUTTON);
    // One frame step notices the waiting play and raises the overlay, without leaving the
    // download.
    Manager().Tick();
    EXPECT_TRUE(LoadingManager::Instance().IsLoading());
    // The same play goes on by itself once the bundle is there; it is not asked for a second time.
    ASSERT_TRUE(RunUntil([&] {
        Manager().Tick();
        return Manager().GetState() == TournamentState::ON_PLAY;
    }));
    EXPECT_EQ(Entry(Group::GAME, "tremote")->loc, Loc::DOWNLOADED);
    // The pointer taken before the download is still the listed tournament: the maze was put into
    // the existing object.
    EXPECT_NE(t->TournamentMaze, nullptr);
    EXPECT_FALSE(LoadingManager::Instance().IsLoading());
    // The manager rests in ON_PLAY until the screen that asked finds that its play is ready.
    EXPECT_TRUE(Manager().StartSpecificPlayAction(TournamentPlayFrom::TOURNAMENT_BUTTON));
}

TEST_F(TournamentManagerTest, QueuedBundlesAreDownloadedOneTournamentAfterTheOther) {
    const PackedBundle second = DataBundle("tremote2");
    for (const PackedBundle* b : std::vector<const PackedBundle*>{&remote_, &second}) {
        kiln::LoopbackAnswer bundle;
        bundle.body = b->Text();
        bundle.delay = std::chrono::milliseconds(50);
        server_.SetAnswer("GET", "/cdn/" + b->name, bundle);
    }
    AnswerList(json::array({Record(1, 1, 0, "tremote"), Record(2, 2, 0, "tremote2")}),
               json::array(), 200, {},
               MakeList({MakeGroup(
                   Group::GAME, {remote_.Entry(Loc::TO_DOWNLOAD), second.Entry(Loc::TO_DOWNLOAD)},
                   server_.Url("/cdn"))}));
    Manager().CheckTournaments(TransitionFromPage::NONE);
    std::vector<int> downloading;
    // Notes each tournament once, when it becomes the current download. The manager may pass
    // through IDLE before the first download or between two, so the loop also needs an empty queue
    // and at least one download seen.
    ASSERT_TRUE(RunUntil([&] {
        Manager().Tick();
        if (Manager().GetState() == TournamentState::DOWNLOAD_TOURNAMENT_RESOURCES &&
            (downloading.empty() || downloading.back() != Manager().CurrentTIDToDownload())) {
            downloading.push_back(Manager().CurrentTIDToDownload());
        }
        return Manager().GetState() == TournamentState::IDLE &&
               Manager().TIDsToDownload().empty() && !downloading.empty();
    }));
    // The queue is worked off in the order of the list.
    EXPECT_EQ(downloading, (std::vector<int>{1, 2}));
    EXPECT_EQ(Entry(Group::GAME, "tremote")->loc, Loc::DOWNLOADED);
    EXPECT_EQ(Entry(Group::GAME, "tremote2")->loc, Loc::DOWNLOADED);
    EXPECT_EQ(server_.RequestCount(), 3u);  // the list and each bundle once
    // Resting: nothing starts again.
    Frames(5);
    // The frames alone do not tick the manager, so one step is added to show that a finished queue
    // starts no new request.
    Manager().Tick();
    EXPECT_EQ(Manager().GetState(), TournamentState::IDLE);
    EXPECT_EQ(server_.RequestCount(), 3u);
}

// The round save and the tournament save have to agree: a tournament game in progress cannot go on
// without its maze, so the round is dropped together with the selection.
TEST_F(TournamentManagerTest, ASavedRoundWhoseMazeCannotBeLoadedIsDiscardedAtStart) {
    for (const std::string game : {"tmaze", "absent", ""}) {
        SCOPED_TRACE(game);
        int discarded = 0;
        TournamentRoundPort::Get().isTournamentGameInProgress = [] { return true; };
        TournamentRoundPort::Get().discardSavedRound = [&] { ++discarded; };
        TournamentRMSData saved;
        saved.m_pTournament = Record(3, 1, 600, game).get<TournamentReceivedData_Tournament>();
        // Saved at the current moment, so all 600 seconds remain and expiry plays no part in the
        // outcome.
        saved.m_nLocalTimestamp = kiln::UtcClock::NowEpochSeconds();
        // A new manager, as at the start of the app; the save is then loaded before the manager is
        // brought up, in the order SetUp uses.
        TournamentManager::ResetForTests();
        Manager().LoadSelectedTournamentFromSave(saved);
        Manager().OnCreated();
        Manager().Tick();
        EXPECT_EQ(Manager().GetState(), TournamentState::IDLE);
        const bool loadable = game == "tmaze";
        EXPECT_EQ(discarded, loadable ? 0 : 1);
        // A tournament whose maze cannot be loaded does not stay selected, so nothing can read it
        // later.
        ASSERT_EQ(Manager().GetSelectedTournament() != nullptr, loadable);
        if (loadable) {
            EXPECT_NE(Manager().GetSelectedTournament()->TournamentMaze, nullptr);
        }
    }
}

TEST_F(TournamentManagerTest, TheListIsFetchedAgainAfter300sAndAfter100sWhenItFailed) {
    AnswerList(json::array({Record(1, 1, 0)}));
    Fetch();
    ASSERT_EQ(Sent(), 1u);
    EXPECT_EQ(Manager().LastTimeChecked(), kTournamentStart);
    // The limit itself does not count: at exactly 300 seconds the call sends nothing, and one
    // second more makes the list due.
    Advance(300);
    Fetch();
    EXPECT_EQ(Sent(), 1u);
    Advance(1);
    Fetch();
    EXPECT_EQ(Sent(), 2u);

    // A failed fetch keeps the list it had and is due 100 s after it began.
    AnswerList(json::array(), json::array(), 500);
    Advance(301);
    const std::int64_t failedAt = kiln::UtcClock::NowEpochSeconds();
    Fetch();
    ASSERT_EQ(Sent(), 3u);
    // The shorter wait is made by moving the stamp back by 300 - 100 = 200 seconds. After 100 more
    // seconds the list looks 300 seconds old and is not due; after 101 it looks 301 seconds old
    // and is.
    EXPECT_EQ(Manager().LastTimeChecked(), failedAt - 200);
    Advance(100);
    Fetch();
    EXPECT_EQ(Sent(), 3u);
    Advance(1);
    Fetch();
    EXPECT_EQ(Sent(), 4u);

    // A clock set back by more than the interval makes the list due.
    AnswerList(json::array({Record(1, 1, 0)}));
    Advance(301);
    Fetch();
    ASSERT_EQ(Sent(), 5u);
    // The last check now lies 301 seconds in the future. Were only past checks measured, the list
    // would not be fetched until the clock had caught up.
    Advance(-301);
    EXPECT_TRUE(Manager().NeedToCheckTournaments());
}

TEST_F(TournamentManagerTest, AnExpiredTournamentRefreshesTheListAndCannotBePlayed) {
    AnswerList(json::array({Record(1, 1, 10), Record(2, 2, 0)}));
    Fetch();
    // Holds its own reference, so the tournament stays valid for the later play whatever happens
    // to the list.
    std::shared_ptr<Tournament> ending = Manager().GetTournaments().front();
    Advance(11);
    // The expiry is noticed in a frame step, not when the clock moves. Only the first tournament
    // ends; the second has no end.
    Manager().Tick();
    EXPECT_TRUE(ending->Expired);
    EXPECT_FALSE(Manager().GetTournaments().back()->Expired);
    // The stamp is cleared, since only 11 seconds have passed and the interval alone would not
    // make the list due.
    EXPECT_EQ(Manager().LastTimeChecked(), -1);
    EXPECT_TRUE(Manager().NeedToCheckTournaments());
    const Leaderboard* board =
        LeaderboardManager::Instance().GetLeaderboard(EGameType::GAME_TYPE_TOURNAMENT, 1);
    ASSERT_NE(board, nullptr);
    // The ended tournament's board is closed along with it.
    EXPECT_FALSE(board->IsOngoing);

    Manager().SelectTournament(ending);
    Manager().SetTournamentPlayFrom(TournamentPlayFrom::TOURNAMENT_BUTTON);
    Manager().Tick();
    // The refused play leaves nothing pending: the state, the play's origin and the ready flag are
    // all as if it had not been asked for, and only the popup state tells why.
    EXPECT_EQ(Manager().GetState(), TournamentState::IDLE);
    EXPECT_FALSE(Manager().StartSpecificPlayAction(TournamentPlayFrom::TOURNAMENT_BUTTON));
    EXPECT_EQ(Manager().GetTournamentPlayFrom(), TournamentPlayFrom::NONE);
    EXPECT_EQ(TournamentManager::s_eErrorsPopupState,
              TournamentsErrorsPopupState::PLAY_TOURNAMENT___ERROR_EXPIRED);

    // The other one is prepared and waits for its screen.
    Manager().SelectTournament(Manager().GetTournaments().back());
    Manager().SetTournamentPlayFrom(TournamentPlayFrom::TOURNAMENT_BUTTON);
    Manager().Tick();
    EXPECT_TRUE(Manager().StartSpecificPlayAction(TournamentPlayFrom::TOURNAMENT_BUTTON));
    // The play is ready only for the place that asked for it, so another screen cannot start it by
    // mistake.
    EXPECT_FALSE(Manager().StartSpecificPlayAction(TournamentPlayFrom::TOURNAMENT_REWARDS_POPUP));
}

TEST_F(TournamentManagerTest, ARestoredTournamentKeepsItsRemainingTimeAndItsScore) {
    struct Case {
        std::int64_t remaining;
        std::int64_t restoredAfter;
        std::int64_t left;  // 0: no end
    };
    // The time away is taken off: 3600 - 1000 = 2600. After 4000 seconds nothing would be left,
    // but 0 would mean no end, so 1 second is kept and the tournament soon expires.
    const std::vector<Case> cases = {{3600, 1000, 2600}, {3600, 4000, 1}, {0, 5000, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remaining);
        AnswerList(json::array({Record(1, 1, c.remaining)}));
        Advance(400);
        Fetch();
        json cumulative = Record(1, 1, c.remaining);
        cumulative["cumulative"] = true;
        // Made from the cumulative record and kept out of the list, so it is the selected
        // tournament alone that the save is made from.
        Manager().SelectTournament(Manager().CreateTournament(
            cumulative.get<TournamentReceivedData_Tournament>(), false, false));
        LeaderboardManager::Instance().AddOrUpdateLeaderboardScore(EGameType::GAME_TYPE_TOURNAMENT,
                                                                   1, 100);
        const std::int64_t stored = LeaderboardManager::Instance()
                                        .FindLeaderboardScore(EGameType::GAME_TYPE_TOURNAMENT, 1)
                                        ->Score;
        // On a cumulative board a new score is added to the stored one: 40 from the backend and
        // 100 from the round.
        ASSERT_EQ(stored, 140);

        const TournamentRMSData saved = Manager().PrepareForSave();
        ASSERT_TRUE(saved.m_pTournament);
        // The saved record carries the board's current score, not the 40 it was created with.
        EXPECT_EQ(saved.m_pTournament->score.v, stored);
        Advance(c.restoredAfter);
        // Only the manager starts anew. The leaderboard keeps its entry on purpose, to show what
        // restoring does when a score is already there.
        TournamentManager::ResetForTests();
        Manager().LoadSelectedTournamentFromSave(saved);

        const TournamentData* data = Manager().GetSelectedTournament()->GetTournamentData();
        ASSERT_NE(data, nullptr);
        EXPECT_TRUE(Manager().LoadedFromSave());
        // The saved tournament comes back as the selection only; the list stays empty until the
        // next fetch.
        EXPECT_TRUE(Manager().GetTournaments().empty());
        EXPECT_EQ(data->HasExpireDate(), c.left > 0);
        if (c.left > 0) {
            EXPECT_EQ(data->EndTime() - kiln::UtcClock::NowEpochSeconds(), c.left);
        }
        // The entry the save was made from is still stored: the restored
        // score takes its place instead of adding to it.
        const LeaderboardScore* restored =
            LeaderboardManager::Instance().FindLeaderboardScore(EGameType::GAME_TYPE_TOURNAMENT, 1);
        ASSERT_NE(restored, nullptr);
        // Adding here as well would give 140 + 140 = 280, and the score would grow with every
        // restart.
        EXPECT_EQ(restored->Score, stored);
        EXPECT_EQ(restored->LeaderboardStatus, ELeaderboardStatus::NEEDS_SYNC);
        // The next case needs an empty board, or its sum would not be 140 again, and a manager
        // back in IDLE for its fetch.
        LeaderboardManager::ResetForTests();
        Manager().LoadSelectedTournamentFromSave({});
        Manager().OnCreated();
    }
}

TEST_F(TournamentManagerTest, AKilledOrRefusedFetchLeavesTheListDue) {
    // Killed mid-exchange: the manager waits for no answer and fetches again.
    AnswerList(json::array({Record(1, 1, 0)}), json::array(), 200, std::chrono::milliseconds(300));
    Manager().CheckTournaments(TransitionFromPage::NONE);
    // The state is entered within the call, with the request already sent and no Tick in between.
    ASSERT_EQ(Manager().GetState(), TournamentState::GET_TOURNAMENTS_DATA);
    // The query names the six groups a game draws its bundles from.
    ASSERT_EQ(requests_->GetCurrentExecutingRequests().size(), 1u);
    const std::string url = requests_->GetCurrentExecutingRequests().front()->GetURL();
    // The rfind from position 0 tests that the URL starts with this text.
    EXPECT_EQ(url.rfind(server_.origin() + "/api/v1.0/tournament/1/Android?2=", 0), 0u) << url;
    for (const char* group : {"&3=", "&4=", "&8=", "&16=", "&32="}) {
        EXPECT_NE(url.find(group), std::string::npos) << url;
    }
    // Stops the request manager, not the tournament manager. The latter has to leave its waiting
    // state although no answer will come.
    requests_->ForceStop();
    ASSERT_TRUE(RunUntil([&] { return requests_->GetCurrentExecutingRequests().empty(); }));
    EXPECT_EQ(Manager().GetState(), TournamentState::IDLE);
    EXPECT_TRUE(Manager().GetTournaments().empty());
    // A killed fetch does not count as a check, so the next Fetch sends a request without the
    // clock having moved.
    EXPECT_TRUE(Manager().NeedToCheckTournaments());
    Fetch();
    EXPECT_EQ(Manager().GetTournaments().size(), 1u);

    // Offline and unreadable answers fail at once, and only the main menu
    // hears of it.
    struct Case {
        const char* what;
        std::optional<std::string> body;  // none: offline
        TransitionFromPage page;
        TournamentsErrorsPopupState popup;
    };
    const std::vector<Case> cases = {
        {"offline", std::nullopt, TransitionFromPage::MAIN_MENU,
         TournamentsErrorsPopupState::GOTO_TOURNAMENT_MENU___NO_INTERNET},
        {"not JSON", "<html>", TransitionFromPage::MAIN_MENU,
         TournamentsErrorsPopupState::GOTO_TOURNAMENT_MENU___ERROR_GET_TOURNAMENTS},
        {"wrong type", R"({"tournaments": 5})", TransitionFromPage::NONE,
         TournamentsErrorsPopupState::NONE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kiln::Log::Capture log;
        TournamentManager::s_eErrorsPopupState = TournamentsErrorsPopupState::NONE;
        Manager().DeleteTournaments();
        SetReachability(c.body ? ENetworkReachability::LOCAL_NETWORK
                               : ENetworkReachability::NOT_REACHABLE);
        kiln::LoopbackAnswer answer;
        answer.body = c.body.value_or("");
        server_.SetAnswer("GET", "/api/v1.0/tournament/1/Android", answer);
        // More than either interval, so the list is due whether the fetch before it succeeded or
        // failed.
        Advance(400);
        Manager().CheckTournaments(c.page);
        ASSERT_TRUE(RunUntil([&] { return requests_->GetCurrentExecutingRequests().empty(); }));
        EXPECT_EQ(Manager().GetState(), TournamentState::IDLE);
        EXPECT_EQ(TournamentManager::s_eErrorsPopupState, c.popup);
        // The page is forgotten after the failure, so a later fetch asked for from elsewhere does
        // not open a popup on its behalf.
        EXPECT_EQ(Manager().TransitionPage(), TransitionFromPage::NONE);
    }
}

TEST_F(TournamentManagerTest, AnUnreadableAnswerKeepsTheListThePlayerHas) {
    AnswerList(json::array({Record(1, 1, 0)}));
    Fetch();
    ASSERT_EQ(Manager().GetTournaments().size(), 1u);

    // Not JSON, and JSON nested past the reader's bound in a field no one reads.
    const std::string deep =
        R"({"tournaments": [{"x": )" + std::string(100000, '[') + std::string(100000, ']') + "}]}";
    // The deep text is well-formed but has 100000 nested arrays; it has to end as an ordinary
    // parse error, like the plain HTML, rather than exhaust the stack.
    for (const std::string& body : {std::string("<html>"), deep}) {
        SCOPED_TRACE(body.substr(0, 40));
        kiln::Log::Capture log;
        kiln::LoopbackAnswer answer;
        answer.body = body;
        server_.SetAnswer("GET", "/api/v1.0/tournament/1/Android", answer);
        Advance(400);
        Fetch();
        EXPECT_TRUE(log.Sink().Contains("Error parsing response for tournaments API Call"));
        ASSERT_EQ(Manager().GetTournaments().size(), 1u);
        EXPECT_EQ(Manager().GetTournaments().front()->GetTournamentData()->Tid, 1);
    }
}

TEST_F(TournamentManagerTest, AnAnswerPastTheBodyCapIsRefusedUnreadAndKeepsTheList) {
    AnswerList(json::array({Record(1, 1, 0)}));
    Fetch();
    ASSERT_EQ(Manager().GetTournaments().size(), 1u);

    // A list that would read, and empty the player's, were it not so large.
    const std::string padding(RequestTournament::kMaxAnswerBytes, 'x');
    // With the size announced the answer can be refused from its header; a chunked one names no
    // size, so the limit has to hold while the body arrives.
    for (const bool chunked : {false, true}) {
        SCOPED_TRACE(chunked ? "size not announced" : "size announced");
        kiln::LoopbackAnswer answer;
        answer.body = json{{"tournaments", json::array()}, {"pad", padding}}.dump();
        answer.headers = {{"Content-Type", "application/json"}};
        answer.chunked = chunked;
        server_.SetAnswer("GET", "/api/v1.0/tournament/1/Android", answer);
        Advance(400);
        Fetch();
        ASSERT_EQ(Manager().GetTournaments().size(), 1u);
        EXPECT_EQ(Manager().GetTournaments().front()->GetTournamentData()->Tid, 1);
    }
}

TEST_F(TournamentManagerTest, AStoppedManagerKeepsItsListAndChecksItAgainWhenStarted) {
    AnswerList(json::array({Record(1, 1, 0)}), json::array(), 200, std::chrono::milliseconds(200));
    Manager().CheckTournaments(TransitionFromPage::NONE);
    // The argument leaves the asset bundle manager running; only the tournament manager is
    // stopped, in the middle of its fetch.
    Manager().ForceStop(false);
    EXPECT_EQ(Manager().GetState(), TournamentState::STOPPED);
    // The answer of the fetch it was waiting for still fills the list, and
    // the manager comes to rest stopped again.
    ASSERT_TRUE(RunUntil([&] { return requests_->GetCurrentExecutingRequests().empty(); }));
    EXPECT_EQ(Manager().GetState(), TournamentState::STOPPED);
    // The tournament manager is at rest here, so its answer has to match that of the asset bundle
    // manager.
    EXPECT_TRUE(Manager().IsCompletelyStopped() == manager_->IsCompletelyStopped());
    Manager().ForceStart();
    // One step after the start is enough to check the list that arrived while stopped and load its
    // maze, without another fetch.
    Manager().Tick();
    EXPECT_EQ(Manager().GetState(), TournamentState::IDLE);
    ASSERT_EQ(Manager().GetTournaments().size(), 1u);
    EXPECT_NE(Manager().GetTournaments().front()->TournamentMaze, nullptr);
}

TEST_F(TournamentManagerTest, AListPastItsCapKeepsItsFirstTournaments) {
    json list = json::array();
    const int cap = static_cast<int>(list_caps::kTournaments);
    // Each id doubles as its slot, so a record that was cut off can be looked for by slot: the
    // first one past the cap is cap + 1.
    for (int tid = 1; tid <= cap + 20; ++tid) list.push_back(Record(tid, tid, 3600));
    AnswerList(list);
    Fetch();
    ASSERT_EQ(Manager().GetTournaments().size(), list_caps::kTournaments);
    EXPECT_EQ(Manager().GetTournaments().back()->GetTournamentData()->Tid, cap);
    EXPECT_EQ(Manager().GetTournamentBySlot(cap + 1), nullptr);
}

}  // namespace
}  // namespace nomzo
