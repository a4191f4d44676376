/*
 * Keeps the list of running backend requests and allows one of each kind at a time. A request
 * enters through TryExecuteRequest, is listed, given its callbacks and started, then driven by the
 * ProcessRequest routine; its callback passes the result to ProcessResponse and takes it off the
 * list. Loading reasons go up before the start and are removed by the request itself, or by
 * ForceStop for one not yet started. The manager is a single component, claimed on activation, and
 * duplicates destroy themselves.
 */
#include "game/online/request_manager.h"

#include <algorithm>
#include <utility>

#include "game/core/base/zk_debug.h"
#include "game/core/bundles/ab_game.h"
#include "game/core/device/app_info.h"
#include "game/menus/top_bar_inventory.h"
#include "game/online/account/player_manager.h"
#include "game/online/purchases/iap_manager.h"
#include "game/online/request_resource.h"
#include "game/online/services/social_manager.h"
#include "kiln/core/engine.h"
#include "kiln/core/game_object.h"
#include "kiln/core/service_slot.h"
#include "kiln/services/log.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(RequestManagerBase, kiln::Component) {
    KILN_FIELD(bShowDebug);
}

KILN_REGISTER_COMPONENT(RequestManager, RequestManagerBase) {}

void RegisterOnlineTypes() {
    kiln::RegisterComponents<RequestManager, PlayerManager, zkSocialManager>();
    RegisterPurchasesTypes();
}

// RequestManagerBase ---------------------------------------------------------------

bool RequestManagerBase::ShowDebug() const {
    // Both switches must be on: the global one for all logs and this component's own field.
    return ZkDebug::enableAllLogs && bShowDebug;
}

void RequestManagerBase::DebugLog(std::string_view text) const {
    if (ShowDebug()) kiln::Log::Debug("{}", text);
}

// The request is taken by value so that the coroutine holds its own reference across the wait. It
// stays alive even if ForceStop or a callback takes it off the list meanwhile.
kiln::Routine RequestManagerBase::ProcessRequest(std::shared_ptr<RequestBase> request) {
    co_await request->OnRequestSend();
    request->OnRequestDone();
}

// RequestManager ------------------------------------------------------------------------

RequestManager* RequestManager::Instance() {
    if (!m_instance) {
        ZkDebug::Log(EZkDebugFilter::MANAGER_INSTANCE_IS_NULL,
                     "--- RequestManagerPlayer instance is null - and someone is trying to "
                     "access it ---");
        kiln::Log::Warning("no request manager: the backend call is skipped");
    }
    // May be null, after the warning above. Skipping the call is up to the caller, which has to
    // test the pointer as the lambda in OnCreated does.
    return m_instance.Get();
}

// A second manager marks itself, asks for its object to be destroyed and returns before it touches
// the shared set-up. The mark keeps OnActivated from claiming the instance for it.
void RequestManager::OnCreated() {
    if (m_instance && m_instance.Get() != this) {
        duplicate_ = true;
        kiln::Destroy(&gameObject());
        return;
    }
    RequestErrorsManager::Instance().Init();
    // Looks the manager up on each call instead of capturing this, so the port never holds a
    // pointer to a manager that is gone.
    TopBarInventoryPort::Get().requestPlayerStatistics = [] {
        if (RequestManager* requests = RequestManager::Instance()) {
            requests->Request_PlayerStatistics_Get();
        }
    };
    kiln::Engine::Get().DontDestroyOnLoad(&gameObject());
}

void RequestManager::OnActivated() {
    if (!duplicate_) kiln::ClaimInstance(m_instance, this, kiln::Duplicate::Replace);
}

// The result tells only whether the request was taken on; how the exchange went comes through the
// callbacks. A null request gets the same value as a duplicate.
RequestManager::ERequestState RequestManager::TryExecuteRequest(std::shared_ptr<RequestBase> req,
                                                                bool bAddLoading,
                                                                bool /*bNeedToCheckLogin*/) {
    return TryStartRequest(std::move(req), bAddLoading)
               ? ERequestState::WILL_EXECUTE
               : ERequestState::REMOVED_DUE_TO_DUPLICATE_REQUEST;
}

bool RequestManager::TryStartRequest(std::shared_ptr<RequestBase> req, bool bAddLoading) {
    if (!req) return false;
    for (const auto& running : m_arrCurrentExecutingRequests) {
        // By default the class alone decides. While the ranking of board 42 is running, one for
        // board 43 is turned away too, with no loading reason added and its handler not called.
        if (running->IsSameRequest(*req)) return false;
    }
    // Listed before the start, because an exchange that ends at once calls Remove during it. Added
    // afterwards, the finished request would stay listed and block its kind from then on.
    m_arrCurrentExecutingRequests.push_back(req);
    req->SetCallbacks([this](RequestBase& r) { DefaultOnSuccessDelegate(r); },
                      [this](RequestBase& r) { DefaultOnErrorDelegate(r); });
    // The reason goes up before the exchange starts: an exchange that ends at
    // once (no network stack) then removes it instead of leaving it behind.
    // A request without a reason of its own blocks nothing.
    if (bAddLoading && req->ReqLoadingType != ELoadingObjType::UNDEFINED) {
        LoadingManager::Instance().AddLoading(req->ReqLoadingType);
    }
    StartExecuteRequest(req);
    return true;
}

void RequestManager::StartExecuteRequest(const std::shared_ptr<RequestBase>& currentRequest) {
    // Must come before the routine, since this builds the address and body that the exchange
    // sends.
    currentRequest->StartRequest();
    StartRoutine(ProcessRequest(currentRequest), "RequestManager.ProcessRequest");
}

// Without reqToAdd a running request of class t is enough; with it, that request's IsSameRequest
// must agree as well.
bool RequestManager::IsSameTypeOfRequestInProgress(std::type_index t,
                                                   const RequestBase* reqToAdd) const {
    return std::any_of(m_arrCurrentExecutingRequests.begin(), m_arrCurrentExecutingRequests.end(),
                       [&](const std::shared_ptr<RequestBase>& running) {
                           return running->Type() == t &&
                                  (!reqToAdd || running->IsSameRequest(*reqToAdd));
                       });
}

// Matches by address, so removing a request that is no longer listed does nothing. This drops only
// the list's reference; ProcessRequest still holds its own.
void RequestManager::Remove(const RequestBase& request) {
    std::erase_if(m_arrCurrentExecutingRequests,
                  [&](const std::shared_ptr<RequestBase>& r) { return r.get() == &request; });
}

void RequestManager::DefaultOnSuccessDelegate(RequestBase& request) {
    // The list keeps the request alive while its handler runs.
    request.ProcessResponse(true);
    // Comes after the handler, so while ProcessResponse runs, a new request of the same kind still
    // counts as a duplicate.
    Remove(request);
}

// A failure goes through the same handler as a success, so the endpoint can release its loading
// reason and tell its caller.
void RequestManager::DefaultOnErrorDelegate(RequestBase& request) {
    request.ProcessResponse(false);
    Remove(request);
}

void RequestManager::ForceStop() {
    // A copy: a request's stop may report to others, which may ask for more.
    const auto running = m_arrCurrentExecutingRequests;
    for (const auto& request : running) {
        // A request still in NONE has not started, so its reason and its place in the list are
        // given up here. The others stay listed until their callback runs, and keep blocking their
        // kind until then.
        if (request->GetRequestState() == RequestBase::ERequestState::NONE) {
            LoadingManager::Instance().RemoveLoading(request->ReqLoadingType);
            Remove(*request);
        }
        // Still valid after Remove, because the copied list holds a reference.
        request->ForceStop();
    }
}

void RequestManager::Request_Resource_Get() {
    if (!AppInfo::IsConnectedToNetwork(EInternetPopupType::NONE)) {
        // The bundle manager is told of the missing network through its state, since this call
        // returns nothing. It may not exist yet, hence the test.
        if (AssetBundlesManager* bundles = AssetBundlesManager::Instance()) {
            bundles->SetState(
                AssetBundlesManagerAbstract::ABState::LIST_DOWNLOAD_NO_INTERNET_ERROR);
        }
        return;
    }
    TryExecuteRequest(std::make_shared<RequestResource>(this, false), false, false);
}

void RequestManager::Request_Tournament_Get(
    std::function<void(ETournamentsAnswer, std::string_view)> onAnswer) {
    if (!AppInfo::IsConnectedToNetwork(EInternetPopupType::NONE)) {
        // Offline the handler is called before this method returns, with an empty text, so callers
        // must be ready for an immediate answer.
        if (onAnswer) onAnswer(ETournamentsAnswer::OFFLINE, {});
        return;
    }
    TryExecuteRequest(std::make_shared<RequestTournament>(this, std::move(onAnswer)), true, false);
}

}  // namespace nomzo
