// The saga win screen's sequence: goal, score count, chest fill, the chest
// screen, its press and release, the chest's gifts and the recap, with taps
// that skip the animations.
#include <cctype>
#include <string>

#include "game/core/audio/specific_audio_manager.h"
#include "game/core/texts/global_texts_manager.h"
#include "game/menus/menu_manager.h"
#include "game/online/statistics.h"
#include "game/progression/currency.h"
#include "game/progression/player_progress_manager.h"
#include "game/round/logics.h"
#include "game/round/logics_manager.h"
#include "game/screens/round/saga_results_menus.h"

namespace nomzo {

namespace {

using S = SagaMazeWinResultsMenu::EState;

RoundStaticRMSData& Round() {
    return Logics::s_pRoundStaticRMSData();
}

std::string Txt(std::string_view key) {
    return GlobalTextsManager::TXT().GetString(key);
}

bool Active(ETutorialType t) {
    return PlayerProgressManager::IsTutorialEntityActive(t, true);
}

bool IsLevel(int world, int level) {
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

std::string GiftsText(const std::vector<ItemSimple>& gifts) {
    std::string text;
    for (const ItemSimple& gift : gifts) {
        if (gift.amount <= 0) continue;
        if (!text.empty()) text += "\n";
        std::string name = std::to_string(gift.id);
        if (gift.type == EItemType::CURRENCY) {
            const std::string id(kiln::EnumName(static_cast<ECurrencyID>(gift.id)));
            name = Txt("NAME_FOR__" + id);
            if (name.empty() || name == "NAME_FOR__" + id) {
                // A currency the text table has no name for: its own name.
                name = id;
                for (std::size_t i = 1; i < name.size(); ++i) {
                    name[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
                }
            }
        }
        text += "+" + std::to_string(gift.amount) + " " + name;
    }
    return text;
}

}  // namespace

void SagaMazeWinResultsMenu::OnCreated() {
    MenuScreen::OnCreated();
    LogicEventManager::StartListening(ELogicEventType::SAGA_WIN_MENU_STATE,
                                      {this, &SagaMazeWinResultsMenu::OnEventStateChanged});
    LogicEventManager::StartListening(ELogicEventType::OPEN_CHEST_STATE,
                                      {this, &SagaMazeWinResultsMenu::OnOpenChestStateChanged});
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

void SagaMazeWinResultsMenu::OnDestroyed() {
    if (!listening_) return;
    LogicEventManager::StopListening(ELogicEventType::SAGA_WIN_MENU_STATE,
                                     {this, &SagaMazeWinResultsMenu::OnEventStateChanged});
    LogicEventManager::StopListening(ELogicEventType::OPEN_CHEST_STATE,
                                     {this, &SagaMazeWinResultsMenu::OnOpenChestStateChanged});
    listening_ = false;
}

void SagaMazeWinResultsMenu::OnActivated() {
    MenuScreen::OnActivated();
    m_arrStatesEntered_.clear();
    m_iSkippingAnimation = 0;
    if (auto* info = gameObject().GetComponentInChildren<SagaMazeUIInfo>()) info->RefreshUI();
    SetState(S::NONE);
}

kiln::Routine SagaMazeWinResultsMenu::Show() {
    co_await MenuScreen::Show();
    FadeIn();
}

void SagaMazeWinResultsMenu::FadeIn() {
    MenuScreen::FadeIn();
    SetState(S::INFO_GOAL_ANIM);
}

void SagaMazeWinResultsMenu::Tick() {
    MenuScreen::Tick();
    if (m_iSkippingAnimation == 1 || m_iSkippingAnimation == 2) SkipTap();
}

void SagaMazeWinResultsMenu::OnEventStateChanged(EventData data) {
    SetState(static_cast<EState>(data.valueInt));
}

void SagaMazeWinResultsMenu::OnOpenChestStateChanged(EventData /*data*/) {
    MenuManager* menus = MenuManager::Instance();
    if (menus && menus->GetCurrentScreenType() == m_eType) SetState(S::ALL_REWARDS_SCREEN);
}

void SagaMazeWinResultsMenu::SetState(EState state) {
    m_eState = state;
    m_arrStatesEntered_.push_back(static_cast<int>(state));
    EnterState(state);
}

void SagaMazeWinResultsMenu::ChestBarTrigger(const std::string& suffix) {
    if (m_nScoreChestIndex < 0 || m_nScoreChestIndex > 2) return;
    if (kiln::Animator* bar = m_pScoreChestBar.Get()) {
        bar->SetTrigger("ScoreChest" + std::to_string(m_nScoreChestIndex + 1) + suffix);
    }
}

// A step whose widget is missing ends at once.
void SagaMazeWinResultsMenu::EnterState(EState state) {
    const RoundStaticRMSData& r = Round();
    switch (state) {
        case S::NONE:
            HideAllPanels();
            HideAllTutorialPanels();
            SetActive(m_pObjPanelStopTap.Get(), true);
            m_nScoreChestIndex = r.pScoreChestResult && r.pScoreChestResult->m_nChestIndex >= 0
                                     ? r.pScoreChestResult->m_nChestIndex
                                     : -1;
            if (kiln::Text* score = m_pTxtScore_.Get()) {
                score->SetText(Txt("SCORE_TITLE") + " " + std::to_string(r.nTotalScore));
            }
            if (kiln::Text* chest = m_pTxtChest_.Get()) {
                chest->SetText(m_nScoreChestIndex >= 0
                                   ? Txt("SCORE_CHEST_TITLE") + " " +
                                         std::to_string(m_nScoreChestIndex + 1) + "\n" +
                                         Txt("TAP_TO_OPEN")
                                   : Txt("GAMEPLAY_YOU_WIN"));
            }
            break;
        case S::INFO_GOAL_ANIM:
            if (!m_pInfoGoal) SetState(S::SCORE_COUNT_ANIM);
            break;
        case S::SCORE_COUNT_ANIM:
            if (m_iSkippingAnimation > 1 || !m_pScoreWidget) {
                SetState(m_iSkippingAnimation > 1 ? S::SCORE_CHESTS_SCREEN
                                                  : S::SCORE_CHESTS_FILL_ANIM);
            } else {
                m_pScoreWidget->SetTrigger("ScoreCountAnim");
            }
            break;
        case S::SCORE_CHESTS_FILL_ANIM:
            if (m_iSkippingAnimation > 2 || !m_pScoreChestBar) {
                SetState(S::SCORE_CHESTS_SCREEN);
            } else {
                m_pScoreChestBar->SetTrigger(m_nScoreChestIndex >= 0 && m_nScoreChestIndex <= 2
                                                 ? "ScoreChest" +
                                                       std::to_string(m_nScoreChestIndex + 1)
                                                 : "ScoreChestNone");
            }
            break;
        case S::SCORE_CHESTS_SCREEN:
            SetActive(m_pObjPanelStopTap.Get(), false);
            TryShowTutorialScoreChestHint();
            break;
        case S::SCORE_CHESTS_PRESS_ANIM:
            ChestBarTrigger("_Press");
            break;
        case S::SCORE_CHESTS_RELEASE_ANIM:
            ChestBarTrigger("_Release");
            if (m_nScoreChestIndex < 0 || m_nScoreChestIndex > 2 || !m_pScoreChestBar) {
                SetState(S::SINGLE_REWARD_SCREEN);
            }
            break;
        case S::SINGLE_REWARD_SCREEN:
            HideAllTutorialPanels();
            SetActive(m_pOpenChest.Get(), true);
            if (kiln::Text* chest = m_pTxtChest_.Get()) {
                chest->SetText(GiftsText(r.arrTotalByTypeDropRewardsList));
            }
            if (SpecificAudioManager* audio = Audio()) audio->StopScoreLoop();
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

void SagaMazeWinResultsMenu::ShowRecap() {
    SetActive(m_pOpenChest.Get(), false);
    if (kiln::Animator* bar = m_pScoreChestBar.Get()) bar->gameObject().SetActive(false);
    SetActive(m_pRewardsRecap.Get(), true);
    if (kiln::Text* rewards = m_pTxtRewards_.Get()) {
        rewards->gameObject().SetActive(true);
        rewards->SetText(GiftsText(Round().arrTotalByTypeDropRewardsList));
    }
    if (kiln::Text* chest = m_pTxtChest_.Get()) chest->SetText(Txt("GAMEPLAY_YOU_WIN"));
    SetButtonActive(m_pBtnBack.Get(), true);
    SetButtonActive(m_pBtnRetry.Get(), !Active(ETutorialType::SAGA_MAP_HOME_BUTTON_HINT));
    if (SpecificAudioManager* audio = Audio()) audio->PlayScoreLoop();
    m_iSkippingAnimation = 0;
    TryShowTutorialNextBtnHint();
}

void SagaMazeWinResultsMenu::HideAllPanels() {
    SetActive(m_pObjPanelStopTap.Get(), false);
    SetActive(m_pOpenChest.Get(), false);
    SetActive(m_pRewardsRecap.Get(), false);
    if (kiln::Text* rewards = m_pTxtRewards_.Get()) rewards->gameObject().SetActive(false);
    SetButtonActive(m_pBtnBack.Get(), false);
    SetButtonActive(m_pBtnRetry.Get(), false);
    if (kiln::Animator* bar = m_pScoreChestBar.Get()) bar->gameObject().SetActive(true);
}

void SagaMazeWinResultsMenu::HideAllTutorialPanels() {
    SetActive(m_pObjPanelGray.Get(), false);
    HideAllTutorialHints();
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
    HideAllTutorialHints();
    ActivateHint(static_cast<int>(hint), true, -1, true);
    Statistics::OnEventTutorial(static_cast<int>(hint), true);
}

void SagaMazeWinResultsMenu::TryShowTutorialNextBtnHint() {
    const bool level2 = IsTutorialActive_NextBtnHintLevel2();
    if (!IsTutorialActive_NextBtnHintLevel1() && !level2) return;
    SetActive(m_pObjPanelGray.Get(), true);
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
    switch (m_eState) {
        case S::INFO_GOAL_ANIM:
            if (m_iSkippingAnimation == 0) {
                m_iSkippingAnimation = 1;
            } else {
                SetState(S::SCORE_COUNT_ANIM);
            }
            break;
        case S::SCORE_COUNT_ANIM:
            if (m_iSkippingAnimation <= 1) {
                m_iSkippingAnimation = 2;
            } else {
                SetState(S::SCORE_CHESTS_FILL_ANIM);
            }
            break;
        case S::SCORE_CHESTS_FILL_ANIM:
            m_iSkippingAnimation = 3;
            // The chest bar finishes its fill and reports the chest screen.
            if (!m_pScoreChestBar) SetState(S::SCORE_CHESTS_SCREEN);
            break;
        case S::SCORE_CHESTS_SCREEN:
            if (m_iSkippingAnimation == 1 || m_iSkippingAnimation == 2) break;
            SetState(S::SCORE_CHESTS_PRESS_ANIM);
            if (m_eState == S::SCORE_CHESTS_PRESS_ANIM) SetState(S::SCORE_CHESTS_RELEASE_ANIM);
            m_iSkippingAnimation = 4;
            break;
        case S::SCORE_CHESTS_PRESS_ANIM:
            SetState(S::SCORE_CHESTS_RELEASE_ANIM);
            break;
        default:
            break;
    }
}

void SagaMazeWinResultsMenu::OnPointerUp(kiln::PointerEventData& /*data*/) {
    SkipTap();
}

void SagaMazeWinResultsMenu::OnPointerDown(kiln::PointerEventData& data) {
    if (m_eState != S::SCORE_CHESTS_SCREEN || !m_pScoreChestBar) return;
    kiln::EventSystem* events = kiln::EventSystem::current();
    if (events == nullptr) return;
    const kiln::GameObject* bar = &m_pScoreChestBar->gameObject();
    for (const kiln::RaycastResult& hit : events->RaycastAll(data.position)) {
        for (const kiln::GameObject* o = hit.gameObject.Get(); o != nullptr; o = o->parent()) {
            if (o == bar) {
                SetState(S::SCORE_CHESTS_PRESS_ANIM);
                return;
            }
        }
    }
}

void SagaMazeWinResultsMenu::OnDismiss() {
    switch (m_eState) {
        case S::NONE:
        case S::SCORE_CHESTS_SCREEN:
            if (IsTutorialActive_ScoreChestHintLevel1()) {
                PlayerProgressManager::DoTutorialEntityDisplayed(
                    ETutorialType::SAGA_RESULTS_WIN_MENU_LEVEL1_SCORE_CHEST_HINT);
                HideAllTutorialPanels();
            }
            SetState(S::SINGLE_REWARD_SCREEN);
            break;
        case S::INFO_GOAL_ANIM:
        case S::SCORE_COUNT_ANIM:
        case S::SCORE_CHESTS_FILL_ANIM:
            SkipTap();
            break;
        case S::SINGLE_REWARD_SCREEN:
            // The chest opening widget advances as a tap on it does.
            if (!m_pOpenChest) SetState(S::ALL_REWARDS_SCREEN);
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
    if (IsTutorialActive_NextBtnHintLevel2()) {
        PlayerProgressManager::DoTutorialEntityDisplayed(
            ETutorialType::SAGA_RESULTS_WIN_MENU_LEVEL2_NEXT_BTN_HINT);
    }
    PlayerProgressManager::ResetEntityInventoryAmountUpdateAll();
    if (SpecificAudioManager* audio = Audio()) audio->StopScoreLoop();
    m_iSkippingAnimation = 0;
    LeaveSagaResults();
}

void SagaMazeWinResultsMenu::OnReplayButtonClicked() {
    ReplaySagaLevel(EMenuScreenType::MENU_SCREEN_SAGA_MAZE_WIN_RESULTS);
    if (SpecificAudioManager* audio = Audio()) audio->StopScoreLoop();
    m_iSkippingAnimation = 0;
}

void SagaMazeWinResultsMenu::DumpState(nlohmann::json& state) const {
    state["state"] = static_cast<int>(m_eState);
    state["statesEntered"] = m_arrStatesEntered_;
    state["chestIndex"] = m_nScoreChestIndex;
    state["skip"] = m_iSkippingAnimation;
}

}  // namespace nomzo
