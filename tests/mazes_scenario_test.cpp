// A mazes game played by the real headless game: the mazes scene's stand-in
// selects the last played maze through the catalogue, which starts its round;
// scripted input clears it and the deciphered "mazes.qzh" shows the win. A
// game killed mid-play comes back paused at the next start. Both run on a
// copy of the content with a small maze of three pellets added to the
// catalogue and packed into its own bundle.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "tests/headless_game.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
namespace t = nomzo::testing;

constexpr int kMazeId = 900;
const std::string kGame = "GameMazeData_MazeFixture";

class MazesScenario : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("nomzo_mazes_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        content_ = t::CopyContent(dir_);
        ASSERT_TRUE(t::WriteCorridorGame(content_, "MazeFixture", 3));
        ASSERT_TRUE(t::AddGameBundle(content_, kGame,
                                     {kGame, "ProgressInfo_MazeFixture", "StageMaze_MazeFixture"}));
        // Listed last in the catalogue, so only the last played maze leads to it.
        json list = t::ReadJsonFile(content_ / "data" / "MazesData.json");
        ASSERT_TRUE(list.is_object());
        list["mazes"].push_back({{"id", kMazeId},
                                 {"name", "Fixture"},
                                 {"randomFruits", false},
                                 {"resources", {{"game", kGame}}},
                                 {"origin", 2},
                                 {"promotionGroupId", 0}});
        ASSERT_TRUE(t::WriteJsonFile(content_ / "data" / "MazesData.json", list));
        ASSERT_TRUE(t::PackContent(content_));
        // The player last played the fixture maze.
        ASSERT_TRUE(t::WriteSave(data() / "mazes.qzh",
                                 {{"VER", 1},
                                  {"mazes", json::array()},
                                  {"lastPlayedMazeID", kMazeId},
                                  {"mazeRecentlyCompleted", false}},
                                 dir_ / "seed.json"));
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path data() const { return dir_ / "data"; }
    std::string Common() const {
        return "--seed 1 --scene sc_Mazes --content-dir " + content_.string() + " --data-dir " +
               data().string();
    }
    // NOMZO_KEEP_SHOTS keeps the last frame as <tag>.png in the temporary folder.
    json Run(const std::string& args, const std::string& tag) {
        const fs::path dump = dir_ / (tag + ".json");
        const fs::path shot = dir_ / (tag + ".png");
        const t::HeadlessRun run = t::RunHeadless(
            Common() + " --dump " + dump.string() + " --screenshot " + shot.string() + " " + args,
            t::DevSettingsEnvironment());
        EXPECT_EQ(run.status, 0) << run.output;
        output_ = run.output;
        if (std::getenv("NOMZO_KEEP_SHOTS") && fs::exists(shot)) {
            fs::copy_file(shot, fs::temp_directory_path() / ("mazes_" + tag + ".png"),
                          fs::copy_options::overwrite_existing);
        }
        return t::ReadJsonFile(dump);
    }
    json Saved(const std::string& file) {
        return t::DecipheredSave(data() / file, dir_ / (file + ".shown.json"));
    }
    static json EntryOf(const json& mazes, int id) {
        for (const json& m : mazes["mazes"]) {
            if (m.value("id", 0) == id) return m;
        }
        return nullptr;
    }

    // Plays `mazeId` paced in real time and never steered, and kills the
    // program once the round's start is saved, so "gameplay.qzh" holds a round
    // under way.
    void KillMidRound(int mazeId) {
        ASSERT_TRUE(t::WriteSave(data() / "mazes.qzh",
                                 {{"VER", 1},
                                  {"mazes", json::array()},
                                  {"lastPlayedMazeID", mazeId},
                                  {"mazeRecentlyCompleted", false}},
                                 dir_ / "seed.json"));
        const std::string cmd = t::DevSettingsEnvironment() + " exec " + NOMZO_BINARY +
                                " --headless " + Common() + " --real-time --frames 100000 > " +
                                (dir_ / "killed.log").string() + " 2>&1";
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        bool inRound = false;
        while (!inRound && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            const json round = Saved("gameplay.qzh");
            inRound = round.is_object() && round.value("IS_IN_GAMEPLAY", false);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        ASSERT_EQ(::kill(pid, SIGKILL), 0);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(inRound) << "the round's start was not saved in time";
        ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended on its own";
    }

    // The same, then starts again and expects the round back, paused.
    void KillMidPlayAndResume(int mazeId) {
        ASSERT_NO_FATAL_FAILURE(KillMidRound(mazeId));
        // The mazes save named the maze before play began.
        EXPECT_EQ(Saved("mazes.qzh")["lastPlayedMazeID"], mazeId);

        const json dump = Run("--frames 90", "resumed");
        EXPECT_EQ(output_.find("Something went wrong"), std::string::npos) << output_;
        const json* start = t::FindComponentInDump(dump, "MazesQuickStart");
        ASSERT_NE(start, nullptr);
        EXPECT_EQ((*start)["state"]["resumed"], true) << output_;
        const json* level = t::FindComponentInDump(dump, "LevelManager");
        ASSERT_NE(level, nullptr) << output_;
        EXPECT_TRUE((*level)["records"]["LevelManagerRMSData"]["m_gameIsInPause"].get<bool>());
        const json* round = t::FindComponentInDump(dump, "Logics");
        ASSERT_NE(round, nullptr);
        EXPECT_EQ((*round)["records"]["RoundStaticRMSData"]["eGameType"], 2);
        EXPECT_EQ((*round)["records"]["RoundStaticRMSData"]["nGameID"], mazeId);
    }

    fs::path dir_;
    fs::path content_;
    std::string output_;
};

TEST_F(MazesScenario, TheLastPlayedMazeStartsAndItsWinIsSaved) {
    const fs::path input = dir_ / "left.txt";
    std::ofstream(input) << t::LeftScript(1, 600);
    const json dump = Run("--frames 600 --input " + input.string(), "won");
    EXPECT_NE(output_.find("mazes: selecting maze 900"), std::string::npos) << output_;
    const json* start = t::FindComponentInDump(dump, "MazesQuickStart");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ((*start)["state"]["selected"], kMazeId);

    const json mazes = Saved("mazes.qzh");
    ASSERT_TRUE(mazes.is_object()) << output_;
    const json entry = EntryOf(mazes, kMazeId);
    ASSERT_TRUE(entry.is_object()) << mazes.dump();
    EXPECT_EQ(entry["wins"], 1);
    EXPECT_EQ(entry["stage"], 1);
    EXPECT_EQ(entry["origin"], 2);
    // Written from the menus after the game: no mazes game runs any more.
    EXPECT_EQ(mazes["lastPlayedMazeID"], -1);
    // The round is over, not waiting to be resumed.
    const json round = Saved("gameplay.qzh");
    ASSERT_TRUE(round.is_object());
    EXPECT_EQ(round.value("IS_IN_GAMEPLAY", true), false);
}

TEST_F(MazesScenario, AMazesGameKilledMidPlayResumesPaused) {
    KillMidPlayAndResume(kMazeId);
}

// The first catalogue maze heads the preload queue: the next start preloads it
// while the saved round asks for it.
TEST_F(MazesScenario, AGameKilledOnThePreloadQueuesHeadResumesPaused) {
    KillMidPlayAndResume(1);
}

TEST_F(MazesScenario, ARoundWhoseMazeNoLongerLoadsIsDroppedAtTheTitleForTheBrowser) {
    ASSERT_NO_FATAL_FAILURE(KillMidRound(kMazeId));
    // The legal pages were accepted earlier; the next start runs the shipped
    // content, whose catalogue does not have the fixture maze.
    const json legal = {
        {"VER", 1}, {"force", false}, {"eula", ""}, {"privacy", ""}, {"approved", json::array()}};
    ASSERT_TRUE(t::WriteSave(data() / "legal.qzh", legal, dir_ / "legal.json"));
    const fs::path dump = dir_ / "title.json";
    std::ofstream(dir_ / "title.txt") << "150 key_down enter\n152 key_up enter\n";
    const t::HeadlessRun run =
        t::RunHeadless("--seed 1 --scene sc_Main --frames 240 --data-dir " + data().string() +
                           " --input " + (dir_ / "title.txt").string() + " --dump " + dump.string(),
                       t::DevSettingsEnvironment());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("maze 900 cannot load; it is dropped"), std::string::npos)
        << run.output;
    EXPECT_FALSE(Saved("gameplay.qzh").value("IS_IN_GAMEPLAY", true)) << "the round save is reset";
    const json shown = t::ReadJsonFile(dump);
    const json* menus = t::FindComponentInDump(shown, "MenuManager");
    ASSERT_NE(menus, nullptr);
    EXPECT_EQ((*menus)["state"].value("currentScreen", ""), "MENU_SCREEN_MAZES");
    EXPECT_EQ(t::FindComponentInDump(shown, "LevelManager"), nullptr) << "no round was started";
}

// Left through its pause and the abandon popup, a round that came back after
// the game ended mid-round is over: the game lands on the mazes browser and
// stays there, and the next start does not bring the round back.
TEST_F(MazesScenario, ARoundResumedAfterTheGameEndedMidRoundAndLeftStaysLeft) {
    // A shipped maze's run ends mid-round, as a closed window does: the
    // round is kept.
    const auto endMidRound = [&] {
        ASSERT_TRUE(t::WriteSave(data() / "mazes.qzh",
                                 {{"VER", 1},
                                  {"mazes", json::array()},
                                  {"lastPlayedMazeID", 1},
                                  {"mazeRecentlyCompleted", false}},
                                 dir_ / "seed.json"));
        const t::HeadlessRun run =
            t::RunHeadless("--seed 1 --scene sc_Mazes --frames 400 --data-dir " + data().string(),
                           t::DevSettingsEnvironment());
        ASSERT_EQ(run.status, 0) << run.output;
        ASSERT_TRUE(Saved("gameplay.qzh").value("IS_IN_GAMEPLAY", false));
    };
    ASSERT_NO_FATAL_FAILURE(endMidRound());
    const json legal = {
        {"VER", 1}, {"force", false}, {"eula", ""}, {"privacy", ""}, {"approved", json::array()}};
    ASSERT_TRUE(t::WriteSave(data() / "legal.qzh", legal, dir_ / "legal.json"));
    const auto play = [&](const std::string& tag, int frames, const std::string& script) {
        std::ofstream(dir_ / (tag + ".txt")) << script;
        const fs::path dump = dir_ / (tag + ".json");
        const t::HeadlessRun run = t::RunHeadless(
            "--seed 1 --data-dir " + data().string() + " --frames " + std::to_string(frames) +
                " --input " + (dir_ / (tag + ".txt")).string() + " --dump " + dump.string(),
            t::DevSettingsEnvironment());
        EXPECT_EQ(run.status, 0) << run.output;
        output_ = run.output;
        const json shown = t::ReadJsonFile(dump);
        const json* menus = t::FindComponentInDump(shown, "MenuManager");
        return menus != nullptr ? (*menus)["state"] : json();
    };
    const std::string title = "150 key_down enter\n152 key_up enter\n";
    const json paused = play("paused", 200, title);
    ASSERT_EQ(paused.value("currentScreen", ""), "MENU_SCREEN_MAZES_PAUSE")
        << "the round came back";

    const std::string leave =
        title + t::TapScript(200, "MenuCanvas/MazePauseMenu/Frame/Exit/ButtonPopupChoice") +
        t::TapScript(260,
                     "MenuCanvas/AbandonGamePopupMenu/Panel/MenuInfoPopupPanel/Buttons/Left/"
                     "ButtonPopupChoice");
    for (const int frames : {300, 900}) {
        const json left = play("left", frames, leave);
        EXPECT_EQ(left["screenStack"], json::array({"MENU_SCREEN_MAIN", "MENU_SCREEN_MAZES"}))
            << frames;
        EXPECT_FALSE(Saved("gameplay.qzh").value("IS_IN_GAMEPLAY", true)) << frames;
        if (frames == 300) {
            // Each run starts from a round left unfinished.
            ASSERT_NO_FATAL_FAILURE(endMidRound());
            ASSERT_TRUE(t::WriteSave(data() / "legal.qzh", legal, dir_ / "legal.json"));
        }
    }
    const json next = play("next", 200, title);
    EXPECT_NE(next.value("currentScreen", ""), "MENU_SCREEN_MAZES_PAUSE") << "no round to resume";
}

}  // namespace
