/*
 * Tests the walker and her bubble in small mazes drawn as text, with round settings chosen so that
 * one behaviour shows at a time. Some tests step the whole round with StepAll, while others call a
 * single method and look at the state it asked for. Since a state that is asked for becomes
 * current later, many checks read nextAnimState() rather than the current state. Tests that run a
 * table of cases in one round undo what each case changed before the next begins.
 */
#include "game/themed/mirru.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/actors/ghosts/ghost_tuning.h"
#include "game/round_model/data/gameplay_globals_data.h"
#include "game/themed/testing/themed_test_fixture.h"

namespace nomzo::testing {
namespace {

using enum EInteractiveObjectType;
using MirruState = Mirru::EMirruState;
using BubbleState = themed::MirruBubble::EMirruBubbleState;
using Interaction = themed::MirruBubble::EMirruBubbleInteractionType;
using GhostState = Ghost::EState;

// 'M' Mirru on a road tile.
const ThemedLetters kMirruLetters{{'M', {QUILLO_MIRRU}}};

// A corridor with a way up and a way down in its middle: she must pass them.
const std::vector<std::string> kMirruCorridor{
    "#########",  // 0
    "#### ####",  // 1
    "#  M    #",  // 2
    "#### ####",  // 3
    "#########",  // 4
};

// An open hall: room above and ahead of her everywhere.
const std::vector<std::string> kHall{
    "#########",  // 0
    "#       #",  // 1
    "#       #",  // 2
    "#   M   #",  // 3
    "#########",  // 4
};

// Holds the settings and helpers the tests share. The bubble helpers can return null, so the tests
// assert on the result before using it.
class MirruTest : public ThemedTest {
protected:
    MirruTest() {
        globals_.m_fQuilloMirruSpeed = 2.0f;
        // Both waits are far longer than the tests run, so she blows no bubble of her own unless a
        // test shortens the initial timer.
        globals_.m_fQuilloMirruInitialTimer = 1000.0f;
        globals_.m_fQuilloMirruCooldown = 1000.0f;
        globals_.m_fQuilloMirruBubbleSpawnTiming = 0.5f;
        // At speed 0 a bubble stays where a test puts it; the test of a rising bubble sets its own
        // speed.
        globals_.m_fQuilloMirruBubbleSpeed = 0.0f;
        globals_.m_fQuilloMirruBubbleDuration = 10.0f;
        globals_.m_fQuilloMirruBubbleBurstFreeGhostTime = 1.0f;
        globals_.m_nQuilloMirruBubblePoints = 100;
        GhostTuning::Globals() = WholeGlobals();
    }

    Mirru* TheMirru() const { return First<Mirru>(QUILLO_MIRRU); }

    themed::MirruBubble* AddBubble(int row, int col) {
        // The cast gives null both when no object was added and when it is of another type.
        return dynamic_cast<themed::MirruBubble*>(
            manager_->AddInteractiveObject(QUILLO_MIRRU_BUBBLE, Tile(row, col)));
    }

    // The bubble stands where it is put: its target goes with it.
    static void PutBubble(themed::MirruBubble& bubble, kiln::Vec2 at) {
        bubble.SetPosition(at);
        bubble.SetTargetPoint(at);
    }

    // A bubble that has closed round `ghost` and carries it.
    themed::MirruBubble* CarryingBubble(Ghost& ghost, int row, int col) {
        // Goes through the real collision so that link, claim and ghost state are set, then skips
        // the engulf animation by applying the large state at once. The ghost must be ordinary,
        // unclaimed, not below the bubble and not on a no-turn marker; otherwise the bubble comes
        // back large but empty, and bursts in its next step.
        themed::MirruBubble* bubble = AddBubble(row, col);
        if (!bubble) return nullptr;
        bubble->OnCollidedWithGhost(ghost);
        themed::ApplyStateNow(*bubble, static_cast<int>(BubbleState::BUBBLE_LARGE_IDLE));
        return bubble;
    }

    // A burst counts from the moment it is asked for, which is before it becomes the current
    // state.
    static bool Bursting(const themed::MirruBubble& bubble) {
        return bubble.nextAnimState() == static_cast<int>(BubbleState::BUBBLE_BURST) ||
               bubble.IsInState(BubbleState::BUBBLE_BURST);
    }
};

// The corridor has openings above and below column 4, so a walker who took any free way would
// leave row 2 there. Direction and height are therefore checked in every step, and each turn is
// checked against the wall that caused it.
TEST_F(MirruTest, SheWalksOnlyLeftAndRightTurningBackWhereTheWayAheadIsShut) {
    UseThemedRound(kMirruCorridor, kMirruLetters);
    Mirru* mirru = TheMirru();
    ASSERT_NE(mirru, nullptr);
    EXPECT_EQ(mirru->crtDirection(), DirectionVector2::left) << "she enters facing left";
    EXPECT_TRUE(mirru->IsInState(MirruState::WALK_LEFT));

    std::vector<int> turnColumns;
    DirectionVector2 last = mirru->crtDirection();
    for (int i = 0; i < 1200; ++i) {
        StepAll();
        const DirectionVector2 now = mirru->crtDirection();
        ASSERT_EQ(now.y, 0) << "step " << i;
        ASSERT_LT(std::abs(mirru->position().y - Centre(2, 1).y), 1e-4f) << "step " << i;
        if (now != last) {
            int row = -1;
            int col = -1;
            maze_->GetTileRowColumn(mirru->crtTileId(), row, col);
            turnColumns.push_back(col);
            // The tile she was heading for is a wall.
            EXPECT_EQ(LoadedTileType(2, col + last.x), ETileType::BLOCKER) << "turned at " << col;
            // The walk state follows the turn at once as the state asked for; the current one may
            // still be the old one.
            EXPECT_EQ(mirru->nextAnimState(),
                      static_cast<int>(now.x < 0 ? MirruState::WALK_LEFT : MirruState::WALK_RIGHT));
            last = now;
        }
    }
    // From column 3, three turns take 2 + 6 + 6 = 14 tiles: left to 1, right to 7 and left to 1
    // again.
    ASSERT_GE(turnColumns.size(), 3u);
    for (std::size_t k = 0; k < turnColumns.size(); ++k) {
        // She starts to the left, so turns 0, 2, 4 fall in column 1 and turns 1, 3, 5 in column 7.
        EXPECT_EQ(turnColumns[k], k % 2 == 0 ? 1 : 7) << "only at the corridor's two ends";
    }
}

// She is not stepped, so she stays on row 3, column 4, and each case spoils at most one tile
// counted from there. The hall is otherwise free.
TEST_F(MirruTest, SheBlowsOnlyWhereTheTwoTilesAheadAndTheTwoAboveTheSecondAreFree) {
    UseThemedRound(kHall, kMirruLetters);
    Mirru* mirru = TheMirru();
    ASSERT_NE(mirru, nullptr);
    struct Case {
        DirectionVector2 facing;
        int addRow;  // the spoiled tile of the pattern; 0, 0 spoils none
        int addColumn;
        bool wall;  // a wall there, else a no-turn marker in its start list
        bool spawns;
        const char* what;
    };
    // Offsets are rows and columns from her tile: facing right, (-2, 2) is row 1, column 6, the
    // tile a bubble would go to. The wall off the pattern, at (-1, 1) while she faces left, lies
    // behind her at row 2, column 5.
    const Case cases[] = {
        {DirectionVector2::left, 0, 0, true, true, "all free, facing left"},
        {DirectionVector2::right, 0, 0, true, true, "all free, facing right"},
        {DirectionVector2::left, 0, -1, true, false, "a wall just ahead"},
        {DirectionVector2::left, 0, -2, false, false, "a marker two ahead"},
        {DirectionVector2::right, -1, 2, true, false, "a wall above the second"},
        {DirectionVector2::right, -2, 2, false, false, "a marker two above the second"},
        {DirectionVector2::left, -1, 1, true, true, "a wall off the pattern"},
        {DirectionVector2::zero, 0, 0, true, false, "no direction"},
    };
    for (const Case& c : cases) {
        const int spoiled = maze_->GetTileIdx_AddRowColumn(Tile(3, 4), c.addRow, c.addColumn);
        const bool spoil = c.addRow != 0 || c.addColumn != 0;
        // Markers are put in the maze data's start list, while walls are set through stageMaze_,
        // so the two kinds of spoiling are done and undone separately.
        auto& start =
            maze_->m_arrTilesData[static_cast<std::size_t>(spoiled)].m_arrInteractiveObjects;
        if (spoil && c.wall) stageMaze_->SetTileType(spoiled, ETileType::BLOCKER);
        if (spoil && !c.wall) start.push_back(GHOST_MOVE__NO_TURN__UP);
        mirru->SetCrtDirection(c.facing);
        EXPECT_EQ(mirru->IsSpawnTile(), c.spawns) << c.what;
        // Puts the tile back, or the next case would be judged with two spoiled tiles.
        if (spoil && c.wall) stageMaze_->SetTileType(spoiled, ETileType::WALKABLE);
        if (spoil && !c.wall) start.pop_back();
    }
}

TEST_F(MirruTest, ABlowingStandsStillAndPutsABubbleTwoUpAndTwoAheadOnce) {
    // Has to be set before the round is built, because Init copies the timer into her cooldown.
    globals_.m_fQuilloMirruInitialTimer = 0.0f;
    globals_.m_fQuilloMirruCooldown = 50.0f;
    UseThemedRound(kHall, kMirruLetters);
    Mirru* mirru = TheMirru();
    ASSERT_NE(mirru, nullptr);
    // With the cooldown at 0 the first step goes straight to the test of the place and asks for
    // the blowing; a further step makes it current.
    StepAll();
    EXPECT_EQ(mirru->nextAnimState(), static_cast<int>(MirruState::BUBBLE_GENERATE_LEFT_START))
        << "the cooldown is over and the pattern free";
    StepAll();
    ASSERT_TRUE(mirru->IsBlowing());
    EXPECT_FLOAT_EQ(mirru->GetCurrentSpeed(), 0.0f);
    const kiln::Vec2 standsAt = mirru->position();
    const int from = mirru->crtTileId();
    // The limit ends the loop if the blowing never does, and the check below then fails instead of
    // the test hanging.
    for (int i = 0; i < 20000 && mirru->IsBlowing(); ++i) StepAll();
    EXPECT_FALSE(mirru->IsBlowing());
    EXPECT_EQ(mirru->crtTileId(), from);
    EXPECT_LT((mirru->position() - standsAt).Length(), 0.1f);

    std::vector<themed::MirruBubble*> bubbles;
    for (InteractiveObject* o : manager_->m_interactiveObjectsList) {
        if (auto* b = dynamic_cast<themed::MirruBubble*>(o)) bubbles.push_back(b);
    }
    ASSERT_EQ(bubbles.size(), 1u) << "one bubble per blowing";
    // Two rows up and two columns to the left of row 3, column 4.
    EXPECT_EQ(bubbles[0]->parentMapCellId(), Tile(1, 2));
    EXPECT_EQ(bubbles[0]->crtDirection(), DirectionVector2::left) << "it is given her direction";
    EXPECT_FALSE(stageMaze_->GetTile(Tile(1, 2))->HasContentOfType(QUILLO_MIRRU_BUBBLE))
        << "a bubble joins no tile's contents";
    // It restarts at 50 when the bubble is added, so above 40 allows up to 10 for the rest of the
    // animation.
    EXPECT_GT(mirru->bubbleCooldown(), 40.0f) << "the cooldown started again";
    EXPECT_EQ(mirru->currentBubbleBlown(), -1) << "walking again";
}

// The first two cases meet every condition; each of the others breaks one. The collision is called
// directly and no step runs in between, so the outcome is read from the state asked for and from
// the ghost.
TEST_F(MirruTest, ABubbleEngulfsOnlyAnOrdinaryGhostLevelWithOrAboveIt) {
    UseThemedRound(kHall, kMirruLetters);
    struct Case {
        float ghostAbove;  // the ghost's height over the bubble
        GhostState state;
        int claimedBy;
        bool onMarker;
        bool engulfs;
        const char* what;
    };
    const Case cases[] = {
        {0.0f, GhostState::NORMAL, -1, false, true, "level with it"},
        {0.3f, GhostState::NORMAL, -1, false, true, "above it"},
        {-0.3f, GhostState::NORMAL, -1, false, false, "below it"},
        {0.0f, GhostState::FRIGHTENED, -1, false, false, "frightened"},
        {0.0f, GhostState::NORMAL, 12345, false, false, "claimed by another"},
        {0.0f, GhostState::NORMAL, -1, true, false, "on a no-turn marker"},
    };
    Ghost* ghost = GhostAt(EGhostID::KEMMO, 2, 4);
    ASSERT_NE(ghost, nullptr);
    auto& start =
        maze_->m_arrTilesData[static_cast<std::size_t>(Tile(2, 4))].m_arrInteractiveObjects;
    for (const Case& c : cases) {
        ghost->ChangeState(c.state, false);
        ghost->SetAttackedBySpellID(c.claimedBy);
        if (c.onMarker) start.push_back(GHOST_MOVE__NO_TURN_STRAIGHT);
        themed::MirruBubble* bubble = AddBubble(2, 4);
        ASSERT_NE(bubble, nullptr);
        // Height grows upwards, so a ghostAbove of -0.3 puts the bubble 0.3 higher than the ghost,
        // which is then below it.
        PutBubble(*bubble, Centre(2, 4) - kiln::Vec2{0.0f, c.ghostAbove});
        bubble->OnCollidedWithGhost(*ghost);
        EXPECT_EQ(bubble->nextAnimState() == static_cast<int>(BubbleState::BUBBLE_ENGULF),
                  c.engulfs)
            << c.what;
        EXPECT_EQ(ghost->crtState() == GhostState::FRIGHTENED_MIRRU, c.engulfs) << c.what;
        if (c.engulfs) {
            EXPECT_EQ(ghost->attackedBySpellID(), bubble->uniqueID()) << c.what;
            EXPECT_EQ(bubble->linkedGhostID(), EGhostID::KEMMO) << c.what;
            // The hold starts at the bubble duration set by the fixture.
            EXPECT_FLOAT_EQ(ghost->frightenedGenericTimer(), 10.0f) << c.what;
        }
        if (c.onMarker) start.pop_back();
        manager_->DestroyInteractiveObject(*bubble);
        // The same ghost serves all cases, and an engulfed one still carries the claim of the
        // destroyed bubble. Without this reset the next case could be refused for the wrong
        // reason.
        ghost->ChangeState(GhostState::NORMAL, false);
        ghost->SetAttackedBySpellID(-1);
    }
}

// No collision is called here: the bubble has to find the ghost by itself during StepUpdate, two
// tiles above where it starts.
TEST_F(MirruTest, ABubbleRisingOntoAGhostCatchesItInItsOwnStep) {
    globals_.m_fQuilloMirruBubbleSpeed = 3.0f;
    // A shaft: the bubble can only rise.
    UseThemedRound({"#####", "## ##", "## ##", "## ##", "#####"}, kMirruLetters);
    Ghost* ghost = GhostAt(EGhostID::DRAVO, 1, 2);
    ASSERT_NE(ghost, nullptr);
    // A ghost that walked would make the distance checked below depend on the order in which the
    // two are stepped.
    ghost->SetFreezePosition(true);
    themed::MirruBubble* bubble = AddBubble(3, 2);
    ASSERT_NE(bubble, nullptr);
    for (int i = 0; i < 600 && !bubble->caughtGhost(); ++i) StepAll();
    ASSERT_TRUE(bubble->caughtGhost());
    EXPECT_EQ(ghost->crtState(), GhostState::FRIGHTENED_MIRRU);
    // The bubble snaps onto the ghost when it is caught, hence a tolerance far tighter than the
    // 0.1 at which catching begins.
    EXPECT_LT((bubble->position() - ghost->GetPosition()).Length(), 1e-4f) << "it closed on it";
    // Still 0 although the speed is set to 3, since the state is engulf and the ghost is caught.
    EXPECT_FLOAT_EQ(bubble->GetCurrentSpeed(), 0.0f) << "stopped while it closes";
}

TEST_F(MirruTest, ABubbleBurstsAtTheBorderAndLetsItsGhostGo) {
    UseThemedRound(kHall, kMirruLetters);
    struct Case {
        kiln::Vec2 at;
        bool bursts;
        const char* what;
    };
    // The hall is 5 rows by 9 columns, so the last column is 8 and the bottom row is 4. The cases
    // that do not burst lie right beside the border tiles, to catch a test that is off by one.
    const Case cases[] = {
        {Centre(0, 4), true, "the top row"},
        {Centre(2, 8), true, "the last column"},
        {Centre(2, 0) - kiln::Vec2{1.0f, 0.0f}, true, "a tunnel, off the grid"},
        {Centre(4, 0), true, "the bottom row's first tile"},
        {Centre(2, 0), false, "the first column above the bottom row"},
        {Centre(4, 1), false, "the bottom row's second tile"},
        {Centre(1, 4), false, "inside"},
    };
    for (const Case& c : cases) {
        themed::MirruBubble* bubble = AddBubble(2, 4);
        ASSERT_NE(bubble, nullptr);
        PutBubble(*bubble, c.at);
        // Steps the bubble alone; one step is enough, as the border is checked after the base
        // step.
        bubble->StepUpdate(1.0f / 60.0f, 1.0f / 60.0f);
        EXPECT_EQ(Bursting(*bubble), c.bursts) << c.what;
        manager_->DestroyInteractiveObject(*bubble);
    }

    // Carrying a ghost into the top row: it bursts, the ghost bursts out for
    // the burst-free time, then walks on, no longer held: ordinary again, or
    // still blue when frightened time runs by then.
    for (const bool blue : {false, true}) {
        // A different ghost in each pass, so that the second does not start with what the first
        // left behind.
        Ghost* ghost = GhostAt(blue ? EGhostID::KEMMO : EGhostID::SOLLO, 1, 4);
        ASSERT_NE(ghost, nullptr);
        themed::MirruBubble* bubble = CarryingBubble(*ghost, 1, 4);
        ASSERT_NE(bubble, nullptr);
        PutBubble(*bubble, Centre(0, 4));
        StepAll();
        EXPECT_TRUE(Bursting(*bubble));
        EXPECT_EQ(ghost->crtState(), GhostState::FRIGHTENED_MIRRU_BURSTING);
        level_->SetBlueTimeTimer(blue ? 5.0f : -1.0f);
        // At 60 steps a second, 90 steps are 1.5 seconds, which leaves room beyond the free-ghost
        // time of 1.
        for (int i = 0; i < 90 && ghost->crtState() == GhostState::FRIGHTENED_MIRRU_BURSTING; ++i) {
            StepAll();
        }
        // The bubble may have been stepped before the ghost left its bursting state; one more step
        // lets it notice and drop the link.
        StepAll();
        EXPECT_EQ(ghost->crtState(), blue ? GhostState::FRIGHTENED : GhostState::NORMAL);
        EXPECT_EQ(ghost->attackedBySpellID(), -1);
        EXPECT_EQ(bubble->linkedGhostID(), EGhostID::NULL_);
        manager_->DestroyInteractiveObject(*bubble);
    }
}

TEST_F(MirruTest, TheLargeBubbleCarriesItsGhostAndFrightenedTimeKeepsItInLonger) {
    UseThemedRound(kHall, kMirruLetters);
    globals_.m_fQuilloMirruBubbleSpeed = 0.0f;
    for (const bool blue : {false, true}) {
        Ghost* ghost = GhostAt(blue ? EGhostID::CORLET : EGhostID::KEMMO, 2, 4);
        ASSERT_NE(ghost, nullptr);
        themed::MirruBubble* bubble = CarryingBubble(*ghost, 2, 4);
        ASSERT_NE(bubble, nullptr);
        if (blue) level_->StartBlueTime(20.0f);
        // Blue time that starts during the hold is added to it: 10 + 20 = 30.
        EXPECT_FLOAT_EQ(ghost->frightenedGenericTimer(), blue ? 30.0f : 10.0f);
        // The bubble moves; the ghost goes with it and cannot walk off.
        PutBubble(*bubble, Centre(2, 3));
        // 900 steps are 15 seconds at 60 a second: past the burst due at 10 - 1 = 9, and well
        // before the one due at 30 - 1 = 29 under frightened time.
        const int steps = 15 * 60;  // past the bubble time without frightened time
        bool carried = true;
        for (int i = 0; i < steps && !Bursting(*bubble); ++i) {
            StepAll();
            // The step that starts the burst is included, since the bubble places its ghost before
            // it looks at the timer.
            carried = carried && (ghost->GetPosition() - bubble->position()).Length() < 1e-4f;
        }
        EXPECT_TRUE(carried) << "placed on the bubble in every step";
        EXPECT_EQ(Bursting(*bubble), !blue) << (blue ? "frightened time" : "none");
        EXPECT_EQ(ghost->crtState() == GhostState::FRIGHTENED_MIRRU, blue);
        manager_->DestroyInteractiveObject(*bubble);
    }
}

TEST_F(MirruTest, EatingASmallBubbleScoresItsPointsAndOneWorthNothingStays) {
    UseThemedRound(kHall, kMirruLetters);
    for (const int points : {100, 0}) {
        globals_.m_nQuilloMirruBubblePoints = points;
        themed::MirruBubble* bubble = AddBubble(2, 4);
        ASSERT_NE(bubble, nullptr);
        const int before = Score();
        bubble->OnCollidedWithNomzo();
        EXPECT_EQ(Score() - before, points);
        // With 0 points the method returns before it scores or marks the bubble, so it floats on.
        EXPECT_EQ(bubble->markedToDestroy(), points > 0) << points << " points";
        // An eaten bubble goes without a burst: it is marked while still in its small state.
        EXPECT_TRUE(bubble->IsInState(BubbleState::BUBBLE_SMALL_IDLE));
        manager_->DestroyInteractiveObject(*bubble);
    }
}

// The touch kills the ghost at once, but the bubble reacts in its own step, when it finds the
// ghost no longer alive. That is why the round is stepped before the burst and the dropped link
// are checked.
TEST_F(MirruTest, TouchingTheLargeBubbleEatsItsGhostAndTheBubbleBursts) {
    UseThemedRound(kHall, kMirruLetters);
    Ghost* ghost = GhostAt(EGhostID::DRAVO, 2, 4);
    ASSERT_NE(ghost, nullptr);
    themed::MirruBubble* bubble = CarryingBubble(*ghost, 2, 4);
    ASSERT_NE(bubble, nullptr);
    bubble->OnCollidedWithNomzo();
    EXPECT_EQ(ghost->crtState(), GhostState::DEAD);
    EXPECT_FALSE(bubble->markedToDestroy()) << "a bubble with a ghost is not eaten itself";
    StepAll(2);
    EXPECT_TRUE(Bursting(*bubble));
    EXPECT_EQ(bubble->linkedGhostID(), EGhostID::NULL_);
}

}  // namespace
}  // namespace nomzo::testing
