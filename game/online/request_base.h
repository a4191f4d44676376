#pragma once
// A backend request: one object per exchange, run by the RequestManager.
// The developer log shows request and answer bodies with their tokens
// ("jwt", "switchJwt") redacted.
// RequestBase holds what any request has (its kind, state, method, address,
// body and completion callbacks); NetRequestBase performs the exchange over
// the engine's HTTP client and classifies the answer by its status and the
// error headers X-Mod and X-Code. An endpoint overrides its name, maybe its
// version segment, StartRequest (which builds the body and calls
// SetRequest) and ProcessResponse.
//
// The address is the backend's base address, "/api/", the version ("v1.0/"
// by default, "v1.1/" or nothing) and the name with any query. Every
// exchange has a 30 s limit, and the engine allows https only (or the
// loopback origin of a test run).
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "game/menus/loading_manager.h"
#include "game/online/requests/request_errors.h"
#include "kiln/core/routine.h"
#include "kiln/net/http.h"
#include "kiln/services/enum.h"

namespace nomzo {

class RequestManager;

// The answer's status band.
KILN_ENUM(EHTTPCodeStatus, int, UNDEFINED = 0, OK = 1, CLIENT_SYNC = 2, SERVER_ERROR = 3);

class RequestBase {
public:
    KILN_NESTED_ENUM(ERequestState, int, NONE = 0, STARTED = 1, DONE_OK = 2, DONE_ERROR = 3,
                     KILL = 4);
    // "delete" is a word of the language, hence the trailing underscore.
    KILN_NESTED_ENUM(MethodEnum, int, get = 0, post = 1, put = 2, create = 3, delete_ = 4);

    using RequestCompletionDelegate = std::function<void(RequestBase&)>;
    static constexpr std::string_view emptyPayload = "{}";

    explicit RequestBase(std::type_index type) : m_Type(type) {}
    virtual ~RequestBase() = default;
    RequestBase(const RequestBase&) = delete;
    RequestBase& operator=(const RequestBase&) = delete;

    virtual void StartRequest() {}
    // The same kind of request (by default: the same class).
    virtual bool IsSameRequest(const RequestBase& req) const { return m_Type == req.m_Type; }
    virtual void ForceStop() { m_eRequestState = ERequestState::KILL; }
    virtual void SetManager(RequestManager* requestManager) { manager = requestManager; }
    virtual bool IsError() const { return false; }
    // The outcome is a failure and the request's loading reason goes.
    virtual void OnForceStop();
    virtual void OnRequestDone();
    // Waits for the exchange to end.
    virtual kiln::Task<void> OnRequestSend();
    virtual std::int64_t GetResponseCode() const { return 0; }
    virtual const kiln::HttpHeaders* GetResponseHeaders() const { return nullptr; }
    virtual void OnError();
    virtual void OnSuccess();
    virtual std::string GetResponsePayload() const { return {}; }
    virtual std::string GetURL() const { return {}; }
    virtual std::string GetURI() const { return {}; }
    // The endpoint's answer handler; every override calls this first.
    virtual void ProcessResponse(bool success) { m_bExecutedWithSuccess = success; }

    void SetCallbacks(RequestCompletionDelegate successDelegate,
                      RequestCompletionDelegate errorDelegate) {
        onSuccessDelegate = std::move(successDelegate);
        onErrorDelegate = std::move(errorDelegate);
    }
    std::type_index Type() const { return m_Type; }
    bool ExecutedWithSuccess() const { return m_bExecutedWithSuccess; }
    ERequestState GetRequestState() const { return m_eRequestState; }
    MethodEnum GetMethod() const { return method; }
    const std::string& GetPayload() const { return payload; }

    // The loading reason the manager registers for the request and its
    // handler removes; UNDEFINED unless the endpoint's constructor sets one.
    ELoadingObjType ReqLoadingType = ELoadingObjType::UNDEFINED;

protected:
    RequestManager* manager = nullptr;
    ERequestState m_eRequestState = ERequestState::NONE;
    RequestCompletionDelegate onErrorDelegate;
    RequestCompletionDelegate onSuccessDelegate;
    std::type_index m_Type;
    MethodEnum method = MethodEnum::get;
    std::string url;
    std::string payload = std::string(emptyPayload);
    bool m_bExecutedWithSuccess = false;
};

class NetRequestBase : public RequestBase {
public:
    static constexpr std::chrono::seconds kTimeout{30};

    NetRequestBase(std::type_index type, RequestManager* controller, bool bShowPopupError);

    void StartRequest() override;
    bool IsError() const override;
    void OnRequestDone() override;
    kiln::Task<void> OnRequestSend() override;
    std::int64_t GetResponseCode() const override;
    const kiln::HttpHeaders* GetResponseHeaders() const override;
    void OnError() override;
    void OnSuccess() override;
    std::string GetResponsePayload() const override;
    // The base address followed by GetURI().
    std::string GetURL() const override;
    // "/api/" + version + name.
    std::string GetURI() const override;

    bool ShowPopupError() const { return m_bShowPopupError; }
    bool ResponseIsNetworkError() const { return bResponseIsNetworkError; }
    EHTTPCodeStatus ResponseHTTPCodeStatus() const { return eResponseHTTPCodeStatus; }
    EHeaderXMod ResponseHeaderXMod() const { return eResponseHeaderXMod; }
    EHeaderXCode ResponseHeaderXCode() const { return eResponseHeaderXCode; }
    const std::vector<kiln::HttpHeader>& Headers() const { return headers; }

    static std::string serverAddress();
    static std::string serverURICommon();
    static std::string appId();
    static std::string appVersion();

protected:
    virtual std::string sRequestName() const { return "DUMMY"; }
    virtual std::string sRequestVersion() const { return "v1.0/"; }
    // The address as the developer log shows it; a request whose address
    // carries what the player typed hides it here.
    virtual std::string LoggedURL() const { return url; }
    // The largest answer body the endpoint takes; a larger one fails the
    // exchange as it arrives, before anything reads it. Zero: the engine's
    // own limit.
    virtual std::size_t MaxAnswerBytes() const { return 0; }

    // Called by each endpoint's StartRequest: the address, the body (only
    // post and put carry one) and the default headers.
    void SetRequest(MethodEnum eMethodEnum, std::string sPayload);
    void AddHeader(std::string key, std::string value);
    std::string MethodToString() const;
    // The engine's exchange, made on first use (or anew when asked).
    std::shared_ptr<kiln::HttpRequest> GetWebRequest(bool resetRequest);
    // A JSON object or array text longer than "{}".
    static bool IsPayloadOK(std::string_view text);
    void AddDefaultHeaders();
    void CheckResponse();
    void ClassifyResponse();
    void DebugLogRequest() const;
    void DebugLogResponse(bool bOnSuccess) const;

    bool m_bShowPopupError = false;
    bool bResponseIsNetworkError = false;
    EHTTPCodeStatus eResponseHTTPCodeStatus = EHTTPCodeStatus::UNDEFINED;
    EHeaderXMod eResponseHeaderXMod = EHeaderXMod::NONE;
    EHeaderXCode eResponseHeaderXCode = EHeaderXCode::OK;
    std::vector<kiln::HttpHeader> headers;
    std::shared_ptr<kiln::HttpRequest> m_webRequest;
};

}  // namespace nomzo
