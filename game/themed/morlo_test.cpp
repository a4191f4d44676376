#include "game/themed/morlo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/actors/ghosts/ghost.h"
#include "game/actors/ghosts/ghost_tuning.h"
#include "game/round_model/data/gameplay_globals_data.h"
#include "game/themed/skarn.h"
#include "game/themed/testing/themed_test_fixture.h"

namespace nomzo::testing {
namespace {

using enum EInteractiveObjectType;
using GlitchState = MorloGlitch::EMorloGlitchState;

const ThemedLetters kMorloLetters{{'m', {QUILLO_MORLO}}};

// Morlo in the top-left corner; the speed bump at (3, 6) is the one tile
// whose start list lets a zone open while nothing was eaten.
const std::vector<std::string> kBumpYard{
    "#########",  // 0
    "#m      #",  // 1
    "# ##### #",  // 2
    "#     B #",  // 3
    "#########",  // 4
};

class MorloTest : public ThemedTest {
protected:
    MorloTest() {
        globals_.m_fQuilloMorloMovementSpeed = 0.0f;  // he stays in his corner
        globals_.m_fQuilloMorloGlitchCooldown = 4.0f;
        globals_.m_fQuilloMorloGlitchDuration = 50.0f;
        globals_.m_nQuilloMorloGlitchMinTiles = 1;
        globals_.m_nQuilloMorloGlitchMaxTiles = 3;
        globals_.m_fQuilloMorloNomzoGlitchDuration = 2.0f;
        globals_.m_fQuilloMorloGhostGlitchDuration = 5.0f;
        globals_.m_fQuilloMorloGlitchDistanceFromMorlo = 3.0f;
        // The ghosts read their own copy of the tuning.
        GhostTuning::Globals().m_fQuilloMorloGhostGlitchDuration = 5.0f;
    }

    Morlo* UseMorloRound(const std::vector<std::string>& rows) {
        UseThemedRound(rows, kMorloLetters);
        Morlo* morlo = First<Morlo>(QUILLO_MORLO);
        if (morlo) morlo->SetGlitchCooldown(0.0f);
        return morlo;
    }

    MorloGlitch* Zone() const { return First<MorloGlitch>(QUILLO_MORLO_GLITCH); }

    // The end of Nomzo's own step, which keeps the zone it met last.
    static void EndNomzoStep(Nomzo& nomzo) {
        nomzo.m_pNomzoRMSData.m_nLastGlitchApplied = nomzo.currentGlitchApplied();
        nomzo.SetCurrentGlitchApplied(-1);
    }
};

TEST_F(MorloTest, ANewZoneGrowsATileAStepToItsFullSide) {
    Morlo* morlo = UseMorloRound(kBumpYard);
    ASSERT_NE(morlo, nullptr);
    Step();
    MorloGlitch* zone = Zone();
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->parentMapCellId(), Tile(3, 6));
    EXPECT_NEAR(morlo->glitchCooldown(), 4.0f, 1e-4f);
    // The zone was stepped in the pass that made it.
    EXPECT_EQ(zone->tileRadiusCounter(), 2);
    EXPECT_FLOAT_EQ(zone->dynamicBoxColliderSize(), 2.0f);
    Step();
    EXPECT_FLOAT_EQ(zone->dynamicBoxColliderSize(), 3.0f);
    Step(30);
    EXPECT_TRUE(zone->IsInState(GlitchState::GLITCH_INTRO));
    EXPECT_FLOAT_EQ(zone->dynamicBoxColliderSize(), 3.0f);
    EXPECT_EQ(Zone(), zone) << "one zone: the others would overlap it";
}

TEST_F(MorloTest, AZoneOpensOnlyWhereTheStartListsPelletWasEaten) {
    Morlo* morlo = UseMorloRound({
        "#########",  // 0
        "#m      #",  // 1
        "# ##### #",  // 2
        "#   .o  #",  // 3
        "#########",  // 4
    });
    ASSERT_NE(morlo, nullptr);
    Step(10);
    EXPECT_EQ(Zone(), nullptr);
    EXPECT_LT(morlo->glitchCooldown(), 0.0f) << "the cooldown goes on falling";

    // An eaten power pellet leaves a tile no zone may use.
    ObjectOn(Tile(3, 5), POWER_PELLET)->SetMarkedToDestroy(true);
    Step(2);
    EXPECT_EQ(Zone(), nullptr);

    ObjectOn(Tile(3, 4), PELLET)->SetMarkedToDestroy(true);
    Step();
    ASSERT_NE(Zone(), nullptr);
    EXPECT_EQ(Zone()->parentMapCellId(), Tile(3, 4));
}

TEST_F(MorloTest, NomzoIsGlitchedOncePerEntryAndWalksOverWhatItWouldEat) {
    UseMorloRound(kBumpYard);
    Nomzo* nomzo = AddNomzo(3, 6);
    const auto stepWithNomzo = [&](int steps) {
        for (int i = 0; i < steps; ++i) {
            Step();
            EndNomzoStep(*nomzo);
        }
    };
    stepWithNomzo(1);
    ASSERT_NE(Zone(), nullptr);
    EXPECT_FLOAT_EQ(nomzo->glitchTimer(), 2.0f);
    stepWithNomzo(20);
    EXPECT_FLOAT_EQ(nomzo->glitchTimer(), 2.0f) << "standing in the zone adds nothing";

    // Out for one step and back in: the time comes again.
    PlaceNomzo(*nomzo, 1, 4);
    stepWithNomzo(1);
    PlaceNomzo(*nomzo, 3, 6);
    stepWithNomzo(1);
    EXPECT_FLOAT_EQ(nomzo->glitchTimer(), 4.0f);

    // Glitched, it walks over a pellet and a gem; clear again, it takes the gem.
    nomzo->OnReadyToStart();
    logics_->pNomzo = nomzo;  // the tiles tell the round's Nomzo
    ASSERT_NE(manager_->AddInteractiveObject(PELLET, Tile(3, 1)), nullptr);
    ASSERT_NE(manager_->AddInteractiveObject(QUILLO_SKARN_GEM, Tile(1, 3)), nullptr);
    InteractiveObject* pellet = ObjectOn(Tile(3, 1), PELLET);
    InteractiveObject* gem = ObjectOn(Tile(1, 3), QUILLO_SKARN_GEM);
    for (InteractiveObject* pickup : {pellet, gem}) {
        SCOPED_TRACE(InteractiveObjectTypeName(pickup->type()));
        const kiln::Vec2 at = pickup->position();
        nomzo->SetPosition(at.x, at.y);
        EXPECT_FALSE(pickup->markedToDestroy());
        EXPECT_FALSE(pickup->collidedWithNomzo());
    }
    nomzo->SetGlitchTimer(0.0f);
    nomzo->SetPosition(Centre(1, 4).x, Centre(1, 4).y);
    nomzo->SetPosition(Centre(1, 3).x, Centre(1, 3).y);
    EXPECT_TRUE(gem->markedToDestroy());
}

TEST_F(MorloTest, AGhostInAZoneTurnsEdibleOncePerEntryEvenInFrightenedTime) {
    UseMorloRound(kBumpYard);
    Ghost* ghost = GhostAt(EGhostID::SOLLO, 3, 6);
    ASSERT_NE(ghost, nullptr);
    level_->StartBlueTime(20.0f);
    StepAll();
    ASSERT_NE(Zone(), nullptr);
    EXPECT_EQ(ghost->crtState(), Ghost::EState::FRIGHTENED_MORLO);
    EXPECT_FLOAT_EQ(ghost->frightenedGenericTimer(), 5.0f);
    // Still in the box a few steps on: nothing added, and frightened time
    // holds its own timer.
    ghost->SetPosition(Centre(3, 6));
    ghost->SetTargetPoint(Centre(3, 6));
    StepAll(3);
    EXPECT_FLOAT_EQ(ghost->frightenedGenericTimer(), 5.0f);
}

TEST_F(MorloTest, AMaximumOfZeroSwitchesTheZonesOff) {
    globals_.m_nQuilloMorloGlitchMaxTiles = 0;
    Morlo* morlo = UseMorloRound(kBumpYard);
    ASSERT_NE(morlo, nullptr);
    Step(5);
    EXPECT_EQ(Zone(), nullptr);
    // A zone made anyway (a resumed round, say) neither grows nor divides by 0.
    auto* zone =
        dynamic_cast<MorloGlitch*>(manager_->AddInteractiveObject(QUILLO_MORLO_GLITCH, Tile(1, 5)));
    ASSERT_NE(zone, nullptr);
    Step(3);
    EXPECT_EQ(zone->tileRadiusCounter(), 1);
}

}  // namespace
}  // namespace nomzo::testing
