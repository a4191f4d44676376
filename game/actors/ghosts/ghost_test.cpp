/*
 * Tests the behaviour that ghosts share: the speed each situation gives, what a change of state
 * resets, who can be stunned, and the choice of a random target. The speed test is a table run
 * through GoogleTest parameters, where each row makes one ghost, steps it once and measures how
 * far it moved. The other tests call the ghost's setters directly and read the result without
 * advancing time. They also write to GhostTuning, which is shared by all ghosts.
 */
#include "game/actors/ghosts/ghost.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/actors/ghosts/testing/ghost_test_fixture.h"
#include "game/round_model/data/gameplay_globals_data.h"

namespace nomzo::testing {
namespace {

using EState = Ghost::EState;

struct SpeedCase {
    const char* name;
    EState state;
    bool stunned;
    bool tunnel;
    float expected;
};

// GhostTest already derives from testing::Test, so WithParamInterface adds the parameter alone;
// TestWithParam would bring in a second Test base.
class GhostSpeed : public GhostTest, public ::testing::WithParamInterface<SpeedCase> {};

// A long corridor with a tunnel at both ends of row 1.
std::vector<std::string> Corridor() {
    return {"############", "............", "############"};
}

TEST_P(GhostSpeed, TheSituationGivesTheSpeed) {
    const SpeedCase& c = GetParam();
    GhostTuning& t = GhostTuning::Get();
    // The four speeds differ, so the distance moved tells which one was used. They are set before
    // the ghost is made, in case it copies them on creation.
    t.speedNormal = 4.0f;
    t.speedFrightened = 2.0f;
    t.speedDead = 8.0f;
    t.speedOnASpeedSlowTile = 1.0f;
    UseMaze(Corridor());
    Ghost* ghost = MakeGhost<Ghost>(EGhostID::DRAVO);
    // The tunnel case starts at x = -1, one tile outside the left edge of the maze, where the slow
    // speed applies.
    const kiln::Vec2 start = c.tunnel ? kiln::Vec2{-1.0f, 1.5f} : Centre(1, 2);
    PlaceInMaze(*ghost, start, DirectionVector2::right);
    // The target lies 8 tiles from the normal start, while the fastest case moves 8 x 0.1 = 0.8,
    // so no ghost reaches it and turns within the step.
    ghost->SetTargetPoint(Centre(1, 10));
    // The parrot hold has its own timer, so it is entered through its setter with a time far
    // longer than the step.
    if (c.state == EState::FRIGHTENED_PARROT) {
        ghost->SetFrightenedParrot(5.0f);
    } else {
        ghost->ChangeState(c.state, false);
    }
    if (c.stunned) ghost->OnSetStunEffect(true, EStunnedBy::HAT_ZEUS);
    ghost->StepUpdate(0.1f, 0.1f);
    // For the normal case the ghost must have moved 4 x 0.1 = 0.4. The eyes keep their 8 in a
    // tunnel, so slow tiles do not apply to them.
    EXPECT_NEAR(ghost->GetPosition().x - start.x, c.expected * 0.1f, 1e-4f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, GhostSpeed,
    ::testing::Values(SpeedCase{"normal", EState::NORMAL, false, false, 4.0f},
                      SpeedCase{"frightened", EState::FRIGHTENED, false, false, 2.0f},
                      SpeedCase{"eyes", EState::DEAD, false, false, 8.0f},
                      SpeedCase{"stunned", EState::NORMAL, true, false, 0.0f},
                      SpeedCase{"held by a parrot", EState::FRIGHTENED_PARROT, false, false, 0.0f},
                      SpeedCase{"under the lamp", EState::FRIGHTENED_ORLENA_LAMP, false, false,
                                0.0f},
                      SpeedCase{"petrified", EState::PETRIFIED_SELKA, false, false, 0.0f},
                      SpeedCase{"normal in a tunnel", EState::NORMAL, false, true, 1.0f},
                      SpeedCase{"eyes in a tunnel", EState::DEAD, false, true, 8.0f}),
    [](const ::testing::TestParamInfo<SpeedCase>& param) {
        std::string name = param.param.name;
        // GoogleTest accepts only letters, digits and underscores in these names, so "held by a
        // parrot" becomes "held_by_a_parrot". The names must also stay distinct after the
        // replacement.
        for (char& ch : name) {
            // isalnum is undefined for negative values, which a plain char may hold.
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return name;
    });

TEST_F(GhostTest, StateChangesRestartTheBlueLookAndDeathClearsTheHolds) {
    UseMaze(NestMazeRows());
    Ghost* ghost = MakeGhost<GhostSollo>(EGhostID::SOLLO);
    ghost->ChangeState(EState::FRIGHTENED, false);
    ghost->SetFrightenedColor(Ghost::EFrightenedColor::WHITE);
    // Entering the current state again changes nothing unless the second argument is true; then
    // the look starts over in blue.
    ghost->ChangeState(EState::FRIGHTENED, false);
    EXPECT_EQ(ghost->frightenedColor(), Ghost::EFrightenedColor::WHITE);
    ghost->ChangeState(EState::FRIGHTENED, true);
    EXPECT_EQ(ghost->frightenedColor(), Ghost::EFrightenedColor::BLUE);

    ghost->SetIvoraCharm(IvoraCharm::EIvoraCharmState::MUSICAL_NOTE);
    ghost->SetDancingYelvi(true);
    ghost->SetAttackedBySpellID(5);
    ghost->OnSetStunEffect(true, EStunnedBy::HAT_ZEUS);
    ghost->ChangeState(EState::DEAD, false);
    // The repeated call checks that dying twice leaves the holds cleared.
    ghost->ChangeState(EState::DEAD, false);
    EXPECT_EQ(ghost->ivoraCharmState(), IvoraCharm::EIvoraCharmState::NULL_);
    EXPECT_FALSE(ghost->dancingYelvi());
    EXPECT_EQ(ghost->attackedBySpellID(), -1);
    EXPECT_FALSE(ghost->stunEffect());
    // The eyes are not stunned again.
    ghost->OnSetStunEffect(true, EStunnedBy::HAT_ZEUS);
    EXPECT_FALSE(ghost->stunEffect());
}

TEST_F(GhostTest, AQuizzetStunMissesGhostsInTheNestAndMorloTimeAddsUp) {
    UseMaze(NestMazeRows());
    Ghost* sollo = MakeGhost<GhostSollo>(EGhostID::SOLLO);
    sollo->OnSetStunEffect(true, EStunnedBy::QUILLO_QUIZZET);
    EXPECT_FALSE(sollo->stunEffect());
    sollo->OnSetStunEffect(true, EStunnedBy::HAT_ZEUS);
    EXPECT_TRUE(sollo->stunEffect());

    GhostTuning::Globals().m_fQuilloMorloGhostGlitchDuration = 3.0f;
    // A timer below zero counts as empty: the first glitch gives 3, not -2 + 3 = 1, and the second
    // adds up to 6.
    sollo->SetFrightenedGenericTimer(-2.0f);
    sollo->SetFrightenedMorloGlitch();
    EXPECT_FLOAT_EQ(sollo->frightenedGenericTimer(), 3.0f);
    sollo->SetFrightenedMorloGlitch();
    EXPECT_FLOAT_EQ(sollo->frightenedGenericTimer(), 6.0f);
    EXPECT_EQ(sollo->crtState(), EState::FRIGHTENED_MORLO);
}

TEST_F(GhostTest, ARandomTargetLooksAtTheTileOnScreenInEachDirection) {
    // A ghost in a vertical corridor may only go up or down; heading up it
    // may not reverse, so its random target is the tile above it, and
    // heading down the tile below it.
    UseMaze({"###", "#.#", "#.#", "#.#", "###"});
    Ghost* ghost = MakeGhost<Ghost>(EGhostID::DRAVO);
    PlaceInMaze(*ghost, Centre(2, 1), DirectionVector2::up);
    // The choice is random, so it is repeated to make a wrong direction unlikely to slip through.
    // Row 1 is above row 2, as rows count downwards while y grows upwards.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(ghost->GetRandomTarget(), Centre(1, 1));
    ghost->SetDirection(DirectionVector2::down);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(ghost->GetRandomTarget(), Centre(3, 1));
}

}  // namespace
}  // namespace nomzo::testing
