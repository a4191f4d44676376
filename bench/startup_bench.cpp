// The start of the game: the CPU time a fresh process spends bringing the
// game up headless, as the program does, to the first frame of the first
// scene (the splash scene with its title) and to the first frame of a
// classic round (the shipped classic scene, until the round object's
// managers are up and the round has been drawn once).
//
// Every iteration is a fresh process (a fork made before anything of the game
// exists), since a start-up happens once per process: the managers, the
// asset database and the loaded bundles are process-wide. The child measures
// its own CPU time over all its threads (the worker included) from the
// game's set-up to the end of the target frame and hands it to the benchmark
// as the iteration's time; the wall time and the frame count are counters.
// Read the figures as ratios of runs made back to back on the same machine.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "game/core/bundles/ab_settings.h"
#include "game/game_setup.h"
#include "game/round/logics.h"
#include "game/round/logics_manager.h"
#include "game/round_model/model/round_access.h"
#include "kiln/anim/animation_assets.h"
#include "kiln/audio/audio_system.h"
#include "kiln/audio/sound_loader.h"
#include "kiln/backend/ttf_fonts.h"
#include "kiln/core/engine.h"
#include "kiln/core/worker_pool.h"
#include "kiln/data/scene_loader.h"
#include "kiln/data/type_registry.h"
#include "kiln/kiln_types.h"
#include "kiln/net/http.h"
#include "kiln/render/font.h"
#include "kiln/render/render_assets.h"
#include "kiln/render/render_device.h"
#include "kiln/render/render_system.h"
#include "kiln/render/screen.h"
#include "kiln/services/files.h"
#include "kiln/services/log.h"

namespace {

namespace fs = std::filesystem;

enum class Target { FirstScene, ClassicRound };

// What a child reports through its pipe.
struct Measure {
    double cpuSeconds = 0.0;
    double wallSeconds = 0.0;
    std::int64_t frames = 0;
    bool ok = false;
};

double Seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

bool RoundIsUp() {
    const nomzo::Logics* logics = nomzo::round_access::RoundObject();
    return logics != nullptr && logics->AreManagersInitialized();
}

// The program's headless start (app/app_loop.cpp) with the null renderer and
// unpaced frames, up to the target frame.
Measure StartUp(Target target, const fs::path& data) {
    Measure m;
    const double cpu0 = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    const double wall0 = Seconds(CLOCK_MONOTONIC);
    const fs::path content = NOMZO_CONTENT;
    kiln::Files files;
    files.SetDataFolder(data);
    files.SetContentFolder(content);
    nomzo::AssetBundlesSettingsAbstract::SetEmbeddedPathOverride(NOMZO_SHIPPED);
    kiln::Files::ScopedCurrent filesScope(files);
    kiln::Log::SetMinLevel(kiln::LogLevel::Error);
    kiln::WorkerPool::SetSharedThreadCount(1);
    kiln::RegisterEngineTypes();
    if (!nomzo::SetUpGame(content)) return m;
    auto c = std::make_unique<kiln::ManualFrameClock>();
    kiln::ManualFrameClock* clock = c.get();
    kiln::Engine engine(std::move(c));
    kiln::AddContentSceneProvider(engine.scenes(), content);
    kiln::AudioSystem audio(engine, nullptr);
    kiln::HttpSystem http(engine);
    nomzo::AllowLoopbackBackend(http.client());
    kiln::NullRenderDevice device;
    kiln::RenderSystem render(device);
    auto fonts = kiln::backend::CreateTtfFontBackend();
    kiln::Fonts::SetBackend(fonts ? fonts->get() : nullptr);
    kiln::AssetDatabase& db = kiln::AssetDatabase::Main();
    kiln::AddRenderAssetProvider(db, content / "art");
    kiln::Fonts::AddAssetProvider(db);
    kiln::AddAnimationFolderProvider(db, content / "anim");
    kiln::AddSoundFolderProvider(db, content / "sounds");
    kiln::Screen::Set(576, 1024, 160.0f);
    const char* scene = target == Target::FirstScene ? "sc_Splash" : "sc_Classic";
    if (!engine.scenes().LoadScene(scene)) return m;
    engine.AddPhaseHook(kiln::FramePhase::Render, [&] { render.Render(); });
    engine.AddPhaseHook(kiln::FramePhase::DeferredDestroy,
                        [] { kiln::WorkerPool::Shared().WaitIdle(); });
    constexpr std::int64_t kMaxFrames = 600;
    while (m.frames < kMaxFrames) {
        clock->Advance(1.0 / 60.0);
        kiln::WorkerPool::Shared().WaitIdle();
        const bool up = RoundIsUp();
        engine.RunFrame();
        ++m.frames;
        // The round's first frame is the one that runs with its managers up.
        if (target == Target::FirstScene || up) {
            m.ok = true;
            break;
        }
    }
    m.cpuSeconds = Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0;
    m.wallSeconds = Seconds(CLOCK_MONOTONIC) - wall0;
    return m;
}

// One start-up in a fresh child process; ok is false when it failed.
Measure StartUpInChild(Target target, const fs::path& data) {
    fs::remove_all(data);
    fs::create_directories(data);
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return {};
    }
    if (pid == 0) {
        close(fds[0]);
        const Measure m = StartUp(target, data);
        // The child ends without its teardown, which is not part of a start.
        const ssize_t written = write(fds[1], &m, sizeof m);
        _exit(written == static_cast<ssize_t>(sizeof m) ? 0 : 1);
    }
    close(fds[1]);
    Measure m;
    const ssize_t got = read(fds[0], &m, sizeof m);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (got != static_cast<ssize_t>(sizeof m) || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return {};
    }
    return m;
}

void Run(benchmark::State& state, Target target) {
    const fs::path data =
        fs::temp_directory_path() / ("nomzo_startup_bench_" + std::to_string(getpid()));
    double wall = 0.0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        const Measure m = StartUpInChild(target, data);
        if (!m.ok) {
            state.SkipWithError("the game did not come up to the target frame");
            break;
        }
        state.SetIterationTime(m.cpuSeconds);
        wall += m.wallSeconds;
        frames = m.frames;
    }
    fs::remove_all(data);
    state.counters["wall_ms"] = benchmark::Counter(wall * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["frames"] = static_cast<double>(frames);
}

void BM_StartToFirstSceneFrame(benchmark::State& state) {
    Run(state, Target::FirstScene);
}
BENCHMARK(BM_StartToFirstSceneFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_StartToClassicRoundFrame(benchmark::State& state) {
    Run(state, Target::ClassicRound);
}
BENCHMARK(BM_StartToClassicRoundFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
