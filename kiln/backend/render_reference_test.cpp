// The fixture scene (tests/fixtures/render) drawn offscreen and compared with
// its reference image. Set NOMZO_UPDATE_REFERENCE=1 to write a new
// reference after a deliberate change, then look at it before keeping it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "kiln/backend/offscreen_device.h"
#include "kiln/backend/ttf_fonts.h"
#include "kiln/core/engine.h"
#include "kiln/data/asset.h"
#include "kiln/data/scene_loader.h"
#include "kiln/data/type_registry.h"
#include "kiln/kiln_types.h"
#include "kiln/render/font.h"
#include "kiln/render/render_assets.h"
#include "kiln/render/render_system.h"
#include "kiln/render/screen.h"

namespace kiln::backend {
namespace {

// The environment variable wins over the path built into the binary, so the tests can run against
// a source tree that has moved since the build.
std::filesystem::path Fixtures() {
    const char* env = std::getenv("NOMZO_SOURCE_DIR");
    return std::filesystem::path(env ? env : NOMZO_SOURCE_DIR) / "tests" / "fixtures" / "render";
}

// Installs the TrueType backend in Fonts for the length of one test. Fonts is handed a raw pointer
// while this object keeps the ownership, so the destructor clears that pointer in its body, before
// the member backend_ is destroyed.
class FontBackendScope {
public:
    FontBackendScope() {
        auto made = CreateTtfFontBackend();
        // On failure backend_ stays null and ok() reports it; a test must check ok() before it
        // draws text.
        if (made) backend_ = std::move(*made);
        Fonts::SetBackend(backend_.get());
    }
    ~FontBackendScope() {
        Fonts::SetBackend(nullptr);
        Fonts::Reset();
    }
    bool ok() const { return backend_ != nullptr; }

private:
    std::unique_ptr<FontBackend> backend_;
};

TEST(RenderReferenceTest, FixtureSceneMatchesItsReferenceImage) {
    FontBackendScope fonts;
    ASSERT_TRUE(fonts.ok());
    RegisterEngineTypes();
    // Lives outside the block below, so the pixels outlast the engine, the assets and the device.
    Texture shot(1, 1);
    {
        // Declared before the engine because the scene provider is given its address: locals die
        // in reverse order, so the engine goes first.
        AssetDatabase assets;
        AddRenderAssetProvider(assets, Fixtures() / "art");
        Fonts::AddAssetProvider(assets);
        Engine engine(std::make_unique<ManualFrameClock>());
        AddContentSceneProvider(engine.scenes(), Fixtures(), &assets);
        ASSERT_TRUE(engine.scenes().LoadScene("RenderTest")) << engine.scenes().lastError();
        // Scale and size are fixed so that the frame has the size of the stored reference.
        Screen::SetRenderScale(1.0f);
        Screen::Set(240, 320, 0.0f);
        OffscreenRenderDevice device;
        RenderSystem system(device);
        system.Render();
        ASSERT_TRUE(device.ReadPixels(shot));
        EXPECT_EQ(system.lastFrame().masks, 1);
        EXPECT_GT(device.fastQuads(), 10);
    }
    const auto reference = Fixtures() / "RenderTest.reference.png";
    // Writing a reference ends in a skip, not a pass, since nothing was compared.
    if (std::getenv("NOMZO_UPDATE_REFERENCE")) {
        ASSERT_TRUE(shot.SavePng(reference).Ok());
        GTEST_SKIP() << "wrote " << reference;
    }
    auto expectedPng = Texture::LoadPng(reference);
    ASSERT_TRUE(expectedPng) << expectedPng.error().Describe();
    const std::shared_ptr<Texture>& expected = *expectedPng;
    // The loop below reads both images at the coordinates of shot, so unequal sizes have to stop
    // the test here.
    ASSERT_EQ(expected->width(), shot.width());
    ASSERT_EQ(expected->height(), shot.height());
    // Exact but for the glyphs, which another FreeType may shade a little
    // differently: a channel may be off by a few steps, and a few pixels more.
    int off = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const Color32 a = shot.GetPixel32(x, y), b = expected->GetPixel32(x, y);
            // The largest difference of the four channels decides. A red of 200 against 208 gives
            // 8 and is accepted; against 209 it gives 9 and the pixel counts as off.
            const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b),
                                    std::abs(a.a - b.a)});
            off += d > 8;
        }
    }
    const int total = shot.width() * shot.height();
    // Half a percent may differ: 240 x 320 is 76800 pixels, so up to 384. EXPECT lets the test go
    // on, which the saving of the frame below relies on.
    EXPECT_LE(off, total / 200) << off << " of " << total
                                << " pixels differ; the frame was written to "
                                << (std::filesystem::temp_directory_path() /
                                    "RenderTest.actual.png");
    if (off > total / 200)
        (void)shot.SavePng(std::filesystem::temp_directory_path() / "RenderTest.actual.png");
}

TEST(TtfFontTest, DejaVuGivesMetricsInkAndFallbacks) {
    FontBackendScope fonts;
    ASSERT_TRUE(fonts.ok());
    auto font = Fonts::Default();
    ASSERT_TRUE(font) << "DejaVuSans.ttf (fonts-dejavu-core) is missing";
    GlyphAtlas* atlas = font->Atlas(32);
    ASSERT_TRUE(atlas);
    EXPECT_GT(atlas->metrics().ascent, 20.0f);
    EXPECT_GT(atlas->metrics().lineHeight, atlas->metrics().ascent);
    const auto& a = atlas->Get(U'A');
    EXPECT_FALSE(a.rect.empty());
    EXPECT_GT(a.advance, 10.0f);
    EXPECT_NEAR(a.bearingY, 0.0f, 1.0f);  // 'A' stands on the baseline
    const auto& g = atlas->Get(U'g');
    EXPECT_LT(g.bearingY, -3.0f);  // 'g' hangs below it
    EXPECT_TRUE(atlas->Get(U' ').rect.empty());
    EXPECT_GT(atlas->Get(U' ').advance, 0.0f);
    // A code point the font lacks still advances.
    EXPECT_GT(atlas->Get(U'\U000F0000').advance, 0.0f);
    auto missing = Fonts::FindFontFile("NoSuchFont.ttf");
    // ASSERT, because error() on the next line has a meaning only when the lookup failed.
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().Describe().find("fonts-dejavu-core"), std::string::npos);
    EXPECT_FALSE(Fonts::FindFontFile("../DejaVuSans.ttf"));
}

}  // namespace
}  // namespace kiln::backend
