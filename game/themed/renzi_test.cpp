/*
 * Checks the reach of a firework's blast, its fuse and kill window, and the cadence at which Renzi
 * drops fireworks. Each test builds the yard first and then places its ghosts or fireworks in that
 * round. The two tests of who may die call Explode directly, so no time passes and neither fuse
 * nor window plays a part. The other two advance time in steps, and their expected values follow
 * from the tuning set in the fixture's constructor.
 */
#include "game/themed/renzi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/themed/testing/themed_test_fixture.h"

namespace nomzo::testing {
namespace {

using enum EInteractiveObjectType;
using FireworkState = RenziFirework::ERenziFireworkState;
using GhostState = Ghost::EState;

const ThemedLetters kRenziLetters{{'R', {QUILLO_RENZI}}};

// An open yard: Renzi in its middle.
const std::vector<std::string> kRenziYard{
    "#########",  // 0
    "#       #",  // 1
    "#       #",  // 2
    "#       #",  // 3
    "#   R   #",  // 4
    "#       #",  // 5
    "#       #",  // 6
    "#########",  // 7
};

class RenziTest : public ThemedTest {
protected:
    RenziTest() {
        globals_.m_fQuilloRenziMovementSpeed = 0.0f;  // she stands on her tile
        globals_.m_fQuilloRenziChaseRange = 3.0f;
        globals_.m_fQuilloRenziFireworkCooldown = 1.0f;
        globals_.m_fQuilloRenziFireworkExplosionTimer = 2.0f;
        globals_.m_fQuilloRenziFireworkRadius = 2.0f;
        globals_.m_fQuilloRenziExplosionTimingStart = 0.25f;
        globals_.m_fQuilloRenziExplosionTimingEnd = 0.75f;
    }

    Renzi* UseYard() {
        UseThemedRound(kRenziYard, kRenziLetters);
        return First<Renzi>(QUILLO_RENZI);
    }
    // Objects already marked for removal are left out, so the count is of fireworks still in play.
    std::vector<InteractiveObject*> Fireworks() const {
        std::vector<InteractiveObject*> out;
        for (InteractiveObject* o : manager_->FindObjectsOfType(QUILLO_RENZI_FIREWORK)) {
            if (!o->markedToDestroy()) out.push_back(o);
        }
        return out;
    }
    // Goes through the manager as Renzi's own drop does, but without waiting for her cooldown.
    // Null if the manager returns no object or one of another type, so callers assert on it.
    RenziFirework* DropAt(int row, int col) {
        return dynamic_cast<RenziFirework*>(
            manager_->AddInteractiveObject(QUILLO_RENZI_FIREWORK, Tile(row, col)));
    }
};

TEST_F(RenziTest, TheBlastKillsGhostsWithinTheRadiusMeasuredInTiles) {
    UseYard();
    RenziFirework* firework = DropAt(4, 4);
    ASSERT_NE(firework, nullptr);
    struct Case {
        EGhostID id;
        int row, col;
        const char* prepare;
        bool dies;
        const char* what;
    };
    // All four stand in the same blast. The last one is a single tile away, well within radius 2,
    // so only the nest check can spare it.
    const Case cases[] = {
        {EGhostID::DRAVO, 2, 4, "", true, "two tiles straight up: exactly the radius"},
        {EGhostID::SOLLO, 5, 6, "", false, "one row and two columns: sqrt 5"},
        {EGhostID::KEMMO, 4, 3, "frightened", true, "frightened ghosts die too"},
        {EGhostID::CORLET, 4, 5, "nest", false, "a ghost leaving the nest is still in it"},
    };
    std::vector<Ghost*> ghosts;
    for (const Case& c : cases) {
        Ghost* g = GhostAt(c.id, c.row, c.col);
        ASSERT_NE(g, nullptr);
        if (std::string(c.prepare) == "frightened") g->SetFrightenedByNivra();
        if (std::string(c.prepare) == "nest") {
            g->SetCurrentMovingState(Ghost::EMovingStateTypes::EXIT_NEST, true);
        }
        ghosts.push_back(g);
    }
    // Ghosts were collected in the order of the cases, so one index below serves both lists.
    firework->Explode();
    for (std::size_t i = 0; i < ghosts.size(); ++i) {
        EXPECT_EQ(ghosts[i]->crtState() == GhostState::DEAD, cases[i].dies) << cases[i].what;
    }
}

TEST_F(RenziTest, DeadGhostsAreNeverKilledAgain) {
    UseYard();
    RenziFirework* firework = DropAt(4, 4);
    Ghost* eyes = GhostAt(EGhostID::DRAVO, 4, 5);
    ASSERT_TRUE(firework && eyes);
    eyes->SetFrightenedKilledByRenzi();
    eyes->KillMe(false);
    ASSERT_EQ(eyes->crtState(), GhostState::DEAD);
    // Back in the maze and one tile from the firework, the ghost is spared by neither the nest
    // check nor the distance, which leaves only the alive check.
    eyes->SetCurrentMovingState(Ghost::EMovingStateTypes::IN_MAZE, true);
    // Taken after the first kill, so the comparison covers the second blast alone.
    const int before = Score();
    firework->Explode();
    EXPECT_EQ(eyes->crtState(), GhostState::DEAD);
    EXPECT_EQ(Score(), before) << "a Renzi kill scores nothing";
}

TEST_F(RenziTest, TheFuseThenAWindowOfTheBlastKillsAndTheFireworkGoes) {
    UseYard();
    RenziFirework* firework = DropAt(4, 4);
    ASSERT_NE(firework, nullptr);
    // Test animation frames last 0.5 s: the 24-frame blast kills from frame 6
    // to frame 17.
    const float dt = 0.5f;
    // The fuse stands at 0.5, 1.0 and 1.5 s after these three steps, short of its 2 s. Renzi
    // shares this tile, and her own drops are refused while the firework holds it.
    manager_->StepUpdate(dt, dt);
    manager_->StepUpdate(dt, dt);
    manager_->StepUpdate(dt, dt);
    EXPECT_EQ(firework->crtAnimState(), static_cast<int>(FireworkState::FIREWORK_DROP_LOOP))
        << "the fuse burns 2 s";
    manager_->StepUpdate(dt, dt);  // 2 s: the blast is asked for
    manager_->StepUpdate(dt, dt);  // and starts
    ASSERT_EQ(firework->crtAnimState(), static_cast<int>(FireworkState::FIREWORKS_EXPLOSION));
    // Placed only once the explosion has begun, so its death shows that reach is measured during
    // the window and not fixed at the start.
    Ghost* ghost = GhostAt(EGhostID::DRAVO, 4, 5);
    ASSERT_NE(ghost, nullptr);
    manager_->StepUpdate(dt, dt);
    EXPECT_NE(ghost->crtState(), GhostState::DEAD) << "before the window";
    // At one frame a step, six more steps are enough to get to frame 6, where the window opens.
    for (int i = 0; i < 6 && ghost->crtState() != GhostState::DEAD; ++i) {
        manager_->StepUpdate(dt, dt);
    }
    EXPECT_EQ(ghost->crtState(), GhostState::DEAD) << "a ghost walking into the window dies";
    // (the kill's pause ends with the ghosts' step)
    for (int i = 0; i < 60 && !Fireworks().empty(); ++i) StepAll(1, dt);
    // Renzi goes on collecting time for another drop, so the loop stops at the first empty count
    // and the check follows at once.
    EXPECT_TRUE(Fireworks().empty()) << "removed once the blast has played";
}

TEST_F(RenziTest, FireworksComeAtASteadyCadenceOneToATile) {
    Renzi* renzi = UseYard();
    ASSERT_NE(renzi, nullptr);
    // A fuse this long outlasts the test's steps, so the first firework keeps its tile occupied
    // and no blast interferes with the counts.
    globals_.m_fQuilloRenziFireworkExplosionTimer = 100.0f;
    const float dt = 0.4f;
    StepAll(2, dt);
    EXPECT_TRUE(Fireworks().empty()) << "0.8 s of a 1 s cooldown";
    StepAll(1, dt);
    ASSERT_EQ(Fireworks().size(), 1u);
    EXPECT_EQ(Fireworks().front()->parentMapCellId(), Tile(4, 4));
    EXPECT_NEAR(renzi->fireworkTimer(), 0.2f, 1e-4f) << "the remainder is kept";
    // The 0.2 s carried over grows to 1.0 in two steps, which pays a whole cooldown and leaves
    // nothing, although the drop is refused.
    StepAll(2, dt);
    EXPECT_EQ(Fireworks().size(), 1u) << "no second firework on a tile that holds one";
    EXPECT_NEAR(renzi->fireworkTimer(), 0.0f, 1e-4f) << "the cooldown was paid all the same";

    // Time off the grid is paid out once she is back on it.
    renzi->SetCrtTileId(-1);
    renzi->record().m_bIsMoving = false;
    renzi->SetFireworkTimer(0.0f);
    // The deltas differ, 0.4 and 2.5, so the result shows that the timer counts real time. More
    // than two cooldowns have gone by, yet none is paid while her tile is -1.
    renzi->StepUpdate(dt, 2.5f);
    EXPECT_NEAR(renzi->fireworkTimer(), 2.5f, 1e-4f) << "nothing dropped off the grid";

    // After a death the fireworks go and the cadence starts from zero.
    manager_->OnRoundEnded(true);
    manager_->ResetAfterNomzoDeath();
    EXPECT_TRUE(Fireworks().empty());
    EXPECT_EQ(renzi->fireworkTimer(), 0.0f);
    // From zero, two steps give 0.8 s and the third 1.2 s. Had the 2.5 s survived the reset, a
    // firework would have dropped on the first step.
    StepAll(2, dt);
    EXPECT_TRUE(Fireworks().empty()) << "a full cooldown after the restart";
    StepAll(1, dt);
    EXPECT_EQ(Fireworks().size(), 1u);
}

}  // namespace
}  // namespace nomzo::testing
