// The line test shared by the Voltrik bolt and the magician's spell, on the
// fixture maze (see testing/nomzo_test_fixture.h).
#include <gtest/gtest.h>

#include "game/actors/ghosts/ghost.h"
#include "game/actors/ghosts/ghost_personalities.h"
#include "game/actors/ghosts/ghosts_manager.h"
#include "game/actors/nomzo/testing/nomzo_test_fixture.h"
#include "game/maze_objects/interactive_manager.h"
#include "game/maze_objects/interactive_object.h"
#include "kiln/data/template.h"

namespace nomzo::testing {
namespace {

using AimTest = NomzoTest;

// Calls the static overload with plain rows and columns, so the character is never placed. If the
// maze is not ready the test stops at once, since every expected tile is read from it.
TEST_F(AimTest, TheLineTestNeedsOpenTilesBetweenWithinRange) {
    ASSERT_TRUE(maze_->isReady()) << maze_->preparationError();
    const auto tile = [this](int row, int column) { return mazeData_->GetTileIdx(row, column); };
    struct Case {
        const char* what;
        int fromRow, fromColumn;
        int targetRow, targetColumn;
        bool sameRow;
        int range;
        int expected;  // tile the strike ends on, -1 none
    };
    // Each refusal has a single cause. For the wall case, (1,2) to (3,2) is a distance of 2 within
    // a range of 5, so only the wall at (2,2) can give -1. In the column case the strike passes
    // (3,1) and ends on (4,1), showing that a wall tile itself can be the answer.
    const Case cases[] = {
        {"in the character's own tile", 1, 1, 1, 1, true, 5, -1},
        {"exactly at the range: runs on to the grid's edge", 1, 1, 1, 4, true, 3, tile(1, 6)},
        {"one tile beyond the range", 1, 1, 1, 5, true, 3, -1},
        {"the other way along the row", 1, 4, 1, 1, true, 3, tile(1, 0)},
        {"down a column: ends on the wall past the target", 1, 1, 3, 1, false, 5, tile(4, 1)},
        {"a wall between", 1, 2, 3, 2, false, 5, -1},
        {"not in the row", 1, 1, 3, 1, true, 5, -1},
        {"the character off the grid", -1, 1, 1, 3, true, 5, -1},
    };
    for (const Case& c : cases) {
        // Adds the case's label to a failure message; as the check is an EXPECT, the remaining
        // cases still run.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(
            Nomzo::GetTargetIfIsAGoodTileToShotASpell(*maze_, tile(c.targetRow, c.targetColumn),
                                                      c.fromRow, c.fromColumn, c.sameRow, c.range),
            c.expected);
    }
}

}  // namespace
}  // namespace nomzo::testing

namespace nomzo::testing {
namespace {

// Ghosts and a moving bad fruit on the fixture maze, for the choice of
// targets of the bolt and the spell.
class AimTargetsTest : public NomzoTest {
protected:
    // Both managers are reset before new ones are added, and again in the destructor, so each test
    // works with its own pair. The range of 3 is set before Install, and the bolt tests count on
    // it: from column 2, column 5 is in reach and column 6 is not.
    AimTargetsTest() {
        RegisterGhostTypes();
        GhostsManager::ResetInstance();
        InteractiveManager::ResetInstance();
        kiln::GameObject* round = kiln::GameObject::Create("round");
        ghosts_ = round->AddComponent<GhostsManager>();
        objects_ = round->AddComponent<InteractiveManager>();
        auto parsed = kiln::Template::Parse(
            "ghost", R"({"objects": [{"name": "Ghost", "components": [{"type": "Ghost"}]}]})",
            "ghost");
        EXPECT_TRUE(parsed) << (parsed ? "" : parsed.error().Describe());
        if (parsed) ghostTemplate_ = *parsed;
        globals_.m_nVoltrikEffectRange = 3;
        Install();
    }
    ~AimTargetsTest() override {
        GhostsManager::ResetInstance();
        InteractiveManager::ResetInstance();
    }

    // Puts the ghost in the maze proper, because both target searches skip one in any other moving
    // state. The ghost state is left as created; the spell test relies on that being NORMAL.
    // Returns null when creation fails, so tests assert the pointer before using it.
    Ghost* AddGhost(EGhostID id, int row, int column) {
        GhostData data;
        data.m_eGhostId = id;
        data.m_bEnable = true;
        Ghost* ghost = ghosts_->CreateGhost(data, ghostTemplate_.get());
        if (!ghost) return nullptr;
        ghost->SetCurrentMovingState(Ghost::EMovingStateTypes::IN_MAZE, true);
        ghost->SetPosition(Centre(row, column));
        return ghost;
    }

    // Puts the object straight into the manager's list. A plain InteractiveObject is enough, since
    // the spell's search looks at its type, tile, destroy mark and holder, not at its class.
    InteractiveObject* AddBadFruit(int row, int column) {
        kiln::GameObject* o = kiln::GameObject::Create("bad fruit");
        auto* fruit = o->AddComponent<InteractiveObject>();
        fruit->SetType(EInteractiveObjectType::MOVING_BAD_FRUIT);
        fruit->SetCrtTileId(mazeData_->GetTileIdx(row, column));
        objects_->m_interactiveObjectsList.push_back(fruit);
        return fruit;
    }

    // MyStart comes first because it sets up the character's record, which the position and
    // direction then change. A failed ASSERT here leaves only this helper, not the test that
    // called it.
    void StandAt(int row, int column, DirectionVector2 facing) {
        ASSERT_TRUE(nomzo_->MyStart());
        nomzo_->SetPosition(Centre(row, column));
        nomzo_->SetDirection(facing, false);
    }

    GhostsManager* ghosts_ = nullptr;
    InteractiveManager* objects_ = nullptr;
    std::shared_ptr<kiln::Template> ghostTemplate_;
};

// From column 2 the distances are 2 (left), 3 (right), 4 (behindRight) and 2 (frightened), so only
// behindRight is out of range. The ghost on the left is struck although the character faces right.
TEST_F(AimTargetsTest, EveryGhostInLineWithinRangeGetsABoltOtherGhostsDoNotShield) {
    StandAt(1, 2, DirectionVector2::right);
    Ghost* left = AddGhost(EGhostID::DRAVO, 1, 0);
    Ghost* right = AddGhost(EGhostID::SOLLO, 1, 5);
    Ghost* behindRight = AddGhost(EGhostID::KEMMO, 1, 6);  // beyond the range of 3
    Ghost* frightened = AddGhost(EGhostID::CORLET, 1, 4);  // between, and struck too
    ASSERT_TRUE(left && right && behindRight && frightened);
    frightened->rms().m_crtState = Ghost::EState::FRIGHTENED;
    // Comparing vectors also compares order, so the expected list follows the order in which the
    // ghosts were added.
    EXPECT_EQ(nomzo_->GetVoltrikTargets(), (std::vector<Ghost*>{left, right, frightened}));

    // Any id other than -1 would do; no bolt with this number has to exist.
    left->SetAttackedBySpellID(12);                 // already held by a bolt
    right->rms().m_crtState = Ghost::EState::DEAD;  // eyes are not struck
    EXPECT_EQ(nomzo_->GetVoltrikTargets(), (std::vector<Ghost*>{frightened}));
}

// The ghost is 2 tiles away with a range of 3, so the wall alone keeps it off the list.
TEST_F(AimTargetsTest, AWallBetweenStopsTheBolt) {
    StandAt(1, 2, DirectionVector2::down);
    ASSERT_TRUE(AddGhost(EGhostID::DRAVO, 3, 2));  // (2,2) is a wall
    EXPECT_TRUE(nomzo_->GetVoltrikTargets().empty());
}

// Ghost and fruit are both 2 tiles away, on opposite sides, so distance cannot decide between
// them. The range of 5 is passed in directly and does not come from the globals.
TEST_F(AimTargetsTest, TheSpellPrefersANormalGhostToABadFruitAlongTheWayOfTravel) {
    StandAt(1, 3, DirectionVector2::right);
    InteractiveObject* fruit = AddBadFruit(1, 1);
    Ghost* ghost = AddGhost(EGhostID::DRAVO, 1, 5);
    ASSERT_TRUE(ghost);

    Nomzo::SpellTarget target = nomzo_->ChooseSpellTarget(5);
    EXPECT_EQ(target.ghost, ghost);
    EXPECT_EQ(target.endTile, mazeData_->GetTileIdx(1, 6));

    // Once frightened, the ghost no longer qualifies and the search falls through to the fruit
    // behind the character. From column 1 the line runs on to column 0, the end of the row.
    ghost->rms().m_crtState = Ghost::EState::FRIGHTENED;
    target = nomzo_->ChooseSpellTarget(5);
    EXPECT_EQ(target.ghost, nullptr);
    EXPECT_EQ(target.object, fruit);
    EXPECT_EQ(target.endTile, mazeData_->GetTileIdx(1, 0));

    // Facing up, the search looks along column 3, while the fruit stands in column 1 and the ghost
    // in column 5.
    nomzo_->SetDirection(DirectionVector2::up, false);  // the column form: nothing in line
    EXPECT_FALSE(nomzo_->ChooseSpellTarget(5));
}

}  // namespace
}  // namespace nomzo::testing
