/*
 * Checks the skin lookups on records built in code, first with nothing set and then with shared,
 * sprite-less and out-of-range entries.
 */
#include <gtest/gtest.h>

#include "game/actors/nomzo/nomzo_skin_data.h"
#include "kiln/render/sprite.h"
#include "kiln/render/texture.h"

namespace nomzo {
namespace {

using S = ENomzoAnimState;

TEST(NomzoSkinData, ANewSkinAnswersNothing) {
    const NomzoSkinData skin;
    for (int s = 0; s <= static_cast<int>(S::DEATH); ++s) {
        EXPECT_EQ(skin.GetSpriteData(static_cast<S>(s)), nullptr);
        EXPECT_EQ(skin.GetBodyNormalNbOfFrames(static_cast<S>(s)), 0);
        EXPECT_EQ(skin.GetBodyNormal(static_cast<S>(s), 0), nullptr);
    }
    EXPECT_EQ(skin.GetLifeSprite(), nullptr);
}

TEST(NomzoSkinData, FramesAreLookedUpThroughTheStatesIndexes) {
    // Entry 2 gets three frames with sprites, entry 1 a single frame without one, and entry 0
    // stays empty.
    auto texture = kiln::Texture::Create(4, 4, "skin_test");
    NomzoSkinData skin;
    skin.nomzoSpriteData.resize(3);
    std::vector<std::shared_ptr<kiln::Sprite>> sprites;
    for (int i = 0; i < 3; ++i) {
        sprites.push_back(
            kiln::Sprite::Create(texture, {0.5f, 0.5f}, 4.0f, "f" + std::to_string(i)));
        skin.nomzoSpriteData[2].bodyNormal.emplace_back().sprite = sprites.back();
    }
    skin.nomzoSpriteData[1].bodyNormal.emplace_back();  // a frame without a sprite
    skin.MOVE_UP = 2;
    skin.MOVE_DOWN = 2;
    skin.LOOK_UP = 1;
    skin.DEATH = 3;  // past the list: a content mistake, answered as none

    // Both states index entry 2, so the very same frame is expected, compared by address.
    EXPECT_EQ(skin.GetBodyNormal(S::MOVE_UP, 1), skin.GetBodyNormal(S::MOVE_DOWN, 1));
    // 7 % 3 = 1, hence the second sprite.
    EXPECT_EQ(skin.GetBodyNormal(S::MOVE_UP, 7)->sprite.get(), sprites[1].get());
    EXPECT_EQ(skin.GetBodyNormal(S::MOVE_UP, -1), nullptr);
    EXPECT_EQ(skin.GetBodyNormalNbOfFrames(S::MOVE_DOWN), 3);
    // The entry and its frame exist, but a frame without a sprite counts as none.
    EXPECT_EQ(skin.GetBodyNormal(S::LOOK_UP, 0), nullptr);
    EXPECT_EQ(skin.GetSpriteData(S::DEATH), nullptr);
    EXPECT_EQ(skin.GetBodyNormalNbOfFrames(S::DEATH), 0);
    // 10 is one past DEATH (9), so no index field belongs to it.
    EXPECT_EQ(skin.GetSpriteData(static_cast<S>(10)), nullptr);
}

}  // namespace
}  // namespace nomzo
