#include "game/online/requests/request_player_statistics.h"

#include <exception>

#include "game/core/device/app_info.h"
#include "game/menus/menu_custom_popups_builder.h"
#include "game/menus/menu_manager.h"
#include "game/online/request_manager.h"
#include "kiln/net/http.h"
#include "kiln/services/log.h"

namespace nomzo {

RequestPlayerStatistics::RequestPlayerStatistics(RequestManager* controller)
    : NetRequestBase(typeid(RequestPlayerStatistics), controller, false) {
    ReqLoadingType = ELoadingObjType::REQ_PLAYER_STATISTICS;
}

void RequestPlayerStatistics::StartRequest() {
    NetRequestBase::StartRequest();
    LoadingManager::Instance().AddLoading(ReqLoadingType);
    SetRequest(MethodEnum::get, std::string(emptyPayload));
}

void RequestPlayerStatistics::ProcessResponse(bool success) {
    NetRequestBase::ProcessResponse(success);
    LoadingManager::Instance().RemoveLoading(ReqLoadingType);
    if (!success) {
        MenuCustomPopupsBuilder::ShowUnexpectedErrorPopup("", nullptr);
        return;
    }
    try {
        auto answer = kiln::ReadRecord<PlayerStatisticsReceiveData>(GetResponsePayload());
        s_lastReceived_ = std::move(answer.playerStats);
    } catch (const std::exception& error) {
        m_bExecutedWithSuccess = false;
        kiln::Log::Error("Error parsing response for player stats API Call - exception: {}",
                         error.what());
        MenuCustomPopupsBuilder::ShowUnexpectedErrorPopup("", nullptr);
        return;
    }
    if (MenuManager* menus = MenuManager::Instance()) {
        menus->SetNextScreen(EMenuScreenType::MENU_SCREEN_MYPROFILE, true, true,
                             EMenuScreenType::MENU_SCREEN_NONE);
    }
}

void RequestManager::Request_PlayerStatistics_Get() {
    if (!AppInfo::IsConnectedToNetwork(EInternetPopupType::FLOATING_TEXT)) return;
    TryExecuteRequest(std::make_shared<RequestPlayerStatistics>(this), true, false);
}

}  // namespace nomzo
