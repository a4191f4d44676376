#pragma once
// What the development backend answers, apart from the sockets: canned
// answers from the answer folder, and the few answers computed so that a
// game played by hand against it stays consistent:
//   - the tournament list counts each "remaining" down from the program's
//     start and carries the player's score, rank and completion;
//   - the statistics upload answers each tournament game with the player's
//     score on that tournament and a rank among the canned board's entries,
//     which the board's own answer then shows with the player's row;
//   - the missions list shows claimed missions as claimed, and a claim of a
//     completed mission marks it so (1019 for an unknown id, 1020 for one
//     not completed);
//   - a promotion code of the table unlocks its group once (1017 after that,
//     1016 for a code not in the table);
//   - a claim of player events marks them claimed: the events lists then
//     show a claimed timed event as rewarded and leave the others out;
//   - a maze buy answers the bought maze as owned;
//   - the resource list is the shipped one.
// All of it is guarded by one lock: the HTTP server answers on many threads.
#include <cstdint>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tools/devbackend/answer_folder.h"

namespace nomzo::devbackend {

struct IncomingRequest {
    std::string method;
    std::string path;  // without the query
    // The query's values by name; a repeated name ("eventIds[]") keeps each
    // of its values, in order.
    std::multimap<std::string, std::string> query;
    std::string body;
};

class DevBackend {
public:
    // `shippedList` is the bundle list the resource path answers with; null
    // leaves that path to the answer folder.
    explicit DevBackend(std::vector<AnswerFile> answers, nlohmann::json shippedList = nullptr);

    // `elapsedSeconds` since the program started.
    Answer Handle(const IncomingRequest& request, std::int64_t elapsedSeconds);

private:
    struct Standing {
        std::int64_t score = 0;
        bool completed = false;
    };
    using GameKey = std::pair<int, int>;  // game type, game id

    const AnswerFile* Find(const std::string& method, const std::string& path) const;
    Answer Canned(const IncomingRequest& request) const;
    Answer Tournaments(Answer canned, std::int64_t elapsedSeconds) const;
    Answer GameStats(Answer canned, const std::string& body);
    Answer LeaderboardEntries(Answer canned, int tournamentId) const;
    Answer Missions(Answer canned) const;
    Answer MissionClaim(const Answer& canned, const IncomingRequest& request);
    Answer EventsClaim(Answer canned, const IncomingRequest& request);
    // An answer's "events" with the claimed ones marked or left out.
    Answer WithClaimedEvents(Answer canned) const;
    Answer PromotionUnlock(const IncomingRequest& request);
    Answer MazeBuy(Answer canned, const std::string& id, const std::string& body) const;

    bool IsCumulative(int tournamentId) const;
    // The rank `score` takes on the tournament's canned board (the player's
    // own canned row left out).
    std::int64_t RankOn(int tournamentId, std::int64_t score) const;

    std::mutex mutex_;
    std::vector<AnswerFile> answers_;
    nlohmann::json shippedList_;
    std::map<GameKey, Standing> standings_;
    std::set<int> claimedMissions_;
    std::set<std::int64_t> claimedEvents_;
    std::set<std::string> usedCodes_;
};

// The shipped bundle list file's text as the backend sends it: the list
// without the leading marker line of the packed form. Null when the text is
// not a list.
nlohmann::json ReadShippedList(const std::string& text);

}  // namespace nomzo::devbackend
