/*
 * Fetches the game settings from the backend and hands them out in two steps, so that a bad answer
 * changes nothing. ReadGameSettingsAnswer turns the body into a GameSettingsAnswer or throws;
 * ProcessResponse applies the result after that reading has succeeded. The lists go through the
 * AccountProgressPort hook and the rate-me rules to RateMeManager. Request_GameSettings_Get starts
 * the exchange when the device is online.
 */
#include "game/online/account/request_game_settings.h"

#include <exception>
#include <utility>

#include "game/core/device/app_info.h"
#include "game/online/account/account_ports.h"
#include "game/online/request_manager.h"
#include "kiln/data/record.h"
#include "kiln/services/log.h"

namespace nomzo {

namespace {

// Treats a null value like a missing key. The pointer leads into the document, so it must not
// outlive it.
const nlohmann::json* Present(const nlohmann::json& document, const char* key) {
    const auto it = document.find(key);
    return it == document.end() || it->is_null() ? nullptr : &*it;
}

// Returns a copy, which stays valid once the parsed document is gone. An empty list comes back as
// a present, empty list, not as nullopt.
std::optional<nlohmann::json> ReadRecordList(const nlohmann::json& document, const char* key) {
    const nlohmann::json* list = Present(document, key);
    if (list == nullptr) return std::nullopt;
    if (!list->is_array()) throw kiln::JsonError(key, "not a list");
    if (list->size() > GameSettingsAnswer::kMaxEntries) {
        throw kiln::JsonError(
            key, "more than " + std::to_string(GameSettingsAnswer::kMaxEntries) + " entries");
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        if (!(*list)[i].is_object()) {
            // Puts the index in the path: for [{"stage": 1}, 7] under classicSettings the error
            // names "classicSettings[1]".
            throw kiln::JsonError(std::string(key) + "[" + std::to_string(i) + "]",
                                  "not an object");
        }
    }
    return *list;
}

}  // namespace

GameSettingsAnswer ReadGameSettingsAnswer(const std::string& body) {
    // With exceptions turned off, the parser marks bad text, an empty body included, as discarded;
    // the next line turns that into a JsonError.
    const nlohmann::json document = nlohmann::json::parse(body, nullptr, false);
    if (document.is_discarded()) throw kiln::JsonError("", "not JSON");
    if (!document.is_object()) throw kiln::JsonError("", "the answer is not a JSON object");
    GameSettingsAnswer answer;
    answer.continueSettings = ReadRecordList(document, "continueSettings");
    answer.classicSettings = ReadRecordList(document, "classicSettings");
    if (const nlohmann::json* rules = Present(document, "rateMeSettings")) {
        if (!rules->is_object()) throw kiln::JsonError("rateMeSettings", "not an object");
        RateMeSettings read;
        try {
            kiln::FromJson(*rules, read);
        } catch (const kiln::JsonError& error) {
            // Prefixes the inner path, so a bad "frequency" is reported as
            // "rateMeSettings.frequency"; an error without a path gets no trailing dot.
            const std::string at = error.Path().empty() ? "" : "." + error.Path();
            throw kiln::JsonError("rateMeSettings" + at, error.Problem());
        }
        answer.rateMeSettings = read;
    }
    return answer;
}

RequestGameSettings::RequestGameSettings(RequestManager* controller, bool bShowPopupError)
    : NetRequestBase(typeid(RequestGameSettings), controller, bShowPopupError) {
    ReqLoadingType = ELoadingObjType::REQ_GAME_SETTINGS;
}

void RequestGameSettings::StartRequest() {
    NetRequestBase::StartRequest();
    SetRequest(MethodEnum::get, std::string(emptyPayload));
}

void RequestGameSettings::ProcessResponse(bool success) {
    NetRequestBase::ProcessResponse(success);
    // Comes before the success check so that a failed request takes down its loading entry too.
    LoadingManager::Instance().RemoveLoading(ReqLoadingType);
    if (!success) return;
    GameSettingsAnswer answer;
    try {
        answer = ReadGameSettingsAnswer(GetResponsePayload());
    } catch (const std::exception& error) {
        // The transfer itself worked, so the request is marked as failed here, where the body
        // turns out to be unreadable.
        m_bExecutedWithSuccess = false;
        kiln::Log::Error("Error parsing response for gameSettings API Call - exception: {}",
                         error.what());
        return;
    }
    if (const auto& apply = AccountProgressPort::Get().applyGameSettings) {
        // A null pointer means that the answer lacks that list. Both pointers lead into the local
        // answer, which ends with this method.
        apply(answer.continueSettings ? &*answer.continueSettings : nullptr,
              answer.classicSettings ? &*answer.classicSettings : nullptr);
    } else if (answer.continueSettings || answer.classicSettings) {
        kiln::Log::Warning("game settings arrived with no economy to take them");
    }
    if (answer.rateMeSettings) {
        RateMeManager::Instance().AddOrRefreshRateMeSettings(&*answer.rateMeSettings);
    }
}

void RequestManager::Request_GameSettings_Get() {
    // Offline this returns before a request object exists, so nothing is sent and ProcessResponse
    // does not run.
    if (!AppInfo::IsConnectedToNetwork(EInternetPopupType::NONE)) return;
    TryExecuteRequest(std::make_shared<RequestGameSettings>(this, true), true, false);
}

}  // namespace nomzo
