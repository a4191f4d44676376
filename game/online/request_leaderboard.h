#pragma once
// The leaderboard requests and their answers: the boards of a game type
// (GET "leaderboard/<type>"), one board's ranking (GET
// "leaderboard/<type>/<game data>") and the player's own scores (GET
// "v1.1/myScores").
//
// The leaderboard store sits above the online services. The two page
// requests tell the handler their caller passed; the own-scores answer,
// which the account refresh asks for, goes to the store through
// LeaderboardsOnlinePort. Game types are plain numbers here (EGameType is
// the store's).
#include <cstdint>
#include <functional>
#include <string>
#include <typeindex>
#include <vector>

#include "game/menus/loading_manager.h"
#include "game/online/request_base.h"
#include "kiln/core/port.h"
#include "kiln/data/record.h"
#include "kiln/services/enum.h"

namespace nomzo {

struct LeaderboardElemReceivedData {
    std::int32_t id = 0;
    std::string name;
    std::string usr;
    // The player's rank; 0 or less when unknown.
    std::int32_t rank = 0;
    // Above 0 while the board runs.
    std::int32_t ongoing = 0;
};
KILN_RECORD(LeaderboardElemReceivedData, id, name, usr, rank, ongoing)

struct LeaderboardsListReceivedData {
    std::vector<LeaderboardElemReceivedData> leaderboards;
};
KILN_RECORD(LeaderboardsListReceivedData, leaderboards)

struct LeaderboardEntryReceivedData {
    std::int64_t rank = 0;
    std::int64_t score = 0;
    std::string usr;
};
KILN_RECORD(LeaderboardEntryReceivedData, rank, score, usr)

struct LeaderboardReceivedData {
    std::vector<LeaderboardEntryReceivedData> leaderboard;
    std::int32_t playerRank = -1;
};
KILN_RECORD(LeaderboardReceivedData, leaderboard, playerRank)

struct MyScoreReceivedData {
    std::int32_t gameType = 0;
    // The board's game-data key.
    std::int32_t extraInfo = 0;
    std::int64_t score = 0;
};
KILN_RECORD(MyScoreReceivedData, gameType, extraInfo, score)

struct MyLeaderboardScoresReceivedData {
    std::vector<MyScoreReceivedData> scores;
};
KILN_RECORD(MyLeaderboardScoresReceivedData, scores)

// How a page request ended. KILLED: stopped before its answer counted.
KILN_ENUM(ELeaderboardAnswer, int, OK = 0, FAILED = 1, KILLED = 2);

struct LeaderboardsOnlinePort : kiln::Port<LeaderboardsOnlinePort> {
    std::function<void(const MyLeaderboardScoresReceivedData&)> onMyScores;
};

// What the two page requests share: GET "leaderboard" + their parameters,
// a loading reason held from the start of the exchange to its end, and the
// answer (or why there is none) handed to the caller's handler.
template <typename Answer>
class RequestLeaderboardPage : public NetRequestBase {
public:
    // `answer` is null unless OK.
    using Handler = std::function<void(ELeaderboardAnswer, const Answer* answer)>;

    void StartRequest() override;
    void ProcessResponse(bool success) override;
    void ForceStop() override;

protected:
    RequestLeaderboardPage(std::type_index type, RequestManager* controller, ELoadingObjType reason,
                           std::string params, Handler onAnswer);
    std::string sRequestName() const override { return "leaderboard" + m_sParams; }

private:
    void SetLoading(bool on);

    ELoadingObjType reason_;
    std::string m_sParams;
    Handler onAnswer_;
    bool loading_ = false;
};

class RequestLeaderboardsList final : public RequestLeaderboardPage<LeaderboardsListReceivedData> {
public:
    RequestLeaderboardsList(RequestManager* controller, int eGameType, Handler onAnswer);
    int gameType() const { return m_eGameType; }

private:
    int m_eGameType;
};

class RequestLeaderboardData final : public RequestLeaderboardPage<LeaderboardReceivedData> {
public:
    RequestLeaderboardData(RequestManager* controller, int eGameType, int nGameData,
                           Handler onAnswer);
    int gameType() const { return m_eGameType; }
    int gameData() const { return m_nGameData; }

private:
    int m_eGameType;
    int m_nGameData;
};

class RequestMyScores final : public NetRequestBase {
public:
    explicit RequestMyScores(RequestManager* controller);
    void StartRequest() override;
    void ProcessResponse(bool success) override;

protected:
    std::string sRequestName() const override { return "myScores"; }
    std::string sRequestVersion() const override { return "v1.1/"; }
};

}  // namespace nomzo
