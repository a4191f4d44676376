// A classic game played by the real headless game: from the main scene's
// start through LogicsManager, with scripted input, to GAME OVER and the
// results; and a game killed mid-play (no quit path) that the next start
// rebuilds, paused, from "gameplay.qzh". Everything is read from the dump.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "tests/headless_game.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class RoundScenario : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("nomzo_round_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Common(const std::string& data = "data") const {
        return "--scene sc_Classic --seed 7 --data-dir " + (dir_ / data).string();
    }

    // Runs the game to its end; returns its exit status and fills `output`.
    int Run(const std::string& args, std::string* output = nullptr,
            const std::string& data = "data") {
        const nomzo::testing::HeadlessRun run = nomzo::testing::RunHeadless(
            Common(data) + " " + args, nomzo::testing::DevSettingsEnvironment());
        if (output) *output = run.output;
        return run.status;
    }

    fs::path Script(const std::string& name, const std::string& text) {
        const fs::path p = dir_ / name;
        std::ofstream(p) << text;
        return p;
    }

    static json Read(const fs::path& p) { return nomzo::testing::ReadJsonFile(p); }

    // The gameplay save's record as the save inspector prints it; null when
    // there is none yet.
    json SavedRecord(const fs::path& save) {
        if (!fs::exists(save)) return nullptr;
        const fs::path shown = dir_ / "shown.json";
        const std::string cmd = std::string(NOMZO_SAVEINSPECT) + " --content-dir " + NOMZO_CONTENT +
                                " show " + save.string() + " > " + shown.string() + " 2>/dev/null";
        if (std::system(cmd.c_str()) != 0) return nullptr;
        const std::string text = nomzo::testing::ReadFileText(shown);
        const std::size_t open = text.find('{');
        if (open == std::string::npos) return nullptr;
        return json::parse(text.substr(open), nullptr, false);
    }

    // Every component of the dump whose type is `type`, depth first.
    static void Collect(const json& objects, const std::string& type, std::vector<json>& out) {
        for (const auto& o : objects) {
            for (const auto& c : o["components"]) {
                if (c["type"] == type) out.push_back(c);
            }
            Collect(o["children"], type, out);
        }
    }
    static std::vector<json> Components(const json& dump, const std::string& type) {
        std::vector<json> out;
        for (const auto& s : dump["scenes"]) Collect(s["objects"], type, out);
        return out;
    }
    static json One(const json& dump, const std::string& type) {
        auto all = Components(dump, type);
        EXPECT_EQ(all.size(), 1u) << type;
        return all.empty() ? json::object() : all.front();
    }

    fs::path dir_;
};

TEST_F(RoundScenario, AScriptedClassicGameScoresAndTakesTheFirstLife) {
    // Early on the character is steered up and then left.
    const fs::path input = Script("steer.txt",
                                  "200 key_down up\n210 key_up up\n"
                                  "320 key_down left\n330 key_up left\n");
    const fs::path early = dir_ / "early.json";
    const fs::path late = dir_ / "late.json";
    std::string out;
    // Each run has its own data folder: a run that quits mid-round leaves
    // the round saved, and the next start would resume it.
    ASSERT_EQ(Run("--frames 40 --dump " + early.string(), &out, "early"), 0) << out;
    ASSERT_EQ(Run("--frames 700 --input " + input.string() + " --dump " + late.string(), &out), 0)
        << out;

    const json a = Read(early);
    const json b = Read(late);
    const json roundA = One(a, "Logics")["records"]["RoundStaticRMSData"];
    const json roundB = One(b, "Logics")["records"]["RoundStaticRMSData"];
    EXPECT_EQ(roundA["eGameType"], 1);
    EXPECT_EQ(roundA["nTotalScore"], 0);
    EXPECT_GT(roundB["nTotalScore"].get<int>(), 0);
    // PLAYER ONE takes the first life from the counter when it ends.
    EXPECT_EQ(roundB["nNomzoCrtLifesNum"].get<int>(), roundA["nNomzoCrtLifesNum"].get<int>() - 1);
    EXPECT_EQ(roundB["pGameplayStatsRMSData"]["m_nScore"], roundB["nTotalScore"]);

    const json levelA = One(a, "LevelManager")["records"]["LevelManagerRMSData"];
    const json levelB = One(b, "LevelManager")["records"]["LevelManagerRMSData"];
    EXPECT_EQ(levelA["m_crtNumOfPelletsEaten"], 0);
    EXPECT_GT(levelB["m_crtNumOfPelletsEaten"].get<int>(), 0);
    EXPECT_GT(levelB["m_totalNumOfPelletsToEat"].get<int>(), 0);
    EXPECT_FALSE(levelA["m_nomzoShowed"].get<bool>());
    EXPECT_TRUE(levelB["m_nomzoShowed"].get<bool>());

    // The character left its start state and the ghosts are four.
    const json nomzoA = One(a, "Nomzo")["records"]["NomzoRMSData"];
    const json nomzoB = One(b, "Nomzo")["records"]["NomzoRMSData"];
    EXPECT_NE(nomzoA["m_crtCellId"], nomzoB["m_crtCellId"]);
    EXPECT_NE(nomzoB["m_pNomzoStatesManagerRMSData"]["m_crtStateType"], 0);  // not STARTING
    int ghosts = 0;
    for (const char* g : {"GhostDravo", "GhostSollo", "GhostKemmo", "GhostCorlet"}) {
        ghosts += static_cast<int>(Components(b, g).size());
    }
    EXPECT_EQ(ghosts, 4);
    EXPECT_EQ(One(b, "Logics")["records"]["managersState"], "TYPE_ENABLE_UPDATE");
}

TEST_F(RoundScenario, AClassicGamePlaysToGameOverAndTheResults) {
    // Nobody steers: the ghosts catch the character until no life is left.
    const fs::path dump = dir_ / "end.json";
    std::string out;
    ASSERT_EQ(Run("--dt 0.0333 --frames 2400 --dump " + dump.string(), &out), 0) << out;
    const json d = Read(dump);
    EXPECT_TRUE(Components(d, "Logics").empty()) << "the round object is gone";
    const json menus = One(d, "MenuManager");
    EXPECT_EQ(menus["state"]["currentScreen"], "MENU_SCREEN_CLASSIC_RESULTS");
    const json results = One(d, "ClassicResultsMenu");
    EXPECT_EQ(results["state"]["endGameType"], "LOSE");
    EXPECT_GT(results["state"]["score"].get<int>(), 0);
    // The lost game's stage is kept as the selected difficulty's last completed
    // one (a new record holds -1).
    const json progress =
        nomzo::testing::DecipheredSave(dir_ / "data" / "playerProgress.qzh", dir_ / "pp.json");
    ASSERT_TRUE(progress.is_object());
    EXPECT_EQ(progress["m_eLastSelectedClassicGameID"], 3);
    EXPECT_EQ(progress["m_nLocalClassicStageLastCompleted_original"], 0) << progress.dump();

    // The save says no round is in progress: the next start is a new game.
    const fs::path next = dir_ / "next.json";
    ASSERT_EQ(Run("--frames 40 --dump " + next.string(), &out), 0) << out;
    const json n = Read(next);
    const json round = One(n, "Logics")["records"]["RoundStaticRMSData"];
    EXPECT_EQ(round["nTotalScore"], 0);
    EXPECT_EQ(One(n, "LevelManager")["records"]["LevelManagerRMSData"]["m_crtNumOfPelletsEaten"],
              0);
}

TEST_F(RoundScenario, AfterALifeLostMovingUpNomzoMovesOnAndEatsAgain) {
    // Steered up early, Nomzo waits at the top of his corridor facing up
    // until a ghost catches him; the restart keeps that direction of travel
    // from a start place half a tile off the tile centres.
    const fs::path input = Script("up.txt", "200 key_down up\n210 key_up up\n");
    const fs::path restart = dir_ / "restart.json";
    const fs::path later = dir_ / "later.json";
    std::string out;
    ASSERT_EQ(Run("--frames 1100 --input " + input.string() + " --dump " + restart.string(), &out,
                  "restart"),
              0)
        << out;
    ASSERT_EQ(Run("--frames 1400 --input " + input.string() + " --dump " + later.string(), &out), 0)
        << out;
    const json a = Read(restart);
    const json b = Read(later);
    const json nomzoA = One(a, "Nomzo")["records"]["NomzoRMSData"];
    ASSERT_EQ(nomzoA["m_pNomzoStatesManagerRMSData"]["m_crtStateType"], 0) << "STARTING again";
    ASSERT_EQ(nomzoA["m_crtDirection"]["x"], 0);
    ASSERT_NE(nomzoA["m_crtDirection"]["y"], 0) << "the life was lost moving vertically";
    const json levelA = One(a, "LevelManager")["records"]["LevelManagerRMSData"];
    const json levelB = One(b, "LevelManager")["records"]["LevelManagerRMSData"];
    EXPECT_GT(levelB["m_crtNumOfPelletsEaten"].get<int>(),
              levelA["m_crtNumOfPelletsEaten"].get<int>());
    EXPECT_NE(One(b, "Nomzo")["records"]["NomzoRMSData"]["m_crtCellId"], nomzoA["m_crtCellId"])
        << "he left his start place";
}

TEST_F(RoundScenario, AnAppPauseDuringReadyOpensThePauseScreenAndEnterResumes) {
    // Frame 100 is under PLAYER ONE: the pause hides READY and opens the
    // classic pause screen; a second pause there opens nothing more.
    const fs::path input =
        Script("pause.txt", "100 pause\n101 resume\n140 focus_lost\n141 focus_gained\n");
    const fs::path paused = dir_ / "paused.json";
    std::string out;
    ASSERT_EQ(
        Run("--frames 200 --input " + input.string() + " --dump " + paused.string(), &out, "a"), 0)
        << out;
    const json p = Read(paused);
    EXPECT_EQ(One(p, "MenuManager")["state"]["screenStack"],
              json::array({"MENU_SCREEN_INGAME", "MENU_SCREEN_CLASSIC_PAUSE"}));
    EXPECT_TRUE(
        One(p, "LevelManager")["records"]["LevelManagerRMSData"]["m_gameIsInPause"].get<bool>());

    // Enter on the pause screen: the in-game screen comes back and READY
    // blinks the round back into play.
    const fs::path resumed = dir_ / "resumed.json";
    const fs::path both =
        Script("both.txt", "100 pause\n101 resume\n160 key_down enter\n161 key_up enter\n");
    ASSERT_EQ(
        Run("--frames 600 --input " + both.string() + " --dump " + resumed.string(), &out, "b"), 0)
        << out;
    const json r = Read(resumed);
    EXPECT_EQ(One(r, "MenuManager")["state"]["screenStack"].front(), "MENU_SCREEN_INGAME");
    EXPECT_GT(One(r, "LevelManager")["records"]["LevelManagerRMSData"]["m_crtNumOfPelletsEaten"]
                  .get<int>(),
              0);
}

TEST_F(RoundScenario, AGameKilledMidPlayResumesPausedFromTheSave) {
    // Paced in real time, so the process is killed in the middle of play: an
    // application pause writes the save and opens the pause screen, enter
    // resumes 30 frames later, and play goes on until the kill. On a busy
    // machine the maze may still be preparing at the first pause, so the
    // pause comes back every 500 frames until a save holds eaten pellets.
    std::string script;
    for (int frame = 400; frame <= 2900; frame += 500) {
        script += std::to_string(frame) + " pause\n" + std::to_string(frame + 1) + " resume\n" +
                  std::to_string(frame + 30) + " key_down enter\n" + std::to_string(frame + 31) +
                  " key_up enter\n";
    }
    const fs::path input = Script("pause.txt", script);
    const std::string cmd = nomzo::testing::DevSettingsEnvironment() + " exec " + NOMZO_BINARY +
                            " --headless " + Common() + " --real-time --frames 100000 --input " +
                            input.string() + " > " + (dir_ / "killed.log").string() + " 2>&1";
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // The kill comes a moment after the pause's save is on disk, however
    // slowly this machine runs the game.
    const fs::path save = dir_ / "data" / "gameplay.qzh";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(3);
    bool pausedSaved = false;
    while (!pausedSaved && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const json record = SavedRecord(save);
        pausedSaved = record.is_object() && record.value("IS_IN_GAMEPLAY", false) &&
                      record["m_pLevelManagerRMSData"].value("m_gameIsInPause", false) &&
                      record["m_pLevelManagerRMSData"].value("m_crtNumOfPelletsEaten", 0) > 0;
    }
    std::this_thread::sleep_for(std::chrono::seconds(2));
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    ASSERT_TRUE(pausedSaved) << "the pause was not saved in time";
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended on its own";
    ASSERT_TRUE(fs::exists(dir_ / "data" / "gameplay.qzh"));

    const fs::path dump = dir_ / "resumed.json";
    std::string out;
    ASSERT_EQ(Run("--frames 60 --dump " + dump.string(), &out), 0) << out;
    const json d = Read(dump);
    const json logics = One(d, "Logics")["records"];
    EXPECT_EQ(logics["IS_IN_GAMEPLAY"], true);
    EXPECT_EQ(logics["managersState"], "TYPE_ENABLE_UPDATE");
    const json level = One(d, "LevelManager")["records"]["LevelManagerRMSData"];
    // The round comes back as the pause left it: pellets eaten, paused.
    EXPECT_GT(level["m_crtNumOfPelletsEaten"].get<int>(), 0);
    EXPECT_TRUE(level["m_gameIsInPause"].get<bool>());
    EXPECT_TRUE(level["m_nomzoShowed"].get<bool>());
    EXPECT_GT(logics["RoundStaticRMSData"]["nTotalScore"].get<int>(), 0);
    EXPECT_EQ(One(d, "MenuManager")["state"]["currentScreen"], "MENU_SCREEN_CLASSIC_PAUSE");
}

TEST_F(RoundScenario, ARestoredRoundWithEveryPelletEatenEndsAndTheNextStageStarts) {
    // A round saved by an application pause, edited to hold its last pellet
    // eaten: the resume ends the round, the maze blinks and stage 2 starts on
    // a new round object with the stage-run step counted in the total.
    std::string out;
    const fs::path pause = Script("pause.txt", "400 pause\n");
    ASSERT_EQ(Run("--frames 420 --input " + pause.string(), &out), 0) << out;
    const fs::path save = dir_ / "data" / "gameplay.qzh";
    // The classic maze's few hundred objects, written compact and enciphered.
    EXPECT_LT(fs::file_size(save), 100u * 1024u) << "a full maze's round save";
    const std::string tool = std::string(NOMZO_SAVEINSPECT) + " --content-dir " + NOMZO_CONTENT;
    json record = SavedRecord(save);
    ASSERT_TRUE(record.is_object());
    json& level = record["m_pLevelManagerRMSData"];
    ASSERT_GT(level["m_totalNumOfPelletsToEat"].get<int>(), 0);
    level["m_crtNumOfPelletsEaten"] = level["m_totalNumOfPelletsToEat"];
    const int scoreBefore = record["s_pRoundStaticRMSData"]["nTotalScore"];
    const fs::path edited = dir_ / "edited.json";
    std::ofstream(edited) << record.dump();
    ASSERT_EQ(
        std::system((tool + " write " + save.string() + " --from " + edited.string()).c_str()), 0);

    const fs::path resume = Script("resume.txt", "30 key_down enter\n31 key_up enter\n");
    const fs::path dump = dir_ / "next.json";
    ASSERT_EQ(Run("--frames 700 --input " + resume.string() + " --dump " + dump.string(), &out), 0)
        << out;
    const json d = Read(dump);
    const json round = One(d, "Logics")["records"]["RoundStaticRMSData"];
    EXPECT_EQ(round["nRoundToStart"], 1);
    EXPECT_EQ(round["nBonusStageRunFactor"], 1);
    EXPECT_GT(round["nTotalScore"].get<int>(), scoreBefore);
    const json next = One(d, "LevelManager")["records"]["LevelManagerRMSData"];
    EXPECT_EQ(next["m_crtLevelRound"], 1);
    EXPECT_LT(next["m_crtNumOfPelletsEaten"].get<int>(),
              next["m_totalNumOfPelletsToEat"].get<int>());
}

}  // namespace
