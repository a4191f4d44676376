#include "game/themed/gorvik.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "game/actors/ghosts/ghost.h"
#include "game/actors/ghosts/ghost_tuning.h"
#include "game/round_model/data/gameplay_globals_data.h"
#include "game/themed/krillo.h"
#include "game/themed/testing/themed_test_fixture.h"

namespace nomzo::testing {
namespace {

using enum EInteractiveObjectType;
using GS = EGorvikState;

const ThemedLetters kGorvikLetters{{'g', {PELLET, QUILLO_GORVIK}},
                                   {'K', {PELLET, QUILLO_KRILLO_TRIGGER}}};

// Gorvik at the left end of the top corridor.
const std::vector<std::string> kCorridor{
    "#########",  // 0
    "#g......#",  // 1
    "#.#####.#",  // 2
    "#...K...#",  // 3
    "#########",  // 4
};

class GorvikTest : public ThemedTest {
protected:
    GorvikTest() {
        globals_.m_nQuilloGorvikChargePelletCount = 10;
        globals_.m_nQuilloGorvikMaxCharges = 2;
        globals_.m_fQuilloGorvikSpeedNormal = 0.6f;
        globals_.m_fQuilloGorvikSpeedChargeless = 0.4f;
        globals_.m_nQuilloGorvikScareRange = 2;
        globals_.m_nQuilloGorvikShotRange = 3;
        globals_.m_fQuilloGorvikShotTiming = 0.5f;
        globals_.m_fQuilloGorvikCooldown = 4.0f;
        globals_.m_fQuilloGorvikShotBlueTime = 5.0f;
        // The ghosts read their own copy of the tuning.
        GhostTuning::Globals().m_fQuilloGorvikShotBlueTime = 5.0f;
        globals_.m_bQuilloKrilloSpawnPelletCountFirst = 1;
        globals_.m_bQuilloKrilloSpawnPelletCount = 1000;
        globals_.m_nQuilloKrilloMaxCount = 1;
    }

    Gorvik* UseGorvikRound() {
        UseThemedRound(kCorridor, kGorvikLetters);
        logics_->pInteractiveManager = manager_;
        Gorvik* gorvik = First<Gorvik>(QUILLO_GORVIK);
        // She stands still on her tile unless a test lets her walk.
        if (gorvik) gorvik->SetPosition(Centre(1, 1));
        return gorvik;
    }

    void EatPellet() {
        level_->SetCrtNumOfPelletsEaten(level_->crtNumOfPelletsEaten() + 1);
        manager_->OnPelletEaten(-1);
    }

    bool StepUntil(const std::function<bool()>& done, int limit = 2000) {
        for (int i = 0; i < limit && !done(); ++i) StepAll();
        return done();
    }
};

TEST(GorvikAim, RoundsHalfToEvenAndShootsAlongTheLargerAxis) {
    struct Case {
        kiln::Vec2 to;
        DirectionVector2 aim, shot;
    };
    const float h = std::sqrt(0.75f);
    const Case cases[] = {
        {{3.0f, 0.0f}, DirectionVector2::right, DirectionVector2::right},
        {{0.5f, h}, DirectionVector2::up, DirectionVector2::up},  // x exactly 0.5
        {{-0.5f, -h}, DirectionVector2::down, DirectionVector2::down},
        {{0.51f, 0.86f}, DirectionVector2{1, 1}, DirectionVector2::up},   // just above
        {{2.0f, 2.0f}, DirectionVector2{1, 1}, DirectionVector2::right},  // diagonal: x
        {{0.0f, 0.0f}, DirectionVector2::zero, DirectionVector2::zero},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.to.x << ", " << c.to.y);
        EXPECT_EQ(Gorvik::AimVector({0.0f, 0.0f}, c.to), c.aim);
        EXPECT_EQ(Gorvik::ShotDirection({0.0f, 0.0f}, c.to), c.shot);
    }
}

TEST_F(GorvikTest, ChargesEveryCountAndIgnoresPelletsWhileFull) {
    Gorvik* gorvik = UseGorvikRound();
    ASSERT_NE(gorvik, nullptr);
    std::vector<int> chargedAt;
    for (int n = 1; n <= 45; ++n) {
        const int before = gorvik->chargesCounter();
        EatPellet();
        if (gorvik->chargesCounter() > before) chargedAt.push_back(n);
        if (n == 35) gorvik->SetChargesCounter(1);  // a shot spent
    }
    // Full from 20 to 35: those pellets do not count; the next charge comes
    // 10 counted pellets after she dropped below the maximum.
    EXPECT_EQ(chargedAt, (std::vector<int>{10, 20, 45}));
}

TEST_F(GorvikTest, SheMarksAGhostShootsItAndAFrightenedTargetGivesTheChargeBack) {
    Gorvik* gorvik = UseGorvikRound();
    ASSERT_NE(gorvik, nullptr);
    Ghost* ghost = GhostAt(EGhostID::DRAVO, 1, 3);
    ASSERT_NE(ghost, nullptr);
    gorvik->SetChargesCounter(1);
    StepAll();
    ASSERT_NE(gorvik->marker(), nullptr);
    EXPECT_EQ(gorvik->marker()->targetName(), ghost->uniqueID() + Gorvik::ghostsIdOffset);
    EXPECT_EQ(gorvik->chargesCounter(), 0);

    // A power pellet frightens the target before the shot: released, charge back.
    level_->StartBlueTime(5.0f);
    ASSERT_EQ(ghost->crtState(), Ghost::EState::FRIGHTENED);
    StepAll();
    EXPECT_EQ(gorvik->marker()->targetName(), -1);
    EXPECT_EQ(gorvik->chargesCounter(), 1);

    // NORMAL again, two tiles to her right: marked, shot along x, frightened.
    ghost->ChangeState(Ghost::EState::NORMAL, false);
    ASSERT_TRUE(
        StepUntil([&] { return gorvik->crtAnimState() == static_cast<int>(GS::SHOOT_RIGHT); }));
    EXPECT_EQ(ghost->attackedBySpellID(), gorvik->uniqueID());
    EXPECT_EQ(gorvik->GetCurrentSpeed(), 0.0f);
    ASSERT_TRUE(StepUntil([&] { return ghost->crtState() == Ghost::EState::FRIGHTENED_GORVIK; }));
    EXPECT_EQ(ghost->attackedBySpellID(), -1);
    EXPECT_NEAR(gorvik->cooldownTimer(), 4.0f, 1.0f / 60.0f) << "counting down from the hit";
    EXPECT_EQ(gorvik->marker()->targetName(), -1);
}

// A ghost that runs at her within the scare range turns back at its next
// turning point, whatever its state; one running away, one too far and one
// off her axes (never straight at her) keep going.
TEST_F(GorvikTest, AGhostHeadingStraightAtHerTurnsBack) {
    struct Case {
        const char* what;
        int row, col;
        DirectionVector2 heading;
        Ghost::EState state;
        bool turnsBack;
    };
    const Case cases[] = {
        {"straight at her", 1, 3, DirectionVector2::left, Ghost::EState::NORMAL, true},
        {"frightened, straight at her", 1, 3, DirectionVector2::left, Ghost::EState::FRIGHTENED,
         true},
        {"running away", 1, 3, DirectionVector2::right, Ghost::EState::NORMAL, false},
        {"beyond the range", 1, 4, DirectionVector2::left, Ghost::EState::NORMAL, false},
        {"diagonal from her", 2, 3, DirectionVector2::left, Ghost::EState::NORMAL, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Gorvik* gorvik = UseGorvikRound();
        ASSERT_NE(gorvik, nullptr);
        Ghost* ghost = GhostAt(EGhostID::DRAVO, c.row, c.col);
        ASSERT_NE(ghost, nullptr);
        ghost->ChangeState(c.state, false);
        ghost->SetDirection(c.heading);
        ghost->SetChangeDirection(false);
        // Her step alone: the ghost's own step would take the turn at once.
        manager_->StepUpdate(1.0f / 60.0f, 1.0f / 60.0f);  // no charge: no aim
        EXPECT_EQ(ghost->shouldChangeDirection(), c.turnsBack);
    }
}

TEST_F(GorvikTest, ADeathMidShotLeavesNoGhostOrCloneClaimed) {
    Gorvik* gorvik = UseGorvikRound();
    ASSERT_NE(gorvik, nullptr);
    Ghost* ghost = GhostAt(EGhostID::DRAVO, 1, 3);
    ASSERT_NE(ghost, nullptr);
    gorvik->SetChargesCounter(1);
    ASSERT_TRUE(StepUntil([&] { return ghost->attackedBySpellID() == gorvik->uniqueID(); }));
    // Another ghost still carrying her id from an earlier aim.
    Ghost* other = GhostAt(EGhostID::KEMMO, 3, 6);
    ASSERT_NE(other, nullptr);
    other->SetAttackedBySpellID(gorvik->uniqueID());
    gorvik->Reset();
    EXPECT_EQ(ghost->attackedBySpellID(), -1);
    EXPECT_EQ(other->attackedBySpellID(), -1);
    EXPECT_EQ(gorvik->marker()->targetName(), -1);
    EXPECT_EQ(gorvik->chargesCounter(), 0) << "charges stay as they were";
    EXPECT_FLOAT_EQ(gorvik->cooldownTimer(), 0.0f);
}

TEST_F(GorvikTest, SheShootsAKrilloCloneWhichTurnsFrightened) {
    Gorvik* gorvik = UseGorvikRound();
    ASSERT_NE(gorvik, nullptr);
    EatPellet();  // the burrow hatches its bug
    Krillo* bug = First<Krillo>(QUILLO_KRILLO);
    ASSERT_NE(bug, nullptr);
    Ghost* ghost = GhostAt(EGhostID::DRAVO, 3, 2);
    ASSERT_NE(ghost, nullptr);
    bug->SetHuntedGhostID(ghost->uniqueID());
    bug->OnCollidedWithGhost(*ghost);
    ASSERT_TRUE(StepUntil([&] { return bug->state() == EKrilloState::GHOST; }, 4000));
    gorvik->SetChargesCounter(1);
    ASSERT_TRUE(
        StepUntil([&] { return bug->state() == EKrilloState::GHOST_FRIGHTENED_GORVIK; }, 6000));
    EXPECT_EQ(bug->attackedBySpellID(), -1);
    EXPECT_GT(bug->fBlueTotalTimer(), 0.0f);
}

}  // namespace
}  // namespace nomzo::testing
