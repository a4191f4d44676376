// The entries to the social platform and the ads service, which the desktop
// does not have: their callers go on only inside a completion, so each call
// must answer exactly once, and never before the frame after it.
#include <gtest/gtest.h>

#include <vector>

#include "game/menus/testing/menu_test_fixture.h"
#include "game/online/account/player_manager.h"
#include "game/online/request_manager.h"
#include "game/online/services/social_manager.h"
#include "game/online/services/tav_manager.h"
#include "kiln/core/game_object.h"

namespace nomzo {
namespace {

using Status = TAVManager::EAdSuccessStatus;

// Resets the player and social managers both before and after each test, because their instances
// are static and would otherwise carry over from one test to another.
class ServicesTest : public testing::MenuTest {
protected:
    ServicesTest() {
        // Comes before any test body, so the online types are registered by the time a test adds
        // their components.
        RegisterOnlineTypes();
        PlayerManager::ResetForTests();
        zkSocialManager::ResetForTests();
    }
    ~ServicesTest() override {
        PlayerManager::ResetForTests();
        zkSocialManager::ResetForTests();
    }
};

TEST_F(ServicesTest, EachAdLaunchAnswersFailedOnceOnTheNextFrame) {
    using Launch = void (TAVManager::*)(const std::string&, TAVManager::AdFinishCallback);
    // Both launches share one signature, so a single loop holds them to the same promise.
    const Launch launches[] = {&TAVManager::LaunchInterstitial, &TAVManager::LaunchRewardedVideo};
    for (Launch launch : launches) {
        std::vector<Status> heard;
        // Launched between frames; the next test launches inside one.
        (TAVManager::Instance().*launch)(TAVManager::kPlacementResultsScreen,
                                         [&](Status s) { heard.push_back(s); });
        EXPECT_TRUE(heard.empty()) << "answered inside the launch";
        Frame();
        ASSERT_EQ(heard, std::vector<Status>{Status::FAILED});
        // Three further frames give a repeated answer time to show up; the count must stay at one.
        for (int i = 0; i < 3; ++i) Frame();
        EXPECT_EQ(heard.size(), 1u);
    }
    // An empty callback is allowed.
    TAVManager::Instance().LaunchRewardedVideo(TAVManager::kPlacementRewardedVideo, nullptr);
    // The answer to the empty callback falls due in this frame, so the test would fail here if it
    // were called.
    Frame();
}

// Covers the harder case of a launch from inside a frame, where an answer at the end of that same
// frame would come too early.
TEST_F(ServicesTest, AnAdLaunchedDuringAFrameAnswersInTheFollowingOne) {
    std::vector<std::int64_t> answeredAt;
    std::int64_t launchedAt = -1;
    auto* host = kiln::GameObject::Create("Host");
    struct Launcher : kiln::Component {
        std::function<void()> onTick;
        void Tick() override {
            // The exchange empties onTick before running it, so the ad is launched once even
            // though the component ticks in each of the four frames.
            if (onTick) std::exchange(onTick, nullptr)();
        }
    };
    host->AddComponent<Launcher>()->onTick = [&] {
        launchedAt = kiln::Time::frameCount();
        TAVManager::Instance().LaunchInterstitial(TAVManager::kPlacementResultsScreen, [&](Status) {
            answeredAt.push_back(kiln::Time::frameCount());
        });
    };
    // One frame launches and the next answers; the other two would reveal a second answer.
    for (int i = 0; i < 4; ++i) Frame();
    ASSERT_EQ(answeredAt.size(), 1u);
    // Frame numbers are compared exactly: launched in frame 5, the ad must answer in frame 6,
    // neither in 5 nor in 7.
    EXPECT_EQ(answeredAt[0], launchedAt + 1);
}

// With no platform present, each query must give a plain negative answer, so callers need no
// special case for the desktop.
TEST_F(ServicesTest, SocialEntryAnswersNobodySignedIn) {
    auto* social = kiln::GameObject::Create("Social")->AddComponent<zkSocialManager>();
    ASSERT_EQ(zkSocialManager::Instance(), social);
    const ESocialPlatform platform = social->GetCurrentPlatformSpecificSocialType();
    EXPECT_EQ(platform, ESocialPlatform::NONE);
    EXPECT_EQ(social->GetCurrentPlatformSpecificSocial(), nullptr);
    EXPECT_EQ(social->GetSocialPlatform(ESocialPlatform::GOOGLEPLAY), nullptr);
    EXPECT_FALSE(social->IsUserAuthenticated(platform));
    EXPECT_FALSE(social->CanRequestLogin(ESocialPlatform::GAMECENTER));
    EXPECT_FALSE(social->LoadAchievements(platform, false));
    // A score offered to the platform changes nothing and raises nothing.
    social->SubmitLeaderboardScore(platform, "classic", 1234, false);
    Frame();
}

TEST_F(ServicesTest, ASecondSocialManagerDestroysItselfAndTheFirstStays) {
    auto* first = kiln::GameObject::Create("Social")->AddComponent<zkSocialManager>();
    // Held through a handle because the object is expected to be destroyed: the handle then tests
    // false, where a raw pointer would dangle.
    kiln::Handle<kiln::GameObject> second = kiln::GameObject::Create("Social2");
    second->AddComponent<zkSocialManager>();
    // The duplicate is checked only after a frame, which gives its destruction time to take
    // effect.
    Frame();
    EXPECT_FALSE(second);
    EXPECT_EQ(zkSocialManager::Instance(), first);
}

// Both cases make the same Authenticate call. What differs is whether the button's loading entry
// is present, and only then may the failure open a popup.
TEST_F(ServicesTest, SignInReportsOneFailureToTheAccount) {
    auto* social = kiln::GameObject::Create("Social")->AddComponent<zkSocialManager>();
    auto* player = kiln::GameObject::Create("Player")->AddComponent<PlayerManager>();
    struct Case {
        bool pressedButton;
        bool popup;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        // Clears the popup of the pressed case, which would otherwise make the silent case fail.
        MenuCustomPopupsBuilder::ResetForTests();
        if (c.pressedButton) {
            // Adding this entry is how the test plays a press on the sign-in button.
            LoadingManager::Instance().AddLoading(ELoadingObjType::SOCIAL_LOGIN_FROM_BUTTON);
        }
        social->Authenticate(ESocialPlatform::NONE, false);
        // Nothing before the next frame: the button's wait is still on.
        EXPECT_EQ(LoadingManager::Instance().HasLoading(ELoadingObjType::SOCIAL_LOGIN_FROM_BUTTON),
                  c.pressedButton);
        // The completion arrives in this frame: it ends the button's wait, leaves the login type
        // at NONE and decides about the popup.
        Frame();
        EXPECT_FALSE(
            LoadingManager::Instance().HasLoading(ELoadingObjType::SOCIAL_LOGIN_FROM_BUTTON));
        EXPECT_EQ(player->SocialLoginType(), PlayerManager::ESocialLoginType::NONE);
        const auto& shown = MenuCustomPopupsBuilder::m_pErrorPopupProperties;
        // An assertion that stops the test, because the next check reads the popup's content and
        // needs one to exist.
        ASSERT_EQ(shown.has_value(), c.popup);
        if (c.popup) {
            EXPECT_EQ(shown->m_sExtraInfoTxt, "(50004)");
        }
        Frame();
    }
}

}  // namespace
}  // namespace nomzo
