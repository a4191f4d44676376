/*
 * Sends the inbox read and the claim, and turns their answers into inbox state. A read replaces
 * the events of PlayerEventsManager and hands the item bundles to InboxPort. A claim first marks
 * its events as claimed in the inbox, which yields their reward bundles, then lets the port credit
 * them. Every way a claim can end here, including one not sent for lack of a network, calls
 * OnClaimCallback, because a shown popup blocks the next one until then.
 */
#include "game/online/account/player_events_requests.h"

#include <exception>
#include <utility>

#include "game/core/device/app_info.h"
#include "game/core/texts/global_texts_manager.h"
#include "game/menus/menu_custom_popups_builder.h"
#include "game/online/account/player_events.h"
#include "game/online/request_manager.h"
#include "kiln/services/log.h"

namespace nomzo {

namespace {

// The search resumes behind the inserted text, so a replacement that itself contains the pattern
// is not expanded again. The pattern must not be empty, since an empty one matches at every
// position.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// Does nothing when no inbox is registered, so an answer may arrive after the inbox is gone.
void ReleaseInbox() {
    if (PlayerEventsManager* inbox = PlayerEventsManager::Instance()) inbox->OnClaimCallback();
}

}  // namespace

// RequestPlayerEvents ------------------------------------------------------------------

RequestPlayerEvents::RequestPlayerEvents(RequestManager* controller)
    : NetRequestBase(typeid(RequestPlayerEvents), controller, false) {
    ReqLoadingType = ELoadingObjType::REQ_PLAYER_EVENTS;
}

void RequestPlayerEvents::StartRequest() {
    NetRequestBase::StartRequest();
    SetRequest(MethodEnum::get, std::string(emptyPayload));
}

void RequestPlayerEvents::ProcessResponse(bool success) {
    NetRequestBase::ProcessResponse(success);
    // Comes before the parse, so the early return on an unreadable body cannot leave the loading
    // entry behind.
    LoadingManager::Instance().RemoveLoading(ReqLoadingType);
    // An error answer may still carry the inbox.
    const std::string body = GetResponsePayload();
    PlayerEventsAnswer answer;
    try {
        answer = kiln::ReadRecord<PlayerEventsAnswer>(body);
    } catch (const std::exception& error) {
        // An unreadable body fails the request and leaves the inbox with the events it had.
        m_bExecutedWithSuccess = false;
        kiln::Log::Error("Error parsing response for player/events API Call - exception: {}",
                         error.what());
        return;
    }
    // An answer without events is not an empty inbox: the present events stay.
    if (answer.events) {
        if (PlayerEventsManager* inbox = PlayerEventsManager::Instance()) {
            inbox->SetPlayerEvents(&*answer.events);
        }
    }
    const InboxPort& port = InboxPort::Get();
    if (answer.itemBundles && port.addItemBundles) port.addItemBundles(*answer.itemBundles);
}

// RequestPlayerEventsClaim -------------------------------------------------------------

RequestPlayerEventsClaim::RequestPlayerEventsClaim(RequestManager* controller,
                                                   std::vector<std::int64_t> eventIds)
    : NetRequestBase(typeid(RequestPlayerEventsClaim), controller, false),
      eventIds_(std::move(eventIds)) {
    ReqLoadingType = ELoadingObjType::REQ_PLAYER_EVENTS_CLAIM;
}

// Ids 6 and 7 give "player/events/claim?eventIds[]=6&eventIds[]=7". The query is part of the name,
// so the parse error log shows which events were claimed.
std::string RequestPlayerEventsClaim::sRequestName() const {
    std::string name = "player/events/claim?";
    for (std::size_t i = 0; i < eventIds_.size(); ++i) {
        if (i > 0) name += "&";
        name += "eventIds[]=" + std::to_string(eventIds_[i]);
    }
    return name;
}

void RequestPlayerEventsClaim::StartRequest() {
    NetRequestBase::StartRequest();
    SetRequest(MethodEnum::get, std::string(emptyPayload));
}

void RequestPlayerEventsClaim::ShowClaimError() const {
    std::string text = GlobalTextsManager::TXT().ERROR_UNEXPECTED_CODE.str();
    const std::string code = std::to_string(static_cast<int>(eResponseHeaderXMod)) + "." +
                             std::to_string(static_cast<int>(eResponseHeaderXCode));
    // The table's text may name the two numbers apart or as one code.
    ReplaceAll(text, "$X$.$Y$", code);
    ReplaceAll(text, "$X$", code);
    MenuCustomPopupsBuilder::ShowErrorPopup("", text, "", nullptr);
}

void RequestPlayerEventsClaim::ProcessResponse(bool success) {
    NetRequestBase::ProcessResponse(success);
    LoadingManager::Instance().RemoveLoading(ReqLoadingType);
    std::optional<ClaimReceivedData> claim;
    const std::string body = GetResponsePayload();
    // An error answer without a body has nothing to parse.
    if (success || !body.empty()) {
        try {
            claim = kiln::ReadRecord<ClaimReceivedData>(body);
        } catch (const std::exception& error) {
            // The claim stays empty here, so even a successful answer ends in the error popup
            // below.
            kiln::Log::Error("Error parsing response for {} API Call - exception: {}",
                             sRequestName(), error.what());
        }
    }
    const InboxPort& port = InboxPort::Get();
    // Both are needed: a refused claim may carry a readable body, and that must not credit
    // anything.
    if (claim && success) {
        PlayerEventsManager* inbox = PlayerEventsManager::Instance();
        const std::vector<std::int64_t> rewards =
            inbox ? inbox->TakeClaimed(eventIds_) : std::vector<std::int64_t>{};
        // When the port cannot read the records, the request counts as failed, yet the events stay
        // marked as claimed and no error popup opens.
        if (port.applyClaim && !port.applyClaim(*claim, rewards)) m_bExecutedWithSuccess = false;
        ReleaseInbox();
        return;
    }
    m_bExecutedWithSuccess = false;
    ShowClaimError();
    ReleaseInbox();
}

// Factories ------------------------------------------------------------------------------

void RequestManager::Request_PlayerEvents_Get() {
    if (!AppInfo::IsConnectedToNetwork(EInternetPopupType::NONE)) return;
    TryExecuteRequest(std::make_shared<RequestPlayerEvents>(this), true, false);
}

void RequestManager::Request_PlayerEventsClaim_Get(const std::vector<std::int64_t>& eventIds) {
    if (!AppInfo::IsConnectedToNetwork(EInternetPopupType::POPUP)) {
        // No answer will come to free the inbox: free it now, so the next
        // popup is not held back; the events come again with the next read.
        ReleaseInbox();
        return;
    }
    TryExecuteRequest(std::make_shared<RequestPlayerEventsClaim>(this, eventIds), true, false);
}

void RequestManager::Request_PlayerEventsClaim_Get(std::int64_t nPlayerEventId) {
    // Naming the vector type selects the list overload, so one id takes the same path as many.
    Request_PlayerEventsClaim_Get(std::vector<std::int64_t>{nPlayerEventId});
}

}  // namespace nomzo
