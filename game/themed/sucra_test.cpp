/*
 * Plays Sucra on small mazes drawn as text and checks where she starts, which waypoint she picks
 * next, what she does to ghosts and what a resumed round keeps. Each test builds its round with
 * UseThemedRound, where the letters of kSucraLetters become the objects of a tile. The choice
 * tests pin her target and trigger arrivals by hand through ArriveAtCurrent, so no walking time is
 * involved. The tunnel and resume tests let the round run instead. The globals a test changes have
 * to be set before the round is built.
 */
#include "game/themed/sucra.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/round_model/data/gameplay_data_loader.h"
#include "game/themed/testing/themed_test_fixture.h"
#include "kiln/data/record.h"

namespace nomzo::testing {
namespace {

using enum EInteractiveObjectType;

// 'x' a bare waypoint, '*' a waypoint on a pellet, 'q' on a power pellet,
// 'k' on a speed bump, 'm' on a no-turn marker.
const ThemedLetters kSucraLetters{{'x', {QUILLO_SUCRA_TRIGGER}},
                                  {'*', {PELLET, QUILLO_SUCRA_TRIGGER}},
                                  {'q', {POWER_PELLET, QUILLO_SUCRA_TRIGGER}},
                                  {'k', {SPEED_BUMP, QUILLO_SUCRA_TRIGGER}},
                                  {'m', {GHOST_MOVE__NO_TURN_STRAIGHT, QUILLO_SUCRA_TRIGGER}}};

// The two corridors of kCorridors with `top` as the upper one (row 1).
std::vector<std::string> WithTopRow(const std::string& top) {
    // Works on a copy, so kCorridors stays intact for the other tests. A row passed in is as wide
    // as the mazes here, nine characters, and the column of a waypoint is its index in that
    // string.
    std::vector<std::string> rows = kCorridors;
    rows[1] = top;
    return rows;
}

class SucraTest : public ThemedTest {
protected:
    SucraTest() {
        globals_.m_fQuilloSucraMovementSpeed = 1.0f;
        // With a resting count of 0 a visited waypoint is free again at once. Tests that need a
        // rest raise this before they build their round.
        globals_.m_nQuilloSucraWaypointsIgnored = 0;
    }

    // Finds a waypoint by its tile, not by its place in the list. The tests use the result without
    // a check, so the row and column they name must hold a waypoint letter.
    SucraTrigger* WaypointAt(int row, int col) const {
        for (InteractiveObject* o : manager_->m_quilloSucraTriggersList) {
            if (o->parentMapCellId() == Tile(row, col)) return dynamic_cast<SucraTrigger*>(o);
        }
        return nullptr;
    }
    // An id that names no object gives -1, so a lost target shows up as a failed comparison of
    // columns rather than a crash.
    int ColumnOfWaypoint(int uniqueID) const {
        InteractiveObject* o = manager_->FindObjectByUniqueID(uniqueID);
        int row = -1, col = -1;
        if (o) maze_->GetTileRowColumn(o->parentMapCellId(), row, col);
        return col;
    }

    // Puts her on the waypoint she heads for and lets her arrive there:
    // the column of the waypoint she chooses next.
    int ArriveAtCurrent(Sucra& sucra) {
        // The returned point is ignored: the choice is read back from the link she stores. Asking
        // her directly replaces the walk, so one call is one arrival. -1 means she had no target
        // to arrive at.
        InteractiveObject* current = manager_->FindObjectByUniqueID(sucra.currentTargetTrigger());
        if (!current) return -1;
        sucra.SetPosition(current->position());
        sucra.GetWantedTargetToReach();
        return ColumnOfWaypoint(sucra.currentTargetTrigger());
    }
};

TEST_F(SucraTest, AMazeWithoutWaypointsHasNoSucra) {
    UseThemedRound(kCorridors, kSucraLetters);
    EXPECT_EQ(First<Sucra>(QUILLO_SUCRA), nullptr);
}

TEST_F(SucraTest, SheStartsOnlyOnWaypointsTheMazeDataLeftBare) {
    UseThemedRound(
        {
            "#########",  // 0
            "#x * q  #",  // 1
            "# ##### #",  // 2
            "# k   m #",  // 3
            "#########",  // 4
        },
        kSucraLetters);
    // The pellet is eaten: the start list still names it.
    manager_->DestroyInteractiveObject(*ObjectOn(Tile(1, 3), PELLET));
    // Only the live pellet is gone now, while the tile's entry in the maze data still lists it.
    // The case of row 1, column 3 therefore stays false.
    Step();
    struct Case {
        int row;
        int col;
        bool expected;
        const char* what;
    };
    const Case cases[] = {
        {1, 1, true, "the waypoint alone"}, {1, 5, true, "a power pellet"},
        {1, 3, false, "a pellet, eaten"},   {3, 2, false, "a speed bump"},
        {3, 6, false, "a no-turn marker"},
    };
    // Both forms of the start test must agree on each tile, the one that asks the running round
    // and the one that is handed maze data.
    for (const Case& c : cases) {
        EXPECT_EQ(Sucra::IsSpawningTile(Tile(c.row, c.col)), c.expected) << c.what;
        EXPECT_EQ(Sucra::IsSpawningTileOf(*maze_, Tile(c.row, c.col)), c.expected) << c.what;
    }
    // Every reset puts her on one of the two.
    Sucra* sucra = First<Sucra>(QUILLO_SUCRA);
    ASSERT_NE(sucra, nullptr);
    // The start is drawn at random, so one reset would prove little. Twelve give a wrongly
    // admitted waypoint many chances to be drawn.
    for (int i = 0; i < 12; ++i) {
        sucra->Reset();
        const int col = ColumnOfWaypoint(sucra->currentTargetTrigger());
        EXPECT_TRUE(col == 1 || col == 5) << col;
        // She must stand exactly on the waypoint she is linked to, not merely be on her way there.
        EXPECT_EQ(sucra->position(),
                  manager_->FindObjectByUniqueID(sucra->currentTargetTrigger())->position());
        EXPECT_EQ(sucra->crtDirection(), DirectionVector2::down);
    }
}

// The three waypoints share their tiles with a pellet, a speed bump and a no-turn marker, and each
// of these alone rules a start out.
TEST_F(SucraTest, ContentChecksRefuseAMazeWhoseWaypointsAllFailHerStartTest) {
    UseThemedRound(
        {
            "#########",  // 0
            "#*   k  #",  // 1
            "# ##### #",  // 2
            "#   m   #",  // 3
            "#########",  // 4
        },
        kSucraLetters);
    EXPECT_NE(Sucra::FindWaypointsWithoutStart(*maze_), "");
    bool refused = false;
    // The fixture maze may bring up findings about other things, so the loop looks for one that
    // names Sucra instead of counting them.
    for (const DataFinding& f : GameplayDataLoader::ValidateStageMazeData(*maze_, "fixture")) {
        refused = refused || f.what.find("Sucra") != std::string::npos;
    }
    EXPECT_TRUE(refused);
    // One bare waypoint is enough, and a maze without any needs none.
    maze_->m_arrTilesData[static_cast<std::size_t>(Tile(3, 2))].m_arrInteractiveObjects = {
        QUILLO_SUCRA_TRIGGER};
    // Tile (3, 2) was plain floor before. Writing to the loaded maze data is enough, as the check
    // reads nothing else, and the three failing waypoints may stay.
    EXPECT_EQ(Sucra::FindWaypointsWithoutStart(*maze_), "");
    auto bare = ObjectsMazeFromText(kCorridors);
    EXPECT_EQ(Sucra::FindWaypointsWithoutStart(*bare), "");
}

TEST_F(SucraTest, AVisitedWaypointRestsForItsArrivalsAndTiesGoToTheLaterOne) {
    // Waypoints at columns 1, 3 and 7 of row 1.
    const std::vector<std::string> row = WithTopRow("#x x   x#");
    struct Case {
        int ignored;
        std::vector<int> expected;  // columns chosen at the arrivals
    };
    // With 2 ignored: arriving at 1 leaves it at counter 1, and 3 is nearest. Arriving at 3 raises
    // column 1 to 2, so only 7 is free. At 7, column 1 passes 2 and drops to 0 while 3 still
    // rests, so she returns to 1. There column 3 is freed in turn and chosen. With 0 ignored
    // nothing rests, and she swings between the close pair 1 and 3.
    const Case cases[] = {
        {0, {3, 1, 3, 1}},
        {2, {3, 7, 1, 3}},
    };
    for (const Case& c : cases) {
        globals_.m_nQuilloSucraWaypointsIgnored = c.ignored;
        UseThemedRound(row, kSucraLetters);
        Sucra* sucra = First<Sucra>(QUILLO_SUCRA);
        ASSERT_NE(sucra, nullptr);
        // Overrides the random start of the new round, so that the sequence of arrivals is the
        // same on each run.
        sucra->SetCurrentTargetTrigger(WaypointAt(1, 1)->uniqueID());
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(ArriveAtCurrent(*sucra), c.expected[i])
                << "ignored " << c.ignored << ", arrival " << i;
        }
    }

    // From the middle one, the two others lie 3 columns away: the later wins.
    globals_.m_nQuilloSucraWaypointsIgnored = 0;
    UseThemedRound(WithTopRow("#x  x  x#"), kSucraLetters);
    Sucra* sucra = First<Sucra>(QUILLO_SUCRA);
    ASSERT_NE(sucra, nullptr);
    sucra->SetCurrentTargetTrigger(WaypointAt(1, 4)->uniqueID());
    EXPECT_EQ(ArriveAtCurrent(*sucra), 7);
}

// Column 1 goes to 1 at the first arrival, then 2 and 3 while she stays at column 7, and at the
// fourth passes 3 and falls back to 0. Only then is there another waypoint to choose.
TEST_F(SucraTest, WithEveryOtherWaypointRestingSheAimsAtHerOwnUntilOneIsFree) {
    globals_.m_nQuilloSucraWaypointsIgnored = 3;
    UseThemedRound(WithTopRow("#x     x#"), kSucraLetters);
    Sucra* sucra = First<Sucra>(QUILLO_SUCRA);
    ASSERT_NE(sucra, nullptr);
    sucra->SetCurrentTargetTrigger(WaypointAt(1, 1)->uniqueID());
    EXPECT_EQ(ArriveAtCurrent(*sucra), 7);
    // Column 1 rests three arrivals; she keeps arriving at column 7 meanwhile.
    EXPECT_EQ(ArriveAtCurrent(*sucra), 7);
    EXPECT_EQ(ArriveAtCurrent(*sucra), 7);
    EXPECT_EQ(ArriveAtCurrent(*sucra), 1);
}

TEST_F(SucraTest, SheNeverEntersATunnelAndKillsEveryGhostSheMeets) {
    UseThemedRound(WithTopRow("x       x"), kSucraLetters);
    Sucra* sucra = First<Sucra>(QUILLO_SUCRA);
    ASSERT_NE(sucra, nullptr);
    // Row 1 is open at both ends. On column 0 a step left would leave the grid, which is refused,
    // while the step right stays inside.
    sucra->SetPosition(Centre(1, 0));
    kiln::Vec2 to;
    EXPECT_FALSE(sucra->CanMoveToDirection(DirectionVector2::left, to, true));
    EXPECT_TRUE(sucra->CanMoveToDirection(DirectionVector2::right, to, true));
    sucra->Reset();
    // The long run covers her own choices of way, not just the single question above. A tile id of
    // -1 would mean that she had left the grid.
    for (int i = 0; i < 1200; ++i) {
        StepAll();
        ASSERT_NE(sucra->crtTileId(), -1) << "step " << i;
    }

    // Two ghosts, one frightened, in her way: both die, one after the other.
    Ghost* first = GhostAt(EGhostID::DRAVO, 3, 3);
    Ghost* second = GhostAt(EGhostID::KEMMO, 3, 5);
    ASSERT_TRUE(first && second);
    second->ChangeState(Ghost::EState::FRIGHTENED, false);
    // She is put right on each ghost, and one step has to settle the kill. Her collision record
    // must be empty again afterwards, before the next ghost is tried.
    for (Ghost* ghost : {first, second}) {
        sucra->SetPosition(ghost->transform().position().xy());
        Step();
        EXPECT_EQ(ghost->crtState(), Ghost::EState::DEAD);
        EXPECT_EQ(sucra->eCollidedWithGhost(), EGhostID::NULL_);
    }
}

TEST_F(SucraTest, AResumedRaceHeadsForTheSameWaypoint) {
    globals_.m_nQuilloSucraWaypointsIgnored = 2;
    UseThemedRound(
        {
            "#########",  // 0
            "#x     x#",  // 1
            "# ##### #",  // 2
            "#x     x#",  // 3
            "#########",  // 4
        },
        kSucraLetters);
    // Lets the race get under way, so that the saved state is not simply that of a fresh start.
    for (int i = 0; i < 200; ++i) StepAll();
    Sucra* sucra = First<Sucra>(QUILLO_SUCRA);
    ASSERT_NE(sucra, nullptr);
    const int link = sucra->currentTargetTrigger();
    const int tile = manager_->FindObjectByUniqueID(link)->parentMapCellId();
    std::vector<int> counters;
    for (InteractiveObject* o : manager_->m_quilloSucraTriggersList) {
        counters.push_back(o->genericCounter());
    }
    const kiln::Json before = kiln::ToJson(sucra->PrepareForSave());
    SaveAndResume();
    // Objects are looked up anew after the resume; the pointers taken before it belong to the old
    // round. The values to compare were therefore copied out as numbers and JSON.
    sucra = First<Sucra>(QUILLO_SUCRA);
    ASSERT_NE(sucra, nullptr);
    EXPECT_EQ(kiln::ToJson(sucra->PrepareForSave()), before);
    InteractiveObject* waypoint = manager_->FindObjectByUniqueID(sucra->currentTargetTrigger());
    ASSERT_NE(waypoint, nullptr);
    EXPECT_EQ(waypoint->type(), QUILLO_SUCRA_TRIGGER);
    EXPECT_EQ(waypoint->parentMapCellId(), tile);
    std::vector<int> restored;
    for (InteractiveObject* o : manager_->m_quilloSucraTriggersList) {
        restored.push_back(o->genericCounter());
    }
    EXPECT_EQ(restored, counters);
    // A maze with waypoints gets a Sucra of its own, so a resume must not add one beside the saved
    // one.
    EXPECT_EQ(manager_->FindObjectsOfType(QUILLO_SUCRA).size(), 1u) << "not made twice";
}

}  // namespace
}  // namespace nomzo::testing
