#pragma once
// The classic mode's screens: the pause (resume, retry, exit), the results
// (statistics, the safes earned and the tokens won), the safes button both
// show, and the way a classic game is paid for and started.
#include <cstdint>
#include <functional>
#include <vector>

#include "game/core/objects/prefab_instance.h"
#include "game/menus/button_release.h"
#include "game/menus/menu_screen.h"
#include "game/progression/item_simple.h"
#include "game/round_model/model/round_types.h"
#include "game/screens/round/round_screen.h"
#include "kiln/anim/animator.h"
#include "kiln/core/handle.h"
#include "kiln/data/dump.h"
#include "kiln/data/type_registry.h"
#include "kiln/ui/text.h"

namespace nomzo {

class ScoreResultsWidget;
class StatisticsTable;
struct EventData;

// The price of a classic game: free outside the hats segment, one quarter
// inside it.
GamePrice ClassicGamePrice();
// Shows the price of a classic game on a play or retry button (its "Price"
// child), hidden while the game is free.
void ShowClassicPrice(kiln::GameObject* button);
// Pays for a classic game from `screen` and starts it with `start` once the
// spend has been shown (ScreenContext::StartGame); a wallet that cannot pay
// opens the quarters popup, which has the screen try again after a refill.
void PayForClassicGame(MenuScreen& screen, std::function<bool()> start);

class ClassicChestsReceived : public ButtonRelease {
    KILN_COMPONENT(ClassicChestsReceived);

public:
    kiln::Handle<kiln::Text> m_pTxtNoChestsReceived;
    kiln::Handle<PrefabInstance> m_pSafePref;

    void OnCreated() override;
    void OnActivated() override;
    void TriggerIdle();
    // The safes the count shows.
    int SafesToShow() const;
};

class ClassicPauseMenu : public RoundScreen {
    KILN_COMPONENT(ClassicPauseMenu);

public:
    ClassicPauseMenu() {
        m_eType = EMenuScreenType::MENU_SCREEN_CLASSIC_PAUSE;
        clickSounds_ = true;
    }

    kiln::Handle<kiln::Text> m_pTxtTitle;
    kiln::Handle<PrefabInstance> m_pPrefParentScoreWidget;
    kiln::Handle<ScoreResultsWidget> m_pScoreWidget;
    kiln::Handle<PrefabInstance> m_pPrefParentClassicChestsReceived;
    kiln::Handle<ClassicChestsReceived> m_pClassicChestsReceived;

    void OnActivated() override;
    void PreInitAllPrefabInstances() override;

protected:
    // The retry pays for a new game of the same speed from the first stage.
    void OnRetryConfirmed() override;
};

class ClassicResultsMenu : public RoundScreen, public kiln::StateDumper {
    KILN_COMPONENT(ClassicResultsMenu);

public:
    KILN_NESTED_ENUM(EState, int, NONE = 0, NO_CHEST = 1, CHESTS_RECEIVED = 2, SINGLE_REWARD = 3,
                     ALL_REWARDS = 4, NO_REWARDS_LEFT = 5);

    ClassicResultsMenu() { m_eType = EMenuScreenType::MENU_SCREEN_CLASSIC_RESULTS; }

    // Set by the round before the screen opens.
    static inline EEndGameType m_eEndGameType = EEndGameType::LOSE;

    kiln::Handle<kiln::GameObject> m_pPanelNoChestLeft;
    kiln::Handle<kiln::GameObject> m_pPanelNoChest;
    kiln::Handle<kiln::GameObject> m_pPanelChestsWon;
    kiln::Handle<kiln::GameObject> m_pPanelAllRewardsRecap;
    kiln::Handle<kiln::GameObject> m_pPanelAllRewardsRecapSimplified;
    kiln::Handle<kiln::Text> m_pTxtStageCompleted;
    kiln::Handle<kiln::Text> m_pTxtTitle;
    kiln::Handle<kiln::Text> m_pTxtRewardAmount;
    kiln::Handle<kiln::Animator> m_pAnimatorTxtTapToOpen;
    std::vector<kiln::Handle<kiln::GameObject>> m_arrNextButtons;
    kiln::Handle<PrefabInstance> m_pPrefParentChestsReceived;
    kiln::Handle<ClassicChestsReceived> m_pChestsReceived;
    kiln::Handle<PrefabInstance> m_pPrefParentScoreResultsWidget;
    kiln::Handle<ScoreResultsWidget> m_pScoreResultsWidget;
    kiln::Handle<PrefabInstance> m_pStatisticsTablePref;
    kiln::Handle<StatisticsTable> m_pStatisticsTable;
    kiln::Handle<kiln::GameObject> m_pBtnLeaderboard;
    kiln::Handle<kiln::GameObject> m_pBtnRetry;
    kiln::Handle<kiln::GameObject> m_pBtnNext;

    EState m_eState = EState::NONE;
    bool m_bInitialized = false;
    bool m_bSubmitScoreDone = false;
    bool m_bSafeOppened = false;
    int m_nPrizeTokensReceived = 0;
    std::vector<ItemSimple> m_arrRewards;

    void OnCreated() override;
    void OnActivated() override;
    void PreInitAllPrefabInstances() override;
    void Tick() override;
    void OnDismiss() override;
    // Enter: next while the navigation shows, else the back key's step.
    void OnMainAction() override;

    void SetState(EState state);
    void OnOpenSafes();
    void OnLeaderboardBtnClicked();
    void OnButtonRetryClicked();
    void OnNextBtnClicked();
    void OnSubmitScoreCallback(bool bSuccess, const std::vector<std::int64_t>* rewards);
    void OnErrorPopupRetry();
    void OnErrorPopupSkip();
    void OnOpenChestStateChanged(EventData data);

    // The statistics table's lines of the game just played.
    static std::vector<std::pair<std::string, std::string>> StatisticsRows();
    // The state NONE moves on to.
    static EState FirstState(int prizeTokens, bool safesOpened, int safesReceived,
                             int nextStageToComplete);
    void DumpState(nlohmann::json& state) const override;

private:
    void ShowNavigation(bool shown);
    void HidePanels();
    void BuildStatistics();
    void ListenForScore();
    bool IsCurrentOrPrevious() const;
    bool waitingForAds_ = false;
};

}  // namespace nomzo
