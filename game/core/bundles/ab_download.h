#pragma once
// The records of the bundle library's transfers: one queued bundle download,
// the arguments of the transfer in progress and the byte counters of a batch.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/core/bundles/ab_list.h"
#include "game/core/bundles/ab_list_types.h"

namespace nomzo {

// Progress of a transfer: the fraction from 0 to 1 and the bytes received
// since the previous report.
using DownloadProgressCallback =
    std::function<void(const std::string& fileName, float fProgress, std::uint64_t nBytes)>;
// A transfer that succeeded: the received text (a fixed warning for a body
// streamed into a file) and the bytes received.
using DownloadDoneCallback = std::function<void(
    const std::string& fileName, const std::string& sDownloaded, std::uint64_t nBytes)>;
// A transfer that failed: the HTTP status, -1 for a network error or a forced
// stop, -666 for a missing network.
using DownloadErrorCallback = std::function<void(
    const std::string& fileName, std::int32_t responseCode, const std::string& errorMessage)>;

// One queued download. The entry is the local list's own, so marking it
// DOWNLOADED marks the list; the manager checks that it still belongs to the
// list (by address and name) before it touches it, since the list's vectors
// may have been rebuilt since the item was made.
struct AssetBundleToDownload {
    AssetBundleToDownload() = default;
    AssetBundleToDownload(AssetBundlesGroupsTypes groupType, std::string groupAddress,
                          AssetBundlesListElementAsset* entry)
        : type(groupType),
          address(std::move(groupAddress)),
          elementAsset(entry),
          elementName(entry ? entry->name : std::string()) {}

    AssetBundlesGroupsTypes type = AssetBundlesGroupsTypes::UNASSIGNED;
    // The group's download address as the local list holds it.
    std::string address;
    AssetBundlesListElementAsset* elementAsset = nullptr;
    // The entry's name when queued.
    std::string elementName;
};

using AssetBundleToDownloadList = std::vector<AssetBundleToDownload>;

// The arguments of the last started transfer. A non-empty name means the
// transfer is pending: started and not yet succeeded.
struct DownloadFileData {
    std::string name;
    // The source folder's address.
    std::string fileUrl;
    // The destination folder; empty for a transfer kept in memory.
    std::string localFilePath;
    DownloadProgressCallback progressCallback;
    DownloadDoneCallback doneCallback;
    DownloadErrorCallback errorCallback;
};

// Byte counters of the current batch.
struct DownloadProgress {
    // The batch's size when accepted.
    std::uint64_t totalStart = 0;
    // The queue's size when the current bundle was about to start, that
    // bundle included.
    std::uint64_t totalRemaining = 0;
    // The current file's bytes as of the previous progress report.
    std::uint64_t currentFileDownloaded = 0;
};

}  // namespace nomzo
