// Fires and dragons on a fixture maze with real ghosts and level rules.
#include "game/maze_objects/fire.h"
#include "game/round_model/model/round_access.h"
#include "game/round_model/model/round_static_rms_data.h"

#include <gtest/gtest.h>

#include "game/actors/nomzo/testing/nomzo_test_fixture.h"
#include "game/maze_objects/dragon.h"
#include "game/maze_objects/testing/fire_test_fixture.h"
#include "game/round_model/data/gameplay_data_loader.h"
#include "game/round_model/data/gameplay_data_manager.h"
#include "game/round_model/data/gameplay_globals_data.h"

namespace nomzo::testing {
namespace {

using enum EInteractiveObjectType;
using FireState = Fire::EFireState;
using GhostState = Ghost::EState;

// Adds short ways to place a fire and to let time pass on top of the hazards fixture, which
// supplies the manager, the mazes and the ghosts.
class FireTest : public HazardsTest {
protected:
    Fire* MakeFire(EInteractiveObjectType kind, int row, int col) {
        // The cast gives null when the manager returns nothing or another class, so the tests
        // check the pointer before they use it.
        return dynamic_cast<Fire*>(manager_->AddInteractiveObject(kind, Tile(row, col)));
    }
    // Steps in whole half seconds.
    void Seconds(float seconds) { Step(static_cast<int>(seconds * 2.0f + 0.5f), 0.5f); }
};

// Walks one cycling fire through a whole cycle in half-second steps, then tries a short phase, a
// freeze and a steady fire.
TEST_F(FireTest, OnOffFireBurnsWarnsAndRestsForItsPhaseTimes) {
    UseRound(kCorridors);
    Fire* fire = MakeFire(FIRE__STATIC_BLUE_GHOSTS_ON_OFF, 1, 3);
    ASSERT_NE(fire, nullptr);
    const float on = fire->GetFireTimeOn();
    const float off = fire->GetFireTimeOff();
    const float ready = fire->GetFireReadyTime();
    // The off phase must be longer than the warning by more than a second, or the plain OFF state
    // could not be seen before READY.
    ASSERT_GT(off, ready + 1.0f);
    EXPECT_TRUE(fire->IsFireActive());
    EXPECT_TRUE(fire->isOnOff());
    EXPECT_FLOAT_EQ(fire->GetTimerTime(), on);
    ASSERT_FALSE(fire->m_arrSpriteRenderer.empty());
    // The sprite is checked as well as the flags, since a fire could have the right state and
    // still show the wrong clip.
    EXPECT_EQ(fire->m_arrSpriteRenderer[0]->sprite.name(), "mo_flame_cool_a") << "it shows burning";

    // One step short of the end. With 4 seconds on, seven steps leave 0.5 on the timer and the
    // fire still burns.
    Seconds(on - 0.5f);
    EXPECT_TRUE(fire->IsFireActive());
    // The step now equals the time left, which counts as the end of the phase.
    Seconds(0.5f);
    EXPECT_FALSE(fire->IsFireActive());
    EXPECT_EQ(fire->GetFireState(), FireState::OFF);
    EXPECT_FLOAT_EQ(fire->GetTimerTime(), off);
    // This leaves the timer exactly at the warning time, and the comparison in UpdateAnim includes
    // that value, so READY shows already.
    Seconds(off - ready);
    EXPECT_EQ(fire->GetFireState(), FireState::READY);  // the warning before it burns
    Seconds(ready);
    EXPECT_TRUE(fire->IsFireActive());
    EXPECT_EQ(fire->GetFireState(), FireState::ON);

    // A phase shorter than the step ends in it; the new one runs its full time.
    fire->SetTimerTime(0.1f);
    Step(1, 0.5f);
    EXPECT_FALSE(fire->IsFireActive());
    EXPECT_FLOAT_EQ(fire->GetTimerTime(), off);

    // Frozen maze objects keep their phase.
    InteractiveManager::SetFreeze(true);
    Seconds(2.0f);
    EXPECT_FLOAT_EQ(fire->GetTimerTime(), off);
    // The freeze is switched through the class and not through one fire, so it is lifted before
    // the rest of the test relies on running timers.
    InteractiveManager::SetFreeze(false);

    // The always-on kinds never cycle.
    Fire* steady = MakeFire(FIRE__STATIC_BLUE_GHOSTS, 3, 3);
    ASSERT_NE(steady, nullptr);
    // Longer than a whole cycle, so a steady fire that wrongly cycled would have been out at some
    // point and its cycle flag would show it.
    Seconds(on + off + 1.0f);
    EXPECT_TRUE(steady->IsFireActive());
    EXPECT_FALSE(steady->isOnOff());
}

// Follows a moving fire over several legs and checks that it turns at both ends without leaving
// the straight between them.
TEST_F(FireTest, MovingFireShuttlesBetweenItsPathEnds) {
    UseRound(kCorridors);
    GhostTuning::Globals().m_fMovingFireSpeedMultiplier = 0.5f;  // 2 tiles a second
    // The tile of -1 gives the fire no place of its own; SetMovingFire puts it on its start tile.
    auto* fire = dynamic_cast<Fire*>(manager_->AddInteractiveObject(FIRE__MOVING_BLUE_GHOSTS, -1));
    ASSERT_NE(fire, nullptr);
    fire->SetMovingFire(Tile(1, 1), Tile(1, 5));
    EXPECT_EQ(fire->crtTileId(), Tile(1, 1));

    std::vector<int> ends;
    // About nine seconds of steps. At two seconds a leg the ends are reached near 0, 2, 4, 6 and 8
    // seconds, and the sixth visit near 10 falls outside the loop.
    for (int i = 0; i < 60 * 9; ++i) {
        Step();
        int row = -1;
        int col = -1;
        maze_->GetTileRowColumn(fire->crtTileId(), row, col);
        ASSERT_EQ(row, 1) << "the fire keeps to its straight";
        ASSERT_GE(col, 1);
        ASSERT_LE(col, 5) << "never past its end";
        // An end is noted once per visit, because the fire spends many steps on the same tile.
        if ((col == 1 || col == 5) && (ends.empty() || ends.back() != col)) ends.push_back(col);
    }
    // Four tiles at two a second: about two seconds a leg.
    EXPECT_EQ(ends, (std::vector<int>{1, 5, 1, 5, 1}));

    // A path whose ends are one tile stays put.
    auto* still = dynamic_cast<Fire*>(manager_->AddInteractiveObject(FIRE__MOVING_BLUE_GHOSTS, -1));
    ASSERT_NE(still, nullptr);
    still->SetMovingFire(Tile(3, 4), Tile(3, 4));
    Step(60);
    EXPECT_EQ(still->position(), Centre(3, 4));
}

// Each row names a fire, whether it is put out first, and the ghost's state before and after one
// step of contact. The parrot rows show the difference between the kinds: a blue fire leaves such
// a ghost alone and a killing fire burns it.
TEST_F(FireTest, FiresFrightenOrBurnTheGhostsThatTouchThem) {
    struct Case {
        EInteractiveObjectType kind;
        bool off;
        GhostState before;
        GhostState after;
    };
    const Case cases[] = {
        {FIRE__STATIC_BLUE_GHOSTS, false, GhostState::NORMAL, GhostState::FRIGHTENED_FIRE},
        {FIRE__STATIC_BLUE_GHOSTS_ON_OFF, false, GhostState::FRIGHTENED,
         GhostState::FRIGHTENED_FIRE},
        {FIRE__STATIC_BLUE_GHOSTS, false, GhostState::FRIGHTENED_PARROT,
         GhostState::FRIGHTENED_PARROT},
        {FIRE__STATIC_BLUE_GHOSTS_ON_OFF, true, GhostState::NORMAL, GhostState::NORMAL},
        {FIRE__STATIC_KILL_GHOSTS_ON_OFF, false, GhostState::NORMAL, GhostState::DEAD},
        {FIRE__STATIC_KILL_GHOSTS_ON_OFF, false, GhostState::FRIGHTENED_PARROT, GhostState::DEAD},
        {FIRE__STATIC_KILL_GHOSTS_ON_OFF, true, GhostState::NORMAL, GhostState::NORMAL},
    };
    for (const Case& c : cases) {
        UseRound(kCorridors);
        Fire* fire = MakeFire(c.kind, 1, 3);
        ASSERT_NE(fire, nullptr);
        // The rows that use this are cycling kinds, for which an off phase has a time to run.
        if (c.off) fire->SetStartPropsOff();
        Ghost* ghost = GhostAt(EGhostID::KEMMO, 1, 3);
        ASSERT_NE(ghost, nullptr);
        // The state is forced after the ghost is placed on the fire's tile and before the step
        // that makes them touch.
        ghost->ChangeState(c.before, false);
        const int score = Score();
        Step();
        EXPECT_EQ(ghost->crtState(), c.after)
            << InteractiveObjectTypeName(c.kind) << " on " << kiln::EnumName(c.before);
        // This holds for the dead rows too, because a fire kills with KillMe(false).
        EXPECT_EQ(Score(), score) << "a burn scores nothing";
    }
}

// Covers the fright's timer, its score and the immunity of a dead ghost, using one ghost
// throughout.
TEST_F(FireTest, FireFrightScoresWhenEatenAndARepeatTouchRestartsIt) {
    UseRound(kCorridors);
    Fire* fire = MakeFire(FIRE__STATIC_BLUE_GHOSTS, 1, 3);
    Ghost* ghost = GhostAt(EGhostID::SOLLO, 1, 3);
    ASSERT_TRUE(fire && ghost);
    Step();
    ASSERT_EQ(ghost->crtState(), GhostState::FRIGHTENED_FIRE);
    // The full time is read from the ghost after the first contact, so the test does not depend on
    // the stage's number.
    const float fright = ghost->rms().m_fFrightenedFireTimer;
    EXPECT_GT(fright, 0.0f);
    ghost->rms().m_fFrightenedFireTimer = 0.5f;
    // The handler is called directly to have exactly one more contact, with no step in between to
    // run the timer down.
    fire->OnCollidedWithGhost(*ghost);
    EXPECT_FLOAT_EQ(ghost->rms().m_fFrightenedFireTimer, fright);

    // Eaten while fire-frightened it scores the fire score.
    const int score = Score();
    // The true argument is the eaten case, which scores, in contrast to the burn in the table
    // test.
    ghost->KillMe(true);
    EXPECT_EQ(Score() - score, GameplayDataManager::Current()->GetGhostBlueFromFireScore());
    // Without this line a stage score of 0 would satisfy the comparison above and prove nothing.
    EXPECT_GT(Score(), score);

    // A dead ghost passes any fire unharmed.
    Fire* kill = MakeFire(FIRE__STATIC_KILL_GHOSTS_ON_OFF, 1, 5);
    ASSERT_NE(kill, nullptr);
    EXPECT_FALSE(kill->OnCollidedWithGhost(*ghost));
    // The handler returns false in every case, so the unchanged state is what shows that the fire
    // did nothing.
    EXPECT_EQ(ghost->crtState(), GhostState::DEAD);
}

// A dragon on (1,1) facing right blocks its own tile and the next one and breathes on the second
// tile ahead, (1,3), which stays walkable.
TEST_F(FireTest, DragonWallsItsFrontAndBreathesOnItsCycle) {
    UseRound(kCorridors);
    // The dragon is written into the maze data first, and CreateInteractiveObjects then makes it
    // from there, as a real round would.
    maze_->m_arrTilesData[static_cast<std::size_t>(Tile(1, 1))].m_arrInteractiveObjects = {
        FIRE_DRAGON_RIGHT_ON_OFF};
    manager_->CreateInteractiveObjects();
    auto* dragon = dynamic_cast<Dragon*>(ObjectOn(Tile(1, 1), FIRE_DRAGON_RIGHT_ON_OFF));
    ASSERT_NE(dragon, nullptr);
    Fire* breath = dragon->pBreathObject.Get();
    ASSERT_NE(breath, nullptr);
    EXPECT_EQ(breath->parentMapCellId(), Tile(1, 3));
    EXPECT_EQ(stageMaze_->GetTileType(Tile(1, 1)), ETileType::BLOCKER);
    EXPECT_EQ(stageMaze_->GetTileType(Tile(1, 2)), ETileType::BLOCKER);
    EXPECT_EQ(stageMaze_->GetTileType(Tile(1, 3)), ETileType::WALKABLE);
    EXPECT_FLOAT_EQ(dragon->transform().localRotation(), 90.0f);

    // A new breath starts out for its full off time, then burns.
    EXPECT_FALSE(breath->IsFireActive());
    const float off = breath->GetFireTimeOff();
    EXPECT_FLOAT_EQ(breath->GetTimerTime(), off);
    Seconds(off);
    EXPECT_TRUE(breath->IsFireActive());
    // The dragon is ticked by hand before its own shown state is compared with that of its breath.
    dragon->Tick();
    EXPECT_EQ(dragon->m_eLastEFireState, FireState::ON);
    Seconds(breath->GetFireTimeOn());
    EXPECT_FALSE(breath->IsFireActive());
    // UNREADY and not OFF, because the last state the breath showed was ON.
    EXPECT_EQ(breath->GetFireState(), FireState::UNREADY);  // after burning, until it dies down

    // The maze data itself is left as loaded.
    EXPECT_EQ(maze_->m_arrTilesData[static_cast<std::size_t>(Tile(1, 2))].m_eTileType,
              ETileType::WALKABLE);
}

TEST_F(FireTest, DragonWithoutTwoTilesAheadIsRefusedAndWritesNothingOffTheGrid) {
    UseRound(kCorridors);
    // Facing up from row 1: the first tile ahead is row 0, the second is off the grid.
    maze_->m_arrTilesData[static_cast<std::size_t>(Tile(1, 4))].m_arrInteractiveObjects = {
        FIRE_DRAGON_UP_ON_OFF};
    const auto valid = InteractiveManager::ValidateMazeData(*maze_);
    // The result has to be a failure before its error is read on the next line.
    ASSERT_FALSE(valid);
    EXPECT_NE(valid.error().Describe().find("FIRE_DRAGON_UP_ON_OFF"), std::string::npos);
    EXPECT_FALSE(GameplayDataLoader::ValidateStageMazeData(*maze_, "fixture").empty());

    // Made anyway (the round's own start logs the refusal and goes on).
    auto* dragon =
        dynamic_cast<Dragon*>(manager_->AddInteractiveObject(FIRE_DRAGON_UP_ON_OFF, Tile(1, 4)));
    ASSERT_NE(dragon, nullptr);
    ASSERT_NE(dragon->pBreathObject.Get(), nullptr);
    EXPECT_EQ(dragon->pBreathObject->parentMapCellId(), -1) << "no breath tile to burn on";
    // The first tile ahead is on the grid and still becomes a wall; only the breath goes without a
    // tile.
    EXPECT_EQ(stageMaze_->GetTileType(Tile(0, 4)), ETileType::BLOCKER);
}

// Puts one object of each kind into a distinct phase, saves and resumes, and compares every
// restored value with what was noted before.
TEST_F(FireTest, EveryFireKindAndADragonResumeInTheirPhase) {
    UseRound(kCorridors);
    GhostTuning::Globals().m_fMovingFireSpeedMultiplier = 0.5f;
    maze_->m_arrTilesData[static_cast<std::size_t>(Tile(3, 7))].m_arrInteractiveObjects = {
        FIRE_DRAGON_LEFT_ON_OFF};
    maze_->m_arrMovingFirePositionStartDataList = {{"", Tile(1, 1), 0}};
    maze_->m_arrMovingFirePositionEndDataList = {{"", Tile(1, 6)}};
    manager_->CreateInteractiveObjects();
    Fire* blue = MakeFire(FIRE__STATIC_BLUE_GHOSTS, 1, 7);
    Fire* onOff = MakeFire(FIRE__STATIC_BLUE_GHOSTS_ON_OFF, 2, 1);
    Fire* kill = MakeFire(FIRE__STATIC_KILL_GHOSTS_ON_OFF, 2, 7);
    ASSERT_TRUE(blue && onOff && kill);
    auto* dragon = dynamic_cast<Dragon*>(ObjectOn(Tile(3, 7), FIRE_DRAGON_LEFT_ON_OFF));
    ASSERT_NE(dragon, nullptr);
    const float off = dragon->pBreathObject->GetFireTimeOff();
    // With an off time of 3 and an on time of 2, the breath flips at 3 seconds and the extra step
    // leaves 1.5 on its timer.
    Seconds(off + 0.5f);  // the breath burns, its on phase half a second in
    ASSERT_TRUE(dragon->pBreathObject->IsFireActive());
    const float breathLeft = dragon->pBreathObject->GetTimerTime();
    onOff->SetStartPropsOff();
    // Set after the waiting, so no step changes it before the save. A value of 1.25 inside the
    // phase tells a restored timer from one that was started afresh.
    onOff->SetTimerTime(1.25f);
    auto movers = manager_->FindObjectsOfType(FIRE__MOVING_BLUE_GHOSTS);
    ASSERT_EQ(movers.size(), 1u);
    const kiln::Vec2 moverAt = movers[0]->position();
    const int moverTarget = static_cast<Fire*>(movers[0])->currentTargetTileIDX();

    SaveAndResume();

    // The objects are looked up again after the resume, since the earlier pointers belong to the
    // round that was saved.
    auto* d = dynamic_cast<Dragon*>(ObjectOn(Tile(3, 7), FIRE_DRAGON_LEFT_ON_OFF));
    ASSERT_NE(d, nullptr);
    ASSERT_NE(d->pBreathObject.Get(), nullptr);
    EXPECT_TRUE(d->pBreathObject->IsFireActive()) << "a breath saved burning resumes burning";
    EXPECT_FLOAT_EQ(d->pBreathObject->GetTimerTime(), breathLeft);
    EXPECT_EQ(d->pBreathObject->parentMapCellId(), Tile(3, 5));
    EXPECT_EQ(stageMaze_->GetTileType(Tile(3, 6)), ETileType::BLOCKER);
    // Exactly one breath: the dragon must take up the restored one and not add a second beside it.
    EXPECT_EQ(manager_->FindObjectsOfType(FIRE_DRAGON_BREATH_ON_OFF).size(), 1u);

    auto* onOffBack = dynamic_cast<Fire*>(ObjectOn(Tile(2, 1), FIRE__STATIC_BLUE_GHOSTS_ON_OFF));
    ASSERT_NE(onOffBack, nullptr);
    EXPECT_FALSE(onOffBack->IsFireActive());
    EXPECT_FLOAT_EQ(onOffBack->GetTimerTime(), 1.25f);
    ASSERT_NE(ObjectOn(Tile(1, 7), FIRE__STATIC_BLUE_GHOSTS), nullptr);
    auto* killBack = dynamic_cast<Fire*>(ObjectOn(Tile(2, 7), FIRE__STATIC_KILL_GHOSTS_ON_OFF));
    ASSERT_NE(killBack, nullptr);
    EXPECT_TRUE(killBack->IsFireActive());

    movers = manager_->FindObjectsOfType(FIRE__MOVING_BLUE_GHOSTS);
    ASSERT_EQ(movers.size(), 1u);
    auto* mover = static_cast<Fire*>(movers[0]);
    EXPECT_EQ(mover->position(), moverAt);
    EXPECT_EQ(mover->currentTargetTileIDX(), moverTarget);
    EXPECT_EQ(mover->tileStartIdx(), Tile(1, 1));
    EXPECT_EQ(mover->tileEndIdx(), Tile(1, 6));

    // After a lost life the breath waits out a full off phase again, and its
    // next burn is heard.
    manager_->HideInteractiveObjects(true, false);
    manager_->ResetAfterNomzoDeath();
    EXPECT_FALSE(d->m_bKeepSilent);
    EXPECT_FALSE(d->pBreathObject->IsFireActive());
    // The breath was burning before the reset, so a full off time shows that it restarted out and
    // did not go on with its old phase.
    EXPECT_FLOAT_EQ(d->pBreathObject->GetTimerTime(), d->pBreathObject->GetFireTimeOff());
}

// Nomzo on its own fixture maze, touched by a burning fire on every step of
// a contact, as the box pass does.
class FireAndNomzoTest : public NomzoTest {};

TEST_F(FireAndNomzoTest, AFireKillsNomzoOnceAndNotAgainDuringTheDeath) {
    round_access::Links links;
    links.nomzo = nomzo_;
    // The contact handler finds Nomzo through round_access, so the links must name the fixture's
    // Nomzo before the fire is tried.
    round_access::SetLinksForTests(links);
    Fire* fire = kiln::GameObject::Create("fire")->AddComponent<Fire>();
    // This fire is made without the manager, so Init is called by hand to give it a kind and its
    // clips.
    fire->Init(FIRE__STATIC_KILL_GHOSTS_ON_OFF);
    StartRound();

    fire->SetStartPropsOff();
    EXPECT_FALSE(fire->OnCollidedWithNomzo());
    EXPECT_NE(nomzo_->GetCurrentStateType(), State::DYING) << "an out fire lets Nomzo pass";

    fire->SetStartProps();
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(fire->OnCollidedWithNomzo());
    EXPECT_EQ(nomzo_->GetCurrentStateType(), State::DYING);
    // Five contacts and one lost life: the count would rise further if the DYING check let a
    // second kill through.
    EXPECT_EQ(round_access::RoundRecord().pGameplayStatsRMSData.m_nLostLives, 1);
    // The links are shared by the whole program, so they are put back before another test can meet
    // a Nomzo that is gone.
    round_access::ResetLinksForTests();
}

}  // namespace
}  // namespace nomzo::testing
