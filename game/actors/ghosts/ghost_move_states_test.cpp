/*
 * Checks how ghosts choose their way, using tiny mazes drawn as text. The table cases and the eyes
 * test call CalculateNewDirectionAndTarget directly, so the choice is seen apart from movement.
 * The later tests go through OnReachedTargetPoint and StepUpdate, where reversal, standing still
 * and walking show up. Expected directions follow from squared distances between the neighbouring
 * tile centres and the target, which can be worked out by hand.
 */
#include "game/actors/ghosts/ghost_move_states.h"

#include <gtest/gtest.h>

#include "game/actors/ghosts/testing/ghost_test_fixture.h"

namespace nomzo::testing {
namespace {

using EState = Ghost::EState;

// A crossing at row 2, column 3 with a road on every side; `mark` replaces
// the tile above the crossing (row 1), `markCross` the crossing itself.
std::vector<std::string> Crossing(char mark = '.', char markCross = '.') {
    // Rows are written top first while y grows upward, so row r has its centre at y = 4.5 - r. The
    // crossing at row 2, column 3 is therefore (3.5, 2.5), and row 1 above it lies at y 3.5.
    std::vector<std::string> rows = {
        "#######",  // 0
        "###.###",  // 1
        "#.....#",  // 2
        "###.###",  // 3
        "#######",  // 4
    };
    rows[1][3] = mark;
    rows[2][3] = markCross;
    return rows;
}

struct SteeringCase {
    const char* name;
    // The table uses 'U' for no entry upward, 'H' for a hiding place and '.' for plain road. In
    // markCross, 'N' is the no-turn tile.
    char mark;
    char markCross;
    EState state;
    // The way opposite to this is left out while another is open. Heading left with target (20,
    // 2.5), right would cost 240.25 but is skipped; up and down tie at 273.25, left costs 306.25,
    // and up wins.
    DirectionVector2 heading;
    // The tie cases place this equally far from two neighbours. For (2.5, 3.5), both up and left
    // cost 1, and up comes first in the scan order.
    kiln::Vec2 target;
    DirectionVector2 expected;
};

// Joins the maze fixture with the parameter interface, so each table row can use helpers such as
// UseMaze and PlaceInMaze.
class GhostSteering : public GhostTest, public ::testing::WithParamInterface<SteeringCase> {};

TEST_P(GhostSteering, ChoosesTheDirectionTheRuleGives) {
    const SteeringCase& c = GetParam();
    UseMaze(Crossing(c.mark, c.markCross));
    Ghost* ghost = MakeGhost<Ghost>(EGhostID::DRAVO);
    ASSERT_NE(ghost, nullptr);
    PlaceInMaze(*ghost, Centre(2, 3), c.heading);
    ghost->ChangeState(c.state, false);

    DirectionVector2 dir;
    kiln::Vec2 target{};
    bool found = false;
    // For target (3.5, 9) up costs 30.25, left or right 43.25 and down 56.25. Up therefore wins
    // whenever it is allowed, and any other result in those rows shows that a marker closed it.
    InMaze(*ghost).CalculateNewDirectionAndTarget(c.target, dir, target, found);
    EXPECT_TRUE(found);
    EXPECT_EQ(dir, c.expected) << c.name;
}

// The crossing's neighbours: up (3.5, 3.5), left (2.5, 2.5), down (3.5, 1.5),
// right (4.5, 2.5).
INSTANTIATE_TEST_SUITE_P(
    Table, GhostSteering,
    ::testing::Values(SteeringCase{"up beats left on a tie",
                                   '.',
                                   '.',
                                   EState::NORMAL,
                                   DirectionVector2::left,
                                   {2.5f, 3.5f},
                                   DirectionVector2::up},
                      SteeringCase{"left beats down on a tie",
                                   '.',
                                   '.',
                                   EState::NORMAL,
                                   DirectionVector2::down,
                                   {2.5f, 1.5f},
                                   DirectionVector2::left},
                      SteeringCase{"down beats right on a tie",
                                   '.',
                                   '.',
                                   EState::NORMAL,
                                   DirectionVector2::right,
                                   {4.5f, 1.5f},
                                   DirectionVector2::down},
                      SteeringCase{"never the reverse while another way is open",
                                   '.',
                                   '.',
                                   EState::NORMAL,
                                   DirectionVector2::left,
                                   {20.0f, 2.5f},
                                   DirectionVector2::up},
                      SteeringCase{"the nearest way wins",
                                   '.',
                                   '.',
                                   EState::NORMAL,
                                   DirectionVector2::up,
                                   {10.0f, 2.5f},
                                   DirectionVector2::right},
                      SteeringCase{"no entry upward keeps a normal ghost out",
                                   'U',
                                   '.',
                                   EState::NORMAL,
                                   DirectionVector2::left,
                                   {3.5f, 9.0f},
                                   DirectionVector2::left},
                      SteeringCase{"no entry upward does not hold the eyes",
                                   'U',
                                   '.',
                                   EState::DEAD,
                                   DirectionVector2::left,
                                   {3.5f, 9.0f},
                                   DirectionVector2::up},
                      SteeringCase{"no entry upward does not hold a frightened ghost",
                                   'U',
                                   '.',
                                   EState::FRIGHTENED,
                                   DirectionVector2::left,
                                   {3.5f, 9.0f},
                                   DirectionVector2::up},
                      SteeringCase{"a hiding place keeps a normal ghost out",
                                   'H',
                                   '.',
                                   EState::NORMAL,
                                   DirectionVector2::left,
                                   {3.5f, 9.0f},
                                   DirectionVector2::left},
                      SteeringCase{"a hiding place keeps a frightened ghost out",
                                   'H',
                                   '.',
                                   EState::FRIGHTENED,
                                   DirectionVector2::left,
                                   {3.5f, 9.0f},
                                   DirectionVector2::left},
                      SteeringCase{"the eyes may pass a hiding place",
                                   'H',
                                   '.',
                                   EState::DEAD,
                                   DirectionVector2::left,
                                   {3.5f, 9.0f},
                                   DirectionVector2::up},
                      SteeringCase{"a no-turn tile sends a normal ghost straight",
                                   '.',
                                   'N',
                                   EState::NORMAL,
                                   DirectionVector2::right,
                                   {3.5f, 9.0f},
                                   DirectionVector2::right},
                      SteeringCase{"a no-turn tile lets a frightened ghost turn",
                                   '.',
                                   'N',
                                   EState::FRIGHTENED,
                                   DirectionVector2::right,
                                   {3.5f, 9.0f},
                                   DirectionVector2::up}),
    [](const ::testing::TestParamInfo<SteeringCase>& param) {
        std::string name = param.param.name;
        for (char& ch : name) {
            // GoogleTest accepts only letters, digits and underscores in parameter names, and they
            // must be unique, so two case names may not differ in punctuation alone. The cast is
            // needed because std::isalnum is undefined for negative char values.
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return name;
    });

TEST_F(GhostTest, EyesTakeAWayNotTakenBeforeFromThatTile) {
    UseMaze(Crossing());
    Ghost* ghost = MakeGhost<Ghost>(EGhostID::DRAVO);
    PlaceInMaze(*ghost, Centre(2, 3), DirectionVector2::up);
    ghost->ChangeState(EState::DEAD, false);
    // Must come before UpdateTrackMovement, since the record is kept for the dead state.
    ghost->UpdateTrackMovement(DirectionVector2::up);

    DirectionVector2 dir;
    kiln::Vec2 target{};
    bool found = false;
    // Up would win at 30.25, but having been taken from this tile before it now costs over 666676.
    // Left and right tie at 43.25, left is scanned first, and down is the reverse.
    InMaze(*ghost).CalculateNewDirectionAndTarget({3.5f, 9.0f}, dir, target, found);
    EXPECT_EQ(dir, DirectionVector2::left);
    // Nothing in the test recorded left; the steering call did so itself when it made its choice.
    EXPECT_TRUE(ghost->IsLowPriorityDirection(DirectionVector2::left));

    // A normal ghost tracks nothing.
    ghost->ChangeState(EState::NORMAL, false);
    ghost->UpdateTrackMovement(DirectionVector2::up);
    // Up was recorded earlier while the ghost was dead, so this also shows that the old record no
    // longer counts for a normal ghost.
    EXPECT_FALSE(ghost->IsLowPriorityDirection(DirectionVector2::up));
}

TEST_F(GhostTest, DeadEndTurnsBackAndTheReverseFlagTurnsBackEvenOnANoTurnTile) {
    UseMaze(Crossing('.', 'N'));
    Ghost* ghost = MakeGhost<Ghost>(EGhostID::DRAVO);

    // Column 1 is the left end of the corridor, with walls to the left, above and below. Only the
    // fallback to the reverse can give a result here.
    PlaceInMaze(*ghost, Centre(2, 1), DirectionVector2::left);
    DirectionVector2 dir;
    kiln::Vec2 target{};
    bool found = false;
    InMaze(*ghost).CalculateNewDirectionAndTarget({0.0f, 0.0f}, dir, target, found);
    EXPECT_TRUE(found);
    EXPECT_EQ(dir, DirectionVector2::right);
    EXPECT_EQ(target, Centre(2, 2));

    // The tile ahead is open and the crossing is a no-turn tile, so ordinary steering would have
    // to continue right. Ending up left proves that the reversal skips the marker rules.
    PlaceInMaze(*ghost, Centre(2, 3), DirectionVector2::right);
    ghost->SetChangeDirection(true);
    ghost->OnReachedTargetPoint();
    EXPECT_EQ(ghost->crtDirection(), DirectionVector2::left);
    EXPECT_EQ(ghost->targetPoint(), Centre(2, 2));
    // One request must cause one reversal; a flag still set would turn the ghost round again at
    // its next point.
    EXPECT_FALSE(ghost->shouldChangeDirection());
}

TEST_F(GhostTest, AWalledInGhostStaysWhereItIs) {
    // The single open tile has no way out, so even the reverse fails and no target is found.
    UseMaze({"###", "#.#", "###"});
    Ghost* ghost = MakeGhost<Ghost>(EGhostID::DRAVO);
    PlaceInMaze(*ghost, Centre(1, 1), DirectionVector2::left);
    ghost->OnReachedTargetPoint();
    // Thirty steps of a sixtieth make half a second, time enough for a wrong target to show as
    // drift.
    for (int i = 0; i < 30; ++i) ghost->StepUpdate(1.0f / 60.0f, 1.0f / 60.0f);
    EXPECT_EQ(ghost->GetPosition(), Centre(1, 1));
    EXPECT_EQ(ghost->crtCellId(), Tile(1, 1));
}

TEST_F(GhostTest, AGhostWalksToItsTargetAndTurnsAtTheCrossing) {
    UseMaze(Crossing());
    Ghost* ghost = MakeGhost<Ghost>(EGhostID::DRAVO);
    PlaceInMaze(*ghost, Centre(2, 1), DirectionVector2::right);
    ghost->SetTargetPoint(Centre(2, 2));
    // Steps of 0.1 units: it reaches the crossing and then heads on.
    for (int i = 0; i < 25; ++i) ghost->StepUpdate(0.1f, 0.1f);
    // The checks are loose because the way taken depends on the ghost's own wanted target. They
    // require only that it left its first tile and did not end up heading back.
    EXPECT_NE(ghost->crtDirection(), DirectionVector2::left);
    EXPECT_NE(ghost->crtCellId(), Tile(2, 1));
}

}  // namespace
}  // namespace nomzo::testing
