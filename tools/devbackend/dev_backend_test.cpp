/*
 * Checks the reading of answer files and the answers computed from them by calling the parser and
 * the backend directly, with no socket. The first tests feed text and a temporary folder to the
 * reader and look at the error it throws or the list it returns. The others build a backend from
 * small in-memory answers, send it requests through Handle and read the status, body and codes
 * that come back. A backend remembers scores, claims and used codes between requests, so the order
 * of the calls inside a test matters, and each test makes a new backend to start clean.
 */
#include "tools/devbackend/dev_backend.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/devbackend/answer_folder.h"

namespace nomzo::devbackend {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Goes through the real parser rather than filling an AnswerFile by hand, so a fixture is held to
// the same rules as a file on disk and a malformed one throws.
AnswerFile File(const json& text) {
    return ParseAnswerFile(text.dump(), "test.json");
}

// Returns an empty string when the parser accepts the text. The callers search the result for a
// fragment, so a wrongly accepted file fails their checks too.
std::string ErrorOf(const std::string& text) {
    try {
        ParseAnswerFile(text, "answers/broken.json");
    } catch (const AnswerFolderError& e) {
        return e.what();
    }
    return "";
}

// Each text breaks one rule. The two code cases differ: the first has an xMod without an xCode,
// the second has both but names no status, and the codes need an error status of 400 or more.
TEST(DevBackendAnswers, AMalformedFileIsRefusedNamingItselfAndWhy) {
    const struct {
        std::string text;
        // A fragment of the message, enough to tell which rule refused the text; the rest of the
        // wording may change freely.
        std::string why;
    } cases[] = {
        {"{\"method\": \"GET\",", "not JSON"},
        {"[1, 2]", "not a JSON object"},
        {R"({"method": "GET", "path": "/api/x", "bdy": {}})", "unknown key \"bdy\""},
        {R"({"method": "PATCH", "path": "/api/x"})", "\"method\""},
        {R"({"method": "GET"})", "no \"path\""},
        {R"({"method": "GET", "path": "/x"})", "must start with /api/"},
        {R"({"method": "GET", "path": "/api/x?code=1"})", "no query"},
        {R"({"method": "GET", "path": "/api/*/x"})", "last segment"},
        {R"({"method": "GET", "path": "/api/x", "status": 700})", "out of range"},
        {R"({"method": "GET", "path": "/api/x", "status": "500"})", "not an integer"},
        {R"({"method": "GET", "path": "/api/x", "status": 409, "xMod": 1})", "go together"},
        {R"({"method": "GET", "path": "/api/x", "xMod": 1, "xCode": 7})", "status of 400"},
        {R"({"method": "GET", "path": "/api/x", "body": "ok"})", "object or array"},
        {R"({"method": "GET", "path": "/api/x", "codes": {}})", "promotion path"},
        {R"({"method": "GET", "path": "/api/v1.0/promotion/unlock", "codes": {"A": {}}})",
         "code \"A\""},
    };
    for (const auto& c : cases) {
        const std::string error = ErrorOf(c.text);
        // The file name has to lead into the reason, since a folder holds many files and the
        // message is what points to the bad one.
        EXPECT_NE(error.find("answers/broken.json: "), std::string::npos) << c.text << "\n"
                                                                          << error;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.text << "\n" << error;
    }
}

TEST(DevBackendAnswers, TheFolderIsReadWholeAndTwoFilesForOnePathAreRefused) {
    // The process id keeps test processes running at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("devbackend_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    // The folder does not exist at this point; the next throw is for one that exists but holds
    // only an empty subfolder.
    EXPECT_THROW(ReadAnswerFolder(dir), AnswerFolderError);
    fs::create_directories(dir / "more");
    EXPECT_THROW(ReadAnswerFolder(dir), AnswerFolderError);  // nothing in it

    // The stream is a temporary, so it is closed and its text written out at the end of the
    // statement, before the folder is read.
    std::ofstream(dir / "a.json")
        << R"({"method": "GET", "path": "/api/v1.0/x", "body": {"n": 1}})";
    // Same path as a.json but another method, so the two do not clash. It also lies in a
    // subfolder, which shows that the reading goes down into folders.
    std::ofstream(dir / "more" / "b.json") << R"({"method": "POST", "path": "/api/v1.0/x"})";
    std::ofstream(dir / "notes.txt") << "not an answer";
    const auto answers = ReadAnswerFolder(dir);
    // Two, not three: notes.txt is passed over instead of being refused as bad JSON.
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].answer.body["n"], 1);

    // Repeats the method and path of a.json from another folder, so the clash is found across the
    // whole tree.
    std::ofstream(dir / "more" / "c.json") << R"({"method": "GET", "path": "/api/v1.0/x"})";
    try {
        ReadAnswerFolder(dir);
        // ADD_FAILURE records the failure and goes on, so the folder is still removed below.
        ADD_FAILURE() << "a second answer to GET /api/v1.0/x was taken";
    } catch (const AnswerFolderError& e) {
        // Both names are needed in the message: the clash can be settled in either file.
        const std::string what = e.what();
        EXPECT_NE(what.find("c.json"), std::string::npos) << what;
        EXPECT_NE(what.find("a.json"), std::string::npos) << what;
    }
    fs::remove_all(dir);
}

class DevBackendTest : public ::testing::Test {
protected:
    static json Tournament(int tid, bool cumulative, int remaining) {
        return {{"tid", tid}, {"cumulative", cumulative}, {"remaining", remaining}, {"slot", 1}};
    }
    // In these tests status 2 is a completed mission that can be claimed, 1 is one not completed
    // and 3 is one already claimed.
    static json Mission(int id, int status) { return {{"m_p_id", id}, {"status", status}}; }

    // Tournament 1 keeps the best score and tournament 2 adds scores up. Tournament 2 has an
    // exact, empty board, while other ids fall to the wildcard board, whose gap between ranks 3
    // and 40 lets the tests check a rank that falls inside it.
    DevBackend MakeBackend() {
        std::vector<AnswerFile> files = {
            File({{"method", "GET"},
                  {"path", "/api/v1.0/tournament/*"},
                  {"body",
                   {{"tournaments", {Tournament(1, false, 100), Tournament(2, true, 5000)}},
                    {"itemBundles", json::array()}}}}),
            // A board that shows ranks 1 to 3 and 40 to 41.
            File({{"method", "GET"},
                  {"path", "/api/v1.0/leaderboard/3/*"},
                  {"body",
                   {{"leaderboard",
                     {{{"rank", 1}, {"score", 900}, {"usr", "A"}},
                      {{"rank", 2}, {"score", 800}, {"usr", "B"}},
                      {{"rank", 3}, {"score", 700}, {"usr", "C"}},
                      {{"rank", 40}, {"score", 300}, {"usr", "D"}},
                      {{"rank", 41}, {"score", 100}, {"usr", "E"}}}},
                    {"playerRank", -1}}}}),
            File({{"method", "GET"},
                  {"path", "/api/v1.0/leaderboard/3/2"},
                  {"body", {{"leaderboard", json::array()}, {"playerRank", -1}}}}),
            File({{"method", "GET"},
                  {"path", "/api/v1.0/player/missions"},
                  {"body",
                   {{"missionConfigurations",
                     {{{"name", "Daily"}, {"missions", {Mission(7, 2), Mission(8, 1)}}}}},
                    {"itemBundles", json::array()}}}}),
            File({{"method", "POST"},
                  {"path", "/api/v1.1/game-stats"},
                  {"body", {{"currencies", json::array()}}}}),
            File({{"method", "GET"},
                  {"path", "/api/v1.0/promotion/unlock"},
                  {"codes", {{"FRIENDS", {{"id", 3}, {"name", "Pack"}}}}}}),
            File({{"method", "POST"}, {"path", "/api/v1.0/buy/maze/*"}, {"body", json::object()}}),
        };
        // The backend holds a std::mutex and so can be neither copied nor moved. It is built right
        // in the return statement; a named local returned here would not compile. The leading 0 of
        // the text is the marker that ReadShippedList drops.
        return DevBackend(std::move(files), ReadShippedList(R"(0{"version": 4, "resources": []})"));
    }

    // The vector parameter makes "stats" an array even for a single game.
    static json Stats(std::vector<json> games) { return {{"stats", games}, {"currentIdx", 0}}; }
    static json Game(int type, int id, std::int64_t score, bool win) {
        return {{"gameType", type}, {"gameId", id}, {"score", score}, {"win", win}};
    }

    // The backend is taken by non-const reference because a GET can change it too: mission, event
    // and promotion claims are all GET requests.
    Answer Get(DevBackend& b, const std::string& path,
               std::multimap<std::string, std::string> query = {}, std::int64_t elapsed = 0) {
        return b.Handle({.method = "GET", .path = path, .query = std::move(query), .body = ""},
                        elapsed);
    }
    Answer Post(DevBackend& b, const std::string& path, const json& body) {
        return b.Handle({.method = "POST", .path = path, .query = {}, .body = body.dump()}, 0);
    }
};

TEST_F(DevBackendTest, PathsBelowAnAnswerAreItsOwnAndAnExactAnswerComesFirst) {
    DevBackend backend = MakeBackend();
    EXPECT_EQ(Get(backend, "/api/v1.0/tournament/1/Android").status, 200);
    EXPECT_EQ(Get(backend, "/api/v1.0/tournament").status, 200);
    EXPECT_EQ(Get(backend, "/api/v1.0/tournamentx").status, 404);
    EXPECT_EQ(Get(backend, "/api/v1.0/leaderboard/3/2").body["leaderboard"].size(), 0u);
    EXPECT_EQ(Get(backend, "/api/v1.0/leaderboard/3/9").body["leaderboard"].size(), 5u);
    EXPECT_EQ(
        backend
            .Handle({.method = "POST", .path = "/api/v1.0/tournament", .query = {}, .body = ""}, 0)
            .status,
        404);
    // The resource path answers the shipped list, its marker dropped.
    EXPECT_EQ(Get(backend, "/api/resource/1/Android").body["version"], 4);
}

// Elapsed time is passed in, so no test has to wait: 100 - 30 = 70 and 5000 - 30 = 4970. At 500
// seconds the first would be -400 and is held at 0.
TEST_F(DevBackendTest, TheTournamentsCountDownFromTheStart) {
    DevBackend backend = MakeBackend();
    const json at30 = Get(backend, "/api/v1.0/tournament/1/Android", {}, 30).body;
    EXPECT_EQ(at30["tournaments"][0]["remaining"], 70);
    EXPECT_EQ(at30["tournaments"][1]["remaining"], 4970);
    const json at500 = Get(backend, "/api/v1.0/tournament/1/Android", {}, 500).body;
    EXPECT_EQ(at500["tournaments"][0]["remaining"], 0);
}

TEST_F(DevBackendTest, UploadedTournamentGamesGetTheirScoreAndRankAndShowOnTheBoard) {
    DevBackend backend = MakeBackend();
    // A classic game first: it gets no score of its own.
    const Answer first = Post(backend, "/api/v1.1/game-stats",
                              Stats({Game(1, 2, 5000, true), Game(3, 1, 500, false)}));
    ASSERT_EQ(first.status, 200);
    ASSERT_EQ(first.body["scores"].size(), 1u);
    // "idx" is the game's place in the uploaded list, not in the answered scores: the classic game
    // at 0 gets no entry but still counts as a place.
    EXPECT_EQ(first.body["scores"][0]["idx"], 1);
    EXPECT_EQ(first.body["scores"][0]["score"], 500);
    EXPECT_EQ(first.body["scores"][0]["rank"], 4);  // below C (700), above D (300)
    // The missions of the list travel with it, so the game keeps them.
    EXPECT_EQ(first.body["missionConfigurations"][0]["name"], "Daily");
    EXPECT_EQ(first.body["currencies"], json::array());
    // Each tournament game counted is noted for the log.
    EXPECT_EQ(first.notes,
              std::vector<std::string>{"game-stats: counted tournament 1 score 500 lost"});

    // Not cumulative: the best score stays; a won game completes it.
    const json second = Post(backend, "/api/v1.1/game-stats", Stats({Game(3, 1, 200, true)})).body;
    // The upload carries 200, yet 500 comes back as the higher of the two, and the rank below
    // stays 4 with it.
    EXPECT_EQ(second["scores"][0]["score"], 500);
    const json t = Get(backend, "/api/v1.0/tournament").body["tournaments"][0];
    EXPECT_EQ(t["score"], (json{{"v", 500}, {"rank", 4}, {"completed", true}}));

    const json board = Get(backend, "/api/v1.0/leaderboard/3/1").body;
    // The canned board says -1; the player's rank replaces it. The new row takes rank 4 and the
    // rows under it move down by one, 40 to 41 and 41 to 42, while ranks 1 to 3 stay.
    EXPECT_EQ(board["playerRank"], 4);
    std::vector<std::pair<int, std::string>> rows;
    for (const auto& row : board["leaderboard"]) rows.emplace_back(row["rank"], row["usr"]);
    const std::vector<std::pair<int, std::string>> expected = {{1, "A"},   {2, "B"},  {3, "C"},
                                                               {4, "You"}, {41, "D"}, {42, "E"}};
    EXPECT_EQ(rows, expected);

    // Cumulative: the scores add up.
    Post(backend, "/api/v1.1/game-stats", Stats({Game(3, 2, 30, false)}));
    // 30 + 40 = 70, where a tournament that keeps the best score would answer 40.
    EXPECT_EQ(Post(backend, "/api/v1.1/game-stats", Stats({Game(3, 2, 40, false)}))
                  .body["scores"][0]["score"],
              70);

    // Valid JSON of the wrong shape, a number where the list of games belongs, is answered as a
    // bad request and does not throw out of Handle.
    const Answer broken = backend.Handle(
        {.method = "POST", .path = "/api/v1.1/game-stats", .query = {}, .body = "{\"stats\": 3}"},
        0);
    EXPECT_EQ(broken.status, 400);
    EXPECT_EQ(broken.xMod, 1);
    EXPECT_EQ(broken.xCode, 8);
}

TEST_F(DevBackendTest, AClaimMarksACompletedMissionClaimedOnce) {
    DevBackend backend = MakeBackend();
    // The claim answers with the mission list itself, already updated; the plain list is then
    // fetched to show that the backend kept the change.
    const Answer claim = Get(backend, "/api/v1.0/player/missions/claim", {{"missionId", "7"}});
    ASSERT_EQ(claim.status, 200);
    EXPECT_EQ(claim.body["missionConfigurations"][0]["missions"][0]["status"], 3);
    EXPECT_EQ(Get(backend, "/api/v1.0/player/missions")
                  .body["missionConfigurations"][0]["missions"][0]["status"],
              3);

    const struct {
        std::string id;
        int status;
        int code;
    } refused[] = {{"7", 409, 20}, {"8", 409, 20}, {"99", 404, 19}, {"x", 400, 8}};
    // Mission 7 is refused only because it was claimed above, with the same code as mission 8,
    // which was never completed. Id 99 is not in the list and "x" is not a number. Module 1 with
    // code 20 is the number 1020, and 1 with 19 is 1019.
    for (const auto& r : refused) {
        const Answer answer =
            Get(backend, "/api/v1.0/player/missions/claim", {{"missionId", r.id}});
        EXPECT_EQ(answer.status, r.status) << r.id;
        EXPECT_EQ(answer.xMod, 1) << r.id;
        EXPECT_EQ(answer.xCode, r.code) << r.id;
    }
}

TEST_F(DevBackendTest, ClaimedEventsAreRewardedOrGoneInTheLaterLists) {
    // The events are served on two paths, the events list and the player answer, and a claim has
    // to show in both.
    const json events = {
        {"events",
         {{"timedRewards",
           {{{"eventId", 1}, {"rewarded", false}}, {{"eventId", 4}, {"rewarded", false}}}},
          {"offlineClassic", {{{"eventId", 2}}, {{"eventId", 5}}}},
          {"transfer", {{{"eventId", 3}}}}}}};
    std::vector<AnswerFile> files = {
        File({{"method", "GET"}, {"path", "/api/v1.0/player/events"}, {"body", events}}),
        File({{"method", "POST"}, {"path", "/api/v1.1/player"}, {"body", events}}),
        File({{"method", "GET"},
              {"path", "/api/v1.0/player/events/claim"},
              {"body", {{"currencies", json::array()}}}}),
    };
    DevBackend backend(std::move(files));
    EXPECT_EQ(Get(backend, "/api/v1.0/player/events").body, events) << "nothing claimed yet";
    // The name is repeated once per id, as in a query string; reading only the first value would
    // leave events 2 and 3 unclaimed.
    EXPECT_EQ(Get(backend, "/api/v1.0/player/events/claim",
                  {{"eventIds[]", "1"}, {"eventIds[]", "2"}, {"eventIds[]", "3"}})
                  .status,
              200);
    for (const Answer& later :
         {Get(backend, "/api/v1.0/player/events"), Post(backend, "/api/v1.1/player", {})}) {
        const json& e = later.body["events"];
        // Timed event 1 stays in the list and turns rewarded, while 4 is untouched. Events 2 and 3
        // are dropped from their groups, and a group that loses its last event stays as an empty
        // array instead of vanishing.
        EXPECT_EQ(e["timedRewards"][0]["rewarded"], true);
        EXPECT_EQ(e["timedRewards"][1]["rewarded"], false);
        EXPECT_EQ(e["offlineClassic"], json::array({{{"eventId", 5}}}));
        EXPECT_EQ(e["transfer"], json::array());
    }
    EXPECT_EQ(Get(backend, "/api/v1.0/player/events/claim", {{"eventIds[]", "x"}}).xCode, 8);
}

// The second use must differ from an unknown code: 17 means already used, 16 not in the table.
// Codes are matched with their case, so "friends" is unknown, and a request without any code is
// answered the same way.
TEST_F(DevBackendTest, APromotionCodeUnlocksItsGroupOnce) {
    DevBackend backend = MakeBackend();
    const Answer good = Get(backend, "/api/v1.0/promotion/unlock", {{"code", "FRIENDS"}});
    EXPECT_EQ(good.status, 200);
    EXPECT_EQ(good.body["group"]["id"], 3);
    EXPECT_EQ(Get(backend, "/api/v1.0/promotion/unlock", {{"code", "FRIENDS"}}).xCode, 17);
    EXPECT_EQ(Get(backend, "/api/v1.0/promotion/unlock", {{"code", "friends"}}).xCode, 16);
    EXPECT_EQ(Get(backend, "/api/v1.0/promotion/unlock").xCode, 16);
}

// The answer keeps the id and name that were sent but sets "origin" itself, so the 9999 does not
// come back.
TEST_F(DevBackendTest, AMazeBuyAnswersTheBoughtMazeAsOwned) {
    DevBackend backend = MakeBackend();
    const json sent = {{"maze", {{"id", 4}, {"name", "Bramble"}, {"origin", 9999}}}};
    const Answer bought = Post(backend, "/api/v1.0/buy/maze/4", sent);
    EXPECT_EQ(bought.status, 200);
    EXPECT_EQ(bought.body["maze"], (json{{"id", 4}, {"name", "Bramble"}, {"origin", 5}}));
    // The body holds no maze here, so the id 12 can only come from the path. The code 12 expected
    // for "abc" is an error code and has nothing to do with that id.
    EXPECT_EQ(Post(backend, "/api/v1.0/buy/maze/12", json::object()).body["maze"]["id"], 12);
    EXPECT_EQ(Post(backend, "/api/v1.0/buy/maze/abc", json::object()).xCode, 12);
}

}  // namespace
}  // namespace nomzo::devbackend
