/*
 * Checks when Nivra's blast starts, whom it freezes and what state a thawed ghost returns to. The
 * fixture pins her to column 8 of the hall's top corridor, so distances can be read off as column
 * differences. The tests set the eaten-pellet count themselves and then call her hook, and they
 * step either the maze objects alone or the whole round, depending on whether ghost timers should
 * run.
 */
#include "game/themed/nivra.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/actors/ghosts/ghost_tuning.h"
#include "game/round_model/data/gameplay_globals_data.h"
#include "game/themed/testing/themed_test_fixture.h"

namespace nomzo::testing {
namespace {

using enum EInteractiveObjectType;
using NivraState = Nivra::ENivraState;
using GhostState = Ghost::EState;

// 'V' Nivra on a road tile.
const ThemedLetters kNivraLetters{{'V', {QUILLO_NIVRA}}};

// One long corridor: Nivra in its middle.
const std::vector<std::string> kNivraHall{
    "#################",  // 0
    "#       V       #",  // 1
    "# ############# #",  // 2
    "#               #",  // 3
    "#################",  // 4
};

class NivraTest : public ThemedTest {
protected:
    NivraTest() {
        // Without speed she stays on her start tile, and the reach of the blast depends on the
        // ghosts' places alone.
        globals_.m_fQuilloNivraSpeed = 0.0f;
        globals_.m_fQuilloNivraChaseRange = 4.0f;
        globals_.m_nQuilloNivraExplosionCooldown = 10;
        globals_.m_nQuilloNivraExplosionRadius = 3;
        globals_.m_fQuilloNivraFreezeTimingStart = 0.2f;
        globals_.m_fQuilloNivraFreezeTimingEnd = 0.7f;
        // Written again for each test, so the short freeze set by the last test does not carry
        // over to the others.
        GhostTuning::Globals().m_fQuilloNivraFreezeDuration = 30.0f;
    }

    Nivra* TheNivra() const { return First<Nivra>(QUILLO_NIVRA); }

    // The round's eaten-pellet count becomes n and the hook hears of it.
    void PelletCount(Nivra& nivra, int n) {
        // The count goes first, because the hook reads it from the round and is not handed it.
        level_->SetCrtNumOfPelletsEaten(n);
        nivra.OnPelletEaten();
    }
};

TEST_F(NivraTest, BlastsStartAtMultiplesOfTheCooldownUnlessOneIsRunning) {
    UseThemedRound(kNivraHall, kNivraLetters);
    Nivra* nivra = TheNivra();
    ASSERT_NE(nivra, nullptr);
    const int blast = static_cast<int>(NivraState::ICE_BLAST);
    struct Case {
        int cooldown;
        NivraState state;
        int count;
        bool starts;
        const char* what;
    };
    // The last two rows use a count that would otherwise cause trouble or pass: 10 % 0 is
    // undefined, and 10 % -5 is 0, so only the guard on the cooldown holds that blast back.
    const Case cases[] = {
        {10, NivraState::WALK_LEFT, 9, false, "not a multiple"},
        {10, NivraState::WALK_LEFT, 10, true, "the first multiple"},
        {10, NivraState::WALK_DOWN, 30, true, "a later multiple"},
        {10, NivraState::ICE_BLAST_RECOVER, 20, true, "recovering starts a new one"},
        {10, NivraState::ICE_BLAST, 20, false, "a blast is running"},
        {0, NivraState::WALK_LEFT, 10, false, "a cooldown of 0 is off"},
        {-5, NivraState::WALK_LEFT, 10, false, "a negative cooldown is off"},
    };
    for (const Case& c : cases) {
        globals_.m_nQuilloNivraExplosionCooldown = c.cooldown;
        nivra->SetCrtAnimState(static_cast<int>(c.state));
        // Both states are forced, or the blast requested by one row would still be pending in the
        // next.
        nivra->record().m_eNextAnimState = static_cast<int>(c.state);
        PelletCount(*nivra, c.count);
        // Nothing steps in this test, so a started blast shows only as the pending state.
        EXPECT_EQ(nivra->nextAnimState() == blast && c.state != NivraState::ICE_BLAST, c.starts)
            << c.what;
    }
}

TEST_F(NivraTest, TheBlastFreezesEachGhostInReachOnceAcrossItsWindow) {
    UseThemedRound(kNivraHall, kNivraLetters);
    Nivra* nivra = TheNivra();
    ASSERT_NE(nivra, nullptr);
    // With radius 3 the limit is 9: this ghost's 2 columns give 4, the next one's 6 give 36. The
    // other two stand at 1 and 2 columns, so only the nest and death can spare them.
    Ghost* near = GhostAt(EGhostID::DRAVO, 1, 6);    // 2 columns away
    Ghost* later = GhostAt(EGhostID::SOLLO, 1, 14);  // 6 columns away
    Ghost* nested = GhostAt(EGhostID::KEMMO, 1, 9);  // in reach, in the nest
    Ghost* dead = GhostAt(EGhostID::CORLET, 1, 10);  // in reach, dead
    ASSERT_TRUE(near && later && nested && dead);
    nested->SetCurrentMovingState(Ghost::EMovingStateTypes::WAIT_IN_NEST, true);
    dead->ChangeState(GhostState::DEAD, false);
    // Only the maze objects step, so the ghosts stay where they were put.
    const auto stepObjects = [&] { manager_->StepUpdate(1.0f / 60.0f, 1.0f / 60.0f); };

    PelletCount(*nivra, 10);
    // One step turns the requested blast into the current state.
    stepObjects();
    ASSERT_TRUE(nivra->IsInState(NivraState::ICE_BLAST));
    EXPECT_FLOAT_EQ(nivra->GetCurrentSpeed(), 0.0f);
    // The bound of 20000 steps makes an animation that never advances fail the checks below
    // instead of hanging the test.
    for (int i = 0; i < 20000 && !themed::ProgressReached(*nivra, 0.2f); ++i) stepObjects();
    // Were the state already the recovery, the window would have closed and the list checked below
    // would be empty.
    ASSERT_TRUE(nivra->IsInState(NivraState::ICE_BLAST));
    EXPECT_EQ(near->crtState(), GhostState::FRIGHTENED_NIVRA);
    EXPECT_NE(later->crtState(), GhostState::FRIGHTENED_NIVRA) << "out of reach";
    EXPECT_NE(nested->crtState(), GhostState::FRIGHTENED_NIVRA) << "in the nest";
    EXPECT_EQ(dead->crtState(), GhostState::DEAD);
    EXPECT_EQ(nivra->m_arrFrozenGhostsIDs, std::vector<EGhostID>{EGhostID::DRAVO});

    // Still in the window: the frozen ghost is not frozen again (its freeze
    // time is not restarted), a ghost arriving in reach freezes on arrival.
    near->rms().m_fFrightenedGenericTimer = 5.0f;
    // Three columns away gives 9 <= 9, so the edge of the circle counts as in reach.
    MoveGhost(*later, 1, 11);
    stepObjects();
    ASSERT_TRUE(nivra->IsInState(NivraState::ICE_BLAST)) << "the window is still open";
    EXPECT_EQ(later->crtState(), GhostState::FRIGHTENED_NIVRA);
    // The 5 is a marker: a second freeze would have replaced it with the tuned 30, and since
    // ghosts are not stepped here it does not run down either.
    EXPECT_FLOAT_EQ(near->frightenedGenericTimer(), 5.0f);

    // The window closes into the recovery, which ends in walking.
    for (int i = 0; i < 20000 && nivra->IsInState(NivraState::ICE_BLAST); ++i) stepObjects();
    EXPECT_TRUE(nivra->IsInState(NivraState::ICE_BLAST_RECOVER));
    EXPECT_TRUE(nivra->m_arrFrozenGhostsIDs.empty());
    // An animation restarted for the recovery would stand near 0, not at the 0.7 where the window
    // closed.
    EXPECT_GE(nivra->GetCurrentAnimProgressNormalized(), 0.7f) << "the same animation runs on";
    for (int i = 0; i < 20000 && nivra->IsBlasting(); ++i) stepObjects();
    EXPECT_FALSE(nivra->IsBlasting());
}

TEST_F(NivraTest, AFreezeEndsFrightenedDuringFrightenedTimeAndNormalOtherwise) {
    UseThemedRound(kNivraHall, kNivraLetters);
    GhostTuning::Globals().m_fQuilloNivraFreezeDuration = 0.2f;
    Ghost* ghost = GhostAt(EGhostID::DRAVO, 3, 4);
    ASSERT_NE(ghost, nullptr);
    for (const bool blue : {true, false}) {
        // The 5 seconds must outlast the steps below, so that frightened time is still running
        // when the freeze of 0.2 ends; -1 stands for none running.
        level_->SetBlueTimeTimer(blue ? 5.0f : -1.0f);
        ghost->SetFrightenedByNivra();
        EXPECT_EQ(ghost->crtState(), GhostState::FRIGHTENED_NIVRA);
        // Enough steps to outlast the short freeze. The whole round is stepped, because the
        // ghost's own step runs its freeze time down.
        StepAll(30);
        EXPECT_EQ(ghost->crtState(), blue ? GhostState::FRIGHTENED : GhostState::NORMAL)
            << (blue ? "frightened time runs" : "no frightened time");
        // Puts the ghost back to normal, so the second pass does not start from the frightened
        // state left by the first.
        ghost->ChangeState(GhostState::NORMAL, false);
    }
}

}  // namespace
}  // namespace nomzo::testing
