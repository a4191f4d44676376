#include "kiln/backend/sdl_render_device.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>

namespace kiln::backend {
namespace {

// SDL's software renderer draws into a plain surface, so the window's drawing
// device can be checked without a display.
class SdlRenderDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface_, nullptr) << SDL_GetError();
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
        device_ = CreateSdlRenderDevice(renderer_);
    }
    void TearDown() override {
        device_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }

    // A quad over the whole target in one colour, with no texture.
    void DrawFullQuad(Color32 colour) {
        const float s = static_cast<float>(kSize);
        const std::array<DrawVertex, 4> v{{{{0, 0}, colour, {0, 0}},
                                           {{s, 0}, colour, {1, 0}},
                                           {{s, s}, colour, {1, 1}},
                                           {{0, s}, colour, {0, 1}}}};
        const std::array<int, 6> i{0, 1, 2, 0, 2, 3};
        DrawBatch batch;
        batch.vertices = v;
        batch.indices = i;
        device_->Draw(batch);
    }

    Color32 CentrePixel() const {
        Color32 c;
        const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) +
                          static_cast<std::ptrdiff_t>(kSize / 2) * surface_->pitch;
        std::memcpy(&c, row + (kSize / 2) * 4, 4);
        return c;
    }

    static constexpr int kSize = 16;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<RenderDevice> device_;
};

TEST_F(SdlRenderDeviceTest, UntexturedGeometryBlendsOverWhatWasDrawnBefore) {
    device_->BeginFrame({.width = kSize,
                         .height = kSize,
                         .presentWidth = kSize,
                         .presentHeight = kSize,
                         .clearColor = Color{0.0f, 0.0f, 1.0f, 1.0f}});
    DrawFullQuad({0, 0, 0, 0});      // a fully transparent panel changes nothing
    DrawFullQuad({255, 0, 0, 128});  // a half-transparent red mixes with the blue
    device_->EndFrame();
    SDL_RenderPresent(renderer_);

    const Color32 c = CentrePixel();
    EXPECT_NEAR(c.r, 128, 2);
    EXPECT_EQ(c.g, 0);
    EXPECT_NEAR(c.b, 127, 2);
}

}  // namespace
}  // namespace kiln::backend
