// The pause and results screens of the four modes on their shared base,
// each built from a fixture context (a manager of bare screen templates and
// a context the test fills, no services installed): the pauses' buttons and
// keys, and Enter held back while anything is over a screen or a step runs.
// The results screens read the player's saves when shown, so the scenario
// tests cover them.
#include "game/screens/round/round_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/menus/loading_manager.h"
#include "game/menus/testing/menu_test_fixture.h"
#include "game/screens/round/abandon_game_popup_menu.h"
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

class RoundScreenTest : public testing::MenuTest {
protected:
    RoundScreenTest() {
        RegisterRoundScreensTypes();
        RegisterMazeScreensTypes();
        RegisterSagaResultsTypes();
        RegisterTournamentRoundMenusTypes();
        RegisterTournamentErrorsPopupTypes();
    }

    // The manager with the mode's screen, the in-game screen and the
    // abandon popup; the mode's screen opened and given the test's context.
    RoundScreen* Open(const ModeScreen& mode) {
        menus_ = MakeManager(
            {MakeTemplate("Mode", ScreenDocument(mode.type, false, mode.component)),
             MakeTemplate("InGame", R"({"objects": [{"name": "InGame", "active": false,
                 "components": [{"type": "MenuScreen", "m_eType": 5, "standIn_": true}]}]})"),
             MakeTemplate("Abandon",
                          ScreenDocument(T::MENU_POPUP_ABANDON_GAME, true, "AbandonGamePopupMenu")),
             MakeTemplate("Errors", ScreenDocument(T::MENU_POPUP_TOURNAMENTS_ERRORS, true,
                                                   "TournamentsErrorsPopupMenu"))});
        context_ = {menus_, &loading_, &starts_, &services_};
        auto* screen = menus_->GetScreenAs<RoundScreen>(mode.type);
        if (screen == nullptr) return nullptr;
        screen->SetContext(&context_);
        menus_->SetNextScreen(mode.type, false, true);
        Settle();
        return screen;
    }
    T Current() const { return menus_->GetCurrentScreenType(); }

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
        menus_->gameObject().SetActive(false);
        kiln::Destroy(&menus_->gameObject());
        Frame();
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
        menus_->gameObject().SetActive(false);
        kiln::Destroy(&menus_->gameObject());
        Frame();
    }
}

}  // namespace
}  // namespace nomzo
