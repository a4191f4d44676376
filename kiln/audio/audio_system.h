#pragma once
// The audio of a running engine: one mixer and the device it plays on. The app
// makes one after the engine (and drops it before); sources find it through
// Current(). Without one, sources stay silent and never play.
//
// Once a frame, in the PlatformEvents phase, the device advances by the
// frame's unscaled time (the silent device mixes that much; a real device
// ignores it) and the mixer tidies up. So under the silent device a source
// played during a frame reads time 0 for the rest of that frame and one
// frame time later in the next, whatever the time scale.
#include <memory>

#include "kiln/audio/audio_device.h"
#include "kiln/audio/mixer.h"

namespace kiln {

class Engine;

class AudioSystem {
public:
    // Plays on `device`; on the silent device when it is null or cannot start
    // (logged). The mixer's rate is the device's. Only one at a time.
    explicit AudioSystem(Engine& engine, std::unique_ptr<AudioDevice> device = nullptr,
                         MixerSettings settings = {});
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    static AudioSystem* Current() { return s_current; }

    Mixer& mixer() { return *mixer_; }
    AudioDevice& device() { return *device_; }
    // The silent device, when that is the one in use; null otherwise.
    SilentAudioDevice* silentDevice() { return silent_; }

private:
    static AudioSystem* s_current;

    Engine* engine_;
    std::unique_ptr<Mixer> mixer_;
    std::unique_ptr<AudioDevice> device_;
    SilentAudioDevice* silent_ = nullptr;
    int hook_ = 0;
};

}  // namespace kiln
