/*
 * Presents a won maze or tournament round and updates itself when the backend's answer to the
 * score comes in. OnActivated resets the panels, starts listening for that answer and calls
 * RefreshMenu, which at first draws the version without a prize. OnSubmitScoreCallback then stores
 * the token total, may set m_bPrizeWon, and calls RefreshMenu again. Two flags, m_bNeedsUpdate and
 * m_bTryConnectForReward, put off work to the next Tick.
 */
#include "game/screens/round/congratulations_win_menu.h"

#include "game/core/base/logic_event_manager.h"
#include "game/menus/menu_manager.h"
#include "game/menus/text_sharp.h"
#include "game/online/request_manager.h"
#include "game/progression/game_stats_manager.h"
#include "game/progression/mazes_manager.h"
#include "game/progression/player_progress_manager.h"
#include "game/progression/tournament_manager.h"
#include "game/round/logics.h"
#include "game/round_model/model/round_access.h"
#include "game/screens/round/round_screen_helpers.h"
#include "game/screens/round/score_results_widget.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(CongratulationsWinMenu, MenuScreen) {
    KILN_FIELD(m_pTokensPanel);
    KILN_FIELD(m_pCrownPanel);
    KILN_FIELD(m_pNomzoPanel);
    KILN_FIELD(m_pTxtMessage);
    KILN_FIELD(m_pTxtButton);
    KILN_FIELD(m_pParticlesPref);
    KILN_FIELD(m_pWinBannerPref);
    KILN_METHOD(OnNextBtnClicked);
    KILN_METHOD(OnTokensAnimFinished);
    KILN_METHOD(OnStartBurstParicles);
    KILN_METHOD(ForceResendScore);
}

namespace {

// The manager hands out a raw pointer, so its list is searched for the shared_ptr to the same
// object. That lets the screen share ownership. The result is null when nothing in the list
// matches.
std::shared_ptr<Tournament> SelectedTournament() {
    TournamentManager& tournaments = TournamentManager::Instance();
    Tournament* selected = tournaments.GetSelectedTournament();
    for (const auto& t : tournaments.GetTournaments()) {
        if (t.get() == selected) return t;
    }
    return nullptr;
}

}  // namespace

// If any step of this lookup fails, m_pParticlesAnimator stays empty and ParticlesTrigger does
// nothing.
void CongratulationsWinMenu::OnCreated() {
    MenuScreen::OnCreated();
    if (PrefabInstance* holder = m_pParticlesPref.Get()) {
        if (kiln::GameObject* particles = holder->GetObject(false)) {
            m_pParticlesAnimator = particles->GetComponentInChildren<kiln::Animator>(true);
        }
    }
}

void CongratulationsWinMenu::OnActivated() {
    MenuScreen::OnActivated();
    if (RequestManager* requests = RequestManager::Instance()) {
        // The handle reads as empty once the screen is gone, so an answer
        // after that reaches nobody.
        kiln::Handle<CongratulationsWinMenu> me(this);
        requests->StartListeningForSetScore(
            [me](bool ok, const std::vector<std::int64_t>* rewards) {
                if (CongratulationsWinMenu* screen = me.Get())
                    screen->OnSubmitScoreCallback(ok, rewards);
            });
    }
    // All three panels start hidden. For mazes RefreshMenu leaves them alone, so what is set in
    // this method stays on screen.
    ShowObject(m_pTokensPanel, false);
    ShowObject(m_pNomzoPanel, false);
    ShowObject(m_pCrownPanel, false);
    // Must be cleared before RefreshMenu below, or a prize from an earlier activation would show
    // before the new answer arrives.
    m_bPrizeWon = false;
    m_pTournament = SelectedTournament();
    m_eGameType = round_access::RoundRecord().eGameType;
    // The ribbon is looked up and given its text while the handle is empty; a later activation
    // keeps the one already found.
    if (!m_pWinBanner) {
        if (PrefabInstance* holder = m_pWinBannerPref.Get()) {
            if (kiln::GameObject* banner = holder->GetObject(false)) {
                if (auto* b = banner->GetComponent<YouWinBanner>()) m_pWinBanner = b->Ribbon();
                if (!m_pWinBanner)
                    m_pWinBanner = banner->GetComponentInChildren<YouWinRibbon>(true);
            }
        }
        if (YouWinRibbon* ribbon = m_pWinBanner.Get())
            ribbon->Init(Txt("CONGRATULATIONS_PAGE_BANNER"));
    }
    // "Hidden" goes first because a first maze win fires "Burst" a few lines below.
    ParticlesTrigger("Hidden");
    MazesManager& mazes = MazesManager::Instance();
    if (const MazeElemReceivedData* maze = mazes.TryGetMazeInfo(mazes.LastPlayedMazeID())) {
        // A win count of 1 is taken as the first win: wins = 1 shows the crown, wins = 4 shows
        // Nomzo.
        const bool first = maze->wins == 1;
        ShowObject(m_pCrownPanel, first);
        ShowObject(m_pNomzoPanel, !first);
        if (first) {
            mazes.SetMazeRecentlyCompleted(true);
            ParticlesTrigger("Burst");
        }
    }
    // Runs last so that a tournament's own choice of panels replaces whatever was set above.
    RefreshMenu();
}

void CongratulationsWinMenu::RefreshMenu() {
    MenuScreen::RefreshMenu();
    kiln::Text* message = m_pTxtMessage.Get();
    kiln::Text* button = m_pTxtButton.Get();
    auto set = [](kiln::Text* t, const std::string& s) {
        if (t != nullptr) t->SetText(s);
    };
    // Tick passes m_pTextImage to TextImage::AddImageInText; while the handle is empty this does
    // nothing.
    auto showImage = [this](bool show) {
        if (kiln::Image* img = m_pTextImage.Get()) img->gameObject().SetActive(show);
    };
    if (m_eGameType == EGameType::GAME_TYPE_MAZES) {
        set(message, Txt("MAZES_WIN_COMPLETED_REOCURRING"));
        set(button, Txt("TOURNAMENTS_WIN_GREAT"));
        showImage(false);
    } else if (m_eGameType == EGameType::GAME_TYPE_TOURNAMENT) {
        // The tokens and Nomzo panels swap on the prize flag, so the second call, after the
        // answer, can turn one into the other.
        ShowObject(m_pTokensPanel, m_bPrizeWon);
        ShowObject(m_pNomzoPanel, !m_bPrizeWon);
        ShowObject(m_pCrownPanel, false);
        if (m_bPrizeWon) {
            set(message, ReplaceToken(Txt("TOURNAMENTS_WIN_COMPLETED_FIRST"), "$X$",
                                      std::to_string(m_nPrizeTokensReceived)));
            set(button, Txt("CLAIM"));
            showImage(true);
            // The picture is left to the next Tick, by which time the message it belongs to has
            // been set.
            m_bNeedsUpdate = true;
        } else {
            set(message, Txt("TOURNAMENTS_WIN_COMPLETED_REOCURRING"));
            set(button, Txt("TOURNAMENTS_WIN_GREAT"));
            showImage(false);
        }
    }
}

void CongratulationsWinMenu::OnSubmitScoreCallback(bool bSuccess,
                                                   const std::vector<std::int64_t>* rewards) {
    // An answer that comes while the screen is inactive is dropped before it touches the inventory
    // or the tournament.
    if (!IsActive()) return;
    PlayerProgressManager::ResetEntityInventoryAmountUpdateAll();
    const TokenRewards won = SumTokenRewards(rewards);
    m_nPrizeTokensReceived = won.total;
    // Bundles and tokens are tested apart: one bundle worth 0 tokens still completes the
    // tournament but shows no prize. A failed answer does neither.
    if (won.bundles > 0 && bSuccess) {
        if (m_eGameType == EGameType::GAME_TYPE_TOURNAMENT && m_pTournament) {
            TournamentManager::Instance().OnTournamentCompleted(m_pTournament.get());
        }
        if (won.total > 0) m_bPrizeWon = true;
    }
    RefreshMenu();
}

void CongratulationsWinMenu::Tick() {
    MenuScreen::Tick();
    // Each flag is cleared before its work is done, so one request is carried out once and not on
    // every frame.
    if (m_bNeedsUpdate) {
        m_bNeedsUpdate = false;
        TextImage::AddImageInText(m_pTxtMessage.Get(), TokenMenuSprite(), 1.5f, m_pTextImage);
    }
    if (m_bTryConnectForReward) {
        m_bTryConnectForReward = false;
        // The connect-for-reward popup, by identity: its right button calls
        // ForceResendScore once the popup is built.
        if (MenuManager* menus = Menus()) {
            menus->SetNextScreen(EMenuScreenType::MENU_POPUP_CONNECT_FOR_REWARD, true, false);
        }
    }
}

// A missing request manager or a refused post sets the flag, and the next Tick opens the popup,
// whose button leads back here. An accepted post clears it.
void CongratulationsWinMenu::ForceResendScore() {
    RequestManager* requests = RequestManager::Instance();
    m_bTryConnectForReward = requests == nullptr || !requests->Request_GameStats_Post(true);
}

void CongratulationsWinMenu::OnTokensAnimFinished() {
    ParticlesTrigger("Burst");
    if (m_eGameType != EGameType::GAME_TYPE_MAZES) return;
    MazesManager& mazes = MazesManager::Instance();
    if (const MazeElemReceivedData* maze = mazes.TryGetMazeInfo(mazes.LastPlayedMazeID())) {
        // The crown needs both a first win and a prize. With wins = 1 and a prize the crown
        // replaces the tokens; with wins = 3 the tokens panel is shown.
        const bool crown = maze->wins == 1 && m_bPrizeWon;
        ShowObject(m_pCrownPanel, crown);
        ShowObject(m_pTokensPanel, !crown);
    }
}

void CongratulationsWinMenu::OnStartBurstParicles() {
    ParticlesTrigger("Burst");
}

// OnDismiss ends here too. The game index is reset before the menu lookup, so that happens even
// without a menu manager. Other game types stay on this screen.
void CongratulationsWinMenu::OnNextBtnClicked() {
    GameStatsManager::Instance().ResetCurrentGameIdx();
    MenuManager* menus = Menus();
    if (menus == nullptr) return;
    if (m_eGameType == EGameType::GAME_TYPE_MAZES) {
        menus->SetNextScreen(EMenuScreenType::MENU_SCREEN_MAZES_RESULTS, false, true);
    } else if (m_eGameType == EGameType::GAME_TYPE_TOURNAMENT) {
        menus->SetNextScreen(EMenuScreenType::MENU_SCREEN_TOURNAMENT_RESULTS, false, true);
    }
}

void CongratulationsWinMenu::ParticlesTrigger(const char* name) {
    if (kiln::Animator* animator = m_pParticlesAnimator.Get()) animator->SetTrigger(name);
}

void CongratulationsWinMenu::DumpState(nlohmann::json& state) const {
    state["gameType"] = std::string(kiln::EnumName(m_eGameType));
    state["prizeWon"] = m_bPrizeWon;
    state["prizeTokens"] = m_nPrizeTokensReceived;
    // The "message" key is missing from the dump when the text handle is empty.
    if (const kiln::Text* t = m_pTxtMessage.Get()) state["message"] = t->text;
}

}  // namespace nomzo
