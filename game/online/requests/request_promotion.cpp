#include "game/online/requests/request_promotion.h"

#include <exception>
#include <utility>

#include "game/core/device/app_info.h"
#include "game/core/texts/global_texts_manager.h"
#include "game/online/request_manager.h"
#include "game/online/requests/request_shop.h"
#include "kiln/services/log.h"

namespace nomzo {

RequestPromotionUnlockCode::RequestPromotionUnlockCode(RequestManager* controller,
                                                       bool bShowPopupError, std::string code)
    : NetRequestBase(typeid(RequestPromotionUnlockCode), controller, bShowPopupError),
      m_sCode(std::move(code)) {
    ReqLoadingType = ELoadingObjType::REQ_PROMOTION_UNLOCK_CODE;
}

std::string RequestPromotionUnlockCode::EscapeQueryValue(const std::string& value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                           (byte >= '0' && byte <= '9') || byte == '-' || byte == '_' ||
                           byte == '.' || byte == '~';
        if (plain) {
            escaped += c;
        } else {
            escaped += '%';
            escaped += kHex[byte >> 4];
            escaped += kHex[byte & 0x0f];
        }
    }
    return escaped;
}

const char* RequestPromotionUnlockCode::ErrorTextKey(EHeaderXCode code) {
    switch (code) {
        case EHeaderXCode::PROMOTION_INVALID_CODE:
            return "PROMOTION_INVALID_CODE";
        case EHeaderXCode::PROMOTION_CODE_ALREADY_USED:
            return "PROMOTION_CODE_ALREADY_USED";
        case EHeaderXCode::PROMOTION_CODE_NOT_AVAILABLE:
            return "PROMOTION_CODE_NOT_AVAILABLE";
        case EHeaderXCode::PROMOTION_CODE_NEED_UPDATE:
            return "PROMOTION_CODE_NEED_UPDATE";
        default:
            return "ERROR_UNEXPECTED";
    }
}

std::string RequestPromotionUnlockCode::LoggedURL() const {
    return serverAddress() + serverURICommon() + sRequestVersion() + "promotion/unlock?code=<code>";
}

void RequestPromotionUnlockCode::StartRequest() {
    NetRequestBase::StartRequest();
    SetRequest(MethodEnum::get, std::string(emptyPayload));
}

void RequestPromotionUnlockCode::ShowErrorAndHide(const std::string& text) const {
    ShowRequestErrorPopup(text);
    if (const auto& hide = PromotionOnlinePort::Get().hideCodeInput) hide();
}

void RequestPromotionUnlockCode::ProcessResponse(bool success) {
    NetRequestBase::ProcessResponse(success);
    LoadingManager::Instance().RemoveLoading(ReqLoadingType);
    std::optional<PromotionUnlockReceivedData> answer;
    if (success) {
        try {
            answer = kiln::ReadRecord<PromotionUnlockReceivedData>(GetResponsePayload());
        } catch (const std::exception& error) {
            m_bExecutedWithSuccess = false;
            // The code the player typed stays out of the log.
            kiln::Log::Error(
                "Error parsing response for promotion/unlock?code=<code> API Call - exception: {}",
                error.what());
        }
    }
    const TextsData& texts = GlobalTextsManager::TXT();
    if (!m_bExecutedWithSuccess) {
        ShowErrorAndHide(texts.GetString(ErrorTextKey(eResponseHeaderXCode)));
        return;
    }
    if (!answer->group) {
        ShowErrorAndHide(texts.ERROR_UNEXPECTED.str());
        return;
    }
    if (const auto& unlock = PromotionOnlinePort::Get().unlockPromotionGroupWithUI) {
        unlock(answer->group->id);
    }
    if (const auto& hide = PromotionOnlinePort::Get().hideCodeInput) hide();
}

void RequestManager::Request_PromotionUnlockCode_Get(const std::string& code) {
    if (!AppInfo::IsConnectedToNetwork(EInternetPopupType::POPUP)) return;
    TryExecuteRequest(std::make_shared<RequestPromotionUnlockCode>(this, true, code), true, false);
}

}  // namespace nomzo
