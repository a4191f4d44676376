/*
 * These tests run whole steps on a small maze instead of calling the mirror's reflection directly:
 * they place Nomzo, step everything, then check the mirror, ghosts, items and round counters.
 * UseHalls has to run before nomzo_ or mirror_ is used, as it builds the round and sets both.
 * Nomzo is mostly placed in the lower corridor, so the mirror meets things in the upper one and
 * effects there can be put down to it alone.
 */
#include "game/themed/mirror_nomzo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/actors/ghosts/ghost_tuning.h"
#include "game/round_model/data/gameplay_data_manager.h"
#include "game/round_model/data/gameplay_globals_data.h"
#include "game/round_model/model/round_access.h"
#include "game/round_model/model/round_static_rms_data.h"
#include "game/themed/dorar.h"
#include "game/themed/testing/themed_test_fixture.h"

namespace nomzo::testing {
namespace {

using enum EInteractiveObjectType;
using MirrorState = MirrorNomzo::EMirrorNomzoState;
using GhostState = Ghost::EState;

// 'M' the mirror on a road tile.
const ThemedLetters kMirrorLetters{{'M', {QUILLO_NOMZO}}};

// Two corridors; a tile (r, c) reflects to (4 - r, 8 - c).
const std::vector<std::string> kHalls{
    "#########",  // 0
    "#.of   M#",  // 1
    "# ##### #",  // 2
    "#       #",  // 3
    "#########",  // 4
};

class MirrorNomzoTest : public ThemedTest {
protected:
    // The override is set through a static call and would outlast the fixture, so it is cleared
    // here to keep these globals out of later tests.
    ~MirrorNomzoTest() override { GameplayDataManager::SetGameplayGlobalsOverride(nullptr); }

    void UseHalls() {
        GameplayDataManager::SetGameplayGlobalsOverride(
            std::make_shared<GameplayGlobalsData>(WholeGlobals()));
        UseThemedRound(kHalls, kMirrorLetters);
        EXPECT_FALSE(logics_->m_pGameplayDataManager->PrepareFrom(
            nullptr, ESpeedDifficultyID::SPEED_ORIGINAL, 0));
        nomzo_ = AddNomzo(3, 1);
        nomzo_->SetVisibility(true);
        logics_->pNomzo = nomzo_;
        logics_->pStageMaze = stageMaze_;
        logics_->pInteractiveManager = manager_;
        // Current() finds the mirror through the manager's pMirrorNomzo, so the round and its
        // manager must be in place first.
        mirror_ = MirrorNomzo::Current();
        ASSERT_NE(mirror_, nullptr);
        // Far more than the pellets in the maze, so eating a few does not end the round. The
        // last-pellet test lowers it to 1.
        level_->PrepareForSave()->m_totalNumOfPelletsToEat = 100;
    }
    // Nomzo on (row, col) heading `direction`; one step takes the mirror
    // there.
    void NomzoAt(int row, int col, DirectionVector2 direction) {
        PlaceNomzo(*nomzo_, row, col);
        nomzo_->SetCrtDirection(direction);
        StepAll();
    }
    bool LiveOn(int row, int col, EInteractiveObjectType kind) const {
        InteractiveObject* o = ObjectOn(Tile(row, col), kind);
        // An eaten object may still be found on its tile while it waits to be destroyed, so
        // finding it is not enough.
        return o && !o->markedToDestroy();
    }

    Nomzo* nomzo_ = nullptr;
    MirrorNomzo* mirror_ = nullptr;
};

TEST_F(MirrorNomzoTest, ItStandsOnTheReflectionFacingTheOtherWayOrIdlesAtAWall) {
    UseHalls();
    EXPECT_EQ(manager_->pMirrorNomzo, mirror_);
    struct Case {
        int row, col;
        DirectionVector2 nomzoHeading;
        int mirrorRow, mirrorCol;
        MirrorState state;
        // True where a wall stops the mirror: SetDirection then returns without storing the
        // heading, so the second step must leave the direction as the first left it.
        bool keepsDirection;
        const char* what;
    };
    // The order matters, as the zero heading relies on the case before it. There Nomzo at (3, 4)
    // heads right, so the mirror at (4 - 3, 8 - 4) = (1, 4) walks left; when he then stops at (3,
    // 5), it idles at (1, 3) still facing left, with a stored direction of zero.
    const Case cases[] = {
        {0, 0, DirectionVector2::right, 4, 8, MirrorState::IDLE_LEFT, true,
         "the top-left tile gives the bottom-right one; a wall ahead"},
        {3, 1, DirectionVector2::left, 1, 7, MirrorState::IDLE_RIGHT, true,
         "Nomzo heads into the wall, the mirror faces one"},
        {3, 4, DirectionVector2::right, 1, 4, MirrorState::WALK_LEFT, false,
         "an open way ahead: walking"},
        {3, 5, DirectionVector2::zero, 1, 3, MirrorState::IDLE_LEFT, false,
         "Nomzo stops: open mouth, facing its last way"},
        {1, 1, DirectionVector2::down, 3, 7, MirrorState::WALK_UP, false, "up the side corridor"},
    };
    for (const Case& c : cases) {
        NomzoAt(c.row, c.col, c.nomzoHeading);
        // The second step faces it from its new tile.
        const DirectionVector2 before = mirror_->crtDirection();
        StepAll();
        const kiln::Vec2 at = mirror_->position();
        const kiln::Vec2 want = Centre(c.mirrorRow, c.mirrorCol);
        EXPECT_NEAR(at.x, want.x, 1e-4f) << c.what;
        EXPECT_NEAR(at.y, want.y, 1e-4f) << c.what;
        EXPECT_EQ(mirror_->nextAnimState(), static_cast<int>(c.state)) << c.what;
        EXPECT_EQ(mirror_->crtDirection(), c.keepsDirection ? before : -c.nomzoHeading) << c.what;
    }

    // The last case left the mirror facing up, which is why the closed idle below is the upward
    // one. A case added to the end of the table would change that expectation.
    nomzo_->statesManager().SetCrtStateType(ENomzoStateType::END);
    StepAll();
    EXPECT_EQ(mirror_->nextAnimState(), static_cast<int>(MirrorState::IDLE_CLOSED_UP))
        << "the round is won: the closed mouth of its facing";
    // DIE can appear after one step only if the dying state's freeze timer is at or below 0, since
    // StepUpdate holds it back otherwise.
    nomzo_->statesManager().SetCrtStateType(ENomzoStateType::DYING);
    StepAll();
    EXPECT_EQ(mirror_->nextAnimState(), static_cast<int>(MirrorState::DIE));
}

TEST_F(MirrorNomzoTest, ItEatsWhatItCrossesForNomzoEvenWhileNomzoIsGlitched) {
    UseHalls();
    nomzo_->m_pNomzoRMSData.m_fGlitchEffectTime = 5.0f;
    // Nomzo goes left along row 3 from column 7 to 5, so the mirror goes right along row 1 from
    // column 1 to 3, over the pellet, the power pellet and the fat pellet in turn.
    NomzoAt(3, 7, DirectionVector2::left);
    EXPECT_FALSE(LiveOn(1, 1, PELLET));
    EXPECT_EQ(level_->crtNumOfPelletsEaten(), 1);
    NomzoAt(3, 6, DirectionVector2::left);
    EXPECT_FALSE(LiveOn(1, 2, POWER_PELLET));
    EXPECT_EQ(level_->crtNumOfPelletsEaten(), 2);
    NomzoAt(3, 5, DirectionVector2::left);
    EXPECT_TRUE(LiveOn(1, 3, FAT_PELLET)) << "fat pellets are Nomzo's alone";

    // A box contact at the mirror counts as Nomzo's, decided on Nomzo's own
    // state: not while it is glitched.
    ASSERT_NE(manager_->AddInteractiveObject(QUILLO_BUNNY_PANCAKE, Tile(1, 4)), nullptr);
    nomzo_->statesManager().SetCrtStateType(ENomzoStateType::MOVING);
    NomzoAt(3, 4, DirectionVector2::left);
    EXPECT_TRUE(LiveOn(1, 4, QUILLO_BUNNY_PANCAKE));
    // Nothing but the glitch time changes between the two steps, so the pancake's disappearance
    // shows that the glitch alone was holding the contact back.
    nomzo_->m_pNomzoRMSData.m_fGlitchEffectTime = 0.0f;
    StepAll();
    EXPECT_FALSE(LiveOn(1, 4, QUILLO_BUNNY_PANCAKE));
}

TEST_F(MirrorNomzoTest, TheLastPelletInItsOwnStepEndsTheRoundForEveryObjectBehindIt) {
    UseHalls();
    level_->PrepareForSave()->m_totalNumOfPelletsToEat = 1;
    // Made after the mirror, so stepped after it in the same pass.
    ASSERT_NE(manager_->AddInteractiveObject(QUILLO_BUNNY, Tile(3, 4)), nullptr);
    ASSERT_NE(manager_->AddInteractiveObject(QUILLO_BUNNY_PANCAKE, Tile(3, 5)), nullptr);
    // Nomzo's own tile (3, 7) is empty; the pellet that ends the round lies at (1, 1), under the
    // mirror.
    PlaceNomzo(*nomzo_, 3, 7);
    StepAll();
    EXPECT_EQ(nomzo_->GetCurrentStateType(), ENomzoStateType::END);
    EXPECT_FALSE(LiveOn(3, 5, QUILLO_BUNNY_PANCAKE)) << "drops go at the round's end";
    EXPECT_FALSE(First<Dorar>(QUILLO_BUNNY)->enableMe()) << "the bunny is hidden";
    EXPECT_TRUE(mirror_->enableMe()) << "the mirror stays";
    // A further step lets the round-end removals go through before checking that the manager still
    // holds the mirror.
    StepAll();
    EXPECT_EQ(manager_->pMirrorNomzo, mirror_);
}

TEST_F(MirrorNomzoTest, AFrightenedGhostItTouchesIsEatenAndHidesTheMirrorThroughTheFreeze) {
    UseHalls();
    GhostTuning::Globals().m_fGhostDyingFreezeTime = 0.5f;
    NomzoAt(3, 4, DirectionVector2::right);
    // Nomzo is at (3, 4) and the mirror at (1, 4), so a ghost on this tile touches the mirror and
    // not him.
    Ghost* ghost = GhostAt(EGhostID::CORLET, 1, 4);
    ASSERT_NE(ghost, nullptr);
    ghost->ChangeState(GhostState::FRIGHTENED, false);
    // A reference, so it follows the live counter, while the copy below keeps the value from
    // before the contact.
    const int& eaten = round_access::RoundRecord().pGameplayStatsRMSData.m_nEatenCorletGhosts;
    const int before = eaten;
    StepAll();
    EXPECT_EQ(ghost->crtState(), GhostState::DEAD);
    EXPECT_EQ(eaten, before + 1) << "eaten for Nomzo";
    EXPECT_TRUE(mirror_->DidEatGhost());
    EXPECT_FALSE(mirror_->IsShown());
    EXPECT_TRUE(nomzo_->isVisible()) << "Nomzo stays in sight";
    // The cap of 120 steps keeps a freeze that does not end from hanging the test; the check after
    // the loop fails instead.
    for (int i = 0; i < 120 && ghosts_->IsGhostDeathFreezeOn(); ++i) StepAll();
    EXPECT_FALSE(ghosts_->IsGhostDeathFreezeOn());
    EXPECT_TRUE(mirror_->IsShown());
    EXPECT_FALSE(mirror_->DidEatGhost());
}

TEST_F(MirrorNomzoTest, ANormalGhostTouchingItCostsOneLifeAtMostAndOnlyWhenSet) {
    struct Case {
        bool die;
        int steps;
        bool dying;
        int livesLost;
        const char* what;
    };
    // The second and third cases differ only in the number of steps. OnCollidedWithGhost does not
    // record a contact, so the ghost can be met again at each step, and the third case checks that
    // the repeated kills still cost one life.
    const Case cases[] = {
        {false, 10, false, 0, "passes through"},
        {true, 1, true, 1, "kills Nomzo"},
        {true, 10, true, 1, "a contact on every step while dying costs no further life"},
    };
    for (const Case& c : cases) {
        globals_.m_bQuilloMirrorNomzoDie = c.die;
        // Builds a new round for each case, so a Nomzo left dying by one case does not carry over
        // into the next.
        UseHalls();
        round_access::RoundRecord().pGameplayStatsRMSData.m_nLostLives = 0;
        nomzo_->statesManager().SetCrtStateType(ENomzoStateType::MOVING);
        NomzoAt(3, 4, DirectionVector2::zero);
        Ghost* ghost = GhostAt(EGhostID::DRAVO, 1, 4);
        ASSERT_NE(ghost, nullptr);
        // The ghost is held on the mirror's tile so that the contact can last through all ten
        // steps.
        ghost->SetFreezePosition(true);
        StepAll(c.steps);
        EXPECT_EQ(nomzo_->GetCurrentStateType() == ENomzoStateType::DYING, c.dying) << c.what;
        EXPECT_EQ(round_access::RoundRecord().pGameplayStatsRMSData.m_nLostLives, c.livesLost)
            << c.what;
        EXPECT_EQ(ghost->crtState(), GhostState::NORMAL) << c.what;
    }
}

}  // namespace
}  // namespace nomzo::testing
