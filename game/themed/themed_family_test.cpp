/*
 * Checks the shared helpers of themed characters, and the tile predicates beside them, on one
 * small maze whose tiles sit at the edges of the rules. The fixture builds that round before each
 * test; a test then adds walkers, ghosts or Nomzo, sets pellet counts or marks objects, calls a
 * helper and reads the result back from the object or manager. Random helpers are judged by what
 * must hold for whatever they draw, not by one expected draw. Expected values depend on the maze
 * rows, so moving a tile there changes answers in several tests.
 */
#include "game/themed/themed_family.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/actors/nomzo/nomzo.h"
#include "game/themed/bruto.h"
#include "game/themed/testing/themed_test_fixture.h"
#include "game/themed/themed_round_context.h"
#include "game/themed/themed_tile_predicates.h"
#include "game/themed/wall.h"
#include "kiln/services/log.h"
#include "kiln/services/random.h"

namespace nomzo {

// Walk states numbered otherwise, and a set without the vertical ones: the
// mapping goes by name.
KILN_ENUM(EOtherOrderState, std::int32_t, WALK_DOWN = 0, WALK_UP = 1, WALK_LEFT = 2,
          WALK_RIGHT = 3);
KILN_ENUM(ESidewaysState, std::int32_t, WALK_LEFT = 0, WALK_RIGHT = 1, BLOW = 2);

namespace testing {
namespace {

using enum EInteractiveObjectType;
namespace tp = tile_predicates;

// Row 0 holds a tunnel mouth at column 4; (1,2) starts with a power pellet
// only; (1,4) a standing wall, (1,6) a vortex, (3,3) a broken wall.
const std::vector<std::string> kEdges{
    "#### ####",  // 0
    "#.o W v #",  // 1
    "# # # # #",  // 2
    "#  w    #",  // 3
    "#########",  // 4
};

// Fixture for these tests: a round on kEdges plus a table runner for tile predicates. Tile and
// Centre take the row first, then the column, both counted from 0.
class ThemedFamilyTest : public ThemedTest {
protected:
    void SetUp() override { UseThemedRound(kEdges); }

    // One row of a predicate table. `what` is printed on failure, so it names the situation and
    // not the coordinates.
    struct Case {
        const char* what;
        int row;
        int col;
        bool expected;
    };
    // Runs one predicate over a table of tiles; (-1, -1) stands for no tile.
    template <typename Predicate>
    void Check(const char* name, std::initializer_list<Case> cases, Predicate predicate) {
        for (const Case& c : cases) {
            // A negative row skips Tile and passes -1 itself, so a predicate is also asked about
            // "no tile", where the tables expect false.
            const int tile = c.row < 0 ? -1 : Tile(c.row, c.col);
            EXPECT_EQ(predicate(tile), c.expected) << name << ": " << c.what;
        }
    }
};

TEST_F(ThemedFamilyTest, TilePredicatesAnswerAtTheEdgesOfTheirLists) {
    // The power pellet is eaten: its tile keeps it only in its start list.
    InteractiveObject* power = ObjectOn(Tile(1, 2), POWER_PELLET);
    ASSERT_NE(power, nullptr);
    // Two steps: the mark only flags the pellet, and DestroyMarkedObjects carries out the removal.
    // Both must come before the tables below, which tell what a tile holds now from what it
    // started with.
    power->SetMarkedToDestroy(true);
    manager_->DestroyMarkedObjects();

    // Walls count by state, not by kind: the standing one blocks and the broken one lets walkers
    // through. The tunnel mouth shows that a border tile can be walkable too.
    Check("IsWalkable",
          {{"road", 1, 3, true},
           {"standing wall", 1, 4, false},
           {"broken wall", 3, 3, true},
           {"tunnel mouth", 0, 4, true},
           {"rock", 0, 0, false},
           {"no tile", -1, -1, false}},
          tp::IsWalkable);
    Check("IsOnBorderRing",
          {{"tunnel mouth", 0, 4, true},
           {"corner", 4, 8, true},
           {"left column", 2, 0, true},
           {"inside", 1, 1, false},
           {"no tile", -1, -1, false}},
          tp::IsOnBorderRing);
    // The grid has 5 rows and 9 columns, and the band leaves out two tiles on every side. That
    // leaves row 2, columns 2 to 6, so row 1 and column 7 are the nearest misses.
    Check("IsInBand",
          {{"first of the band", 2, 2, true},
           {"last of the band", 2, 6, true},
           {"row 1", 1, 4, false},
           {"column 7", 2, 7, false},
           {"no tile", -1, -1, false}},
          [](int t) { return tp::IsInBand(t); });
    Check("HoldsNowAny(power pellet)",
          {{"eaten power pellet", 1, 2, false}, {"pellet tile", 1, 1, false}},
          [](int t) { return tp::HoldsNowAny(t, KindSet{POWER_PELLET}); });
    Check("StartsWithAny(power pellet)",
          {{"eaten power pellet", 1, 2, true}, {"pellet tile", 1, 1, false}},
          [](int t) { return tp::StartsWithAny(t, KindSet{POWER_PELLET}); });
    // The broken wall is walkable above but still counts as a wall held by its tile, so this
    // predicate cannot stand in for a walkability test. The vortex matches through the second kind
    // set.
    Check("HoldsNowAnyOf(walls, portals)",
          {{"standing wall", 1, 4, true},
           {"broken wall", 3, 3, true},
           {"vortex", 1, 6, true},
           {"road", 1, 5, false},
           {"no tile", -1, -1, false}},
          [](int t) { return tp::HoldsNowAnyOf(t, kinds::kWalls, kinds::kGenericPortals); });
    // Only the four side neighbours count: neither the diagonal nor the tile's own content does.
    // The tile asked about may itself be rock, as (2,4) is.
    Check("AnyNeighbourHoldsNow(walls)",
          {{"left of the wall", 1, 3, true},
           {"below the wall", 2, 4, true},
           {"diagonal to the wall", 2, 5, false},
           {"the wall itself", 1, 4, false},
           {"tunnel mouth", 0, 4, true},
           {"no tile", -1, -1, false}},
          [](int t) { return tp::AnyNeighbourHoldsNow(t, kinds::kWalls); });
    // A size of 2 reaches one tile around the centre: (2,7) is one row and one column from the
    // vortex at (1,6), while (1,4) is two columns away and falls outside.
    Check("SpacingSquareHoldsNow(vortex, 2)",
          {{"the vortex", 1, 6, true},
           {"diagonal", 2, 7, true},
           {"two columns off", 1, 4, false},
           {"no tile", -1, -1, false}},
          [](int t) { return tp::SpacingSquareHoldsNow(t, 2, KindSet{VORTEX}); });
    // Size 0 is an empty square, so even the vortex's own tile does not match.
    EXPECT_FALSE(tp::SpacingSquareHoldsNow(Tile(1, 6), 0, KindSet{VORTEX}));
    // Here the same 2 is an inclusive distance per axis: (3,4) is two rows and two columns from
    // (1,6) and passes, (1,3) is three columns away and fails. The two predicates' sizes are not
    // interchangeable.
    Check("AreWithinSquare(vortex, 2)",
          {{"two rows and two columns", 3, 4, true},
           {"three columns", 1, 3, false},
           {"no tile", -1, -1, false}},
          [this](int t) { return tp::AreWithinSquare(t, Tile(1, 6), 2); });
}

TEST_F(ThemedFamilyTest, RandomPickProbesEveryEntryOnceFromARandomStart) {
    int calls = 0;
    // With no entries the pick returns before it draws or probes, so the callback must stay
    // uncalled.
    EXPECT_EQ(themed::RandomPickIndex(0,
                                      [&](int) {
                                          ++calls;
                                          return true;
                                      }),
              -1);
    EXPECT_EQ(calls, 0);
    for (int seed = 1; seed <= 12; ++seed) {
        // Seeding makes each pass repeatable while the start index may vary between seeds.
        kiln::Random::SeedAll(static_cast<std::uint64_t>(seed));
        std::vector<int> probed;
        EXPECT_EQ(themed::RandomPickIndex(5,
                                          [&](int k) {
                                              probed.push_back(k);
                                              // Only the last index qualifies, so the result is 4
                                              // for any start, while the probe list shows the
                                              // start: a draw of 2 probes 2, 3, 4.
                                              return k == 4;
                                          }),
                  4);
        // Consecutive from the start, wrapping, each at most once.
        for (std::size_t i = 1; i < probed.size(); ++i) {
            EXPECT_EQ(probed[i], (probed[i - 1] + 1) % 5);
        }
        EXPECT_LE(probed.size(), 5u);
        // When nothing qualifies the probing stops after one full turn and gives -1.
        EXPECT_EQ(themed::RandomPickIndex(5, [](int) { return false; }), -1);
    }
    // Object lists skip empty and marked entries.
    Wall* wall = First<Wall>(QUILLO_WALL_FIXED);
    ASSERT_NE(wall, nullptr);
    // The empty entry comes first, so a start at 0 has to step over it without handing null to the
    // callback, which takes a reference.
    std::vector<InteractiveObject*> list{nullptr, wall};
    EXPECT_EQ(themed::RandomPickObject(list, [](InteractiveObject&) { return true; }), wall);
    wall->SetMarkedToDestroy(true);
    EXPECT_EQ(themed::RandomPickObject(list, [](InteractiveObject&) { return true; }), nullptr);
    EXPECT_EQ(themed::RandomPickObject({}, [](InteractiveObject&) { return true; }), nullptr);
}

TEST_F(ThemedFamilyTest, AWalkerEntersFacingSomeWayWithItsTargetOnItself) {
    auto* walker = dynamic_cast<Bruto*>(manager_->AddInteractiveObject(QUILLO_BRUTO, Tile(3, 1)));
    ASSERT_NE(walker, nullptr);
    EXPECT_EQ(walker->targetPoint(), Centre(3, 1));
    EXPECT_EQ(walker->position(), Centre(3, 1));
    EXPECT_NE(walker->crtDirection(), DirectionVector2::zero);
    // The direction is random, so the expected state is derived from it. The -1 fallback matches
    // no walk state and fails the test if the direction has none.
    EXPECT_EQ(walker->nextAnimState(),
              themed::WalkStateOf<EBrutoState>(walker->crtDirection()).value_or(-1));
    EXPECT_EQ(walker->tileStartIdx(), Tile(3, 1));
    EXPECT_TRUE(walker->needUpdate());
    EXPECT_EQ(walker->m_eNormalLayer, static_cast<int>(EGamplayZOrderType::ZORDER_QUILLO_BRUTO));
    // Its first step ends on its own position and chooses a real way.
    StepAll();
    // Entering with the target on itself counts as having arrived, so the first step has to choose
    // a new target.
    EXPECT_NE(walker->targetPoint(), Centre(3, 1));
}

TEST_F(ThemedFamilyTest, AFollowerHeadsForNomzoFromExactlyItsRange) {
    Bruto* walker = First<Bruto>(QUILLO_BRUTO);
    ASSERT_EQ(walker, nullptr);  // this maze has none: make one on (3,1)
    walker = dynamic_cast<Bruto*>(manager_->AddInteractiveObject(QUILLO_BRUTO, Tile(3, 1)));
    ASSERT_NE(walker, nullptr);
    AddNomzo(3, 4);  // three tiles to the right
    struct Range {
        float range;
        bool chases;
    };
    // The squared distance is 9 and the limit is inclusive: 3.0² = 9 chases, 2.5² = 6.25 chases,
    // 3.01² is about 9.06 and does not.
    for (const Range r : {Range{3.0f, true}, Range{2.5f, true}, Range{3.01f, false}}) {
        EXPECT_EQ(themed::FollowerChases(*walker, r.range), r.chases) << r.range;
    }
    EXPECT_EQ(themed::FollowerTarget(*walker, 3.0f), Centre(3, 4));
    // Inside the range it takes a random step to a neighbour tile instead.
    const kiln::Vec2 step = themed::FollowerTarget(*walker, 3.01f);
    EXPECT_NE(step, Centre(3, 4));
    // From (3,1) the left and lower tiles are rock, so the random step can only end at (3,2) or
    // (2,1).
    EXPECT_TRUE(step == Centre(3, 2) || step == Centre(2, 1)) << step.x << "," << step.y;
}

TEST_F(ThemedFamilyTest, NeighbourRuleFacesTheTargetBelowAboveLeftRight) {
    struct Side {
        int row;
        int col;
        int action;
    };
    const int own = Tile(2, 4);
    // The last three have no action: the tile itself, a diagonal, and a tile two rows up in the
    // same column.
    for (const Side c : {Side{3, 4, 7}, Side{1, 4, 6}, Side{2, 3, 4}, Side{2, 5, 5}, Side{2, 4, -1},
                         Side{3, 5, -1}, Side{0, 4, -1}}) {
        EXPECT_EQ(themed::NeighbourAction(own, Tile(c.row, c.col)), c.action)
            << c.row << "," << c.col;
    }
    // A target of -1 is no tile and must not pass for a neighbour, even from the top row.
    EXPECT_EQ(themed::NeighbourAction(Tile(0, 4), -1), -1);
    EXPECT_EQ(themed::TileAhead(own, DirectionVector2::up), Tile(1, 4));
    EXPECT_EQ(themed::TileAhead(own, DirectionVector2::zero), -1);
    EXPECT_EQ(themed::TileAhead(Tile(0, 4), DirectionVector2::up), -1);
}

TEST_F(ThemedFamilyTest, StateKeysAndWalkStatesGoByName) {
    EXPECT_EQ(themed::StateKey<EBrutoState>(4), "breaks_left");
    // The key follows the enumerator's spelling as it stands, so renaming a state also changes its
    // key.
    EXPECT_EQ(themed::StateKey<EWallState>(3), "wall_brake");
    EXPECT_EQ(themed::StateKey<EWallState>(9), "");
    // The same direction gives 3 here because the value comes from the enumeration asked, not from
    // a fixed offset.
    EXPECT_EQ(themed::WalkStateOf<EOtherOrderState>(DirectionVector2::right), 3);
    EXPECT_EQ(themed::WalkStateOf<EOtherOrderState>(DirectionVector2::down), 0);
    EXPECT_EQ(themed::WalkStateOf<EBrutoState>(DirectionVector2::up), 2);
    EXPECT_EQ(themed::WalkStateOf<ESidewaysState>(DirectionVector2::left), 0);
    EXPECT_FALSE(themed::WalkStateOf<ESidewaysState>(DirectionVector2::up).has_value());
    EXPECT_FALSE(themed::WalkStateOf<EBrutoState>(DirectionVector2::zero).has_value());

    // The zero direction leaves a walker's state alone.
    Bruto* walker = dynamic_cast<Bruto*>(manager_->AddInteractiveObject(QUILLO_BRUTO, Tile(3, 1)));
    ASSERT_NE(walker, nullptr);
    walker->SetDirection(DirectionVector2::left);
    EXPECT_EQ(walker->nextAnimState(), static_cast<int>(EBrutoState::WALK_LEFT));
    // Zero names no walk state, so SetWalkDirection stores the direction but never reaches
    // SetNextAnimState, and WALK_LEFT stays.
    walker->SetDirection(DirectionVector2::zero);
    EXPECT_EQ(walker->nextAnimState(), static_cast<int>(EBrutoState::WALK_LEFT));
}

TEST_F(ThemedFamilyTest, PelletCountsSkipThePelletsEatenWhileFull) {
    const EInteractiveObjectType kind = QUILLO_GORVIK;
    // Every 3 pellets; full from the 4th to the 5th pellet.
    struct Step {
        int eaten;
        bool full;
        bool due;
    };
    // The steps must run in this order because ignored pellets add up. Pellets 4 and 5 arrive
    // while full and are ignored, so pellet 6 counts as 4, pellet 7 as 5 and pellet 8 as 6, the
    // next multiple of 3.
    const Step steps[] = {{1, false, false}, {2, false, false}, {3, false, true},
                          {4, true, false},  {5, true, false},  {6, false, false},
                          {7, false, false}, {8, false, true}};
    for (const Step& s : steps) {
        level_->SetCrtNumOfPelletsEaten(s.eaten);
        EXPECT_EQ(themed::PelletActionDue(kind, 3, s.full), s.due) << s.eaten;
    }
    EXPECT_EQ(level_->GetNumOfPelletsIgnored(kind), 2);
    EXPECT_FALSE(themed::PelletActionDue(kind, 0, false));
}

TEST_F(ThemedFamilyTest, GhostClaimsAreTakenAndGivenBackByTheirOwner) {
    Ghost* ghost = GhostAt(EGhostID::DRAVO, 3, 5);
    ASSERT_NE(ghost, nullptr);
    EXPECT_TRUE(themed::IsGhostFreeFor(*ghost, 7));
    themed::ClaimGhost(*ghost, 7);
    EXPECT_TRUE(themed::IsGhostFreeFor(*ghost, 7));
    EXPECT_FALSE(themed::IsGhostFreeFor(*ghost, 8));
    // A release by another claimer does nothing, so one character cannot free a ghost that another
    // still holds.
    themed::ReleaseGhost(*ghost, 8);
    EXPECT_EQ(ghost->attackedBySpellID(), 7);
    themed::ReleaseGhost(*ghost, 7);
    EXPECT_EQ(ghost->attackedBySpellID(), -1);
    EXPECT_EQ(themed::GhostByUniqueID(ghost->uniqueID()), ghost);
    EXPECT_EQ(themed::GhostByGhostId(EGhostID::DRAVO), ghost);
    EXPECT_EQ(themed::GhostByGhostId(EGhostID::SOLLO), nullptr);
}

TEST_F(ThemedFamilyTest, PelletHooksReachTheirKindsOnly) {
    // PelletHook is a plain function pointer, so the lambdas cannot capture; a static counter is
    // reachable without it. It is set to 0 again because statics outlive a run of the test.
    static int told = 0;
    told = 0;
    // An object of a hooked kind in the update list, beside a walker.
    auto* gorvik = kiln::GameObject::Create("gorvik")->AddComponent<InteractiveObject>();
    gorvik->SetType(QUILLO_GORVIK);
    manager_->m_interactiveObjectsWithUpdateList.push_back(gorvik);
    ASSERT_NE(manager_->AddInteractiveObject(QUILLO_BRUTO, Tile(3, 1)), nullptr);
    themed::SetPelletHook(QUILLO_GORVIK, [](InteractiveObject& o) {
        EXPECT_EQ(o.type(), QUILLO_GORVIK);
        ++told;
    });
    {
        kiln::Log::Capture log(kiln::LogLevel::Error);
        // Refused with an error. Had it been installed, the walker in the maze would raise `told`
        // above the 2 expected below.
        themed::SetPelletHook(QUILLO_BRUTO, [](InteractiveObject&) { ++told; });
        EXPECT_TRUE(log.Sink().Contains("QUILLO_BRUTO has no pellet hook"));
    }
    // The hook runs once per call, even when the pellet has no tile (-1).
    manager_->OnPelletEaten(-1);
    manager_->OnPelletEaten(Tile(1, 1));
    EXPECT_EQ(told, 2);
    // Clears the hook and takes out the entry pushed by hand, so neither outlasts the test. The
    // erase count also confirms the object was listed exactly once.
    themed::SetPelletHook(QUILLO_GORVIK, nullptr);
    EXPECT_EQ(std::erase(manager_->m_interactiveObjectsWithUpdateList, gorvik), 1u);
}

TEST_F(ThemedFamilyTest, BlinkTogglesEveryNinthOfTheWindow) {
    // Binary-exact values: a window of 1.125 s toggles every 0.125 s, four
    // steps of 1/32 s.
    const float dt = 0.03125f;
    // A timer at or below 0 toggles at once, restarts at 0.125 and loses this step: 0.09375 is
    // left.
    themed::BlinkStep step = themed::StepBlink(-1.0f, dt, 1.125f);
    EXPECT_TRUE(step.toggle);
    EXPECT_FLOAT_EQ(step.timer, 0.125f - dt);
    int toggles = 0;
    for (int i = 0; i < 100; ++i) {
        step = themed::StepBlink(step.timer, dt, 1.125f);
        toggles += step.toggle ? 1 : 0;
    }
    // From 0.09375 the timer falls to 0.0625, 0.03125 and 0, and the fourth step finds 0 and
    // toggles. One toggle in four steps makes 25 in 100; rounding drift could shift that count.
    EXPECT_EQ(toggles, 25);
}

TEST_F(ThemedFamilyTest, RoundContextIsFreshForEveryRoundObject) {
    ThemedRoundContext::Get().s_nFrogCount = 3;
    ThemedRoundContext::Get().s_fSyncedFrameID = 5;
    // A second Get sees the written value, so callers within one round share a single context.
    EXPECT_EQ(ThemedRoundContext::Get().s_nFrogCount, 3);
    // The new round object must replace the old one before the reads below, which then find
    // starting values without an explicit reset.
    NewRound();
    LinkRound();
    EXPECT_EQ(ThemedRoundContext::Get().s_nFrogCount, 0);
    EXPECT_EQ(ThemedRoundContext::Get().s_fSyncedFrameID, -1);
    EXPECT_FALSE(ThemedRoundContext::Get().s_arrKrilloValues.has_value());
}

}  // namespace
}  // namespace testing
}  // namespace nomzo
