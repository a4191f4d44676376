/*
 * Steps a small round and checks how Tressa's swing runs from start to end: which ghosts start it,
 * when the stun lands, and when a held ghost is let go. The tests follow two marks that must
 * agree: the ghost's attackedBySpellID, which holds her unique id while she has it, and her
 * targetGhost, which names the ghost she swings at. Tuning is set in the fixture's constructor,
 * then a round is built, then ghosts are placed around her tile, row 3 and column 3, before any
 * step runs.
 */
#include "game/themed/tressa.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/actors/ghosts/ghost.h"
#include "game/round_model/data/gameplay_globals_data.h"
#include "game/themed/testing/themed_test_fixture.h"

namespace nomzo::testing {
namespace {

using enum EInteractiveObjectType;
using TS = Tressa::ETressaState;

const ThemedLetters kTressaLetters{{'T', {QUILLO_TRESSA}}};

// An open yard with Tressa in the middle of it.
const std::vector<std::string> kTressaYard{
    "#######",  // 0
    "#     #",  // 1
    "#     #",  // 2
    "#  T  #",  // 3
    "#     #",  // 4
    "#     #",  // 5
    "#######",  // 6
};

class TressaTest : public ThemedTest {
protected:
    TressaTest() {
        // She stands on her tile unless a test lets her walk.
        globals_.m_fQuilloTressaSpeed = 0.0f;
        globals_.m_fQuilloTressaChaseRange = 3.0f;
        // A share of the swing animation, not seconds: the stun test compares it with her
        // normalized progress.
        globals_.m_fQuilloTressaSmackTiming = 0.4f;
        globals_.m_fQuilloTressaSmackBlueTime = 5.0f;
        // The ghosts read the stun length from a tuning object of their own, so the same 5 seconds
        // is set in both places.
        GhostTuning::Globals().m_fQuilloTressaSmackBlueTime = 5.0f;
    }

    Tressa* UseTressaRound() {
        UseThemedRound(kTressaYard, kTressaLetters);
        return First<Tressa>(QUILLO_TRESSA);
    }

    // Tests the condition before each step, so one that already holds costs no step. It is
    // evaluated again for the result and must therefore have no side effects.
    bool StepUntil(const std::function<bool()>& done, int limit = 3000) {
        for (int i = 0; i < limit && !done(); ++i) StepAll();
        return done();
    }
};

TEST_F(TressaTest, SheSwingsAtAGhostOnAnyOfHerFourNeighbours) {
    struct Case {
        const char* what;
        int row, col;
        Ghost::EState state;
        int swing;  // -1: none
    };
    using S = Ghost::EState;
    // Rows count downwards from the top of the yard, so with her on (3,3) the tile (4,3) is below
    // and (2,3) above. Tile (3,5) shares her row but lies two columns off.
    const Case cases[] = {
        {"below", 4, 3, S::NORMAL, static_cast<int>(TS::SMACK_DOWN)},
        {"above", 2, 3, S::NORMAL, static_cast<int>(TS::SMACK_UP)},
        {"left", 3, 2, S::NORMAL, static_cast<int>(TS::SMACK_LEFT)},
        {"right", 3, 4, S::NORMAL, static_cast<int>(TS::SMACK_RIGHT)},
        {"two tiles away", 3, 5, S::NORMAL, -1},
        {"diagonal", 4, 4, S::NORMAL, -1},
        {"frightened", 4, 3, S::FRIGHTENED, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new round for each case, so a hold or a swing from the previous one cannot decide this
        // one.
        Tressa* tressa = UseTressaRound();
        ASSERT_NE(tressa, nullptr);
        Ghost* ghost = GhostAt(EGhostID::SOLLO, c.row, c.col);
        ASSERT_NE(ghost, nullptr);
        ghost->ChangeState(c.state, false);
        StepAll();
        const bool swings = c.swing >= 0;
        // One comparison serves both outcomes: the ids must match where a swing is expected and
        // differ where it is not.
        EXPECT_EQ(ghost->attackedBySpellID() == tressa->uniqueID(), swings);
        EXPECT_EQ(tressa->targetGhost() == EGhostID::SOLLO, swings);
        if (swings) {
            // The swing is read as the requested state, which is set by the end of the first step.
            // Tests that need IsSmacking take a second step first.
            EXPECT_EQ(tressa->nextAnimState(), c.swing);
        }
    }
}

TEST_F(TressaTest, AGhostInTheNestBesideHerIsLeftAlone) {
    ASSERT_NE(UseTressaRound(), nullptr);
    Ghost* ghost = GhostAt(EGhostID::SOLLO, 4, 3);
    ASSERT_NE(ghost, nullptr);
    ghost->rms().m_crtMovingStateType = Ghost::EMovingStateTypes::EXIT_NEST;
    // Stepping her alone leaves the ghost's hand-set moving state as it is until she has looked at
    // it.
    First<Tressa>(QUILLO_TRESSA)->StepUpdate(1.0f / 60.0f, 1.0f / 60.0f);
    EXPECT_EQ(ghost->attackedBySpellID(), -1);
}

TEST_F(TressaTest, TheSmackStunsTheGhostEdibleAndStillAtTheTiming) {
    Tressa* tressa = UseTressaRound();
    ASSERT_NE(tressa, nullptr);
    Ghost* ghost = GhostAt(EGhostID::SOLLO, 3, 4);
    ASSERT_NE(ghost, nullptr);
    StepAll();
    // Taken after the first step, once she holds the ghost, so movement before the hold does not
    // count.
    const kiln::Vec2 held = ghost->GetPosition();
    ASSERT_TRUE(StepUntil([&] { return ghost->crtState() == Ghost::EState::FRIGHTENED_TRESSA; }));
    // StepUntil stops at the first step that shows the stun, so progress below 0.4 here would mean
    // it landed early.
    EXPECT_GE(tressa->GetCurrentAnimProgressNormalized(), 0.4f);
    // The stun ends the hold: both marks are cleared in the middle of the swing, while the ghost
    // stays still because of its new state.
    EXPECT_EQ(ghost->attackedBySpellID(), -1);
    EXPECT_EQ(tressa->targetGhost(), EGhostID::NULL_);
    EXPECT_TRUE(Ghost::IsEdibleState(ghost->crtState()));
    EXPECT_NEAR(ghost->frightenedGenericTimer(), 5.0f, 0.1f);
    StepAll(30);
    EXPECT_FLOAT_EQ(ghost->GetPosition().x, held.x) << "stunned, it does not move";
    ASSERT_TRUE(StepUntil([&] { return !tressa->IsSmacking(); }));
    // Relies on the walk states being numbered up to WALK_DOWN, with the smack states above them.
    EXPECT_LE(tressa->crtAnimState(), static_cast<int>(TS::WALK_DOWN)) << "back to her walk";
}

TEST_F(TressaTest, AGhostFrightenedMidSwingIsLetGoUnstunned) {
    Tressa* tressa = UseTressaRound();
    ASSERT_NE(tressa, nullptr);
    Ghost* ghost = GhostAt(EGhostID::SOLLO, 3, 4);
    ASSERT_NE(ghost, nullptr);
    StepAll(2);
    ASSERT_TRUE(tressa->IsSmacking());
    level_->StartBlueTime(5.0f);
    ASSERT_EQ(ghost->crtState(), Ghost::EState::FRIGHTENED);
    StepAll();
    EXPECT_EQ(ghost->attackedBySpellID(), -1);
    EXPECT_EQ(tressa->targetGhost(), EGhostID::NULL_);
    EXPECT_FALSE(tressa->IsSmacking()) << "she walks on at once";
    // Runs on after the release to show that the broken-off swing does not turn the plain fright
    // into her stun later.
    StepAll(60);
    EXPECT_EQ(ghost->crtState(), Ghost::EState::FRIGHTENED);
}

// Two ghosts beside her in one step: both held and heard, the later one in
// the ghost list is stunned first, the other right after the swing.
TEST_F(TressaTest, TwoNeighboursAreBothHeldAndStunnedOneAfterTheOther) {
    Tressa* tressa = UseTressaRound();
    ASSERT_NE(tressa, nullptr);
    Ghost* first = GhostAt(EGhostID::DRAVO, 2, 3);
    Ghost* second = GhostAt(EGhostID::KEMMO, 3, 2);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    StepAll();
    EXPECT_EQ(first->attackedBySpellID(), tressa->uniqueID());
    EXPECT_EQ(second->attackedBySpellID(), tressa->uniqueID());
    // She holds both ghosts but can name one target, and the later ghost in the list takes the
    // place of the earlier. KEMMO stands on (3,2), hence the swing to the left.
    EXPECT_EQ(tressa->targetGhost(), EGhostID::KEMMO);
    EXPECT_EQ(tressa->nextAnimState(), static_cast<int>(TS::SMACK_LEFT));

    ASSERT_TRUE(StepUntil([&] { return second->crtState() == Ghost::EState::FRIGHTENED_TRESSA; }));
    // Being held does not change a ghost's state, so the first one still counts as normal while it
    // waits for its own swing.
    EXPECT_EQ(first->crtState(), Ghost::EState::NORMAL);
    EXPECT_EQ(first->attackedBySpellID(), tressa->uniqueID()) << "still held";
    ASSERT_TRUE(StepUntil([&] { return first->crtState() == Ghost::EState::FRIGHTENED_TRESSA; }));
    EXPECT_EQ(first->attackedBySpellID(), -1);
}

// Her link names the ghost she swings at, not the other one she holds; a
// death must let both go, or one stands still for the rest of the round.
TEST_F(TressaTest, ADeathMidSwingLeavesEveryGhostFree) {
    Tressa* tressa = UseTressaRound();
    ASSERT_NE(tressa, nullptr);
    Ghost* first = GhostAt(EGhostID::DRAVO, 2, 3);
    Ghost* second = GhostAt(EGhostID::KEMMO, 3, 2);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    StepAll(2);
    ASSERT_TRUE(tressa->IsSmacking());

    manager_->OnNomzoDied();
    ghosts_->ResetAfterNomzoDeath();
    manager_->ResetAfterNomzoDeath();
    // DRAVO is the ghost her link does not name, so clearing the target alone would leave this one
    // held.
    EXPECT_EQ(first->attackedBySpellID(), -1);
    EXPECT_EQ(second->attackedBySpellID(), -1);
    EXPECT_EQ(tressa->targetGhost(), EGhostID::NULL_);
    EXPECT_EQ(tressa->crtTileId(), Tile(3, 3));
    EXPECT_EQ(tressa->nextAnimState(), static_cast<int>(TS::WALK_DOWN));
}

}  // namespace
}  // namespace nomzo::testing
