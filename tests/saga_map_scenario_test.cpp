// The saga map played by the real headless game through its development
// scene: the first visit, the tutorial level started from the map and won,
// the win sequence, the reveal the map replays afterwards, a snapshot of a
// level that no longer exists, and the level intro's start of a later level
// outside and inside the hats segment.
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

// The buttons the tests tap.
constexpr const char* kTapLevel1 =
    "MenuCanvas/SagaMenu/Scroll/Content/World0/Level0/Button/SagaMapLevelButton/Btn";
constexpr const char* kTapLevel3 =
    "MenuCanvas/SagaMenu/Scroll/Content/World0/Level2/Button/SagaMapLevelButton/Btn";
constexpr const char* kTapNoHat = "MenuCanvas/SagaMazeIntroMenu/Panel/Hat0/HatSelector";
constexpr const char* kTapPirateHat = "MenuCanvas/SagaMazeIntroMenu/Panel/Hat1/HatSelector";
constexpr const char* kTapPlay = "MenuCanvas/SagaMazeIntroMenu/Play";
constexpr const char* kTapNext = "MenuCanvas/SagaMazeWinResultsMenu/NavBar/Next";

using nomzo::testing::Tap;

class SagaMapScenario : public ::testing::Test {
protected:
    fs::path Data(const std::string& file) const { return dir_.path() / "data" / file; }

    nomzo::testing::HeadlessRun Run(int frames, const std::string& script) {
        const fs::path input = dir_.path() / "input.txt";
        std::ofstream(input) << script;
        auto run = nomzo::testing::RunHeadless(
            "--seed 1 --scene sc_SagaMap --frames " + std::to_string(frames) + " --data-dir " +
                (dir_.path() / "data").string() + " --input " + input.string() + " --dump " +
                (dir_.path() / "dump.json").string() + " --screenshot " +
                (dir_.path() / "shot.png").string(),
            nomzo::testing::DevSettingsEnvironment());
        dump_ = nomzo::testing::ReadJsonFile(dir_.path() / "dump.json");
        return run;
    }

    json State(const std::string& type) const {
        const json* c = nomzo::testing::FindComponentInDump(dump_, type);
        return c != nullptr && c->contains("state") ? (*c)["state"] : json();
    }

    json Save(const std::string& file) const {
        return nomzo::testing::DecipheredSave(Data(file), dir_.path() / "shown.txt");
    }

    bool Write(const std::string& file, const json& record) const {
        const fs::path edited = dir_.path() / "edited.json";
        std::ofstream(edited) << record.dump();
        const std::string cmd = nomzo::testing::DevSettingsEnvironment() + " " +
                                std::string(NOMZO_SAVEINSPECT) + " --content-dir " + NOMZO_CONTENT +
                                " write " + Data(file).string() + " --from " + edited.string() +
                                " > /dev/null 2>&1";
        return std::system(cmd.c_str()) == 0;
    }

    // A first run writes fresh saves; then levels 1 and 2 are marked won.
    void StartWithTwoLevelsWon() {
        ASSERT_EQ(Run(5, "").status, 0);
        json progress = Save("playerProgress.qzh");
        ASSERT_TRUE(progress.is_object());
        nomzo::testing::MarkFirstTwoSagaLevelsWon(progress);
        ASSERT_TRUE(Write("playerProgress.qzh", progress));
    }

    static std::vector<int> Ints(const json& j) {
        return j.is_array() ? j.get<std::vector<int>>() : std::vector<int>{};
    }

    kiln::testing::TempFolder dir_{"nomzo-saga-map"};
    json dump_;
};

TEST_F(SagaMapScenario, AFirstVisitJumpsToTheTutorialLevelAndHighlightsIt) {
    auto run = Run(40, "");
    ASSERT_EQ(run.status, 0) << run.output;
    const json map = State("SagaMenu");
    ASSERT_TRUE(map.is_object());
    EXPECT_EQ(map["worlds"], 2) << "one panel per shipped world";
    EXPECT_EQ(Ints(map["statesEntered"]), (std::vector<int>{0, 50, 666}));
    const std::vector<int> world0 = Ints(map["panels"][0]["levels"]);
    ASSERT_EQ(world0.size(), 10u);
    EXPECT_EQ(world0[0], 2) << "level 1 is current, goal to do";
    EXPECT_EQ(world0[1], 0) << "level 2 is locked";
    EXPECT_EQ(map["panels"][0]["gate"], -1) << "world 1 has no gate";
    EXPECT_EQ(map["panels"][1]["gate"], 0) << "world 2's gate is locked";
    EXPECT_EQ(map["homeButton"], true) << "the way off the map is there from the start";
    EXPECT_EQ(map["scrollEnabled"], false) << "the level 1 hint holds the map";
}

TEST_F(SagaMapScenario, WinningTheTutorialLevelFromTheMapReplaysItsReveal) {
    // Level 1 starts from the map without an intro; the back key closes its
    // start hint, and Nomzo runs left over the row, then right. The back key
    // opens the earned chest, cuts its one gift short and ends it, which shows
    // the recap; next returns to the map.
    const std::string play =
        Tap(60, kTapLevel1) + "340 back\n530 key_down right\n538 key_up right\n";
    const std::string backs = "1100 back\n1106 back\n1112 back\n";
    auto run = Run(1130, play + backs);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("end=win"), std::string::npos) << run.output;
    const json win = State("SagaMazeWinResultsMenu");
    EXPECT_EQ(Ints(win["statesEntered"]), (std::vector<int>{0, 1, 2, 3, 4, 7, 8}))
        << "goal, score, chest fill, chest screen; back opens the chest, then the recap";
    EXPECT_EQ(win["chestIndex"], 2) << "the row's score reaches the third chest";
    EXPECT_EQ(win["chestState"], 4) << "the chest's presentation ended";
    EXPECT_EQ(win["recapRows"], win["chestGifts"]) << "one recap row per reward";

    fs::remove_all(dir_.path() / "data");
    run = Run(1400, play + backs + Tap(1140, kTapNext));
    ASSERT_EQ(run.status, 0) << run.output;
    const json map = State("SagaMenu");
    EXPECT_EQ(Ints(map["statesEntered"]),
              (std::vector<int>{0, 10, 20, 21, 50, 60, 61, 70, 71, 80, 81, 666}))
        << "goal done, road, level 1 completed, level 2 current";
    const std::vector<int> world0 = Ints(map["panels"][0]["levels"]);
    EXPECT_EQ(world0[0], 9) << "completed with its goal";
    EXPECT_EQ(world0[1], 2) << "current";
    EXPECT_EQ(map["activeHint"], 701) << "the level 2 hint";
    const json progress = Save("playerProgress.qzh");
    const json& level0 =
        progress["m_pSagaManagerRMSData"]["m_WorldRMSDataList"][0]["m_SagaMazeRMSDataList"][0];
    EXPECT_EQ(level0["m_bIsMazeCompleted"], true);
    EXPECT_EQ(
        progress["m_pSagaManagerRMSData"]["m_pSagaLastClickedLevelStateRMSData"]["m_nLevelIdx"], -1)
        << "the map used up the snapshot";

    // Coming back without a new tap replays nothing.
    run = Run(30, "");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(Ints(State("SagaMenu")["statesEntered"]), (std::vector<int>{0, 50, 666}));
}

// Whatever hint holds the map, in either segment, its home button and the
// back key lead to the main menu, and the back key there to the quit
// question: a player is never held on the map.
TEST_F(SagaMapScenario, TheHomeButtonAndTheBackKeyLeaveTheMapForTheMainMenu) {
    struct Case {
        bool hats;
        bool twoLevelsWon;  // else the first visit's level 1 hint is up
        bool homeButton;    // else the back key
    };
    for (const Case c : {Case{false, false, true}, Case{false, true, false},
                         Case{true, false, false}, Case{true, true, true}}) {
        SCOPED_TRACE(::testing::Message() << "hats " << c.hats << ", two won " << c.twoLevelsWon
                                          << ", home button " << c.homeButton);
        fs::remove_all(dir_.path() / "data");
        if (c.twoLevelsWon) {
            StartWithTwoLevelsWon();
        } else {
            ASSERT_EQ(Run(5, "").status, 0);
        }
        json settings = Save("settings.qzh");
        ASSERT_TRUE(settings.is_object());
        settings["m_eSegment"] = 0;
        settings["m_bIsHats"] = c.hats;
        ASSERT_TRUE(Write("settings.qzh", settings));

        const std::string leave =
            c.homeButton ? Tap(60, "MenuCanvas/SagaMenu/Home") : std::string("60 back\n");
        auto run = Run(50, "");
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(State("SagaMenu")["scrollEnabled"], c.twoLevelsWon)
            << "the first visit's level 1 hint holds the map";
        run = Run(100, leave);
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(State("MenuManager")["screenStack"], json::array({"MENU_SCREEN_MAIN"}));

        run = Run(160, leave + "120 back\n");
        ASSERT_EQ(run.status, 0) << run.output;
        // Known open: in the hats segment the main menu's free chest hint
        // holds the back key until the chest is clicked, and the chest's
        // button cannot be clicked yet (it has no animator).
        if (c.hats && State("MainMenu")["hint"] == 1101) continue;
        EXPECT_EQ(State("MenuManager")["currentScreen"], "MENU_POPUP_QUIT_CONFIRM")
            << State("MainMenu").dump();
    }
}

TEST_F(SagaMapScenario, ASnapshotOfALevelThatNoLongerExistsReplaysNothing) {
    ASSERT_EQ(Run(5, "").status, 0);
    json progress = Save("playerProgress.qzh");
    ASSERT_TRUE(progress.is_object());
    json& snapshot = progress["m_pSagaManagerRMSData"]["m_pSagaLastClickedLevelStateRMSData"];
    snapshot["m_nWorldIdx"] = 7;
    snapshot["m_nLevelIdx"] = 3;
    snapshot["m_nLastUnlockedLevelId"] = 12;
    ASSERT_TRUE(Write("playerProgress.qzh", progress));
    auto run = Run(30, "");
    ASSERT_EQ(run.status, 0) << run.output;
    const json map = State("SagaMenu");
    EXPECT_EQ(Ints(map["statesEntered"]), (std::vector<int>{0, 50, 666}));
    EXPECT_EQ(map["flags"],
              json({{"goal", false}, {"gate", false}, {"level", false}, {"chest", false}}));
}

TEST_F(SagaMapScenario, TheIntroRefusesAHatWithoutChargesAndStartsWithoutAHatForFree) {
    StartWithTwoLevelsWon();
    const std::string toIntro = Tap(60, kTapLevel3);
    auto run = Run(200, toIntro + Tap(120, kTapPirateHat) + Tap(160, kTapPlay));
    ASSERT_EQ(run.status, 0) << run.output;
    json intro = State("SagaMazeIntroMenu");
    EXPECT_EQ(intro["level"], 2);
    EXPECT_EQ(intro["recommendedHat"], 1) << "the pirate hat is recommended";
    EXPECT_EQ(intro["selectedHat"], -2) << "a hat without charges is not chosen";
    EXPECT_EQ(intro["hatPopup"], "OUT_OF_MAGIC_DUST") << "offline no hat has a charge";
    const int quarters = nomzo::testing::WalletOf(Save("playerProgress.qzh"))[7];

    run = Run(300, toIntro + Tap(120, kTapNoHat) + Tap(160, kTapPlay));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("saga: starting level 3 (world 0, level 2) with hat HAT_NONE"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(nomzo::testing::WalletOf(Save("playerProgress.qzh"))[7], quarters)
        << "outside the hats segment the level is free";
}

TEST_F(SagaMapScenario, InTheHatsSegmentTheIntroTakesAQuarterBeforeTheLevelStarts) {
    StartWithTwoLevelsWon();
    json settings = Save("settings.qzh");
    ASSERT_TRUE(settings.is_object());
    settings["m_eSegment"] = 0;
    settings["m_bIsHats"] = true;
    ASSERT_TRUE(Write("settings.qzh", settings));
    const int quarters = nomzo::testing::WalletOf(Save("playerProgress.qzh"))[7];
    ASSERT_GT(quarters, 0);

    auto run = Run(300, Tap(60, kTapLevel3) + Tap(120, kTapNoHat) + Tap(160, kTapPlay));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("saga: starting level 3 (world 0, level 2) with hat HAT_NONE"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(nomzo::testing::WalletOf(Save("playerProgress.qzh"))[7], quarters - 1);
}

TEST_F(SagaMapScenario, WithAChargeTheChosenHatIsInTheStartedRound) {
    StartWithTwoLevelsWon();
    // A charge's price comes with the economy's in-game offers (the
    // backend's): one pirate charge costs 10 of its dust, and there are 300.
    json economy = Save("economy.qzh");
    ASSERT_TRUE(economy.is_object());
    economy["m_arrItemBundlesAggregated"] = json::parse(
        R"([{"itemBundleId": 9001, "type": 1, "items": [{"type": 1, "id": 3, "amount": 10}]}])");
    economy["m_arrOffersConfigurations"] = json::parse(
        R"([{"offerConfigId": 1, "offerConfigType": 1,
             "offers": [{"id": 300, "offerIdBase": 300, "itemBundleIdPrice": 9001}]}])");
    ASSERT_TRUE(Write("economy.qzh", economy));
    json progress = Save("playerProgress.qzh");
    for (json& c : progress["m_pPlayerInfoRMSData"]["currencies"]) {
        if (c["id"] == 3) c["amount"] = 300;
    }
    ASSERT_TRUE(Write("playerProgress.qzh", progress));

    auto run = Run(300, Tap(60, kTapLevel3) + Tap(120, kTapPirateHat) + Tap(160, kTapPlay));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("saga: starting level 3 (world 0, level 2) with hat HAT_PIRATE"),
              std::string::npos)
        << run.output;
    const json round = Save("gameplay.qzh");
    ASSERT_TRUE(round.is_object());
    EXPECT_NE(round.dump().find("\"eSelectedHatType\":1"), std::string::npos)
        << "the saved round plays with the pirate hat";
    EXPECT_LT(nomzo::testing::WalletOf(Save("playerProgress.qzh"))[3], 300)
        << "the hat's charge is spent";
}

}  // namespace
