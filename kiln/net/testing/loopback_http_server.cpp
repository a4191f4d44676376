/*
 * Runs an HTTP or HTTPS server inside the test process that looks for a prepared answer first,
 * then for a file in the folders, and otherwise replies 404. The constructor sets routes and
 * options, binds, and starts a thread that accepts connections, while a pool runs the handlers.
 * Handlers and public methods meet in State, whose mutex guards the answers, folders, request log
 * and stop flag. Delayed or stalling handlers sleep on a condition variable, so Stop can wake them
 * before it joins the thread.
 */
#include "kiln/net/testing/loopback_http_server.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <sys/socket.h>

#include <algorithm>
#include <condition_variable>
#include <csignal>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>

#include "kiln/services/files.h"

namespace kiln {

namespace {

// A key and a certificate for 127.0.0.1 that nobody vouches for.
bool UseSelfSignedCertificate(SSL_CTX& context) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    bool ok = key && cert;
    if (ok) {
        X509_NAME* name = X509_get_subject_name(cert);
        const auto* cn = reinterpret_cast<const unsigned char*>("127.0.0.1");
        // Version 2 means X.509 v3, as the field counts from zero. The certificate is valid from a
        // minute ago until an hour from now. Signing comes after the other fields are set because
        // the signature covers them, and the first step that fails skips the rest.
        ok = X509_set_version(cert, 2) && ASN1_INTEGER_set(X509_get_serialNumber(cert), 1) &&
             X509_gmtime_adj(X509_getm_notBefore(cert), -60) &&
             X509_gmtime_adj(X509_getm_notAfter(cert), 3600) && X509_set_pubkey(cert, key) &&
             X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, cn, -1, -1, 0) &&
             X509_set_issuer_name(cert, name) && X509_sign(cert, key, EVP_sha256()) &&
             SSL_CTX_use_certificate(&context, cert) == 1 &&
             SSL_CTX_use_PrivateKey(&context, key) == 1;
    }
    // The context holds its own references to both objects, so these are released on success as on
    // failure. Both calls accept null, which covers a failed allocation above.
    X509_free(cert);
    EVP_PKEY_free(key);
    return ok;
}

std::unique_ptr<httplib::Server> MakeServer(LoopbackTls tls) {
    if (tls == LoopbackTls::Off) return std::make_unique<httplib::Server>();
    auto server = std::make_unique<httplib::SSLServer>(UseSelfSignedCertificate);
    if (!server->is_valid()) throw std::runtime_error("the loopback HTTPS server cannot start");
    return server;
}

}  // namespace

struct LoopbackHttpServer::State {
    explicit State(LoopbackTls tls) : owned(MakeServer(tls)), server(*owned) {}

    // Must stay declared before server: members initialise in declaration order, and the reference
    // is bound to *owned.
    std::unique_ptr<httplib::Server> owned;
    httplib::Server& server;
    std::thread thread;
    int listenSocket = -1;

    mutable std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    std::map<std::pair<std::string, std::string>, std::shared_ptr<const LoopbackAnswer>> answers;
    std::vector<std::pair<std::string, std::filesystem::path>> folders;
    std::vector<LoopbackRequest> requests;

    // Sleeps for `time` unless the server stops first; true when it stops.
    bool Sleep(std::chrono::milliseconds time) {
        // The wait releases the mutex, so other handlers and Stop can take it meanwhile. Callers
        // must not hold it already, as it is not recursive.
        std::unique_lock lock(mutex);
        return wake.wait_for(lock, time, [this] { return stopping; });
    }

    std::shared_ptr<const LoopbackAnswer> FindAnswer(const std::string& method,
                                                     const std::string& path) const {
        std::lock_guard lock(mutex);
        // The exact method wins, then "*", and HEAD falls back to GET last. With answers for both
        // "*" and "GET" on /a, HEAD /a therefore gets the "*" one.
        for (const std::string& m :
             {method, std::string("*"), method == "HEAD" ? std::string("GET") : std::string()}) {
            if (auto it = answers.find({m, path}); it != answers.end()) return it->second;
        }
        return nullptr;
    }

    void Handle(const httplib::Request& req, httplib::Response& res) {
        {
            // Recorded before an answer is looked up, so a request counts even while its answer is
            // delayed or stalls. The lock ends with this block because FindAnswer takes it again.
            LoopbackRequest seen{req.method, req.path, {}, req.body};
            for (const auto& [name, value] : req.headers) seen.headers.Add(name, value);
            std::lock_guard lock(mutex);
            requests.push_back(std::move(seen));
        }
        if (auto answer = FindAnswer(req.method, req.path)) return Answer(answer, res);
        if (req.method == "GET" || req.method == "HEAD") {
            // Copied under the lock so that file reads do not hold up other handlers.
            std::vector<std::pair<std::string, std::filesystem::path>> roots;
            {
                std::lock_guard lock(mutex);
                roots = folders;
            }
            // Folders are tried in the order they were added; a failed join, a missing file or a
            // failed read moves on to the next match. With prefix "/files/", a request for
            // /files/a.txt looks for a.txt in the folder.
            for (const auto& [prefix, folder] : roots) {
                if (!req.path.starts_with(prefix)) continue;
                FileValue<std::filesystem::path> path =
                    Files::Join(folder, std::string_view(req.path).substr(prefix.size()));
                if (!path.Ok() || !Files::FileExists(path.value)) continue;
                FileValue<std::string> text = Files::ReadText(path.value);
                if (!text.Ok()) continue;
                res.status = 200;
                res.set_content(text.value, "application/octet-stream");
                return;
            }
        }
        res.status = 404;
        res.set_content("not found", "text/plain");
    }

    void Answer(const std::shared_ptr<const LoopbackAnswer>& answer, httplib::Response& res) {
        if (answer->delay.count() > 0 && Sleep(answer->delay)) {
            res.status = 503;
            return;
        }
        res.status = answer->status;
        // Kept out of set_header because the calls below take the content type as an argument; if
        // several are given, the last one counts.
        std::string contentType = "application/octet-stream";
        for (const HttpHeader& h : answer->headers) {
            if (EqualsContentType(h.name)) {
                contentType = h.value;
            } else {
                res.set_header(h.name, h.value);
            }
        }
        const bool plain = answer->fault == LoopbackAnswer::Fault::None &&
                           answer->chunkBytes == 0 && !answer->chunked;
        if (plain) {
            res.set_content(answer->body, contentType);
            return;
        }
        // The provider runs after this handler has returned, while the
        // answer goes out; it keeps its own reference to the answer.
        auto provide = [this, answer](std::size_t offset, httplib::DataSink& sink) {
            const LoopbackAnswer& a = *answer;
            // Clamped so that an oversized faultAfterBytes cannot reach past the body. Take a
            // 10-byte body, not chunked, with CutShort at 4: the headers promise 10 bytes, 4 go
            // out, and the next call finds offset 4 at the limit and returns false, which aborts
            // the transfer.
            const std::size_t limit = a.fault == LoopbackAnswer::Fault::None
                                          ? a.body.size()
                                          : std::min(a.faultAfterBytes, a.body.size());
            if (offset >= limit) {
                switch (a.fault) {
                    case LoopbackAnswer::Fault::None:
                        sink.done();
                        return true;
                    case LoopbackAnswer::Fault::CutShort:
                        return false;
                    case LoopbackAnswer::Fault::StallAfterHeaders:
                    case LoopbackAnswer::Fault::StallAfterPart:
                        Sleep(kLongestStall);
                        return false;
                }
            }
            // With chunkBytes 4, no fault and a 10-byte body, successive calls send 4, 4 and 2
            // bytes. A chunkPause follows the first two but not the last, since nothing comes
            // after it.
            const std::size_t piece =
                a.chunkBytes > 0 ? std::min(a.chunkBytes, limit - offset) : limit - offset;
            if (!sink.write(a.body.data() + offset, piece)) return false;
            if (a.chunkPause.count() > 0 && offset + piece < a.body.size() && Sleep(a.chunkPause)) {
                return false;
            }
            return true;
        };
        if (answer->chunked) {
            res.set_chunked_content_provider(contentType, provide);
        } else {
            res.set_content_provider(
                answer->body.size(), contentType,
                [provide](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                    return provide(offset, sink);
                });
        }
    }

    static bool EqualsContentType(const std::string& name) {
        constexpr std::string_view kName = "content-type";
        // Sizes are compared first because std::equal reads kName for the whole length of name.
        // Only name is lowered, so kName must stay in lower case.
        return name.size() == kName.size() &&
               std::equal(name.begin(), name.end(), kName.begin(), [](char a, char b) {
                   return static_cast<char>(std::tolower(static_cast<unsigned char>(a))) == b;
               });
    }
};

LoopbackHttpServer::LoopbackHttpServer(LoopbackTls tls)
    : state_(std::make_unique<State>(tls)), tls_(tls != LoopbackTls::Off) {
    std::signal(SIGPIPE, SIG_IGN);
    State& s = *state_;
    // Enough threads that every exchange of a test is served at once, however
    // many stall; and one request per connection, so no thread sits waiting
    // on an idle connection when the server stops.
    s.server.new_task_queue = [] { return new httplib::ThreadPool(32); };
    s.server.set_keep_alive_max_count(1);
    s.server.set_socket_options([&s](socket_t sock) {
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        s.listenSocket = sock;
    });
    auto handler = [&s](const httplib::Request& req, httplib::Response& res) {
        s.Handle(req, res);
    };
    // The library routes HEAD through the GET handlers, so HEAD needs no route of its own.
    s.server.Get(".*", handler);
    s.server.Post(".*", handler);
    s.server.Put(".*", handler);
    s.server.Patch(".*", handler);
    s.server.Delete(".*", handler);
    s.server.Options(".*", handler);

    port_ = s.server.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("the loopback HTTP server cannot bind a port");
    // The library listens with a backlog of 5; a test that opens many
    // connections at once needs more. Listening again only resizes it.
    if (s.listenSocket >= 0) ::listen(s.listenSocket, 128);
    s.thread = std::thread([&s] { s.server.listen_after_bind(); });
    // Stop has nothing to stop until the accept loop runs.
    while (!s.server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackHttpServer::~LoopbackHttpServer() {
    Stop();
}

std::string LoopbackHttpServer::origin() const {
    return (tls_ ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(port_);
}

std::string LoopbackHttpServer::Url(std::string_view path) const {
    return origin() + std::string(path);
}

void LoopbackHttpServer::ServeFolder(std::string urlPrefix, std::filesystem::path folder) {
    std::lock_guard lock(state_->mutex);
    state_->folders.emplace_back(std::move(urlPrefix), std::move(folder));
}

void LoopbackHttpServer::SetAnswer(std::string method, std::string path, LoopbackAnswer answer) {
    std::lock_guard lock(state_->mutex);
    // Replaces the pointer, not the answer behind it, so a transfer already under way finishes
    // with the old one.
    state_->answers[{std::move(method), std::move(path)}] =
        std::make_shared<const LoopbackAnswer>(std::move(answer));
}

std::vector<LoopbackRequest> LoopbackHttpServer::Requests() const {
    std::lock_guard lock(state_->mutex);
    return state_->requests;
}

std::size_t LoopbackHttpServer::RequestCount() const {
    std::lock_guard lock(state_->mutex);
    return state_->requests.size();
}

void LoopbackHttpServer::Stop() {
    State& s = *state_;
    {
        // The flag changes under the mutex so that a handler about to wait in Sleep cannot miss
        // the wake-up. Waking comes before the join, which would otherwise last until the stalls
        // run out. A second call finds the thread no longer joinable and skips the join.
        std::lock_guard lock(s.mutex);
        s.stopping = true;
    }
    s.wake.notify_all();
    s.server.stop();
    if (s.thread.joinable()) s.thread.join();
}

}  // namespace kiln
