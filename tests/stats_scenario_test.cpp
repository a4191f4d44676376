// A classic game played by the real headless game to GAME OVER leaves its
// statistics record and its score in "leaderboards.qzh"; against a test
// backend the record is uploaded, the backend's score is stored as synced
// and the queue is emptied.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "kiln/net/testing/loopback_http_server.h"
#include "tests/headless_game.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using namespace nomzo::testing;

class StatsScenario : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("nomzo_stats_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Nobody steers: the ghosts take every life well before the last frame;
    // the frames after GAME OVER leave the upload time to finish.
    HeadlessRun PlayToGameOver(const std::string& environment) {
        return RunHeadless(
            "--scene sc_Classic --seed 7 --dt 0.0333 --frames 6000 --data-dir " + Data().string(),
            environment);
    }
    fs::path Data() const { return dir_ / "data"; }
    json Leaderboards() { return DecipheredSave(Data() / "leaderboards.qzh", dir_ / "shown.json"); }

    // The player's entry of the classic board, or null.
    static json ClassicScore(const json& file) {
        for (const auto& entry : file["m_pScoresRMSData"]["m_arrLeaderboardsScores"]) {
            if (entry["GameType"] == 1) return entry;
        }
        return nullptr;
    }

    fs::path dir_;
};

TEST_F(StatsScenario, AnOfflineClassicGameLeavesItsRecordAndScoreInTheFile) {
    const HeadlessRun run = PlayToGameOver(DevSettingsEnvironment());
    ASSERT_EQ(run.status, 0) << run.output;

    const json file = Leaderboards();
    ASSERT_TRUE(file.is_object()) << "no readable leaderboards.qzh";
    const json& queue = file["m_pGameStatsRMSData"];
    ASSERT_EQ(queue["stats"].size(), 1u) << queue.dump(1);
    EXPECT_EQ(queue["currentIdx"], 0);
    const json& game = queue["stats"][0];
    EXPECT_EQ(game["gameType"], 1);
    EXPECT_EQ(game["gameId"], 3);  // the original classic game
    EXPECT_FALSE(game["win"].get<bool>());
    EXPECT_GT(game["score"].get<int>(), 0);
    EXPECT_EQ(game["stageStart"], 1);
    EXPECT_EQ(game["stageFirstDie"], 1);
    EXPECT_EQ(game["pellets_skin"], "pellets_default");
    ASSERT_FALSE(game["pellets"].empty());
    EXPECT_GT(game["pellets"][0]["n"].get<int>(), 0);

    const json score = ClassicScore(file);
    ASSERT_TRUE(score.is_object()) << file.dump(1);
    EXPECT_EQ(score["GameData"], 3);
    EXPECT_EQ(score["Score"], game["score"]);
    EXPECT_EQ(score["LeaderboardStatus"], 1);  // NEEDS_SYNC
}

TEST_F(StatsScenario, AgainstABackendTheGameIsUploadedAndTheQueueEmptied) {
    kiln::LoopbackHttpServer server;
    server.SetAnswer("POST", "/api/v1.1/game-stats",
                     {.status = 200,
                      .headers = {{"Content-Type", "application/json"}},
                      .body = R"({"scores":[{"idx":0,"gameType":1,"gameId":3,"score":4321,)"
                              R"("rank":17,"rewards":[]}]})"});
    const HeadlessRun run =
        PlayToGameOver(OnlineSettingsEnvironment(dir_ / "settings.json", server.origin()));
    ASSERT_EQ(run.status, 0) << run.output;

    json sent;
    for (const auto& request : server.Requests()) {
        if (request.method == "POST" && request.path == "/api/v1.1/game-stats") {
            sent = json::parse(request.body, nullptr, false);
        }
    }
    ASSERT_TRUE(sent.is_object()) << "no statistics upload reached the backend\n" << run.output;
    ASSERT_EQ(sent["stats"].size(), 1u);
    EXPECT_EQ(sent["stats"][0]["gameType"], 1);
    EXPECT_EQ(sent["currentIdx"], 0);

    const json file = Leaderboards();
    ASSERT_TRUE(file.is_object());
    EXPECT_TRUE(file["m_pGameStatsRMSData"]["stats"].empty())
        << file["m_pGameStatsRMSData"].dump(1);
    EXPECT_EQ(file["m_pGameStatsRMSData"]["currentIdx"], -1);
    const json score = ClassicScore(file);
    ASSERT_TRUE(score.is_object()) << file.dump(1);
    EXPECT_EQ(score["Score"], 4321);
    EXPECT_EQ(score["Rank"], 17);
    EXPECT_EQ(score["LeaderboardStatus"], 2);  // SYNCED
}

}  // namespace
