#pragma once
// The screens around a tournament round: the pause screen
// (MENU_SCREEN_TOURNAMENT_PAUSE) with the goal, the maze preview, the score
// and best score, resume, retry and exit; and the results screen
// (MENU_SCREEN_TOURNAMENT_RESULTS) with the score, the game's statistics,
// the best score and, online, the rank and the medals won, retry, the
// leaderboard and next. Both work on the tournament manager's selected
// tournament. A paid retry starts when the spending animation of the
// tournament's own price currency has played.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/core/objects/prefab_instance.h"
#include "game/menus/menu_screen.h"
#include "game/menus/sound_panel.h"
#include "game/progression/tournament_data.h"
#include "game/screens/round/round_screen.h"
#include "kiln/anim/animator.h"
#include "kiln/core/handle.h"
#include "kiln/data/dump.h"
#include "kiln/data/type_registry.h"
#include "kiln/ui/image.h"
#include "kiln/ui/text.h"

namespace nomzo {

class StatisticsTable;

class TournamentInfoGoalUI : public kiln::Component {
    KILN_COMPONENT(TournamentInfoGoalUI);

public:
    kiln::Handle<kiln::Image> m_pImgGoal;
    kiln::Handle<kiln::Text> m_pTxtGoal;

    void Init(const std::shared_ptr<kiln::Sprite>& pGoalSprite,
              const std::optional<std::string>& sGoalTxt);
};

class TournamentPauseMenu : public RoundScreen, public kiln::StateDumper {
    KILN_COMPONENT(TournamentPauseMenu);

public:
    TournamentPauseMenu() { m_eType = EMenuScreenType::MENU_SCREEN_TOURNAMENT_PAUSE; }

    kiln::Handle<TournamentInfoGoalUI> m_pInfoGoalUI;
    kiln::Handle<kiln::Image> m_pPreview;
    kiln::Handle<kiln::Text> m_pScore;
    kiln::Handle<kiln::Text> m_pHighScore;
    // The retry button and its price label.
    kiln::Handle<kiln::GameObject> m_pRetryButton;
    kiln::Handle<kiln::Text> m_pRetryLabelTxt;
    kiln::Handle<kiln::Image> m_pRetryLabelImg;

    Tournament* m_pCurrentTournament = nullptr;
    bool m_bRetryOnVisible = false;
    bool m_bPrepareForPlay = false;

    void OnRetryConfirmed() override;
    void OnVisible();

    void OnCreated() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void RestorePage() override;
    void DumpState(nlohmann::json& state) const override;

protected:
    // Retry is asked only online and while the tournament runs; otherwise
    // the tournament error popup says why.
    bool MayAskRetry() override;
    bool HasOwnExit() const override { return true; }
    void OnExitConfirmed() override;

private:
    void Refresh();
};

class TournamentResultsMenu : public RoundScreen, public kiln::StateDumper {
    KILN_COMPONENT(TournamentResultsMenu);

public:
    TournamentResultsMenu() { m_eType = EMenuScreenType::MENU_SCREEN_TOURNAMENT_RESULTS; }

    kiln::Handle<kiln::Text> m_pScoreTxt;
    kiln::Handle<kiln::GameObject> m_pMedalsBar;
    kiln::Handle<kiln::Animator> m_pMedalsBarAnimator;
    // The medals of the bar, bronze to gold, lit by "MedalsWon".
    std::vector<kiln::Handle<kiln::Image>> m_arrMedalsImgs_;
    kiln::Handle<PrefabInstance> m_pScoreTablePref;
    kiln::Handle<StatisticsTable> m_pScoreTable;
    kiln::Handle<kiln::Text> m_pHighscoreTxt;
    kiln::Handle<kiln::Text> m_pRankTxt;
    kiln::Handle<kiln::GameObject> m_pOfflinePanel;
    kiln::Handle<kiln::GameObject> m_pRetryButton;
    kiln::Handle<kiln::GameObject> m_pLeaderboardButton;
    kiln::Handle<kiln::Text> m_pRetryLabelTxt;
    kiln::Handle<kiln::Image> m_pRetryLabelImg;

    Tournament* m_pCurrentTournament = nullptr;
    ETournamentRewardType m_eRewardType = ETournamentRewardType::TOURNAMENT_REWARD_TYPE__NONE;
    bool m_bRetryOnVisible = false;
    bool m_bShouldUpdateMedalsAnim = false;
    int m_nMedalsWon = 0;

    void OnRetryBtnClicked();
    void OnNextBtnClicked();
    void OnLeaderboardBtnClick();
    void OnSubmitScoreCallback(bool bSuccess, const std::vector<std::int64_t>* rewards);
    void OnVisible();

    void OnCreated() override;
    void PreInitAllPrefabInstances() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnMainAction() override { OnNextBtnClicked(); }
    void DumpState(nlohmann::json& state) const override;

private:
    void Refresh();
    void ShowMedals(int won);
};

void RegisterTournamentRoundMenusTypes();

}  // namespace nomzo
