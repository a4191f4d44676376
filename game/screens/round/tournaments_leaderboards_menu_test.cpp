/*
 * Drives the leaderboards page through the LeaderboardManager singleton and reads the result back
 * with DumpState. The fixture resets that shared manager around each test, and MakePage wires an
 * inactive page, so a test fills the manager first and then activates the page to have it build
 * its rows. The single test covers the split into ongoing and closed boards, the rank text and the
 * rebuild on a second activation.
 */
#include "game/screens/round/tournaments_leaderboards_menu.h"

#include <gtest/gtest.h>

#include <string>

#include "game/core/testing/save_test_support.h"
#include "game/menus/testing/menu_test_fixture.h"
#include "game/screens/round/leaderboard_rows.h"

namespace nomzo {
namespace {

constexpr EGameType kTournament = EGameType::GAME_TYPE_TOURNAMENT;

// The list page built in code over two panels, with a board element of two
// texts as its template, fed by the leaderboard manager's ordered list.
class TournamentsLeaderboardsMenuTest : public testing::MenuTest {
protected:
    // The manager outlives a test, so boards added by another one would otherwise show up in this
    // one's list.
    TournamentsLeaderboardsMenuTest() {
        RegisterTournamentLeaderboardsTypes();
        LeaderboardManager::ResetForTests();
    }
    ~TournamentsLeaderboardsMenuTest() override { LeaderboardManager::ResetForTests(); }

    // As a member it is set up before the constructor's body and torn down after the destructor's,
    // so both manager resets run within its lifetime.
    testing_support::SaveFolderScope saves_{"nomzo-boards"};

    TournamentsLeaderboardsMenu* MakePage() {
        kiln::GameObject* root = kiln::GameObject::Create("Page");
        // Activation builds the rows, so the page stays inactive until its panels and template are
        // set. The scroll rect stays unset; OnActivated and CheckScroll skip a missing one.
        root->SetActive(false);
        auto* page = root->AddComponent<TournamentsLeaderboardsMenu>();
        page->m_pPanelOngoingLeaderboards =
            &kiln::GameObject::Create("Ongoing", &root->transform())->transform();
        page->m_pPanelClosedLeaderboards =
            &kiln::GameObject::Create("Closed", &root->transform())->transform();
        page->m_pPrefabForLeaderboardElement = kiln::AssetRef<kiln::Template>(
            MakeTemplate("Element",
                         R"({"objects": [{"name": "Element", "components": [
                 {"type": "LeaderboardElementUI",
                  "m_pName": {"target": "Element/Name", "component": "Text"},
                  "m_pUserData": {"target": "Element/Data", "component": "Text"}}],
               "children": [{"name": "Name", "components": [{"type": "Text"}]},
                            {"name": "Data", "components": [{"type": "Text"}]}]}]})"));
        return page;
    }

    static Leaderboard Board(int gameData, const std::string& name, bool ongoing,
                             const std::string& winner = "") {
        Leaderboard board;
        board.GameType = kTournament;
        board.GameData = gameData;
        board.Name = name;
        board.IsOngoing = ongoing;
        board.Winner = winner;
        return board;
    }

    static bool EndsWith(const std::string& text, const std::string& end) {
        // The size test comes first because the unsigned subtraction below would wrap for a text
        // shorter than the ending.
        return text.size() >= end.size() &&
               text.compare(text.size() - end.size(), end.size(), end) == 0;
    }
};

TEST_F(TournamentsLeaderboardsMenuTest, OngoingBoardsShowTheRankAndClosedOnesTheirWinner) {
    LeaderboardManager& boards = LeaderboardManager::Instance();
    const Leaderboard list[] = {Board(1, "Dawn Dash", true), Board(2, "Old Cup", false, "Kit"),
                                Board(3, "Night Run", true)};
    for (std::size_t i = 0; i < std::size(list); ++i) {
        boards.AddOrUpdateLeaderboard(kTournament, list[i]);
        boards.AddLeaderboardInOrderedListToShow(list[i], i);
    }
    // Only board 3, Night Run, gets a rank, which leaves Dawn Dash to cover the unknown one.
    boards.GetLeaderboardScore(kTournament, 3).Rank = 7;
    boards.OnLeaderboardsReceived(kTournament);

    TournamentsLeaderboardsMenu* page = MakePage();
    page->gameObject().SetActive(true);
    nlohmann::json state;
    page->DumpState(state);
    ASSERT_EQ(state["ongoing"].size(), 2u) << state.dump();
    EXPECT_EQ(state["ongoing"][0]["name"], "Dawn Dash");
    // Only the ending is compared, since the words before the rank come from GlobalTextsManager.
    EXPECT_TRUE(EndsWith(state["ongoing"][0]["line"], "-")) << "no rank yet";
    EXPECT_EQ(state["ongoing"][1]["name"], "Night Run");
    EXPECT_TRUE(EndsWith(state["ongoing"][1]["line"], "7"));
    ASSERT_EQ(state["closed"].size(), 1u);
    EXPECT_EQ(state["closed"][0]["line"], "Kit");

    // Shown again, the page rebuilds its elements instead of adding to them.
    page->gameObject().SetActive(false);
    page->gameObject().SetActive(true);
    Frame();
    page->DumpState(state);
    // Three boards give three rows after the second activation; leftovers from the first would
    // make it six.
    EXPECT_EQ(state["ongoing"].size() + state["closed"].size(), 3u);
}

}  // namespace
}  // namespace nomzo
