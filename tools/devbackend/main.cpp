// devbackend: a stand-in for the game's backend on this machine, so the
// online features (tournaments, missions, offers, leaderboards) can be tried
// by hand and in scenario tests.
//
//   devbackend --port 8765 --answers tests/fixtures/backend
//
// It listens on 127.0.0.1 only, plain http (the game accepts http only to a
// loopback origin), and refuses a connection from any other address. Each
// request is logged as its method and path; never a query or a body, which
// can carry a token, a receipt or a promotion code. A statistics upload adds
// a line per tournament game it counted (its id, score and result). --port 0 takes a free
// port; the first line of the log names the origin either way. It runs until
// interrupted (SIGINT or SIGTERM).
#include <httplib.h>
#include <signal.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include "tools/devbackend/answer_folder.h"
#include "tools/devbackend/dev_backend.h"

namespace {

using nomzo::devbackend::Answer;
using nomzo::devbackend::DevBackend;
using nomzo::devbackend::IncomingRequest;

constexpr const char* kHost = "127.0.0.1";

std::mutex logMutex;

void LogLine(const std::string& line) {
    std::lock_guard lock(logMutex);
    std::cout << line << std::endl;
}

bool IsLoopback(const std::string& address) {
    return address.rfind("127.", 0) == 0 || address == "::1" || address == "::ffff:127.0.0.1";
}

IncomingRequest ToIncoming(const httplib::Request& req) {
    IncomingRequest in{.method = req.method, .path = req.path, .query = {}, .body = req.body};
    for (const auto& [name, value] : req.params) in.query.emplace(name, value);
    return in;
}

void Reply(const Answer& answer, httplib::Response& res) {
    res.status = answer.status;
    if (answer.xMod) res.set_header("X-Mod", std::to_string(*answer.xMod));
    if (answer.xCode) res.set_header("X-Code", std::to_string(*answer.xCode));
    res.set_content(answer.body.dump(), "application/json");
}

nlohmann::json LoadShippedList(const std::string& file) {
    if (file.empty()) return nullptr;
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    nlohmann::json list = nomzo::devbackend::ReadShippedList(text.str());
    if (list.is_null())
        LogLine("devbackend: no bundle list in " + file + "; the resource path is canned");
    return list;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"A development stand-in for the game's backend, on 127.0.0.1."};
    int port = 8765;
    std::string answers;
    std::string shippedList = NOMZO_DEFAULT_SHIPPED_LIST;
    cli.add_option("--port", port, "the port to listen on; 0 takes a free one")
        ->check(CLI::Range(0, 65535));
    cli.add_option("--answers", answers, "the folder of answer files")
        ->required()
        ->check(CLI::ExistingDirectory);
    cli.add_option("--shipped-list", shippedList, "the bundle list the resource path answers with");
    CLI11_PARSE(cli, argc, argv);

    std::vector<nomzo::devbackend::AnswerFile> files;
    try {
        files = nomzo::devbackend::ReadAnswerFolder(answers);
    } catch (const nomzo::devbackend::AnswerFolderError& e) {
        std::cerr << "devbackend: " << e.what() << "\n";
        return 2;
    }
    DevBackend backend(std::move(files), LoadShippedList(shippedList));
    const auto start = std::chrono::steady_clock::now();

    // Signals are taken by sigwait below, never by a handler mid-request.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    httplib::Server server;
    server.set_pre_routing_handler([](const httplib::Request& req, httplib::Response& res) {
        if (IsLoopback(req.remote_addr)) return httplib::Server::HandlerResponse::Unhandled;
        res.status = 403;
        return httplib::Server::HandlerResponse::Handled;
    });
    const auto handler = [&](const httplib::Request& req, httplib::Response& res) {
        const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(
            std::chrono::steady_clock::now() - start);
        const Answer answer = backend.Handle(ToIncoming(req), elapsed.count());
        Reply(answer, res);
        LogLine(req.method + " " + req.path + " " + std::to_string(answer.status));
        for (const std::string& note : answer.notes) LogLine(note);
    };
    server.Get(".*", handler);
    server.Post(".*", handler);
    server.Put(".*", handler);
    server.Delete(".*", handler);

    const int bound =
        port == 0 ? server.bind_to_any_port(kHost) : (server.bind_to_port(kHost, port) ? port : -1);
    if (bound <= 0) {
        std::cerr << "devbackend: cannot listen on " << kHost << ":" << port << "\n";
        return 1;
    }
    LogLine(std::string("devbackend: listening on http://") + kHost + ":" + std::to_string(bound));
    std::thread serving([&server] { server.listen_after_bind(); });

    int signalNumber = 0;
    sigwait(&stopSignals, &signalNumber);
    server.stop();
    serving.join();
    LogLine("devbackend: stopped");
    return 0;
}
