#pragma once
// A sound held in memory: float samples, mono or interleaved stereo, at a
// sample rate. A clip is an asset, found by name, and its samples never change
// once made, so every source can share it; the mixer keeps a clip alive until
// its audio thread has let go of it.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "kiln/data/asset.h"

namespace kiln {

class AudioClip final : public Asset {
public:
    static constexpr int kDefaultSampleRate = 48000;
    static constexpr int kMinSampleRate = 8000;
    static constexpr int kMaxSampleRate = 192000;

    // Makes a clip from interleaved samples (L R L R ... for stereo). Returns
    // null and fills `error` when the channel count is not 1 or 2, the rate is
    // outside [kMinSampleRate, kMaxSampleRate] or the samples do not divide
    // into whole frames. Non-finite samples are stored as silence, so that one
    // bad value cannot poison a whole mix.
    static std::shared_ptr<AudioClip> Create(std::string name, int channels, int sampleRate,
                                             std::vector<float> samples,
                                             std::string* error = nullptr);

    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    // Samples per channel (frames).
    std::int64_t sampleCount() const { return frames_; }
    // In seconds.
    double length() const { return static_cast<double>(frames_) / sampleRate_; }
    // Interleaved, channels() values per frame.
    std::span<const float> samples() const { return samples_; }
    // One channel of one frame; a mono clip gives its one channel for any.
    float Sample(std::int64_t frame, int channel) const {
        const auto i = static_cast<std::size_t>(frame * channels_ + (channels_ == 2 ? channel : 0));
        return samples_[i];
    }

private:
    AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples);

    int channels_;
    int sampleRate_;
    std::int64_t frames_;
    std::vector<float> samples_;
};

}  // namespace kiln
