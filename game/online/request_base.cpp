/*
 * Carries an online request from its set-up to its delegates. For a network request, StartRequest
 * clears the headers, SetRequest fixes the method, URL, payload and default headers, GetWebRequest
 * turns them into an HTTP request, and OnRequestSend sends it and waits. OnRequestDone then
 * classifies the answer before anything else, because IsError and the handlers read the fields
 * that this step fills in. The RequestManager gets its turn before the request's own delegates.
 */
#include "game/online/request_base.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string>
#include <utility>

#include "game/core/device/app_info.h"
#include "game/online/request_manager.h"
#include "game/online/requests/answer_reactions.h"
#include "kiln/services/log.h"

namespace nomzo {

namespace {

// A header value as a 32-bit decimal number; 0 when it is not one.
int HeaderNumber(const std::string& value) {
    int number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    // from_chars stops at the first character that is not a digit, so the check of the end turns
    // "12ab" into 0 and not 12. A leading space or plus sign and a number too large for an int
    // give 0 as well.
    if (error != std::errc() || end != value.data() + value.size()) return 0;
    return number;
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is undefined for negative values, which a plain char can hold, hence the
               // cast.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string HeaderLines(const std::vector<kiln::HttpHeader>& list) {
    std::string lines;
    for (const kiln::HttpHeader& header : list) {
        lines += header.name + ": " + header.value + "\n";
    }
    return lines;
}

}  // namespace

// RequestBase ----------------------------------------------------------------------

void RequestBase::OnRequestDone() {
    // A killed request calls neither delegate. Otherwise the state changes after the delegate has
    // run, so a delegate still sees the earlier state.
    if (m_eRequestState == ERequestState::KILL) {
        OnForceStop();
        return;
    }
    if (IsError()) {
        OnError();
        m_eRequestState = ERequestState::DONE_ERROR;
    } else {
        OnSuccess();
        m_eRequestState = ERequestState::DONE_OK;
    }
}

kiln::Task<void> RequestBase::OnRequestSend() {
    co_await kiln::NextFrame();
}

void RequestBase::OnForceStop() {
    // Also takes down the loading reason that the request put up, so a stopped request does not
    // leave the player behind a loading screen.
    m_bExecutedWithSuccess = false;
    LoadingManager::Instance().RemoveLoading(ReqLoadingType);
}

void RequestBase::OnError() {
    if (onErrorDelegate) onErrorDelegate(*this);
}

void RequestBase::OnSuccess() {
    if (onSuccessDelegate) onSuccessDelegate(*this);
}

// NetRequestBase --------------------------------------------------------------------

NetRequestBase::NetRequestBase(std::type_index type, RequestManager* controller,
                               bool bShowPopupError)
    : RequestBase(type), m_bShowPopupError(bShowPopupError) {
    manager = controller;
}

std::string NetRequestBase::serverAddress() {
    return AppInfo::ServerAddress();
}
std::string NetRequestBase::serverURICommon() {
    return AppInfo::ServerCommonURI();
}
std::string NetRequestBase::appId() {
    return AppInfo::AppIdAcronym();
}
std::string NetRequestBase::appVersion() {
    return AppInfo::AppVersion();
}

void NetRequestBase::StartRequest() {
    m_eRequestState = ERequestState::STARTED;
    // SetRequest appends the default headers, so without this a request object that is started
    // again would send them twice.
    headers.clear();
}

std::string NetRequestBase::GetURI() const {
    return serverURICommon() + sRequestVersion() + sRequestName();
}

std::string NetRequestBase::GetURL() const {
    return serverAddress() + GetURI();
}

bool NetRequestBase::IsPayloadOK(std::string_view text) {
    // Also covers empty text, on which front() and back() may not be called. The rest is a cheap
    // look at the outer brackets and no parse: {"a":1} passes, but the same text with a trailing
    // newline does not.
    if (text.size() <= emptyPayload.size()) return false;
    return (text.front() == '{' && text.back() == '}') ||
           (text.front() == '[' && text.back() == ']');
}

std::string NetRequestBase::MethodToString() const {
    switch (method) {
        case MethodEnum::get:
            return "GET";
        case MethodEnum::post:
            return "POST";
        case MethodEnum::put:
            return "PUT";
        case MethodEnum::create:
            return "CREATE";
        case MethodEnum::delete_:
            return "DELETE";
    }
    // Reached only by a value that none of the cases names.
    return "POST";
}

void NetRequestBase::AddHeader(std::string key, std::string value) {
    headers.push_back({std::move(key), std::move(value)});
}

void NetRequestBase::AddDefaultHeaders() {
    if (IsPayloadOK(payload)) AddHeader("Content-Type", "application/json");
    AddHeader("X-AppId", appId());
    AddHeader("X-AppVersion", appVersion());
}

void NetRequestBase::SetRequest(MethodEnum eMethodEnum, std::string sPayload) {
    method = eMethodEnum;
    url = GetURL();
    const bool withBody = method == MethodEnum::post || method == MethodEnum::put;
    // Any other method drops its payload, so a get given {"a":1} keeps only emptyPayload. This has
    // to come before AddDefaultHeaders, which decides on the Content-Type by looking at the stored
    // payload.
    payload = withBody && IsPayloadOK(sPayload) ? std::move(sPayload) : std::string(emptyPayload);
    AddDefaultHeaders();
}

std::shared_ptr<kiln::HttpRequest> NetRequestBase::GetWebRequest(bool resetRequest) {
    // The built request is kept because the answer is read from it later. Passing true replaces
    // it, and the earlier answer is no longer reachable through this object.
    if (m_webRequest && !resetRequest) return m_webRequest;
    m_webRequest = kiln::HttpRequest::Create(MethodToString(), url);
    m_webRequest->SetTimeout(kTimeout);
    m_webRequest->SetMaxBody(MaxAnswerBytes());
    for (const kiln::HttpHeader& header : headers) {
        // A header with an empty value is left out of the request, though it stays in the list.
        if (!header.value.empty()) m_webRequest->AddHeader(header.name, header.value);
    }
    if ((method == MethodEnum::post || method == MethodEnum::put) && !payload.empty()) {
        // The upload's content type, whether or not the header list names it.
        if (!IsPayloadOK(payload)) m_webRequest->AddHeader("Content-Type", "application/json");
        m_webRequest->SetBody(payload);
    }
    return m_webRequest;
}

kiln::Task<void> NetRequestBase::OnRequestSend() {
    // The local pointer keeps the exchange alive across the wait, even if m_webRequest is replaced
    // meanwhile.
    std::shared_ptr<kiln::HttpRequest> request = GetWebRequest(false);
    DebugLogRequest();
    kiln::HttpSystem* http = kiln::HttpSystem::Current();
    if (!http) {
        // No network stack: the exchange fails like one without a connection.
        co_return;
    }
    http->client().Send(request);
    co_await request;
}

std::int64_t NetRequestBase::GetResponseCode() const {
    return m_webRequest ? m_webRequest->status() : 0;
}

const kiln::HttpHeaders* NetRequestBase::GetResponseHeaders() const {
    return m_webRequest ? &m_webRequest->responseHeaders() : nullptr;
}

std::string NetRequestBase::GetResponsePayload() const {
    return m_webRequest ? m_webRequest->responseBody() : std::string();
}

void NetRequestBase::CheckResponse() {
    ClassifyResponse();
    // Every OK answer lifts a forced update, whatever the request. A network
    // error is no answer: its codes are only the ones left from before.
    if (!bResponseIsNetworkError && eResponseHeaderXCode == EHeaderXCode::OK) {
        SetForceUpdateFromAnswer(false);
    }
}

void NetRequestBase::ClassifyResponse() {
    bResponseIsNetworkError =
        !m_webRequest || !m_webRequest->isDone() || m_webRequest->networkError();
    // Leaves the status and header codes of an earlier answer in place, which is why IsError and
    // OnError look at the network flag first.
    if (bResponseIsNetworkError) return;
    const std::int64_t status = m_webRequest->status();
    // For example 304 counts as OK, 404 as CLIENT_SYNC and 503 as SERVER_ERROR.
    eResponseHTTPCodeStatus = status < 400   ? EHTTPCodeStatus::OK
                              : status < 500 ? EHTTPCodeStatus::CLIENT_SYNC
                                             : EHTTPCodeStatus::SERVER_ERROR;
    if (eResponseHTTPCodeStatus == EHTTPCodeStatus::OK) {
        eResponseHeaderXMod = EHeaderXMod::NONE;
        eResponseHeaderXCode = EHeaderXCode::OK;
        return;
    }
    // UNDEFINED is the value for a failure that the headers do not explain, and OnError passes
    // such an answer to the manager's default handler.
    eResponseHeaderXMod = EHeaderXMod::UNDEFINED;
    eResponseHeaderXCode = EHeaderXCode::UNDEFINED;
    // These starting values stand for a missing header. If a header is repeated, the last one
    // counts.
    int code = static_cast<int>(EHeaderXCode::OK);
    int module = static_cast<int>(EHeaderXMod::NONE);
    // Header names are not case-sensitive in HTTP, and proxies do change them.
    for (const kiln::HttpHeader& header : m_webRequest->responseHeaders().entries()) {
        if (SameNameIgnoringCase(header.name, "X-Code")) code = HeaderNumber(header.value);
        if (SameNameIgnoringCase(header.name, "X-Mod")) module = HeaderNumber(header.value);
    }
    // One header that differs is enough for the lookup; the other then goes in with its starting
    // value.
    if (module != static_cast<int>(EHeaderXMod::NONE) ||
        code != static_cast<int>(EHeaderXCode::OK)) {
        RequestErrorsManager::Instance().CheckAndSetError(module, code, eResponseHeaderXMod,
                                                          eResponseHeaderXCode);
    }
    // The code is only meaningful together with its module, so both must match before the stored
    // player identity is dropped.
    if (eResponseHeaderXMod == EHeaderXMod::API &&
        eResponseHeaderXCode == EHeaderXCode::INVALID_PLAYER_ID) {
        DropPlayerIdentity();
    }
}

bool NetRequestBase::IsError() const {
    return bResponseIsNetworkError || eResponseHTTPCodeStatus != EHTTPCodeStatus::OK;
}

void NetRequestBase::OnRequestDone() {
    CheckResponse();
    // Remembered up front because the state decides two things: OnForceStop runs first, and the
    // KILL state is not overwritten at the end. Unlike in RequestBase, a killed request still goes
    // on to OnError or OnSuccess.
    const bool killed = m_eRequestState == ERequestState::KILL;
    if (killed) OnForceStop();
    DebugLogResponse(!IsError());
    if (IsError()) {
        OnError();
    } else {
        OnSuccess();
    }
    if (!killed) {
        m_eRequestState = IsError() ? ERequestState::DONE_ERROR : ERequestState::DONE_OK;
    }
}

void NetRequestBase::OnError() {
    // A network error skips this block and goes straight to the delegate, since its header codes
    // may belong to an earlier answer.
    if (!bResponseIsNetworkError && eResponseHTTPCodeStatus != EHTTPCodeStatus::OK) {
        if (eResponseHeaderXCode == EHeaderXCode::UNDEFINED && manager) {
            manager->DefaultErrorHandler(*this);
        }
        if (eResponseHeaderXCode == EHeaderXCode::FORCE_UPDATE) SetForceUpdateFromAnswer(true);
    }
    RequestBase::OnError();
}

void NetRequestBase::OnSuccess() {
    if (manager) {
        // The manager handles the answer, and then its body if there is one, before the delegate
        // runs, so the delegate can rely on that work being done.
        manager->DefaultSuccessHandler(*this);
        const std::string body = GetResponsePayload();
        if (!body.empty()) {
            manager->OnDownloadComplete(*this, body, static_cast<int>(GetResponseCode()));
        }
    }
    RequestBase::OnSuccess();
}

void NetRequestBase::DebugLogRequest() const {
    // Checked before anything is formatted, so the texts cost nothing when debugging is off.
    // Payloads pass through RedactTokens before they reach the log.
    if (!manager || !manager->ShowDebug()) return;
    manager->DebugLog(fmt::format("START REQUEST: {} {}:\n{}content:\n{}\n", MethodToString(),
                                  LoggedURL(), HeaderLines(headers),
                                  IsPayloadOK(payload) ? RedactTokens(payload) : std::string()));
}

void NetRequestBase::DebugLogResponse(bool bOnSuccess) const {
    if (!manager || !manager->ShowDebug()) return;
    // -1 marks that no web request was ever built, as opposed to one that failed.
    const int engineFailure = m_webRequest ? static_cast<int>(m_webRequest->failure()) : -1;
    const std::string answerHeaders =
        m_webRequest ? HeaderLines(m_webRequest->responseHeaders().entries()) : std::string();
    manager->DebugLog(fmt::format(
        "DONE REQUEST with {}{} code {} {} {} network error {} (failure {}) status {}\n{}{}",
        bOnSuccess ? "Success: " : "Error: ", GetResponseCode(),
        static_cast<int>(eResponseHeaderXCode), MethodToString(), LoggedURL(),
        bResponseIsNetworkError, engineFailure, kiln::EnumName(eResponseHTTPCodeStatus),
        answerHeaders, RedactTokens(GetResponsePayload())));
}

}  // namespace nomzo
