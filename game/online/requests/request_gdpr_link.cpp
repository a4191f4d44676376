#include "game/online/requests/request_gdpr_link.h"

#include <exception>

#include "game/core/device/app_info.h"
#include "game/menus/loading_manager.h"
#include "game/menus/text_hyper.h"
#include "game/online/request_manager.h"
#include "kiln/services/log.h"

namespace nomzo {

RequestGetGdprLink::RequestGetGdprLink(RequestManager* controller)
    : NetRequestBase(typeid(RequestGetGdprLink), controller, false) {
    ReqLoadingType = ELoadingObjType::REQ_GDPR_LINK;
}

void RequestGetGdprLink::StartRequest() {
    NetRequestBase::StartRequest();
    LoadingManager::Instance().AddLoading(ReqLoadingType);
    SetRequest(MethodEnum::get, std::string(emptyPayload));
}

void RequestGetGdprLink::ProcessResponse(bool success) {
    NetRequestBase::ProcessResponse(success);
    LoadingManager::Instance().RemoveLoading(ReqLoadingType);
    if (!success) return;
    GdprLinkReceivedData answer;
    try {
        answer = kiln::ReadRecord<GdprLinkReceivedData>(GetResponsePayload());
    } catch (const std::exception& error) {
        m_bExecutedWithSuccess = false;
        kiln::Log::Error("Error parsing response for GdprLink API Call - exception: {}",
                         error.what());
        return;
    }
    if (!answer.url.empty()) (void)OpenExternalLink(answer.url);
}

void RequestManager::Request_GetGdprLink_Get() {
    if (!AppInfo::IsConnectedToNetwork(EInternetPopupType::FLOATING_TEXT)) return;
    TryExecuteRequest(std::make_shared<RequestGetGdprLink>(this), true, false);
}

}  // namespace nomzo
