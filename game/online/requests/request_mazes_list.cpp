#include "game/online/requests/request_mazes_list.h"

#include "game/core/bundles/ab_game.h"
#include "game/core/device/app_info.h"
#include "game/online/request_manager.h"
#include "game/online/request_tournament.h"
#include "kiln/services/log.h"

namespace nomzo {

RequestMazesList::RequestMazesList(RequestManager* controller, bool bShowPopupError)
    : NetRequestBase(typeid(RequestMazesList), controller, bShowPopupError) {
    ReqLoadingType = ELoadingObjType::REQ_MAZES_LIST;
}

void RequestMazesList::StartRequest() {
    NetRequestBase::StartRequest();
    resources = AssetBundlesManager::ComputeResourcesURI(&GameContentGroups());
    SetRequest(MethodEnum::get, std::string(emptyPayload));
}

void RequestMazesList::ProcessResponse(bool success) {
    NetRequestBase::ProcessResponse(success);
    LoadingManager::Instance().RemoveLoading(ReqLoadingType);
    const MazesOnlinePort& port = MazesOnlinePort::Get();
    if (m_eRequestState == ERequestState::KILL || !success) {
        m_bExecutedWithSuccess = false;
        if (port.onMazesList) port.onMazesList(nullptr);
        return;
    }
    const std::string body = GetResponsePayload();
    if (AssetBundlesManager* bundles = AssetBundlesManager::Instance()) {
        bundles->UpdateResourcesList(body);
    }
    if (!port.onMazesList) {
        kiln::Log::Warning("a mazes list arrived with no catalogue to take it");
        return;
    }
    if (!port.onMazesList(&body)) m_bExecutedWithSuccess = false;
}

void RequestManager::Request_MazesGet(bool bShowPopupError) {
    if (!AppInfo::IsConnectedToNetwork(EInternetPopupType::NONE)) return;
    TryExecuteRequest(std::make_shared<RequestMazesList>(this, bShowPopupError), bShowPopupError,
                      false);
}

}  // namespace nomzo
