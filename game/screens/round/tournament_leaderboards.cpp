/*
 * Builds a scrolling list of rows from a leaderboard that the leaderboard manager holds.
 * OnActivated picks the board, sorts it, places the rows from the top down with a running height,
 * and starts a frame counter. Tick runs the two scroll checks once, on the second frame after
 * that, when the layout has sizes to measure, and updates the edge shades on every frame. The rows
 * are rebuilt on each activation, so nothing in rows_ outlives a change of board.
 */
#include "game/screens/round/tournament_leaderboards.h"

#include <algorithm>

#include "game/menus/menu_manager.h"
#include "game/menus/scroll_shades.h"
#include "game/screens/round/tournaments_leaderboards_menu.h"
#include "kiln/core/engine.h"
#include "kiln/core/game_object.h"
#include "kiln/ui/rect_transform.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(TournamentLeaderboardEntries, MenuScreen) {
    KILN_FIELD(m_pPrefabLeaderboardEntry);
    KILN_FIELD(m_pPanelEntries);
    KILN_FIELD(m_pScrollRect);
    KILN_FIELD(m_pGradientTop);
    KILN_FIELD(m_pGradientBottom);
    KILN_FIELD(m_pDottedLine);
    KILN_FIELD(m_pPanelUserDidNotPlay);
    KILN_FIELD(m_pPageTitle);
    KILN_METHOD(OnBackButton);
}

// Covers the tournament list screen and the row types as well, so one call is enough for all
// leaderboard screens here.
void RegisterTournamentLeaderboardsTypes() {
    kiln::RegisterComponents<TournamentLeaderboardEntries, TournamentsLeaderboardsMenu>();
    RegisterLeaderboardRowsTypes();
}

namespace {

void SetActive(kiln::GameObject* object, bool active) {
    if (object != nullptr) object->SetActive(active);
}

}  // namespace

void TournamentLeaderboardEntries::Prepare(EGameType eGameType, int nGameId) {
    LeaderboardManager& boards = LeaderboardManager::Instance();
    // Keeps a plain pointer to the manager's board, not a copy; OnActivated sorts the scores
    // inside that board.
    m_pLeaderboard =
        boards.GetLeaderboard(eGameType, boards.GetLeaderboardGameDataInfo(eGameType, nGameId));
}

void TournamentLeaderboardEntries::OnBackButton() {
    if (MenuManager* menus = Menus()) menus->OnBack(false);
}

void TournamentLeaderboardEntries::OnActivated() {
    MenuScreen::OnActivated();
    // The manager names the board it fetched; the page reads it from there.
    if (const auto board = LeaderboardManager::Instance().entriesPageBoard()) {
        Prepare(board->first, board->second);
    }
    // With no rows to show the page goes back at once. This also guards the uses of m_pLeaderboard
    // below.
    if (m_pLeaderboard == nullptr || m_pLeaderboard->Scores.empty()) {
        OnBackButton();
        return;
    }
    if (kiln::ScrollRect* scroll = m_pScrollRect.Get()) {
        scroll->vertical = true;
        // 1 is the top of the list and 0 the bottom, as in AutoScroll.
        scroll->SetVerticalNormalizedPosition(1.0f);
    }
    SetActive(m_pDottedLine ? &m_pDottedLine->gameObject() : nullptr, false);
    // Shown until the loop meets the player's own row, which hides it again.
    SetActive(m_pPanelUserDidNotPlay.Get(), true);
    m_bUseAutoScroll = false;
    m_bDisableScroll = false;
    if (kiln::Text* title = m_pPageTitle.Get()) title->SetText(m_pLeaderboard->Name);
    for (auto& row : rows_) {
        if (LeaderboardEntry* entry = row.Get()) kiln::Destroy(&entry->gameObject());
    }
    rows_.clear();
    m_pCurrentURserEntry.Reset();
    dottedAfterRank_ = 0;

    std::vector<LeaderboardScore>& scores = m_pLeaderboard->Scores;
    // The gap test and the row types below both rely on ascending ranks. Rows of equal rank may
    // come in either order, as std::sort is not stable.
    std::sort(scores.begin(), scores.end(),
              [](const LeaderboardScore& a, const LeaderboardScore& b) { return a.Rank < b.Rank; });
    // -1 means no row yet, so a board that starts at rank 40 gets no dotted line above its first
    // row.
    std::int64_t previous = -1;
    std::int64_t playerRank = -1;
    float y = 0.0f;
    kiln::RectTransform* panel = m_pPanelEntries.Get();
    for (const LeaderboardScore& score : scores) {
        // Ranks 1, 2, 3, 50 show the steps: at 50 the previous rank is 3 and y is 288, so the line
        // is centred at -312 and y grows to 336. The row of rank 50 then lies at -384.
        if (previous >= 0 && score.Rank > previous + 1 && m_pDottedLine) {
            // One line: with several gaps it ends at the last one.
            dottedAfterRank_ = previous;
            m_pDottedLine->gameObject().SetActive(true);
            m_pDottedLine->SetAnchoredPosition({0.0f, -y - kDottedLineHeight * 0.5f});
            y += kDottedLineHeight;
        }
        // Set before the checks that may skip the row, so that gaps are found from the ranks
        // alone.
        previous = score.Rank;
        if (!m_pPrefabLeaderboardEntry || panel == nullptr) continue;
        kiln::GameObject* made = kiln::Instantiate(*m_pPrefabLeaderboardEntry, panel, false);
        LeaderboardEntry* entry = made ? made->GetComponent<LeaderboardEntry>() : nullptr;
        if (entry == nullptr) continue;
        if (auto* rt = made->GetComponent<kiln::RectTransform>()) {
            rt->SetAnchoredPosition({0.0f, -y - kRowHeight * 0.5f});
        }
        y += kRowHeight;
        // Has to run before the type is chosen, because the player's own row is SELECTED only once
        // playerRank holds its rank.
        if (score.IsMe) {
            playerRank = score.Rank;
            SetActive(m_pPanelUserDidNotPlay.Get(), false);
            m_bUseAutoScroll = true;
            m_pCurrentURserEntry = entry;
        }
        using E = LeaderboardEntry::EType;
        // Until the player's row is met each row counts as above it: with the player at rank 5,
        // ranks 4, 5 and 6 become ABOVE_SELECTED, SELECTED and BELOW_SELECTED. Without a player
        // row all rows are ABOVE_SELECTED.
        const E type = playerRank < 0 || score.Rank < playerRank ? E::ABOVE_SELECTED
                       : score.Rank == playerRank                ? E::SELECTED
                                                                 : E::BELOW_SELECTED;
        entry->Init(score.Rank, score.ScoreHolderName, score.Score, type);
        rows_.emplace_back(entry);
    }
    // y is now the height of all rows and dotted gaps; the panel keeps its width.
    if (panel != nullptr) panel->SetSizeDelta({panel->sizeDelta().x, y});
    // Starts the count in Tick; -1 means that no check is due.
    framesSinceBuild_ = 0;
}

void TournamentLeaderboardEntries::CheckScroll() {
    if (kiln::ScrollRect* scroll = m_pScrollRect.Get()) {
        if (StopScrollWhenContentFits(*scroll, m_pGradientTop.Get(), m_pGradientBottom.Get())) {
            m_bDisableScroll = true;
        }
    }
}

void TournamentLeaderboardEntries::AutoScroll() {
    kiln::ScrollRect* scroll = m_pScrollRect.Get();
    LeaderboardEntry* row = m_pCurrentURserEntry.Get();
    if (!m_bUseAutoScroll || scroll == nullptr || row == nullptr || !scroll->content ||
        !scroll->viewport)
        return;
    const float h = scroll->content->rect().height;
    const auto* rowRt = row->gameObject().GetComponent<kiln::RectTransform>();
    // Without a laid-out height the division below has no meaning.
    if (h <= 0.0f || rowRt == nullptr) return;
    const float y = rowRt->anchoredPosition().y;
    const float v = scroll->viewport->rect().height;
    // The row's y is negative and counts from the top, so b is its height above the bottom as a
    // share of the content. With content 1920 and a viewport of 960, the tenth row at -912 gives b
    // = 0.525 and a position of 0.5375. The first row at -48 gives 1.2125, which the clamp cuts to
    // 1, the top.
    const float b = (h + y) / h;
    scroll->SetVerticalNormalizedPosition(std::clamp(b + (b * v - 0.5f * v) / h, 0.0f, 1.0f));
    m_bUseAutoScroll = false;
}

void TournamentLeaderboardEntries::UpdateShades() {
    UpdateScrollShades(m_pScrollRect.Get(), m_bDisableScroll, m_pGradientTop.Get(),
                       m_pGradientBottom.Get());
}

void TournamentLeaderboardEntries::Tick() {
    MenuScreen::Tick();
    // The checks wait for the layout of the frame the rows were made in.
    if (framesSinceBuild_ >= 0 && ++framesSinceBuild_ == 2) {
        CheckScroll();
        AutoScroll();
        // Ends the count, so that later frames leave the player's own scrolling alone.
        framesSinceBuild_ = -1;
    }
    UpdateShades();
}

void TournamentLeaderboardEntries::DumpState(nlohmann::json& state) const {
    nlohmann::json rows = nlohmann::json::array();
    for (const auto& row : rows_) {
        // Rows whose object is gone are left out of the dump.
        if (const LeaderboardEntry* entry = row.Get()) {
            rows.push_back({{"rank", entry->m_pRank ? entry->m_pRank->text : ""},
                            {"name", entry->m_pName ? entry->m_pName->text : ""},
                            {"type", std::string(kiln::EnumName(entry->type()))}});
        }
    }
    state["rows"] = std::move(rows);
    state["dottedAfterRank"] = dottedAfterRank_;
    state["didNotPlay"] = m_pPanelUserDidNotPlay && m_pPanelUserDidNotPlay->activeSelf();
    state["title"] = m_pPageTitle ? m_pPageTitle->text : "";
}

}  // namespace nomzo
