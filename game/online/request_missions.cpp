/*
 * Runs the missions exchanges from the connectivity test to the hand-over of the answer, and holds
 * the rules for showing a mission's progress. A Request_ method of RequestManager builds a request
 * and passes it to TryExecuteRequest; the shared base sends it, drops its loading reason, parses
 * the answer and calls the subclass's OnAnswer. OnAnswer reaches the rest of the game through the
 * hooks of MissionsOnlinePort, testing each for being empty before the call. Missions travel as
 * one list that is moved along, while bundles and wallet are read again from the payload text.
 */
#include "game/online/request_missions.h"

#include <exception>
#include <utility>

#include "game/core/base/time_manager.h"
#include "game/core/device/app_info.h"
#include "game/core/texts/global_texts_manager.h"
#include "game/online/request_manager.h"
#include "kiln/net/http.h"
#include "kiln/services/log.h"

namespace nomzo {

namespace {

const MissionsOnlinePort& Port() {
    return MissionsOnlinePort::Get();
}

// Lets a constructor turn its loading flag into the optional reason the base expects; nullopt
// makes EndLoading do nothing.
std::optional<ELoadingObjType> LoadingIf(bool add, ELoadingObjType reason) {
    return add ? std::optional<ELoadingObjType>(reason) : std::nullopt;
}

}  // namespace

// The list is replaced as a whole, never merged. For a real set, a non-cumulative target received
// as 3 of 10 is stored as 0 of 10; a simulated set keeps the 3, because there the progress is the
// result asked for.
void MissionsConfigurationsReceiveData::UpdateData(bool bSimulated,
                                                   MissionConfigurations newConfigurations) {
    missionConfigurations = std::move(newConfigurations);
    if (bSimulated) return;
    for (MissionsReceiveData_Configuration& configuration : missionConfigurations) {
        for (MissionsReceiveData_Mission& mission : configuration.missions) {
            if (mission.cumulative) continue;
            for (MissionTarget& target : mission.targets) target.progress = 0;
        }
    }
}

bool MissionsReceiveData_Mission::ShowCompleted() const {
    return status == EMissionStatus::COMPLETED || status == EMissionStatus::CLAIMED;
}

// Progress is capped at the target, and a done mission shows full targets whatever was received: 3
// of 10 and 7 of 5 give "3/10 , 5/5" while in progress and "10/10 , 5/5" once COMPLETED.
std::string MissionsReceiveData_Mission::GetProgressText() const {
    if (!cumulative) return GlobalTextsManager::TXT().GetString("IN_ONE_GAME");
    if (!IsProgressDataValid()) return ShowCompleted() ? "1/1" : "0/0";
    std::string out;
    for (const MissionTarget& t : targets) {
        if (!out.empty()) out += " , ";
        const std::int64_t shown = ShowCompleted() || t.progress > t.target ? t.target : t.progress;
        out += std::to_string(shown) + "/" + std::to_string(t.target);
    }
    return out;
}

// Each share is capped at 1, so an overshot target can't make up for another one. Targets 5 of 10
// and 8 of 4 give (0.5 + 1) / 2 = 0.75.
float MissionsReceiveData_Mission::GetFillAmount() const {
    if (ShowCompleted()) return 1.0f;
    // Also keeps the final division from running with a size of 0.
    if (!IsProgressDataValid()) return 0.0f;
    float sum = 0.0f;
    for (const MissionTarget& t : targets) {
        // Avoids dividing by zero; the target still counts in the divisor, so 5 of 10 beside a
        // target of 0 gives 0.25.
        if (t.target <= 0) continue;
        sum += t.progress > t.target
                   ? 1.0f
                   : static_cast<float>(t.progress) / static_cast<float>(t.target);
    }
    return sum / static_cast<float>(targets.size());
}

// RequestMissionsBase ----------------------------------------------------------------

RequestMissionsBase::RequestMissionsBase(std::type_index type, RequestManager* controller,
                                         MethodEnum eMethod, std::optional<ELoadingObjType> loading)
    : NetRequestBase(type, controller, false), method_(eMethod), loading_(loading) {
    if (loading_) ReqLoadingType = *loading_;
}

// Body() is asked for here and not at construction, so the check sends the statistics as they
// stand when the exchange starts.
void RequestMissionsBase::StartRequest() {
    NetRequestBase::StartRequest();
    SetRequest(method_, Body());
}

// The loading reason goes first, so it is released whether or not the answer can be read. The
// success flag is set before OnAnswer because the subclasses pass it on to the missions screen.
void RequestMissionsBase::ProcessResponse(bool success) {
    NetRequestBase::ProcessResponse(success);
    EndLoading();
    std::optional<MissionConfigurations> missions = ReadAnswer(success);
    m_bExecutedWithSuccess = missions.has_value();
    OnAnswer(std::move(missions));
}

void RequestMissionsBase::ForceStop() {
    NetRequestBase::ForceStop();
    EndLoading();
}

// Resetting the optional makes a second call harmless: after ForceStop has released the reason, a
// later ProcessResponse finds nothing to remove.
void RequestMissionsBase::EndLoading() {
    if (loading_) LoadingManager::Instance().RemoveLoading(*loading_);
    loading_.reset();
}

// Failed transport, a non-success status and an unreadable body all become nullopt, so OnAnswer
// sees one kind of failure. An empty list that parses is still a success.
std::optional<MissionConfigurations> RequestMissionsBase::ReadAnswer(bool success) {
    if (!success || !kiln::IsSuccessStatus(GetResponseCode())) return std::nullopt;
    try {
        auto answer = kiln::ReadRecord<MissionsConfigurationsReceiveData>(GetResponsePayload());
        // The explicit move is needed: a member of a local is not moved implicitly on return, and
        // the list would be copied.
        return std::move(answer.missionConfigurations);
    } catch (const std::exception& error) {
        kiln::Log::Error("Error parsing response for {} API Call - exception: {}", ApiName(),
                         error.what());
        return std::nullopt;
    }
}

// RequestMissionsGet -----------------------------------------------------------------

RequestMissionsGet::RequestMissionsGet(RequestManager* controller, bool bAddLoading)
    : RequestMissionsBase(typeid(RequestMissionsGet), controller, MethodEnum::get,
                          LoadingIf(bAddLoading, ELoadingObjType::REQ_MISSIONS_GET)),
      silent_(!bAddLoading) {}

// The failure time is static, so it outlives the request and is shared by all list requests. The
// screen comes last, after the new missions and bundles are handed over; a silent request records
// its failure without showing anything.
void RequestMissionsGet::OnAnswer(std::optional<MissionConfigurations> missions) {
    if (missions) {
        m_nTimestampFailed = 0;
        if (Port().updateConfigurations) Port().updateConfigurations(std::move(*missions));
        if (Port().refreshItemBundles) Port().refreshItemBundles(GetResponsePayload());
    } else {
        m_nTimestampFailed = TimeManager::EpochTime();
    }
    if (!silent_ && Port().showMissionScreen) {
        Port().showMissionScreen(m_bExecutedWithSuccess, false);
    }
}

// RequestMissionsCheck -----------------------------------------------------------------

RequestMissionsCheck::RequestMissionsCheck(RequestManager* controller)
    : RequestMissionsBase(typeid(RequestMissionsCheck), controller, MethodEnum::post,
                          ELoadingObjType::REQ_MISSIONS_CHECK) {}

std::string RequestMissionsCheck::Body() const {
    return Port().statisticsForCheck ? Port().statisticsForCheck() : std::string(emptyPayload);
}

// The result goes to the simulated hook, apart from the real configurations. The screen opens on
// failure too, with the success flag false.
void RequestMissionsCheck::OnAnswer(std::optional<MissionConfigurations> missions) {
    if (missions) {
        if (Port().updateConfigurationsSimulated) {
            Port().updateConfigurationsSimulated(std::move(*missions));
        }
        if (Port().refreshItemBundles) Port().refreshItemBundles(GetResponsePayload());
    }
    if (Port().showMissionScreen) Port().showMissionScreen(m_bExecutedWithSuccess, true);
}

// RequestMissionsClaim -----------------------------------------------------------------

RequestMissionsClaim::RequestMissionsClaim(RequestManager* controller, std::int32_t missionId)
    : RequestMissionsBase(typeid(RequestMissionsClaim), controller, MethodEnum::get,
                          ELoadingObjType::REQ_MISSIONS_CLAIM),
      missionId_(missionId) {}

// A failure changes no missions, bundles or wallet; it only raises the popup with the code from
// the response header.
void RequestMissionsClaim::OnAnswer(std::optional<MissionConfigurations> missions) {
    if (!missions) {
        if (Port().showErrorPopup) Port().showErrorPopup(static_cast<int>(ResponseHeaderXCode()));
        return;
    }
    // Looked up before the answer's configurations replace the claimed one.
    const std::int64_t reward = Port().missionReward ? Port().missionReward(missionId_) : 0;
    if (Port().updateConfigurations) Port().updateConfigurations(std::move(*missions));
    if (Port().refreshItemBundles) Port().refreshItemBundles(GetResponsePayload());
    if (Port().refreshWallet) Port().refreshWallet(GetResponsePayload(), reward);
}

// RequestManager's missions endpoints ----------------------------------------------------

void RequestManager::Request_PlayerMissions_Get(bool bAddLoading) {
    if (!AppInfo::IsConnectedToNetwork(EInternetPopupType::NONE)) {
        if (bAddLoading && Port().showMissionScreen) Port().showMissionScreen(false, false);
        return;
    }
    // The flag is passed twice: the request keeps it to release its reason and to decide on the
    // screen, the manager gets it for the start.
    TryExecuteRequest(std::make_shared<RequestMissionsGet>(this, bAddLoading), bAddLoading, false);
}

void RequestManager::Request_PlayerMissionsCheck_Post() {
    if (!AppInfo::IsConnectedToNetwork(EInternetPopupType::NONE)) {
        if (Port().showMissionScreen) Port().showMissionScreen(false, false);
        return;
    }
    TryExecuteRequest(std::make_shared<RequestMissionsCheck>(this), true, false);
}

void RequestManager::Request_PlayerMissionsClaim_Get(std::int32_t misison_id) {
    // Unlike the list with loading and the check, an offline claim ends without opening a screen.
    if (!AppInfo::IsConnectedToNetwork(EInternetPopupType::NONE)) return;
    TryExecuteRequest(std::make_shared<RequestMissionsClaim>(this, misison_id), true, false);
}

}  // namespace nomzo
