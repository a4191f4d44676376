/*
 * Checks which ghosts Yelvi charms, how her dance clips change and when a ghost's charm is shown.
 * Most tests put one ghost at a chosen distance, call CharmGhosts directly and read the ghost's
 * dance flag, so no other step interferes. The last one runs whole steps instead, because the
 * charm object is made and shown from the ghost's side. Distances are in tiles and start from
 * Yelvi at row 4, column 6.
 */
#include "game/themed/yelvi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/themed/testing/themed_test_fixture.h"

namespace nomzo::testing {
namespace {

using enum EInteractiveObjectType;
using YelviState = Yelvi::EYelviState;
using GhostState = Ghost::EState;

const ThemedLetters kYelviLetters{{'Y', {QUILLO_YELVI}}};

// An open field; Yelvi stands at row 4, column 6.
const std::vector<std::string> kYelviField{
    "#############",  // 0
    "#           #",  // 1
    "#           #",  // 2
    "#           #",  // 3
    "#     Y     #",  // 4
    "#           #",  // 5
    "#           #",  // 6
    "#           #",  // 7
    "#############",  // 8
};

class YelviTest : public ThemedTest {
protected:
    YelviTest() {
        // She must not wander, since each expected distance is worked out from her starting tile.
        globals_.m_fQuilloYelviMovementSpeed = 0.0f;
        globals_.m_fQuilloYelviRange = 3.0f;
    }

    Yelvi* TheYelvi() const { return First<Yelvi>(QUILLO_YELVI); }
};

TEST_F(YelviTest, GhostsWithinHerRangeDanceAndOthersStop) {
    UseThemedRound(kYelviField, kYelviLetters);
    Yelvi* yelvi = TheYelvi();
    Ghost* ghost = GhostAt(EGhostID::DRAVO, 4, 9);
    ASSERT_TRUE(yelvi && ghost);
    struct Case {
        int row;
        int col;
        GhostState state;
        bool dances;
        const char* what;
    };
    // The range is 3 and its edge belongs to it. Two rows and two columns away is the root of 8,
    // about 2.83, which is inside; three rows and two columns is the root of 13, about 3.61, which
    // is outside.
    const Case cases[] = {
        {4, 9, GhostState::NORMAL, true, "exactly at the range"},
        {1, 6, GhostState::NORMAL, true, "exactly at the range, above"},
        {2, 8, GhostState::NORMAL, true, "2.83 away"},
        {4, 10, GhostState::NORMAL, false, "one tile beyond"},
        {1, 8, GhostState::NORMAL, false, "3.6 away"},
        {4, 7, GhostState::FRIGHTENED, true, "frightened ghosts dance too"},
    };
    for (const Case& c : cases) {
        ghost->ChangeState(c.state, true);
        // The ghost's tile has to change with its position, because DancesFor measures from the
        // centre of the current tile.
        MoveGhost(*ghost, c.row, c.col);
        // The flag starts out as the opposite of the expected result, so a call that writes
        // nothing cannot pass.
        ghost->SetDancingYelvi(!c.dances);
        yelvi->CharmGhosts();
        EXPECT_EQ(ghost->dancingYelvi(), c.dances) << c.what;
    }
}

TEST_F(YelviTest, AGhostInATunnelIsMeasuredFromOffTheGrid) {
    UseThemedRound(kYelviField, kYelviLetters);
    Yelvi* yelvi = TheYelvi();
    Ghost* ghost = GhostAt(EGhostID::DRAVO, 4, 9);
    ASSERT_TRUE(yelvi && ghost);
    // Only the cell id changes. With no cell to measure from, DancesFor falls back to the centre
    // of the virtual cell off the grid.
    ghost->rms().m_crtCellId = -1;
    const kiln::Vec2 d = kiln::Vec2{-10.5f, -10.5f} - yelvi->position();
    const float distance = std::sqrt(d.x * d.x + d.y * d.y);
    // The ranges lie just above the distance, just below it and at the usual 3, so only the first
    // makes the ghost dance. The margin of 0.01 keeps float rounding from deciding the result.
    for (const float range : {distance + 0.01f, distance - 0.01f, 3.0f}) {
        globals_.m_fQuilloYelviRange = range;
        yelvi->CharmGhosts();
        EXPECT_EQ(ghost->dancingYelvi(), range >= distance) << range;
    }
}

TEST_F(YelviTest, AGhostInTheNestKeepsItsFlagAndADeadOneNeverDances) {
    UseThemedRound(kYelviField, kYelviLetters);
    Yelvi* yelvi = TheYelvi();
    Ghost* ghost = GhostAt(EGhostID::DRAVO, 4, 7);
    ASSERT_TRUE(yelvi && ghost);
    yelvi->CharmGhosts();
    ASSERT_TRUE(ghost->dancingYelvi());
    // Off to the nest, far from her: the flag is no longer weighed.
    ghost->SetCurrentMovingState(Ghost::EMovingStateTypes::ENTER_NEST, true);
    // Tile (1, 1) is about 5.83 from her, well beyond the range. The flag still stays, as
    // DancesFor returns empty for a ghost entering the nest and CharmGhosts then writes nothing.
    ghost->SetPosition(Centre(1, 1));
    yelvi->CharmGhosts();
    EXPECT_TRUE(ghost->dancingYelvi());
    // Dying clears it, and next to her a dead ghost stays still.
    MoveGhost(*ghost, 4, 7);
    ghost->KillMe(false);
    ASSERT_EQ(ghost->crtState(), GhostState::DEAD);
    // For a dead ghost this call writes nothing either, so the cleared flag checked next comes
    // from the killing itself.
    yelvi->CharmGhosts();
    EXPECT_FALSE(ghost->dancingYelvi());
}

TEST_F(YelviTest, TurningChangesTheClipButNotTheBeat) {
    UseThemedRound(kYelviField, kYelviLetters);
    Yelvi* yelvi = TheYelvi();
    ASSERT_TRUE(yelvi);
    yelvi->SetDirection(DirectionVector2::down);
    EXPECT_EQ(yelvi->crtAnimState(), static_cast<int>(YelviState::DANCE_DOWN));
    // The 7 and 0.25 are arbitrary marks: a restarted clip would lose them.
    yelvi->SetAnimFrameCount(7);
    yelvi->SetAnimTimer(0.25f);
    yelvi->SetDirection(DirectionVector2::left);
    EXPECT_EQ(yelvi->crtAnimState(), static_cast<int>(YelviState::DANCE_LEFT));
    // The next state must follow the current one, or a later step would switch back to the old
    // clip.
    EXPECT_EQ(yelvi->nextAnimState(), static_cast<int>(YelviState::DANCE_LEFT));
    EXPECT_EQ(yelvi->animFrameCount(), 7) << "no restart";
    EXPECT_FLOAT_EQ(yelvi->animTimer(), 0.25f);
    // Nor does the next step restart it (a frame lasts 0.5 s here).
    yelvi->SetTargetPoint(Centre(4, 5));
    // The timer goes from 0.25 to 0.35, still short of the 0.5 a frame lasts, so the frame count
    // stays at 7.
    yelvi->StepUpdate(0.1f, 0.1f);
    EXPECT_EQ(yelvi->crtAnimState(), static_cast<int>(YelviState::DANCE_LEFT));
    EXPECT_EQ(yelvi->animFrameCount(), 7);
    EXPECT_FLOAT_EQ(yelvi->animTimer(), 0.35f);
    // A zero direction has no dance of its own, so SetDirection returns early and the left clip
    // plays on.
    yelvi->SetDirection(DirectionVector2::zero);
    EXPECT_EQ(yelvi->crtAnimState(), static_cast<int>(YelviState::DANCE_LEFT));
    // After a death she is back on her tile, dancing down.
    yelvi->SetPosition(Centre(1, 1));
    yelvi->Reset();
    EXPECT_EQ(yelvi->crtTileId(), Tile(4, 6));
    EXPECT_EQ(yelvi->crtAnimState(), static_cast<int>(YelviState::DANCE_DOWN));
}

TEST_F(YelviTest, DancingGhostsShowTheCharmOfTheirEffectList) {
    UseThemedRound(kYelviField, kYelviLetters);
    auto prefab = kiln::Template::Parse("ghost", R"({"objects": [{"name": "Ghost",
        "components": [{"type": "Ghost", "m_arrGhostInteractiveEffectsDesc":
        [{"n": "yelvi_charm", "m_eType": 721}]}]}]})",
                                        "ghost");
    ASSERT_TRUE(prefab);
    // The template is replaced before GhostAt, so that the new ghost is built with the effect
    // list.
    ghostTemplate_ = *prefab;
    Ghost* ghost = GhostAt(EGhostID::DRAVO, 4, 7);
    ASSERT_TRUE(ghost);
    ghost->UpdateEffects();
    StepAll(2);
    ASSERT_TRUE(ghost->dancingYelvi());
    YelviCharm* charm = First<YelviCharm>(QUILLO_YELVI_CHARM);
    ASSERT_NE(charm, nullptr);
    EXPECT_EQ(charm->GetStateName(0), "ghost_effect");
    EXPECT_TRUE(charm->enableMe());
    // The move takes the ghost from 1 tile away to about 5.83, out of range.
    MoveGhost(*ghost, 1, 11);
    StepAll(2);
    EXPECT_FALSE(ghost->dancingYelvi());
    // The charm is switched off and not destroyed, so the same pointer can still be read here.
    EXPECT_FALSE(charm->enableMe());
}

}  // namespace
}  // namespace nomzo::testing
