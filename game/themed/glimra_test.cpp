/*
 * Checks where vortices may open, which exit a traveller gets, when a vortex closes, what survives
 * a resume and when the idle glitch starts. The fixture sets short tuning values; a test then
 * builds a round from a letter maze, puts Glimra or vortices into the wanted state by hand and
 * steps the simulation. Setting a timer beyond its limit replaces waiting for it. Expected tiles
 * depend on the maze drawings, so moving a letter in kParlour changes the results of several
 * tests.
 */
#include "game/themed/glimra.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/round_model/data/gameplay_globals_data.h"
#include "game/themed/testing/themed_test_fixture.h"
#include "kiln/data/record.h"
#include "kiln/services/random.h"

namespace nomzo::testing {
namespace {

using enum EInteractiveObjectType;
using EBusyBy = GlimraVortex::EBusyBy;
using VortexState = EGlimraVortexState;

// 'G' Glimra on a pellet tile.
const ThemedLetters kGlimraLetters{{'G', {PELLET, QUILLO_GLIMRA}}};

// Furnished road with the edges of her lists: a power pellet (o), a hiding
// place (H), a standing wall (W), a speed bump (B), a no-turn marker (N), an
// empty tile ( ), and a tunnel row (5) whose mouths hold pellets.
const std::vector<std::string> kParlour{
    "###########",  // 0
    "#.........#",  // 1
    "#.o.......#",  // 2
    "#..H ...G.#",  // 3
    "#.W.......#",  // 4
    "...........",  // 5
    "#.B.N.....#",  // 6
    "#.........#",  // 7
    "###########",  // 8
};

class GlimraTest : public ThemedTest {
protected:
    // The teleport cooldown is 0.5, so a test that sets her timer to 1.0 makes her ready at once.
    // Both ends of the glitch range are 100, which leaves one possible wait and keeps idle
    // glitches out of short runs.
    GlimraTest() {
        globals_.m_fQuilloGlimraSpeed = 1.0f;
        globals_.m_fQuilloGlimraTeleportCooldown = 0.5f;
        globals_.m_fQuilloGlimraGlitchMinCooldown = 100.0f;
        globals_.m_fQuilloGlimraGlitchMaxCooldown = 100.0f;
        globals_.m_fQuilloGlimraVortexLiveTime = 1.0f;
        globals_.m_fQuilloGlimraVortexBlinkingTime = 0.3f;
    }

    // Adds the vortex through the manager, so it gets a tile and a list entry as in play, then
    // forces its state and holder without waiting for the appearing animation. Returns null when
    // the manager gives back no vortex.
    GlimraVortex* VortexAt(int row, int col, VortexState state, EBusyBy busy) {
        auto* v = dynamic_cast<GlimraVortex*>(
            manager_->AddInteractiveObject(QUILLO_GLIMRA_VORTEX, Tile(row, col)));
        if (!v) return nullptr;
        themed::ApplyStateNow(*v, static_cast<int>(state));
        v->SetBusyBy(busy);
        return v;
    }

    // One axis is enough: (2,5) and (2,8) differ by 3 columns and pass, while (4,6) and (2,8)
    // differ by 2 on both axes and fail.
    static bool ApartEnough(int rowA, int colA, int rowB, int colB) {
        return std::abs(rowA - rowB) >= 3 || std::abs(colA - colB) >= 3;
    }
    void RowCol(int tile, int& row, int& col) const { maze_->GetTileRowColumn(tile, row, col); }
};

TEST_F(GlimraTest, AVortexOpensOnlyOnFurnishedInnerRoadAwayFromOtherVortices) {
    UseThemedRound(kParlour, kGlimraLetters);
    Glimra* glimra = First<Glimra>(QUILLO_GLIMRA);
    ASSERT_NE(glimra, nullptr);
    ASSERT_NE(VortexAt(2, 8, VortexState::VORTEX_LOOP, EBusyBy::NONE), nullptr);
    // The power pellet is eaten: it stays in the start list only.
    manager_->DestroyInteractiveObject(*ObjectOn(Tile(2, 2), POWER_PELLET));
    Step();

    struct Case {
        int row;
        int col;
        bool expected;
        const char* what;
    };
    // The first refusals are a matter of distance and probe both sides of the limit, 2 against 3,
    // on each axis. The tiles refused for their content lie at least 4 columns from the live
    // vortex at (2,8), so distance cannot be the cause. (5,8) is accepted although it is 2 rows
    // below her start tile (3,8): her own place does not count here.
    const Case cases[] = {
        {1, 1, true, "a pellet far from every vortex"},
        {6, 2, true, "a speed bump"},
        {6, 4, true, "a no-turn marker"},
        {2, 5, true, "3 columns from the live vortex"},
        {5, 8, true, "3 rows from the live vortex"},
        {2, 6, false, "2 columns from the live vortex"},
        {4, 8, false, "2 rows from the live vortex"},
        {2, 8, false, "the live vortex's own tile"},
        {2, 2, false, "a power pellet, eaten: start list holds it alone"},
        {3, 3, false, "a hiding place"},
        {4, 2, false, "a standing wall"},
        {3, 4, false, "a tile the maze data left empty"},
        {5, 0, false, "a tunnel mouth on the border"},
        {0, 4, false, "the border wall"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(glimra->IsDisponible(Tile(c.row, c.col)), c.expected) << c.what;
    }
    // -1 is the value for no tile, so it has to be refused before it is used as an index.
    EXPECT_FALSE(glimra->IsDisponible(-1));
}

TEST_F(GlimraTest, EveryPairIsThreeRowsOrColumnsApartAndClearOfLiveVortices) {
    for (int seed = 1; seed <= 25; ++seed) {
        // Seeding before the round is built makes a run repeatable from the seed number in the
        // failure message.
        kiln::Random::SeedAll(static_cast<std::uint64_t>(seed));
        UseThemedRound(kParlour, kGlimraLetters);
        Glimra* glimra = First<Glimra>(QUILLO_GLIMRA);
        // A vortex that is already closing still keeps new ones away. Her tile (3,8) is exactly 3
        // rows from it, so the entry is just allowed and the exit has to clear both (3,8) and
        // (6,7).
        GlimraVortex* live = VortexAt(6, 7, VortexState::VORTEX_DISAPPEAR, EBusyBy::AUTODESTROY);
        ASSERT_TRUE(glimra && live);
        glimra->SetPosition(Centre(3, 8));
        glimra->SetTeleportCooldown(1.0f);
        ASSERT_TRUE(glimra->TryToStartTeleport()) << "seed " << seed;
        int inRow = -1, inCol = -1, outRow = -1, outCol = -1;
        RowCol(glimra->vortexInTileID(), inRow, inCol);
        RowCol(glimra->vortexOutTileID(), outRow, outCol);
        EXPECT_EQ(glimra->vortexInTileID(), Tile(3, 8));
        EXPECT_TRUE(ApartEnough(inRow, inCol, outRow, outCol)) << "seed " << seed;
        EXPECT_TRUE(ApartEnough(6, 7, outRow, outCol)) << "seed " << seed;
        // The live vortex plus the new pair. The cooldown restarts from 0 in the same call.
        EXPECT_EQ(manager_->m_quilloGlimraVortexesList.size(), 3u);
        EXPECT_FLOAT_EQ(glimra->teleportCooldown(), 0.0f);
    }
}

TEST_F(GlimraTest, WithoutASuitableExitSheKeepsWalkingAndTriesEveryStep) {
    // Her tile is the only furnished one.
    UseThemedRound(
        {
            "#######",  // 0
            "#     #",  // 1
            "#  G  #",  // 2
            "#     #",  // 3
            "#######",  // 4
        },
        kGlimraLetters);
    Glimra* glimra = First<Glimra>(QUILLO_GLIMRA);
    ASSERT_NE(glimra, nullptr);
    // 1.0 is past the 0.5 limit from the first step, so time is not what holds her back in this
    // run; the missing exit is.
    glimra->SetTeleportCooldown(1.0f);
    for (int i = 0; i < 30; ++i) StepAll();
    EXPECT_TRUE(glimra->IsWalking());
    EXPECT_EQ(glimra->vortexInTileID(), -1);
    EXPECT_GT(glimra->teleportCooldown(), 1.0f) << "the cooldown is not reset by a failed try";
    // A pair opens whole or not at all: a suitable entry without an exit must not leave a single
    // vortex behind.
    EXPECT_TRUE(manager_->m_quilloGlimraVortexesList.empty());
}

TEST_F(GlimraTest, TheExitIsTheFirstFreeOpenVortexInListOrderOfAnyPair) {
    UseThemedRound(kParlour, kGlimraLetters);
    // The order of creation matters, because the expected exits follow the manager's list. The
    // free ones cover the three open states: looping, appearing and blinking.
    GlimraVortex* a = VortexAt(1, 1, VortexState::VORTEX_LOOP, EBusyBy::NONE);
    GlimraVortex* busy = VortexAt(1, 5, VortexState::VORTEX_LOOP, EBusyBy::GHOST);
    GlimraVortex* held = VortexAt(1, 9, VortexState::VORTEX_INIT, EBusyBy::GLIMRA);
    GlimraVortex* other = VortexAt(7, 1, VortexState::VORTEX_APPEAR, EBusyBy::NONE);
    GlimraVortex* last = VortexAt(7, 9, VortexState::VORTEX_LOOP_BLINK, EBusyBy::NONE);
    ASSERT_TRUE(a && busy && held && other && last);

    // Busy and held ones are passed over; the first free open one is taken.
    EXPECT_EQ(GlimraVortex::SetAndGetExit(Tile(1, 1), true), Tile(7, 1));
    EXPECT_EQ(other->busyBy(), EBusyBy::NOMZO);
    // The entry is asked to close at once, but the change shows as the next state; the Step below
    // lets it take effect before the following passage.
    EXPECT_EQ(a->nextAnimState(), static_cast<int>(VortexState::VORTEX_DISAPPEAR));
    Step();
    // The entry is busy itself, which does not stop the passage. (1,1) is closing, (1,9) is held
    // and (7,1) now belongs to Nomzo, so (7,9) is the one left.
    EXPECT_EQ(GlimraVortex::SetAndGetExit(Tile(1, 5), false), Tile(7, 9));
    EXPECT_EQ(last->busyBy(), EBusyBy::GHOST);
    Step();
    // None is left: the traveller comes back out of its entry, which stays.
    EXPECT_EQ(GlimraVortex::SetAndGetExit(Tile(1, 9), false), Tile(1, 9));
    // With no exit found, the entry must not be told to close either; its next state is still the
    // one it was made with.
    EXPECT_EQ(held->nextAnimState(), static_cast<int>(VortexState::VORTEX_INIT));
}

TEST_F(GlimraTest, AHeldOrUsedVortexNeverExpiresAFreeOneCloses) {
    UseThemedRound(kParlour, kGlimraLetters);
    struct Case {
        EBusyBy busy;
        bool expires;
    };
    const Case cases[] = {{EBusyBy::GLIMRA, false},
                          {EBusyBy::NOMZO, false},
                          {EBusyBy::GHOST, false},
                          {EBusyBy::NONE, true}};
    std::vector<GlimraVortex*> made;
    int col = 1;
    for (const Case& c : cases) {
        made.push_back(VortexAt(1, col, VortexState::VORTEX_LOOP, c.busy));
        col += 2;
    }
    // A second of life, then the closing animation (slow without round data).
    for (int i = 0; i < 480; ++i) Step();
    // The vortex that expired may be gone, so its pointer is only compared with the list entries.
    // It is read just when it is still listed.
    for (std::size_t i = 0; i < made.size(); ++i) {
        const bool present = std::find(manager_->m_quilloGlimraVortexesList.begin(),
                                       manager_->m_quilloGlimraVortexesList.end(),
                                       made[i]) != manager_->m_quilloGlimraVortexesList.end();
        EXPECT_EQ(present, !cases[i].expires) << i;
        if (present) {
            // The clock of a taken vortex stands still at its full second; it does not run out and
            // wait at zero.
            EXPECT_FLOAT_EQ(made[i]->liveTimer(), 1.0f) << i;
        }
    }
}

TEST_F(GlimraTest, HerPassageOpensBothEndsAndAGhostTravelsThroughThem) {
    // Long enough that neither end closes by itself before the ghost has gone through.
    constexpr float kLive = 60.0f;
    globals_.m_fQuilloGlimraVortexLiveTime = kLive;
    UseThemedRound(kParlour, kGlimraLetters);
    Glimra* glimra = First<Glimra>(QUILLO_GLIMRA);
    ASSERT_NE(glimra, nullptr);
    glimra->SetPosition(Centre(3, 8));
    glimra->SetTeleportCooldown(1.0f);
    StepAll(2);
    ASSERT_EQ(glimra->crtAnimState(), static_cast<int>(EGlimraState::GLITCH_IN));
    const int in = glimra->vortexInTileID();
    const int out = glimra->vortexOutTileID();
    ASSERT_NE(out, -1);
    auto* entry = dynamic_cast<GlimraVortex*>(manager_->FindOnTile(in, QUILLO_GLIMRA_VORTEX));
    auto* exit = dynamic_cast<GlimraVortex*>(manager_->FindOnTile(out, QUILLO_GLIMRA_VORTEX));
    ASSERT_TRUE(entry && exit);
    // One pair only in this test.
    globals_.m_fQuilloGlimraTeleportCooldown = 1.0e6f;
    // Both wait, their time standing, until she has passed each.
    for (int i = 0;
         i < 1000 && glimra->crtAnimState() != static_cast<int>(EGlimraState::GLITCH_OUT); ++i) {
        StepAll();
        // The exit is held for her while she sinks into the entry, so it must not lose time even
        // though it is open and waiting.
        EXPECT_FLOAT_EQ(exit->liveTimer(), kLive);
    }
    // By the time she comes out, the entry is free again and she already stands on the exit tile,
    // although her own animation is still running.
    EXPECT_EQ(entry->busyBy(), EBusyBy::NONE);
    EXPECT_EQ(glimra->crtTileId(), out);
    for (int i = 0; i < 1000 && !glimra->IsWalking(); ++i) StepAll();
    ASSERT_TRUE(glimra->IsWalking());
    Step(2);
    EXPECT_TRUE(entry->IsFreeAndOpen());
    EXPECT_TRUE(exit->IsFreeAndOpen());
    EXPECT_EQ(glimra->vortexOutTileID(), -1);

    // A ghost stepping into the entry comes out of the exit, which then closes.
    GhostTuning::Globals().m_fGhostUsingVortexTotalTime = 0.4f;
    int row = -1, col = -1;
    RowCol(in, row, col);
    // Placing the ghost on the entry tile is enough to start its passage. The entry is then marked
    // as the ghost's, while the exit stays free until the passage picks it.
    Ghost* ghost = GhostAt(EGhostID::DRAVO, row, col);
    ASSERT_NE(ghost, nullptr);
    ASSERT_EQ(ghost->eUsingVortexState(), ETeleportState::ENTER) << "taken on entering the tile";
    EXPECT_EQ(entry->busyBy(), EBusyBy::GHOST);
    // This fixture has no round data: the passage time is the ghosts' own.
    ghost->SetUsingVortex(ETeleportState::ENTER, 0.4f, in);
    for (int i = 0; i < 120 && ghost->eUsingVortexState() != ETeleportState::DONE; ++i) StepAll();
    EXPECT_EQ(ghost->eUsingVortexState(), ETeleportState::DONE);
    EXPECT_EQ(ghost->crtCellId(), out);
    for (int i = 0; i < 600 && !manager_->m_quilloGlimraVortexesList.empty(); ++i) StepAll();
    EXPECT_TRUE(manager_->m_quilloGlimraVortexesList.empty()) << "both ends of a passage close";
}

TEST_F(GlimraTest, AResumedPassageKeepsRecordsRowsAndGoesOn) {
    UseThemedRound(kParlour, kGlimraLetters);
    Glimra* glimra = First<Glimra>(QUILLO_GLIMRA);
    ASSERT_NE(glimra, nullptr);
    glimra->SetPosition(Centre(3, 8));
    glimra->SetTeleportCooldown(1.0f);
    for (int i = 0; i < 4; ++i) StepAll();
    ASSERT_EQ(glimra->crtAnimState(), static_cast<int>(EGlimraState::GLITCH_IN));
    const int out = glimra->vortexOutTileID();
    // Taken in the middle of the glitch, when her record names both tiles and both vortices are
    // held for her. The records must come back equal before anything steps again.
    const std::vector<kiln::Json> before = Records();
    SaveAndResume();
    EXPECT_EQ(Records(), before);
    // Looked up again, since a pointer from before the resume may no longer name a live object.
    glimra = First<Glimra>(QUILLO_GLIMRA);
    ASSERT_NE(glimra, nullptr);
    ASSERT_EQ(manager_->m_quilloGlimraVortexesList.size(), 2u);
    // Her passage names the tiles of the same two vortices.
    EXPECT_NE(manager_->FindOnTile(glimra->vortexInTileID(), QUILLO_GLIMRA_VORTEX), nullptr);
    EXPECT_NE(manager_->FindOnTile(glimra->vortexOutTileID(), QUILLO_GLIMRA_VORTEX), nullptr);
    // Row and column are not saved, so they would still be -1 if the load did not work them out
    // from the parent tile.
    for (InteractiveObject* o : manager_->m_quilloGlimraVortexesList) {
        auto* v = dynamic_cast<GlimraVortex*>(o);
        int row = -1, col = -1;
        RowCol(v->parentMapCellId(), row, col);
        EXPECT_EQ(v->nRow, row);
        EXPECT_EQ(v->nColumn, col);
        EXPECT_EQ(v->busyBy(), EBusyBy::GLIMRA);
    }
    for (int i = 0; i < 1500 && !glimra->IsWalking(); ++i) StepAll();
    EXPECT_TRUE(glimra->IsWalking());
    // The exit tile was noted before the save, so this shows that the resumed passage ends where
    // it was meant to and draws no new exit.
    EXPECT_EQ(glimra->crtTileId(), out);
}

TEST_F(GlimraTest, SheGlitchesIdleOnlyWhileWalkingDown) {
    UseThemedRound(kParlour, kGlimraLetters);
    // Keeps a teleport from starting in these steps, as that would replace the walk states under
    // test.
    globals_.m_fQuilloGlimraTeleportCooldown = 1.0e6f;
    Glimra* glimra = First<Glimra>(QUILLO_GLIMRA);
    ASSERT_NE(glimra, nullptr);
    // Replaces the 100 second wait with one that ten steps can run down. The first ten, walking
    // left, must leave it untouched; the next ten, walking down, must use it up.
    glimra->SetGlitchCooldown(0.05f);
    themed::ApplyStateNow(*glimra, static_cast<int>(EGlimraState::WALK_LEFT));
    glimra->record().m_bIsMoving = false;
    for (int i = 0; i < 10; ++i) Step();
    EXPECT_FLOAT_EQ(glimra->glitchCooldown(), 0.05f);
    themed::ApplyStateNow(*glimra, static_cast<int>(EGlimraState::WALK_DOWN));
    for (int i = 0; i < 10; ++i) Step();
    EXPECT_EQ(glimra->crtAnimState(), static_cast<int>(EGlimraState::IDLE_DOWN));
    EXPECT_FLOAT_EQ(glimra->GetCurrentSpeed(), 0.0f);
}

}  // namespace
}  // namespace nomzo::testing
