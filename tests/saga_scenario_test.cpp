// The saga played by the real headless game through its stand-in scene: the
// player's next level starts through the saga manager, a scripted run clears
// the tutorial level (one row of pellets: Nomzo runs left to its end, then
// right), and the progress save shows the level won, its goal counted, its
// top score chest granted and the next level the one the next start picks.
// A save written for a shorter world list grows to the shipped one at the
// next start.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "kiln/testing/temp_folder.h"
#include "tests/headless_game.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The tutorial level's start hint opens over READY; the back key closes it.
const std::string kDismissStartHint = "250 back\n";
// Nomzo has reached the second tile left of his start.
constexpr int kDropFrame = 370;

class SagaScenario : public ::testing::Test {
protected:
    // Until the saga's win results screen is in the main scene's list.
    const nomzo::testing::ExpectErrors expected_{
        {"no screen serves MENU_SCREEN_SAGA_MAZE_WIN_RESULTS"}};
    fs::path Data(const std::string& file) const { return dir_.path() / "data" / file; }

    nomzo::testing::HeadlessRun Run(int frames, const std::string& script,
                                    const std::string& extra = "") const {
        const fs::path input = dir_.path() / "input.txt";
        std::ofstream(input) << script;
        return nomzo::testing::RunHeadless(
            "--seed 1 --scene sc_Saga --frames " + std::to_string(frames) + " --data-dir " +
                (dir_.path() / "data").string() + " --input " + input.string() + " " + extra,
            nomzo::testing::DevSettingsEnvironment());
    }

    json Progress() const {
        return nomzo::testing::DecipheredSave(Data("playerProgress.qzh"),
                                              dir_.path() / "shown.txt");
    }

    bool Write(const fs::path& save, const json& record) const {
        const fs::path edited = dir_.path() / "edited.json";
        std::ofstream(edited) << record.dump();
        const std::string cmd = nomzo::testing::DevSettingsEnvironment() + " " +
                                std::string(NOMZO_SAVEINSPECT) + " --content-dir " + NOMZO_CONTENT +
                                " write " + save.string() + " --from " + edited.string() +
                                " > /dev/null 2>&1";
        return std::system(cmd.c_str()) == 0;
    }

    static const json& Saga(const json& progress) { return progress["m_pSagaManagerRMSData"]; }
    static const json& Level(const json& progress, int w, int l) {
        return Saga(progress)["m_WorldRMSDataList"][w]["m_SagaMazeRMSDataList"][l];
    }

    kiln::testing::TempFolder dir_{"nomzo-saga"};
};

TEST_F(SagaScenario, TheTutorialLevelIsWonAndTheNextStartPlaysLevelTwo) {
    // The start hint is closed; READY ends and Nomzo runs left over the row
    // to its power pellet; then right, over the rest, while the ghosts are
    // frightened.
    auto run = Run(900, kDismissStartHint + "420 key_down right\n428 key_up right\n");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("tutorial 309 shown"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("saga: starting level 1 (world 0, level 0)"), std::string::npos);
    EXPECT_NE(run.output.find("end=win"), std::string::npos) << run.output;
    json progress = Progress();
    ASSERT_TRUE(progress.is_object());
    EXPECT_EQ(Level(progress, 0, 0)["m_bIsMazeCompleted"], true);
    EXPECT_EQ(Level(progress, 0, 0)["m_arrGameObjectivesCompleted"], json::array({1}))
        << "no life lost: the goal is reached";
    EXPECT_EQ(Level(progress, 0, 1)["m_bIsMazeCompleted"], false);
    // The click's state before the game: nothing won yet.
    const json& clicked = Saga(progress)["m_pSagaLastClickedLevelStateRMSData"];
    EXPECT_EQ(clicked["m_nLevelIdx"], 0);
    EXPECT_EQ(clicked["m_nNoSagaMazeObjectiveCompleted"], 0);
    EXPECT_EQ(clicked["m_nLastUnlockedLevelId"], 0);
    // The whole row scores above the third chest's threshold (5 % of 5000):
    // its two tokens.
    EXPECT_EQ(nomzo::testing::WalletOf(progress)[8], 2);

    // Level 2 is open now: the next start plays it.
    run = Run(5, "");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("saga: starting level 2 (world 0, level 1)"), std::string::npos)
        << run.output;
    progress = Progress();
    EXPECT_EQ(Saga(progress)["m_pSagaLastClickedLevelStateRMSData"]["m_nLevelIdx"], 1);
    EXPECT_EQ(Saga(progress)["m_pSagaLastClickedLevelStateRMSData"]["m_nLastUnlockedLevelId"], 1);
}

// The save writes a run logs with NOMZO_STOP_AT_SAVE set, in order, with
// where in the output each one is.
std::vector<std::size_t> SaveWritesIn(const std::string& output) {
    std::vector<std::size_t> at;
    for (std::size_t i = output.find("save write "); i != std::string::npos;
         i = output.find("save write ", i + 1)) {
        at.push_back(i);
    }
    return at;
}

TEST_F(SagaScenario, AKillAtEachSaveOfTheWinPaysTheChestOnce) {
    const std::string script = kDismissStartHint + "420 key_down right\n428 key_up right\n";
    const auto play = [&](const fs::path& data, int frames, const std::string& input,
                          const std::string& stopAt) {
        const fs::path file = dir_.path() / "input.txt";
        std::ofstream(file) << input;
        return nomzo::testing::RunHeadless(
            "--seed 1 --scene sc_Saga --frames " + std::to_string(frames) + " --data-dir " +
                data.string() + " --input " + file.string(),
            nomzo::testing::DevSettingsEnvironment() + " NOMZO_STOP_AT_SAVE=" + stopAt);
    };
    // A whole run, to count its writes; the win's are those from the last
    // one before the win on.
    const auto whole = play(dir_.path() / "whole", 900, script, "100000");
    ASSERT_EQ(whole.status, 0) << whole.output;
    const std::vector<std::size_t> writes = SaveWritesIn(whole.output);
    const std::size_t win = whole.output.find("end=win");
    ASSERT_NE(win, std::string::npos) << whole.output;
    std::size_t first = 0;
    while (first + 1 < writes.size() && writes[first + 1] < win) ++first;
    ASSERT_LT(first, writes.size());

    for (std::size_t n = first + 1; n <= writes.size(); ++n) {
        SCOPED_TRACE("killed after save " + std::to_string(n));
        const fs::path data = dir_.path() / ("kill" + std::to_string(n));
        const auto killed = play(data, 900, script, std::to_string(n));
        ASSERT_EQ(killed.status, 86) << killed.output;
        // The next start rebuilds whatever round the saves hold, paused; the
        // back key resumes it.
        const auto restarted = play(data, 600, "100 key_down back\n102 key_up back\n", "100000");
        ASSERT_EQ(restarted.status, 0) << restarted.output;
        const json progress =
            nomzo::testing::DecipheredSave(data / "playerProgress.qzh", dir_.path() / "shown.txt");
        ASSERT_TRUE(progress.is_object());
        const bool won = Level(progress, 0, 0)["m_bIsMazeCompleted"].get<bool>();
        EXPECT_EQ(nomzo::testing::WalletOf(progress)[8], won ? 2 : 0)
            << "one win, one chest" << restarted.output;
    }
}

TEST_F(SagaScenario, TheTutorialLevelsPowerPelletHighlightsTheGhosts) {
    const fs::path dump = dir_.path() / "highlight.json";
    const auto run = Run(440, kDismissStartHint + "420 key_down right\n428 key_up right\n",
                         "--dump " + dump.string());
    ASSERT_EQ(run.status, 0) << run.output;
    const json d = nomzo::testing::ReadJsonFile(dump);
    int highlighted = 0;
    for (const char* type : {"GhostDravo", "GhostSollo", "GhostKemmo", "GhostCorlet"}) {
        const json* ghost = nomzo::testing::FindComponentInDump(d, type);
        ASSERT_NE(ghost, nullptr) << type;
        highlighted += (*ghost)["records"]["GhostRMSData"]["m_bHighlight"].get<bool>() ? 1 : 0;
    }
    EXPECT_EQ(highlighted, 4) << "the first power pellet of the tutorial level";
}

TEST_F(SagaScenario, ASavedRecordOfAShorterWorldListGrowsAndItsNextLevelStarts) {
    // A first start writes a fresh progress save with the shipped world list.
    auto run = Run(5, "");
    ASSERT_EQ(run.status, 0) << run.output;
    json progress = Progress();
    ASSERT_TRUE(progress.is_object());
    ASSERT_EQ(Saga(progress)["m_WorldRMSDataList"].size(), 2u);
    EXPECT_EQ(Saga(progress)["m_WorldRMSDataList"][1]["m_SagaMazeRMSDataList"].size(), 10u);
    EXPECT_EQ(Saga(progress)["m_pSagaLastClickedLevelStateRMSData"]["m_nLevelIdx"], 0)
        << "the first start plays the tutorial level";

    // The save of an older version of the game: one world of two levels,
    // both won, the first with its goal.
    json& worlds = progress["m_pSagaManagerRMSData"]["m_WorldRMSDataList"];
    worlds.erase(1);
    json& levels = worlds[0]["m_SagaMazeRMSDataList"];
    levels.erase(levels.begin() + 2, levels.end());
    levels[0]["m_bIsMazeCompleted"] = true;
    levels[0]["m_arrGameObjectivesCompleted"] = {1};
    levels[1]["m_bIsMazeCompleted"] = true;
    ASSERT_TRUE(Write(Data("playerProgress.qzh"), progress));
    // No round of the first run is left to resume.
    fs::remove(Data("gameplay.qzh"));

    run = Run(5, "");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("saga: starting level 3 (world 0, level 2)"), std::string::npos)
        << run.output;
    progress = Progress();
    ASSERT_TRUE(progress.is_object());
    ASSERT_EQ(Saga(progress)["m_WorldRMSDataList"].size(), 2u);
    EXPECT_EQ(Saga(progress)["m_WorldRMSDataList"][0]["m_SagaMazeRMSDataList"].size(), 10u);
    EXPECT_EQ(Level(progress, 0, 0)["m_arrGameObjectivesCompleted"], json::array({1}));
    EXPECT_EQ(Level(progress, 0, 1)["m_bIsMazeCompleted"], true);
    EXPECT_EQ(Level(progress, 0, 2)["m_bIsMazeCompleted"], false);
    EXPECT_EQ(Level(progress, 0, 9)["m_nIdx"], 9);
    EXPECT_EQ(Level(progress, 1, 9)["m_arrGameObjectivesCompleted"], json::array({0}));
    const json& world1 = Saga(progress)["m_WorldRMSDataList"][1];
    EXPECT_EQ(world1["m_nIdx"], 1);
    EXPECT_EQ(world1["m_bUnlocked"], false);
    EXPECT_EQ(world1["m_bShowedUnlock"], false);
    const json& snapshot = Saga(progress)["m_pSagaLastClickedLevelStateRMSData"];
    EXPECT_EQ(snapshot["m_nWorldIdx"], 0);
    EXPECT_EQ(snapshot["m_nLevelIdx"], 2);
    EXPECT_EQ(snapshot["m_nLastUnlockedLevelId"], 2);
}

// The drops in a dump that are alive (active, not marked to destroy) and
// drawn (a picture that shows).
int DrawnDrops(const json& objects) {
    int n = 0;
    for (const json& o : objects) {
        bool live = false;
        for (const json& c : o.value("components", json::array())) {
            if (c.value("type", "") != "DropReward") continue;
            live = o.value("activeInHierarchy", false) &&
                   !c["fields"]["m_pInteractiveObjectRMSData"].value("m_bMarkedToDestroy", true);
        }
        if (live) {
            for (const json& child : o.value("children", json::array())) {
                for (const json& c : child.value("components", json::array())) {
                    if (c.value("type", "") == "SpriteRenderer" && c.value("enabled", false) &&
                        child.value("activeInHierarchy", false) &&
                        !c["fields"]["sprite"].is_null() &&
                        c["fields"]["color"].value("a", 0.0) > 0.0) {
                        ++n;
                    }
                }
            }
        }
        n += DrawnDrops(o.value("children", json::array()));
    }
    return n;
}

TEST_F(SagaScenario, AFruitsDropShowsItsPickupInTheMaze) {
    // The tutorial level with a bonus fruit on the tile Nomzo reaches first
    // when READY ends; its drop draws a reward most of the time (and with
    // this seed).
    const fs::path content = nomzo::testing::CopyContent(dir_.path());
    json maze = nomzo::testing::ReadJsonFile(content / "data" / "StageMaze_S1_01.json");
    ASSERT_TRUE(maze.is_object());
    const int width = maze["m_nWidth"].get<int>();
    const int row = maze["m_pNomzo"]["m_nRowPosition"].get<int>();
    const int column = maze["m_pNomzo"]["m_nColumnPosition"].get<int>();
    maze["m_arrTilesData"][static_cast<std::size_t>(row * width + column - 2)]
        ["m_arrInteractiveObjects"] = json::array({3});
    ASSERT_TRUE(nomzo::testing::WriteJsonFile(content / "data" / "StageMaze_S1_01.json", maze));
    ASSERT_TRUE(nomzo::testing::PackContent(content));

    // Drawn from the frame after it is won to the end of its rise, and gone
    // after.
    const fs::path dump = dir_.path() / "drop.json";
    for (const auto& [frame, drawn] :
         {std::pair{kDropFrame, 1}, std::pair{kDropFrame + 30, 1}, std::pair{kDropFrame + 55, 1},
          std::pair{kDropFrame + 120, 0}}) {
        fs::remove_all(dir_.path() / "data");  // a new game each time, not the saved round
        const auto run = Run(frame, kDismissStartHint,
                             "--content-dir " + content.string() + " --dump " + dump.string());
        ASSERT_EQ(run.status, 0) << run.output;
        const json d = nomzo::testing::ReadJsonFile(dump);
        const json* scene = nomzo::testing::FindScene(d, "sc_Saga");
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(DrawnDrops((*scene)["objects"]), drawn) << "frame " << frame;
    }
}

TEST_F(SagaScenario, TheStartHintClosesByAClickOnItsBubbleOrItsOkOrByEnter) {
    // The hint is up from frame 240; its OK lies at the bubble's lower right.
    const char* kHintBubble = "MenuCanvas/TutorialGameplayPopupMenu/HintHolder/HintBubble/Button";
    const char* kHintOk = "MenuCanvas/TutorialGameplayPopupMenu/HintHolder/HintBubble/Button/Ok";
    const struct {
        const char* what;
        std::string script;
        const char* screen;
    } cases[] = {
        {"nothing", "", "MENU_POPUP_TUTORIAL_GAMEPLAY"},
        {"a click on the bubble", nomzo::testing::TapAtScript(250, 0.3f, 0.7f, kHintBubble),
         "MENU_SCREEN_INGAME"},
        {"a click on OK", nomzo::testing::TapScript(250, kHintOk), "MENU_SCREEN_INGAME"},
        {"Enter", "250 key_down enter\n251 key_up enter\n", "MENU_SCREEN_INGAME"},
    };
    const fs::path dump = dir_.path() / "hint.json";
    for (const auto& c : cases) {
        fs::remove_all(dir_.path() / "data");
        const auto run = Run(290, c.script, "--dump " + dump.string());
        ASSERT_EQ(run.status, 0) << run.output;
        const json menus =
            nomzo::testing::StateOf(nomzo::testing::ReadJsonFile(dump), "MenuManager");
        EXPECT_EQ(menus["currentScreen"], c.screen) << c.what;
    }
}

TEST_F(SagaScenario, ALevelGoalOnAGhostMarksThatGhostToEat) {
    // The tutorial level with the goal "eat Kemmo once": Kemmo carries the
    // eat marker, the other ghosts none.
    const fs::path content = nomzo::testing::CopyContent(dir_.path());
    json worlds = nomzo::testing::ReadJsonFile(content / "data" / "WorldListData.json");
    ASSERT_TRUE(worlds.is_object());
    worlds["m_arrWorldEntityList"][0]["m_arrLevels"]["m_arrSagaMazeEntityList"][0]
          ["m_arrGameObjectives"] =
              json::array({json::object({{"m_eType", 5}, {"m_nTarget", 1}, {"m_eGhostID", 2}})});
    ASSERT_TRUE(nomzo::testing::WriteJsonFile(content / "data" / "WorldListData.json", worlds));
    ASSERT_TRUE(nomzo::testing::PackContent(content));

    const fs::path dump = dir_.path() / "goal.json";
    const auto run = Run(300, kDismissStartHint,
                         "--content-dir " + content.string() + " --dump " + dump.string());
    ASSERT_EQ(run.status, 0) << run.output;
    const json d = nomzo::testing::ReadJsonFile(dump);
    const json* scene = nomzo::testing::FindScene(d, "sc_Saga");
    ASSERT_NE(scene, nullptr);
    // Shown: active, with its picture.
    const auto shown = [&](const std::string& path) {
        const json* marker = nomzo::testing::FindObject((*scene)["objects"], path);
        if (marker == nullptr || !marker->value("activeSelf", false)) return false;
        for (const auto& c : marker->value("components", json::array())) {
            if (c.value("type", "") == "SpriteRenderer") return !c["fields"]["sprite"].is_null();
        }
        return false;
    };
    EXPECT_TRUE(shown("Logics/GhostKemmo/GOAL_EAT"));
    EXPECT_FALSE(shown("Logics/GhostKemmo/GOAL_NOT_EAT"));
    for (const char* ghost : {"GhostDravo", "GhostSollo", "GhostCorlet"}) {
        EXPECT_FALSE(shown(std::string("Logics/") + ghost + "/GOAL_EAT")) << ghost;
    }
}

}  // namespace
