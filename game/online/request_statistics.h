#pragma once
// The game statistics upload (POST "v1.1/game-stats") and its records: one
// statistics record per game started, the queue of them that is the upload's
// body, and the backend's answer with each game's score and rank.
//
// The statistics queue, the leaderboards and the catalogues sit above the
// online services: they install GameStatsOnlinePort, which gives the body and
// takes a good answer. An empty hook is a service that does not exist.
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/online/request_base.h"
#include "game/online/request_missions.h"
#include "kiln/core/port.h"
#include "kiln/core/signal.h"
#include "kiln/data/record.h"

namespace nomzo {

// How many of one thing were eaten: `i` its id, `n` the count.
struct ScoreSendData_GameEntityStats {
    std::int32_t i = 0;
    std::int32_t n = 0;
};
KILN_RECORD(ScoreSendData_GameEntityStats, i, n)

// One game's statistics; the field names are the upload's and the save's
// keys. Stages count from 1 (a round's 0-based number + 1). The two fields
// that end in "_" are the queue's own bookkeeping, saved but never uploaded.
struct ScoreSendData_GameStats {
    static constexpr std::int32_t kNoGhostEaten = INT_MAX;

    std::string pid;
    std::vector<std::int32_t> missions;
    std::int32_t gameType = 0;
    std::int32_t gameId = 0;
    std::int32_t difficulty = 0;
    bool win = true;
    std::int64_t score = 0;
    std::int64_t points = 0;
    std::int32_t stageStart = -1;
    std::int32_t stageEnd = -1;
    std::int32_t stageLastCompleted = -1;
    std::int32_t stageFirstGhostEaten = kNoGhostEaten;
    std::int32_t stageFirstDie = -1;
    std::string fruits_skin;
    std::vector<ScoreSendData_GameEntityStats> fruits;
    std::string ghosts_skin;
    std::vector<ScoreSendData_GameEntityStats> ghosts;
    std::string pellets_skin;
    std::vector<ScoreSendData_GameEntityStats> pellets;
    // The record's number in its queue, so that an answer removes just the
    // games it was sent; 0 until the queue numbers it.
    std::int64_t localId_ = 0;
    // The game has started and not ended: its record is not a game played
    // yet, and is never uploaded. A record saved without the key was queued
    // as a finished game.
    bool inPlay_ = false;

    // Back to the values of a fresh record, for a new game.
    void Init() { *this = ScoreSendData_GameStats{}; }
};
KILN_RECORD(ScoreSendData_GameStats, pid, missions, gameType, gameId, difficulty, win, score,
            points, stageStart, stageEnd, stageLastCompleted, stageFirstGhostEaten, stageFirstDie,
            fruits_skin, fruits, ghosts_skin, ghosts, pellets_skin, pellets, localId_, inPlay_)

// The queue of game records, oldest first, and the index of the running
// game's record (-1: none). Its JSON, without the bookkeeping fields, is the
// body of the upload and of the missions check.
struct GameStatsRMSData {
    std::vector<ScoreSendData_GameStats> stats;
    std::int32_t currentIdx = -1;
    // The number the next queued record takes.
    std::int64_t nextLocalId_ = 1;
};
KILN_RECORD(GameStatsRMSData, stats, currentIdx, nextLocalId_)

// An upload's body and the numbers (`localId_`) of the games it holds.
struct GameStatsUpload {
    std::string body;
    std::vector<std::int64_t> games;
};

// The backend's result for one uploaded game. `maze` is the catalogue record
// of a mazes game and `classic` the player's classic progress; both are read
// by their owners above the online services, hence kept as JSON here.
struct ScoreReceiveData_Score {
    std::int32_t idx = 0;
    std::int32_t gameType = 0;
    std::int32_t gameId = 0;
    std::int64_t score = 0;
    std::int64_t rank = 0;
    std::vector<std::int64_t> rewards;
    std::optional<nlohmann::json> maze;
    std::optional<nlohmann::json> classic;
};
KILN_RECORD(ScoreReceiveData_Score, idx, gameType, gameId, score, rank, rewards, maze, classic)

// The upload's answer: the missions part of a missions answer (its item
// bundles and currencies are read by the economy from the answer text) and
// the scores.
struct ScoreReceiveData : MissionsConfigurationsReceiveData {
    using Score = ScoreReceiveData_Score;
    std::optional<std::vector<ScoreReceiveData_Score>> scores;

    // The first non-empty rewards list in answer order; without one the last
    // score's list; none without scores.
    std::optional<std::vector<std::int64_t>> RewardsToReport() const;
};
KILN_RECORD_DERIVED(ScoreReceiveData, MissionsConfigurationsReceiveData, scores)

struct GameStatsOnlinePort : kiln::Port<GameStatsOnlinePort> {
    // The finished games of the queue as the upload's body; nullopt when
    // there is none to send. Asking changes nothing.
    std::function<std::optional<GameStatsUpload>()> gameStatsBody;
    // A good answer, parsed, with its text (for the economy's parts) and the
    // games its request sent (the only ones it accounts for).
    std::function<void(const ScoreReceiveData& answer, const std::string& payload,
                       const std::vector<std::int64_t>& sentGames)>
        onScoreAnswer;
};

class RequestScore final : public NetRequestBase {
public:
    // Heard once: the answer drops every listener it reaches.
    using Answered = kiln::Signal<bool /*success*/, const std::vector<std::int64_t>* /*rewards*/>;
    using Listener = Answered::Function;

    // Making a request drops every listener: a screen adds its own after the
    // request exists.
    RequestScore(RequestManager* controller, bool bHasLoading);

    void StartRequest() override;
    void ProcessResponse(bool success) override;
    void ForceStop() override;

    static void AddListener(Listener listener) {
        answered_()->Connect(std::move(listener)).Release();
    }
    static std::size_t ListenerCount() { return answered_()->ConnectionCount(); }
    static void ClearListeners() { answered_()->DisconnectAll(); }

protected:
    std::string sRequestName() const override { return "game-stats"; }
    std::string sRequestVersion() const override { return "v1.1/"; }

private:
    // Calls the listeners present now, once, and drops them all.
    static void Notify(bool success, const std::vector<std::int64_t>* rewards);
    static std::unique_ptr<Answered>& answered_() {
        static std::unique_ptr<Answered> signal = std::make_unique<Answered>();
        return signal;
    }
    void EndLoading();

    bool m_bHasLoading = false;
    // The games of the body this request sent.
    std::vector<std::int64_t> m_sentGames;
};

}  // namespace nomzo
