/*
 * Keeps the player's scores, the known boards with their rankings and the ordered list for the
 * leaderboards page, and drives the save file that holds the scores together with the statistics
 * and the missions. Boards and scores are matched by game type plus a number. New scores are
 * marked as needing a sync, and answers from the backend come back through callbacks that update
 * the lists and then open a page. The manager and the file object create each other on first use,
 * so the order of steps in Instance and LoadRMS matters.
 */
#include "game/progression/leaderboard_manager.h"

#include <algorithm>
#include <span>
#include <utility>

#include "game/menus/menu_custom_popups_builder.h"
#include "game/menus/menu_manager.h"
#include "game/online/request_manager.h"
#include "game/progression/game_stats_manager.h"
#include "game/progression/leaderboard_rms.h"
#include "game/progression/list_caps.h"
#include "game/progression/mazes_manager.h"
#include "game/progression/segmentation_manager.h"

namespace nomzo {

namespace {

// The pointer inside may be empty: it is before the first use and again after a test reset.
std::unique_ptr<LeaderboardManager>& Slot() {
    static std::unique_ptr<LeaderboardManager> instance;
    return instance;
}

// The file object; made by the store's first use.
std::unique_ptr<RMSLeaderborards> s_pRMSLeaderboards_;

// Type and number together are the key of a board; neither is enough alone, as two game types can
// use the same number.
bool SameBoard(const LeaderboardScore& a, EGameType type, int data) {
    return a.GameType == type && a.GameData == data;
}

}  // namespace

LeaderboardManager& LeaderboardManager::Instance() {
    if (!Slot()) {
        // The slot is filled before the file is loaded, because the load hands its data back
        // through Instance(). With the slot still empty that call would start over.
        Slot() = std::make_unique<LeaderboardManager>();
        LoadRMS();
    }
    return *Slot();
}

// The file object is dropped without saving, so changes since the last save are lost; the next
// Instance() builds both objects anew.
void LeaderboardManager::ResetForTests() {
    Slot().reset();
    s_pRMSLeaderboards_.reset();
    s_bShouldGetScores = true;
}

// The file --------------------------------------------------------------------------

RMSLeaderborards* LeaderboardManager::pRMSLeaderboards() {
    return s_pRMSLeaderboards_.get();
}

void LeaderboardManager::LoadRMS() {
    if (s_pRMSLeaderboards_) return;
    // The object exists before the load, so the owners' hand-over (which
    // may create the statistics manager, which asks for this store) does
    // not load the file a second time.
    s_pRMSLeaderboards_ = std::make_unique<RMSLeaderborards>();
    // Makes sure the manager exists before the data arrives. If this creates it, Instance() calls
    // LoadRMS again, and that inner call returns at once because the file object is already set.
    Instance();
    s_pRMSLeaderboards_->Load(true);
}

void LeaderboardManager::SaveRMS() {
    // With no file object nothing has been loaded, so there is nothing to write.
    if (s_pRMSLeaderboards_) s_pRMSLeaderboards_->Save();
}

void LeaderboardManager::EraseRMS() {
    if (s_pRMSLeaderboards_) s_pRMSLeaderboards_->Delete("account erased");
    // The old object has to go before LoadRMS below, which returns early while one exists. The
    // scores and the statistics are emptied in between, so the new object does not meet the old
    // account's values.
    s_pRMSLeaderboards_.reset();
    Instance().ClearAll();
    GameStatsManager::Instance().LoadFromSave({});
    LoadRMS();
}

void RMSLeaderborards::AfterLoad() {
    if (!pRMSData) return;
    GameStatsManager::Instance().LoadFromSave(pRMSData->m_pGameStatsRMSData);
    // The scores part is optional in the file; when it is missing, null is passed and the loader
    // leaves the scores as they are.
    LeaderboardManager::Instance().LoadLeaderboardsScoresData(
        pRMSData->m_pScoresRMSData ? &*pRMSData->m_pScoresRMSData : nullptr);
    if (MissionsManager* missions = MissionsManager::Instance()) {
        missions->LoadFromSave(pRMSData->m_pMissionsRMSData);
    }
}

void RMSLeaderborards::PrepareSave() {
    if (!pRMSData) return;
    pRMSData->m_pGameStatsRMSData = GameStatsManager::Instance().PrepareForSave();
    pRMSData->m_pScoresRMSData = LeaderboardManager::Instance().PrepareForSave();
    // Without a missions manager the missions part is not touched, so what was loaded from the
    // file is written back instead of being lost.
    if (const MissionsManager* missions = MissionsManager::Instance()) {
        pRMSData->m_pMissionsRMSData = missions->PrepareForSave();
    }
}

// Boards --------------------------------------------------------------------------------

Leaderboard* LeaderboardManager::GetLeaderboard(EGameType eGameType, int nGameData) {
    // Looks the board up and registers it when it is unknown, as an ongoing one without a name.
    // The returned pointer goes into the type's list and may dangle once another board of that
    // type is added.
    if (std::vector<Leaderboard>* boards = GetLeaderboards(eGameType)) {
        for (Leaderboard& board : *boards) {
            if (board.GameData == nGameData) return &board;
        }
    }
    Leaderboard board;
    board.GameType = eGameType;
    board.GameData = nGameData;
    board.IsOngoing = true;
    AddOrUpdateLeaderboard(eGameType, board);
    // The local board was copied into the list, so the stored copy is searched for and returned,
    // not the local one.
    std::vector<Leaderboard>& boards = m_arrLeaderboards[eGameType];
    for (Leaderboard& registered : boards) {
        if (registered.GameData == nGameData) return &registered;
    }
    return nullptr;
}

std::vector<Leaderboard>* LeaderboardManager::GetLeaderboards(EGameType eGameType) {
    // Uses find, not the index operator, so asking for a type does not create an empty list. Null
    // means no list exists for it; a list that was cleared by type is empty but not null.
    const auto found = m_arrLeaderboards.find(eGameType);
    return found == m_arrLeaderboards.end() ? nullptr : &found->second;
}

void LeaderboardManager::AddOrUpdateLeaderboard(EGameType eGameType,
                                                const Leaderboard& pLeaderboard) {
    std::vector<Leaderboard>& boards = m_arrLeaderboards[eGameType];
    for (Leaderboard& board : boards) {
        if (board.GameData != pLeaderboard.GameData) continue;
        // The fields are copied one by one so that Scores stays: refreshing a board's name or
        // state must not drop a ranking already received.
        board.IsOngoing = pLeaderboard.IsOngoing;
        board.Name = pLeaderboard.Name;
        board.Winner = pLeaderboard.Winner;
        board.IsCumulative = pLeaderboard.IsCumulative;
        return;
    }
    boards.push_back(pLeaderboard);
}

void LeaderboardManager::ClearLeaderboardRanking(EGameType eGameType, int nGameData) {
    // GetLeaderboard registers an unknown board, so clearing one that was never seen leaves an
    // empty, ongoing board behind.
    if (Leaderboard* board = GetLeaderboard(eGameType, nGameData)) board->Scores.clear();
}

void LeaderboardManager::UpdateLeaderboardsRanking(const LeaderboardScore& pScore) {
    if (Leaderboard* board = GetLeaderboard(pScore.GameType, pScore.GameData)) {
        board->Scores.push_back(pScore);
    }
}

void LeaderboardManager::ClearLeaderboardsListByType(EGameType eGameType) {
    if (std::vector<Leaderboard>* boards = GetLeaderboards(eGameType)) boards->clear();
}

void LeaderboardManager::ClearAll() {
    m_arrLeaderboards.clear();
    m_arrLeaderboardsScores.clear();
    m_arrOrderedLeaderboardsToShow.clear();
}

void LeaderboardManager::AddLeaderboardInOrderedListToShow(const Leaderboard& pLeaderboard,
                                                           std::size_t index) {
    // A position past the end means append: with 2 boards in the list, index 5 becomes 2. Without
    // the limit the insert position would lie outside the vector.
    index = std::min(index, m_arrOrderedLeaderboardsToShow.size());
    m_arrOrderedLeaderboardsToShow.insert(
        m_arrOrderedLeaderboardsToShow.begin() + static_cast<std::ptrdiff_t>(index), pLeaderboard);
}

const std::vector<Leaderboard>* LeaderboardManager::GetOrderdLeaderboardListToShow(
    EGameType eGameType) {
    // The ordered list wins whenever it has entries, whatever type is asked for; the type matters
    // only for the fallback, which may be null.
    if (!m_arrOrderedLeaderboardsToShow.empty()) return &m_arrOrderedLeaderboardsToShow;
    return GetLeaderboards(eGameType);
}

// The player's scores ----------------------------------------------------------------

void LeaderboardManager::AddOrUpdateLeaderboardScore(EGameType eGameType, int nGameId,
                                                     std::int64_t nScore) {
    LeaderboardScore entry;
    entry.GameType = eGameType;
    // The game id is first turned into the board's number, which is -1 for a maze that is not
    // known or a type without boards.
    entry.GameData = GetLeaderboardGameDataInfo(eGameType, nGameId);
    entry.Score = nScore;
    AddOrUpdateLeaderboardScore(std::move(entry), false);
}

void LeaderboardManager::AddOrUpdateLeaderboardScore(LeaderboardScore pScore, bool bIsSynced) {
    // The status the caller put in the score is overwritten here, so the flag alone decides
    // whether the entry is listed for sending.
    pScore.LeaderboardStatus =
        bIsSynced ? ELeaderboardStatus::SYNCED : ELeaderboardStatus::NEEDS_SYNC;
    AddOrUpdateLeaderboardScore(pScore);
}

void LeaderboardManager::AddOrUpdateLeaderboardScore(const LeaderboardScore& pScore) {
    bool found = false;
    // By index: GetLeaderboard registers boards, never entries, so the list
    // stays as it is while it is walked.
    for (std::size_t i = 0; i < m_arrLeaderboardsScores.size(); ++i) {
        LeaderboardScore& stored = m_arrLeaderboardsScores[i];
        if (!SameBoard(stored, pScore.GameType, pScore.GameData)) continue;
        found = true;
        const Leaderboard* board = GetLeaderboard(pScore.GameType, pScore.GameData);
        // A synced score replaces the stored one even when it is lower: stored 500 and synced 300
        // gives 300. An unsynced one is added on a cumulative board (500 + 300 = 800), and
        // elsewhere it replaces the stored entry only when higher, so 300 against 500 changes
        // nothing.
        if (pScore.LeaderboardStatus == ELeaderboardStatus::SYNCED) {
            stored = pScore;
        } else if (board != nullptr && board->IsCumulative) {
            stored.Score += pScore.Score;
        } else if (stored.Score < pScore.Score) {
            stored = pScore;
        }
    }
    if (!found) m_arrLeaderboardsScores.push_back(pScore);
}

void LeaderboardManager::RestoreLeaderboardScore(LeaderboardScore pScore) {
    // Unlike the add-or-update path, this one puts the given score in place without comparing or
    // summing, and marks it to be sent again.
    pScore.LeaderboardStatus = ELeaderboardStatus::NEEDS_SYNC;
    const auto first = std::find_if(
        m_arrLeaderboardsScores.begin(), m_arrLeaderboardsScores.end(),
        [&](const LeaderboardScore& s) { return SameBoard(s, pScore.GameType, pScore.GameData); });
    if (first == m_arrLeaderboardsScores.end()) {
        m_arrLeaderboardsScores.push_back(std::move(pScore));
        return;
    }
    *first = std::move(pScore);
    // One entry per board from here on.
    const EGameType type = first->GameType;
    // Type and number are copied out because erasing moves the elements, after which the iterator
    // no longer reliably names this entry.
    const int data = first->GameData;
    const auto firstIndex = first - m_arrLeaderboardsScores.begin();
    std::size_t i = 0;
    // The counter is captured by reference and gives the index of the entry being looked at.
    // Entries 0, 2 and 4 on one board with firstIndex 0 lose 2 and 4, while entries of other
    // boards stay.
    std::erase_if(m_arrLeaderboardsScores, [&](const LeaderboardScore& s) {
        return static_cast<std::ptrdiff_t>(i++) != firstIndex && SameBoard(s, type, data);
    });
}

LeaderboardScore& LeaderboardManager::GetLeaderboardScore(EGameType eType, int nGameData) {
    // Searches from the back, so with duplicates the newest entry is returned. The reference is
    // good until the list of scores grows or shrinks.
    for (auto it = m_arrLeaderboardsScores.rbegin(); it != m_arrLeaderboardsScores.rend(); ++it) {
        if (SameBoard(*it, eType, nGameData)) return *it;
    }
    // A board without a score gets a new entry, so this getter can change the list;
    // FindLeaderboardScore is the one that leaves it alone.
    LeaderboardScore entry;
    entry.GameType = eType;
    entry.GameData = nGameData;
    m_arrLeaderboardsScores.push_back(entry);
    return m_arrLeaderboardsScores.back();
}

const LeaderboardScore* LeaderboardManager::FindLeaderboardScore(EGameType eType,
                                                                 int nGameData) const {
    // Same search order as GetLeaderboardScore, so both agree on the entry when there are
    // duplicates, but a miss gives null.
    for (auto it = m_arrLeaderboardsScores.rbegin(); it != m_arrLeaderboardsScores.rend(); ++it) {
        if (SameBoard(*it, eType, nGameData)) return &*it;
    }
    return nullptr;
}

std::vector<LeaderboardScore> LeaderboardManager::GetLeaderboardsToSync() const {
    // Returns copies, so the list may change while these are being sent; changing the copies does
    // not mark anything as synced.
    std::vector<LeaderboardScore> list;
    std::copy_if(m_arrLeaderboardsScores.begin(), m_arrLeaderboardsScores.end(),
                 std::back_inserter(list), [](const LeaderboardScore& s) {
                     return s.LeaderboardStatus == ELeaderboardStatus::NEEDS_SYNC;
                 });
    return list;
}

void LeaderboardManager::UpdateCurrentUserRankingInOngoingLeadb(EGameType eGameType, int nGameData,
                                                                std::int64_t nCurrentUserRank) {
    // Works on a copy and puts it back as synced, which overwrites the stored entry as a whole.
    // Copying the entry first keeps its score and changes just the rank.
    LeaderboardScore entry = GetLeaderboardScore(eGameType, nGameData);
    entry.Rank = nCurrentUserRank;
    AddOrUpdateLeaderboardScore(std::move(entry), true);
}

int LeaderboardManager::GetLeaderboardGameDataInfo(EGameType eType, int nGameId) const {
    switch (eType) {
        case EGameType::GAME_TYPE_CLASSIC:
        case EGameType::GAME_TYPE_TOURNAMENT:
            return nGameId;
        case EGameType::GAME_TYPE_MAZES: {
            const MazeElemReceivedData* maze = MazesManager::Instance().TryGetMazeInfo(nGameId);
            // An unknown maze gives -1, the same answer as for a type without boards.
            return maze ? maze->id : -1;
        }
        default:
            return -1;
    }
}

ScoresRMSData LeaderboardManager::PrepareForSave() {
    ScoresRMSData data;
    // By index: GetLeaderboard may register a board, never an entry.
    for (std::size_t i = 0; i < m_arrLeaderboardsScores.size(); ++i) {
        // Scores of boards that have ended are left out of the save. A score whose board is not
        // registered is kept, because GetLeaderboard registers it as ongoing.
        const LeaderboardScore entry = m_arrLeaderboardsScores[i];
        const Leaderboard* board = GetLeaderboard(entry.GameType, entry.GameData);
        if (board != nullptr && board->IsOngoing) data.m_arrLeaderboardsScores.push_back(entry);
    }
    return data;
}

void LeaderboardManager::LoadLeaderboardsScoresData(const ScoresRMSData* pScoresRMSData) {
    if (pScoresRMSData == nullptr) return;
    for (const LeaderboardScore& entry : pScoresRMSData->m_arrLeaderboardsScores) {
        // Loaded scores count as unsynced whatever status was saved, so they show up in
        // GetLeaderboardsToSync, and they merge with scores already held by the usual rules.
        AddOrUpdateLeaderboardScore(entry, false);
    }
}

// Pages ---------------------------------------------------------------------------------

void LeaderboardManager::TryToOpenLeaderboardsListPage(EGameType eGameType) {
    RequestManager* requests = RequestManager::Instance();
    if (requests == nullptr) return;
    // The answer can come later, so the callback captures the type alone and asks for the manager
    // again, instead of holding a pointer to it.
    requests->Request_LeaderboardList_Get(
        static_cast<int>(eGameType),
        [eGameType](ELeaderboardAnswer outcome, const LeaderboardsListReceivedData* answer) {
            LeaderboardManager::Instance().OnLeaderboardsListAnswer(eGameType, outcome, answer);
        });
}

void LeaderboardManager::OnLeaderboardsListAnswer(EGameType eGameType, ELeaderboardAnswer outcome,
                                                  const LeaderboardsListReceivedData* answer) {
    // Cleared before the outcome is looked at, so a killed or failed request also leaves the
    // ordered list empty.
    ClearOrderedLeaderboardListToShow();
    // A killed request ends quietly: no page and no error popup.
    if (outcome == ELeaderboardAnswer::KILLED) return;
    if (outcome != ELeaderboardAnswer::OK || answer == nullptr) {
        ShowErrorPage();
        return;
    }
    std::size_t position = 0;
    // The limit bounds how many boards an oversized answer can add. Taking the minimum also keeps
    // first(count) valid, as it must not ask for more elements than there are.
    const std::size_t count = std::min(answer->leaderboards.size(), list_caps::kLeaderboards);
    for (const LeaderboardElemReceivedData& received :
         std::span(answer->leaderboards).first(count)) {
        Leaderboard board;
        board.GameType = eGameType;
        board.GameData = GetLeaderboardGameDataInfo(eGameType, received.id);
        board.Name = received.name;
        board.Winner = received.usr;
        list_caps::CapText(board.Name, "leaderboards: a name");
        list_caps::CapText(board.Winner, "leaderboards: a winner");
        board.IsOngoing = received.ongoing > 0;
        AddOrUpdateLeaderboard(eGameType, board);
        // A rank of 0 or less is not stored. A positive one creates a score entry if the player
        // has none on this board yet.
        if (board.IsOngoing && received.rank > 0) {
            UpdateCurrentUserRankingInOngoingLeadb(eGameType, board.GameData, received.rank);
        }
        // The growing position keeps the boards in the order of the answer.
        AddLeaderboardInOrderedListToShow(board, position++);
    }
    OnLeaderboardsReceived(eGameType);
}

void LeaderboardManager::TryToOpenLeaderboardEntriesPage(EGameType eGameType, int nGameData) {
    const Leaderboard* board = GetLeaderboard(eGameType, nGameData);
    // A finished board whose rows are already here is shown from memory. An ongoing one is
    // requested every time, and so is an unknown one, since GetLeaderboard registers it as
    // ongoing.
    if (board != nullptr && !board->IsOngoing && !board->Scores.empty()) {
        OnLeaderboardDataReceived(eGameType, nGameData);
        return;
    }
    // Comes after the check above, so in this segment a finished board held in memory still opens,
    // but no request is sent.
    if (SegmentationManager::IsHats()) return;
    RequestManager* requests = RequestManager::Instance();
    if (requests == nullptr) return;
    requests->Request_Leaderboard_Get(
        static_cast<int>(eGameType), nGameData,
        [eGameType, nGameData](ELeaderboardAnswer outcome, const LeaderboardReceivedData* answer) {
            LeaderboardManager::Instance().OnLeaderboardDataAnswer(eGameType, nGameData, outcome,
                                                                   answer);
        });
}

void LeaderboardManager::OnLeaderboardDataAnswer(EGameType eGameType, int nGameData,
                                                 ELeaderboardAnswer outcome,
                                                 const LeaderboardReceivedData* answer) {
    if (outcome == ELeaderboardAnswer::KILLED) return;
    if (outcome != ELeaderboardAnswer::OK || answer == nullptr) {
        ShowErrorPage();
        return;
    }
    // Rows are appended one at a time below, so the old ranking must go first or a second visit
    // would show every row twice. It happens after the error checks, so a failed request keeps the
    // old rows.
    ClearLeaderboardRanking(eGameType, nGameData);
    const std::size_t count = std::min(answer->leaderboard.size(), list_caps::kLeaderboardRows);
    for (const LeaderboardEntryReceivedData& row : std::span(answer->leaderboard).first(count)) {
        LeaderboardScore entry;
        entry.GameType = eGameType;
        entry.GameData = nGameData;
        entry.Rank = row.rank;
        entry.Score = row.score;
        entry.ScoreHolderName = row.usr;
        list_caps::CapText(entry.ScoreHolderName, "leaderboard entries: a player");
        // The player's row is found by rank, not by name: with a player rank of 12, a row of rank
        // 12 is marked.
        entry.IsMe = row.rank == static_cast<std::int64_t>(answer->playerRank);
        UpdateLeaderboardsRanking(entry);
    }
    OnLeaderboardDataReceived(eGameType, nGameData);
}

// Both pages open over the screen that asked for them, which stays in sight.
void LeaderboardManager::OnLeaderboardsReceived(EGameType eGameType) {
    // Set before the screen is requested, so the page's type is already in place when it opens. It
    // is recorded even when there is no menu manager.
    pageGameType_ = eGameType;
    if (MenuManager* menus = MenuManager::Instance()) {
        menus->SetNextScreen(EMenuScreenType::MENU_TOURNAMENTS_LEADERBOARDS_PAGE, true, false);
    }
}

void LeaderboardManager::OnLeaderboardDataReceived(EGameType eGameType, int nGameData) {
    // Type and number are stored as one pair before the screen change, so the two cannot come from
    // different boards.
    entriesPage_ = std::make_pair(eGameType, nGameData);
    if (MenuManager* menus = MenuManager::Instance()) {
        menus->SetNextScreen(EMenuScreenType::MENU_TOURNAMENT_LEADERBOARD_ENTRIES, true, false);
    }
}

void LeaderboardManager::ShowErrorPage() {
    MenuCustomPopupsBuilder::ShowUnexpectedErrorPopup("", {});
}

void LeaderboardManager::OnMyScoresAnswer(const MyLeaderboardScoresReceivedData& answer) {
    // An empty answer leaves the flag as it was. The check looks at the full answer, before the
    // limit on rows is applied.
    if (!answer.scores.empty()) s_bShouldGetScores = false;
    const std::size_t count = std::min(answer.scores.size(), list_caps::kMyScores);
    for (const MyScoreReceivedData& received : std::span(answer.scores).first(count)) {
        LeaderboardScore entry;
        entry.GameType = static_cast<EGameType>(received.gameType);
        entry.GameData = received.extraInfo;
        entry.Score = received.score;
        entry.IsMe = false;
        // Stored as synced, so the received value replaces the local one and is not listed for
        // sending again.
        AddOrUpdateLeaderboardScore(std::move(entry), true);
    }
}

// The social platform -------------------------------------------------------------------

std::string LeaderboardManager::GetLeaderboardId(EGameType eGameType, int nGameData) const {
    const ESocialPlatform platform = CurrentSocialPlatform();
    if (platform != ESocialPlatform::GOOGLEPLAY && platform != ESocialPlatform::GAMECENTER) {
        return {};
    }
    // Board numbers 1 to 3 have an id. On Google Play, maze board 2 gives "nomzo.play.maze.2"; an
    // empty string means there is no such board.
    if (nGameData < 1 || nGameData > 3) return {};
    const char* kind = nullptr;
    if (eGameType == EGameType::GAME_TYPE_CLASSIC) kind = "classic";
    if (eGameType == EGameType::GAME_TYPE_MAZES) kind = "maze";
    if (kind == nullptr) return {};
    const char* store = platform == ESocialPlatform::GOOGLEPLAY ? "play" : "gc";
    return std::string("nomzo.") + store + "." + kind + "." + std::to_string(nGameData);
}

void LeaderboardManager::TrySendScore_Social(const LeaderboardScore* pScore) const {
    if (pScore == nullptr) return;
    const std::string id = GetLeaderboardId(pScore->GameType, pScore->GameData);
    // An empty id covers an unsupported platform, game type or board number at once, so the score
    // is dropped here before the social manager is asked for.
    if (id.empty()) return;
    zkSocialManager* social = zkSocialManager::Instance();
    if (social == nullptr) return;
    social->SubmitLeaderboardScore(CurrentSocialPlatform(), id, pScore->Score, false);
}

void LeaderboardManager::TrySendSavedScores_Social() const {
    // Sends the saved classic and maze scores whatever their sync status, which is about the
    // backend and not the social platform.
    for (const LeaderboardScore& entry : m_arrLeaderboardsScores) {
        if (entry.GameType == EGameType::GAME_TYPE_CLASSIC ||
            entry.GameType == EGameType::GAME_TYPE_MAZES) {
            TrySendScore_Social(&entry);
        }
    }
}

void LeaderboardManager::TryGetLeaderboard_Social(EGameType eGameType, int nExtraData) const {
    if (GetLeaderboardId(eGameType, nExtraData).empty()) return;
}

// The online services' ports -----------------------------------------------------------

void InstallStatisticsOnlinePort() {
    // The callbacks capture nothing and look their manager up on each call, so they stay valid
    // when the leaderboard manager is reset and made again, and installing them does not create
    // it.
    GameStatsOnlinePort& stats = GameStatsOnlinePort::Get();
    stats.gameStatsBody = [] { return GameStatsManager::Instance().GameStatsBody(); };
    stats.onScoreAnswer = [](const ScoreReceiveData& answer, const std::string& payload,
                             const std::vector<std::int64_t>& sentGames) {
        GameStatsManager::Instance().OnScoreAnswer(answer, payload, sentGames);
    };
    LeaderboardsOnlinePort::Get().onMyScores = [](const MyLeaderboardScoresReceivedData& a) {
        LeaderboardManager::Instance().OnMyScoresAnswer(a);
    };
}

}  // namespace nomzo
