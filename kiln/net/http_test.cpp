/*
 * Drives HttpClient and HttpRequest against a real HTTP server on loopback and checks what each
 * exchange reports and what it leaves on disk. The shared fixture owns a temporary folder, a
 * server and a client that may talk to that server. A typical test scripts an answer for a path,
 * sends a request, polls until it is done, then reads the answer or the failure. Nothing moves
 * between polls, so a test can also look at an exchange part way, abort it, or destroy its client.
 * The last test leaves the polling to a running engine and awaits the exchange in a routine.
 */
#include "kiln/net/http.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kiln/core/engine.h"
#include "kiln/core/game_object.h"
#include "kiln/core/routine.h"
#include "kiln/net/testing/loopback_http_server.h"
#include "kiln/services/files.h"
#include "kiln/services/log.h"
#include "kiln/testing/temp_folder.h"

namespace kiln {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using Fault = LoopbackAnswer::Fault;

// Fills the body with a repeating but uneven run of letters, so that swapped or shifted pieces
// show up in a comparison. Steps of 7 modulo 26 pass through all 26 letters before repeating:
// indexes 0 to 4 give a, h, o, v, c. Being computed, the same content can be rebuilt for the
// expected value.
std::string Pattern(std::size_t size) {
    std::string s(size, '\0');
    for (std::size_t i = 0; i < size; ++i) s[i] = static_cast<char>('a' + (i * 7) % 26);
    return s;
}

// Folds a read error into the returned text, in angle brackets, so a comparison with the expected
// content fails and prints the reason instead of an empty string.
std::string ReadFile(const fs::path& path) {
    FileValue<std::string> text = Files::ReadText(path);
    return text.Ok() ? text.value : "<" + text.error + ">";
}

// Shortens the 15 s connect and 30 s low-speed defaults so that dead and stalled servers are given
// up well inside the 8 s that PollUntil allows. The other limits keep their defaults, which some
// tests count on: five redirects and 64 MiB of body in memory.
HttpLimits TestLimits() {
    HttpLimits limits;
    limits.connectTimeout = 2s;
    limits.lowSpeedTime = 1s;
    return limits;
}

// A port on which nothing listens: the system's pick for a server that then
// went away.
int ClosedPort() {
    LoopbackHttpServer server;
    const int port = server.port();
    server.Stop();
    return port;
}

// Each test gets a fresh folder, server and client. Members are destroyed in reverse order, so the
// folder, declared first, outlives the client, whose destructor still aborts exchanges that may be
// writing into it.
class HttpTest : public ::testing::Test {
protected:
    // The members are already built when this body runs, so the server's origin is known. Without
    // this call the client would refuse the server's plain http addresses as NotAllowed.
    HttpTest() { client_.AllowLoopbackOrigin(server_.origin()); }

    // Polls as a frame loop would until `done` holds. The bound only keeps a
    // broken exchange from hanging the suite.
    bool PollUntil(const std::function<bool()>& done, const std::function<void()>& eachFrame = {}) {
        // Measured in real time on a clock that never jumps back, since the servers' delays are
        // real time too.
        const auto giveUp = std::chrono::steady_clock::now() + 8s;
        while (std::chrono::steady_clock::now() < giveUp) {
            client_.Poll();
            // Runs after Poll and before the check of done, so the callback also sees the state
            // left by the poll that completed the exchange. The progress test relies on this for
            // its last sample.
            if (eachFrame) eachFrame();
            if (done()) return true;
            // Sleeps until there is network activity or 10 ms have passed, which keeps the loop
            // from spinning while still noticing conditions that no network event announces.
            client_.Wait(10ms);
        }
        return false;
    }
    // True means only that the exchange ended, not that it succeeded; callers check status or
    // failure themselves. Polling moves the client's other exchanges along as well.
    bool Finish(const std::shared_ptr<HttpRequest>& request) {
        return PollUntil([&] { return request->isDone(); });
    }

    kiln::testing::TempFolder temp_{"kiln-http"};
    // Declared before the client, so the client lets go of its connections first.
    LoopbackHttpServer server_;
    HttpClient client_{TestLimits()};
};

// ---- Answers in memory ------------------------------------------------------

TEST_F(HttpTest, GetKeepsBodyAndHeadersLookedUpWithoutRegardToCase) {
    // The header names are scripted in mixed case and one occurs twice, so the lookups below have
    // to ignore case and keep repeated values apart.
    server_.SetAnswer("GET", "/hello",
                      {.status = 200,
                       .headers = {{"X-Thing", "a"},
                                   {"Set-Cookie", "one"},
                                   {"Set-Cookie", "two"},
                                   {"content-TYPE", "text/plain"}},
                       .body = "hello there"});
    auto request = client_.Get(server_.Url("/hello"));
    ASSERT_TRUE(Finish(request));

    EXPECT_FALSE(request->networkError()) << request->error();
    EXPECT_EQ(request->failure(), HttpFailure::None);
    EXPECT_TRUE(request->error().empty());
    EXPECT_EQ(request->status(), 200);
    EXPECT_EQ(request->responseBody(), "hello there");
    EXPECT_EQ(request->receivedBytes(), 11u);
    // The length is signed, unlike the received count, because -1 stands for a length not yet
    // known. Here both are the 11 characters of the body.
    EXPECT_EQ(request->contentLength(), 11);
    // An exact comparison holds because progress is defined as 1 once an exchange has succeeded.
    EXPECT_EQ(request->downloadProgress(), 1.0f);
    const HttpHeaders& headers = request->responseHeaders();
    EXPECT_EQ(headers.Get("x-thing"), "a");
    EXPECT_EQ(headers.Get("X-THING"), "a");
    EXPECT_EQ(headers.GetAll("SET-COOKIE"), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(headers.Get("Content-Type"), "text/plain");
    EXPECT_FALSE(headers.Has("X-Missing"));
    EXPECT_EQ(headers.Get("X-Missing"), "");
    EXPECT_EQ(client_.inFlightCount(), 0u);
}

// The repeated header is added both before and after another one, so a client that merged equal
// names or kept just the last value would fail the check on what the server saw.
TEST_F(HttpTest, PostSendsItsBodyAndHeadersInOrder) {
    server_.SetAnswer("POST", "/login", {.status = 201, .body = "created"});
    auto request = HttpRequest::Create("POST", server_.Url("/login"));
    request->AddHeader("X-Step", "1");
    request->AddHeader("Content-Type", "application/json");
    request->AddHeader("X-Step", "2");
    request->AddHeader("X-Step", "3");
    request->SetBody(R"({"name":"nomzo"})");
    client_.Send(request);
    ASSERT_TRUE(Finish(request));
    EXPECT_EQ(request->status(), 201);
    EXPECT_EQ(request->responseBody(), "created");

    const std::vector<LoopbackRequest> seen = server_.Requests();
    // Stops the test here if nothing arrived, as the lines below index the first element.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].path, "/login");
    EXPECT_EQ(seen[0].body, R"({"name":"nomzo"})");
    EXPECT_EQ(seen[0].headers.GetAll("X-Step"), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(seen[0].headers.GetAll("Content-Type"),
              (std::vector<std::string>{"application/json"}));
    // libcurl can add an Expect header to a request with a body by itself and then hold the body
    // back for an interim answer. The request must go out without it.
    EXPECT_FALSE(seen[0].headers.Has("Expect"));

    // The capture has to exist before the second Send to catch its warning. The finished request
    // must stay as it was: nothing goes in flight and the earlier 201 is still there.
    Log::Capture capture;
    client_.Send(request);
    EXPECT_EQ(client_.inFlightCount(), 0u);
    EXPECT_TRUE(capture.Sink().Contains("sent twice", LogLevel::Warning));
    EXPECT_EQ(request->status(), 201);
}

// DELETE appears both with and without a body, because whether a body is sent must follow from the
// request and not from its method.
TEST_F(HttpTest, EveryMethodGoesOutAsWrittenWithItsBody) {
    struct Case {
        const char* method;
        const char* body;
    };
    const Case cases[] = {
        {"GET", ""},      {"POST", ""},    {"PUT", "new value"}, {"DELETE", ""},
        {"DELETE", "id"}, {"PATCH", "{}"}, {"OPTIONS", ""},      {"HEAD", ""},
    };
    // This form of SetAnswer names no method, so one scripted answer serves all the cases.
    server_.SetAnswer("/thing", {.status = 200, .body = "answer"});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " '" + c.body + "'");
        const std::size_t before = server_.RequestCount();
        auto request = HttpRequest::Create(c.method, server_.Url("/thing"));
        request->SetBody(c.body);
        client_.Send(request);
        ASSERT_TRUE(Finish(request));
        EXPECT_EQ(request->status(), 200) << request->error();
        // An answer to HEAD carries no body by the rules of HTTP, even though the same answer is
        // scripted for it. The exchange must still complete with 200 rather than wait for the
        // body.
        EXPECT_EQ(request->responseBody(), std::string(c.method) == "HEAD" ? "" : "answer");

        const std::vector<LoopbackRequest> seen = server_.Requests();
        // The count is compared with the one taken before sending, since the server's list keeps
        // growing over the loop. It also guarantees that back() has an element to return.
        ASSERT_EQ(seen.size(), before + 1);
        EXPECT_EQ(seen.back().method, c.method);
        EXPECT_EQ(seen.back().body, c.body);
        // libcurl's form content type never goes out unasked.
        EXPECT_FALSE(seen.back().headers.Has("Content-Type"));
    }
}

// An error status is an answer, not a network error: 404 and 599 come back with failure None and
// their body. The 302 is scripted without a Location header, so there is nowhere to follow it to
// and it is returned like any other status.
TEST_F(HttpTest, AnyStatusComesBackWithItsBody) {
    struct Case {
        int status;
        std::string body;
    };
    const Case cases[] = {
        {200, "fine"},         {201, "made"},          {204, ""},
        {299, "odd but fine"}, {302, "moved nowhere"}, {404, "no such page"},
        {500, "broken"},       {503, "later"},         {599, "odd server error"},
    };
    for (const Case& c : cases) {
        const std::string path = "/status/" + std::to_string(c.status);
        server_.SetAnswer(path, {.status = c.status, .body = c.body});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        auto request = client_.Get(server_.Url("/status/" + std::to_string(c.status)));
        ASSERT_TRUE(Finish(request));
        EXPECT_FALSE(request->networkError()) << request->error();
        EXPECT_EQ(request->status(), c.status);
        EXPECT_EQ(request->responseBody(), c.body);
        // The range is inclusive at both ends: 200 and 299 count as success, 302 does not.
        EXPECT_EQ(IsSuccessStatus(request->status()), c.status >= 200 && c.status <= 299);
    }
}

TEST_F(HttpTest, InterimStatusIsNeverTakenForTheAnswer) {
    // A server that ends on an interim (1xx) status has given no answer.
    server_.SetAnswer("/interim", {.status = 100, .body = "not an answer"});
    auto request = client_.Get(server_.Url("/interim"));
    ASSERT_TRUE(Finish(request));
    EXPECT_TRUE(request->networkError());
    // The status stays 0 although a status line did arrive, as for any failed exchange. Which kind
    // of failure is reported is left open here.
    EXPECT_EQ(request->status(), 0);
    EXPECT_EQ(request->responseBody(), "");
}

// Checks the limit on both sides of its edge, 2000 bytes fitting and 2001 not, with and without an
// announced length. An announced length can be refused up front; without one the excess shows only
// while the body comes in.
TEST_F(HttpTest, BodyBeyondTheMemoryLimitFails) {
    struct Case {
        const char* name;
        std::size_t size;
        bool chunked;
        bool fits;
    };
    const Case cases[] = {
        {"announced too large", 2001, false, false},
        {"too large without a length", 2001, true, false},
        {"exactly the limit", 2000, false, true},
        {"exactly the limit without a length", 2000, true, true},
    };
    // The client's limit, then a request's own below the client's.
    for (const bool own : {false, true}) {
        // Starts from fresh limits in each round. In the second round the client's limit is back
        // at 64 MiB, so only the request's own limit can refuse the 2001 bytes. Limits apply to
        // exchanges sent later, and none is in flight here.
        HttpLimits limits = TestLimits();
        if (!own) limits.maxMemoryBody = 2000;
        client_.SetLimits(limits);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (own ? ", the request's limit" : ""));
            // The pointer difference gives the case's index, so each case has its own path. It
            // works because c is a reference into the array; a copy would have an unrelated
            // address.
            const std::string path = "/big/" + std::to_string(&c - cases);
            // In pieces of 500 bytes, a body of 2001 reaches 2000 after four pieces and goes over
            // the limit with the single byte of the fifth.
            server_.SetAnswer(path,
                              {.body = Pattern(c.size), .chunkBytes = 500, .chunked = c.chunked});
            auto request = HttpRequest::Create("GET", server_.Url(path));
            if (own) request->SetMaxBody(2000);
            client_.Send(request);
            ASSERT_TRUE(Finish(request));
            if (c.fits) {
                EXPECT_EQ(request->status(), 200) << request->error();
                EXPECT_EQ(request->responseBody(), Pattern(c.size));
            } else {
                EXPECT_EQ(request->failure(), HttpFailure::TooLarge) << request->error();
                EXPECT_EQ(request->status(), 0);
                // What had been received before the limit was passed is dropped, so a caller never
                // finds a cut-off body.
                EXPECT_EQ(request->responseBody(), "");
            }
        }
    }
}

// ---- Downloads into files ---------------------------------------------------

TEST_F(HttpTest, DownloadToFileMakesItsFolderAndReportsProgressOverFrames) {
    // 64 KiB in pieces of 8 KiB makes eight pieces with 15 ms pauses, which spreads the transfer
    // over several polls and lets the loop see it part way.
    const std::string content = Pattern(64 * 1024);
    server_.SetAnswer("GET", "/bundles/levels.bundle",
                      {.body = content, .chunkBytes = 8 * 1024, .chunkPause = 15ms});
    const fs::path target = temp_.path() / "downloads" / "v2" / "levels.bundle";
    auto request = HttpRequest::Create("GET", server_.Url("/bundles/levels.bundle"));
    request->DownloadToFile(target);
    client_.Send(request);
    // Checked before the first poll: the missing folders are made inside Send.
    EXPECT_TRUE(fs::is_directory(target.parent_path()));

    std::vector<float> progress;
    ASSERT_TRUE(PollUntil([&] { return request->isDone(); },
                          [&] { progress.push_back(request->downloadProgress()); }));
    EXPECT_EQ(request->status(), 200) << request->error();
    EXPECT_EQ(ReadFile(target), content);
    EXPECT_FALSE(fs::exists(target.string() + ".part"));
    EXPECT_EQ(request->responseBody(), "");
    EXPECT_EQ(request->receivedBytes(), content.size());
    EXPECT_EQ(request->contentLength(), static_cast<std::int64_t>(content.size()));

    // Some frames saw it part way, and it never went back.
    EXPECT_TRUE(std::any_of(progress.begin(), progress.end(),
                            [](float p) { return p > 0.0f && p < 1.0f; }));
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), 1.0f);
}

// No body bytes arrive, so the file must come into being without waiting for a first piece of
// data.
TEST_F(HttpTest, DownloadOfAnEmptyBodyMakesAnEmptyFile) {
    server_.SetAnswer("/empty", {.status = 200, .body = ""});
    const fs::path target = temp_.path() / "empty.bin";
    auto request = HttpRequest::Create("GET", server_.Url("/empty"));
    request->DownloadToFile(target);
    client_.Send(request);
    ASSERT_TRUE(Finish(request));
    EXPECT_EQ(request->status(), 200) << request->error();
    EXPECT_TRUE(fs::is_regular_file(target));
    EXPECT_EQ(fs::file_size(target), 0u);
}

TEST_F(HttpTest, DownloadServedFromAFolder) {
    ASSERT_TRUE(Files::CreateFolder(temp_.path() / "site" / "lists"));
    ASSERT_TRUE(Files::WriteText(temp_.path() / "site" / "lists" / "list.json", R"({"v":3})"));
    server_.ServeFolder("/content/", temp_.path() / "site");
    const fs::path target = temp_.path() / "got" / "list.json";

    auto found = HttpRequest::Create("GET", server_.Url("/content/lists/list.json"));
    found->DownloadToFile(target);
    client_.Send(found);
    auto missing = client_.Get(server_.Url("/content/lists/none.json"));
    // Both exchanges are in flight together, and polling for the first also moves the second
    // along, which may be done by the time it is waited for.
    ASSERT_TRUE(Finish(found));
    ASSERT_TRUE(Finish(missing));
    EXPECT_EQ(found->status(), 200);
    EXPECT_EQ(ReadFile(target), R"({"v":3})");
    EXPECT_EQ(missing->status(), 404);
}

// Whether a body goes to the file or into memory depends on the status of the answer: asking for a
// file does not stop the caller from reading the server's explanation of a 404.
TEST_F(HttpTest, ErrorAnswerToADownloadStaysInMemoryAndMakesNoFile) {
    server_.SetAnswer("/gone.bundle", {.status = 404, .body = "no such bundle"});
    const fs::path target = temp_.path() / "gone.bundle";
    auto request = HttpRequest::Create("GET", server_.Url("/gone.bundle"));
    request->DownloadToFile(target);
    client_.Send(request);
    ASSERT_TRUE(Finish(request));
    EXPECT_FALSE(request->networkError());
    EXPECT_EQ(request->status(), 404);
    EXPECT_EQ(request->responseBody(), "no such bundle");
    EXPECT_FALSE(fs::exists(target));
    EXPECT_FALSE(fs::exists(target.string() + ".part"));
}

TEST_F(HttpTest, AbortEndsTheExchangeAtOnceAndDeletesThePartialFile) {
    // The server sends 4096 of 65536 bytes and then stalls, so the exchange cannot succeed on its
    // own before it is aborted.
    server_.SetAnswer(
        "/slow.bundle",
        {.body = Pattern(64 * 1024), .fault = Fault::StallAfterPart, .faultAfterBytes = 4096});
    const fs::path target = temp_.path() / "slow.bundle";
    const fs::path part = target.string() + ".part";
    auto request = HttpRequest::Create("GET", server_.Url("/slow.bundle"));
    request->DownloadToFile(target);
    int completions = 0;
    // Registered before Send, so that a completion at any later point is counted.
    request->OnCompleted([&](AsyncOperation&) { ++completions; });
    client_.Send(request);
    ASSERT_TRUE(PollUntil([&] { return request->receivedBytes() > 0; }));
    EXPECT_TRUE(fs::exists(part));
    // 4096 / 65536 is 0.0625.
    EXPECT_NEAR(request->downloadProgress(), 4096.0 / (64 * 1024), 1e-6);

    request->Abort();
    // No poll lies between Abort and these checks: completion, the callback and the deletion of
    // the partial file all happen inside Abort.
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(request->networkError());
    EXPECT_EQ(request->failure(), HttpFailure::Aborted);
    EXPECT_EQ(request->status(), 0);
    EXPECT_FALSE(fs::exists(part));
    EXPECT_FALSE(fs::exists(target));
    EXPECT_EQ(client_.inFlightCount(), 0u);

    // Aborting a finished exchange does nothing, and the client has let go of it, so neither this
    // call nor another poll may run the callback a second time.
    request->Abort();
    client_.Poll();
    EXPECT_EQ(completions, 1);
}

TEST_F(HttpTest, TruncatedTransferFailsAndKeepsNoPartOfIt) {
    server_.SetAnswer(
        "/cut", {.body = Pattern(32 * 1024), .fault = Fault::CutShort, .faultAfterBytes = 10000});
    // A file from an earlier download is not replaced by a broken one.
    const fs::path target = temp_.path() / "cut.bundle";
    ASSERT_TRUE(Files::WriteText(target, "the earlier copy"));
    auto toFile = HttpRequest::Create("GET", server_.Url("/cut"));
    toFile->DownloadToFile(target);
    client_.Send(toFile);
    auto toMemory = client_.Get(server_.Url("/cut"));
    ASSERT_TRUE(Finish(toFile));
    ASSERT_TRUE(Finish(toMemory));

    // The same failure must look the same to a caller whether the body was bound for a file or for
    // memory.
    for (const auto& request : {toFile, toMemory}) {
        EXPECT_TRUE(request->networkError());
        EXPECT_EQ(request->failure(), HttpFailure::Truncated) << request->error();
        EXPECT_EQ(request->status(), 0);
        EXPECT_EQ(request->responseBody(), "");
        EXPECT_FALSE(request->error().empty());
    }
    EXPECT_EQ(ReadFile(target), "the earlier copy");
    EXPECT_FALSE(fs::exists(target.string() + ".part"));
}

TEST_F(HttpTest, ShuttingTheClientDownAbortsWhatIsInFlight) {
    server_.SetAnswer(
        "/stall", {.body = Pattern(8192), .fault = Fault::StallAfterPart, .faultAfterBytes = 100});
    const fs::path target = temp_.path() / "stall.bin";
    auto request = HttpRequest::Create("GET", server_.Url("/stall"));
    {
        // A client of its own in an inner block, so that its destructor runs before the checks
        // below while the request, held by the test, lives on. It shares nothing with the
        // fixture's client and needs the origin allowed again.
        HttpClient client(TestLimits());
        client.AllowLoopbackOrigin(server_.origin());
        request->DownloadToFile(target);
        client.Send(request);
        const auto giveUp = std::chrono::steady_clock::now() + 5s;
        // PollUntil drives the fixture's client, so this one needs its own loop.
        while (request->receivedBytes() == 0 && std::chrono::steady_clock::now() < giveUp) {
            client.Poll();
            client.Wait(10ms);
        }
        // Makes sure that the client is destroyed in the middle of a body and not before the
        // transfer began.
        ASSERT_GT(request->receivedBytes(), 0u);
    }
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->failure(), HttpFailure::Aborted);
    EXPECT_FALSE(fs::exists(target.string() + ".part"));
    request->Abort();  // its client is gone: nothing to do
}

// ---- Slow, dead and refused -------------------------------------------------

TEST_F(HttpTest, SlowServersEndWithANetworkErrorAfterTheirLimit) {
    struct Case {
        const char* name;
        LoopbackAnswer answer;
        std::chrono::milliseconds timeout;
        bool toFile;
    };
    const std::string body = Pattern(16 * 1024);
    // A timeout of 0 ms sets no limit of the exchange's own, so the two stalls can end only by the
    // client's low-speed limit. The last case does have one: its 300 ms run out before the 1 s of
    // low-speed time and long before the answer due after 5 s.
    const Case cases[] = {
        {"stall after the headers", {.body = body, .fault = Fault::StallAfterHeaders}, 0ms, false},
        {"stall part way",
         {.body = body, .fault = Fault::StallAfterPart, .faultAfterBytes = 1000},
         0ms,
         true},
        {"slower than the exchange's own limit", {.body = "late", .delay = 5s}, 300ms, false},
    };
    // The speed is an average over the last few seconds, so a burst before a
    // stall would hold a 1 byte/s limit off for that long.
    HttpLimits limits = TestLimits();
    // The 1000 bytes sent before the stall stay below this rate even when they all fall into one
    // second, so the low-speed time starts running right away.
    limits.lowSpeedBytesPerSecond = 10000;
    client_.SetLimits(limits);
    // All at once: each waits on its own limit.
    std::vector<std::shared_ptr<HttpRequest>> requests;
    for (const Case& c : cases) {
        const std::string path = "/slow/" + std::to_string(&c - cases);
        server_.SetAnswer(path, c.answer);
        auto request = HttpRequest::Create("GET", server_.Url(path));
        request->SetTimeout(c.timeout);
        if (c.toFile) request->DownloadToFile(temp_.path() / "slow.bin");
        client_.Send(request);
        requests.push_back(request);
    }
    ASSERT_TRUE(PollUntil([&] {
        return std::all_of(requests.begin(), requests.end(),
                           [](const auto& r) { return r->isDone(); });
    }));
    // Requests were added in the order of the cases, so one index serves both.
    for (std::size_t i = 0; i < requests.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_TRUE(requests[i]->networkError());
        EXPECT_EQ(requests[i]->failure(), HttpFailure::Timeout) << requests[i]->error();
        EXPECT_EQ(requests[i]->status(), 0);
        EXPECT_FALSE(requests[i]->error().empty());
    }
    EXPECT_FALSE(fs::exists(temp_.path() / "slow.bin.part"));
    EXPECT_FALSE(fs::exists(temp_.path() / "slow.bin"));
}

TEST_F(HttpTest, ClosedPortIsANetworkError) {
    const int port = ClosedPort();
    // The port has to be allowed first, or the request would be refused as NotAllowed without a
    // connection being tried. A client holds one loopback origin, so this replaces the fixture's
    // server.
    ASSERT_TRUE(client_.AllowLoopbackOrigin("http://127.0.0.1:" + std::to_string(port)));
    auto request = client_.Get("http://127.0.0.1:" + std::to_string(port) + "/anything");
    ASSERT_TRUE(Finish(request));
    EXPECT_TRUE(request->networkError());
    EXPECT_EQ(request->failure(), HttpFailure::Connect) << request->error();
    EXPECT_EQ(request->status(), 0);
    EXPECT_FALSE(request->error().empty());
}

// The loopback exception concerns plain http alone: https addresses on loopback pass the address
// rule but still have to pass the certificate check.
TEST_F(HttpTest, CertificatesAreChecked) {
    LoopbackHttpServer untrusted(LoopbackTls::SelfSigned);
    untrusted.SetAnswer("/", {.body = "should not be read"});
    auto selfSigned = client_.Get(untrusted.Url("/"));
    // Plain http where TLS is expected.
    auto notTls = client_.Get("https://127.0.0.1:" + std::to_string(server_.port()) + "/");
    ASSERT_TRUE(Finish(selfSigned));
    ASSERT_TRUE(Finish(notTls));
    for (const auto& request : {selfSigned, notTls}) {
        EXPECT_TRUE(request->networkError());
        EXPECT_EQ(request->failure(), HttpFailure::Tls) << request->error();
        EXPECT_EQ(request->responseBody(), "");
    }
    // Tells a rejected certificate from other handshake failures, which are reported as Tls too.
    EXPECT_NE(selfSigned->error().find("certificate"), std::string::npos) << selfSigned->error();
    // The handshake fails before any request is written, so the server never sees one.
    EXPECT_EQ(untrusted.RequestCount(), 0u);
}

TEST_F(HttpTest, RefusedExchangesCompleteAtOnceWithoutConnecting) {
    const std::string port = std::to_string(server_.port());
    struct Case {
        const char* name;
        std::function<std::shared_ptr<HttpRequest>()> make;
    };
    auto get = [](std::string url) { return HttpRequest::Create("GET", std::move(url)); };
    // Each case builds its request when it is run, as a request can be sent once. The origin is
    // compared by name, so localhost is refused even where it leads to the allowed address.
    const Case cases[] = {
        {"plain http elsewhere", [&] { return get("http://example.com/list"); }},
        {"another scheme to the server", [&] { return get("ftp://127.0.0.1:" + port + "/"); }},
        {"another port on loopback", [&] { return get("http://127.0.0.1:1/"); }},
        {"the origin under another name", [&] { return get("http://localhost:" + port + "/"); }},
        {"a file", [&] { return get("file:///etc/hosts"); }},
        {"no scheme", [&] { return get("127.0.0.1:" + port + "/"); }},
        {"no host", [&] { return get("https://"); }},
        {"nothing", [&] { return get(""); }},
        {"a method with a space", [&] { return HttpRequest::Create("GE T", server_.Url("/")); }},
        {"a header that starts another",
         [&] {
             auto r = get(server_.Url("/"));
             // The line break would end this header and start a second one on the wire, so the
             // value is refused rather than sent.
             r->AddHeader("X-A", "1\r\nX-Injected: 2");
             return r;
         }},
        {"a header name with a colon",
         [&] {
             auto r = get(server_.Url("/"));
             r->AddHeader("X:A", "1");
             return r;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto request = c.make();
        client_.Send(request);
        // Checked without a poll in between: a refused exchange completes inside Send.
        EXPECT_TRUE(request->isDone());
        EXPECT_TRUE(request->networkError());
        EXPECT_EQ(request->failure(), HttpFailure::NotAllowed);
        EXPECT_FALSE(request->error().empty());
        EXPECT_EQ(request->status(), 0);
    }
    // Even after a poll nothing may have been queued or have reached the server.
    client_.Poll();
    EXPECT_EQ(client_.inFlightCount(), 0u);
    EXPECT_EQ(server_.RequestCount(), 0u);

    // Without an allowed origin, not even the test server is reachable.
    HttpClient strict(TestLimits());
    auto request = strict.Get(server_.Url("/"));
    EXPECT_EQ(request->failure(), HttpFailure::NotAllowed);
    EXPECT_EQ(server_.RequestCount(), 0u);
}

TEST(HttpAddressRule, AllowsHttpsAndOnlyTheLoopbackOriginForHttp) {
    HttpClient client;
    ASSERT_TRUE(client.AllowLoopbackOrigin("http://127.0.0.1:8080"));
    EXPECT_EQ(client.loopbackOrigin(), "http://127.0.0.1:8080");
    struct Case {
        const char* url;
        bool allowed;
    };
    // Scheme and host ignore case, while the port must match: an http address without a port means
    // port 80, which is not 8080. A host that merely begins with the allowed address is another
    // host.
    const Case cases[] = {
        {"https://example.com/a", true},
        {"HTTPS://Example.COM:8443/x?y=1", true},
        {"http://127.0.0.1:8080/list", true},
        {"HTTP://127.0.0.1:8080", true},
        {"http://127.0.0.1:8081/list", false},
        {"http://127.0.0.1/list", false},
        {"http://127.0.0.1.evil.com:8080/", false},
        {"http://example.com:8080/", false},
        {"ws://127.0.0.1:8080/", false},
        {"https//example.com", false},
        {"https://exa mple.com/", false},
    };
    for (const Case& c : cases) EXPECT_EQ(client.IsAllowed(c.url), c.allowed) << c.url;

    struct Origin {
        const char* origin;
        bool accepted;
    };
    const Origin origins[] = {
        {"http://localhost:1", true},       {"http://[::1]:9000", true},
        {"http://127.0.0.2", true},         {"http://127.0.0.1:9/", true},
        {"https://127.0.0.1:9", false},     {"http://10.0.0.1:80", false},
        {"http://127.0.0.1:9/path", false}, {"http://127.0.0.1.evil.com", false},
        {"http://user@127.0.0.1:9", false}, {"http://127.0.0.1:9?q", false},
        {"ftp://127.0.0.1:21", false},      {"127.0.0.1:9", false},
    };
    Log::Capture quiet;
    for (const Origin& o : origins) {
        // A new client for each origin, so that an empty loopbackOrigin speaks for this origin and
        // not for an earlier one.
        HttpClient c;
        EXPECT_EQ(c.AllowLoopbackOrigin(o.origin), o.accepted) << o.origin;
        EXPECT_EQ(c.loopbackOrigin().empty(), !o.accepted) << o.origin;
    }
    ASSERT_TRUE(client.AllowLoopbackOrigin(""));
    EXPECT_FALSE(client.IsAllowed("http://127.0.0.1:8080/list"));
}

TEST_F(HttpTest, RedirectsAreFollowedOnlyToAllowedAddresses) {
    const std::string port = std::to_string(server_.port());
    server_.SetAnswer("/final", {.body = "arrived"});
    server_.SetAnswer("/hop", {.status = 302, .headers = {{"Location", "/final"}}});
    server_.SetAnswer(
        "/away", {.status = 301, .headers = {{"Location", "http://localhost:" + port + "/final"}}});
    server_.SetAnswer("/loop", {.status = 302, .headers = {{"Location", "/loop"}}});
    struct Case {
        const char* path;
        HttpFailure failure;
        std::size_t requests;  // that reached the server
    };
    // /hop costs its own request plus the one for /final. /away stops after the first, because its
    // target is refused before connecting. /loop makes the first request and then the five
    // redirects that the default limit allows, six in all.
    const Case cases[] = {
        {"/hop", HttpFailure::None, 2},
        {"/away", HttpFailure::NotAllowed, 1},
        {"/loop", HttpFailure::Redirects, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::size_t before = server_.RequestCount();
        auto request = client_.Get(server_.Url(c.path));
        ASSERT_TRUE(Finish(request));
        EXPECT_EQ(request->failure(), c.failure) << request->error();
        EXPECT_EQ(server_.RequestCount() - before, c.requests);
        if (c.failure == HttpFailure::None) {
            EXPECT_EQ(request->status(), 200);
            EXPECT_EQ(request->responseBody(), "arrived");
        }
    }
}

// ---- Many at once, and routines ---------------------------------------------

TEST_F(HttpTest, ManyExchangesRunAtOnce) {
    constexpr int kCount = 24;
    std::vector<std::shared_ptr<HttpRequest>> requests;
    for (int i = 0; i < kCount; ++i) {
        const std::string path = "/item/" + std::to_string(i);
        // Each answer outlasts the sending of all, so they overlap.
        server_.SetAnswer(path, {.body = "item " + std::to_string(i), .delay = 100ms});
        requests.push_back(client_.Get(server_.Url(path)));
    }
    // Get only hands the exchange over, and nothing has been polled yet, so all of them must still
    // count as in flight.
    EXPECT_EQ(client_.inFlightCount(), static_cast<std::size_t>(kCount));
    ASSERT_TRUE(PollUntil([&] { return client_.inFlightCount() == 0; }));
    for (int i = 0; i < kCount; ++i) {
        EXPECT_EQ(requests[i]->status(), 200) << requests[i]->error();
        // Each body carries its number, so answers that got mixed up between exchanges would be
        // noticed.
        EXPECT_EQ(requests[i]->responseBody(), "item " + std::to_string(i));
    }
}

// Holds a routine that sends a GET, suspends until the exchange is done and then notes the frame.
// Set url before starting it; a frameDone of -1 means it has not got past the wait.
class Fetcher : public Component {
public:
    std::string url;
    std::shared_ptr<HttpRequest> request;
    std::int64_t frameDone = -1;

    Routine Fetch() {
        // Kept in a member so that the request can be inspected from outside while the routine is
        // suspended.
        request = HttpSystem::Current()->client().Get(url);
        co_await request;
        frameDone = Time::frameCount();
    }
};

TEST_F(HttpTest, RoutineAwaitsAnExchangePolledByTheEngine) {
    server_.SetAnswer("/settings", {.body = R"({"music":true})", .delay = 50ms});
    auto clock = std::make_unique<ManualFrameClock>();
    // The engine takes ownership of the clock; this plain pointer is kept to step the time and is
    // valid only while the engine lives.
    ManualFrameClock* time = clock.get();
    Engine engine(std::move(clock));
    // Declared after the engine and so destroyed before it, as HttpSystem requires. Its client is
    // separate from the fixture's, so the server's origin must be allowed here as well.
    HttpSystem http(engine, TestLimits());
    ASSERT_EQ(HttpSystem::Current(), &http);
    ASSERT_TRUE(http.client().AllowLoopbackOrigin(server_.origin()));

    Fetcher* fetcher = GameObject::Create("fetcher")->AddComponent<Fetcher>();
    fetcher->url = server_.Url("/settings");
    fetcher->StartRoutine(fetcher->Fetch(), "fetch");
    // StartRoutine runs the routine up to its first wait, so the request exists before any frame
    // has run.
    ASSERT_TRUE(fetcher->request);

    const auto giveUp = std::chrono::steady_clock::now() + 8s;
    while (fetcher->frameDone < 0 && std::chrono::steady_clock::now() < giveUp) {
        // Advancing the clock by hand moves only the engine's time. The server's 50 ms delay
        // passes in real time, which is why the loop also waits on the network and measures its
        // bound on the steady clock. Polling happens inside RunFrame.
        time->Advance(1.0 / 60.0);
        engine.RunFrame();
        http.client().Wait(5ms);
    }
    // Shows that the routine was resumed by a later frame, and fails on -1 if the loop ran out of
    // time.
    ASSERT_GE(fetcher->frameDone, 2);
    EXPECT_EQ(fetcher->request->status(), 200);
    EXPECT_EQ(fetcher->request->responseBody(), R"({"music":true})");
}

}  // namespace
}  // namespace kiln
