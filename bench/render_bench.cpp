// Drawing 5,000 sprites a frame into the offscreen target, beside a bare
// SDL2 loop that draws the same 5,000 textured quads with SDL's software
// renderer onto a surface (no window).
//
// How to read it: the ratio BM_EngineSprites5000 / BM_SdlSoftwareQuads5000
// is what the whole engine path (components, sorting, batching, our
// rasteriser) costs against hand-written SDL calls; BM_OffscreenQuads5000 is
// the rasteriser alone on the same quads, and BM_EngineSprites5000Null the
// engine side alone (no pixels). Compare ratios, not times: they move with
// the machine.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "kiln/backend/offscreen_device.h"
#include "kiln/core/engine.h"
#include "kiln/render/camera.h"
#include "kiln/render/render_system.h"
#include "kiln/render/screen.h"
#include "kiln/render/sprite_renderer.h"

namespace {

constexpr int kSprites = 5000;
constexpr int kWidth = 576;
constexpr int kHeight = 1024;
// Side in pixels of the texture and of each quad, and also the sprite's pixels per unit.
// DiscTexture relies on it being at most 32: its colours go up to 31 * 8 = 248, and a larger side
// would wrap them past 255.
constexpr int kSide = 32;

// A disc with a soft edge: blending matters, as in the game's sprites.
std::shared_ptr<kiln::Texture> DiscTexture() {
    auto t = kiln::Texture::Create(kSide, kSide);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - kSide / 2.0f;
            const float dy = static_cast<float>(y) + 0.5f - kSide / 2.0f;
            // The expression reduces to 15.5 minus the distance from the centre, clamped: opaque
            // up to 14.5, clear from 15.5. A distance of 15 gives 0.5, stored as alpha 127. Border
            // texels lie more than 15.5 away, so the disc never touches the texture's edge.
            const float cover =
                kiln::Clamp01(kSide / 2.0f - 1.0f - std::sqrt(dx * dx + dy * dy) + 0.5f);
            t->SetPixel32(x, y,
                          {255, static_cast<std::uint8_t>(x * 8), static_cast<std::uint8_t>(y * 8),
                           static_cast<std::uint8_t>(cover * 255.0f)});
        }
    }
    t->filterMode = kiln::FilterMode::Point;
    return t;
}

// Pixel positions of the quads' bottom-left corners, the same in every benchmark.
std::vector<kiln::Vec2> Positions() {
    std::vector<kiln::Vec2> out;
    std::uint32_t s = 12345;
    auto next = [&s] {
        // Unsigned arithmetic wraps by definition, so the fixed start value gives the same
        // sequence on each call. The shift keeps 24 bits, which a float holds exactly, and
        // dividing by 2^24 gives a value from 0 to just below 1.
        s = s * 1664525u + 1013904223u;
        return (s >> 8) / static_cast<float>(1u << 24);
    };
    // Corners stay within 544 by 992, so each quad lies wholly on the target and none is clipped.
    // Braces evaluate left to right, which fixes that x takes its draw before y.
    for (int i = 0; i < kSprites; ++i)
        out.push_back({next() * (kWidth - kSide), next() * (kHeight - kSide)});
    return out;
}

// The benchmarks call RenderSystem::Render on this scene directly and never RunFrame, so ticks and
// the other frame phases are not in their times.
struct EngineScene {
    EngineScene() : engine(std::make_unique<kiln::ManualFrameClock>()) {
        kiln::Screen::Set(kWidth, kHeight, 0.0f);
        auto* cam = kiln::GameObject::Create("Camera")->AddComponent<kiln::Camera>();
        // 1024 / 2 / 32 = 16 units, half the view's height.
        cam->orthographicSize = kHeight / 2.0f / kSide;  // one unit = one sprite = 32 pixels
        auto sprite = kiln::Sprite::Create(DiscTexture(), {0.0f, 0.0f}, static_cast<float>(kSide));
        const auto pos = Positions();
        for (int i = 0; i < kSprites; ++i) {
            auto* r = kiln::GameObject::Create("s")->AddComponent<kiln::SpriteRenderer>();
            r->sprite = sprite;
            // Seven interleaved orders: sprites 0, 7 and 14 share order 0, so drawing order
            // differs from creation order and the sort has work to do.
            r->sortingOrder = i % 7;
            // Moves the origin from the bottom-left pixel to the screen's centre and scales to
            // units: pixel (0, 0) becomes (-9, -16).
            r->transform().SetPosition(
                {(pos[static_cast<std::size_t>(i)].x - kWidth / 2.0f) / kSide,
                 (pos[static_cast<std::size_t>(i)].y - kHeight / 2.0f) / kSide});
        }
    }
    kiln::Engine engine;
};

// Declaration order matters: the system is destroyed before the device it was given, and the scene
// goes last.
void BM_EngineSprites5000(benchmark::State& state) {
    EngineScene scene;
    kiln::backend::OffscreenRenderDevice device;
    kiln::RenderSystem system(device);
    for (auto _ : state) {
        system.Render();
        benchmark::DoNotOptimize(device.target().GetPixels32().data());
    }
    state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_EngineSprites5000)->Unit(benchmark::kMillisecond);

void BM_EngineSprites5000Null(benchmark::State& state) {
    EngineScene scene;
    kiln::NullRenderDevice device;
    kiln::RenderSystem system(device);
    for (auto _ : state) system.Render();
    state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_EngineSprites5000Null)->Unit(benchmark::kMillisecond);

void BM_OffscreenQuads5000(benchmark::State& state) {
    auto tex = DiscTexture();
    const auto pos = Positions();
    std::vector<kiln::DrawVertex> v;
    std::vector<int> idx;
    for (int i = 0; i < kSprites; ++i) {
        const kiln::Vec2 p = pos[static_cast<std::size_t>(i)];
        // Index of this quad's first vertex, taken before its four are added. The second quad has
        // b = 4 and the triangles 4, 5, 6 and 4, 6, 7.
        const int b = static_cast<int>(v.size());
        const kiln::Color32 white{255, 255, 255, 255};
        v.push_back({p, white, {0, 0}});
        v.push_back({{p.x + kSide, p.y}, white, {1, 0}});
        v.push_back({{p.x + kSide, p.y + kSide}, white, {1, 1}});
        v.push_back({{p.x, p.y + kSide}, white, {0, 1}});
        idx.insert(idx.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    kiln::backend::OffscreenRenderDevice device;
    kiln::FrameSetup f;
    f.width = f.presentWidth = kWidth;
    f.height = f.presentHeight = kHeight;
    kiln::DrawBatch batch;
    batch.texture = tex.get();
    batch.vertices = v;
    batch.indices = idx;
    // The geometry is built once above, so only the device calls are timed, with all 5,000 quads
    // in a single batch.
    for (auto _ : state) {
        device.BeginFrame(f);
        device.SetMasks({});
        device.Draw(batch);
        device.EndFrame();
        benchmark::DoNotOptimize(device.target().GetPixels32().data());
    }
    state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_OffscreenQuads5000)->Unit(benchmark::kMillisecond);

void BM_SdlSoftwareQuads5000(benchmark::State& state) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    auto pixels = DiscTexture();
    SDL_Texture* tex =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kSide, kSide);
    // The last argument is the length of a row in bytes: 32 pixels of 4 bytes, 128.
    SDL_UpdateTexture(tex, nullptr, pixels->GetPixels32().data(), kSide * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    const auto pos = Positions();
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    for (auto _ : state) {
        SDL_SetRenderDrawColor(renderer, 16, 16, 40, 255);
        SDL_RenderClear(renderer);
        for (int i = 0; i < kSprites; ++i) {
            const kiln::Vec2 p = pos[static_cast<std::size_t>(i)];
            // SDL counts y down from the top, while Positions counts up from the bottom. A corner
            // at height 0 gives y = 1024 - 0 - 32 = 992, so the quad covers rows 992 to 1023. The
            // texture coordinates below put v = 0 on the lower edge, as BM_OffscreenQuads5000
            // does.
            const float x = p.x, y = static_cast<float>(kHeight) - p.y - kSide;
            const SDL_Color c{255, 255, 255, 255};
            const SDL_Vertex v[4] = {{{x, y + kSide}, c, {0, 1}},
                                     {{x + kSide, y + kSide}, c, {1, 1}},
                                     {{x + kSide, y}, c, {1, 0}},
                                     {{x, y}, c, {0, 0}}};
            SDL_RenderGeometry(renderer, tex, v, 4, idx, 6);
        }
        // SDL may queue render commands, so without the flush an iteration could end before its
        // quads reach the surface.
        SDL_RenderFlush(renderer);
        benchmark::DoNotOptimize(surface->pixels);
    }
    state.SetItemsProcessed(state.iterations() * kSprites);
    // The texture belongs to the renderer and the renderer draws into the surface, so they are
    // released in that order.
    SDL_DestroyTexture(tex);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_SdlSoftwareQuads5000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
