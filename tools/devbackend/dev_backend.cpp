/*
 * Answers the game's requests from canned files, changed by what the player has done since the
 * start. Handle takes the lock, finds the canned answer for the method and path, and hands a copy
 * to the method that adds the player's state. That state is the tournament standings, the claimed
 * missions and events, and the used promotion codes; it is held in memory only. The canned files
 * are never altered, so each answer is worked out afresh from them. Ranks, mission statuses and
 * the cumulative flag are looked up in the canned files through Find.
 */
#include "tools/devbackend/dev_backend.h"

#include <algorithm>
#include <charconv>

namespace nomzo::devbackend {

using nlohmann::json;

namespace {

// The "gameType" of the games that are scored, and the first half of each key in standings_. The
// leaderboard prefix below carries the same 3 in its text.
constexpr int kTournamentGame = 3;
constexpr int kMazeOwnedByTokens = 5;

constexpr const char* kTournaments = "/api/v1.0/tournament";
constexpr const char* kGameStats = "/api/v1.1/game-stats";
// Ends in a slash, so that the tournament's number is all that follows it. Handle cuts the prefix
// off to get the number, and RankOn appends a number to find the board.
constexpr const char* kBoardPrefix = "/api/v1.0/leaderboard/3/";
constexpr const char* kMissions = "/api/v1.0/player/missions";
constexpr const char* kMissionClaim = "/api/v1.0/player/missions/claim";
constexpr const char* kPromotion = "/api/v1.0/promotion/unlock";
constexpr const char* kEvents = "/api/v1.0/player/events";
constexpr const char* kEventsClaim = "/api/v1.0/player/events/claim";
constexpr const char* kLogin = "/api/v1.1/player";
constexpr const char* kMazeBuyPrefix = "/api/v1.0/buy/maze/";
constexpr const char* kResources = "/api/resource";

// The game's error headers: the module, and the code within it.
Answer ApiError(int status, int code) {
    Answer answer;
    answer.status = status;
    answer.xMod = 1;
    answer.xCode = code;
    return answer;
}

// Has no error headers, unlike the 404 answers made by ApiError, which carry a code.
Answer NotFound() {
    Answer answer;
    answer.status = 404;
    return answer;
}

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The slash is added before comparing, so "/api/resource/2" lies below "/api/resource" but
// "/api/resources" does not.
bool Below(const std::string& path, const std::string& base) {
    return path == base || StartsWith(path, base + "/");
}

// Succeeds only if the whole text is a number that fits an int: "12" passes, while "12a", "+5", an
// empty text and 99999999999 fail.
bool ReadInteger(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

// Callers index the result by key and call value() on it, which throws for anything but an object.
// An array body is therefore replaced by an empty object.
json ObjectBody(const Answer& answer) {
    return answer.body.is_object() ? answer.body : json::object();
}

}  // namespace

// Accepts both forms of the list: `0{"resources":[]}` loses its marker and the bare JSON is taken
// as it is. Parsing runs without exceptions, and bad text or a missing "resources" gives null,
// which switches off the resource route in Handle.
json ReadShippedList(const std::string& text) {
    const std::string bare = !text.empty() && text.front() == '0' ? text.substr(1) : text;
    json list = json::parse(bare, nullptr, false);
    if (!list.is_object() || !list.contains("resources")) return nullptr;
    return list;
}

DevBackend::DevBackend(std::vector<AnswerFile> answers, json shippedList)
    : answers_(std::move(answers)), shippedList_(std::move(shippedList)) {}

// Returns the best match, or null if there is none. The pointer leads into answers_, so callers
// that change an answer work on a copy.
const AnswerFile* DevBackend::Find(const std::string& method, const std::string& path) const {
    const AnswerFile* best = nullptr;
    for (const auto& answer : answers_) {
        if (!answer.Matches(method, path)) continue;
        // An exact path wins over one that answers below it, a longer over a shorter.
        const auto rank = [&](const AnswerFile& a) {
            return std::make_pair(a.path == path && !a.below, a.path.size());
        };
        if (best == nullptr || rank(answer) > rank(*best)) best = &answer;
    }
    return best;
}

Answer DevBackend::Canned(const IncomingRequest& request) const {
    const AnswerFile* file = Find(request.method, request.path);
    return file != nullptr ? file->answer : NotFound();
}

// The order of the tests matters, because the first one that fits decides the answer. The lock is
// held throughout: the methods called from here use the shared state without locking it
// themselves.
Answer DevBackend::Handle(const IncomingRequest& request, std::int64_t elapsedSeconds) {
    std::lock_guard lock(mutex_);
    const std::string& path = request.path;
    const bool get = request.method == "GET";
    const bool post = request.method == "POST";
    // The shipped list stands in only where no answer file matches, so a hand-written file
    // overrides it.
    if (get && Below(path, kResources) && !shippedList_.is_null() &&
        Find(request.method, path) == nullptr) {
        Answer answer;
        answer.body = shippedList_;
        return answer;
    }
    // Handled before the canned answer is looked up, because the promotion file gives a table of
    // codes and the answer is built from that.
    if (get && path == kPromotion) return PromotionUnlock(request);
    Answer canned = Canned(request);
    const bool ok = canned.status < 400;
    // Comes before the status test on purpose. A claim works even without a canned claim file: the
    // 404 found then only means that there are no wallet amounts to add.
    if (get && path == kMissionClaim) return MissionClaim(canned, request);
    // A canned error is sent as it stands, so a file with a status of 400 or more can be used to
    // try out the game's error handling on the routes below.
    if (!ok) return canned;
    if (get && Below(path, kTournaments)) return Tournaments(std::move(canned), elapsedSeconds);
    if (post && path == kGameStats) return GameStats(std::move(canned), request.body);
    if (get && path == kMissions) return Missions(std::move(canned));
    if (get && path == kEventsClaim) return EventsClaim(std::move(canned), request);
    if ((get && path == kEvents) || (post && path == kLogin)) {
        return WithClaimedEvents(std::move(canned));
    }
    int id = 0;
    if (get && StartsWith(path, kBoardPrefix) &&
        ReadInteger(path.substr(std::string(kBoardPrefix).size()), id)) {
        return LeaderboardEntries(std::move(canned), id);
    }
    if (post && StartsWith(path, kMazeBuyPrefix)) {
        return MazeBuy(std::move(canned), path.substr(std::string(kMazeBuyPrefix).size()),
                       request.body);
    }
    return canned;
}

// Counts down each tournament's time and fills in the player's score where a game has been
// counted.
Answer DevBackend::Tournaments(Answer canned, std::int64_t elapsedSeconds) const {
    json body = ObjectBody(canned);
    if (body.contains("tournaments") && body["tournaments"].is_array()) {
        for (auto& t : body["tournaments"]) {
            if (!t.is_object()) continue;
            if (t.contains("remaining") && t["remaining"].is_number_integer()) {
                // Worked out from the file's value on each request, so it does not shrink twice. A
                // tournament with 3600 left shows 2600 after 1000 seconds and stays at 0 after
                // 4000.
                t["remaining"] =
                    std::max<std::int64_t>(0, t["remaining"].get<std::int64_t>() - elapsedSeconds);
            }
            const int tid = t.value("tid", 0);
            const auto it = standings_.find({kTournamentGame, tid});
            // No standing means no counted game, and the tournament keeps whatever score its file
            // gives.
            if (it == standings_.end()) continue;
            t["score"] = {{"v", it->second.score},
                          {"rank", RankOn(tid, it->second.score)},
                          {"completed", it->second.completed}};
        }
    }
    canned.body = std::move(body);
    return canned;
}

// Adds the sent games to the standings, then answers with the new scores and ranks.
Answer DevBackend::GameStats(Answer canned, const std::string& body) {
    const json sent = json::parse(body, nullptr, false);
    if (!sent.is_object() || !sent.contains("stats") || !sent["stats"].is_array()) {
        return ApiError(400, 8);  // MISSING_INPUT_PARAMS
    }
    json scores = json::array();
    int idx = 0;
    for (const auto& game : sent["stats"]) {
        // Counts skipped entries as well, so "idx" is the place in the list the game sent. With a
        // maze game first and a tournament second, the single score returned has idx 1.
        const int index = idx++;
        if (!game.is_object() || game.value("gameType", 0) != kTournamentGame) continue;
        const int tid = game.value("gameId", 0);
        const std::int64_t score = game.value("score", std::int64_t{0});
        // Creates the entry at the first counted game. From then on the tournament list and the
        // leaderboard show the player.
        Standing& standing = standings_[{kTournamentGame, tid}];
        // After scores of 100 and 50, a cumulative tournament stands at 150 and any other at 100,
        // the best single game.
        standing.score =
            IsCumulative(tid) ? standing.score + score : std::max(standing.score, score);
        // Once won, a tournament stays completed, whatever later games bring.
        standing.completed = standing.completed || game.value("win", false);
        // Each game counted is logged, so that a test can tell a game sent
        // twice, or one that was never played, from the games played.
        canned.notes.push_back("game-stats: counted tournament " + std::to_string(tid) + " score " +
                               std::to_string(score) +
                               (game.value("win", false) ? " won" : " lost"));
        scores.push_back({{"idx", index},
                          {"gameType", kTournamentGame},
                          {"gameId", tid},
                          {"score", standing.score},
                          {"rank", RankOn(tid, standing.score)},
                          {"rewards", json::array()}});
    }
    // Other games get no score: the game then counts maze stages and wins itself.
    json answer = ObjectBody(canned);
    answer["scores"] = std::move(scores);
    // The game takes the answer's missions as the player's current ones: an
    // answer without them would empty the missions screen.
    if (const AnswerFile* list = Find("GET", kMissions);
        list != nullptr && !answer.contains("missionConfigurations")) {
        const json missions = ObjectBody(Missions(list->answer));
        answer["missionConfigurations"] = missions.value("missionConfigurations", json::array());
        answer["itemBundles"] = missions.value("itemBundles", json::array());
    }
    canned.body = std::move(answer);
    return canned;
}

// Puts the player's row into the canned board. Until a game has been counted for the tournament,
// the board goes out as its file has it.
Answer DevBackend::LeaderboardEntries(Answer canned, int tournamentId) const {
    json body = ObjectBody(canned);
    const auto it = standings_.find({kTournamentGame, tournamentId});
    if (it == standings_.end()) return canned;
    // The player's row goes in at its rank; the rows it passed move down one.
    const std::int64_t cannedPlayerRank = body.value("playerRank", std::int64_t{-1});
    const std::int64_t playerRank = RankOn(tournamentId, it->second.score);
    json rows = json::array();
    for (auto row : body.value("leaderboard", json::array())) {
        if (!row.is_object()) continue;
        const std::int64_t rank = row.value("rank", std::int64_t{0});
        // Drops the player's row as the file has it, since a new one is added below. A board
        // without "playerRank" gives -1, which no ordinary rank equals.
        if (rank == cannedPlayerRank) continue;
        // With the player at rank 3, the row that held 3 becomes 4, while ranks 1 and 2 stay. This
        // leaves the player's rank free for the new row.
        if (rank >= playerRank) row["rank"] = rank + 1;
        rows.push_back(std::move(row));
    }
    rows.push_back({{"rank", playerRank}, {"score", it->second.score}, {"usr", "You"}});
    // The new row was appended at the end and has to move to its place. Rows with equal ranks keep
    // the file's order.
    std::stable_sort(rows.begin(), rows.end(), [](const json& a, const json& b) {
        return a.value("rank", std::int64_t{0}) < b.value("rank", std::int64_t{0});
    });
    body["leaderboard"] = std::move(rows);
    body["playerRank"] = playerRank;
    canned.body = std::move(body);
    return canned;
}

// Marks claimed missions in a copy of the canned list. Besides the missions request, GameStats and
// MissionClaim use it, so all three show the same state.
Answer DevBackend::Missions(Answer canned) const {
    json body = ObjectBody(canned);
    if (body.contains("missionConfigurations") && body["missionConfigurations"].is_array()) {
        for (auto& configuration : body["missionConfigurations"]) {
            if (!configuration.is_object() || !configuration.contains("missions")) continue;
            for (auto& mission : configuration["missions"]) {
                if (mission.is_object() &&
                    claimedMissions_.count(mission.value("m_p_id", 0)) != 0) {
                    mission["status"] = 3;  // CLAIMED
                }
            }
        }
    }
    canned.body = std::move(body);
    return canned;
}

// A mission can be claimed once, and only if the canned list gives it status 2. The checks read
// the file's own status, which a claim does not change, so claimedMissions_ is asked as well.
Answer DevBackend::MissionClaim(const Answer& canned, const IncomingRequest& request) {
    int id = 0;
    const auto query = request.query.find("missionId");
    if (query == request.query.end() || !ReadInteger(query->second, id)) return ApiError(400, 8);
    const AnswerFile* list = Find("GET", kMissions);
    int status = 0;
    if (list != nullptr) {
        for (const auto& configuration :
             list->answer.body.value("missionConfigurations", json::array())) {
            for (const auto& mission : configuration.value("missions", json::array())) {
                if (mission.value("m_p_id", -1) == id) status = mission.value("status", 0);
            }
        }
    }
    // Status 0 stands for a mission that was not found, or that has no status. Past this point
    // `list` cannot be null, since only a found mission sets another value.
    if (status == 0) return ApiError(404, 19);  // MISSION_NOT_FOUND
    if (status != 2 || claimedMissions_.count(id) != 0) return ApiError(409, 20);  // NOT_COMPLETED
    // Must come before the call to Missions below, so that the answer already shows this mission
    // as claimed.
    claimedMissions_.insert(id);
    // The claim answers with the configurations as they now stand, and the
    // canned claim answer's wallet amounts.
    json body = canned.status < 400 ? ObjectBody(canned) : json::object();
    const json missions = ObjectBody(Missions(list->answer));
    body["missionConfigurations"] = missions.value("missionConfigurations", json::array());
    if (!body.contains("itemBundles"))
        body["itemBundles"] = missions.value("itemBundles", json::array());
    Answer answer;
    answer.body = std::move(body);
    return answer;
}

// The query may repeat "eventIds[]", one id each time, and every one of them is claimed. Claiming
// an event twice changes nothing, because the ids form a set.
Answer DevBackend::EventsClaim(Answer canned, const IncomingRequest& request) {
    const auto [first, last] = request.query.equal_range("eventIds[]");
    for (auto it = first; it != last; ++it) {
        // Parsed here and not with ReadInteger because event ids are 64-bit, while that helper
        // fills an int.
        std::int64_t id = 0;
        const char* end = it->second.data() + it->second.size();
        const auto [ptr, ec] = std::from_chars(it->second.data(), end, id);
        if (ec != std::errc() || ptr != end || it->second.empty()) return ApiError(400, 8);
        claimedEvents_.insert(id);
    }
    return canned;
}

// Shared by the events request and the login answer, so that both agree on what has been claimed.
Answer DevBackend::WithClaimedEvents(Answer canned) const {
    json body = ObjectBody(canned);
    if (claimedEvents_.empty() || !body.contains("events") || !body["events"].is_object()) {
        return canned;
    }
    const auto claimed = [&](const json& event) {
        return event.is_object() && claimedEvents_.count(event.value("eventId", std::int64_t{-1}));
    };
    for (auto& [name, list] : body["events"].items()) {
        if (!list.is_array()) continue;
        // Timed rewards stay in the list and are marked as rewarded. In the other lists a claimed
        // event is left out altogether.
        if (name == "timedRewards") {
            for (auto& event : list) {
                if (claimed(event)) event["rewarded"] = true;
            }
            continue;
        }
        json kept = json::array();
        for (auto& event : list) {
            if (!claimed(event)) kept.push_back(event);
        }
        list = std::move(kept);
    }
    canned.body = std::move(body);
    return canned;
}

// Each code works once while this object lives. An unknown code is turned away before it is
// recorded, so only codes from the table reach usedCodes_.
Answer DevBackend::PromotionUnlock(const IncomingRequest& request) {
    const AnswerFile* table = Find("GET", kPromotion);
    const auto code = request.query.find("code");
    if (table == nullptr || code == request.query.end() || !table->codes.is_object() ||
        !table->codes.contains(code->second)) {
        return ApiError(404, 16);  // PROMOTION_INVALID_CODE
    }
    // insert() reports whether the code was new, which makes the test and the recording one step.
    if (!usedCodes_.insert(code->second).second) return ApiError(409, 17);  // ALREADY_USED
    Answer answer;
    answer.body = {{"code", code->second}, {"group", table->codes[code->second]}};
    return answer;
}

// Sends back the maze from the request with its id and origin set by the backend. The id in the
// path wins over one in the body, and a body without a usable maze gives just those two fields.
// Nothing is remembered about the purchase.
Answer DevBackend::MazeBuy(Answer canned, const std::string& idText,
                           const std::string& body) const {
    int id = 0;
    if (!ReadInteger(idText, id)) return ApiError(400, 12);  // BUY_INVALID_ID
    const json sent = json::parse(body, nullptr, false);
    json maze = sent.is_object() && sent.contains("maze") && sent["maze"].is_object()
                    ? sent["maze"]
                    : json::object();
    maze["id"] = id;
    maze["origin"] = kMazeOwnedByTokens;
    json answer = ObjectBody(canned);
    if (!answer.contains("currencies")) answer["currencies"] = json::array();
    answer["maze"] = std::move(maze);
    canned.body = std::move(answer);
    return canned;
}

bool DevBackend::IsCumulative(int tournamentId) const {
    const AnswerFile* list = Find("GET", kTournaments);
    if (list == nullptr) return false;
    for (const auto& t : list->answer.body.value("tournaments", json::array())) {
        if (t.is_object() && t.value("tid", 0) == tournamentId) return t.value("cumulative", false);
    }
    return false;
}

// Gives the rank that a score would take on the canned board, or 1 if there is no board. With rows
// at ranks 1, 2 and 10 scoring 900, 700 and 300, a score of 500 comes third and a score of 200
// eleventh.
std::int64_t DevBackend::RankOn(int tournamentId, std::int64_t score) const {
    const AnswerFile* board = Find("GET", kBoardPrefix + std::to_string(tournamentId));
    if (board == nullptr || !board->answer.body.is_object()) return 1;
    const json& body = board->answer.body;
    const std::int64_t cannedPlayerRank = body.value("playerRank", std::int64_t{-1});
    // Right below the lowest-placed row that scores more: the canned board
    // shows only some ranks, and the ones it skips score more still.
    std::int64_t above = 0;
    for (const auto& row : body.value("leaderboard", json::array())) {
        if (!row.is_object()) continue;
        const std::int64_t rank = row.value("rank", std::int64_t{0});
        // The player's own canned row must not count as a rival to the score being placed.
        if (rank == cannedPlayerRank) continue;
        // Only a strictly higher score stays ahead: on a tie the player takes the row's rank, and
        // LeaderboardEntries moves that row down.
        if (row.value("score", std::int64_t{0}) > score) above = std::max(above, rank);
    }
    return above + 1;
}

}  // namespace nomzo::devbackend
