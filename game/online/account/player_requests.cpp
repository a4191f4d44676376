/*
 * Builds the player requests, reads their answers and passes each outcome to the account layer.
 * The RequestManager methods at the end check the network and start a request; the request writes
 * its body in StartRequest and handles the answer in ProcessResponse. The login and the account
 * switch share one answer held by PlayerManager: they drop the old one, store the new one through
 * KeepParsedAnswer and choose the next account state from it. The player and inventory reads leave
 * that kept answer alone and hand JSON to AccountProgressPort callbacks, which are called only
 * when set.
 */
#include "game/online/account/player_requests.h"

#include <exception>
#include <utility>

#include "game/core/base/logic_event_manager.h"
#include "game/core/base/time_manager.h"
#include "game/core/device/app_info.h"
#include "game/menus/menu_custom_popups_builder.h"
#include "game/online/account/account_ports.h"
#include "game/online/account/legal_manager.h"
#include "game/online/account/player_manager.h"
#include "game/online/request_manager.h"
#include "game/online/requests/request_errors.h"
#include "kiln/services/log.h"

namespace nomzo {

namespace {

// An id or token is missing when it is empty or "0". PlayerIdentity starts with "0" for id and
// jwt, so an identity that was never filled counts as missing too.
bool IsNoId(const std::string& text) {
    return text.empty() || text == "0";
}

PlayerLegatData_toSend LegalToSend() {
    return {AppInfo::AppLanguageAcronym(), LegalManager::Instance().GetApprovedEulas()};
}

// Parses a player answer into a new kept answer; false (logged under the
// endpoint's name) when it does not read.
bool KeepParsedAnswer(const std::string& body, const char* name) {
    // Without an account manager the body is still parsed and true is returned, but nothing is
    // kept. True therefore means only that the body read; callers must test KeptAnswer() before
    // using it.
    PlayerManager* account = PlayerManager::Instance();
    try {
        // The answer is complete before the manager receives it, so a throw while reading never
        // leaves a half-read answer kept.
        auto answer = std::make_unique<LoginAnswer>(ReadLoginAnswer(body));
        if (account) account->KeepAnswer(std::move(answer));
        return true;
    } catch (const std::exception& error) {
        kiln::Log::Error("Error parsing response for {} API Call - exception: {}", name,
                         error.what());
        return false;
    }
}

}  // namespace

// Both parts are needed: id "42" with jwt "0" is not valid.
bool PlayerIdentity::HasValidPid() const {
    return !IsNoId(id) && !IsNoId(jwt);
}

LoginAnswer ReadLoginAnswer(const std::string& body) {
    LoginAnswer answer;
    answer.document = nlohmann::json::parse(body);
    // A body such as 3 or [] is valid JSON, and find() on it would simply find nothing. Without
    // this check it would pass as an answer with no parts.
    if (!answer.document.is_object()) throw kiln::JsonError("", "the answer is not an object");
    struct Parts {
        std::optional<PlayerIdentity> player;
        std::optional<LegalData> legalData;
        std::optional<PlayerEvents_Received> events;
    };
    // An absent key and a key holding null both leave the part empty, so callers only have to test
    // the optional.
    Parts parts;
    if (auto it = answer.document.find("player"); it != answer.document.end() && !it->is_null()) {
        parts.player = it->get<PlayerIdentity>();
    }
    if (auto it = answer.document.find("legalData");
        it != answer.document.end() && !it->is_null()) {
        parts.legalData = it->get<LegalData>();
    }
    if (auto it = answer.document.find("events"); it != answer.document.end() && !it->is_null()) {
        parts.events = it->get<PlayerEvents_Received>();
    }
    answer.player = std::move(parts.player);
    answer.legalData = std::move(parts.legalData);
    answer.events = std::move(parts.events);
    return answer;
}

// Loads nothing itself: the caller must have loaded the old profile first, or legacy stays empty.
// A second call keeps the account already taken.
void PlayerSent_AccountsWithOldGxtUser::Init() {
    if (legacy) return;
    const cOrvLocal* profile = LegacyOrvLocal::Loaded();
    if (!profile || !profile->cOrvProfileSecuredManager) return;
    if (const LegacyAccount* account =
            profile->cOrvProfileSecuredManager->GetValidProfileAccount()) {
        legacy = *account;
    }
}

// RequestPlayer --------------------------------------------------------------------------

RequestPlayer::RequestPlayer(RequestManager* controller)
    : NetRequestBase(typeid(RequestPlayer), controller, false) {
    ReqLoadingType = ELoadingObjType::REQ_PLAYER_POST;
}

void RequestPlayer::StartRequest() {
    NetRequestBase::StartRequest();
    const auto& playerId = AccountProgressPort::Get().playerId;
    // With no port callback installed the id falls back to "0", and the request takes the path of
    // a player without an id.
    const std::string id = playerId ? playerId() : std::string("0");
    // Remembers what this request sends, so that ProcessResponse clears exactly this list and not
    // approvals given while the request was under way.
    sentApprovals_ = LegalManager::Instance().GetApprovedEulas();
    std::string body;
    if (IsNoId(id)) {
        // Must come before Init(), which only looks at a profile that is already loaded.
        if (!LegacyOrvLocal::Loaded()) LegacyOrvLocal::LoadLocal();
        PlayerSent_AccountsWithOldGxtUser withLegacy;
        withLegacy.legal = LegalToSend();
        withLegacy.Init();
        // Without a previous account the key is left out.
        nlohmann::json json = nlohmann::json::parse(kiln::WriteRecord(withLegacy));
        // The record is parsed back from its text so that the key can be removed. operator[] adds
        // a null for an absent key, so the erase covers an absent key and a written null alike.
        if (json["legacy"].is_null()) json.erase("legacy");
        body = json.dump();
    } else {
        PlayerSent_BaseData base;
        base.legal = LegalToSend();
        body = kiln::WriteRecord(base);
    }
    SetRequest(MethodEnum::post, std::move(body));
}

void RequestPlayer::ProcessResponse(bool success) {
    NetRequestBase::ProcessResponse(success);
    LoadingManager::Instance().RemoveLoading(ReqLoadingType);
    PlayerManager* account = PlayerManager::Instance();
    // Dropped before parsing, so that after a failure the tests below cannot mistake the previous
    // login's answer for this one.
    if (account) account->DropKeptAnswer();
    // Both headers must match. This one refusal is still handled as an answer: its body is parsed
    // and may carry legal pages or a new identity.
    const bool pidNotFound = eResponseHeaderXMod == EHeaderXMod::API &&
                             eResponseHeaderXCode == EHeaderXCode::PID_NOT_FOUND;
    bool ok = success || pidNotFound;
    // A successful request whose body does not read is turned into a failure here and ends in the
    // error state.
    if (ok && !KeepParsedAnswer(GetResponsePayload(), "player")) ok = false;
    m_bExecutedWithSuccess = ok;
    const LoginAnswer* kept = account ? account->KeptAnswer() : nullptr;
    // The local save is erased only when the backend does not know the id and its answer brings no
    // replacement; an answer with id "42" leaves the save alone. kept can be set only when account
    // is, so account needs no test of its own.
    if (ok && pidNotFound && kept && (!kept->player || IsNoId(kept->player->id))) {
        account->EraseLocalPlayerSave();
        account->SetFirstLoginDone(false);
    }
    if (ok && kept && account) {
        using S = PlayerManager::EState;
        // Legal pages take precedence: an answer with pages and a valid identity goes to the EULA
        // state, and pages alone are enough even without an identity. The error state is for an
        // answer with neither.
        const bool pages = kept->legalData && !kept->legalData->legal.empty();
        const bool valid = kept->player && kept->player->HasValidPid();
        if (pages || valid) {
            account->TrySetState(
                pages ? S::RESPONSE_SIMPLE_LOGIN_EULA : S::RESPONSE_SIMPLE_LOGIN_OK, -1);
            // The approvals sent reached the backend.
            LegalManager::Instance().ClearSentApprovedEulas(sentApprovals_);
            return;
        }
        // The answer was read but cannot be used, so the retry flag is turned off just as for a
        // failed request.
        if (manager) manager->m_bCanRetryLogin = false;
        account->TrySetState(S::RESPONSE_SIMPLE_LOGIN_ERROR, -1);
        return;
    }
    if (manager) manager->m_bCanRetryLogin = false;
    if (account) account->TrySetState(PlayerManager::EState::RESPONSE_SIMPLE_LOGIN_ERROR, -1);
}

// RequestSwitchAccounts ----------------------------------------------------------------------

RequestSwitchAccounts::RequestSwitchAccounts(RequestManager* controller, std::string switchJwt)
    : NetRequestBase(typeid(RequestSwitchAccounts), controller, false),
      switchJwt_(std::move(switchJwt)) {}

void RequestSwitchAccounts::StartRequest() {
    NetRequestBase::StartRequest();
    SetRequest(MethodEnum::post, kiln::WriteRecord(PlayerSwitchAccountToSend{switchJwt_}));
}

void RequestSwitchAccounts::ProcessResponse(bool success) {
    NetRequestBase::ProcessResponse(success);
    LoadingManager::Instance().RemoveLoading(ReqLoadingType);
    PlayerManager* account = PlayerManager::Instance();
    if (!account) return;
    // Held by value because the old answer it is copied from is dropped further down.
    std::optional<AccountInfo> linked;
    if (const LoginAnswer* old = account->KeptAnswer();
        old && old->player && old->player->HasValidPid()) {
        // Looks in the old identity for the account of the current platform; the first entry of
        // that type is taken. Without a social manager the search uses the type given for NONE.
        const zkSocialManager* social = zkSocialManager::Instance();
        const EOrvAccountType type = GetOrvSocialAccountType(
            social ? social->GetCurrentPlatformSpecificSocialType() : ESocialPlatform::NONE);
        for (const AccountInfo& info : old->player->arrSocialAccounts) {
            if (info.t == type) {
                linked = info;
                break;
            }
        }
    }
    bool ok = success;
    if (ok) {
        // A failed request leaves the old answer in place. That is why the test below needs ok as
        // well as a valid kept identity: the old answer could pass the second part by itself.
        account->DropKeptAnswer();
        ok = KeepParsedAnswer(GetResponsePayload(), "switchAccounts");
    }
    m_bExecutedWithSuccess = ok;
    const LoginAnswer* kept = account->KeptAnswer();
    if (ok && kept && kept->player && kept->player->HasValidPid()) {
        // The platform account found under the old identity is added only once the new identity
        // has proved valid.
        if (linked) {
            if (const auto& add = AccountProgressPort::Get().addSocialAccount) add(*linked);
        }
        account->TrySetState(PlayerManager::EState::RESPONSE_SWITCH_ACCOUNTS_OK, -1);
        return;
    }
    // Request_SwitchAccounts_Post sets this same state with 50005 when it has no switch token, so
    // the number tells the two failures apart.
    account->TrySetState(PlayerManager::EState::RESPONSE_SWITCH_ACCOUNTS_ERROR, 50006);
}

// RequestPlayerGet ----------------------------------------------------------------------------

RequestPlayerGet::RequestPlayerGet(RequestManager* controller, int flags)
    : NetRequestBase(typeid(RequestPlayerGet), controller, false), flags_(flags) {
    ReqLoadingType = ELoadingObjType::REQ_PLAYER_GET;
}

void RequestPlayerGet::StartRequest() {
    NetRequestBase::StartRequest();
    SetRequest(MethodEnum::get, std::string(emptyPayload));
}

void RequestPlayerGet::ProcessResponse(bool success) {
    NetRequestBase::ProcessResponse(success);
    LoadingManager::Instance().RemoveLoading(ReqLoadingType);
    if (!success) return;
    nlohmann::json player;
    PlayerIdentity identity;
    try {
        player = nlohmann::json::parse(GetResponsePayload());
        // The identity is read only to check the answer; the callback below receives the whole
        // JSON, with the fields PlayerIdentity does not hold.
        identity = player.get<PlayerIdentity>();
    } catch (const std::exception& error) {
        m_bExecutedWithSuccess = false;
        kiln::Log::Error("Error parsing response for player/{} API Call - exception: {}", flags_,
                         error.what());
        return;
    }
    // A body can parse and still name no player. It then counts as failed, and the progression
    // never sees it.
    if (IsNoId(identity.id) || IsNoId(identity.jwt)) {
        m_bExecutedWithSuccess = false;
        return;
    }
    if (const auto& take = AccountProgressPort::Get().takePlayerIdentity) take(player);
}

// RequestPlayerInventory ------------------------------------------------------------------------

RequestPlayerInventory::RequestPlayerInventory(RequestManager* controller, bool bShowPopupError)
    : NetRequestBase(typeid(RequestPlayerInventory), controller, bShowPopupError) {
    ReqLoadingType = ELoadingObjType::REQ_PLAYER_INVENTORY;
}

void RequestPlayerInventory::StartRequest() {
    NetRequestBase::StartRequest();
    SetRequest(MethodEnum::get, std::string(emptyPayload));
}

void RequestPlayerInventory::ProcessResponse(bool success) {
    NetRequestBase::ProcessResponse(success);
    LoadingManager::Instance().RemoveLoading(ReqLoadingType);
    // Starts as an empty array, so an answer without "currencies" hands the callback an empty list
    // and not a null.
    nlohmann::json currencies = nlohmann::json::array();
    try {
        const nlohmann::json body = nlohmann::json::parse(GetResponsePayload());
        if (body.is_object() && body.contains("currencies")) currencies = body["currencies"];
    } catch (const std::exception& error) {
        m_bExecutedWithSuccess = false;
        kiln::Log::Error("Error parsing response for player/inventory API Call - exception: {}",
                         error.what());
        return;
    }
    // Comes after the parsing, so a failed request with an unreadable body is logged as well.
    if (!success) return;
    const auto& refresh = AccountProgressPort::Get().refreshInventory;
    // The callback can reject the currencies by returning false, which fails the request and holds
    // back the shop refresh. With no callback set the event is still sent.
    if (refresh && !refresh(currencies)) {
        m_bExecutedWithSuccess = false;
        return;
    }
    LogicEventManager::TriggerEvent(ELogicEventType::REFRESH_SHOP_OFFERS);
}

// Factories ---------------------------------------------------------------------------------------

bool RequestManager::Request_Player_Post(bool bAddLoading) {
    // The loading flag also decides whether being offline shows a popup: a login without loading
    // fails silently.
    const EInternetPopupType feedback =
        bAddLoading ? EInternetPopupType::POPUP : EInternetPopupType::NONE;
    if (!AppInfo::IsConnectedToNetwork(feedback)) return false;
    if (!TryStartRequest(std::make_shared<RequestPlayer>(this), bAddLoading)) return false;
    // Reached only when the request was started, so an offline or rejected attempt does not change
    // the last login time.
    m_nLastLoginEpochTime = TimeManager::EpochTime();
    return true;
}

void RequestManager::Request_SwitchAccounts_Post(bool bAddLoading) {
    if (!AppInfo::IsConnectedToNetwork(EInternetPopupType::NONE)) return;
    PlayerManager* account = PlayerManager::Instance();
    if (!account) return;
    const LoginAnswer* kept = account->KeptAnswer();
    // The switch token comes from the kept login answer, so once that answer has been dropped no
    // switch can start until another answer brings a token.
    if (!kept || !kept->player || IsNoId(kept->player->switchJwt)) {
        account->TrySetState(PlayerManager::EState::RESPONSE_SWITCH_ACCOUNTS_ERROR, 50005);
        return;
    }
    // The request gets its own copy of the token and does not depend on the kept answer staying
    // alive.
    const ERequestState state = TryExecuteRequest(
        std::make_shared<RequestSwitchAccounts>(this, kept->player->switchJwt), bAddLoading, false);
    // For a duplicate the state is left alone, since the request already queued is the one that
    // will set it.
    if (state == ERequestState::REMOVED_DUE_TO_DUPLICATE_REQUEST) return;
    account->TrySetState(PlayerManager::EState::WAITING_RESPONSE_SWITCH_ACCOUNTS, -1);
}

void RequestManager::Request_PlayerSocial_Post() {
    PlayerManager* account = PlayerManager::Instance();
    // Being offline shows a popup only when the player asked for the login; a missing account
    // manager counts as not asked.
    const bool asked =
        account && account->SocialLoginType() == PlayerManager::ESocialLoginType::ASKED_BY_PLAYER;
    if (!AppInfo::IsConnectedToNetwork(asked ? EInternetPopupType::POPUP
                                             : EInternetPopupType::NONE)) {
        return;
    }
    // No platform of this build reports a signed-in user, so the social login
    // never has an account to send. Without a platform (the desktop has none)
    // that is no error: the login ends as after its steps, silently. A
    // platform without its signed-in user is the unexpected error.
    const zkSocialManager* social = zkSocialManager::Instance();
    if (social && social->GetCurrentPlatformSpecificSocialType() != ESocialPlatform::NONE) {
        MenuCustomPopupsBuilder::ShowUnexpectedErrorPopup("", nullptr);
    } else {
        kiln::Log::Info("no social platform: the social login ends without an account");
    }
    if (!account) return;
    // Both branches above end here, so the account moves on even after the error popup. Only the
    // offline return leaves the type and the state unchanged.
    account->SetSocialLoginType(PlayerManager::ESocialLoginType::NONE);
    account->TrySetState(PlayerManager::EState::FIRST_MANDATORY_STEPS_DONE_WITH_LOGIN, -1);
}

void RequestManager::CreatePlayerGetRequest() {
    AppInfo::IsConnectedToNetwork(EInternetPopupType::NONE);
}

void RequestManager::CreatePlayerInventoryRequest(bool /*bShowLoading*/) {}

}  // namespace nomzo
