// The round screens' rules that need no running round: where an abandoned
// game goes and what the popup asks, the count-up, the statistics table's
// lines, the arrow's angle, the coffee-break fit, the goal widget's looks,
// the classic results' first state, the speed arrows and the chest bar's
// jump to its end.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "game/menus/testing/menu_test_fixture.h"
#include "game/screens/round/abandon_game_popup_menu.h"
#include "game/screens/round/classic_intro_menu.h"
#include "game/screens/round/classic_screens.h"
#include "game/screens/round/game_screen_menu.h"
#include "game/screens/round/round_screens.h"
#include "game/screens/round/score_chest_widgets.h"
#include "game/screens/round/score_results_widget.h"
#include "game/screens/round/statistics_table.h"
#include "kiln/core/transform.h"
#include "kiln/ui/text.h"

namespace nomzo {
namespace {

using T = EMenuScreenType;

// The cases also fix the order of the rules. MENU_SETTINGS leads to the help screen even with the
// saga flag set, so that rule comes before the saga one. The saga flag in turn beats the starting
// screen: CLASSIC_INTRO with it gives SAGA, without it CLASSIC_INTRO. NONE has no screen to go
// back to and gives MAIN when the flag is off.
TEST(AbandonGamePopupMenuTest, AnAbandonedGameGoesBackWhereItWasStarted) {
    struct Case {
        T from;
        bool saga;
        T to;
    };
    for (const Case& c : {Case{T::MENU_SCREEN_HELP, false, T::MENU_SCREEN_HELP},
                          Case{T::MENU_SETTINGS, true, T::MENU_SCREEN_HELP},
                          Case{T::MENU_SCREEN_CLASSIC_INTRO, true, T::MENU_SCREEN_SAGA},
                          Case{T::MENU_SCREEN_NONE, true, T::MENU_SCREEN_SAGA},
                          Case{T::MENU_SCREEN_NONE, false, T::MENU_SCREEN_MAIN},
                          Case{T::MENU_SCREEN_CLASSIC_INTRO, false, T::MENU_SCREEN_CLASSIC_INTRO},
                          Case{T::MENU_SCREEN_MAZES, false, T::MENU_SCREEN_MAZES}}) {
        SCOPED_TRACE(kiln::EnumName(c.from));
        EXPECT_EQ(AbandonGamePopupMenu::AbandonDestination(c.from, c.saga), c.to);
    }
}

TEST(AbandonGamePopupMenuTest, ARetryAsksItsOwnQuestionWithYesAndNo) {
    const auto retry = AbandonGamePopupMenu::ChooseTextKeys(std::string("Play again?"));
    // The description key is empty because the caller's own question takes its place.
    EXPECT_EQ(retry.description, "");
    EXPECT_EQ(retry.yes, "YES");
    EXPECT_EQ(retry.no, "NO");
    // An empty question counts as no question, so an unset optional and one holding "" must give
    // the same abandon keys.
    for (const std::optional<std::string>& none :
         {std::optional<std::string>(), std::optional<std::string>("")}) {
        const auto abandon = AbandonGamePopupMenu::ChooseTextKeys(none);
        EXPECT_EQ(abandon.description, "ABANDON_GAME");
        EXPECT_EQ(abandon.yes, "ABANDON_GAME_YES");
        EXPECT_EQ(abandon.no, "ABANDON_GAME_NO");
    }
}

class RoundScreensTest : public testing::MenuTest {
protected:
    // Registered in the constructor, before any test body runs, so the screen documents can name
    // these classes.
    RoundScreensTest() { RegisterRoundScreensTypes(); }
};

TEST_F(RoundScreensTest, NoForgetsTheActionAndATapDuringATransitionDoesNothing) {
    MenuManager* menus = MakeManager(
        {MakeTemplate("Pause",
                      ScreenDocument(T::MENU_SCREEN_CLASSIC_PAUSE, false, "ClassicPauseMenu")),
         MakeTemplate("Abandon",
                      ScreenDocument(T::MENU_POPUP_ABANDON_GAME, true, "AbandonGamePopupMenu"))});
    menus->SetNextScreen(T::MENU_SCREEN_CLASSIC_PAUSE, false, true);
    Settle();
    int confirmed = 0;
    AbandonGamePopupMenu::Open(
        menus, [&confirmed] { ++confirmed; }, std::string("Again?"));
    // Fetched while the step to the popup is still running. The same pointer is read again at the
    // end, after the popup has been left, so the test relies on the screen object outliving its
    // closing.
    auto* popup = menus->GetScreenAs<AbandonGamePopupMenu>(T::MENU_POPUP_ABANDON_GAME, false);
    ASSERT_NE(popup, nullptr);
    // The step to the popup still runs: touch is blocked, YES is ignored.
    ASSERT_TRUE(TouchBlocked());
    popup->OnYesButton();
    EXPECT_EQ(confirmed, 0);
    Settle();
    ASSERT_EQ(menus->GetCurrentScreenType(), T::MENU_POPUP_ABANDON_GAME);
    // The same press, now that the transition has settled, runs the action exactly once; the
    // ignored tap was not saved up for later.
    popup->OnYesButton();
    EXPECT_EQ(confirmed, 1);

    // The back key is NO: back to the pause, the action and text forgotten.
    PressBack();
    Settle();
    EXPECT_EQ(menus->GetCurrentScreenType(), T::MENU_SCREEN_CLASSIC_PAUSE);
    EXPECT_FALSE(popup->m_ConfirmAction);
    EXPECT_FALSE(popup->m_Description.has_value());
}

// A widget with a score text and no animator, activated with `total` as
// the game's score.
class ScoreCountTest : public testing::MenuTest {
protected:
    // The order matters: the text is in place before the widget's first frame, and the total is
    // set before the count starts. The widget comes back with its count started but none of the
    // counting frames run.
    ScoreResultsWidget* Make(std::int64_t total) {
        RegisterRoundScreensTypes();
        kiln::GameObject* root = kiln::GameObject::Create("Score");
        kiln::GameObject* text = kiln::GameObject::Create("Text", &root->transform());
        auto* widget = root->AddComponent<ScoreResultsWidget>();
        widget->m_pTxtScore = text->AddComponent<kiln::Text>();
        Frame();
        widget->m_nTotalScore = total;
        widget->StartScoreCountAnim();
        return widget;
    }
    // Frames until the count ends (a cap of 1000).
    int FramesToEnd(ScoreResultsWidget* w) {
        // The cap turns a count that never ends into a result of 1000, which fails the caller's
        // check instead of hanging the test. A widget whose count is already over gives 0.
        int n = 0;
        while (n < 1000 && w->m_eCountAnimState != ScoreResultsWidget::ECountAnimState::None) {
            Frame();
            ++n;
        }
        return n;
    }
};

TEST_F(ScoreCountTest, AZeroScoreEndsOnTheFirstCountingFrame) {
    ScoreResultsWidget* w = Make(0);
    // One frame to wait, one to start counting, which ends at once.
    EXPECT_EQ(FramesToEnd(w), 2);
    EXPECT_EQ(w->ShownScore(), 0);
}

TEST_F(ScoreCountTest, ACountTakesOneAndAHalfSecondsAndEndsOnTheWholeScore) {
    ScoreResultsWidget* w = Make(3000);
    const int frames = FramesToEnd(w);
    // At 60 frames a second, 1.5 seconds are 90 frames, and the waiting and starting frames come
    // on top. The tolerance of 2 accepts 90 to 94, so rounding in the summed frame times does not
    // matter.
    EXPECT_NEAR(frames, 92, 2);
    EXPECT_EQ(w->ShownScore(), 3000);
}

TEST_F(ScoreCountTest, AHugeScoreEndsOnItsExactValue) {
    // In single precision the count cannot hold this total exactly: it still
    // ends, and the text shows the whole 64-bit score.
    const std::int64_t total = (std::int64_t{1} << 40) + 1;
    // A float keeps 24 significant bits, so just above 2^40 neighbouring values lie 131,072 apart
    // and the extra 1 is lost: 1,099,511,627,777 becomes 1,099,511,627,776. A count that waited to
    // equal the exact total would never end, and FramesToEnd would return 1000.
    ScoreResultsWidget* w = Make(total);
    EXPECT_LT(FramesToEnd(w), 200);
    EXPECT_EQ(w->ShownScore(), total);
    // The text is checked as well as the number, since it could still show the last rounded step
    // of the count.
    EXPECT_EQ(w->m_pTxtScore->text, std::to_string(total));
}

TEST_F(RoundScreensTest, TheStatisticsTableCutsAndGrowsItsLinesByPosition) {
    kiln::GameObject* root = kiln::GameObject::Create("Table");
    // The table stays inactive until its three line styles are assigned, so it is not switched on
    // without them.
    root->SetActive(false);
    auto* table = root->AddComponent<StatisticsTable>();
    // Builds a sample line with the name text as child 0 and the value text as child 1. The checks
    // below reach the name by that position. The sample itself stays inactive, as it only serves
    // as a pattern for the table's lines.
    auto style = [&](const char* name) {
        kiln::GameObject* line = kiln::GameObject::Create(name, &root->transform());
        kiln::GameObject::Create("Name", &line->transform())->AddComponent<kiln::Text>();
        kiln::GameObject::Create("Value", &line->transform())->AddComponent<kiln::Text>();
        line->SetActive(false);
        return line;
    };
    table->m_pTitleLine = style("Title");
    table->m_pLine1 = style("Even");
    table->m_pLine2 = style("Odd");
    root->SetActive(true);
    Frame();
    auto details = [](int n) {
        std::vector<StatisticsTable::Details> d;
        // Each name carries a $X$ marker that must not reach the screen: "Row $X$0" has to show as
        // "Row 0". Row 0 also gets an empty value, to bring out the look of a line without one.
        for (int i = 0; i < n; ++i) d.push_back({"Row $X$" + std::to_string(i), i == 0 ? "" : "7"});
        return d;
    };
    // A line bears the name of the style it was made from, so the names show which style each
    // position got.
    auto names = [&] {
        std::vector<std::string> out;
        for (const auto& h : table->m_pLines) out.push_back(h->name());
        return out;
    };
    table->Init(details(8), true);
    ASSERT_EQ(table->m_pLines.size(), 8u);
    // Index 4 is the last line that survives the cut to five. Comparing its pointer afterwards
    // tells a kept line from one destroyed and built again.
    const kiln::GameObject* fifth = table->m_pLines[4].Get();
    table->Init(details(5), true);
    ASSERT_EQ(table->m_pLines.size(), 5u);
    EXPECT_EQ(table->m_pLines[4].Get(), fifth) << "the first five lines are kept";
    table->Init(details(8), true);
    EXPECT_EQ(names(), (std::vector<std::string>{"Title", "Odd", "Even", "Odd", "Even", "Odd",
                                                 "Even", "Odd"}));
    const auto* name0 =
        table->m_pLines[0]->transform().GetChild(0)->gameObject().GetComponent<kiln::Text>();
    const auto* name3 =
        table->m_pLines[3]->transform().GetChild(0)->gameObject().GetComponent<kiln::Text>();
    EXPECT_EQ(name0->text, "Row 0");
    EXPECT_EQ(name0->alignment, kiln::TextAnchor::MiddleCenter) << "a line without a value";
    EXPECT_EQ(name3->alignment, kiln::TextAnchor::MiddleLeft);
}

TEST(GameScreenMenuTest, TheArrowTurnsToTheSwipeAndKeepsItsAngleWithoutOne) {
    using D = EDirectionVector2Type;
    struct Case {
        int type;
        float old;
        float angle;
    };
    // The four directions ignore the old angle and go up by 90 from RIGHT at 0. ZERO keeps the old
    // angle, so 270 stays 270, but an old angle of -1 means there is none to keep and gives 180.
    // The types -1 and 99 give 180 even when an old angle exists.
    for (const Case& c :
         {Case{static_cast<int>(D::RIGHT), -1, 0}, Case{static_cast<int>(D::UP), 0, 90},
          Case{static_cast<int>(D::LEFT), 90, 180}, Case{static_cast<int>(D::DOWN), 180, 270},
          Case{static_cast<int>(D::ZERO), -1, 180}, Case{static_cast<int>(D::ZERO), 270, 270},
          Case{-1, 90, 180}, Case{99, 0, 180}}) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(GameScreenMenu::SwipeAngle(c.type, c.old), c.angle);
    }
}

TEST(GameScreenMenuTest, ACoffeeBreakOfNoWidthKeepsItsSize) {
    // The first number is divided by the product of the other two: 576 / (0.5 * 576) = 2. If
    // either of those is 0 the division has no result, and the scale falls back to 1.
    EXPECT_FLOAT_EQ(GameScreenMenu::CoffeeBreakScale(576.0f, 0.5f, 576.0f), 2.0f);
    EXPECT_FLOAT_EQ(GameScreenMenu::CoffeeBreakScale(576.0f, 0.5f, 0.0f), 1.0f);
    EXPECT_FLOAT_EQ(GameScreenMenu::CoffeeBreakScale(576.0f, 0.0f, 100.0f), 1.0f);
}

TEST(InfoGoalUITest, TheGoalShowsByHowOftenItWasCompletedAndWhere) {
    using G = EGameGoalType;
    const G fruit = G::GAME_OBJECTIVE_EAT_X_FRUITS;
    const G avoid = G::GAME_OBJECTIVE_DON_T_EAT_GHOSTS;
    struct Case {
        bool fake;
        unsigned c;
        bool j;
        bool hint;
        G type;
        int progress;
        T screen;
        bool info;
        bool progressText;
        const char* trigger;
    };
    const T win = T::MENU_SCREEN_SAGA_MAZE_WIN_RESULTS;
    const T pause = T::MENU_SCREEN_SAGA_MAZE_PAUSE;
    // The target is 5 in all rows. The screen changes the outcome of the same progress: 2 of 5
    // fruits is "Failed_Idle" on the win results, where the level is over, but "Neutral_Idle" on
    // the pause, where it can still be met. The goal of not eating ghosts has no such middle
    // state: on the pause, 5 gives a completed trigger and 0 already a failed one, and neither
    // shows the progress text.
    for (const Case& k :
         {Case{true, 3, false, false, fruit, 0, pause, true, false, "Completed_Idle_Pause"},
          Case{false, 1, true, false, fruit, 5, win, true, true, "Completed_Animated"},
          Case{false, 2, false, false, fruit, 5, win, false, false, "Completed_Idle"},
          Case{false, 1, false, true, fruit, 5, win, true, false, "Completed_Idle"},
          Case{false, 0, false, false, fruit, 0, T::MENU_SCREEN_SAGA_MAZE_INTRO, true, true,
               "Neutral_Animated"},
          Case{false, 0, false, false, avoid, 5, pause, true, false, "Completed_Idle_Pause"},
          Case{false, 0, false, false, avoid, 0, pause, true, false, "Failed_Idle"},
          Case{false, 0, false, false, fruit, 5, pause, true, true, "Completed_Idle_Pause"},
          Case{false, 0, false, false, fruit, 2, win, true, true, "Failed_Idle"},
          Case{false, 0, false, false, fruit, 2, pause, true, true, "Neutral_Idle"}}) {
        SCOPED_TRACE(k.trigger);
        const InfoGoalUI::Look look =
            InfoGoalUI::ChooseLook(k.fake, k.c, k.j, k.hint, k.type, k.progress, 5, k.screen);
        EXPECT_EQ(look.infoText, k.info);
        EXPECT_EQ(look.progressText, k.progressText);
        EXPECT_EQ(look.trigger, k.trigger);
    }
}

TEST(GoalSpriteAssocTest, AGoalWithoutAGhostTakesTheFirstSprite) {
    GameObjective goal;
    // CORLET's index of 3 is the last one in a row of four sprites. NULL_ and EGhostIDMAX name no
    // ghost and give 0, which also exists in a row with a single sprite, so the index stays within
    // the list.
    for (const auto& [ghost, index] :
         {std::pair{EGhostID::NULL_, 0}, std::pair{EGhostID::DRAVO, 0},
          std::pair{EGhostID::CORLET, 3}, std::pair{EGhostID::EGhostIDMAX, 0}}) {
        goal.m_eGhostID = ghost;
        EXPECT_EQ(GoalSpriteAssoc::SpriteIndex(goal), index);
    }
}

TEST(ClassicResultsMenuTest, TheFirstStateFollowsTheSafesAndTheCheckpoints) {
    using S = ClassicResultsMenu::EState;
    struct Case {
        int tokens;
        bool opened;
        int safes;
        int next;
        S state;
    };
    // ALL_REWARDS takes both tokens and an opened safe: with 0 tokens, or with 30 tokens but
    // nothing opened, the safes lead to CHESTS_RECEIVED. With no safes at all, the last number
    // decides: 10 means a checkpoint is still ahead and gives NO_CHEST, 0 gives NO_REWARDS_LEFT.
    for (const Case& c :
         {Case{30, true, 2, 0, S::ALL_REWARDS}, Case{0, true, 2, 0, S::CHESTS_RECEIVED},
          Case{30, false, 1, 10, S::CHESTS_RECEIVED}, Case{0, false, 0, 10, S::NO_CHEST},
          Case{0, false, 0, 0, S::NO_REWARDS_LEFT}}) {
        EXPECT_EQ(ClassicResultsMenu::FirstState(c.tokens, c.opened, c.safes, c.next), c.state);
    }
}

TEST(ClassicIntroMenuTest, TheSpeedArrowsGoRoundTheThreeSpeeds) {
    // EASY 1, NORMAL 2, ORIGINAL 3.
    EXPECT_EQ(ClassicIntroMenu::NextSpeed(3, -1), 2);
    EXPECT_EQ(ClassicIntroMenu::NextSpeed(2, -1), 1);
    // Going down from 1 wraps to 3, and going up from 3 wraps to 1, so the result stays within 1
    // to 3.
    EXPECT_EQ(ClassicIntroMenu::NextSpeed(1, -1), 3);
    EXPECT_EQ(ClassicIntroMenu::NextSpeed(1, 1), 2);
    EXPECT_EQ(ClassicIntroMenu::NextSpeed(2, 1), 3);
    EXPECT_EQ(ClassicIntroMenu::NextSpeed(3, 1), 1);
    EXPECT_EQ(ClassicIntroMenu::NextSpeed(0, 1), 1) << "an unknown speed counts as ORIGINAL";
}

TEST_F(RoundScreensTest, TheStageArrowsGoRoundTheUnlockedStartStages) {
    kiln::GameObject* root = kiln::GameObject::Create("Intro");
    auto* intro = root->AddComponent<ClassicIntroMenu>();
    Frame();
    // Set after the first frame, so nothing the menu does on starting can replace the list or the
    // index.
    intro->m_arrStagesToStartFromUnlockedCheckpoints = {1, 10, 20};
    intro->m_nCurrentIdxStagesToStartFromUnlockedCheckpoints = 2;
    // Stages count from 1 and rounds from 0: index 2 is stage 20, hence round 19.
    EXPECT_EQ(intro->ChosenRound(), 19);
    intro->OnStageRightArrowBtnClicked();
    EXPECT_EQ(intro->ChosenRound(), 0);
    // From index 0 the first step left wraps to index 2 and the second reaches index 1, which is
    // stage 10 and so round 9.
    intro->OnStageLeftArrowBtnClicked();
    intro->OnStageLeftArrowBtnClicked();
    EXPECT_EQ(intro->ChosenRound(), 9);
    // Only stage 1: the arrows leave it there.
    intro->m_arrStagesToStartFromUnlockedCheckpoints = {1};
    intro->m_nCurrentIdxStagesToStartFromUnlockedCheckpoints = 0;
    intro->OnStageLeftArrowBtnClicked();
    intro->OnStageRightArrowBtnClicked();
    EXPECT_EQ(intro->ChosenRound(), 0);
}

TEST_F(RoundScreensTest, TheChestBarsFirstJumpWaitsTwoFramesAndLaterOnesNone) {
    kiln::GameObject* root = kiln::GameObject::Create("Bar");
    auto* bar = root->AddComponent<ScoreChestsBar>();
    Frame();
    // The flag stays raised until the jump is made. After this first request it outlives one frame
    // and is cleared in the second.
    bar->SetEndCurrentAnimation();
    Frame();
    EXPECT_TRUE(bar->m_bEndCurrentAnimation);
    Frame();
    EXPECT_FALSE(bar->m_bEndCurrentAnimation);
    // The wait belongs to the bar and not to each request: the second request on the same bar is
    // cleared by the very next frame.
    bar->SetEndCurrentAnimation();
    Frame();
    EXPECT_FALSE(bar->m_bEndCurrentAnimation);
}

}  // namespace
}  // namespace nomzo
