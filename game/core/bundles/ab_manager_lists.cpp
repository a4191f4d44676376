// The manager's side of list updates: preparing the groups to update,
// fetching a list from the download server, and handing received lists to
// the merge (ab_merge.h).
#include <string>
#include <utility>

#include "game/core/bundles/ab_manager.h"
#include "game/core/bundles/ab_merge.h"
#include "kiln/services/log.h"

namespace nomzo {

// A null list selects the merge's default groups, while a list that exists but is empty is kept as
// given. The stored groups are what the merge reads when the received list arrives, so this has to
// run before a list is handed to UpdateAssetBundlesRMS.
void AssetBundlesManagerAbstract::PrepareList(
    std::shared_ptr<GroupTypeList> assetBundlesGroupsTypesList) {
    restoredFromEmbedded = false;
    ResetCurrentDownloadFileData();
    ResetBundlesToDownloadList();
    assetBundlesGroupTypesListToUpdate =
        assetBundlesGroupsTypesList
            ? std::move(assetBundlesGroupsTypesList)
            : std::make_shared<GroupTypeList>(AssetBundlesListMerge::DefaultGroupsToUpdate());
}

kiln::Routine AssetBundlesManagerAbstract::DownloadList(
    std::shared_ptr<GroupTypeList> assetBundlesGroupsTypesList, bool startDownloadFile) {
    // A manager that is not ready reports it one frame after the check and leaves its state and
    // the stored groups untouched.
    if (!IsReadyToUse()) {
        co_await kiln::NextFrame();
        OnManagerNotReadyToUse("DownloadList");
        co_return;
    }
    SetState(ABState::LIST_DOWNLOAD_START);
    PrepareList(std::move(assetBundlesGroupsTypesList));
    SetState(ABState::LIST_DOWNLOAD_READY);
    // Without the file download the routine ends in LIST_DOWNLOAD_READY with the groups stored, so
    // a list from elsewhere can still be passed to UpdateAssetBundlesRMS.
    if (!startDownloadFile) {
        co_await kiln::NextFrame();
        co_return;
    }
    SetState(ABState::LIST_DOWNLOAD_IN_PROGRESS);
    // Both callbacks hold the manager as a plain pointer, so it has to outlive the transfer. The
    // target and the list's location are worked out here, before the wait begins.
    co_await DownloadFile(
        std::string(AssetBundlesSettings::listFileName),
        abSettings->serverAssetBundlesListLocation(GetCurrentTarget()), std::string(), nullptr,
        [this](const std::string& name, const std::string& text, std::uint64_t bytes) {
            ListDownloadDoneCallback(name, text, bytes);
        },
        [this](const std::string& name, std::int32_t code, const std::string& message) {
            ListDownloadErrorCallback(name, code, message);
        });
}

void AssetBundlesManagerAbstract::ListDownloadDoneCallback(const std::string& fileName,
                                                           const std::string& sDownloaded,
                                                           std::uint64_t nBytes) {
    DebugLog(fmt::format("AssetBundlesManager: list {} received ({} bytes)", fileName, nBytes));
    // A list from the download server comes in its envelope (plain or
    // scrambled), like the shipped one.
    const kiln::Expected<std::string> text = abUtils->StringDecrypt(sDownloaded);
    // A failed decrypt passes its error on in place of a parse, so the single check below covers a
    // broken envelope and a broken list alike.
    const kiln::Expected<AssetBundlesList> list =
        text ? AssetBundlesList::Parse(*text) : kiln::Unexpected{text.error()};
    if (!list) {
        DebugLog("Error parsing response for resource API Call - exception: " +
                 list.error().Describe());
        // The state changes before the error is reported, so a handler that asks for the state
        // sees LIST_DOWNLOAD_ERROR. The -1 fills the place of a response code, since the transfer
        // itself succeeded.
        SetState(ABState::LIST_DOWNLOAD_ERROR);
        OnCommunicationError(DownloadType::LIST, -1, "parsingError");
        return;
    }
    // The pointer leads to a local list, so the merge has to be finished with it when this call
    // returns.
    UpdateAssetBundlesRMS(&*list);
}

void AssetBundlesManagerAbstract::ListDownloadErrorCallback(const std::string& fileName,
                                                            std::int32_t responseCode,
                                                            const std::string& errorMessage) {
    DebugLog(fmt::format("AssetBundlesManager: list {} failed: {} {}", fileName, responseCode,
                         errorMessage));
    OnCommunicationError(DownloadType::LIST, responseCode, errorMessage);
}

void AssetBundlesManagerAbstract::UpdateAssetBundlesRMS(const AssetBundlesList* downloadedList) {
    DebugLog("AssetBundlesManager: UpdateAssetBundlesRMS");
    if (!IsReadyToUse() || !abRMS) {
        OnManagerNotReadyToUse("UpdateAssetBundlesRMS");
        return;
    }
    // A null list skips the merge but still ends in LIST_DOWNLOAD_DONE with the finished report,
    // so a caller can complete the step without new data.
    if (downloadedList) {
        // The embedded list is loaded late, only when a merge needs it as the source for restored
        // groups.
        if (!abEmbeddedListLoaded) LoadAssetBundlesEmbeddedList();
        static const GroupTypeList kNoGroups;
        const GroupTypeList& groups =
            assetBundlesGroupTypesListToUpdate ? *assetBundlesGroupTypesListToUpdate : kNoGroups;
        const AssetBundlesMergeResult result = AssetBundlesListMerge::UpdateAssetBundlesRMS(
            *abRMS, *downloadedList, groups, abEmbeddedList.get(), GetSpecificData());
        // The flag is only ever raised here and PrepareList lowers it, so it covers the lists
        // merged since the last preparation.
        if (result.restoredFromEmbedded) restoredFromEmbedded = true;
        for (const std::string& name : result.skippedNames) {
            kiln::Log::Warning("received bundle name skipped: '{}' is not a plain file name", name);
        }
        // An unchanged list is not written again, which spares the file a needless rewrite.
        if (result.changed) SaveAssetBundlesRMS();
    }
    SetState(ABState::LIST_DOWNLOAD_DONE);
    OnDownloadFinished(DownloadType::LIST);
}

bool AssetBundlesManagerAbstract::AreDifferent(const AssetBundlesListElementAsset* pElement1,
                                               const AssetBundlesListElementAsset* pElement2) {
    return AssetBundlesListMerge::AreDifferent(pElement1, pElement2);
}

bool AssetBundlesManagerAbstract::CheckIfAssetBundlesGroupNeedsUpdate(
    AssetBundlesGroupsTypes groupType, std::string_view assetsHash) const {
    return AssetBundlesListMerge::CheckIfAssetBundlesGroupNeedsUpdate(abRMS.get(), groupType,
                                                                      assetsHash);
}

}  // namespace nomzo
