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
#include <future>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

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

// The tournament games the program counted, as it logged them: id and score.
std::vector<std::pair<int, std::int64_t>> CountedGames(const std::string& log) {
    std::vector<std::pair<int, std::int64_t>> games;
    const std::regex line("game-stats: counted tournament ([0-9]+) score (-?[0-9]+)");
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator();
         ++it) {
        games.emplace_back(std::stoi((*it)[1]), std::stoll((*it)[2]));
    }
    return games;
}

std::size_t Occurrences(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

TEST_F(DevBackendScenario, AKillAtEachSaveOfAWonGameSendsEachPlayedGameOnce) {
    // Left held from the start clears the corridor; a round rebuilt from its
    // save comes back paused, and the back key resumes it.
    const auto play = [&](const DevBackendProcess& backend, const fs::path& data,
                          const std::string& stopAt, bool resume) {
        fs::create_directories(data);
        const fs::path input = data.string() + ".input.txt";
        std::ofstream(input) << t::LeftScript(1, 600)
                             << (resume ? "200 key_down back\n202 key_up back\n" : "");
        return t::RunHeadless(
            "--seed 1 --scene sc_Tournament --real-time --frames 600 --content-dir " +
                content_.string() + " --data-dir " + data.string() + " --input " + input.string(),
            t::OnlineSettingsEnvironment(data.string() + ".settings.json", backend.origin()) +
                " NOMZO_STOP_AT_SAVE=" + stopAt);
    };
    // A whole run, to count its writes: those from the last one before the
    // game's start on are the game's flow, from its start to its upload.
    std::vector<std::size_t> writes;
    std::size_t first = 0;
    {
        DevBackendProcess backend(answers_, dir_ / "whole.log");
        ASSERT_FALSE(backend.origin().empty()) << backend.Log();
        const t::HeadlessRun whole = play(backend, dir_ / "whole", "100000", false);
        ASSERT_EQ(whole.status, 0) << whole.output;
        for (std::size_t at = whole.output.find("save write "); at != std::string::npos;
             at = whole.output.find("save write ", at + 1)) {
            writes.push_back(at);
        }
        const std::size_t start = whole.output.find("play log: game start");
        ASSERT_NE(start, std::string::npos) << whole.output;
        while (first + 1 < writes.size() && writes[first + 1] < start) ++first;
        ASSERT_EQ(backend.Stop(), 0);
        ASSERT_EQ(CountedGames(backend.Log()).size(), 1u) << backend.Log() << whole.output;
    }
    ASSERT_LT(first, writes.size());

    // Each kill has its own backend, data folder and scratch files, and the
    // runs are paced by the wall clock, so a few of them run side by side.
    const auto killAt = [&](std::size_t n) {
        SCOPED_TRACE("killed after save " + std::to_string(n));
        const fs::path data = dir_ / ("kill" + std::to_string(n));
        const fs::path scratch = data.string() + ".json";
        DevBackendProcess backend(answers_, data.string() + ".log");
        ASSERT_FALSE(backend.origin().empty()) << backend.Log();
        const t::HeadlessRun killed = play(backend, data, std::to_string(n), false);
        ASSERT_EQ(killed.status, 86) << killed.output;
        // The round the saves hold comes back and is played to its end;
        // without one the next start plays a new game.
        const json round = t::DecipheredSave(data / "gameplay.qzh", scratch);
        const json progress = t::DecipheredSave(data / "playerProgress.qzh", scratch);
        const bool resumed = round.is_object() && round.value("IS_IN_GAMEPLAY", false) &&
                             !(progress.is_object() && progress.value("roundEndCounted_", false));
        const t::HeadlessRun restarted = play(backend, data, "100000", resumed);
        ASSERT_EQ(restarted.status, 0) << restarted.output;
        ASSERT_EQ(backend.Stop(), 0);

        // Each game won reached the program once: a resumed game is one game
        // however often its end was reached, and a game that never ended is
        // none.
        const std::size_t won =
            Occurrences(killed.output, "end=win") + Occurrences(restarted.output, "end=win");
        ASSERT_GE(won, 1u) << restarted.output;
        const auto games = CountedGames(backend.Log());
        EXPECT_EQ(games.size(), resumed ? 1u : won) << backend.Log();
        for (const auto& [tid, score] : games) {
            EXPECT_EQ(tid, tid_);
            EXPECT_GT(score, 0) << "a game of no score: one that was never played";
        }
        const json queue = t::StatisticsQueue(data, scratch);
        EXPECT_TRUE(queue.is_object() && queue["stats"].empty()) << queue.dump(1);
    };
    constexpr std::size_t kSideBySide = 5;
    for (std::size_t from = first + 1; from <= writes.size(); from += kSideBySide) {
        std::vector<std::future<void>> runs;
        for (std::size_t n = from; n < from + kSideBySide && n <= writes.size(); ++n) {
            runs.push_back(std::async(std::launch::async, killAt, n));
        }
        for (auto& run : runs) run.get();
    }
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
