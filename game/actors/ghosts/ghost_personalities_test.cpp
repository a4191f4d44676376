/*
 * Checks the four ghosts' target rules and their places around the nest. The first tests call the
 * pure functions of ghost_targets with fixed cell centres, so they need no maze or ghost. The
 * fixture tests then build a 14 x 10 nest maze, create real ghosts in it and read back positions,
 * states and roads. The last one walks a ghost out of the nest by reporting each target point as
 * reached, without stepping time. Coordinates are in tiles with y growing upwards, so a tile
 * centre ends in .5.
 */
#include "game/actors/ghosts/ghost_personalities.h"

#include <gtest/gtest.h>

#include "game/actors/ghosts/testing/ghost_test_fixture.h"

namespace nomzo::testing {
namespace {

using namespace ghost_targets;

struct DirectionCase {
    DirectionVector2 nomzoDir;
    kiln::Vec2 sollo;
    kiln::Vec2 kemmoPivot;
};

// Sollo aims 4 tiles ahead of Nomzo and Kemmo's pivot lies 2 ahead. Facing up also shifts both to
// the left by the same amount: from (10.5, 20.5) Sollo's target is (6.5, 24.5), not (10.5, 24.5).
// A zero direction leaves both on Nomzo's cell.
TEST(GhostTargets, SolloAndKemmoLeadNomzoForEachDirection) {
    const kiln::Vec2 c{10.5f, 20.5f};
    const DirectionCase cases[] = {
        {DirectionVector2::up, {6.5f, 24.5f}, {8.5f, 22.5f}},
        {DirectionVector2::left, {6.5f, 20.5f}, {8.5f, 20.5f}},
        {DirectionVector2::right, {14.5f, 20.5f}, {12.5f, 20.5f}},
        {DirectionVector2::down, {10.5f, 16.5f}, {10.5f, 18.5f}},
        {DirectionVector2::zero, {10.5f, 20.5f}, {10.5f, 20.5f}},
    };
    for (const DirectionCase& k : cases) {
        // The rows share the same checks, so the trace adds the direction to a failure message.
        SCOPED_TRACE(::testing::Message() << k.nomzoDir.x << "," << k.nomzoDir.y);
        EXPECT_EQ(SolloChase(c, k.nomzoDir), k.sollo);
        EXPECT_EQ(KemmoPivot(c, k.nomzoDir), k.kemmoPivot);
        EXPECT_EQ(DravoChase(c), c);
    }
}

TEST(GhostTargets, KemmoMirrorsDravoThroughThePivot) {
    const kiln::Vec2 c{10.5f, 20.5f};
    const kiln::Vec2 dravoAtPivot{12.5f, 20.5f};
    EXPECT_EQ(KemmoChase(c, DirectionVector2::right, &dravoAtPivot), (kiln::Vec2{12.5f, 20.5f}));
    // The target is twice the pivot minus Dravo's cell: the pivot is (12.5, 20.5), so (25 - 8.5,
    // 41 - 18.5) gives (16.5, 22.5). With Dravo on the pivot, as above, the target is the pivot
    // itself.
    const kiln::Vec2 dravo{8.5f, 18.5f};
    EXPECT_EQ(KemmoChase(c, DirectionVector2::right, &dravo), (kiln::Vec2{16.5f, 22.5f}));
    // Without Dravo Kemmo chases Nomzo's cell.
    EXPECT_EQ(KemmoChase(c, DirectionVector2::right, nullptr), c);
}

TEST(GhostTargets, CorletChasesFromEightTilesAway) {
    const kiln::Vec2 c{10.5f, 20.5f};
    EXPECT_TRUE(CorletChases(c, {10.5f, 12.5f}));   // 8 tiles straight: 64
    EXPECT_FALSE(CorletChases(c, {10.5f, 13.5f}));  // 7 tiles: 49
    // The rule compares straight-line distance, squared: 25 + 25 = 50 stays below 64, although the
    // two cells are 10 steps apart along the grid.
    EXPECT_FALSE(CorletChases(c, {15.5f, 15.5f}));  // 5 and 5: 50
    EXPECT_TRUE(CorletChases(c, {2.5f, 20.5f}));
}

TEST(GhostTargets, ScatterCornersLieOutsideTheMaze) {
    // The upper corners lie 3.5 above the maze's height (31 + 3.5) and the lower ones at -0.5, so
    // no ghost can arrive at its corner.
    EXPECT_EQ(DravoScatter(28, 31), (kiln::Vec2{25.5f, 34.5f}));
    EXPECT_EQ(SolloScatter(28, 31), (kiln::Vec2{2.5f, 34.5f}));
    EXPECT_EQ(KemmoScatter(28, 31), (kiln::Vec2{27.5f, -0.5f}));
    EXPECT_EQ(CorletScatter(28, 31), (kiln::Vec2{0.5f, -0.5f}));
}

TEST_F(GhostTest, EachGhostTakesItsPlaceAndRoadFromTheNestDoor) {
    UseMaze(NestMazeRows());
    auto* dravo = MakeGhost<GhostDravo>(EGhostID::DRAVO);
    auto* sollo = MakeGhost<GhostSollo>(EGhostID::SOLLO);
    auto* kemmo = MakeGhost<GhostKemmo>(EGhostID::KEMMO);
    auto* corlet = MakeGhost<GhostCorlet>(EGhostID::CORLET);
    ASSERT_TRUE(dravo && sollo && kemmo && corlet);
    // The door's left half is row 4, column 6; road[0] lies on the edge
    // between the two tiles above the door.
    const kiln::Vec2 entrance{7.0f, 6.5f};
    EXPECT_EQ(dravo->positionStart(), entrance);
    EXPECT_EQ(dravo->crtMovingStateType(), Ghost::EMovingStateTypes::IN_MAZE);
    EXPECT_EQ(dravo->crtDirection(), DirectionVector2::left);
    // Dravo starts on the edge between two tiles, so its first target is half a tile to the left,
    // the centre of column 6.
    EXPECT_EQ(dravo->targetPoint(), (kiln::Vec2{6.5f, 6.5f}));

    EXPECT_EQ(sollo->positionInNest(), (kiln::Vec2{7.0f, 3.5f}));
    EXPECT_EQ(kemmo->positionInNest(), (kiln::Vec2{5.0f, 3.5f}));
    EXPECT_EQ(corlet->positionInNest(), (kiln::Vec2{9.0f, 3.5f}));
    for (Ghost* g :
         {static_cast<Ghost*>(sollo), static_cast<Ghost*>(kemmo), static_cast<Ghost*>(corlet)}) {
        EXPECT_EQ(g->crtMovingStateType(), Ghost::EMovingStateTypes::WAIT_IN_NEST);
        EXPECT_EQ(g->enterNestRoadPosList()[0], entrance);
        EXPECT_EQ(g->enterNestRoadPosList()[1], (kiln::Vec2{7.0f, 3.0f}));
    }
    // Sollo rests straight below the door and needs two road points. Kemmo and Corlet have a
    // third, 2 tiles to the side.
    EXPECT_EQ(sollo->enterNestRoadPosList().size(), 2u);
    EXPECT_EQ(kemmo->enterNestRoadPosList().at(2), (kiln::Vec2{5.0f, 3.0f}));
    EXPECT_EQ(corlet->enterNestRoadPosList().at(2), (kiln::Vec2{9.0f, 3.0f}));
    EXPECT_EQ(sollo->crtDirection(), DirectionVector2::down);
    EXPECT_EQ(kemmo->crtDirection(), DirectionVector2::up);
    // The scatter targets follow the maze's size (14 x 10).
    EXPECT_EQ(dravo->GetRestingTarget(), (kiln::Vec2{11.5f, 13.5f}));
    EXPECT_EQ(corlet->GetRestingTarget(), (kiln::Vec2{0.5f, -0.5f}));
}

TEST_F(GhostTest, KemmoLeavesTheNestSidewaysAtItsHeightThenUpThenLeft) {
    UseMaze(NestMazeRows());
    auto* kemmo = MakeGhost<GhostKemmo>(EGhostID::KEMMO);
    // Lifting Kemmo by 0.3, as if in mid-bob, shows that the sideways leg keeps the current
    // height: its target has y 3.8, not the road's 3.0.
    kemmo->SetPosition(kemmo->positionInNest() + kiln::Vec2{0.0f, 0.3f});
    kemmo->ExitTheNest();
    EXPECT_EQ(kemmo->crtMovingStateType(), Ghost::EMovingStateTypes::EXIT_NEST);
    EXPECT_EQ(kemmo->crtDirection(), DirectionVector2::right);
    EXPECT_EQ(kemmo->targetPoint(), (kiln::Vec2{7.0f, 3.8f}));
    kemmo->OnReachedTargetPoint();
    EXPECT_EQ(kemmo->crtDirection(), DirectionVector2::up);
    EXPECT_EQ(kemmo->targetPoint(), (kiln::Vec2{7.0f, 6.5f}));
    kemmo->OnReachedTargetPoint();
    EXPECT_EQ(kemmo->crtMovingStateType(), Ghost::EMovingStateTypes::IN_MAZE);
    EXPECT_EQ(kemmo->crtDirection(), DirectionVector2::left);
    EXPECT_EQ(kemmo->targetPoint(), (kiln::Vec2{6.5f, 6.5f}));
}

}  // namespace
}  // namespace nomzo::testing
