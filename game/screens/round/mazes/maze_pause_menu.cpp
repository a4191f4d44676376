/*
 * Runs the pause screen of a mazes game and the ways out of it. Activation only raises a flag; the
 * next Tick looks up the last played maze and fills the texts, crown and buttons from it, the
 * round record and the stored leaderboard score. Buttons are dressed when their prefabs appear and
 * again once the maze is known, because the retry label carries its price. A retry that cannot be
 * paid opens a popup and is tried once more when the page becomes visible.
 */
#include "game/screens/round/mazes/maze_pause_menu.h"

#include <algorithm>
#include <utility>

#include "game/core/texts/global_texts_manager.h"
#include "game/menus/menu_manager.h"
#include "game/online/statistics.h"
#include "game/progression/game_stats_manager.h"
#include "game/progression/leaderboard_manager.h"
#include "game/progression/mazes_manager.h"
#include "game/progression/player_progress_manager.h"
#include "game/round/level_manager.h"
#include "game/round/logics.h"
#include "game/round/logics_manager.h"
#include "game/round_model/data/gameplay_data_manager.h"
#include "game/round_model/model/round_access.h"
#include "game/screens/round/abandon_game_popup_menu.h"
#include "game/screens/round/mazes/maze_paid_start.h"
#include "game/screens/round/mazes/maze_screen_looks.h"
#include "kiln/services/log.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(MazePauseMenu, RoundScreen) {
    KILN_FIELD(m_pCrownPref);
    KILN_FIELD(m_pPreview);
    KILN_FIELD(m_pScore);
    KILN_FIELD(m_pHighScore);
    KILN_FIELD(m_StageText);
    KILN_FIELD(m_pTitleText);
    KILN_FIELD(m_pResumeBtnPref);
    KILN_FIELD(m_pRetryBtnPref);
    KILN_FIELD(m_pExitBtnPref);
    KILN_FIELD(m_pResumeColor);
    KILN_FIELD(m_pRetryColor);
    KILN_FIELD(m_pExitColor);
}

namespace {

const TextsData& Texts() {
    return GlobalTextsManager::TXT();
}

}  // namespace

// The score is copied and the event sent before the save is reset and the logics object destroyed,
// so the report does not depend on what those steps leave behind. A null launcher skips only the
// destruction; the rest still runs.
void ExitMazesGameToBrowser(LogicsManager* launcher) {
    GameEndedInfo info;
    info.totalScore = round_access::RoundRecord().nTotalScore;
    Statistics::OnEventGameEnded(static_cast<int>(EEndGameType::ABANDON), info);
    Logics::ResetGameplaySave(false, true);
    if (launcher != nullptr) launcher->DestroyLogicsObject();
    GameStatsManager::Instance().OnAbandonGame();
    MazesManager::Instance().CheckMazes(true, EMazesAllowReqState::NONE);
}

std::int64_t MazePauseMenu::BestScore(std::int64_t roundScore, std::int64_t storedBest) {
    // A run that has passed the record shows its own score: 1200 against a stored 900 gives 1200,
    // and 300 against 900 gives 900.
    return std::max(roundScore, storedBest);
}

void MazePauseMenu::OnCreated() {
    RoundScreen::OnCreated();
    // Connected on creation, not on activation, so showing the screen again does not add a second
    // connection that would run the retry twice.
    OnPageVisible.Connect([this] { OnVisible(); }).Release();
}

void MazePauseMenu::PreInitAllPrefabInstances() {
    RoundScreen::PreInitAllPrefabInstances();
    bool fresh = PreInitPrefabInstanceGetComponent(m_pResumeBtnPref.Get(), resumeBtn_);
    // The call stands before "|| fresh" on purpose: the other way round, a fresh first button
    // would short-circuit the expression and leave this one's component unresolved.
    fresh = PreInitPrefabInstanceGetComponent(m_pRetryBtnPref.Get(), retryBtn_) || fresh;
    fresh = PreInitPrefabInstanceGetComponent(m_pExitBtnPref.Get(), exitBtn_) || fresh;
    if (!m_pCrownAnimator) m_pCrownAnimator = CrownAnimatorOf(m_pCrownPref.Get());
    if (fresh) DressButtons();
}

void MazePauseMenu::DressButtons() {
    // The click callbacks hold a handle instead of this, so a click that arrives after the screen
    // is gone finds null and does nothing.
    kiln::Handle<MazePauseMenu> me(this);
    const auto bind = [me](void (MazePauseMenu::*fn)()) {
        return [me, fn] {
            if (MazePauseMenu* s = me.Get()) (s->*fn)();
        };
    };
    if (auto* b = resumeBtn_.Get()) {
        b->Init(m_pResumeColor, Texts().GetString("CONTINUE_BUTTON"),
                bind(&MazePauseMenu::OnResumeButtonClicked));
    }
    if (auto* b = exitBtn_.Get()) {
        b->Init(m_pExitColor, Texts().GetString("ABANDON_GAME_YES"),
                bind(&MazePauseMenu::OnExitButtonClicked));
    }
    if (auto* b = retryBtn_.Get()) {
        std::string label = Texts().GetString("RETRY");
        // The maze is still null when the buttons are first dressed, which gives the plain label.
        // RefreshUI dresses them again, and then a price above 0 is appended after two spaces.
        if (m_pMazeProperties != nullptr && MazeStartPrice(*m_pMazeProperties).amount > 0) {
            label += "  " + PriceLabelText(MazeStartPrice(*m_pMazeProperties));
        }
        b->Init(m_pRetryColor, label, bind(&MazePauseMenu::OnRetryButtonClicked));
    }
}

void MazePauseMenu::OnActivated() {
    RoundScreen::OnActivated();
    m_bRetryOnVisible = false;
    m_bNeedsRefreshUI = true;
}

void MazePauseMenu::OnDeactivated() {
    RoundScreen::OnDeactivated();
    m_bRetryOnVisible = false;
}

void MazePauseMenu::Tick() {
    RoundScreen::Tick();
    if (!m_bNeedsRefreshUI) return;
    // Lowered before the refresh, so each activation gets one attempt; if the maze is not found,
    // nothing tries again until the next activation.
    m_bNeedsRefreshUI = false;
    RefreshUI();
}

void MazePauseMenu::RefreshUI() {
    MazesManager& mazes = MazesManager::Instance();
    MazeElemReceivedData* maze = mazes.TryGetMazeInfo(mazes.LastPlayedMazeID());
    if (maze == nullptr) return;
    // A borrowed pointer to the manager's entry, not a copy. It has to be set before DressButtons,
    // which reads the price through it.
    m_pMazeProperties = maze;
    mazes.SetLastPlayedMazeID(maze->id);
    DressButtons();
    SetCrownState(m_pCrownAnimator.Get(), maze->wins);
    const auto entity = mazes.TryGetGameMazeEntity(maze->id);
    if (kiln::Image* preview = m_pPreview.Get()) {
        // A maze without a preview of its own leaves the image as it was; no default is put in
        // here.
        if (auto sprite = MazeOwnPreview(entity.get())) preview->SetSprite(sprite);
    }
    const RoundStaticRMSData& round = round_access::RoundRecord();
    const std::int64_t stored =
        LeaderboardManager::Instance()
            .GetLeaderboardScore(EGameType::GAME_TYPE_MAZES,
                                 LeaderboardManager::Instance().GetLeaderboardGameDataInfo(
                                     EGameType::GAME_TYPE_MAZES, maze->id))
            .Score;
    if (kiln::Text* t = m_pTitleText.Get()) t->SetText(maze->name);
    if (kiln::Text* t = m_pScore.Get()) {
        t->SetText(Texts().GetString("SCORE_TITLE") + " " + std::to_string(round.nTotalScore));
    }
    if (kiln::Text* t = m_pHighScore.Get()) {
        t->SetText(Texts().GetString("STATISTIC_HIGHSCORE") + " " +
                   std::to_string(BestScore(round.nTotalScore, stored)));
    }
    if (kiln::Text* t = m_StageText.Get()) {
        const GameplayDataManager* data = round_access::Data();
        const int stages = data ? data->GetNumberOfStages() : 0;
        // The round index counts from 0: index 2 in a maze of 10 stages fills $X$ with 3 and $Y$
        // with 10. Without gameplay data the total is 0.
        std::string text = ReplaceField(Texts().GetString("GAMEPLAY_STAGE"), "$X$",
                                        std::to_string(round.nRoundToStart + 1));
        t->SetText(ReplaceField(std::move(text), "$Y$", std::to_string(stages)));
    }
}

void MazePauseMenu::OnRetryConfirmed() {
    MenuManager* menus = Menus();
    if (m_bPrepareForPlay || m_pMazeProperties == nullptr ||
        (menus != nullptr && menus->shouldStartGameplay())) {
        return;
    }
    // Raised before the payment because a free start runs inside the call and lowers it again.
    // Raised afterwards, it would stay up and block later retries. While it is up, a second
    // confirmation cannot pay again.
    m_bPrepareForPlay = true;
    kiln::Handle<MazePauseMenu> me(this);
    const EGameStart started = PayMazeStart(*this, *m_pMazeProperties, [me] {
        // The start can run after this method has returned, so the screen and its maze are checked
        // again; false means no game was started.
        MazePauseMenu* pause = me.Get();
        if (pause == nullptr || pause->m_pMazeProperties == nullptr) return false;
        pause->m_bPrepareForPlay = false;
        // The running game is abandoned only here, once the start goes ahead, so a refused payment
        // leaves it as it was.
        PlayerProgressManager::ResetEntityInventoryAmountUpdateAll();
        GameStatsManager::Instance().OnAbandonGame();
        return StartMazesGame(*pause, *pause->m_pMazeProperties, 0);
    });
    if (started != EGameStart::NOT_PAID) {
        m_bRetryOnVisible = false;
        return;
    }
    m_bPrepareForPlay = false;
    if (m_bRetryOnVisible) {
        // A second refusal after the quarters popup does not reopen it.
        m_bRetryOnVisible = false;
        return;
    }
    Statistics::SetProductType(Statistics::EProductType::UNDEFINED);
    // Armed before the popup opens. On return OnVisible calls OnRetryConfirmed again, which finds
    // the flag set and, if refused once more, clears it and stops.
    m_bRetryOnVisible = true;
    OpenMazePricePopup(Menus(), MazeStartPrice(*m_pMazeProperties));
}

void MazePauseMenu::OnVisible() {
    if (m_bRetryOnVisible) OnRetryConfirmed();
}

void MazePauseMenu::DumpState(nlohmann::json& state) const {
    // -1 stands for no maze, and a missing text widget is written as an empty string, so the keys
    // are present in either case.
    state["maze"] = m_pMazeProperties ? m_pMazeProperties->id : -1;
    state["score"] = m_pScore ? m_pScore->text : std::string();
    state["highScore"] = m_pHighScore ? m_pHighScore->text : std::string();
    state["stage"] = m_StageText ? m_StageText->text : std::string();
    state["retryLabel"] =
        retryBtn_ && retryBtn_->m_pTextLabel ? retryBtn_->m_pTextLabel->text : std::string();
}

}  // namespace nomzo
