#pragma once
// A sound held in memory: float samples, mono or interleaved stereo, at a
// sample rate. A clip is an asset, found by name, and its samples never change
// once made, so every source can share it; the mixer keeps a clip alive until
// its audio thread has let go of it.
//
// A clip may be deferred: its shape (channels, rate, length) is known when it
// is made, its samples only the first time something needs them. A game loads
// far more sounds than a start plays, so a synthesised clip is made this way
// and costs nothing until it is played. The mixer makes a clip's samples when
// the main thread asks it to play the clip, so its audio thread never waits
// for them.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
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
    // Makes the samples of a deferred clip. It is called once at most, and
    // must give `frames` whole frames; any shortfall is silence and any
    // excess is dropped, so the clip's length never changes.
    using Maker = std::function<std::vector<float>()>;
    // A deferred clip of `frames` frames, checked as Create checks; `make`
    // runs on the thread that first needs the samples.
    static std::shared_ptr<AudioClip> CreateDeferred(std::string name, int channels, int sampleRate,
                                                     std::int64_t frames, Maker make,
                                                     std::string* error = nullptr);

    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    // Samples per channel (frames).
    std::int64_t sampleCount() const { return frames_; }
    // In seconds.
    double length() const { return static_cast<double>(frames_) / sampleRate_; }
    // Interleaved, channels() values per frame; a deferred clip makes them
    // here, on the calling thread, the first time.
    std::span<const float> samples() const {
        Prepare();
        return samples_;
    }
    // One channel of one frame; a mono clip gives its one channel for any.
    float Sample(std::int64_t frame, int channel) const {
        const auto i = static_cast<std::size_t>(frame * channels_ + (channels_ == 2 ? channel : 0));
        return samples()[i];
    }

    // Makes a deferred clip's samples now, on the calling thread, unless they
    // are made already. Threads that ask at once wait for one making.
    void Prepare() const {
        if (!made_.load(std::memory_order_acquire)) Make();
    }
    // Whether the samples are made (always, for a clip that is not deferred).
    bool prepared() const { return made_.load(std::memory_order_acquire); }

private:
    AudioClip(std::string name, int channels, int sampleRate, std::int64_t frames,
              std::vector<float> samples, Maker make);

    void Make() const;

    int channels_;
    int sampleRate_;
    std::int64_t frames_;
    // Written once, by Make, before made_ is set; read-only from then on.
    mutable std::vector<float> samples_;
    mutable Maker make_;
    mutable std::mutex making_;
    mutable std::atomic<bool> made_;
};

}  // namespace kiln
