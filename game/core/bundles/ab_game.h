#pragma once
// The game's content-bundle manager: the library (ab_manager.h) plus three
// game flows on a state machine of its own:
//   - the mandatory check, asked for by the title screen and the main menu,
//     which brings the groups MANDATORY and UI_LISTS up to date with the
//     backend behind the mandatory-bundles popup and reloads the splash
//     scene after new content arrived;
//   - the merge of the bundle lists that come with the mazes-list and
//     tournaments answers (UpdateResourcesList);
//   - the silent download of the bundles one maze or tournament needs.
// The check's bookkeeping (done, attempts left, last time) is static, so it
// outlives scene reloads; a completed check is owed again 3600 s later.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "game/core/bundles/ab_manager.h"
#include "game/core/ports/ab_game_bridge.h"
#include "kiln/core/handle.h"
#include "kiln/data/dump.h"
#include "kiln/data/record.h"
#include "kiln/services/enum.h"

namespace nomzo {

// The bundle names one game (a maze or a tournament) needs. The field names
// are the keys of the backend's records.
struct GameResourcesData {
    // The maze bundle, whose data asset has the same name.
    std::string game;
    std::string coffeebreaks;
    std::string fruits;
    std::string ghosts;
    std::string pellets;
    // The player character's bundle.
    std::string nomzo;

    void Reset();
    // Reset, then the six names of `pGameResourcesData` when given.
    void Copy(const GameResourcesData* pGameResourcesData);
    bool operator==(const GameResourcesData&) const = default;
};
KILN_RECORD(GameResourcesData, game, coffeebreaks, fruits, ghosts, pellets, nomzo)

KILN_ENUM(ABAwakedFrom, int, NONE = 0, SPLASH_SCENE = 1, MAIN_SCENE = 2);
KILN_ENUM(ABGameStates, int, ABG_IDLE = 0, STOPPED = 1, CHECK_MANDATORY = 2,
          UPDATE_RESOURCES_LIST = 3, DOWNLOAD_GAME = 4, LOAD_MAZES_ASYNC = 5);
KILN_ENUM(ABGameSubStates, int, IDLE__START = 0, MANDATORY__START = 1, MANDATORY__CHECK_FOR_PID = 2,
          MANDATORY__DOWNLOAD_LIST = 3, MANDATORY__CHECK_FOR_MODIFICATIONS = 4,
          MANDATORY__DOWNLOAD_BUNDLES = 5, MANDATORY__END = 6, GAME__START = 7,
          GAME__DOWNLOAD_BUNDLES = 8, GAME__END = 9);

class AssetBundlesManager : public AssetBundlesManagerAbstract, public kiln::StateDumper {
    KILN_COMPONENT(AssetBundlesManager);

public:
    // How long a completed mandatory check holds, and the tries it gets.
    static constexpr std::int64_t kMandatoryCheckInterval = 3600;
    static constexpr int kMandatoryAttempts = 3;
    // The scene the check reloads after new content arrived.
    static constexpr std::string_view kSplashSceneName = "sc_Splash";

    AssetBundlesManager();

    // The registered manager; null before one was created (or after it went).
    static AssetBundlesManager* Instance() { return abInstance.Get(); }

    // Start scene and mandatory check.
    static ABAwakedFrom GetAwakedFrom() { return awakedFrom; }
    // Only the first caller of the app's life is recorded.
    static void SetAwakedFrom(ABAwakedFrom newABAwakedFrom);
    // Started in the splash scene, not checked yet, attempts left.
    static bool NeedToCheckMandatory();
    static bool IsMandatoryChecked() { return bMandatoryChecked; }
    static int GetRemainingAttempts() { return nRemainingAttempts; }
    static std::int64_t GetLastTimeChecked() { return nLastTimeChecked; }

    // Game state.
    ABGameStates GetGameState() const { return gameState; }
    void SetGameState(ABGameStates newGameState);
    ABGameSubStates GetGameSubState() const { return gameSubState; }
    void ForceStop();
    void ForceStart();
    bool IsCompletelyStopped() const;
    // A bundle batch is starting or transferring (400 or 410).
    bool DownloadingAssetBundle() const;

    // Bundle-list texts from the backend's answers (plain JSON; keys other
    // than the list's are ignored). Merged at once while idle and no bundle
    // transfer runs, otherwise at the next entry into ABG_IDLE; a newer text
    // replaces a waiting one.
    bool NeedToUpdateResourcesList() const { return !sResourcesList.empty(); }
    void UpdateResourcesList(std::string sNewResourcesList);
    // The query of a list request for those groups, from the registered
    // manager's local list ("/1/Android?1=<hash>&33=<hash>"); "" for none.
    static std::string ComputeResourcesURI(const GroupTypeList* assetBundlesGroupsTypeListToUpdate);

    // When the bundle of that name loads from the downloads (DOWNLOADED or
    // DOWNLOADED_OLD), puts its group back to the shipped copy as the
    // integrity restore does (RestoreGroupFromEmbedded(group, true, false)),
    // says so in the log and answers true: the caller loads again. False,
    // changing nothing, for any other bundle. `problem` says what failed.
    bool FallBackToShippedCopy(std::string_view assetBundleName, std::string_view problem);

    // A usable player id and a ready manager.
    bool IsReadyToCommunicate() const;

    // Game resources: only the game bundle decides whether they are OK.
    bool AreGameResourcesOK(const GameResourcesData* pResourcesData, bool bCheckAvailability);
    // The bundles of the set that need a download; null when none does.
    std::shared_ptr<AssetBundleToDownloadList> GetGameResourcesToDownload(
        const GameResourcesData* pResourcesData);
    // Starts a silent download (no popup, no mobile-data question) that ends
    // at its first error. Only from ABG_IDLE.
    void DownloadGameResources(std::shared_ptr<AssetBundleToDownloadList> bundlesList);

    // The popup's buttons.
    void OnNoInternetTryAgain_FromPopup();
    void OnDownloadErrorTryAgain_FromPopup();
    void OnDiskSpaceErrorTryAgain_FromPopup();
    void OnMobileDataWarningAgain_FromPopup();
    void OnMobileDataWarningOk_FromPopup();

    void DebugLog(std::string_view text) const override;
    void DebugError(std::string_view text) const override;
    void OnCreated() override;
    void OnDestroyed() override;
    void Tick() override;
    // The library and game states, the check's bookkeeping and every bundle
    // of the local list with its location and whether it is loaded.
    void DumpState(nlohmann::json& out) const override;

    // Forgets the instance and the check's bookkeeping; for tests.
    static void ResetForTests();

    // The library's notifications; the online services report list
    // failures through OnCommunicationError too.
    void OnManagerNotReadyToUse(const std::string& fromWhere) override;
    void OnDownloadProgress(DownloadType downloadType, std::uint64_t nBytes) override;
    void OnDownloadFinished(DownloadType downloadType) override;
    void OnCommunicationError(DownloadType downloadType, std::int32_t responseCode,
                              const std::string& errorMessage) override;
    void OnNotEnoughDiskSpace(std::uint64_t neededToFree) override;
    void OnWaitingForUserConfirmationToUseMobileData(std::uint64_t totalSizeToDownload) override;
    void OnWrongHashForDownloadedBundle(const AssetBundleToDownload& bundle) override;
    void OnWrongVersionOrBuildTargetForDownloadedBundle(
        const AssetBundleToDownload& bundle) override;

private:
    friend class AssetBundlesManagerAbstract;

    void SetGameSubState(ABGameSubStates newGameSubState);
    void OnCheckMandatory();
    void OnDownloadGame();
    void DoMandatoryChecked(bool reloadGame);
    void OnUpdateResourcesList();
    // The bundle step of the mandatory check is running.
    bool InMandatoryBundleStep() const;
    // A downloaded file failed its check (MD5 or trial open): try again
    // while attempts remain, else end the check uncounted.
    void OnDownloadedBundleRejected();
    void RequestResourceList();
    static void SetPopupState(MandatoryAssetBundlesPopupState newState);

    static inline kiln::Handle<AssetBundlesManager> abInstance;
    static inline ABAwakedFrom awakedFrom = ABAwakedFrom::NONE;
    static inline bool bMandatoryChecked = false;
    static inline int nRemainingAttempts = kMandatoryAttempts;
    static inline std::int64_t nLastTimeChecked = 0;

    ABGameStates gameState = ABGameStates::ABG_IDLE;
    ABGameSubStates gameSubState = ABGameSubStates::IDLE__START;
    std::string sResourcesList;
};

// Registers the bundle manager's component types.
void RegisterAssetBundlesTypes();

}  // namespace nomzo
