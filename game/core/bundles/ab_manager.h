#pragma once
// The content-bundle library: keeps the device's copy of the game's packed
// content bundles in order. One scene object of the first scene (the splash)
// holds it; it survives scene loads and is reached through
// AssetBundlesManager::Instance() (ab_game.h, the game's subclass).
//
// What it does:
//   - start-up: loads the local state list "assetBundlesList.rms", or builds
//     it from the list shipped with the app, and merges the shipped list in
//     after an app update; then it is ready (state READY_TO_USE, 100);
//   - downloads: one verified bundle at a time (MD5, then a trial open), the
//     local list saved after each one;
//   - loading: bundles by name, typed assets and scene paths from them,
//     synchronously or from routines; unloading by group;
//   - list updates: merges a received list into the local one (the merge
//     itself is AssetBundlesListMerge, ab_merge.h).
//
// Everything runs on the main thread. Nothing may read the local list before
// the manager reports ready. Problems are reported through the library state
// and the notifications that the game's subclass implements.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/bundles/ab_download.h"
#include "game/core/bundles/ab_list.h"
#include "game/core/bundles/ab_list_types.h"
#include "game/core/bundles/ab_loading.h"
#include "game/core/bundles/ab_settings.h"
#include "game/core/bundles/ab_utils.h"
#include "kiln/bundle/asset_bundle.h"
#include "kiln/bundle/data_asset.h"
#include "kiln/core/component.h"
#include "kiln/core/routine.h"
#include "kiln/core/scene.h"
#include "kiln/data/asset.h"
#include "kiln/data/type_registry.h"
#include "kiln/services/enum.h"

namespace kiln {
class HttpClient;
}

namespace nomzo {

class AssetBundlesManagerAbstract : public kiln::Component {
    KILN_COMPONENT(AssetBundlesManagerAbstract);

public:
    KILN_NESTED_ENUM(StopDownloadsState, int, NONE = 0, TRY_TO_STOP = 1, STOPPED = 2);
    KILN_NESTED_ENUM(DownloadType, int, LIST = 0, ASSET_BUNDLE = 1);
    KILN_NESTED_ENUM(ABState, int, NONE = 0, AWAKE_STARTED = 11, AWAKE_ERROR = 12,
                     AWAKE_COMPLETE = 13, READY_TO_USE = 100, IDLE = 200, LIST_DOWNLOAD_START = 300,
                     LIST_DOWNLOAD_READY = 305, LIST_DOWNLOAD_IN_PROGRESS = 310,
                     LIST_DOWNLOAD_ERROR = 321, LIST_DOWNLOAD_NO_INTERNET_ERROR = 322,
                     LIST_DOWNLOAD_DONE = 399, BUNDLES_DOWNLOAD_START = 400,
                     BUNDLES_DOWNLOAD_IN_PROGRESS = 410, BUNDLES_DOWNLOAD_ERROR = 421,
                     BUNDLES_DOWNLOAD_DISK_SPACE_ERROR = 422,
                     BUNDLES_DOWNLOAD_MOBILE_DATA_WARNING = 423,
                     BUNDLES_DOWNLOAD_FILE_HASH_ERROR = 424,
                     BUNDLES_DOWNLOAD_FILE_BUILD_OR_VERSION_ERROR = 425,
                     BUNDLES_DOWNLOAD_NO_INTERNET_ERROR = 426, BUNDLES_DOWNLOAD_DONE = 499);

    using GroupTypeList = std::vector<AssetBundlesGroupsTypes>;

    AssetBundlesManagerAbstract();
    ~AssetBundlesManagerAbstract() override;

    // Scene values ------------------------------------------------------
    bool enableDebug = true;
    // Editor setting; nothing reads it at run time.
    bool simulateAssetBundleInEditor = true;
    // The bundle data asset (AssetBundlesSpecificData as a data document).
    kiln::AssetRef<kiln::DataAsset> abSpecificData;
    // A bundle download over mobile data must first be confirmed.
    bool waitingForUserConfirmationToUseMobileData = true;
    // Skip that confirmation (the game's own downloads set it).
    bool ignoreWaitingForUserConfirmationToUseMobileData = false;
    // Trial-open each downloaded bundle.
    bool checkAssetBundleVersionAndBuildTargetOnDownload = true;
    // Unloading a bundle also drops the objects loaded from it.
    bool onUnloadUnloadAllLoadedObjects = true;

    // Code that makes the manager without a scene (tools, tests) gives the
    // data asset's record directly; it wins over abSpecificData.
    void SetSpecificData(AssetBundlesSpecificData data) { specificData_ = std::move(data); }
    // The record in use once start-up has read it; null before or without.
    const AssetBundlesSpecificData* GetSpecificData() const {
        return specificData_ ? &*specificData_ : nullptr;
    }

    // The free bytes of the data volume; AssetBundlesUtils::GetAvailableSpace
    // unless set (tests set it).
    std::function<std::uint64_t()> availableSpaceSource;
    // The HTTP client of the transfers: the running engine's unless set.
    kiln::HttpClient* httpClient = nullptr;

    // States ----------------------------------------------------------------
    ABState GetState() const { return state; }
    void SetState(ABState newState);
    virtual bool IsReadyToUse() const;
    bool IsInListDownloadState() const;
    bool IsInBundlesDownloadState() const;
    StopDownloadsState GetStopDownloadsState() const { return stopDownloads; }
    void SetStopDownloadsState(StopDownloadsState newState);
    // NONE becomes TRY_TO_STOP; other values stay.
    void DisableDownloads();
    // Anything but NONE becomes NONE.
    void EnableDownloads();

    // Null before start-up.
    const AssetBundlesSettings* GetSettings() const { return abSettings.get(); }
    static AssetBundlesTarget GetCurrentTarget() { return AssetBundlesTarget::Android; }
    void SetOnUnloadUnloadAllLoadedObjects(bool newValue);

    // The local list (null before start-up) and the shipped one (null when
    // the app ships none or it was not read yet).
    const AssetBundlesRMS* GetRMS() const { return abRMS.get(); }
    const AssetBundlesList* GetEmbeddedList() const { return abEmbeddedList.get(); }
    // Why the shipped list could not be read when it was last read (its
    // envelope or its text is damaged); empty when it was read or is absent.
    const std::string& GetShippedListProblem() const { return shippedListProblem_; }
    AssetBundlesListElement* GetRMSAssetBundlesListElement(AssetBundlesGroupsTypes groupType);

    // True when the local list has no such group, the group has no entry
    // list, or none of its entries is NONE or TO_DOWNLOAD.
    bool CheckGroupIntegrity(AssetBundlesGroupsTypes groupType);
    // Puts the group back to the shipped copy. Without keepDownloadedInfo
    // the group is first emptied and its downloaded files deleted; then every
    // shipped entry replaces the local one of its name (whose downloaded file
    // goes) or is added. With saveIfChanged the list is saved after a change.
    void RestoreGroupFromEmbedded(AssetBundlesGroupsTypes groupType, bool saveIfChanged,
                                  bool keepDownloadedInfo);
    bool WasRestoredFromEmbedded() const { return restoredFromEmbedded; }
    // Unloads every loaded bundle of the local list and drops the list.
    void ClearRMS();

    virtual void DebugLog(std::string_view text) const;
    virtual void DebugError(std::string_view text) const;

    void OnCreated() override;
    // Grants a pending stop: TRY_TO_STOP becomes STOPPED once the state is
    // 100 or more and no transfer (310, 410) runs.
    void Tick() override;

    // Downloads -------------------------------------------------------------
    // Queues every TO_DOWNLOAD bundle of the groups (ascending, each once)
    // and starts the queue.
    void StartDownloadAllAssetsFromGroups(GroupTypeList groupTypeList);
    void StartDownloadAllAssetsFromGroup(AssetBundlesGroupsTypes groupType);
    // Takes the queue itself (the manager takes items off it and puts
    // failed ones back) and starts it. Start a batch only while neither 400
    // nor 410 is the state.
    void StartDownloadAssets(std::shared_ptr<AssetBundleToDownloadList> bundlesList);
    // An item for the first entry of that name (in every group for
    // UNASSIGNED) when it is TO_DOWNLOAD; none otherwise.
    std::optional<AssetBundleToDownload> GetAssetBundleToDownload(
        std::string_view assetBundleName, AssetBundlesGroupsTypes groupType);
    // The sum of the entries' sizes; the largest value when it does not fit.
    static std::uint64_t GetBundlesListSizeOnDisk(const AssetBundleToDownloadList* bundlesList);
    // Resumes after any error: the pending transfer from its first byte, or
    // else the queue, with its free-space, network and mobile-data tests.
    void Retry();
    std::uint64_t GetBundlesDownloadTotal() const { return bundlesDownloadProgress.totalStart; }
    std::uint64_t GetBundlesDownloadRemaining() const;
    const DownloadFileData& GetCurrentDownloadFileData() const { return currentDownloadFileData; }
    bool IsCurrentDownloadFileDataSet() const { return !currentDownloadFileData.name.empty(); }
    // The queue of the current batch; null outside a batch.
    const AssetBundleToDownloadList* GetBundlesToDownloadList() const {
        return bundlesToDownloadList.get();
    }

    // Loading -----------------------------------------------------------------
    // The first entry of exactly that name, group by group in list order;
    // with bLoad its bundle is loaded when it is not (the whole group for a
    // group loaded with its dependencies). Null when no entry has the name.
    // The pointer is the list's own: use it within the frame.
    AssetBundlesListElementAsset* GetAssetBundleElement(std::string_view assetBundleName,
                                                        bool bLoad);
    // The same over frames. It answers whether an entry of that name is in
    // the list once the load is over, not the entry itself: the list may
    // change during the wait, so the caller looks the entry up again by name
    // (GetAssetBundleElement(name, false)) in the frame it uses it.
    kiln::Task<bool> GetAssetBundleElementAsync(std::string assetBundleName, bool bLoad);
    std::shared_ptr<kiln::AssetBundle> GetAssetBundle(std::string_view assetBundleName);
    kiln::Task<std::shared_ptr<kiln::AssetBundle>> GetAssetBundleAsync(std::string assetBundleName);
    // Loads every bundle of the group that is not loaded. False, loading
    // nothing, for a group loaded with its dependencies that has an entry
    // without a file; true for a group the list lacks.
    bool LoadAllAssetBundleFromGroup(AssetBundlesGroupsTypes groupType);
    kiln::Task<bool> LoadAllAssetBundleFromGroupAsync(AssetBundlesGroupsTypes groupType);

    // Typed assets: null when the bundle is missing, has no file, or has no
    // asset of that name and type. The element form loads no bundle, and the
    // group form searches only the group's bundles that are loaded.
    template <typename T>
    std::shared_ptr<T> LoadAsset(std::string_view assetName, std::string_view assetBundleName);
    template <typename T>
    std::shared_ptr<T> LoadAsset(std::string_view assetName,
                                 const AssetBundlesListElementAsset* assetBundleElement);
    template <typename T>
    std::shared_ptr<T> LoadAsset(std::string_view assetName, AssetBundlesGroupsTypes groupType);
    template <typename T>
    kiln::Task<std::shared_ptr<T>> LoadAssetAsync(std::string assetName,
                                                  std::string assetBundleName);
    template <typename T>
    kiln::Task<std::shared_ptr<T>> LoadAssetAsync(
        std::string assetName, const AssetBundlesListElementAsset* assetBundleElement);
    template <typename T>
    kiln::Task<std::shared_ptr<T>> LoadAssetAsync(std::string assetName,
                                                  AssetBundlesGroupsTypes groupType);
    // Runs the target to its end and hands its result to output.
    template <typename T>
    static kiln::Routine RunAndGet(kiln::Task<T> target, std::function<void(T)> output);

    // The first of the bundle's scene paths that contains "<sceneName>.kiln"
    // (so "Main" finds "scenes/sc_Main.kiln"); "" when the bundle is missing
    // or no path matches.
    static std::string GetScenePath(std::string_view sceneName, std::string_view assetBundleName);
    // The same; none (rather than "") when there is no such scene.
    static kiln::Task<std::optional<std::string>> GetScenePathAsync(std::string sceneName,
                                                                    std::string assetBundleName);
    // Asks the engine to load the scene at that path; false for an empty
    // path or a scene that no loaded bundle (nor other scene source) holds.
    static bool LoadScene(std::string_view scenePath, kiln::SceneLoadMode loadSceneMode);
    // The engine's load with activation held back (the caller allows it);
    // null for an empty path.
    static std::shared_ptr<kiln::SceneLoadOperation> LoadSceneAsync(
        std::string_view scenePath, kiln::SceneLoadMode loadSceneMode);

    void UnloadAllBundles();
    void UnloadAllBundlesFromGroup(AssetBundlesGroupsTypes groupType);
    void UnloadAllBundlesFromGroup(std::string_view assetBundleName);
    void UnloadAllBundlesFromGroupExceptAList(AssetBundlesGroupsTypes groupType,
                                              const std::vector<std::string>& arrExceptions);

    // List updates ------------------------------------------------------------
    // Clears restoredFromEmbedded, the pending transfer and the batch; the
    // groups to update become `groups` (the same object), or every group
    // updated at run time when null.
    void PrepareList(std::shared_ptr<GroupTypeList> assetBundlesGroupsTypesList);
    const GroupTypeList* GetAssetBundlesGroupsTypeListToUpdate() const {
        return assetBundlesGroupTypesListToUpdate.get();
    }
    // 300, PrepareList, 305; without startDownloadFile the caller fetches the
    // list; with it the list is fetched from the download server (310).
    virtual kiln::Routine DownloadList(std::shared_ptr<GroupTypeList> assetBundlesGroupsTypesList,
                                       bool startDownloadFile);
    void ListDownloadDoneCallback(const std::string& fileName, const std::string& sDownloaded,
                                  std::uint64_t nBytes);
    void ListDownloadErrorCallback(const std::string& fileName, std::int32_t responseCode,
                                   const std::string& errorMessage);
    // Merges a received list (null: no change) into the local one for the
    // groups to update, saves it when it changed, then 399 and
    // OnDownloadFinished(LIST).
    void UpdateAssetBundlesRMS(const AssetBundlesList* downloadedList);
    static bool AreDifferent(const AssetBundlesListElementAsset* pElement1,
                             const AssetBundlesListElementAsset* pElement2);
    bool CheckIfAssetBundlesGroupNeedsUpdate(AssetBundlesGroupsTypes groupType,
                                             std::string_view assetsHash) const;

protected:
    // Notifications for the game's subclass.
    virtual void OnManagerNotReadyToUse(const std::string& fromWhere) = 0;
    virtual void OnDownloadProgress(DownloadType downloadType, std::uint64_t nBytes) = 0;
    virtual void OnDownloadFinished(DownloadType downloadType) = 0;
    virtual void OnCommunicationError(DownloadType downloadType, std::int32_t responseCode,
                                      const std::string& errorMessage) = 0;
    virtual void OnNotEnoughDiskSpace(std::uint64_t neededToFree) = 0;
    virtual void OnWaitingForUserConfirmationToUseMobileData(std::uint64_t totalSizeToDownload) = 0;
    virtual void OnWrongHashForDownloadedBundle(const AssetBundleToDownload& bundle) = 0;
    virtual void OnWrongVersionOrBuildTargetForDownloadedBundle(
        const AssetBundleToDownload& bundle) = 0;

    // Whether this object is the registered manager (a duplicate is not).
    bool IsRegisteredInstance() const;
    // The group holding `entry`; UNASSIGNED when none does.
    AssetBundlesGroupsTypes GroupOf(const AssetBundlesListElementAsset* entry) const;
    void GrantPendingStop();

    ABState state = ABState::NONE;
    StopDownloadsState stopDownloads = StopDownloadsState::NONE;
    std::unique_ptr<AssetBundlesSettings> abSettings;
    std::unique_ptr<AssetBundlesUtils> abUtils;
    std::unique_ptr<AssetBundlesRMS> abRMS;
    bool abEmbeddedListLoaded = false;
    std::unique_ptr<AssetBundlesList> abEmbeddedList;
    DownloadFileData currentDownloadFileData;
    std::uint64_t currentDownloadedSize = 0;
    std::shared_ptr<GroupTypeList> assetBundlesGroupTypesListToUpdate;
    std::shared_ptr<AssetBundleToDownloadList> bundlesToDownloadList;
    DownloadProgress bundlesDownloadProgress;
    std::optional<AssetBundleToDownload> currentBundleToDownload;
    bool restoredFromEmbedded = false;

private:
    kiln::Routine InitManager();
    kiln::Task<void> LoadAssetBundlesRMS();
    // Builds a new list from the shipped one (the load's steps 2 and 5).
    void MakeNewListFromEmbedded();
    void LoadAssetBundlesEmbeddedList();
    void SaveAssetBundlesRMS();
    // Sets a state list that cannot be read aside and forgets the downloads
    // of the current version, which nothing lists any more.
    void DiscardUnreadableRMS(const std::string& problem);

    void StartDownloadBundleFromList();
    kiln::Routine DownloadFile(std::string fileName, std::string fileSourceLocation,
                               std::string fileDestinationLocation,
                               DownloadProgressCallback progressCallback,
                               DownloadDoneCallback doneCallback,
                               DownloadErrorCallback errorCallback);
    void BundleDownloadProgressCallback(const std::string& fileName, float fProgress,
                                        std::uint64_t nBytes);
    void BundleDownloadDoneCallback(const std::string& fileName, const std::string& sDownloaded,
                                    std::uint64_t nBytes);
    void BundleDownloadErrorCallback(const std::string& fileName, std::int32_t responseCode,
                                     const std::string& errorMessage);
    bool CheckAssetBundleVersionAndBuild(const std::filesystem::path& bundleFullName);
    void ResetCurrentDownloadFileData();
    void ResetBundlesToDownloadList();
    // The item's entry when it still belongs to the local list, else null.
    AssetBundlesListElementAsset* ResolveEntry(const AssetBundleToDownload& item) const;
    std::uint64_t AvailableSpace() const;
    // The queue's size sum (GetBundlesListSizeOnDisk over the entries that
    // are still the list's own).
    std::uint64_t QueueSizeOnDisk() const;
    kiln::HttpClient* Client() const;

    // Loads the bundle of the entry `name` of that group on a worker, then
    // waits one more frame. The result goes into whatever entry holds the
    // name when the file is loaded; with none left, the bundle is unloaded.
    kiln::Routine LoadEntryAsync(AssetBundlesGroupsTypes groupType, std::string name);

    bool IsGroupWithDependencies(AssetBundlesGroupsTypes groupType) const;
    std::shared_ptr<kiln::Asset> LoadAssetOfType(std::string_view assetName,
                                                 const AssetBundlesListElementAsset* element,
                                                 std::type_index type);
    kiln::Task<std::shared_ptr<kiln::Asset>> LoadAssetOfTypeAsync(std::string assetName,
                                                                  std::string assetBundleName,
                                                                  std::type_index type);

    std::optional<AssetBundlesSpecificData> specificData_;
    std::string shippedListProblem_;
    // Bumped by every start of a transfer, so that a transfer routine left
    // behind by a Retry knows it no longer owns the state.
    std::uint64_t transferGeneration_ = 0;
    // The most bytes the next bundle transfer may receive: its listed size
    // and a margin. A Retry of the same file keeps it.
    std::uint64_t downloadSizeCap_ = 0;
};

// Template members ------------------------------------------------------------

template <typename T>
std::shared_ptr<T> AssetBundlesManagerAbstract::LoadAsset(std::string_view assetName,
                                                          std::string_view assetBundleName) {
    return LoadAsset<T>(assetName, GetAssetBundleElement(assetBundleName, true));
}

template <typename T>
std::shared_ptr<T> AssetBundlesManagerAbstract::LoadAsset(
    std::string_view assetName, const AssetBundlesListElementAsset* assetBundleElement) {
    static_assert(std::is_base_of_v<kiln::Asset, T>);
    return std::dynamic_pointer_cast<T>(LoadAssetOfType(assetName, assetBundleElement, typeid(T)));
}

template <typename T>
std::shared_ptr<T> AssetBundlesManagerAbstract::LoadAsset(std::string_view assetName,
                                                          AssetBundlesGroupsTypes groupType) {
    AssetBundlesListElement* group = GetRMSAssetBundlesListElement(groupType);
    if (!group || !group->assets) return nullptr;
    for (const AssetBundlesListElementAsset& entry : *group->assets) {
        if (auto asset = LoadAsset<T>(assetName, &entry)) return asset;
    }
    return nullptr;
}

template <typename T>
kiln::Task<std::shared_ptr<T>> AssetBundlesManagerAbstract::LoadAssetAsync(
    std::string assetName, std::string assetBundleName) {
    static_assert(std::is_base_of_v<kiln::Asset, T>);
    // Awaited on its own line: GCC 12 miscompiles a co_await inside a condition.
    const bool found = co_await GetAssetBundleElementAsync(assetBundleName, true);
    if (!found) co_return nullptr;
    co_return std::dynamic_pointer_cast<T>(
        co_await LoadAssetOfTypeAsync(std::move(assetName), std::move(assetBundleName), typeid(T)));
}

template <typename T>
kiln::Task<std::shared_ptr<T>> AssetBundlesManagerAbstract::LoadAssetAsync(
    std::string assetName, const AssetBundlesListElementAsset* assetBundleElement) {
    static_assert(std::is_base_of_v<kiln::Asset, T>);
    // Only an entry whose bundle is loaded already; its name is taken now,
    // since the entry may move before the load completes.
    if (!assetBundleElement || !assetBundleElement->assetBundle) co_return nullptr;
    std::string bundleName = assetBundleElement->name;
    co_return std::dynamic_pointer_cast<T>(
        co_await LoadAssetOfTypeAsync(std::move(assetName), std::move(bundleName), typeid(T)));
}

template <typename T>
kiln::Task<std::shared_ptr<T>> AssetBundlesManagerAbstract::LoadAssetAsync(
    std::string assetName, AssetBundlesGroupsTypes groupType) {
    static_assert(std::is_base_of_v<kiln::Asset, T>);
    std::vector<std::string> loadedNames;
    if (AssetBundlesListElement* group = GetRMSAssetBundlesListElement(groupType);
        group && group->assets) {
        for (const AssetBundlesListElementAsset& entry : *group->assets) {
            if (entry.assetBundle) loadedNames.push_back(entry.name);
        }
    }
    for (std::string& bundleName : loadedNames) {
        auto asset = std::dynamic_pointer_cast<T>(
            co_await LoadAssetOfTypeAsync(assetName, std::move(bundleName), typeid(T)));
        if (asset) co_return asset;
    }
    co_return nullptr;
}

template <typename T>
kiln::Routine AssetBundlesManagerAbstract::RunAndGet(kiln::Task<T> target,
                                                     std::function<void(T)> output) {
    T value = co_await std::move(target);
    if (output) output(std::move(value));
}

}  // namespace nomzo
