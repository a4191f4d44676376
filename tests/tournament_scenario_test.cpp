// A tournament game played by the real headless game against a test
// backend: the tournament scene's stand-in fetches the list, takes its
// first playable tournament, has it prepared and starts its round; scripted
// input clears the maze, and the score is registered on the tournament's
// board, uploaded with the game's statistics and synced, and the queue is
// emptied. The tournament's maze is a small corridor of four pellets in a
// copy of the content, packed into its own bundle.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "kiln/net/testing/loopback_http_server.h"
#include "tests/headless_game.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
namespace t = nomzo::testing;

constexpr int kTid = 77;
const std::string kTourneyGame = "GameMazeData_TourneyFixture";

class TournamentScenario : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = t::FreshTestFolder("nomzo_tournament");
        content_ = t::CopyContent(dir_);
        ASSERT_TRUE(t::WriteCorridorGame(content_, "TourneyFixture", 4));
        ASSERT_TRUE(t::AddGameBundle(
            content_, kTourneyGame,
            {kTourneyGame, "ProgressInfo_TourneyFixture", "StageMaze_TourneyFixture"}));
        ASSERT_TRUE(t::PackContent(content_));
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path data() const { return dir_ / "data"; }
    json Saved(const std::string& file) {
        return t::DecipheredSave(data() / file, dir_ / (file + ".shown.json"));
    }

    // The backend's list: the fixture tournament (free to enter, a day
    // left, a score objective) and one whose maze bundle is in no list.
    static json TournamentList() {
        const json fixture = {{"tid", kTid},
                              {"name", "Corridor Cup"},
                              {"slot", 1},
                              {"objective", 3},
                              {"cumulative", true},
                              {"remaining", 86400},
                              {"price", {{"type", 2}, {"amount", 0}}},
                              {"resources", {{"game", kTourneyGame}}},
                              {"score", {{"v", 0}, {"rank", -1}, {"completed", false}}}};
        json missing = fixture;
        missing["tid"] = 78;
        missing["resources"]["game"] = "GameMazeData_NotShipped";
        return {{"tournaments", json::array({missing, fixture})}, {"itemBundles", json::array()}};
    }

    fs::path dir_;
    fs::path content_;
};

TEST_F(TournamentScenario, ATournamentGameIsPlayedAndItsScoreRegisteredAndSent) {
    kiln::LoopbackHttpServer server;
    server.SetAnswer("GET", "/api/v1.0/tournament/1/Android",
                     {.status = 200,
                      .headers = {{"Content-Type", "application/json"}},
                      .body = TournamentList().dump()});
    server.SetAnswer("POST", "/api/v1.1/game-stats",
                     {.status = 200,
                      .headers = {{"Content-Type", "application/json"}},
                      .body = json{{"scores", json::array({{{"idx", 0},
                                                            {"gameType", 3},
                                                            {"gameId", kTid},
                                                            {"score", 4040},
                                                            {"rank", 3},
                                                            {"rewards", json::array()}}})}}
                                  .dump()});

    const fs::path input = dir_ / "left.txt";
    const fs::path dump = dir_ / "dump.json";
    std::ofstream(input) << t::LeftScript(1, 600);
    const t::HeadlessRun run =
        t::RunHeadless("--seed 1 --scene sc_Tournament --real-time --frames 600 --content-dir " +
                           content_.string() + " --data-dir " + data().string() + " --input " +
                           input.string() + " --dump " + dump.string(),
                       t::OnlineSettingsEnvironment(dir_ / "settings.json", server.origin()));
    ASSERT_EQ(run.status, 0) << run.output;

    // The stand-in started the fixture tournament through the manager.
    const json dumped = t::ReadJsonFile(dump);
    const json start = t::StateOf(dumped, "TournamentQuickStart");
    EXPECT_EQ(start.value("step", ""), "STARTED") << run.output;
    EXPECT_EQ(start.value("tid", 0), kTid);
    const json manager = t::StateOf(dumped, "TournamentManagerObject");
    EXPECT_EQ(manager.value("selectedTid", 0), kTid);
    ASSERT_EQ(manager["tournaments"].size(), 1u) << manager.dump(1);  // 78 has no bundle
    EXPECT_TRUE(manager["tournaments"][0].value("mazeLoaded", false));

    // The game reached its end and was uploaded as a tournament game.
    const json sent = t::LastRequestBody(server, "POST", "/api/v1.1/game-stats");
    ASSERT_TRUE(sent.is_object()) << "no statistics upload reached the backend\n" << run.output;
    ASSERT_EQ(sent["stats"].size(), 1u);
    EXPECT_EQ(sent["stats"][0]["gameType"], 3);
    EXPECT_EQ(sent["stats"][0]["gameId"], kTid);
    EXPECT_TRUE(sent["stats"][0]["win"].get<bool>());
    EXPECT_GT(sent["stats"][0]["score"].get<int>(), 0);

    // The board's entry holds the backend's synced score, and the queue is empty.
    const json file = Saved("leaderboards.qzh");
    ASSERT_TRUE(file.is_object()) << "no readable leaderboards.qzh";
    const json queue = t::StatisticsQueue(data(), dir_ / "queue.json");
    EXPECT_TRUE(queue["stats"].empty()) << queue.dump(1);
    EXPECT_EQ(queue["currentIdx"], -1);
    json entry;
    for (const auto& e : file["m_pScoresRMSData"]["m_arrLeaderboardsScores"]) {
        if (e["GameType"] == 3 && e["GameData"] == kTid) entry = e;
    }
    ASSERT_TRUE(entry.is_object()) << file.dump(1);
    EXPECT_EQ(entry["Score"], 4040);
    EXPECT_EQ(entry["Rank"], 3);
    EXPECT_EQ(entry["LeaderboardStatus"], 2);  // SYNCED

    // No round is left to resume.
    const json gameplay = Saved("gameplay.qzh");
    if (gameplay.is_object()) {
        EXPECT_FALSE(gameplay.value("IS_IN_GAMEPLAY", false));
    }
}

TEST_F(TournamentScenario, ATournamentRoundStoppedMidPlayComesBackWithItsTournament) {
    kiln::LoopbackHttpServer server;
    server.SetAnswer("GET", "/api/v1.0/tournament/1/Android",
                     {.status = 200,
                      .headers = {{"Content-Type", "application/json"}},
                      .body = TournamentList().dump()});
    // Stopped while the round is still at its READY pause.
    const t::HeadlessRun first =
        t::RunHeadless("--seed 1 --scene sc_Tournament --real-time --frames 90 --content-dir " +
                           content_.string() + " --data-dir " + data().string(),
                       t::OnlineSettingsEnvironment(dir_ / "settings.json", server.origin()));
    ASSERT_EQ(first.status, 0) << first.output;
    const json saved = Saved("gameplay.qzh");
    ASSERT_TRUE(saved.is_object()) << first.output;
    ASSERT_TRUE(saved.value("IS_IN_GAMEPLAY", false)) << saved.dump(1);
    const json& record = saved["m_pTournamentRMSData"];
    EXPECT_EQ(record["m_pTournament"]["tid"], kTid);
    EXPECT_GT(record["m_pTournament"]["remaining"].get<int>(), 86000);
    EXPECT_EQ(record["m_pTournament"]["resources"]["game"], kTourneyGame);

    // The next start, offline, rebuilds it from the save alone.
    const fs::path dump = dir_ / "resumed.json";
    const t::HeadlessRun second = t::RunHeadless(
        "--seed 1 --scene sc_Tournament --frames 30 --content-dir " + content_.string() +
            " --data-dir " + data().string() + " --dump " + dump.string(),
        t::DevSettingsEnvironment());
    ASSERT_EQ(second.status, 0) << second.output;
    const json dumped = t::ReadJsonFile(dump);
    EXPECT_EQ(t::StateOf(dumped, "TournamentQuickStart").value("step", ""), "STARTED")
        << second.output;
    const json manager = t::StateOf(dumped, "TournamentManagerObject");
    EXPECT_EQ(manager.value("selectedTid", 0), kTid);
    EXPECT_TRUE(manager["tournaments"].empty());
    EXPECT_EQ(server.RequestCount(), 1u);
    EXPECT_TRUE(Saved("gameplay.qzh").value("IS_IN_GAMEPLAY", false));
}

}  // namespace
