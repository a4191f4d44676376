/*
 * Drives one walker through the base object's movement, tutorial, collision, nest-distance and
 * animation code and checks the results. ProbeWalker overrides just the hooks the tests steer: a
 * settable speed, names for three animation states and a counter of animation ends; it also makes
 * two protected setters public. A test first lays out a maze from text rows, then has the
 * fixture's Walker() spawn the probe through the manager, which takes it from a table that maps
 * one kind to the probe's template. After that the tests mostly call the object's methods directly
 * instead of running the manager, so position, direction and target are exactly what each test has
 * set.
 */
#include "game/maze_objects/interactive_object.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "game/maze_objects/maze_tile_predicates.h"
#include "game/maze_objects/testing/maze_objects_test_fixture.h"
#include "game/round_model/model/round_access.h"
#include "kiln/core/transform.h"
#include "kiln/render/sprite_renderer.h"

namespace nomzo::testing {
namespace {

using enum EInteractiveObjectType;

// A walker and animation player with the hooks a test sets.
class ProbeWalker : public InteractiveObject {
    KILN_COMPONENT(ProbeWalker);

public:
    void Init(EInteractiveObjectType kind) override {
        // The base runs first so that nothing it sets up can overwrite the flag below.
        InteractiveObject::Init(kind);
        SetNeedUpdate(true);
    }
    float GetCurrentSpeed() override { return speed; }
    std::string GetStateName(int state) override {
        // These names must match the "animation" keys in kAnimations. Any other state gets an
        // empty name, which matches no animation; the duration check with state 7 relies on that.
        switch (state) {
            case 0:
                return "LOOP4";
            case 1:
                return "ONESHOT3";
            case 2:
                return "SINGLE";
            default:
                return {};
        }
    }
    void OnAnimationEnded() override { ++ends; }

    using InteractiveObject::SetConsiderOppositeDirection;
    using InteractiveObject::SetIsMoving;

    float speed = 0.0f;
    int ends = 0;
};

// The empty body registers no fields of the probe's own, so speed and ends start from their
// initialisers and change only in code.
KILN_REGISTER_COMPONENT(ProbeWalker, InteractiveObject) {}

// In LOOP4 the frames last 1, 2 and 1 game frames, so count 0 shows frame 0, counts 1 and 2 show
// frame 1, and count 3 shows frame 2, which has no modules. The negative layer puts the second
// module of frame 0 on the back layer.
constexpr const char* kAnimations = R"({
  "nMaxNoOfModulesPerFrame": 2,
  "animations": [
    {"animation": "LOOP4", "loop": true, "numberOfGameFrames": 4, "frames": [
      {"numberOfGameFrames": 1, "modules": [{"sprite": "mo_pellet"}, {"sprite": "mo_fat_pellet", "layer": -10}]},
      {"numberOfGameFrames": 2, "modules": [{"sprite": "mo_fast_pellet"}]},
      {"numberOfGameFrames": 1, "modules": []}]},
    {"animation": "ONESHOT3", "loop": false, "numberOfGameFrames": 3, "frames": [
      {"numberOfGameFrames": 3, "modules": [{"sprite": "mo_pellet"}]}]},
    {"animation": "SINGLE", "loop": false, "numberOfGameFrames": 1, "frames": [
      {"numberOfGameFrames": 1, "modules": [{"sprite": "mo_pellet"}]}]}
  ]})";

class InteractiveObjectTest : public MazeObjectsTest {
protected:
    InteractiveObjectTest() {
        // The component type is registered before the template that names it. The template turns
        // m_ignoreBlockers off because a fresh record has it on, and the marker test needs
        // blockers to count.
        kiln::RegisterComponents<ProbeWalker>();
        AddTemplate("TestWalker",
                    R"({"objects": [{"name": "Walker", "components": [{"type": "ProbeWalker",
                        "m_pInteractiveObjectRMSData": {"m_ignoreBlockers": false}}]}]})");
        table_ =
            DataFromText("TestWalkerTable", R"([{"n": "", "type": 17, "prefab": "TestWalker"}])");
    }

    // A walker standing on a tile centre, heading `dir`.
    ProbeWalker* Walker(int row, int col, DirectionVector2 dir) {
        // The table has to be in place before the object is added, since the manager finds the
        // template through it. UseMaze must have run too, as the tile centres come from maze_.
        manager_->m_pInteractiveObjectsAssocList = table_;
        auto* walker = dynamic_cast<ProbeWalker*>(manager_->AddInteractiveObject(MOVING_FRUIT, -1));
        // A fatal ASSERT cannot be used in a function that returns a value, hence the check
        // followed by an early return.
        EXPECT_NE(walker, nullptr);
        if (!walker) return nullptr;
        walker->SetPosition(maze_->GetTileCenter(row, col));
        walker->SetDirection(dir);
        // With the target on its own tile, the walker counts as having arrived, so a turn that
        // snaps to the target leaves it where it stands.
        walker->SetTargetPoint(maze_->GetTileCenter(row, col));
        return walker;
    }
};

TEST_F(InteractiveObjectTest, EachKindNamesTheTutorialThatIntroducesIt) {
    UseMaze({"#####", "#   #", "#####"});
    ProbeWalker* walker = Walker(1, 1, DirectionVector2::left);
    ASSERT_NE(walker, nullptr);
    // Kinds that share a tutorial, the ends of both blocks, and kinds with none.
    const std::pair<EInteractiveObjectType, int> cases[] = {{MOVING_FRUIT, 101},
                                                            {PORTAL_1, 110},
                                                            {PORTAL_3, 110},
                                                            {TIMER, 120},
                                                            {FIRE_DRAGON_UP_ON_OFF, 121},
                                                            {FIRE_DRAGON_RIGHT_ON_OFF, 121},
                                                            {GOLDENFISH, 122},
                                                            {QUILLO_BRUTO, 1402},
                                                            {QUILLO_NOMZO, 1416},
                                                            {QUILLO_KRAG_W2, 1423},
                                                            {QUILLO_SELKA, 1429},
                                                            {PELLET, 0},
                                                            {POWER_PELLET, 0},
                                                            {NULL_, 0}};
    for (const auto& [kind, tutorial] : cases) {
        // Running Init again changes the kind of the same walker, so the other kinds need no
        // template or table row.
        walker->Init(kind);
        EXPECT_EQ(walker->GetTutorialType(), tutorial) << static_cast<int>(kind);
    }
}

TEST_F(InteractiveObjectTest, RandomChoiceReversesOnlyWhenEveryOtherWayIsShut) {
    UseMaze({"#####", "#   #", "#####"});
    // At (1,1) heading left, the ways left, up and down are walls, so turning back to the right is
    // the only exit.
    ProbeWalker* walker = Walker(1, 1, DirectionVector2::left);
    walker->SetNewRandomTargetPoint();
    EXPECT_EQ(walker->crtDirection(), DirectionVector2::right);
    EXPECT_EQ(walker->targetPoint(), maze_->GetTileCenter(1, 2));

    // In the middle of the corridor it never turns back while it may go on.
    for (int i = 0; i < 8; ++i) {
        // The choice is random, so one pass could be luck. If turning back were as likely as going
        // on, eight passes in a row would happen once in 256 runs.
        ProbeWalker* middle = Walker(1, 2, DirectionVector2::right);
        middle->SetNewRandomTargetPoint();
        EXPECT_EQ(middle->crtDirection(), DirectionVector2::right);
    }
}

TEST_F(InteractiveObjectTest, MovementRespectsWallsMarkersHidingPlacesAndTunnels) {
    UseMaze({
        "#########",  // 0
        "#  U    #",  // 1
        "#  H    #",  // 2
        "         ",  // 3 a tunnel row
        "#########",  // 4
    });
    kiln::Vec2 target;
    // A wall, and a hiding place that the walker may not enter.
    ProbeWalker* below = Walker(1, 1, DirectionVector2::right);
    EXPECT_FALSE(below->CanMoveToDirection(DirectionVector2::up, target, true));

    // One-way marker: not moving up into it; across it is fine; ignoring blockers too.
    ProbeWalker* beneath = Walker(2, 3, DirectionVector2::up);
    EXPECT_FALSE(beneath->CanMoveToDirection(DirectionVector2::up, target, true));
    beneath->SetIgnoreBlockers(true);
    EXPECT_TRUE(beneath->CanMoveToDirection(DirectionVector2::up, target, true));
    EXPECT_EQ(target, maze_->GetTileCenter(1, 3));
    ProbeWalker* beside = Walker(1, 2, DirectionVector2::right);
    EXPECT_TRUE(beside->CanMoveToDirection(DirectionVector2::right, target, true));

    // m_bMoveOnHidingPlaces is false in a fresh record, and that shuts the way onto H.
    ProbeWalker* nextToHiding = Walker(2, 4, DirectionVector2::left);
    EXPECT_FALSE(nextToHiding->CanMoveToDirection(DirectionVector2::left, target, true));

    // Off the right edge of the tunnel row: two tiles beyond the last centre.
    ProbeWalker* edge = Walker(3, 8, DirectionVector2::right);
    ASSERT_TRUE(edge->CanMoveToDirection(DirectionVector2::right, target, true));
    EXPECT_EQ(target, maze_->GetTileCenter(3, 8) + DirectionVector2::right * 2.0f);
}

TEST_F(InteractiveObjectTest, TurnsHappenOnTileCentresAndStraightRunsKeepTheOvershoot) {
    UseMaze({"#####", "#   #", "#####"});
    ProbeWalker* walker = Walker(1, 1, DirectionVector2::right);
    const kiln::Vec2 centre = maze_->GetTileCenter(1, 2);
    walker->SetTargetPoint(centre);
    walker->SetPosition(centre + kiln::Vec2{0.3f, 0.0f});
    walker->SetNewDirectionAndTarget(DirectionVector2::right, maze_->GetTileCenter(1, 3));
    EXPECT_EQ(walker->position(), (centre + kiln::Vec2{0.3f, 0.0f}));

    // The call above moved the target on to (1,3), so it is set back: a turn snaps the walker to
    // the target held before the call.
    walker->SetTargetPoint(centre);
    walker->SetNewDirectionAndTarget(DirectionVector2::left, maze_->GetTileCenter(1, 1));
    EXPECT_EQ(walker->position(), centre);

    // A step that passes the target chooses again at once.
    walker->SetIsMoving(true);
    // From the centre of (1,2) the step ends 0.17 beyond the centre of (1,3), less than the half
    // tile at which the next cell begins. The way back is the only exit there, so the random
    // choice has one outcome, and as a turn it drops the 0.17.
    walker->speed = 70.0f;  // 1.17 tiles a step: past the target, not past its tile
    walker->SetPosition(maze_->GetTileCenter(1, 2));
    walker->SetDirection(DirectionVector2::right);
    walker->SetTargetPoint(maze_->GetTileCenter(1, 3));
    walker->MovingStepUpdate(1.0f / 60.0f, 1.0f / 60.0f);
    EXPECT_EQ(walker->crtDirection(), DirectionVector2::left);  // the corridor ends there
    EXPECT_EQ(walker->position(), maze_->GetTileCenter(1, 3));
}

TEST_F(InteractiveObjectTest, TrackMovementMarksTakenExitsAndIsSaved) {
    UseMaze({"#####", "#   #", "# # #", "#   #", "#####"});
    ProbeWalker* walker = Walker(1, 1, DirectionVector2::left);
    walker->SetTrackMovement(true);
    // One entry per tile of the 5 by 5 maze.
    ASSERT_EQ(walker->record().m_arrTrackMovementPerTile.size(), 25u);
    EXPECT_FALSE(walker->IsLowPriorityDirection(DirectionVector2::right));
    walker->UpdateTrackMovement(DirectionVector2::right);
    EXPECT_TRUE(walker->IsLowPriorityDirection(DirectionVector2::right));
    EXPECT_FALSE(walker->IsLowPriorityDirection(DirectionVector2::down));

    // With right taken, the wanted choice prefers down whatever the goal.
    walker->SetConsiderOppositeDirection(true);
    DirectionVector2 dir;
    kiln::Vec2 target;
    // Right is the shorter way: it leaves 1 tile to the goal, while down leaves about 2.24. Only
    // the mark on right makes down win.
    walker->CalculateNewDirectionAndTarget(maze_->GetTileCenter(1, 3), dir, target);
    EXPECT_EQ(dir, DirectionVector2::down);

    // The fresh record's list is empty, so the comparison holds only if the 25 entries really pass
    // through the JSON.
    InteractiveObjectRMSData back;
    kiln::FromJson(kiln::ToJson(walker->record()), back);
    EXPECT_EQ(back.m_arrTrackMovementPerTile, walker->record().m_arrTrackMovementPerTile);
    walker->ResetTrackMovement();
    EXPECT_FALSE(walker->IsLowPriorityDirection(DirectionVector2::right));
}

TEST_F(InteractiveObjectTest, BoxTouchesPointsUpToHalfItsSideInclusive) {
    UseMaze({"#####", "#   #", "#####"});
    ProbeWalker* walker = Walker(1, 2, DirectionVector2::right);
    const kiln::Vec2 c = walker->position();
    // The side is the record's default of 1, so the box reaches 0.5 each way and its corner still
    // touches.
    EXPECT_TRUE(walker->CollideWithDynamicBox(c + kiln::Vec2{0.5f, -0.5f}));
    EXPECT_FALSE(walker->CollideWithDynamicBox(c + kiln::Vec2{0.51f, 0.0f}));
    walker->SetDynamicBoxColliderOffset({1.0f, 0.0f});
    // The offset moves the box to 0.5 to 1.5 right of the walker.
    EXPECT_TRUE(walker->CollideWithDynamicBox(c + kiln::Vec2{1.4f, 0.0f}));
    walker->SetMarkedToDestroy(true);
    // This point is the very centre of the shifted box, so only the removal mark can explain the
    // miss.
    EXPECT_FALSE(walker->CollideWithDynamicBox(c + kiln::Vec2{1.0f, 0.0f}));
}

TEST_F(InteractiveObjectTest, NearTheNestIsASquareBelowTheDoor) {
    UseMaze({"#########", "#   d   #", "#       #", "#       #", "#       #", "#########"});
    ProbeWalker* walker = Walker(2, 2, DirectionVector2::right);
    // The door is at (1,4), which makes (3,4) the centre of the square. Range 1 covers that tile
    // alone; range 2 adds its eight neighbours, (4,5) among them.
    EXPECT_TRUE(walker->IsNearNest(Tile(3, 4), 1));
    EXPECT_FALSE(walker->IsNearNest(Tile(3, 5), 1));
    EXPECT_TRUE(walker->IsNearNest(Tile(4, 5), 2));
    EXPECT_FALSE(walker->IsNearNest(Tile(3, 4), 0));
    EXPECT_FALSE(walker->IsNearNest(-1, 3));
    EXPECT_TRUE(tile_predicates::IsOnBorderRing(Tile(1, 0)));
    EXPECT_FALSE(tile_predicates::IsOnBorderRing(Tile(2, 2)));
    // Both tiles are open floor; (3,4) is the centre of the nest square, while (2,1) lies three
    // columns away from it.
    EXPECT_FALSE(tile_predicates::IsFreeSpawnTile(Tile(3, 4), 2));
    EXPECT_TRUE(tile_predicates::IsFreeSpawnTile(Tile(2, 1), 2));
    EXPECT_FALSE(tile_predicates::IsWalkable(-1));
}

TEST_F(InteractiveObjectTest, AnimationsReportTheirEndAndDrawTheirModules) {
    UseMaze({"#####", "#   #", "#####"});
    ProbeWalker* walker = Walker(1, 2, DirectionVector2::right);
    walker->m_pAnimationsData = DataFromText("TestAnimations", kAnimations);
    // Stepping by exactly one game frame's time raises the animation count by one per StepUpdate.
    const float frame = walker->GetAnimFramesTime();

    walker->ForceAnimationNow(0);
    ASSERT_EQ(walker->m_arrSpriteRenderer.size(), 2u);
    EXPECT_EQ(walker->m_arrSpriteRenderer[0]->sprite.name(), "mo_pellet");
    EXPECT_EQ(walker->m_arrSpriteRenderer[1]->sortingOrder,
              round_access::DrawOrder(walker->m_eBackLayer, 2));
    // The count starts at 0 and reaches 11, which is position 3 of the third pass through LOOP4
    // and so the frame without modules.
    for (int i = 0; i < 11; ++i) walker->StepUpdate(frame, frame);
    EXPECT_EQ(walker->ends, 3);  // at counts 3, 7 and 11
    EXPECT_EQ(walker->GetCurrentFrameID(), 2);
    EXPECT_FALSE(walker->m_arrSpriteRenderer[0]->sprite);  // the empty frame

    walker->ends = 0;
    walker->SetNextAnimState(1);
    // Six steps run well past the three game frames of ONESHOT3, showing that an animation that
    // does not loop reports its end once.
    for (int i = 0; i < 6; ++i) walker->StepUpdate(frame, frame);
    EXPECT_EQ(walker->ends, 1);
    EXPECT_FLOAT_EQ(walker->GetAnimDuration(1), 3.0f * frame);
    EXPECT_FLOAT_EQ(walker->GetAnimDuration(7), -1.0f);

    walker->ends = 0;
    walker->ForceAnimationNow(2);
    EXPECT_EQ(walker->ends, 1);  // a one-frame animation ends when it is set up

    // While frozen nothing advances.
    InteractiveManager::SetFreeze(true);
    const int count = walker->animFrameCount();
    walker->StepUpdate(frame, frame);
    EXPECT_EQ(walker->animFrameCount(), count);
    InteractiveManager::SetFreeze(false);
}

}  // namespace
}  // namespace nomzo::testing
