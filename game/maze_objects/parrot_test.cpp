// The pirate hat's parrot catching a ghost, its life and its resume.
#include "game/maze_objects/parrot.h"

#include <gtest/gtest.h>

#include "game/maze_objects/testing/fire_test_fixture.h"

namespace nomzo::testing {
namespace {

using enum EInteractiveObjectType;
using GhostState = Ghost::EState;
using ParrotState = EParrotState;

// Catching and resuming are tested through the manager of HazardsTest, with the pirate hat's
// values fixed here so that the tests can name exact times and scores.
class ParrotTest : public HazardsTest {
protected:
    // Puts on the pirate hat before adding the parrot, with an active time of 30, a catch time of
    // 12 and 300 points for a caught ghost. The numbers expected in the tests come from these
    // values. Gives null when the manager adds nothing or adds an object of another class, so
    // callers assert on it.
    Parrot* DropParrot(int row, int col) {
        UseHat(EHatType::HAT_PIRATE, {{"m_fParrotActiveTime", 30.0},
                                      {"m_fParrotFreezeEffectTime", 12.0},
                                      {"m_nScorePerGhostWithParrotEffect", 300}});
        return dynamic_cast<Parrot*>(
            manager_->AddInteractiveObject(HAT_PIRATE__PARROT, Tile(row, col)));
    }
};

TEST_F(ParrotTest, TheFirstGhostIsCaughtAndTheNextPassesBy) {
    UseRound(kCorridors);
    Parrot* parrot = DropParrot(1, 3);
    ASSERT_NE(parrot, nullptr);
    EXPECT_FLOAT_EQ(parrot->autodestroyTimer(), 30.0f);
    EXPECT_TRUE(parrot->IsParrotInIdleMode());
    // Both ghosts stand on the parrot's own tile before the step, so both are in reach at once and
    // only the rule of a single catch keeps the second one NORMAL.
    Ghost* first = GhostAt(EGhostID::KEMMO, 1, 3);
    Ghost* second = GhostAt(EGhostID::CORLET, 1, 3);
    ASSERT_TRUE(first && second);

    Step();
    EXPECT_EQ(parrot->parrotState(), ParrotState::ATTACK_START);
    EXPECT_EQ(parrot->parrotGhostID(), EGhostID::KEMMO);
    EXPECT_EQ(first->crtState(), GhostState::FRIGHTENED_PARROT);
    EXPECT_FLOAT_EQ(first->rms().m_fFrightenedParrotTimer, 12.0f);
    EXPECT_EQ(first->GetPosition(), parrot->position());
    // The timer is replaced, not extended: it goes from 30 to 12, where adding the catch time
    // would give about 42.
    EXPECT_FLOAT_EQ(parrot->autodestroyTimer(), 12.0f) << "it now lives as long as the catch";
    EXPECT_EQ(second->crtState(), GhostState::NORMAL);

    // Eating the caught ghost scores the parrot's score and frees the parrot.
    const int score = Score();
    // The score is read just before the kill, so the difference of 300 holds only what the kill
    // itself adds.
    first->KillMe(true);
    EXPECT_EQ(Score() - score, 300);
    EXPECT_TRUE(parrot->markedToDestroy());
}

TEST_F(ParrotTest, DeadAndBurningGhostsAreNotCaughtFrightenedOnesAre) {
    const struct {
        GhostState state;
        bool caught;
    } cases[] = {{GhostState::DEAD, false},
                 {GhostState::FRIGHTENED_FIRE_KILL, false},
                 {GhostState::FRIGHTENED, true},
                 {GhostState::FRIGHTENED_FIRE, true}};
    // A new round for each state keeps a parrot that has already caught something, or its ghost,
    // out of the next case.
    for (const auto& c : cases) {
        UseRound(kCorridors);
        Parrot* parrot = DropParrot(3, 4);
        Ghost* ghost = GhostAt(EGhostID::DRAVO, 3, 4);
        ASSERT_TRUE(parrot && ghost);
        ghost->ChangeState(c.state, false);
        // Called directly instead of through Step(), so the parrot sees exactly the state set on
        // the line above, before a step could change it.
        parrot->OnCollidedWithGhost(*ghost);
        EXPECT_EQ(!parrot->IsParrotInIdleMode(), c.caught) << kiln::EnumName(c.state);
    }
}

TEST_F(ParrotTest, ACatchEndsWithItsAnimationsAsTheTimeRunsOut) {
    UseRound(kCorridors);
    Parrot* parrot = DropParrot(1, 5);
    Ghost* ghost = GhostAt(EGhostID::SOLLO, 1, 5);
    ASSERT_TRUE(parrot && ghost);
    // The length is read from the parrot's own array, indexed by state. It must be above 0, or the
    // timer check in the loop below would have no room to pass.
    const float end = parrot->m_arrAnimDuration[static_cast<std::size_t>(ParrotState::ATTACK_END)];
    ASSERT_GT(end, 0.0f) << "the shipped animations give the end its length";
    Step();
    // Starts with the state right after the catch and grows only on a change, so it ends up as the
    // order of states the parrot went through.
    std::vector<ParrotState> seen{parrot->parrotState()};
    // The loop ends when the manager no longer knows the id. The cap of 1200 passes is 20 seconds
    // at 60 steps a second, well over the catch time of 12, and stops a parrot that stays from
    // hanging the test.
    for (int i = 0; i < 60 * 20 && manager_->FindObjectByUniqueID(parrot->uniqueID()); ++i) {
        Step();
        if (parrot->parrotState() != seen.back()) seen.push_back(parrot->parrotState());
        if (parrot->parrotState() == ParrotState::ATTACK_END) {
            // The end animation may start only once less time is left than it lasts, so that it
            // runs out together with the catch. If it lasted 1 second, ATTACK_END with 1.5 seconds
            // left would fail here.
            EXPECT_LT(parrot->autodestroyTimer(), end);
        }
    }
    EXPECT_EQ(manager_->FindObjectByUniqueID(parrot->uniqueID()), nullptr);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), ParrotState::ATTACK_START);
    EXPECT_EQ(seen.back(), ParrotState::ATTACK_END);
}

// A resume doesn't replay an opening animation: IDLE_SPAWN comes back as IDLE_IDLE and
// ATTACK_START as ATTACK_IDLE. ATTACK_END steps back to ATTACK_TREMBLE, while the other four
// states return unchanged.
TEST_F(ParrotTest, AResumedParrotShowsTheStateItWasSavedIn) {
    const struct {
        ParrotState saved;
        ParrotState restored;
    } cases[] = {{ParrotState::IDLE_SPAWN, ParrotState::IDLE_IDLE},
                 {ParrotState::IDLE_IDLE, ParrotState::IDLE_IDLE},
                 {ParrotState::IDLE_END, ParrotState::IDLE_END},
                 {ParrotState::ATTACK_START, ParrotState::ATTACK_IDLE},
                 {ParrotState::ATTACK_IDLE, ParrotState::ATTACK_IDLE},
                 {ParrotState::ATTACK_TREMBLE, ParrotState::ATTACK_TREMBLE},
                 {ParrotState::ATTACK_END, ParrotState::ATTACK_TREMBLE}};
    for (const auto& c : cases) {
        UseRound(kCorridors);
        Parrot* parrot = DropParrot(3, 2);
        ASSERT_NE(parrot, nullptr);
        // The record is written directly, so a state can be saved without playing through a catch.
        // The time of 7.5 differs from both 30 and 12, which would show a resume that restarts
        // either timer.
        parrot->record().m_eParrotState = c.saved;
        parrot->record().m_eParrotGhostID = EGhostID::CORLET;
        parrot->SetAutodestroyTimer(7.5f);
        // The id is taken before the resume because the parrot is looked up anew afterwards; the
        // old pointer isn't used again.
        const int id = parrot->uniqueID();
        SaveAndResume();
        auto* back = dynamic_cast<Parrot*>(manager_->FindObjectByUniqueID(id));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->parrotState(), c.restored) << kiln::EnumName(c.saved);
        EXPECT_EQ(back->parrotGhostID(), EGhostID::CORLET);
        EXPECT_FLOAT_EQ(back->autodestroyTimer(), 7.5f);
    }
}

}  // namespace
}  // namespace nomzo::testing
