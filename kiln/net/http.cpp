/*
 * Runs HTTP exchanges through libcurl's multi interface without blocking the caller. Send checks a
 * request, builds a Transfer around it and hands that to the multi handle; Poll moves the data,
 * settles the exchanges that ended and then runs their completions. The Transfer owns the libcurl
 * handles and collects the answer in its callbacks, and the results move into the request at the
 * end. A callback that stops a transfer notes its own reason first, which outranks libcurl's code.
 * HttpSystem ties polling to the engine's frame.
 */
#include "kiln/net/http.h"

#include <curl/curl.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "kiln/core/engine.h"
#include "kiln/net/url_policy.h"
#include "kiln/services/files.h"
#include "kiln/services/log.h"

namespace kiln {

namespace {

// Line ends are cut at the back only, where libcurl's header lines carry them: " gzip\r\n" becomes
// "gzip". The result is a view into the caller's text.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() &&
           (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) {
        s.remove_suffix(1);
    }
    return s;
}

// The characters of an HTTP token (method and header names).
bool IsToken(std::string_view s) {
    if (s.empty()) return false;
    constexpr std::string_view kExtra = "!#$%&'*+-.^_`|~";
    for (const char c : s) {
        const bool alnum =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alnum && kExtra.find(c) == std::string_view::npos) return false;
    }
    return true;
}

// No line breaks or NULs, which would let a value start a header of its own.
bool IsHeaderValue(std::string_view s) {
    return std::none_of(s.begin(), s.end(),
                        [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
}

// curl_global_init is not safe to race with other curl calls; do it once.
void InitCurlOnce() {
    static std::once_flag once;
    // If the initialisation throws, the flag stays unset and the next client tries again.
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            throw std::runtime_error("libcurl could not be initialised");
        }
    });
}

// Sees only libcurl's side. A transfer stopped by OnBody would come out here as Other and one
// stopped by OnOpenSocket as Connect, which is why Finish looks at stopFailure before calling
// this.
HttpFailure FailureOf(CURLcode code) {
    switch (code) {
        case CURLE_OK:
            return HttpFailure::None;
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
            return HttpFailure::NotAllowed;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return HttpFailure::Resolve;
        case CURLE_COULDNT_CONNECT:
            return HttpFailure::Connect;
        case CURLE_OPERATION_TIMEDOUT:
            return HttpFailure::Timeout;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_SSL_ENGINE_NOTFOUND:
        case CURLE_SSL_ENGINE_SETFAILED:
        case CURLE_SSL_ENGINE_INITFAILED:
        case CURLE_SSL_SHUTDOWN_FAILED:
            return HttpFailure::Tls;
        case CURLE_PARTIAL_FILE:
            return HttpFailure::Truncated;
        case CURLE_FILESIZE_EXCEEDED:
            return HttpFailure::TooLarge;
        case CURLE_TOO_MANY_REDIRECTS:
            return HttpFailure::Redirects;
        case CURLE_GOT_NOTHING:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM:
        case CURLE_HTTP3:
        case CURLE_BAD_CONTENT_ENCODING:
            return HttpFailure::Connection;
        case CURLE_ABORTED_BY_CALLBACK:
            return HttpFailure::Aborted;
        default:
            return HttpFailure::Other;
    }
}

}  // namespace

const char* HttpFailureName(HttpFailure failure) {
    switch (failure) {
        case HttpFailure::None:
            return "none";
        case HttpFailure::NotAllowed:
            return "not allowed";
        case HttpFailure::Resolve:
            return "name not resolved";
        case HttpFailure::Connect:
            return "cannot connect";
        case HttpFailure::Timeout:
            return "timed out";
        case HttpFailure::Tls:
            return "TLS";
        case HttpFailure::Connection:
            return "connection failed";
        case HttpFailure::Truncated:
            return "truncated";
        case HttpFailure::TooLarge:
            return "too large";
        case HttpFailure::Redirects:
            return "too many redirects";
        case HttpFailure::File:
            return "file";
        case HttpFailure::Aborted:
            return "aborted";
        case HttpFailure::Other:
            return "other";
    }
    return "other";
}

// HttpHeaders ---------------------------------------------------------------

void HttpHeaders::Add(std::string name, std::string value) {
    // Repeated names are kept as separate entries in order of arrival; nothing is merged or
    // replaced.
    entries_.push_back({std::move(name), std::move(value)});
}

// Gives the first match, ignoring case. The pointer leads into the list, so a later Add may
// invalidate it.
const std::string* HttpHeaders::Find(std::string_view name) const {
    for (const HttpHeader& h : entries_) {
        if (EqualsNoCase(h.name, name)) return &h.value;
    }
    return nullptr;
}

// An absent header and one with an empty value both give an empty string; use Find to tell them
// apart.
std::string HttpHeaders::Get(std::string_view name) const {
    const std::string* v = Find(name);
    return v ? *v : std::string();
}

// For headers that may come several times, such as Set-Cookie, where Get would show just the
// first.
std::vector<std::string> HttpHeaders::GetAll(std::string_view name) const {
    std::vector<std::string> out;
    for (const HttpHeader& h : entries_) {
        if (EqualsNoCase(h.name, name)) out.push_back(h.value);
    }
    return out;
}

// HttpRequest ---------------------------------------------------------------

HttpRequest::HttpRequest(std::string method, std::string url)
    : method_(std::move(method)), url_(std::move(url)) {}

// The client holds every request in flight, so one being destroyed is never
// in flight.
HttpRequest::~HttpRequest() = default;

std::shared_ptr<HttpRequest> HttpRequest::Create(std::string method, std::string url) {
    return std::make_shared<HttpRequest>(std::move(method), std::move(url));
}

// Guards the setters. Once sent, a request must hold still, because libcurl reads the body
// straight from the request's own string while the exchange runs.
bool HttpRequest::CheckNotSent(const char* what) const {
    if (!sent()) return true;
    Log::Warning("http: {} of a request already sent to {} is ignored", what,
                 DescribeAddress(url_));
    return false;
}

void HttpRequest::AddHeader(std::string name, std::string value) {
    if (CheckNotSent("a header")) requestHeaders_.push_back({std::move(name), std::move(value)});
}

void HttpRequest::SetBody(std::string body) {
    if (CheckNotSent("the body")) requestBody_ = std::move(body);
}

void HttpRequest::SetTimeout(std::chrono::milliseconds timeout) {
    // A negative time becomes 0, which libcurl takes as no limit on the whole transfer.
    if (CheckNotSent("the timeout")) timeout_ = std::max(timeout, std::chrono::milliseconds(0));
}

void HttpRequest::SetMaxBody(std::size_t bytes) {
    // 0 leaves the client's own limit in force, and a larger value cannot raise that limit: Send
    // takes the smaller of the two.
    if (CheckNotSent("the body limit")) maxBody_ = bytes;
}

void HttpRequest::DownloadToFile(std::filesystem::path path) {
    if (CheckNotSent("the download file")) downloadFile_ = std::move(path);
}

void HttpRequest::Abort() {
    // Does nothing for a request that is unsent or already done.
    if (state_ == State::InFlight && client_) client_->Abort(*this);
}

// HttpClient ----------------------------------------------------------------

// The libcurl side of one exchange in flight. Its callbacks run inside
// curl_multi_perform, on the main thread, and touch only this record.
struct HttpClient::Transfer {
    // Keeps the request alive even if the caller drops it, since libcurl and the callbacks still
    // use its data.
    std::shared_ptr<HttpRequest> request;
    CURL* easy = nullptr;
    // libcurl does not copy the list, so it has to live as long as the transfer.
    curl_slist* headerList = nullptr;
    // libcurl writes its message in here and also holds the record's address for the callbacks, so
    // a Transfer must not move in memory; the client therefore keeps them behind unique_ptr.
    std::array<char, CURL_ERROR_SIZE> errorText{};

    // The answer as it comes in.
    std::vector<HttpHeader> headers;
    std::string body;
    // Counts body bytes for both sinks, as the body string stays empty when the answer goes into a
    // file.
    std::uint64_t received = 0;
    std::size_t maxMemoryBody = 0;

    // Downloads into a file.
    bool toFile = false;
    bool sinkChosen = false;  // at the first byte: the file for a 2xx answer, else memory
    bool intoFile = false;
    bool sendsBody = false;  // the request carries a body (an empty one too)
    // Stays empty unless the answer is to go into a file.
    std::filesystem::path partPath;
    std::FILE* file = nullptr;

    // Set by a callback that stopped the transfer, to report it as such.
    HttpFailure stopFailure = HttpFailure::None;
    std::string stopError;

    // The address rule as it stood when the exchange was sent.
    UrlPolicy policy;

    // Closes the part file but leaves it on disk, so a path that gives up on a download calls
    // DeletePartFile first. The easy handle must already be out of the multi handle, which Take
    // sees to.
    ~Transfer() {
        if (file) std::fclose(file);
        if (headerList) curl_slist_free_all(headerList);
        if (easy) curl_easy_cleanup(easy);
    }

    // Closes before removing. The error code is dropped because the file may never have been
    // created, and a missing file is no problem here.
    void DeletePartFile() {
        if (file) {
            std::fclose(file);
            file = nullptr;
        }
        if (!partPath.empty()) {
            std::error_code ec;
            std::filesystem::remove(partPath, ec);
        }
    }

    // libcurl passes one whole header line at a time. Returning anything but its length would end
    // the transfer, so lines that are of no use still return n.
    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
        auto& t = *static_cast<Transfer*>(self);
        const std::size_t n = size * count;
        const std::string_view line(data, n);
        // Each answer (an interim 1xx, a redirect, the last) starts with its
        // status line: keep only the headers of the latest.
        if (line.starts_with("HTTP/")) {
            t.headers.clear();
            return n;
        }
        const std::string_view trimmed = Trim(line);
        // The blank line that closes a header block.
        if (trimmed.empty()) return n;
        if ((line.front() == ' ' || line.front() == '\t') && !t.headers.empty()) {
            // A folded line continues the previous value.
            t.headers.back().value += ' ';
            t.headers.back().value += trimmed;
            return n;
        }
        const std::size_t colon = trimmed.find(':');
        if (colon == std::string_view::npos) return n;
        t.headers.push_back({std::string(Trim(trimmed.substr(0, colon))),
                             std::string(Trim(trimmed.substr(colon + 1)))});
        return n;
    }

    // Returning less than n makes libcurl stop with a plain write error, so the real reason goes
    // into stopFailure beforehand.
    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self) {
        auto& t = *static_cast<Transfer*>(self);
        const std::size_t n = size * count;
        // Waits for the first byte because the status, which decides the sink, is known by then.
        if (!t.sinkChosen) t.ChooseSink();
        if (t.stopFailure != HttpFailure::None) return 0;
        if (t.intoFile) {
            if (std::fwrite(data, 1, n, t.file) != n) {
                t.stopFailure = HttpFailure::File;
                t.stopError = "cannot write " + t.partPath.string();
                return 0;
            }
        } else {
            // Written as a subtraction so that the sum cannot overflow; the body never exceeds the
            // limit, so the difference is not negative. With a limit of 10 and 8 bytes held, 2
            // more fit and 3 are refused. This also covers answers that declare no length.
            if (n > t.maxMemoryBody - t.body.size()) {
                t.stopFailure = HttpFailure::TooLarge;
                t.stopError =
                    "the answer is larger than " + std::to_string(t.maxMemoryBody) + " bytes";
                return 0;
            }
            t.body.append(data, n);
        }
        t.received += n;
        return n;
    }

    // Keeps error answers out of the download: a 404 leaves the file alone and its text lands in
    // the memory body, under the memory limit. Finish calls this too when no byte ever came.
    void ChooseSink() {
        sinkChosen = true;
        if (!toFile) return;
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        if (!IsSuccessStatus(status)) return;
        file = std::fopen(partPath.c_str(), "wb");
        intoFile = file != nullptr;
        if (!intoFile) {
            stopFailure = HttpFailure::File;
            stopError = "cannot create " + partPath.string();
        }
    }

    // The steps of setting up an exchange, in order; each false (or a failed
    // FileResult) ends the exchange before it starts.
    FileResult PrepareDownload();
    // The order matters: this step reads toFile, which PrepareDownload sets, and SetRequestHeaders
    // reads sendsBody, which SetMethodAndBody sets.
    bool SetTransferOptions(const HttpLimits& limits);
    bool SetMethodAndBody();
    bool SetRequestHeaders();

    // Every new connection, redirects included, passes the address rule
    // again: libcurl's protocol list cannot tell the loopback origin from any
    // other plain-http host.
    static curl_socket_t OnOpenSocket(void* self, curlsocktype, curl_sockaddr* address) {
        auto& t = *static_cast<Transfer*>(self);
        char* url = nullptr;
        // During a redirect this is the address now being followed, not the one first asked for.
        curl_easy_getinfo(t.easy, CURLINFO_EFFECTIVE_URL, &url);
        if (!url || !t.policy.IsAllowed(url)) {
            t.stopFailure = HttpFailure::NotAllowed;
            t.stopError = "address not allowed: " + DescribeAddress(url ? url : "");
            // libcurl reports this as a failed connection; stopFailure carries the true cause to
            // Finish.
            return CURL_SOCKET_BAD;
        }
        // Close-on-exec keeps the socket from leaking into programs the process starts.
        return ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
    }
};

struct HttpClient::Impl {
    CURLM* multi = nullptr;
    std::vector<std::unique_ptr<Transfer>> transfers;
    // Set while Poll drives libcurl and settles what ended, so that a nested Poll returns at once.
    bool polling = false;

    // Takes a transfer out of both the list and the multi handle and passes ownership to the
    // caller. The pointer is only compared, so one that is no longer listed just gives null.
    std::unique_ptr<Transfer> Take(const Transfer* t) {
        auto it = std::find_if(transfers.begin(), transfers.end(),
                               [t](const std::unique_ptr<Transfer>& p) { return p.get() == t; });
        if (it == transfers.end()) return nullptr;
        std::unique_ptr<Transfer> out = std::move(*it);
        transfers.erase(it);
        // libcurl wants an easy handle removed from its multi handle before it is cleaned up,
        // which the returned Transfer does on destruction.
        curl_multi_remove_handle(multi, out->easy);
        return out;
    }
};

namespace {

// curl_easy_setopt is variadic and converts nothing, so the value must already have the type the
// option expects: 1L rather than 1, or a cast to curl_off_t.
template <typename T>
bool SetOption(CURL* easy, CURLoption option, T value) {
    return curl_easy_setopt(easy, option, value) == CURLE_OK;
}

}  // namespace

// With 50 of 200 bytes in, the download progress is 0.25. An unknown length gives -1 there, while
// the general progress, which cannot be negative, stays at 0.
void HttpClient::UpdateProgress(HttpRequest& request, const Transfer& t) {
    curl_off_t length = -1;
    if (curl_easy_getinfo(t.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK) {
        length = -1;
    }
    request.receivedBytes_ = t.received;
    request.contentLength_ = length;
    if (length > 0) {
        request.downloadProgress_ = static_cast<float>(
            std::min(1.0, static_cast<double>(t.received) / static_cast<double>(length)));
    } else {
        request.downloadProgress_ = length == 0 ? 0.0f : -1.0f;
    }
    request.SetProgress(std::max(request.downloadProgress_, 0.0f));
}

// Moves the headers out of the transfer, so a second call for the same transfer would leave the
// request with none.
void HttpClient::TakeHeaders(HttpRequest& request, Transfer& t) {
    request.responseHeaders_ = HttpHeaders();
    for (HttpHeader& h : t.headers)
        request.responseHeaders_.Add(std::move(h.name), std::move(h.value));
    t.headers.clear();
}

HttpClient::HttpClient(HttpLimits limits) : limits_(limits), impl_(std::make_unique<Impl>()) {
    InitCurlOnce();
    impl_->multi = curl_multi_init();
    if (!impl_->multi) throw std::runtime_error("libcurl could not make a multi handle");
}

// Completes what is still in flight as aborted, so that no one waits for an answer that cannot
// come. The multi handle goes last, after its transfers have left it.
HttpClient::~HttpClient() {
    while (!impl_->transfers.empty()) {
        std::unique_ptr<Transfer> t = impl_->Take(impl_->transfers.front().get());
        t->DeletePartFile();
        // The transfer may hold the last reference, and the request is still needed after the
        // reset.
        std::shared_ptr<HttpRequest> request = t->request;
        t.reset();
        Fail(*request, HttpFailure::Aborted, "aborted: the HTTP client was shut down");
    }
    curl_multi_cleanup(impl_->multi);
}

// The request can already be done on return, since Send completes a refused one at once.
std::shared_ptr<HttpRequest> HttpClient::Get(std::string url) {
    auto request = HttpRequest::Create("GET", std::move(url));
    Send(request);
    return request;
}

// Sets the final state before Complete, whose callbacks may read it. Headers and progress are left
// as they are, so Abort can fill them in beforehand.
void HttpClient::Fail(HttpRequest& request, HttpFailure failure, std::string error) {
    request.state_ = HttpRequest::State::Done;
    request.client_ = nullptr;
    request.failure_ = failure;
    request.status_ = 0;
    request.responseBody_.clear();
    request.Complete(std::move(error));
}

namespace {

// Why a request cannot go out as it stands, or "" when it can.
std::string RefusalOf(const HttpRequest& r, const UrlPolicy& policy) {
    if (!IsToken(r.method())) return "not a method name: '" + r.method() + "'";
    for (const HttpHeader& h : r.requestHeaders()) {
        if (!IsToken(h.name) || !IsHeaderValue(h.value)) {
            return "malformed request header '" + h.name + "'";
        }
    }
    if (!policy.IsAllowed(r.url())) {
        return "address not allowed (only https, or the loopback test origin): " +
               DescribeAddress(r.url());
    }
    return {};
}

}  // namespace

FileResult HttpClient::Transfer::PrepareDownload() {
    const std::filesystem::path& target = request->downloadFile();
    // No target means the body is kept in memory, and toFile stays false.
    if (target.empty()) return {};
    if (const std::filesystem::path folder = target.parent_path(); !folder.empty()) {
        if (FileResult made = Files::CreateFolder(folder); !made) return made;
    }
    toFile = true;
    partPath = target;
    // Appended, not swapped for the extension: "pack.zip" becomes "pack.zip.part". It sits in the
    // target's own folder, so the final rename stays within one directory.
    partPath += ".part";
    return {};
}

bool HttpClient::Transfer::SetTransferOptions(const HttpLimits& limits) {
    void* self = static_cast<void*>(this);
    // A coarse filter by scheme; OnOpenSocket applies the full address rule to each new
    // connection.
    const char* protocols = policy.allowsPlainHttp() ? "http,https" : "https";
    // The chain stops at the first option libcurl refuses. The low speed pair ends a transfer that
    // stays too slow for too long, which catches a stalled server even when the request sets no
    // timeout. CURLOPT_PRIVATE stores this record for Poll to find again.
    bool ok =
        SetOption(easy, CURLOPT_URL, request->url().c_str()) &&
        SetOption(easy, CURLOPT_PROTOCOLS_STR, protocols) &&
        SetOption(easy, CURLOPT_REDIR_PROTOCOLS_STR, protocols) &&
        SetOption(easy, CURLOPT_FOLLOWLOCATION, limits.maxRedirects > 0 ? 1L : 0L) &&
        SetOption(easy, CURLOPT_MAXREDIRS, static_cast<long>(std::max(limits.maxRedirects, 0))) &&
        SetOption(easy, CURLOPT_NOSIGNAL, 1L) && SetOption(easy, CURLOPT_SSL_VERIFYPEER, 1L) &&
        SetOption(easy, CURLOPT_SSL_VERIFYHOST, 2L) &&
        SetOption(easy, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2)) &&
        // A local test server is never reached through a proxy.
        SetOption(easy, CURLOPT_NOPROXY, "localhost,127.0.0.0/8,::1") &&
        SetOption(easy, CURLOPT_CONNECTTIMEOUT_MS,
                  static_cast<long>(limits.connectTimeout.count())) &&
        SetOption(easy, CURLOPT_LOW_SPEED_LIMIT,
                  static_cast<long>(limits.lowSpeedBytesPerSecond)) &&
        SetOption(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(limits.lowSpeedTime.count())) &&
        SetOption(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(request->timeout().count())) &&
        SetOption(easy, CURLOPT_ERRORBUFFER, errorText.data()) &&
        SetOption(easy, CURLOPT_PRIVATE, self) &&
        SetOption(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader) &&
        SetOption(easy, CURLOPT_HEADERDATA, self) &&
        SetOption(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody) &&
        SetOption(easy, CURLOPT_WRITEDATA, self) &&
        SetOption(easy, CURLOPT_OPENSOCKETFUNCTION, &Transfer::OnOpenSocket) &&
        SetOption(easy, CURLOPT_OPENSOCKETDATA, self);
    // Lets libcurl turn down an answer whose declared length is too large before its body is read;
    // OnBody still counts the actual bytes. The cap at INT64_MAX keeps the cast to a signed type
    // from going negative.
    if (ok && !toFile) {
        ok = SetOption(easy, CURLOPT_MAXFILESIZE_LARGE,
                       static_cast<curl_off_t>(std::min<std::size_t>(
                           maxMemoryBody, static_cast<std::size_t>(INT64_MAX))));
    }
    return ok;
}

bool HttpClient::Transfer::SetMethodAndBody() {
    const std::string& method = request->method();
    const std::string& payload = request->requestBody();
    // Without this option libcurl would wait for a body that an answer to HEAD never has.
    if (method == "HEAD" && payload.empty()) return SetOption(easy, CURLOPT_NOBODY, 1L);
    if (method == "GET" && payload.empty()) return SetOption(easy, CURLOPT_HTTPGET, 1L);
    // POST, PUT and PATCH send a body even when it is empty, so the server sees a length of 0;
    // other methods do so only when there is something to send.
    sendsBody = !payload.empty() || method == "POST" || method == "PUT" || method == "PATCH";
    // Changes just the method word, as for a DELETE without a body; the rest works like a GET.
    if (!sendsBody) return SetOption(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
    // The explicit size lets the body contain NUL bytes. libcurl keeps the pointer and makes no
    // copy, so the string must not change until the exchange ends. Methods other than POST then
    // put their own name over the POST that these options imply.
    return SetOption(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(payload.size())) &&
           SetOption(easy, CURLOPT_POSTFIELDS, payload.data()) &&
           (method == "POST" || SetOption(easy, CURLOPT_CUSTOMREQUEST, method.c_str()));
}

// The caller's headers in their order. libcurl would add a form content type
// to every body and an Expect to large ones; neither is asked for.
bool HttpClient::Transfer::SetRequestHeaders() {
    bool hasContentType = false;
    bool hasExpect = false;
    auto append = [this](const std::string& line) {
        curl_slist* next = curl_slist_append(headerList, line.c_str());
        // On failure the old list stays in place and the destructor can still free it.
        if (next) headerList = next;
        return next != nullptr;
    };
    bool ok = true;
    for (const HttpHeader& h : request->requestHeaders()) {
        hasContentType = hasContentType || EqualsNoCase(h.name, "Content-Type");
        hasExpect = hasExpect || EqualsNoCase(h.name, "Expect");
        // libcurl reads "Name:" as an order to drop that header; the form "Name;" is how it sends
        // one with an empty value.
        ok = ok && append(h.value.empty() ? h.name + ";" : h.name + ": " + h.value);
    }
    // A name with nothing after the colon stops libcurl from adding its own header; Expect below
    // works the same way.
    if (sendsBody && !hasContentType) ok = ok && append("Content-Type:");
    if (!hasExpect) ok = ok && append("Expect:");
    return ok && SetOption(easy, CURLOPT_HTTPHEADER, headerList);
}

// A refusal completes the request before this returns, so its completion may run inside the call.
void HttpClient::Send(const std::shared_ptr<HttpRequest>& request) {
    if (!request) return;
    HttpRequest& r = *request;
    if (r.sent()) {
        Log::Warning("http: a request to {} was sent twice; the second is ignored",
                     DescribeAddress(r.url_));
        return;
    }
    // Marked before the checks, so that even a refused request counts as sent and cannot be sent
    // again.
    r.state_ = HttpRequest::State::InFlight;
    if (std::string refusal = RefusalOf(r, policy_); !refusal.empty()) {
        return Fail(r, HttpFailure::NotAllowed, std::move(refusal));
    }

    auto t = std::make_unique<Transfer>();
    t->request = request;
    // With a client limit of 1000, a request limit of 200 gives 200, while 5000 or 0 gives 1000.
    t->maxMemoryBody =
        r.maxBody() > 0 ? std::min(limits_.maxMemoryBody, r.maxBody()) : limits_.maxMemoryBody;
    // A copy, so a later change of the client's rule does not touch exchanges already running,
    // redirects included.
    t->policy = policy_;
    if (FileResult ready = t->PrepareDownload(); !ready) {
        return Fail(r, HttpFailure::File, ready.error);
    }
    t->easy = curl_easy_init();
    if (!t->easy) return Fail(r, HttpFailure::Other, "libcurl could not make a transfer");
    if (!t->SetTransferOptions(limits_) || !t->SetMethodAndBody() || !t->SetRequestHeaders()) {
        return Fail(r, HttpFailure::Other, "libcurl refused the options of a transfer");
    }
    if (curl_multi_add_handle(impl_->multi, t->easy) != CURLM_OK) {
        return Fail(r, HttpFailure::Other, "libcurl refused a transfer");
    }
    // Set once libcurl has accepted the transfer, since Abort on the request goes through this
    // pointer.
    r.client_ = this;
    impl_->transfers.push_back(std::move(t));
}

void HttpClient::Abort(HttpRequest& request) {
    for (const auto& p : impl_->transfers) {
        if (p->request.get() != &request) continue;
        // Changes the list being walked, so p must not be used after this and the loop has to end
        // by returning.
        std::unique_ptr<Transfer> t = impl_->Take(p.get());
        // The request keeps the headers and progress reached so far; both must be read before the
        // transfer is gone.
        UpdateProgress(request, *t);
        TakeHeaders(request, *t);
        t->DeletePartFile();
        // The transfer holds a reference that may be the last one.
        std::shared_ptr<HttpRequest> keep = t->request;
        t.reset();
        Fail(request, HttpFailure::Aborted, "aborted");
        return;
    }
}

void HttpClient::Poll() {
    if (impl_->polling) return;
    impl_->polling = true;
    int running = 0;
    // Does what can be done without waiting; the transfer callbacks run in here.
    curl_multi_perform(impl_->multi, &running);

    // The messages die with their handles: read them all first.
    std::vector<std::pair<Transfer*, CURLcode>> ended;
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(impl_->multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        void* t = nullptr;
        // Gives back the Transfer that SetTransferOptions stored in the handle.
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
        ended.emplace_back(static_cast<Transfer*>(t), msg->data.result);
    }
    for (const auto& t : impl_->transfers) {
        UpdateProgress(*t->request, *t);
    }

    // Every ended exchange is settled before any completion runs, so a
    // completion may send, abort or poll freely.
    std::vector<std::pair<std::shared_ptr<HttpRequest>, std::string>> completions;
    for (const auto& [raw, code] : ended) {
        std::unique_ptr<Transfer> t = impl_->Take(raw);
        if (!t) continue;
        // The shared pointer keeps the request alive until its completion has run, even though the
        // transfer dies at the end of this pass.
        completions.emplace_back(t->request, Finish(*t, code));
    }
    // Cleared before the completions, otherwise a Poll from one of them would do nothing.
    impl_->polling = false;
    for (auto& [request, error] : completions) request->Complete(std::move(error));
}

// Fills in the request's final state but does not complete it; Poll does that later with the text
// returned here, which is empty on success.
std::string HttpClient::Finish(Transfer& t, int result) {
    const auto code = static_cast<CURLcode>(result);
    HttpRequest& r = *t.request;
    UpdateProgress(r, t);
    TakeHeaders(r, t);

    HttpFailure failure = HttpFailure::None;
    std::string error;
    if (t.stopFailure != HttpFailure::None) {
        failure = t.stopFailure;
        error = t.stopError;
    } else if (code != CURLE_OK) {
        failure = FailureOf(code);
        // The buffer usually says more than the code, but libcurl may leave it empty.
        error = t.errorText[0] != '\0' ? std::string(t.errorText.data())
                                       : std::string(curl_easy_strerror(code));
    }
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);

    // An HTTP error status is not a failure: a 404 ends with failure None, status 404 and its body
    // in memory, and no file is put in place.
    if (failure == HttpFailure::None && t.toFile && IsSuccessStatus(status)) {
        // An empty body never reached the write callback.
        if (!t.sinkChosen) t.ChooseSink();
        if (t.stopFailure != HttpFailure::None) {
            failure = t.stopFailure;
            error = t.stopError;
        } else {
            // Buffered data may fail to reach the disk only now, so both results count. The file
            // is closed even if the flush failed, and the pointer is cleared so that nothing
            // closes it twice.
            const bool flushed = std::fflush(t.file) == 0;
            const bool closed = std::fclose(t.file) == 0;
            t.file = nullptr;
            std::error_code ec;
            // The target name appears only once the content is complete, so a reader never finds a
            // half-written download there.
            if (flushed && closed) std::filesystem::rename(t.partPath, r.downloadFile_, ec);
            if (!flushed || !closed || ec) {
                failure = HttpFailure::File;
                error = "cannot put the download in place at " + r.downloadFile_.string() +
                        (ec ? ": " + ec.message() : std::string());
            }
        }
    }

    r.state_ = HttpRequest::State::Done;
    r.client_ = nullptr;
    r.failure_ = failure;
    if (failure != HttpFailure::None) {
        t.DeletePartFile();
        // A failed exchange shows no status or body, even if part of an answer had come in; its
        // headers and progress stay.
        r.status_ = 0;
        r.responseBody_.clear();
        return error;
    }
    r.status_ = status;
    r.responseBody_ = std::move(t.body);
    // Set outright, because without a declared length the progress would still be -1 after a
    // complete answer.
    r.downloadProgress_ = 1.0f;
    return {};
}

// Sleeps until a transfer has something to do or the time is up; it moves no data, so a Poll has
// to follow.
void HttpClient::Wait(std::chrono::milliseconds timeout) {
    // Bounds the wait to a minute and makes the cast to int fit: -5 becomes 0 and 120000 becomes
    // 60000.
    const int ms = static_cast<int>(std::clamp<std::int64_t>(timeout.count(), 0, 60000));
    curl_multi_poll(impl_->multi, nullptr, 0, ms, nullptr);
}

std::size_t HttpClient::inFlightCount() const {
    return impl_->transfers.size();
}

// HttpSystem ----------------------------------------------------------------

HttpSystem* HttpSystem::s_current = nullptr;

HttpSystem::HttpSystem(Engine& engine, HttpLimits limits) : engine_(&engine), client_(limits) {
    // Thrown before the hook is added or s_current changes. The destructor does not run for an
    // object whose constructor threw, so the existing system stays registered.
    if (s_current) throw std::logic_error("only one kiln::HttpSystem may exist at a time");
    hook_ = engine.AddPhaseHook(FramePhase::PlatformEvents, [this] { client_.Poll(); });
    s_current = this;
}

HttpSystem::~HttpSystem() {
    // The engine may have ended first, and then there is no hook left to remove. The client is
    // destroyed after this body, so requests still in flight complete as aborted when s_current is
    // already null.
    if (Engine::Current() == engine_) engine_->RemovePhaseHook(hook_);
    s_current = nullptr;
}

}  // namespace kiln
