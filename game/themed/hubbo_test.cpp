/*
 * Plays rounds on small mazes with two perches and checks where Hubbo sits, which tile is blocked
 * and when he flies, lands, idles or reacts. UseThemedRound builds the round and places him, so
 * each test fetches him from the manager afterwards. Most tests then step the round until he
 * reaches a state, while others force a state or call one of his methods directly. Which perch he
 * starts on is random, so expectations are worked out from his actual tile.
 */
#include "game/themed/hubbo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/actors/nomzo/nomzo.h"
#include "game/themed/testing/themed_test_fixture.h"
#include "kiln/data/record.h"

namespace nomzo::testing {
namespace {

using enum EInteractiveObjectType;
using HubboState = Hubbo::EHubboState;

// 'p' a bare perch, '+' a perch under a pellet.
const ThemedLetters kHubboLetters{{'p', {QUILLO_HUBBO_TRIGGER}},
                                  {'+', {PELLET, QUILLO_HUBBO_TRIGGER}}};

// Two perches at the ends of the top corridor.
const std::vector<std::string> kTwoPerches{
    "#########",  // 0
    "#p     p#",  // 1
    "# ##### #",  // 2
    "#       #",  // 3
    "#########",  // 4
};

class HubboTest : public ThemedTest {
protected:
    // Short values keep the tests quick: he leaves after half a second, and the 6 columns between
    // the perches take 0.6 seconds to fly. Three pellets bring an idle animation.
    HubboTest() {
        globals_.m_fQuilloHubboFlyCooldown = 0.5f;
        globals_.m_fQuilloHubboFlyingSpeed = 0.1f;
        globals_.m_nQuilloHubboMinDistanceToCharactersOnLanding = 2;
        globals_.m_nQuilloHubboIdleAnimPelletCount = 3;
    }

    // Null when the round has no Hubbo. The pointer has to be fetched again after a new round or a
    // resume.
    Hubbo* TheHubbo() const { return dynamic_cast<Hubbo*>(manager_->pHubbo); }

    // Steps until he is in `state`; false if he never gets there.
    bool StepUntil(const Hubbo& hubbo, HubboState state, int limit = 1200) {
        // The state is tested before each step, so no step is taken if he is already there, and
        // the limit keeps a failing test from running forever.
        for (int i = 0; i < limit && !hubbo.IsInState(state); ++i) StepAll();
        return hubbo.IsInState(state);
    }
};

// Follows one whole flight and checks the tile types at each stage: the first perch closed, then
// both open in the air, then the second closed.
TEST_F(HubboTest, HisPerchBlocksTheRoundsTilesOnlyAndAFlightMovesTheBlocker) {
    UseThemedRound(kTwoPerches, kHubboLetters);
    Hubbo* hubbo = TheHubbo();
    ASSERT_NE(hubbo, nullptr);
    const int first = hubbo->parentMapCellId();
    // He may start at either end, so the other perch is whichever one he did not get.
    const int other = first == Tile(1, 1) ? Tile(1, 7) : Tile(1, 1);
    EXPECT_EQ(hubbo->tileInitIdx(), first);
    EXPECT_EQ(stageMaze_->GetTileType(first), ETileType::BLOCKER);
    EXPECT_EQ(stageMaze_->GetTileType(other), ETileType::WALKABLE);
    ASSERT_TRUE(StepUntil(*hubbo, HubboState::FLY));
    EXPECT_EQ(hubbo->parentMapCellId(), -1);
    EXPECT_EQ(stageMaze_->GetTileType(first), ETileType::WALKABLE) << "free once he took off";
    // From column 1 to column 7 is 6 tiles, at 0.1 seconds each.
    EXPECT_NEAR(hubbo->flyTotalTime(), 6.0f * 0.1f, 1e-4f);
    ASSERT_TRUE(StepUntil(*hubbo, HubboState::IDLE_1));
    EXPECT_EQ(hubbo->parentMapCellId(), other);
    EXPECT_EQ(stageMaze_->GetTileType(other), ETileType::BLOCKER);
    EXPECT_EQ(stageMaze_->GetTileType(first), ETileType::WALKABLE);
    // Landing clears the fly tiles, which shows that OnAnimationEnded finished the flight.
    EXPECT_EQ(hubbo->tileStartFlyIdx(), -1);
    // The loaded maze is as it was shipped.
    for (const TileData& t : maze_->m_arrTilesData) {
        // Picks out the tiles that hold a perch and nothing else, here the two ends of the
        // corridor.
        if (t.m_arrInteractiveObjects ==
            std::vector<EInteractiveObjectType>{QUILLO_HUBBO_TRIGGER}) {
            EXPECT_EQ(t.m_eTileType, ETileType::WALKABLE);
        }
    }
    EXPECT_EQ(LoadedTileType(1, 1), ETileType::WALKABLE);
    EXPECT_EQ(LoadedTileType(1, 7), ETileType::WALKABLE);
}

// Food on a perch counts against it both when he is first placed and when he looks for somewhere
// to fly.
TEST_F(HubboTest, PerchesUnderPelletsWaitUntilTheyAreEaten) {
    UseThemedRound(
        {
            "#########",  // 0
            "#+     +#",  // 1
            "# ##### #",  // 2
            "#       #",  // 3
            "#########",  // 4
        },
        kHubboLetters);
    EXPECT_EQ(TheHubbo(), nullptr) << "no perch is free at the start";

    // One free perch: he never takes off until the other is eaten clear.
    UseThemedRound(
        {
            "#########",  // 0
            "#p     +#",  // 1
            "# ##### #",  // 2
            "#       #",  // 3
            "#########",  // 4
        },
        kHubboLetters);
    Hubbo* hubbo = TheHubbo();
    ASSERT_NE(hubbo, nullptr);
    EXPECT_EQ(hubbo->parentMapCellId(), Tile(1, 1));
    // Long enough for the cooldown to run out many steps before the end; the timer must then stand
    // at exactly 0.5, not beyond it.
    for (int i = 0; i < 120; ++i) StepAll();
    EXPECT_TRUE(hubbo->IsPerched());
    EXPECT_FLOAT_EQ(hubbo->cooldownIdleOrFlyTime(), 0.5f);
    manager_->DestroyInteractiveObject(*ObjectOn(Tile(1, 7), PELLET));
    // Five steps are enough because the cooldown is already full: he tries on each step and leaves
    // as soon as the perch is clear.
    EXPECT_TRUE(StepUntil(*hubbo, HubboState::TAKE_OFF, 5));
}

// Reaches FLY once to get a real landing tile, then calls TryToLand for each case with the others
// moved in or out of range.
TEST_F(HubboTest, HeHoversWhileNomzoOrAnOutOfNestGhostIsNearTheLandingTile) {
    UseThemedRound(kTwoPerches, kHubboLetters);
    Hubbo* hubbo = TheHubbo();
    ASSERT_NE(hubbo, nullptr);
    int row = -1, landing = -1;
    // Off every tile, so that he has no effect until a case places him.
    Nomzo* nomzo = AddNomzo(-1, -1);
    Ghost* ghost = GhostAt(EGhostID::DRAVO, 3, 4);
    ASSERT_NE(ghost, nullptr);
    ASSERT_TRUE(StepUntil(*hubbo, HubboState::FLY));
    maze_->GetTileRowColumn(hubbo->tileEndFlyIdx(), row, landing);
    // With a landing distance of 2, one column away is too near (1 < 4).
    const int near = landing == 1 ? 2 : 6;  // a column 1 from the landing tile
    // Column 4 is the middle, 3 columns from either end, and 9 < 4 fails, so it is far enough
    // whichever perch he flies to.
    const int far = landing == 1 ? 4 : 4;   // 3 columns from it

    struct Case {
        int nomzoCol;  // -1: off every tile
        int ghostCol;
        Ghost::EMovingStateTypes ghostWhere;
        bool ghostDead;
        bool lands;
        const char* what;
    };
    using M = Ghost::EMovingStateTypes;
    const Case cases[] = {
        {near, -1, M::IN_MAZE, false, false, "Nomzo one tile away"},
        {-1, near, M::IN_MAZE, false, false, "a ghost one tile away"},
        {-1, near, M::WAIT_IN_NEST, false, true, "a ghost in the nest"},
        {-1, near, M::IN_MAZE, true, true, "a dead ghost"},
        {far, far, M::IN_MAZE, false, true, "both three tiles away"},
    };
    for (const Case& c : cases) {
        PlaceNomzo(*nomzo, c.nomzoCol < 0 ? -1 : 1, c.nomzoCol);
        // A ghost that plays no part in a case waits at row 3, column 4, which is 2 rows and 3
        // columns from the landing tile: 13 < 4 fails.
        MoveGhost(*ghost, c.ghostCol < 0 ? 3 : 1, c.ghostCol < 0 ? 4 : c.ghostCol);
        ghost->SetCurrentMovingState(c.ghostWhere, true);
        if (c.ghostDead) ghost->ChangeState(Ghost::EState::DEAD, false);
        // A refused landing leaves the requested state alone, so a LAND left from the case before
        // would look like a success. Asking for FLY first clears it.
        hubbo->SetNextAnimState(static_cast<int>(HubboState::FLY));
        hubbo->TryToLand();
        EXPECT_EQ(hubbo->nextAnimState() == static_cast<int>(HubboState::LAND), c.lands) << c.what;
        // Brought back to life, or the ghost would be ignored in the cases that follow.
        if (c.ghostDead) ghost->ChangeState(Ghost::EState::NORMAL, false);
    }
}

TEST_F(HubboTest, PelletsEatenInFlightAreNotCountedAndOnlyIdleOneReacts) {
    UseThemedRound(kTwoPerches, kHubboLetters);
    Hubbo* hubbo = TheHubbo();
    ASSERT_NE(hubbo, nullptr);
    // So long a cooldown that he cannot take off while the test counts pellets.
    globals_.m_fQuilloHubboFlyCooldown = 1.0e5f;
    // The manager's pellet event reaches him.
    manager_->OnPelletEaten(-1);
    manager_->OnPelletEaten(-1);
    EXPECT_EQ(hubbo->pelletsCounter(), 2);
    themed::ApplyStateNow(*hubbo, static_cast<int>(HubboState::FLY));
    manager_->OnPelletEaten(-1);
    EXPECT_EQ(hubbo->pelletsCounter(), 2) << "in flight";
    themed::ApplyStateNow(*hubbo, static_cast<int>(HubboState::IDLE_1));
    // The third counted pellet reaches the limit of 3, so the next step zeroes the counter and
    // asks for an idle animation.
    hubbo->OnPelletEaten();
    Step();
    EXPECT_EQ(hubbo->pelletsCounter(), 0);
    const int idle = hubbo->nextAnimState();
    // Which of the two he plays is drawn at random, so both are accepted.
    EXPECT_TRUE(idle == static_cast<int>(HubboState::IDLE_2) ||
                idle == static_cast<int>(HubboState::IDLE_3));
    // Lets the requested idle animation become the current state, so that he is no longer in
    // IDLE_1 for the first check below.
    Step();

    // Nomzo heading into his tile: a reaction in IDLE_1 only.
    int row = -1, col = -1;
    maze_->GetTileRowColumn(hubbo->parentMapCellId(), row, col);
    // The corridor tile next to his perch, on the inner side.
    const int beside = col == 1 ? 2 : 6;
    Nomzo* nomzo = AddNomzo(1, beside);
    nomzo->SetCrtDirection(col == 1 ? DirectionVector2::left : DirectionVector2::right);
    hubbo->CheckNomzo();
    EXPECT_NE(hubbo->nextAnimState(), static_cast<int>(HubboState::REACTION)) << "in IDLE_2/3";
    themed::ApplyStateNow(*hubbo, static_cast<int>(HubboState::IDLE_1));
    // From row 1, up leads to row 0, which is not his tile.
    nomzo->SetCrtDirection(DirectionVector2::up);
    hubbo->CheckNomzo();
    EXPECT_EQ(hubbo->nextAnimState(), static_cast<int>(HubboState::IDLE_1)) << "heading away";
    nomzo->SetCrtDirection(col == 1 ? DirectionVector2::left : DirectionVector2::right);
    hubbo->CheckNomzo();
    EXPECT_EQ(hubbo->nextAnimState(), static_cast<int>(HubboState::REACTION));
}

// Covers the reset in mid-flight, when he belongs to no tile and both perches are open.
TEST_F(HubboTest, ADeathMidFlightPutsHimBackOnHisFirstPerch) {
    UseThemedRound(kTwoPerches, kHubboLetters);
    Hubbo* hubbo = TheHubbo();
    ASSERT_NE(hubbo, nullptr);
    const int first = hubbo->tileInitIdx();
    ASSERT_TRUE(StepUntil(*hubbo, HubboState::FLY));
    StepAll(10);
    ASSERT_TRUE(hubbo->IsInState(HubboState::FLY));
    // Taken before the reset, because perched and flown time are one timer and the reset leaves it
    // as it is.
    const float flown = hubbo->flyTime();
    // Hides him first, so the enableMe check below proves that the reset shows him again.
    manager_->HideInteractiveObjects(true, false);
    manager_->ResetAfterNomzoDeath();
    EXPECT_TRUE(hubbo->enableMe());
    EXPECT_TRUE(hubbo->IsInState(HubboState::IDLE_1));
    EXPECT_EQ(hubbo->parentMapCellId(), first);
    // The maze is 9 columns wide, so tile 16 is row 1, column 7.
    EXPECT_EQ(hubbo->position(), Centre(first / 9, first % 9));
    EXPECT_EQ(stageMaze_->GetTileType(first), ETileType::BLOCKER);
    EXPECT_FLOAT_EQ(hubbo->cooldownIdleOrFlyTime(), flown) << "perched time goes on from there";
    EXPECT_EQ(manager_->FindOnTile(first, QUILLO_HUBBO), hubbo);
}

TEST_F(HubboTest, AFlightOfNoTimeEndsOverTheLandingTileAtOnce) {
    // Set before the round starts, so the flight is worked out with a total time of 0.
    globals_.m_fQuilloHubboFlyingSpeed = 0.0f;
    UseThemedRound(kTwoPerches, kHubboLetters);
    Hubbo* hubbo = TheHubbo();
    ASSERT_NE(hubbo, nullptr);
    ASSERT_TRUE(StepUntil(*hubbo, HubboState::TAKE_OFF));
    const int landing = hubbo->tileEndFlyIdx();
    // With no flight time he must still wait over the old perch while TAKE_OFF plays.
    EXPECT_EQ(stageMaze_->GetCellAtPosition(hubbo->position()), hubbo->tileStartFlyIdx());
    ASSERT_TRUE(StepUntil(*hubbo, HubboState::FLY));
    StepAll();
    EXPECT_EQ(stageMaze_->GetCellAtPosition(hubbo->position()), landing);
    // Flown time over total time would be 0 / 0 here; the position must not pick up a value that
    // is not a number.
    EXPECT_TRUE(std::isfinite(hubbo->position().x) && std::isfinite(hubbo->position().y));
    EXPECT_TRUE(StepUntil(*hubbo, HubboState::IDLE_1));
    EXPECT_EQ(hubbo->parentMapCellId(), landing);
}

// Saves once while he is perched and once in the air, since the tile types have to be rebuilt
// differently: one perch closed, or both open.
TEST_F(HubboTest, AResumedFlightRebuildsTheTilesAndLandsTheSame) {
    UseThemedRound(kTwoPerches, kHubboLetters);
    Hubbo* hubbo = TheHubbo();
    ASSERT_NE(hubbo, nullptr);
    // Perched: the blocker comes back from his placement alone.
    const int first = hubbo->parentMapCellId();
    SaveAndResume();
    hubbo = TheHubbo();
    ASSERT_NE(hubbo, nullptr);
    EXPECT_EQ(stageMaze_->GetTileType(first), ETileType::BLOCKER);

    ASSERT_TRUE(StepUntil(*hubbo, HubboState::FLY));
    StepAll(5);
    const int landing = hubbo->tileEndFlyIdx();
    // The records after the resume must equal these, so the flight carries on from the same point.
    const std::vector<kiln::Json> before = Records();
    SaveAndResume();
    hubbo = TheHubbo();
    ASSERT_NE(hubbo, nullptr) << "pHubbo is set again";
    EXPECT_EQ(Records(), before);
    // In flight neither the perch he left nor the one he heads for may be blocked.
    EXPECT_EQ(stageMaze_->GetTileType(first), ETileType::WALKABLE);
    EXPECT_EQ(stageMaze_->GetTileType(landing), ETileType::WALKABLE);
    ASSERT_TRUE(StepUntil(*hubbo, HubboState::IDLE_1));
    EXPECT_EQ(hubbo->parentMapCellId(), landing);
    EXPECT_EQ(stageMaze_->GetTileType(landing), ETileType::BLOCKER);
    EXPECT_EQ(LoadedTileType(1, 1), ETileType::WALKABLE);
    EXPECT_EQ(LoadedTileType(1, 7), ETileType::WALKABLE);
}

}  // namespace
}  // namespace nomzo::testing
