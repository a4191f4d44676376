/*
 * Checks the lives row, the fruit row and the background strips without a running round. The
 * fixture registers the component types and makes one sprite of 2 x 1 units; the tests build their
 * widgets through a shared helper and feed them plain numbers, through calls that take no maze or
 * level manager. Many of the expected scales and positions follow from that sprite's size and the
 * values set on the widget.
 */
#include <gtest/gtest.h>

#include "game/core/testing/core_test_fixture.h"
#include "game/round/hud/hud_types.h"
#include "game/round/hud/ui_background.h"
#include "game/round/hud/ui_fruits.h"
#include "game/round/hud/ui_lifes.h"
#include "kiln/core/transform.h"
#include "kiln/render/texture.h"

namespace nomzo {
namespace {

class HudWidgetsTest : public testing::CoreTest {
protected:
    HudWidgetsTest() {
        // The types are registered before a test body can add a widget as a component.
        RegisterHudTypes();
        auto texture = kiln::Texture::Create(32, 16);
        wide_ = kiln::Sprite::Create(texture, {0.5f, 0.5f}, 16.0f, "wide");  // 2 x 1 units
    }

    // A widget with its template renderer as a child, as the templates have.
    template <typename W>
    W* Make(kiln::Handle<kiln::SpriteRenderer> W::*slot) {
        kiln::GameObject* root = kiln::GameObject::Create("row");
        kiln::GameObject* child = kiln::GameObject::Create("slot", &root->transform());
        auto* r = child->AddComponent<kiln::SpriteRenderer>();
        r->sprite = wide_;
        W* w = root->AddComponent<W>();
        // Set through a member pointer, as the widget classes name their template field
        // differently; without it UIFruits::Build and UIBackground::FitWidth return early.
        w->*slot = r;
        return w;
    }
    static int Shown(const std::vector<kiln::Handle<kiln::SpriteRenderer>>& row) {
        int n = 0;
        // An empty handle counts as not shown, so a failed copy lowers the count.
        for (const auto& r : row) n += r && r->gameObject().activeSelf() ? 1 : 0;
        return n;
    }

    std::shared_ptr<kiln::Sprite> wide_;
};

TEST_F(HudWidgetsTest, LivesRowShowsAtMostItsIcons) {
    UILifes* lives = Make<UILifes>(&UILifes::spriteRenderer);
    lives->maxNumLifesToShow = 2;
    lives->spriteSize = 1.0f;
    lives->spaceUp = 0.5f;
    lives->spaceBetween = 0.25f;
    lives->BuildLifes(nullptr);
    ASSERT_EQ(lives->spriteRenderers().size(), 2u);
    const auto& row = lives->spriteRenderers();
    EXPECT_FLOAT_EQ(row[0]->transform().localScale().x, 0.5f) << "the larger side fits the size";
    // Slot 1 lies at 0.5 + (1 + 0.25) = 1.75: half an icon, then one icon and one gap; y is -(0.5
    // + 0.5).
    EXPECT_EQ(row[1]->transform().localPosition(), kiln::Vec3(1.75f, -1.0f, 0.0f));
    EXPECT_EQ(row[1]->gameObject().parent(), row[0]->gameObject().parent());
    EXPECT_FLOAT_EQ(lives->GetHeight(), 0.5f + 1.0f + 1.0f);
    // More lives than icons stop at the two icons, and a negative count shows none.
    for (auto [lifes, shown] : {std::pair{5, 2}, {1, 1}, {0, 0}, {-3, 0}}) {
        lives->ShowLifes(lifes);
        EXPECT_EQ(Shown(row), shown) << lifes << " lives";
    }
}

TEST_F(HudWidgetsTest, FruitRowShowsTheRoundsSoFar) {
    UIFruits* fruits = Make<UIFruits>(&UIFruits::fruitSpriteRenderer);
    fruits->fruitSpriteSize = 1.0f;
    fruits->spaceBetween = 0.5f;
    std::vector<int> asked;
    UIFruits::RowData data;
    data.nMaxSlots = 7;
    data.fruitSprite = [&](int round) {
        // Records the order of the calls, which also proves that hidden slots ask for no sprite.
        asked.push_back(round);
        return wide_;
    };
    data.nCurrentRound = 3;
    fruits->Build(data);
    EXPECT_EQ(Shown(fruits->fruitsSpriteRenderers()), 4);
    EXPECT_EQ(asked, (std::vector<int>{3, 2, 1, 0})) << "the current round first";
    const auto& row = fruits->fruitsSpriteRenderers();
    // With a step of 1 + 0.5, the four fruits sit at -5, -3.5, -2 and -0.5.
    EXPECT_LT(row[0]->transform().localPosition().x, row[3]->transform().localPosition().x)
        << "the current fruit is leftmost";
    EXPECT_FLOAT_EQ(row[3]->transform().localPosition().x, -0.5f) << "the oldest at the right edge";

    asked.clear();
    data.nCurrentRound = 10;
    fruits->Build(data);
    // The second Build reuses the seven renderers and shows the three slots hidden before; rounds
    // 3 to 0 no longer fit.
    EXPECT_EQ(Shown(row), 7);
    EXPECT_EQ(asked, (std::vector<int>{10, 9, 8, 7, 6, 5, 4}));
}

TEST_F(HudWidgetsTest, SponsorRowColoursPassedStages) {
    UIFruits* fruits = Make<UIFruits>(&UIFruits::fruitSpriteRenderer);
    UIFruits::RowData data;
    data.nMaxSlots = 7;
    data.bVoltrikFruitsActive = true;
    data.nNumberOfStages = 3;
    data.nCurrentRound = 1;
    data.fruitSprite = [&](int) { return wide_; };
    data.specialItemSprite = wide_;
    fruits->Build(data);
    const auto& row = fruits->fruitsSpriteRenderers();
    // The special item and three stages take slots 0 to 3; slots 4 to 6 are hidden.
    EXPECT_EQ(Shown(row), 4);
    const kiln::Color red = UIFruits::VOLTRIK_COLOR_RED;
    const kiln::Color silver = UIFruits::VOLTRIK_COLOR_SILVER;
    EXPECT_EQ(row[0]->color, red) << "the special item";
    EXPECT_EQ(row[1]->color, silver) << "stage 2";
    EXPECT_EQ(row[2]->color, silver) << "stage 1, the current one";
    EXPECT_EQ(row[3]->color, red) << "stage 0, passed";
    EXPECT_FLOAT_EQ(row[0]->transform().localPosition().x, -6.25f);
    // The current stage is found in slot 3 - 1 = 2.
    fruits->UpdateCurrentRoundVoltrikFruitColor(true);
    EXPECT_EQ(row[2]->color, red) << "READY's end turns the current stage red";
}

TEST_F(HudWidgetsTest, BackgroundStripsFollowTheMazeHeight) {
    UIBackground* top = Make<UIBackground>(&UIBackground::m_pBackgroundSpriteRenderer);
    UIBackground* bottom = Make<UIBackground>(&UIBackground::m_pBackgroundSpriteRenderer);
    top->Place(true, 0.0f, 0.0f, 27.0f);
    bottom->Place(false, 0.0f, 0.0f, 27.0f);
    EXPECT_EQ(top->transform().position(), kiln::Vec3(0.0f, 27.0f, 0.0f))
        << "on the top edge of a 27-row maze, not 31 rows up";
    EXPECT_EQ(bottom->transform().position(), kiln::Vec3(0.0f, 0.0f, 0.0f));
}

TEST_F(HudWidgetsTest, BackgroundStripsSpanTheMazeWidth) {
    UIBackground* strip = Make<UIBackground>(&UIBackground::m_pBackgroundSpriteRenderer);
    strip->FitWidth(2.0f);
    EXPECT_FLOAT_EQ(strip->transform().localScale().x, 1.0f) << "as wide as its sprite";
    strip->FitWidth(5.0f);
    EXPECT_FLOAT_EQ(strip->transform().localScale().x, 2.5f) << "a maze wider than the sprite";
    EXPECT_FLOAT_EQ(strip->transform().localScale().y, 1.0f);
    // A zero width returns before the scale is written, so the 2.5 from the call above stays.
    strip->FitWidth(0.0f);
    EXPECT_FLOAT_EQ(strip->transform().localScale().x, 2.5f) << "no maze width, no change";
}

}  // namespace
}  // namespace nomzo
