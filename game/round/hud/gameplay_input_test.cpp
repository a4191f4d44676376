#include "game/round/hud/gameplay_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/base/logic_event_manager.h"
#include "game/core/ports/player_settings_access.h"
#include "game/core/testing/core_test_fixture.h"
#include "game/round/hud/hud_types.h"
#include "kiln/input/input.h"

namespace nomzo {
namespace {

using Swipe = GameplayInput::InputTypes;

// One frame of a finger: how many touches are down and where the first is.
struct Step {
    int touches = 1;
    kiln::Vec2 pos;
    float dt = 0.1f;
};

class GameplayInputTest : public testing::CoreTest {
protected:
    GameplayInputTest() {
        RegisterHudTypes();
        LogicEventManager::InitEventNames();
        kiln::GameObject* go = kiln::GameObject::Create("round");
        input_ = go->AddComponent<GameplayInput>();
        LogicEventManager::StartListening(
            ELogicEventType::INPUT_DONE,
            LogicEventListener(go, [this](EventData d) { swipes_.push_back(d.valueInt); }));
    }
    ~GameplayInputTest() override { CustomInput::SetFrameForTests(std::nullopt); }

    // Runs the path; the first step's touch goes down on the tap zone.
    void Run(const std::vector<Step>& path) {
        for (std::size_t i = 0; i < path.size(); ++i) {
            CustomInput::SetFrameForTests(CustomInput::Frame{path[i].touches, path[i].pos});
            if (i == 0) input_->OnTapOnGameplayInputZone();
            input_->MyUpdate(path[i].dt);
        }
    }

    GameplayInput* input_ = nullptr;
    std::vector<int> swipes_;
};

TEST_F(GameplayInputTest, MinimumDistanceFollowsDpiScaleAndSensitivity) {
    input_->m_InputSettings = {0.4f, 0.25f, 0.1f};
    struct Case {
        int sensitivity;
        float dpi, scale, expected;
    };
    const Case cases[] = {
        {1, 400.0f, 0.9f, 90.0f},  // medium on a dense screen at a reduced render scale
        {0, 100.0f, 1.0f, 40.0f},
        {2, 100.0f, 1.0f, 10.0f},
        {1, 0.0f, 1.0f, 15.0f},  // a screen that reports no density
    };
    for (const Case& c : cases) {
        PlayerSettingsAccess::Get().SetSwipeSensitivity(c.sensitivity);
        input_->MyStart(c.dpi, c.scale);
        EXPECT_NEAR(input_->m_minSwipeDistPX, c.expected, 1e-3f)
            << "sensitivity " << c.sensitivity << " dpi " << c.dpi;
    }
    // An unknown setting keeps the distance in use.
    input_->MinSwipeDistInch = 0.3f;
    input_->UpdateSensitivity(7);
    EXPECT_FLOAT_EQ(input_->MinSwipeDistInch, 0.3f);
    PlayerSettingsAccess::Get().SetSwipeSensitivity(1);
}

TEST_F(GameplayInputTest, FingerPathsGiveTheirSwipes) {
    struct Case {
        std::string name;
        std::vector<Step> path;
        std::vector<int> expected;
    };
    const int L = 0, R = 1, U = 2, D = 3;
    const std::vector<Case> cases = {
        {"short right flick", {{1, {0, 0}}, {1, {60, 10}}}, {R}},
        {"below the distance", {{1, {0, 0}}, {1, {40, 0}}}, {}},
        {"left", {{1, {100, 100}}, {1, {40, 90}}}, {L}},
        {"down", {{1, {0, 100}}, {1, {5, 20}}}, {D}},
        {"a tie goes vertical, up", {{1, {0, 0}}, {1, {40, 40}}}, {U}},
        {"a tie goes vertical, down", {{1, {0, 0}}, {1, {40, -40}}}, {D}},
        // One swipe per stretch of the minimum distance from the previous one.
        {"long drag right",
         {{1, {0, 0}}, {1, {50, 0}}, {1, {100, 0}}, {1, {150, 0}}, {1, {200, 0}}},
         {R, R, R, R}},
        {"drag round a corner", {{1, {0, 0}}, {1, {60, 0}}, {1, {60, 60}}}, {R, U}},
        // Too slow: reaching the distance after 1.2 s sends nothing, and the
        // measurement restarts there.
        {"too slow, then a flick",
         {{1, {0, 0}, 0.1f},
          {1, {20, 0}, 0.4f},
          {1, {40, 0}, 0.4f},
          {1, {60, 0}, 0.4f},
          {1, {60, 60}, 0.1f}},
         {U}},
        // Resting 0.13 s restarts the measurement at the resting point, so
        // the following short flick counts from there.
        {"rest then flick back",
         {{1, {0, 0}}, {1, {30, 0}}, {1, {30, 0}}, {1, {30, 0}}, {1, {-25, 0}}},
         {L}},
        // A second finger cancels the gesture; lifting sends nothing.
        {"second finger", {{1, {0, 0}}, {2, {30, 0}}, {2, {90, 0}}, {0, {90, 0}}}, {}},
        {"lifted before the distance", {{1, {0, 0}}, {1, {30, 0}}, {0, {90, 0}}}, {}},
    };
    for (const Case& c : cases) {
        swipes_.clear();
        input_->m_tapIsOn = false;
        input_->m_swipeCheckOn = false;
        input_->m_inputIsOn = false;
        input_->m_minSwipeDistPX = 50.0f;
        input_->MaxSwipeTime = 1.0f;
        Run(c.path);
        // The finger goes up at the end of every path.
        Run({{0, {0, 0}}});
        EXPECT_EQ(swipes_, c.expected) << c.name;
    }
}

TEST_F(GameplayInputTest, WithoutTheTapZoneOrWhenInactiveNothingIsSent) {
    input_->m_minSwipeDistPX = 50.0f;
    CustomInput::SetFrameForTests(CustomInput::Frame{1, {0, 0}});
    input_->MyUpdate(0.1f);
    CustomInput::SetFrameForTests(CustomInput::Frame{1, {100, 0}});
    input_->MyUpdate(0.1f);
    EXPECT_TRUE(swipes_.empty()) << "a touch that did not start on the tap zone";

    input_->SetActiveState(false);
    Run({{1, {0, 0}}, {1, {100, 0}}});
    EXPECT_TRUE(swipes_.empty());
    input_->SetActiveState(true);
    Run({{0, {0, 0}}});
    Run({{1, {0, 0}}, {1, {100, 0}}});
    EXPECT_EQ(swipes_, std::vector<int>{1});
}

TEST_F(GameplayInputTest, ArrowKeysGiveTheSameSwipes) {
    kiln::Input& keys = kiln::Input::Get();
    keys.BeginFrame();
    keys.SetKey(kiln::Key::Up, true);
    input_->MyUpdate(0.016f);
    keys.BeginFrame();
    keys.SetKey(kiln::Key::Up, false);
    keys.SetKey(kiln::Key::Left, true);
    input_->MyUpdate(0.016f);
    keys.BeginFrame();
    input_->MyUpdate(0.016f);  // held, not pressed again
    keys.SetKey(kiln::Key::Left, false);
    EXPECT_EQ(swipes_, (std::vector<int>{2, 0}));
}

TEST_F(GameplayInputTest, SwipeKindsAndTheirTest) {
    EXPECT_EQ(GameplayInput::SwipeFromDelta(3, 2), Swipe::SWIPE_RIGHT);
    EXPECT_EQ(GameplayInput::SwipeFromDelta(-3, 2), Swipe::SWIPE_LEFT);
    EXPECT_EQ(GameplayInput::SwipeFromDelta(0, 0), Swipe::SWIPE_DOWN);
    for (int i = -1; i <= 4; ++i) EXPECT_EQ(GameplayInput::IsInputSwipe(i), i >= 0 && i <= 3);
}

}  // namespace
}  // namespace nomzo
