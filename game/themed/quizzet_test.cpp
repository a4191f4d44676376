#include "game/themed/quizzet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/round_model/maze/stage_maze.h"
#include "game/themed/testing/themed_test_fixture.h"
#include "kiln/render/sprite_renderer.h"

namespace nomzo::testing {
namespace {

using enum EInteractiveObjectType;
using QS = Quizzet::EAnimState;

const ThemedLetters kQuizzetLetters{{'Q', {QUILLO_QUIZZET}}};

// An open field 13 by 13: the counted band is rows and columns [2, 10];
// Quizzet reads at row 6, column 6.
const std::vector<std::string> kQuizzetField{
    "#############",  // 0
    "#           #",  // 1
    "#           #",  // 2
    "#           #",  // 3
    "#           #",  // 4
    "#           #",  // 5
    "#     Q     #",  // 6
    "#           #",  // 7
    "#           #",  // 8
    "#           #",  // 9
    "#           #",  // 10
    "#           #",  // 11
    "#############",  // 12
};

constexpr float kDt = 1.0f / 60.0f;
const kiln::Color kOwn{0.2f, 0.4f, 0.6f, 1.0f};
const kiln::Color kBlink = kiln::Color::White();
const std::vector<kiln::Color> kPalette{
    {1.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 1.0f}};

class QuizzetTest : public ThemedTest {
protected:
    QuizzetTest() {
        globals_.m_fQuilloQuizzetSpeed = 0.0f;  // he stays on his tile
        globals_.m_fQuilloQuizzetCooldown = 1.0f;
        globals_.m_fQuilloQuizzetReadingDuration = 6.0f;
        globals_.m_fQuilloQuizzetReadingBlinkingDuration = 1.0f;
        globals_.m_fQuilloQuizzetReadingBlinkingDT = 0.25f;
        globals_.m_fQuilloQuizzetReadingEffectColorDT = 0.5f;
        globals_.m_QuilloQuizzetReadingEffectColors = kPalette;
        globals_.m_QuilloQuizzetReadingBlinkingColor = kBlink;
    }

    Quizzet* UseQuizzetRound() {
        UseThemedRound(kQuizzetField, kQuizzetLetters);
        return First<Quizzet>(QUILLO_QUIZZET);
    }

    // One marked decoration sprite in the round's maze, in its own colour.
    kiln::SpriteRenderer* AddDecoration() {
        auto* sprite =
            kiln::GameObject::Create("quizzet_star")->AddComponent<kiln::SpriteRenderer>();
        sprite->color = kOwn;
        stageMaze_->quilloQuizzetSprites.emplace_back(sprite);
        stageMaze_->quilloQuizzetDefaultColors.push_back(kOwn);
        return sprite;
    }

    // Steps Quizzet alone, as the round would, `seconds` of real time.
    void StepFor(Quizzet& q, float seconds) {
        for (float t = 0.0f; t < seconds - kDt / 2; t += kDt) q.StepUpdate(kDt, kDt);
    }

    static bool Reading(const Quizzet& q) {
        return q.IsReading() || q.nextAnimState() == static_cast<int>(QS::GLITCH_INTRO);
    }
};

// One ghost within three rows or three columns of him stops the reading,
// however far it is along the other axis; the border ring and dead ghosts
// do not count.
TEST_F(QuizzetTest, AGhostNearHisRowOrColumnStopsTheReading) {
    struct Case {
        const char* what;
        int row, col;
        bool dead;
        bool reads;
    };
    const Case cases[] = {
        {"three rows off, far along the row", 9, 10, false, false},
        {"three columns off, far down", 10, 9, false, false},
        {"four rows and four columns off", 10, 2, false, true},
        {"in the border ring, on his row", 6, 1, false, true},
        {"dead, on his row", 6, 9, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Quizzet* q = UseQuizzetRound();
        ASSERT_NE(q, nullptr);
        Ghost* ghost = GhostAt(EGhostID::DRAVO, c.row, c.col);
        ASSERT_NE(ghost, nullptr);
        if (c.dead) ghost->ChangeState(Ghost::EState::DEAD, false);
        StepFor(*q, 1.1f);
        EXPECT_EQ(Reading(*q), c.reads);
        if (!c.reads) {
            EXPECT_FLOAT_EQ(q->startReadingCooldown(), 1.0f) << "held, to try on every step";
        }
    }
}

TEST_F(QuizzetTest, HeReadsOnceTheGhostMovesAwayAndTheReadingStunsEveryGhostOut) {
    Quizzet* q = UseQuizzetRound();
    ASSERT_NE(q, nullptr);
    Ghost* near = GhostAt(EGhostID::DRAVO, 8, 8);
    ASSERT_NE(near, nullptr);
    StepFor(*q, 3.0f);
    ASSERT_FALSE(Reading(*q));
    // Stunned by the hat before: the reading's end lets it go too.
    near->OnSetStunEffect(true, EStunnedBy::HAT_ZEUS);
    MoveGhost(*near, 10, 2);
    q->StepUpdate(kDt, kDt);
    ASSERT_TRUE(Reading(*q)) << "the first step the rule allows";
    EXPECT_TRUE(near->stunEffect());
    EXPECT_EQ(near->stunnedBy(), EStunnedBy::QUILLO_QUIZZET);
    EXPECT_EQ(q->GetCurrentSpeed(), 0.0f);

    // A ghost that comes out during the reading is stunned at the next step.
    Ghost* late = GhostAt(EGhostID::KEMMO, 2, 2);
    ASSERT_NE(late, nullptr);
    EXPECT_FALSE(late->stunEffect());
    StepFor(*q, 2 * kDt);
    EXPECT_TRUE(late->stunEffect());

    // Through the intro, the loop and the outro: walking, ghosts let go.
    for (int i = 0; i < 60 * 20 && q->IsReading(); ++i) StepAll();
    EXPECT_TRUE(q->IsWalking() || !Reading(*q));
    EXPECT_FALSE(near->stunEffect());
    EXPECT_FALSE(late->stunEffect());
}

// Colours through the reading of 6 s: a palette colour per 0.5 s interval,
// never the same twice running; from 5 s on the blink by 0.25 s intervals,
// even ones in the blink colour, odd ones in the decoration's own.
TEST_F(QuizzetTest, TheDecorationTakesPaletteColoursThenBlinks) {
    Quizzet* q = UseQuizzetRound();
    ASSERT_NE(q, nullptr);
    kiln::SpriteRenderer* star = AddDecoration();
    q->SetNextAnimState(static_cast<int>(QS::GLITCH_LOOP));
    q->StepUpdate(kDt, kDt);  // applies the state
    q->SetReadingCooldown(0.0f);
    int lastIndex = -1;
    StepFor(*q, 0.25f);
    // Mid-way through each interval up to 5 s.
    for (int i = 0; i < 10; ++i) {
        if (i > 0) StepFor(*q, 0.5f);
        ASSERT_NE(q->lastColorIndex(), -1);
        EXPECT_NE(q->lastColorIndex(), lastIndex) << "interval " << i;
        lastIndex = q->lastColorIndex();
        EXPECT_EQ(star->color, kPalette[static_cast<std::size_t>(lastIndex)]);
    }
    struct Blink {
        float at;
        kiln::Color shown;
    };
    // t passes 5.0 (k 20, even), 5.25 (21, odd), 5.5 (22), 5.75 (23).
    for (const Blink& b :
         {Blink{5.1f, kBlink}, Blink{5.35f, kOwn}, Blink{5.6f, kBlink}, Blink{5.85f, kOwn}}) {
        StepFor(*q, b.at - q->readingCooldown());
        EXPECT_EQ(star->color, b.shown) << "at " << b.at;
    }
    q->StartWalking();
    EXPECT_EQ(star->color, kOwn);
}

TEST_F(QuizzetTest, OnePaletteColourHoldsAndIntervalsOfZeroChangeNothing) {
    globals_.m_QuilloQuizzetReadingEffectColors = {kPalette[1]};
    Quizzet* q = UseQuizzetRound();
    ASSERT_NE(q, nullptr);
    kiln::SpriteRenderer* star = AddDecoration();
    q->SetNextAnimState(static_cast<int>(QS::GLITCH_LOOP));
    q->StepUpdate(kDt, kDt);
    StepFor(*q, 4.0f);
    EXPECT_EQ(star->color, kPalette[1]);

    globals_.m_fQuilloQuizzetReadingEffectColorDT = 0.0f;
    globals_.m_fQuilloQuizzetReadingBlinkingDT = -1.0f;
    q->ShowMe(true);  // back to its own colours
    q->SetReadingCooldown(0.0f);
    StepFor(*q, 5.9f);
    EXPECT_EQ(star->color, kOwn) << "no colour change, no blink, no division by zero";
}

TEST_F(QuizzetTest, AResetPutsHimBackWithTheDecorationsOwnColours) {
    Quizzet* q = UseQuizzetRound();
    ASSERT_NE(q, nullptr);
    kiln::SpriteRenderer* star = AddDecoration();
    const int start = q->crtTileId();
    q->SetNextAnimState(static_cast<int>(QS::GLITCH_LOOP));
    q->StepUpdate(kDt, kDt);
    StepFor(*q, 1.0f);
    ASSERT_NE(star->color, kOwn);
    q->Reset();
    EXPECT_EQ(star->color, kOwn);
    EXPECT_EQ(q->tileStartIdx(), start);
    EXPECT_FLOAT_EQ(q->startReadingCooldown(), 0.0f);
    EXPECT_FLOAT_EQ(q->readingCooldown(), 0.0f);
    EXPECT_EQ(q->colorChangeCounter(), -1);
    EXPECT_EQ(q->lastColorIndex(), -1);
}

}  // namespace
}  // namespace nomzo::testing
