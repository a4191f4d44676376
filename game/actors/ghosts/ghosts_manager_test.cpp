/*
 * Drives a GhostsManager by hand through a small nest maze and checks how it alternates rest and
 * attack, lets ghosts out of the nest, handles blue time and death, and restores saved records. A
 * test fills GhostTuning, makes its ghosts, then feeds the manager pellets and StepUpdate calls
 * and reads the outcome back from the ghosts and the manager. The tuning and the manager instance
 * are static state that the base fixture resets around a test. Two of the save tests also replace
 * the manager halfway, so that the record is loaded into newly made ghosts.
 */
#include "game/actors/ghosts/ghosts_manager.h"

#include <gtest/gtest.h>

#include "game/actors/ghosts/testing/ghost_test_fixture.h"
#include "game/round_model/data/gameplay_globals_data.h"
#include "game/round_model/data/gameplay_z_order.h"
#include "kiln/data/record.h"

namespace nomzo::testing {
namespace {

using EState = Ghost::EState;
using EMove = Ghost::EMovingStateTypes;

class GhostsManagerTest : public GhostTest {
protected:
    // The tuning is written before the ghosts are made, and the two manager reads come last, when
    // the maze, the exit order and the ghosts all exist. Dravo has no entry in the pellet list
    // because the tests expect it to be out of the nest from the start.
    void MakeFour() {
        UseMaze(NestMazeRows());
        GhostTuning& t = GhostTuning::Get();
        t.orderOfNestExit = {EGhostID::DRAVO, EGhostID::SOLLO, EGhostID::KEMMO, EGhostID::CORLET};
        t.nestExitPelletsCounterList = {
            {EGhostID::SOLLO, 0}, {EGhostID::KEMMO, 30}, {EGhostID::CORLET, 60}};
        dravo = MakeGhost<GhostDravo>(EGhostID::DRAVO);
        sollo = MakeGhost<GhostSollo>(EGhostID::SOLLO);
        kemmo = MakeGhost<GhostKemmo>(EGhostID::KEMMO);
        corlet = MakeGhost<GhostCorlet>(EGhostID::CORLET);
        Manager().ReadNestDoorTiles();
        Manager().ReadGhostsNestExitOrder();
    }
    // Pellets are reported one at a time, so a release shows up at exactly the pellet that reaches
    // a limit.
    void EatPellets(int n) {
        for (int i = 0; i < n; ++i) Manager().OnPelletEaten();
    }

    // Null until MakeFour has run; tests that build their own ghosts must not use these.
    Ghost* dravo = nullptr;
    Ghost* sollo = nullptr;
    Ghost* kemmo = nullptr;
    Ghost* corlet = nullptr;
};

TEST_F(GhostsManagerTest, PhasesAlternateWithAReversalAtEachChange) {
    UseMaze(NestMazeRows());
    GhostTuning::Get().attackSequence = {7.0f, 20.0f, 7.0f, 20.0f};
    GhostTuning::Get().restMode = true;
    Ghost* ghost = MakeGhost<GhostDravo>(EGhostID::DRAVO);
    ghost->SetFreezePosition(true);  // it keeps its reverse flag until we look
    Manager().StartAttackSequence();

    // The end of a phase is counted from StartAttackSequence, so the durations 7, 20, 7 and 20
    // become the ends 7, 27, 34 and 54. The last entry covers the time after the list has run out,
    // when the ghosts stay at rest.
    struct Phase {
        float until;
        bool attack;
    };
    const Phase phases[] = {
        {7.0f, false}, {27.0f, true}, {34.0f, false}, {54.0f, true}, {200.0f, false}};
    float t = 0.0f;
    const float dt = 0.05f;
    int reversals = 0;
    for (const Phase& phase : phases) {
        // Adding 0.05 over and over drifts in floating point, so the exact step of a change is not
        // certain. The flag is therefore checked only well before the boundary: for the first
        // phase up to about 6.95.
        while (t + dt < phase.until - 0.01f) {
            Manager().StepUpdate(dt, dt);
            t += dt;
            EXPECT_EQ(Manager().crtAttackSequenceIsAttack(), phase.attack) << "at " << t;
            if (ghost->shouldChangeDirection()) {
                ++reversals;
                ghost->SetChangeDirection(false);
            }
        }
        // These two steps cross the boundary, from about 6.95 to 7.05. The attack flag is not
        // checked here, but a reversal still has to be counted.
        for (int i = 0; i < 2; ++i) {
            Manager().StepUpdate(dt, dt);
            t += dt;
            if (ghost->shouldChangeDirection()) {
                ++reversals;
                ghost->SetChangeDirection(false);
            }
        }
    }
    // Five phases have four changes between them. Clearing the flag after each sighting keeps one
    // reversal from being counted twice.
    EXPECT_EQ(reversals, 4);
    EXPECT_FALSE(Manager().crtAttackSequenceIsAttack());
}

TEST_F(GhostsManagerTest, RestModeOffStartsInChaseAndAnEmptyListNeverChanges) {
    UseMaze(NestMazeRows());
    GhostTuning::Get().restMode = false;
    Manager().StartAttackSequence();
    EXPECT_TRUE(Manager().crtAttackSequenceIsAttack());
    // No attackSequence is set in this test, so it leans on the fixture's tuning reset. A hundred
    // seconds pass without a change of phase.
    for (int i = 0; i < 100; ++i) Manager().StepUpdate(1.0f, 1.0f);
    EXPECT_TRUE(Manager().crtAttackSequenceIsAttack());
}

TEST_F(GhostsManagerTest, GhostsLeaveByTheirPersonalCounters) {
    MakeFour();
    Manager().CheckGhostForExitingTheNest();
    // Dravo is out already and uses up its turn; Sollo needs no pellet.
    EXPECT_EQ(sollo->crtMovingStateType(), EMove::EXIT_NEST);
    EXPECT_EQ(kemmo->crtMovingStateType(), EMove::WAIT_IN_NEST);
    // Index 2 is Kemmo in the order Dravo, Sollo, Kemmo, Corlet: the single check moved past both
    // Dravo and Sollo.
    EXPECT_EQ(Manager().nestExitGhostOrderIdx(), 2);
    EatPellets(29);
    EXPECT_EQ(kemmo->crtMovingStateType(), EMove::WAIT_IN_NEST);
    EatPellets(1);
    EXPECT_EQ(kemmo->crtMovingStateType(), EMove::EXIT_NEST);
    // Only the preferred ghost counts: Corlet's 60 start now.
    EatPellets(59);
    EXPECT_EQ(corlet->crtMovingStateType(), EMove::WAIT_IN_NEST);
    EatPellets(1);
    EXPECT_EQ(corlet->crtMovingStateType(), EMove::EXIT_NEST);
}

TEST_F(GhostsManagerTest, AfterALostLifeTheGlobalCounterReleasesTheGhosts) {
    MakeFour();
    // The values follow the exit order: Dravo 0, Sollo 7, Kemmo 17, Corlet 32. The global count
    // runs on across releases instead of starting again, so the steps below add up as 6 + 1 = 7,
    // then 9 + 1 = 17, then 15 more = 32.
    GhostTuning::Get().nestExitGlobalValues = {0, 7, 17, 32};
    Manager().CheckGhostForExitingTheNest();
    EatPellets(5);  // Kemmo's own counter is down to 25
    Manager().ResetAfterNomzoDeath();
    // 0 means that the global counter is running and has counted nothing yet; -1, expected at the
    // end of the test, means that it is off.
    EXPECT_EQ(Manager().nestExitGlobalCounter(), 0);
    for (Ghost* g : {sollo, kemmo, corlet}) {
        EXPECT_EQ(g->crtMovingStateType(), EMove::WAIT_IN_NEST);
        EXPECT_FALSE(g->nestExitCounterEnabled());
    }
    EatPellets(6);
    EXPECT_EQ(sollo->crtMovingStateType(), EMove::WAIT_IN_NEST);
    EatPellets(1);  // 7
    EXPECT_EQ(sollo->crtMovingStateType(), EMove::EXIT_NEST);
    EatPellets(9);
    EXPECT_EQ(kemmo->crtMovingStateType(), EMove::WAIT_IN_NEST);
    EatPellets(1);  // 17
    EXPECT_EQ(kemmo->crtMovingStateType(), EMove::EXIT_NEST);
    EatPellets(15);  // 32: the personal counters take over again
    EXPECT_EQ(Manager().nestExitGlobalCounter(), -1);
    EXPECT_TRUE(corlet->nestExitCounterEnabled());
    // Reaching 32 switches the counters over but does not release Corlet, which still has its own
    // 60 pellets to wait for.
    EXPECT_EQ(corlet->crtMovingStateType(), EMove::WAIT_IN_NEST);
}

TEST_F(GhostsManagerTest, TheNoEatTimerForcesTheNextGhostOut) {
    MakeFour();
    GhostTuning::Get().nestExitNoEatTime = 4.0f;
    Manager().CheckGhostForExitingTheNest();
    // One pellet is far from the 30 that Kemmo needs, so only the timer can send it out. After 38
    // steps 3.8 s have passed and it still waits; three more make 4.1 s, beyond the limit of 4.
    Manager().OnPelletEaten();
    const float dt = 0.1f;
    for (int i = 0; i < 38; ++i) Manager().StepUpdate(dt, dt);
    EXPECT_EQ(kemmo->crtMovingStateType(), EMove::WAIT_IN_NEST);
    for (int i = 0; i < 3; ++i) Manager().StepUpdate(dt, dt);
    EXPECT_EQ(kemmo->crtMovingStateType(), EMove::EXIT_NEST);
    // The release has to start the timer again from 4. A timer left running would be at about zero
    // by now.
    EXPECT_GT(Manager().nestExitNoEatTimer(), 3.0f);
}

TEST_F(GhostsManagerTest, BlueTimeFrightensAllAndRestartsTheBlueLook) {
    MakeFour();
    Manager().MakeGhostsFrightened();
    for (Ghost* g : {dravo, sollo, kemmo, corlet}) {
        EXPECT_EQ(g->crtState(), EState::FRIGHTENED);
        EXPECT_EQ(g->frightenedColor(), Ghost::EFrightenedColor::BLUE);
    }
    dravo->SetFrightenedColor(Ghost::EFrightenedColor::WHITE);
    dravo->ChangeState(EState::DEAD, false);
    sollo->SetFrightenedColor(Ghost::EFrightenedColor::WHITE);
    // The second blue time passes over Dravo, which is dead, and takes Sollo from the white look
    // back to blue.
    Manager().MakeGhostsFrightened();
    EXPECT_EQ(dravo->crtState(), EState::DEAD);
    EXPECT_EQ(sollo->frightenedColor(), Ghost::EFrightenedColor::BLUE);
    Manager().EndGhostsFrightened();
    EXPECT_EQ(sollo->crtState(), EState::NORMAL);
    EXPECT_EQ(dravo->crtState(), EState::DEAD);
}

TEST_F(GhostsManagerTest, TheBlinkTurnsWhiteBelowTheThresholdThenEveryNinth) {
    MakeFour();
    GhostTuning::Get().ghostTimeBlinkInBlueTime = 2.0f;
    sollo->ChangeState(EState::FRIGHTENED, true);
    const float dt = 1.0f / 60.0f;
    // The last argument is the caller's own threshold, and -1 falls back on the tuned 2.0. With
    // 2.5 s left the ghost stays blue; with 1.8 s left it turns white.
    sollo->CheckAndUpdateGhostTimeBlinkInBlueTime(2.5f, dt, -1.0f);
    EXPECT_EQ(sollo->frightenedColor(), Ghost::EFrightenedColor::BLUE);
    sollo->CheckAndUpdateGhostTimeBlinkInBlueTime(1.8f, dt, -1.0f);
    EXPECT_EQ(sollo->frightenedColor(), Ghost::EFrightenedColor::WHITE);
    // The next toggle comes 2/9 s later.
    int steps = 0;
    // The limit of 100 ends the loop if the toggle never comes. 2/9 s is about 13.3 steps of 1/60
    // s, so the tolerance below accepts 12 to 14 steps.
    while (sollo->frightenedColor() == Ghost::EFrightenedColor::WHITE && steps < 100) {
        sollo->CheckAndUpdateGhostTimeBlinkInBlueTime(1.5f, dt, -1.0f);
        ++steps;
    }
    EXPECT_NEAR(static_cast<float>(steps) * dt, 2.0f / 9.0f, 1.5f * dt);
    // A bubble's own threshold starts the blink earlier.
    kemmo->ChangeState(EState::FRIGHTENED_MIRRU, false);
    // 2.9 s is still above the tuned 2.0, so the white look can only come from the 3.0 passed in.
    kemmo->CheckAndUpdateGhostTimeBlinkInBlueTime(2.9f, dt, 3.0f);
    EXPECT_EQ(kemmo->frightenedColor(), Ghost::EFrightenedColor::WHITE);
}

TEST_F(GhostsManagerTest, AnEatenGhostGoesHomeAsEyesAndComesBackToLife) {
    MakeFour();
    GhostTuning::Globals().m_fGhostDyingFreezeTime = 0.5f;
    const float dt = 1.0f / 60.0f;
    // A second of play comes first, so the trip home begins from where Dravo has got to and not
    // from its start position.
    for (int i = 0; i < 60; ++i) Manager().StepUpdate(dt, dt);
    dravo->ChangeState(EState::FRIGHTENED, true);
    dravo->OnCollidedWithNomzo();
    EXPECT_EQ(dravo->crtState(), EState::DEAD);
    // For the tuned 0.5 s, about 30 steps, the eaten ghost's object is inactive and the other
    // ghosts hold still.
    EXPECT_TRUE(Manager().IsGhostDeathFreezeOn());
    EXPECT_FALSE(dravo->gameObject().activeSelf());
    EXPECT_TRUE(sollo->freezePosition());

    bool entered = false;
    bool revived = false;
    for (int i = 0; i < 60 * 60 && !revived; ++i) {
        Manager().StepUpdate(dt, dt);
        // The sighting is remembered because Dravo is already in EXIT_NEST when it revives. The
        // loop gives up after 60 s of game time.
        entered = entered || dravo->crtMovingStateType() == EMove::ENTER_NEST;
        revived = dravo->crtState() == EState::NORMAL;
    }
    EXPECT_TRUE(entered);
    ASSERT_TRUE(revived);
    EXPECT_TRUE(dravo->gameObject().activeSelf());
    EXPECT_FALSE(sollo->freezePosition());
    EXPECT_EQ(dravo->crtMovingStateType(), EMove::EXIT_NEST);
    for (int i = 0; i < 60 * 10 && dravo->crtMovingStateType() != EMove::IN_MAZE; ++i) {
        Manager().StepUpdate(dt, dt);
    }
    EXPECT_EQ(dravo->crtMovingStateType(), EMove::IN_MAZE);
}

TEST_F(GhostsManagerTest, AKillByAnObjectFreezesForOneStepOnly) {
    MakeFour();
    // The ghost is marked first and then killed directly, without a collision with Nomzo. Its
    // freeze must be gone after a single step.
    dravo->SetFrightenedKilledBySpell();
    dravo->KillMe(false);
    EXPECT_EQ(dravo->crtState(), EState::DEAD);
    Manager().StepUpdate(1.0f / 60.0f, 1.0f / 60.0f);
    EXPECT_FALSE(Manager().IsGhostDeathFreezeOn());
    EXPECT_FALSE(sollo->freezePosition());
}

// Both ghosts carry the id SOLLO, so a lookup by id alone would give them the same record. They
// differ in state and position, and the new pair is made in the same order, which shows that each
// gets its own record back.
TEST_F(GhostsManagerTest, TwoGhostsOfOneIdentityKeepTheirOwnRecords) {
    UseMaze(NestMazeRows());
    Ghost* first = MakeGhost<GhostSollo>(EGhostID::SOLLO);
    Ghost* second = MakeGhost<GhostSollo>(EGhostID::SOLLO);
    second->ChangeState(EState::FRIGHTENED, false);
    second->SetPosition(3.5f, 8.5f);
    const std::string saved = kiln::WriteRecord(Manager().PrepareForSave());

    // A new round of the same maze restores the text.
    GhostsManager::ResetInstance();
    // Without this the fixture would hand back the old manager object; clearing the pointer makes
    // the next Manager() call build a new one.
    managerObject_ = nullptr;
    Ghost* again1 = MakeGhost<GhostSollo>(EGhostID::SOLLO);
    Ghost* again2 = MakeGhost<GhostSollo>(EGhostID::SOLLO);
    auto record = kiln::ReadRecord<GhostsManagerRMSData>(saved);
    ASSERT_TRUE(Manager().LoadFromSave(record));
    EXPECT_EQ(again1->crtState(), EState::NORMAL);
    EXPECT_EQ(again2->crtState(), EState::FRIGHTENED);
    EXPECT_EQ(again2->GetPosition(), (kiln::Vec2{3.5f, 8.5f}));
    EXPECT_EQ(again1->GetPosition(), first->positionStart());
}

TEST_F(GhostsManagerTest, ABadGhostRecordMakesTheSaveBad) {
    MakeFour();
    GhostsManagerRMSData record = Manager().PrepareForSave();
    (*record.m_GhostRMSDataList)[1].m_crtState = static_cast<EState>(99);
    // A fresh record is taken before each further change, so each refusal comes from one bad
    // value: state 99, then moving index 7, then cell 100000.
    EXPECT_FALSE(Manager().LoadFromSave(record));
    record = Manager().PrepareForSave();
    (*record.m_GhostRMSDataList)[2].m_arrGhostMoveStateRMSData[2].m_crtMovingIdx = 7;
    EXPECT_FALSE(Manager().LoadFromSave(record));
    record = Manager().PrepareForSave();
    (*record.m_GhostRMSDataList)[0].m_crtCellId = 100000;
    EXPECT_FALSE(Manager().LoadFromSave(record));
}

TEST_F(GhostsManagerTest, ARestoredDeadGhostDrawsItsEyesInTheDeadBand) {
    UseMaze(NestMazeRows());
    // The template behind MakeGhost has no sprite renderers, so this test parses its own, with
    // Body and Eyes children for the two renderer fields.
    GhostData data;
    data.m_eGhostId = EGhostID::SOLLO;
    data.m_bEnable = true;
    auto parsed = kiln::Template::Parse("ghost", R"({"objects": [{"name": "Ghost",
        "components": [{"type": "GhostSollo", "m_pSpriteRenderer": "./Body",
                        "m_pEyeSpriteRenderer": "./Eyes"}],
        "children": [{"name": "Body", "components": [{"type": "SpriteRenderer"}]},
                     {"name": "Eyes", "components": [{"type": "SpriteRenderer"}]}]}]})",
                                        "ghost");
    ASSERT_TRUE(parsed) << parsed.error().Describe();
    const std::shared_ptr<kiln::Template> prefab = *parsed;
    Ghost* ghost = Manager().CreateGhost(data, prefab.get());
    ASSERT_NE(ghost, nullptr);
    ghost->ChangeState(EState::DEAD, false);
    GhostsManagerRMSData record = Manager().PrepareForSave();

    GhostsManager::ResetInstance();
    managerObject_ = nullptr;
    Ghost* restored = Manager().CreateGhost(data, prefab.get());
    // Read before the load, so the inequality below proves that the load itself moved the eyes to
    // another band.
    const int normalEyes = restored->m_pEyeSpriteRenderer->sortingOrder;
    ASSERT_TRUE(Manager().LoadFromSave(record));
    EXPECT_EQ(restored->crtState(), EState::DEAD);
    EXPECT_NE(restored->m_pEyeSpriteRenderer->sortingOrder, normalEyes);
    EXPECT_EQ(
        restored->m_pEyeSpriteRenderer->sortingOrder,
        GhostTuning::GetDrawOrder(static_cast<int>(EGamplayZOrderType::ZORDER_GHOST_DEAD_EYE), 0));
}

}  // namespace
}  // namespace nomzo::testing
