/*
 * Checks the clock and the charms in a tiny round by stepping it and comparing what can be
 * observed: the face, the fills, the sound events and the next states. The fixture sets a princess
 * time of 10 s, which the expected ticks and shares rest on, and counts sounds by event name.
 * UseClock builds the round and adds the clock by hand instead of letting Lunetta make it, so a
 * test can also leave the two unlinked. The clock counts only while idle, so the timing tests
 * first step it out of its spawn.
 */
#include "game/themed/lunetta_clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/core/audio/specific_audio_manager.h"
#include "game/themed/lunetta.h"
#include "game/themed/testing/themed_test_fixture.h"

namespace nomzo::testing {
namespace {

using enum EInteractiveObjectType;
using ClockState = LunettaClock::ELunettaClockState;
using LunettaState = Lunetta::ELunettaState;

const ThemedLetters kClockLunettaLetters{{'L', {QUILLO_LUNETTA}}};

constexpr float kClockStep = 1.0f / 60.0f;

class LunettaClockTest : public ThemedTest {
protected:
    LunettaClockTest() {
        globals_.m_fQuilloLunettaPrincessTime = 10.0f;
        sounds_ = kiln::GameObject::Create("Sounds")->AddComponent<SpecificAudioManager>();
    }
    // The freeze is static and would outlast a test that stops half way, so it is lifted here for
    // the next one.
    ~LunettaClockTest() override { InteractiveManager::SetFreeze(false); }

    // A round with Lunetta and a clock linked to her, as she makes it.
    LunettaClock* UseClock(bool linked = true) {
        UseThemedRound(
            {
                "#######",  // 0
                "#L....#",  // 1
                "#######",  // 2
            },
            kClockLunettaLetters);
        lunetta_ = First<Lunetta>(QUILLO_LUNETTA);
        auto* clock =
            dynamic_cast<LunettaClock*>(manager_->AddInteractiveObject(QUILLO_LUNETTA_CLOCK, -1));
        if (!clock || !lunetta_) return nullptr;
        if (linked) clock->SetLinkedWithObjectID(lunetta_->uniqueID());
        // Draws the starting face. The timer still equals the full time, so this makes no sound
        // and the tick counts start from 0.
        clock->SetTime(0.0f);
        return clock;
    }

    // The limit of 1200 steps turns a clock stuck in its spawn into a failed check instead of an
    // endless loop.
    bool StepUntilIdle(const LunettaClock& clock) {
        for (int i = 0; i < 1200 && !clock.IsInState(ClockState::CLOCK_IDLE); ++i) StepAll();
        return clock.IsInState(ClockState::CLOCK_IDLE);
    }

    int Ticks() const { return sounds_->GetEventCount("PlayLunettaTimeTick"); }
    int Hurried() const { return sounds_->GetEventCount("PlayLunettaTimeTickRunningOut"); }

    SpecificAudioManager* sounds_ = nullptr;
    Lunetta* lunetta_ = nullptr;
};

// Pins the angle formula at five shares, then the whole face. The blend and an even turn agree at
// 0, 0.5 and 1, so the shares 0.25 and 0.75 are the ones that tell them apart.
TEST_F(LunettaClockTest, TheHalfTurnIsTheNormalisedBlendOfRotationsNotALinearAngle) {
    EXPECT_NEAR(LunettaClock::HalfTurnDegrees(0.0f), 0.0f, 1e-4f);
    EXPECT_NEAR(LunettaClock::HalfTurnDegrees(0.25f), 36.8699f, 1e-3f) << "not 45";
    EXPECT_NEAR(LunettaClock::HalfTurnDegrees(0.5f), 90.0f, 1e-3f);
    EXPECT_NEAR(LunettaClock::HalfTurnDegrees(0.75f), 143.1301f, 1e-3f) << "not 135";
    EXPECT_NEAR(LunettaClock::HalfTurnDegrees(1.0f), 180.0f, 1e-3f);

    struct Case {
        float t;
        LunettaClock::Face face;
    };
    // Up to 0.5 the left half keeps its start pose and from 0.5 on the right half keeps its end
    // pose. At 0.25 the right half is at share 0.5 of its own turn: 90 degrees, and x half way
    // from -0.3 to -0.34.
    const Case cases[] = {
        {0.0f, {0.0f, 0.34f, 0.0f, -0.3f}},     {0.25f, {0.0f, 0.34f, 90.0f, -0.32f}},
        {0.5f, {0.0f, 0.34f, 180.0f, -0.34f}},  {0.75f, {90.0f, 0.32f, 180.0f, -0.34f}},
        {1.0f, {180.0f, 0.3f, 180.0f, -0.34f}},
    };
    for (const Case& c : cases) {
        const LunettaClock::Face face = LunettaClock::FaceAt(c.t);
        EXPECT_NEAR(face.leftTurn, c.face.leftTurn, 1e-3f) << c.t;
        EXPECT_NEAR(face.leftX, c.face.leftX, 1e-5f) << c.t;
        EXPECT_NEAR(face.rightTurn, c.face.rightTurn, 1e-3f) << c.t;
        EXPECT_NEAR(face.rightX, c.face.rightX, 1e-5f) << c.t;
    }
}

TEST_F(LunettaClockTest, ItTicksEachWholeSecondBelowNineAndHurriesInTheLastQuarter) {
    LunettaClock* clock = UseClock();
    ASSERT_NE(clock, nullptr);
    ASSERT_TRUE(StepUntilIdle(*clock));
    // Each tick with the time left when it sounded.
    struct Tick {
        float left;
        bool hurried;
    };
    std::vector<Tick> heard;
    while (clock->IsInState(ClockState::CLOCK_IDLE) && !clock->markedToDestroy()) {
        // Read before the step, because the clock ticks on the timer as it stands before taking
        // the step off. This is the value the tick was decided on.
        const float left = clock->princessTimer();
        const int ticks = Ticks();
        const int hurried = Hurried();
        StepAll();
        if (Ticks() > ticks) heard.push_back({left, false});
        if (Hurried() > hurried) heard.push_back({left, true});
        ASSERT_LE(Ticks() + Hurried() - ticks - hurried, 1) << "one tick per step at most";
        // Stops the loop if the clock ticks far more often than the nine times expected.
        if (heard.size() > 20) break;
    }
    // Passing below 9, 8, ... 1 s: nine ticks, the last two hurried (from
    // 2.5 s left on).
    ASSERT_EQ(heard.size(), 9u);
    for (std::size_t i = 0; i < heard.size(); ++i) {
        // The whole second left after the i-th tick: 8 for the first, which sounds just below 9 s,
        // and 0 for the ninth, just below 1 s.
        const int second = 8 - static_cast<int>(i);
        EXPECT_LT(heard[i].left, static_cast<float>(second + 1)) << i;
        // The tick has to come within two steps of passing the whole second, so a late one fails
        // too.
        EXPECT_GE(heard[i].left, static_cast<float>(second + 1) - 2.0f * kClockStep) << i;
        // Hurried are the ticks below 2 s and below 1 s. The one below 3 s falls at a share of
        // about 0.7, still short of 0.75.
        EXPECT_EQ(heard[i].hurried, second < 2) << "below " << second + 1 << " s";
    }
    EXPECT_TRUE(lunetta_->nextAnimState() == static_cast<int>(LunettaState::PRINCESS_TO_MODERN))
        << "the time over turns her back";
}

TEST_F(LunettaClockTest, TheFillsShowFromTheSpawnsLastFrameToTheExitsFirst) {
    LunettaClock* clock = UseClock();
    ASSERT_NE(clock, nullptr);
    ASSERT_NE(clock->m_pFillLeftRenderer.Get(), nullptr);
    const auto fills = [&] {
        return std::vector<bool>{clock->m_pFillLeftRenderer->enabled(),
                                 clock->m_pFillRightRenderer->enabled(),
                                 clock->m_pFillLeftColorRenderer->enabled(),
                                 clock->m_pFillRightColorRenderer->enabled()};
    };
    const auto all = [](bool on) { return std::vector<bool>(4, on); };
    // Spawn: frame by frame, shown only on the last one.
    bool sawHidden = false;
    bool sawLast = false;
    while (clock->IsInState(ClockState::CLOCK_SPAWN)) {
        // The renderers are compared with the rule for the same frame, so a fill that lags behind
        // the animation shows up here.
        const bool last = clock->FillsShown();
        EXPECT_EQ(fills(), all(last));
        sawHidden |= !last;
        sawLast |= last;
        StepAll();
    }
    // Both cases must have occurred, or the loop would have proved only half of the rule.
    EXPECT_TRUE(sawHidden && sawLast);
    StepAll();
    EXPECT_EQ(fills(), all(true)) << "idle";
    // Exit: the first frame still shows them, the next ones not.
    clock->SetPrincessTimer(0.0f);
    // One step sees the timer at zero and asks for the exit. The state itself may change a little
    // later, so up to three steps are allowed.
    for (int i = 0; i < 3 && !clock->IsInState(ClockState::CLOCK_EXIT); ++i) StepAll();
    ASSERT_TRUE(clock->IsInState(ClockState::CLOCK_EXIT));
    EXPECT_EQ(fills(), all(true)) << "the exit's first frame";
    while (clock->FillsShown()) StepAll();
    EXPECT_EQ(fills(), all(false)) << "after the exit's first frame";
    for (int i = 0; i < 600 && !clock->markedToDestroy(); ++i) StepAll();
    EXPECT_TRUE(clock->markedToDestroy()) << "the exit ends in its removal";
}

TEST_F(LunettaClockTest, AFreezeHoldsTheCountAndAnUnlinkedClockTurnsNobodyBack) {
    LunettaClock* clock = UseClock(false);
    ASSERT_NE(clock, nullptr);
    ASSERT_TRUE(StepUntilIdle(*clock));
    StepAll(30);
    const float left = clock->princessTimer();
    EXPECT_LT(left, 10.0f);
    InteractiveManager::SetFreeze(true);
    // 120 steps are about 2 s, enough for a count that ignores the freeze to show clearly.
    StepAll(120);
    EXPECT_FLOAT_EQ(clock->princessTimer(), left) << "frozen";
    InteractiveManager::SetFreeze(false);
    StepAll(30);
    EXPECT_LT(clock->princessTimer(), left);
    // Without its Lunetta it counts down and leaves all the same.
    for (int i = 0; i < 900 && !clock->markedToDestroy(); ++i) StepAll();
    EXPECT_TRUE(clock->markedToDestroy());
    // Next and current state are equal when no change is pending, so the clock has asked nothing
    // of her.
    EXPECT_EQ(lunetta_->nextAnimState(), lunetta_->crtAnimState());
    EXPECT_EQ(Ticks() + Hurried(), 0) << "nobody's clock draws no face and ticks not";
}

TEST_F(LunettaClockTest, APrincessTimeOfZeroOrLessEndsThePhaseAtOnce) {
    for (const float time : {0.0f, -3.0f}) {
        // Set before the round is built, because Init copies the time into the timer and derives
        // the tick mark from it.
        globals_.m_fQuilloLunettaPrincessTime = time;
        LunettaClock* clock = UseClock();
        ASSERT_NE(clock, nullptr);
        // The plain formula would give 0 / 0 for a time of 0, and for -3 a share of 1 - 1 = 0, the
        // start of a phase. The early return makes both 1.
        EXPECT_FLOAT_EQ(clock->GetNormalizedTimer(), 1.0f) << time;
        ASSERT_TRUE(StepUntilIdle(*clock));
        StepAll();
        EXPECT_TRUE(clock->nextAnimState() == static_cast<int>(ClockState::CLOCK_EXIT)) << time;
        EXPECT_EQ(lunetta_->nextAnimState(), static_cast<int>(LunettaState::PRINCESS_TO_MODERN))
            << time;
        // A share that is not a number would have reached the offset through the blend in FaceAt.
        EXPECT_FALSE(std::isnan(clock->m_pFillLeftColorRenderer->transform().localPosition().x));
    }
}

TEST_F(LunettaClockTest, EveryCharmFollowsTheFrameOfTheSyncMaster) {
    UseClock();
    auto* master =
        dynamic_cast<LunettaCharm*>(manager_->AddInteractiveObject(QUILLO_LUNETTA_CHARM, -1));
    auto* other =
        dynamic_cast<LunettaCharm*>(manager_->AddInteractiveObject(QUILLO_LUNETTA_CHARM, -1));
    ASSERT_TRUE(master && other);
    master->m_bSyncMaster = true;
    other->ShowMe(false);
    // The master runs on alone for 400 steps, so the two would be far apart if the hidden charm
    // did not take over the shared frame later.
    StepAll(400);
    other->ShowMe(true);
    EXPECT_EQ(other->animFrameCount(), 0) << "shown anew, it starts from its first frame";
    StepAll(40);
    EXPECT_LE(std::abs(other->animFrameCount() - master->animFrameCount()), 1)
        << "it jumps to the master's frame";
    // Rules out that the two agree only because both counts stayed near 0.
    EXPECT_GT(master->animFrameCount(), 5);
}

// The face at four shares: each coloured half turns under its parent and
// shifts along its local x as the share says, and each is clipped by its own
// mask only (the in-game picture is checked by the Lunetta scenario).
TEST_F(LunettaClockTest, TheColouredHalvesTurnAndEachMaskClipsItsOwnHalf) {
    LunettaClock* clock = UseClock();
    ASSERT_NE(clock, nullptr);
    kiln::SpriteRenderer* left = clock->m_pFillLeftColorRenderer.Get();
    kiln::SpriteRenderer* right = clock->m_pFillRightColorRenderer.Get();
    ASSERT_TRUE(left && right && left->transform().parent() && right->transform().parent());
    for (const float t : {0.0f, 0.25f, 0.5f, 0.75f}) {
        clock->SetTime(t);
        const LunettaClock::Face face = LunettaClock::FaceAt(t);
        // Clockwise on screen: a negative turn about the view axis.
        EXPECT_NEAR(left->transform().parent()->localRotation(), -face.leftTurn, 1e-3f) << t;
        EXPECT_NEAR(right->transform().parent()->localRotation(), -face.rightTurn, 1e-3f) << t;
        EXPECT_NEAR(left->transform().localPosition().x, face.leftX, 1e-5f) << t;
        EXPECT_NEAR(right->transform().localPosition().x, face.rightX, 1e-5f) << t;
        EXPECT_FLOAT_EQ(left->transform().localPosition().y, 0.0f);
    }
    // The base order is worked back from the left coloured half, which sits at o + 4, so the test
    // does not depend on the layer's actual number.
    const int o = left->sortingOrder - 4;
    EXPECT_EQ(clock->m_pFillLeftRenderer->sortingOrder, o);
    EXPECT_EQ(clock->m_pFillRightRenderer->sortingOrder, o + 2);
    EXPECT_EQ(right->sortingOrder, o + 6);
    const kiln::SpriteMask* leftMask = clock->m_pFillLeftMaskRenderer.Get();
    const kiln::SpriteMask* rightMask = clock->m_pFillRightMaskRenderer.Get();
    ASSERT_TRUE(leftMask && rightMask);
    EXPECT_EQ(leftMask->backSortingOrder, o + 3);
    EXPECT_EQ(leftMask->frontSortingOrder, o + 5);
    EXPECT_EQ(rightMask->backSortingOrder, o + 5);
    EXPECT_EQ(rightMask->frontSortingOrder, o + 7);
    // The coloured halves must be drawn only inside a mask. The pale ones ignore masks and stay
    // visible as the background of the face.
    EXPECT_EQ(left->maskInteraction, kiln::MaskInteraction::VisibleInsideMask);
    EXPECT_EQ(right->maskInteraction, kiln::MaskInteraction::VisibleInsideMask);
    EXPECT_EQ(clock->m_pFillLeftRenderer->maskInteraction, kiln::MaskInteraction::None);
}

}  // namespace
}  // namespace nomzo::testing
