// The saga win screen's sequence: goal, score count, chest fill, the chest
// screen, its press and release, the chest's gifts and the recap, with taps
// that skip the animations.
#include <string>

#include "game/core/audio/specific_audio_manager.h"
#include "game/menus/centred_grid.h"
#include "game/menus/menu_manager.h"
#include "game/online/statistics.h"
#include "game/progression/currency.h"
#include "game/progression/player_progress_manager.h"
#include "game/round/logics.h"
#include "game/round/logics_manager.h"
#include "game/round_model/model/round_access.h"
#include "game/screens/round/saga_results_menus.h"

namespace nomzo {

namespace {

using S = SagaMazeWinResultsMenu::EState;

RoundStaticRMSData& Round() {
    return round_access::RoundRecord();
}

bool Active(ETutorialType t) {
    return PlayerProgressManager::IsTutorialEntityActive(t, true);
}

bool IsLevel(int world, int level) {
    // Both indices count from 0, so (0, 0) is the first level of the first world and (0, 1) the
    // second.
    return Round().nWorldID == world && Round().nGameID == level;
}

void SetActive(kiln::GameObject* object, bool active) {
    if (object != nullptr) object->SetActive(active);
}

void SetButtonActive(ButtonRelease* button, bool active) {
    if (button != nullptr) button->gameObject().SetActive(active);
}

SpecificAudioManager* Audio() {
    return SpecificAudioManager::InstanceOrNull();
}

// Shows or hides a widget's object; nothing without the widget.
template <typename T>
void ShowWidget(const kiln::Handle<T>& widget, bool shown) {
    if (T* w = widget.Get()) w->gameObject().SetActive(shown);
}

}  // namespace

// Subscribes to the two events that drive the sequence and prepares what stays the same for the
// screen's lifetime. The next button hints both point at the back button, so their target is set
// once here; the chest hint's target depends on the chest earned and is set when that hint is
// shown.
void SagaMazeWinResultsMenu::OnCreated() {
    MenuScreen::OnCreated();
    LogicEventManager::StartListening(ELogicEventType::SAGA_WIN_MENU_STATE,
                                      {this, &SagaMazeWinResultsMenu::OnEventStateChanged});
    LogicEventManager::StartListening(ELogicEventType::OPEN_CHEST_STATE,
                                      {this, &SagaMazeWinResultsMenu::OnOpenChestStateChanged});
    // Lets OnDestroyed tell whether there is anything to unsubscribe.
    listening_ = true;
    SetButtonActive(m_pBtnRetry.Get(), !Active(ETutorialType::SAGA_MAP_HOME_BUTTON_HINT));
    if (HintWidgetProperties* h = FindHintSettings(
            static_cast<int>(ETutorialType::SAGA_RESULTS_WIN_MENU_LEVEL1_NEXT_BTN_HINT))) {
        if (m_pBtnBack)
            h->m_pReferenceObject = kiln::Handle<kiln::GameObject>(&m_pBtnBack->gameObject());
    }
    if (HintWidgetProperties* h = FindHintSettings(
            static_cast<int>(ETutorialType::SAGA_RESULTS_WIN_MENU_LEVEL2_NEXT_BTN_HINT))) {
        if (m_pBtnBack)
            h->m_pReferenceObject = kiln::Handle<kiln::GameObject>(&m_pBtnBack->gameObject());
    }
}

// Takes the nested widgets out of their holders. A handle that stays empty here is what later
// makes EnterState pass over the matching step.
void SagaMazeWinResultsMenu::PreInitAllPrefabInstances() {
    MenuScreen::PreInitAllPrefabInstances();
    PreInitPrefabInstanceGetComponent(m_pObjParentInfoGoal.Get(), m_pInfoGoal);
    PreInitPrefabInstanceGetComponent(m_pObjParentScoreWidget.Get(), m_pScoreWidget);
    PreInitPrefabInstanceGetComponent(m_pObjParentOpenChest.Get(), m_pOpenChest);
    PreInitPrefabInstanceGetComponent(m_pPrefParentAllRewards.Get(), m_pRewardsRecap);
    PreInitPrefabInstanceGetComponent(m_pParentPrefScoreChestBar.Get(), m_pScoreChestBar);
}

// Must remove the same object and method pairs that OnCreated added; otherwise the event manager
// would keep callbacks into a destroyed screen.
void SagaMazeWinResultsMenu::OnDestroyed() {
    if (!listening_) return;
    LogicEventManager::StopListening(ELogicEventType::SAGA_WIN_MENU_STATE,
                                     {this, &SagaMazeWinResultsMenu::OnEventStateChanged});
    LogicEventManager::StopListening(ELogicEventType::OPEN_CHEST_STATE,
                                     {this, &SagaMazeWinResultsMenu::OnOpenChestStateChanged});
    listening_ = false;
}

// Resets the screen for a new win, since the same object can be activated again. The history is
// cleared before NONE is entered, so it begins with that state's 0.
void SagaMazeWinResultsMenu::OnActivated() {
    MenuScreen::OnActivated();
    m_arrStatesEntered_.clear();
    m_iSkippingAnimation = 0;
    if (auto* info = gameObject().GetComponentInChildren<SagaMazeUIInfo>()) info->RefreshUI();
    SetState(S::NONE);
}

kiln::Routine SagaMazeWinResultsMenu::Show() {
    // The sequence waits for the base class to finish showing the screen; FadeIn then starts it at
    // the goal.
    co_await MenuScreen::Show();
    FadeIn();
}

void SagaMazeWinResultsMenu::FadeIn() {
    MenuScreen::FadeIn();
    SetState(S::INFO_GOAL_ANIM);
}

void SagaMazeWinResultsMenu::Tick() {
    MenuScreen::Tick();
    // Lets one tap run through all the animations. A tap during the goal sets the count to 1; the
    // following ticks call SkipTap again, which ends the score count (2) and then the chest fill
    // (3). At 3 this test fails and the fast-forward stops at the chest screen.
    if (m_iSkippingAnimation == 1 || m_iSkippingAnimation == 2) SkipTap();
}

void SagaMazeWinResultsMenu::OnEventStateChanged(EventData data) {
    // The goal and score widgets of the intro and the pause send the same
    // event when their animations end; only this screen's own count.
    if (!gameObject().activeInHierarchy()) return;
    // The event's value is the number of the state to enter, so 2 starts the score count. The
    // widgets therefore depend on the numbering of EState.
    SetState(static_cast<EState>(data.valueInt));
}

void SagaMazeWinResultsMenu::OnOpenChestStateChanged(EventData /*data*/) {
    MenuManager* menus = Menus();
    // The event does not say which screen it is meant for, so it counts only while this screen is
    // the current one. Its data is not needed: the opening is over and the recap follows.
    if (menus && menus->GetCurrentScreenType() == m_eType) SetState(S::ALL_REWARDS_SCREEN);
}

// The state is stored and recorded before it is entered, because EnterState may call SetState
// again and the innermost call must have the last word. With no goal, score or chest bar widget,
// the single call from FadeIn runs through 1, 2, 3 and 4 before it returns. Code that continues
// after a SetState call must therefore read m_eState again.
void SagaMazeWinResultsMenu::SetState(EState state) {
    m_eState = state;
    m_arrStatesEntered_.push_back(static_cast<int>(state));
    EnterState(state);
}

void SagaMazeWinResultsMenu::ChestBarTrigger(const std::string& suffix) {
    // Without an earned chest there is nothing to press or release. Index 0 with "_Press" gives
    // "ScoreChest1_Press".
    if (m_nScoreChestIndex < 0 || m_nScoreChestIndex > 2) return;
    if (ScoreChestsBar* bar = m_pScoreChestBar.Get()) {
        bar->SetAnimatorTrigger("ScoreChest" + std::to_string(m_nScoreChestIndex + 1) + suffix);
    }
}

void SagaMazeWinResultsMenu::EndGoalAnimation() {
    if (InfoGoalUI* goal = m_pInfoGoal.Get()) goal->EndCurrentAnimation();
}

void SagaMazeWinResultsMenu::EndScoreAnimation() {
    if (ScoreResultsWidget* score = m_pScoreWidget.Get()) score->EndCurrentAnimation();
}

// A step whose widget is missing ends at once.
void SagaMazeWinResultsMenu::EnterState(EState state) {
    const RoundStaticRMSData& r = Round();
    switch (state) {
        case S::NONE:
            // HideAllPanels also hides the panel that stops taps, so that panel has to be shown
            // after this call, not before.
            HideAllPanels();
            HideAllTutorialPanels();
            SetActive(m_pObjPanelStopTap.Get(), true);
            // A missing result and a negative index both become -1, the one value for "no chest"
            // in the rest of the sequence.
            m_nScoreChestIndex = r.pScoreChestResult && r.pScoreChestResult->m_nChestIndex >= 0
                                     ? r.pScoreChestResult->m_nChestIndex
                                     : -1;
            break;
        case S::INFO_GOAL_ANIM:
            // With the widget present and no skip under way, nothing is done here: the state lasts
            // until the widget's event or a tap.
            if (!m_pInfoGoal) {
                SetState(S::SCORE_COUNT_ANIM);
            } else if (m_iSkippingAnimation > 0) {
                EndGoalAnimation();
            }
            break;
        case S::SCORE_COUNT_ANIM:
            // A count of 2 or more jumps from here to the chest screen, leaving out the fill. A
            // missing widget alone only leaves out the score count: with a count of 0 the fill
            // still plays.
            if (m_iSkippingAnimation > 1 || !m_pScoreWidget) {
                SetState(m_iSkippingAnimation > 1 ? S::SCORE_CHESTS_SCREEN
                                                  : S::SCORE_CHESTS_FILL_ANIM);
            } else {
                m_pScoreWidget->SetAnimatorTrigger(
                    ScoreResultsWidget::ETriggersAnim::ScoreCountAnim);
            }
            break;
        case S::SCORE_CHESTS_FILL_ANIM:
            // Needs a count of 3 or more: with 2, the fill is still started, and the next tick
            // ends it through SkipTap.
            if (m_iSkippingAnimation > 2 || !m_pScoreChestBar) {
                SetState(S::SCORE_CHESTS_SCREEN);
            } else {
                m_pScoreChestBar->SetAnimatorTrigger(
                    m_nScoreChestIndex >= 0 && m_nScoreChestIndex <= 2
                        ? "ScoreChest" + std::to_string(m_nScoreChestIndex + 1)
                        : "ScoreChestNone");
            }
            break;
        case S::SCORE_CHESTS_SCREEN:
            // The panel has been up since NONE. It goes away now because the sequence stops here
            // until the player taps or dismisses.
            SetActive(m_pObjPanelStopTap.Get(), false);
            TryShowTutorialScoreChestHint();
            break;
        case S::SCORE_CHESTS_PRESS_ANIM:
            ChestBarTrigger("_Press");
            break;
        case S::SCORE_CHESTS_RELEASE_ANIM:
            ChestBarTrigger("_Release");
            // With a chest from 0 to 2 and a bar, the release animation plays and the next state
            // comes by event. In the other cases no animation would ever report its end, so the
            // gifts follow at once.
            if (m_nScoreChestIndex < 0 || m_nScoreChestIndex > 2 || !m_pScoreChestBar) {
                SetState(S::SINGLE_REWARD_SCREEN);
            }
            break;
        case S::SINGLE_REWARD_SCREEN:
            HideAllTutorialPanels();
            // Shown first: the widget's activation resets it, then the gifts.
            ShowWidget(m_pOpenChest, true);
            if (OpenChest* chest = m_pOpenChest.Get()) {
                // Given the same reward list as the recap, so the gifts and the summary agree.
                chest->Init(EChestType::SCORE, m_nScoreChestIndex, r.arrTotalByTypeDropRewardsList);
            }
            if (SpecificAudioManager* audio = Audio()) audio->StopScoreLoop();
            // The count belongs to the animations before the chest and starts again from 0 once
            // they are over.
            m_iSkippingAnimation = 0;
            // The chest opening widget raises OPEN_CHEST_STATE after its last
            // gift; without it the recap follows at once.
            if (!m_pOpenChest) SetState(S::ALL_REWARDS_SCREEN);
            break;
        case S::ALL_REWARDS_SCREEN:
            ShowRecap();
            break;
    }
}

// Swaps the chest widgets for the list of all rewards and brings up the buttons, which have been
// hidden since NONE. This is the last state; from here the player leaves or replays.
void SagaMazeWinResultsMenu::ShowRecap() {
    ShowWidget(m_pOpenChest, false);
    ShowWidget(m_pScoreChestBar, false);
    ShowWidget(m_pRewardsRecap, true);
    if (RewardsRecap* recap = m_pRewardsRecap.Get()) {
        // Filled after the widget is shown, and before the grid refresh, so that the layout is
        // worked out for this win's rewards.
        recap->Init(Round().arrTotalByTypeDropRewardsList);
        if (auto* grid = recap->gameObject().GetComponent<LayoutGridCentered>()) {
            grid->TryRefreshLayout();
        }
    }
    SetButtonActive(m_pBtnBack.Get(), true);
    SetButtonActive(m_pBtnRetry.Get(), !Active(ETutorialType::SAGA_MAP_HOME_BUTTON_HINT));
    // SINGLE_REWARD_SCREEN stopped the score loop. It runs again from here until OnBackButton or
    // OnReplayButtonClicked stops it.
    if (SpecificAudioManager* audio = Audio()) audio->PlayScoreLoop();
    m_iSkippingAnimation = 0;
    // Has to follow the button calls above, because the tutorial hides the retry button again.
    TryShowTutorialNextBtnHint();
}

void SagaMazeWinResultsMenu::HideAllPanels() {
    SetActive(m_pObjPanelStopTap.Get(), false);
    ShowWidget(m_pOpenChest, false);
    ShowWidget(m_pRewardsRecap, false);
    SetButtonActive(m_pBtnBack.Get(), false);
    SetButtonActive(m_pBtnRetry.Get(), false);
    // The one widget that is shown rather than hidden: ShowRecap hid the bar at the end of the
    // previous win, and the new sequence needs it.
    ShowWidget(m_pScoreChestBar, true);
}

// Undoes what the two TryShow methods set up: the gray panel, the hints, and the bar or back
// button drawn above it. Any new element lifted above the panel has to be put back here too.
void SagaMazeWinResultsMenu::HideAllTutorialPanels() {
    SetActive(m_pObjPanelGray.Get(), false);
    HideAllTutorialHints();
    if (ScoreChestsBar* bar = m_pScoreChestBar.Get()) bar->DrawOnTop(false);
    if (ButtonRelease* back = m_pBtnBack.Get()) back->DrawOnTop(false);
}

bool SagaMazeWinResultsMenu::IsTutorialActive_ScoreChestHintLevel1() const {
    return IsLevel(0, 0) && Active(ETutorialType::SAGA_RESULTS_WIN_MENU_LEVEL1_SCORE_CHEST_HINT);
}

bool SagaMazeWinResultsMenu::IsTutorialActive_NextBtnHintLevel1() const {
    return IsLevel(0, 0) && Active(ETutorialType::SAGA_RESULTS_WIN_MENU_LEVEL1_NEXT_BTN_HINT);
}

bool SagaMazeWinResultsMenu::IsTutorialActive_NextBtnHintLevel2() const {
    return IsLevel(0, 1) && Active(ETutorialType::SAGA_RESULTS_WIN_MENU_LEVEL2_NEXT_BTN_HINT);
}

void SagaMazeWinResultsMenu::TryShowTutorialScoreChestHint() {
    if (!IsTutorialActive_ScoreChestHintLevel1()) return;
    const ETutorialType hint = ETutorialType::SAGA_RESULTS_WIN_MENU_LEVEL1_SCORE_CHEST_HINT;
    SetActive(m_pObjPanelGray.Get(), true);
    ScoreChestsBar* bar = m_pScoreChestBar.Get();
    // Lifts the chest bar above the gray panel, so that it stands out from the rest of the screen.
    if (bar != nullptr) bar->DrawOnTop(true);
    // The hint points at the earned chest's tap label.
    if (HintWidgetProperties* h = FindHintSettings(static_cast<int>(hint));
        h != nullptr && bar != nullptr && m_nScoreChestIndex >= 0 &&
        m_nScoreChestIndex < static_cast<int>(bar->m_arrScoreChestsInfo.size())) {
        if (kiln::Text* tap =
                bar->m_arrScoreChestsInfo[static_cast<std::size_t>(m_nScoreChestIndex)]
                    .m_pTxtTap.Get()) {
            h->m_pReferenceObject = kiln::Handle<kiln::GameObject>(&tap->gameObject());
            // Towards the middle of the screen, so the bubble stays in it.
            const bool right = m_nScoreChestIndex == 2;
            // Chest 2 gets its bubble up and to the left with the arrow pointing down right;
            // chests 0 and 1 get the mirror image.
            h->m_ePosFromReferenceObj = right ? EPositionRelativeToReferenceObject::POS_UP_LEFT
                                              : EPositionRelativeToReferenceObject::POS_UP_RIGHT;
            if (h->m_pArrowPropreties) {
                h->m_pArrowPropreties->m_eArrowType =
                    right ? EHintArrowType::ARROW_DOWN_RIGHT : EHintArrowType::ARROW_DOWN_LEFT;
            }
        }
    }
    // Clears only the hints. HideAllTutorialPanels would also remove the gray panel and the raised
    // bar that were just set up.
    HideAllTutorialHints();
    ActivateHint(static_cast<int>(hint), true, -1, true);
    Statistics::OnEventTutorial(static_cast<int>(hint), true);
}

void SagaMazeWinResultsMenu::TryShowTutorialNextBtnHint() {
    // The two hints belong to different levels, so at most one is active, and this flag is enough
    // to choose between them below.
    const bool level2 = IsTutorialActive_NextBtnHintLevel2();
    if (!IsTutorialActive_NextBtnHintLevel1() && !level2) return;
    SetActive(m_pObjPanelGray.Get(), true);
    // Leaves the back button as the only one to press while the hint is up.
    SetButtonActive(m_pBtnRetry.Get(), false);
    if (ButtonRelease* back = m_pBtnBack.Get()) back->DrawOnTop(true);
    HideAllTutorialHints();
    ActivateHint(
        static_cast<int>(level2 ? ETutorialType::SAGA_RESULTS_WIN_MENU_LEVEL2_NEXT_BTN_HINT
                                : ETutorialType::SAGA_RESULTS_WIN_MENU_LEVEL1_NEXT_BTN_HINT),
        true, -1, true);
}

// --- taps --------------------------------------------------------------------------------

void SagaMazeWinResultsMenu::SkipTap() {
    // Each case ends the animation now playing. m_iSkippingAnimation records how far the skipping
    // has got: 0 nothing, 1 the goal, 2 the score count, 3 the chest fill, 4 the chest tapped.
    // Calls come from pointer releases, from OnDismiss and, while the count is 1 or 2, from every
    // Tick.
    switch (m_eState) {
        case S::INFO_GOAL_ANIM:
            if (m_iSkippingAnimation == 0) {
                m_iSkippingAnimation = 1;
                EndGoalAnimation();
            } else {
                // A second call while the goal is still the current state does not wait for the
                // widget's event but moves on itself.
                SetState(S::SCORE_COUNT_ANIM);
            }
            break;
        case S::SCORE_COUNT_ANIM:
            if (m_iSkippingAnimation <= 1) {
                // Set before the animation is ended, so that a state entered in response already
                // sees the new count.
                m_iSkippingAnimation = 2;
                EndScoreAnimation();
            } else {
                SetState(S::SCORE_CHESTS_FILL_ANIM);
            }
            break;
        case S::SCORE_CHESTS_FILL_ANIM:
            // Catches up on earlier animations that were not skipped: with a count of 0 or 1 both
            // are ended, with 2 only the score, with 3 neither.
            if (m_iSkippingAnimation <= 1) EndGoalAnimation();
            if (m_iSkippingAnimation <= 2) EndScoreAnimation();
            m_iSkippingAnimation = 3;
            // The chest bar finishes its fill and reports the chest screen.
            if (ScoreChestsBar* bar = m_pScoreChestBar.Get()) {
                bar->SetEndCurrentAnimation();
            } else {
                SetState(S::SCORE_CHESTS_SCREEN);
            }
            break;
        case S::SCORE_CHESTS_SCREEN:
            // While the count is 1 or 2 the call may come from Tick. Without this test the
            // fast-forward would open the chest by itself.
            if (m_iSkippingAnimation == 1 || m_iSkippingAnimation == 2) break;
            SetState(S::SCORE_CHESTS_PRESS_ANIM);
            // Entering the press state can already have led further; the release must follow only
            // if the press is still the current state.
            if (m_eState == S::SCORE_CHESTS_PRESS_ANIM) SetState(S::SCORE_CHESTS_RELEASE_ANIM);
            m_iSkippingAnimation = 4;
            break;
        // The usual end of a tap on the chest: OnPointerDown entered the press state, and lifting
        // the finger releases it.
        case S::SCORE_CHESTS_PRESS_ANIM:
            SetState(S::SCORE_CHESTS_RELEASE_ANIM);
            break;
        default:
            break;
    }
}

void SagaMazeWinResultsMenu::OnPointerUp(kiln::PointerEventData& /*data*/) {
    // Where the pointer is released makes no difference; the current state alone decides what the
    // tap does.
    SkipTap();
}

void SagaMazeWinResultsMenu::OnPointerDown(kiln::PointerEventData& data) {
    // Only the chest reacts to the press itself. The other steps wait for the release.
    if (m_eState != S::SCORE_CHESTS_SCREEN || !m_pScoreChestBar) return;
    kiln::EventSystem* events = kiln::EventSystem::current();
    if (events == nullptr) return;
    const kiln::GameObject* bar = &m_pScoreChestBar->gameObject();
    for (const kiln::RaycastResult& hit : events->RaycastAll(data.position)) {
        // The ray may hit a child of the bar, such as a label, so each hit is followed up through
        // its parents until the bar is found.
        for (const kiln::GameObject* o = hit.gameObject.Get(); o != nullptr; o = o->parent()) {
            if (o == bar) {
                SetState(S::SCORE_CHESTS_PRESS_ANIM);
                // Stops at the first match; several hits under the same bar would otherwise enter
                // the press state more than once.
                return;
            }
        }
    }
}

// Dismissing moves the sequence one step forward and leaves the screen only from the recap, so the
// rewards cannot be passed over unseen. During the press and release animations it does nothing.
void SagaMazeWinResultsMenu::OnDismiss() {
    switch (m_eState) {
        case S::NONE:
        case S::SCORE_CHESTS_SCREEN:
            if (IsTutorialActive_ScoreChestHintLevel1()) {
                // Recorded as displayed once the player moves past it, so that the hint does not
                // count as active any more.
                PlayerProgressManager::DoTutorialEntityDisplayed(
                    ETutorialType::SAGA_RESULTS_WIN_MENU_LEVEL1_SCORE_CHEST_HINT);
                HideAllTutorialPanels();
            }
            // Goes directly to the gifts, without the press and release animations that a tap
            // plays.
            SetState(S::SINGLE_REWARD_SCREEN);
            break;
        case S::INFO_GOAL_ANIM:
        case S::SCORE_COUNT_ANIM:
        case S::SCORE_CHESTS_FILL_ANIM:
            SkipTap();
            break;
        case S::SINGLE_REWARD_SCREEN:
            // The chest opening widget advances as a tap on it does.
            if (OpenChest* chest = m_pOpenChest.Get()) {
                chest->OnTap();
            } else {
                SetState(S::ALL_REWARDS_SCREEN);
            }
            break;
        case S::ALL_REWARDS_SCREEN:
            OnBackButton();
            break;
        default:
            break;
    }
}

// --- buttons -----------------------------------------------------------------------------

void SagaMazeWinResultsMenu::OnBackButton() {
    // Tested before leaving, because the answer depends on the world and level in the round
    // record.
    if (IsTutorialActive_NextBtnHintLevel2()) {
        PlayerProgressManager::DoTutorialEntityDisplayed(
            ETutorialType::SAGA_RESULTS_WIN_MENU_LEVEL2_NEXT_BTN_HINT);
    }
    PlayerProgressManager::ResetEntityInventoryAmountUpdateAll();
    if (SpecificAudioManager* audio = Audio()) audio->StopScoreLoop();
    m_iSkippingAnimation = 0;
    LeaveSagaResults(Menus());
}

void SagaMazeWinResultsMenu::OnReplayButtonClicked() {
    ReplaySagaLevel(Context(), EMenuScreenType::MENU_SCREEN_SAGA_MAZE_WIN_RESULTS);
    // The replay leaves the recap without passing through OnBackButton, so the loop has to be
    // stopped here as well.
    if (SpecificAudioManager* audio = Audio()) audio->StopScoreLoop();
    m_iSkippingAnimation = 0;
}

// The states are written as their EState numbers, so 8 is the recap. The chest and recap entries
// are left out when their widget is missing, which differs from a count of 0.
void SagaMazeWinResultsMenu::DumpState(nlohmann::json& state) const {
    state["state"] = static_cast<int>(m_eState);
    state["statesEntered"] = m_arrStatesEntered_;
    state["chestIndex"] = m_nScoreChestIndex;
    state["skip"] = m_iSkippingAnimation;
    if (const OpenChest* chest = m_pOpenChest.Get()) {
        state["chestGifts"] = chest->m_arrGiftList.size();
        state["chestState"] = static_cast<int>(chest->GetState());
    }
    if (const RewardsRecap* recap = m_pRewardsRecap.Get()) {
        state["recapRows"] = recap->m_arrRewards.size();
    }
}

}  // namespace nomzo
