/*
 * Runs whole rounds on small text mazes and checks walls together with the two walkers that act on
 * them: tile types during a break or fix, the choice of target, and what a death, a resume or a
 * new round restores. In the mazes W is a standing wall, w a broken one, b is Bruto and j is Jomo.
 * A tile's type is read from two places, the round's copy, which walls write, and the loaded maze,
 * which must stay as it was. Most tests place a walker with Aim and then step everything until a
 * state is reached. A requested state shows in nextAnimState before it becomes the current one,
 * which is why some checks read the one and some the other.
 */
#include "game/themed/wall.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/themed/bruto.h"
#include "game/themed/jomo.h"
#include "game/themed/testing/themed_test_fixture.h"
#include "kiln/data/record.h"
#include "kiln/services/random.h"

namespace nomzo::testing {
namespace {

using enum EInteractiveObjectType;

constexpr int kActionRight = static_cast<int>(EBrutoState::BREAKS_RIGHT);

class WallsTest : public ThemedTest {
protected:
    WallsTest() {
        // Both timings sit at the middle of the animation, so the tests can speak of a first and a
        // second half.
        globals_.m_fWallBrakeBecomesWalkableTiming = 0.5f;
        globals_.m_fWallFixBecomesBlockerTiming = 0.5f;
        globals_.m_fQuilloBrutoSpeed = 1.0f;
        globals_.m_fQuilloJomoSpeed = 1.0f;
        globals_.m_fQuilloBrutoCooldown = 1.0f;
        globals_.m_fQuilloJomoCooldown = 1.0f;
    }

    // Finds a wall by the tile it stands on, which does not change, so it can be called again
    // after a resume to get the new round's object. Null when no wall is there.
    Wall* WallOn(int row, int col) const {
        for (InteractiveObject* o : manager_->m_quilloWallsList) {
            if (o->parentMapCellId() == Tile(row, col)) return dynamic_cast<Wall*>(o);
        }
        return nullptr;
    }

    // Steps until the wall is in `state` (at most `limit` steps); false if
    // it never gets there.
    bool StepUntil(const Wall& wall, EWallState state, int limit = 2000) {
        for (int i = 0; i < limit; ++i) {
            if (wall.IsInState(state)) return true;
            StepAll();
        }
        // Covers a state reached by the very last step, which the loop does not look at again.
        return wall.IsInState(state);
    }

    // Puts a walker on a tile centre heading `direction` towards the next
    // tile's centre, its cooldown passed and its link set.
    template <typename Walker>
    void Aim(Walker& walker, int row, int col, DirectionVector2 direction, int linkedWall) {
        walker.SetPosition(Centre(row, col));
        walker.SetDirection(direction);
        // Rows count downwards while the direction's y points up, so y is subtracted: facing right
        // from (1,2) gives (1,3), and facing up gives (0,2).
        walker.SetTargetPoint(Centre(row - direction.y, col + direction.x));
        // Larger than every cooldown these tests set, including the 1.0e5 that holds Bruto back in
        // the death test.
        walker.SetCooldownTimer(1.0e6f);
        walker.SetLinkedWallID(linkedWall);
    }
};

// Two walls on one corridor, standing at column 3 and broken at column 6, with no walker to
// disturb them.
const std::vector<std::string> kTwoWalls{
    "#########",  // 0
    "#  W  w #",  // 1
    "# ##### #",  // 2
    "#       #",  // 3
    "#########",  // 4
};

TEST_F(WallsTest, BreakBlocksForTheFirstHalfAndFixFreesForTheFirstHalf) {
    UseThemedRound(kTwoWalls);
    struct Case {
        int col;
        EWallState action;
        ETileType firstHalf;
        ETileType secondHalf;
        EWallState end;
    };
    const Case cases[] = {
        {3, EWallState::WALL_BRAKE, ETileType::BLOCKER, ETileType::WALKABLE,
         EWallState::WALL_DESTROYED},
        {6, EWallState::WALL_FIX, ETileType::WALKABLE, ETileType::BLOCKER, EWallState::WALL_FIXED},
    };
    for (const Case& c : cases) {
        Wall* wall = WallOn(1, c.col);
        ASSERT_NE(wall, nullptr);
        // Before the action starts, the tile already has its first-half type: a standing wall
        // blocks and a broken one is open. The action must not change that until its timing.
        EXPECT_EQ(RoundTileType(1, c.col), c.firstHalf) << c.col;
        wall->SetNextAnimState(static_cast<int>(c.action));
        int first = 0;
        int second = 0;
        for (int i = 0; i < 2000 && !wall->IsInState(c.end); ++i) {
            StepAll();
            // Leaves out steps in which the requested action has not become the current state yet
            // or is already over.
            if (!wall->IsInState(c.action)) continue;
            // Must be the same limit as the timings set in the constructor, or steps near the
            // middle would be counted in the wrong half.
            const bool late = wall->GetCurrentAnimProgressNormalized() >= 0.5f;
            EXPECT_EQ(RoundTileType(1, c.col), late ? c.secondHalf : c.firstHalf)
                << c.col << " at progress " << wall->GetCurrentAnimProgressNormalized();
            (late ? second : first) += 1;
        }
        EXPECT_TRUE(wall->IsInState(c.end)) << c.col;
        // Without these two counts the test would also pass if the animation jumped over one of
        // the halves and nothing had been compared there.
        EXPECT_GT(first, 0);
        EXPECT_GT(second, 0);
        EXPECT_EQ(RoundTileType(1, c.col), c.secondHalf);
        // The loaded maze keeps its own type whatever the wall did.
        EXPECT_EQ(LoadedTileType(1, c.col), ETileType::WALKABLE);
    }
}

TEST_F(WallsTest, AfterADeathEveryWallIsBackInTheStateOfItsKind) {
    UseThemedRound({
        "#########",  // 0
        "#  W  w #",  // 1
        "# ##### #",  // 2
        "# b W   #",  // 3
        "#########",  // 4
    });
    // Bruto acts only when aimed below.
    globals_.m_fQuilloBrutoCooldown = 1.0e5f;
    Wall* broken = WallOn(1, 3);
    Wall* mended = WallOn(1, 6);
    Wall* midway = WallOn(3, 4);
    Bruto* bruto = First<Bruto>(QUILLO_BRUTO);
    ASSERT_TRUE(broken && mended && midway && bruto);
    // These two walls are driven by hand and run to their end, so that each rests in the opposite
    // of its kind's state when the death comes.
    broken->SetNextAnimState(static_cast<int>(EWallState::WALL_BRAKE));
    mended->SetNextAnimState(static_cast<int>(EWallState::WALL_FIX));
    ASSERT_TRUE(StepUntil(*broken, EWallState::WALL_DESTROYED));
    ASSERT_TRUE(StepUntil(*mended, EWallState::WALL_FIXED));
    // Bruto breaks the third one and is caught mid-break.
    Aim(*bruto, 3, 2, DirectionVector2::right, midway->uniqueID());
    // From (3,2) he walks to (3,3), the tile beside the wall on (3,4), and starts there. The loop
    // stops as soon as his action state is current, which leaves the break unfinished.
    for (int i = 0; i < 200 && !wall_seeking::InAction(*bruto); ++i) StepAll();
    ASSERT_TRUE(midway->IsInState(EWallState::WALL_BRAKE));
    ASSERT_TRUE(wall_seeking::InAction(*bruto));

    // Everything is hidden before the reset, so the enableMe checks below show that the reset
    // itself brings the objects back.
    manager_->HideInteractiveObjects(true, false);
    manager_->ResetAfterNomzoDeath();

    EXPECT_TRUE(broken->IsInState(EWallState::WALL_FIXED));
    EXPECT_TRUE(mended->IsInState(EWallState::WALL_DESTROYED));
    EXPECT_TRUE(midway->IsInState(EWallState::WALL_FIXED));
    // The tile types must follow the walls back. The wall on (3,4) was caught partway and has to
    // block again, whatever its animation had reached.
    EXPECT_EQ(RoundTileType(1, 3), ETileType::BLOCKER);
    EXPECT_EQ(RoundTileType(1, 6), ETileType::WALKABLE);
    EXPECT_EQ(RoundTileType(3, 4), ETileType::BLOCKER);
    for (const Wall* w : {broken, mended, midway}) EXPECT_TRUE(w->enableMe());
    // Bruto is back on his start tile, facing down, with nothing pending.
    EXPECT_TRUE(bruto->enableMe());
    EXPECT_EQ(bruto->position(), Centre(3, 2));
    EXPECT_EQ(bruto->crtDirection(), DirectionVector2::down);
    EXPECT_EQ(bruto->linkedWallID(), -1);
    // An exact comparison works here because the reset assigns 0 and does not compute it.
    EXPECT_EQ(bruto->cooldownTimer(), 0.0f);
    EXPECT_FALSE(bruto->record().m_bEnableTrackMovement);
    EXPECT_EQ(bruto->crtAnimState(), static_cast<int>(EBrutoState::WALK_DOWN));
}

// Bruto and Jomo each start on the same tile as a wall in the state they look for. One other such
// wall exists for each, on column 7, so that must be the pick every time.
TEST_F(WallsTest, NeitherTakesTheWallOfHisOwnTile) {
    UseThemedRound(
        {
            "#########",  // 0
            "#B     W#",  // 1
            "# ##### #",  // 2
            "#J     w#",  // 3
            "#########",  // 4
        },
        {{'B', {QUILLO_WALL_FIXED, QUILLO_BRUTO}}, {'J', {QUILLO_WALL_DESTROYED, QUILLO_JOMO}}});
    Bruto* bruto = First<Bruto>(QUILLO_BRUTO);
    Jomo* jomo = First<Jomo>(QUILLO_JOMO);
    ASSERT_TRUE(bruto && jomo);
    // With no cooldown a single step is enough for a pick.
    globals_.m_fQuilloBrutoCooldown = 0.0f;
    globals_.m_fQuilloJomoCooldown = 0.0f;
    // The pick is random, so several seeds are tried; if a walker's own wall were allowed, some of
    // them would be likely to choose it.
    for (int seed = 1; seed <= 8; ++seed) {
        kiln::Random::SeedAll(static_cast<std::uint64_t>(seed));
        // Step picks a wall at random when none is linked, so the link is cleared before each try.
        bruto->SetLinkedWallID(-1);
        jomo->SetLinkedWallID(-1);
        StepAll();
        EXPECT_EQ(bruto->linkedWallID(), WallOn(1, 7)->uniqueID()) << seed;
        EXPECT_EQ(jomo->linkedWallID(), WallOn(3, 7)->uniqueID()) << seed;
    }
    // With the other standing wall broken, Bruto has nothing to take, and
    // Jomo takes either broken wall but his own.
    themed::ApplyStateNow(*WallOn(1, 7), static_cast<int>(EWallState::WALL_DESTROYED));
    for (int seed = 1; seed <= 8; ++seed) {
        kiln::Random::SeedAll(static_cast<std::uint64_t>(seed));
        bruto->SetLinkedWallID(-1);
        jomo->SetLinkedWallID(-1);
        StepAll();
        EXPECT_EQ(bruto->linkedWallID(), -1) << seed;
        // Jomo now has two walls to choose from, (1,7) and (3,7), so the test rules out his own
        // and an empty link and accepts either of the others.
        EXPECT_NE(jomo->linkedWallID(), WallOn(3, 1)->uniqueID()) << seed;
        EXPECT_NE(jomo->linkedWallID(), -1) << seed;
    }
}

TEST_F(WallsTest, AStandingWallStraightAheadReplacesBrutosTarget) {
    UseThemedRound({
        "#########",  // 0
        "# bW    #",  // 1
        "# ##### #",  // 2
        "#      W#",  // 3
        "#########",  // 4
    });
    Bruto* bruto = First<Bruto>(QUILLO_BRUTO);
    Wall* far = WallOn(3, 7);
    Wall* ahead = WallOn(1, 3);
    ASSERT_TRUE(bruto && far && ahead);
    // The link is set to the far wall on purpose, so the wall on (1,3) can win only by being
    // straight ahead.
    Aim(*bruto, 1, 2, DirectionVector2::right, far->uniqueID());
    StepAll();
    // One step does it all: the wall ahead replaces the link, is found to be on a neighbour tile,
    // and the action starts on it.
    EXPECT_EQ(bruto->linkedWallID(), ahead->uniqueID());
    EXPECT_EQ(bruto->nextAnimState(), kActionRight);
    EXPECT_EQ(ahead->nextAnimState(), static_cast<int>(EWallState::WALL_BRAKE));
    // The wall he was heading for must not receive the break along with the new one.
    EXPECT_EQ(far->nextAnimState(), static_cast<int>(EWallState::WALL_FIXED));
}

TEST_F(WallsTest, ABreakStartsOnEnteringATileBesideTheWallBeforeItsCentre) {
    UseThemedRound({
        "#########",  // 0
        "# b  W  #",  // 1
        "# ##### #",  // 2
        "#       #",  // 3
        "#########",  // 4
    });
    Bruto* bruto = First<Bruto>(QUILLO_BRUTO);
    Wall* wall = WallOn(1, 5);
    ASSERT_TRUE(bruto && wall);
    Aim(*bruto, 1, 2, DirectionVector2::right, wall->uniqueID());
    int steps = 0;
    // Waits for the request and not for the current state, so the loop ends on the very step in
    // which he decides.
    while (steps < 2000 && bruto->nextAnimState() != kActionRight) {
        // Tile (1,4) is the one beside the wall on (1,5). Being there at the top of the loop means
        // he entered it without asking for the break.
        EXPECT_NE(bruto->crtTileId(), Tile(1, 4)) << "entered the tile without starting";
        StepAll();
        ++steps;
    }
    ASSERT_EQ(bruto->nextAnimState(), kActionRight);
    EXPECT_EQ(bruto->crtTileId(), Tile(1, 4));
    // He comes from the left, so a smaller x than the centre's shows that he started on entry.
    EXPECT_LT(bruto->position().x, Centre(1, 4).x);
    // He stands still while he breaks, and walks on once the break ended.
    StepAll();
    const kiln::Vec2 at = bruto->position();
    ASSERT_TRUE(StepUntil(*wall, EWallState::WALL_DESTROYED));
    // An exact match is expected, since he must not move at all while the wall breaks.
    EXPECT_EQ(bruto->position(), at);
    // The wall's animation and his need not have the same length, so his end is awaited
    // separately.
    for (int i = 0; i < 2000 && wall_seeking::InAction(*bruto); ++i) StepAll();
    EXPECT_EQ(bruto->linkedWallID(), -1);
    EXPECT_FALSE(bruto->record().m_bEnableTrackMovement);
    // The new cooldown holds back the next pick of a wall but not his walk, so he should have
    // moved by now.
    StepAll(30);
    EXPECT_NE(bruto->position(), at);
}

TEST_F(WallsTest, BrutoBoxedInBetweenTwoWallsBreaksEachOnce) {
    // Rock above and below, a standing wall on either side: his walk has no
    // way to take and chooses again at every step while he breaks.
    UseThemedRound({
        "#########",  // 0
        "#WbW    #",  // 1
        "#### ####",  // 2
        "#       #",  // 3
        "#########",  // 4
    });
    Bruto* bruto = First<Bruto>(QUILLO_BRUTO);
    Wall* left = WallOn(1, 1);
    Wall* right = WallOn(1, 3);
    ASSERT_TRUE(bruto && left && right);
    // Breaks begun, counted on the walls and on Bruto.
    int breaks = 0;
    int actions = 0;
    int leftState = left->crtAnimState();
    int rightState = right->crtAnimState();
    bool acting = false;
    // Counts a wall's entry into the break, not the steps it spends there. The caller keeps the
    // last state of each wall, and the lambda updates it through the reference.
    const auto count = [&](const Wall& wall, int& last) {
        if (wall.crtAnimState() != last && wall.IsInState(EWallState::WALL_BRAKE)) ++breaks;
        last = wall.crtAnimState();
    };
    int i = 0;
    for (; i < 6000 && !(left->IsInState(EWallState::WALL_DESTROYED) &&
                         right->IsInState(EWallState::WALL_DESTROYED));
         ++i) {
        StepAll();
        count(*left, leftState);
        count(*right, rightState);
        // Counts the change from walking to acting. An action cut short and begun again would add
        // one here even if the wall stayed in its break and its own count did not rise.
        if (wall_seeking::InAction(*bruto) && !acting) ++actions;
        acting = wall_seeking::InAction(*bruto);
    }
    EXPECT_TRUE(left->IsInState(EWallState::WALL_DESTROYED));
    EXPECT_TRUE(right->IsInState(EWallState::WALL_DESTROYED));
    EXPECT_EQ(breaks, 2);
    // Two walls and one action each. A higher number means that his choice of direction
    // interrupted a break.
    EXPECT_EQ(actions, 2);
    // A while later both still lie broken and he walks.
    StepAll(600);
    // With no standing wall left he has nothing to link, so he should neither act again nor change
    // the walls.
    EXPECT_TRUE(left->IsInState(EWallState::WALL_DESTROYED));
    EXPECT_TRUE(right->IsInState(EWallState::WALL_DESTROYED));
    EXPECT_FALSE(wall_seeking::InAction(*bruto));
}

TEST_F(WallsTest, AResumedRoundGoesOnMidBreakAndMidFix) {
    const std::vector<std::string> maze{
        "#########",  // 0
        "# b  W  #",  // 1
        "# ##### #",  // 2
        "# j  w  #",  // 3
        "#########",  // 4
    };
    // Saved in the first half and in the second half of the animations.
    for (const bool late : {false, true}) {
        UseThemedRound(maze);
        Bruto* bruto = First<Bruto>(QUILLO_BRUTO);
        Jomo* jomo = First<Jomo>(QUILLO_JOMO);
        // Both walkers start three columns left of their wall with equal speed and cooldown, so
        // the break and the fix run at nearly the same time and can be saved together.
        Aim(*bruto, 1, 2, DirectionVector2::right, WallOn(1, 5)->uniqueID());
        Aim(*jomo, 3, 2, DirectionVector2::right, WallOn(3, 5)->uniqueID());
        const auto progressed = [&] {
            const Wall* a = WallOn(1, 5);
            const Wall* b = WallOn(3, 5);
            if (!a->IsInState(EWallState::WALL_BRAKE) || !b->IsInState(EWallState::WALL_FIX))
                return false;
            // The smaller progress of the two decides, so in the late case both animations have
            // passed the middle before the save.
            const float p = std::min(a->GetCurrentAnimProgressNormalized(),
                                     b->GetCurrentAnimProgressNormalized());
            // The early case takes the first step with any progress, while both tiles still have
            // their first-half type.
            return late ? p >= 0.5f : p > 0.0f;
        };
        for (int i = 0; i < 3000 && !progressed(); ++i) StepAll();
        ASSERT_TRUE(progressed()) << late;
        const ETileType top = RoundTileType(1, 5);
        const ETileType bottom = RoundTileType(3, 5);
        EXPECT_EQ(top, late ? ETileType::WALKABLE : ETileType::BLOCKER);
        EXPECT_EQ(bottom, late ? ETileType::BLOCKER : ETileType::WALKABLE);
        // The records are copied before the save, so the comparison after the resume covers the
        // stored state of the objects and not just the walls.
        const std::vector<kiln::Json> before = Records();

        SaveAndResume();

        EXPECT_EQ(Records(), before) << late;
        EXPECT_EQ(RoundTileType(1, 5), top) << late;
        EXPECT_EQ(RoundTileType(3, 5), bottom) << late;
        // The walkers are looked up again, because the earlier pointers belong to the round before
        // the resume.
        bruto = First<Bruto>(QUILLO_BRUTO);
        jomo = First<Jomo>(QUILLO_JOMO);
        ASSERT_TRUE(bruto && jomo);
        // The saved link is an id, and it must lead to the wall object that now stands on the same
        // tile.
        EXPECT_EQ(wall_seeking::LinkedWall(*bruto), WallOn(1, 5));
        EXPECT_EQ(wall_seeking::LinkedWall(*jomo), WallOn(3, 5));
        // The actions end as they would have.
        ASSERT_TRUE(StepUntil(*WallOn(1, 5), EWallState::WALL_DESTROYED));
        ASSERT_TRUE(StepUntil(*WallOn(3, 5), EWallState::WALL_FIXED));
        EXPECT_EQ(RoundTileType(1, 5), ETileType::WALKABLE);
        EXPECT_EQ(RoundTileType(3, 5), ETileType::BLOCKER);
        // Waits for both walkers, whose actions may end later than those of the walls, before it
        // checks that their links are gone.
        for (int i = 0;
             i < 2000 && (wall_seeking::InAction(*bruto) || wall_seeking::InAction(*jomo)); ++i) {
            StepAll();
        }
        EXPECT_EQ(bruto->linkedWallID(), -1);
        EXPECT_EQ(jomo->linkedWallID(), -1);
    }
}

// Lets both walkers roam without Aim, one breaking what the other mends, and compares the loaded
// maze's tiles before and after.
TEST_F(WallsTest, ARoundOfBreakingAndMendingLeavesTheLoadedMazeAsShipped) {
    UseThemedRound({
        "#########",  // 0
        "#b      #",  // 1
        "# ##W## #",  // 2
        "#   w  j#",  // 3
        "#########",  // 4
    });
    std::vector<ETileType> shipped;
    for (const TileData& t : maze_->m_arrTilesData) shipped.push_back(t.m_eTileType);
    int breaks = 0;
    int fixes = 0;
    // Holds the last state seen for each wall by its position in the manager's list, so it depends
    // on that list keeping its order and length during the run.
    std::vector<int> last;
    for (InteractiveObject* w : manager_->m_quilloWallsList) last.push_back(w->crtAnimState());
    // 7200 steps, which gives the walkers time to find walls on their own.
    for (int i = 0; i < 60 * 120; ++i) {
        StepAll();
        for (std::size_t k = 0; k < last.size(); ++k) {
            const int now = manager_->m_quilloWallsList[k]->crtAnimState();
            if (now != last[k]) {
                // Counted only when the state has changed, so a break lasting many steps adds one.
                breaks += now == static_cast<int>(EWallState::WALL_BRAKE) ? 1 : 0;
                fixes += now == static_cast<int>(EWallState::WALL_FIX) ? 1 : 0;
                last[k] = now;
            }
        }
    }
    // Shows that walls really were broken and mended; otherwise the unchanged maze below would
    // prove nothing.
    EXPECT_GT(breaks, 0);
    EXPECT_GT(fixes, 0);
    for (std::size_t t = 0; t < shipped.size(); ++t) {
        EXPECT_EQ(maze_->m_arrTilesData[t].m_eTileType, shipped[t]) << "tile " << t;
    }
    // The next round on the same maze starts from the walls' kinds.
    NewRound();
    // The new round is linked before its objects are created, and the walls then write their tile
    // types into it.
    LinkRound();
    manager_->CreateInteractiveObjects();
    // Expected from the kinds alone: W on (2,4) blocks and w on (3,4) is open, in whatever state
    // the first round left them.
    EXPECT_EQ(RoundTileType(2, 4), ETileType::BLOCKER);
    EXPECT_EQ(RoundTileType(3, 4), ETileType::WALKABLE);
}

}  // namespace
}  // namespace nomzo::testing
