#pragma once
// A loopback backend as the game's backend, online reachability and a live
// request manager, for the tests of requests and of what their answers do.
#include <gtest/gtest.h>

#include <string>

#include "game/core/testing/ab_test_support.h"
#include "game/online/request_manager.h"

namespace nomzo::testing_support {

class OnlineTest : public AssetBundlesTest {
protected:
    void SetUp() override {
        AssetBundlesTest::SetUp();
        serverAddress_ = server_.origin();
        SetReachability(ENetworkReachability::LOCAL_NETWORK);
        RegisterOnlineTypes();
        RequestManager::ResetForTests();
        StartRequestManager();
    }
    void TearDown() override {
        RequestManager::ResetForTests();
        AssetBundlesTest::TearDown();
    }

    // A request manager's scene object, as the main scene has one.
    void StartRequestManager() {
        requests_ = kiln::GameObject::Create("RequestManager")->AddComponent<RequestManager>();
    }
    // The backend's JSON answer to `method` on `path`.
    void AnswerJson(const std::string& method, const std::string& path, const std::string& body,
                    int status = 200) {
        kiln::LoopbackAnswer answer;
        answer.status = status;
        answer.body = body;
        answer.headers = {{"Content-Type", "application/json"}};
        server_.SetAnswer(method, path, answer);
    }
    // Runs frames until no request runs.
    bool Settled() {
        return RunUntil([&] { return requests_->GetCurrentExecutingRequests().empty(); });
    }

    RequestManager* requests_ = nullptr;
};

}  // namespace nomzo::testing_support
