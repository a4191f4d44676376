#include "app/app_loop.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "game/core/bundles/ab_settings.h"
#include "game/game_setup.h"
#include "game/round/record_dump.h"
#include "game/screens/meta/startup/title_screen.h"
#include "kiln/anim/animation_assets.h"
#include "kiln/audio/audio_system.h"
#include "kiln/audio/sound_loader.h"
#include "kiln/backend/offscreen_device.h"
#include "kiln/backend/sdl_audio.h"
#include "kiln/backend/sdl_platform.h"
#include "kiln/backend/ttf_fonts.h"
#include "kiln/core/engine.h"
#include "kiln/core/worker_pool.h"
#include "kiln/data/asset.h"
#include "kiln/data/dump.h"
#include "kiln/data/scene_loader.h"
#include "kiln/data/type_registry.h"
#include "kiln/input/input.h"
#include "kiln/kiln_types.h"
#include "kiln/net/http.h"
#include "kiln/platform/input_script.h"
#include "kiln/platform/platform.h"
#include "kiln/render/font.h"
#include "kiln/render/render_assets.h"
#include "kiln/render/render_system.h"
#include "kiln/render/screen.h"
#include "kiln/render/texture.h"
#include "kiln/services/expected.h"
#include "kiln/services/files.h"
#include "kiln/services/log.h"
#include "kiln/services/random.h"
#include "kiln/ui/screen_rect.h"

namespace nomzo {

namespace {

struct Options {
    bool headless = false;
    std::int64_t frames = 0;  // 0: until the window closes
    double dt = 1.0 / 60.0;
    // Headless frames follow real time (one --dt each), so that exchanges
    // with a server finish within the frames they are given.
    bool realTime = false;
    std::optional<std::uint64_t> seed;
    std::string dataDir;
    // Empty: the installed content beside the program, else the build's.
    std::string contentDir;
    // Empty: the packed bundles that go with the default content, the
    // content folder's own with a content folder given.
    std::string shippedDir;
    std::string inputFile;
    std::string dumpFile;
    std::string screenshotFile;
    std::string scene;
    int width = 576;
    int height = 1024;
    // A window with no size given fits the screen at the game's aspect.
    bool sizeGiven = false;
};

// Keeps the app's paused and focused state and tells the components only
// about real changes, the way a phone reports them.
class AppState {
public:
    explicit AppState(kiln::Engine& engine) : engine_(engine) {}
    void Handle(kiln::AppEvent e) {
        switch (e) {
            case kiln::AppEvent::FocusLost:
            case kiln::AppEvent::Minimized:
                SetFocus(false);
                SetPaused(true);
                break;
            case kiln::AppEvent::FocusGained:
            case kiln::AppEvent::Restored:
                SetPaused(false);
                SetFocus(true);
                break;
            case kiln::AppEvent::Quit:
                engine_.RequestQuit();
                break;
        }
    }
    void SetPaused(bool paused) {
        if (paused_ == paused) return;
        paused_ = paused;
        engine_.SendAppPaused(paused);
    }
    void SetFocus(bool focused) {
        if (focused_ == focused) return;
        focused_ = focused;
        engine_.SendAppFocusChanged(focused);
    }

private:
    kiln::Engine& engine_;
    bool paused_ = false;
    bool focused_ = true;
};

void ApplyScripted(const kiln::ScriptedEvent& e, kiln::Input& input, AppState& app,
                   kiln::Engine& engine) {
    using K = kiln::ScriptedEvent::Kind;
    switch (e.kind) {
        case K::TouchDown:
            input.PointerDown(e.position);
            break;
        case K::TouchMove:
            input.PointerMove(e.position);
            break;
        case K::TouchUp:
            input.PointerUp(e.position);
            break;
        case K::Wheel:
            input.AddScroll(e.position);
            break;
        case K::KeyDown:
            input.SetKey(e.key, true);
            break;
        case K::KeyUp:
            input.SetKey(e.key, false);
            break;
        case K::Back:
            input.SetKey(kiln::Key::Back, true);
            break;
        case K::Text:
            input.AddText(e.text);
            break;
        case K::Pause:
            app.SetPaused(true);
            break;
        case K::Resume:
            app.SetPaused(false);
            break;
        case K::FocusLost:
            app.SetFocus(false);
            break;
        case K::FocusGained:
            app.SetFocus(true);
            break;
        case K::Quit:
            engine.RequestQuit();
            break;
        case K::TapObject:
        case K::PressObject:
        case K::Release:
            break;  // FrameInput resolves them in their frame
    }
}

kiln::Expected<std::string> FirstSceneName(const Options& options) {
    if (!options.scene.empty()) return options.scene;
    const auto path = std::filesystem::path(options.contentDir) / "boot.json";
    auto text = kiln::Files::ReadText(path);
    if (!text.Ok()) return kiln::Unexpected{path.string(), text.error};
    try {
        const auto doc = nlohmann::json::parse(text.value);
        if (doc.contains("firstScene") && doc["firstScene"].is_string()) {
            return doc["firstScene"].get<std::string>();
        }
        return kiln::Unexpected{path.string(), "'firstScene' must name a scene"};
    } catch (const nlohmann::json::exception& e) {
        return kiln::Unexpected{path.string(), e.what()};
    }
}

// Where the engine's own asset kinds live in a content folder.
void AddEngineContentProviders(const std::filesystem::path& content) {
    kiln::AssetDatabase& db = kiln::AssetDatabase::Main();
    kiln::AddRenderAssetProvider(db, content / "art");
    kiln::Fonts::AddAssetProvider(db);
    kiln::AddAnimationFolderProvider(db, content / "anim");
    kiln::AddSoundFolderProvider(db, content / "sounds");
}

// The content and bundle folders when no option names them. An installed
// program finds them relative to itself (<prefix>/bin/nomzo and
// <prefix>/share/nomzo), so a prefix can move as a whole; a program in the
// build tree uses the sources' content and the build's packed bundles.
struct DataFolders {
    std::string content;
    std::string shipped;
};

DataFolders DefaultDataFolders() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const std::filesystem::path share =
            (program.parent_path() / NOMZO_INSTALLED_DATA_FROM_BIN).lexically_normal();
        if (std::filesystem::is_directory(share / "content", error)) {
            return {(share / "content").string(), share.string()};
        }
    }
    return {NOMZO_DEFAULT_CONTENT_DIR, NOMZO_DEFAULT_SHIPPED_DIR};
}

// Why a file the run is to write at its end cannot be written there; empty
// when it can (or none is asked for).
std::string OutputFileProblem(const std::string& file) {
    if (file.empty()) return {};
    const std::filesystem::path path(file);
    if (!path.has_filename()) return "names a folder, not a file";
    std::error_code error;
    // A folder of that name would only be found out after the whole run,
    // when the write over it fails.
    if (std::filesystem::is_directory(path, error)) return "names a folder, not a file";
    const std::filesystem::path folder = path.parent_path();
    if (folder.empty() || std::filesystem::is_directory(folder, error)) return {};
    return "there is no folder " + folder.string();
}

bool WriteDump(const std::string& file) {
    const std::string text = DumpGameState().dump(2);
    return kiln::Files::WriteText(file, text).Ok();
}

void ChooseDataFolders(Options& options) {
    if (!options.contentDir.empty()) return;
    DataFolders defaults = DefaultDataFolders();
    options.contentDir = std::move(defaults.content);
    if (options.shippedDir.empty()) options.shippedDir = std::move(defaults.shipped);
}

kiln::Expected<std::optional<kiln::InputScript>> LoadInputScript(const std::string& file) {
    if (file.empty()) return std::optional<kiln::InputScript>();
    auto text = kiln::Files::ReadText(file);
    if (!text.Ok()) return kiln::Unexpected{file, text.error};
    auto parsed = kiln::InputScript::Parse(text.value);
    if (!parsed) return kiln::Unexpected{file, parsed.error().Describe()};
    return std::optional<kiln::InputScript>(std::move(*parsed));
}

kiln::Expected<std::unique_ptr<kiln::Platform>> CreatePlatform(const Options& options) {
    if (options.headless) {
        return std::unique_ptr<kiln::Platform>(
            std::make_unique<kiln::NullPlatform>(options.width, options.height));
    }
    kiln::backend::WindowSettings window;
    window.width = options.width;
    window.height = options.height;
    window.fitToDisplay = !options.sizeGiven;
    window.keepLastFrame = !options.screenshotFile.empty();
    return kiln::backend::CreateSdlPlatform(window);
}

// Headless there is no window to draw into: offscreen when a screenshot is
// wanted, nowhere otherwise. Null when the platform has a device of its own.
std::unique_ptr<kiln::RenderDevice> HeadlessRenderDevice(const Options& options,
                                                         kiln::Platform& platform) {
    if (platform.renderDevice()) return nullptr;
    if (options.screenshotFile.empty()) return std::make_unique<kiln::NullRenderDevice>();
    return std::make_unique<kiln::backend::OffscreenRenderDevice>();
}

// The screenshot is of the last frame, so the frames before it need not be
// rasterised, which is most of a long headless run's time. A frame may be the
// last when it is the last one counted, or when the run was asked to end
// before it is drawn (a quit, a start-up problem); a run without a count
// draws them all.
bool MayBeTheLastFrame(kiln::Engine& engine, const Options& options) {
    return options.frames <= 0 || engine.time().frameCount >= options.frames ||
           engine.quitRequested() || !TitleScreen::StartUpProblem().empty();
}

// Texts are drawn through the TrueType backend while this lives.
class FontsOn {
public:
    FontsOn() {
        auto made = kiln::backend::CreateTtfFontBackend();
        if (made) {
            backend_ = std::move(*made);
        } else {
            kiln::Log::Error("texts are not drawn: {}", made.error().Describe());
        }
        kiln::Fonts::SetBackend(backend_.get());
    }
    ~FontsOn() { kiln::Fonts::SetBackend(nullptr); }
    FontsOn(const FontsOn&) = delete;
    FontsOn& operator=(const FontsOn&) = delete;

private:
    std::unique_ptr<kiln::FontBackend> backend_;
};

kiln::Expected<void> LoadFirstScene(kiln::Engine& engine, const Options& options) {
    auto first = FirstSceneName(options);
    if (!first) return kiln::Unexpected{first.error()};
    if (auto loaded = engine.scenes().LoadScene(*first); !loaded) {
        return kiln::Unexpected{"cannot load scene '" + *first + "'", loaded.error().what};
    }
    return {};
}

// Where a scripted tap or press of an object lands: its point of the
// object's rect (the centre unless the script says) as the last frame laid
// it out, which is what a player sees
// when the frame's input comes. Why not, when it cannot be tapped.
kiln::Expected<kiln::Vec2> ScriptedTapPoint(const std::string& path, kiln::Vec2 inRect) {
    const kiln::GameObject* object = kiln::FindActiveObjectByPath(path);
    if (object == nullptr) return kiln::Unexpected{path, "no active object has this path"};
    const std::optional<kiln::Rect> rect = kiln::ScreenRectOf(*object);
    if (!rect) return kiln::Unexpected{path, "the object is no element of an active canvas"};
    const kiln::Vec2 centre{rect->x + rect->width * inRect.x, rect->y + rect->height * inRect.y};
    const kiln::Rect screen{0.0f, 0.0f, static_cast<float>(kiln::Screen::width()),
                            static_cast<float>(kiln::Screen::height())};
    if (!screen.Contains(centre)) {
        return kiln::Unexpected{path, fmt::format("its point ({}, {}) is off the "
                                                  "{}x{} screen",
                                                  centre.x, centre.y, screen.width, screen.height)};
    }
    return centre;
}

// Each frame's platform events: the OS's, then the input script's.
class FrameInput {
public:
    FrameInput(kiln::Engine& engine, kiln::Platform& platform,
               std::optional<kiln::InputScript> script)
        : engine_(engine), platform_(platform), script_(std::move(script)), app_(engine) {}

    void Pump() {
        kiln::Input& input = kiln::Input::Get();
        input.BeginFrame();
        if (releaseBack_) {
            input.SetKey(kiln::Key::Back, false);
            releaseBack_ = false;
        }
        // A tap's release comes in the frame after its press, like a click's.
        if (releaseTapAt_) {
            input.PointerUp(*releaseTapAt_);
            releaseTapAt_.reset();
        }
        for (kiln::AppEvent e : platform_.PumpEvents(input)) app_.Handle(e);
        kiln::Screen::Set(platform_.width(), platform_.height(), platform_.dpi());
        if (!script_ || !problem_.empty()) return;
        const std::int64_t frame = kiln::Time::frameCount();
        for (const auto* e : script_->EventsAt(frame)) {
            using K = kiln::ScriptedEvent::Kind;
            if (e->kind == K::TapObject || e->kind == K::PressObject) {
                auto at = ScriptedTapPoint(e->text, e->position);
                if (!at) {
                    // The rest of the script was written for a screen that
                    // is not there: the run ends, naming what was missing.
                    problem_ = fmt::format("input script, frame {}: cannot {} '{}': {}", frame,
                                           e->kind == K::TapObject ? "tap" : "press", e->text,
                                           at.error().what);
                    engine_.RequestQuit();
                    return;
                }
                input.PointerDown(*at);
                if (e->kind == K::TapObject) releaseTapAt_ = *at;
            } else if (e->kind == K::Release) {
                input.PointerUp(input.mousePosition());
            } else {
                ApplyScripted(*e, input, app_, engine_);
            }
            // A scripted back press lasts one frame: down in its frame, up in the next.
            if (e->kind == K::Back) releaseBack_ = true;
        }
    }

    // Why the script could not be played to its end; empty when it could.
    const std::string& problem() const { return problem_; }

private:
    kiln::Engine& engine_;
    kiln::Platform& platform_;
    std::optional<kiln::InputScript> script_;
    AppState app_;
    bool releaseBack_ = false;
    std::optional<kiln::Vec2> releaseTapAt_;
    std::string problem_;
};

// Sleeps between frames when they follow real time: the window's target
// frame rate, or --dt with --real-time headless.
class FramePacer {
public:
    explicit FramePacer(const Options& options) : options_(options) {}

    void WaitForNextFrame(int targetFrameRate) {
        const bool paced = options_.headless ? options_.realTime : targetFrameRate > 0;
        if (!paced) return;
        next_ += options_.headless ? std::chrono::duration_cast<Steady::duration>(
                                         std::chrono::duration<double>(options_.dt))
                                   : std::chrono::microseconds(1'000'000 / targetFrameRate);
        const auto now = Steady::now();
        if (next_ > now) {
            std::this_thread::sleep_until(next_);
        } else {
            next_ = now;
        }
    }

private:
    using Steady = std::chrono::steady_clock;
    const Options& options_;
    Steady::time_point next_ = Steady::now();
};

// Unpaced headless frames take no real time, so a run plays the same game
// frame for frame however busy the machine is: work given to the workers
// during a frame finishes before the frame delivers completions (whether it
// had would otherwise depend on the machine's load), and one worker thread
// delivers them in the order the work was given.
bool ReplaysFrameForFrame(const Options& options) {
    return options.headless && !options.realTime;
}

void RunFrames(kiln::Engine& engine, const Options& options, kiln::ManualFrameClock* manualClock) {
    if (ReplaysFrameForFrame(options)) {
        engine.AddPhaseHook(kiln::FramePhase::DeferredDestroy,
                            [] { kiln::WorkerPool::Shared().WaitIdle(); });
    }
    FramePacer pacer(options);
    std::int64_t frames = 0;
    while (!engine.quitRequested()) {
        if (manualClock) manualClock->Advance(options.dt);
        // Work that completions of the last frame gave finishes first too.
        if (ReplaysFrameForFrame(options)) kiln::WorkerPool::Shared().WaitIdle();
        engine.RunFrame();
        ++frames;
        if (options.frames > 0 && frames >= options.frames) engine.RequestQuit();
        // Headless nobody reads the splash's message, so a game that cannot
        // start ends the run; a window shows it until the player closes it.
        if (options.headless && !TitleScreen::StartUpProblem().empty()) engine.RequestQuit();
        pacer.WaitForNextFrame(engine.time().targetFrameRate);
    }
}

// The files a run was asked to leave behind: the dump and the screenshot.
kiln::Expected<void> WriteRunOutputs(const Options& options, kiln::RenderDevice& device) {
    if (!options.dumpFile.empty() && !WriteDump(options.dumpFile)) {
        return kiln::Unexpected{"", "cannot write the dump to " + options.dumpFile};
    }
    if (options.screenshotFile.empty()) return {};
    kiln::Texture shot(1, 1);
    if (!device.ReadPixels(shot)) {
        return kiln::Unexpected{
            "", std::string("the ") + device.name() + " renderer kept no frame to save"};
    }
    if (auto saved = shot.SavePng(options.screenshotFile); !saved.Ok()) {
        return kiln::Unexpected{"cannot write the screenshot", saved.error};
    }
    return {};
}

int Fail(int status, const kiln::Error& error) {
    std::fprintf(stderr, "nomzo: %s\n", error.Describe().c_str());
    return status;
}

int Run(Options options) {
    ChooseDataFolders(options);
    kiln::Files files;
    if (!options.dataDir.empty()) files.SetDataFolder(options.dataDir);
    files.SetContentFolder(options.contentDir);
    AssetBundlesSettingsAbstract::SetEmbeddedPathOverride(options.shippedDir);
    kiln::Files::ScopedCurrent filesScope(files);
    if (options.seed) kiln::Random::SeedAll(*options.seed);
    if (ReplaysFrameForFrame(options)) kiln::WorkerPool::SetSharedThreadCount(1);

    kiln::RegisterEngineTypes();
    if (auto setUp = SetUpGame(options.contentDir); !setUp) return Fail(2, setUp.error());

    std::unique_ptr<kiln::FrameClock> clock;
    kiln::ManualFrameClock* manualClock = nullptr;
    if (options.headless) {
        auto c = std::make_unique<kiln::ManualFrameClock>();
        manualClock = c.get();
        clock = std::move(c);
    }
    kiln::Engine engine(std::move(clock));
    kiln::AddContentSceneProvider(engine.scenes(), options.contentDir);

    auto script = LoadInputScript(options.inputFile);
    if (!script) return Fail(2, script.error());
    auto made = CreatePlatform(options);
    if (!made) return Fail(1, made.error());
    const std::unique_ptr<kiln::Platform> platform = std::move(*made);

    // Audio: the sound card in a window, the silent device headless (and
    // whenever the card cannot open). Made after the engine, so it goes first.
    kiln::AudioSystem audio(engine,
                            options.headless ? nullptr : kiln::backend::CreateSdlAudioDevice());
    // HTTP exchanges advance once per frame.
    kiln::HttpSystem http(engine);
    AllowLoopbackBackend(http.client());

    const std::unique_ptr<kiln::RenderDevice> ownDevice = HeadlessRenderDevice(options, *platform);
    kiln::RenderDevice& device = ownDevice ? *ownDevice : *platform->renderDevice();
    kiln::RenderSystem renderSystem(device);
    const FontsOn fonts;
    AddEngineContentProviders(options.contentDir);
    kiln::Screen::Set(platform->width(), platform->height(), platform->dpi());
    if (auto loaded = LoadFirstScene(engine, options); !loaded) return Fail(2, loaded.error());

    FrameInput frameInput(engine, *platform, std::move(*script));
    engine.AddPhaseHook(kiln::FramePhase::PlatformEvents, [&] { frameInput.Pump(); });
    auto* offscreen = dynamic_cast<kiln::backend::OffscreenRenderDevice*>(ownDevice.get());
    engine.AddPhaseHook(kiln::FramePhase::Render, [&] {
        if (offscreen) offscreen->SetDrawing(MayBeTheLastFrame(engine, options));
        renderSystem.Render();
        platform->Present();
    });
    RunFrames(engine, options, manualClock);

    engine.SendAppQuitting();
    if (auto written = WriteRunOutputs(options, device); !written) return Fail(1, written.error());
    if (!frameInput.problem().empty()) return Fail(2, kiln::Error{"", frameInput.problem()});
    return TitleScreen::StartUpProblem().empty() ? 0 : 2;
}

}  // namespace

int RunApp(int argc, char** argv) {
    CLI::App cli{"Nomzo: eat the pellets, dodge the ghosts."};
    Options o;
    cli.add_flag("--headless", o.headless, "Run without a window, with silent audio");
    // Without --frames a run goes on until it is quit; a count given must be
    // one that ends it.
    // CLI11 saturates a count too large for its type, so the text is read
    // whole first.
    cli.add_option("--frames", o.frames, "Run this many frames, then quit")
        ->check(CLI::Validator(
            [](std::string& text) {
                std::int64_t value = 0;
                const auto [end, error] =
                    std::from_chars(text.data(), text.data() + text.size(), value);
                if (error != std::errc() || end != text.data() + text.size()) {
                    return "not a whole number of frames that fits: " + text;
                }
                if (value < 1) return "a run needs at least one frame: " + text;
                return std::string();
            },
            "COUNT"));
    // NaN passes any range test, so finiteness is checked on its own.
    cli.add_option("--dt", o.dt, "Fixed frame time in seconds for headless runs")
        ->check(CLI::Validator(
            [](std::string& text) {
                double value = 0.0;
                if (!CLI::detail::lexical_cast(text, value) || !std::isfinite(value)) {
                    return std::string("not a finite number: ") + text;
                }
                return std::string();
            },
            "FINITE"))
        ->check(CLI::Range(1e-6, 1.0));
    cli.add_flag("--real-time", o.realTime,
                 "Pace headless frames at --dt of real time (for runs that talk to a server)");
    cli.add_option("--seed", o.seed, "Seed of every random generator");
    cli.add_option("--data-dir", o.dataDir, "Folder of the player's saved data");
    cli.add_option("--content-dir", o.contentDir,
                   "Folder of the shipped content (default: the installed one, or the build's)");
    cli.add_option("--shipped-dir", o.shippedDir,
                   "Folder of the shipped content bundles (default: the installed or build's "
                   "with the default content, the content folder's own otherwise)");
    cli.add_option("--input", o.inputFile, "Script of input events by frame");
    cli.add_option("--dump", o.dumpFile, "Write the scene as JSON here at the end");
    cli.add_option("--screenshot", o.screenshotFile, "Write the last frame as a PNG here");
    cli.add_option("--scene", o.scene, "Start in this scene instead of the content's first one");
    auto* widthOption =
        cli.add_option("--width", o.width, "Window width in pixels (default: fit the screen)")
            ->check(CLI::Range(64, 8192));
    auto* heightOption =
        cli.add_option("--height", o.height, "Window height in pixels (default: fit the screen)")
            ->check(CLI::Range(64, 8192));
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e) == 0 ? 0 : 2;
    }
    o.sizeGiven = widthOption->count() > 0 || heightOption->count() > 0;
    // Refused before the run rather than found out after it.
    for (const auto& [option, file] :
         {std::pair{"--dump", &o.dumpFile}, std::pair{"--screenshot", &o.screenshotFile}}) {
        if (const std::string problem = OutputFileProblem(*file); !problem.empty()) {
            std::fprintf(stderr, "nomzo: %s %s: %s\n", option, file->c_str(), problem.c_str());
            return 2;
        }
    }
    try {
        return Run(o);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "nomzo: error: %s\n", e.what());
        return 1;
    }
}

}  // namespace nomzo
