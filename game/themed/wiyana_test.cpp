/*
 * Checks where Wiyana leaves her leaves and what a leaf does to ghosts, to Nomzo and to itself.
 * The tests build a round from a small text maze, place leaves and ghosts on chosen tiles and
 * advance the game in steps. Step drives the objects, while StepAll is used where the ghosts must
 * take their own steps as well. Apart from the first test, leaves are placed by hand through
 * LeafAt, so her walking plays no part in them.
 */
#include "game/themed/wiyana.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/themed/testing/themed_test_fixture.h"

namespace nomzo::testing {
namespace {

using enum EInteractiveObjectType;
using WiyanaState = Wiyana::EAnimState;
using LeafState = WiyanaLeaf::EAnimState;
using GhostState = Ghost::EState;

// 'Y' Wiyana on a road tile.
const ThemedLetters kWiyanaLetters{{'Y', {QUILLO_WIYANA}}};

// Three corridors, in rows 1, 3 and 5, are joined by columns 1 and 16. Wiyana stands at row 3,
// column 8, with free road on both sides.
const std::vector<std::string> kGlade{
    "##################",  // 0
    "#                #",  // 1
    "# ############## #",  // 2
    "#       Y        #",  // 3
    "# ############## #",  // 4
    "#                #",  // 5
    "##################",  // 6
};

class WiyanaTest : public ThemedTest {
protected:
    WiyanaTest() {
        // With no speed she stays on column 8, which the expected leaf columns rely on.
        globals_.m_fQuilloWiyanaSpeed = 0.0f;
        globals_.m_fQuilloWiyanaChaseRange = 4.0f;
        // The long wait keeps her own leaves out of tests that place theirs; the first test
        // overrides it through SetCooldown.
        globals_.m_fQuilloWiyanaCooldownOnStart = 100.0f;
        globals_.m_fQuilloWiyanaCooldown = 5.0f;
        globals_.m_fQuilloWiyanaLeafDuration = 2.0f;
    }

    Wiyana* TheWiyana() const { return First<Wiyana>(QUILLO_WIYANA); }
    WiyanaLeaf* LeafAt(int row, int col) {
        return dynamic_cast<WiyanaLeaf*>(
            manager_->AddInteractiveObject(QUILLO_WIYANA_LEAF, Tile(row, col)));
    }
    // Either sign counts as ended: the mark that DestroyMe sets, or an object that has been
    // switched off.
    bool Gone(const InteractiveObject& o) const { return o.markedToDestroy() || !o.enableMe(); }
};

TEST_F(WiyanaTest, SheLeavesALeafOnTheTileBehindHerOnlyWhileWalkingSideways) {
    UseThemedRound(kGlade, kWiyanaLetters);
    Wiyana* wiyana = TheWiyana();
    ASSERT_NE(wiyana, nullptr);
    struct Case {
        WiyanaState state;
        int leafCol;  // -1: no leaf
        const char* what;
    };
    const Case cases[] = {
        {WiyanaState::WALK_LEFT, 9, "walking left: on her right"},
        {WiyanaState::WALK_RIGHT, 7, "walking right: on her left"},
        {WiyanaState::WALK_UP, -1, "walking up"},
        {WiyanaState::WALK_DOWN, -1, "walking down"},
    };
    for (const Case& c : cases) {
        wiyana->SetCrtAnimState(static_cast<int>(c.state));
        // The next state is set along with the current one, so the step does not switch her back
        // to an earlier direction before the tile is chosen.
        wiyana->record().m_eNextAnimState = static_cast<int>(c.state);
        // Just below zero means the wait is over, so this very step may drop a leaf.
        wiyana->SetCooldown(-0.1f);
        Step();
        WiyanaLeaf* leaf = First<WiyanaLeaf>(QUILLO_WIYANA_LEAF);
        EXPECT_EQ(leaf ? leaf->parentMapCellId() : -1, c.leafCol < 0 ? -1 : Tile(3, c.leafCol))
            << c.what;
        if (!leaf) continue;
        EXPECT_FLOAT_EQ(wiyana->cooldown(), 5.0f) << c.what;
        // The leaf has to go before the next case, or First would find it again and the up and
        // down cases would see a leaf they did not cause.
        manager_->DestroyInteractiveObject(*leaf);
        manager_->DestroyMarkedObjects();
    }
}

TEST_F(WiyanaTest, TheFirstGhostThatCanCollideAtRestOnTheLeafIsCaught) {
    UseThemedRound(kGlade, kWiyanaLetters);
    struct Case {
        GhostState state;
        bool caught;
        const char* what;
    };
    const Case cases[] = {
        {GhostState::NORMAL, true, "a normal ghost"},
        {GhostState::FRIGHTENED, true, "a frightened ghost too"},
        {GhostState::DEAD, false, "eyes pass over"},
    };
    Ghost* ghost = GhostAt(EGhostID::KEMMO, 1, 4);
    ASSERT_NE(ghost, nullptr);
    for (const Case& c : cases) {
        WiyanaLeaf* leaf = LeafAt(1, 8);
        ASSERT_NE(leaf, nullptr) << c.what;
        // The state is set afresh in every case, as the same ghost serves them all.
        ghost->ChangeState(c.state, false);
        ghost->SetPosition(Centre(1, 8));
        Step();
        EXPECT_EQ(leaf->linkedGhostID() == EGhostID::KEMMO, c.caught) << c.what;
        EXPECT_EQ(ghost->caughtByWiyanaLeaf(), c.caught) << c.what;
        if (c.caught) {
            // Being caught turns collisions off, which also keeps other leaves from claiming the
            // ghost.
            EXPECT_FALSE(ghost->CanCollide()) << c.what;
        }
        // Destroying the leaf in mid-catch has to free the ghost, otherwise the next case would
        // start with it still held.
        leaf->DestroyMe();
        EXPECT_FALSE(ghost->caughtByWiyanaLeaf()) << "a destroyed leaf lets go: " << c.what;
        manager_->DestroyMarkedObjects();
    }

    // Two stopping on it together: the first of the ghosts' list.
    ghost->ChangeState(GhostState::NORMAL, false);
    Ghost* later = GhostAt(EGhostID::CORLET, 1, 8);
    ghost->SetPosition(Centre(1, 8));
    WiyanaLeaf* leaf = LeafAt(1, 8);
    Step();
    EXPECT_EQ(leaf->linkedGhostID(), EGhostID::KEMMO);
    EXPECT_FALSE(later->caughtByWiyanaLeaf());
}

TEST_F(WiyanaTest, AFrightenedGhostIsCarriedToTheNestAndLeavesItStillFrightened) {
    UseThemedRound(kGlade, kWiyanaLetters);
    Ghost* ghost = GhostAt(EGhostID::SOLLO, 5, 8);
    ASSERT_NE(ghost, nullptr);
    // Thirty seconds of blue time keep the fright from running out while the wind blows, so the
    // state check at the end tests the teleport alone.
    level_->SetBlueTimeTimer(30.0f);
    ghost->ChangeState(GhostState::FRIGHTENED, false);
    WiyanaLeaf* leaf = LeafAt(5, 8);
    ASSERT_NE(leaf, nullptr);
    Step();
    ASSERT_TRUE(ghost->caughtByWiyanaLeaf());

    // Held on the leaf: the ghosts' own step does not move it.
    const kiln::Vec2 held = ghost->GetPosition();
    // The limit of 2000 steps makes a leaf that never lets go fail the test instead of hanging it.
    for (int i = 0; i < 2000 && ghost->caughtByWiyanaLeaf(); ++i) {
        EXPECT_FLOAT_EQ(ghost->GetPosition().x, held.x);
        EXPECT_FLOAT_EQ(ghost->GetPosition().y, held.y);
        StepAll(1, 0.05f);
    }
    // TeleportGhost only requests the second wind; one more step makes it the current state.
    Step();
    ASSERT_EQ(leaf->crtAnimState(), static_cast<int>(LeafState::WIND_AFTER_TELEPORT));
    EXPECT_FALSE(ghost->caughtByWiyanaLeaf());
    EXPECT_FLOAT_EQ(ghost->GetPosition().x, ghost->positionInNest().x);
    EXPECT_FLOAT_EQ(ghost->GetPosition().y, ghost->positionInNest().y);
    EXPECT_EQ(ghost->rms().m_crtMovingStateType, Ghost::EMovingStateTypes::EXIT_NEST);
    EXPECT_EQ(ghost->crtState(), GhostState::FRIGHTENED) << "not killed, still frightened";

    for (int i = 0; i < 2000 && !Gone(*leaf); ++i) Step(1, 0.05f);
    EXPECT_TRUE(Gone(*leaf)) << "the leaf ends with its last animation";
}

TEST_F(WiyanaTest, ALeafThatCatchesNobodyWithersAndNomzoPassesOverIt) {
    UseThemedRound(kGlade, kWiyanaLetters);
    WiyanaLeaf* leaf = LeafAt(5, 8);
    ASSERT_NE(leaf, nullptr);
    // Nomzo stands on the leaf the whole time, so any points for touching it would show in the
    // score.
    AddNomzo(5, 8);
    const int before = Score();
    for (int i = 0; i < 200 && !Gone(*leaf); ++i) Step();
    EXPECT_TRUE(Gone(*leaf));
    EXPECT_EQ(Score(), before);
    EXPECT_FALSE(stageMaze_->GetTile(Tile(5, 8))->HasContentOfType(QUILLO_WIYANA_LEAF));
}

TEST_F(WiyanaTest, AGhostWalkingOverALeafIsCaughtOnTheWay) {
    UseThemedRound(kGlade, kWiyanaLetters);
    // This must precede LeafAt, because a leaf copies its duration in Init. At 100 seconds it
    // cannot wither before the ghost has covered the six tiles.
    globals_.m_fQuilloWiyanaLeafDuration = 100.0f;
    GhostTuning::Get().speedNormal = 7.0f;
    Ghost* ghost = GhostAt(EGhostID::KEMMO, 1, 14);
    WiyanaLeaf* leaf = LeafAt(1, 8);
    ASSERT_TRUE(ghost && leaf);
    for (int i = 0; i < 120 && !ghost->caughtByWiyanaLeaf(); ++i) StepAll();
    EXPECT_TRUE(ghost->caughtByWiyanaLeaf()) << "a step of the ghost never skips the catch";
    EXPECT_EQ(ghost->crtCellId(), Tile(1, 8));
}

}  // namespace
}  // namespace nomzo::testing
