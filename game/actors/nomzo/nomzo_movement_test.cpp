// Nomzo's movement on the fixture maze (see testing/nomzo_test_fixture.h). Steps of
// 1/8 and 3/8 of a tile at speed 1 keep every position exact in binary, so
// arrivals and wraps are checked exactly.
#include <gtest/gtest.h>

#include "game/actors/nomzo/testing/nomzo_test_fixture.h"

namespace nomzo::testing {
namespace {

using MovementTest = NomzoTest;

// A perpendicular swipe is taken on a tile only within the cornering offset
// (0.3 here) of its centre; farther away it stays buffered and is taken at
// the first step that is within it.
TEST_F(MovementTest, CorneringTakesATurnOnlyWithinTheOffset) {
    struct Case {
        const char* what;
        int stepsBeforeSwipe;  // from the centre of (1,0), 1/8 tile each
        int stepsUntilTurned;  // after the swipe
    };
    const Case cases[] = {
        {"0.25 before the centre of (1,1): at once", 6, 1},
        {"0.375 before it: one step later", 5, 2},
        {"on the centre: at once", 8, 1},
        {"0.25 past it: at once", 10, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlaceMoving(Centre(1, 0), DirectionVector2::right);
        Step(0.125f, c.stepsBeforeSwipe);
        Swipe(Input::SWIPE_DOWN);
        for (int i = 1; i < c.stepsUntilTurned; ++i) {
            Step();
            EXPECT_EQ(nomzo_->crtDirection(), DirectionVector2::right);
            EXPECT_EQ(nomzo_->wantedDirection(), DirectionVector2::down);
        }
        Step();
        EXPECT_EQ(nomzo_->crtDirection(), DirectionVector2::down);
        EXPECT_EQ(nomzo_->wantedDirection(), DirectionVector2::zero);
        EXPECT_EQ(Moving().targetPos(), Centre(2, 1));
        // It cuts the corner and runs down to the dead end at (3,1).
        Step(0.125f, 40);
        EXPECT_EQ(nomzo_->GetPosition(), Centre(3, 1));
        EXPECT_EQ(nomzo_->GetCurrentStateType(), State::WAITING);
    }
}

TEST_F(MovementTest, CorneringCutsTheCornerDiagonallyThenSnaps) {
    PlaceMoving(Centre(1, 0), DirectionVector2::right);
    Step(0.125f, 6);  // x = 1.25
    Swipe(Input::SWIPE_DOWN);
    Step();
    const kiln::Vec2 p = nomzo_->GetPosition();
    EXPECT_GT(p.x, 1.25f);
    EXPECT_LT(p.x, 1.5f);
    EXPECT_LT(p.y, 3.5f);
    Step(0.125f, 2);
    EXPECT_EQ(nomzo_->GetPosition().x, 1.5f) << "the old axis snaps onto the new line";
}

TEST_F(MovementTest, ABufferedTurnWaitsForAnOpenTileWithinTheOffset) {
    PlaceMoving(Centre(1, 1), DirectionVector2::right);
    Step(0.125f, 3);  // 0.375 past the centre of (1,1): too far
    Swipe(Input::SWIPE_DOWN);
    // (2,2) below (1,2) is a wall, so the turn waits for (1,3).
    int steps = 0;
    while (nomzo_->crtDirection() == DirectionVector2::right && steps < 40) {
        Step();
        ++steps;
    }
    ASSERT_EQ(nomzo_->crtDirection(), DirectionVector2::down);
    EXPECT_NEAR(nomzo_->GetPosition().x, 3.5f, 0.3f + 0.125f);
    EXPECT_EQ(Moving().targetPos(), Centre(2, 3));
}

TEST_F(MovementTest, AReverseIsTakenAtOnceAnywhere) {
    PlaceMoving(Centre(1, 1), DirectionVector2::right);
    Step(0.125f, 4);  // half way to (1,2)
    Swipe(Input::SWIPE_LEFT);
    Step();
    EXPECT_EQ(nomzo_->crtDirection(), DirectionVector2::left);
    EXPECT_EQ(nomzo_->GetPosition(), kiln::Vec2(1.875f, 3.5f));
}

TEST_F(MovementTest, ASwipeAlongTheWayCancelsABufferedTurn) {
    PlaceMoving(Centre(1, 1), DirectionVector2::right);
    Step(0.125f, 3);
    Swipe(Input::SWIPE_DOWN);
    Step();
    EXPECT_EQ(nomzo_->wantedDirection(), DirectionVector2::down);
    Swipe(Input::SWIPE_RIGHT);
    EXPECT_EQ(nomzo_->wantedDirection(), DirectionVector2::zero);
    Step(0.125f, 16);  // past the opening under (1,3)
    EXPECT_EQ(nomzo_->crtDirection(), DirectionVector2::right);
    EXPECT_EQ(nomzo_->GetPosition().y, 3.5f);
}

TEST_F(MovementTest, ADeadEndStopsExactlyOnTheLastCentre) {
    PlaceMoving(Centre(3, 1), DirectionVector2::right);
    // 1.875, 2.25, ... 3.375, then 3.75 would pass the centre of (3,3).
    Step(0.375f, 5);
    EXPECT_EQ(nomzo_->GetCurrentStateType(), State::MOVING);
    Step(0.375f);
    EXPECT_EQ(nomzo_->GetPosition(), Centre(3, 3));
    EXPECT_EQ(nomzo_->GetCurrentStateType(), State::WAITING);
}

// The tunnel runs L = 2 beyond the edge; the far end is 9.0 on the right and
// continues at -2.0 on the left, the overshoot carried over.
TEST_F(MovementTest, TheTunnelWrapCarriesTheOvershoot) {
    PlaceMoving(Centre(1, 5), DirectionVector2::right);
    Step(0.375f, 3);  // 6.625, on the edge tile
    EXPECT_EQ(Moving().targetPos(), kiln::Vec2(9.0f, 3.5f)) << "the tunnel's far end";
    Step(0.375f);  // 7.0: off the grid
    EXPECT_EQ(nomzo_->crtCellId(), -1);
    Step(0.375f, 5);  // 8.875
    EXPECT_EQ(nomzo_->GetPosition().x, 8.875f);
    Step(0.375f);  // 9.25 is 0.25 past the far end
    EXPECT_EQ(nomzo_->GetPosition(), kiln::Vec2(-1.75f, 3.5f));
    EXPECT_EQ(Moving().targetPos(), Centre(1, 0));
    Step(0.375f, 6);  // -1.75 + 6 * 0.375 = 0.5
    EXPECT_EQ(nomzo_->GetPosition(), Centre(1, 0));
    EXPECT_EQ(nomzo_->crtCellId(), mazeData_->GetTileIdx(1, 0));
    EXPECT_EQ(nomzo_->GetCurrentStateType(), State::MOVING);
}

TEST_F(MovementTest, InATunnelAReverseIsTakenButATurnWaitsForTheEdgeTile) {
    PlaceMoving(Centre(1, 5), DirectionVector2::right);
    Step(0.375f, 5);  // 7.375, in the right tunnel
    Swipe(Input::SWIPE_DOWN);
    Step(0.375f);
    EXPECT_EQ(nomzo_->crtDirection(), DirectionVector2::right) << "no turn in a tunnel";
    EXPECT_EQ(nomzo_->wantedDirection(), DirectionVector2::down);
    // Through the wrap to (1,0), whose lower neighbour is open.
    int steps = 0;
    while (nomzo_->crtDirection() == DirectionVector2::right && steps < 40) {
        Step(0.375f);
        ++steps;
    }
    EXPECT_EQ(nomzo_->crtDirection(), DirectionVector2::down);
    EXPECT_EQ(nomzo_->crtCellId(), mazeData_->GetTileIdx(1, 0));

    PlaceMoving(Centre(1, 5), DirectionVector2::right);
    Step(0.375f, 5);
    Swipe(Input::SWIPE_LEFT);
    Step(0.375f);
    EXPECT_EQ(nomzo_->crtDirection(), DirectionVector2::left);
    EXPECT_EQ(nomzo_->GetPosition().x, 7.0f);
    EXPECT_EQ(Moving().targetPos(), Centre(1, 6)) << "back to the nearest edge tile";
}

// The pellet delay over whole and partial steps, in units of the step h. A
// negative delay slows the character by the multiplicator (0.5 here).
TEST_F(MovementTest, ThePelletDelayStopsOrSlowsOverWholeAndPartialSteps) {
    constexpr float h = 0.25f;
    struct Case {
        const char* what;
        float delay;
        std::vector<float> moved;      // per step, in h
        std::vector<float> remaining;  // delay after each step, in h
    };
    const Case cases[] = {
        {"2.4 h stops two steps, then moves 0.6 h", 2.4f, {0, 0, 0.6f}, {1.4f, 0.4f, 0}},
        {"-3 h slows a whole step and leaves -2 h", -3.0f, {0.5f}, {-2.0f}},
        {"-0.6 h slows the remaining 0.4 h and ends", -0.6f, {0.2f}, {0}},
        {"-0.3 h runs 0.7 h at full speed and ends", -0.3f, {0.7f}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlaceMoving(Centre(1, 1), DirectionVector2::right);
        nomzo_->SetFreezeTime(c.delay * h);
        for (std::size_t i = 0; i < c.moved.size(); ++i) {
            const float before = nomzo_->GetPosition().x;
            Step(h);
            EXPECT_NEAR(nomzo_->GetPosition().x - before, c.moved[i] * h, 1e-5f) << "step " << i;
            EXPECT_NEAR(nomzo_->freezeTime(), c.remaining[i] * h, 1e-5f) << "step " << i;
        }
    }
}

TEST_F(MovementTest, AStepMovesNothingWhileHidden) {
    PlaceMoving(Centre(1, 1), DirectionVector2::right);
    nomzo_->SetVisibility(false);
    Step(0.125f, 4);
    EXPECT_EQ(nomzo_->GetPosition(), Centre(1, 1));
}

}  // namespace
}  // namespace nomzo::testing
