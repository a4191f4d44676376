/*
 * Keeps the maze catalogue with the player's progress, saves it, and carries a chosen maze to its
 * buy page, a download or a round. The catalogue is one list in the loaded record: the file fills
 * it, the shipped data is merged over it, and a usable backend answer replaces it. Lookups by id
 * go through m_dictMazesInfo, which holds positions in that list, so it has to be rebuilt whenever
 * the list changes its order or size. Hidden mazes are held apart from the list and rejoin it only
 * while the file is written. Gameplay is reached through the functions of MazesGamePort, which may
 * be unset.
 */
#include "game/progression/mazes_manager.h"

#include <algorithm>
#include <set>
#include <utility>

#include "game/core/base/time_manager.h"
#include "game/core/base/zk_debug.h"
#include "game/core/data/editor_data.h"
#include "game/core/data/global_data_manager.h"
#include "game/core/device/app_info.h"
#include "game/menus/loading_manager.h"
#include "game/menus/menu_custom_popups_builder.h"
#include "game/menus/menu_manager.h"
#include "game/online/requests/request_mazes_list.h"
#include "game/progression/economy_manager.h"
#include "game/progression/leaderboard_manager.h"
#include "game/progression/list_caps.h"
#include "kiln/services/log.h"

namespace nomzo {

namespace {

// Holds the single manager. Code that must not create one, such as SaveRMS, tests this slot
// instead of calling Instance().
std::unique_ptr<MazesManager>& Slot() {
    static std::unique_ptr<MazesManager> instance;
    return instance;
}

// The last played maze while no record is loaded (scenes without the
// catalogue still start mazes games and file their scores under it).
int& LastPlayedWithoutRecord() {
    // -1 stands for no maze, the same value the record uses.
    static int id = -1;
    return id;
}

}  // namespace

// ---- records ------------------------------------------------------------------------------

void MazeElemReceivedData::Copy(const MazeElemReceivedData* other) {
    // A null source leaves the entry as it is.
    if (other != nullptr) *this = *other;
}

// Accepts a name only as a single path component: no separator of either kind, no "..", no NUL.
// The ".." test looks anywhere in the text, so "a..b" is refused while "a.b" passes.
bool IsUsableBundleName(std::string_view name) {
    if (name.empty()) return false;
    if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos) {
        return false;
    }
    if (name.find("..") != std::string_view::npos) return false;
    // A string_view can carry a NUL in its middle, where a C string interface would stop reading
    // and see a shorter name than the one checked.
    return name.find('\0') == std::string_view::npos;
}

// Any version other than the current one costs the whole record: results and unlocks are replaced
// by an empty catalogue. Raising the version without a migration therefore erases them.
void RMSMazes::CheckRMSVersion() {
    if (!pRMSData) return;
    // A record that never got a version is adopted as current. This has to come before the
    // comparison, which would otherwise throw it away.
    if (pRMSData->VER == RMSBaseData::VER_NULL) pRMSData->VER = getCurrentVersion();
    if (pRMSData->VER != getCurrentVersion()) {
        pRMSData = std::make_unique<RMSMazesData>();
        pRMSData->VER = getCurrentVersion();
    }
}

void RMSMazes::AfterLoad() {
    if (!pRMSData) return;
    // Ids are unique in the catalogue; a file that repeats one keeps the first.
    std::set<int> seen;
    // The set is captured by reference, so the algorithm may copy the predicate and still share
    // one memory of the ids seen.
    std::erase_if(pRMSData->mazes,
                  [&seen](const MazeElemReceivedData& m) { return !seen.insert(m.id).second; });
    MazesManager::Instance().PopulateMazesDictionary();
}

bool RMSMazes::GameStarted() {
    const MazesGamePort& port = MazesGamePort::Get();
    if (port.isInGameplay && port.isInGameplay()) return true;
    const MenuManager* menus = MenuManager::Instance();
    return menus != nullptr && menus->shouldStartGameplay();
}

// Decides whether the last played maze is worth writing. It survives only while a mazes round runs
// or the menu is about to start one; in other saves it becomes -1, in memory too. A running round
// is asked first, and then the menu's choice is not looked at.
void RMSMazes::PrepareSave() {
    if (!pRMSData) return;
    const MazesGamePort& port = MazesGamePort::Get();
    bool mazesGame = false;
    if (port.isInGameplay && port.isInGameplay()) {
        mazesGame = port.roundGameType && port.roundGameType() == EGameType::GAME_TYPE_MAZES;
    } else if (const MenuManager* menus = MenuManager::Instance();
               menus != nullptr && menus->shouldStartGameplay()) {
        mazesGame = menus->gameType == static_cast<int>(EGameType::GAME_TYPE_MAZES);
    }
    if (!mazesGame) pRMSData->lastPlayedMazeID = -1;
}

// ---- the manager ---------------------------------------------------------------------------

MazesManager& MazesManager::Instance() {
    if (!Slot()) Slot() = std::make_unique<MazesManager>();
    return *Slot();
}

void MazesManager::ResetForTests() {
    Slot().reset();
    s_pRMSMazes_.reset();
    pDownloadCallback = nullptr;
    LastPlayedWithoutRecord() = -1;
    MazesBundleAccess::Install(nullptr);
}

// Loads once; later calls return at the first line.
void MazesManager::LoadRMS() {
    if (s_pRMSMazes_) return;
    // Stored in the static before loading, because AfterLoad builds the id index through
    // GetMazesList, which reads this pointer and would find no list otherwise.
    s_pRMSMazes_ = std::make_unique<RMSMazes>();
    s_pRMSMazes_->Load(true);
    Instance().CheckFeatured();
}

// Writes the catalogue with the hidden mazes appended for the time of the write. The appending can
// move the vector, so a pointer from TryGetMazeInfo must not be used after a save. With 8 shown
// and 2 hidden mazes, one of them also listed, 9 are written and the list returns to 8.
void MazesManager::SaveRMS() {
    if (!s_pRMSMazes_ || !s_pRMSMazes_->pRMSData) return;
    // The mazes hidden for want of their bundles stay in the file with their
    // results and bought state; they are written after the catalogue.
    std::vector<MazeElemReceivedData>& list = s_pRMSMazes_->pRMSData->mazes;
    const std::size_t shown = list.size();
    if (Slot()) {
        for (const MazeElemReceivedData& hidden : Slot()->m_arrHiddenMazes_) {
            // Searches only the first `shown` entries, the real catalogue. A maze that is listed
            // again wins over its hidden copy, so no id is written twice.
            const bool listed = std::any_of(list.begin(), list.begin() + shown,
                                            [&](const auto& m) { return m.id == hidden.id; });
            if (!listed) list.push_back(hidden);
        }
    }
    s_pRMSMazes_->Save();
    // Cuts the appended entries off again. The shown ones kept their positions, so the id index
    // stays valid without a rebuild.
    list.resize(shown);
}

int MazesManager::LastPlayedMazeID() const {
    if (s_pRMSMazes_ && s_pRMSMazes_->pRMSData) return s_pRMSMazes_->pRMSData->lastPlayedMazeID;
    return LastPlayedWithoutRecord();
}

// Sets the value in memory only; a caller that needs it after a restart has to save as well.
void MazesManager::SetLastPlayedMazeID(int id) {
    if (s_pRMSMazes_ && s_pRMSMazes_->pRMSData) s_pRMSMazes_->pRMSData->lastPlayedMazeID = id;
    LastPlayedWithoutRecord() = id;
}

bool MazesManager::MazeRecentlyCompleted() const {
    return s_pRMSMazes_ && s_pRMSMazes_->pRMSData && s_pRMSMazes_->pRMSData->mazeRecentlyCompleted;
}

void MazesManager::SetMazeRecentlyCompleted(bool value) {
    if (s_pRMSMazes_ && s_pRMSMazes_->pRMSData) {
        s_pRMSMazes_->pRMSData->mazeRecentlyCompleted = value;
    }
}

void MazesManager::DebugLog(const std::string& text) const {
    if (enableDebug && ZkDebug::enableAllLogs) kiln::Log::Info("MazesManager ==> {}", text);
}

// ---- the list --------------------------------------------------------------------------------

void MazesManager::PopulateMazesDictionary() {
    m_dictMazesInfo.clear();
    const std::vector<MazeElemReceivedData>* list = GetMazesList();
    if (list == nullptr) return;
    for (std::size_t i = 0; i < list->size(); ++i) m_dictMazesInfo.emplace((*list)[i].id, i);
}

const std::vector<MazeElemReceivedData>* MazesManager::GetMazesList() const {
    if (!s_pRMSMazes_ || !s_pRMSMazes_->pRMSData) return nullptr;
    return &s_pRMSMazes_->pRMSData->mazes;
}

// The position is checked against the list's size because the index is a separate copy of its
// layout. The pointer is valid until the list is next changed or saved.
MazeElemReceivedData* MazesManager::FindEntry_(int mid) {
    if (!s_pRMSMazes_ || !s_pRMSMazes_->pRMSData) return nullptr;
    const auto it = m_dictMazesInfo.find(mid);
    std::vector<MazeElemReceivedData>& list = s_pRMSMazes_->pRMSData->mazes;
    if (it == m_dictMazesInfo.end() || it->second >= list.size()) return nullptr;
    return &list[it->second];
}

const MazeElemReceivedData* MazesManager::FindEntry_(int mid) const {
    return const_cast<MazesManager*>(this)->FindEntry_(mid);
}

// Lays the shipped catalogue over the saved one. Known mazes take the shipped name, resources and
// promotion group but keep their progress, and move to the end, so the shipped mazes finish in
// shipped order behind the others: saved 5, 1, 9 with shipped 1, 2 becomes 5, 9, 1, 2.
void MazesManager::MergeShippedMazes() {
    if (!s_pRMSMazes_ || !s_pRMSMazes_->pRMSData) return;
    EditorData* asset = GlobalDataManager::mazesData();
    const MazesData* shipped = asset ? asset->As<MazesData>() : nullptr;
    if (shipped == nullptr) return;
    std::vector<MazeElemReceivedData>& list = s_pRMSMazes_->pRMSData->mazes;
    std::set<int> merged;
    for (const MazeShippedData& ship : shipped->mazes) {
        // A shipped list that repeats an id keeps its first record.
        if (!merged.insert(ship.id).second) continue;
        const auto it = std::find_if(list.begin(), list.end(), [&](const MazeElemReceivedData& m) {
            return m.id == ship.id;
        });
        MazeElemReceivedData entry;
        if (it != list.end()) {
            // Copied out before the erase, which makes the iterator invalid.
            entry = *it;
            list.erase(it);
            entry.id = ship.id;
            entry.name = ship.name;
            entry.randomFruits = ship.randomFruits;
            entry.resources = ship.resources;
            entry.promotionGroupId = ship.promotionGroupId;
        } else {
            // Assigns just the shared base part; progress and unlock fields of a new maze keep
            // their defaults.
            static_cast<MazeDataBase&>(entry) = ship;
            // A saved entry keeps the difficulty the backend gave it.
            entry.difficulty = ship.difficulty;
        }
        list.push_back(std::move(entry));
    }
    // Erasing and appending moved entries around, so the old positions no longer match their ids.
    PopulateMazesDictionary();
    m_bStartWaitForAssetBundles = true;
}

// Moves a maze out of the catalogue and keeps its record for SaveRMS. The record must be loaded.
// Later entries shift down by one and the index is not rebuilt here, so PopulateMazesDictionary
// has to run before the next lookup by id.
void MazesManager::HideMazeAt_(std::size_t idx) {
    std::vector<MazeElemReceivedData>& list = s_pRMSMazes_->pRMSData->mazes;
    if (idx >= list.size()) return;
    const int id = list[idx].id;
    // Drops an older hidden copy first, so that an id is hidden at most once.
    std::erase_if(m_arrHiddenMazes_, [id](const MazeElemReceivedData& m) { return m.id == id; });
    m_arrHiddenMazes_.push_back(std::move(list[idx]));
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(idx));
}

// ---- queries ---------------------------------------------------------------------------------

MazeElemReceivedData* MazesManager::TryGetMazeInfo(int mazeID) {
    return FindEntry_(mazeID);
}

const std::map<int, std::size_t>* MazesManager::GetMazesInfo() const {
    return GetMazesList() ? &m_dictMazesInfo : nullptr;
}

bool MazesManager::IsMazeAvailable(int mazeID) {
    const MazeElemReceivedData* entry = FindEntry_(mazeID);
    return entry != nullptr && entry->starting == 0;
}

bool MazesManager::IsMazeFeatured(int mazeID) {
    const MazeElemReceivedData* entry = FindEntry_(mazeID);
    return entry != nullptr && entry->featured > 0;
}

// Counts only mazes whose `starting` is 0, the same test as IsMazeAvailable.
int MazesManager::GetNoOfMazesPerDifficulty(EDifficultyUIType diff) const {
    const auto* list = GetMazesList();
    if (list == nullptr) return 0;
    return static_cast<int>(std::count_if(list->begin(), list->end(), [diff](const auto& m) {
        return m.difficulty == diff && m.starting == 0;
    }));
}

int MazesManager::MaxMazesForAnyDifficulty() const {
    return std::max({GetNoOfMazesPerDifficulty(EDifficultyUIType::DIFFICULTY_RELAXED),
                     GetNoOfMazesPerDifficulty(EDifficultyUIType::DIFFICULTY_CHALLENGING),
                     GetNoOfMazesPerDifficulty(EDifficultyUIType::DIFFICULTY_ELITE)});
}

// Returns copies, so changing them does not touch the catalogue. Unlike the count above it does
// not look at `starting`, so it can return more mazes than that count.
std::vector<MazeElemReceivedData> MazesManager::GetMazesByDifficulty(
    EDifficultyUIType eType) const {
    std::vector<MazeElemReceivedData> out;
    if (const auto* list = GetMazesList()) {
        std::copy_if(list->begin(), list->end(), std::back_inserter(out),
                     [eType](const auto& m) { return m.difficulty == eType; });
    }
    return out;
}

int MazesManager::GetMazeIdx(int mid) const {
    if (GetMazesList() == nullptr) return -1;
    const auto it = m_dictMazesInfo.find(mid);
    return it == m_dictMazesInfo.end() ? -1 : static_cast<int>(it->second);
}

int MazesManager::GetMazeIdByIdx(int idx) const {
    const auto* list = GetMazesList();
    if (list == nullptr || idx < 0 || static_cast<std::size_t>(idx) >= list->size()) return -1;
    return (*list)[static_cast<std::size_t>(idx)].id;
}

// Returns the first match in catalogue order when several mazes share a group.
MazeElemReceivedData* MazesManager::GetMazeForPromotionGroupId(int promotionGroupId) {
    if (!s_pRMSMazes_ || !s_pRMSMazes_->pRMSData) return nullptr;
    for (MazeElemReceivedData& m : s_pRMSMazes_->pRMSData->mazes) {
        if (m.promotionGroupId == promotionGroupId) return &m;
    }
    return nullptr;
}

// ---- commands --------------------------------------------------------------------------------

void MazesManager::UpdateMazeStageReached(int mid, int stage) {
    MazeElemReceivedData* entry = FindEntry_(mid);
    if (entry == nullptr) {
        kiln::Log::Warning("mazes: the stage reached of maze {} has no catalogue entry", mid);
        return;
    }
    // The stage never goes down: with 7 stored, reaching 4 leaves 7.
    entry->stage = std::max(entry->stage, stage);
    SaveRMS();
}

// Counts a win once per round. The flag winCounted_ is saved with the count, so a round that is
// restored after a restart and reports its win again is turned away until OnGameStarted clears the
// flag.
void MazesManager::RecordMazeWin(int mid) {
    MazeElemReceivedData* entry = FindEntry_(mid);
    if (entry == nullptr) {
        kiln::Log::Warning("mazes: the win of maze {} has no catalogue entry", mid);
        return;
    }
    RMSMazesData* record = s_pRMSMazes_ ? s_pRMSMazes_->pRMSData.get() : nullptr;
    if (record != nullptr && record->winCounted_) {
        kiln::Log::Info("mazes: the win of maze {} was counted before the restart", mid);
        return;
    }
    entry->wins += 1;
    // With the win in the same write, so no moment of a kill counts it twice.
    if (record != nullptr) record->winCounted_ = true;
    SaveRMS();
}

// Belongs to the start of a new round. Calling it for a restored round would let a win that is
// already saved count a second time. The file is written only when there was a flag to clear.
void MazesManager::OnGameStarted() {
    RMSMazesData* record = s_pRMSMazes_ ? s_pRMSMazes_->pRMSData.get() : nullptr;
    if (record == nullptr || !record->winCounted_) return;
    record->winCounted_ = false;
    SaveRMS();
}

// Rebuilds the featured ids from nothing, in catalogue order, and has to run again after the list
// is replaced.
void MazesManager::CheckFeatured() {
    m_arrFeaturedMazesIds.clear();
    const auto* list = GetMazesList();
    if (list == nullptr) return;
    for (const MazeElemReceivedData& m : *list) {
        if (m.featured > 0 && std::find(m_arrFeaturedMazesIds.begin(), m_arrFeaturedMazesIds.end(),
                                        m.id) == m_arrFeaturedMazesIds.end()) {
            m_arrFeaturedMazesIds.push_back(m.id);
        }
    }
}

void MazesManager::OnGetMazesRequest(const MazesListReceivedData* data) {
    // A null or empty answer keeps the catalogue. A usable one replaces it whole: nothing of the
    // old entries is carried over, and a repeated id keeps its first record.
    if (data != nullptr && !data->mazes.empty() && s_pRMSMazes_ && s_pRMSMazes_->pRMSData) {
        std::vector<MazeElemReceivedData>& list = s_pRMSMazes_->pRMSData->mazes;
        list.clear();
        std::set<int> seen;
        for (const MazeElemReceivedData& m : data->mazes) {
            if (seen.insert(m.id).second) list.push_back(m);
        }
        // The backend's records of hidden mazes replace the kept ones.
        std::erase_if(m_arrHiddenMazes_, [&seen](const auto& m) { return seen.contains(m.id); });
        PopulateMazesDictionary();
        m_arrMazesIdsToDownload.clear();
        CheckFeatured();
    }
    // Reached on failure as well, so that the loading entry goes away and the wait for the bundles
    // starts with whatever catalogue there is.
    LoadingManager::Instance().RemoveLoading(ELoadingObjType::REQ_MAZES_LIST);
    m_bStartWaitForAssetBundles = true;
    m_nLastTimeChecked = TimeManager::EpochTime();
    m_bCleanUnusedGameEntities = true;
}

void MazesManager::SelectMaze(int mid) {
    m_eMazesAllowToProcessType = EMazesAllowToProcessType::ALL;
    // Stored before the early return below, since the preload routine reads the choice from here.
    m_nSelectedMazeToPlay = mid;
    if (m_eState == EMazeManagerState::PRELOAD_MAZE_RESOURCES &&
        BundleGameState_() == ABGameStates::LOAD_MAZES_ASYNC) {
        return;  // the preload routine decides after the maze it is loading
    }
    ChooseMazeAction();
}

bool MazesManager::IsLoadedWithData_(int mid) const {
    const MazeGameEntitySlot* slot = TryGetGameMazeSlot(mid);
    return slot != nullptr && slot->bHasMazeData;
}

// Takes the chosen maze one step further: an error when its resources are unavailable, the buy
// page or a round when its data is loaded, a prioritised load when it is not but the network is
// there, and a no-internet error otherwise. The choice is reset to -1 once it is settled and stays
// set while the load is pending.
void MazesManager::ChooseMazeAction() {
    if (m_eState == EMazeManagerState::STOPPED) return;
    // A copy, because the member is reset to -1 below while the id is still needed.
    const int mid = m_nSelectedMazeToPlay;
    MazeElemReceivedData* entry = FindEntry_(mid);
    if (entry == nullptr) return;
    if (!AreMazesResourcesAvailable(mid, false)) {
        m_nSelectedMazeToPlay = -1;
        SetErrorState(EMazesErrorState::UNEXPECTED);
        return;
    }
    if (IsLoadedWithData_(mid)) {
        m_nSelectedMazeToPlay = -1;
        LoadingManager::Instance().RemoveLoading(
            ELoadingObjType::PREPARE_MAZE_SELECTED_TO_PLAY_RESOURCES);
        if (entry->IsLocked()) {
            // The buy screen gets its maze before the menu is told to open it.
            if (const auto& prepare = MazesGamePort::Get().prepareBuyScreen) prepare(*entry);
            if (MenuManager* menus = MenuManager::Instance()) {
                menus->SetNextScreen(EMenuScreenType::MENU_SCREEN_MAZES_BUY, true, true,
                                     EMenuScreenType::MENU_SCREEN_NONE);
            }
        } else {
            SetLastPlayedMazeID(mid);
            const EDifficultyUIType difficulty = entry->difficulty;
            if (const auto& start = MazesGamePort::Get().startGame) {
                // Has to come before the save: PrepareSave writes -1 for the last played maze
                // unless a mazes round runs or is about to start.
                start(mid, difficulty);
                // On disk before play, so that a kill mid-round still finds
                // the maze of the saved round at the next start.
                SaveRMS();
            } else {
                kiln::Log::Error("mazes: no round to start maze {} in", mid);
            }
        }
        SetState(EMazeManagerState::IDLE);
        return;
    }
    if (AppInfo::IsConnectedToNetwork(EInternetPopupType::NONE)) {
        PrioritizeMazeSelectedToPlay(mid);
        return;
    }
    m_nSelectedMazeToPlay = -1;
    SetErrorState(EMazesErrorState::NO_INTERNET);
}

void MazesManager::CheckMazes(bool bGoToMazesMenu, EMazesAllowReqState /*eAllowReq*/) {
    if (!bGoToMazesMenu) return;
    if (MenuManager* menus = MenuManager::Instance()) {
        menus->SetNextScreen(EMenuScreenType::MENU_SCREEN_MAZES, false, true,
                             EMenuScreenType::MENU_SCREEN_NONE);
    }
}

// An unlock consists of setting the origin to a purchase and saving it. An unknown group changes
// nothing.
void MazesManager::UnlockPromotionGroup(int promotionGroupId) {
    MazeElemReceivedData* entry = GetMazeForPromotionGroupId(promotionGroupId);
    if (entry == nullptr) return;
    entry->origin = EMazeUnlockType::MAZE_UNLOCK_TYPE_IAP_BUY;
    SaveRMS();
}

// For an unknown group it shows an error popup and saves nothing. The unlock itself does not
// depend on the menus: without a menu manager the maze is still unlocked, only without its popup.
void MazesManager::UnlockPromotionGroupWithUI(int promotionGroupId) {
    const MazeElemReceivedData* maze = GetMazeForPromotionGroupId(promotionGroupId);
    if (maze == nullptr) {
        MenuCustomPopupsBuilder::ShowUnexpectedErrorPopup("", nullptr);
        return;
    }
    // Prepared before the unlock, so that it still reads as a maze unlocked now.
    if (const auto& prepare = MazesGamePort::Get().prepareUnlockedPopup) prepare(*maze);
    if (MenuManager* menus = MenuManager::Instance()) {
        menus->SetNextScreen(EMenuScreenType::MENU_POPUP_MAZE_UNLOCKED, true, false,
                             EMenuScreenType::MENU_SCREEN_NONE);
    }
    UnlockPromotionGroup(promotionGroupId);
}

void MazesManager::ResetGameplay() {
    SetLastPlayedMazeID(-1);
    const MazesGamePort& port = MazesGamePort::Get();
    const bool inGame = port.isInGameplay && port.isInGameplay();
    // The round save is reset only when the running round is a mazes one, so a classic or
    // tournament round keeps its save.
    if (inGame && port.roundGameType && port.roundGameType() == EGameType::GAME_TYPE_MAZES &&
        port.resetGameplaySave) {
        port.resetGameplaySave();
    }
}

namespace {

// The backend's maze-list answer with the item bundles its mazes reward.
struct MazesListAnswer {
    std::vector<MazeElemReceivedData> mazes;
    std::vector<ItemBundleAggregator> itemBundles;
};
KILN_RECORD(MazesListAnswer, mazes, itemBundles)

bool OnMazesListAnswer(const std::string* body) {
    MazesManager* mazes = &MazesManager::Instance();
    // No body means the request failed. The manager is still told, with null, because it is the
    // one that removes the loading entry.
    if (body == nullptr) {
        mazes->OnGetMazesRequest(nullptr);
        return false;
    }
    MazesListAnswer answer;
    try {
        answer = kiln::ReadRecord<MazesListAnswer>(*body);
    } catch (const std::exception& error) {
        // Only an answer that cannot be read opens the error page from here; a missing body or an
        // empty list does not.
        LeaderboardManager::ShowErrorPage();
        kiln::Log::Error("Error parsing response for mazes API Call - exception: {}", error.what());
        mazes->OnGetMazesRequest(nullptr);
        return false;
    }
    MazesListReceivedData data;
    data.mazes = std::move(answer.mazes);
    // Names are cut to 256 bytes before they enter the catalogue, so the file never receives the
    // longer text from here.
    for (MazeElemReceivedData& maze : data.mazes) list_caps::CapText(maze.name, "mazes: a name");
    // An answer without mazes is a failure: the catalogue keeps what it has
    // and the answer's bundles are not merged.
    const bool usable = !data.mazes.empty();
    if (usable) {
        // The bundles are merged before the catalogue takes the mazes that reward them. Without an
        // economy manager they are skipped and the mazes are still taken.
        if (EconomyManager* economy = EconomyManager::Instance()) {
            economy->AddOrRefreshItemBundles(&answer.itemBundles);
        }
    }
    // Called for an empty list too: the manager then keeps its catalogue but still finishes the
    // request.
    mazes->OnGetMazesRequest(&data);
    return usable;
}

}  // namespace

// Connects the handler to the online services; it has to run before a maze list is requested for
// the answer to arrive here.
void InstallMazesOnlinePort() {
    MazesOnlinePort::Get().onMazesList = &OnMazesListAnswer;
}

}  // namespace nomzo
