#pragma once
// A real HTTP server on 127.0.0.1, on a port the system picks, for tests of
// code that talks HTTP: it serves files from folders and canned answers, and
// misbehaves on request (delays, stalls, transfers cut short, any status). It
// runs on threads of its own from construction to Stop or destruction, and
// records every request it gets.
//
//   LoopbackHttpServer server;
//   server.SetAnswer("GET", "/list", {.status = 200, .body = "[]"});
//   client.AllowLoopbackOrigin(server.origin());
//   auto request = client.Get(server.Url("/list"));
//
// Stalls and delays last until the server stops (or for at most
// kLongestStall), so a test never waits on them for longer than it takes the
// client to give up. Writing to a connection the client dropped must not kill
// the test, so the server ignores SIGPIPE for the whole process.
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kiln/net/http.h"

namespace kiln {

struct LoopbackAnswer {
    enum class Fault {
        None,
        // Sends the status line and headers, then nothing.
        StallAfterHeaders,
        // Sends the headers and the first `faultAfterBytes` of the body, then nothing.
        StallAfterPart,
        // Announces the whole body but sends only `faultAfterBytes`, then closes.
        CutShort,
    };

    int status = 200;
    // Sent as given; a Content-Type among them replaces the default one.
    std::vector<HttpHeader> headers{};
    std::string body{};
    // Before anything is sent.
    std::chrono::milliseconds delay{0};
    // Sends the body in pieces of this many bytes with a pause after each,
    // so a client sees it arrive over many frames. Zero: all at once.
    std::size_t chunkBytes = 0;
    std::chrono::milliseconds chunkPause{0};
    // Without a Content-Length, in chunked transfer coding.
    bool chunked = false;
    Fault fault = Fault::None;
    std::size_t faultAfterBytes = 0;
};

struct LoopbackRequest {
    std::string method;
    std::string path;  // without the query
    // Grouped by name (case-insensitively); the values of one name keep the
    // order they were sent in.
    HttpHeaders headers;
    std::string body;
};

enum class LoopbackTls {
    Off,
    // https with a certificate made up on the spot and signed by itself,
    // which a client that checks certificates must refuse.
    SelfSigned,
};

class LoopbackHttpServer {
public:
    static constexpr std::chrono::seconds kLongestStall{20};

    // Starts listening at once; throws std::runtime_error when it cannot.
    explicit LoopbackHttpServer(LoopbackTls tls = LoopbackTls::Off);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:<port>", for HttpClient::AllowLoopbackOrigin
    // ("https://..." with TLS).
    std::string origin() const;
    // origin() followed by `path`, which starts with '/'.
    std::string Url(std::string_view path) const;

    // GET and HEAD of urlPrefix + a relative name answer with that file of
    // `folder` (404 when there is none). Canned answers come first.
    void ServeFolder(std::string urlPrefix, std::filesystem::path folder);
    // The answer to `method` on `path` (no query); method "*" is any method.
    // Replaces an earlier answer for the same pair.
    void SetAnswer(std::string method, std::string path, LoopbackAnswer answer);
    void SetAnswer(std::string path, LoopbackAnswer answer) {
        SetAnswer("*", std::move(path), std::move(answer));
    }

    // Every request received so far, in the order they arrived.
    std::vector<LoopbackRequest> Requests() const;
    std::size_t RequestCount() const;

    // Ends stalls and delays, closes the port and joins the threads. The
    // destructor does it too; a stopped server does not start again.
    void Stop();

private:
    struct State;
    std::unique_ptr<State> state_;
    int port_ = 0;
    bool tls_ = false;
};

}  // namespace kiln
