// The alien hat's mine: the ghost it traps, the ghost that spends it, and
// its resume.
#include "game/maze_objects/mine.h"

#include <gtest/gtest.h>

#include "game/maze_objects/testing/fire_test_fixture.h"

namespace nomzo::testing {
namespace {

using enum EInteractiveObjectType;
using GhostState = Ghost::EState;
using S = EMineState;

// Adds to the hazards fixture a way to drop a mine under the alien hat, with the active time and
// the points fixed here so that the tests can compare exact numbers.
class MineTest : public HazardsTest {
protected:
    Mine* DropMine(int row, int col) {
        // The hat comes first because Mine::Init reads the active time while the object is being
        // added.
        UseHat(EHatType::HAT_ALIEN,
               {{"m_fMineActiveTime", 40.0}, {"m_nScorePerGhostKilledByMine", 400}});
        return dynamic_cast<Mine*>(manager_->AddInteractiveObject(HAT_ALIEN__MINE, Tile(row, col)));
    }
};

TEST_F(MineTest, AWaitingMineTrapsANormalGhostWhichThenDies) {
    UseRound(kCorridors);
    Mine* mine = DropMine(1, 4);
    ASSERT_NE(mine, nullptr);
    EXPECT_FLOAT_EQ(mine->autodestroyTimer(), 40.0f);
    Ghost* ghost = GhostAt(EGhostID::DRAVO, 1, 4);
    ASSERT_NE(ghost, nullptr);
    const float trap = mine->m_arrAnimDuration[static_cast<std::size_t>(S::TRAP)];
    // A trap clip of no length would make StartDestroy remove the mine at once without setting a
    // timer, and the check for half the clip below would mean nothing.
    ASSERT_GT(trap, 0.0f);

    const int score = Score();
    Step();
    EXPECT_EQ(mine->mineState(), S::TRAP);
    EXPECT_EQ(ghost->crtState(), GhostState::FRIGHTENED_KILLED_BY_MINE);
    EXPECT_FLOAT_EQ(mine->autodestroyTimer(), 0.5f * trap);
    // The limit of 3600 steps turns a ghost that never dies into a failed check instead of an
    // endless loop.
    for (int i = 0; i < 60 * 60 && ghost->crtState() != GhostState::DEAD; ++i) {
        StepAll();
    }
    EXPECT_EQ(ghost->crtState(), GhostState::DEAD);
    EXPECT_EQ(Score() - score, 400);
    for (int i = 0; i < 60 * 60 && manager_->FindObjectByUniqueID(mine->uniqueID()); ++i) StepAll();
    EXPECT_EQ(manager_->FindObjectByUniqueID(mine->uniqueID()), nullptr);
}

TEST_F(MineTest, TheFirstGhostSpendsTheMineEvenWhenItIsNotTrapped) {
    UseRound(kCorridors);
    Mine* mine = DropMine(3, 3);
    Ghost* frightened = GhostAt(EGhostID::SOLLO, 3, 3);
    ASSERT_TRUE(mine && frightened);
    // FRIGHTENED is not NORMAL, so OnCollidedWithGhost runs its base part and returns before
    // StartDestroy: the mine is spent for ghosts yet stays in a waiting state.
    frightened->ChangeState(GhostState::FRIGHTENED, false);
    Step();
    EXPECT_EQ(frightened->crtState(), GhostState::FRIGHTENED);
    EXPECT_TRUE(mine->IsMineInIdleMode());

    Ghost* normal = GhostAt(EGhostID::KEMMO, 3, 3);
    ASSERT_NE(normal, nullptr);
    // Several steps give the second ghost ample chance to be caught, so a mine that still worked
    // would show up here.
    Step(5);
    EXPECT_EQ(normal->crtState(), GhostState::NORMAL) << "the mine is spent for ghosts";
    EXPECT_TRUE(mine->IsMineInIdleMode());
}

TEST_F(MineTest, AWaitingMineTrapsABadFruitForAnItemAndNoPoints) {
    UseRound(kCorridors);
    Mine* mine = DropMine(3, 5);
    // The fruit is added with tile -1 and placed by its position, as the mine finds it by
    // collision and not through a tile's contents.
    InteractiveObject* fruit = manager_->AddInteractiveObject(MOVING_BAD_FRUIT, -1);
    ASSERT_TRUE(mine && fruit);
    fruit->SetPosition(Centre(3, 5));
    const int score = Score();
    Step();
    EXPECT_EQ(mine->mineState(), S::TRAP);
    EXPECT_EQ(fruit->attackedBySpellID(), mine->uniqueID()) << "held, so it stands still";
    for (int i = 0; i < 60 * 60 && !fruit->markedToDestroy(); ++i) Step();
    EXPECT_TRUE(fruit->markedToDestroy());
    // DestroyAttackedObjects does report the fruit through OnFruitEaten, yet the score must stay
    // the same.
    EXPECT_EQ(Score(), score);
}

TEST_F(MineTest, AResumedMineKeepsItsModeAndTime) {
    // START is the one state that changes on a resume; the other three come back as saved.
    const struct {
        S saved;
        S restored;
    } cases[] = {{S::START, S::IDLE}, {S::IDLE, S::IDLE}, {S::END, S::END}, {S::TRAP, S::TRAP}};
    for (const auto& c : cases) {
        UseRound(kCorridors);
        Mine* mine = DropMine(1, 2);
        ASSERT_NE(mine, nullptr);
        // Writing to the record directly sets up any state without SetState's clip restart or a
        // real catch.
        mine->record().m_eMineState = c.saved;
        // The value differs from the 40 that Init sets, so finding 9 afterwards proves that the
        // time came from the save.
        mine->SetAutodestroyTimer(9.0f);
        // The ID is kept because the mine is looked up afresh after the resume.
        const int id = mine->uniqueID();
        SaveAndResume();
        auto* back = dynamic_cast<Mine*>(manager_->FindObjectByUniqueID(id));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->mineState(), c.restored) << kiln::EnumName(c.saved);
        EXPECT_FLOAT_EQ(back->autodestroyTimer(), 9.0f);
    }
}

}  // namespace
}  // namespace nomzo::testing
