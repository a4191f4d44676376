/*
 * Turns elapsed seconds into whole sample frames and draws them from a mixer on the caller's
 * thread. Advance does the conversion and hands the count to Pull, which renders and keeps the
 * sound while capturing and otherwise just moves the voices on. Before Start and after Stop there
 * is no mixer, and Pull returns without counting anything.
 */
#include "kiln/audio/audio_device.h"

#include <algorithm>
#include <cmath>

#include "kiln/audio/mixer.h"

namespace kiln {

SilentAudioDevice::SilentAudioDevice(int sampleRate)
    : sampleRate_(std::clamp(sampleRate, AudioClip::kMinSampleRate, AudioClip::kMaxSampleRate)) {}

Expected<void> SilentAudioDevice::Start(Mixer& mixer) {
    mixer_ = &mixer;
    scratch_.assign(kChunkFrames * Mixer::kChannels, 0.0f);
    carry_ = 0.0;
    return {};
}

void SilentAudioDevice::Stop() {
    mixer_ = nullptr;
}

void SilentAudioDevice::Advance(double seconds) {
    if (!(seconds > 0.0)) return;  // also NaN
    carry_ += seconds * sampleRate_;
    const double whole = std::floor(carry_);
    // At 44100 Hz a step of 0.001 s gives about 44.1: 44 frames are pulled and 0.1 waits.
    carry_ -= whole;
    Pull(static_cast<std::int64_t>(whole));
}

void SilentAudioDevice::Pull(std::int64_t frames) {
    if (!mixer_) return;
    while (frames > 0) {
        // scratch_ holds one chunk, so 3000 frames go as 1024, 1024 and 952.
        const auto n = static_cast<std::size_t>(
            std::min<std::int64_t>(frames, static_cast<std::int64_t>(kChunkFrames)));
        if (capture_) {
            const std::span<float> block(scratch_.data(), n * Mixer::kChannels);
            mixer_->Render(block);
            captured_.insert(captured_.end(), block.begin(), block.end());
        } else {
            // Nobody hears it: the voices only move on, as they would while sounding.
            mixer_->Skip(n);
        }
        frames -= static_cast<std::int64_t>(n);
        framesPulled_ += static_cast<std::int64_t>(n);
    }
}

std::vector<float> SilentAudioDevice::TakeCaptured() {
    std::vector<float> out;
    out.swap(captured_);
    return out;
}

}  // namespace kiln
