// The player account: the login against a loopback backend, the order in
// which a kept answer is applied, switch tokens, the age answer and the
// anonymous metrics buffer.
#include <gtest/gtest.h>

#include <chrono>

#include <string>
#include <vector>

#include "game/core/bundles/ab_game.h"
#include "game/menus/menu_custom_popups_builder.h"
#include "game/online/account/account_ports.h"
#include "game/online/account/legal_manager.h"
#include "game/online/account/online_mandatory.h"
#include "game/online/account/player_events.h"
#include "game/online/account/player_manager.h"
#include "game/online/account/rate_me_manager.h"
#include "game/online/services/social_manager.h"
#include "game/online/testing/online_test_fixture.h"
#include "kiln/services/crypto.h"
#include "kiln/services/log.h"

namespace nomzo {
namespace {

using namespace testing_support;

// Replaces the account's ports with functions that write their name into steps_, so a test can
// compare the exact order of the steps. The player id, age and in-round flag are read from the
// fixture at each call, which lets a test change them midway.
class PlayerAccountTest : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        // The instances are static and outlive a test, so they are cleared before new components
        // are created; a leftover one would make the new PlayerManager a duplicate.
        LegalManager::ResetForTests();
        PlayerManager::ResetForTests();
        PlayerEventsManager::ResetForTests();
        OnlineMandatory::ResetForTests();
        zkSocialManager::ResetForTests();
        kiln::RegisterComponents<PlayerEventsManager>();
        account_ = kiln::GameObject::Create("Player")->AddComponent<PlayerManager>();
        inbox_ = kiln::GameObject::Create("Inbox")->AddComponent<PlayerEventsManager>();
        AccountProgressPort& port = AccountProgressPort::Get();
        // Starts from unset functions, so whatever is not filled in below, such as answerReads or
        // postGameStats, is skipped unless a test sets it.
        port = {};
        port.checkAchievements = [this] { steps_.push_back("achievements"); };
        port.initialServerWalletOnce = [this](const nlohmann::json&) {
            steps_.push_back("wallet");
        };
        port.copyPlayer = [this](const nlohmann::json& p, bool) {
            steps_.push_back("player " + p.value("id", ""));
        };
        port.applyEconomy = [this](const nlohmann::json&) { steps_.push_back("economy"); };
        // Records how many missions arrived, which tells an empty update ("missions 0") from a
        // skipped one, which leaves no entry.
        port.updateMissions = [this](const nlohmann::json& m) {
            steps_.push_back("missions " + std::to_string(m.size()));
        };
        // The rate-me rules reach the settings save's record.
        RateMeManager::ResetForTests();
        // The step is noted when the manager asks for its record, so "rate-me" in steps_ marks the
        // moment the rules are applied.
        RateMeManager::SetRecordSource([this] {
            steps_.push_back("rate-me");
            return &rateMe_;
        });
        port.isInGameplay = [this] { return inGameplay_; };
        port.eraseLocalSaves = [this] { steps_.push_back("erase"); };
        port.playerId = [this] { return playerId_; };
        port.age = [this] { return age_; };
        port.setAge = [this](int age) { age_ = age; };
    }
    void TearDown() override {
        RateMeManager::ResetForTests();
        PlayerManager::ResetForTests();
        PlayerEventsManager::ResetForTests();
        OnlineMandatory::ResetForTests();
        zkSocialManager::ResetForTests();
        LegalManager::ResetForTests();
        OnlineTest::TearDown();
    }

    PlayerManager* account_ = nullptr;
    PlayerEventsManager* inbox_ = nullptr;
    RateMeInfoRMSData rateMe_;
    std::vector<std::string> steps_;
    bool inGameplay_ = false;
    std::string playerId_ = "p-1";
    // Equals AGE_NOT_PROCESSED, so each test begins with the age question unanswered.
    int age_ = -1;
};

// Holds one entry for each list, so the expected counts are all 1, and a frequency of 2 that the
// rate-me record can be checked against.
constexpr const char* kAnswer = R"({
    "player": {"id": "p-9", "jwt": "t-9", "name": "Nine"},
    "events": {"offlineMazes": [{"eventId": 3, "reward": 5}]},
    "currenciesSettings": [{"id": 8, "initialValue": 20}],
    "missionConfigurations": [{"type": 1}], "rateMeSettings": {"frequency": 2}})";

// Receiving and applying are separate: the answer is kept, yet steps_ stays empty because nothing
// has called RefreshPlayerWithInfoFromServer. The fixture's id "p-1" is what makes this a player
// with an id.
TEST_F(PlayerAccountTest, TheLoginSendsTheLegalDataAndKeepsItsAnswerUnapplied) {
    AnswerJson("POST", "/api/v1.1/player", kAnswer);
    ASSERT_TRUE(requests_->Request_Player_Post(false));
    // The request runs in the background, so both the server's list and the kept answer are read
    // only after it has settled.
    ASSERT_TRUE(Settled());
    const std::vector<kiln::LoopbackRequest> sent = server_.Requests();
    ASSERT_EQ(sent.size(), 1u);
    const nlohmann::json body = nlohmann::json::parse(sent[0].body);
    EXPECT_TRUE(body["legal"].contains("lang"));
    EXPECT_FALSE(body.contains("legacy")) << "a player with an id sends no previous account";
    ASSERT_NE(account_->KeptAnswer(), nullptr);
    EXPECT_TRUE(steps_.empty());
    EXPECT_EQ(account_->GetState(), PlayerManager::EState::NONE);
}

// Approvals can be given while a login is under way. Page 1 is approved and sent, page 2 is
// approved during the wait, and the answer may then remove only page 1. Clearing the whole list
// would lose page 2 before the server had heard of it.
TEST_F(PlayerAccountTest, ALoginsAnswerDropsOnlyTheApprovalsItSent) {
    LegalManager& legal = LegalManager::Instance();
    LegalData pages;
    pages.legal.resize(2);
    pages.legal[0].id = 1;
    pages.legal[0].v = "a";
    pages.legal[1].id = 2;
    pages.legal[1].v = "b";
    legal.RefreshLegalData(&pages);
    legal.StartEulaPage();
    legal.SetNextEula();  // the first page accepted
    ASSERT_EQ(legal.GetApprovedEulas().size(), 1u);

    kiln::LoopbackAnswer answer;
    answer.body = kAnswer;
    answer.headers = {{"Content-Type", "application/json"}};
    // Holds the answer back long enough for the second approval to fall between the request and
    // its reply.
    answer.delay = std::chrono::milliseconds(200);
    server_.SetAnswer("POST", "/api/v1.1/player", answer);
    ASSERT_TRUE(requests_->Request_Player_Post(false));
    legal.SetNextEula();  // the second, while the login is on its way
    ASSERT_TRUE(Settled());
    const nlohmann::json body = nlohmann::json::parse(server_.Requests().at(0).body);
    // One approval in the body shows that page 2 came too late for this request, which is what
    // makes the next check meaningful.
    EXPECT_EQ(body["legal"]["approved"].size(), 1u);
    ASSERT_EQ(legal.GetApprovedEulas().size(), 1u);
    EXPECT_EQ(legal.GetApprovedEulas()[0].id, 2) << "an approval not yet sent stays";
}

// Runs the refresh three times: with a full answer outside a round, with the same answer during a
// round, and with an invalid player. Each run keeps a new answer because the one before was used
// up.
TEST_F(PlayerAccountTest, AKeptAnswerIsAppliedInItsOrderAndMissionsWaitForTheRound) {
    account_->KeepAnswer(std::make_unique<LoginAnswer>(ReadLoginAnswer(kAnswer)));
    ASSERT_TRUE(account_->RefreshPlayerWithInfoFromServer(false));
    EXPECT_EQ(steps_, (std::vector<std::string>{"achievements", "wallet", "player p-9", "economy",
                                                "rate-me", "missions 1"}));
    EXPECT_EQ(inbox_->Events().size(), 1u);
    EXPECT_EQ(account_->KeptAnswer(), nullptr);
    EXPECT_EQ(rateMe_.m_pRateMeSettings->frequency, 2);

    steps_.clear();
    inGameplay_ = true;
    account_->KeepAnswer(std::make_unique<LoginAnswer>(ReadLoginAnswer(kAnswer)));
    ASSERT_TRUE(account_->RefreshPlayerWithInfoFromServer(false));
    // Missions are the last recorded step, so when they are skipped the list ends with the step
    // before them.
    EXPECT_EQ(steps_.back(), "rate-me") << "no missions during a round";

    steps_.clear();
    // An id of "0" is not valid. The answer still reads, so the achievements check runs, and then
    // the refusal stops everything from the wallet on.
    account_->KeepAnswer(
        std::make_unique<LoginAnswer>(ReadLoginAnswer(R"({"player": {"id": "0", "jwt": "x"}})")));
    EXPECT_FALSE(account_->RefreshPlayerWithInfoFromServer(false));
    EXPECT_EQ(steps_, std::vector<std::string>{"achievements"});
}

// Both checks that can refuse an answer must run before the first step. If either ran later,
// "achievements" or another step would already be in steps_.
TEST_F(PlayerAccountTest, AnAnswerThatDoesNotReadWholeAppliesNothing) {
    AccountProgressPort::Get().answerReads = [this](const nlohmann::json&) {
        steps_.push_back("read");
        return false;
    };
    account_->KeepAnswer(std::make_unique<LoginAnswer>(ReadLoginAnswer(kAnswer)));
    EXPECT_FALSE(account_->RefreshPlayerWithInfoFromServer(false));
    EXPECT_EQ(steps_, std::vector<std::string>{"read"});
    EXPECT_TRUE(inbox_->Events().empty());
    // The answer carries readable rules with a frequency of 2, so finding another value shows that
    // reading them did not yet apply them.
    EXPECT_NE(rateMe_.m_pRateMeSettings->frequency, 2) << "not even the rate-me rules";
    EXPECT_FALSE(OnlineMandatory::IsSettingValid(EOnlineMandatorySettings::PLAYER_PID));

    // The account's own part, the rate-me rules, counts as well.
    AccountProgressPort::Get().answerReads = nullptr;
    // With answerReads unset again that check passes, which leaves the text "x" in place of a
    // number as the only reason to refuse.
    steps_.clear();
    account_->KeepAnswer(std::make_unique<LoginAnswer>(ReadLoginAnswer(
        R"({"player": {"id": "p-9", "jwt": "t-9"}, "rateMeSettings": {"frequency": "x"}})")));
    kiln::Log::Capture log;
    EXPECT_FALSE(account_->RefreshPlayerWithInfoFromServer(false));
    EXPECT_TRUE(log.Sink().Contains("the rate-me settings do not read"));
    EXPECT_TRUE(steps_.empty());
}

// A refused login for a device whose player id is "0" clears the saves without applying the body.
// A refresh would have added "achievements", so a lone "erase" rules it out.
TEST_F(PlayerAccountTest, PidNotFoundWithNoPlayerErasesTheLocalSaves) {
    kiln::LoopbackAnswer refused;
    refused.status = 404;
    refused.headers = {{"X-Mod", "1"}, {"X-Code", "25"}, {"Content-Type", "application/json"}};
    refused.body = R"({"player": {"id": "0", "jwt": "0"}})";
    server_.SetAnswer("POST", "/api/v1.1/player", refused);
    // Set to true first, so that finding it false afterwards proves the refusal cleared it.
    account_->SetFirstLoginDone(true);
    playerId_ = "0";
    ASSERT_TRUE(requests_->Request_Player_Post(false));
    ASSERT_TRUE(Settled());
    EXPECT_EQ(steps_, std::vector<std::string>{"erase"});
    EXPECT_FALSE(account_->FirstLoginDone());
    const nlohmann::json body = nlohmann::json::parse(server_.Requests().at(0).body);
    EXPECT_FALSE(body.contains("legacy")) << "no previous profile on this device";
}

TEST_F(PlayerAccountTest, TheManagersStopAndStartInTheirOrder) {
    AssetBundlesManager* bundles = MakeManager();
    ASSERT_NE(bundles, nullptr);
    auto* mandatory = kiln::GameObject::Create("Mandatory")->AddComponent<OnlineMandatory>();
    // Gives the checks something to be stopped from; otherwise IsBusy could be false without
    // ForceStopManagers having done anything.
    mandatory->StartCheckSettings();
    // Read inside the port functions at the moment they run, so each recorded line holds the state
    // of the bundles at that step and shows the order between two managers that do not know of
    // each other.
    const auto bundlesState = [bundles] {
        return bundles->GetGameState() == ABGameStates::STOPPED ? "stopped" : "running";
    };
    AccountProgressPort& port = AccountProgressPort::Get();
    port.forceStopTournamentsAndMazes = [&] {
        steps_.push_back(std::string("stop tournaments and mazes, bundles ") + bundlesState());
    };
    port.forceStartTournamentsAndMazes = [&] {
        steps_.push_back(std::string("start tournaments and mazes, bundles ") + bundlesState());
    };
    account_->ForceStopManagers();
    EXPECT_FALSE(mandatory->IsBusy());
    EXPECT_EQ(bundles->GetGameState(), ABGameStates::STOPPED);
    account_->ForceStartManagers();
    // Both recorded lines must say "running": on the stop because the bundles have not been
    // stopped yet, and on the start because they have already been started.
    EXPECT_EQ(bundles->GetGameState(), ABGameStates::ABG_IDLE);
    // The bundles stop after the tournaments and mazes and start before them.
    EXPECT_EQ(steps_, (std::vector<std::string>{"stop tournaments and mazes, bundles running",
                                                "start tournaments and mazes, bundles running"}));
}

TEST_F(PlayerAccountTest, AResumeRestartsTheFirstLoginAndSignsNobodyInWithoutAPlatform) {
    // With a social manager present, the resume gets past the null check and reaches the platform
    // test, so the missing sign-in is due to the platform and not to a missing object.
    kiln::GameObject::Create("Social")->AddComponent<zkSocialManager>();
    MenuCustomPopupsBuilder::ResetForTests();
    kiln::Log::Capture log;
    account_->OnAppPaused(true);
    EXPECT_FALSE(account_->IsAttemptingFirstLogin()) << "a pause does nothing";
    account_->OnAppPaused(false);
    EXPECT_TRUE(account_->IsAttemptingFirstLogin());
    Frames(3);
    // The first login waits for the age answer and sends nothing.
    EXPECT_TRUE(account_->IsAttemptingFirstLogin());
    EXPECT_EQ(server_.RequestCount(), 0u);
    // Without a platform no silent sign-in starts, and nothing is shown.
    EXPECT_FALSE(log.Sink().Contains("sign-in"));
    EXPECT_FALSE(MenuCustomPopupsBuilder::m_pErrorPopupProperties.has_value());
    EXPECT_EQ(account_->SocialLoginType(), PlayerManager::ESocialLoginType::NONE);
    // Exactly the minimum, 16, which already counts as legal age. The routine notices it when it
    // next looks, hence the frames that follow.
    age_ = PlayerManager::MINIMUM_LEGALLY_AGE;
    Frames(2);
    EXPECT_FALSE(account_->IsAttemptingFirstLogin());

    // Not during a round, nor offline.
    inGameplay_ = true;
    account_->OnAppPaused(false);
    EXPECT_FALSE(account_->IsAttemptingFirstLogin());
    // Leaving the round again makes the lost network the only thing left that can hold the resume
    // back.
    inGameplay_ = false;
    SetReachability(ENetworkReachability::NOT_REACHABLE);
    account_->OnAppPaused(false);
    EXPECT_FALSE(account_->IsAttemptingFirstLogin());
}

TEST_F(PlayerAccountTest, ASocialLoginWithoutAPlatformEndsWithoutAnErrorOrARequest) {
    kiln::GameObject::Create("Social")->AddComponent<zkSocialManager>();
    for (const auto type : {PlayerManager::ESocialLoginType::AUTO,
                            PlayerManager::ESocialLoginType::ASKED_BY_PLAYER}) {
        SCOPED_TRACE(kiln::EnumName(type));
        MenuCustomPopupsBuilder::ResetForTests();
        // Starting from a type other than NONE makes the reset visible; the loop covers the silent
        // login and the one the player asked for.
        account_->SetSocialLoginType(type);
        requests_->Request_PlayerSocial_Post();
        EXPECT_EQ(account_->SocialLoginType(), PlayerManager::ESocialLoginType::NONE);
        EXPECT_FALSE(MenuCustomPopupsBuilder::m_pErrorPopupProperties.has_value());
    }
    ASSERT_TRUE(Settled());
    EXPECT_EQ(server_.RequestCount(), 0u);
}

// Builds a token with its padding stripped, so the decoder has to put it back. The payload {"p1":
// "abc"} is 13 bytes, which gives 18 characters and two '=' signs that are dropped here.
std::string Token(const std::string& payload) {
    std::string part = kiln::crypto::Base64Encode(kiln::crypto::ToBytes(payload));
    while (!part.empty() && part.back() == '=') part.pop_back();
    return "head." + part + ".sig";
}

TEST_F(PlayerAccountTest, SwitchTokensDecodeTheirSecondPart) {
    const auto only = PlayerManager::DecodeSwitchJwt(Token(R"({"p1": "abc"})"));
    ASSERT_TRUE(only.has_value());
    // Members missing from the payload keep their defaults, 0 for numbers and an empty string for
    // text, and do not make the token fail.
    EXPECT_EQ(only->p1, "abc");
    EXPECT_EQ(only->t1, 0);
    EXPECT_EQ(only->p2, "");
    const auto full = PlayerManager::DecodeSwitchJwt(Token(R"({"p1":"a","t1":2,"p2":"b","t2":4})"));
    ASSERT_TRUE(full.has_value());
    EXPECT_EQ(full->t2, 4);
    // Each entry fails at its own point: no token at all, the "0" marker, no dot, a middle part
    // that is not Base64, and an empty middle part.
    for (const char* bad : {"", "0", "nodots", "a.!!!.c", "a..c"}) {
        EXPECT_FALSE(PlayerManager::DecodeSwitchJwt(bad).has_value()) << bad;
    }
    kiln::Log::Capture log;
    // This one is valid Base64 around an unfinished array, so it gets as far as the JSON reader
    // and is the case that logs an error.
    EXPECT_FALSE(PlayerManager::DecodeSwitchJwt(Token("[1, 2")).has_value()) << "not JSON";
    EXPECT_TRUE(log.Sink().Contains("Error parsing switchJwt"));
}

TEST_F(PlayerAccountTest, TheAgeAnswerAndTheAnonymousMetricsBuffer) {
    // An unanswered age is not the same as being under age, so this must be false before anything
    // is confirmed.
    EXPECT_FALSE(account_->PlayerConfirmedIsUnderAge());
    account_->ConfirmAge(false);
    EXPECT_EQ(age_, 1);
    EXPECT_TRUE(account_->PlayerConfirmedIsUnderAge());
    EXPECT_FALSE(account_->PlayerConfirmedLegalAge());
    account_->ConfirmAge(true);
    EXPECT_TRUE(account_->PlayerConfirmedLegalAge());

    // Offline the post is not accepted, so the buffer keeps its entry, and the repeated call shows
    // that an equal one is not added.
    SetReachability(ENetworkReachability::NOT_REACHABLE);
    account_->SendAnonymousMetric(2, 0);
    account_->SendAnonymousMetric(2, 0);
    EXPECT_EQ(account_->AnonymousMetrics().size(), 1u);
    SetReachability(ENetworkReachability::LOCAL_NETWORK);
    AnswerJson("POST", "/api/v1.0/anonymousMetrics", "{}");
    // A new metric sends the waiting one along with it. The body lists them oldest first: screen 2
    // as "eulaScreen", then screen 1 as "ageGate".
    account_->SendAnonymousMetric(1, 0);
    EXPECT_TRUE(account_->AnonymousMetrics().empty());
    ASSERT_TRUE(Settled());
    EXPECT_EQ(nlohmann::json::parse(server_.Requests().at(0).body),
              nlohmann::json::parse(R"({"anonymousMetrics": [{"screen": "eulaScreen", "action": 0},
                                         {"screen": "ageGate", "action": 0}]})"));
}

}  // namespace
}  // namespace nomzo
