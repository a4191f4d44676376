// The saga map's rules that need no screen: the level state each reveal
// step shows, the auto-scroll target and the gate and chest counters.
#include <gtest/gtest.h>

#include <vector>

#include "game/screens/round/saga_menu.h"
#include "kiln/ui/testing/canvas_test_fixture.h"

namespace nomzo {
namespace {

using L = ESagaWorldLevelState;

struct LevelCase {
    const char* what;
    SagaLevelStateInputs in;
    L expected;
};

SagaLevelStateInputs In(bool open, bool done, bool lastPlayed, bool newlyOpened, bool current,
                        bool goalFlag, bool levelFlag, int state) {
    return {open, done, lastPlayed, newlyOpened, current, goalFlag, levelFlag, state};
}

TEST(SagaMapRulesTest, EachRevealStepShowsTheLevelStateOfItsRule) {
    // The old current level (last played, goal just done, a new level
    // opened) through the reveal, then the newly opened level, then the rest.
    const std::vector<LevelCase> cases = {
        {"goal still to show", In(true, true, true, false, true, true, true, 10),
         L::current_goal_todo_IDLE},
        {"goal turning done", In(true, true, true, false, true, true, true, 20),
         L::current_goal_todo_TO_current_goal_done},
        {"completed level's goal turning done", In(true, true, true, false, false, true, false, 20),
         L::completed_goal_todo_TO_completed_goal_done},
        {"old current while the road lights", In(true, true, true, false, true, true, true, 60),
         L::current_goal_done_IDLE},
        {"old current turning completed", In(true, true, true, false, true, true, true, 70),
         L::current_goal_done_TO_completed_goal_done},
        {"old current without its goal", In(true, false, true, false, true, false, true, 70),
         L::current_goal_todo_TO_completed_goal_todo},
        {"new level before its turn", In(true, false, false, true, false, false, true, 70),
         L::locked_IDLE},
        {"new level opening", In(true, false, false, true, true, false, true, 80),
         L::locked_TO_current_goal_todo},
        {"new level once revealed", In(true, false, false, true, true, false, true, 666),
         L::current_goal_todo_IDLE},
        {"locked level", In(false, false, false, false, false, false, false, 666), L::locked_IDLE},
        {"completed level", In(true, true, false, false, false, false, false, 666),
         L::completed_goal_done_IDLE},
        {"completed level without goal", In(true, false, false, false, false, false, false, 666),
         L::completed_goal_todo_IDLE},
    };
    for (const LevelCase& c : cases) {
        EXPECT_EQ(ChooseSagaLevelState(c.in), c.expected) << c.what;
    }
}

TEST(SagaMapRulesTest, TheScrollTargetCentresTheTargetAndStaysInRange) {
    // Content 4000 high, a viewport of 1000: y 2000 is the middle.
    EXPECT_FLOAT_EQ(SagaScrollTarget(2000.0f, 4000.0f, 1000.0f), 0.5f);
    EXPECT_FLOAT_EQ(SagaScrollTarget(0.0f, 4000.0f, 1000.0f), 0.0f) << "clamped at the bottom";
    EXPECT_FLOAT_EQ(SagaScrollTarget(4000.0f, 4000.0f, 1000.0f), 1.0f) << "clamped at the top";
    EXPECT_FLOAT_EQ(SagaScrollTarget(500.0f, 0.0f, 1000.0f), 0.0f) << "an empty map";
}

class SagaCounterTest : public kiln::testing::UiTest {};

TEST_F(SagaCounterTest, TheBarFillsInProportionAndATargetOfZeroShowsFull) {
    kiln::RectTransform* frame = kiln::RectTransform::Create("Frame");
    frame->SetSizeDelta({300.0f, 40.0f});
    kiln::RectTransform* fill = kiln::RectTransform::Create("Fill", frame);
    fill->SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
    struct Case {
        int shown, needed;
        bool cap;
        float width;
    } const cases[] = {
        {2, 3, true, 200.0f},    // the gate one item short of its price
        {3, 3, true, 300.0f},    // full
        {5, 3, true, 300.0f},    // the gate's fill is capped
        {5, 3, false, 500.0f},   // the chest's is not
        {0, 3, false, 0.0f},     // nothing yet
        {-1, 3, true, 0.0f},     // one less than none, before a reveal
        {0, 0, false, 300.0f},   // a chest with nothing to collect is full
        {2, -4, false, 300.0f},  // and so is one of a broken target
    };
    for (const Case& c : cases) {
        ShowCounter(nullptr, frame, fill, c.shown, c.needed, c.cap);
        EXPECT_FLOAT_EQ(fill->rect().width, c.width) << c.shown << "/" << c.needed;
    }
}

}  // namespace
}  // namespace nomzo
