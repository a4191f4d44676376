#pragma once
// The sound card through SDL2: 48 kHz float stereo, mixed on SDL's audio
// thread. No SDL type leaks out of this header; the app makes the device and
// hands it to kiln::AudioSystem, which falls back to silence when it cannot
// start.
#include <memory>
#include <string>

#include "kiln/audio/audio_device.h"

namespace kiln::backend {

struct SdlAudioSettings {
    int sampleRate = AudioClip::kDefaultSampleRate;
    // Frames per callback: a power of two; smaller is quicker to respond and
    // costlier. 512 frames are about 11 ms at 48 kHz.
    int bufferFrames = 512;
    // An SDL audio driver by name ("pulseaudio", "alsa", "dummy"); empty lets
    // SDL choose.
    std::string driver;
};

std::unique_ptr<AudioDevice> CreateSdlAudioDevice(const SdlAudioSettings& settings = {});

}  // namespace kiln::backend
