// Nomzo's look as shipped: the default skin and the template's overlays,
// drawn on the fixture maze (see testing/nomzo_test_fixture.h).
#include <gtest/gtest.h>

#include <filesystem>

#include "game/actors/nomzo/nomzo_skin_data.h"
#include "game/actors/nomzo/testing/nomzo_test_fixture.h"
#include "game/core/data/editor_data.h"
#include "game/core/testing/shipped_content.h"
#include "game/round_model/model/round_access.h"
#include "game/round_model/model/round_static_rms_data.h"
#include "kiln/anim/animation_assets.h"
#include "kiln/data/template.h"
#include "kiln/render/render_assets.h"
#include "kiln/render/sprite_renderer.h"

namespace nomzo::testing {
namespace {

// Builds a real Nomzo from its template and installs it with skin, tuning and globals as the
// round's fixture, so the tests drive the drawing through whole steps and look at the resulting
// renderers. A missing asset is reported with EXPECT because ASSERT cannot be used in a
// constructor.
class NomzoLookTest : public NomzoTest {
protected:
    NomzoLookTest() {
        kiln::AssetDatabase& db = kiln::AssetDatabase::Main();
        auto templ = db.Find<kiln::Template>("Nomzo");
        EXPECT_TRUE(templ);
        if (templ) nomzo_ = kiln::Instantiate(*templ, nullptr)->GetComponent<Nomzo>();
        auto skin = db.Find<EditorData>("nomzo_default");
        EXPECT_TRUE(skin);
        NomzoRound::Fixture fixture;
        fixture.maze = maze_;
        fixture.nomzo = nomzo_;
        // Equal to the step length the tests use, so each Step(0.25f) completes exactly one frame
        // and forces a redraw.
        tuning_.animFramesTime = 0.25f;
        tuning_.usingPortalTotalTime = 1.0f;
        fixture.tuning = tuning_;
        fixture.skin = skin ? skin->As<NomzoSkinData>() : nullptr;
        // Round numbers that let the expected fades, scales and warning times be worked out by
        // hand.
        globals_.m_fVoltrikEffectWarnTime = 1.0f;
        globals_.m_fNomzoExitPortalMaxScale = 0.5f;
        fixture.globals = &globals_;
        NomzoRound::SetFixtureForTests(fixture);
    }

    kiln::GameObject* Overlay(const char* name) const {
        return nomzo_->gameObject().FindChild(name);
    }
    const kiln::SpriteRenderer& Body() const { return *nomzo_->m_pNomzoSpriteRenderer; }

    // As a member it is constructed before the constructor's body runs, which looks its assets up
    // by name.
    testing::ShippedContentProviders content_;
};

// The frame count runs from 1 to 5 over these steps. The skin has four frames for this state, so
// count 4 wraps round to frame 0 and count 5 to frame 1.
TEST_F(NomzoLookTest, TheBodyChewsThroughItsFramesFacingTheWayOfTravel) {
    PlaceMoving(Centre(1, 1), DirectionVector2::right);
    // A frame lasts one step here, so the first step already shows frame 1.
    std::vector<std::string> shown;
    for (int i = 0; i < 5; ++i) {
        Step(0.25f);
        shown.emplace_back(Body().sprite.name());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"nomzo_right_1", "nomzo_right_2", "nomzo_right_3",
                                               "nomzo_right_0", "nomzo_right_1"}));
    // The swipe needs a step to take effect: the state change is picked up and drawn there. Facing
    // left is drawn by mirroring the body.
    Swipe(Input::SWIPE_LEFT);
    Step(0.25f);
    EXPECT_TRUE(Body().flipX);
    EXPECT_EQ(nomzo_->animManager().crtAnimState(), ENomzoAnimState::MOVE_LEFT);
}

TEST_F(NomzoLookTest, TheSicknessTrailsBehindAndTheHatTurnsWithTheCharacter) {
    // Set before the step because ShowHat reads the selected hat from the round record at each
    // draw.
    round_access::RoundRecord().eSelectedHatType = EHatType::HAT_PIRATE;
    PlaceMoving(Centre(2, 1), DirectionVector2::down);
    nomzo_->SetEffectFromMovingBadFruitsTime(5.0f);
    Step(0.25f);
    ASSERT_EQ(nomzo_->animManager().crtAnimState(), ENomzoAnimState::MOVE_DOWN);

    kiln::GameObject* sick = Overlay("SICK");
    ASSERT_TRUE(sick);
    EXPECT_TRUE(sick->activeSelf());
    const auto* sickRenderer = sick->GetComponent<kiln::SpriteRenderer>();
    // Moving down selects sprite 1 of the sickness, the vertical one, flipped so that it points
    // the other way than for moving up.
    EXPECT_EQ(sickRenderer->sprite.name(), "nomzo_sick_v");
    EXPECT_TRUE(sickRenderer->flipY);
    kiln::GameObject* bubbles = Overlay("SICK__ANIM");
    ASSERT_TRUE(bubbles);
    EXPECT_TRUE(bubbles->activeSelf());
    // Compares world positions, as the overlay is placed in world space. With y pointing up, the
    // tile behind a character moving down is one above it.
    const kiln::Vec2 behind = bubbles->transform().position().xy() - nomzo_->GetPosition();
    EXPECT_EQ(behind, kiln::Vec2(0.0f, 1.0f)) << "one tile behind, moving down";

    kiln::GameObject* hat = Overlay("HAT_PIRATE");
    ASSERT_TRUE(hat);
    EXPECT_TRUE(hat->activeSelf());
    // The rotation and flip are those of the MOVE_DOWN row in kHatTurns.
    EXPECT_FLOAT_EQ(hat->transform().localRotation(), 90.0f);
    EXPECT_TRUE(hat->GetComponent<kiln::SpriteRenderer>()->flipY);
    // ShowHat enables just the hat whose type is selected, so another hat stays off.
    EXPECT_FALSE(Overlay("HAT_ZEUS")->activeSelf());

    nomzo_->SetEffectFromMovingBadFruitsTime(0.0f);
    Step(0.25f);
    EXPECT_FALSE(sick->activeSelf());
    EXPECT_FALSE(bubbles->activeSelf());
}

// The passage lasts 1 s, so its half is 0.5 s. With 0.75 s left the fade is (0.75 - 0.5) / 0.5 =
// 0.5.
TEST_F(NomzoLookTest, ThePortalFadesTheBodyOutAtTheJump) {
    PlaceMoving(Centre(1, 1), DirectionVector2::right);
    nomzo_->SetNPortalTargetTile(mazeData_->GetTileIdx(1, 4));
    nomzo_->SetFUsingPortalRemainingTime(1.0f);
    nomzo_->SetEUsingPortalState(ETeleportState::ENTER);
    Step(0.25f);  // 0.75 left: fading out
    EXPECT_FLOAT_EQ(Body().color.a, 0.5f);
    Step(0.25f);  // the jump, half way
    EXPECT_FLOAT_EQ(Body().color.a, 0.0f);
    // At exactly half the time left the growth has not begun, since PortalScaleAndFade starts it
    // below the half.
    EXPECT_FLOAT_EQ(nomzo_->transform().localScale().x, 1.0f);
    Step(0.25f);  // growing back in
    // With 0.25 s left the scale is 1 + 0.25 * 0.5 / 0.5 = 1.25.
    EXPECT_GT(nomzo_->transform().localScale().x, 1.0f);
}

// Watches voltrikAnim, the value ShowVoltrik compares before it sends a trigger. It must hold at
// IDLE over two steps and change once the time left is at or below the 1 s warning time.
TEST_F(NomzoLookTest, TheVoltrikFieldGetsEachTriggerOnce) {
    PlaceMoving(Centre(1, 1), DirectionVector2::right);
    nomzo_->SetEffectVoltrikTime(1.6f);
    Step(0.25f);
    EXPECT_EQ(nomzo_->voltrikAnim, ENomzoVoltrikAnim::IDLE);
    EXPECT_TRUE(Overlay("VOLTRIK__ANIM")->activeSelf());
    Step(0.25f);  // 1.1 s left
    EXPECT_EQ(nomzo_->voltrikAnim, ENomzoVoltrikAnim::IDLE);
    Step(0.25f);  // 0.85 s left: the warning
    EXPECT_EQ(nomzo_->voltrikAnim, ENomzoVoltrikAnim::WARN);
    // The remaining 0.85 s runs out here, so the overlay goes off and the remembered animation is
    // cleared for the next drink.
    Step(0.25f, 4);
    EXPECT_EQ(nomzo_->voltrikAnim, ENomzoVoltrikAnim::NONE);
    EXPECT_FALSE(Overlay("VOLTRIK__ANIM")->activeSelf());
}

}  // namespace
}  // namespace nomzo::testing
