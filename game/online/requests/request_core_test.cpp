// The request envelope and the reading of answers, against a loopback
// backend that records what it receives.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/online/account/account_ports.h"
#include "game/online/account/force_update_manager.h"
#include "game/online/account/player_manager.h"
#include "game/online/request_base.h"
#include "game/online/requests/answer_reactions.h"
#include "game/online/requests/request_errors.h"
#include "game/online/testing/online_test_fixture.h"
#include "kiln/core/game_object.h"

namespace nomzo {
namespace {

using namespace testing_support;

// An endpoint of its own for the tests: a method, a body, and what its
// handler heard.
class RequestProbe final : public NetRequestBase {
public:
    RequestProbe(RequestManager* controller, MethodEnum m, std::string body)
        : NetRequestBase(typeid(RequestProbe), controller, false),
          method_(m),
          body_(std::move(body)) {}

    void StartRequest() override {
        NetRequestBase::StartRequest();
        SetRequest(method_, body_);
    }
    // Records success exactly as the request core passes it, without a status check of its own, so
    // the tests see the core's verdict.
    void ProcessResponse(bool success) override {
        NetRequestBase::ProcessResponse(success);
        heard = success;
    }

    // Empty until the handler has run, which tells a failure heard from an answer never delivered.
    std::optional<bool> heard;

protected:
    // Only the name is overridden; the v1.0 in the expected path is the base class's version.
    std::string sRequestName() const override { return "probe"; }

private:
    MethodEnum method_;
    std::string body_;
};

class RequestCoreTest : public OnlineTest {
protected:
    // Sends one request and waits until it has settled. The returned pointer keeps the probe alive
    // for the checks after the manager is done with it.
    std::shared_ptr<RequestProbe> Send(RequestBase::MethodEnum m, std::string body = "{}") {
        auto probe = std::make_shared<RequestProbe>(requests_, m, std::move(body));
        EXPECT_TRUE(requests_->TryStartRequest(probe, false));
        EXPECT_TRUE(Settled());
        return probe;
    }
    // Set without a method, so the same answer serves GET and POST; a later call replaces it for
    // the next turn of a loop.
    void Answer(int status, std::vector<kiln::HttpHeader> headers = {}) {
        kiln::LoopbackAnswer answer;
        answer.status = status;
        answer.body = "{}";
        answer.headers = std::move(headers);
        server_.SetAnswer("/api/v1.0/probe", answer);
    }
};

TEST_F(RequestCoreTest, GetAndPostEnvelopes) {
    using M = RequestBase::MethodEnum;
    struct Case {
        M method;
        std::string body;
        std::string sentBody;
        bool contentTypeListed;  // in the request's own header list
        bool contentTypeSent;
    };
    const Case cases[] = {
        {M::get, R"({"a": 1})", "", false, false},
        {M::post, R"({"a": 1})", R"({"a": 1})", true, true},
        {M::post, "[1,2]", "[1,2]", true, true},
        // Too short or not framed: "{}" goes as a JSON upload all the same.
        {M::post, "{}", "{}", false, true},
        {M::post, "", "{}", false, true},
        {M::post, "not json", "{}", false, true},
    };
    Answer(200);
    for (const Case& c : cases) {
        // The server's record grows over the cases, so each is measured against its own starting
        // count.
        const std::size_t before = server_.RequestCount();
        auto probe = Send(c.method, c.body);
        ASSERT_EQ(server_.RequestCount(), before + 1);
        const kiln::LoopbackRequest sent = server_.Requests().back();
        SCOPED_TRACE(c.body);
        EXPECT_EQ(sent.method, c.method == M::get ? "GET" : "POST");
        EXPECT_EQ(sent.path, "/api/v1.0/probe");
        EXPECT_EQ(probe->GetURL(), server_.origin() + "/api/v1.0/probe");
        EXPECT_EQ(sent.body, c.sentBody);
        EXPECT_EQ(sent.headers.Has("Content-Type"), c.contentTypeSent);
        EXPECT_EQ(sent.headers.Get("X-AppId"), "1");
        EXPECT_EQ(sent.headers.Get("X-AppVersion"), NetRequestBase::appVersion());
        std::vector<std::string> listed;
        for (const auto& h : probe->Headers()) listed.push_back(h.name);
        std::vector<std::string> expected = {"X-AppId", "X-AppVersion"};
        // When listed, Content-Type comes first; for the "{}" fallback the header reaches the
        // server without being in this list.
        if (c.contentTypeListed) expected.insert(expected.begin(), "Content-Type");
        EXPECT_EQ(listed, expected);
        // A GET ignores the body it was given: its payload reads "{}" instead of {"a": 1}, and
        // nothing goes over the wire as a body.
        if (c.method == M::get) {
            EXPECT_EQ(probe->GetPayload(), "{}");
        }
        EXPECT_EQ(probe->heard, true);
    }
}

TEST_F(RequestCoreTest, StatusBands) {
    struct Case {
        int status;
        EHTTPCodeStatus band;
    };
    // Both sides of each border: 399 is still OK and 400 is not, 499 is CLIENT_SYNC and 500 is
    // SERVER_ERROR. So a 3xx reaches the handler as success, and a handler that is stricter has to
    // check the status itself.
    for (const Case c :
         {Case{200, EHTTPCodeStatus::OK}, Case{399, EHTTPCodeStatus::OK},
          Case{400, EHTTPCodeStatus::CLIENT_SYNC}, Case{499, EHTTPCodeStatus::CLIENT_SYNC},
          Case{500, EHTTPCodeStatus::SERVER_ERROR}, Case{503, EHTTPCodeStatus::SERVER_ERROR}}) {
        Answer(c.status);
        auto probe = Send(RequestBase::MethodEnum::get);
        SCOPED_TRACE(c.status);
        EXPECT_EQ(probe->ResponseHTTPCodeStatus(), c.band);
        EXPECT_EQ(probe->heard, c.band == EHTTPCodeStatus::OK);
        EXPECT_EQ(probe->GetRequestState(), c.band == EHTTPCodeStatus::OK
                                                ? RequestBase::ERequestState::DONE_OK
                                                : RequestBase::ERequestState::DONE_ERROR);
    }
}

TEST_F(RequestCoreTest, ErrorHeadersResolveThroughTheModules) {
    using XM = EHeaderXMod;
    using XC = EHeaderXCode;
    struct Case {
        std::vector<kiln::HttpHeader> headers;
        XM mod;
        XC code;
    };
    // A code number has meaning only within its module: 1 under module 2 is INVALID_SIGNATURE,
    // while 1 under module 3 resolves to nothing. An unknown code keeps its module, but an unknown
    // module makes both UNDEFINED.
    const Case cases[] = {
        {{{"X-Mod", "1"}, {"X-Code", "3"}}, XM::API, XC::INVALID_PLAYER_ID},
        {{{"X-Mod", "1"}, {"X-Code", "7"}}, XM::API, XC::INSUFFICIENT_FUNDS},
        // A range bound is no code, nor is a number already offset.
        {{{"X-Mod", "1"}, {"X-Code", "28"}}, XM::API, XC::UNDEFINED},
        {{{"X-Mod", "1"}, {"X-Code", "1007"}}, XM::API, XC::UNDEFINED},
        {{{"X-Mod", "0"}, {"X-Code", "2"}}, XM::APP, XC::MAINTENANCE},
        {{{"X-Mod", "2"}, {"X-Code", "1"}}, XM::JWT, XC::INVALID_SIGNATURE},
        {{{"X-Mod", "3"}, {"X-Code", "1"}}, XM::UNDEFINED, XC::UNDEFINED},
        {{{"X-Mod", "1000"}, {"X-Code", "5"}}, XM::UNDEFINED, XC::UNDEFINED},
        // Without X-Mod the module is 1000, which no module is.
        {{{"X-Code", "7"}}, XM::UNDEFINED, XC::UNDEFINED},
        {{}, XM::UNDEFINED, XC::UNDEFINED},
        // A value that is not a number counts as 0.
        {{{"X-Mod", "1"}, {"X-Code", "seven"}}, XM::API, XC::UNDEFINED},
        {{{"X-Mod", "1"}, {"X-Code", "99999999999"}}, XM::API, XC::UNDEFINED},
        // Header names are matched without regard to case.
        {{{"x-mod", "1"}, {"X-CODE", "7"}}, XM::API, XC::INSUFFICIENT_FUNDS},
    };
    for (const Case& c : cases) {
        // 409 lies in the error band; the headers of an OK answer would not be read.
        Answer(409, c.headers);
        auto probe = Send(RequestBase::MethodEnum::get);
        SCOPED_TRACE(testing::PrintToString(static_cast<int>(c.code)));
        EXPECT_EQ(probe->ResponseHeaderXMod(), c.mod);
        EXPECT_EQ(probe->ResponseHeaderXCode(), c.code);
        EXPECT_EQ(probe->heard, false);
    }
}

TEST_F(RequestCoreTest, OnlyAnErrorAnswerDropsThePlayerIdentity) {
    auto* player = kiln::GameObject::Create("Player")->AddComponent<PlayerManager>();
    const std::vector<kiln::HttpHeader> invalidPlayer = {{"X-Mod", "1"}, {"X-Code", "3"}};

    // Set first so that both outcomes show: the flag has to survive the 200 and fall with the 401.
    player->SetFirstLoginDone(true);
    Answer(200, invalidPlayer);  // headers of an OK answer are not read
    auto ok = Send(RequestBase::MethodEnum::get);
    EXPECT_EQ(ok->ResponseHeaderXCode(), EHeaderXCode::OK);
    EXPECT_TRUE(player->FirstLoginDone());

    Answer(401, invalidPlayer);
    auto refused = Send(RequestBase::MethodEnum::get);
    EXPECT_EQ(refused->ResponseHeaderXCode(), EHeaderXCode::INVALID_PLAYER_ID);
    EXPECT_FALSE(player->FirstLoginDone());
    EXPECT_EQ(refused->heard, false);
    PlayerManager::ResetForTests();
}

TEST_F(RequestCoreTest, ANetworkErrorKeepsTheNoErrorCodesAndLiftsNoForcedUpdate) {
    // A forced update pending: its mandatory setting is not valid while the
    // stored list lacks it, and an answer without an error code would make
    // it valid.
    std::vector<RMSMandatorySettingData> settings;
    std::string demand;
    AccountSavePort& port = AccountSavePort::Get();
    // A copy of the hooks to put back at the end; the ones set below capture this test's locals by
    // reference.
    const AccountSavePort kept = port;
    port.mandatorySettings = [&] { return &settings; };
    port.forceUpdateVersion = [&] { return &demand; };
    // Reset after the hooks are in place, so that the state asserted next comes from the empty
    // settings list, not from an earlier test.
    ForceUpdateManager::ResetForTests();
    ASSERT_TRUE(ForceUpdateManager::Instance().IsForceUpdateActive());

    server_.Stop();
    auto probe = Send(RequestBase::MethodEnum::post, R"({"a": 1})");
    EXPECT_TRUE(probe->ResponseIsNetworkError());
    // An error answer without headers gives UNDEFINED for both instead. The code is OK here even
    // though the request failed, so an OK code alone does not prove an answer and must not lift
    // the forced update.
    EXPECT_EQ(probe->ResponseHeaderXMod(), EHeaderXMod::NONE);
    EXPECT_EQ(probe->ResponseHeaderXCode(), EHeaderXCode::OK);
    EXPECT_EQ(probe->heard, false);
    EXPECT_TRUE(ForceUpdateManager::Instance().IsForceUpdateActive());

    ForceUpdateManager::ResetForTests();
    port = kept;
}

TEST_F(RequestCoreTest, AKilledRequestStillReachesItsHandlerAndStaysKilled) {
    Answer(200);
    // Started by hand, since Send waits for the answer and would leave nothing to stop.
    auto probe = std::make_shared<RequestProbe>(requests_, RequestBase::MethodEnum::get, "{}");
    // Has to be set before the start: the loading that TryStartRequest adds is the one of this
    // type.
    probe->ReqLoadingType = ELoadingObjType::REQ_PLAYER_STATISTICS;
    ASSERT_TRUE(requests_->TryStartRequest(probe, true));
    EXPECT_TRUE(LoadingManager::Instance().HasLoading(ELoadingObjType::REQ_PLAYER_STATISTICS));
    requests_->ForceStop();
    ASSERT_TRUE(Settled());
    // The core still passes success true for a killed request, so a handler that must tell the two
    // apart looks at the KILL state, which the later answer does not overwrite.
    EXPECT_EQ(probe->heard, true);
    EXPECT_EQ(probe->GetRequestState(), RequestBase::ERequestState::KILL);
    EXPECT_FALSE(LoadingManager::Instance().IsLoading());
}

TEST(RedactTokens, TokensAreHiddenAndTheRestKept) {
    struct Case {
        std::string in;
        std::string out;
    };
    // The second case has both a space before the colon, which stays, and an escaped quote inside
    // the value, which must not end the match early.
    const Case cases[] = {
        {R"({"jwt":"abc.def","name":"Ann"})", R"({"jwt":"<redacted>","name":"Ann"})"},
        {R"({"legacy": {"pid": "9", "jwt" : "a\"b"}})",
         R"({"legacy": {"pid": "9", "jwt" : "<redacted>"}})"},
        {R"({"switchJwt":"x.y.z"})", R"({"switchJwt":"<redacted>"})"},
        {R"({"jwtless":"keep"})", R"({"jwtless":"keep"})"},
    };
    for (const Case& c : cases) EXPECT_EQ(RedactTokens(c.in), c.out);
}

}  // namespace
}  // namespace nomzo
