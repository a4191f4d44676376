/*
 * Shows the result of a finished mazes game and leads to a retry or back to the browser.
 * Activation clears the state of the previous game, starts listening for the score submission and
 * refreshes the page from the round record, the maze's entry and the stored best score. When the
 * submission answers, the same refresh runs again, so it has to be repeatable; the first win is
 * latched in justWon_ for that reason. Retry goes through the paid start, while next hands the
 * maze and its first win back to the manager.
 */
#include "game/screens/round/mazes/maze_results_menu.h"

#include "game/core/device/app_info.h"
#include "game/core/texts/global_texts_manager.h"
#include "game/menus/loading_manager.h"
#include "game/menus/menu_manager.h"
#include "game/online/request_manager.h"
#include "game/online/statistics.h"
#include "game/progression/achievements_manager.h"
#include "game/progression/game_stats_manager.h"
#include "game/progression/leaderboard_manager.h"
#include "game/progression/mazes_manager.h"
#include "game/progression/player_progress_manager.h"
#include "game/round/logics.h"
#include "game/round_model/model/round_access.h"
#include "game/screens/round/mazes/maze_paid_start.h"
#include "game/screens/round/mazes/maze_screen_looks.h"
#include "game/screens/round/statistics_table.h"
#include "kiln/services/log.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(MazeResultsMenu, RoundScreen) {
    KILN_FIELD(m_pCrownPref);
    KILN_FIELD(m_pTitleTxt);
    KILN_FIELD(m_pScoreTxt);
    KILN_FIELD(m_pHighscoreTxt);
    KILN_FIELD(m_pScoreTablePref);
    KILN_FIELD(m_pRetryBtnPref);
    KILN_FIELD(m_pNextBtnPref);
    KILN_FIELD(m_pLeaderboardBtnPref);
    KILN_FIELD(m_pRetryColor);
    KILN_FIELD(m_pNextColor);
    KILN_FIELD(m_pLeaderboardColor);
    KILN_METHOD(OnRetryBtnClicked);
    KILN_METHOD(OnNextBtnClicked);
    KILN_METHOD(OnLeaderboardBtnClicked);
}

namespace {

const TextsData& Texts() {
    return GlobalTextsManager::TXT();
}

// The board is addressed by game type and maze id together, so each maze has a best score of its
// own.
std::int64_t StoredBest(int mazeId) {
    LeaderboardManager& boards = LeaderboardManager::Instance();
    return boards
        .GetLeaderboardScore(EGameType::GAME_TYPE_MAZES,
                             boards.GetLeaderboardGameDataInfo(EGameType::GAME_TYPE_MAZES, mazeId))
        .Score;
}

}  // namespace

// Builds label keys with value texts and touches no widget; RefreshUI translates the keys when it
// fills the table. The maze name is the one value that is not a number.
std::vector<MazeResultsMenu::StatisticRow> MazeResultsMenu::StatisticsRows(
    const MazeElemReceivedData& maze, const RoundStaticRMSData& round) {
    const GameplayStatsRMSData& s = round.pGameplayStatsRMSData;
    const auto n = [](long long v) { return std::to_string(v); };
    // The order here is the order in which the rows are handed to the table. The stage index
    // counts from 0, so index 4 is shown as stage 5.
    return {
        {"STATISTIC_MAZE", maze.name},
        {"SCORE_TITLE", n(round.nTotalScore)},
        {"STATISTIC_STAGE_REACHED", n(round.nRoundToStart + 1LL)},
        {"STATISTIC_STAGE_RUN_BONUS", n(round.GetBonusStageRunScore())},
        {"STATISTIC_PELLETS_EATEN", n(s.m_nEatenPellets)},
        {"STATISTIC_POWER_PELLETS_EATEN", n(s.m_nEatenPowerPellets)},
        {"STATISTIC_GHOSTS_EATEN", n(s.EatenGhostsTotal())},
        {"STATISTIC_GHOST_RUN_BONUS", n(round.GetBonusGhostRunScore())},
        {"STATISTIC_FRUITS_EATEN",
         n(static_cast<long long>(s.m_nEatenFruits) + s.m_nEatenBonusFruits)},
        {"STATISTIC_FRUIT_RUN_BONUS", n(round.GetBonusFruitRunScore())},
        {"STATISTIC_EXTRA_LIFE_BONUS", n(round.GetBonusExtraLifeScore())},
    };
}

void MazeResultsMenu::OnCreated() {
    RoundScreen::OnCreated();
    // Connected once at creation; connecting at each activation would make one return to the page
    // attempt the retry several times.
    OnPageVisible.Connect([this] { OnVisible(); }).Release();
}

void MazeResultsMenu::PreInitAllPrefabInstances() {
    RoundScreen::PreInitAllPrefabInstances();
    bool fresh = PreInitPrefabInstanceGetComponent(m_pRetryBtnPref.Get(), retryBtn_);
    // The lookup comes first in the expression so that it runs even when fresh is already true;
    // short-circuiting would leave this button unresolved.
    fresh = PreInitPrefabInstanceGetComponent(m_pNextBtnPref.Get(), nextBtn_) || fresh;
    fresh =
        PreInitPrefabInstanceGetComponent(m_pLeaderboardBtnPref.Get(), leaderboardBtn_) || fresh;
    if (!m_pCrownAnimator) m_pCrownAnimator = CrownAnimatorOf(m_pCrownPref.Get());
    if (fresh) DressButtons();
}

void MazeResultsMenu::DressButtons() {
    // The buttons keep a handle and a method pointer, and the handle is resolved at the click, so
    // a screen that has gone is skipped.
    kiln::Handle<MazeResultsMenu> me(this);
    const auto bind = [me](void (MazeResultsMenu::*fn)()) {
        return [me, fn] {
            if (MazeResultsMenu* s = me.Get()) (s->*fn)();
        };
    };
    if (auto* b = retryBtn_.Get()) {
        std::string label = Texts().GetString("RETRY");
        // PreInitAllPrefabInstances can dress the buttons before a maze is set, and the label then
        // has no price. The refresh dresses them again with it.
        if (m_pMazeProperties != nullptr && MazeStartPrice(*m_pMazeProperties).amount > 0) {
            label += "  " + PriceLabelText(MazeStartPrice(*m_pMazeProperties));
        }
        b->Init(m_pRetryColor, label, bind(&MazeResultsMenu::OnRetryBtnClicked));
    }
    if (auto* b = nextBtn_.Get()) {
        b->Init(m_pNextColor, Texts().GetString("CONTINUE_BUTTON"),
                bind(&MazeResultsMenu::OnNextBtnClicked));
    }
    if (auto* b = leaderboardBtn_.Get()) {
        b->Init(m_pLeaderboardColor, Texts().GetString("PROFILE_LEADERBOARDS"),
                bind(&MazeResultsMenu::OnLeaderboardBtnClicked));
        // The connection is read when the button is dressed, so going on or offline shows up at
        // the next refresh, not at once.
        b->gameObject().SetActive(AppInfo::IsConnectedToNetwork(EInternetPopupType::NONE));
    }
}

void MazeResultsMenu::OnActivated() {
    RoundScreen::OnActivated();
    // Both flags belong to one showing. RefreshUI only ever raises justWon_, so without this reset
    // an earlier first win would play the unlock for the next game too.
    started_ = false;
    justWon_ = false;
    if (RequestManager* requests = RequestManager::Instance()) {
        kiln::Handle<MazeResultsMenu> me(this);
        // The answer can come after the screen has gone, hence the handle. A null reward list is
        // passed on as an empty one, so the callback can take a reference.
        requests->StartListeningForSetScore([me](bool success,
                                                 const std::vector<std::int64_t>* rewards) {
            if (MazeResultsMenu* s = me.Get()) {
                s->OnSubmitScoreCallback(success, rewards ? *rewards : std::vector<std::int64_t>{});
            }
        });
    }
    AchievementsManager::Instance().Flush();
    RefreshUI();
}

void MazeResultsMenu::RefreshUI() {
    MazesManager& mazes = MazesManager::Instance();
    const RoundStaticRMSData& round = round_access::RoundRecord();
    // The maze comes from the round record and not from the last played id, which the manager may
    // have dropped by now. An unknown id leaves the page as it was.
    MazeElemReceivedData* maze = mazes.TryGetMazeInfo(round.nGameID);
    if (maze == nullptr) return;
    m_pMazeProperties = maze;
    mazes.SetLastPlayedMazeID(maze->id);
    // Needs m_pMazeProperties from just above, since the retry price is read through it.
    DressButtons();
    if (kiln::Text* t = m_pTitleTxt.Get()) t->SetText(maze->name);
    if (kiln::Text* t = m_pScoreTxt.Get()) t->SetText(std::to_string(round.nTotalScore));
    if (kiln::Text* t = m_pHighscoreTxt.Get()) {
        t->SetText(ReplaceField(Texts().GetString("TOURNAMENTS_HIGHSCORE"), "$X$",
                                std::to_string(StoredBest(maze->id))));
    }
    // The win recorded the maze's first win before this screen: the unlock
    // plays while the catalogue still marks the maze as just completed.
    justWon_ = justWon_ || mazes.MazeRecentlyCompleted();
    if (kiln::Animator* crown = m_pCrownAnimator.Get(); crown && justWon_) {
        crown->SetTrigger(kCrownUnlock);
        crownShown_ = kCrownUnlock;
    } else {
        SetCrownState(crown, maze->wins);
        // Kept as text for DumpState, and set even when there is no crown animator: 0 wins records
        // the lock state, 1 or more the already unlocked one.
        crownShown_ = maze->wins > 0 ? kCrownAlreadyUnlocked : kCrownLock;
    }
    // A fresh table for every game (the previous one goes).
    if (PreInitPrefabInstanceForceCreate(m_pScoreTablePref.Get(), m_pScoreTable)) {
        if (auto* table =
                m_pScoreTable ? m_pScoreTable->GetComponent<StatisticsTable>() : nullptr) {
            std::vector<StatisticsTable::Details> rows;
            for (const StatisticRow& row : StatisticsRows(*maze, round)) {
                rows.push_back({Texts().GetString(row.first), row.second});
            }
            table->Init(rows, true,
                        DifficultyColor(maze->difficulty).value_or(kiln::Color::White()));
        }
    }
}

// Pays for another game of the same maze and starts it. Unlike the pause screen's retry, each
// refusal opens the popup, also after a return from it.
void MazeResultsMenu::OnRetryBtnClicked() {
    if (m_pMazeProperties == nullptr || started_) return;
    // Uses up a pending play request before paying, so one return to the page leads to one
    // attempt.
    m_bPlayOnVisible = false;
    kiln::Handle<MazeResultsMenu> me(this);
    const EGameStart started = PayMazeStart(*this, *m_pMazeProperties, [me] {
        MazeResultsMenu* results = me.Get();
        // Checked again because the start may run after the click has returned, when the screen,
        // its maze or the started state may have changed.
        if (results == nullptr || results->m_pMazeProperties == nullptr || results->started_) {
            return false;
        }
        Statistics::OnEventInventoryAll(true);
        PlayerProgressManager::ResetEntityInventoryAmountUpdateAll();
        // Raised before the launch, so a further click or a late start is turned away; OnActivated
        // lowers it again.
        results->started_ = true;
        return StartMazesGame(*results, *results->m_pMazeProperties, -1);
    });
    if (started == EGameStart::NOT_PAID)
        OpenMazePricePopup(Menus(), MazeStartPrice(*m_pMazeProperties));
}

void MazeResultsMenu::OnVisible() {
    if (m_bPlayOnVisible) OnRetryBtnClicked();
}

void MazeResultsMenu::OnNextBtnClicked() {
    MazesManager& mazes = MazesManager::Instance();
    // The catalogue forgets the last played maze and its first win once it
    // has nothing left to download, which can happen while the results are
    // up: the browser is handed both again, so it centres on the maze and
    // plays its crown's unlock.
    if (m_pMazeProperties != nullptr) {
        mazes.SetLastPlayedMazeID(m_pMazeProperties->id);
        if (justWon_) mazes.SetMazeRecentlyCompleted(true);
    }
    // Cleared once handed over, so a second press does not mark the maze as just completed again.
    justWon_ = false;
    mazes.CheckMazes(true, EMazesAllowReqState::NONE);
}

void MazeResultsMenu::OnLeaderboardBtnClicked() {
    // The social platform's boards are not connected in this game.
    kiln::Log::Info("mazes: the social leaderboards are not connected");
}

void MazeResultsMenu::OnSubmitScoreCallback(bool bSuccess,
                                            const std::vector<std::int64_t>& /*rewards*/) {
    // An answer that arrives while the screen is hidden is dropped; OnActivated refreshes the page
    // anyway when it is shown again.
    if (!gameObject().activeInHierarchy()) return;
    PlayerProgressManager::ResetEntityInventoryAmountUpdateAll();
    // Only a failed submission resets the game index. The page is refreshed in both cases, so a
    // changed best score is picked up.
    if (!bSuccess) GameStatsManager::Instance().ResetCurrentGameIdx();
    RefreshUI();
}

void MazeResultsMenu::DumpState(nlohmann::json& state) const {
    // Missing parts are written as -1, an empty string or false, so a dump taken before the first
    // refresh has the same keys.
    state["maze"] = m_pMazeProperties ? m_pMazeProperties->id : -1;
    state["crown"] = crownShown_;
    state["score"] = m_pScoreTxt ? m_pScoreTxt->text : std::string();
    state["highScore"] = m_pHighscoreTxt ? m_pHighscoreTxt->text : std::string();
    state["retryLabel"] =
        retryBtn_ && retryBtn_->m_pTextLabel ? retryBtn_->m_pTextLabel->text : std::string();
    state["leaderboardShown"] =
        leaderboardBtn_ ? leaderboardBtn_->gameObject().activeSelf() : false;
}

}  // namespace nomzo
