// The UI test scene (tests/fixtures/ui): a panel of every widget, run for a
// second of frames, drawn offscreen with the real fonts and compared with its
// reference image. Set NOMZO_UPDATE_REFERENCE=1 to write a new reference
// after a deliberate change, then look at it before keeping it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "kiln/anim/animation_assets.h"
#include "kiln/backend/offscreen_device.h"
#include "kiln/backend/ttf_fonts.h"
#include "kiln/core/engine.h"
#include "kiln/core/game_object.h"
#include "kiln/data/asset.h"
#include "kiln/data/scene_loader.h"
#include "kiln/data/type_registry.h"
#include "kiln/input/input.h"
#include "kiln/kiln_types.h"
#include "kiln/render/font.h"
#include "kiln/render/render_assets.h"
#include "kiln/render/render_system.h"
#include "kiln/render/screen.h"
#include "kiln/ui/canvas_group.h"
#include "kiln/ui/scroll_rect.h"
#include "kiln/ui/testing/demo_toggle.h"
#include "kiln/ui/text.h"

namespace kiln::backend {
namespace {

std::filesystem::path Fixture() {
    const char* env = std::getenv("NOMZO_SOURCE_DIR");
    return std::filesystem::path(env ? env : NOMZO_SOURCE_DIR) / "tests" / "fixtures" / "ui";
}

// Channels more than `step` apart count a pixel as different.
int DifferentPixels(const Texture& a, const Texture& b, int step) {
    int off = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const Color32 p = a.GetPixel32(x, y), q = b.GetPixel32(x, y);
            const int d = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b),
                                    std::abs(p.a - q.a)});
            off += d > step;
        }
    }
    return off;
}

TEST(UiReferenceTest, WidgetPanelMatchesItsReferenceImage) {
    auto fonts = CreateTtfFontBackend();
    ASSERT_TRUE(fonts) << fonts.error().Describe();
    Fonts::SetBackend(fonts->get());
    struct FontsOff {
        ~FontsOff() {
            Fonts::SetBackend(nullptr);
            Fonts::Reset();
        }
    } fontsOff;
    RegisterEngineTypes();
    RegisterComponents<DemoToggle>();
    Input::Get().BeginFrame();

    Texture shot(1, 1);
    {
        AssetDatabase assets;
        AddRenderAssetProvider(assets, Fixture() / "art");
        AddAnimationFolderProvider(assets, Fixture() / "anim");
        Fonts::AddAssetProvider(assets);
        Engine engine(std::make_unique<ManualFrameClock>());
        AddContentSceneProvider(engine.scenes(), Fixture() / "scenes", &assets);
        Screen::SetRenderScale(1.0f);
        Screen::Set(576, 1024, 0.0f);
        ASSERT_TRUE(engine.scenes().LoadScene("UiTest")) << engine.scenes().lastError();
        for (int i = 0; i < 60; ++i) {
            static_cast<ManualFrameClock&>(engine.clock()).Advance(1.0 / 60.0);
            engine.RunFrame();
        }

        // What the picture should show, checked on the objects too.
        GameObject* popup = GameObject::Find("Popup");
        ASSERT_TRUE(popup);
        EXPECT_NEAR(popup->GetComponent<CanvasGroup>()->alpha, 1.0f / 1.5f, 0.02f);
        GameObject* scroll = GameObject::Find("ScrollView");
        ASSERT_TRUE(scroll);
        EXPECT_FLOAT_EQ(scroll->GetComponent<ScrollRect>()->verticalNormalizedPosition(), 1.0f);
        GameObject* best = GameObject::Find("BestFit");
        ASSERT_TRUE(best);
        const Text* bestText = best->GetComponentInChildren<Text>();
        ASSERT_TRUE(bestText);
        const int size = bestText->cachedTextGenerator().fontSizeUsedForBestFit();
        EXPECT_LT(size, 64);
        EXPECT_GT(size, 12);

        OffscreenRenderDevice device;
        RenderSystem system(device);
        system.Render();
        ASSERT_TRUE(device.ReadPixels(shot));
    }
    const auto reference = Fixture() / "UiTest.reference.png";
    if (std::getenv("NOMZO_UPDATE_REFERENCE")) {
        ASSERT_TRUE(shot.SavePng(reference).Ok());
        GTEST_SKIP() << "wrote " << reference;
    }
    auto expectedPng = Texture::LoadPng(reference);
    ASSERT_TRUE(expectedPng) << expectedPng.error().Describe();
    const std::shared_ptr<Texture>& expected = *expectedPng;
    ASSERT_EQ(expected->width(), shot.width());
    ASSERT_EQ(expected->height(), shot.height());
    // Exact but for the glyphs, which another FreeType may shade a little
    // differently: a channel may be off by a few steps, and a few pixels more.
    const int off = DifferentPixels(shot, *expected, 8);
    const int total = shot.width() * shot.height();
    const auto actual = std::filesystem::temp_directory_path() / "UiTest.actual.png";
    if (off > total / 200) (void)shot.SavePng(actual);
    EXPECT_LE(off, total / 200) << off << " of " << total
                                << " pixels differ; the frame was written to " << actual;
}

}  // namespace
}  // namespace kiln::backend
