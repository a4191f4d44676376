// The tournament screens in the real headless game, against a test backend
// answering the default tournament list (tests/fixtures/backend): the
// tournaments screen of the fixture scene, a play from a slot into the
// round and its pause screen, and the error popup of a failed list. The
// first tournament's maze is a corridor of four pellets in a copy of the
// content, so its round runs in seconds.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "kiln/net/testing/loopback_http_server.h"
#include "tests/headless_game.h"

namespace {

// The first slot's buttons.
constexpr const char* kSlotPlay = "MenuCanvas/TournamentsMenu/Slot1/Tournament/Play";
constexpr const char* kSlotRank = "MenuCanvas/TournamentsMenu/Slot1/Tournament/RankArea";
constexpr const char* kSlotPrize = "MenuCanvas/TournamentsMenu/Slot1/Tournament/Prize";
constexpr const char* kSlot2Play = "MenuCanvas/TournamentsMenu/Slot2/Tournament/Play";
constexpr const char* kAbandonPopupYes =
    "MenuCanvas/AbandonGamePopupMenu/Panel/MenuInfoPopupPanel/Buttons/Left/ButtonPopupChoice";

namespace fs = std::filesystem;
using nlohmann::json;
namespace t = nomzo::testing;

const std::string kTourneyScreensGame = "GameMazeData_TourneyScreens";
const std::string kListPath = "/api/v1.0/tournament/1/Android";

class TournamentScreens : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = t::FreshTestFolder("nomzo_tournament_screens");
        content_ = t::CopyContent(dir_);
        ASSERT_TRUE(t::WriteCorridorGame(content_, "TourneyScreens", 4));
        ASSERT_TRUE(t::AddGameBundle(
            content_, kTourneyScreensGame,
            {kTourneyScreensGame, "ProgressInfo_TourneyScreens", "StageMaze_TourneyScreens"}));
        ASSERT_TRUE(t::PackContent(content_));
        list_ = t::ReadJsonFile(fs::path(NOMZO_FIXTURES) / "backend" / "tournaments.json")["body"];
        ASSERT_TRUE(list_.is_object());
        list_["tournaments"][0]["resources"]["game"] = kTourneyScreensGame;
        // Time for the run itself, so the last one still shows 25 minutes.
        list_["tournaments"][2]["remaining"] = 25 * 60 + 50;
    }
    void TearDown() override { fs::remove_all(dir_); }

    void AnswerList(const json& list) { t::ServeJson(server_, "GET", kListPath, list); }

    // The fixture scene run for `frames` with `script`, on the content copy,
    // against the test backend; the data folder stays from run to run.
    t::ScenePlay Run(const std::string& tag, int frames, const std::string& script) {
        return t::PlayScene(
            dir_, tag, "sc_TournamentsFixture", frames, script,
            {.environment = t::OnlineSettingsEnvironment(dir_ / "settings.json", server_.origin()),
             .contentDir = content_,
             .dataFolder = "data",
             .realTime = true});
    }

    fs::path dir_, content_;
    json list_;
    kiln::LoopbackHttpServer server_;
};

TEST_F(TournamentScreens, TheSlotsShowTheirTournamentsAndAMissingSlotComesSoon) {
    struct Slot {
        std::string title, duration, rank, price, priceSprite;
    };
    const Slot expected[] = {
        {"Tidepool Sprint", "2 days left", "Rank N/A", "Free", ""},
        {"Cinder Ghost Hunt", "5 hours left", "Rank N/A", "1", "cur_tournament_ticket"},
        {"Orchard Fruit Rush", "25 minutes left", "Rank N/A", "2", "cur_tournament_ticket"}};
    AnswerList(list_);
    const t::ScenePlay full = Run("slots", 150, "");
    ASSERT_EQ(full.run.status, 0) << full.run.output;
    const json shown = t::ComponentState(full.dump, "TournamentsMenu");
    ASSERT_EQ(shown["slots"].size(), 3u) << full.run.output;
    for (int i = 0; i < 3; ++i) {
        const json& slot = shown["slots"][i];
        EXPECT_FALSE(slot["comingSoon"].get<bool>()) << i;
        EXPECT_EQ(slot["title"], expected[i].title) << i;
        EXPECT_EQ(slot["duration"], expected[i].duration) << i;
        EXPECT_EQ(slot["rank"], expected[i].rank) << i;
        EXPECT_EQ(slot["price"], expected[i].price) << i;
        EXPECT_EQ(slot["priceSprite"], expected[i].priceSprite) << i;
    }
    ASSERT_TRUE(full.picture);

    // Without a slot 2 tournament that slot comes soon; the others still show.
    json list = list_;
    list["tournaments"].erase(1);
    AnswerList(list);
    const t::ScenePlay missing = Run("missing", 150, "");
    const json slots = t::ComponentState(missing.dump, "TournamentsMenu")["slots"];
    ASSERT_EQ(slots.size(), 3u) << missing.run.output;
    EXPECT_FALSE(slots[0]["comingSoon"].get<bool>());
    EXPECT_TRUE(slots[1]["comingSoon"].get<bool>());
    EXPECT_EQ(slots[2]["title"], "Orchard Fruit Rush");
}

TEST_F(TournamentScreens, ASlotRunningOutWhileShownComesSoonAndOnePricedInTokensIsNotListed) {
    json list = list_;
    list["tournaments"][2]["remaining"] = 2;
    // Tournaments are played with tournament stamina only: one priced in
    // another currency is left out of the slots.
    list["tournaments"][1]["price"] = {{"type", 8}, {"amount", 3}};
    AnswerList(list);
    // Once the screen has its list, the backend's next list (asked for when a
    // tournament ends) no longer holds the one about to end.
    json after = list;
    after["tournaments"].erase(2);
    std::atomic<bool> stop{false};
    std::thread switcher([&] {
        while (!stop && server_.RequestCount() == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        AnswerList(after);
    });
    const t::ScenePlay play = Run("expiring", 300, "");
    stop = true;
    switcher.join();
    ASSERT_EQ(play.run.status, 0) << play.run.output;
    const json slots = t::ComponentState(play.dump, "TournamentsMenu")["slots"];
    ASSERT_EQ(slots.size(), 3u) << play.run.output;
    EXPECT_FALSE(slots[0]["comingSoon"].get<bool>()) << slots.dump(1);
    EXPECT_TRUE(slots[1]["comingSoon"].get<bool>()) << "priced in tokens";
    EXPECT_TRUE(slots[2]["comingSoon"].get<bool>()) << "its time ran out on the screen";
}

TEST_F(TournamentScreens, AFreeSlotStartsItsRoundAndThePauseShowsItsTournament) {
    AnswerList(list_);
    // The first slot's play button, then the back key once the round runs.
    const t::ScenePlay play =
        Run("play", 240, "120 press " + std::string(kSlotPlay) + "\n122 release\n220 back\n");
    ASSERT_EQ(play.run.status, 0) << play.run.output;
    const json manager = t::StateOf(play.dump, "TournamentManagerObject");
    EXPECT_EQ(manager.value("selectedTid", 0), 101) << play.run.output;
    EXPECT_EQ(play.menus.value("currentScreen", ""), "MENU_SCREEN_TOURNAMENT_PAUSE")
        << play.menus.dump(1);
    const json pause = t::ComponentState(play.dump, "TournamentPauseMenu");
    EXPECT_EQ(pause.value("goal", ""), "Score as many points as you can") << pause.dump(1);
    EXPECT_TRUE(pause.value("retryShown", false));
    EXPECT_EQ(pause.value("retryPrice", ""), "Free");
    EXPECT_EQ(pause.value("highScore", ""), pause.value("score", "?"));
}

TEST_F(TournamentScreens, AWonGameEndsOnTheResultsWithItsRankMedalAndStatistics) {
    AnswerList(list_);
    server_.SetAnswer("POST", "/api/v1.1/game-stats",
                      {.status = 200,
                       .headers = {{"Content-Type", "application/json"}},
                       .body = json{{"scores", json::array({{{"idx", 0},
                                                             {"gameType", 3},
                                                             {"gameId", 101},
                                                             {"score", 66},
                                                             {"rank", 42},
                                                             {"rewards", json::array()}}})}}
                                   .dump()});
    // Play from the first slot, clear the corridor, then leave the win screen.
    const t::ScenePlay play =
        Run("results", 1000,
            "120 press " + std::string(kSlotPlay) +
                "\n126 release\n200 key_down left\n700 key_up left\n850 back\n");
    ASSERT_EQ(play.run.status, 0) << play.run.output;
    EXPECT_EQ(play.menus.value("currentScreen", ""), "MENU_SCREEN_TOURNAMENT_RESULTS")
        << play.menus.dump(1);
    const json sent = t::LastRequestBody(server_, "POST", "/api/v1.1/game-stats");
    ASSERT_TRUE(sent.is_object()) << play.run.output;
    EXPECT_EQ(sent["stats"][0]["gameId"], 101);
    const json results = t::ComponentState(play.dump, "TournamentResultsMenu");
    EXPECT_EQ(results.value("rank", ""), "Rank 42") << results.dump(1);
    EXPECT_EQ(results.value("medalsWon", -1), 1);  // ranks 14 to 63 win bronze
    EXPECT_FALSE(results.value("offline", true));
    ASSERT_EQ(results["table"].size(), 6u);
    EXPECT_EQ(results["table"][0][1], "Tidepool Sprint");
    EXPECT_EQ(results["table"][4][1], "4");  // the corridor's pellets
    EXPECT_EQ(results.value("score", ""), results["table"][1][1]);
}

TEST_F(TournamentScreens, TheRankOpensTheBoardSortedWithItsGapAndThePlayerHighlighted) {
    AnswerList(list_);
    // Rows out of order, a gap after rank 3, the player at rank 10 of 11.
    json rows = json::array();
    for (int rank : {10, 1, 2, 3, 11}) {
        rows.push_back(
            {{"rank", rank}, {"score", 1000 - rank}, {"usr", "P" + std::to_string(rank)}});
    }
    server_.SetAnswer("GET", "/api/v1.0/leaderboard/3/101",
                      {.status = 200,
                       .headers = {{"Content-Type", "application/json"}},
                       .body = json{{"leaderboard", rows}, {"playerRank", 10}}.dump()});
    const t::ScenePlay board =
        Run("board", 220, "120 press " + std::string(kSlotRank) + "\n126 release\n");
    ASSERT_EQ(board.run.status, 0) << board.run.output;
    EXPECT_EQ(board.menus.value("currentScreen", ""), "MENU_TOURNAMENT_LEADERBOARD_ENTRIES")
        << board.menus.dump(1);
    const json page = t::ComponentState(board.dump, "TournamentLeaderboardEntries");
    ASSERT_EQ(page["rows"].size(), 5u) << page.dump(1);
    const std::vector<std::pair<std::string, std::string>> expected = {{"1", "ABOVE_SELECTED"},
                                                                       {"2", "ABOVE_SELECTED"},
                                                                       {"3", "ABOVE_SELECTED"},
                                                                       {"10", "SELECTED"},
                                                                       {"11", "BELOW_SELECTED"}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(page["rows"][i]["rank"], expected[i].first) << i;
        EXPECT_EQ(page["rows"][i]["type"], expected[i].second) << i;
    }
    EXPECT_EQ(page["dottedAfterRank"], 3);
    EXPECT_FALSE(page["didNotPlay"].get<bool>());
    EXPECT_EQ(page["title"], "Tidepool Sprint");
}

TEST_F(TournamentScreens, EachRewardBandShowsTheRewardOfItsOwnMedal) {
    // The rewards in another order, completion first; then without silver.
    json list = list_;
    json& rewards = list["tournaments"][0]["rewards"];
    const json gold = rewards[0], silver = rewards[1], bronze = rewards[2], completion = rewards[3];
    rewards = json::array({completion, bronze, silver, gold});
    AnswerList(list);
    // The first slot's safe opens its rewards.
    const std::string openRewards = "120 press " + std::string(kSlotPrize) + "\n126 release\n";
    const t::ScenePlay play = Run("rewards", 200, openRewards);
    ASSERT_EQ(play.run.status, 0) << play.run.output;
    const json shown = t::ComponentState(play.dump, "TournamentRewardsPopupMenu");
    EXPECT_EQ(shown["bands"], json::array({"1-3", "4-13", "14-63"})) << play.run.output;
    EXPECT_EQ(shown["completion"], "First completion: 5");
    EXPECT_EQ(shown["rank"], "N/A");
    EXPECT_EQ(shown["price"], "Free");

    rewards = json::array({completion, bronze, gold});
    AnswerList(list);
    const t::ScenePlay two = Run("rewards_two", 200, openRewards);
    const json bands = t::ComponentState(two.dump, "TournamentRewardsPopupMenu")["bands"];
    ASSERT_EQ(bands.size(), 3u) << two.run.output;
    EXPECT_EQ(bands[1], "");  // no silver reward: its band is hidden
    EXPECT_NE(bands[2], "");
}

TEST_F(TournamentScreens, AFailedListShowsItsErrorAndTheBackKeyClosesIt) {
    server_.SetAnswer("GET", kListPath, {.status = 500, .headers = {}, .body = "{}"});
    // The back key leads to the title screen, not in the fixture's screens.
    const t::ExpectErrors expected({"no screen serves MENU_SCREEN_TITLE_SCREEN"});
    const t::ScenePlay open = Run("error", 120, "");
    ASSERT_EQ(open.run.status, 0) << open.run.output;
    const json popup = t::ComponentState(open.dump, "TournamentsErrorsPopupMenu");
    EXPECT_EQ(popup.value("state", ""), "GOTO_TOURNAMENT_MENU___ERROR_GET_TOURNAMENTS")
        << open.run.output;
    EXPECT_EQ(popup.value("title", ""), "No Tournaments");
    EXPECT_EQ(popup.value("shown", ""), "info");

    const t::ScenePlay closed = Run("error_closed", 160, "120 back\n");
    EXPECT_EQ(t::ComponentState(closed.dump, "TournamentsErrorsPopupMenu").value("state", ""),
              "NONE")
        << closed.run.output;
}

// How often the output says a game of this mode began.
int GameStarts(const std::string& output, int mode) {
    const std::string line = "play log: game start mode=" + std::to_string(mode) + " ";
    int n = 0;
    for (std::size_t at = output.find(line); at != std::string::npos;
         at = output.find(line, at + line.size())) {
        ++n;
    }
    return n;
}

TEST_F(TournamentScreens, APricedSlotAndItsPausesRetryEachTakeTheTicketAndStartTheRoundOnce) {
    AnswerList(list_);
    const auto tickets = [&] {
        return t::WalletOf(t::DecipheredSave(dir_ / "data" / "playerProgress.qzh",
                                             dir_ / "progress.shown.json"))[2];
    };
    const t::ScenePlay first = Run("first", 60, "");
    ASSERT_EQ(first.run.status, 0) << first.run.output;
    const int held = tickets();
    ASSERT_GE(held, 2);

    // The second slot (one ticket): its play button, the spend played on the
    // screen's top bar, then the round; its pause's retry, confirmed, takes a
    // second ticket and starts the round again. Each start happens once.
    const t::ScenePlay paid = Run("paid", 560,
                                  "120 press " + std::string(kSlot2Play) +
                                      "\n122 release\n240 back\n"
                                      "300 press MenuCanvas/TournamentPauseMenu/Retry\n"
                                      "302 release\n"
                                      "380 press " +
                                      std::string(kAbandonPopupYes) + "\n382 release\n");
    ASSERT_EQ(paid.run.status, 0) << paid.run.output;
    EXPECT_EQ(t::StateOf(paid.dump, "TournamentManagerObject").value("selectedTid", 0), 102);
    EXPECT_EQ(paid.menus.value("currentScreen", ""), "MENU_SCREEN_INGAME") << paid.menus.dump(1);
    EXPECT_EQ(GameStarts(paid.run.output, 3), 2) << paid.run.output;
    EXPECT_EQ(tickets(), held - 2);
}

}  // namespace
