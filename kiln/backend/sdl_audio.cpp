/*
 * Plays a Mixer through an SDL2 audio device. Start brings up SDL's audio subsystem, opens the
 * device and lets it run; from then on SDL calls Callback on its own thread, which has the mixer
 * fill each buffer in place. Stop undoes both steps and may be called at any time, also twice. The
 * mixer is passed as a bare pointer, so it must live until Stop has returned.
 */
#include "kiln/backend/sdl_audio.h"

#include <SDL.h>

#include <algorithm>
#include <bit>
#include <span>

#include "kiln/audio/mixer.h"

namespace kiln::backend {

namespace {

class SdlAudioDevice final : public AudioDevice {
public:
    explicit SdlAudioDevice(const SdlAudioSettings& settings) : settings_(settings) {
        settings_.sampleRate =
            std::clamp(settings_.sampleRate, AudioClip::kMinSampleRate, AudioClip::kMaxSampleRate);
    }
    ~SdlAudioDevice() override { Stop(); }

    int sampleRate() const override { return settings_.sampleRate; }
    std::string_view name() const override { return "SDL2"; }

    Expected<void> Start(Mixer& mixer) override {
        Stop();
        // SDL picks its driver while the subsystem starts, so the hint has to be set before that.
        if (!settings_.driver.empty()) SDL_SetHint(SDL_HINT_AUDIODRIVER, settings_.driver.c_str());
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            return Unexpected{"SDL audio", std::string("cannot start: ") + SDL_GetError()};
        }
        SDL_AudioSpec want{};
        want.freq = settings_.sampleRate;
        want.format = AUDIO_F32SYS;
        want.channels = Mixer::kChannels;
        // Rounded up to a power of two: 500 becomes 512 and 600 becomes 1024. Both limits are
        // powers of two themselves, so the result stays within 64 to 8192 and fits Uint16.
        want.samples = static_cast<Uint16>(
            std::bit_ceil(static_cast<unsigned>(std::clamp(settings_.bufferFrames, 64, 8192))));
        want.callback = &SdlAudioDevice::Callback;
        want.userdata = &mixer;
        SDL_AudioSpec have{};
        // No changes allowed: SDL converts to whatever the card wants, so the
        // mixer always runs at our rate in float stereo.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device_ == 0) {
            // The message is copied before the subsystem is shut down, which could replace it.
            std::string error = std::string("cannot open an audio device: ") + SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return Unexpected{"SDL audio", std::move(error)};
        }
        // SDL opens a device paused; the callbacks begin here.
        SDL_PauseAudioDevice(device_, 0);
        return {};
    }

    void Stop() override {
        if (device_ == 0) return;
        // Waits for a callback in progress, so the mixer is free afterwards.
        SDL_CloseAudioDevice(device_);
        device_ = 0;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

private:
    static void SDLCALL Callback(void* userdata, Uint8* stream, int bytes) {
        auto* mixer = static_cast<Mixer*>(userdata);
        // SDL counts bytes, the mixer samples of all channels together: 512 stereo frames are 4096
        // bytes, so 1024 floats.
        const auto count = static_cast<std::size_t>(bytes) / sizeof(float);
        mixer->Render(std::span<float>(reinterpret_cast<float*>(stream), count));
    }

    SdlAudioSettings settings_;
    SDL_AudioDeviceID device_ = 0;
};

}  // namespace

std::unique_ptr<AudioDevice> CreateSdlAudioDevice(const SdlAudioSettings& settings) {
    return std::make_unique<SdlAudioDevice>(settings);
}

}  // namespace kiln::backend
