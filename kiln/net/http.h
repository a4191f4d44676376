#pragma once
// HTTP exchanges that run in the background and are looked at once per frame.
//
//   auto request = kiln::HttpRequest::Create("POST", "https://api.example/v1/login");
//   request->AddHeader("Content-Type", "application/json");
//   request->SetBody(json.dump());
//   request->SetTimeout(std::chrono::seconds(30));
//   kiln::HttpSystem::Current()->client().Send(request);
//   co_await request;                     // inside a routine
//   if (!request->networkError() && kiln::IsSuccessStatus(request->status())) ...
//
// Nothing blocks: Send hands the exchange over, and the client moves every
// exchange in flight along in Poll, which HttpSystem calls once per frame (in
// the PlatformEvents phase). An exchange completes, and runs its completion
// callback, inside Poll; one refused at once completes inside Send, and an
// aborted one inside Abort. All of it on the main thread.
//
// Addresses: only https, or plain http to the one loopback origin a client
// was told to allow (tests and development runs point at a local server). Any
// other address completes at once with a network error and no connection is
// made; redirects are held to the same rule. Certificates are always checked.
//
// Every exchange gives up, with a network error, when it cannot connect within
// the connect timeout, when fewer than a minimum of bytes per second flow for
// the low-speed time (a stalled server), and when it runs past its own time
// limit if it has one. A body kept in memory may not grow past the client's
// limit; one streamed into a file goes to "<file>.part" first and replaces the
// file only once the answer is complete and its status is 2xx, so a failed or
// aborted download leaves no partial file (and an older file stays as it was).
// An error answer (not 2xx) to a download is kept in memory instead.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kiln/core/async.h"
#include "kiln/net/url_policy.h"

namespace kiln {

class Engine;
class HttpClient;

struct HttpHeader {
    std::string name;
    std::string value;

    bool operator==(const HttpHeader&) const = default;
};

// Headers in the order they came, looked up without regard to case. A name
// may occur more than once; every value is kept.
class HttpHeaders {
public:
    HttpHeaders() = default;
    HttpHeaders(std::initializer_list<HttpHeader> headers) : entries_(headers) {}

    void Add(std::string name, std::string value);
    void Clear() { entries_.clear(); }

    // The first value of `name`; null when absent.
    const std::string* Find(std::string_view name) const;
    // The first value of `name`, or "" when absent.
    std::string Get(std::string_view name) const;
    std::vector<std::string> GetAll(std::string_view name) const;
    bool Has(std::string_view name) const { return Find(name) != nullptr; }

    const std::vector<HttpHeader>& entries() const { return entries_; }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

private:
    std::vector<HttpHeader> entries_;
};

// Whether a status means the server did what was asked (200 to 299).
inline bool IsSuccessStatus(std::int64_t status) {
    return status >= 200 && status <= 299;
}

// Why an exchange ended without a (complete) answer.
enum class HttpFailure : std::uint8_t {
    None,
    NotAllowed,  // refused before connecting: the address, method or a header
    Resolve,     // the host name did not resolve
    Connect,     // no connection: refused, unreachable
    Timeout,     // connect timeout, the low-speed limit, or the exchange's own limit
    Tls,         // handshake or certificate check failed
    Connection,  // the connection broke or the answer made no sense
    Truncated,   // the body ended before the length it announced
    TooLarge,    // the body went past the in-memory limit
    Redirects,   // more redirects than the client follows
    File,        // the download file could not be written or put in place
    Aborted,     // Abort, or the client went away
    Other,
};
const char* HttpFailureName(HttpFailure failure);

// One exchange: what to ask, set before Send, and the answer, read once it is
// done. A request is sent once. Main thread only.
class HttpRequest final : public AsyncOperation {
public:
    // `method` is the text of any method: "GET", "POST", "PUT", "DELETE",
    // "PATCH", ...
    HttpRequest(std::string method, std::string url);
    ~HttpRequest() override;
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    static std::shared_ptr<HttpRequest> Create(std::string method, std::string url);

    // Before Send; later changes are ignored (and logged).
    // Headers go out in the order they were added. An empty value is sent as
    // an empty header. A Content-Type is sent only when one is added.
    void AddHeader(std::string name, std::string value);
    void SetBody(std::string body);
    // The longest the whole exchange may take; zero (the default) sets no
    // limit beyond the client's connect and low-speed limits.
    void SetTimeout(std::chrono::milliseconds timeout);
    // Streams a 2xx answer's body into `path` instead of memory. Its folder is
    // made when the request is sent.
    void DownloadToFile(std::filesystem::path path);
    // The largest body kept in memory for this exchange, below the client's
    // own limit; zero (the default) leaves the client's. A larger answer
    // fails as TooLarge, before it is read whole when it announces its size.
    void SetMaxBody(std::size_t bytes);

    const std::string& method() const { return method_; }
    const std::string& url() const { return url_; }
    const std::vector<HttpHeader>& requestHeaders() const { return requestHeaders_; }
    const std::string& requestBody() const { return requestBody_; }
    std::chrono::milliseconds timeout() const { return timeout_; }
    std::size_t maxBody() const { return maxBody_; }
    const std::filesystem::path& downloadFile() const { return downloadFile_; }

    bool sent() const { return state_ != State::Created; }
    bool inFlight() const { return state_ == State::InFlight; }

    // Ends the exchange at once if it is in flight: it completes as a network
    // error (Aborted), and a download's partial file is deleted. Nothing
    // otherwise.
    void Abort();

    // The answer. The status is 0 until a complete answer has come, and stays
    // 0 for an exchange that failed (even when a status line had arrived).
    std::int64_t status() const { return status_; }
    // The headers of the last answer received (those of a failed exchange
    // too, as far as they came).
    const HttpHeaders& responseHeaders() const { return responseHeaders_; }
    // The body kept in memory: every answer that was not streamed into a
    // file. Empty for a failed exchange.
    const std::string& responseBody() const { return responseBody_; }
    // Body bytes received so far (of the last answer, when redirected).
    std::uint64_t receivedBytes() const { return receivedBytes_; }
    // The announced length of the body; -1 while not known.
    std::int64_t contentLength() const { return contentLength_; }
    // receivedBytes / contentLength from 0 to 1; -1 while the length is not
    // known; 1 once the exchange succeeded.
    float downloadProgress() const { return downloadProgress_; }

    // True when the exchange ended without a complete answer; error() then
    // holds a readable reason. An answer with an error status is not one.
    bool networkError() const { return failure_ != HttpFailure::None; }
    HttpFailure failure() const { return failure_; }

private:
    friend class HttpClient;
    enum class State : std::uint8_t { Created, InFlight, Done };

    bool CheckNotSent(const char* what) const;

    std::string method_;
    std::string url_;
    std::vector<HttpHeader> requestHeaders_;
    std::string requestBody_;
    std::chrono::milliseconds timeout_{0};
    std::size_t maxBody_ = 0;
    std::filesystem::path downloadFile_;

    State state_ = State::Created;
    HttpClient* client_ = nullptr;  // while in flight

    std::int64_t status_ = 0;
    HttpHeaders responseHeaders_;
    std::string responseBody_;
    std::uint64_t receivedBytes_ = 0;
    std::int64_t contentLength_ = -1;
    float downloadProgress_ = -1.0f;
    HttpFailure failure_ = HttpFailure::None;
};

// The limits every exchange of a client gets.
struct HttpLimits {
    std::chrono::milliseconds connectTimeout{15000};
    // An exchange during which fewer than lowSpeedBytesPerSecond flow for
    // lowSpeedTime is dropped (a server that stalls). libcurl averages the
    // speed over the last few seconds, so a burst just before a stall delays
    // the drop by up to that long.
    std::chrono::seconds lowSpeedTime{30};
    std::uint32_t lowSpeedBytesPerSecond = 1;
    // The largest body kept in memory.
    std::size_t maxMemoryBody = std::size_t{64} << 20;
    int maxRedirects = 5;
};

// Runs exchanges on libcurl's multi interface. Main thread only.
class HttpClient {
public:
    explicit HttpClient(HttpLimits limits = {});
    // Aborts every exchange still in flight.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // For exchanges sent from now on.
    void SetLimits(const HttpLimits& limits) { limits_ = limits; }
    const HttpLimits& limits() const { return limits_; }

    // The address rule (url_policy.h) for exchanges sent from now on.
    bool AllowLoopbackOrigin(std::string_view origin) {
        return policy_.AllowLoopbackOrigin(origin);
    }
    const std::string& loopbackOrigin() const { return policy_.loopbackOrigin(); }
    bool IsAllowed(std::string_view url) const { return policy_.IsAllowed(url); }
    // Whether `origin` is one AllowLoopbackOrigin takes, by the same parse the
    // transfers use: for settings checked before any client exists.
    static bool IsLoopbackOrigin(std::string_view origin) {
        return UrlPolicy::IsLoopbackOrigin(origin);
    }

    // Starts the exchange. One that is refused (address, method, header, its
    // download folder) completes inside this call; one sent before is left
    // alone (logged).
    void Send(const std::shared_ptr<HttpRequest>& request);
    // Sends a GET to `url` and returns it.
    std::shared_ptr<HttpRequest> Get(std::string url);

    // Moves the exchanges along and completes those that ended. Never blocks.
    void Poll();
    // Blocks until there is network activity or `timeout` passed: for tools
    // and tests that have no frame loop to wait in.
    void Wait(std::chrono::milliseconds timeout);

    std::size_t inFlightCount() const;

private:
    friend class HttpRequest;
    struct Impl;
    struct Transfer;

    void Abort(HttpRequest& request);
    static void UpdateProgress(HttpRequest& request, const Transfer& transfer);
    static void TakeHeaders(HttpRequest& request, Transfer& transfer);
    // Settles an ended transfer into its request; returns the error text.
    static std::string Finish(Transfer& transfer, int result);
    static void Fail(HttpRequest& request, HttpFailure failure, std::string error);

    HttpLimits limits_;
    UrlPolicy policy_;
    std::unique_ptr<Impl> impl_;
};

// The HTTP client of a running engine, polled once a frame in its
// PlatformEvents phase. The app makes one after the engine (and drops it
// before); only one exists at a time.
class HttpSystem {
public:
    explicit HttpSystem(Engine& engine, HttpLimits limits = {});
    ~HttpSystem();
    HttpSystem(const HttpSystem&) = delete;
    HttpSystem& operator=(const HttpSystem&) = delete;

    static HttpSystem* Current() { return s_current; }

    HttpClient& client() { return client_; }

private:
    static HttpSystem* s_current;

    Engine* engine_;
    HttpClient client_;
    int hook_ = 0;
};

}  // namespace kiln
