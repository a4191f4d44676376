#pragma once
// Where mixed sound goes. A device pulls samples from the mixer: the SDL2
// device (kiln/backend/sdl_audio.h) from its own thread as the sound card asks,
// the silent device here on the main thread in step with frame time, so that
// sources play, loop and end the same under both.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kiln/audio/audio_clip.h"
#include "kiln/services/expected.h"

namespace kiln {

class Mixer;

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // The rate the mixer must run at.
    virtual int sampleRate() const = 0;
    virtual std::string_view name() const = 0;

    // Starts pulling from `mixer`, which must outlive Stop. Refused when the
    // device cannot be used.
    virtual Expected<void> Start(Mixer& mixer) = 0;
    // After Stop returns, the device no longer touches the mixer.
    virtual void Stop() = 0;

    // Called once a frame on the main thread with the frame's unscaled time.
    // A device with a thread of its own ignores it.
    virtual void Advance(double seconds) { static_cast<void>(seconds); }
};

// Moves the mixer on in step with frame time on the main thread and throws
// the sound away, so it mixes nothing unless a test captures the sound to
// look at: headless runs, tests, and a machine without a sound card.
class SilentAudioDevice final : public AudioDevice {
public:
    explicit SilentAudioDevice(int sampleRate = AudioClip::kDefaultSampleRate);

    int sampleRate() const override { return sampleRate_; }
    std::string_view name() const override { return "silent"; }
    Expected<void> Start(Mixer& mixer) override;
    void Stop() override;

    // Pulls the frames that `seconds` amount to at the device's rate; the
    // fraction of a frame left over carries into the next call, so no time is
    // lost over many frames.
    void Advance(double seconds) override;
    // Pulls exactly `frames` frames now.
    void Pull(std::int64_t frames);

    // While on, everything mixed is kept (interleaved stereo) until taken.
    void SetCapture(bool capture) { capture_ = capture; }
    std::vector<float> TakeCaptured();
    std::int64_t framesPulled() const { return framesPulled_; }

private:
    static constexpr std::size_t kChunkFrames = 1024;

    int sampleRate_;
    Mixer* mixer_ = nullptr;
    std::vector<float> scratch_;
    std::vector<float> captured_;
    double carry_ = 0.0;
    std::int64_t framesPulled_ = 0;
    bool capture_ = false;
};

}  // namespace kiln
