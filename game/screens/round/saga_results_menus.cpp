/*
 * Holds the pause and lose screens of a saga level, the title and timer block shown on them, and
 * the two ways out that the result screens share: leaving and replaying. The screens keep little
 * state of their own; they read world, level, score and timer from the shared round record each
 * time they are activated. Both ways out depend on that record too, since it remembers which
 * screen the round was started from. The win screen's fields and methods are registered here as
 * well, next to those of the other screens.
 */
#include "game/screens/round/saga_results_menus.h"

#include <string>

#include "game/core/audio/specific_audio_manager.h"
#include "game/core/texts/global_texts_manager.h"
#include "game/menus/menu_manager.h"
#include "game/progression/currency.h"
#include "game/progression/game_stats_manager.h"
#include "game/progression/player_progress_manager.h"
#include "game/progression/saga_manager.h"
#include "game/round/level_manager.h"
#include "game/round/logics.h"
#include "game/round/logics_manager.h"
#include "game/round_model/model/round_access.h"
#include "game/screens/round/abandon_game_popup_menu.h"
#include "game/screens/round/help/help_menu.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(SagaMazeUIInfo, kiln::Component) {
    KILN_FIELD(m_pTxtTitleLevel);
    KILN_FIELD(m_pObjTimer);
    KILN_FIELD(m_pTxtTimerValue);
    KILN_FIELD(m_pPrefParentTimer);
    KILN_FIELD(m_bOnPauseScreen_);
}
// The widget handles such as m_pScoreWidget are not registered, because PreInitAllPrefabInstances
// fills them from the registered holders.
KILN_REGISTER_COMPONENT(SagaMazePauseMenu, RoundScreen) {
    KILN_FIELD(m_pPrefParentInfoGoal);
    KILN_FIELD(m_pPrefParentScoreWidget);
    KILN_FIELD(m_pPrefParentScoreBar);
    KILN_FIELD(m_pBtnRetry);
    KILN_METHOD(OnHelpButtonClicked);
}
KILN_REGISTER_COMPONENT(SagaMazeWinResultsMenu, MenuScreen) {
    KILN_FIELD(m_pBtnBack);
    KILN_FIELD(m_pBtnRetry);
    KILN_FIELD(m_pObjParentInfoGoal);
    KILN_FIELD(m_pObjParentScoreWidget);
    KILN_FIELD(m_pObjPanelStopTap);
    KILN_FIELD(m_pObjPanelGray);
    KILN_FIELD(m_pObjParentOpenChest);
    KILN_FIELD(m_pPrefParentAllRewards);
    KILN_FIELD(m_pParentPrefScoreChestBar);
    KILN_METHOD(OnReplayButtonClicked);
    KILN_METHOD(OnBackButton);
}
KILN_REGISTER_COMPONENT(SagaMazeLoseResultsMenu, MenuScreen) {
    KILN_FIELD(m_pDefeatWidgetParent);
    KILN_METHOD(OnReplayButtonClicked);
    KILN_METHOD(OnBackButton);
}

namespace {

RoundStaticRMSData& Round() {
    return round_access::RoundRecord();
}

std::string Txt(std::string_view key) {
    return GlobalTextsManager::TXT().GetString(key);
}

// A title without its "$X$" field shows the number after it.
std::string WithX(std::string text, const std::string& value) {
    // Replaces the first field only; 3 is the length of "$X$". With the value "7", both "Level
    // $X$" and "Level" become "Level 7".
    if (auto at = text.find("$X$"); at != std::string::npos) {
        text.replace(at, 3, value);
    } else {
        text += " " + value;
    }
    return text;
}

bool Active(ETutorialType t) {
    return PlayerProgressManager::IsTutorialEntityActive(t, true);
}

void SetActive(kiln::GameObject* object, bool active) {
    if (object != nullptr) object->SetActive(active);
}

void SetButtonActive(ButtonRelease* button, bool active) {
    if (button != nullptr) button->gameObject().SetActive(active);
}

// "ScoreChest" + (index + 1), or "ScoreChestNone" without a chest.
std::string ChestTrigger(int index) {
    // Index 0 gives "ScoreChest1" and index 2 gives "ScoreChest3"; -1, 3 or anything else outside
    // the range gives "ScoreChestNone".
    return index >= 0 && index <= 2 ? "ScoreChest" + std::to_string(index + 1) : "ScoreChestNone";
}

}  // namespace

// --- shared ---------------------------------------------------------------------------

void LeaveSagaResults(MenuManager* menus) {
    if (menus == nullptr) return;
    switch (Round().eMenuScreenStartToPlay) {
        case EMenuScreenType::MENU_SCREEN_HELP:
            menus->SetNextScreen(EMenuScreenType::MENU_SCREEN_HELP, false, true);
            break;
        case EMenuScreenType::MENU_SETTINGS:
            // A round started from the settings also returns to the help screen, with the settings
            // passed along as the extra screen argument.
            menus->SetNextScreen(EMenuScreenType::MENU_SCREEN_HELP, false, true,
                                 EMenuScreenType::MENU_SETTINGS);
            break;
        default:
            menus->SetNextScreen(EMenuScreenType::MENU_SCREEN_SAGA, false, true);
            break;
    }
}

void ReplaySagaLevel(const ScreenContext& context, EMenuScreenType from) {
    LogicsManager* launcher = context.Launcher();
    MenuManager* menus = context.menus;
    // Checked before anything is torn down, so a missing launcher or menu manager leaves the
    // current round as it is.
    if (launcher == nullptr || menus == nullptr) return;
    // Copied before DestroyLogicsObject, so the test and the intro below use the finished round's
    // numbers whatever the teardown does to the record.
    const int world = Round().nWorldID;
    const int level = Round().nGameID;
    launcher->DestroyLogicsObject();
    // World 0, level 0 is the tutorial level. It is started with the same start screen as before,
    // so LeaveSagaResults still leads back to where the player came from.
    if (world == 0 && level == 0) {
        launcher->SetAndStartGame(Round().eMenuScreenStartToPlay, EGameType::GAME_TYPE_SAGA, 0, 0,
                                  ESpeedDifficultyID::SPEED_ORIGINAL, 0, 0);
        return;
    }
    menus->GoToIntroScreen(world, level, from);
}

void SagaMazeUIInfo::RefreshUI() {
    const RoundStaticRMSData& r = Round();
    // Without a valid world and level there is no number to show, so the title and timer keep what
    // they had.
    if (r.nWorldID < 0 || r.nGameID < 0) return;
    const int number = SagaManager::Instance().GetLevelId(r.nWorldID, r.nGameID);
    if (kiln::Text* title = m_pTxtTitleLevel.Get()) {
        title->SetText(WithX(Txt(m_bOnPauseScreen_ ? "SAGA_PAUSED_TITLE" : "MAZE_TITLE"),
                             std::to_string(number)));
    }
    kiln::GameObject* timer = m_pObjTimer.Get();
    // The timer object is switched both ways, since the same block may show a timed level after an
    // untimed one.
    if (!r.m_bIsATimedLevel) {
        SetActive(timer, false);
        return;
    }
    SetActive(timer, true);
    if (kiln::Text* value = m_pTxtTimerValue.Get()) {
        // The cast drops the fraction: 12.9 seconds left shows as 12.
        const int seconds = static_cast<int>(r.m_fTimedLevelTimer);
        value->SetText(
            WithX(Txt(m_bOnPauseScreen_ ? "TIME_LEFT" : "SECONDS_ABREV"), std::to_string(seconds)));
    }
}

// --- pause --------------------------------------------------------------------------------

void SagaMazePauseMenu::PreInitAllPrefabInstances() {
    RoundScreen::PreInitAllPrefabInstances();
    PreInitPrefabInstanceGetComponent(m_pPrefParentInfoGoal.Get(), m_pInfoGoalUI);
    PreInitPrefabInstanceGetComponent(m_pPrefParentScoreWidget.Get(), m_pScoreWidget);
    PreInitPrefabInstanceGetComponent(m_pPrefParentScoreBar.Get(), m_pScoreChestBar);
}

// Refreshes everything that can change between two pauses: title, timer, score, chest bar and
// retry button.
void SagaMazePauseMenu::OnActivated() {
    RoundScreen::OnActivated();
    if (auto* info = gameObject().GetComponentInChildren<SagaMazeUIInfo>()) info->RefreshUI();
    if (ScoreResultsWidget* score = m_pScoreWidget.Get()) {
        score->SetAnimatorTrigger(ScoreResultsWidget::ETriggersAnim::Simple);
    }
    const RoundStaticRMSData& r = Round();
    int index = -1;
    if (r.nWorldID >= 0 && r.nGameID >= 0) {
        // Works from the score so far, as the round is not finished and has no final chest yet.
        index = SagaManager::Instance().GetScoreChestIndex(r.nWorldID, r.nGameID, r.nTotalScore);
    }
    // Only a reached chest has a pause variant: index 1 gives "ScoreChest2_Pause", while -1 gives
    // plain "ScoreChestNone".
    m_sChestTrigger_ = index >= 0 && index <= 2 ? ChestTrigger(index) + "_Pause" : ChestTrigger(-1);
    if (ScoreChestsBar* bar = m_pScoreChestBar.Get()) bar->SetAnimatorTrigger(m_sChestTrigger_);
    // Retry stays hidden as long as the home button hint of the saga map is still active.
    SetButtonActive(m_pBtnRetry.Get(), !Active(ETutorialType::SAGA_MAP_HOME_BUTTON_HINT));
}

void SagaMazePauseMenu::OnRetryConfirmed() {
    // Reported before the replay, which destroys the running round.
    GameStatsManager::Instance().OnAbandonGame();
    ReplaySagaLevel(Context(), EMenuScreenType::MENU_SCREEN_SAGA_MAZE_PAUSE);
}

void SagaMazePauseMenu::OnHelpButtonClicked() {
    // The help menu is told that it was opened from the pause before the screen changes.
    HelpMenu::InitFrom(Menus(), EMenuScreenType::MENU_SCREEN_SAGA_MAZE_PAUSE);
    if (MenuManager* menus = Menus()) {
        menus->SetNextScreen(EMenuScreenType::MENU_SCREEN_HELP, true, true);
    }
}

void SagaMazePauseMenu::DumpState(nlohmann::json& state) const {
    state["chestTrigger"] = m_sChestTrigger_;
}

// --- lose ----------------------------------------------------------------------------------

void SagaMazeLoseResultsMenu::OnCreated() {
    MenuScreen::OnCreated();
    if (PrefabInstance* holder = m_pDefeatWidgetParent.Get()) holder->GetObject(false);
}

void SagaMazeLoseResultsMenu::OnActivated() {
    MenuScreen::OnActivated();
    if (auto* info = gameObject().GetComponentInChildren<SagaMazeUIInfo>()) info->RefreshUI();
}

// Unlike the retry on the pause screen, this does not report an abandoned game, because the round
// has already ended.
void SagaMazeLoseResultsMenu::OnReplayButtonClicked() {
    ReplaySagaLevel(Context(), EMenuScreenType::MENU_SCREEN_SAGA_MAZE_LOSE_RESULTS);
}

// Also reached through OnDismiss, so dismissing the lose screen and pressing back do the same.
void SagaMazeLoseResultsMenu::OnBackButton() {
    LeaveSagaResults(Menus());
}

void RegisterSagaResultsTypes() {
    kiln::RegisterComponents<SagaMazeUIInfo, SagaMazePauseMenu, SagaMazeWinResultsMenu,
                             SagaMazeLoseResultsMenu>();
}

}  // namespace nomzo
