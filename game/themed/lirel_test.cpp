/*
 * Plays short rounds on a small pond maze and checks the kiss, the frog's life and the ways it
 * ends. A test builds a round with a ghost, lets the first step make the frogs and start the kiss,
 * then drives the frog by steps or by forcing its state. The outcome is read from both sides:
 * whether the frog is enabled, and the ghost's state, visibility and attackedBySpellID, which
 * holds the frog's id while the ghost is held and -1 after release. Settings must therefore be in
 * place before the round is built and stepped.
 */
#include "game/themed/lirel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/themed/testing/themed_test_fixture.h"

namespace nomzo::testing {
namespace {

using enum EInteractiveObjectType;
using FrogState = LirelFrog::ELirelFrogState;
using GhostState = Ghost::EState;
using Moving = Ghost::EMovingStateTypes;

const ThemedLetters kLirelLetters{{'L', {QUILLO_LIREL}}};

// Lirel on row 3, column 4 of the two corridors.
const std::vector<std::string> kPond{
    "#########",  // 0
    "#       #",  // 1
    "# ##### #",  // 2
    "#   L   #",  // 3
    "#########",  // 4
};

class LirelTest : public ThemedTest {
protected:
    // Both movement speeds are 0, so Lirel stays on row 3, column 4, and the tile distances in the
    // tests hold. The show timing of 0.6 lies between the progress values 0.3 and 0.8 that the
    // touching test uses.
    LirelTest() {
        globals_.m_fQuilloLirelMovementSpeed = 0.0f;
        globals_.m_fQuilloNivraChaseRange = 4.0f;
        globals_.m_bQuilloLirelStopOnKiss = true;
        globals_.m_bQuilloLirelMultipleTransformations = false;
        globals_.m_fQuilloLirelFrogMovementSpeed = 0.0f;
        globals_.m_fQuilloLirelFrogDuration = 8.0f;
        globals_.m_fQuilloLirelFrogDetransformShowGhostTiming = 0.6f;
    }

    Lirel* TheLirel() const { return First<Lirel>(QUILLO_LIREL); }

    // The pond with one ghost on (row, col) and the frogs made.
    Ghost* PondWithGhost(int row, int col) {
        // Each call builds the round anew, so the cases of a table do not inherit ghosts or frogs
        // from one another. The frogs come with the first step after this call.
        UseThemedRound(kPond, kLirelLetters);
        Ghost* ghost = GhostAt(EGhostID::DRAVO, row, col);
        return ghost;
    }

    // The pond with a ghost beside Lirel, kissed in the first step: its frog.
    LirelFrog* KissedFrog(Ghost*& ghost) {
        // Column 5 is next to Lirel's column 4, so the step below is enough for the kiss. The
        // ghost goes out through the parameter, and a null result means that the ghost or its frog
        // is not there.
        ghost = PondWithGhost(3, 5);
        if (!ghost) return nullptr;
        StepAll();
        return LirelFrog::FrogOf(*ghost);
    }

    // Puts a kissed frog into `state` at a normalised progress of about
    // `progress` of its animation.
    static void Force(LirelFrog& frog, FrogState state, float progress) {
        // The state is applied first and the frame count set on top of it. The count is cut to a
        // whole frame: 0.8 * 18 = 14.4 gives frame 14, a progress of about 0.78, and 0.3 gives
        // frame 5, about 0.28.
        themed::ApplyStateNow(frog, static_cast<int>(state));
        const int frames = 18;  // six pictures of three game frames
        frog.SetAnimFrameCount(static_cast<int>(progress * frames));
    }
};

// A ghost that is not kissed still gets its frog, so the frog must exist in each case and only its
// being enabled tells whether a kiss took place.
TEST_F(LirelTest, SheKissesOnlyOrdinaryGhostsOnTheTilesNextToHers) {
    struct Case {
        int row;
        int col;
        GhostState state;
        Moving moving;
        bool kissed;
        const char* what;
    };
    // With Lirel on column 4, columns 3 and 5 are one tile away, column 4 is no distance and
    // column 6 is two. The last two cases stand on a tile that would do and fail by the ghost's
    // state or movement alone.
    const Case cases[] = {
        {3, 5, GhostState::NORMAL, Moving::IN_MAZE, true, "on her right"},
        {3, 3, GhostState::NORMAL, Moving::IN_MAZE, true, "on her left"},
        {3, 4, GhostState::NORMAL, Moving::IN_MAZE, false, "on her own tile"},
        {3, 6, GhostState::NORMAL, Moving::IN_MAZE, false, "two tiles away"},
        {3, 5, GhostState::FRIGHTENED, Moving::IN_MAZE, false, "frightened"},
        {3, 5, GhostState::NORMAL, Moving::EXIT_NEST, false, "leaving the nest"},
    };
    for (const Case& c : cases) {
        Ghost* ghost = PondWithGhost(c.row, c.col);
        ASSERT_TRUE(ghost);
        // The ghost's condition has to be set before the step, because the kiss is decided in that
        // first step.
        if (c.state != GhostState::NORMAL) ghost->ChangeState(c.state, true);
        if (c.moving != Moving::IN_MAZE) ghost->SetCurrentMovingState(c.moving, true);
        StepAll();
        Lirel* lirel = TheLirel();
        ASSERT_TRUE(lirel);
        LirelFrog* frog = LirelFrog::FrogOf(*ghost);
        ASSERT_NE(frog, nullptr) << c.what << ": one frog per ghost at her first step";
        EXPECT_EQ(frog->enableMe(), c.kissed) << c.what;
        EXPECT_EQ(ghost->crtState() == GhostState::FRIGHTENED_LIREL, c.kissed) << c.what;
        // The comparison works for both outcomes: without a kiss her id must differ from this
        // frog's id, whatever it holds instead.
        EXPECT_EQ(lirel->frogInProgressID() == frog->uniqueID(), c.kissed) << c.what;
        if (!c.kissed) continue;
        EXPECT_EQ(ghost->attackedBySpellID(), frog->uniqueID()) << "the frog holds the ghost";
        EXPECT_FALSE(ghost->gameObject().activeSelf()) << "the ghost is hidden";
        EXPECT_EQ(frog->crtAnimState(), static_cast<int>(FrogState::TRANSFORMATION_GHOST_TO_FROG));
        EXPECT_FLOAT_EQ(lirel->GetCurrentSpeed(), 0.0f) << "she stands through the kiss";
        EXPECT_FALSE(lirel->CanAnimate(0.1f, 0.1f));
    }
}

// The ghosts stand on row 1, out of reach of a kiss from row 3, so this looks at the making of the
// frogs alone. List order, ghost order and layer offset must agree: the third ghost, KEMMO, has
// the frog at index 2 on the base layer plus 2.
TEST_F(LirelTest, EveryGhostGetsOneFrogInItsOwnDrawLayer) {
    UseThemedRound(kPond, kLirelLetters);
    const EGhostID ids[] = {EGhostID::DRAVO, EGhostID::SOLLO, EGhostID::KEMMO, EGhostID::CORLET};
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(GhostAt(ids[i], 1, 1 + i));
    StepAll(3);
    ASSERT_EQ(manager_->m_quilloLirelFrogsList.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        auto* frog =
            dynamic_cast<LirelFrog*>(manager_->m_quilloLirelFrogsList[static_cast<std::size_t>(i)]);
        ASSERT_TRUE(frog);
        EXPECT_EQ(frog->linkedGhostID(), ids[i]);
        EXPECT_EQ(frog->m_eNormalLayer,
                  static_cast<int>(EGamplayZOrderType::ZORDER_QUILLO_LIREL_FROG) + i);
    }
    EXPECT_EQ(ThemedRoundContext::Get().s_nFrogCount, 4);
    // A new round counts its frogs from 0 again.
    NewRound();
    // No step follows the linking, so the count is read before Lirel can make frogs for the new
    // round.
    LinkRound();
    EXPECT_EQ(ThemedRoundContext::Get().s_nFrogCount, 0);
}

// The collision call returns false in each case, so the result of a touch shows only in the states
// of ghost, frog and Nomzo. The ghost counts as shown from progress 0.6: frame 5 of 18 is still
// eaten, frame 14 kills, or does nothing in blue time.
TEST_F(LirelTest, TouchingAFrogEatsItUntilItsGhostShowsAndThenKills) {
    struct Case {
        FrogState state;
        float progress;
        bool blueTime;
        bool ghostEaten;
        bool nomzoDies;
        const char* what;
    };
    const Case cases[] = {
        {FrogState::TRANSFORMATION_GHOST_TO_FROG, 0.2f, false, false, false, "turning into a frog"},
        {FrogState::FROG_WALK_LEFT, 0.0f, false, true, false, "hopping"},
        {FrogState::TRANSFORMATION_FROG_TO_GHOST, 0.3f, false, true, false,
         "turning back, ghost not shown"},
        {FrogState::TRANSFORMATION_FROG_TO_GHOST, 0.8f, false, false, true, "the ghost shows"},
        {FrogState::TRANSFORMATION_FROG_TO_GHOST, 0.8f, true, false, false,
         "the ghost shows in blue time"},
    };
    for (const Case& c : cases) {
        Ghost* ghost = PondWithGhost(3, 5);
        ASSERT_TRUE(ghost);
        // Nomzo starts on row 1, away from the frog on row 3, so the touch comes from the direct
        // call below.
        Nomzo* nomzo = AddNomzo(1, 1);
        StepAll();
        LirelFrog* frog = LirelFrog::FrogOf(*ghost);
        ASSERT_TRUE(frog && frog->enableMe()) << c.what;
        Force(*frog, c.state, c.progress);
        // The negative value stands for no blue time. It is set after the steps, right before the
        // touch, so no step can change it.
        level_->SetBlueTimeTimer(c.blueTime ? 5.0f : -1.0f);
        EXPECT_FALSE(frog->OnCollidedWithNomzo()) << c.what;
        EXPECT_EQ(ghost->crtState() == GhostState::DEAD, c.ghostEaten) << c.what;
        EXPECT_EQ(!frog->enableMe(), c.ghostEaten) << c.what << ": an eaten frog is hidden";
        EXPECT_EQ(nomzo->GetCurrentStateType() == NomzoStatesManager::EStateTypes::DYING,
                  c.nomzoDies)
            << c.what;
        if (c.ghostEaten) {
            EXPECT_EQ(ghost->attackedBySpellID(), -1) << c.what;
            // Being eaten fills the timer up to the full duration of 8 again, as the same frog
            // serves the ghost's next kiss.
            EXPECT_FLOAT_EQ(frog->frogTimer(), 8.0f) << c.what << ": ready for the next kiss";
        }
    }
}

TEST_F(LirelTest, FrightenedTimeLengthensAFrogAndOutlivesItsTurnBack) {
    Ghost* ghost = nullptr;
    LirelFrog* frog = KissedFrog(ghost);
    ASSERT_TRUE(frog && frog->enableMe());
    StepAll(6);
    // The timer is read after the steps and compared relative to that value, so the check does not
    // depend on how much time has run off.
    const float before = frog->frogTimer();
    // Blue time is set before the ghosts are frightened, since its 5 seconds are what the frog's
    // timer must gain.
    level_->SetBlueTimeTimer(5.0f);
    ghosts_->MakeGhostsFrightened();
    EXPECT_FLOAT_EQ(frog->frogTimer(), before + 5.0f);
    EXPECT_EQ(ghost->crtState(), GhostState::FRIGHTENED_LIREL) << "still a frog";

    // Turning back in blue time leaves the ghost frightened, else normal.
    for (const bool blue : {true, false}) {
        // Detransform hides the frog and releases the ghost, so each pass first puts the pair back
        // into the hopping state by hand.
        themed::ApplyStateNow(*frog, static_cast<int>(FrogState::FROG_WALK_DOWN));
        frog->ShowMe(true);
        ghost->SetFrightnenedLirelFrog(true);
        level_->SetBlueTimeTimer(blue ? 3.0f : -1.0f);
        frog->Detransform(false);
        EXPECT_EQ(ghost->crtState(), blue ? GhostState::FRIGHTENED : GhostState::NORMAL);
        EXPECT_TRUE(ghost->gameObject().activeSelf());
        EXPECT_EQ(ghost->attackedBySpellID(), -1);
        EXPECT_FALSE(frog->enableMe());
    }
}

// A death normally brings the ghost that died before back into view. The three deaths show that a
// live frog of the dying ghost holds this back, and that it works again once the frog is hidden.
TEST_F(LirelTest, AGhostThatDiesWhileItsFrogLivesKeepsThePreviousDeadGhostHidden) {
    Ghost* dravo = nullptr;
    LirelFrog* frog = KissedFrog(dravo);
    ASSERT_TRUE(frog && frog->enableMe());
    Ghost* sollo = GhostAt(EGhostID::SOLLO, 1, 2);
    Ghost* kemmo = GhostAt(EGhostID::KEMMO, 1, 6);
    ASSERT_TRUE(sollo && kemmo);
    ghosts_->OnGhostDied(sollo, true);
    ASSERT_FALSE(sollo->gameObject().activeSelf());
    // Dravo's frog still hops: the ghost that died before stays hidden.
    ghosts_->OnGhostDied(dravo, true);
    EXPECT_FALSE(sollo->gameObject().activeSelf());
    // With the frog gone the ghost that died before shows again at once.
    frog->ShowMe(false);
    ghosts_->OnGhostDied(kemmo, true);
    EXPECT_TRUE(dravo->gameObject().activeSelf());
}

TEST_F(LirelTest, TheFrogHopsForItsTimeThenTurnsBackIntoTheGhost) {
    // The longer duration must be set before KissedFrog builds the round and makes the frog.
    globals_.m_fQuilloLirelFrogDuration = 20.0f;
    Ghost* ghost = nullptr;
    LirelFrog* frog = KissedFrog(ghost);
    ASSERT_TRUE(frog);
    bool hopped = false;
    bool showedGhost = false;
    // The limit of 2000 passes ends the loop even if the frog never goes; the check that it is
    // disabled then fails instead of the test hanging.
    for (int i = 0; i < 2000 && frog->enableMe(); ++i) {
        StepAll(1, 0.05f);
        // The walking states are 0 to 3 and the two transformations 4 and 5, so one comparison
        // covers all four directions. Both flags gather over the passes because each condition
        // holds for only part of the frog's life.
        hopped = hopped || frog->crtAnimState() <= static_cast<int>(FrogState::FROG_WALK_DOWN);
        showedGhost = showedGhost || (frog->IsGhostVisible() && ghost->gameObject().activeSelf());
    }
    EXPECT_TRUE(hopped);
    EXPECT_TRUE(showedGhost) << "the ghost shows on the frog before the turn back ends";
    EXPECT_FALSE(frog->enableMe());
    EXPECT_EQ(ghost->crtState(), GhostState::NORMAL);
    EXPECT_EQ(TheLirel()->frogInProgressID(), -1) << "the kiss ended with the transformation";
}

TEST_F(LirelTest, AFrogWhoseGhostIsKilledMeanwhileGoesAtOnce) {
    Ghost* ghost = nullptr;
    LirelFrog* frog = KissedFrog(ghost);
    ASSERT_TRUE(frog && frog->enableMe());
    // A wave sweeps over the hidden ghost.
    ghost->SetFrightenedKilledByTaluWave();
    // The death is checked before the next step, which separates the kill itself from the frog's
    // answer to it in that step.
    ghost->KillMe(false);
    ASSERT_EQ(ghost->crtState(), GhostState::DEAD);
    StepAll();
    EXPECT_FALSE(frog->enableMe());
    EXPECT_EQ(ghost->crtState(), GhostState::DEAD) << "never raised from the dead";
    EXPECT_TRUE(ghost->gameObject().activeSelf());
    EXPECT_EQ(ghost->attackedBySpellID(), -1);
}

// Unlike being eaten, a reset does not refill the timer: it stays at 3 and does not go back to 8.
// The ghost is released and the frog returns to its initial state.
TEST_F(LirelTest, ADeathHidesTheFrogAndKeepsItsTimeLeft) {
    Ghost* ghost = nullptr;
    LirelFrog* frog = KissedFrog(ghost);
    ASSERT_TRUE(frog);
    frog->SetFrogTimer(3.0f);
    frog->Reset();
    EXPECT_FALSE(frog->enableMe());
    EXPECT_FLOAT_EQ(frog->frogTimer(), 3.0f);
    EXPECT_EQ(ghost->attackedBySpellID(), -1);
    EXPECT_EQ(frog->crtAnimState(), static_cast<int>(FrogState::TRANSFORMATION_GHOST_TO_FROG));
}

TEST_F(LirelTest, ARestoredFrogIsFiledAgainAndNoNewFrogsAreMade) {
    Ghost* ghost = nullptr;
    LirelFrog* frog = KissedFrog(ghost);
    ASSERT_TRUE(frog);
    // Plain ids are kept across the save, and the pointers taken before it are not used
    // afterwards.
    const int id = frog->uniqueID();
    const int lirelFrog = TheLirel()->frogInProgressID();
    SaveAndResume();
    ghost = GhostAt(EGhostID::DRAVO, 3, 5);
    ASSERT_TRUE(ghost);
    StepAll();
    // A second frog made for the same ghost would bring the list to 2.
    ASSERT_EQ(manager_->m_quilloLirelFrogsList.size(), 1u);
    EXPECT_EQ(manager_->m_quilloLirelFrogsList[0]->uniqueID(), id);
    EXPECT_EQ(TheLirel()->frogInProgressID(), lirelFrog);
}

}  // namespace
}  // namespace nomzo::testing
