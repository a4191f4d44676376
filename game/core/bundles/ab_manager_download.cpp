// The download half of the bundle library: one bundle at a time, in queue
// order, each verified (MD5 against the list, then a trial open of the file
// as a bundle) and marked DOWNLOADED with the local list saved at once.
#include <algorithm>
#include <limits>
#include <string>
#include <utility>

#include "game/core/bundles/ab_loading.h"
#include "game/core/bundles/ab_manager.h"
#include "kiln/bundle/bundle_archive.h"
#include "kiln/net/http.h"
#include "kiln/services/files.h"
#include "kiln/services/log.h"

namespace nomzo {

namespace {

constexpr std::uint64_t kSizeUnknown = std::numeric_limits<std::uint64_t>::max();
// What the done callback of a transfer streamed into a file receives as text.
constexpr std::string_view kSavedOnDiskText =
    "WARNING: Don't use this! The data was saved on disk!";
constexpr std::string_view kForcedStopText = "DOWNLOAD_FORCE_STOPPED";
// How far a bundle's body may pass the size its list gives before the
// transfer is stopped: a server that sends far more than listed must not
// fill the data folder before the hash check can refuse the file.
constexpr std::uint64_t kDownloadSizeMargin = std::uint64_t{64} << 10;

std::int32_t ClampToInt32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// The source folder's address joined with the file name, with forward slashes.
std::string JoinAddress(std::string folder, const std::string& name) {
    std::string url;
    if (folder.empty()) {
        url = name;
    } else if (folder.back() == '/' || folder.back() == '\\') {
        url = folder + name;
    } else {
        url = folder + "/" + name;
    }
    std::replace(url.begin(), url.end(), '\\', '/');
    return url;
}

}  // namespace

// Queueing -----------------------------------------------------------------------------

void AssetBundlesManagerAbstract::StartDownloadAllAssetsFromGroups(GroupTypeList groupTypeList) {
    DebugLog("AssetBundlesManager: StartDownloadAllAssetsFromGroups");
    if (!IsReadyToUse()) {
        OnManagerNotReadyToUse("StartDownloadAllAssetsFromGroups");
        return;
    }
    auto queue = std::make_shared<AssetBundleToDownloadList>();
    std::sort(groupTypeList.begin(), groupTypeList.end());
    groupTypeList.erase(std::unique(groupTypeList.begin(), groupTypeList.end()),
                        groupTypeList.end());
    for (AssetBundlesGroupsTypes type : groupTypeList) {
        AssetBundlesListElement* group = GetRMSAssetBundlesListElement(type);
        if (!group || !group->assets) continue;
        for (AssetBundlesListElementAsset& entry : *group->assets) {
            if (entry.loc == AssetBundleLocation::TO_DOWNLOAD) {
                queue->emplace_back(type, group->address, &entry);
            }
        }
    }
    StartDownloadAssets(std::move(queue));
}

void AssetBundlesManagerAbstract::StartDownloadAllAssetsFromGroup(
    AssetBundlesGroupsTypes groupType) {
    DebugLog("AssetBundlesManager: StartDownloadAllAssetsFromGroup");
    if (!IsReadyToUse()) {
        OnManagerNotReadyToUse("StartDownloadAllAssetsFromGroup");
        return;
    }
    StartDownloadAllAssetsFromGroups({groupType});
}

std::optional<AssetBundleToDownload> AssetBundlesManagerAbstract::GetAssetBundleToDownload(
    std::string_view assetBundleName, AssetBundlesGroupsTypes groupType) {
    if (!abRMS || !abRMS->resources) return std::nullopt;
    for (AssetBundlesListElement& group : *abRMS->resources) {
        if (groupType != AssetBundlesGroupsTypes::UNASSIGNED && group.type != groupType) continue;
        if (!group.assets) continue;
        for (AssetBundlesListElementAsset& entry : *group.assets) {
            if (entry.name != assetBundleName) continue;
            if (entry.loc != AssetBundleLocation::TO_DOWNLOAD) return std::nullopt;
            return AssetBundleToDownload(group.type, group.address, &entry);
        }
    }
    return std::nullopt;
}

std::uint64_t AssetBundlesManagerAbstract::GetBundlesListSizeOnDisk(
    const AssetBundleToDownloadList* bundlesList) {
    std::uint64_t total = 0;
    if (!bundlesList) return total;
    for (const AssetBundleToDownload& item : *bundlesList) {
        if (!item.elementAsset) continue;
        const auto sum = AssetBundlesUtilsAbstract::CheckedAdd(total, item.elementAsset->size);
        if (!sum) return kSizeUnknown;
        total = *sum;
    }
    return total;
}

std::uint64_t AssetBundlesManagerAbstract::QueueSizeOnDisk() const {
    // Sizes are read from the entries that are still the list's own: an entry
    // that left the list since the batch was accepted counts nothing, and its
    // transfer finds no entry to mark when it ends.
    std::uint64_t total = 0;
    if (!bundlesToDownloadList) return total;
    for (const AssetBundleToDownload& item : *bundlesToDownloadList) {
        const AssetBundlesListElementAsset* entry = ResolveEntry(item);
        if (!entry) continue;
        const auto sum = AssetBundlesUtilsAbstract::CheckedAdd(total, entry->size);
        if (!sum) return kSizeUnknown;
        total = *sum;
    }
    return total;
}

std::uint64_t AssetBundlesManagerAbstract::GetBundlesDownloadRemaining() const {
    const DownloadProgress& p = bundlesDownloadProgress;
    return p.totalRemaining > p.currentFileDownloaded ? p.totalRemaining - p.currentFileDownloaded
                                                      : 0;
}

AssetBundlesListElementAsset* AssetBundlesManagerAbstract::ResolveEntry(
    const AssetBundleToDownload& item) const {
    if (!item.elementAsset || !abRMS || !abRMS->resources) return nullptr;
    for (AssetBundlesListElement& group : *abRMS->resources) {
        if (!group.assets) continue;
        for (AssetBundlesListElementAsset& entry : *group.assets) {
            if (&entry == item.elementAsset && entry.name == item.elementName) return &entry;
        }
    }
    return nullptr;
}

void AssetBundlesManagerAbstract::StartDownloadAssets(
    std::shared_ptr<AssetBundleToDownloadList> bundlesList) {
    DebugLog("AssetBundlesManager: StartDownloadAssets");
    if (!IsReadyToUse()) {
        OnManagerNotReadyToUse("StartDownloadAssets");
        return;
    }
    SetState(ABState::BUNDLES_DOWNLOAD_START);
    bundlesToDownloadList = std::move(bundlesList);
    if (bundlesToDownloadList) {
        // Only entries that are still the list's own, still need the file and
        // can be stored: a plain file name in a group that has a folder.
        auto& queue = *bundlesToDownloadList;
        for (std::size_t i = queue.size(); i-- > 0;) {
            const AssetBundlesListElementAsset* entry = ResolveEntry(queue[i]);
            const bool storable = entry && kiln::Files::IsPlainName(entry->name) &&
                                  !AssetBundlesSettings::rmsGroupVersionLocation(
                                       abSettings->currentVersion(), queue[i].type)
                                       .empty();
            if (!storable || entry->loc != AssetBundleLocation::TO_DOWNLOAD) {
                queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
    }
    const std::uint64_t total = QueueSizeOnDisk();
    bundlesDownloadProgress.totalStart = total;
    bundlesDownloadProgress.totalRemaining = total;
    bundlesDownloadProgress.currentFileDownloaded = 0;
    StartDownloadBundleFromList();
}

void AssetBundlesManagerAbstract::ResetCurrentDownloadFileData() {
    currentDownloadFileData = DownloadFileData{};
    currentDownloadedSize = 0;
}

void AssetBundlesManagerAbstract::ResetBundlesToDownloadList() {
    bundlesToDownloadList.reset();
    currentBundleToDownload.reset();
    bundlesDownloadProgress = DownloadProgress{};
}

std::uint64_t AssetBundlesManagerAbstract::AvailableSpace() const {
    return availableSpaceSource ? availableSpaceSource()
                                : AssetBundlesUtilsAbstract::GetAvailableSpace();
}

kiln::HttpClient* AssetBundlesManagerAbstract::Client() const {
    if (httpClient) return httpClient;
    kiln::HttpSystem* system = kiln::HttpSystem::Current();
    return system ? &system->client() : nullptr;
}

// The next bundle --------------------------------------------------------------------------

void AssetBundlesManagerAbstract::StartDownloadBundleFromList() {
    ResetCurrentDownloadFileData();
    if (!bundlesToDownloadList || bundlesToDownloadList->empty()) {
        SetState(ABState::BUNDLES_DOWNLOAD_DONE);
        OnDownloadFinished(DownloadType::ASSET_BUNDLE);
        ResetBundlesToDownloadList();
        return;
    }

    const std::uint64_t remaining = QueueSizeOnDisk();
    bundlesDownloadProgress.totalRemaining = remaining;
    bundlesDownloadProgress.currentFileDownloaded = 0;

    // Sizes come from outside: a sum that does not fit is more than any disk.
    const std::uint64_t freeBytes = AvailableSpace();
    const std::optional<std::uint64_t> needed =
        remaining == kSizeUnknown
            ? std::nullopt
            : AssetBundlesUtilsAbstract::CheckedAdd(remaining, abSettings->minDiskSpaceBuffer());
    if (!needed || *needed >= freeBytes) {
        SetState(ABState::BUNDLES_DOWNLOAD_DISK_SPACE_ERROR);
        OnNotEnoughDiskSpace(needed ? *needed - freeBytes : kSizeUnknown);
        return;
    }
    if (!AssetBundlesUtilsAbstract::InternetReachability()) {
        SetState(ABState::BUNDLES_DOWNLOAD_NO_INTERNET_ERROR);
        OnCommunicationError(DownloadType::ASSET_BUNDLE,
                             AssetBundlesUtilsAbstract::NoInternetReachabilityErrorCode(), "");
        return;
    }
    if (!ignoreWaitingForUserConfirmationToUseMobileData &&
        AssetBundlesUtilsAbstract::InternetReachabilityViaMobileData() &&
        waitingForUserConfirmationToUseMobileData) {
        SetState(ABState::BUNDLES_DOWNLOAD_MOBILE_DATA_WARNING);
        OnWaitingForUserConfirmationToUseMobileData(remaining);
        return;
    }

    SetState(ABState::BUNDLES_DOWNLOAD_IN_PROGRESS);
    currentBundleToDownload = bundlesToDownloadList->front();
    bundlesToDownloadList->erase(bundlesToDownloadList->begin());
    const AssetBundleToDownload& item = *currentBundleToDownload;
    const AssetBundlesListElementAsset* entry = ResolveEntry(item);
    downloadSizeCap_ =
        AssetBundlesUtilsAbstract::CheckedAdd(entry ? entry->size : 0, kDownloadSizeMargin)
            .value_or(kSizeUnknown);
    const std::string source = item.address.empty() ? abSettings->groupPlatformServerLocation(
                                                          GetCurrentTarget(), item.type)
                                                    : item.address;
    const std::filesystem::path destination =
        AssetBundlesSettings::rmsGroupVersionLocation(abSettings->currentVersion(), item.type);
    StartRoutine(
        DownloadFile(
            item.elementName, source, destination.string(),
            [this](const std::string& name, float progress, std::uint64_t bytes) {
                BundleDownloadProgressCallback(name, progress, bytes);
            },
            [this](const std::string& name, const std::string& text, std::uint64_t bytes) {
                BundleDownloadDoneCallback(name, text, bytes);
            },
            [this](const std::string& name, std::int32_t code, const std::string& message) {
                BundleDownloadErrorCallback(name, code, message);
            }),
        "AssetBundlesManager.DownloadFile");
}

// The transfer --------------------------------------------------------------------------------

kiln::Routine AssetBundlesManagerAbstract::DownloadFile(std::string fileName,
                                                        std::string fileSourceLocation,
                                                        std::string fileDestinationLocation,
                                                        DownloadProgressCallback progressCallback,
                                                        DownloadDoneCallback doneCallback,
                                                        DownloadErrorCallback errorCallback) {
    const std::uint64_t generation = ++transferGeneration_;
    // A bundle's body may not pass its listed size by more than the margin.
    const std::uint64_t sizeCap = IsInListDownloadState() ? 0 : downloadSizeCap_;
    bool tooLarge = false;
    const auto owned = [this, generation] { return generation == transferGeneration_; };
    const auto stopRequested = [this] { return stopDownloads != StopDownloadsState::NONE; };

    DebugLog(
        fmt::format("AssetBundlesManager: DownloadFile {} from {}", fileName, fileSourceLocation));
    currentDownloadedSize = 0;
    currentDownloadFileData =
        DownloadFileData{fileName,         fileSourceLocation, fileDestinationLocation,
                         progressCallback, doneCallback,       errorCallback};
    const bool listTransfer = IsInListDownloadState();
    const ABState errorState =
        listTransfer ? ABState::LIST_DOWNLOAD_ERROR : ABState::BUNDLES_DOWNLOAD_ERROR;
    const ABState noInternetState = listTransfer ? ABState::LIST_DOWNLOAD_NO_INTERNET_ERROR
                                                 : ABState::BUNDLES_DOWNLOAD_NO_INTERNET_ERROR;
    const auto fail = [&](std::int32_t code, const std::string& message) {
        SetState(errorState);
        if (errorCallback) errorCallback(fileName, code, message);
    };

    const bool saveOnDisk = !fileDestinationLocation.empty();
    const bool streamed = saveOnDisk && !listTransfer;
    std::filesystem::path destinationFile;
    std::shared_ptr<kiln::HttpRequest> request;

    if (!AssetBundlesUtilsAbstract::InternetReachability()) {
        if (!stopRequested()) {
            SetState(noInternetState);
            if (errorCallback) {
                errorCallback(fileName,
                              AssetBundlesUtilsAbstract::NoInternetReachabilityErrorCode(), "");
            }
        }
    } else {
        const std::string url = JoinAddress(fileSourceLocation, fileName);
        kiln::HttpClient* client = Client();
        kiln::FileValue<std::filesystem::path> joined;
        if (saveOnDisk) joined = kiln::Files::Join(fileDestinationLocation, fileName);
        if (saveOnDisk && !joined.Ok()) {
            fail(-1, "not a plain file name: " + fileName);
        } else if (!client) {
            fail(-1, "no HTTP client");
        } else if (!client->IsAllowed(url)) {
            // Only https, or the loopback origin a test run allows.
            fail(-1, "download address refused: " + url);
        } else {
            destinationFile = joined.value;
            request = kiln::HttpRequest::Create("GET", url);
            if (saveOnDisk) kiln::Files::CreateFolder(fileDestinationLocation);
            if (streamed) request->DownloadToFile(destinationFile);
            client->Send(request);
        }
    }

    while (request) {
        if (!owned()) co_return;  // a Retry started this file again
        if (request->isDone()) {
            if (!tooLarge && sizeCap != 0 && request->receivedBytes() > sizeCap) {
                // All of it came within one frame: the file is of no use.
                tooLarge = true;
                if (streamed) kiln::Files::DeleteFile(destinationFile);
            }
            if (!stopRequested()) {
                if (tooLarge) {
                    fail(-1, fmt::format("{} is larger than the {} bytes it may have", fileName,
                                         sizeCap));
                } else if (request->networkError()) {
                    fail(-1, request->error());
                } else if (AssetBundlesUtilsAbstract::IsResponseCodeOK(request->status())) {
                    if (!streamed && saveOnDisk) {
                        const kiln::FileResult written =
                            kiln::Files::WriteText(destinationFile, request->responseBody());
                        if (!written.Ok()) kiln::Log::Warning("{}", written.error);
                    }
                    // The pending transfer is cleared first, so the done
                    // callback gets every byte of the file, not only those
                    // since the last progress report.
                    ResetCurrentDownloadFileData();
                    const std::uint64_t received = request->receivedBytes();
                    if (doneCallback) {
                        doneCallback(
                            fileName,
                            streamed ? std::string(kSavedOnDiskText) : request->responseBody(),
                            received - std::min(received, currentDownloadedSize));
                    }
                } else {
                    fail(ClampToInt32(request->status()), "");
                }
            }
            break;
        }
        const std::uint64_t received = request->receivedBytes();
        const std::int64_t announced = request->contentLength();
        if (sizeCap != 0 && (received > sizeCap ||
                             (announced > 0 && static_cast<std::uint64_t>(announced) > sizeCap))) {
            // Its partial file goes with the abort.
            tooLarge = true;
            request->Abort();
            continue;
        }
        DebugLog(fmt::format("AssetBundlesManager: {} received {} bytes ({:.0f}%)", fileName,
                             received, std::max(0.0f, request->downloadProgress()) * 100.0f));
        DebugLog(fmt::format("AssetBundlesManager: {} done {} network error {}", fileName,
                             request->isDone(), request->networkError()));
        if (progressCallback) {
            progressCallback(
                fileName, std::max(0.0f, request->downloadProgress()),
                received >= currentDownloadedSize ? received - currentDownloadedSize : 0);
            currentDownloadedSize = received;
        }
        if (stopRequested()) {
            request->Abort();
            continue;
        }
        co_await kiln::NextFrame();
    }

    if (owned() && stopRequested()) {
        // A file that arrived in the very frame of the stop is not used.
        if (streamed && !destinationFile.empty()) kiln::Files::DeleteFile(destinationFile);
        fail(-1, std::string(kForcedStopText));
    }
}

// Bundle callbacks ------------------------------------------------------------------------------

void AssetBundlesManagerAbstract::BundleDownloadProgressCallback(const std::string& /*fileName*/,
                                                                 float /*fProgress*/,
                                                                 std::uint64_t nBytes) {
    bundlesDownloadProgress.currentFileDownloaded = currentDownloadedSize;
    OnDownloadProgress(DownloadType::ASSET_BUNDLE, nBytes);
}

void AssetBundlesManagerAbstract::BundleDownloadErrorCallback(const std::string& /*fileName*/,
                                                              std::int32_t responseCode,
                                                              const std::string& errorMessage) {
    OnCommunicationError(DownloadType::ASSET_BUNDLE, responseCode, errorMessage);
}

void AssetBundlesManagerAbstract::BundleDownloadDoneCallback(const std::string& /*fileName*/,
                                                             const std::string& /*sDownloaded*/,
                                                             std::uint64_t nBytes) {
    bundlesDownloadProgress.currentFileDownloaded = currentDownloadedSize;
    OnDownloadProgress(DownloadType::ASSET_BUNDLE, nBytes);
    if (!currentBundleToDownload) return;

    const AssetBundleToDownload item = *currentBundleToDownload;
    const std::filesystem::path folder =
        AssetBundlesSettings::rmsGroupVersionLocation(abSettings->currentVersion(), item.type);
    const auto file = kiln::Files::Join(folder, item.elementName);
    AssetBundlesListElementAsset* entry = ResolveEntry(item);
    if (!entry) {
        // The list changed under the transfer; the entry it was for is gone.
        if (file.Ok()) AssetBundlesUtilsAbstract::DeleteFile(file.value);
        currentBundleToDownload.reset();
        StartDownloadBundleFromList();
        return;
    }

    const std::optional<std::string> md5 =
        file.Ok() ? AssetBundlesUtilsAbstract::GetFileMD5(file.value) : std::nullopt;
    const bool hashMatches = md5 && *md5 == entry->hash;
    const bool opens = hashMatches && (!checkAssetBundleVersionAndBuildTargetOnDownload ||
                                       CheckAssetBundleVersionAndBuild(file.value));
    if (hashMatches && opens) {
        entry->UnloadAssetBundle();
        entry->loc = AssetBundleLocation::DOWNLOADED;
        SaveAssetBundlesRMS();
        StartDownloadBundleFromList();
        return;
    }

    // A file that fails either check is of no use: it goes, and the bundle
    // is the first to be tried again. Both count as a damaged download.
    if (file.Ok()) AssetBundlesUtilsAbstract::DeleteFile(file.value);
    if (!bundlesToDownloadList)
        bundlesToDownloadList = std::make_shared<AssetBundleToDownloadList>();
    bundlesToDownloadList->insert(bundlesToDownloadList->begin(), item);
    SetState(ABState::BUNDLES_DOWNLOAD_FILE_HASH_ERROR);
    if (!hashMatches) {
        OnWrongHashForDownloadedBundle(item);
    } else {
        OnWrongVersionOrBuildTargetForDownloadedBundle(item);
    }
    currentBundleToDownload.reset();
}

bool AssetBundlesManagerAbstract::CheckAssetBundleVersionAndBuild(
    const std::filesystem::path& bundleFullName) {
    // The content is tried, not only the archive: a bundle whose hash
    // matches but whose scene or table does not build would otherwise be
    // kept, and every later start would fail on it.
    try {
        const kiln::Expected<void> tried = TrialLoadBundle(bundleFullName);
        if (tried) return true;
        kiln::Log::Warning("downloaded bundle {} refused: {}", bundleFullName.string(),
                           tried.error().Describe());
    } catch (const std::exception& e) {
        kiln::Log::Warning("downloaded bundle {} could not be opened: {}", bundleFullName.string(),
                           e.what());
    }
    return false;
}

// Retry -------------------------------------------------------------------------------------------

void AssetBundlesManagerAbstract::Retry() {
    if (!IsReadyToUse()) {
        OnManagerNotReadyToUse("Retry");
        return;
    }
    if (IsCurrentDownloadFileDataSet()) {
        SetState(IsInListDownloadState() ? ABState::LIST_DOWNLOAD_IN_PROGRESS
                                         : ABState::BUNDLES_DOWNLOAD_IN_PROGRESS);
        const DownloadFileData d = currentDownloadFileData;
        StartRoutine(DownloadFile(d.name, d.fileUrl, d.localFilePath, d.progressCallback,
                                  d.doneCallback, d.errorCallback),
                     "AssetBundlesManager.DownloadFile");
    } else if (bundlesToDownloadList && !bundlesToDownloadList->empty()) {
        StartDownloadAssets(bundlesToDownloadList);
    }
}

}  // namespace nomzo
