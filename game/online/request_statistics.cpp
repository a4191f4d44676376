#include "game/online/request_statistics.h"

#include <exception>
#include <utility>

#include "game/core/device/app_info.h"
#include "game/menus/loading_manager.h"
#include "game/online/request_manager.h"
#include "kiln/net/http.h"
#include "kiln/services/log.h"

namespace nomzo {

std::optional<std::vector<std::int64_t>> ScoreReceiveData::RewardsToReport() const {
    if (!scores) return std::nullopt;
    const std::vector<std::int64_t>* chosen = nullptr;
    for (const ScoreReceiveData_Score& score : *scores) {
        if (chosen == nullptr || chosen->empty()) chosen = &score.rewards;
    }
    if (chosen == nullptr) return std::nullopt;
    return *chosen;
}

RequestScore::RequestScore(RequestManager* controller, bool bHasLoading)
    : NetRequestBase(typeid(RequestScore), controller, false), m_bHasLoading(bHasLoading) {
    ReqLoadingType = ELoadingObjType::REQ_SCORE;
    ClearListeners();
}

void RequestScore::StartRequest() {
    NetRequestBase::StartRequest();
    const GameStatsOnlinePort& port = GameStatsOnlinePort::Get();
    std::optional<GameStatsUpload> upload =
        port.gameStatsBody ? port.gameStatsBody() : std::nullopt;
    m_sentGames = upload ? std::move(upload->games) : std::vector<std::int64_t>{};
    SetRequest(MethodEnum::post, upload ? std::move(upload->body) : std::string(emptyPayload));
}

void RequestScore::EndLoading() {
    if (m_bHasLoading) LoadingManager::Instance().RemoveLoading(ELoadingObjType::REQ_SCORE);
    m_bHasLoading = false;
}

void RequestScore::ForceStop() {
    NetRequestBase::ForceStop();
    EndLoading();
}

void RequestScore::Notify(bool success, const std::vector<std::int64_t>* rewards) {
    // Taken out first: a listener may start another request, which drops
    // the listeners of the new one, and those hear only the next answer.
    const std::unique_ptr<Answered> present = std::move(answered_());
    answered_() = std::make_unique<Answered>();
    present->Emit(success, rewards);
}

void RequestScore::ProcessResponse(bool success) {
    NetRequestBase::ProcessResponse(success);
    EndLoading();
    // A stop only ends the waiting: an answer that came means the backend
    // counted the games, and keeping them would send them again.
    if (!success || !kiln::IsSuccessStatus(GetResponseCode())) {
        // The queue waits for the next upload.
        m_bExecutedWithSuccess = false;
        Notify(false, nullptr);
        return;
    }
    const std::string answerText = GetResponsePayload();
    ScoreReceiveData answer;
    try {
        answer = kiln::ReadRecord<ScoreReceiveData>(answerText);
    } catch (const std::exception& error) {
        // Whether the backend counted the games is unknown: they stay queued
        // and go again with the next upload.
        kiln::Log::Error("Error parsing response for game-stats API Call - exception: {}",
                         error.what());
        m_bExecutedWithSuccess = false;
        Notify(false, nullptr);
        return;
    }
    const GameStatsOnlinePort& port = GameStatsOnlinePort::Get();
    if (port.onScoreAnswer) port.onScoreAnswer(answer, answerText, m_sentGames);
    const std::optional<std::vector<std::int64_t>> rewards = answer.RewardsToReport();
    Notify(true, rewards ? &*rewards : nullptr);
}

// RequestManager's statistics endpoint ------------------------------------------------

bool RequestManager::Request_GameStats_Post(bool bAddLoading) {
    if (!AppInfo::IsConnectedToNetwork(EInternetPopupType::NONE)) return false;
    const GameStatsOnlinePort& port = GameStatsOnlinePort::Get();
    if (!port.gameStatsBody || !port.gameStatsBody()) return false;
    TryExecuteRequest(std::make_shared<RequestScore>(this, bAddLoading), bAddLoading, false);
    return true;
}

void RequestManager::StartListeningForSetScore(RequestScore::Listener listener) {
    RequestScore::AddListener(std::move(listener));
}

}  // namespace nomzo
