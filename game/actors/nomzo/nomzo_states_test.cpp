// Nomzo's state machine, death, eating rules, portal passage and resume, on
// the fixture maze (see testing/nomzo_test_fixture.h).
#include <gtest/gtest.h>

#include "game/actors/nomzo/nomzo_skin_data.h"
#include "game/actors/nomzo/testing/nomzo_test_fixture.h"
#include "game/round_model/model/round_access.h"
#include "game/round_model/model/round_static_rms_data.h"
#include "kiln/render/sprite.h"
#include "kiln/render/texture.h"

namespace nomzo::testing {
namespace {

using StatesTest = NomzoTest;

TEST_F(StatesTest, AStartPlacesOnTheStartTileAndHeadsTheStartDirection) {
    StartRound();
    EXPECT_EQ(nomzo_->statesManager().GetPreviousStateType(), State::STARTING);
    EXPECT_EQ(nomzo_->GetCurrentStateType(), State::MOVING);
    EXPECT_EQ(nomzo_->GetPosition(), Centre(1, 1));
    EXPECT_EQ(nomzo_->crtDirection(), DirectionVector2::right);
    // The target is one tile on from the start centre, so MOVING has already chosen its first
    // target without a step having run.
    EXPECT_EQ(Moving().targetPos(), Centre(1, 2));
}

TEST_F(StatesTest, ASwipeKeptDuringReadyWinsOverTheStartDirection) {
    // Starts by hand instead of through StartRound, because the swipe has to arrive between the
    // placing and the end of the READY pause, while STARTING is current.
    ASSERT_TRUE(nomzo_->MyStart());
    nomzo_->On_InputDone(static_cast<int>(Input::SWIPE_LEFT));
    EXPECT_EQ(nomzo_->cachedInput(), static_cast<int>(Input::SWIPE_LEFT));
    nomzo_->OnReadyToStart();
    EXPECT_EQ(nomzo_->crtDirection(), DirectionVector2::left);
    // The first step uses up both the buffered swipe and the wanted direction, so the maze's start
    // direction cannot turn Nomzo back later.
    Step();
    EXPECT_EQ(nomzo_->cachedInput(), -1);
    EXPECT_EQ(nomzo_->wantedDirection(), DirectionVector2::zero);
}

// MOVING that cannot start falls back to WAITING from inside its own start;
// that inner change stands and the outer one adds nothing after it.
TEST_F(StatesTest, ASwipeTowardsAWallLeavesItWaitingWithNothingBuffered) {
    PlaceMoving(Centre(3, 1), DirectionVector2::right);
    // Six steps of 0.375 make 2.25 s. At one tile per second the two tiles from column 1 to column
    // 3 take 2 s, so Nomzo has stopped at the dead end.
    Step(0.375f, 6);
    ASSERT_EQ(nomzo_->GetCurrentStateType(), State::WAITING);
    Swipe(Input::SWIPE_RIGHT);
    EXPECT_EQ(nomzo_->GetCurrentStateType(), State::WAITING);
    // The refused swipe passes from WAITING to MOVING and back, which is why MOVING is the
    // previous type.
    EXPECT_EQ(nomzo_->statesManager().GetPreviousStateType(), State::MOVING);
    // A refused direction must not linger, or it could turn Nomzo at some later opening.
    EXPECT_EQ(nomzo_->wantedDirection(), DirectionVector2::zero);
    Swipe(Input::SWIPE_UP);  // (2,3) above is open
    EXPECT_EQ(nomzo_->GetCurrentStateType(), State::MOVING);
    EXPECT_EQ(nomzo_->crtDirection(), DirectionVector2::up);
}

TEST_F(StatesTest, KillMeCountsOneLifeAndIsRefusedInAPortalOrWhenInvulnerable) {
    struct Case {
        const char* what;
        ETeleportState portal;
        float voltrik;
        bool invulnerable;
        bool dies;
    };
    // ENTER and EXIT protect while DONE no longer does. The last two rows differ only in the
    // global flag, which shows that remaining Voltrik time does not protect by itself.
    const Case cases[] = {
        {"plain", ETeleportState::NONE, 0, false, true},
        {"entering a portal", ETeleportState::ENTER, 0, false, false},
        {"leaving a portal", ETeleportState::EXIT, 0, false, false},
        {"portal done", ETeleportState::DONE, 0, false, true},
        {"Voltrik, invulnerable", ETeleportState::NONE, 2, true, false},
        {"Voltrik, vulnerable", ETeleportState::NONE, 2, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case expects a lost-life count of exactly 0 or 1, so nothing may carry over from
        // the case before.
        Logics::ResetStaticsForTests();
        globals_.m_bVoltrikEffectIsInvulnerable = c.invulnerable;
        StartRound();
        nomzo_->SetEUsingPortalState(c.portal);
        nomzo_->SetFUsingPortalRemainingTime(5);
        nomzo_->SetEffectVoltrikTime(c.voltrik);
        nomzo_->KillMe();
        nomzo_->KillMe();  // a fire touching it on the next step as well
        EXPECT_EQ(nomzo_->GetCurrentStateType() == State::DYING, c.dies);
        EXPECT_EQ(round_access::RoundRecord().pGameplayStatsRMSData.m_nLostLives, c.dies ? 1 : 0);
        // A death clears the Voltrik time, while a refused one leaves it: the invulnerable case
        // keeps its 2 s and the vulnerable one ends at 0.
        EXPECT_EQ(nomzo_->effectVoltrikTime(), c.dies ? 0.0f : c.voltrik);
    }
}

#ifdef NOMZO_DEBUG_TOOLS
TEST_F(StatesTest, GodModeKeepsTheCharacterAliveInDebugBuilds) {
    StartRound();
    // The flag is static and outlives the fixture, so it is switched back right after the one call
    // that needs it.
    Nomzo::DEBUG_GODMODE = true;
    nomzo_->KillMe();
    Nomzo::DEBUG_GODMODE = false;
    EXPECT_EQ(nomzo_->GetCurrentStateType(), State::MOVING);
    // The same call without the flag kills, which proves that the flag alone kept Nomzo alive
    // above.
    nomzo_->KillMe();
    EXPECT_EQ(nomzo_->GetCurrentStateType(), State::DYING);
}
#endif

TEST_F(StatesTest, SettingTheCurrentStateAgainRestartsItOnlyWhenForced) {
    tuning_.dyingFreezeTime = 1.0f;
    Install();
    StartRound();
    nomzo_->KillMe();
    // The cast holds because Init puts a NomzoState_Dying in the DYING slot.
    auto& dying = *static_cast<NomzoState_Dying*>(nomzo_->statesManager().GetState(State::DYING));
    // Running the timer down to 0.75 makes a restart visible: a plain SetCurrentState must leave
    // that value, while a forced one runs StartState again and puts back the full 1.0.
    Step(0.25f);
    EXPECT_FLOAT_EQ(dying.freezeTimer(), 0.75f);
    nomzo_->statesManager().SetCurrentState(State::DYING);
    EXPECT_FLOAT_EQ(dying.freezeTimer(), 0.75f);
    nomzo_->statesManager().SetCurrentState(State::DYING, true);
    EXPECT_FLOAT_EQ(dying.freezeTimer(), 1.0f);
}

// Gives the body a minimal skin with distinct idle and death sprites, so a test can tell from the
// sprite's address which animation is showing.
class DeathTest : public NomzoTest {
protected:
    DeathTest() {
        auto texture = kiln::Texture::Create(4, 4, "nomzo_test");
        idle_ = kiln::Sprite::Create(texture, {0.5f, 0.5f}, 4.0f, "idle");
        death_ = kiln::Sprite::Create(texture, {0.5f, 0.5f}, 4.0f, "death");
        skin_ = std::make_shared<NomzoSkinData>();
        NomzoSpriteData idle;
        idle.bodyNormal.emplace_back().sprite = idle_;
        NomzoSpriteData death;
        death.bodyNormal.emplace_back().sprite = death_;
        // Both death frames share one sprite, so the sprite tells DEATH from IDLE but not one
        // frame from the other; the frame counter has to show that.
        death.bodyNormal.emplace_back().sprite = death_;
        // The numbers set below are positions in this list, so its order matters: 0 is idle, 1 is
        // death.
        skin_->nomzoSpriteData = {idle, death};
        skin_->IDLE = 0;
        // Moving and looking right reuse the idle entry, because the round starts heading right
        // and only DEATH needs to look different.
        skin_->MOVE_RIGHT = 0;
        skin_->LOOK_RIGHT = 0;
        skin_->DEATH = 1;
        tuning_.dyingFreezeTime = 1.0f;
        // Two death frames at 0.5 s each make the death animation last 1 s.
        tuning_.animFramesTime = 0.5f;
        Install();
    }
    kiln::Sprite* BodySprite() const { return nomzo_->m_pNomzoSpriteRenderer->sprite.get(); }

    std::shared_ptr<kiln::Sprite> idle_;
    std::shared_ptr<kiln::Sprite> death_;
};

// The world holds still for the freeze time, then the two death frames play
// at one per frame time; at their end the body falls back to IDLE (and the
// level manager is told, which restarts the round or ends the game).
TEST_F(DeathTest, TheDeathFramesPlayAfterTheFreezeThenEnd) {
    StartRound();
    nomzo_->KillMe();
    ASSERT_EQ(nomzo_->GetCurrentStateType(), State::DYING);
    EXPECT_TRUE(nomzo_->animManager().freezeAnime());
    // 1.0 falls by 0.25 a step to exactly 0 on the fourth, and reaching 0 is enough to release the
    // freeze.
    Step(0.25f, 4);  // the freeze runs out
    // DEATH is only queued at this point; it takes the next step to make it current and change the
    // sprite.
    EXPECT_EQ(nomzo_->animManager().nextAnimState(), ENomzoAnimState::DEATH);
    EXPECT_FALSE(nomzo_->animManager().freezeAnime());
    Step(0.25f);
    EXPECT_EQ(nomzo_->animManager().crtAnimState(), ENomzoAnimState::DEATH);
    EXPECT_EQ(BodySprite(), death_.get());
    // With the step above this makes 4 x 0.25 = 1 s, or two frame times. The counter is then one
    // past the last frame index, 1, and the idle sprite returns.
    Step(0.25f, 3);  // 1 s into DEATH: the counter reaches 2 frames
    EXPECT_EQ(nomzo_->animManager().animFrameCount(), 2);
    EXPECT_EQ(BodySprite(), idle_.get());

    nomzo_->ResetAfterDying();
    EXPECT_EQ(nomzo_->GetCurrentStateType(), State::STARTING);
    // No step has run since the reset, so this holds only because STARTING forces IDLE instead of
    // queueing it.
    EXPECT_EQ(nomzo_->animManager().crtAnimState(), ENomzoAnimState::IDLE);
    EXPECT_EQ(nomzo_->GetPosition(), Centre(1, 1));
}

TEST_F(StatesTest, CanEatFollowsTheCharactersStateAndEffects) {
    using T = EInteractiveObjectType;
    struct Case {
        const char* what;
        State state;
        bool visible;
        float sick;
        float glitch;
        ETeleportState portal;
        bool pellet;     // CanEat(PELLET)
        bool speedBump;  // CanEat(SPEED_BUMP)
        bool ghosts;     // CanEatGhosts(false)
    };
    // SPEED_BUMP can be eaten in every row, so the effects and states restrict only the other two
    // columns. ENTER separates those two: pellets are still eaten in a portal but ghosts are not.
    // The glitched row also uses WAITING instead of MOVING.
    const Case cases[] = {
        {"moving", State::MOVING, true, 0, 0, ETeleportState::NONE, true, true, true},
        {"sick", State::MOVING, true, 3, 0, ETeleportState::NONE, false, true, false},
        {"glitched", State::WAITING, true, 0, 3, ETeleportState::NONE, false, true, false},
        {"hidden", State::MOVING, false, 0, 0, ETeleportState::NONE, false, true, false},
        {"starting", State::STARTING, true, 0, 0, ETeleportState::NONE, false, true, false},
        {"dying", State::DYING, true, 0, 0, ETeleportState::NONE, false, true, false},
        {"in a portal", State::MOVING, true, 0, 0, ETeleportState::ENTER, true, true, false},
        {"portal done", State::MOVING, true, 0, 0, ETeleportState::DONE, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartRound();
        // Writes the type straight into the record, so no EndState or StartState runs and the
        // dying row neither reports a death nor starts a freeze.
        nomzo_->statesManager().SetCrtStateType(c.state);
        nomzo_->m_pNomzoRMSData.m_isVisible = c.visible;
        nomzo_->SetEffectFromMovingBadFruitsTime(c.sick);
        nomzo_->SetGlitchTimer(c.glitch);
        nomzo_->SetEUsingPortalState(c.portal);
        EXPECT_EQ(nomzo_->CanEat(T::PELLET), c.pellet);
        EXPECT_EQ(nomzo_->CanEat(T::SPEED_BUMP), c.speedBump);
        // NULL_ is accepted whatever the row, even when hidden or dying.
        EXPECT_TRUE(nomzo_->CanEat(T::NULL_));
        EXPECT_EQ(nomzo_->CanEatGhosts(false), c.ghosts);
    }
}

// Half way through the passage the character jumps to the exit tile, where
// it stops when the way ahead is closed; the next tile entry forgets it.
TEST_F(StatesTest, APortalPassageJumpsHalfWayAndEndsOnTheExitTile) {
    tuning_.usingPortalTotalTime = 1.0f;
    Install();
    PlaceMoving(Centre(1, 1), DirectionVector2::right);
    nomzo_->SetNPortalTargetTile(mazeData_->GetTileIdx(3, 3));  // a dead end to the right
    nomzo_->SetFUsingPortalRemainingTime(1.0f);
    nomzo_->SetEUsingPortalState(ETeleportState::ENTER);
    // 0.75 s of the 1 s passage is left, still short of the half, so the jump has not happened
    // yet.
    Step(0.25f);
    EXPECT_EQ(nomzo_->GetPosition(), Centre(1, 1)) << "it does not move in a passage";
    // Now 0.5 s is left, exactly half: the position changes and ENTER becomes EXIT in the same
    // step.
    Step(0.25f);
    EXPECT_EQ(nomzo_->eUsingPortalState(), ETeleportState::EXIT);
    EXPECT_EQ(nomzo_->GetPosition(), Centre(3, 3));
    EXPECT_FALSE(nomzo_->CanEatGhosts(false));
    // The last 0.5 s runs out. MOVING cannot go on to the right from (3,3), so the end of the
    // passage itself switches to WAITING.
    Step(0.25f, 2);
    EXPECT_EQ(nomzo_->eUsingPortalState(), ETeleportState::DONE);
    EXPECT_EQ(nomzo_->GetCurrentStateType(), State::WAITING);
    Swipe(Input::SWIPE_LEFT);
    // Five steps of 0.125 cover 0.625 of a tile. The border lies 0.5 from the centre, so Nomzo has
    // entered the next tile, and that entry turns DONE into NONE.
    Step(0.125f, 5);
    EXPECT_EQ(nomzo_->eUsingPortalState(), ETeleportState::NONE);
}

TEST_F(StatesTest, APassageWithNoTimeOfItsOwnStillEnds) {
    tuning_.usingPortalTotalTime = 0.0f;
    Install();
    PlaceMoving(Centre(1, 1), DirectionVector2::right);
    nomzo_->SetNPortalTargetTile(mazeData_->GetTileIdx(1, 4));
    nomzo_->SetFUsingPortalRemainingTime(0.0f);
    nomzo_->SetEUsingPortalState(ETeleportState::ENTER);
    // With a total of zero the half and the end fall together, so a single step has to go through
    // the jump and finish the passage.
    Step();
    EXPECT_EQ(nomzo_->eUsingPortalState(), ETeleportState::DONE);
    EXPECT_EQ(nomzo_->crtCellId(), mazeData_->GetTileIdx(1, 4));
    // Unlike the exit at (3,3), the way right of (1,4) is open, so MOVING carries on.
    EXPECT_EQ(nomzo_->GetCurrentStateType(), State::MOVING);
}

TEST(NomzoPortalLook, FadesOutToTheHalfThenGrowsBackIn) {
    struct Case {
        float remaining;
        float scale;
        float fade;
    };
    // Total 2 s, largest extra scale 0.5.
    const Case cases[] = {{2.0f, 1.0f, 1.0f},
                          {1.5f, 1.0f, 0.5f},
                          {1.0f, 1.0f, 0.0f},
                          {0.5f, 1.25f, 0.5f},
                          {0.0f, 1.5f, 1.0f}};
    // Half of the total is 1 s. At 1.5 left the fade is (1.5 - 1) / 1 = 0.5 and the scale is still
    // 1. At 0.5 left the second half is 0.5 done, giving fade 0.5 and scale 1 + 0.5 x 0.5 = 1.25.
    for (const Case& c : cases) {
        // No row expects a scale of 0, so a scale that is never written fails the check.
        float scale = 0;
        float fade = 0;
        NomzoAnimManager::PortalScaleAndFade(c.remaining, 2.0f, 0.5f, scale, fade);
        EXPECT_FLOAT_EQ(scale, c.scale) << c.remaining;
        EXPECT_FLOAT_EQ(fade, c.fade) << c.remaining;
    }
}

TEST_F(StatesTest, TheEndStateKeepsTheTimersRunning) {
    StartRound();
    nomzo_->SetEffectVoltrikTime(1.0f);
    nomzo_->SetEffectFromMovingBadFruitsTime(1.0f);
    // Ends the round before any step has been taken, so the position check below shows that END
    // does not move Nomzo.
    nomzo_->OnRoundEnded();
    Step(0.25f);
    EXPECT_EQ(nomzo_->GetCurrentStateType(), State::END);
    EXPECT_FLOAT_EQ(nomzo_->effectVoltrikTime(), 0.75f);
    EXPECT_FLOAT_EQ(nomzo_->effectFromMovingBadFruitsTime(), 0.75f);
    EXPECT_EQ(nomzo_->GetPosition(), Centre(1, 1));
}

TEST_F(StatesTest, ASavedRecordResumesWhereItWasAndABadOneIsRefused) {
    PlaceMoving(Centre(1, 1), DirectionVector2::right);
    // Three steps of 0.125 stop it between two centres, at x = 1.5 + 0.375 = 1.875. These
    // fractions are exact in binary, which is why positions can be compared for equality.
    Step(0.125f, 3);
    const NomzoRMSData saved =
        kiln::ReadRecord<NomzoRMSData>(kiln::WriteRecord(nomzo_->PrepareForSave()));
    // One entry per state, STARTING to END.
    EXPECT_EQ(saved.m_pNomzoStatesManagerRMSData.m_arrNomzoStateRMSData.size(), 5u);

    // Moves Nomzo away first, so the position checked after loading can only come from the record.
    nomzo_->SetPosition(Centre(3, 1));
    ASSERT_TRUE(nomzo_->LoadFromSave(saved));
    EXPECT_EQ(nomzo_->GetPosition(), kiln::Vec2(1.875f, 3.5f));
    EXPECT_EQ(nomzo_->GetCurrentStateType(), State::MOVING);
    // Loading starts no state again, so the target has to come from MOVING's own saved record; the
    // next step then continues towards it, from 1.875 to 2.0.
    EXPECT_EQ(Moving().targetPos(), Centre(1, 2));
    Step(0.125f);
    EXPECT_EQ(nomzo_->GetPosition(), kiln::Vec2(2.0f, 3.5f));

    NomzoRMSData bad = saved;
    // 7 lies above the last state type, 4, and the -3 further down is a negative animation state.
    // Each bad record spoils one field of a good copy, so that field alone causes the refusal.
    bad.m_pNomzoStatesManagerRMSData.m_crtStateType = static_cast<ENomzoStateType>(7);
    EXPECT_FALSE(nomzo_->LoadFromSave(bad));
    bad = saved;
    bad.m_pNomzoAnimManagerRMSData.m_eCrtAnimState = static_cast<ENomzoAnimState>(-3);
    EXPECT_FALSE(nomzo_->LoadFromSave(bad));
    EXPECT_EQ(nomzo_->GetPosition(), kiln::Vec2(2.0f, 3.5f)) << "a refused record changes nothing";
}

}  // namespace
}  // namespace nomzo::testing
