/*
 * Fetches the tournament list and passes a good answer's text on twice, first to the bundle
 * manager, then to the handler. The constructor fixes the content query, StartRequest sends a GET,
 * and ProcessResponse ends the loading before it reports KILLED, FAILED or OK.
 */
#include "game/online/request_tournament.h"

#include <utility>

#include "game/core/bundles/ab_game.h"
#include "kiln/net/http.h"

namespace nomzo {

const AssetBundlesManager::GroupTypeList& GameContentGroups() {
    using G = AssetBundlesGroupsTypes;
    static const AssetBundlesManager::GroupTypeList groups = {G::GAME,   G::COFFEEBREAKS, G::FRUITS,
                                                              G::GHOSTS, G::PELLETS,      G::NOMZO};
    return groups;
}

RequestTournament::RequestTournament(RequestManager* controller, Handler onAnswer)
    : NetRequestBase(typeid(RequestTournament), controller, false),
      resources(AssetBundlesManager::ComputeResourcesURI(&GameContentGroups())),
      onAnswer_(std::move(onAnswer)) {
    ReqLoadingType = ELoadingObjType::REQ_TOURNAMENTS;
}

void RequestTournament::StartRequest() {
    NetRequestBase::StartRequest();
    SetRequest(MethodEnum::get, std::string(emptyPayload));
}

void RequestTournament::ProcessResponse(bool success) {
    NetRequestBase::ProcessResponse(success);
    LoadingManager::Instance().RemoveLoading(ReqLoadingType);
    if (!onAnswer_) return;
    // Tested before success, because a killed request can still come in with success true.
    if (m_eRequestState == ERequestState::KILL) {
        onAnswer_(ETournamentsAnswer::KILLED, {});
        return;
    }
    if (!success || !kiln::IsSuccessStatus(GetResponseCode())) {
        m_bExecutedWithSuccess = false;
        onAnswer_(ETournamentsAnswer::FAILED, {});
        return;
    }
    // The handler's string_view points into this local string, so a handler that needs the text
    // later has to copy it.
    const std::string body = GetResponsePayload();
    if (AssetBundlesManager* bundles = AssetBundlesManager::Instance()) {
        bundles->UpdateResourcesList(body);
    }
    onAnswer_(ETournamentsAnswer::OK, body);
}

}  // namespace nomzo
