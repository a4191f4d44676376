/*
 * Checks the leaderboard store through its public calls: how scores merge, what a restart keeps,
 * and what the backend's answers do to boards, ranks and pages. A typical test registers a board,
 * feeds it scores or an answer, and reads the store back. The store and the other managers are
 * static, so the fixture drops them around a test, while the file on disk stays for the next load.
 * A cumulative or finished board has to be registered before its scores, because the store makes
 * up a plain ongoing board for a key it does not know.
 */
#include "game/progression/leaderboard_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/menus/menu_custom_popups_builder.h"
#include "game/menus/menu_manager.h"
#include "game/menus/menu_screen_type.h"
#include "game/progression/game_stats_manager.h"
#include "game/progression/leaderboard_rms.h"
#include "game/progression/list_caps.h"
#include "game/progression/mazes_manager.h"
#include "game/progression/player_settings_manager.h"
#include "game/progression/testing/progress_test_fixture.h"

namespace nomzo {
namespace {

using Status = ELeaderboardStatus;
constexpr EGameType kClassic = EGameType::GAME_TYPE_CLASSIC;
constexpr EGameType kTournament = EGameType::GAME_TYPE_TOURNAMENT;

class LeaderboardTest : public testing_support::ProgressTest {
protected:
    // Reset on both sides of a test: before it, so that nothing left by another suite in the
    // process leaks in, and after it, so that nothing leaks out.
    LeaderboardTest() { ResetAll(); }
    ~LeaderboardTest() override { ResetAll(); }
    // Drops the objects in memory and leaves the file alone. Called in the middle of a test it
    // therefore acts as a restart: the next Store() builds a new store from what SaveRMS last
    // wrote.
    static void ResetAll() {
        GameStatsManager::ResetForTests();
        LeaderboardManager::ResetForTests();
        MazesManager::ResetForTests();
        MenuCustomPopupsBuilder::ResetForTests();
    }
    // Asked for at each use instead of being kept in a variable, since a reference taken before
    // ResetAll would point at a destroyed store.
    static LeaderboardManager& Store() { return LeaderboardManager::Instance(); }

    // Registers a board, or updates the flags of the one already registered under the same key.
    // The calls below pass cumulative first and ongoing second, so (5, false, false) is a finished
    // board that keeps the best score.
    static void Board(EGameType type, int data, bool cumulative, bool ongoing = true) {
        Leaderboard board;
        board.GameType = type;
        board.GameData = data;
        board.IsCumulative = cumulative;
        board.IsOngoing = ongoing;
        Store().AddOrUpdateLeaderboard(type, board);
    }
    // The status stays at the struct's default, NEEDS_SYNC; the store call that takes the entry
    // decides the final one. Rank 0 means that no rank is known.
    static LeaderboardScore Entry(EGameType type, int data, std::int64_t score,
                                  std::int64_t rank = 0) {
        LeaderboardScore entry;
        entry.GameType = type;
        entry.GameData = data;
        entry.Score = score;
        entry.Rank = rank;
        return entry;
    }
};

// Runs the merge as a table: the steps of a case go into one board in order, then the single
// stored entry is compared. A new merge rule can be covered by a new row, without touching the
// loop.
TEST_F(LeaderboardTest, TheMergeRules) {
    // One step of a case: a local score at a game's end, an entry from the
    // backend, or a score restored from the round save.
    enum class Op { LOCAL, SYNCED, RESTORED };
    struct Step {
        Op op;
        std::int64_t score;
    };
    struct Case {
        const char* what;
        bool cumulative;
        std::vector<Step> steps;
        std::int64_t score;
        Status status;
    };
    // Two rows traced: on an ordinary board, local 5000 and then 3000 stays 5000, and a backend
    // score of 4000 still replaces it although it is lower. On a cumulative board 100 and 250 make
    // 350, and restoring 350 leaves 350, where a merge would give 700.
    const std::vector<Case> cases = {
        {"a board keeps the best local score",
         false,
         {{Op::LOCAL, 5000}, {Op::LOCAL, 3000}},
         5000,
         Status::NEEDS_SYNC},
        {"an equal score keeps the stored entry",
         false,
         {{Op::LOCAL, 5000}, {Op::LOCAL, 5000}},
         5000,
         Status::NEEDS_SYNC},
        {"the backend's score replaces the best",
         false,
         {{Op::LOCAL, 5000}, {Op::LOCAL, 3000}, {Op::SYNCED, 4000}},
         4000,
         Status::SYNCED},
        {"a better local score after a sync",
         false,
         {{Op::SYNCED, 4000}, {Op::LOCAL, 4500}},
         4500,
         Status::NEEDS_SYNC},
        {"a cumulative board adds up",
         true,
         {{Op::LOCAL, 100}, {Op::LOCAL, 250}},
         350,
         Status::NEEDS_SYNC},
        {"a cumulative board adds to a synced entry",
         true,
         {{Op::SYNCED, 90}, {Op::LOCAL, 10}},
         100,
         Status::SYNCED},
        {"a restored score takes the entry's place",
         true,
         {{Op::LOCAL, 100}, {Op::LOCAL, 250}, {Op::RESTORED, 350}},
         350,
         Status::NEEDS_SYNC},
        {"a restore without an entry makes one",
         true,
         {{Op::RESTORED, 40}},
         40,
         Status::NEEDS_SYNC},
        {"negative scores compare signed",
         false,
         {{Op::LOCAL, -5}, {Op::LOCAL, -2}},
         -2,
         Status::NEEDS_SYNC},
    };
    for (const Case& c : cases) {
        // Adds the case's name to a failure message; the assertions below are shared by all rows
        // and would not tell which one failed.
        SCOPED_TRACE(c.what);
        ResetAll();
        // Comes before the steps because the cumulative flag belongs to the board and not to the
        // score. With an unregistered board the cumulative rows would keep the best score instead
        // of the sum.
        Board(kTournament, 9, c.cumulative);
        for (const Step& step : c.steps) {
            switch (step.op) {
                case Op::LOCAL:
                    Store().AddOrUpdateLeaderboardScore(kTournament, 9, step.score);
                    break;
                case Op::SYNCED:
                    Store().AddOrUpdateLeaderboardScore(Entry(kTournament, 9, step.score), true);
                    break;
                case Op::RESTORED:
                    Store().RestoreLeaderboardScore(Entry(kTournament, 9, step.score));
                    break;
            }
        }
        // Every step used the same type and key, so they must have met in one entry. This is an
        // ASSERT because the next lines index element 0.
        ASSERT_EQ(Store().scores().size(), 1u);
        EXPECT_EQ(Store().scores()[0].Score, c.score);
        EXPECT_EQ(Store().scores()[0].LeaderboardStatus, c.status);
    }
}

// Guards against counting a saved round again. If a restore were merged into the entry loaded from
// the file, the three passes would give 350, 700 and 1050.
TEST_F(LeaderboardTest, ARestoredCumulativeScoreIsNotDoubledAcrossRestarts) {
    // The round save holds the entry as it was; each restart restores it.
    for (int restart = 0; restart < 3; ++restart) {
        // After the first pass the store loads an entry of 350 from the file before the restore
        // runs, which is the situation a doubled score would come from.
        ResetAll();
        Board(kTournament, 5, true);
        Store().RestoreLeaderboardScore(Entry(kTournament, 5, 350));
        LeaderboardManager::SaveRMS();
    }
    ResetAll();
    Board(kTournament, 5, true);
    ASSERT_NE(Store().FindLeaderboardScore(kTournament, 5), nullptr);
    // The file's entry was merged in once at the store's creation.
    EXPECT_EQ(Store().FindLeaderboardScore(kTournament, 5)->Score, 350);
    // One more restore on top of the loaded entry has to replace it: the score stays 350 and no
    // second entry appears.
    Store().RestoreLeaderboardScore(Entry(kTournament, 5, 350));
    EXPECT_EQ(Store().FindLeaderboardScore(kTournament, 5)->Score, 350);
    EXPECT_EQ(Store().scores().size(), 1u);
}

// Covers what the file keeps: the entry of the finished board 2 is dropped, the other two return,
// and the SYNCED status of board 1 is not trusted after a load, so its score is offered for
// syncing again.
TEST_F(LeaderboardTest, OnlyOngoingBoardsAreSavedAndComeBackUnsynced) {
    Board(kTournament, 1, true);
    Board(kTournament, 2, true, false);
    Store().AddOrUpdateLeaderboardScore(Entry(kTournament, 1, 70, 3), true);
    Store().AddOrUpdateLeaderboardScore(Entry(kTournament, 2, 80, 1), true);
    // Looked up for a board never played: made with 0 and saved too.
    const LeaderboardScore& fresh = Store().GetLeaderboardScore(kClassic, 2);
    EXPECT_EQ(fresh.Score, 0);
    EXPECT_EQ(fresh.Rank, 0);
    EXPECT_EQ(fresh.LeaderboardStatus, Status::NEEDS_SYNC);
    // The lookup without creation must not leave an entry behind; if it did, three scores would be
    // saved and the size check after the reload would fail.
    EXPECT_EQ(Store().FindLeaderboardScore(kClassic, 7), nullptr);
    LeaderboardManager::SaveRMS();

    // From here on the scores come from the file, while the boards are gone, as they live in
    // memory only.
    ResetAll();
    const auto& scores = Store().scores();
    ASSERT_EQ(scores.size(), 2u);
    EXPECT_EQ(scores[0].GameData, 1);
    EXPECT_EQ(scores[0].Rank, 3);
    EXPECT_EQ(scores[0].LeaderboardStatus, Status::NEEDS_SYNC);
    EXPECT_EQ(scores[1].GameType, kClassic);
    EXPECT_EQ(Store().GetLeaderboardsToSync().size(), 2u);
    // No board was registered after the reset, so this one is made by the lookup. It is ongoing
    // but not cumulative, although the board registered earlier was: the flag returns only when
    // the board is registered again.
    const Leaderboard* board = Store().GetLeaderboard(kTournament, 1);
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->IsOngoing);
    EXPECT_FALSE(board->IsCumulative);
}

// The first half reads the file back with a separate file object, to see what is on disk and not
// what the store holds. The second half plants a file of another version.
TEST_F(LeaderboardTest, AMissingFileIsWrittenAtOnceAndAnOtherVersionStartsAfresh) {
    // Creating the store is the whole action here: it finds no file and writes one.
    Store();
    {
        RMSLeaderborards file;
        file.Load(false);
        ASSERT_TRUE(file.pRMSData);
        EXPECT_EQ(file.pRMSData->VER, 1);
        // Written at once, with the owners' (empty) parts.
        ASSERT_TRUE(file.pRMSData->m_pScoresRMSData);
        EXPECT_TRUE(file.pRMSData->m_pScoresRMSData->m_arrLeaderboardsScores.empty());
        EXPECT_TRUE(file.pRMSData->m_pGameStatsRMSData.stats.empty());
        EXPECT_EQ(file.pRMSData->m_pGameStatsRMSData.currentIdx, -1);
    }
    ResetAll();
    // Version 7 differs from the current 1, and the record carries one game, so an empty
    // statistics list afterwards shows that the content was discarded and not carried over.
    RMSLeaderborardsData old;
    old.VER = 7;
    old.m_pGameStatsRMSData.stats.resize(1);
    old.m_pGameStatsRMSData.currentIdx = 0;
    ASSERT_TRUE(kiln::Files::WriteText(DataFile("leaderboards.qzh"), "0" + kiln::WriteRecord(old)));
    EXPECT_TRUE(GameStatsManager::Instance().arrGameStats().empty());
}

TEST_F(LeaderboardTest, TheListAnswerRegistersBoardsInOrderWithThePlayersRanks) {
    // Gives board 20 a known rank of 9 before the answer arrives. The answer has rank 0 for it,
    // meaning none, which must not wipe the 9.
    Store().AddOrUpdateLeaderboardScore(Entry(kTournament, 20, 5, 9), true);
    LeaderboardsListReceivedData answer;
    // The fields are the board's key, name, winner, the player's rank and the ongoing flag.
    answer.leaderboards = {
        {10, "Spring cup", "", 3, 1}, {20, "Summer cup", "", 0, 1}, {30, "Old cup", "Ana", 2, 0}};
    Store().OnLeaderboardsListAnswer(kTournament, ELeaderboardAnswer::OK, &answer);

    const std::vector<Leaderboard>* shown = Store().GetOrderdLeaderboardListToShow(kTournament);
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->size(), 3u);
    EXPECT_EQ((*shown)[0].Name, "Spring cup");
    EXPECT_EQ((*shown)[2].Winner, "Ana");
    EXPECT_FALSE((*shown)[2].IsOngoing);
    EXPECT_EQ(Store().FindLeaderboardScore(kTournament, 10)->Rank, 3);
    EXPECT_EQ(Store().FindLeaderboardScore(kTournament, 20)->Rank, 9);
    // A finished board's rank is not taken.
    EXPECT_EQ(Store().FindLeaderboardScore(kTournament, 30), nullptr);
    EXPECT_EQ(Store().pageGameType(), kTournament);

    // A failed answer empties the ordered list and shows the error; a killed
    // one only empties it.
    Store().OnLeaderboardsListAnswer(kTournament, ELeaderboardAnswer::KILLED, nullptr);
    EXPECT_FALSE(MenuCustomPopupsBuilder::m_pErrorPopupProperties);
    Store().OnLeaderboardsListAnswer(kTournament, ELeaderboardAnswer::FAILED, nullptr);
    EXPECT_TRUE(MenuCustomPopupsBuilder::m_pErrorPopupProperties);
    // The ordered list is empty by now, so the getter falls back to the registered boards of the
    // type, which a failed answer does not remove.
    EXPECT_EQ(Store().GetOrderdLeaderboardListToShow(kTournament)->size(), 3u);  // registered
}

TEST_F(LeaderboardTest, EntriesReplaceTheRankingAndAFinishedBoardOpensAtOnce) {
    LeaderboardReceivedData answer;
    answer.leaderboard = {{1, 900, "Ana"}, {2, 850, "Me"}, {3, 10, "Bo"}};
    answer.playerRank = 2;
    Board(kTournament, 4, false);
    // A row from before the answer. The answer has to clear it first, otherwise the board would
    // end with four rows instead of three.
    Store().UpdateLeaderboardsRanking(Entry(kTournament, 4, 1));
    Store().OnLeaderboardDataAnswer(kTournament, 4, ELeaderboardAnswer::OK, &answer);
    const Leaderboard* board = Store().GetLeaderboard(kTournament, 4);
    ASSERT_EQ(board->Scores.size(), 3u);
    EXPECT_EQ(board->Scores[1].ScoreHolderName, "Me");
    // The player's row is found by rank: playerRank is 2, so the row ranked 2 is marked, whatever
    // name it carries.
    EXPECT_TRUE(board->Scores[1].IsMe);
    EXPECT_FALSE(board->Scores[0].IsMe);
    EXPECT_EQ(Store().entriesPageBoard(), std::make_pair(kTournament, 4));

    // Finished with rows: opens without asking (no request manager here).
    Board(kTournament, 5, false, false);
    Store().UpdateLeaderboardsRanking(Entry(kTournament, 5, 1, 1));
    Store().TryToOpenLeaderboardEntriesPage(kTournament, 5);
    EXPECT_EQ(Store().entriesPageBoard(), std::make_pair(kTournament, 5));
}

// Compares the way a page is queued with the mode its screen identity declares, so the two cannot
// drift apart unnoticed.
TEST_F(LeaderboardTest, ThePagesOpenInTheStackModeOfTheirIdentity) {
    auto* menus = kiln::GameObject::Create("Menus")->AddComponent<MenuManager>();
    struct Case {
        const char* name;
        std::function<void()> open;
        EMenuScreenType screen;
    };
    const std::vector<Case> cases = {
        {"board list", [] { Store().OnLeaderboardsReceived(kTournament); },
         EMenuScreenType::MENU_TOURNAMENTS_LEADERBOARDS_PAGE},
        {"entries", [] { Store().OnLeaderboardDataReceived(kTournament, 4); },
         EMenuScreenType::MENU_TOURNAMENT_LEADERBOARD_ENTRIES},
    };
    for (const Case& c : cases) {
        c.open();
        ASSERT_FALSE(menus->queuedSteps().empty()) << c.name;
        const MenuScreenTransition step = menus->queuedSteps().back();
        EXPECT_EQ(step.m_eScreen, c.screen) << c.name;
        // Turns the two flags of a step back into a mode: a dropped stack is FRESH, a kept stack
        // with the previous screen hidden is PUSHED, and a kept stack with it visible is OVER.
        const EMenuStackMode mode = !step.m_bKeepStack ? EMenuStackMode::FRESH
                                    : step.m_bHidePrev ? EMenuStackMode::PUSHED
                                                       : EMenuStackMode::OVER;
        EXPECT_EQ(mode, FindMenuScreenIdentity(c.screen)->opened) << c.name;
    }
    // ResetAll does not cover the menus, so the manager made in this test is dropped here.
    MenuManager::ResetForTests();
}

TEST_F(LeaderboardTest, ThePlayersOwnScoresAreStoredSynced) {
    EXPECT_TRUE(LeaderboardManager::ShouldGetORVScores());
    // An answer without scores leaves the flag set; only the one with scores below clears it.
    Store().OnMyScoresAnswer({});
    EXPECT_TRUE(LeaderboardManager::ShouldGetORVScores());
    MyLeaderboardScoresReceivedData answer;
    answer.scores = {{1, 3, 12000}, {2, 7, 800}};
    // A better local score, not yet synced. The backend's 12000 still replaces the 15000, since a
    // synced entry is taken without comparing.
    Store().AddOrUpdateLeaderboardScore(kClassic, 3, 15000);
    Store().OnMyScoresAnswer(answer);
    EXPECT_FALSE(LeaderboardManager::ShouldGetORVScores());
    EXPECT_EQ(Store().FindLeaderboardScore(kClassic, 3)->Score, 12000);
    EXPECT_EQ(Store().FindLeaderboardScore(kClassic, 3)->LeaderboardStatus, Status::SYNCED);
    EXPECT_EQ(Store().FindLeaderboardScore(EGameType::GAME_TYPE_MAZES, 7)->Score, 800);
}

TEST_F(LeaderboardTest, BoardKeysAndPlatformIdentifiers) {
    EXPECT_EQ(Store().GetLeaderboardGameDataInfo(kClassic, 2), 2);
    EXPECT_EQ(Store().GetLeaderboardGameDataInfo(kTournament, 77), 77);
    // The catalogue is empty here, so no maze has the id 404 and the key is -1; classic and
    // tournament ids pass through unchecked.
    EXPECT_EQ(Store().GetLeaderboardGameDataInfo(EGameType::GAME_TYPE_MAZES, 404), -1);
    EXPECT_EQ(Store().GetLeaderboardGameDataInfo(EGameType::GAME_TYPE_SAGA, 1), -1);
    // Without a social platform there is no board identifier to submit to.
    EXPECT_EQ(Store().GetLeaderboardId(kClassic, 1), "");
}

// Each of the three answers is sent with five entries too many. Checking the last kept entry as
// well as the count shows that the tail is cut: of 205 boards, 1 to 200 stay.
TEST_F(LeaderboardTest, AnswersPastTheirCapsKeepTheirFirstEntries) {
    LeaderboardsListReceivedData list;
    for (int i = 1; i <= static_cast<int>(list_caps::kLeaderboards) + 5; ++i) {
        list.leaderboards.push_back({i, "Cup", "", 0, 1});
    }
    Store().OnLeaderboardsListAnswer(kTournament, ELeaderboardAnswer::OK, &list);
    const std::vector<Leaderboard>* shown = Store().GetOrderdLeaderboardListToShow(kTournament);
    ASSERT_EQ(shown->size(), list_caps::kLeaderboards);
    EXPECT_EQ(shown->back().GameData, static_cast<int>(list_caps::kLeaderboards));

    LeaderboardReceivedData rows;
    for (int i = 1; i <= static_cast<int>(list_caps::kLeaderboardRows) + 5; ++i) {
        rows.leaderboard.push_back({i, 10, "Ana"});
    }
    Board(kTournament, 4, false);
    Store().OnLeaderboardDataAnswer(kTournament, 4, ELeaderboardAnswer::OK, &rows);
    ASSERT_EQ(Store().GetLeaderboard(kTournament, 4)->Scores.size(), list_caps::kLeaderboardRows);
    EXPECT_EQ(Store().GetLeaderboard(kTournament, 4)->Scores.back().Rank,
              static_cast<std::int64_t>(list_caps::kLeaderboardRows));

    MyLeaderboardScoresReceivedData mine;
    const int last = static_cast<int>(list_caps::kMyScores);
    // Keys run from 1 to 505 with a cap of 500, so key 500 is stored and key 501 is not.
    for (int i = 1; i <= last + 5; ++i) mine.scores.push_back({1, i, 100});
    Store().OnMyScoresAnswer(mine);
    EXPECT_NE(Store().FindLeaderboardScore(kClassic, last), nullptr);
    EXPECT_EQ(Store().FindLeaderboardScore(kClassic, last + 1), nullptr);
}

}  // namespace
}  // namespace nomzo
