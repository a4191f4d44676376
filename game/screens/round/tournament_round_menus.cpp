/*
 * Fills the pause and results pages of a tournament round, and starts a new attempt from either
 * one once PayAndPlay has dealt with the price. Each page's Refresh fetches the selected
 * tournament again and caches the raw pointer, which the button handlers then use, so Refresh has
 * to run before them. The retry paths share one pattern: PayAndPlay receives the page, the price,
 * the m_bRetryOnVisible flag and a callback that calls StartPlay, and OnVisible tries again if it
 * finds the flag set. The results page also listens for the outcome of the score submission and
 * refreshes its rank and medals when that arrives.
 */
#include "game/screens/round/tournament_round_menus.h"

#include "game/core/base/time_manager.h"
#include "game/core/device/app_info.h"
#include "game/core/texts/global_texts_manager.h"
#include "game/menus/loading_manager.h"
#include "game/menus/menu_manager.h"
#include "game/menus/top_bar_inventory.h"
#include "game/online/request_manager.h"
#include "game/online/statistics.h"
#include "game/progression/achievements_manager.h"
#include "game/progression/game_stats_manager.h"
#include "game/progression/player_progress_manager.h"
#include "game/progression/tournament_manager.h"
#include "game/round/level_manager.h"
#include "game/round/logics.h"
#include "game/round/logics_manager.h"
#include "game/round_model/model/round_access.h"
#include "game/screens/round/abandon_game_popup_menu.h"
#include "game/screens/round/statistics_table.h"
#include "game/screens/round/tournament_errors_popup.h"
#include "game/screens/round/tournament_menu.h"
#include "kiln/core/game_object.h"
#include "kiln/services/log.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(TournamentInfoGoalUI, kiln::Component) {
    KILN_FIELD(m_pImgGoal);
    KILN_FIELD(m_pTxtGoal);
}
KILN_REGISTER_COMPONENT(TournamentPauseMenu, RoundScreen) {
    KILN_FIELD(m_pInfoGoalUI);
    KILN_FIELD(m_pPreview);
    KILN_FIELD(m_pScore);
    KILN_FIELD(m_pHighScore);
    KILN_FIELD(m_pRetryButton);
    KILN_FIELD(m_pRetryLabelTxt);
    KILN_FIELD(m_pRetryLabelImg);
}
// m_pScoreTable is not listed because PreInitAllPrefabInstances fills it from m_pScoreTablePref.
KILN_REGISTER_COMPONENT(TournamentResultsMenu, RoundScreen) {
    KILN_FIELD(m_pScoreTxt);
    KILN_FIELD(m_pMedalsBar);
    KILN_FIELD(m_pMedalsBarAnimator);
    KILN_FIELD(m_arrMedalsImgs_);
    KILN_FIELD(m_pScoreTablePref);
    KILN_FIELD(m_pHighscoreTxt);
    KILN_FIELD(m_pRankTxt);
    KILN_FIELD(m_pOfflinePanel);
    KILN_FIELD(m_pRetryButton);
    KILN_FIELD(m_pLeaderboardButton);
    KILN_FIELD(m_pRetryLabelTxt);
    KILN_FIELD(m_pRetryLabelImg);
    KILN_METHOD(OnRetryBtnClicked);
    KILN_METHOD(OnNextBtnClicked);
    KILN_METHOD(OnLeaderboardBtnClick);
}

void RegisterTournamentRoundMenusTypes() {
    kiln::RegisterComponents<TournamentInfoGoalUI, TournamentPauseMenu, TournamentResultsMenu>();
}

using S = TournamentsErrorsPopupState;

namespace {

void SetText(kiln::Text* text, const std::string& value) {
    if (text != nullptr) text->SetText(value);
}

void SetActive(kiln::GameObject* object, bool active) {
    if (object != nullptr) object->SetActive(active);
}

bool Online() {
    return AppInfo::IsConnectedToNetwork(EInternetPopupType::NONE);
}

// A missing tournament counts as expired, so a caller that gets false back may use the pointer
// without a null check of its own.
bool HasExpired(Tournament* t) {
    return t == nullptr || t->CheckIfHasEpired(TimeManager::EpochTime());
}

// The retry button's price: "FREE" or the price with its currency's picture.
void ShowRetryPrice(const Tournament* t, kiln::Text* label, kiln::Image* image) {
    const TournamentData* data = t ? t->GetTournamentData() : nullptr;
    // Without data the label and picture keep what they last showed.
    if (data == nullptr) return;
    NavigationButtonProperties prop;
    tournament_ui::SetPriceLabel(prop, data->Price);
    SetText(label, tournament_ui::PriceText(prop));
    if (image != nullptr) {
        // A price label with no item picture, such as a text-only one, hides the image object, so
        // no empty picture stays beside the text.
        image->gameObject().SetActive(prop.m_pSpriteLabelItem != nullptr);
        image->SetSprite(prop.m_pSpriteLabelItem);
    }
}

// Gives 0 when no score is stored for this tournament id, so the result can go straight into a
// maximum.
std::int64_t StoredBest(int tid) {
    const LeaderboardScore* stored = tournament_ui::StoredScore(tid);
    return stored ? stored->Score : 0;
}

}  // namespace

// Goal widget ------------------------------------------------------------------------

void TournamentInfoGoalUI::Init(const std::shared_ptr<kiln::Sprite>& pGoalSprite,
                                const std::optional<std::string>& sGoalTxt) {
    // A null sprite or an absent goal text leaves the widget's present content in place and does
    // not clear it.
    if (kiln::Image* img = m_pImgGoal.Get(); img != nullptr && pGoalSprite)
        img->SetSprite(pGoalSprite);
    if (kiln::Text* text = m_pTxtGoal.Get(); text != nullptr && sGoalTxt) text->SetText(*sGoalTxt);
}

// Pause ------------------------------------------------------------------------------

void TournamentPauseMenu::OnCreated() {
    RoundScreen::OnCreated();
    OnPageVisible.Connect([this] { OnVisible(); }).Release();
}

void TournamentPauseMenu::OnActivated() {
    RoundScreen::OnActivated();
    Refresh();
    // Drops a retry left pending from an earlier showing, so that OnVisible cannot start a payment
    // the player did not ask for this time.
    m_bRetryOnVisible = false;
}

void TournamentPauseMenu::OnDeactivated() {
    RoundScreen::OnDeactivated();
    m_bRetryOnVisible = false;
}

void TournamentPauseMenu::RestorePage() {
    RoundScreen::RestorePage();
    // The page may have been covered for a while, so the best score, the price and the expiry are
    // read again.
    Refresh();
}

void TournamentPauseMenu::Refresh() {
    m_pCurrentTournament = TournamentManager::Instance().GetSelectedTournament();
    Tournament* t = m_pCurrentTournament;
    const TournamentData* data = t ? t->GetTournamentData() : nullptr;
    // Returning here leaves the whole page as it was, retry button included; only
    // m_pCurrentTournament has changed.
    if (data == nullptr) return;
    ShowRetryPrice(t, m_pRetryLabelTxt.Get(), m_pRetryLabelImg.Get());
    if (TournamentInfoGoalUI* goal = m_pInfoGoalUI.Get()) {
        goal->Init(tournament_ui::Sprite(TournamentManager::GetTournamentObjectiveSprite(data)),
                   TournamentManager::GetTournamentObjectiveTxt(data));
    }
    if (kiln::Image* preview = m_pPreview.Get()) {
        if (auto sprite = tournament_ui::Preview(t)) preview->SetSprite(sprite);
    }
    const std::int64_t score = round_access::RoundRecord().GetScore();
    SetText(m_pScore.Get(), std::to_string(score));
    // Both as 64-bit integers: a float would round scores above 2^24.
    SetText(m_pHighScore.Get(), std::to_string(std::max(score, StoredBest(data->Tid))));
    // Only expiry hides the button. Being offline does not, and a press is then answered by the
    // popup in MayAskRetry.
    SetActive(m_pRetryButton.Get(), !HasExpired(t));
}

// Expiry is tested again here because the tournament can run out while the page is open, after
// Refresh has shown the button. It is tested before the network, so an expired tournament reports
// expiry even when the device is offline.
bool TournamentPauseMenu::MayAskRetry() {
    if (HasExpired(m_pCurrentTournament)) {
        TournamentsErrorsPopupMenu::Open(Menus(),
                                         S::INGAME_TOURNAMENT_PAUSE___ERROR_EXPIRED__CLOSE);
        return false;
    }
    if (!Online()) {
        TournamentsErrorsPopupMenu::Open(Menus(), S::PLAY_TOURNAMENT___NO_INTERNET);
        return false;
    }
    return true;
}

// Clears the saved round and destroys the running logics first, then records the abandoned game,
// and only then lets the tournament manager carry on from the pause page. The launcher may be
// absent, in which case there is no logics object to destroy through it.
void TournamentPauseMenu::OnExitConfirmed() {
    Logics::ResetGameplaySave(false, true);
    if (LogicsManager* launcher = Launcher()) launcher->DestroyLogicsObject();
    GameStatsManager::Instance().OnAbandonGame();
    TournamentManager::Instance().CheckTournaments(TransitionFromPage::PAUSE);
}

void TournamentPauseMenu::OnRetryConfirmed() {
    MenuManager* menus = Menus();
    // m_bPrepareForPlay stays up from the payment call until its callback runs or the call returns
    // false, so a second confirmation in between cannot pay twice.
    if (m_bPrepareForPlay || (menus != nullptr && menus->shouldStartGameplay())) return;
    const TournamentData* data =
        m_pCurrentTournament ? m_pCurrentTournament->GetTournamentData() : nullptr;
    if (data == nullptr) return;
    m_bPrepareForPlay = true;
    // The callback can run later, when this screen may be gone, so it holds a handle and not this.
    // Only clearing the flag needs the screen; the two manager calls go ahead without it.
    kiln::Handle<TournamentPauseMenu> me(this);
    const bool paid = tournament_ui::PayAndPlay(*this, data->Price, m_bRetryOnVisible, [me] {
        if (TournamentPauseMenu* pause = me.Get()) pause->m_bPrepareForPlay = false;
        // The interrupted round is recorded as abandoned before StartPlay begins the next one, and
        // only once the payment has gone through, so a failed payment leaves the paused round
        // untouched.
        GameStatsManager::Instance().OnAbandonGame();
        TournamentManager::Instance().StartPlay();
    });
    // No play follows from this call, so the guard is lifted; otherwise later confirmations would
    // be ignored.
    if (!paid) m_bPrepareForPlay = false;
}

void TournamentPauseMenu::OnVisible() {
    if (m_bRetryOnVisible) OnRetryConfirmed();
}

void TournamentPauseMenu::DumpState(nlohmann::json& state) const {
    state["score"] = m_pScore ? m_pScore->text : "";
    state["highScore"] = m_pHighScore ? m_pHighScore->text : "";
    state["retryShown"] = m_pRetryButton && m_pRetryButton->activeSelf();
    state["retryPrice"] = m_pRetryLabelTxt ? m_pRetryLabelTxt->text : "";
    state["goal"] =
        m_pInfoGoalUI && m_pInfoGoalUI->m_pTxtGoal ? m_pInfoGoalUI->m_pTxtGoal->text : "";
}

// Results ----------------------------------------------------------------------------

void TournamentResultsMenu::OnCreated() {
    OnPageVisible.Connect([this] { OnVisible(); }).Release();
    RoundScreen::OnCreated();
}

void TournamentResultsMenu::PreInitAllPrefabInstances() {
    RoundScreen::PreInitAllPrefabInstances();
    // Refresh skips the statistics table while m_pScoreTable is empty, so this lookup must come
    // before the first Refresh for the table to be filled.
    PreInitPrefabInstanceGetComponent(m_pScoreTablePref.Get(), m_pScoreTable);
}

void TournamentResultsMenu::OnActivated() {
    RoundScreen::OnActivated();
    if (RequestManager* requests = RequestManager::Instance()) {
        // The answer may arrive after the screen has been destroyed; the handle then yields null
        // and the answer is dropped.
        kiln::Handle<TournamentResultsMenu> self(this);
        requests->StartListeningForSetScore(
            [self](bool success, const std::vector<std::int64_t>* rewards) {
                if (TournamentResultsMenu* screen = self.Get())
                    screen->OnSubmitScoreCallback(success, rewards);
            });
    }
    // With no game stats in the list the medals are worked out at once from the stored rank.
    // Otherwise the bar waits for OnSubmitScoreCallback to raise the flag. This must precede
    // Refresh, which reads the flag.
    if (GameStatsManager::Instance().arrGameStats().empty()) m_bShouldUpdateMedalsAnim = true;
    Refresh();
    // Has to follow Refresh, which sets m_pCurrentTournament; a null tournament also opens the
    // popup.
    if (HasExpired(m_pCurrentTournament)) {
        TournamentsErrorsPopupMenu::Open(
            Menus(), S::INGAME_TOURNAMENT_RESULTS___ERROR_EXPIRED__GOTO_TOURNAMENTS);
    }
    AchievementsManager::Instance().Flush();
}

void TournamentResultsMenu::OnDeactivated() {
    RoundScreen::OnDeactivated();
    m_bRetryOnVisible = false;
}

// Lights the first won medals and dims the rest: won = 2 lights indexes 0 and 1 and dims index 2,
// and 0 dims the whole bar. The count is kept for DumpState.
void TournamentResultsMenu::ShowMedals(int won) {
    m_nMedalsWon = won;
    if (kiln::Animator* animator = m_pMedalsBarAnimator.Get())
        animator->SetInteger("MedalsWon", won);
    for (std::size_t i = 0; i < m_arrMedalsImgs_.size(); ++i) {
        if (kiln::Image* medal = m_arrMedalsImgs_[i].Get()) {
            medal->color = static_cast<int>(i) < won ? kiln::Color::White()
                                                     : kiln::Color{0.25f, 0.25f, 0.3f, 0.6f};
            // The colour is written straight into the field, so the image has to be told to
            // redraw.
            medal->SetAllDirty();
        }
    }
}

void TournamentResultsMenu::Refresh() {
    m_pCurrentTournament = TournamentManager::Instance().GetSelectedTournament();
    const TournamentData* data =
        m_pCurrentTournament ? m_pCurrentTournament->GetTournamentData() : nullptr;
    if (data == nullptr) return;
    const TextsData& txt = GlobalTextsManager::TXT();
    ShowRetryPrice(m_pCurrentTournament, m_pRetryLabelTxt.Get(), m_pRetryLabelImg.Get());
    // Null when nothing is stored for this tournament; the best score and the rank then both fall
    // back to 0.
    const LeaderboardScore* stored = tournament_ui::StoredScore(data->Tid);
    SetText(m_pHighscoreTxt.Get(),
            tournament_ui::ReplaceAll(txt.TOURNAMENTS_HIGHSCORE.str(), "$X$",
                                      std::to_string(stored ? stored->Score : 0)));

    // The statistics table: a title row in the difficulty's colour and the
    // game's counts.
    const RoundStaticRMSData& round = round_access::RoundRecord();
    const GameplayStatsRMSData& stats = round.pGameplayStatsRMSData;
    if (StatisticsTable* table = m_pScoreTable.Get()) {
        table->Init(
            {{txt.STATISTIC_TOURNAMENT.str(), data->Name},
             {txt.SCORE_TITLE.str(), std::to_string(round.nTotalScore)},
             {txt.STATISTIC_FRUITS_EATEN.str(), std::to_string(stats.m_nEatenFruits)},
             {txt.STATISTIC_GHOSTS_EATEN.str(), std::to_string(stats.EatenGhostsTotal())},
             {txt.STATISTIC_PELLETS_EATEN.str(), std::to_string(stats.m_nEatenPellets)},
             {txt.STATISTIC_POWER_PELLETS_EATEN.str(), std::to_string(stats.m_nEatenPowerPellets)}},
            true, tournament_ui::DifficultyColor(data->DifficultyType));
    }
    SetText(m_pScoreTxt.Get(), std::to_string(round.GetScore()));

    const bool online = Online();
    const std::int64_t rank = stored ? stored->Rank : 0;
    // The rank and medals bar share the page with the offline panel: exactly one side is switched
    // on, according to the connection.
    SetActive(m_pRankTxt ? &m_pRankTxt->gameObject() : nullptr, online);
    SetActive(m_pMedalsBar.Get(), online);
    SetActive(m_pOfflinePanel.Get(), !online);
    if (online) {
        SetText(m_pRankTxt.Get(), tournament_ui::ReplaceAll(txt.TOURNAMENTS_RANK.str(), "$X$",
                                                            tournament_ui::RankText(rank)));
        // The flag is used up only while online. An offline Refresh leaves it raised for a later
        // one, and further refreshes do not set the medals again until a new submission result
        // arrives.
        if (m_bShouldUpdateMedalsAnim) {
            m_bShouldUpdateMedalsAnim = false;
            m_eRewardType = data->GetCurrentRewardTypeByRank(rank);
            using R = ETournamentRewardType;
            // Turns the reward type into a medal count, so a silver rank gives 2 and lights bronze
            // and silver. A rank outside the three bands gives 0.
            ShowMedals(m_eRewardType == R::TOURNAMENT_REWARD_TYPE__BRONZE   ? 1
                       : m_eRewardType == R::TOURNAMENT_REWARD_TYPE__SILVER ? 2
                       : m_eRewardType == R::TOURNAMENT_REWARD_TYPE__GOLD   ? 3
                                                                            : 0);
        }
    }
    // Unlike on the pause page, expiry does not hide retry here; OnRetryBtnClicked answers it with
    // a popup.
    SetActive(m_pRetryButton.Get(), online);
    SetActive(m_pLeaderboardButton.Get(), online);
}

void TournamentResultsMenu::OnRetryBtnClicked() {
    if (HasExpired(m_pCurrentTournament)) {
        TournamentsErrorsPopupMenu::Open(
            Menus(), S::INGAME_TOURNAMENT_RESULTS___ERROR_EXPIRED__GOTO_TOURNAMENTS);
        return;
    }
    if (!Online()) {
        TournamentsErrorsPopupMenu::Open(Menus(), S::PLAY_TOURNAMENT___NO_INTERNET);
        return;
    }
    MenuManager* menus = Menus();
    if (menus != nullptr && menus->shouldStartGameplay()) return;
    // The pointer is not null here, since HasExpired reports a null tournament as expired and the
    // method has already returned.
    const TournamentData* data = m_pCurrentTournament->GetTournamentData();
    // The callback captures nothing of the screen, so it needs no handle. It does not call
    // OnAbandonGame as the pause page does, because the round has already ended.
    tournament_ui::PayAndPlay(*this, data->Price, m_bRetryOnVisible,
                              [] { TournamentManager::Instance().StartPlay(); });
}

void TournamentResultsMenu::OnVisible() {
    // Goes through the whole button handler, so expiry and connection are checked afresh before
    // paying.
    if (m_bRetryOnVisible) OnRetryBtnClicked();
}

void TournamentResultsMenu::OnLeaderboardBtnClick() {
    const TournamentData* data =
        m_pCurrentTournament ? m_pCurrentTournament->GetTournamentData() : nullptr;
    if (data == nullptr) return;
    LeaderboardManager::Instance().TryToOpenLeaderboardEntriesPage(EGameType::GAME_TYPE_TOURNAMENT,
                                                                   data->Tid);
}

void TournamentResultsMenu::OnNextBtnClicked() {
    // The ads service shows nothing in this system and reports back at once.
    TournamentManager::Instance().CheckTournaments(TransitionFromPage::RESULTS);
}

void TournamentResultsMenu::OnSubmitScoreCallback(bool bSuccess,
                                                  const std::vector<std::int64_t>* /*rewards*/) {
    // A result that arrives while the page is hidden is ignored, and on failure the game index is
    // then not reset either.
    if (!gameObject().activeInHierarchy()) return;
    if (!bSuccess) GameStatsManager::Instance().ResetCurrentGameIdx();
    // Raised after a failure too, so the medals are then set from whatever rank is stored.
    m_bShouldUpdateMedalsAnim = true;
    Refresh();
}

void TournamentResultsMenu::DumpState(nlohmann::json& state) const {
    // A text that is hidden, by itself or through a parent, is reported as empty, so the dump
    // shows what the player can see; the rank, for example, is empty offline.
    const auto text = [](const kiln::Handle<kiln::Text>& t) {
        return t && t->gameObject().activeInHierarchy() ? t->text : std::string();
    };
    state["score"] = text(m_pScoreTxt);
    state["highScore"] = text(m_pHighscoreTxt);
    state["rank"] = text(m_pRankTxt);
    state["medalsWon"] = m_nMedalsWon;
    state["offline"] = m_pOfflinePanel && m_pOfflinePanel->activeSelf();
    state["retryShown"] = m_pRetryButton && m_pRetryButton->activeSelf();
    // Created as an array so that a page without a table dumps an empty list and not null.
    nlohmann::json table = nlohmann::json::array();
    if (const StatisticsTable* t = m_pScoreTable.Get()) {
        for (const auto& line : t->m_pLines) {
            if (const kiln::GameObject* row = line.Get()) {
                // A row with too few children, or a child without a text, gives an empty cell, so
                // each row still dumps two entries.
                const auto cell = [row](int i) {
                    const kiln::Transform& tr = row->transform();
                    const auto* c = tr.childCount() > i
                                        ? tr.GetChild(i)->gameObject().GetComponent<kiln::Text>()
                                        : nullptr;
                    return c ? c->text : std::string();
                };
                table.push_back({cell(0), cell(1)});
            }
        }
    }
    state["table"] = std::move(table);
}

}  // namespace nomzo
