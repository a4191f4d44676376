#include "game/online/requests/request_gdpr_link.h"

#include <exception>

#include "game/core/device/app_info.h"
#include "game/core/texts/global_texts_manager.h"
#include "game/menus/loading_manager.h"
#include "game/menus/menu_custom_popups_builder.h"
#include "game/menus/text_hyper.h"
#include "game/online/request_manager.h"
#include "game/online/requests/request_errors.h"
#include "game/online/requests/request_shop.h"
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
    if (!success) {
        // The personal-data service's own failures have texts of their own;
        // anything else is unexpected.
        const TextsData& texts = GlobalTextsManager::TXT();
        if (eResponseHeaderXCode == EHeaderXCode::TUXO_SERVER_DOWN) {
            ShowRequestErrorPopup(texts.TUXO_SERVER_DOWN.str());
        } else if (eResponseHeaderXCode == EHeaderXCode::TUXO_UPDATE_NOT_SENT) {
            ShowRequestErrorPopup(texts.TUXO_UPDATE_NOT_SENT.str());
        } else {
            MenuCustomPopupsBuilder::ShowUnexpectedErrorPopup("", nullptr);
        }
        return;
    }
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
