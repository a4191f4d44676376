#pragma once
// The screens that close the loop around a saga level: the pause (goal,
// score so far, the score chest reached so far; resume, retry, exit, help),
// the win sequence (goal, score count, chest fill, a tap on the earned
// chest, its gifts, the recap of every reward) and the lose screen (replay,
// back), with the level title shown on each.
//
// The goal, score, chest bar, chest opening and recap widgets report the end
// of their animations through SAGA_WIN_MENU_STATE and OPEN_CHEST_STATE. A
// step whose widget the screen lacks ends at once, so the sequence reaches
// the recap with or without them. The widgets are nested templates, taken
// from their holders at pre-initialisation.
#include <string>

#include "game/core/base/logic_event_manager.h"
#include "game/menus/menu_screen.h"
#include "game/menus/sound_panel.h"
#include "game/screens/common/chests_screens.h"
#include "game/screens/common/rewards_screens.h"
#include "game/screens/round/round_screen.h"
#include "game/screens/round/saga_map_elements.h"
#include "game/screens/round/score_chest_widgets.h"
#include "game/screens/round/score_results_widget.h"
#include "kiln/data/dump.h"
#include "kiln/ui/event_system.h"

namespace nomzo {

// The level title and, for a timed level, its timer.
class SagaMazeUIInfo : public kiln::Component {
    KILN_COMPONENT(SagaMazeUIInfo);

public:
    kiln::Handle<kiln::Text> m_pTxtTitleLevel;
    kiln::Handle<kiln::GameObject> m_pObjTimer;
    kiln::Handle<kiln::Text> m_pTxtTimerValue;
    kiln::Handle<PrefabInstance> m_pPrefParentTimer;
    bool m_bOnPauseScreen_ = false;

    void RefreshUI();
};

class SagaMazePauseMenu : public RoundScreen, public kiln::StateDumper {
    KILN_COMPONENT(SagaMazePauseMenu);

public:
    SagaMazePauseMenu() { m_eType = EMenuScreenType::MENU_SCREEN_SAGA_MAZE_PAUSE; }

    kiln::Handle<PrefabInstance> m_pPrefParentInfoGoal;
    kiln::Handle<InfoGoalUI> m_pInfoGoalUI;
    kiln::Handle<PrefabInstance> m_pPrefParentScoreWidget;
    kiln::Handle<ScoreResultsWidget> m_pScoreWidget;
    kiln::Handle<PrefabInstance> m_pPrefParentScoreBar;
    kiln::Handle<ScoreChestsBar> m_pScoreChestBar;
    kiln::Handle<ButtonRelease> m_pBtnRetry;

    // The chest bar trigger of the last activation.
    std::string m_sChestTrigger_;

    void PreInitAllPrefabInstances() override;
    void OnActivated() override;
    // The retry replays the level from its intro.
    void OnRetryConfirmed() override;
    void OnHelpButtonClicked();
    void DumpState(nlohmann::json& state) const override;
};

class SagaMazeWinResultsMenu : public MenuScreen,
                               public kiln::IPointerDownHandler,
                               public kiln::IPointerUpHandler,
                               public kiln::StateDumper {
    KILN_COMPONENT(SagaMazeWinResultsMenu);

public:
    SagaMazeWinResultsMenu() { m_eType = EMenuScreenType::MENU_SCREEN_SAGA_MAZE_WIN_RESULTS; }

    KILN_NESTED_ENUM(EState, int, NONE = 0, INFO_GOAL_ANIM = 1, SCORE_COUNT_ANIM = 2,
                     SCORE_CHESTS_FILL_ANIM = 3, SCORE_CHESTS_SCREEN = 4,
                     SCORE_CHESTS_PRESS_ANIM = 5, SCORE_CHESTS_RELEASE_ANIM = 6,
                     SINGLE_REWARD_SCREEN = 7, ALL_REWARDS_SCREEN = 8);

    EState m_eState = EState::NONE;
    int m_nScoreChestIndex = -1;
    kiln::Handle<ButtonRelease> m_pBtnBack;
    kiln::Handle<ButtonRelease> m_pBtnRetry;
    kiln::Handle<PrefabInstance> m_pObjParentInfoGoal;
    kiln::Handle<InfoGoalUI> m_pInfoGoal;
    kiln::Handle<PrefabInstance> m_pObjParentScoreWidget;
    kiln::Handle<ScoreResultsWidget> m_pScoreWidget;
    kiln::Handle<kiln::GameObject> m_pObjPanelStopTap;
    kiln::Handle<kiln::GameObject> m_pObjPanelGray;
    kiln::Handle<PrefabInstance> m_pObjParentOpenChest;
    kiln::Handle<OpenChest> m_pOpenChest;
    kiln::Handle<PrefabInstance> m_pPrefParentAllRewards;
    kiln::Handle<RewardsRecap> m_pRewardsRecap;
    kiln::Handle<PrefabInstance> m_pParentPrefScoreChestBar;
    kiln::Handle<ScoreChestsBar> m_pScoreChestBar;
    int m_iSkippingAnimation = 0;
    // Every state entered since the last activation, in order.
    std::vector<int> m_arrStatesEntered_;

    void OnCreated() override;
    void PreInitAllPrefabInstances() override;
    void OnDestroyed() override;
    void OnActivated() override;
    void Tick() override;
    kiln::Routine Show() override;
    void FadeIn() override;
    void OnDismiss() override;
    void OnPointerDown(kiln::PointerEventData& data) override;
    void OnPointerUp(kiln::PointerEventData& data) override;

    void SetState(EState state);
    void OnEventStateChanged(EventData data);
    void OnOpenChestStateChanged(EventData data);
    void OnReplayButtonClicked();
    void OnBackButton();
    void HideAllPanels();
    void HideAllTutorialPanels();
    void TryShowTutorialScoreChestHint();
    void TryShowTutorialNextBtnHint();
    bool IsTutorialActive_ScoreChestHintLevel1() const;
    bool IsTutorialActive_NextBtnHintLevel1() const;
    bool IsTutorialActive_NextBtnHintLevel2() const;

    void DumpState(nlohmann::json& state) const override;

private:
    void EnterState(EState state);
    void SkipTap();
    void ChestBarTrigger(const std::string& suffix);
    void ShowRecap();
    void EndGoalAnimation();
    void EndScoreAnimation();
    bool listening_ = false;
};

class SagaMazeLoseResultsMenu : public MenuScreen {
    KILN_COMPONENT(SagaMazeLoseResultsMenu);

public:
    SagaMazeLoseResultsMenu() { m_eType = EMenuScreenType::MENU_SCREEN_SAGA_MAZE_LOSE_RESULTS; }

    kiln::Handle<PrefabInstance> m_pDefeatWidgetParent;

    void OnCreated() override;
    void OnActivated() override;
    void OnDismiss() override { OnBackButton(); }
    void OnReplayButtonClicked();
    void OnBackButton();
};

// Leaves a won or lost saga level by the screen its round was started from.
void LeaveSagaResults(MenuManager* menus);
// Replays the round's level with the launcher and menus of `context`: the
// tutorial level starts again at once, any other through its intro, opened
// from `from`.
void ReplaySagaLevel(const ScreenContext& context, EMenuScreenType from);

void RegisterSagaResultsTypes();

}  // namespace nomzo
