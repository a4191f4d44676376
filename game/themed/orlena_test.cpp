/*
 * Checks Orlena, her lamp and the ghost effect on small mazes, mostly a single corridor where
 * columns can be counted by hand. The fixture gives her no speed and no initial wait, and steps
 * only the maze objects, so places and times are set by the tests themselves. A state that is
 * asked for becomes current on a later step, which is why many tests step once more before they
 * look. Some call StartShake, ShowGhost or OnCollidedWithNomzo directly, to reach one stage
 * without playing through those before it.
 */
#include "game/themed/orlena.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/actors/ghosts/ghost_tuning.h"
#include "game/round_model/data/gameplay_data_manager.h"
#include "game/round_model/data/gameplay_globals_data.h"
#include "game/themed/testing/themed_test_fixture.h"

namespace nomzo::testing {
namespace {

using enum EInteractiveObjectType;
using OrlenaState = Orlena::EOrlenaState;
using LampState = OrlenaLamp::EOrlenaLampState;
using EffectState = themed::OrlenaGhostEffect::EOrlenaGhostEffectState;
using GhostState = Ghost::EState;

// 'R' Orlena on a road tile.
const ThemedLetters kOrlenaLetters{{'R', {QUILLO_ORLENA}}};

// One corridor, far enough right of the nest (the fixture's nest door is at
// the top-left corner).
const std::vector<std::string> kOrlenaCorridor{
    "################",  // 0
    "#         R    #",  // 1
    "################",  // 2
};

class OrlenaTest : public ThemedTest {
protected:
    OrlenaTest() {
        // Without speed she stays on the tile a test puts her on.
        globals_.m_fQuilloOrlenaSpeed = 0.0f;
        globals_.m_fQuilloOrlenaChaseRange = 4.0f;
        globals_.m_fQuilloOrlenaLampInitialTimer = 0.0f;
        // Differs from the initial timer of 0, so a test can tell which of the two her cooldown
        // was filled from.
        globals_.m_fQuilloOrlenaLampCooldown = 7.0f;
        globals_.m_fQuilloOrlenaLampShakeDuration = 2.0f;
        globals_.m_fQuilloOrlenaLampBlueTime = 6.0f;
        globals_.m_nQuilloOrlenaLampPoints = 200;
        // Comes after the values above are set; the ghosts' frightened timer of 6 seconds is later
        // checked against the lamp blue time.
        GhostTuning::Globals() = WholeGlobals();
    }

    Orlena* TheOrlena() const { return First<Orlena>(QUILLO_ORLENA); }
    OrlenaLamp* TheLamp() const { return First<OrlenaLamp>(QUILLO_ORLENA_LAMP); }
    // Null when no lamp was made, so tests assert the result before using it.
    OrlenaLamp* AddLamp(int row, int col) {
        return dynamic_cast<OrlenaLamp*>(
            manager_->AddInteractiveObject(QUILLO_ORLENA_LAMP, Tile(row, col)));
    }
    // Only the maze objects step, so the ghosts stay where they were put.
    void StepObjects(int steps = 1) {
        // Both times are the same here, so real and game seconds don't differ in these tests.
        for (int i = 0; i < steps; ++i) manager_->StepUpdate(1.0f / 60.0f, 1.0f / 60.0f);
    }
    // The state is tested before each step, so an object already in it isn't stepped at all. The
    // limit of 20000 steps, about 333 seconds of play, ends the loop when the state never comes.
    template <typename T, typename State>
    bool StepObjectsUntil(const T& o, State state, int limit = 20000) {
        for (int i = 0; i < limit && !o.IsInState(state); ++i) StepObjects();
        return o.IsInState(state);
    }
};

TEST_F(OrlenaTest, SheTurnsOnlyOnATileCentreWhileWalkingSidewaysOnceHerCooldownIsOver) {
    UseThemedRound(kOrlenaCorridor, kOrlenaLetters);
    Orlena* orlena = TheOrlena();
    ASSERT_NE(orlena, nullptr);
    const kiln::Vec2 centre = Centre(1, 10);
    struct Case {
        OrlenaState state;
        float offCentre;
        float cooldown;
        bool turns;
        const char* what;
    };
    const Case cases[] = {
        {OrlenaState::WALK_LEFT, 0.0f, 0.0f, true, "walking left on the centre"},
        {OrlenaState::WALK_RIGHT, 0.005f, 0.0f, true, "walking right, just off the centre"},
        {OrlenaState::WALK_UP, 0.0f, 0.0f, false, "walking up"},
        {OrlenaState::WALK_DOWN, 0.0f, 0.0f, false, "walking down"},
        {OrlenaState::WALK_LEFT, 0.02f, 0.0f, false, "off the centre"},
        {OrlenaState::WALK_RIGHT, 0.0f, 1.0f, false, "cooling down"},
    };
    for (const Case& c : cases) {
        orlena->SetPosition(centre + kiln::Vec2{c.offCentre, 0.0f});
        // Her target lies three units off, so she isn't standing on it when the step runs.
        orlena->SetTargetPoint(centre + kiln::Vec2{3.0f, 0.0f});
        orlena->SetCrtAnimState(static_cast<int>(c.state));
        // The next state is set along with the current one; otherwise a turn asked for in one case
        // would still be pending in the following one.
        orlena->SetNextAnimStateValue(static_cast<int>(c.state));
        orlena->SetCooldown(c.cooldown);
        orlena->StepUpdate(1.0f / 60.0f, 1.0f / 60.0f);
        EXPECT_EQ(orlena->nextAnimState() == static_cast<int>(OrlenaState::TURN_RIGHT), c.turns)
            << c.what;
        const bool sideways =
            c.state == OrlenaState::WALK_LEFT || c.state == OrlenaState::WALK_RIGHT;
        // A cooldown of 1.0 drops to about 0.983 and still blocks the turn, while 0.0 drops to
        // about -0.017 and allows it.
        EXPECT_FLOAT_EQ(orlena->cooldown(), sideways ? c.cooldown - 1.0f / 60.0f : c.cooldown)
            << c.what << ": the cooldown runs only while she walks sideways";
    }
}

// Orlena is added by hand and moved about, and IsSpawnTile is asked directly, so neither her
// cooldown nor her walk state plays a part.
TEST_F(OrlenaTest, ALampNeedsAStraightStretchAndAFreeTileOnHerRight) {
    UseThemedRound(
        {
            "################",  // 0
            "#              #",  // 1
            "#          .   #",  // 2
            "#              #",  // 3
            "################",  // 4
        },
        kOrlenaLetters);
    auto* orlena =
        dynamic_cast<Orlena*>(manager_->AddInteractiveObject(QUILLO_ORLENA, Tile(1, 10)));
    ASSERT_NE(orlena, nullptr);
    const auto at = [&](int row, int col) { orlena->SetPosition(Centre(row, col)); };
    const auto wall = [&](int row, int col, bool on) {
        stageMaze_->SetTileType(Tile(row, col), on ? ETileType::BLOCKER : ETileType::WALKABLE);
    };
    at(1, 10);
    EXPECT_TRUE(orlena->IsSpawnTile()) << "two free tiles left and three right";
    // From column 10 these are the two ends of the stretch, two left and three right, and then her
    // direct neighbours. Each wall is taken away again, so only one stands at a time.
    for (const int col : {8, 13, 9, 11}) {
        wall(1, col, true);
        EXPECT_FALSE(orlena->IsSpawnTile()) << "a wall at column " << col;
        wall(1, col, false);
    }
    // Columns 7 and 14 are three left and four right, the first ones that are not looked at.
    wall(1, 7, true);
    wall(1, 14, true);
    EXPECT_TRUE(orlena->IsSpawnTile()) << "walls just outside the stretch";
    wall(1, 7, false);
    wall(1, 14, false);

    at(2, 10);
    EXPECT_FALSE(orlena->IsSpawnTile()) << "a pellet on the tile to her right";
    InteractiveObject* pellet = ObjectOn(Tile(2, 11), PELLET);
    ASSERT_NE(pellet, nullptr);
    manager_->DestroyInteractiveObject(*pellet);
    StepObjects();
    // She is put back because the step updates her as well as the pellet.
    at(2, 10);
    EXPECT_TRUE(orlena->IsSpawnTile()) << "the pellet is eaten";
    ASSERT_NE(AddLamp(2, 11), nullptr);
    EXPECT_FALSE(orlena->IsSpawnTile()) << "a lamp there already";

    // Row 3 is the last row allowed in a maze five high, columns 2 to 7 are open and the tile to
    // her right is empty, so only the nest can refuse this tile.
    at(3, 4);
    EXPECT_FALSE(orlena->IsSpawnTile()) << "near the nest";
}

// Follows one lamp through her whole cycle: the turn, the lamp late in it, the walk while it
// stands, and the cooldown once it is gone.
TEST_F(OrlenaTest, SheSetsOneLampDuringHerTurnAndCoolsDownOnlyOnceItIsGone) {
    UseThemedRound(kOrlenaCorridor, kOrlenaLetters);
    Orlena* orlena = TheOrlena();
    ASSERT_NE(orlena, nullptr);
    ASSERT_TRUE(StepObjectsUntil(*orlena, OrlenaState::TURN_RIGHT, 3));
    EXPECT_FLOAT_EQ(orlena->GetCurrentSpeed(), 0.0f);
    for (int i = 0; i < 20000 && !TheLamp(); ++i) StepObjects();
    OrlenaLamp* lamp = TheLamp();
    ASSERT_NE(lamp, nullptr);
    EXPECT_TRUE(orlena->IsInState(OrlenaState::TURN_RIGHT));
    EXPECT_GE(orlena->GetCurrentAnimProgressNormalized(), 0.8f);
    EXPECT_EQ(lamp->parentMapCellId(), Tile(1, 11)) << "on the tile to her right";
    EXPECT_EQ(orlena->lampID(), lamp->uniqueID());

    // While it stands she walks on and sets no other.
    for (int i = 0; i < 20000 && orlena->IsInState(OrlenaState::TURN_RIGHT); ++i) StepObjects();
    EXPECT_TRUE(orlena->IsInState(OrlenaState::WALK_LEFT) ||
                orlena->IsInState(OrlenaState::WALK_RIGHT));
    const float cooldown = orlena->cooldown();
    // At 120 steps this is two seconds, in which a running cooldown would show clearly.
    StepObjects(120);
    EXPECT_FALSE(orlena->IsInState(OrlenaState::TURN_RIGHT));
    EXPECT_FLOAT_EQ(orlena->cooldown(), cooldown) << "no cooldown runs while her lamp stands";

    manager_->DestroyInteractiveObject(*lamp);
    StepObjects();
    EXPECT_EQ(orlena->lampID(), -1);
    // The same step fills the cooldown with 7 seconds and takes its own time off, which leaves
    // about 6.983.
    EXPECT_NEAR(orlena->cooldown(), 7.0f - 1.0f / 60.0f, 1e-4f);
}

// With the lamp in column 7 the ghost goes in from column 5, then from column 9, and must come out
// in column 9 both times.
TEST_F(OrlenaTest, AGhostDrawnInFromEitherSideComesOutTwoTilesToTheRight) {
    UseThemedRound(kOrlenaCorridor);
    Ghost* ghost = GhostAt(EGhostID::KEMMO, 1, 13);
    ASSERT_NE(ghost, nullptr);
    for (const int side : {-2, 2}) {
        OrlenaLamp* lamp = AddLamp(1, 7);
        ASSERT_NE(lamp, nullptr);
        // The first pass leaves the ghost frightened, and a lamp takes only a ghost in state
        // NORMAL.
        ghost->ChangeState(GhostState::NORMAL, false);
        MoveGhost(*ghost, 1, 7 + side);
        StepObjects();
        ASSERT_EQ(ghost->crtState(), GhostState::FRIGHTENED_ORLENA_LAMP) << side;
        EXPECT_EQ(ghost->orlenaLampIsRight(), side < 0) << side;
        EXPECT_EQ(ghost->orlenaLampId(), lamp->uniqueID());
        EXPECT_EQ(lamp->linkedGhostID(), EGhostID::KEMMO);
        EXPECT_LT((ghost->GetPosition() - lamp->position()).Length(), 1e-4f) << "into the lamp";

        lamp->StartShake();
        StepObjects();
        EXPECT_TRUE(lamp->IsInState(LampState::LAMP_LOOP));
        EXPECT_FALSE(ghost->gameObject().activeSelf()) << "hidden while it shakes";
        // Runs through the two seconds of shaking and the coming-out animation. The ghost is put
        // out as that animation ends, so it can be checked once the lamp fades.
        ASSERT_TRUE(StepObjectsUntil(*lamp, LampState::LAMP_DISAPPEAR_RIGHT));
        EXPECT_EQ(ghost->crtState(), GhostState::FRIGHTENED_ORLENA) << side;
        EXPECT_FLOAT_EQ(ghost->frightenedGenericTimer(), 6.0f);
        EXPECT_LT((ghost->GetPosition() - Centre(1, 9)).Length(), 1e-4f) << side;
        EXPECT_TRUE(ghost->gameObject().activeSelf());
        EXPECT_EQ(ghost->attackedBySpellID(), -1);
        EXPECT_EQ(ghost->crtDirection().y, 0) << "only the corridor's ways are open";
        EXPECT_LT((ghost->targetPoint() - (Centre(1, 9) + ghost->crtDirection())).Length(), 1e-4f);
        EXPECT_EQ(lamp->linkedGhostID(), EGhostID::NULL_);
        for (int i = 0; i < 20000 && !lamp->markedToDestroy(); ++i) StepObjects();
        EXPECT_TRUE(lamp->markedToDestroy()) << "it fades away";
        // Gives the manager a step to clear the marked lamp before the next pass puts one on the
        // same tile.
        StepObjects();
    }
}

// One lamp serves all the cases, since the first three must leave it empty. Its reach is columns 5
// and 9, and an offset of 0.2 is beyond the 0.1 allowed.
TEST_F(OrlenaTest, OnlyTheFirstOrdinaryGhostStandingOnACentreTwoTilesBesideIsDrawnIn) {
    UseThemedRound(kOrlenaCorridor);
    OrlenaLamp* lamp = AddLamp(1, 7);
    ASSERT_NE(lamp, nullptr);
    Ghost* dravo = GhostAt(EGhostID::DRAVO, 1, 9);
    Ghost* sollo = GhostAt(EGhostID::SOLLO, 1, 5);
    ASSERT_TRUE(dravo && sollo);
    struct Case {
        kiln::Vec2 dravoAt;
        GhostState dravoState;
        bool dravoIn;
        const char* what;
    };
    const Case cases[] = {
        {Centre(1, 9) + kiln::Vec2{0.2f, 0.0f}, GhostState::NORMAL, false, "off its centre"},
        {Centre(1, 10), GhostState::NORMAL, false, "three tiles away"},
        {Centre(1, 9), GhostState::FRIGHTENED, false, "frightened"},
        {Centre(1, 9), GhostState::NORMAL, true, "both qualify: the first in the list"},
    };
    for (const Case& c : cases) {
        dravo->SetPosition(c.dravoAt);
        dravo->ChangeState(c.dravoState, false);
        sollo->SetPosition(Centre(1, 4));  // out of reach until the last case
        if (c.dravoIn) sollo->SetPosition(Centre(1, 5));
        StepObjects();
        EXPECT_EQ(dravo->crtState() == GhostState::FRIGHTENED_ORLENA_LAMP, c.dravoIn) << c.what;
        EXPECT_EQ(lamp->linkedGhostID(), c.dravoIn ? EGhostID::DRAVO : EGhostID::NULL_) << c.what;
    }
    EXPECT_EQ(sollo->crtState(), GhostState::NORMAL) << "a lamp holds one ghost";
}

// The ghost enters from column 8 and comes out in column 12, a single tile with walls in columns
// 11 and 13. All four ways fail there, so it must keep the way it had, left, with its own tile as
// target.
TEST_F(OrlenaTest, AGhostShutInWhereItComesOutKeepsItsWayAndStandsOnItsTile) {
    UseThemedRound({
        "################",  // 0
        "#          # # #",  // 1
        "################",  // 2
    });
    OrlenaLamp* lamp = AddLamp(1, 10);
    ASSERT_NE(lamp, nullptr);
    Ghost* ghost = GhostAt(EGhostID::CORLET, 1, 8);
    ASSERT_NE(ghost, nullptr);
    StepObjects();
    ASSERT_EQ(ghost->crtState(), GhostState::FRIGHTENED_ORLENA_LAMP);
    lamp->ShowGhost(false);
    EXPECT_EQ(ghost->crtState(), GhostState::FRIGHTENED_ORLENA);
    EXPECT_LT((ghost->GetPosition() - Centre(1, 12)).Length(), 1e-4f);
    EXPECT_EQ(ghost->crtDirection(), DirectionVector2::left);
    EXPECT_LT((ghost->targetPoint() - ghost->GetPosition()).Length(), 1e-4f)
        << "it chooses again from its tile instead of heading into the wall";
}

// ShowGhost must leave a dead ghost alone, and the lamp's next step must then drop the link to it.
TEST_F(OrlenaTest, AGhostThatDiesInsideIsNotLetOutAgain) {
    UseThemedRound(kOrlenaCorridor);
    OrlenaLamp* lamp = AddLamp(1, 7);
    ASSERT_NE(lamp, nullptr);
    Ghost* ghost = GhostAt(EGhostID::KEMMO, 1, 9);
    ASSERT_NE(ghost, nullptr);
    StepObjects();
    ASSERT_EQ(ghost->crtState(), GhostState::FRIGHTENED_ORLENA_LAMP);
    ghost->ChangeState(GhostState::DEAD, false);
    lamp->ShowGhost(false);
    EXPECT_EQ(ghost->crtState(), GhostState::DEAD) << "not frightened back to life";
    StepObjects();
    EXPECT_EQ(lamp->linkedGhostID(), EGhostID::NULL_) << "the lamp lets a dead ghost go";
    EXPECT_LT((ghost->GetPosition() - lamp->position()).Length(), 1e-4f) << "not moved out";
}

TEST_F(OrlenaTest, EatingALampKillsTheGhostInsideAndFrightensTheOthers) {
    UseThemedRound(kOrlenaCorridor);
    // The override is in place before PrepareFrom runs and is taken out again at the end, so it
    // doesn't reach later tests.
    GameplayDataManager::SetGameplayGlobalsOverride(
        std::make_shared<GameplayGlobalsData>(WholeGlobals()));
    EXPECT_FALSE(logics_->m_pGameplayDataManager->PrepareFrom(
        nullptr, ESpeedDifficultyID::SPEED_ORIGINAL, 0));
    for (const bool withGhost : {true, false}) {
        OrlenaLamp* lamp = AddLamp(1, 7);
        ASSERT_NE(lamp, nullptr);
        // The second pass uses two other ghosts, because the first one leaves its pair dead and
        // frightened.
        Ghost* inside = GhostAt(withGhost ? EGhostID::DRAVO : EGhostID::KEMMO, 1, 9);
        Ghost* other = GhostAt(withGhost ? EGhostID::SOLLO : EGhostID::CORLET, 1, 13);
        ASSERT_TRUE(inside && other);
        // Column 12 is five tiles from the lamp, so nothing is drawn in and the lamp is eaten
        // empty.
        if (!withGhost) MoveGhost(*inside, 1, 12);
        StepObjects();
        ASSERT_EQ(lamp->linkedGhost() != nullptr, withGhost);
        // Starts from -1, so the 6 seconds read afterwards must come from this lamp.
        level_->SetBlueTimeTimer(-1.0f);
        const int before = Score();
        EXPECT_TRUE(lamp->OnCollidedWithNomzo());
        EXPECT_TRUE(lamp->markedToDestroy());
        EXPECT_FALSE(stageMaze_->GetTile(Tile(1, 7))->HasContentOfType(QUILLO_ORLENA_LAMP));
        EXPECT_FLOAT_EQ(level_->blueTimeTimer(), 6.0f);
        EXPECT_EQ(other->crtState(), GhostState::FRIGHTENED);
        EXPECT_EQ(inside->crtState() == GhostState::DEAD, withGhost)
            << (withGhost ? "the ghost inside is eaten" : "a ghost outside is frightened");
        // At least 200, the lamp's own points, since killing the ghost inside may add to the
        // score.
        EXPECT_GE(Score() - before, 200);
        StepObjects();
    }
    GameplayDataManager::SetGameplayGlobalsOverride(nullptr);
}

TEST_F(OrlenaTest, TheGhostEffectEndsByShakingItsLamp) {
    UseThemedRound(kOrlenaCorridor);
    OrlenaLamp* lamp = AddLamp(1, 7);
    ASSERT_NE(lamp, nullptr);
    Ghost* ghost = GhostAt(EGhostID::SOLLO, 1, 5);
    ASSERT_NE(ghost, nullptr);
    StepObjects();
    ASSERT_EQ(lamp->linkedGhostID(), EGhostID::SOLLO);
    auto* effect = dynamic_cast<themed::OrlenaGhostEffect*>(
        manager_->AddInteractiveObject(QUILLO_ORLENA_GHOST_EFFECT, -1));
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetStateName(static_cast<int>(EffectState::SOLLO_COMES_IN_RIGHT)),
              "sollo_comes_in_right");
    // The id has to be set before the animation ends, because that is when the effect looks up its
    // lamp.
    effect->SetLampId(lamp->uniqueID());
    effect->SetNextAnimState(static_cast<int>(EffectState::SOLLO_COMES_IN_RIGHT));
    // Makes the new state current first; otherwise the loop would still see IDLE, which is 0, and
    // stop at once.
    StepObjects();
    for (int i = 0; i < 20000 && effect->crtAnimState() != 0; ++i) StepObjects();
    EXPECT_EQ(effect->crtAnimState(), 0) << "back to IDLE";
    StepObjects();
    EXPECT_TRUE(lamp->IsInState(LampState::LAMP_LOOP));
    EXPECT_FALSE(ghost->gameObject().activeSelf());

    // An effect whose lamp is gone just ends.
    manager_->DestroyInteractiveObject(*lamp);
    // The effect still holds the id of the destroyed lamp, so its lookup finds nothing and it
    // simply goes back to IDLE.
    effect->SetNextAnimState(static_cast<int>(EffectState::SOLLO_COMES_IN_LEFT));
    StepObjects();
    for (int i = 0; i < 20000 && effect->crtAnimState() != 0; ++i) StepObjects();
    EXPECT_EQ(effect->crtAnimState(), 0);
}

}  // namespace
}  // namespace nomzo::testing
