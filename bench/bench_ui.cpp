// One frame of a UI screen with 500 widgets (50 rows of a background and
// nine cells, laid out by nested layout groups) into the offscreen target,
// beside the same frame with no UI at all.
//
// How to read it: BM_UiScreen500 / BM_EmptyFrame is what the screen costs
// over clearing and presenting the target; BM_UiScreen500Null is the engine
// side alone (layout pass, mesh checks, canvas walk, sorting and batching,
// no pixels), and BM_UiScreen500Moving the same when every row changes size
// every frame, so the layout really moves and meshes are rebuilt. Every frame
// runs the whole layout pass, as the engine's Layout phase does. Compare
// ratios, not times: they move with the machine.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "kiln/backend/offscreen_device.h"
#include "kiln/core/engine.h"
#include "kiln/render/render_system.h"
#include "kiln/render/screen.h"
#include "kiln/ui/canvas.h"
#include "kiln/ui/graphic.h"
#include "kiln/ui/layout_element.h"
#include "kiln/ui/layout_group.h"

namespace {

constexpr int kWidth = 576;
constexpr int kHeight = 1024;
constexpr int kRows = 50;
constexpr int kCells = 9;

struct Frame {
    explicit Frame(kiln::RenderDevice& device)
        : engine(std::make_unique<kiln::ManualFrameClock>()), render(device) {
        kiln::Screen::Set(kWidth, kHeight, 0.0f);
        render.Install(engine);
    }
    void Run() {
        static_cast<kiln::ManualFrameClock&>(engine.clock()).Advance(1.0 / 60.0);
        engine.RunFrame();
    }
    kiln::Engine engine;
    kiln::RenderSystem render;
};

// The screen: a full-screen canvas, a vertical list of rows, each a
// horizontal group of cells with preferred and flexible widths.
std::vector<kiln::LayoutElement*> BuildScreen() {
    using namespace kiln;
    RectTransform* root = RectTransform::Create("Canvas");
    root->gameObject().AddComponent<Canvas>();
    root->gameObject().AddComponent<CanvasScaler>();
    RectTransform* list = RectTransform::Create("List", root);
    list->SetAnchors({0, 0}, {1, 1});
    list->SetSizeDelta({});
    auto* column = list->gameObject().AddComponent<VerticalLayoutGroup>();
    column->spacing = 4;
    column->childForceExpandHeight = false;
    std::vector<LayoutElement*> rows;
    for (int r = 0; r < kRows; ++r) {
        RectTransform* row = RectTransform::Create("Row", list);
        row->gameObject().AddComponent<Graphic>()->color = Color::FromRgba8(40, 40, 80, 200);
        auto* rowSize = row->gameObject().AddComponent<LayoutElement>();
        rowSize->SetPreferredHeight(36);
        rows.push_back(rowSize);
        auto* group = row->gameObject().AddComponent<HorizontalLayoutGroup>();
        group->padding = {4, 4, 4, 4};
        group->spacing = 4;
        for (int c = 0; c < kCells; ++c) {
            RectTransform* cell = RectTransform::Create("Cell", row);
            cell->gameObject().AddComponent<Graphic>()->color =
                Color::FromRgba8(static_cast<std::uint8_t>(c * 28), 160, 90, 255);
            auto* e = cell->gameObject().AddComponent<LayoutElement>();
            e->SetPreferredWidth(static_cast<float>(40 + 8 * c));
            e->SetFlexibleWidth(c % 3 == 0 ? 1.0f : 0.0f);
        }
    }
    return rows;
}

void BM_EmptyFrame(benchmark::State& state) {
    kiln::backend::OffscreenRenderDevice device;
    Frame frame(device);
    for (auto _ : state) frame.Run();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

void BM_UiScreen500(benchmark::State& state) {
    kiln::backend::OffscreenRenderDevice device;
    Frame frame(device);
    BuildScreen();
    frame.Run();
    for (auto _ : state) frame.Run();
    state.SetItemsProcessed(state.iterations() * kRows * (kCells + 1));
}
BENCHMARK(BM_UiScreen500)->Unit(benchmark::kMicrosecond);

void BM_UiScreen500Null(benchmark::State& state) {
    kiln::NullRenderDevice device;
    Frame frame(device);
    BuildScreen();
    frame.Run();
    for (auto _ : state) frame.Run();
    state.SetItemsProcessed(state.iterations() * kRows * (kCells + 1));
}
BENCHMARK(BM_UiScreen500Null)->Unit(benchmark::kMicrosecond);

void BM_UiScreen500Moving(benchmark::State& state) {
    kiln::backend::OffscreenRenderDevice device;
    Frame frame(device);
    std::vector<kiln::LayoutElement*> rows = BuildScreen();
    frame.Run();
    int n = 0;
    for (auto _ : state) {
        const float h = 30.0f + static_cast<float>(n++ % 8);
        for (kiln::LayoutElement* row : rows) row->SetPreferredHeight(h);
        frame.Run();
    }
    state.SetItemsProcessed(state.iterations() * kRows * (kCells + 1));
}
BENCHMARK(BM_UiScreen500Moving)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
