/*
 * Turns leaderboard calls into GET requests and their JSON answers into records. The
 * RequestManager methods at the end check the network and pass a new request to TryExecuteRequest,
 * which calls StartRequest; the exchange later ends in ProcessResponse. The two page requests
 * share one template that holds a loading reason and reports to the caller's handler, while the
 * own scores leave through LeaderboardsOnlinePort. A force stop changes how an answer is judged,
 * so the KILL state has to be set before ProcessResponse runs.
 */
#include "game/online/request_leaderboard.h"

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

#include "game/core/device/app_info.h"
#include "game/online/request_manager.h"
#include "kiln/net/http.h"
#include "kiln/services/log.h"

namespace nomzo {

// RequestLeaderboardPage -------------------------------------------------------------

template <typename Answer>
RequestLeaderboardPage<Answer>::RequestLeaderboardPage(std::type_index type,
                                                       RequestManager* controller,
                                                       ELoadingObjType reason, std::string params,
                                                       Handler onAnswer)
    : NetRequestBase(type, controller, false),
      reason_(reason),
      m_sParams(std::move(params)),
      onAnswer_(std::move(onAnswer)) {
    // The manager reads this field before it calls StartRequest, so it must name the same reason
    // that SetLoading works with.
    ReqLoadingType = reason;
}

// loading_ lets only real changes through. After ForceStop has lifted the reason, the
// SetLoading(false) in ProcessResponse finds it already off and does not remove it a second time.
template <typename Answer>
void RequestLeaderboardPage<Answer>::SetLoading(bool on) {
    if (loading_ == on) return;
    loading_ = on;
    if (on) {
        LoadingManager::Instance().AddLoading(reason_);
    } else {
        LoadingManager::Instance().RemoveLoading(reason_);
    }
}

template <typename Answer>
void RequestLeaderboardPage<Answer>::StartRequest() {
    NetRequestBase::StartRequest();
    SetLoading(true);
    SetRequest(MethodEnum::get, std::string(emptyPayload));
}

// Lifts the loading reason at the stop itself instead of waiting for the exchange to end. The
// handler is not told here; it hears of the stop from ProcessResponse.
template <typename Answer>
void RequestLeaderboardPage<Answer>::ForceStop() {
    NetRequestBase::ForceStop();
    SetLoading(false);
}

// The outcome starts as FAILED and is raised only by a kill or a parsed record, so every path
// reaches the handler with a definite result. A 200 with unreadable text gives FAILED and null; a
// killed ranking with status 500 and a readable body gives OK and the record.
template <typename Answer>
void RequestLeaderboardPage<Answer>::ProcessResponse(bool success) {
    NetRequestBase::ProcessResponse(success);
    SetLoading(false);
    // A killed list reports nothing else: whatever arrived does not count. A
    // killed page of entries still reads what arrived, failed or not.
    constexpr bool kList = std::is_same_v<Answer, LeaderboardsListReceivedData>;
    const bool killed = m_eRequestState == ERequestState::KILL;
    std::optional<Answer> answer;
    ELeaderboardAnswer outcome = ELeaderboardAnswer::FAILED;
    if (killed && kList) {
        outcome = ELeaderboardAnswer::KILLED;
    } else if (killed || (success && kiln::IsSuccessStatus(GetResponseCode()))) {
        // ReadRecord throws on text it cannot turn into an Answer. Catching it here keeps FAILED
        // and an empty answer, and the handler below is still called.
        try {
            answer = kiln::ReadRecord<Answer>(GetResponsePayload());
            outcome = ELeaderboardAnswer::OK;
        } catch (const std::exception& error) {
            kiln::Log::Error("Error parsing response for tournaments API Call - exception: {}",
                             error.what());
        }
    }
    // Overwrites what the base class took from success: unreadable text behind a 200 turns it to
    // false, a killed ranking that parsed turns it to true.
    m_bExecutedWithSuccess = answer.has_value();
    // The pointer leads to a local, so it is valid only during the call; a handler that needs the
    // record later has to copy it.
    if (onAnswer_) onAnswer_(outcome, answer ? &*answer : nullptr);
}

// The template's members are defined in this .cpp, so other sources can link only against the
// answer types instantiated here. A page request with a new answer type needs its own line.
template class RequestLeaderboardPage<LeaderboardsListReceivedData>;
template class RequestLeaderboardPage<LeaderboardReceivedData>;

// The type ends up in the address: 3 gives "leaderboard/3".
RequestLeaderboardsList::RequestLeaderboardsList(RequestManager* controller, int eGameType,
                                                 Handler onAnswer)
    : RequestLeaderboardPage(typeid(RequestLeaderboardsList), controller,
                             ELoadingObjType::REQ_LEADERBOARD_LIST, "/" + std::to_string(eGameType),
                             std::move(onAnswer)),
      m_eGameType(eGameType) {}

// Type 3 with game data 42 gives "leaderboard/3/42".
RequestLeaderboardData::RequestLeaderboardData(RequestManager* controller, int eGameType,
                                               int nGameData, Handler onAnswer)
    : RequestLeaderboardPage(
          typeid(RequestLeaderboardData), controller, ELoadingObjType::REQ_LEADERBOARD_DATA,
          "/" + std::to_string(eGameType) + "/" + std::to_string(nGameData), std::move(onAnswer)),
      m_eGameType(eGameType),
      m_nGameData(nGameData) {}

// RequestMyScores ---------------------------------------------------------------------

RequestMyScores::RequestMyScores(RequestManager* controller)
    : NetRequestBase(typeid(RequestMyScores), controller, false) {}

void RequestMyScores::StartRequest() {
    NetRequestBase::StartRequest();
    SetRequest(MethodEnum::get, std::string(emptyPayload));
}

void RequestMyScores::ProcessResponse(bool success) {
    NetRequestBase::ProcessResponse(success);
    // A killed request reads what arrived, failed or not.
    if (m_eRequestState != ERequestState::KILL &&
        (!success || !kiln::IsSuccessStatus(GetResponseCode()))) {
        m_bExecutedWithSuccess = false;
        return;
    }
    try {
        const auto answer = kiln::ReadRecord<MyLeaderboardScoresReceivedData>(GetResponsePayload());
        const LeaderboardsOnlinePort& port = LeaderboardsOnlinePort::Get();
        // With no listener set the parsed scores are dropped. The call sits inside the try, so a
        // std::exception thrown by the listener also ends in the catch below.
        if (port.onMyScores) port.onMyScores(answer);
    } catch (const std::exception& error) {
        m_bExecutedWithSuccess = false;
        kiln::Log::Error("Error parsing response for RequestMyScores API Call - exception: {}",
                         error.what());
    }
}

// RequestManager's leaderboard endpoints -------------------------------------------------

bool RequestManager::Request_LeaderboardList_Get(int eType,
                                                 RequestLeaderboardsList::Handler onAnswer) {
    if (!AppInfo::IsConnectedToNetwork(EInternetPopupType::FLOATING_TEXT)) return false;
    TryExecuteRequest(std::make_shared<RequestLeaderboardsList>(this, eType, std::move(onAnswer)),
                      true, false);
    // True means that the network check passed. What TryExecuteRequest returned, such as a
    // duplicate being turned away, is not passed on.
    return true;
}

bool RequestManager::Request_Leaderboard_Get(int eType, int nGameData,
                                             RequestLeaderboardData::Handler onAnswer) {
    if (!AppInfo::IsConnectedToNetwork(EInternetPopupType::FLOATING_TEXT)) return false;
    TryExecuteRequest(
        std::make_shared<RequestLeaderboardData>(this, eType, nGameData, std::move(onAnswer)), true,
        false);
    return true;
}

// Offline this returns without telling the caller or the port, and no loading reason is asked for.
void RequestManager::Request_MyScores_Get() {
    if (!AppInfo::IsConnectedToNetwork(EInternetPopupType::NONE)) return;
    TryExecuteRequest(std::make_shared<RequestMyScores>(this), false, false);
}

}  // namespace nomzo
