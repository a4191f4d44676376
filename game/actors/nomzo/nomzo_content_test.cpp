// Nomzo as shipped in content/: the default skin reads and every state has
// drawable frames, and the template builds a character with its body and
// overlays.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "game/actors/nomzo/nomzo.h"
#include "game/actors/nomzo/nomzo_skin_data.h"
#include "game/actors/nomzo/nomzo_types_registration.h"
#include "game/core/data/editor_data.h"
#include "game/core/testing/core_test_fixture.h"
#include "game/core/testing/shipped_content.h"
#include "game/maze_objects/interactive_manager.h"
#include "game/maze_objects/vk_lightning.h"
#include "game/round_model/maze/stage_maze_data.h"
#include "kiln/anim/animation_assets.h"
#include "kiln/anim/animator.h"
#include "kiln/render/render_assets.h"
#include "kiln/render/sprite_renderer.h"

namespace nomzo {
namespace {

const std::filesystem::path& kContent = testing::kShippedContent;

// Registers the Nomzo and maze object types before a test body runs, since the tests ask the
// loaded assets and templates for those types. The maze types serve the lightning bolt test.
class NomzoContentTest : public testing::CoreTest {
protected:
    NomzoContentTest() {
        RegisterNomzoTypes();
        RegisterMazeObjectsTypes();
    }
    testing::ShippedContentProviders content_;
};

TEST_F(NomzoContentTest, TheDefaultSkinHasFramesForEveryState) {
    auto asset = kiln::AssetDatabase::Main().Find<EditorData>("nomzo_default");
    ASSERT_TRUE(asset);
    const NomzoSkinData* skin = asset->As<NomzoSkinData>();
    ASSERT_TRUE(skin);
    // Relies on the states being numbered without gaps from 0 and on DEATH being the last; a state
    // added after DEATH would go unchecked.
    for (int s = 0; s <= static_cast<int>(ENomzoAnimState::DEATH); ++s) {
        const auto state = static_cast<ENomzoAnimState>(s);
        SCOPED_TRACE(kiln::EnumName(state));
        const int frames = skin->GetBodyNormalNbOfFrames(state);
        // Stops the test on zero frames, which the inner loop would otherwise accept without
        // checking anything. A state without a frame would make the body invisible.
        ASSERT_GT(frames, 0);
        for (int f = 0; f < frames; ++f) EXPECT_TRUE(skin->GetBodyNormal(state, f)) << f;
    }
    // Four frames match the cycle of four sprites a hat runs through while moving, so body and hat
    // stay in step.
    EXPECT_EQ(skin->GetBodyNormalNbOfFrames(ENomzoAnimState::MOVE_RIGHT), 4);
    EXPECT_TRUE(skin->GetBodyNormal(ENomzoAnimState::MOVE_LEFT, 0)->flipX);
    // UpdateFrameAnim reports the end of the death when the frame count reaches this number, so
    // changing it changes how long the death plays.
    EXPECT_EQ(skin->GetBodyNormalNbOfFrames(ENomzoAnimState::DEATH), 8);
    EXPECT_TRUE(skin->GetLifeSprite());
}

// Every shipped maze starts the character on an open tile (both tiles when
// it starts between two) with the way of its start direction open.
TEST_F(NomzoContentTest, EveryShippedMazeHasAPlayableStart) {
    // Counted so that an empty or renamed content folder fails the test instead of passing with no
    // maze checked.
    int mazes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kContent / "data")) {
        // The file name without its extension is also the name under which the asset is found.
        const std::string stem = entry.path().stem().string();
        if (!stem.starts_with("StageMaze_")) continue;
        SCOPED_TRACE(stem);
        ++mazes;
        auto asset = kiln::AssetDatabase::Main().Find<EditorData>(stem);
        ASSERT_TRUE(asset);
        const StageMazeData* maze = asset->As<StageMazeData>();
        ASSERT_TRUE(maze);
        const NomzoData& start = maze->m_pNomzo;
        const int tile = maze->GetTileIdx(start.m_nRowPosition, start.m_nColumnPosition);
        ASSERT_NE(tile, -1);
        // The start is a tile centre moved by a sub-tile offset, so the character may stand on the
        // edge between two tiles.
        const kiln::Vec2 at = maze->GetTileCenter(start.m_nRowPosition, start.m_nColumnPosition) +
                              GetSubpositionOffset(start.m_eTileSubpositionType);
        // Turns the position back into a tile. Rows count from the top while y points up, hence
        // the reversal: in a maze 10 tiles high, y = 8.5 lies in row 10 - 8 - 1 = 1. On an edge
        // the floor picks the higher side, so x = 3.0 gives column 3.
        const int standsOn =
            maze->GetTileIdx(maze->m_nHeight - static_cast<int>(std::floor(at.y)) - 1,
                             static_cast<int>(std::floor(at.x)));
        // Without an offset both are the same tile, which is then simply checked twice.
        for (const int t : {tile, standsOn}) {
            // Has to stop the test, because the index is used on the tile array next.
            ASSERT_TRUE(maze->IsValidTileIdx(t));
            EXPECT_EQ(maze->m_arrTilesData[static_cast<std::size_t>(t)].m_eTileType,
                      ETileType::WALKABLE);
        }
        const DirectionVector2 d =
            DirectionVector2::GetDirectionVector2_FromType(start.m_eStartDirection);
        // The y part is negated since moving up lowers the row number: up, (0, 1), asks for row -
        // 1 and the same column. The step is taken from the tile stood on, not from the one named
        // in the data.
        const int ahead = maze->GetTileIdx_AddRowColumn(standsOn, -d.y, d.x);
        ASSERT_TRUE(maze->IsValidTileIdx(ahead));
        EXPECT_EQ(maze->m_arrTilesData[static_cast<std::size_t>(ahead)].m_eTileType,
                  ETileType::WALKABLE);
    }
    EXPECT_GT(mazes, 0);
}

// Checks the references the drawing code follows at run time. Most of that code skips a null
// renderer or animator quietly, so a broken link would show up as a missing overlay and not as an
// error.
TEST_F(NomzoContentTest, TheTemplateBuildsTheCharacterWithItsOverlays) {
    auto templ = kiln::AssetDatabase::Main().Find<kiln::Template>("Nomzo");
    ASSERT_TRUE(templ);
    kiln::GameObject* copy = kiln::Instantiate(*templ, nullptr);
    ASSERT_TRUE(copy);
    Nomzo* nomzo = copy->GetComponent<Nomzo>();
    ASSERT_TRUE(nomzo);
    ASSERT_TRUE(nomzo->m_pNomzoSpriteRenderer);
    EXPECT_EQ(nomzo->m_pNomzoSpriteRenderer->gameObject().name(), "Body");
    // Must be raised or lowered along with the template when a sprite overlay is added or removed.
    ASSERT_EQ(nomzo->m_arrNomzoSpriteEffectDescs.size(), 6u);
    for (const NomzoSpriteEffectDesc& desc : nomzo->m_arrNomzoSpriteEffectDescs) {
        // A null entry would draw as an empty overlay, because SetSprite assigns whatever the list
        // holds.
        for (const auto& sprite : desc.m_arrAnimationSprites) EXPECT_TRUE(sprite) << desc.n;
    }
    // The animated overlays are templates with a controller of their own.
    for (const NomzoAnimatorEffectDesc& desc : nomzo->m_arrNomzoAnimatorEffectDescs) {
        auto overlay = kiln::AssetDatabase::Main().Find<kiln::Template>(desc.m_pEffectPref);
        ASSERT_TRUE(overlay) << desc.n;
        kiln::GameObject* made = kiln::Instantiate(*overlay, nullptr);
        ASSERT_TRUE(made) << desc.n;
        // The search includes the children, so the animator need not sit on the template's root
        // object.
        const kiln::Animator* animator = made->GetComponentInChildren<kiln::Animator>();
        ASSERT_TRUE(animator) << desc.n;
        EXPECT_TRUE(animator->controller()) << desc.n;
    }
}

TEST_F(NomzoContentTest, TheBoltTemplateHasItsRendererAndAnimator) {
    auto templ = kiln::AssetDatabase::Main().Find<kiln::Template>("VK_Lightning");
    ASSERT_TRUE(templ);
    kiln::GameObject* copy = kiln::Instantiate(*templ, nullptr);
    ASSERT_TRUE(copy);
    VK_Lightning* bolt = copy->GetComponent<VK_Lightning>();
    ASSERT_TRUE(bolt);
    // Asserted before the element is read below, so an empty list ends the test here.
    ASSERT_EQ(bolt->m_arrSpellSpriteRenderers.size(), 1u);
    EXPECT_TRUE(bolt->m_arrSpellSpriteRenderers[0]);
    ASSERT_TRUE(bolt->m_pAnimator);
    EXPECT_TRUE(bolt->m_pAnimator->controller());
    // Init runs before maxWidth is read, so the width checked is that of an initialised bolt.
    bolt->Init(EInteractiveObjectType::VOLTRIK_LIGHTNING);
    EXPECT_FLOAT_EQ(bolt->maxWidth, 1.0f) << "one tile of bolt at scale 1";
}

}  // namespace
}  // namespace nomzo
