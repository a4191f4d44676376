/*
 * Plays Talu and her wave in small text mazes and checks where she starts, when a wave may rise,
 * how her tour of the triggers goes on, and what the wave does to ghosts and Nomzo. The tests
 * share one fixture that sets the tuning, puts Talu or a ready wave on a chosen tile, and then
 * steps either the round or just the one object. Both movement speeds start at zero, so Talu and
 * the wave stay where a test puts them unless it raises the speed itself. The tables that need a
 * wave make a new one for each case and remove it before the next.
 */
#include "game/themed/talu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/actors/nomzo/nomzo_state_moving.h"
#include "game/round_model/data/gameplay_data_loader.h"
#include "game/themed/testing/themed_test_fixture.h"

namespace nomzo::testing {
namespace {

using enum EInteractiveObjectType;
using TaluState = Talu::ETaluState;
using WaveState = TaluWave::ETaluWaveState;

// 'T' a trigger on a bare road tile, 'p' a trigger on a pellet.
const ThemedLetters kTaluLetters{{'T', {QUILLO_TALU_TRIGGER}},
                                 {'p', {PELLET, QUILLO_TALU_TRIGGER}}};

// Row 1 runs from column 1 to 13 between walls; column 1 runs down from
// row 1 to row 8; row 4 is a tunnel through both edges; the nest door is at
// row 5, column 7.
const std::vector<std::string> kBay{
    "###############",  // 0
    "#T            #",  // 1
    "# ########### #",  // 2
    "# #         # #",  // 3
    "  #         #  ",  // 4
    "# #    d    # #",  // 5
    "# #         # #",  // 6
    "# ########### #",  // 7
    "#             #",  // 8
    "###############",  // 9
};

class TaluTest : public ThemedTest {
protected:
    // The base fixture has already handed the address of globals_ to the themed code, so a value
    // written here, or later in the middle of a test, counts from the next read on.
    TaluTest() {
        globals_.m_fQuilloTaluMovementSpeed = 0.0f;
        globals_.m_fQuilloTaluCooldown = 0.1f;
        // In kBay column 1 has only 7 road tiles below row 1, so with 8 the way down never
        // qualifies, while row 1 to the right has 12 tiles ahead and does.
        globals_.m_nQuilloTaluMinTileDistance = 8;
        globals_.m_fQuilloTaluWaveCollisionStart = 0.5f;
        globals_.m_fQuilloTaluWaveVertNomzoOffset = 5.0f;
        globals_.m_fQuilloTaluWaveHorrNomzoOffset = 1.0f;
        globals_.m_fQuilloTaluWaveSpeed = 0.0f;
        globals_.m_fQuilloTaluWaveDespawnCollisionTiming = 0.4f;
        globals_.m_fQuilloTaluWaveDespawnCollisionEndTiming = 0.85f;
    }

    Talu* TheTalu() const { return First<Talu>(QUILLO_TALU); }
    TaluWave* TheWave() const { return First<TaluWave>(QUILLO_TALU_WAVE); }

    // Position and target point move together, so she counts as arrived on the tile instead of
    // still heading for her old target. Some tests read her tile or her next target right after
    // this, with no step in between.
    void PutTalu(Talu& talu, int row, int col) {
        talu.SetPosition(Centre(row, col));
        talu.SetTargetPoint(Centre(row, col));
    }

    // A rolling wave of full size on (row, col), standing still.
    TaluWave* RollingWave(int row, int col, DirectionVector2 d) {
        auto* wave = dynamic_cast<TaluWave*>(
            manager_->AddInteractiveObject(QUILLO_TALU_WAVE, Tile(row, col)));
        if (!wave) return nullptr;
        // The direction has to come before the size: FullSize() reads it and gives 4 for left or
        // right, 5 for up or down.
        wave->SetDirection(d);
        // Puts the wave into its rolling state at once, skipping the spawn animation. The
        // requested state is set too, which is why a wave that meets no wall still reports
        // WAVE_IDLE as its next state.
        themed::ApplyStateNow(*wave, static_cast<int>(WaveState::WAVE_IDLE));
        wave->SetWaveSize(wave->FullSize());
        return wave;
    }

    // Steps until Talu has made a wave (at most `steps` steps).
    TaluWave* StepUntilWave(int steps = 20) {
        for (int i = 0; i < steps; ++i) {
            StepAll();
            // Returns in the very step that made the wave, while it is still pending and hidden.
            // Waves marked for removal are passed over by First, so an old one is not taken for
            // the new one.
            if (TaluWave* wave = TheWave()) return wave;
        }
        return nullptr;
    }
};

TEST_F(TaluTest, OneTaluComesWithTheTriggersAndStartsOnASpawningOne) {
    UseThemedRound(
        {
            "###############",
            "#p   T        #",
            "#######d#######",
        },
        kTaluLetters);
    Talu* talu = TheTalu();
    ASSERT_NE(talu, nullptr);
    ASSERT_EQ(manager_->m_quilloTaluTriggersList.size(), 2u);
    // The trigger on the pellet is never a start, even after the pellet goes.
    EXPECT_EQ(talu->crtTileId(), Tile(1, 5));
    // This is a position in the trigger list, not a tile: the trigger on the pellet at column 1 is
    // entry 0, the bare one at column 5 is entry 1.
    EXPECT_EQ(talu->tileStartIdx(), 1);
    EXPECT_FLOAT_EQ(talu->waveCooldown(), 0.1f);
    EXPECT_EQ(talu->crtAnimState(), static_cast<int>(TaluState::WALK_DOWN));

    // After a death she returns to that same trigger, facing down, with a
    // full cooldown.
    PutTalu(*talu, 1, 9);
    // A cooldown far below zero shows that the reset fills it up again rather than letting it run
    // on.
    talu->SetWaveCooldown(-3.0f);
    talu->Reset();
    EXPECT_EQ(talu->crtTileId(), Tile(1, 5));
    EXPECT_EQ(talu->crtDirection(), DirectionVector2::down);
    EXPECT_FLOAT_EQ(talu->waveCooldown(), 0.1f);

    UseThemedRound(kCorridors, kTaluLetters);
    EXPECT_EQ(TheTalu(), nullptr) << "no trigger, no Talu";
}

TEST_F(TaluTest, AWaveStartsOnlyIntoALongCorridorThatEndsInAWall) {
    UseThemedRound(kBay, kTaluLetters);
    struct Case {
        int row;
        int col;
        DirectionVector2 d;
        int count;
        bool clear;
        const char* what;
    };
    // From column 1, 12 tiles ahead end on column 13 with the wall of column 14 behind them; a
    // 13th would be that wall. The cases with a count of 0 ask for no road at all, so they fail
    // for another reason: row 4 runs off the grid without meeting a wall, the start is a wall, or
    // there is no direction.
    const Case cases[] = {
        {1, 1, DirectionVector2::right, 12, true, "13 road tiles, then the wall"},
        {1, 1, DirectionVector2::right, 13, false, "one tile more than the corridor holds"},
        {1, 1, DirectionVector2::down, 7, true, "column 1 down to row 8"},
        {1, 1, DirectionVector2::down, 8, false, "row 9 is a wall"},
        {4, 1, DirectionVector2::left, 0, false, "into the tunnel"},
        {4, 13, DirectionVector2::right, 0, false, "into the tunnel on the right"},
        {0, 1, DirectionVector2::down, 0, false, "starting on a wall"},
        {1, 1, DirectionVector2::zero, 0, false, "no direction"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Talu::IsPathClear(c.d, Tile(c.row, c.col), c.count), c.clear) << c.what;
    }
}

TEST_F(TaluTest, SheRaisesAWaveFromHerCooldownAndShowsItOneStepLater) {
    UseThemedRound(kBay, kTaluLetters);
    Talu* talu = TheTalu();
    ASSERT_TRUE(talu);
    ASSERT_EQ(talu->crtTileId(), Tile(1, 1));
    TaluWave* wave = StepUntilWave();
    ASSERT_NE(wave, nullptr);
    // Only the corridor to the right is long enough.
    EXPECT_EQ(wave->parentMapCellId(), Tile(1, 2));
    EXPECT_EQ(wave->crtDirection(), DirectionVector2::right);
    EXPECT_FALSE(wave->enableMe()) << "the wave waits hidden";
    // The power-up is only requested in the step that makes the wave. It becomes the current state
    // one step later, and that is also when the wave is shown and the handle to it is emptied.
    EXPECT_EQ(talu->nextAnimState(), static_cast<int>(TaluState::POWERUP_RIGHT));
    EXPECT_EQ(talu->m_pCurrentWave.Get(), wave);

    StepAll();
    EXPECT_TRUE(wave->enableMe());
    EXPECT_EQ(talu->crtAnimState(), static_cast<int>(TaluState::POWERUP_RIGHT));
    EXPECT_FALSE(talu->m_pCurrentWave);
    EXPECT_FLOAT_EQ(talu->waveCooldown(), 0.1f) << "the cooldown waits for the power-up's end";
    EXPECT_FLOAT_EQ(talu->GetCurrentSpeed(), 0.0f);
    // The limit of 200 steps keeps a power-up that never ends from hanging the test; the state
    // check below would then fail instead.
    for (int i = 0; i < 200 && talu->IsPoweringUp(); ++i) StepAll(1, 0.1f);
    EXPECT_EQ(talu->nextAnimState(), themed::WalkStateOf<TaluState>(talu->crtDirection()))
        << "back to the walk of her direction";
}

TEST_F(TaluTest, NoWaveWithinFourRowsAndColumnsOfTheNestDoor) {
    UseThemedRound(kBay, kTaluLetters);
    Talu* talu = TheTalu();
    ASSERT_TRUE(talu);
    struct Case {
        int row;
        int col;
        bool near;
    };
    // The door is at row 5, column 7.
    const Case cases[] = {{1, 3, true},  {1, 11, true},  {8, 11, true},
                          {1, 2, false}, {1, 12, false}, {1, 1, false}};
    for (const Case& c : cases) {
        PutTalu(*talu, c.row, c.col);
        EXPECT_EQ(talu->IsNearNestDoor(), c.near) << c.row << "," << c.col;
    }
    // Near the nest her cooldown stays run out and no wave comes.
    PutTalu(*talu, 1, 4);
    // From column 4 the corridor to the right still has 9 road tiles and then a wall, which is
    // long enough for the minimum of 8. With the cooldown run out as well, only the nest rule
    // holds the wave back.
    talu->SetWaveCooldown(0.0f);
    StepAll(5);
    EXPECT_EQ(TheWave(), nullptr);
    EXPECT_LE(talu->waveCooldown(), 0.0f);
}

TEST_F(TaluTest, ANewTourStartsOnlyOnceEveryTriggerWasReached) {
    UseThemedRound(
        {
            "###############",
            "#T     T     T#",
            "#######d#######",
        },
        kTaluLetters);
    Talu* talu = TheTalu();
    ASSERT_TRUE(talu);
    // The triggers stand in the list in column order: entry 0 at column 1, entry 1 at column 7,
    // entry 2 at column 13.
    const auto& list = manager_->m_quilloTaluTriggersList;
    ASSERT_EQ(list.size(), 3u);
    const auto counters = [&] {
        std::vector<int> out;
        for (InteractiveObject* o : list)
            out.push_back(dynamic_cast<TaluTrigger*>(o)->GetReachCounter());
        return out;
    };
    // Asking for the next target is what counts the trigger under her and picks the one to head
    // for, so the tour can be played arrival by arrival without stepping the round.
    const auto reach = [&](int col) {
        PutTalu(*talu, 1, col);
        talu->GetWantedTargetToReach();
    };
    reach(1);
    EXPECT_EQ(counters(), (std::vector<int>{1, 0, 0}));
    // Two triggers are still at 0 here and either may be picked, so the check only rules out the
    // one she stands on.
    EXPECT_NE(talu->targetTrigger(), list[0]->uniqueID()) << "a trigger not yet reached";
    reach(7);
    EXPECT_EQ(counters(), (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(talu->targetTrigger(), list[2]->uniqueID()) << "the only one left";
    reach(7);
    EXPECT_EQ(counters(), (std::vector<int>{1, 2, 0})) << "a trigger counts whenever she is on it";
    reach(13);
    // The arrival at column 13 leaves no counter at 0, so all of them go back to 0, including the
    // one just reached and the one that stood at 2.
    EXPECT_EQ(counters(), (std::vector<int>{0, 0, 0})) << "the last one starts a new tour";
    // With every counter at 0 the next trigger is not determined, so the test only asks that there
    // is one; -1 would mean none.
    EXPECT_GE(talu->targetTrigger(), 0);
}

TEST_F(TaluTest, ASingleTriggerRestartsTheTourAtEachArrival) {
    UseThemedRound({"#######", "#T    #", "###d###"}, kTaluLetters);
    Talu* talu = TheTalu();
    ASSERT_TRUE(talu);
    auto* trigger = dynamic_cast<TaluTrigger*>(manager_->m_quilloTaluTriggersList[0]);
    // Her arrival completes the tour, so the counter is already back at 0 when it is read, and the
    // same trigger becomes her target again. Three rounds show that this repeats.
    for (int i = 0; i < 3; ++i) {
        PutTalu(*talu, 1, 1);
        talu->GetWantedTargetToReach();
        EXPECT_EQ(trigger->GetReachCounter(), 0);
        EXPECT_EQ(talu->targetTrigger(), trigger->uniqueID());
    }
}

TEST_F(TaluTest, TheReachKillsGhostsOnItsTilesOnlyAndSparesTunnels) {
    UseThemedRound(kBay, kTaluLetters);
    Ghost* ghost = GhostAt(EGhostID::DRAVO, 8, 5);
    ASSERT_TRUE(ghost);
    struct Case {
        int waveRow;
        int waveCol;
        DirectionVector2 d;
        int ghostRow;
        int ghostCol;  // -1: in the tunnel, off the grid
        bool killed;
        const char* what;
    };
    // A reach to the right or left starts 3 tiles behind the wave and is 4 long: from column 5 it
    // covers columns 2 to 5. A reach upward starts on the wave's own tile and is 5 long: from row
    // 8 it covers rows 8 to 4.
    const Case cases[] = {
        {8, 5, DirectionVector2::right, 8, 5, true, "its own tile"},
        {8, 5, DirectionVector2::right, 8, 2, true, "three behind"},
        {8, 5, DirectionVector2::right, 8, 1, false, "four behind"},
        {8, 5, DirectionVector2::right, 8, 6, false, "ahead of a rolling wave"},
        {8, 9, DirectionVector2::left, 8, 12, true, "three behind, rolling left"},
        {8, 1, DirectionVector2::up, 4, 1, true, "four ahead of a rising wave"},
        {8, 1, DirectionVector2::up, 3, 1, false, "five ahead"},
        {4, 1, DirectionVector2::right, 4, 0, true, "the edge tile behind"},
        {4, 1, DirectionVector2::right, 4, -1, false, "in the tunnel, its reach off the grid"},
    };
    for (const Case& c : cases) {
        TaluWave* wave = RollingWave(c.waveRow, c.waveCol, c.d);
        ASSERT_TRUE(wave) << c.what;
        // The case before may have killed the ghost, so it is brought back to life first.
        ghost->ChangeState(Ghost::EState::NORMAL, true);
        MoveGhost(*ghost, c.ghostRow, c.ghostCol < 0 ? 0 : c.ghostCol);
        // The cell is overwritten after the move because a ghost in a tunnel has cell -1. Tiles of
        // the reach that lie off the grid are also -1, and those two must not be taken for a
        // match.
        if (c.ghostCol < 0) ghost->rms().m_crtCellId = -1;
        // Only the wave is stepped, so the ghost cannot walk off its tile before the reach is
        // checked.
        wave->StepUpdate(1.0f / 60.0f, 1.0f / 60.0f);
        EXPECT_EQ(ghost->crtState() == Ghost::EState::DEAD, c.killed) << c.what;
        // The first call marks the wave and the second clears out what is marked, so the next case
        // starts without it.
        manager_->DestroyInteractiveObject(*wave);
        manager_->DestroyMarkedObjects();
    }
}

TEST_F(TaluTest, NomzoIsCaughtOnlyWithinTheWindowAheadOfTheWave) {
    UseThemedRound(kBay, kTaluLetters);
    Nomzo* nomzo = AddNomzo(8, 6);
    struct Case {
        float offset;
        int row;  // -1: in the tunnel
        int col;
        bool caught;
        const char* what;
    };
    // The wave rolls right on row 8, column 5.
    const Case cases[] = {
        {1.0f, 8, 6, true, "on the hold point"}, {1.5f, 8, 6, true, "0.5 behind it"},
        {1.56f, 8, 6, false, "0.56 behind it"},  {2.54f, 8, 7, true, "0.46 ahead"},
        {1.0f, 8, 7, false, "a tile too far"},   {1.0f, -1, 0, false, "in a tunnel"},
    };
    for (const Case& c : cases) {
        // Nomzo stays on a tile centre and the offset shifts the hold point instead. With the wave
        // on column 5, an offset of 1.5 puts it at column 6.5, half a tile past a Nomzo on column
        // 6, and 1.56 puts it just too far.
        globals_.m_fQuilloTaluWaveHorrNomzoOffset = c.offset;
        TaluWave* wave = RollingWave(8, 5, DirectionVector2::right);
        ASSERT_TRUE(wave);
        PlaceNomzo(*nomzo, c.row, c.col);
        wave->StepUpdate(1.0f / 60.0f, 1.0f / 60.0f);
        EXPECT_EQ(wave->nomzoEntered() == 1, c.caught) << c.what;
        manager_->DestroyInteractiveObject(*wave);
        manager_->DestroyMarkedObjects();
    }
    // Tile 0 never catches, even right on the hold point.
    globals_.m_fQuilloTaluWaveHorrNomzoOffset = 1.0f;
    // From column 1 heading left with an offset of 1, the hold point falls on column 0 of row 0,
    // which is tile 0.
    TaluWave* wave = RollingWave(0, 1, DirectionVector2::left);
    ASSERT_TRUE(wave);
    nomzo->SetCrtCellId(0);
    wave->StepUpdate(1.0f / 60.0f, 1.0f / 60.0f);
    EXPECT_EQ(wave->nomzoEntered(), -1);
}

TEST_F(TaluTest, ACaughtNomzoRidesTheWaveUntilItBreaks) {
    UseThemedRound(kBay, kTaluLetters);
    Nomzo* nomzo = AddNomzo(8, 6);
    globals_.m_fQuilloTaluWaveSpeed = 1.0f;
    TaluWave* wave = RollingWave(8, 2, DirectionVector2::right);
    ASSERT_TRUE(wave);
    // Marks Nomzo as caught directly, so the ride does not depend on the catching window.
    wave->SetNomzoEntered(1);
    // This wave is driven by the round's step, not by a direct StepUpdate call, so it is shown
    // first.
    wave->ShowMe(true);
    for (int i = 0; i < 1000; ++i) {
        Step();
        // The loop must leave before the checks below, since Nomzo is held at the hold point only
        // while the wave rolls.
        if (wave->markedToDestroy() || !wave->IsInState(WaveState::WAVE_IDLE)) break;
        EXPECT_NEAR(nomzo->transform().position().x, wave->HoldPoint().x, 1e-4f);
        EXPECT_EQ(nomzo->crtDirection(), DirectionVector2::right);
    }
    EXPECT_GT(nomzo->transform().position().x, Centre(8, 6).x);
    // Its own walk now heads on along the wave, not back where it was going.
    if (auto* moving = dynamic_cast<NomzoState_Moving*>(
            nomzo->statesManager().GetState(NomzoStatesManager::EStateTypes::MOVING))) {
        EXPECT_GE(moving->targetPos().x, nomzo->transform().position().x);
    }
    // Three tiles beyond its reach the wall of column 14 makes it break.
    EXPECT_EQ(wave->nextAnimState(), static_cast<int>(WaveState::WAVE_END));
    EXPECT_EQ(wave->crtTileId(), Tile(8, 11));
}

TEST_F(TaluTest, TheWaveBreaksOnAWallAndGoesAtTheGridsEdge) {
    UseThemedRound(kBay, kTaluLetters);
    struct Case {
        int row;
        int col;
        DirectionVector2 d;
        int next;  // the state asked for, or -1 for removed
        const char* what;
    };
    // The tile looked at lies the stop distance of 2 past the reach. To the side that is -3 + 4 +
    // 2 = 3 tiles ahead, upward it is 0 + 5 + 2 = 7. So from column 11 it is the wall of column
    // 14, and from column 12 it would be column 15, which the grid does not have.
    const Case cases[] = {
        {1, 10, DirectionVector2::right, static_cast<int>(WaveState::WAVE_IDLE),
         "road three ahead"},
        {1, 11, DirectionVector2::right, static_cast<int>(WaveState::WAVE_END),
         "a wall three ahead"},
        {4, 12, DirectionVector2::right, -1, "three ahead is off the grid"},
        {7, 1, DirectionVector2::up, static_cast<int>(WaveState::WAVE_END), "a wall seven up"},
        {8, 1, DirectionVector2::up, static_cast<int>(WaveState::WAVE_IDLE), "road seven up"},
    };
    for (const Case& c : cases) {
        TaluWave* wave = RollingWave(c.row, c.col, c.d);
        ASSERT_TRUE(wave) << c.what;
        wave->StepUpdate(1.0f / 60.0f, 1.0f / 60.0f);
        // At the grid's edge the wave is removed at once, without asking for its breaking state.
        if (c.next < 0) {
            EXPECT_TRUE(wave->markedToDestroy()) << c.what;
        } else {
            EXPECT_FALSE(wave->markedToDestroy()) << c.what;
            EXPECT_EQ(wave->nextAnimState(), c.next) << c.what;
        }
        manager_->DestroyInteractiveObject(*wave);
        manager_->DestroyMarkedObjects();
    }
}

TEST_F(TaluTest, APendingWaveIsForgottenAtADeathAndLaterWavesStillCome) {
    UseThemedRound(kBay, kTaluLetters);
    Talu* talu = TheTalu();
    ASSERT_TRUE(talu);
    TaluWave* first = StepUntilWave();
    ASSERT_TRUE(first);
    // Without a pending wave at this point, the empty handle after the death would prove nothing.
    ASSERT_TRUE(talu->m_pCurrentWave);
    // Nomzo dies before the wave is shown: the death removes it.
    manager_->OnNomzoDied();
    manager_->DestroyMarkedObjects();
    manager_->ResetAfterNomzoDeath();
    EXPECT_FALSE(talu->m_pCurrentWave);
    EXPECT_TRUE(talu->enableMe());
    TaluWave* second = StepUntilWave();
    ASSERT_NE(second, nullptr) << "the removed wave must not block the next";
    StepAll();
    EXPECT_TRUE(second->enableMe());

    // A removed wave is never shown again, even when still referenced.
    manager_->DestroyInteractiveObject(*second);
    talu->m_pCurrentWave = second;
    talu->ShootWave(DirectionVector2::right);
    EXPECT_FALSE(second->enableMe());
}

TEST_F(TaluTest, AMazeWithTriggersNeedsANestDoor) {
    UseThemedRound(kBay, kTaluLetters);
    EXPECT_EQ(Talu::FindTriggersWithoutNestDoor(*maze_), "");
    // A row of -1 takes the nest door off the grid, which is how a maze without one looks.
    maze_->m_pNestDoorLeft.m_nRowPosition = -1;
    EXPECT_NE(Talu::FindTriggersWithoutNestDoor(*maze_), "");
    bool refused = false;
    // The fixture maze may bring other findings too, so the test searches for the one that names
    // Talu.
    for (const DataFinding& f : GameplayDataLoader::ValidateStageMazeData(*maze_, "fixture")) {
        refused = refused || f.what.find("Talu") != std::string::npos;
    }
    EXPECT_TRUE(refused);
    auto bare = ObjectsMazeFromText(kCorridors);
    bare->m_pNestDoorLeft.m_nRowPosition = -1;
    EXPECT_EQ(Talu::FindTriggersWithoutNestDoor(*bare), "") << "no trigger, no Talu to care";
}

TEST_F(TaluTest, ARestoredRoundKeepsTheTourAndTheWave) {
    UseThemedRound(kBay, kTaluLetters);
    TaluWave* wave = StepUntilWave();
    ASSERT_TRUE(wave);
    // One more step shows the wave before the save, because a wave still pending at a save stays
    // hidden after the restore.
    StepAll();
    ASSERT_TRUE(wave->enableMe());
    // A new wave has -1 here, so reading 1 after the restore shows that the value came from the
    // save.
    wave->SetNomzoEntered(1);
    const int start = TheTalu()->tileStartIdx();
    const float cooldown = TheTalu()->waveCooldown();
    SaveAndResume();
    // Talu and the wave are looked up again after the restore; the pointer from before it is no
    // longer used.
    ASSERT_TRUE(TheTalu());
    ASSERT_TRUE(TheWave());
    EXPECT_EQ(TheTalu()->tileStartIdx(), start);
    EXPECT_FLOAT_EQ(TheTalu()->waveCooldown(), cooldown);
    EXPECT_EQ(TheWave()->nomzoEntered(), 1);
    EXPECT_EQ(TheWave()->crtDirection(), DirectionVector2::right);
    EXPECT_TRUE(TheWave()->enableMe());
}

}  // namespace
}  // namespace nomzo::testing
