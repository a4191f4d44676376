/*
 * Runs the end and pause side of a classic game: charging for a game, starting it, showing the
 * score and handing out the safes earned. Every start here goes through PayForClassicGame, whose
 * callback calls StartClassic. The results screen is a state machine: Tick enters NONE once per
 * activation, FirstState picks the state to show, and taps, the score reply and the chest event
 * move it on through SetState. Score, rounds and safe counts come from the shared round record,
 * while the reward fields of ClassicResultsMenu stay set between activations until a retry or next
 * clears them.
 */
#include "game/screens/round/classic_screens.h"

#include "game/core/audio/specific_audio_manager.h"
#include "game/core/base/logic_event_manager.h"
#include "game/core/device/app_info.h"
#include "game/menus/info_popup_properties.h"
#include "game/menus/loading_manager.h"
#include "game/menus/menu_manager.h"
#include "game/menus/popup_error_menu.h"
#include "game/online/request_manager.h"
#include "game/online/statistics.h"
#include "game/progression/achievements_manager.h"
#include "game/progression/game_stats_manager.h"
#include "game/progression/leaderboard_manager.h"
#include "game/progression/player_progress_manager.h"
#include "game/progression/segmentation_manager.h"
#include "game/round/hud/classic_checkpoints.h"
#include "game/round/level_manager.h"
#include "game/round/logics.h"
#include "game/round/logics_manager.h"
#include "game/round_model/model/round_access.h"
#include "game/screens/round/abandon_game_popup_menu.h"
#include "game/screens/round/round_screen_helpers.h"
#include "game/screens/round/round_screen_links.h"
#include "game/screens/round/score_results_widget.h"
#include "game/screens/round/statistics_table.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(ClassicChestsReceived, ButtonRelease) {
    KILN_FIELD(m_pTxtNoChestsReceived);
    KILN_FIELD(m_pSafePref);
}
// The prefab parents are registered but not the widgets inside them: m_pScoreWidget and
// m_pClassicChestsReceived are filled in PreInitAllPrefabInstances. The results menu below follows
// the same split.
KILN_REGISTER_COMPONENT(ClassicPauseMenu, RoundScreen) {
    KILN_FIELD(m_pTxtTitle);
    KILN_FIELD(m_pPrefParentScoreWidget);
    KILN_FIELD(m_pPrefParentClassicChestsReceived);
}
KILN_REGISTER_COMPONENT(ClassicResultsMenu, RoundScreen) {
    KILN_FIELD(m_pPanelNoChestLeft);
    KILN_FIELD(m_pPanelNoChest);
    KILN_FIELD(m_pPanelChestsWon);
    KILN_FIELD(m_pPanelAllRewardsRecap);
    KILN_FIELD(m_pPanelAllRewardsRecapSimplified);
    KILN_FIELD(m_pTxtStageCompleted);
    KILN_FIELD(m_pTxtTitle);
    KILN_FIELD(m_pTxtRewardAmount);
    KILN_FIELD(m_pAnimatorTxtTapToOpen);
    KILN_FIELD(m_arrNextButtons);
    KILN_FIELD(m_pPrefParentChestsReceived);
    KILN_FIELD(m_pPrefParentScoreResultsWidget);
    KILN_FIELD(m_pStatisticsTablePref);
    KILN_FIELD(m_pBtnLeaderboard);
    KILN_FIELD(m_pBtnRetry);
    KILN_FIELD(m_pBtnNext);
    KILN_METHOD(OnOpenSafes);
    KILN_METHOD(OnLeaderboardBtnClicked);
    KILN_METHOD(OnButtonRetryClicked);
    KILN_METHOD(OnNextBtnClicked);
}

namespace {

// An empty handle is ignored, so a panel or button that is not set in the scene simply stays out
// of the flow.
void SetShown(const kiln::Handle<kiln::GameObject>& o, bool shown) {
    if (kiln::GameObject* g = o.Get()) g->SetActive(shown);
}

// Starts a classic game from `screen` at the round the record names; false
// without a launcher.
bool StartClassic(const MenuScreen& screen, EMenuScreenType returnScreen) {
    LogicsManager* launcher = screen.Launcher();
    if (launcher == nullptr) return false;
    // The speed and the round are read here, when the game really starts, and not when the button
    // was pressed. A change of either between payment and start therefore takes effect.
    launcher->SetAndStartGame(
        returnScreen, EGameType::GAME_TYPE_CLASSIC, -1,
        static_cast<int>(PlayerProgressManager::eLastSelectedClassicGameID()),
        static_cast<ESpeedDifficultyID>(PlayerProgressManager::GetClassicSpeedDifficultyID()), 0,
        round_access::RoundRecord().nFirstRound);
    return true;
}

}  // namespace

GamePrice ClassicGamePrice() {
    return {static_cast<int>(ECurrencyID::QUARTERS), SegmentationManager::IsHats() ? 1 : 0};
}

void ShowClassicPrice(kiln::GameObject* button) {
    // Both children are found by name, so renaming "Price" or "Amount" in the scene makes the
    // label stop updating without an error. A null button or one without "Price" is left as it is.
    kiln::GameObject* price = button != nullptr ? button->FindChild("Price") : nullptr;
    if (price == nullptr) return;
    const GamePrice cost = ClassicGamePrice();
    price->SetActive(!cost.free());
    kiln::GameObject* amount = price->FindChild("Amount");
    if (auto* text = amount != nullptr ? amount->GetComponent<kiln::Text>() : nullptr) {
        // The amount is written even while the price is hidden. In the hats segment the "$PRICE$"
        // token becomes "1".
        text->SetText(
            ReplaceToken(Txt("PLAY_BTN_LABEL_PRICE"), "$PRICE$", std::to_string(cost.amount)));
    }
}

// The callback may run well after this call returns, once the spend has been shown. Callers
// therefore capture a handle to their screen, test it on entry and return false when the screen or
// its launcher is gone.
void PayForClassicGame(MenuScreen& screen, std::function<bool()> start) {
    // Trying to play counts as having seen the play hint, whether or not the wallet can pay.
    if (PlayerProgressManager::IsTutorialEntityActive(ETutorialType::CLASSIC_INTRO_MENU_PLAY_HINT,
                                                      false)) {
        PlayerProgressManager::DoTutorialEntityDisplayed(
            ETutorialType::CLASSIC_INTRO_MENU_PLAY_HINT);
    }
    // Cleared before the attempt, so that a request left by an earlier unpaid try does not outlive
    // this one.
    screen.m_bPlayOnVisible = false;
    // Taken once, so the popup asks for the same amount that the payment was refused for.
    const GamePrice price = ClassicGamePrice();
    if (screen.StartGame(price, std::move(start)) == EGameStart::NOT_PAID) {
        OpenQuartersPopupToPlayAfter(screen.Menus(), price.amount);
    }
}

// --- Safes button ---------------------------------------------------------------

int ClassicChestsReceived::SafesToShow() const {
    MenuManager* menus = ContextOf(*this).menus;
    const RoundStaticRMSData& r = round_access::RoundRecord();
    // On the results screen the count is the number the record holds as received. Anywhere else,
    // as in the pause, the game is still open and the count is worked out from the checkpoints
    // between the last completed stage and the round in the record. Without a menu manager the
    // second way is used.
    if (menus != nullptr &&
        menus->GetCurrentScreenType() == EMenuScreenType::MENU_SCREEN_CLASSIC_RESULTS) {
        return r.m_nClassicNumberOfReceivedSafes;
    }
    ClassicCheckpoints& checkpoints = ClassicCheckpoints::Instance();
    return checkpoints.GetNoOfNewCheckpointsToReceive(checkpoints.LastCompletedStage(),
                                                      r.nRoundToStart);
}

void ClassicChestsReceived::OnCreated() {
    ButtonRelease::OnCreated();
    // The listener sits in the button's own click event, so it may capture this directly. The same
    // button type is also used in the pause, where the results screen may not exist, hence the
    // null test before OnOpenSafes.
    m_pOnClick.AddListener([this] {
        MenuManager* menus = ContextOf(*this).menus;
        auto* results = menus ? menus->GetScreenAs<ClassicResultsMenu>(
                                    EMenuScreenType::MENU_SCREEN_CLASSIC_RESULTS, false)
                              : nullptr;
        if (results != nullptr) results->OnOpenSafes();
    });
    SetDisableMode(EDisabledMode::NONE);
    if (PrefabInstance* safe = m_pSafePref.Get()) safe->GetObject(false);
    // Without a text to hold the count the button cannot be pressed.
    if (!m_pTxtNoChestsReceived) SetInteractable(EState::DISABLED);
}

void ClassicChestsReceived::OnActivated() {
    ButtonRelease::OnActivated();
    // Counted anew on each activation, since the same instance can be shown again after more
    // stages. Three safes read "x3"; none read "x0" and dim the images to 0.45 alpha.
    const int n = SafesToShow();
    if (kiln::Text* text = m_pTxtNoChestsReceived.Get()) text->SetText("x" + std::to_string(n));
    // Greyed when there is nothing to earn.
    for (kiln::Image* image : gameObject().GetComponentsInChildren<kiln::Image>(true)) {
        image->color.a = n > 0 ? 1.0f : 0.45f;
        // The alpha is written straight into the colour field, so the image has to be told to
        // rebuild.
        image->SetVerticesDirty();
    }
}

void ClassicChestsReceived::TriggerIdle() {
    if (kiln::Animator* animator = gameObject().GetComponent<kiln::Animator>()) {
        animator->SetTrigger("Idle");
    }
}

// --- Pause ----------------------------------------------------------------------

void ClassicPauseMenu::PreInitAllPrefabInstances() {
    RoundScreen::PreInitAllPrefabInstances();
    PreInitPrefabInstanceGetComponent(m_pPrefParentScoreWidget.Get(), m_pScoreWidget);
    if (PreInitPrefabInstanceGetComponent(m_pPrefParentClassicChestsReceived.Get(),
                                          m_pClassicChestsReceived)) {
        // In the pause the button only displays the count: opening safes belongs to the results
        // screen.
        m_pClassicChestsReceived->SetInteractable(ButtonRelease::EState::DISABLED);
    }
}

void ClassicPauseMenu::OnActivated() {
    RoundScreen::OnActivated();
    ShowClassicPrice(gameObject().FindPath("Panel/Retry"));
    if (kiln::Text* title = m_pTxtTitle.Get()) {
        // Rounds count from 0 and stages from 1, so round 4 is titled as stage 5.
        title->SetText(ReplaceToken(Txt("CLASSIC_PAUSED_TITLE"), "$X$",
                                    std::to_string(round_access::RoundRecord().nRoundToStart + 1)));
    }
    if (ScoreResultsWidget* score = m_pScoreWidget.Get()) {
        // The simple variant is followed at once by its own end handler, so the score stands in
        // its final form without waiting for the animation to report back.
        score->SetAnimatorTrigger(ScoreResultsWidget::ETriggersAnim::Simple);
        score->OnScoreSimpleAnimEnded();
    }
}

void ClassicPauseMenu::OnRetryConfirmed() {
    kiln::Handle<ClassicPauseMenu> me(this);
    PayForClassicGame(*this, [me] {
        ClassicPauseMenu* pause = me.Get();
        // Tested before OnAbandonGame, so that a start that cannot happen does not write off the
        // game in progress. The abandon in turn comes before StartClassic, while the current game
        // is still the old one.
        if (pause == nullptr || pause->Launcher() == nullptr) return false;
        GameStatsManager::Instance().OnAbandonGame();
        return StartClassic(*pause, EMenuScreenType::MENU_SCREEN_CLASSIC_INTRO);
    });
}

// --- Results --------------------------------------------------------------------

void ClassicResultsMenu::OnCreated() {
    RoundScreen::OnCreated();
    // Owned by this screen: the listener goes with it.
    LogicEventManager::StartListening(
        ELogicEventType::OPEN_CHEST_STATE,
        LogicEventListener(this, &ClassicResultsMenu::OnOpenChestStateChanged));
}

void ClassicResultsMenu::PreInitAllPrefabInstances() {
    RoundScreen::PreInitAllPrefabInstances();
    PreInitPrefabInstanceGetComponent(m_pPrefParentChestsReceived.Get(), m_pChestsReceived);
    PreInitPrefabInstanceGetComponent(m_pPrefParentScoreResultsWidget.Get(), m_pScoreResultsWidget);
    PreInitPrefabInstanceGetComponent(m_pStatisticsTablePref.Get(), m_pStatisticsTable);
}

// Called on activation and again after each repost from OnOpenSafes. The reply can arrive after
// the screen is destroyed, so the callback goes through a handle.
void ClassicResultsMenu::ListenForScore() {
    RequestManager* requests = RequestManager::Instance();
    if (requests == nullptr) return;
    kiln::Handle<ClassicResultsMenu> me(this);
    requests->StartListeningForSetScore([me](bool ok, const std::vector<std::int64_t>* rewards) {
        if (ClassicResultsMenu* screen = me.Get()) screen->OnSubmitScoreCallback(ok, rewards);
    });
}

void ClassicResultsMenu::OnActivated() {
    RoundScreen::OnActivated();
    ShowClassicPrice(m_pBtnRetry.Get());
    ListenForScore();
    // Only the entry into the state machine is rearmed here. SetState refuses to work until the
    // menus report this screen, so Tick makes the first call. The submit, token and safe fields
    // are left alone, because coming back to this screen must still find the rewards already
    // granted.
    m_bInitialized = false;
    waitingForAds_ = false;
    AchievementsManager::Instance().Flush();
}

void ClassicResultsMenu::Tick() {
    MenuManager* menus = Menus();
    const bool current = menus != nullptr && menus->GetCurrentScreenType() == m_eType;
    if (!m_bInitialized && current) {
        // Set before SetState, and cleared again only by OnActivated, so the statistics and the
        // first state are built once per activation.
        m_bInitialized = true;
        SetState(EState::NONE);
    }
    RoundScreen::Tick();
}

void ClassicResultsMenu::OnMainAction() {
    const kiln::GameObject* next = m_pBtnNext.Get();
    if (next != nullptr && next->activeInHierarchy()) {
        OnNextBtnClicked();
    } else {
        OnDismiss();
    }
}

// The previous screen counts too, because the state can advance while another screen or popup is
// in front, as when the chest event arrives or the error popup is skipped.
bool ClassicResultsMenu::IsCurrentOrPrevious() const {
    MenuManager* menus = Menus();
    return menus != nullptr &&
           (menus->GetCurrentScreenType() == m_eType || menus->GetPreviousScreenType() == m_eType);
}

// The order of the tests decides. With 30 tokens and opened safes the recap shows even if 2 safes
// were received; with 30 tokens and unopened safes the same 2 safes are offered first. With no
// safes received, a next stage of 15 gives NO_CHEST, and 0, meaning no checkpoint remains, gives
// NO_REWARDS_LEFT.
ClassicResultsMenu::EState ClassicResultsMenu::FirstState(int prizeTokens, bool safesOpened,
                                                          int safesReceived,
                                                          int nextStageToComplete) {
    if (prizeTokens > 0 && safesOpened) return EState::ALL_REWARDS;
    if (safesReceived >= 1) return EState::CHESTS_RECEIVED;
    return nextStageToComplete != 0 ? EState::NO_CHEST : EState::NO_REWARDS_LEFT;
}

void ClassicResultsMenu::ShowNavigation(bool shown) {
    SetShown(m_pBtnLeaderboard, shown);
    SetShown(m_pBtnRetry, shown);
    SetShown(m_pBtnNext, shown);
}

void ClassicResultsMenu::HidePanels() {
    for (auto* panel : {&m_pPanelNoChestLeft, &m_pPanelNoChest, &m_pPanelChestsWon,
                        &m_pPanelAllRewardsRecap, &m_pPanelAllRewardsRecapSimplified}) {
        SetShown(*panel, false);
    }
}

// When this screen is neither current nor previous the call does nothing and m_eState keeps its
// value. Apart from NONE, a state hides only the panels it follows, so a new transition must hide
// whatever its source state left visible.
void ClassicResultsMenu::SetState(EState state) {
    if (!IsCurrentOrPrevious()) return;
    m_eState = state;
    // These buttons belong to CHESTS_RECEIVED alone, so each change hides them first and that
    // state shows them again.
    for (const auto& next : m_arrNextButtons) SetShown(next, false);
    const RoundStaticRMSData& r = round_access::RoundRecord();
    switch (state) {
        // NONE is passed through: it resets the panels and the title, then calls SetState again
        // with the state to stay in. When the outer call goes on, m_eState already holds that new
        // state.
        case EState::NONE: {
            BuildStatistics();
            HidePanels();
            if (kiln::Text* title = m_pTxtTitle.Get()) {
                title->SetText(
                    Txt(m_eEndGameType == EEndGameType::WIN ? "GAMEPLAY_YOU_WIN" : "GAME_OVER"));
            }
            SetState(FirstState(m_nPrizeTokensReceived, m_bSafeOppened,
                                r.m_nClassicNumberOfReceivedSafes,
                                ClassicCheckpoints::Instance().GetNextStageToComplete()));
            if (ScoreResultsWidget* score = m_pScoreResultsWidget.Get()) {
                score->SetAnimatorTrigger(ScoreResultsWidget::ETriggersAnim::ScoreCountAnim);
            }
            return;
        }
        case EState::NO_CHEST:
            ShowNavigation(true);
            SetShown(m_pPanelNoChest, true);
            return;
        case EState::CHESTS_RECEIVED: {
            const int k = ClassicCheckpoints::Instance().GetLastUnlockedCheckpointStage();
            // Without an unlocked checkpoint the stage text is left untouched. With 10 as the last
            // one, "$X$" becomes "10".
            if (k > 0) {
                if (kiln::Text* t = m_pTxtStageCompleted.Get()) {
                    t->SetText(ReplaceToken(Txt("STAGE_NO_COMPLETED"), "$X$", std::to_string(k)));
                }
            }
            // Retry, next and leaderboard stay hidden until the safes have been dealt with, so the
            // player cannot leave past them with these buttons. SINGLE_REWARD keeps them hidden
            // and ALL_REWARDS brings them back.
            ShowNavigation(false);
            SetShown(m_pPanelChestsWon, true);
            for (const auto& next : m_arrNextButtons) {
                if (kiln::GameObject* g = next.Get()) {
                    g->SetActive(true);
                    BringToFront(*g);
                }
            }
            if (kiln::Animator* blink = m_pAnimatorTxtTapToOpen.Get()) blink->SetTrigger("Blink");
            if (ClassicChestsReceived* safes = m_pChestsReceived.Get()) safes->TriggerIdle();
            return;
        }
        case EState::SINGLE_REWARD:
            SetShown(m_pPanelChestsWon, false);
            ShowClassicSafeRewards(Menus(), m_arrRewards);
            SetShown(m_pPanelAllRewardsRecapSimplified, true);
            // From here on, if tokens were won, a new activation leads FirstState to the recap
            // instead of offering the same safes again.
            m_bSafeOppened = true;
            return;
        case EState::ALL_REWARDS:
            SetShown(m_pPanelChestsWon, false);
            // After a skip in the offline popup this total is 0 and the recap shows "0".
            if (kiln::Text* amount = m_pTxtRewardAmount.Get()) {
                amount->SetText(std::to_string(m_nPrizeTokensReceived));
            }
            SetShown(m_pPanelAllRewardsRecap, true);
            ShowNavigation(true);
            SetShown(m_pPanelAllRewardsRecapSimplified, true);
            return;
        case EState::NO_REWARDS_LEFT:
            ShowNavigation(true);
            // Without checkpoints (the backend never sent any, as offline)
            // there is no safe to have collected: saying every safe is won
            // would be false.
            SetShown(m_pPanelNoChestLeft, !ClassicCheckpoints::Instance().checkpoints().empty());
            return;
    }
}

std::vector<std::pair<std::string, std::string>> ClassicResultsMenu::StatisticsRows() {
    const RoundStaticRMSData& r = round_access::RoundRecord();
    const GameplayStatsRMSData& s = r.pGameplayStatsRMSData;
    LeaderboardManager& boards = LeaderboardManager::Instance();
    const int game = static_cast<int>(PlayerProgressManager::eLastSelectedClassicGameID());
    // The best score is that of the speed selected now, looked up on its own leaderboard entry,
    // while the score and the eaten counts come from the round record.
    const std::int64_t best = boards
                                  .GetLeaderboardScore(EGameType::GAME_TYPE_CLASSIC,
                                                       boards.GetLeaderboardGameDataInfo(
                                                           EGameType::GAME_TYPE_CLASSIC, game))
                                  .Score;
    // The order here is the order in the table. Fruits and bonus fruits share one row, so 3 and 1
    // show as 4.
    return {
        {Txt("STATISTIC_MAZE"), Txt("BTN_MAIN_CLASSIC")},
        {Txt("STATISTIC_SCORE"), std::to_string(r.nTotalScore)},
        {Txt("STATISTIC_HIGHSCORE"), std::to_string(best)},
        {Txt("STATISTIC_STAGE_REACHED"),
         std::to_string(PlayerProgressManager::
                            Get_LocalClassicStageLastCompleted_for_LastSelectedClassicGameID())},
        {Txt("STATISTIC_PELLETS_EATEN"), std::to_string(s.m_nEatenPellets)},
        {Txt("STATISTIC_POWER_PELLETS_EATEN"), std::to_string(s.m_nEatenPowerPellets)},
        {Txt("STATISTIC_FRUITS_EATEN"), std::to_string(s.m_nEatenFruits + s.m_nEatenBonusFruits)},
        {Txt("STATISTIC_GHOSTS_EATEN"), std::to_string(s.EatenGhostsTotal())},
    };
}

void ClassicResultsMenu::BuildStatistics() {
    StatisticsTable* table = m_pStatisticsTable.Get();
    if (table == nullptr) return;
    std::vector<StatisticsTable::Details> details;
    // The loop keeps the returned temporary list alive until it ends, so the references into it
    // stay valid.
    for (auto& [name, value] : StatisticsRows()) details.push_back({name, value});
    table->Init(details, true);
}

void ClassicResultsMenu::OnSubmitScoreCallback(bool bSuccess,
                                               const std::vector<std::int64_t>* rewards) {
    // A failed reply, or one that arrives while the screen is inactive, leaves m_bSubmitScoreDone
    // false, so the next OnOpenSafes asks again.
    if (!IsActive() || !bSuccess) return;
    m_bSubmitScoreDone = true;
    // The sums are copied into members because the safes are opened later. No state changes here,
    // so a reply never moves the screen on by itself.
    const TokenRewards won = SumTokenRewards(rewards);
    m_arrRewards = won.items;
    m_nPrizeTokensReceived = won.total;
}

// Takes one of three ways: with the reply in hand the safes open; online without it the statistics
// are posted again; offline the error popup offers retry or skip.
void ClassicResultsMenu::OnOpenSafes() {
    if (m_bSubmitScoreDone) {
        SetState(EState::SINGLE_REWARD);
        return;
    }
    if (AppInfo::IsConnectedToNetwork(EInternetPopupType::NONE)) {
        if (RequestManager* requests = RequestManager::Instance())
            requests->Request_GameStats_Post(true);
        // The method returns with the state still CHESTS_RECEIVED. Once the reply has set
        // m_bSubmitScoreDone, another tap comes back here and takes the first branch.
        ListenForScore();
        return;
    }
    MenuManager* menus = Menus();
    auto* popup =
        menus ? menus->GetScreenAs<ErrorPopupMenu>(EMenuScreenType::MENU_POPUP_ERROR) : nullptr;
    if (popup == nullptr) return;
    // The popup can outlast this screen, so both of its callbacks hold a handle.
    kiln::Handle<ClassicResultsMenu> me(this);
    auto retry = [me] {
        if (ClassicResultsMenu* s = me.Get()) s->OnErrorPopupRetry();
    };
    auto skip = [me] {
        if (ClassicResultsMenu* s = me.Get()) s->OnErrorPopupSkip();
    };
    popup->Init(InfoPopupProperties(std::nullopt, Txt("OFFLINE_REWARD_POP_UP"), skip, retry,
                                    Txt("RETRY"), skip, Txt("SKIP"), ""));
    menus->SetNextScreen(EMenuScreenType::MENU_POPUP_ERROR, true, false);
}

void ClassicResultsMenu::OnErrorPopupRetry() {
    // The popup is removed first because OnOpenSafes may have to put it up again when the network
    // is still down.
    if (MenuManager* menus = Menus())
        menus->RemoveScreenFromStack(EMenuScreenType::MENU_POPUP_ERROR);
    OnOpenSafes();
}

void ClassicResultsMenu::OnErrorPopupSkip() {
    if (MenuManager* menus = Menus())
        menus->RemoveScreenFromStack(EMenuScreenType::MENU_POPUP_ERROR);
    // Giving up the reward ends the safe flow with nothing won: the tokens are zeroed and the
    // safes count as opened, and the recap then brings the navigation back.
    m_bSubmitScoreDone = false;
    m_nPrizeTokensReceived = 0;
    m_bSafeOppened = true;
    GameStatsManager::Instance().ResetCurrentGameIdx();
    SetState(EState::ALL_REWARDS);
}

void ClassicResultsMenu::OnOpenChestStateChanged(EventData /*data*/) {
    // SetState has the same guard, but the inventory reset does not, so chest events raised while
    // other screens are in use have to be stopped here.
    if (!IsCurrentOrPrevious()) return;
    PlayerProgressManager::ResetEntityInventoryAmountUpdateAll();
    SetState(EState::ALL_REWARDS);
}

void ClassicResultsMenu::OnLeaderboardBtnClicked() {
    ButtonSound();
    // The social leaderboards live on the profile screen.
    if (MenuManager* menus = Menus()) {
        menus->SetNextScreen(EMenuScreenType::MENU_SCREEN_MYPROFILE, true, true);
    }
}

void ClassicResultsMenu::OnButtonRetryClicked() {
    ButtonSound();
    // OnActivated does not clear these fields, so both ways out, retry and next, must do it. A
    // leftover m_bSubmitScoreDone would make the next results screen open the rewards of this
    // game.
    m_bSubmitScoreDone = false;
    m_nPrizeTokensReceived = 0;
    m_bSafeOppened = false;
    kiln::Handle<ClassicResultsMenu> me(this);
    PayForClassicGame(*this, [me] {
        ClassicResultsMenu* results = me.Get();
        if (results == nullptr || results->Launcher() == nullptr) return false;
        GameStatsManager::Instance().ResetCurrentGameIdx();
        MenuManager* menus = results->Menus();
        // The new game returns to whichever screen is current when it starts, with the results
        // screen as the fallback.
        return StartClassic(*results, menus ? menus->GetCurrentScreenType()
                                            : EMenuScreenType::MENU_SCREEN_CLASSIC_RESULTS);
    });
}

void ClassicResultsMenu::OnNextBtnClicked() {
    // One press is enough: further presses are dropped until OnActivated lowers the flag, so the
    // interstitial and the screen change are not started twice.
    if (waitingForAds_) return;
    waitingForAds_ = true;
    ButtonSound();
    if (SpecificAudioManager* audio = SpecificAudioManager::InstanceOrNull())
        audio->StopScoreLoop();
    kiln::Handle<ClassicResultsMenu> me(this);
    LaunchResultsInterstitial([me] {
        ClassicResultsMenu* screen = me.Get();
        if (screen == nullptr) return;
        // The finished round is kept until the interstitial is over and is destroyed just before
        // the intro is requested.
        if (LogicsManager* launcher = screen->Launcher()) launcher->DestroyLogicsObject();
        screen->m_bSubmitScoreDone = false;
        screen->m_nPrizeTokensReceived = 0;
        screen->m_bSafeOppened = false;
        if (MenuManager* menus = screen->Menus()) {
            menus->SetNextScreen(EMenuScreenType::MENU_SCREEN_CLASSIC_INTRO, false, true);
        }
    });
}

void ClassicResultsMenu::OnDismiss() {
    // Each state answers with its natural next step: a finished state leaves, waiting safes are
    // opened, and a reward being shown gets a tap.
    switch (m_eState) {
        case EState::NO_CHEST:
        case EState::ALL_REWARDS:
            OnNextBtnClicked();
            return;
        case EState::CHESTS_RECEIVED:
            OnOpenSafes();
            return;
        case EState::SINGLE_REWARD:
            TapOpenChest(Menus());
            return;
        // With no rewards left a dismiss is ignored, and the screen is left through its visible
        // buttons. OnMainAction still works there because the next button is active.
        case EState::NONE:
        case EState::NO_REWARDS_LEFT:
            return;
    }
}

void ClassicResultsMenu::DumpState(nlohmann::json& state) const {
    state["endGameType"] = std::string(kiln::EnumName(m_eEndGameType));
    state["state"] = std::string(kiln::EnumName(m_eState));
    state["score"] = round_access::RoundRecord().nTotalScore;
    state["prizeTokens"] = m_nPrizeTokensReceived;
    state["safesOpened"] = m_bSafeOppened;
    const kiln::GameObject* noneLeft = m_pPanelNoChestLeft.Get();
    state["noSafeLeftShown"] = noneLeft != nullptr && noneLeft->activeSelf();
    // The key "statistics" is missing when there is no table, and an array otherwise.
    if (const StatisticsTable* table = m_pStatisticsTable.Get()) {
        nlohmann::json lines = nlohmann::json::array();
        for (const auto& line : table->m_pLines) {
            const kiln::GameObject* g = line.Get();
            if (g == nullptr) continue;
            const kiln::Transform& t = g->transform();
            nlohmann::json row = nlohmann::json::array();
            // At most the first two children are read, the name and the value. A child without a
            // text gives an empty string, so the value keeps its place in the row.
            for (int i = 0; i < t.childCount() && i < 2; ++i) {
                const auto* text = t.GetChild(i)->gameObject().GetComponent<kiln::Text>();
                row.push_back(text ? text->text : "");
            }
            lines.push_back(row);
        }
        state["statistics"] = lines;
    }
}

}  // namespace nomzo
