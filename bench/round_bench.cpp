// One fixed step of a live classic round (four ghosts, a full maze of
// pellets, Nomzo moving) and one whole frame of it (update and drawing), with
// and without the drawing, beside the engine's empty frame. Read them as ratios: the step against
// the frame budget (a round runs 60 steps a second, so a step should cost well under 2 us here),
// the round's frame against the empty frame.
//
// The round is the shipped main scene's classic game, brought up headless on
// a manual clock with the null renderer and the silent audio device, and
// played until READY has let the actors go. Nomzo cannot die (its debug
// god mode), so the round stays live however long the benchmark runs.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "game/actors/nomzo/nomzo.h"
#include "game/game_setup.h"
#include "game/round/level_manager.h"
#include "game/round/logics.h"
#include "game/round/logics_manager.h"
#include "kiln/anim/animation_assets.h"
#include "kiln/audio/audio_system.h"
#include "kiln/audio/sound_loader.h"
#include "kiln/core/engine.h"
#include "kiln/core/worker_pool.h"
#include "kiln/data/scene_loader.h"
#include "kiln/data/type_registry.h"
#include "kiln/kiln_types.h"
#include "kiln/render/font.h"
#include "kiln/render/render_assets.h"
#include "kiln/render/render_device.h"
#include "kiln/render/render_system.h"
#include "kiln/render/screen.h"
#include "kiln/services/files.h"
#include "kiln/services/log.h"

namespace {

namespace fs = std::filesystem;

// The live round of the benchmark, built once.
struct LiveRound {
    kiln::Files files;
    std::unique_ptr<kiln::Files::ScopedCurrent> filesScope;
    kiln::ManualFrameClock* clock = nullptr;
    std::unique_ptr<kiln::Engine> engine;
    std::unique_ptr<kiln::AudioSystem> audio;
    kiln::NullRenderDevice device;
    std::unique_ptr<kiln::RenderSystem> render;
    bool ok = false;
    // Off: frames run without drawing, to read the update alone.
    bool draw = true;

    LiveRound() {
        const fs::path content = NOMZO_CONTENT;
        ::setenv("NOMZO_SETTINGS", (content / "settings/dev_settings.json").c_str(), 0);
        const fs::path data = fs::temp_directory_path() / "nomzo_round_bench";
        fs::remove_all(data);
        files.SetDataFolder(data);
        files.SetContentFolder(content);
        filesScope = std::make_unique<kiln::Files::ScopedCurrent>(files);
        kiln::Log::SetMinLevel(kiln::LogLevel::Error);
        kiln::RegisterEngineTypes();
        if (!nomzo::SetUpGame(content)) return;
        auto c = std::make_unique<kiln::ManualFrameClock>();
        clock = c.get();
        engine = std::make_unique<kiln::Engine>(std::move(c));
        kiln::AddContentSceneProvider(engine->scenes(), content);
        audio = std::make_unique<kiln::AudioSystem>(*engine, nullptr);
        render = std::make_unique<kiln::RenderSystem>(device);
        // Each frame is drawn as the program draws a headless frame (the
        // draw list, the canvases, the null device), so a cost that grows in
        // the drawing shows in the frames too.
        engine->AddPhaseHook(kiln::FramePhase::Render, [this] {
            if (draw) render->Render();
        });
        kiln::AssetDatabase& db = kiln::AssetDatabase::Main();
        kiln::AddRenderAssetProvider(db, content / "art");
        kiln::AddAnimationFolderProvider(db, content / "anim");
        kiln::AddSoundFolderProvider(db, content / "sounds");
        kiln::Screen::Set(576, 1024, 160.0f);
        if (!engine->scenes().LoadScene("sc_Classic")) return;
        nomzo::Nomzo::DEBUG_GODMODE = true;
        for (int i = 0; i < 400; ++i) Frame();
        nomzo::LevelManager* level = nomzo::CurrentLevelManager();
        ok = level != nullptr && !level->IsGameInPause();
    }

    std::int64_t frames = 0;

    void Frame() {
        ++frames;
        kiln::WorkerPool::Shared().WaitIdle();
        clock->Advance(1.0 / 60.0);
        engine->RunFrame();
    }
};

LiveRound& Round() {
    static LiveRound round;
    return round;
}

void BM_EmptyEngineFrame(benchmark::State& state) {
    kiln::ManualFrameClock* clock = nullptr;
    auto c = std::make_unique<kiln::ManualFrameClock>();
    clock = c.get();
    // A second engine while the round's lives would replace the current
    // one; the empty frame is measured first, on its own.
    kiln::Engine engine(std::move(c));
    for (auto _ : state) {
        clock->Advance(1.0 / 60.0);
        engine.RunFrame();
    }
}
BENCHMARK(BM_EmptyEngineFrame)->Unit(benchmark::kMicrosecond);

void BM_ClassicRoundFixedStep(benchmark::State& state) {
    LiveRound& round = Round();
    if (!round.ok) {
        state.SkipWithError("the classic round did not come up");
        return;
    }
    nomzo::LevelManager* level = nomzo::CurrentLevelManager();
    for (auto _ : state) level->StepUpdate(nomzo::TIME_STEP_UPDATE, nomzo::TIME_STEP_UPDATE);
}
BENCHMARK(BM_ClassicRoundFixedStep)->Unit(benchmark::kMicrosecond);

void BM_ClassicRoundFrame(benchmark::State& state) {
    LiveRound& round = Round();
    if (!round.ok) {
        state.SkipWithError("the classic round did not come up");
        return;
    }
    for (auto _ : state) round.Frame();
}
BENCHMARK(BM_ClassicRoundFrame)->Unit(benchmark::kMicrosecond);

// The same frame without the drawing: the update, the fixed steps, the audio
// mixing and the canvases' layout, against the frame budget of the update.
void BM_ClassicRoundFrameNoDraw(benchmark::State& state) {
    LiveRound& round = Round();
    if (!round.ok) {
        state.SkipWithError("the classic round did not come up");
        return;
    }
    round.draw = false;
    for (auto _ : state) round.Frame();
    round.draw = true;
}
BENCHMARK(BM_ClassicRoundFrameNoDraw)->Unit(benchmark::kMicrosecond);

// The same frame once the round has lived the argument's number of frames
// (each run ages the shared round further, so the arguments go up): a frame
// whose cost grows with the round's age shows here as a rising time.
void BM_ClassicRoundFrameAged(benchmark::State& state) {
    LiveRound& round = Round();
    if (!round.ok) {
        state.SkipWithError("the classic round did not come up");
        return;
    }
    while (round.frames < state.range(0)) round.Frame();
    for (auto _ : state) round.Frame();
}
BENCHMARK(BM_ClassicRoundFrameAged)
    ->Arg(1'000)
    ->Arg(30'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
