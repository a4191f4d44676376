/*
 * Shows the fetched leaderboards as two panels of elements and rebuilds them on each activation.
 * OnActivated has Prepare copy the manager's list into m_arrLeaderboards, then runs Fill once per
 * panel, which makes the elements and records them in elements_. Tick lets the layout settle
 * before CheckScroll decides whether the list still scrolls, and hands that result to the edge
 * shades. DumpState reads the finished rows back through the same elements_.
 */
#include "game/screens/round/tournaments_leaderboards_menu.h"

#include <nlohmann/json.hpp>
#include <string>

#include "game/core/texts/global_texts_manager.h"
#include "game/menus/menu_manager.h"
#include "game/menus/scroll_shades.h"
#include "game/screens/round/leaderboard_rows.h"
#include "kiln/core/engine.h"
#include "kiln/core/game_object.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(TournamentsLeaderboardsMenu, MenuScreen) {
    KILN_FIELD(m_pPanelOngoingLeaderboards);
    KILN_FIELD(m_pPanelClosedLeaderboards);
    KILN_FIELD(m_pScrollRect);
    KILN_FIELD(m_pGradientTop);
    KILN_FIELD(m_pGradientBottom);
    KILN_FIELD(m_pPrefabForLeaderboardElement);
    KILN_METHOD(OnBackButton);
}

void TournamentsLeaderboardsMenu::Prepare(EGameType eGameType) {
    // A null result is stored as an empty list, so Fill has nothing to loop over and boards of an
    // earlier activation do not linger.
    const std::vector<Leaderboard>* boards =
        LeaderboardManager::Instance().GetOrderdLeaderboardListToShow(eGameType);
    m_arrLeaderboards = boards ? *boards : std::vector<Leaderboard>{};
}

void TournamentsLeaderboardsMenu::OnBackButton() {
    if (MenuManager* menus = Menus()) menus->OnBack(false);
}

void TournamentsLeaderboardsMenu::OnActivated() {
    MenuScreen::OnActivated();
    // The manager names the game type of the list it fetched.
    Prepare(LeaderboardManager::Instance().pageGameType());
    // CheckScroll only sets this flag to true, so without the reset a short list would leave the
    // next, longer one marked as not scrolling.
    m_bDisableScroll = false;
    if (kiln::ScrollRect* scroll = m_pScrollRect.Get()) {
        scroll->vertical = true;
        scroll->SetVerticalNormalizedPosition(1.0f);
    }
    for (auto& element : elements_) {
        if (LeaderboardElementUI* e = element.Get()) kiln::Destroy(&e->gameObject());
    }
    elements_.clear();
    Fill(m_pPanelOngoingLeaderboards.Get(), true);
    Fill(m_pPanelClosedLeaderboards.Get(), false);
    // Restarts the count that Tick advances: 0 becomes 1 on the first Tick and 2 on the second,
    // where CheckScroll runs once.
    framesSinceBuild_ = 0;
}

// The ongoing boards with the player's rank ("-" while unknown), or the
// closed ones with their winner, in the list's order.
void TournamentsLeaderboardsMenu::Fill(kiln::Transform* panel, bool ongoing) {
    if (panel == nullptr || !m_pPrefabForLeaderboardElement) return;
    const std::string yourRank = GlobalTextsManager::TXT().TOURNAMENTS_YOUR_RANK.str();
    LeaderboardManager& manager = LeaderboardManager::Instance();
    for (const Leaderboard& board : m_arrLeaderboards) {
        if (board.IsOngoing != ongoing) continue;
        kiln::GameObject* made = kiln::Instantiate(*m_pPrefabForLeaderboardElement, panel, false);
        auto* element = made ? made->GetComponent<LeaderboardElementUI>() : nullptr;
        if (element == nullptr) continue;
        std::string line = board.Winner;
        if (ongoing) {
            const std::int64_t rank =
                manager.GetLeaderboardScore(board.GameType, board.GameData).Rank;
            line = yourRank + (rank > 0 ? std::to_string(rank) : std::string("-"));
        }
        // The pointer leads into the member m_arrLeaderboards, not to a local copy, so it holds
        // until the next Prepare replaces the list.
        element->Init(&board, line);
        elements_.emplace_back(element);
    }
}

void TournamentsLeaderboardsMenu::CheckScroll() {
    kiln::ScrollRect* scroll = m_pScrollRect.Get();
    if (scroll != nullptr &&
        StopScrollWhenContentFits(*scroll, m_pGradientTop.Get(), m_pGradientBottom.Get())) {
        m_bDisableScroll = true;
    }
}

void TournamentsLeaderboardsMenu::Tick() {
    MenuScreen::Tick();
    // The check waits for the layout of the frame the elements were made in.
    if (framesSinceBuild_ >= 0 && ++framesSinceBuild_ == 2) {
        CheckScroll();
        // A negative count keeps the condition above false until the next activation.
        framesSinceBuild_ = -1;
    }
    // Comes after the check so that a scroll stopped in this Tick already counts for the shades.
    UpdateScrollShades(m_pScrollRect.Get(), m_bDisableScroll, m_pGradientTop.Get(),
                       m_pGradientBottom.Get());
}

void TournamentsLeaderboardsMenu::DumpState(nlohmann::json& state) const {
    nlohmann::json ongoing = nlohmann::json::array();
    nlohmann::json closed = nlohmann::json::array();
    for (const auto& handle : elements_) {
        const LeaderboardElementUI* e = handle.Get();
        if (e == nullptr) continue;
        // The element's parent tells the two groups apart; a parent other than the ongoing panel
        // counts as closed.
        const kiln::Transform* parent = e->gameObject().transform().parent();
        nlohmann::json row = {{"name", e->m_pName ? e->m_pName->text : ""},
                              {"line", e->m_pUserData ? e->m_pUserData->text : ""}};
        (parent == m_pPanelOngoingLeaderboards.Get() ? ongoing : closed).push_back(std::move(row));
    }
    state["ongoing"] = std::move(ongoing);
    state["closed"] = std::move(closed);
    state["scrollDisabled"] = m_bDisableScroll;
}

}  // namespace nomzo
