/*
 * Checks GameStatsManager against a loopback backend: games are played through its hooks, and the
 * outcome is read back from the queue in memory, from the file on disk and from the body the
 * server received. PlayGame feeds the record by way of round_, which the installed round port
 * hands out on request. Upload sends the ended games and runs until the canned answer set by
 * Answer has been handled. The managers are singletons, so ResetAll drops them around each test;
 * called in the middle of one, it plays an app restart.
 */
#include "game/progression/game_stats_manager.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "game/online/account/player_events.h"
#include "game/online/request_manager.h"
#include "game/online/testing/online_test_fixture.h"
#include "game/progression/achievements_manager.h"
#include "game/progression/game_stats_round_port.h"
#include "game/progression/leaderboard_manager.h"
#include "game/progression/leaderboard_rms.h"
#include "game/progression/list_caps.h"
#include "game/progression/mazes_manager.h"
#include "kiln/core/game_object.h"
#include "kiln/services/log.h"

namespace nomzo {
namespace {

using namespace testing_support;
using json = nlohmann::json;

constexpr int kClassicType = static_cast<int>(EGameType::GAME_TYPE_CLASSIC);
constexpr int kMazes = static_cast<int>(EGameType::GAME_TYPE_MAZES);
constexpr int kTournamentType = static_cast<int>(EGameType::GAME_TYPE_TOURNAMENT);
constexpr int kSaga = static_cast<int>(EGameType::GAME_TYPE_SAGA);
constexpr int kPellet = 0;

// A loopback backend, the request manager, the statistics' ports and a
// stand-in for the round the statistics read.
class GameStatsTest : public OnlineTest {
protected:
    // The round port's function captures the fixture and reads round_ at the moment of the call,
    // so a test changes round_ and the next refresh of the record sees it. The resource names are
    // set here because a refresh without them changes nothing.
    void SetUp() override {
        OnlineTest::SetUp();
        ResetAll();
        InstallStatisticsOnlinePort();
        GameStatsRoundPort& port = GameStatsRoundPort::Get();
        port.roundInfo = [this] { return round_; };
        round_.resources =
            GameStatsRoundSkins{"fruits_default", "ghosts_default", "pellets_default"};
    }

    void TearDown() override {
        ResetAll();
        OnlineTest::TearDown();
    }

    // GameStatsManager::ResetForTests writes nothing, so the file keeps what the last change
    // wrote, and the next Instance() loads it again. The score listeners are cleared too, or a
    // callback of one test could still be called in the next.
    static void ResetAll() {
        GameStatsManager::ResetForTests();
        LeaderboardManager::ResetForTests();
        AchievementsManager::ResetForTests();
        MazesManager::ResetForTests();
        RequestScore::ClearListeners();
    }

    static GameStatsManager& Stats() { return GameStatsManager::Instance(); }
    static LeaderboardManager& Store() { return LeaderboardManager::Instance(); }

    // A game played to its end as the round rules close it: the leaderboard
    // score first, then the statistics.
    void PlayGame(int type, int id, std::int64_t score, bool win, int rounds = 1) {
        // The resource set is taken over from the old value; the other fields are set anew. Points
        // are half the score, 5000 giving 2500, so a mix-up of the two fields shows.
        round_ = GameStatsRoundInfo{score, score, score / 2, 0, round_.resources};
        // Speed difficulty 2 and UI difficulty 1 differ, so the stored value tells which of them
        // the record took.
        Stats().OnGameStart(type, -1, id, 2, 1, 0);
        Stats().OnPelletEaten(kPellet);
        Stats().OnPelletEaten(kPellet);
        Stats().OnFruitEaten(3);
        Stats().OnGhostEaten(1, 200);
        // roundToStart counts from 0: three rounds played leave it at 2, and the record's
        // stageEnd, which counts from 1, must then be 3. It has to be set before OnGameEnd closes
        // the record.
        round_.roundToStart = rounds - 1;
        if (type != kSaga)
            Store().AddOrUpdateLeaderboardScore(static_cast<EGameType>(type), id, score);
        Stats().OnGameEnd(win);
    }

    // The file as written, deciphered.
    RMSLeaderborardsData ReadFile() {
        RMSLeaderborards file;
        file.Load(false);
        EXPECT_TRUE(file.pRMSData) << "no leaderboards.qzh";
        // A missing file is reported by the EXPECT above and then yields empty data, so the caller
        // never dereferences null. ASSERT cannot be used there, as it needs a function that
        // returns void.
        return file.pRMSData ? *file.pRMSData : RMSLeaderborardsData{};
    }

    void Answer(const std::string& body, int status = 200) {
        AnswerJson("POST", "/api/v1.1/game-stats", body, status);
    }

    // Sends the upload, listens to its answer and runs until it is handled.
    struct Heard {
        // Tells an answer that reported failure from a listener that never ran; both leave success
        // false.
        bool called = false;
        bool success = false;
        std::optional<std::vector<std::int64_t>> rewards;
    };
    Heard Upload() {
        Heard heard;
        EXPECT_TRUE(requests_->Request_GameStats_Post(false));
        // The listener writes into the local heard by reference, so the answer must be handled
        // before this function returns; Settled does that waiting. The rewards are copied out for
        // the test to compare afterwards.
        requests_->StartListeningForSetScore(
            [&heard](bool success, const std::vector<std::int64_t>* rewards) {
                heard.called = true;
                heard.success = success;
                if (rewards) heard.rewards = *rewards;
            });
        EXPECT_TRUE(Settled());
        return heard;
    }

    static json Score(int type, int id, std::int64_t score, std::int64_t rank,
                      std::vector<std::int64_t> rewards = {}) {
        return {{"idx", 0},       {"gameType", type}, {"gameId", id},
                {"score", score}, {"rank", rank},     {"rewards", rewards}};
    }

    GameStatsRoundInfo round_;
};

TEST_F(GameStatsTest, ThreeGamesLeaveTheirRecordsAndScoresInTheFile) {
    PlayGame(kClassicType, 3, 5000, false, 3);
    PlayGame(kClassicType, 3, 3000, true);
    PlayGame(kSaga, 4, 1200, true, 2);

    const RMSLeaderborardsData file = ReadFile();
    EXPECT_EQ(file.VER, 1);
    const GameStatsRMSData& queue = file.m_pGameStatsRMSData;
    ASSERT_EQ(queue.stats.size(), 3u);
    EXPECT_EQ(queue.currentIdx, 2);

    const ScoreSendData_GameStats& first = queue.stats[0];
    EXPECT_EQ(first.gameType, kClassicType);
    EXPECT_EQ(first.gameId, 3);
    EXPECT_EQ(first.difficulty, 1);  // the UI difficulty, not the speed
    EXPECT_FALSE(first.win);
    EXPECT_EQ(first.score, 5000);
    EXPECT_EQ(first.points, 2500);
    EXPECT_EQ(first.stageStart, 1);
    EXPECT_EQ(first.stageEnd, 3);
    EXPECT_EQ(first.fruits_skin, "fruits_default");
    // Eaten things are counted by id: two pellets of id 0 make one entry with i = 0 and n = 2, not
    // two entries.
    ASSERT_EQ(first.pellets.size(), 1u);
    EXPECT_EQ(first.pellets[0].i, kPellet);
    EXPECT_EQ(first.pellets[0].n, 2);
    ASSERT_EQ(first.fruits.size(), 1u);
    EXPECT_EQ(first.fruits[0].i, 3);
    ASSERT_EQ(first.ghosts.size(), 1u);
    EXPECT_TRUE(queue.stats[1].win);
    EXPECT_EQ(queue.stats[2].stageEnd, 2);

    // Classic keeps the best local score; the saga has no board.
    ASSERT_TRUE(file.m_pScoresRMSData);
    const auto& scores = file.m_pScoresRMSData->m_arrLeaderboardsScores;
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(scores[0].GameType, EGameType::GAME_TYPE_CLASSIC);
    EXPECT_EQ(scores[0].GameData, 3);
    EXPECT_EQ(scores[0].Score, 5000);
    EXPECT_EQ(scores[0].LeaderboardStatus, ELeaderboardStatus::NEEDS_SYNC);
}

TEST_F(GameStatsTest, AFreshRecordCarriesItsDefaultsUntilTheFirstRefresh) {
    // The first round is 4, counted from 0, so both stages read 5. Nothing has copied round_ into
    // the record yet: its skin names are empty although round_ has them.
    Stats().OnGameStart(kClassicType, -1, 1, 0, 0, 4);
    const ScoreSendData_GameStats* game = Stats().GetCurrentGame();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->stageStart, 5);
    EXPECT_EQ(game->stageEnd, 5);
    EXPECT_EQ(game->stageLastCompleted, -1);
    EXPECT_EQ(game->stageFirstDie, -1);
    EXPECT_EQ(game->stageFirstGhostEaten, ScoreSendData_GameStats::kNoGhostEaten);
    EXPECT_EQ(game->fruits_skin, "");
    EXPECT_TRUE(game->win);
    // A game in play is no game to upload; the missions check sends it.
    EXPECT_FALSE(Stats().GameStatsBody());
    // Building this body refreshes the record from round_, whose score is still 0 here. The last
    // check of this test therefore shows that round_ was not copied again after its score became
    // 99.
    const json body = json::parse(Stats().GameStatsBodyForCheck());
    EXPECT_EQ(body["currentIdx"], 0);
    EXPECT_EQ(body["stats"][0]["stageFirstGhostEaten"], 2147483647);
    EXPECT_EQ(body["stats"][0]["difficulty"], 0);

    // Without the round's resource set the refresh changes nothing.
    round_.resources.reset();
    round_.score = 99;
    Stats().OnGamePaused();
    EXPECT_EQ(Stats().GetCurrentGame()->score, 0);
}

TEST_F(GameStatsTest, ACannedAnswerEmptiesTheQueueAndSyncsTheScores) {
    PlayGame(kClassicType, 3, 5000, true);
    PlayGame(kTournamentType, 42, 70, true);
    // Only the tournament entry has rewards, so the {77, 78} the listener hears must come from it.
    // The backend's scores differ from the local ones (5100 against 5000, 90 against 70), so the
    // boards show whether the answer was applied.
    Answer(json{{"scores", json::array({Score(kClassicType, 3, 5100, 12),
                                        Score(kTournamentType, 42, 90, 4, {77, 78})})}}
               .dump());

    const Heard heard = Upload();
    EXPECT_TRUE(heard.called);
    EXPECT_TRUE(heard.success);
    EXPECT_EQ(heard.rewards, (std::vector<std::int64_t>{77, 78}));

    const auto sent = server_.Requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "POST");
    const json body = json::parse(sent[0].body);
    EXPECT_EQ(body["stats"].size(), 2u);
    EXPECT_EQ(body["currentIdx"], 1);
    EXPECT_EQ(body["stats"][1]["gameId"], 42);

    EXPECT_TRUE(Stats().arrGameStats().empty());
    EXPECT_EQ(Stats().nCurrentGameIndex(), -1);
    const RMSLeaderborardsData file = ReadFile();
    EXPECT_TRUE(file.m_pGameStatsRMSData.stats.empty());
    EXPECT_EQ(file.m_pGameStatsRMSData.currentIdx, -1);

    const LeaderboardScore* classic = Store().FindLeaderboardScore(EGameType::GAME_TYPE_CLASSIC, 3);
    ASSERT_NE(classic, nullptr);
    EXPECT_EQ(classic->Score, 5100);
    EXPECT_EQ(classic->Rank, 12);
    EXPECT_EQ(classic->LeaderboardStatus, ELeaderboardStatus::SYNCED);
    const LeaderboardScore* cup = Store().FindLeaderboardScore(EGameType::GAME_TYPE_TOURNAMENT, 42);
    ASSERT_NE(cup, nullptr);
    EXPECT_EQ(cup->Score, 90);
    EXPECT_EQ(cup->Rank, 4);
}

TEST_F(GameStatsTest, AnAnswerForTwoOrMoreGamesAsksForTheInboxAgain) {
    PlayerEventsManager* inbox =
        kiln::GameObject::Create("Inbox")->AddComponent<PlayerEventsManager>();
    AnswerJson("GET", "/api/v1.0/player/events", R"({"events": {}})");
    for (const int games : {1, 2}) {
        SCOPED_TRACE(games);
        // Each pass first fetches the inbox to bring LastTimeChecked above 0. A 0 after the upload
        // then means that the answer asked for a new fetch.
        inbox->CheckAndRefreshRequest();
        ASSERT_TRUE(Settled());
        ASSERT_GT(inbox->LastTimeChecked(), 0);
        for (int i = 0; i < games; ++i) PlayGame(kClassicType, 3, 5000 + i, true);
        // The answer holds one score in both passes. What decides is the number of games sent: one
        // leaves the time alone, two set it back to 0.
        Answer(json{{"scores", json::array({Score(kClassicType, 3, 5100, 12)})}}.dump());
        EXPECT_TRUE(Upload().success);
        EXPECT_EQ(inbox->LastTimeChecked() == 0, games >= 2);
    }
    PlayerEventsManager::ResetForTests();
}

TEST_F(GameStatsTest, FailedOrOfflineUploadsKeepTheQueue) {
    struct Case {
        const char* what;
        int status;
        const char* body;
    };
    // The failures come at three depths: the HTTP status, the parsing of the text, and the type of
    // a field in valid JSON. In each case the one game must stay queued, also because the next
    // case needs something to upload.
    const std::vector<Case> cases = {
        {"server error", 500, "{}"},
        {"an answer that is not JSON", 200, "<html>maintenance</html>"},
        {"a score of the wrong type", 200, R"({"scores":[{"score":"lots"}]})"},
    };
    PlayGame(kClassicType, 3, 5000, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kiln::Log::Capture log;
        Answer(c.body, c.status);
        const Heard heard = Upload();
        EXPECT_TRUE(heard.called);
        EXPECT_FALSE(heard.success);
        EXPECT_FALSE(heard.rewards);
        EXPECT_EQ(Stats().arrGameStats().size(), 1u);
        EXPECT_EQ(Store().FindLeaderboardScore(EGameType::GAME_TYPE_CLASSIC, 3)->LeaderboardStatus,
                  ELeaderboardStatus::NEEDS_SYNC);
    }

    // Counted before the offline try, so that an equal count afterwards shows that no request
    // reached the server, and not just that the call returned false.
    const std::size_t sent = server_.RequestCount();
    SetReachability(ENetworkReachability::NOT_REACHABLE);
    EXPECT_FALSE(requests_->Request_GameStats_Post(true));
    EXPECT_EQ(server_.RequestCount(), sent);
    EXPECT_EQ(Stats().arrGameStats().size(), 1u);

    // Nothing queued: nothing to send.
    SetReachability(ENetworkReachability::LOCAL_NETWORK);
    Stats().ClearGameStats();
    EXPECT_FALSE(requests_->Request_GameStats_Post(true));
}

TEST_F(GameStatsTest, AbandoningDropsOnlyTheAbandonedGame) {
    PlayGame(kSaga, 1, 800, true);
    // The finished saga game sits at index 0 and this one, never ended, at index 1. The abandon
    // must remove index 1 and leave no current game, rather than move the index to the saga
    // record.
    Stats().OnGameStart(kClassicType, -1, 2, 0, 2, 0);
    ASSERT_EQ(Stats().arrGameStats().size(), 2u);

    Stats().OnAbandonGame();
    ASSERT_EQ(Stats().arrGameStats().size(), 1u);
    EXPECT_EQ(Stats().arrGameStats()[0].gameType, kSaga);
    EXPECT_EQ(Stats().nCurrentGameIndex(), -1);
    EXPECT_EQ(Stats().GetCurrentGame(), nullptr);
    // Eating after the abandon counts nowhere.
    Stats().OnPelletEaten(kPellet);
    EXPECT_EQ(Stats().arrGameStats()[0].pellets[0].n, 2);

    // The file says so at once, and after a restart the finished game is
    // still there to be sent.
    EXPECT_EQ(ReadFile().m_pGameStatsRMSData.stats.size(), 1u);
    // Dropping the managers writes nothing, so the record found after this comes from the file.
    ResetAll();
    ASSERT_EQ(Stats().arrGameStats().size(), 1u);
    Answer(R"({"scores":[]})");
    Upload();
    const json body = json::parse(server_.Requests().back().body);
    ASSERT_EQ(body["stats"].size(), 1u);
    EXPECT_EQ(body["stats"][0]["gameType"], kSaga);
    EXPECT_TRUE(Stats().arrGameStats().empty());
}

TEST_F(GameStatsTest, OnlyEndedGamesGoUpAndAnAnswerTakesOnlyTheGamesItWasSent) {
    // A game the app stopped in before its round was saved: it never ended,
    // is never sent, and goes when the next game starts.
    Stats().OnGameStart(kTournamentType, -1, 42, 0, 1, 0);
    EXPECT_FALSE(Stats().GameStatsBody());
    // PlayGame starts the same tournament again, and its OnGameStart throws out the record still
    // in play. The queue then holds one record, not two, though type and id are equal.
    PlayGame(kTournamentType, 42, 70, true);
    ASSERT_EQ(Stats().arrGameStats().size(), 1u);

    // A game that ends while the upload is on its way stays for the next
    // one, and so do ended games a reset forgets.
    Answer(json{{"scores", json::array({Score(kTournamentType, 42, 70, 4)})}}.dump());
    // The upload leaves with the tournament game alone, and its answer is handled later, in
    // Settled. The classic game ends between the two, so the answer must remove games by what was
    // sent and not simply empty the queue.
    ASSERT_TRUE(requests_->Request_GameStats_Post(false));
    PlayGame(kClassicType, 3, 5000, false);
    Stats().ResetCurrentGameIdx();
    ASSERT_TRUE(Settled());
    const json first = json::parse(server_.Requests().back().body);
    ASSERT_EQ(first["stats"].size(), 1u);
    EXPECT_EQ(first["stats"][0]["gameId"], 42);
    EXPECT_EQ(first["stats"][0]["score"], 70);
    // A key ending in an underscore would show in the text as an underscore followed by a quote;
    // the upload must hold no such key.
    EXPECT_EQ(first.dump().find("_\""), std::string::npos) << "no bookkeeping is uploaded";
    ASSERT_EQ(ReadFile().m_pGameStatsRMSData.stats.size(), 1u);
    EXPECT_EQ(ReadFile().m_pGameStatsRMSData.stats[0].gameType, kClassicType);

    // An older file, whose records carry no bookkeeping, holds ended games.
    Stats().LoadFromSave(kiln::ReadRecord<GameStatsRMSData>(
        R"({"stats":[{"gameType":4},{"gameType":1,"gameId":3}],"currentIdx":1})"));
    Answer(R"({"scores":[]})");
    EXPECT_TRUE(Upload().success);
    EXPECT_EQ(json::parse(server_.Requests().back().body)["stats"].size(), 2u);
    EXPECT_TRUE(Stats().arrGameStats().empty());
}

TEST_F(GameStatsTest, AResetDetachesTheRecordAndALoadRebindsIt) {
    Stats().OnGameStart(kMazes, -1, 7, 0, 1, 0);
    Stats().ResetCurrentGameIdx();
    EXPECT_TRUE(Stats().arrGameStats().empty());
    EXPECT_EQ(Stats().GetCurrentGame(), nullptr);
    Stats().OnFruitEaten(2);
    Stats().OnFruitEaten(2);
    ASSERT_NE(Stats().currentGameStats(), nullptr);
    ASSERT_EQ(Stats().currentGameStats()->fruits.size(), 1u);
    EXPECT_EQ(Stats().currentGameStats()->fruits[0].n, 2);
    EXPECT_FALSE(Stats().GameStatsBody());

    // A saved queue whose index is valid re-binds that record, and an old
    // classic record without its game id is the original game.
    GameStatsRMSData saved;
    saved.stats.resize(2);
    saved.stats[0].gameType = kClassicType;
    saved.stats[0].gameId = 0;
    saved.stats[1].gameType = kMazes;
    saved.currentIdx = 1;
    Stats().LoadFromSave(saved);
    EXPECT_EQ(Stats().arrGameStats()[0].gameId, 3);
    Stats().OnPelletEaten(kPellet);
    EXPECT_EQ(Stats().arrGameStats()[1].pellets.size(), 1u);
    // Addresses are compared: GetCurrentGame must give the queued record itself, not a copy and
    // not the record detached earlier.
    EXPECT_EQ(Stats().GetCurrentGame(), &Stats().arrGameStats()[1]);

    // One pointing nowhere binds nothing.
    saved.currentIdx = 5;
    // LoadFromSave takes its argument by value, so saved is still as the test filled it. Index 5
    // lies past its two records and becomes -1 rather than being kept.
    Stats().LoadFromSave(saved);
    EXPECT_EQ(Stats().GetCurrentGame(), nullptr);
    EXPECT_EQ(Stats().nCurrentGameIndex(), -1);
}

TEST_F(GameStatsTest, AMazeWinIsCountedOnceWhenTheAnswerLacksTheGame) {
    RMSMazesData mazes;
    mazes.VER = 1;
    MazeElemReceivedData maze;
    maze.id = 7;
    maze.name = "seven";
    maze.stage = 1;
    maze.wins = 4;
    mazes.mazes = {maze};
    ASSERT_TRUE(kiln::Files::WriteText(DataFolder() / "mazes.qzh", "0" + kiln::WriteRecord(mazes)));
    MazesManager::LoadRMS();
    if (MazesManager::Instance().TryGetMazeInfo(7) == nullptr) {
        GTEST_SKIP() << "the catalogue is not built without its scene object";
    }

    PlayGame(kMazes, 7, 900, true, 3);
    // The round's win handling counts the win itself.
    MazesManager::Instance().RecordMazeWin(7);
    // The catalogue began at 4 wins and stage 1. The win makes 5, and the three rounds played have
    // already raised the stage to 3, before any answer came.
    EXPECT_EQ(MazesManager::Instance().TryGetMazeInfo(7)->wins, 5);
    EXPECT_EQ(MazesManager::Instance().TryGetMazeInfo(7)->stage, 3);

    // With no score for the game it sent, the manager turns to its fallback. That must not count
    // the win again: a second count would give 6.
    Answer(R"({"scores":[]})");
    EXPECT_TRUE(Upload().success);
    EXPECT_EQ(MazesManager::Instance().TryGetMazeInfo(7)->wins, 5);
    EXPECT_EQ(MazesManager::Instance().TryGetMazeInfo(7)->stage, 3);
}

TEST_F(GameStatsTest, TheQueueKeepsItsNewestGamesAndAnAnswerItsFirstScores) {
    const int cap = static_cast<int>(list_caps::kQueuedGames);
    GameStatsRMSData saved;
    saved.stats.resize(static_cast<std::size_t>(cap + 50));
    // Ids run from 1 to cap + 50 in queue order, so an id tells where its record stood. Index 10
    // is id 11, one of the fifty oldest that the load drops.
    for (int i = 0; i < cap + 50; ++i) {
        saved.stats[static_cast<std::size_t>(i)].gameType = kClassicType;
        saved.stats[static_cast<std::size_t>(i)].gameId = i + 1;
    }
    // The current game among the dropped ones binds nothing.
    saved.currentIdx = 10;
    Stats().LoadFromSave(saved);
    EXPECT_EQ(Stats().arrGameStats().size(), list_caps::kQueuedGames);
    EXPECT_EQ(Stats().GetCurrentGame(), nullptr);
    // The newest is kept, and the index follows it.
    saved.currentIdx = cap + 49;
    Stats().LoadFromSave(saved);
    ASSERT_EQ(Stats().arrGameStats().size(), list_caps::kQueuedGames);
    // Fifty records went from the front, ids 1 to 50. The index moves from cap + 49 to cap - 1 and
    // so stays on id cap + 50.
    EXPECT_EQ(Stats().arrGameStats().front().gameId, 51);
    ASSERT_NE(Stats().GetCurrentGame(), nullptr);
    EXPECT_EQ(Stats().GetCurrentGame()->gameId, cap + 50);

    // A game started at the cap makes room by dropping the oldest.
    Stats().OnGameStart(kClassicType, -1, 9999, 2, 1, 0);
    ASSERT_EQ(Stats().arrGameStats().size(), list_caps::kQueuedGames);
    EXPECT_EQ(Stats().arrGameStats().front().gameId, 52);
    EXPECT_EQ(Stats().GetCurrentGame()->gameId, 9999);
    EXPECT_EQ(ReadFile().m_pGameStatsRMSData.stats.size(), list_caps::kQueuedGames);

    const int scores = static_cast<int>(list_caps::kStatisticsScores);
    json list = json::array();
    // Five entries more than the limit, each with its own id, so the boards show where the reading
    // stopped. The surplus does not turn the answer into a failure.
    for (int id = 1; id <= scores + 5; ++id) list.push_back(Score(kClassicType, id, 100, 1));
    Answer(json{{"scores", list}}.dump());
    EXPECT_TRUE(Upload().success);
    EXPECT_NE(Store().FindLeaderboardScore(EGameType::GAME_TYPE_CLASSIC, scores), nullptr);
    EXPECT_EQ(Store().FindLeaderboardScore(EGameType::GAME_TYPE_CLASSIC, scores + 1), nullptr);
}

}  // namespace
}  // namespace nomzo
