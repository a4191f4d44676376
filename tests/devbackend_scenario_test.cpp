// The development backend as a person uses it: the program runs on a free
// port with the default answers, and the headless game plays a tournament
// against it. The only change to the answers is the first tournament's maze,
// a corridor of four pellets in a copy of the content, so the game ends in
// seconds.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <thread>

#include "tests/headless_game.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
namespace t = nomzo::testing;

const std::string kCorridorGame = "GameMazeData_DevCorridor";

// The program, started on a free port with its log in a file; stopped as a
// person stops it, with SIGTERM.
class DevBackendProcess {
public:
    DevBackendProcess(const fs::path& answers, const fs::path& log) : log_(log) {
        pid_ = fork();
        if (pid_ == 0) {
            const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, STDOUT_FILENO);
            dup2(fd, STDERR_FILENO);
            execl(NOMZO_DEVBACKEND, NOMZO_DEVBACKEND, "--port", "0", "--answers", answers.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        const std::regex listening("listening on (http://127\\.0\\.0\\.1:[0-9]+)");
        for (int i = 0; i < 200 && origin_.empty(); ++i) {
            std::smatch match;
            const std::string text = t::ReadFileText(log_);
            if (std::regex_search(text, match, listening)) origin_ = match[1];
            if (origin_.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    ~DevBackendProcess() { Stop(); }

    const std::string& origin() const { return origin_; }
    // The exit status after SIGTERM; -1 when it did not end by itself.
    int Stop() {
        if (pid_ <= 0) return status_;
        kill(pid_, SIGTERM);
        int raw = 0;
        waitpid(pid_, &raw, 0);
        pid_ = -1;
        status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        return status_;
    }
    std::string Log() const { return t::ReadFileText(log_); }

private:
    fs::path log_;
    pid_t pid_ = -1;
    int status_ = -1;
    std::string origin_;
};

class DevBackendScenario : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = t::FreshTestFolder("nomzo_devbackend");
        content_ = t::CopyContent(dir_);
        ASSERT_TRUE(t::WriteCorridorGame(content_, "DevCorridor", 4));
        ASSERT_TRUE(
            t::AddGameBundle(content_, kCorridorGame,
                             {kCorridorGame, "ProgressInfo_DevCorridor", "StageMaze_DevCorridor"}));
        ASSERT_TRUE(t::PackContent(content_));

        answers_ = dir_ / "answers";
        fs::copy(fs::path(NOMZO_FIXTURES) / "backend", answers_, fs::copy_options::recursive);
        json tournaments = t::ReadJsonFile(answers_ / "tournaments.json");
        ASSERT_TRUE(tournaments.is_object());
        json& first = tournaments["body"]["tournaments"][0];
        ASSERT_EQ(first["price"]["amount"], 0)
            << "the stand-in scene plays the first free tournament";
        tid_ = first["tid"].get<int>();
        first["resources"]["game"] = kCorridorGame;
        ASSERT_TRUE(t::WriteJsonFile(answers_ / "tournaments.json", tournaments));
    }
    void TearDown() override { fs::remove_all(dir_); }

    json Saved(const std::string& file) {
        return t::DecipheredSave(dir_ / "data" / file, dir_ / (file + ".shown.json"));
    }

    fs::path dir_, content_, answers_;
    int tid_ = 0;
};

TEST_F(DevBackendScenario, AGamePlaysATournamentAgainstTheProgramAndItsScoreIsSynced) {
    DevBackendProcess backend(answers_, dir_ / "backend.log");
    ASSERT_FALSE(backend.origin().empty()) << backend.Log();

    const fs::path input = dir_ / "left.txt";
    std::ofstream(input) << t::LeftScript(1, 600);
    const t::HeadlessRun run =
        t::RunHeadless("--seed 1 --scene sc_Tournament --real-time --frames 600 --content-dir " +
                           content_.string() + " --data-dir " + (dir_ / "data").string() +
                           " --input " + input.string(),
                       t::OnlineSettingsEnvironment(dir_ / "settings.json", backend.origin()));
    EXPECT_EQ(backend.Stop(), 0) << backend.Log();
    ASSERT_EQ(run.status, 0) << run.output;

    // The log names each request by method and path, with no query.
    const std::string log = backend.Log();
    EXPECT_NE(log.find("GET /api/v1.0/tournament/"), std::string::npos) << log;
    EXPECT_NE(log.find("POST /api/v1.1/game-stats 200"), std::string::npos) << log << run.output;
    EXPECT_EQ(log.find('?'), std::string::npos) << log;

    // The tournament's board entry holds the program's score and rank for
    // the game: below every row of the canned board.
    const json file = Saved("leaderboards.qzh");
    ASSERT_TRUE(file.is_object()) << run.output;
    json entry;
    for (const auto& e : file["m_pScoresRMSData"]["m_arrLeaderboardsScores"]) {
        if (e["GameType"] == 3 && e["GameData"] == tid_) entry = e;
    }
    ASSERT_TRUE(entry.is_object()) << file.dump(1);
    EXPECT_GT(entry["Score"].get<std::int64_t>(), 0);
    EXPECT_EQ(entry["Rank"], 42);
    EXPECT_EQ(entry["LeaderboardStatus"], 2);  // SYNCED
    EXPECT_TRUE(file["m_pGameStatsRMSData"]["stats"].empty());

    // The missions came back with the answer and were kept.
    EXPECT_NE(file.dump().find("Daily tasks"), std::string::npos) << file.dump(1);
}

TEST_F(DevBackendScenario, AMalformedAnswerFileStopsTheProgramNamingIt) {
    std::ofstream(answers_ / "broken.json")
        << R"({"method": "GET", "path": "/api/v1.0/x", "satus": 200})";
    const t::HeadlessRun run =
        t::RunProgram(NOMZO_DEVBACKEND, "--port 0 --answers " + answers_.string());
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("broken.json"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("\"satus\""), std::string::npos) << run.output;
}

}  // namespace
