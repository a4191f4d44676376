// The mazes manager's state machine: the bundle-list check, the preload and
// download queues, the selected maze first, the error popups, stop and start.
#include <algorithm>
#include <utility>

#include "game/core/texts/global_texts_manager.h"
#include "game/menus/loading_manager.h"
#include "game/menus/menu_custom_popups_builder.h"
#include "game/menus/menu_manager.h"
#include "game/progression/mazes_manager.h"
#include "kiln/bundle/data_asset.h"
#include "kiln/core/engine.h"
#include "kiln/core/game_object.h"
#include "kiln/services/log.h"

namespace nomzo {

namespace {

// Linear search, which is enough for queues as long as the catalogue.
bool Contains(const std::vector<int>& list, int id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// An id that is already queued keeps its place; it is not moved to the back.
void PushUnique(std::vector<int>& list, int id) {
    if (!Contains(list, id)) list.push_back(id);
}

// The target is a position in the list after the id was taken out, and it is clamped to that
// shorter list. Moving 1 to position 5 in [1, 2, 3] leaves [2, 3], clamps 5 to 2 and gives [2, 3,
// 1]. An id that is not in the list changes nothing.
void MoveTo(std::vector<int>& list, int id, std::size_t target) {
    const auto it = std::find(list.begin(), list.end(), id);
    if (it == list.end()) return;
    list.erase(it);
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(target, list.size())), id);
}

// The bundle manager behind the catalogue.
class AssetBundlesMazesAccess final : public MazesBundleAccess {
public:
    bool Exists() const override { return AssetBundlesManager::Instance() != nullptr; }
    bool IsReadyToUse() const override {
        const AssetBundlesManager* m = AssetBundlesManager::Instance();
        return m != nullptr && m->IsReadyToUse();
    }
    // No bundle manager counts as stopped, so a caller has nothing to wait for or to stop.
    bool IsCompletelyStopped() const override {
        const AssetBundlesManager* m = AssetBundlesManager::Instance();
        return m == nullptr || m->IsCompletelyStopped();
    }
    void ForceStop() override {
        if (AssetBundlesManager* m = AssetBundlesManager::Instance()) m->ForceStop();
    }
    // Without a bundle manager the answer is STOPPED, which is not ABG_IDLE, so the tests for an
    // idle bundle manager fail and no load or download starts.
    ABGameStates GetGameState() const override {
        const AssetBundlesManager* m = AssetBundlesManager::Instance();
        return m ? m->GetGameState() : ABGameStates::STOPPED;
    }
    void SetGameState(ABGameStates state) override {
        if (AssetBundlesManager* m = AssetBundlesManager::Instance()) m->SetGameState(state);
    }
    bool NeedToUpdateResourcesList() const override {
        const AssetBundlesManager* m = AssetBundlesManager::Instance();
        return m != nullptr && m->NeedToUpdateResourcesList();
    }
    // False means "not in the list" as well as "cannot tell yet", because a manager that is
    // missing or not ready also answers false. Callers that drop mazes on false must first wait
    // until the list can be judged.
    bool AreGameResourcesOK(const GameResourcesData& resources) override {
        AssetBundlesManager* m = AssetBundlesManager::Instance();
        return m != nullptr && m->IsReadyToUse() && m->AreGameResourcesOK(&resources, false);
    }
    bool IsListed(const std::string& bundleName) override {
        AssetBundlesManager* m = AssetBundlesManager::Instance();
        return m != nullptr && m->IsReadyToUse() &&
               m->GetAssetBundleElement(bundleName, false) != nullptr;
    }
    bool NeedsDownload(const GameResourcesData& resources) override {
        AssetBundlesManager* m = AssetBundlesManager::Instance();
        return m != nullptr && m->IsReadyToUse() && m->GetGameResourcesToDownload(&resources);
    }
    // The set to fetch is worked out again here rather than kept from NeedsDownload, so it matches
    // the state of the bundles at the start of the download.
    void DownloadGameResources(const GameResourcesData& resources) override {
        AssetBundlesManager* m = AssetBundlesManager::Instance();
        if (m == nullptr) return;
        m->DownloadGameResources(m->GetGameResourcesToDownload(&resources));
    }
    // The maze asset carries the name of its bundle, hence the same name twice.
    bool LoadMazeAsset(const std::string& bundleName) override {
        AssetBundlesManager* m = AssetBundlesManager::Instance();
        return m != nullptr && m->LoadAsset<kiln::DataAsset>(bundleName, bundleName) != nullptr;
    }
    kiln::Task<bool> LoadMazeAssetAsync(std::string bundleName) override {
        // The manager is looked up before the wait only; the load's routine
        // holds what it needs.
        auto load = StartLoad(bundleName);
        auto asset = co_await std::move(load);
        co_return asset != nullptr;
    }

private:
    // Gives StartLoad a task of the same type when there is no manager, so the caller awaits both
    // cases alike and sees a null asset.
    static kiln::Task<std::shared_ptr<kiln::DataAsset>> NoAsset() { co_return nullptr; }
    static kiln::Task<std::shared_ptr<kiln::DataAsset>> StartLoad(const std::string& name) {
        AssetBundlesManager* m = AssetBundlesManager::Instance();
        return m ? m->LoadAssetAsync<kiln::DataAsset>(name, name) : NoAsset();
    }
};

// The slot is a function-local static, so it is built on first use and does not depend on the
// order in which the globals of other files are set up.
std::unique_ptr<MazesBundleAccess>& AccessSlot() {
    static std::unique_ptr<MazesBundleAccess> access;
    return access;
}

}  // namespace

// The default access is built on demand. The reference lasts until the next Install, which
// destroys the object behind it, so callers fetch it anew instead of storing it.
MazesBundleAccess& MazesBundleAccess::Get() {
    if (!AccessSlot()) AccessSlot() = std::make_unique<AssetBundlesMazesAccess>();
    return *AccessSlot();
}

void MazesBundleAccess::Install(std::unique_ptr<MazesBundleAccess> access) {
    AccessSlot() = std::move(access);
}

// ---- life cycle --------------------------------------------------------------------------------

void MazesManager::OnCreated(MazesManagerObject* host) {
    // A second host is turned away while the first is held; the same host may come again and then
    // goes through INIT once more.
    if (host_ && host_.Get() != host) return;
    host_ = kiln::Handle<MazesManagerObject>(host);
    m_bStopManager = false;
    // The save has to be there before INIT, whose entry step merges the shipped mazes into it.
    LoadRMS();
    SetState(EMazeManagerState::INIT);
}

// The routine is stopped while host_ still points to the object that runs it; with the handle
// cleared first, StopPreloadRoutine_ could not reach it.
void MazesManager::OnHostDestroyed(MazesManagerObject* host) {
    if (host_.Get() != host) return;
    StopPreloadRoutine_();
    host_ = {};
}

ABGameStates MazesManager::BundleGameState_() const {
    return MazesBundleAccess::Get().GetGameState();
}

// These steps run both on entering the state and on each frame spent in it, so they must bear
// being repeated. The load check moves on to IDLE itself and so is over within one call.
bool MazesManager::SharedStep_(EMazeManagerState eState) {
    switch (eState) {
        case EMazeManagerState::CHECKING_LOAD_FROM_SAVE:
            CheckLoadFromSave_();
            SetState(EMazeManagerState::IDLE);
            return true;
        case EMazeManagerState::WAITING_FOR_ASSET_BUNDLES_MANAGER:
            OnWaitingForAssetBundles();
            return true;
        case EMazeManagerState::PRELOAD_MAZE_RESOURCES:
            OnPreloadMazesResources();
            return true;
        default:
            return false;
    }
}

// A state's entry step may call SetState again, so several states can pass in one call, for
// example CHECKING_LOAD_FROM_SAVE, IDLE, then a download. On return m_eState need not be eState;
// callers that go on afterwards compare m_eState or stateEntries_.
void MazesManager::SetState(EMazeManagerState eState) {
    m_eState = eState;
    ++stateEntries_;
    DebugLog(fmt::format("SetState eState = {}", kiln::EnumName(eState)));
    if (SharedStep_(eState)) return;
    switch (eState) {
        case EMazeManagerState::INIT:
            MergeShippedMazes();
            break;
        case EMazeManagerState::WAITING_TO_LOAD_GAMEPLAY_FROM_SAVE:
            // The round save may have been loaded before this state was reached; then there is no
            // need to wait for a frame.
            if (m_bLoadedFromSave) SetState(EMazeManagerState::CHECKING_LOAD_FROM_SAVE);
            break;
        case EMazeManagerState::IDLE:
            // A stop asked for before IDLE was first reached has set the flag alone; it takes
            // effect here, before any queue is touched.
            if (m_bStopManager) {
                SetState(EMazeManagerState::STOPPED);
            } else {
                OnIdle();
            }
            break;
        case EMazeManagerState::DOWNLOAD_MAZE_RESOURCES:
            StartDownload_();
            break;
        case EMazeManagerState::ERROR:
            OnError_();
            break;
        default:
            break;
    }
}

// ERROR and STOPPED have no frame step: the popup's buttons lead out of the first and ForceStart
// out of the second.
void MazesManager::Tick() {
    if (SharedStep_(m_eState)) return;
    switch (m_eState) {
        case EMazeManagerState::INIT:
            SetState(EMazeManagerState::WAITING_TO_LOAD_GAMEPLAY_FROM_SAVE);
            break;
        case EMazeManagerState::WAITING_TO_LOAD_GAMEPLAY_FROM_SAVE: {
            const MazesGamePort& port = MazesGamePort::Get();
            // A port without this function counts as progress already loaded.
            if (port.isProgressLoaded && !port.isProgressLoaded()) break;
            // Asking loads the round save, whose after-load step reports it.
            if (port.isInGameplay) {
                // The answer is not used; the call is made for the load it causes. If the flag is
                // still unset afterwards, the state stays and asks again next frame.
                port.isInGameplay();
            } else {
                // Without a round there is no save to wait for, so the wait ends at once.
                m_bLoadedFromSave = true;
            }
            if (m_bLoadedFromSave) SetState(EMazeManagerState::CHECKING_LOAD_FROM_SAVE);
            break;
        }
        case EMazeManagerState::IDLE:
            OnIdle();
            break;
        case EMazeManagerState::DOWNLOAD_MAZE_RESOURCES:
            OnDownloadMazeResources();
            break;
        default:
            break;
    }
}

// Decides what becomes of the saved round's maze. Without an entry or a game bundle name the
// gameplay is reset; with an idle bundle manager the maze is loaded now and judged by the result;
// otherwise the decision is put off to LoadKeptSavedMaze_.
void MazesManager::CheckLoadFromSave_() {
    const int mid = LastPlayedMazeID();
    const MazeElemReceivedData* entry = FindEntry_(mid);
    bool unusable = entry == nullptr || entry->resources.game.empty();
    MazesBundleAccess& bundles = MazesBundleAccess::Get();
    // While the bundle manager is busy, or not up yet, the maze is kept.
    savedMazeKept_ = false;
    if (!unusable && bundles.IsReadyToUse() && bundles.GetGameState() == ABGameStates::ABG_IDLE) {
        const MazeGameEntitySlot* slot = LoadMaze(mid);
        // This check asks for a preview as well as maze data, so it is stricter than the later one
        // in LoadKeptSavedMaze_.
        unusable = slot == nullptr || !slot->bHasMazeData || !slot->bHasPreview;
    } else if (!unusable) {
        savedMazeKept_ = true;
    }
    if (unusable) ResetGameplay();
}

void MazesManager::LoadKeptSavedMaze_() {
    if (!savedMazeKept_) return;
    // Cleared before any of the exits below, so one postponed maze is handled once, however often
    // the bundle check runs again.
    savedMazeKept_ = false;
    const MazesGamePort& port = MazesGamePort::Get();
    // The round may have changed since the maze was kept. A round of another mode, or no round at
    // all, must not be reset because of a maze.
    const bool mazesRound = port.isInGameplay && port.isInGameplay() && port.roundGameType &&
                            port.roundGameType() == EGameType::GAME_TYPE_MAZES;
    const int mid = LastPlayedMazeID();
    if (!mazesRound || FindEntry_(mid) == nullptr) return;
    // Loaded now, the round finds it when it resumes; left to the preload,
    // its asynchronous load would hold the bundle when the round asks.
    // Only a maze that cannot be played drops the round here: a showcase
    // maze has no preview picture, and its round still resumes.
    const MazeGameEntitySlot* slot = LoadMaze(mid);
    if (slot == nullptr || !slot->bHasMazeData) ResetGameplay();
}

// ---- the bundle-list check and the queues ---------------------------------------------------

void MazesManager::OnWaitingForAssetBundles() {
    // The request is taken as soon as the state is entered; left set, OnIdle would come straight
    // back here after the check.
    m_bStartWaitForAssetBundles = false;
    MazesBundleAccess& bundles = MazesBundleAccess::Get();
    // Leaving without a state change means waiting, as this step runs again next frame. Judging
    // the mazes against a list that is about to be replaced could hide mazes that the new list
    // holds.
    if (!bundles.Exists() || bundles.GetGameState() != ABGameStates::ABG_IDLE ||
        bundles.NeedToUpdateResourcesList()) {
        return;
    }
    if (s_pRMSMazes_ && s_pRMSMazes_->pRMSData) {
        std::vector<MazeElemReceivedData>& list = s_pRMSMazes_->pRMSData->mazes;
        // Goes from the back so that taking out entry i leaves the positions still to be visited
        // unchanged. The test comes before the decrement, so the unsigned index does not wrap: a
        // list of 3 gives 2, 1, 0 and an empty one gives no pass.
        for (std::size_t i = list.size(); i-- > 0;) {
            if (!AreMazesResourcesAvailable(list[i].id, false)) {
                DebugLog(fmt::format("maze {} is not in the bundle list", list[i].id));
                HideMazeAt_(i);
                // A removal shifts the entries behind it, so the dictionary is rebuilt before the
                // next pass looks a maze up by its id.
                PopulateMazesDictionary();
            }
        }
    }
    LoadKeptSavedMaze_();
    // The queues are filled from the list as it is after the hiding, and before the state change,
    // whose entry step may start the preload at once with a copy of the queue.
    PopulateMIDToDownloadList();
    SetState(EMazeManagerState::PRELOAD_MAZE_RESOURCES);
}

// Adds the catalogue's mazes to the download or preload queue, nearest to a centre position first,
// with the featured ones moved to the front at the end. Ids already queued are left where they
// are, so it can be called again after the list has changed.
void MazesManager::PopulateMIDToDownloadList() {
    const std::vector<MazeElemReceivedData>* list = GetMazesList();
    if (list == nullptr) return;
    const MazesGamePort& port = MazesGamePort::Get();
    EMenuScreenType screen = EMenuScreenType::MENU_SCREEN_NONE;
    if (port.currentScreen) {
        screen = port.currentScreen();
    } else if (const MenuManager* menus = MenuManager::Instance()) {
        screen = menus->GetCurrentScreenType();
    }
    int centre = 0;
    // A tab comes first only while the browser shows it; elsewhere the
    // catalogue's own order stands.
    const bool browsing = screen == EMenuScreenType::MENU_SCREEN_MAZES;
    EDifficultyUIType preferred = m_eMazesMenuCurrentTab_;
    if (browsing && LastPlayedMazeID() > 0) centre = GetMazeIdx(LastPlayedMazeID());
    const int count = static_cast<int>(list->size());
    // The longer side sets the number of steps; visit ignores positions beyond either end. With 5
    // mazes and centre 1, reach is 4 and the positions come as 1, 2, 0, 3, 4.
    const int reach = std::max(centre, count - centre);
    std::vector<int> first;
    std::vector<int> second;
    const auto visit = [&](int pos) {
        if (pos < 0 || pos >= count) return;
        const MazeElemReceivedData& m = (*list)[static_cast<std::size_t>(pos)];
        (!browsing || m.difficulty == preferred ? first : second).push_back(m.id);
    };
    visit(centre);
    for (int offset = 1; offset <= reach; ++offset) {
        visit(centre + offset);
        visit(centre - offset);
    }
    // Both parts keep their order by distance, so the tab's mazes come first and the others
    // follow, each from near to far.
    first.insert(first.end(), second.begin(), second.end());
    for (int id : first) {
        if (!AreMazesResourcesAvailable(id, false)) continue;
        // This leaves out queued ids but not loaded ones: a loaded maze that needs no download
        // goes to the preload queue, where LoadMazeASync finds its slot and returns at once.
        if (Contains(m_arrMazesIdsToDownload, id) || Contains(m_arrMazesIdsToPreload, id)) continue;
        if (NeedToDownloadResources(id)) {
            m_arrMazesIdsToDownload.push_back(id);
        } else {
            m_arrMazesIdsToPreload.push_back(id);
        }
    }
    // Each featured maze is moved to the very front, so the last one ends up first. With featured
    // 7 and 9, the queue [3, 7, 9] becomes [7, 3, 9] and then [9, 7, 3].
    for (int id : m_arrFeaturedMazesIds) {
        if (Contains(m_arrMazesIdsToDownload, id)) {
            MoveTo(m_arrMazesIdsToDownload, id, 0);
        } else if (Contains(m_arrMazesIdsToPreload, id)) {
            MoveTo(m_arrMazesIdsToPreload, id, 0);
        }
    }
}

// Brings the mazes of one difficulty forward in the queues that the present state allows to
// change; in the states not named below nothing happens.
void MazesManager::PrioritizeMazesToProcess(EDifficultyUIType difficulty) {
    const std::vector<MazeElemReceivedData> entries = GetMazesByDifficulty(difficulty);
    const auto reorder = [&](std::vector<int>& queue, std::size_t target, bool preload) {
        // Walking the entries backwards keeps their own order at the front. For entries 5, 6 and
        // queue [1, 4, 5, 6] with target 0, moving 6 gives [6, 1, 4, 5] and moving 5 gives [5, 6,
        // 1, 4].
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
            const auto pos = std::find(queue.begin(), queue.end(), it->id);
            if (pos == queue.end() || pos == queue.begin()) continue;
            // With no more than one place from the target on, there is nothing to reorder.
            if (target + 1 >= queue.size()) continue;
            MoveTo(queue, it->id, target);
            // The preload routine walks a copy of the queue, so a new order reaches it only
            // through a restart, which this flag asks for after the load in progress.
            if (preload) m_bNeedToRestartPreload = true;
        }
    };
    if (m_eState == EMazeManagerState::IDLE) {
        reorder(m_arrMazesIdsToDownload, 0, false);
        reorder(m_arrMazesIdsToPreload, 0, true);
    } else if (m_eState == EMazeManagerState::DOWNLOAD_MAZE_RESOURCES) {
        // Target 1 leaves the head alone: it is the maze being downloaded, and
        // OnDownloadMazeResources takes the head for the finished one.
        reorder(m_arrMazesIdsToDownload, 1, false);
    } else if (m_eState == EMazeManagerState::PRELOAD_MAZE_RESOURCES) {
        reorder(m_arrMazesIdsToPreload, 1, true);
    }
}

// An empty queue, or a head that has left the catalogue, counts as not featured.
bool MazesManager::HeadIsFeatured_(const std::vector<int>& queue) const {
    if (queue.empty()) return false;
    const MazeElemReceivedData* entry = FindEntry_(queue.front());
    return entry != nullptr && entry->featured > 0;
}

// ---- idle ------------------------------------------------------------------------------------

void MazesManager::OnIdle() {
    // One idle pass tries its work in a fixed order: waiting screen updates, the bundle-list
    // check, the queues, a pending error, cleaning, and last the selected maze. Moving to another
    // state ends the pass.
    if (!m_arrMazesIdsToUpdate.empty()) {
        // The list is emptied before the callback runs, so ids added during the callback go into a
        // new batch and are not lost.
        const std::vector<int> ids = std::exchange(m_arrMazesIdsToUpdate, {});
        RefreshUI(ids);
    }
    MazesBundleAccess& bundles = MazesBundleAccess::Get();
    if (m_bStartWaitForAssetBundles && bundles.Exists() && bundles.IsReadyToUse()) {
        SetState(EMazeManagerState::WAITING_FOR_ASSET_BUNDLES_MANAGER);
        // The state entered may have come back to IDLE within the call, for example from an empty
        // preload queue. Then this pass goes on; otherwise the new state has taken over.
        if (m_eState != EMazeManagerState::IDLE) return;
    }
    const bool bundlesIdle = bundles.Exists() && bundles.GetGameState() == ABGameStates::ABG_IDLE;
    if (m_eMazesAllowToProcessType == EMazesAllowToProcessType::FEATURED_ONLY && bundlesIdle) {
        // Only the heads are looked at, which works because PopulateMIDToDownloadList puts
        // featured mazes in front. What is already on the device goes before what must be
        // downloaded.
        if (HeadIsFeatured_(m_arrMazesIdsToPreload)) {
            SetState(EMazeManagerState::PRELOAD_MAZE_RESOURCES);
        } else if (HeadIsFeatured_(m_arrMazesIdsToDownload)) {
            SetState(EMazeManagerState::DOWNLOAD_MAZE_RESOURCES);
        }
        if (m_eState != EMazeManagerState::IDLE) return;
    }
    const bool all = m_eMazesAllowToProcessType == EMazesAllowToProcessType::ALL;
    // A selected maze holds back the general preload, but not the downloads below, since it may
    // itself be waiting in that queue.
    if (!m_arrMazesIdsToPreload.empty() && m_nSelectedMazeToPlay == -1 && all && bundlesIdle) {
        SetState(EMazeManagerState::PRELOAD_MAZE_RESOURCES);
        if (m_eState != EMazeManagerState::IDLE) return;
    }
    if (!m_arrMazesIdsToDownload.empty() && all && bundlesIdle) {
        SetState(EMazeManagerState::DOWNLOAD_MAZE_RESOURCES);
        if (m_eState != EMazeManagerState::IDLE) return;
    }
    // Reached with queues still filled, because SetErrorState also sets the processing type to
    // NONE, which closes the queue branches above.
    if (m_eErrorSubstate != EMazesErrorState::NONE) {
        SetState(EMazeManagerState::ERROR);
        return;
    }
    if (m_bCleanUnusedGameEntities) RemoveUnusedGameEntities();
    if (m_nSelectedMazeToPlay != -1) ChooseMazeAction();
}

// ---- preload ----------------------------------------------------------------------------------

void MazesManager::OnPreloadMazesResources() {
    if (m_arrMazesIdsToPreload.empty()) {
        if (!m_arrMazesIdsToDownload.empty() &&
            m_eMazesAllowToProcessType != EMazesAllowToProcessType::NONE) {
            SetState(EMazeManagerState::DOWNLOAD_MAZE_RESOURCES);
        } else {
            SetState(EMazeManagerState::IDLE);
        }
        return;
    }
    // This step runs each frame; the flag keeps it to one routine at a time. The routine clears it
    // on its way out, and the next frame then starts another or leaves the state.
    if (m_bPreloadStarted) return;
    MazesManagerObject* host = host_.Get();
    if (host == nullptr) {
        // Without the scene object nothing can run the routine; the queue
        // waits for one.
        return;
    }
    // Set before the start, so that a routine which finishes before StartRoutine returns can still
    // clear it.
    m_bPreloadStarted = true;
    preloadRoutine_ = host->StartRoutine(PreloadMazeResources(), "PreloadMazeResources");
}

// Loads the queued mazes one after the other, holding the bundle manager in LOAD_MAZES_ASYNC
// during each load. Between loads it gives way to a changed processing type, a new queue order or
// a maze the player selected; what is left stays queued for the next routine.
kiln::Routine MazesManager::PreloadMazeResources() {
    const std::uint64_t generation = preloadGeneration_;
    // A copy, because the queue itself shrinks and may be reordered while the routine waits.
    const std::vector<int> ids = m_arrMazesIdsToPreload;
    m_bNeedToRestartPreload = false;
    // The manager is fetched again after each wait instead of being held across it. A null answer
    // means the preload was stopped meanwhile; the routine must then leave without touching flags
    // that may belong to its successor.
    const auto self = [generation]() -> MazesManager* {
        MazesManager& m = MazesManager::Instance();
        return m.preloadGeneration_ == generation ? &m : nullptr;
    };
    for (const int id : ids) {
        MazesManager* m = self();
        if (m == nullptr) co_return;
        MazesBundleAccess& bundles = MazesBundleAccess::Get();
        const bool none = m->m_eMazesAllowToProcessType == EMazesAllowToProcessType::NONE;
        const bool featuredOnly =
            m->m_eMazesAllowToProcessType == EMazesAllowToProcessType::FEATURED_ONLY &&
            !m->HeadIsFeatured_(m->m_arrMazesIdsToPreload);
        if (none || featuredOnly) {
            if (bundles.GetGameState() == ABGameStates::LOAD_MAZES_ASYNC) {
                bundles.SetGameState(ABGameStates::ABG_IDLE);
            }
            m->m_bPreloadStarted = false;
            // The routine is about to end, so a maze selected while it ran is dealt with here.
            if (m->m_nSelectedMazeToPlay != -1) m->ChooseMazeAction();
            co_return;
        }
        // If the bundle manager is busy the id is passed over but stays in the queue, and a later
        // routine tries it again.
        if (bundles.GetGameState() == ABGameStates::ABG_IDLE) {
            bundles.SetGameState(ABGameStates::LOAD_MAZES_ASYNC);
            co_await m->LoadMazeASync(id);
            m = self();
            if (m == nullptr) co_return;
            // Removed whether or not the maze could be loaded; a failed load would otherwise be
            // tried again without end.
            std::erase(m->m_arrMazesIdsToPreload, id);
            MazesBundleAccess::Get().SetGameState(ABGameStates::ABG_IDLE);
            // Clearing the started flag is enough: the state is still the preload one, so its next
            // frame step starts a routine with the new order.
            if (m->m_bNeedToRestartPreload) {
                m->m_bPreloadStarted = false;
                co_return;
            }
        }
        if (m->m_nSelectedMazeToPlay != -1) {
            // Cleared before entering IDLE, whose step may lead to a new preload that this flag
            // would block.
            m->m_bPreloadStarted = false;
            m->SetState(EMazeManagerState::IDLE);
            MazesBundleAccess::Get().SetGameState(ABGameStates::ABG_IDLE);
            m->ChooseMazeAction();
            co_return;
        }
    }
    if (MazesManager* m = self()) m->m_bPreloadStarted = false;
}

void MazesManager::StopPreloadRoutine_() {
    // Raised even when there is no host to stop the routine on, so that a routine which resumes
    // later finds its number outdated and ends.
    ++preloadGeneration_;
    if (MazesManagerObject* host = host_.Get(); host && preloadRoutine_.Running()) {
        host->StopRoutine(preloadRoutine_);
        // A routine stopped inside a load would hold the bundle manager's
        // lock for good.
        MazesBundleAccess& bundles = MazesBundleAccess::Get();
        if (bundles.GetGameState() == ABGameStates::LOAD_MAZES_ASYNC) {
            bundles.SetGameState(ABGameStates::ABG_IDLE);
        }
    }
    preloadRoutine_ = {};
    m_bPreloadStarted = false;
    // The stopped load cannot clear this itself; left set, LoadMaze would keep refusing that
    // bundle.
    asyncLoadingBundle_.clear();
}

// ---- loading ----------------------------------------------------------------------------------

bool MazesManager::AreMazesResourcesAvailable(int nMazeId, bool /*bCheckAvailability*/) {
    const MazeElemReceivedData* entry = FindEntry_(nMazeId);
    // An unknown id and a maze without a game bundle are both unavailable.
    if (entry == nullptr || entry->resources.game.empty()) return false;
    // Names from outside reach the bundle manager only when they are plain.
    if (!IsUsableBundleName(entry->resources.game)) return false;
    // The game bundle alone decides. Other bundles of the set that the list lacks do not hide the
    // maze; ListedResources clears their names instead.
    return MazesBundleAccess::Get().AreGameResourcesOK(entry->resources);
}

namespace {

// The set with every name cleared that is unusable or that the bundle list
// lacks.
GameResourcesData ListedResources(const GameResourcesData& resources) {
    // Works on a copy, so the catalogue entry keeps its full set of names and a later bundle list
    // can still match them.
    GameResourcesData out = resources;
    MazesBundleAccess& bundles = MazesBundleAccess::Get();
    for (std::string* name :
         {&out.game, &out.coffeebreaks, &out.fruits, &out.ghosts, &out.pellets, &out.nomzo}) {
        // The name check comes first so that an unusable name is cleared without ever reaching
        // IsListed. With a bundle manager that is not ready nothing is listed, and the whole set
        // comes back empty.
        if (!name->empty() && (!IsUsableBundleName(*name) || !bundles.IsListed(*name))) {
            name->clear();
        }
    }
    return out;
}

}  // namespace

bool MazesManager::NeedToDownloadResources(int mid) {
    const MazeElemReceivedData* entry = FindEntry_(mid);
    if (entry == nullptr) return false;
    // Asked of the listed names only, so a name the bundle list lacks does not make the maze look
    // as if it still had to be downloaded.
    const GameResourcesData listed = ListedResources(entry->resources);
    return !listed.game.empty() && MazesBundleAccess::Get().NeedsDownload(listed);
}

// No value means an unknown maze; a known maze may still give a set in which every name is empty.
std::optional<GameResourcesData> MazesManager::GetGameResourcesForRound(int mazeId) {
    const MazeElemReceivedData* entry = FindEntry_(mazeId);
    if (entry == nullptr) return std::nullopt;
    return ListedResources(entry->resources);
}

// A slot also exists for a maze whose load failed, so callers must look at bHasMazeData before
// they use it.
const MazeGameEntitySlot* MazesManager::TryGetGameMazeSlot(int mazeId) const {
    const auto it = m_dictMazesGameEntitites.find(mazeId);
    return it == m_dictMazesGameEntitites.end() ? nullptr : &it->second;
}

// Null stands for "not loaded" as well as "loaded without an entity". The shared pointer keeps the
// entity alive for its holder after the slot is erased.
std::shared_ptr<const GameMazeEntity> MazesManager::TryGetGameMazeEntity(int mazeId) const {
    const MazeGameEntitySlot* slot = TryGetGameMazeSlot(mazeId);
    return slot ? slot->entity : nullptr;
}

MazeGameEntitySlot* MazesManager::LoadMaze(int nMazeId) {
    return LoadMaze(FindEntry_(nMazeId));
}

// Gives the maze's slot, building it on the first call. A failed load is stored as an empty slot
// and returned by later calls too, so null means just two things: no entry, or an asynchronous
// load of the same bundle in progress.
MazeGameEntitySlot* MazesManager::LoadMaze(const MazeElemReceivedData* entry) {
    if (entry == nullptr) return nullptr;
    const int id = entry->id;
    // To have a failed maze tried again its slot must be erased first, as StartDownload_ and
    // RetryDownload do.
    if (const auto it = m_dictMazesGameEntitites.find(id); it != m_dictMazesGameEntitites.end()) {
        return &it->second;
    }
    const std::string& name = entry->resources.game;
    MazesBundleAccess& bundles = MazesBundleAccess::Get();
    // The asynchronous load in progress may be reading this very bundle: a
    // second load of it now would fail and stay cached as unloadable.
    if (!asyncLoadingBundle_.empty() && asyncLoadingBundle_ == name) {
        kiln::Log::Info("mazes: maze {} waits for its load in progress", id);
        return nullptr;
    }
    const bool held =
        IsUsableBundleName(name) && bundles.IsListed(name) && bundles.LoadMazeAsset(name);
    MazeGameEntitySlot slot;
    const auto& build = MazesGamePort::Get().buildEntity;
    if (held && build) slot = build(*entry);
    // A map keeps its elements in place, so the returned pointer stays good while other mazes are
    // added, until this slot is erased.
    MazeGameEntitySlot& stored = m_dictMazesGameEntitites[id] = std::move(slot);
    m_arrMazesIdsToUpdate.push_back(id);
    // A single waiting id is reported right away. If others were waiting before it, the batch is
    // left for OnIdle, which reports them together.
    if (m_arrMazesIdsToUpdate.size() == 1) {
        const std::vector<int> ids = std::exchange(m_arrMazesIdsToUpdate, {});
        RefreshUI(ids);
    }
    return &stored;
}

kiln::Task<void> MazesManager::LoadMazeASync(int nMazeId) {
    const MazeElemReceivedData* entry = FindEntry_(nMazeId);
    if (entry == nullptr || m_dictMazesGameEntitites.contains(nMazeId)) co_return;
    // Copied, because the entry may move or leave the list while the load is awaited.
    const std::string name = entry->resources.game;
    MazesBundleAccess& bundles = MazesBundleAccess::Get();
    if (IsUsableBundleName(name) && bundles.IsListed(name)) {
        // The bundle comes in over frames; the synchronous load then finds it.
        asyncLoadingBundle_ = name;
        const bool held = co_await bundles.LoadMazeAssetAsync(name);
        (void)held;
    }
    MazesManager& m = MazesManager::Instance();
    // Cleared before LoadMaze, which would otherwise take this load for one still in progress and
    // return null. The entry is looked up again by id, since the list may have changed during the
    // wait.
    m.asyncLoadingBundle_.clear();
    m.LoadMaze(m.FindEntry_(nMazeId));
}

void MazesManager::RefreshUI(const std::vector<int>& arrMazes) {
    if (pDownloadCallback) pDownloadCallback(arrMazes);
}

// ---- downloads --------------------------------------------------------------------------------

void MazesManager::StartDownload_() {
    // The early exits here leave the state as it is; the next OnDownloadMazeResources finds no
    // download running, drops the head and goes on.
    if (m_arrMazesIdsToDownload.empty()) return;
    const int id = m_arrMazesIdsToDownload.front();
    const MazeElemReceivedData* entry = FindEntry_(id);
    if (entry == nullptr) return;
    // A slot from an earlier attempt would be returned by LoadMaze after the download, hiding the
    // fresh bundle behind an old failure.
    m_dictMazesGameEntitites.erase(id);
    MazesBundleAccess& bundles = MazesBundleAccess::Get();
    if (!bundles.Exists()) return;
    bundles.DownloadGameResources(ListedResources(entry->resources));
}

// Waits for the download of the queue's head to end, then loads that maze. There is no separate
// report of failure: the bundle manager leaving DOWNLOAD_GAME means it is over, and the loaded
// slot shows whether it worked.
void MazesManager::OnDownloadMazeResources() {
    if (m_arrMazesIdsToDownload.empty()) {
        SetLastPlayedMazeID(-1);
        SetMazeRecentlyCompleted(false);
        // Nothing is left to download: back to IDLE, which waits for the next
        // maze to be queued.
        SetState(EMazeManagerState::IDLE);
        return;
    }
    MazesBundleAccess& bundles = MazesBundleAccess::Get();
    if (!bundles.Exists() || bundles.GetGameState() == ABGameStates::DOWNLOAD_GAME) return;
    // Remembered to tell at the end whether one of the calls below has already changed the state.
    const std::uint64_t entries = stateEntries_;
    const int id = m_arrMazesIdsToDownload.front();
    m_arrMazesIdsToDownload.erase(m_arrMazesIdsToDownload.begin());
    DebugLog(fmt::format("OnDownloadMazeResources mazeIdToDownload {}", id));
    // A maze may have left the catalogue while it was downloading; its id is then just dropped
    // from the queue.
    if (FindEntry_(id) != nullptr) {
        LoadMaze(id);
        if (m_bOpenOnLoad) {
            m_bOpenOnLoad = false;
            OpenSelectedMazeToPlay(id);
        }
    }
    // Handles a maze chosen during another one's download. With queue [3, 5, 8] and 8 chosen while
    // 3 comes in, 3 is removed, [5, 8] becomes [8, 5] and m_bOpenOnLoad is set, so the end of the
    // next download opens 8.
    if (m_nMazeIdToPrioritizeDownload != -1) {
        const int prioritized = m_nMazeIdToPrioritizeDownload;
        if (Contains(m_arrMazesIdsToDownload, prioritized)) {
            MoveTo(m_arrMazesIdsToDownload, prioritized, 0);
            m_nMazeIdToPrioritizeDownload = -1;
            m_bOpenOnLoad = true;
        } else if (prioritized == id) {
            m_nMazeIdToPrioritizeDownload = -1;
            OpenSelectedMazeToPlay(id);
        }
    }
    // An opened maze may have moved the manager on already (to IDLE and on to
    // the next download); entering IDLE again would start that one twice.
    if (stateEntries_ == entries) SetState(EMazeManagerState::IDLE);
}

// Gets a chosen maze ready by the shortest way: load it now if it waits for preload, follow its
// download if one is running, do nothing more if it is loaded, and queue it otherwise. The loading
// entry added here is taken off by OpenSelectedMazeToPlay.
void MazesManager::PrioritizeMazeSelectedToPlay(int mid) {
    LoadingManager::Instance().AddLoading(ELoadingObjType::PREPARE_MAZE_SELECTED_TO_PLAY_RESOURCES);
    if (Contains(m_arrMazesIdsToPreload, mid)) {
        // Being loaded now: the preload routine goes on with the selection
        // once that load is done.
        if (!LoadMaze(mid)) return;
        // Taken out of the queue before the action, so that the preload does not come back to a
        // maze already loaded.
        std::erase(m_arrMazesIdsToPreload, mid);
        ChooseMazeAction();
        return;
    }
    if (Contains(m_arrMazesIdsToDownload, mid) &&
        m_eState == EMazeManagerState::DOWNLOAD_MAZE_RESOURCES &&
        BundleGameState_() == ABGameStates::DOWNLOAD_GAME) {
        // The head is the maze being downloaded, so it can be opened when it arrives. For a maze
        // further back the id is noted instead, and the open flag is cleared so that the present
        // download does not open in its place.
        if (m_arrMazesIdsToDownload.front() == mid) {
            m_nMazeIdToPrioritizeDownload = -1;
            m_bOpenOnLoad = true;
        } else {
            m_nMazeIdToPrioritizeDownload = mid;
            m_bOpenOnLoad = false;
        }
        return;
    }
    if (IsLoadedWithData_(mid)) return;
    // An id already queued keeps its place here; OnDownloadMazeResources moves it to the front
    // when the next download ends.
    PushUnique(m_arrMazesIdsToDownload, mid);
    m_nMazeIdToPrioritizeDownload = mid;
}

void MazesManager::OpenSelectedMazeToPlay(int mid) {
    DebugLog(fmt::format("OpenSectedMazeToPlay {}", mid));
    LoadingManager::Instance().RemoveLoading(
        ELoadingObjType::PREPARE_MAZE_SELECTED_TO_PLAY_RESOURCES);
    // An older error is cleared first, so what remains after this call is the result of this
    // attempt.
    m_eErrorSubstate = EMazesErrorState::NONE;
    if (IsLoadedWithData_(mid)) {
        ChooseMazeAction();
    } else {
        // This only records the error; the popup appears when OnIdle sees it and enters the ERROR
        // state.
        SetErrorState(EMazesErrorState::ERROR_GAME_MAZE_DATA);
    }
}

// ---- errors -------------------------------------------------------------------------------------

void MazesManager::SetErrorState(EMazesErrorState eError) {
    m_eErrorSubstate = eError;
    // Stops the queues while the error stands, which also lets OnIdle get as far as its error
    // check.
    m_eMazesAllowToProcessType = EMazesAllowToProcessType::NONE;
}

// Shows the popup for the recorded error. The state then stays ERROR until a button calls
// DismissErrorPopup or RetryDownload, so each kind of error needs a popup with a button that
// leaves it.
void MazesManager::OnError_() {
    const TextsData& texts = GlobalTextsManager::TXT();
    // Captures nothing and asks for the manager when the button is pressed, as the popup may stay
    // open for many frames.
    const auto dismiss = [] { MazesManager::Instance().DismissErrorPopup(); };
    switch (m_eErrorSubstate) {
        case EMazesErrorState::NONE:
            SetState(EMazeManagerState::IDLE);
            break;
        case EMazesErrorState::NO_INTERNET:
            MenuCustomPopupsBuilder::CustomPopup(texts.CONNECTION_ERROR_TITLE.str(),
                                                 texts.CONNECTION_ERROR_DESCRIPTION.str(), dismiss,
                                                 dismiss, texts.OK.str(), nullptr, "", "");
            break;
        case EMazesErrorState::ERROR_GAME_MAZE_DATA:
            MenuCustomPopupsBuilder::CustomPopup(
                std::nullopt, texts.MAZES_ERROR_GAME_MAZE_DATA.str(), dismiss, dismiss,
                texts.OK.str(), [] { MazesManager::Instance().RetryDownload(); }, texts.RETRY.str(),
                "");
            break;
        case EMazesErrorState::ERROR_GET_RESOURCES:
            // Nothing raises it today; a popup with a way out rather than an
            // ERROR state that nothing leaves.
        case EMazesErrorState::UNEXPECTED:
            MenuCustomPopupsBuilder::CustomPopup(std::nullopt, texts.ERROR_UNEXPECTED.str(),
                                                 dismiss, dismiss, texts.OK.str(), nullptr, "", "");
            break;
    }
}

void MazesManager::DismissErrorPopup() {
    // The first call fetches the close action and the second runs it.
    MenuCustomPopupsBuilder::GetPopupCloseAction()();
    // The error and the selection are both cleared before IDLE is entered: its step runs at once
    // and would otherwise raise the same popup again or act on the given-up maze.
    m_eErrorSubstate = EMazesErrorState::NONE;
    m_nSelectedMazeToPlay = -1;
    SetState(EMazeManagerState::IDLE);
}

void MazesManager::RetryDownload() {
    MenuCustomPopupsBuilder::GetPopupCloseAction()();
    const int mid = m_nSelectedMazeToPlay;
    if (mid == -1) return;
    // Put at the front before PrioritizeMazeSelectedToPlay is called, which would otherwise add
    // the maze at the back.
    m_arrMazesIdsToDownload.insert(m_arrMazesIdsToDownload.begin(), mid);
    // Without its failed slot the maze counts as not loaded and goes through the download again.
    m_dictMazesGameEntitites.erase(mid);
    // Undoes the NONE of SetErrorState; OnIdle would not start the download without it.
    m_eMazesAllowToProcessType = EMazesAllowToProcessType::ALL;
    PrioritizeMazeSelectedToPlay(mid);
    m_eErrorSubstate = EMazesErrorState::NONE;
    SetState(EMazeManagerState::IDLE);
}

// ---- stop and start ----------------------------------------------------------------------------

void MazesManager::ForceStop(bool bStopAssetBundleManager) {
    m_bStopManager = true;
    // The comparison relies on the order in which the states are declared: those before IDLE
    // belong to the start-up and run on, and SetState turns their arrival at IDLE into STOPPED.
    if (static_cast<int>(m_eState) >= static_cast<int>(EMazeManagerState::IDLE)) {
        SetState(EMazeManagerState::STOPPED);
    }
    MazesBundleAccess& bundles = MazesBundleAccess::Get();
    if (bStopAssetBundleManager && bundles.Exists() && !bundles.IsCompletelyStopped()) {
        bundles.ForceStop();
    }
    // Loaded mazes are kept through a stop while the queues and the selection are dropped;
    // ForceStart decides which of the loaded ones stay.
    StopPreloadRoutine_();
    m_nSelectedMazeToPlay = -1;
    m_arrMazesIdsToPreload.clear();
    m_arrMazesIdsToDownload.clear();
    m_arrMazesIdsToUpdate.clear();
}

void MazesManager::ForceStart(const std::vector<int>* arrMazesToKeep) {
    // Cleared first, since SetState would turn the IDLE below back into STOPPED.
    m_bStopManager = false;
    // A null list keeps nothing. With mazes 2, 4 and 7 loaded and a list holding 4, only 4 stays.
    std::erase_if(m_dictMazesGameEntitites, [arrMazesToKeep](const auto& pair) {
        return arrMazesToKeep == nullptr || !Contains(*arrMazesToKeep, pair.first);
    });
    m_nLastTimeChecked = 0;
    CheckFeatured();
    // In any other state the manager was not halted yet, and clearing the flag is enough for it to
    // go on.
    if (m_eState == EMazeManagerState::STOPPED) SetState(EMazeManagerState::IDLE);
}

void MazesManager::GetMazesToKeepOnUnloadResources(EGameType gameType, int mid,
                                                   std::vector<int>& arrIds,
                                                   std::vector<std::string>& arrResNames) const {
    // The two lists are replaced, not added to, and stay parallel: position i in both means the
    // same maze. A featured maze that also has the played difficulty is listed twice.
    arrIds.clear();
    arrResNames.clear();
    for (int id : m_arrFeaturedMazesIds) {
        if (const MazeElemReceivedData* entry = FindEntry_(id)) {
            arrIds.push_back(id);
            arrResNames.push_back(entry->resources.game);
        }
    }
    // Other modes keep the featured mazes alone; a mazes game adds each maze of the played one's
    // difficulty.
    if (gameType != EGameType::GAME_TYPE_MAZES) return;
    const MazeElemReceivedData* played = FindEntry_(mid);
    const auto* list = GetMazesList();
    if (played == nullptr || list == nullptr) return;
    for (const MazeElemReceivedData& m : *list) {
        if (m.difficulty != played->difficulty) continue;
        arrIds.push_back(m.id);
        arrResNames.push_back(m.resources.game);
    }
}

// Drops the slots of mazes that are no longer in the catalogue. An entity that someone else still
// shares outlives its slot.
void MazesManager::RemoveUnusedGameEntities() {
    std::erase_if(m_dictMazesGameEntitites,
                  [this](const auto& pair) { return FindEntry_(pair.first) == nullptr; });
    m_bCleanUnusedGameEntities = false;
}

void MazesManager::RemoveUnusedMazes() {
    if (s_pRMSMazes_ && s_pRMSMazes_->pRMSData) {
        std::vector<MazeElemReceivedData>& list = s_pRMSMazes_->pRMSData->mazes;
        for (std::size_t i = list.size(); i-- > 0;) {
            // Hides the mazes that still wait for their download. The test uses ids straight from
            // the list, so rebuilding the dictionary once after the loop is enough.
            if (Contains(m_arrMazesIdsToDownload, list[i].id)) HideMazeAt_(i);
        }
        PopulateMazesDictionary();
    }
    // Comes after the rebuild because it finds unused slots by looking each id up in the
    // catalogue.
    RemoveUnusedGameEntities();
}

// ---- dump and the scene object ------------------------------------------------------------------

void MazesManager::DumpState(nlohmann::json& out) const {
    out["state"] = std::string(kiln::EnumName(m_eState));
    out["error"] = std::string(kiln::EnumName(m_eErrorSubstate));
    out["processing"] = std::string(kiln::EnumName(m_eMazesAllowToProcessType));
    out["preload"] = m_arrMazesIdsToPreload;
    out["download"] = m_arrMazesIdsToDownload;
    out["selected"] = m_nSelectedMazeToPlay;
    out["lastPlayedMazeID"] = LastPlayedMazeID();
    nlohmann::json ids = nlohmann::json::array();
    if (const auto* list = GetMazesList()) {
        for (const MazeElemReceivedData& m : *list) ids.push_back(m.id);
    }
    out["catalogue"] = ids;
    nlohmann::json hidden = nlohmann::json::array();
    for (const MazeElemReceivedData& m : m_arrHiddenMazes_) hidden.push_back(m.id);
    out["hidden"] = hidden;
    nlohmann::json loaded = nlohmann::json::array();
    nlohmann::json withoutPreview = nlohmann::json::array();
    for (const auto& [id, slot] : m_dictMazesGameEntitites) {
        // Slots left by failed loads appear in neither list, and withoutPreview is a part of
        // loaded.
        if (slot.bHasMazeData) loaded.push_back(id);
        if (slot.bHasMazeData && !slot.bHasPreview) withoutPreview.push_back(id);
    }
    out["loaded"] = loaded;
    out["withoutPreview"] = withoutPreview;
}

KILN_REGISTER_COMPONENT(MazesManagerObject, kiln::Component) {
    KILN_FIELD(enableDebug);
}

void MazesManagerObject::OnCreated() {
    MazesManager& manager = MazesManager::Instance();
    // A second object leaves before it is made to outlast its scene, so it goes away with that
    // scene and the first stays in charge.
    if (manager.host_ && manager.host_.Get() != this) return;
    kiln::Engine::Get().DontDestroyOnLoad(&gameObject());
    // Passed on before the start, so that the first state change is already logged by this
    // setting.
    manager.enableDebug = enableDebug;
    manager.OnCreated(this);
}

void MazesManagerObject::Tick() {
    MazesManager& manager = MazesManager::Instance();
    // An object that was turned away still gets its frame call; without this test the manager
    // would advance twice in one frame.
    if (manager.host_.Get() == this) manager.Tick();
}

void MazesManagerObject::OnDestroyed() {
    MazesManager::Instance().OnHostDestroyed(this);
}

void MazesManagerObject::DumpState(nlohmann::json& out) const {
    MazesManager::Instance().DumpState(out);
}

}  // namespace nomzo
