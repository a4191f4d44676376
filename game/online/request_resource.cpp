/*
 * Fetches the content-bundle list and reports how the exchange ends to the bundle manager, which
 * holds the download state. The query is computed from that manager's groups when the request
 * starts, and a good answer is merged into its list. The manager is looked up again at each step
 * and may be absent, in which case the step leaves it out.
 */
#include "game/online/request_resource.h"

#include <string>

#include "game/core/bundles/ab_game.h"
#include "kiln/net/http.h"
#include "kiln/services/log.h"

namespace nomzo {

using ABState = AssetBundlesManagerAbstract::ABState;
using DownloadType = AssetBundlesManagerAbstract::DownloadType;

RequestResource::RequestResource(RequestManager* controller, bool bShowPopupError)
    : NetRequestBase(typeid(RequestResource), controller, bShowPopupError) {
    if (AssetBundlesManager* bundles = AssetBundlesManager::Instance()) {
        bundles->SetState(ABState::LIST_DOWNLOAD_IN_PROGRESS);
    }
}

void RequestResource::StartRequest() {
    NetRequestBase::StartRequest();
    const AssetBundlesManager::GroupTypeList* groups = nullptr;
    // Without a bundle manager the groups stay null, and the query is computed from that.
    if (AssetBundlesManager* bundles = AssetBundlesManager::Instance()) {
        bundles->SetState(ABState::LIST_DOWNLOAD_IN_PROGRESS);
        groups = bundles->GetAssetBundlesGroupsTypeListToUpdate();
    }
    // sRequestName appends this query, so it is filled before SetRequest.
    resources = AssetBundlesManager::ComputeResourcesURI(groups);
    SetRequest(MethodEnum::get, std::string(emptyPayload));
}

void RequestResource::ProcessResponse(bool success) {
    NetRequestBase::ProcessResponse(success);
    // A killed request has already reported its error in ForceStop; going on would report a second
    // outcome or merge an unwanted list.
    if (m_eRequestState == ERequestState::KILL) return;
    AssetBundlesManager* bundles = AssetBundlesManager::Instance();
    if (!bundles) return;
    // A list is read only from a 2xx answer.
    if (!success || !kiln::IsSuccessStatus(GetResponseCode())) {
        m_bExecutedWithSuccess = false;
        bundles->OnCommunicationError(DownloadType::LIST, -1, "communicationError");
        return;
    }
    // The backend's answer is plain JSON, not in the list envelope.
    const auto list = AssetBundlesList::Parse(GetResponsePayload());
    // Parse returns its error as a value instead of throwing, so no try block is needed here,
    // unlike the missions answers.
    if (!list) {
        m_bExecutedWithSuccess = false;
        kiln::Log::Error("Error parsing response for resource API Call - exception: {}",
                         list.error().Describe());
        bundles->OnCommunicationError(DownloadType::LIST, -1, "parsingError");
        return;
    }
    // The pointer refers to a local and is valid only during this call.
    bundles->UpdateAssetBundlesRMS(&*list);
}

void RequestResource::ForceStop() {
    NetRequestBase::ForceStop();
    if (AssetBundlesManager* bundles = AssetBundlesManager::Instance()) {
        bundles->OnCommunicationError(DownloadType::LIST, -1, "DOWNLOAD_FORCE_STOPPED");
    }
}

}  // namespace nomzo
