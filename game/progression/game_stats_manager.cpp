/*
 * Records each game as it is played and keeps the finished ones queued until an answer to their
 * upload names them. A game is appended at its start, filled by the eaten and pause handlers,
 * closed at its end, sent as part of the upload body and removed by the answer through its local
 * id. The binding state and currentIdx together decide which record the handlers write to: one in
 * the queue, a detached copy, or none. The queue is stored in the leaderboard manager's shared
 * file, so saving here writes that file, and loading it must rebind the current record.
 */
#include "game/progression/game_stats_manager.h"

#include <algorithm>
#include <exception>
#include <span>
#include <utility>

#include "game/core/base/zk_debug.h"
#include "game/online/account/player_events.h"
#include "game/progression/achievements_manager.h"
#include "game/progression/answer_economy.h"
#include "game/progression/economy_manager.h"
#include "game/progression/game_stats_round_port.h"
#include "game/progression/leaderboard_manager.h"
#include "game/progression/list_caps.h"
#include "game/progression/mazes_manager.h"
#include "game/progression/missions_manager.h"
#include "game/progression/player_progress_manager.h"
#include "game/progression/tournament_manager.h"
#include "kiln/services/log.h"

namespace nomzo {

namespace {

std::unique_ptr<GameStatsManager>& Slot() {
    static std::unique_ptr<GameStatsManager> instance;
    return instance;
}

// Without an installed round port this gives a default value; the handlers that copy skins test
// its resources before using them.
GameStatsRoundInfo RoundInfo() {
    const GameStatsRoundPort& port = GameStatsRoundPort::Get();
    return port.roundInfo ? port.roundInfo() : GameStatsRoundInfo{};
}

}  // namespace

GameStatsManager& GameStatsManager::Instance() {
    if (!Slot()) {
        Slot() = std::make_unique<GameStatsManager>();
        // The store's creation loads the shared file, which hands this
        // manager its queue; the slot is set first so that hand-over finds it.
        LeaderboardManager::Instance();
    }
    return *Slot();
}

// Never creates the manager, so a caller can look for it without setting off the load of the
// shared file.
GameStatsManager* GameStatsManager::Existing() {
    return Slot().get();
}

void GameStatsManager::ResetForTests() {
    Slot().reset();
}

void GameStatsManager::DebugLog(const std::string& text) const {
    if (bShowDebug && ZkDebug::enableAllLogs) kiln::Log::Debug("GameStatsManager: {}", text);
}

void GameStatsManager::Save() const {
    LeaderboardManager::SaveRMS();
}

// Gives the record that the handlers write to, or null, on which they return without effect. The
// pointer goes into the queue's vector or the detached copy, so it must not be kept across a call
// that adds, removes or reloads records.
ScoreSendData_GameStats* GameStatsManager::CurrentRecord() {
    switch (bound_) {
        case Bound::QUEUED: {
            const int idx = m_pGameStatsRMSData.currentIdx;
            if (idx < 0 || idx >= static_cast<int>(m_pGameStatsRMSData.stats.size())) {
                return nullptr;
            }
            return &m_pGameStatsRMSData.stats[static_cast<std::size_t>(idx)];
        }
        case Bound::DETACHED:
            return detached_ ? &*detached_ : nullptr;
        case Bound::NONE:
            break;
    }
    return nullptr;
}

void GameStatsManager::OnGameStart(int gameType, int worldID, int gameID, int difficulty,
                                   int nDifficultyUIType, int roundStart) {
    ScoreSendData_GameStats game;
    game.Init();
    if (const PlayerInfoRMSData* info = PlayerProgressManager::pPlayerInfoRMSData()) {
        game.pid = info->id;
    }
    if (const MissionsManager* missions = MissionsManager::Instance()) {
        game.missions = missions->GetMissionsIDs();
    }
    game.gameType = gameType;
    game.gameId = gameID;
    // The record takes the difficulty shown in the menus; the other difficulty argument only
    // reaches the log text.
    game.difficulty = nDifficultyUIType;
    // Rounds count from 0 and stages from 1: a game begun at round 0 starts and, until the first
    // snapshot, ends at stage 1.
    game.stageStart = roundStart + 1;
    game.stageEnd = roundStart + 1;
    DebugLog("game start type=" + std::to_string(gameType) + " world=" + std::to_string(worldID) +
             " game=" + std::to_string(gameID) + " speed=" + std::to_string(difficulty) +
             " difficulty=" + std::to_string(nDifficultyUIType) +
             " round=" + std::to_string(roundStart));

    // A record still in play is a game that never ended: no round of it is
    // left to resume once another game starts.
    RemoveQueued([](const ScoreSendData_GameStats& queued) { return queued.inPlay_; });
    // Leaves room for the record pushed below, so the queue never passes its cap after a start.
    DropOldestQueued(list_caps::kQueuedGames - 1);
    // Ids are taken from a counter that only rises while games are added, so a late answer to an
    // earlier upload cannot name this new game.
    game.localId_ = m_pGameStatsRMSData.nextLocalId_++;
    game.inPlay_ = true;
    // Taken before the push, when the size equals the position the new record will get: with two
    // games queued, the index is 2.
    m_pGameStatsRMSData.currentIdx = static_cast<std::int32_t>(m_pGameStatsRMSData.stats.size());
    m_pGameStatsRMSData.stats.push_back(std::move(game));
    bound_ = Bound::QUEUED;
    detached_.reset();
    Save();
    AchievementsManager::Instance().OnStartStage(roundStart + 1);
}

// Copies the round's running totals into the current record. It does not save, and when the round
// has no resources it leaves the whole earlier snapshot as it was.
void GameStatsManager::OnGamePaused() {
    ScoreSendData_GameStats* game = CurrentRecord();
    if (game == nullptr) return;
    const GameStatsRoundInfo round = RoundInfo();
    if (!round.resources) return;
    game->score = round.score;
    game->points = round.points;
    game->stageEnd = round.roundToStart + 1;
    game->fruits_skin = round.resources->fruits;
    game->ghosts_skin = round.resources->ghosts;
    game->pellets_skin = round.resources->pellets;
}

void GameStatsManager::OnGameEnd(bool bGameCompleted) {
    ScoreSendData_GameStats* game = CurrentRecord();
    if (game == nullptr) return;
    game->win = bGameCompleted;
    // From here on the upload body includes this game, and a later start or reset no longer
    // removes it as unfinished.
    game->inPlay_ = false;
    OnGamePaused();
    // Copied out while the record pointer is known to be good; the save and the other managers
    // below then work from plain values.
    const int gameType = game->gameType;
    const int gameId = game->gameId;
    const int stageEnd = game->stageEnd;
    const std::int64_t score = game->score;
    // The closed record reaches disk with the game's leaderboard score.
    Save();
    if (gameType == static_cast<int>(EGameType::GAME_TYPE_MAZES)) {
        MazesManager::Instance().UpdateMazeStageReached(gameId, stageEnd);
    }
    AchievementsManager& achievements = AchievementsManager::Instance();
    achievements.OnEndStage(stageEnd, bGameCompleted);
    achievements.OnGameEnd(score);
}

// Drops the current game if it is still in play, so it is never uploaded, and unbinds in every
// case. Afterwards the eaten handlers do nothing until another game starts or a save is loaded.
void GameStatsManager::OnAbandonGame() {
    std::vector<ScoreSendData_GameStats>& queue = m_pGameStatsRMSData.stats;
    const int idx = m_pGameStatsRMSData.currentIdx;
    // A game that had ended is not abandoned by the next one's start: it
    // stays queued until its upload is answered.
    if (bound_ == Bound::QUEUED && idx >= 0 && idx < static_cast<int>(queue.size()) &&
        queue[static_cast<std::size_t>(idx)].inPlay_) {
        queue.erase(queue.begin() + idx);
    }
    // Only the abandoned game goes; finished games still queued for the
    // upload stay, without a current game among them.
    m_pGameStatsRMSData.currentIdx = -1;
    bound_ = Bound::NONE;
    detached_.reset();
    Save();
    // The record may be gone by now, so the achievements get their stage and score from the round
    // itself, with the stage reported as not completed.
    const GameStatsRoundInfo round = RoundInfo();
    AchievementsManager& achievements = AchievementsManager::Instance();
    achievements.OnEndStage(round.roundToStart + 1, false);
    achievements.OnGameEnd(round.totalScore);
}

// Keeps one entry per id with its count: eating 3, 3 and 5 gives 3 with a count of 2 and 5 with a
// count of 1.
void GameStatsManager::CountEaten(std::vector<ScoreSendData_GameEntityStats>& list, int id) {
    const auto found =
        std::find_if(list.begin(), list.end(),
                     [id](const ScoreSendData_GameEntityStats& e) { return e.i == id; });
    if (found != list.end()) {
        found->n += 1;
    } else {
        list.push_back({id, 1});
    }
}

void GameStatsManager::OnFruitEaten(int fruitId) {
    ScoreSendData_GameStats* game = CurrentRecord();
    if (game == nullptr) return;
    CountEaten(game->fruits, fruitId);
    const GameStatsRoundInfo round = RoundInfo();
    game->points = round.points;
    // The fruit is counted either way; only the achievement step depends on the round's resources.
    if (round.resources)
        AchievementsManager::Instance().OnEatFruit(fruitId, round.resources->fruits);
}

void GameStatsManager::OnGhostEaten(int ghostId, int score) {
    ScoreSendData_GameStats* game = CurrentRecord();
    if (game == nullptr) return;
    CountEaten(game->ghosts, ghostId);
    game->points = RoundInfo().points;
    AchievementsManager::Instance().OnEatGhost(score);
}

// Pellets are only counted here; the points in the record catch up at the next fruit, ghost or
// pause.
void GameStatsManager::OnPelletEaten(int pelletId) {
    ScoreSendData_GameStats* game = CurrentRecord();
    if (game == nullptr) return;
    CountEaten(game->pellets, pelletId);
}

// Takes the current game out of the queue's bookkeeping while play may go on. The handlers then
// write to a detached copy, which no upload reads.
void GameStatsManager::ResetCurrentGameIdx() {
    if (ScoreSendData_GameStats* game = CurrentRecord(); game && bound_ == Bound::QUEUED) {
        detached_ = *game;
        bound_ = Bound::DETACHED;
    }
    // With the index cleared and the binding already detached, the removal below cannot overwrite
    // the copy just made.
    m_pGameStatsRMSData.currentIdx = -1;
    // A finished game goes only with a good answer to its upload.
    RemoveQueued([](const ScoreSendData_GameStats& queued) { return queued.inPlay_; });
    Save();
}

void GameStatsManager::ClearGameStats() {
    // Finished games go too, even those not yet uploaded; a bound current record lives on as the
    // detached copy.
    RemoveQueued([](const ScoreSendData_GameStats&) { return true; });
    Save();
}

// Removes the records the predicate picks, in place and in order, and moves currentIdx along. With
// games A, B, C, the current one C at index 2 and A dropped, B goes to 0, C to 1 and the index
// becomes 1.
template <typename Drop>
void GameStatsManager::RemoveQueued(const Drop& drop) {
    std::vector<ScoreSendData_GameStats>& queue = m_pGameStatsRMSData.stats;
    const int current = m_pGameStatsRMSData.currentIdx;
    int kept = 0;
    int currentKept = -1;
    for (int i = 0; i < static_cast<int>(queue.size()); ++i) {
        ScoreSendData_GameStats& record = queue[static_cast<std::size_t>(i)];
        if (drop(record)) {
            // Dropping the bound record moves it into the detached copy, so the handlers still
            // have somewhere to write. An index without a queued binding gets no such copy.
            if (i == current && bound_ == Bound::QUEUED) {
                detached_ = std::move(record);
                bound_ = Bound::DETACHED;
            }
            continue;
        }
        if (i == current) currentKept = kept;
        // Skipped while nothing has been dropped yet, since the record would be moved onto itself.
        if (kept != i) queue[static_cast<std::size_t>(kept)] = std::move(record);
        ++kept;
    }
    queue.resize(static_cast<std::size_t>(kept));
    m_pGameStatsRMSData.currentIdx = currentKept;
}

// Gives an id to each loaded record without one. Two passes are needed: with ids 0 and 1 and the
// counter at 1, a single pass would hand out 1 a second time, while here the counter first rises
// to 2.
void GameStatsManager::NumberRecords() {
    GameStatsRMSData& data = m_pGameStatsRMSData;
    for (const ScoreSendData_GameStats& game : data.stats) {
        data.nextLocalId_ = std::max(data.nextLocalId_, game.localId_ + 1);
    }
    for (ScoreSendData_GameStats& game : data.stats) {
        if (game.localId_ <= 0) game.localId_ = data.nextLocalId_++;
    }
}

// Unlike CurrentRecord, this gives null for a detached copy, and it clears a binding whose index
// is out of range.
ScoreSendData_GameStats* GameStatsManager::GetCurrentGame() {
    if (bound_ != Bound::QUEUED) return nullptr;
    ScoreSendData_GameStats* game = CurrentRecord();
    if (game == nullptr) {
        // An index that points nowhere binds nothing; the queued games stay
        // for the upload.
        m_pGameStatsRMSData.currentIdx = -1;
        bound_ = Bound::NONE;
    }
    return game;
}

// Cuts the queue to its newest records and shifts the index by the number dropped. Keeping 3 of 5
// turns index 4 into 2, while index 1 becomes -1 because its record is gone. The binding is not
// touched here; both callers set it afterwards.
void GameStatsManager::DropOldestQueued(std::size_t keep) {
    std::vector<ScoreSendData_GameStats>& queue = m_pGameStatsRMSData.stats;
    if (queue.size() <= keep) return;
    const std::size_t dropped = queue.size() - keep;
    kiln::Log::Warning("game stats: {} queued games, the oldest {} dropped", queue.size(), dropped);
    // New games are appended at the back, so the front holds the oldest.
    queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(dropped));
    const std::int64_t idx = m_pGameStatsRMSData.currentIdx;
    m_pGameStatsRMSData.currentIdx =
        idx >= static_cast<std::int64_t>(dropped) ? static_cast<std::int32_t>(idx - dropped) : -1;
}

// Replaces the queue with the one from the shared file. The cut to the cap comes first, as it can
// shift or clear the index, and the binding is decided last from the index that results.
void GameStatsManager::LoadFromSave(GameStatsRMSData pGameStatsRMSData) {
    m_pGameStatsRMSData = std::move(pGameStatsRMSData);
    detached_.reset();
    DropOldestQueued(list_caps::kQueuedGames);
    NumberRecords();
    for (ScoreSendData_GameStats& game : m_pGameStatsRMSData.stats) {
        if (game.gameType == static_cast<int>(EGameType::GAME_TYPE_CLASSIC) && game.gameId <= 0) {
            game.gameId = static_cast<int>(EClassicGameID::ORIGINAL);
        }
    }
    const int idx = m_pGameStatsRMSData.currentIdx;
    if (idx >= 0 && idx < static_cast<int>(m_pGameStatsRMSData.stats.size())) {
        // A game that was in play when the file was written is bound again, so its counts carry on
        // in the same record.
        bound_ = Bound::QUEUED;
    } else {
        m_pGameStatsRMSData.currentIdx = -1;
        bound_ = Bound::NONE;
    }
}

namespace {

// The queue's JSON as the backend takes it: the bookkeeping fields left out.
std::string BodyOf(const GameStatsRMSData& queue) {
    // The fields are erased from this JSON tree only; the queue keeps its ids and in-play marks.
    nlohmann::json body = kiln::ToJson<nlohmann::json>(queue);
    body.erase("nextLocalId_");
    for (nlohmann::json& game : body["stats"]) {
        game.erase("localId_");
        game.erase("inPlay_");
    }
    return body.dump();
}

}  // namespace

// Builds the upload from the finished games only, and gives no value when there are none. The
// queue is left unchanged, so a failed upload can simply be built again.
std::optional<GameStatsUpload> GameStatsManager::GameStatsBody() const {
    GameStatsRMSData finished;
    GameStatsUpload upload;
    const std::vector<ScoreSendData_GameStats>& queue = m_pGameStatsRMSData.stats;
    for (std::size_t i = 0; i < queue.size(); ++i) {
        if (queue[i].inPlay_) continue;
        // The index has to fit the shortened list: a current game at 2 behind one skipped game is
        // sent as 1. A current game still in play is skipped, and the index keeps its default.
        if (static_cast<int>(i) == m_pGameStatsRMSData.currentIdx) {
            finished.currentIdx = static_cast<std::int32_t>(finished.stats.size());
        }
        finished.stats.push_back(queue[i]);
        // Listed in the order of the body; the answer's handler uses these ids to find the games
        // that were counted.
        upload.games.push_back(queue[i].localId_);
    }
    if (finished.stats.empty()) return std::nullopt;
    upload.body = BodyOf(finished);
    return upload;
}

// Takes a fresh snapshot and, unlike the upload body, includes the game still in play. No ids are
// returned with it.
std::string GameStatsManager::GameStatsBodyForCheck() {
    OnGamePaused();
    return BodyOf(m_pGameStatsRMSData);
}

// Applies the backend's answer to an upload: it removes the sent games, passes the missions,
// bundles, scores and mazes to their managers, and saves. A game started after the upload was
// built is not among the sent ids, so it stays queued and is not judged by this answer.
void GameStatsManager::OnScoreAnswer(const ScoreReceiveData& answer, const std::string& payload,
                                     const std::vector<std::int64_t>& sentGames) {
    // What the answer says of the current game needs the game as it was sent.
    std::optional<ScoreSendData_GameStats> sentCurrent;
    if (const ScoreSendData_GameStats* game = GetCurrentGame();
        game != nullptr &&
        std::find(sentGames.begin(), sentGames.end(), game->localId_) != sentGames.end()) {
        // A copy, because the removal below takes the record out of the queue.
        sentCurrent = *game;
    }
    // The games the backend has counted leave the queue before any file is
    // written: the next write of the shared file must not hold them.
    RemoveQueued([&sentGames](const ScoreSendData_GameStats& queuedGame) {
        return std::find(sentGames.begin(), sentGames.end(), queuedGame.localId_) !=
               sentGames.end();
    });

    AnswerEconomy economy;
    try {
        // Assigned only if the whole payload reads. On a throw the defaults stay, and the rest of
        // the answer is still applied.
        economy = kiln::ReadRecord<AnswerEconomy>(payload);
    } catch (const std::exception& error) {
        kiln::Log::Warning("game-stats answer: item bundles and currencies not read: {}",
                           error.what());
    }
    if (MissionsManager* missions = MissionsManager::Instance()) {
        missions->UpdateConfigurations(answer.missionConfigurations);
        missions->CheckShouldOpenMissionsMenu();
    }
    if (EconomyManager* economyManager = EconomyManager::Instance()) {
        economyManager->AddOrRefreshItemBundles(&economy.itemBundles);
    }

    const ScoreSendData_GameStats* current = sentCurrent ? &*sentCurrent : nullptr;
    bool matched = false;
    if (answer.scores) {
        // Several games reached the backend at once (some were played
        // offline): their events are worth reading now.
        if (sentGames.size() >= 2) {
            if (PlayerEventsManager* inbox = PlayerEventsManager::Instance()) {
                inbox->ForceRefreshRequest();
            }
        }
        LeaderboardManager& store = LeaderboardManager::Instance();
        const GameStatsRoundPort& port = GameStatsRoundPort::Get();
        bool mazesChanged = false;
        // Scores past the cap are ignored, and the minimum keeps the span within the received
        // list.
        const std::size_t count = std::min(answer.scores->size(), list_caps::kStatisticsScores);
        for (const ScoreReceiveData_Score& received : std::span(*answer.scores).first(count)) {
            // The answer is matched by game type and game id, since its scores carry no local id
            // used here.
            if (current && current->gameType == received.gameType &&
                current->gameId == received.gameId) {
                matched = true;
            }
            const auto type = static_cast<EGameType>(received.gameType);
            // Starts from the stored entry and overwrites score and rank, so its other fields are
            // kept.
            LeaderboardScore entry = store.GetLeaderboardScore(
                type, store.GetLeaderboardGameDataInfo(type, received.gameId));
            entry.Score = received.score;
            entry.Rank = received.rank;
            store.AddOrUpdateLeaderboardScore(entry, true);
            store.TrySendScore_Social(&entry);
            if (received.maze && received.maze->is_object()) {
                // Caught inside the loop, so one unreadable maze does not cost the scores that
                // follow it.
                try {
                    MazeElemReceivedData maze;
                    kiln::FromJson(*received.maze, maze);
                    if (MazeElemReceivedData* known =
                            MazesManager::Instance().TryGetMazeInfo(maze.id)) {
                        known->Copy(&maze);
                        mazesChanged = true;
                    }
                } catch (const std::exception& error) {
                    kiln::Log::Warning("game-stats answer: maze record not read: {}", error.what());
                }
            }
            if (received.classic && port.syncClassic) port.syncClassic(*received.classic);
        }
        // One write after the loop covers every maze changed in it.
        if (mazesChanged) MazesManager::SaveRMS();
    }

    // Also reached when the answer has no score list at all, since nothing could match then.
    if (current != nullptr && !matched) {
        if (current->gameType == static_cast<int>(EGameType::GAME_TYPE_MAZES)) {
            // The win itself was counted when the game was won; the answer
            // that lacks the game only brings the stage reached.
            MazesManager::Instance().UpdateMazeStageReached(current->gameId, current->stageEnd);
        } else if (current->gameType == static_cast<int>(EGameType::GAME_TYPE_TOURNAMENT)) {
            // For a tournament, an answer that lacks the sent game is taken to mean that the
            // selected tournament is over.
            if (Tournament* t = TournamentManager::Instance().GetSelectedTournament()) {
                t->Expired = true;
            }
        }
    }

    // Comes after the scores are stored, so this write holds both the new entries and the
    // shortened queue.
    Save();
    // An answer without currencies passes an empty list, so the call is made either way.
    PlayerProgressManager::RefreshInventoryJustAdded(
        economy.currencies.value_or(std::vector<CurrencyInventoryBase>{}));
}

}  // namespace nomzo
