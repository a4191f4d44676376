// The classic game under its screens, played by the real headless game: the
// in-game screen's panels, the pause road (Escape, the pause button's
// screen, resume only once the in-game screen is back), the abandon popup
// from the pause, and a game played to the results, on to the classic intro
// and into a second game.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/headless_game.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

using nomzo::testing::Tap;
std::string Key(int frame, const char* key) {
    return std::to_string(frame) + " key_down " + key + "\n" + std::to_string(frame + 2) +
           " key_up " + key + "\n";
}

// The pause panel's buttons and the abandon popup's yes.
constexpr const char* kRetry = "MenuCanvas/ClassicPauseMenu/Panel/Retry";
constexpr const char* kResume = "MenuCanvas/ClassicPauseMenu/Panel/Resume";
constexpr const char* kExit = "MenuCanvas/ClassicPauseMenu/Panel/Exit";
constexpr const char* kPopupYes =
    "MenuCanvas/AbandonGamePopupMenu/Panel/MenuInfoPopupPanel/Buttons/Left/ButtonPopupChoice";

class ClassicScreensScenario : public ::testing::Test {
protected:
    void SetUp() override { dir_ = nomzo::testing::FreshTestFolder("nomzo_classic_screens"); }
    void TearDown() override { fs::remove_all(dir_); }

    nomzo::testing::ScenePlay Play(const std::string& tag, int frames, const std::string& script) {
        return nomzo::testing::PlayScene(dir_, tag, "sc_Classic", frames, script);
    }
    static json State(const nomzo::testing::ScenePlay& p, const std::string& type) {
        return StateIn(p.dump, type);
    }
    // The screens sit under the menu canvas: found at any depth.
    static json StateIn(const json& dump, const std::string& type) {
        const auto* c = nomzo::testing::FindComponentInDump(dump, type);
        return c != nullptr && c->contains("state") ? (*c)["state"] : json::object();
    }
    static json Level(const nomzo::testing::ScenePlay& p) {
        const auto* level = nomzo::testing::FindComponentInDump(p.dump, "LevelManager");
        return level ? (*level)["records"]["LevelManagerRMSData"] : json();
    }

    fs::path dir_;
};

TEST_F(ClassicScreensScenario, TheInGameScreenShowsScoreBestStageAndTheSwipe) {
    const auto p = Play("ingame", 320, Key(200, "up"));
    ASSERT_EQ(p.run.status, 0) << p.run.output;
    EXPECT_EQ(p.menus["screenStack"], json::array({"MENU_SCREEN_INGAME"}));
    const json screen = State(p, "GameScreenMenu");
    EXPECT_EQ(screen["subscribedGameType"], "GAME_TYPE_CLASSIC");
    EXPECT_EQ(screen["stage"], "Stage 1 of 256");
    EXPECT_EQ(screen["swipeAngle"], 90.0) << "the arrow follows the last swipe, up";
    EXPECT_GT(std::stoi(screen["classicScore"].get<std::string>()), 0);
    EXPECT_EQ(screen["classicScore"], screen["classicHighScore"]) << "a first game is its own best";
}

TEST_F(ClassicScreensScenario, EscapeAndTheAppPauseOpenThePauseAndResumeWaitsForTheScreen) {
    // Escape in play: the classic pause over a stopped, hidden round.
    const auto paused = Play("escape", 300, Key(250, "back"));
    ASSERT_EQ(paused.run.status, 0) << paused.run.output;
    EXPECT_EQ(paused.menus["screenStack"],
              json::array({"MENU_SCREEN_INGAME", "MENU_SCREEN_CLASSIC_PAUSE"}));
    EXPECT_TRUE(Level(paused)["m_gameIsInPause"].get<bool>());
    EXPECT_FALSE(State(paused, "GameScreenMenu")["interfaceInitialized"].get<bool>());

    // An app pause does the same; the resume button brings the in-game
    // screen back, and once READY has blinked again a turn eats on. (The
    // dump comes after the quit path, which pauses the level again.)
    const int eaten = Level(paused)["m_crtNumOfPelletsEaten"].get<int>();
    const auto resumed =
        Play("resume", 600, "250 pause\n251 resume\n" + Tap(320, kResume) + Key(420, "down"));
    ASSERT_EQ(resumed.run.status, 0) << resumed.run.output;
    EXPECT_EQ(resumed.menus["screenStack"], json::array({"MENU_SCREEN_INGAME"}));
    EXPECT_GT(Level(resumed)["m_crtNumOfPelletsEaten"].get<int>(), eaten);
    EXPECT_TRUE(State(resumed, "GameScreenMenu")["interfaceInitialized"].get<bool>());
}

TEST_F(ClassicScreensScenario, AQuitUnderThePauseSavesTheRoundWhereItWas) {
    // Eaten on, paused with Escape, then the run ends: the program's quit.
    const auto quit = Play("pause_quit", 360, Key(200, "up") + Key(320, "back"));
    ASSERT_EQ(quit.run.status, 0) << quit.run.output;
    ASSERT_EQ(quit.menus["screenStack"],
              json::array({"MENU_SCREEN_INGAME", "MENU_SCREEN_CLASSIC_PAUSE"}));
    const int eaten = Level(quit)["m_crtNumOfPelletsEaten"].get<int>();
    ASSERT_GT(eaten, 0);
    const json saved = nomzo::testing::DecipheredSave(dir_ / "data_pause_quit" / "gameplay.qzh",
                                                      dir_ / "pause_quit_save.txt");
    ASSERT_TRUE(saved.is_object());
    EXPECT_TRUE(saved["IS_IN_GAMEPLAY"].get<bool>());
    EXPECT_EQ(saved["m_pLevelManagerRMSData"]["m_crtNumOfPelletsEaten"], eaten)
        << "the round as it was paused, not as it began";
}

TEST_F(ClassicScreensScenario, ExitAndRetryAskThroughTheAbandonPopup) {
    // Exit asks the abandon question; Escape says no and forgets it.
    const auto no = Play("no", 420, Key(250, "back") + Tap(300, kExit) + Key(380, "back"));
    ASSERT_EQ(no.run.status, 0) << no.run.output;
    EXPECT_EQ(no.menus["screenStack"],
              json::array({"MENU_SCREEN_INGAME", "MENU_SCREEN_CLASSIC_PAUSE"}));
    const json forgotten = State(no, "AbandonGamePopupMenu");
    EXPECT_FALSE(forgotten["hasConfirmAction"].get<bool>());

    // Retry asks its own question; YES starts the same first stage again.
    const auto asked = Play("asked", 360, Key(250, "back") + Tap(300, kRetry));
    ASSERT_EQ(asked.run.status, 0) << asked.run.output;
    EXPECT_EQ(asked.menus["currentScreen"], "MENU_POPUP_ABANDON_GAME");
    const json retry = State(asked, "AbandonGamePopupMenu");
    EXPECT_TRUE(retry["hasConfirmAction"].get<bool>());
    EXPECT_EQ(retry["shownDescription"], retry["description"]);

    const auto again =
        Play("again", 520, Key(250, "back") + Tap(300, kRetry) + Tap(380, kPopupYes));
    ASSERT_EQ(again.run.status, 0) << again.run.output;
    EXPECT_EQ(again.menus["screenStack"], json::array({"MENU_SCREEN_INGAME"}));
    EXPECT_EQ(Level(again)["m_crtNumOfPelletsEaten"], 0) << "a new game";

    // Exit's YES leaves the game for the screen it was started from, opened
    // fresh with the main menu below it.
    const auto left = Play("left", 520, Key(250, "back") + Tap(300, kExit) + Tap(380, kPopupYes));
    ASSERT_EQ(left.run.status, 0) << left.run.output;
    EXPECT_EQ(left.menus["screenStack"],
              json::array({"MENU_SCREEN_MAIN", "MENU_SCREEN_CLASSIC_INTRO"}));
    EXPECT_EQ(nomzo::testing::FindComponentInDump(left.dump, "LevelManager"), nullptr);
}

TEST_F(ClassicScreensScenario, AGameGoesToTheResultsOnToTheIntroAndIntoASecondGame) {
    // Nobody steers until the last life is lost; Enter then leads on.
    std::string enters;
    for (int frame = 1500; frame < 2700; frame += 40) enters += Key(frame, "enter");
    const fs::path input = dir_ / "enter.txt";
    std::ofstream(input) << enters;
    const auto end = [&](int frames, const std::string& tag) {
        const fs::path dump = dir_ / (tag + ".json");
        const auto run = nomzo::testing::RunHeadless(
            "--scene sc_Classic --seed 1 --dt 0.0333 --frames " + std::to_string(frames) +
            " --data-dir " + (dir_ / tag).string() + " --input " + input.string() + " --dump " +
            dump.string());
        EXPECT_EQ(run.status, 0) << run.output;
        return nomzo::testing::ReadJsonFile(dump);
    };
    // Stopped on the results: the statistics of the game and its score.
    const json results = end(2700, "second");
    const json menus = StateIn(results, "MenuManager");
    EXPECT_EQ(menus["screenStack"], json::array({"MENU_SCREEN_INGAME"}));
    const json shown = StateIn(results, "ClassicResultsMenu");
    EXPECT_EQ(shown["state"], "NO_REWARDS_LEFT") << "offline: no checkpoints, no safes";
    // With no checkpoint at all neither screen claims a safe: no "every safe
    // is yours" after the game, no "next safe at stage 0" before the next.
    EXPECT_EQ(shown["noSafeLeftShown"], false);
    ASSERT_EQ(shown["statistics"].size(), 8u);
    EXPECT_EQ(shown["statistics"][1][1], std::to_string(shown["score"].get<int>()));
    const json intro = StateIn(results, "ClassicIntroMenu");
    EXPECT_EQ(intro["startStages"], json::array({1}));
    EXPECT_EQ(intro["nextSafeShown"], false);
    EXPECT_EQ(intro["noMoreSafesShown"], false);
    // The second game started from the intro, which it returns to, and its
    // screen took the first game's score as the best.
    const json screen = StateIn(results, "GameScreenMenu");
    EXPECT_EQ(screen["savedHighscore"], shown["score"]);
    const auto* logics = nomzo::testing::FindComponentInDump(results, "Logics");
    ASSERT_NE(logics, nullptr);
    EXPECT_EQ((*logics)["records"]["RoundStaticRMSData"]["eMenuScreenStartToPlay"], 21);
}

TEST_F(ClassicScreensScenario, AKillAtEachSaveOfAPaidStartCostsOneQuarterForOneRound) {
    namespace t = nomzo::testing;
    // A hats player's data folder with quarters and no round; each kill
    // starts from a copy of it.
    const t::SceneRunOptions base{.environment = t::DevSettingsEnvironment(), .dataFolder = "base"};
    ASSERT_EQ(t::PlayScene(dir_, "first", "sc_Classic", 5, "", base).run.status, 0);
    fs::remove(dir_ / "base" / "gameplay.qzh");
    json settings = t::DecipheredSave(dir_ / "base" / "settings.qzh", dir_ / "shown.json");
    ASSERT_TRUE(settings.is_object());
    settings["m_eSegment"] = 0;
    settings["m_bIsHats"] = true;
    ASSERT_TRUE(t::WriteSave(dir_ / "base" / "settings.qzh", settings, dir_ / "edit.json"));
    const auto quartersIn = [&](const fs::path& data) {
        return t::WalletOf(t::DecipheredSave(data / "playerProgress.qzh", dir_ / "shown.json"))[7];
    };
    const int quarters = quartersIn(dir_ / "base");
    ASSERT_GE(quarters, 1);

    // The scene's start pays as the intro's play does; the run's writes up
    // to the round in play are the flow.
    const auto run = [&](const std::string& tag, const std::string& scene, int frames,
                         const std::string& stopAt) {
        const std::string start = scene.empty() ? "" : " --scene " + scene;
        return t::RunHeadless("--seed 1" + start + " --frames " + std::to_string(frames) +
                                  " --data-dir " + (dir_ / tag).string(),
                              t::DevSettingsEnvironment() + " NOMZO_STOP_AT_SAVE=" + stopAt);
    };
    fs::copy(dir_ / "base", dir_ / "whole", fs::copy_options::recursive);
    const auto whole = run("whole", "sc_Classic", 200, "100000");
    ASSERT_EQ(whole.status, 0) << whole.output;
    int writes = 0;
    for (std::size_t at = whole.output.find("save write "); at != std::string::npos;
         at = whole.output.find("save write ", at + 1)) {
        ++writes;
    }
    ASSERT_GT(writes, 0) << whole.output;
    EXPECT_EQ(quartersIn(dir_ / "whole"), quarters - 1);

    for (int n = 1; n <= writes; ++n) {
        SCOPED_TRACE("killed after save " + std::to_string(n));
        const std::string tag = "kill" + std::to_string(n);
        fs::copy(dir_ / "base", dir_ / tag, fs::copy_options::recursive);
        const auto killed = run(tag, "sc_Classic", 200, std::to_string(n));
        ASSERT_EQ(killed.status, 86) << killed.output;
        // The next start, as a player's, settles what the kill left: the
        // quarter pays for the round the save holds, or comes back.
        const auto restarted = run(tag, "", 300, "100000");
        ASSERT_EQ(restarted.status, 0) << restarted.output;
        const json round = t::DecipheredSave(dir_ / tag / "gameplay.qzh", dir_ / "round.json");
        const bool inRound = round.is_object() && round.value("IS_IN_GAMEPLAY", false);
        EXPECT_EQ(quartersIn(dir_ / tag), quarters - (inRound ? 1 : 0))
            << "one quarter for one round" << killed.output;
    }
}

TEST_F(ClassicScreensScenario, InTheHatsSegmentTheRetryShowsItsQuarterTakesItAndStartsOnce) {
    namespace t = nomzo::testing;
    const t::SceneRunOptions hats{.environment = t::DevSettingsEnvironment(), .dataFolder = "hats"};
    const auto saved = [&](const std::string& file) {
        return t::DecipheredSave(dir_ / "hats" / file, dir_ / "shown.json");
    };
    ASSERT_EQ(t::PlayScene(dir_, "first", "sc_Classic", 5, "", hats).run.status, 0);
    fs::remove(dir_ / "hats" / "gameplay.qzh");
    json settings = saved("settings.qzh");
    ASSERT_TRUE(settings.is_object());
    settings["m_eSegment"] = 0;
    settings["m_bIsHats"] = true;
    ASSERT_TRUE(t::WriteSave(dir_ / "hats" / "settings.qzh", settings, dir_ / "edit.json"));
    const int quarters = t::WalletOf(saved("playerProgress.qzh"))[7];
    ASSERT_GE(quarters, 1);

    // The pause's retry shows its price; confirmed, the quarter's spend plays
    // on the pause's top bar and the new game starts, once.
    const auto shown = t::PlayScene(dir_, "shown", "sc_Classic", 300, Key(250, "back"), hats);
    ASSERT_EQ(shown.run.status, 0) << shown.run.output;
    const std::string pricePath = "ClassicPauseMenu/Panel/Retry/Price";
    std::function<const json*(const json&)> find = [&](const json& objects) -> const json* {
        for (const json& o : objects) {
            const std::string path = o.value("path", "");
            if (path.size() >= pricePath.size() &&
                path.compare(path.size() - pricePath.size(), pricePath.size(), pricePath) == 0) {
                return &o;
            }
            if (o.contains("children")) {
                if (const json* hit = find(o["children"])) return hit;
            }
        }
        return nullptr;
    };
    const json* price = nullptr;
    for (const json& scene : shown.dump["scenes"]) {
        if (price == nullptr) price = find(scene["objects"]);
    }
    ASSERT_NE(price, nullptr);
    EXPECT_TRUE((*price)["activeInHierarchy"].get<bool>());
    fs::remove(dir_ / "hats" / "gameplay.qzh");
    // The scene's own start is paid as the intro's play is: one quarter.
    EXPECT_EQ(t::WalletOf(saved("playerProgress.qzh"))[7], quarters - 1);
    const auto again =
        t::PlayScene(dir_, "again", "sc_Classic", 520,
                     Key(250, "back") + Tap(300, kRetry) + Tap(380, kPopupYes), hats);
    ASSERT_EQ(again.run.status, 0) << again.run.output;
    EXPECT_EQ(again.menus["screenStack"], json::array({"MENU_SCREEN_INGAME"}));
    EXPECT_EQ(Level(again)["m_crtNumOfPelletsEaten"], 0) << "a new game";
    EXPECT_EQ(t::WalletOf(saved("playerProgress.qzh"))[7], quarters - 3)
        << "the scene's start and the retry, one quarter each";
    int starts = 0;
    const std::string line = "play log: game start mode=1 ";
    for (std::size_t at = again.run.output.find(line); at != std::string::npos;
         at = again.run.output.find(line, at + 1)) {
        ++starts;
    }
    EXPECT_EQ(starts, 2) << "the first game and the retry, each once\n" << again.run.output;
}

}  // namespace
