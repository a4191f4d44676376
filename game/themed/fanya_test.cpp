/*
 * Checks Fanya, her targets and her arrow by running small mazes drawn as text. The line-of-shot
 * rules are tested as a pure function from tile numbers, and the rest through a round stepped
 * until some state is reached. Three tests follow the hold on a ghost, which is the ghost's
 * attackedBySpellID set to Fanya's uniqueID: it must last until the arrow kills, and be given back
 * when no arrow comes or Nomzo dies. The fixture sets the tuning before a round is built, so the
 * numbers expected in the tests come from there.
 */
#include "game/themed/fanya.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "game/actors/ghosts/ghost.h"
#include "game/themed/testing/themed_test_fixture.h"

namespace nomzo::testing {
namespace {

using enum EInteractiveObjectType;
using FS = Fanya::EFanyaState;

// An F in a maze row puts Fanya on that tile; in kRange that is row 1, column 1.
const ThemedLetters kFanyaLetters{{'F', {QUILLO_FANYA}}};

// Two long corridors joined at both ends and by one gap in column 1.
const std::vector<std::string> kRange{
    "##########",  // 0
    "#F       #",  // 1
    "# #### # #",  // 2
    "#        #",  // 3
    "##########",  // 4
};

// Holds the fixed tuning and the helpers for building a round, stepping it and listing the
// targets.
class FanyaTest : public ThemedTest {
protected:
    // Tests lean on these values: the range of 4 decides which ghosts can be shot, and the
    // cooldown of 3 is what a reset must restore.
    FanyaTest() {
        globals_.m_fQuilloFanyaTargetSpawnCooldown = 3.0f;
        globals_.m_fQuilloFanyaTargetDuration = 0.0f;
        globals_.m_fQuilloFanyaSpeed = 0.5f;
        globals_.m_fQuilloFanyaChaseSpeed = 0.8f;
        globals_.m_nQuilloFanyaShotRange = 4;
        globals_.m_fQuilloFanyaArrowSpeed = 2.0f;
        globals_.m_fQuilloFanyaShotTiming = 0.4f;
    }

    Fanya* UseFanyaRound(const std::vector<std::string>& rows = kRange) {
        UseThemedRound(rows, kFanyaLetters);
        return First<Fanya>(QUILLO_FANYA);
    }

    // Takes no step when the condition already holds, and gives up after the limit, so a condition
    // that never comes fails the test instead of hanging it. The condition is asked once more
    // after the loop, so it must bear being called twice for the same step.
    bool StepUntil(const std::function<bool()>& done, int limit = 3000) {
        for (int i = 0; i < limit && !done(); ++i) StepAll();
        return done();
    }

    std::vector<int> TargetTiles() const {
        std::vector<int> tiles;
        for (InteractiveObject* o : manager_->m_interactiveObjectsList) {
            // A target marked for removal can still be in the list, so it is left out.
            if (o->type() == QUILLO_FANYA_TARGET && !o->markedToDestroy()) {
                tiles.push_back(o->parentMapCellId());
            }
        }
        return tiles;
    }
};

TEST_F(FanyaTest, TheLineOfShotNeedsOneRowOrColumnInRangeOpenAndNomzoAside) {
    ASSERT_NE(UseFanyaRound(), nullptr);
    struct Case {
        const char* what;
        int fr, fc, gr, gc;
        int pr, pc;  // Nomzo; a row below 0 is off the grid
        DirectionVector2 shot;
    };
    const DirectionVector2 none = DirectionVector2::zero;
    // With a range of 4, columns 2 and 6 are 4 apart and give a shot, while 2 and 7 are 5 apart
    // and give none. Between rows 1 and 3, column 2 meets a wall in row 2, but column 1 is open
    // there.
    const Case cases[] = {
        {"row, exactly in range", 1, 2, 1, 6, 3, 4, DirectionVector2::right},
        {"row, one tile more", 1, 2, 1, 7, 3, 4, none},
        {"row, ghost to her left", 1, 6, 1, 2, -1, 0, DirectionVector2::left},
        {"Nomzo on the ghost's tile", 1, 2, 1, 5, 1, 5, none},
        {"Nomzo on her tile", 1, 2, 1, 5, 1, 2, none},
        {"Nomzo between", 1, 2, 1, 5, 1, 4, none},
        {"Nomzo on the row, beyond the ghost", 1, 2, 1, 5, 1, 7, DirectionVector2::right},
        {"Nomzo in the column, other row", 1, 3, 1, 5, 3, 4, DirectionVector2::right},
        {"column, open gap, ghost below", 1, 1, 3, 1, 1, 5, DirectionVector2::down},
        {"column, open gap, ghost above", 3, 1, 1, 1, -1, 0, DirectionVector2::up},
        {"column, wall between", 1, 2, 3, 2, -1, 0, none},
        {"column, Nomzo between", 1, 1, 3, 1, 2, 1, none},
        {"diagonal", 1, 2, 3, 4, -1, 0, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int nomzo = c.pr < 0 ? -1 : Tile(c.pr, c.pc);
        EXPECT_EQ(Fanya::LineOfShot(Tile(c.fr, c.fc), Tile(c.gr, c.gc), nomzo, 4), c.shot);
    }
}

// Targets land on cleared road the maze furnished (here speed bumps; the
// pellets are still there), off the border, never beside one another.
TEST_F(FanyaTest, TargetsLandOnClearedRoadAndNeverSideBySide) {
    const std::vector<std::string> field{
        "###B###",  // 0: a bump on the border row
        "#BBBBB#",  // 1
        "#B.o.B#",  // 2
        "#BBFBB#",  // 3: Fanya on plain road
        "#######",  // 4
    };
    Fanya* fanya = UseFanyaRound(field);
    ASSERT_NE(fanya, nullptr);
    // At speed 0 she stays on row 3, column 3, and the short cooldown gives the steps below time
    // for several targets.
    globals_.m_fQuilloFanyaSpeed = 0.0f;
    globals_.m_fQuilloFanyaTargetSpawnCooldown = 1.0f / 60.0f;
    StepAll();
    EXPECT_EQ(TargetTiles().size(), 1u) << "the first target comes in the first step";
    StepAll(200);
    const std::vector<int> tiles = TargetTiles();
    ASSERT_GE(tiles.size(), 3u);
    // These are the 11 bumps inside the border. The bump on row 0, the pellets, the power pellet
    // and Fanya's own plain tile are missing on purpose.
    const std::set<int> allowed{Tile(1, 1), Tile(1, 2), Tile(1, 3), Tile(1, 4),
                                Tile(1, 5), Tile(2, 1), Tile(2, 5), Tile(3, 1),
                                Tile(3, 2), Tile(3, 4), Tile(3, 5)};
    for (int t : tiles) {
        EXPECT_TRUE(allowed.count(t)) << "tile " << t;
        for (int u : tiles) {
            int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
            maze_->GetTileRowColumn(t, r1, c1);
            maze_->GetTileRowColumn(u, r2, c2);
            // The sum of row and column distance is 1 only for tiles sharing a side. Diagonal
            // tiles give 2 and are allowed, and a tile compared with itself gives 0, so the inner
            // loop needs no skip.
            EXPECT_NE(std::abs(r1 - r2) + std::abs(c1 - c2), 1) << t << " beside " << u;
        }
    }
}

TEST_F(FanyaTest, AGhostSetsATargetOffOnlyWhenUnmarkedOutOfTheNestAndAlive) {
    struct Case {
        const char* what;
        std::function<void(Ghost&)> prepare;
        bool setsOff;
    };
    const Case cases[] = {
        {"normal", [](Ghost&) {}, true},
        {"already marked", [](Ghost& g) { g.SetCrosshairFanya(); }, false},
        {"in the nest",
         [](Ghost& g) { g.rms().m_crtMovingStateType = Ghost::EMovingStateTypes::WAIT_IN_NEST; },
         false},
        {"dead", [](Ghost& g) { g.ChangeState(Ghost::EState::DEAD, false); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case builds a new round, so a mark, a death or a used target cannot carry over into
        // the next one.
        ASSERT_NE(UseFanyaRound(), nullptr);
        Ghost* ghost = GhostAt(EGhostID::KEMMO, 3, 6);
        ASSERT_NE(ghost, nullptr);
        auto* target = dynamic_cast<FanyaTarget*>(
            manager_->AddInteractiveObject(QUILLO_FANYA_TARGET, Tile(3, 6)));
        ASSERT_NE(target, nullptr);
        c.prepare(*ghost);
        // Read after the preparation, because the already marked ghost must keep its mark although
        // the target refuses it.
        const bool wasMarked = ghost->crosshairFanya();
        // Called directly, so the outcome does not depend on the ghost walking onto the tile.
        target->OnCollidedWithGhost(*ghost);
        EXPECT_EQ(target->ghostTarget() == EGhostID::KEMMO, c.setsOff);
        EXPECT_EQ(target->eCollidedWithGhost() == EGhostID::KEMMO, c.setsOff)
            << "a refused ghost leaves the target waiting for the next";
        EXPECT_EQ(ghost->crosshairFanya(), c.setsOff || wasMarked);
        if (c.setsOff) {
            StepAll();
            EXPECT_EQ(target->crtAnimState(),
                      static_cast<int>(FanyaTarget::EFanyaTargetState::TARGET_ACTIVATION));
            ASSERT_TRUE(StepUntil([&] { return target->markedToDestroy(); }))
                << "removed when the activation ends";
        }
    }
}

TEST_F(FanyaTest, SheHuntsAMarkedGhostHoldsItAndHerArrowKillsIt) {
    Fanya* fanya = UseFanyaRound();
    ASSERT_NE(fanya, nullptr);
    // Row -1 is off the grid, so Nomzo can neither stand in the line of the shot nor be met on the
    // way.
    AddNomzo(-1, 0);
    // The ghost starts two rows below and four columns right of her, with no shared line, so she
    // has to walk before she can shoot.
    Ghost* ghost = GhostAt(EGhostID::DRAVO, 3, 5);
    ASSERT_NE(ghost, nullptr);
    ghost->SetCrosshairFanya();
    const int score = Score();

    ASSERT_TRUE(StepUntil([&] { return fanya->IsShooting(); }));
    EXPECT_EQ(ghost->attackedBySpellID(), fanya->uniqueID());
    EXPECT_EQ(fanya->GetCurrentSpeed(), 0.0f);
    const kiln::Vec2 held = ghost->GetPosition();

    ASSERT_TRUE(StepUntil([&] { return First<FanyaArrow>(QUILLO_FANYA_ARROW) != nullptr; }));
    EXPECT_EQ(fanya->targetGhost(), -1) << "one arrow per shot";
    EXPECT_EQ(First<FanyaArrow>(QUILLO_FANYA_ARROW)->targetGhost(), ghost->uniqueID());
    bool moved = false;
    ASSERT_TRUE(StepUntil([&] {
        // Death is tested before the position, so a move made in the step of the hit or later does
        // not count against the hold.
        if (ghost->crtState() == Ghost::EState::DEAD) return true;
        moved = moved || ghost->GetPosition().x != held.x || ghost->GetPosition().y != held.y;
        return false;
    }));
    EXPECT_FALSE(moved) << "the held ghost stands still until the hit";
    EXPECT_FALSE(ghost->crosshairFanya());
    EXPECT_EQ(Score(), score) << "an arrow's kill scores nothing";
    StepAll();
    EXPECT_EQ(First<FanyaArrow>(QUILLO_FANYA_ARROW), nullptr);
}

// Her tile still holds the arrow of an earlier shot: this shot gets none,
// and the ghost is let go instead of standing held with nothing coming.
TEST_F(FanyaTest, AShotWithoutAnArrowLetsTheGhostGo) {
    Fanya* fanya = UseFanyaRound();
    ASSERT_NE(fanya, nullptr);
    Ghost* ghost = GhostAt(EGhostID::DRAVO, 1, 4);
    ASSERT_NE(ghost, nullptr);
    ghost->SetCrosshairFanya();
    // This arrow takes up her tile before the shot begins.
    ASSERT_NE(manager_->AddInteractiveObject(QUILLO_FANYA_ARROW, fanya->crtTileId()), nullptr);
    // Target, shot and hold are set by hand in place of the hunt. The ghost stands 3 tiles to her
    // right, so the shot itself would be a valid one.
    fanya->SetTargetGhost(ghost->uniqueID());
    fanya->Shoot(DirectionVector2::right);
    ghost->SetAttackedBySpellID(fanya->uniqueID());
    // Both conditions together show that she drops her target while still in the shooting state,
    // not when she walks on.
    ASSERT_TRUE(StepUntil([&] { return fanya->IsShooting() && fanya->targetGhost() == -1; }));
    EXPECT_EQ(ghost->attackedBySpellID(), -1);
    EXPECT_TRUE(ghost->crosshairFanya()) << "still marked, to be hunted again";
    int arrows = 0;
    for (InteractiveObject* o : manager_->m_interactiveObjectsList) {
        arrows += o->type() == QUILLO_FANYA_ARROW && !o->markedToDestroy();
    }
    // The one arrow counted is the one placed above; the shot added none.
    EXPECT_EQ(arrows, 1);
}

// A death mid-shot removes the arrow without a word to its ghost; her reset
// gives the hold back, so the ghost walks again after the restart.
TEST_F(FanyaTest, ADeathMidShotLeavesNoGhostHeld) {
    Fanya* fanya = UseFanyaRound();
    ASSERT_NE(fanya, nullptr);
    AddNomzo(-1, 0);
    Ghost* ghost = GhostAt(EGhostID::DRAVO, 1, 5);
    ASSERT_NE(ghost, nullptr);
    ghost->SetCrosshairFanya();
    ASSERT_TRUE(StepUntil([&] { return First<FanyaArrow>(QUILLO_FANYA_ARROW) != nullptr; }));
    // Proves the hold exists before the death; without it, the later check for -1 could pass on a
    // ghost that was never held.
    ASSERT_EQ(ghost->attackedBySpellID(), fanya->uniqueID());

    // The death is announced first, then the ghosts are reset, then the maze objects. The checks
    // below look at the state after all three.
    manager_->OnNomzoDied();
    ghosts_->ResetAfterNomzoDeath();
    manager_->ResetAfterNomzoDeath();
    EXPECT_EQ(First<FanyaArrow>(QUILLO_FANYA_ARROW), nullptr);
    EXPECT_EQ(ghost->attackedBySpellID(), -1);
    EXPECT_FALSE(ghost->crosshairFanya());
    EXPECT_EQ(fanya->targetGhost(), -1);
    EXPECT_FLOAT_EQ(fanya->targetSpawnCooldown(), 3.0f) << "the next target a full cooldown on";
    // Back on the F of kRange.
    EXPECT_EQ(fanya->crtTileId(), Tile(1, 1));
}

}  // namespace
}  // namespace nomzo::testing
