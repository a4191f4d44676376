/*
 * Tests the animation records from three sides: frame selection by progress, reading and labelling
 * from JSON, and drawing onto renderers. The fixture registers a sprite named "spark" in the main
 * asset database, because records read from JSON find their sprites there by name. The timing test
 * needs no sprites and uses frames with empty modules.
 */
#include "game/round_model/anim/animations_data.h"

#include <gtest/gtest.h>

#include <string>

#include "game/core/testing/core_test_fixture.h"
#include "kiln/core/game_object.h"
#include "kiln/data/asset.h"
#include "kiln/render/sprite_renderer.h"
#include "kiln/render/texture.h"

namespace nomzo {
namespace {

class AnimationsDataTest : public testing::CoreTest {
protected:
    AnimationsDataTest() {
        auto texture = kiln::Texture::Create(8, 8);
        sprite_ = kiln::Sprite::Create(texture, {0.5f, 0.5f}, 8.0f, "spark");
        kiln::AssetDatabase::Main().Add(sprite_);
    }
    ~AnimationsDataTest() override {
        // The main database is shared, so the sprite is taken out again and its name does not
        // carry over into other tests.
        kiln::AssetDatabase::Main().Remove("spark", typeid(kiln::Sprite));
    }

    // Builds a frame whose modules are default ones without a sprite, enough for timing; a test
    // that draws sets the sprites itself.
    static FrameData Frame(int gameFrames, int modules = 1) {
        FrameData f;
        f.numberOfGameFrames = gameFrames;
        f.modules.resize(static_cast<std::size_t>(modules));
        return f;
    }

    std::shared_ptr<kiln::Sprite> sprite_;
};

TEST_F(AnimationsDataTest, FramesByProgressLoopingAndNot) {
    AnimationData a;
    a.animation = "IDLE";
    a.frames = {Frame(2), Frame(1), Frame(3)};
    a.UpdateName();
    ASSERT_EQ(a.numberOfGameFrames, 6);
    // Frames of 2, 1 and 3 game frames fill counts 0 to 5. Counts 6 and 7 wrap to progress 0 and
    // 1, which is the first frame again.
    const int expected[] = {0, 0, 1, 2, 2, 2, 0, 0};
    for (int count = 0; count < 8; ++count) {
        EXPECT_EQ(a.GetFrameIndexAt(a.GetProgress(count)), expected[count]) << count;
    }
    a.loop = false;
    EXPECT_EQ(a.GetFrameIndexAt(a.GetProgress(6)), 2) << "a non-looping animation keeps its last";
    EXPECT_EQ(a.GetFrameIndexAt(a.GetProgress(100)), 2);
    // The length is 6, so progress 5 is the last game frame and 4 is still one short.
    EXPECT_FALSE(a.IsFinishedAt(4));
    EXPECT_TRUE(a.IsFinishedAt(5));

    // Hand-written data whose total was never computed still wraps.
    AnimationData raw;
    // UpdateName is not called, so the stored total is 0 and the length comes from the frames: the
    // 0 counts as 1, plus 2 makes 3, and count 3 wraps to 0.
    raw.frames = {Frame(0), Frame(2)};
    EXPECT_EQ(raw.GetProgress(3), 0);
    EXPECT_EQ(AnimationData{}.GetProgress(10), 0);
    EXPECT_EQ(AnimationData{}.GetFrameAt(0), nullptr);
}

TEST_F(AnimationsDataTest, LookupByNameAndLabels) {
    // The document holds what the update has to repair: a frame count of 0, a scale of 0 and a
    // stored maximum of 1 for a frame of two modules. The unnamed animation is there so that an
    // empty name has something it could wrongly match.
    const std::string doc = R"({"nMaxNoOfModulesPerFrame": 1, "animations": [
        {"animation": "", "frames": []},
        {"animation": "BLINK", "loop": false, "frames": [
            {"numberOfGameFrames": 0, "modules": [
                {"sprite": "spark", "flipX": true, "rotation": 90, "scale": 0,
                 "useColor": true, "color": {"r": 1, "g": 0, "b": 0, "a": 1}, "layer": -10},
                {"sprite": null}]}]}]})";
    AnimationsData data = kiln::ReadRecord<AnimationsData>(doc);
    EXPECT_EQ(data.GetAnimation(""), nullptr) << "no name finds nothing, not the unnamed one";
    EXPECT_EQ(data.GetAnimation("WALK"), nullptr);
    ASSERT_NE(data.GetAnimation("BLINK"), nullptr);

    data.UpdateName();
    const AnimationData& blink = *data.GetAnimation("BLINK");
    EXPECT_EQ(data.GetMaxNoOfModulesPerFrame(), 2) << "raised to the widest frame";
    EXPECT_EQ(blink.frames[0].numberOfGameFrames, 1);
    EXPECT_EQ(blink.numberOfGameFrames, 1);
    const GameSpriteAndColorData& m = blink.frames[0].modules[0];
    EXPECT_FLOAT_EQ(m.scale, 1.0f) << "a stored scale of 0 draws at 1";
    // The label shows scale 0 although the field is now 1, because the text is written before the
    // scale is replaced.
    EXPECT_EQ(m.name,
              "spark\t\t flip: X\t- rotation: 90\t- scale: 0\t- color: RGBA(1.000, 0.000, 0.000, "
              "1.000)");
    // JSON null reads as no asset, which the label shows as NULL.
    EXPECT_EQ(blink.frames[0].modules[1].name, "NULL");
    EXPECT_EQ(blink.frames[0].name, "gameFrames=1 - 2 x modules: spark, NULL");
    EXPECT_EQ(blink.name, "\"BLINK\" - 1 x frames, 1 x gameFrames -> loop=False");

    // A sprite name that no sprite has is a mistake in the content.
    EXPECT_THROW(kiln::ReadRecord<GameSpriteData>(R"({"sprite": "nowhere"})"), kiln::JsonError);
    // Written back by name.
    EXPECT_NE(kiln::WriteRecord(m).find("\"sprite\":\"spark\""), std::string::npos);
}

TEST_F(AnimationsDataTest, FrameModulesGoToTheirRenderers) {
    std::vector<kiln::SpriteRenderer*> renderers;
    for (int i = 0; i < 3; ++i) {
        auto* go = kiln::GameObject::Create("sprite_" + std::to_string(i));
        auto* r = go->AddComponent<kiln::SpriteRenderer>();
        // The renderers start with a sprite and in black, so the checks can tell a renderer that
        // was reset from one that was never touched.
        r->sprite = sprite_;
        r->color = kiln::Color::Black();
        renderers.push_back(r);
    }
    FrameData f = Frame(1, 2);
    f.modules[0].sprite = sprite_;
    f.modules[0].flipY = true;
    f.modules[0].rotation = 180;
    f.modules[0].scale = 2.0f;
    f.modules[0].layer = EAnimationsDataModuleLayer::BACK;
    f.modules[1].sprite = sprite_;
    f.modules[1].useColor = true;
    f.modules[1].color = {0, 1, 0, 1};
    ApplyFrameModules(&f, renderers, 100, 200);

    EXPECT_TRUE(renderers[0]->flipY);
    EXPECT_FLOAT_EQ(renderers[0]->transform().localRotation(), 180.0f);
    EXPECT_FLOAT_EQ(renderers[0]->transform().localScale().x, 2.0f);
    EXPECT_EQ(renderers[0]->sortingOrder, 101);
    // Module 0 leaves useColor off, so its renderer turns from black to white instead of keeping
    // its old colour.
    EXPECT_EQ(renderers[0]->color, kiln::Color::White());
    EXPECT_EQ(renderers[1]->sortingOrder, 202);
    EXPECT_EQ(renderers[1]->color, (kiln::Color{0, 1, 0, 1}));
    // More renderers than modules: the rest are empty and white.
    EXPECT_FALSE(renderers[2]->sprite);
    EXPECT_EQ(renderers[2]->color, kiln::Color::White());
}

}  // namespace
}  // namespace nomzo
