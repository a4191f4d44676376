/*
 * Ties a mixer to an output device and to the engine's frame loop. The constructor tries the given
 * device and falls back to the silent one, then hooks into the frame to advance the device and let
 * the mixer reclaim voices. The mixer is built before the device starts, since starting hands it
 * over, and the device is stopped before anything is torn down.
 */
#include "kiln/audio/audio_system.h"

#include <stdexcept>
#include <string>

#include "kiln/core/engine.h"
#include "kiln/services/log.h"

namespace kiln {

AudioSystem* AudioSystem::s_current = nullptr;

AudioSystem::AudioSystem(Engine& engine, std::unique_ptr<AudioDevice> device,
                         MixerSettings settings)
    : engine_(&engine) {
    if (s_current) throw std::logic_error("only one kiln::AudioSystem may exist at a time");
    if (device) {
        settings.sampleRate = device->sampleRate();
        mixer_ = std::make_unique<Mixer>(settings);
        if (auto started = device->Start(*mixer_)) {
            Log::Info("audio: playing on the {} device at {} Hz", device->name(),
                      mixer_->sampleRate());
            device_ = std::move(device);
        } else {
            Log::Warning("audio: cannot use the {} device ({}); audio is silent", device->name(),
                         started.error().Describe());
            mixer_.reset();
        }
    }
    if (!device_) {
        auto silent = std::make_unique<SilentAudioDevice>(settings.sampleRate);
        // Read back because the device clamps the rate it is given, and the mixer must run at the
        // clamped one.
        settings.sampleRate = silent->sampleRate();
        mixer_ = std::make_unique<Mixer>(settings);
        // The silent device always starts.
        static_cast<void>(silent->Start(*mixer_));
        silent_ = silent.get();
        device_ = std::move(silent);
    }
    hook_ = engine.AddPhaseHook(FramePhase::PlatformEvents, [this] {
        // Advancing first lets Update free, in the same frame, a voice that the silent device has
        // just played to its end.
        device_->Advance(engine_->time().unscaledDeltaTime);
        mixer_->Update();
    });
    s_current = this;
}

AudioSystem::~AudioSystem() {
    // The device first: once it has stopped no thread reads the mixer.
    device_->Stop();
    // The hook is removed only while the engine it was added to is still the current one.
    if (Engine::Current() == engine_) engine_->RemovePhaseHook(hook_);
    s_current = nullptr;
}

}  // namespace kiln
