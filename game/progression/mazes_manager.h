#pragma once
// The mazes catalogue: the single mazes of the mazes game mode with the
// player's results, saved in "mazes.qzh", merged at start with the mazes the
// app ships and replaced by the backend's maze list; and the state machine
// that makes its mazes playable (the check against the bundle list, the
// preload and download queues led by what the player looks at, the selected
// maze first, error popups, stop and start).
//
// The manager is created on first use, so the round and the statistics reach
// it in every scene; it loads its save and starts its state machine when the
// scene object MazesManagerObject comes up, and that object drives its frame
// call (and runs its preload routine). Without that object the manager has no
// record: the queries answer null, -1 or 0 and the commands do nothing.
//
// What it needs of the round (building a maze entity, starting a game, the
// round save) and of the bundle manager goes through MazesGamePort and
// MazesBundleAccess, which the layers above install (tests install fakes).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/core/bundles/ab_game.h"
#include "game/menus/menu_screen_type.h"
#include "game/progression/mazes_rms.h"
#include "kiln/core/component.h"
#include "kiln/core/handle.h"
#include "kiln/core/port.h"
#include "kiln/core/routine.h"
#include "kiln/data/dump.h"
#include "kiln/data/type_registry.h"

namespace nomzo {

struct GameMazeEntity;

// One maze loaded for play: its entity (built by the round) and what the
// manager must know of it without the round's types.
struct MazeGameEntitySlot {
    std::shared_ptr<const GameMazeEntity> entity;
    bool bHasMazeData = false;
    bool bHasPreview = false;
};

// The round's side of the catalogue; empty functions are a round that does
// not exist (nothing starts, no game is in progress).
struct MazesGamePort : kiln::Port<MazesGamePort> {
    // The entity of a maze whose bundle is loaded: from its GameMazeData
    // document named `entry.resources.game`. A document that cannot be read
    // gives a slot without maze data.
    std::function<MazeGameEntitySlot(const MazeElemReceivedData& entry)> buildEntity;
    // LogicsManager.SetAndStartGame for a mazes game of that maze.
    std::function<void(int mazeId, EDifficultyUIType difficulty)> startGame;
    // Logics.IsInGameplay (loads the round save when needed).
    std::function<bool()> isInGameplay;
    // The round data's game type.
    std::function<EGameType()> roundGameType;
    // Logics.ResetGameplaySave(true, true).
    std::function<void()> resetGameplaySave;
    // The player-progress save is loaded.
    std::function<bool()> isProgressLoaded;
    // The menu manager's current screen, for tests without one.
    std::function<EMenuScreenType()> currentScreen;
    // MazeUnlockedPopup.Init with the maze, before the popup is opened.
    std::function<void(const MazeElemReceivedData& maze)> prepareUnlockedPopup;
    // MazeBuyMenu.Init with the maze, before the buy screen is opened.
    std::function<void(const MazeElemReceivedData& maze)> prepareBuyScreen;
};

// The bundle manager as the catalogue uses it. Names reach it only after the
// manager checked them (IsUsableBundleName).
class MazesBundleAccess {
public:
    virtual ~MazesBundleAccess() = default;
    virtual bool Exists() const = 0;
    virtual bool IsReadyToUse() const = 0;
    virtual bool IsCompletelyStopped() const = 0;
    virtual void ForceStop() = 0;
    virtual ABGameStates GetGameState() const = 0;
    virtual void SetGameState(ABGameStates state) = 0;
    virtual bool NeedToUpdateResourcesList() const = 0;
    // The bundle list holds the set's game bundle.
    virtual bool AreGameResourcesOK(const GameResourcesData& resources) = 0;
    // The list holds that bundle (any of the six names).
    virtual bool IsListed(const std::string& bundleName) = 0;
    // At least one of the set's bundles still needs a download.
    virtual bool NeedsDownload(const GameResourcesData& resources) = 0;
    virtual void DownloadGameResources(const GameResourcesData& resources) = 0;
    // Loads the bundle and answers whether it holds the maze asset of its name.
    virtual bool LoadMazeAsset(const std::string& bundleName) = 0;
    virtual kiln::Task<bool> LoadMazeAssetAsync(std::string bundleName) = 0;

    // The access in use: the registered AssetBundlesManager unless a test
    // installed another (null restores the default).
    static MazesBundleAccess& Get();
    static void Install(std::unique_ptr<MazesBundleAccess> access);
};

class MazesManagerObject;

class MazesManager {
public:
    using DownloadCallback = std::function<void(const std::vector<int>&)>;

    static constexpr std::int64_t m_nMinCheckInterval = 480;

    static MazesManager& Instance();
    // Drops the manager, its save object and the installed refresh handler.
    static void ResetForTests();

    bool enableDebug = false;
    static inline DownloadCallback pDownloadCallback;

    // ---- life cycle ----
    // The scene object came up: loads the save once and enters INIT.
    void OnCreated(MazesManagerObject* host);
    void OnHostDestroyed(MazesManagerObject* host);
    void Tick();
    void SetState(EMazeManagerState eState);
    EMazeManagerState GetState() const { return m_eState; }
    bool IsCompletelyStopped() const { return m_eState == EMazeManagerState::STOPPED; }
    void LoadSelectedMazeFromSave() { m_bLoadedFromSave = true; }
    bool selectedMazeFromSave() const { return m_bLoadedFromSave; }
    void ForceStop(bool bStopAssetBundleManager);
    void ForceStart(const std::vector<int>* arrMazesToKeep);

    // ---- the save ----
    static RMSMazes* pRMSMazes() { return s_pRMSMazes_.get(); }
    static void SaveRMS();
    // Loads the save object when there is none (the first manager does).
    static void LoadRMS();
    int LastPlayedMazeID() const;
    void SetLastPlayedMazeID(int id);
    bool MazeRecentlyCompleted() const;
    void SetMazeRecentlyCompleted(bool value);

    // ---- queries ----
    // The pointers are the list's own: use them before the list changes.
    MazeElemReceivedData* TryGetMazeInfo(int mazeID);
    const std::map<int, std::size_t>* GetMazesInfo() const;
    const std::vector<MazeElemReceivedData>* GetMazesList() const;
    bool IsMazeAvailable(int mazeID);
    bool IsMazeFeatured(int mazeID);
    const std::vector<int>& FeaturedMazesIds() const { return m_arrFeaturedMazesIds; }
    int GetNoOfMazesPerDifficulty(EDifficultyUIType diff) const;
    int MaxMazesForAnyDifficulty() const;
    std::vector<MazeElemReceivedData> GetMazesByDifficulty(EDifficultyUIType eType) const;
    int GetMazeIdx(int mid) const;
    int GetMazeIdByIdx(int idx) const;
    MazeElemReceivedData* GetMazeForPromotionGroupId(int promotionGroupId);

    // ---- commands ----
    void UpdateMazeStageReached(int mid, int stage);
    // A won mazes game: one more win, written at once (before anything else
    // of the game's end can be lost), and once per game: the win of a game
    // already counted (its round resumed after a kill in its end) is not.
    void RecordMazeWin(int mid);
    // A new game starts (of any mode): its win is still to be counted.
    void OnGameStarted();
    void CheckFeatured();
    void OnGetMazesRequest(const MazesListReceivedData* data);
    void SelectMaze(int mid);
    void ChooseMazeAction();
    void CheckMazes(bool bGoToMazesMenu, EMazesAllowReqState eAllowReq);
    void UnlockPromotionGroup(int promotionGroupId);
    void UnlockPromotionGroupWithUI(int promotionGroupId);
    void ForceRefresh() { m_nLastTimeChecked = 0; }

    // ---- resources and loading ----
    bool AreMazesResourcesAvailable(int nMazeId, bool bCheckAvailability);
    bool NeedToDownloadResources(int mid);
    MazeGameEntitySlot* LoadMaze(int nMazeId);
    MazeGameEntitySlot* LoadMaze(const MazeElemReceivedData* entry);
    kiln::Task<void> LoadMazeASync(int nMazeId);
    std::shared_ptr<const GameMazeEntity> TryGetGameMazeEntity(int mazeId) const;
    const MazeGameEntitySlot* TryGetGameMazeSlot(int mazeId) const;
    // The resource set the round may use: names that are unusable or that
    // the bundle list lacks are cleared (the round's defaults stand in).
    std::optional<GameResourcesData> GetGameResourcesForRound(int mazeId);
    void PrioritizeMazeSelectedToPlay(int mid);
    void PrioritizeMazesToProcess(EDifficultyUIType difficulty);
    void OpenSelectedMazeToPlay(int mid);
    void RefreshUI(const std::vector<int>& arrMazes);
    void SetErrorState(EMazesErrorState eError);
    void DismissErrorPopup();
    void RetryDownload();
    void GetMazesToKeepOnUnloadResources(EGameType gameType, int mid, std::vector<int>& arrIds,
                                         std::vector<std::string>& arrResNames) const;
    void RemoveUnusedGameEntities();
    void RemoveUnusedMazes();
    void DebugLog(const std::string& text) const;

    // ---- state for the screens, the stand-ins and tests ----
    EMazesErrorState m_eErrorSubstate = EMazesErrorState::NONE;
    EMazesAllowToProcessType m_eMazesAllowToProcessType = EMazesAllowToProcessType::NONE;
    // The mazes screen's current tab; the screen sets it while it is shown.
    EDifficultyUIType m_eMazesMenuCurrentTab_ = EDifficultyUIType::DIFFICULTY_RELAXED;
    const std::vector<int>& preloadQueue() const { return m_arrMazesIdsToPreload; }
    const std::vector<int>& downloadQueue() const { return m_arrMazesIdsToDownload; }
    int selectedMaze() const { return m_nSelectedMazeToPlay; }
    bool startWaitForAssetBundles() const { return m_bStartWaitForAssetBundles; }
    // Mazes kept in the save but out of the catalogue (their bundles are not
    // in the bundle list); they come back at the next start.
    const std::vector<MazeElemReceivedData>& hiddenMazes() const { return m_arrHiddenMazes_; }
    void PopulateMIDToDownloadList();
    // Rebuilds the id-to-position dictionary of the list.
    void PopulateMazesDictionary();
    void DumpState(nlohmann::json& out) const;

private:
    friend class MazesManagerObject;

    // Catalogue (mazes_manager.cpp)
    void MergeShippedMazes();
    void HideMazeAt_(std::size_t idx);
    MazeElemReceivedData* FindEntry_(int mid);
    const MazeElemReceivedData* FindEntry_(int mid) const;
    bool IsLoadedWithData_(int mid) const;
    void ResetGameplay();
    // States (mazes_manager_states.cpp)
    // Runs the step that is both the entry and the frame step of its state;
    // false for the other states.
    bool SharedStep_(EMazeManagerState eState);
    void OnIdle();
    void OnPreloadMazesResources();
    kiln::Routine PreloadMazeResources();
    void StartDownload_();
    void OnDownloadMazeResources();
    void OnWaitingForAssetBundles();
    void CheckLoadFromSave_();
    // The saved round's maze, kept while the bundle manager was busy, is
    // loaded (or found unusable) once it is free, before any preload.
    void LoadKeptSavedMaze_();
    void OnError_();
    bool HeadIsFeatured_(const std::vector<int>& queue) const;
    ABGameStates BundleGameState_() const;
    void StopPreloadRoutine_();

    static inline std::unique_ptr<RMSMazes> s_pRMSMazes_;

    EMazeManagerState m_eState = EMazeManagerState::INIT;
    // The saved round's maze was kept unchecked (the bundle manager was busy).
    bool savedMazeKept_ = false;
    // The game bundle an asynchronous load is reading, until it has handed
    // its maze over; empty when none is.
    std::string asyncLoadingBundle_;
    std::vector<int> m_arrMazesIdsToPreload;
    std::vector<int> m_arrMazesIdsToDownload;
    std::vector<int> m_arrMazesIdsToUpdate;
    bool m_bLoadedFromSave = false;
    bool m_bStopManager = false;
    bool m_bStartWaitForAssetBundles = false;
    bool m_bPreloadStarted = false;
    bool m_bNeedToRestartPreload = false;
    std::map<int, MazeGameEntitySlot> m_dictMazesGameEntitites;
    std::vector<int> m_arrFeaturedMazesIds;
    bool m_bOpenOnLoad = false;
    int m_nMazeIdToPrioritizeDownload = -1;
    bool m_bCleanUnusedGameEntities = false;
    int m_nSelectedMazeToPlay = -1;
    std::int64_t m_nLastTimeChecked = -1;
    // Catalogue id to list position (m_dictMazesInfo); rebuilt after every
    // change of the list.
    std::map<int, std::size_t> m_dictMazesInfo;
    std::vector<MazeElemReceivedData> m_arrHiddenMazes_;
    kiln::Handle<MazesManagerObject> host_;
    kiln::RoutineHandle preloadRoutine_;
    // Bumped by every stop, so that a preload routine that outlived it ends.
    std::uint64_t preloadGeneration_ = 0;
    // Counts the state entries, so that a step can tell whether it moved on.
    std::uint64_t stateEntries_ = 0;
};

// The scene object of the catalogue: brings the manager up, advances it each
// frame and hosts its routines. A second one in a scene does nothing.
class MazesManagerObject : public kiln::Component, public kiln::StateDumper {
    KILN_COMPONENT(MazesManagerObject);

public:
    bool enableDebug = false;

    void OnCreated() override;
    void Tick() override;
    void OnDestroyed() override;
    void DumpState(nlohmann::json& out) const override;
};

// Gives the catalogue the backend's maze lists (MazesOnlinePort).
void InstallMazesOnlinePort();

}  // namespace nomzo
