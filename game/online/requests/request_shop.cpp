/*
 * Carries the shop's four requests from their RequestManager factories to the backend and hands
 * the answers to the game through ShopOnlinePort. In each request the constructor picks the
 * loading entry, StartRequest sets the HTTP method and body, and ProcessResponse runs the base
 * step, removes that loading entry and then acts on the answer. An offer buy and a continue buy
 * read the body even after a refusal, while a maze buy and the offers fetch stop first. Port
 * callbacks may be unset, so each is tested before it is called. Parse failures clear
 * m_bExecutedWithSuccess, so after parsing that member decides the outcome, not the success
 * argument.
 */
#include "game/online/requests/request_shop.h"

#include <exception>
#include <utility>

#include "game/core/device/app_info.h"
#include "game/core/texts/global_texts_manager.h"
#include "game/menus/menu_custom_popups_builder.h"
#include "game/menus/menu_manager.h"
#include "game/menus/popup_error_menu.h"
#include "game/online/request_manager.h"
#include "kiln/services/log.h"

namespace nomzo {

namespace {

using Json = nlohmann::json;

// The answer body as a JSON object; throws with the reader's text otherwise.
Json ReadAnswer(const std::string& body) {
    // The parser throws on malformed text, an empty body included, so callers need a catch around
    // this call.
    Json answer = Json::parse(body);
    // Valid JSON such as [] or 5 is refused here, because the callers go on to look up members by
    // key.
    if (!answer.is_object()) throw std::runtime_error("the answer is not a JSON object");
    return answer;
}

void LogParseError(const std::string& name, const std::string& what) {
    kiln::Log::Error("Error parsing response for {} API Call - exception: {}", name, what);
}

// The answer's "currencies" list, or an empty one.
Json Currencies(const Json& answer) {
    // A missing list and a member of another type both end as an empty array, so the wallet
    // callback is handed an array in every case.
    const auto it = answer.find("currencies");
    return it != answer.end() && it->is_array() ? *it : Json::array();
}

// The callback runs even when the answer lists no currencies; it then receives an empty array, so
// it has to treat that as nothing to change.
void RefreshInventory(const Json& answer) {
    if (const auto& refresh = ShopOnlinePort::Get().refreshInventory) refresh(Currencies(answer));
}

// A buy answer (an offer's or a continue's): the body as a JSON object, its
// currencies copied into the wallet. A body that does not read fails the
// request, is logged under the endpoint's name and gives an empty object.
Json TakeBuyAnswer(const std::string& body, const std::string& name, bool& executedWithSuccess) {
    // Starts as an empty object so that after a failed read the caller can still search it for
    // members and simply find none.
    Json answer = Json::object();
    try {
        answer = ReadAnswer(body);
    } catch (const std::exception& error) {
        // The flag is only ever lowered here. A refused request whose body reads well stays
        // refused.
        executedWithSuccess = false;
        LogParseError(name, error.what());
    }
    RefreshInventory(answer);
    return answer;
}

// The maze record's id, or -1 for one without an integer id.
int MazeId(const Json& maze) {
    // Called on objects only: both callers check is_object() first or hold a record that passed
    // that check. An id sent as the text "12" is not an integer and gives -1.
    const auto it = maze.find("id");
    return it != maze.end() && it->is_number_integer() ? it->get<int>() : -1;
}

// An unset lookup and an unknown maze look the same to callers: both give nullopt.
std::optional<Json> CatalogueMaze(int mazeId) {
    const auto& find = ShopOnlinePort::Get().catalogueMaze;
    return find ? find(mazeId) : std::nullopt;
}

}  // namespace

// An empty action is replaced by the plain close action. A caller that passes its own takes over
// the closing as well, as NeedRefreshMazeList does.
void ShowRequestErrorPopup(const std::string& text, std::function<void()> action) {
    MenuCustomPopupsBuilder::Action ok =
        action ? std::move(action) : MenuCustomPopupsBuilder::GetPopupCloseAction();
    // The same action is given twice, for the OK button and for the back key, so neither way out
    // of the popup skips it.
    MenuCustomPopupsBuilder::Show(InfoPopupProperties(
        std::nullopt, text, ok, ok, GlobalTextsManager::TXT().OK.str(), nullptr, "", ""));
}

// --- offers -------------------------------------------------------------------------------

RequestPlayerOffers::RequestPlayerOffers(RequestManager* controller, bool bShowPopupError)
    : NetRequestBase(typeid(RequestPlayerOffers), controller, bShowPopupError) {
    ReqLoadingType = ELoadingObjType::REQ_PLAYER_OFFERS;
}

void RequestPlayerOffers::StartRequest() {
    NetRequestBase::StartRequest();
    SetRequest(MethodEnum::get, std::string(emptyPayload));
}

void RequestPlayerOffers::ProcessResponse(bool success) {
    NetRequestBase::ProcessResponse(success);
    // Removed before the success check, so a failed fetch does not leave its loading entry behind.
    LoadingManager::Instance().RemoveLoading(ReqLoadingType);
    if (!success) return;
    const auto& apply = ShopOnlinePort::Get().applyOffersAnswer;
    if (!apply) {
        kiln::Log::Warning("offers arrived with no economy to take them");
        return;
    }
    // The raw body goes to the economy unparsed. Its error result turns an answer that arrived
    // well into a failed request.
    if (auto applied = apply(GetResponsePayload()); !applied) {
        m_bExecutedWithSuccess = false;
        LogParseError("player", applied.error().Describe());
    }
}

// --- offer buy ----------------------------------------------------------------------------

RequestBuyIngameOffer::RequestBuyIngameOffer(RequestManager* controller, bool bShowPopupError,
                                             int nOfferId, std::function<void(bool)> menuCallback)
    : NetRequestBase(typeid(RequestBuyIngameOffer), controller, bShowPopupError),
      m_nOfferId(nOfferId),
      m_aMenuCallback(std::move(menuCallback)) {
    ReqLoadingType = ELoadingObjType::REQ_BUY_INGAME_OFFER;
}

// The offer is looked up when the request starts, not when it is built, so the body carries the
// record as it stands at that moment. An unknown offer sends the empty payload, with the id still
// in the URL.
void RequestBuyIngameOffer::StartRequest() {
    NetRequestBase::StartRequest();
    const auto& find = ShopOnlinePort::Get().ingameOffer;
    std::optional<Json> offer = find ? find(m_nOfferId) : std::nullopt;
    SetRequest(MethodEnum::post,
               offer ? Json{{"offer", *offer}}.dump() : std::string(emptyPayload));
}

// Settles an offer buy in a fixed order: wallet, maze record, local buy or failure reaction, then
// the menu callback. Each path through this method calls the callback once if it is set, with true
// only when the local buy went through too.
void RequestBuyIngameOffer::ProcessResponse(bool success) {
    NetRequestBase::ProcessResponse(success);
    LoadingManager::Instance().RemoveLoading(ReqLoadingType);
    // Runs for refusals as well, so currencies sent along with one still reach the wallet. An
    // unreadable body after a good status clears the member flag, which sends the code below down
    // a failure branch.
    const Json answer = TakeBuyAnswer(GetResponsePayload(), sRequestName(), m_bExecutedWithSuccess);
    if (const auto maze = answer.find("maze"); maze != answer.end() && maze->is_object()) {
        const auto& copy = ShopOnlinePort::Get().copyIntoCatalogue;
        // Only a maze the catalogue already holds is updated. One without an integer id is looked
        // up as -1.
        if (CatalogueMaze(MazeId(*maze)) && copy) copy(*maze);
    }
    if (m_bExecutedWithSuccess) {
        const auto& buy = ShopOnlinePort::Get().executeLocalBuy;
        // The backend accepted the buy, but without the local part the menu is told false. No
        // error popup is opened from this branch.
        if (!buy || !buy(m_nOfferId)) m_bExecutedWithSuccess = false;
    } else if (eResponseHeaderXCode == EHeaderXCode::INSUFFICIENT_FUNDS) {
        if (const auto& funds = ShopOnlinePort::Get().showNotEnoughFundsForOffer) {
            funds(m_nOfferId);
        }
        // The funds reaction stands in for the error popup, so this branch returns without
        // reaching ReactToFailure.
        if (m_aMenuCallback) m_aMenuCallback(false);
        return;
    } else {
        ReactToFailure();
    }
    if (m_aMenuCallback) m_aMenuCallback(m_bExecutedWithSuccess);
}

// Chooses only the popup's text. Lack of funds is handled by the caller before this is reached.
void RequestBuyIngameOffer::ReactToFailure() {
    const TextsData& texts = GlobalTextsManager::TXT();
    const bool unsynced = eResponseHeaderXCode == EHeaderXCode::BUY_ERROR_PRICE_CHANGED ||
                          eResponseHeaderXCode == EHeaderXCode::DATA_UNSYNCED;
    // An answer that did not read, after a good status, is a failure with
    // no code of its own.
    ShowRequestErrorPopup(unsynced ? texts.ERROR_DATA_UNSYNCED.str()
                                   : texts.ERROR_UNEXPECTED.str());
}

// --- maze buy -----------------------------------------------------------------------------

RequestBuyMaze::RequestBuyMaze(RequestManager* controller, bool bShowPopupError, int nMazeID)
    : NetRequestBase(typeid(RequestBuyMaze), controller, bShowPopupError), m_nMazeID(nMazeID) {
    ReqLoadingType = ELoadingObjType::REQ_BUY_MAZE;
}

void RequestBuyMaze::StartRequest() {
    NetRequestBase::StartRequest();
    // A maze missing from the catalogue is still posted, with the empty payload; the URL alone
    // then names it.
    std::optional<Json> maze = CatalogueMaze(m_nMazeID);
    SetRequest(MethodEnum::post, maze ? Json{{"maze", *maze}}.dump() : std::string(emptyPayload));
}

void RequestBuyMaze::ProcessResponse(bool success) {
    NetRequestBase::ProcessResponse(success);
    LoadingManager::Instance().RemoveLoading(ReqLoadingType);
    if (!success) {
        // Returns before the body is read, so currencies in a refused maze buy do not touch the
        // wallet, unlike in the other two buys.
        ReactToFailure();
        return;
    }
    std::optional<Json> answer;
    std::optional<Json> maze;
    try {
        // Kept before the search for the maze, so an answer that reads but has no maze still
        // leaves its value here. For {"currencies": [...]} alone, the wallet is refreshed below
        // and the player then gets the unexpected error popup.
        answer = ReadAnswer(GetResponsePayload());
        const auto it = answer->find("maze");
        if (it == answer->end() || !it->is_object())
            throw std::runtime_error("the answer has no maze");
        maze = *it;
    } catch (const std::exception& error) {
        m_bExecutedWithSuccess = false;
        LogParseError(sRequestName(), error.what());
    }
    if (answer) RefreshInventory(*answer);
    const ShopOnlinePort& port = ShopOnlinePort::Get();
    // An answer for another maze than the one bought leaves the bought one
    // locked: showing it unlocked would be a lie, so it is an unexpected error.
    const bool mazeMatches = maze && MazeId(*maze) == m_nMazeID;
    // The catalogue is changed only for the maze that was bought and only if it has a record of
    // it. The unlocked popup below does not depend on that record.
    if (mazeMatches && CatalogueMaze(m_nMazeID) && port.copyIntoCatalogue) {
        port.copyIntoCatalogue(*maze);
    }
    if (!m_bExecutedWithSuccess) {
        MenuCustomPopupsBuilder::ShowUnexpectedErrorPopup("", nullptr);
        return;
    }
    if (!mazeMatches) {
        // Reading the maze is valid here: had it been absent, the catch would have cleared the
        // flag and the branch above would have returned.
        kiln::Log::Error("the buy of maze {} was answered for maze {}", m_nMazeID, MazeId(*maze));
        m_bExecutedWithSuccess = false;
        ShowRequestErrorPopup(GlobalTextsManager::TXT().ERROR_UNEXPECTED.str());
        return;
    }
    if (port.showMazeUnlocked) port.showMazeUnlocked(*maze);
}

// Picks the reaction by the answer's header code. Where the client's maze list may be out of date,
// closing the popup also refreshes that list.
void RequestBuyMaze::ReactToFailure() {
    const TextsData& texts = GlobalTextsManager::TXT();
    switch (eResponseHeaderXCode) {
        case EHeaderXCode::BUY_ALREADY_UNLOCKED:
            ShowRequestErrorPopup(texts.ERROR_MAZE_ALREADY_UNLOCKED.str(), &NeedRefreshMazeList);
            return;
        case EHeaderXCode::BUY_ERROR_PRICE_CHANGED:
        case EHeaderXCode::DATA_UNSYNCED:
            ShowRequestErrorPopup(texts.ERROR_DATA_UNSYNCED.str(), &NeedRefreshMazeList);
            return;
        case EHeaderXCode::INSUFFICIENT_FUNDS: {
            // Stays 0 when the maze, its price or an integer amount is missing, and the reaction
            // is still shown. An amount of 30 passes as 30, and a negative one is raised to 0.
            int tokens = 0;
            if (std::optional<Json> maze = CatalogueMaze(m_nMazeID)) {
                const auto price = maze->find("price");
                if (price != maze->end() && price->is_object()) {
                    const auto amount = price->find("amount");
                    if (amount != price->end() && amount->is_number_integer()) {
                        tokens = std::max(0, amount->get<int>());
                    }
                }
            }
            if (const auto& funds = ShopOnlinePort::Get().showNotEnoughTokens) funds(tokens);
            return;
        }
        default:
            // BUY_INVALID_ID, BUY_INVALID_CURRENCY, a network failure or any
            // other code.
            MenuCustomPopupsBuilder::ShowUnexpectedErrorPopup("", nullptr);
            return;
    }
}

void RequestBuyMaze::NeedRefreshMazeList() {
    // This function replaces the popup's default close action, so it has to close the popup
    // itself. The first call fetches the action and the second runs it, before the refresh opens
    // another screen.
    MenuCustomPopupsBuilder::GetPopupCloseAction()();
    if (const auto& refresh = ShopOnlinePort::Get().refreshMazeList) refresh();
}

// --- continue buy -------------------------------------------------------------------------

RequestBuyContinue::RequestBuyContinue(RequestManager* controller, bool bShowPopupError)
    : NetRequestBase(typeid(RequestBuyContinue), controller, bShowPopupError) {
    ReqLoadingType = ELoadingObjType::REQ_BUY_CONTINUE;
}

// The step is read from the port at each call, so the name follows the game's current step and is
// not fixed when the request is built. Without a step callback it ends in 0.
std::string RequestBuyContinue::sRequestName() const {
    const auto& step = ShopOnlinePort::Get().continueStep;
    return "continue/buy/" + std::to_string(step ? step() : 0);
}

void RequestBuyContinue::StartRequest() {
    NetRequestBase::StartRequest();
    const auto& body = ShopOnlinePort::Get().continueBuyBody;
    SetRequest(MethodEnum::post, body ? body() : std::string(emptyPayload));
}

// Reduces the outcome to one status for the continue feature and opens no popup itself. The wallet
// is refreshed first, so the feature's handler already sees the new currencies.
void RequestBuyContinue::ProcessResponse(bool success) {
    NetRequestBase::ProcessResponse(success);
    LoadingManager::Instance().RemoveLoading(ReqLoadingType);
    const Json answer = TakeBuyAnswer(GetResponsePayload(), sRequestName(), m_bExecutedWithSuccess);
    // EApplyContinueStatus: ALL_OK 0, INSUFFICIENT_FUNDS 2, DATA_UNSYNCED 3,
    // BUY_ERROR_PRICE_CHANGED 4, ERROR_UNEXPECTED 6.
    int status = 6;
    // Success is tested first and the header code only after it. A good status with an unreadable
    // body therefore does not count as 0, and it stays 6 unless the code is one of the three
    // below.
    if (m_bExecutedWithSuccess) {
        status = 0;
    } else if (eResponseHeaderXCode == EHeaderXCode::INSUFFICIENT_FUNDS) {
        status = 2;
    } else if (eResponseHeaderXCode == EHeaderXCode::BUY_ERROR_PRICE_CHANGED) {
        status = 4;
    } else if (eResponseHeaderXCode == EHeaderXCode::DATA_UNSYNCED) {
        status = 3;
    }
    if (const auto& result = ShopOnlinePort::Get().onContinueResult) result(status);
}

// --- factories ----------------------------------------------------------------------------

void RequestManager::Request_PlayerOffers_Get() {
    // Asks with NONE where the buys ask with POPUP. The request itself is also built with its
    // error popups off, which is the constructor's default.
    if (!AppInfo::IsConnectedToNetwork(EInternetPopupType::NONE)) return;
    TryExecuteRequest(std::make_shared<RequestPlayerOffers>(this), true, true);
}

void RequestManager::Request_PlayerOffersBuy_Post(int offerId, std::function<void(bool)> callback) {
    if (!AppInfo::IsConnectedToNetwork(EInternetPopupType::POPUP)) return;
    TryExecuteRequest(
        std::make_shared<RequestBuyIngameOffer>(this, true, offerId, std::move(callback)), true,
        true);
}

void RequestManager::Request_MazeBuy_Post(int mazeId) {
    if (!AppInfo::IsConnectedToNetwork(EInternetPopupType::POPUP)) return;
    TryExecuteRequest(std::make_shared<RequestBuyMaze>(this, true, mazeId), true, true);
}

void RequestManager::Request_ContinueBuy_Post() {
    if (!AppInfo::IsConnectedToNetwork(EInternetPopupType::POPUP)) return;
    TryExecuteRequest(std::make_shared<RequestBuyContinue>(this), true, true);
}

}  // namespace nomzo
