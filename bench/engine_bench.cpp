// The engine's cost per object and frame. BM_EngineFrame runs whole frames
// over N active objects that each have a component with a Tick;
// BM_BareVirtualTicks makes the same N virtual calls from a plain vector.
// Read the ratio of the two times: it is what the frame loop, the tick
// registry and the phases cost on top of the calls the game asks for.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "kiln/core/engine.h"

namespace {

class Counter : public kiln::Component {
public:
    void Tick() override { benchmark::DoNotOptimize(++ticks_); }

private:
    int ticks_ = 0;
};

void BM_EngineFrame(benchmark::State& state) {
    kiln::Engine engine(std::make_unique<kiln::ManualFrameClock>());
    auto& clock = static_cast<kiln::ManualFrameClock&>(engine.clock());
    for (int i = 0; i < state.range(0); ++i) kiln::GameObject::Create("o")->AddComponent<Counter>();
    engine.RunFrame();  // everything started
    for (auto _ : state) {
        clock.Advance(1.0 / 60.0);
        engine.RunFrame();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EngineFrame)->Arg(0)->Arg(10000);

void BM_BareVirtualTicks(benchmark::State& state) {
    std::vector<std::unique_ptr<kiln::Component>> owned;
    std::vector<kiln::Component*> list;
    for (int i = 0; i < state.range(0); ++i) {
        owned.push_back(std::make_unique<Counter>());
        list.push_back(owned.back().get());
    }
    for (auto _ : state) {
        for (kiln::Component* c : list) c->Tick();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BareVirtualTicks)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
