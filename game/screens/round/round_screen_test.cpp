// The pause and results screens of the four modes, each built from a
// fixture context (a manager of bare screen templates and a context the test
// fills with a launcher that records what it is asked, no services
// installed) over a temporary save folder: the pauses' buttons and keys, the
// results screens' buttons and where each leads, and Enter held back while
// anything is over a screen or a step runs.
#include "game/screens/round/round_screen.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "game/core/testing/save_test_support.h"
#include "game/menus/loading_manager.h"
#include "game/menus/testing/menu_test_fixture.h"
#include "game/progression/achievements_manager.h"
#include "game/progression/game_stats_manager.h"
#include "game/progression/leaderboard_manager.h"
#include "game/progression/mazes_manager.h"
#include "game/progression/player_progress_manager.h"
#include "game/progression/saga_manager.h"
#include "game/progression/tournament_data.h"
#include "game/progression/tournament_manager.h"
#include "game/round/hud/classic_checkpoints.h"
#include "game/round/logics_manager.h"
#include "game/round_model/model/round_access.h"
#include "game/screens/round/abandon_game_popup_menu.h"
#include "game/screens/round/classic_screens.h"
#include "game/screens/round/mazes/maze_results_menu.h"
#include "game/screens/round/mazes/maze_screens_types.h"
#include "game/screens/round/round_screens.h"
#include "game/screens/round/saga_results_menus.h"
#include "game/screens/round/tournament_errors_popup.h"
#include "game/screens/round/tournament_round_menus.h"
#include "kiln/input/input.h"

namespace nomzo {
namespace {

using T = EMenuScreenType;

struct ModeScreen {
    T type;
    const char* component;
};

const std::vector<ModeScreen> kScreens = {
    {T::MENU_SCREEN_CLASSIC_PAUSE, "ClassicPauseMenu"},
    {T::MENU_SCREEN_MAZES_PAUSE, "MazePauseMenu"},
    {T::MENU_SCREEN_SAGA_MAZE_PAUSE, "SagaMazePauseMenu"},
    {T::MENU_SCREEN_TOURNAMENT_PAUSE, "TournamentPauseMenu"},
};

// A launcher that records the games it is asked to start and the round
// objects it is asked to drop.
class RecordingLauncher : public LogicsManager {
public:
    struct Start {
        EGameType type;
        int world;
        int game;
    };
    void SetAndStartGame(EMenuScreenType, EGameType type, int world, int game, ESpeedDifficultyID,
                         int, int) override {
        starts.push_back({type, world, game});
    }
    void PrepareStartGame(bool, bool) override { ++prepared; }
    void DestroyLogicsObject() override { ++drops; }
    void Clear() {
        starts.clear();
        prepared = 0;
        drops = 0;
    }

    std::vector<Start> starts;
    int prepared = 0;
    int drops = 0;
};

void ResetProgression() {
    PlayerProgressManager::ResetForTests();
    MazesManager::ResetForTests();
    TournamentManager::ResetForTests();
    SagaManager::ResetForTests();
    GameStatsManager::ResetForTests();
    AchievementsManager::ResetForTests();
    LeaderboardManager::ResetForTests();
    ClassicCheckpoints::ResetForTests();
}

class RoundScreenTest : public testing::MenuTest {
protected:
    RoundScreenTest() {
        RegisterRoundScreensTypes();
        RegisterMazeScreensTypes();
        RegisterSagaResultsTypes();
        RegisterTournamentRoundMenusTypes();
        RegisterTournamentErrorsPopupTypes();
        ResetProgression();
        services_.launcher = [this]() -> LogicsManager* { return &launcher_; };
    }
    ~RoundScreenTest() override { ResetProgression(); }

    // The manager with the mode's screen, the in-game screen, the abandon
    // and errors popups and the screens the results lead to; the mode's
    // screen opened and given the test's context.
    MenuScreen* OpenScreen(const ModeScreen& mode) {
        std::vector<std::shared_ptr<kiln::Template>> screens = {
            MakeTemplate("Mode", ScreenDocument(mode.type, false, mode.component)),
            MakeTemplate("InGame", R"({"objects": [{"name": "InGame", "active": false,
                 "components": [{"type": "MenuScreen", "m_eType": 5, "standIn_": true}]}]})"),
            MakeTemplate("Abandon",
                         ScreenDocument(T::MENU_POPUP_ABANDON_GAME, true, "AbandonGamePopupMenu")),
            MakeTemplate("Errors", ScreenDocument(T::MENU_POPUP_TOURNAMENTS_ERRORS, true,
                                                  "TournamentsErrorsPopupMenu"))};
        // Stand-ins for the screens the results lead to.
        for (T to : {T::MENU_SCREEN_MAIN, T::MENU_SCREEN_MYPROFILE, T::MENU_SCREEN_CLASSIC_INTRO,
                     T::MENU_SCREEN_MAZES, T::MENU_SCREEN_SAGA, T::MENU_SCREEN_SAGA_MAZE_INTRO}) {
            const std::string id = std::to_string(static_cast<int>(to));
            screens.push_back(MakeTemplate(
                "To" + id, R"({"objects": [{"name": "To)" + id +
                               R"(", "active": false, "components": [{"type": "MenuScreen",
                               "m_eType": )" +
                               id + R"(, "standIn_": true}]}]})"));
        }
        menus_ = MakeManager(std::move(screens));
        context_ = {menus_, &loading_, &starts_, &services_};
        MenuScreen* screen = menus_->GetScreen(mode.type, true);
        if (screen == nullptr) return nullptr;
        screen->SetContext(&context_);
        menus_->SetNextScreen(mode.type, false, true);
        Settle();
        return screen;
    }
    RoundScreen* Open(const ModeScreen& mode) {
        return dynamic_cast<RoundScreen*>(OpenScreen(mode));
    }
    T Current() const { return menus_->GetCurrentScreenType(); }
    void CloseManager() {
        menus_->gameObject().SetActive(false);
        kiln::Destroy(&menus_->gameObject());
        Frame();
    }

    testing_support::SaveFolderScope saves_{"nomzo-round-screens"};
    RecordingLauncher launcher_;
    MenuManager* menus_ = nullptr;
    ScreenServices services_;
    LoadingManager loading_;
    GameStartKeeper starts_;
    ScreenContext context_;
};

TEST_F(RoundScreenTest, EachPauseResumesRetriesAndExitsThroughItsBase) {
    for (const ModeScreen& mode : kScreens) {
        SCOPED_TRACE(mode.component);
        RoundScreen* pause = Open(mode);
        ASSERT_NE(pause, nullptr);
        ASSERT_EQ(Current(), mode.type);
        EXPECT_TRUE(pause->TakesKeys());

        // Retry and exit each ask the abandon question over the pause; NO
        // comes back to it. Offline, the tournament's retry says so instead.
        const bool offlineRetry = mode.type == T::MENU_SCREEN_TOURNAMENT_PAUSE;
        for (void (RoundScreen::*button)() :
             {&RoundScreen::OnRetryButtonClicked, &RoundScreen::OnExitButtonClicked}) {
            (pause->*button)();
            Settle();
            if (offlineRetry && button == &RoundScreen::OnRetryButtonClicked) {
                EXPECT_EQ(Current(), T::MENU_POPUP_TOURNAMENTS_ERRORS);
                menus_->OnBack(true);
                Settle();
                ASSERT_EQ(Current(), mode.type);
                continue;
            }
            ASSERT_EQ(Current(), T::MENU_POPUP_ABANDON_GAME);
            EXPECT_FALSE(pause->TakesKeys()) << "a question is over it";
            PressKey(kiln::Key::Enter);
            EXPECT_EQ(Current(), T::MENU_POPUP_ABANDON_GAME) << "Enter is not the pause's";
            menus_->GetScreenAs<AbandonGamePopupMenu>(T::MENU_POPUP_ABANDON_GAME)->OnNoButton();
            Settle();
            ASSERT_EQ(Current(), mode.type);
        }
        // The toggles' buttons answer with no audio object too.
        pause->OnSoundButtonClicked();
        pause->OnMusicButtonClicked();

        // Enter is the resume button: back to the in-game screen.
        PressKey(kiln::Key::Enter);
        Settle();
        EXPECT_EQ(Current(), T::MENU_SCREEN_INGAME);
        CloseManager();
    }
}

TEST_F(RoundScreenTest, EveryScreenTakesKeysOnlyWhenCurrentWithNoStepAndTouchFree) {
    for (const ModeScreen& mode : kScreens) {
        SCOPED_TRACE(mode.component);
        RoundScreen* screen = Open(mode);
        ASSERT_NE(screen, nullptr);
        EXPECT_TRUE(screen->TakesKeys());
        loading_.AddLoading(ELoadingObjType::INVENTORY_TRANSACTION);
        EXPECT_FALSE(screen->TakesKeys()) << "touch blocked";
        loading_.RemoveLoading(ELoadingObjType::INVENTORY_TRANSACTION);
        menus_->SetNextScreen(T::MENU_SCREEN_INGAME, true, false);
        EXPECT_FALSE(screen->TakesKeys()) << "a step waits";
        Settle();
        EXPECT_FALSE(screen->TakesKeys()) << "another screen is current";
        CloseManager();
    }
}

TEST_F(RoundScreenTest, EachResultsScreenLeadsEachButtonWhereItSays) {
    // Each button pressed on a fresh results screen of its mode: where the
    // stack goes (NONE: the screen stays current) and what the launcher was
    // asked. A classic game is free outside the hats segment and starts at
    // once; a saga level replays through its intro, the tutorial level
    // (world 0, level 0) at once; offline, the tournament's retry says so and
    // its next leads home; the mazes' retry waits for a maze the catalogue
    // knows.
    struct Button {
        const char* name;
        std::function<void(MenuScreen&)> press;
        T leadsTo;
        std::size_t starts;
        int drops;
    };
    struct Results {
        ModeScreen mode;
        EGameType game;
        int world;  // the round record's world and level
        int level;
        std::vector<Button> buttons;
    };
    const auto classic = [](void (ClassicResultsMenu::*fn)()) {
        return [fn](MenuScreen& s) { (static_cast<ClassicResultsMenu&>(s).*fn)(); };
    };
    const auto mazes = [](void (MazeResultsMenu::*fn)()) {
        return [fn](MenuScreen& s) { (static_cast<MazeResultsMenu&>(s).*fn)(); };
    };
    const auto won = [](void (SagaMazeWinResultsMenu::*fn)()) {
        return [fn](MenuScreen& s) { (static_cast<SagaMazeWinResultsMenu&>(s).*fn)(); };
    };
    const auto lost = [](void (SagaMazeLoseResultsMenu::*fn)()) {
        return [fn](MenuScreen& s) { (static_cast<SagaMazeLoseResultsMenu&>(s).*fn)(); };
    };
    const auto tournament = [](void (TournamentResultsMenu::*fn)()) {
        return [fn](MenuScreen& s) { (static_cast<TournamentResultsMenu&>(s).*fn)(); };
    };
    const std::vector<Results> all = {
        {{T::MENU_SCREEN_CLASSIC_RESULTS, "ClassicResultsMenu"},
         EGameType::GAME_TYPE_CLASSIC,
         0,
         0,
         {{"leaderboard", classic(&ClassicResultsMenu::OnLeaderboardBtnClicked),
           T::MENU_SCREEN_MYPROFILE, 0, 0},
          {"retry", classic(&ClassicResultsMenu::OnButtonRetryClicked), T::MENU_SCREEN_NONE, 1, 0},
          {"next", classic(&ClassicResultsMenu::OnNextBtnClicked), T::MENU_SCREEN_CLASSIC_INTRO, 0,
           1}}},
        {{T::MENU_SCREEN_MAZES_RESULTS, "MazeResultsMenu"},
         EGameType::GAME_TYPE_MAZES,
         0,
         0,
         {{"leaderboard", mazes(&MazeResultsMenu::OnLeaderboardBtnClicked), T::MENU_SCREEN_NONE, 0,
           0},
          {"retry", mazes(&MazeResultsMenu::OnRetryBtnClicked), T::MENU_SCREEN_NONE, 0, 0},
          {"next", mazes(&MazeResultsMenu::OnNextBtnClicked), T::MENU_SCREEN_MAZES, 0, 0}}},
        {{T::MENU_SCREEN_SAGA_MAZE_WIN_RESULTS, "SagaMazeWinResultsMenu"},
         EGameType::GAME_TYPE_SAGA,
         1,
         2,
         {{"replay", won(&SagaMazeWinResultsMenu::OnReplayButtonClicked),
           T::MENU_SCREEN_SAGA_MAZE_INTRO, 0, 1},
          {"back", won(&SagaMazeWinResultsMenu::OnBackButton), T::MENU_SCREEN_SAGA, 0, 0}}},
        {{T::MENU_SCREEN_SAGA_MAZE_LOSE_RESULTS, "SagaMazeLoseResultsMenu"},
         EGameType::GAME_TYPE_SAGA,
         0,
         0,
         {{"replay", lost(&SagaMazeLoseResultsMenu::OnReplayButtonClicked), T::MENU_SCREEN_NONE, 1,
           1},
          {"back", lost(&SagaMazeLoseResultsMenu::OnBackButton), T::MENU_SCREEN_SAGA, 0, 0}}},
        {{T::MENU_SCREEN_TOURNAMENT_RESULTS, "TournamentResultsMenu"},
         EGameType::GAME_TYPE_TOURNAMENT,
         0,
         0,
         {{"leaderboard", tournament(&TournamentResultsMenu::OnLeaderboardBtnClick),
           T::MENU_SCREEN_NONE, 0, 0},
          {"retry", tournament(&TournamentResultsMenu::OnRetryBtnClicked),
           T::MENU_POPUP_TOURNAMENTS_ERRORS, 0, 0},
          {"next", tournament(&TournamentResultsMenu::OnNextBtnClicked), T::MENU_SCREEN_MAIN, 0,
           0}}},
    };
    // The tournament played: one without an end, so that its results are
    // not the expired one's.
    TournamentManager& tournaments = TournamentManager::Instance();
    const nlohmann::json cup = {{"tid", 1},
                                {"name", "Cup"},
                                {"slot", 1},
                                {"objective", 3},
                                {"remaining", 0},
                                {"price", {{"type", 2}, {"amount", 1}}},
                                {"resources", {{"game", "tmaze"}}},
                                {"score", {{"v", 40}, {"rank", 7}, {"completed", false}}}};
    tournaments.SelectTournament(
        tournaments.CreateTournament(cup.get<TournamentReceivedData_Tournament>(), false, false));
    RoundStaticRMSData& record = round_access::RoundRecord();
    const RoundStaticRMSData kept = record;
    for (const Results& results : all) {
        for (const Button& button : results.buttons) {
            SCOPED_TRACE(std::string(results.mode.component) + " " + button.name);
            launcher_.Clear();
            record.nWorldID = results.world;
            record.nGameID = results.level;
            MenuScreen* screen = OpenScreen(results.mode);
            ASSERT_NE(screen, nullptr);
            ASSERT_EQ(Current(), results.mode.type);
            button.press(*screen);
            Settle();
            EXPECT_EQ(Current(),
                      button.leadsTo == T::MENU_SCREEN_NONE ? results.mode.type : button.leadsTo);
            ASSERT_EQ(launcher_.starts.size(), button.starts);
            EXPECT_EQ(launcher_.drops, button.drops);
            for (const RecordingLauncher::Start& start : launcher_.starts) {
                EXPECT_EQ(start.type, results.game);
            }
            CloseManager();
        }
    }
    record = kept;
}

}  // namespace
}  // namespace nomzo
