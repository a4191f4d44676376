// Where the tutorial level's bubble goes next to Nomzo: above with room,
// below without, unanchored without either; pulled onto the screen; moved
// past Dravo for the power-pellet hint.
#include "game/screens/round/tutorial_gameplay_popups.h"

#include <gtest/gtest.h>

namespace nomzo {
namespace {

constexpr float W = 576.0f, H = 1024.0f;
// A bubble of 200 x 80 pixels; an arrow of 40 x 30 at scale 1.
const HintRect kBubble{0.0f, 0.0f, 200.0f, 80.0f};
const HintRect kNoGhost{};

HintPlacement Place(const HintRect& nomzo, bool avoid = false, const HintRect& ghost = kNoGhost) {
    return ComputeHintPlacement(kBubble, nomzo, 40.0f, 30.0f, 1.0f, W, H, avoid, ghost);
}

TEST(TutorialGameplayPopupTest, TheBubbleGoesAboveNomzoThenBelowThenLosesItsAnchor) {
    const HintPlacement above = Place({288.0f, 500.0f, 40.0f, 40.0f});
    EXPECT_TRUE(above.positioned);
    EXPECT_EQ(above.ePos, 1) << "up-left";
    EXPECT_GT(above.fVerticalOffset, 0.0f);
    EXPECT_FLOAT_EQ(above.fHorizontalOffset, -80.0f) << "centred over Nomzo";

    const HintPlacement below = Place({288.0f, 1000.0f, 40.0f, 40.0f});
    EXPECT_TRUE(below.positioned);
    EXPECT_EQ(below.ePos, 3) << "down-left";
    EXPECT_LT(below.fVerticalOffset, 0.0f);
    EXPECT_TRUE(below.eArrow == 1 || below.eArrow == 2) << "an arrow pointing up";

    // A screen too short for the bubble either way.
    const HintPlacement none = ComputeHintPlacement(kBubble, {288.0f, 100.0f, 40.0f, 40.0f}, 40.0f,
                                                    30.0f, 1.0f, W, 150.0f, false, kNoGhost);
    EXPECT_FALSE(none.positioned);
    EXPECT_EQ(none.eArrow, 0);
    EXPECT_FLOAT_EQ(none.fHorizontalOffset, 0.0f);
    EXPECT_FLOAT_EQ(none.fVerticalOffset, 0.0f);
}

TEST(TutorialGameplayPopupTest, ABubbleAtTheEdgeIsPulledInAndOneTooFarLosesItsArrow) {
    // Left of Nomzo at x 10 the bubble starts at -190; centring moves it by
    // 120 to -70, and the pull back onto the screen by those 70 plus a margin
    // of 5 % of its width (10) leaves it at x 10.
    const HintRect nomzo{10.0f, 500.0f, 40.0f, 40.0f};
    EXPECT_FLOAT_EQ(ComputeHintHorizontalPos({nomzo.x - 200.0f, 0.0f, 200.0f, 80.0f}, nomzo, false,
                                             kNoGhost, W),
                    120.0f + 80.0f);
    // A tiny Nomzo at the very edge leaves the bubble too far from it.
    const HintPlacement far = Place({0.0f, 500.0f, 4.0f, 4.0f});
    EXPECT_FALSE(far.positioned);
    EXPECT_EQ(far.eArrow, 0);
}

TEST(TutorialGameplayPopupTest, ThePowerPelletHintMovesPastDravo) {
    const HintRect nomzo{288.0f, 500.0f, 40.0f, 40.0f};
    // The centred bubble spans x 208..408 and y 500..600 (its top at 610).
    const HintRect dravo{300.0f, 560.0f, 40.0f, 40.0f};
    const HintRect centred{nomzo.x - 200.0f, 610.0f, 200.0f, 110.0f};
    const float plain = ComputeHintHorizontalPos(centred, nomzo, false, dravo, W);
    const float moved = ComputeHintHorizontalPos(centred, nomzo, true, dravo, W);
    // The bubble's centre (308) is right of Dravo's left edge: it moves right
    // past Dravo plus half his width.
    EXPECT_FLOAT_EQ(moved - plain, 300.0f + 40.0f - 208.0f + 20.0f);
    const HintRect away{20.0f, 300.0f, 40.0f, 40.0f};
    EXPECT_FLOAT_EQ(ComputeHintHorizontalPos(centred, nomzo, true, away, W), plain)
        << "a ghost elsewhere changes nothing";
}

}  // namespace
}  // namespace nomzo
