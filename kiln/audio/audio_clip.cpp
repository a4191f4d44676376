/*
 * Builds audio clips after checking their shape, either from samples at hand or from a function
 * that makes them later. Both factories refuse bad input with null and a message, and a deferred
 * clip is filled by Make when Prepare first finds it unmade. From then on its samples are read
 * without a lock.
 */
#include "kiln/audio/audio_clip.h"

#include <fmt/format.h>
#include <cmath>

namespace kiln {

namespace {

// Why a clip of this shape cannot be made; empty when it can.
std::string Refusal(int channels, int sampleRate) {
    if (channels != 1 && channels != 2) {
        return fmt::format("{} channels; only mono and stereo are supported", channels);
    }
    if (sampleRate < AudioClip::kMinSampleRate || sampleRate > AudioClip::kMaxSampleRate) {
        return fmt::format("sample rate {} is outside {}..{}", sampleRate,
                           AudioClip::kMinSampleRate, AudioClip::kMaxSampleRate);
    }
    return {};
}

// The message is dropped when the caller passes no error string; the null result still tells of
// the refusal.
std::shared_ptr<AudioClip> Refuse(const std::string& name, const std::string& why,
                                  std::string* error) {
    if (error) *error = fmt::format("audio clip '{}': {}", name, why);
    return nullptr;
}

// One bad value cannot poison a whole mix.
void Silence(std::vector<float>& samples) {
    for (float& s : samples) {
        if (!std::isfinite(s)) s = 0.0f;
    }
}

}  // namespace

// made_ is worked out from make_, so make_ has to be declared before it: a clip without a maker
// counts as made from the start.
AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::int64_t frames,
                     std::vector<float> samples, Maker make)
    : channels_(channels),
      sampleRate_(sampleRate),
      frames_(frames),
      samples_(std::move(samples)),
      make_(std::move(make)),
      made_(make_ == nullptr) {
    SetName(std::move(name));
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int channels, int sampleRate,
                                             std::vector<float> samples, std::string* error) {
    if (std::string why = Refusal(channels, sampleRate); !why.empty()) {
        return Refuse(name, why, error);
    }
    // Refusal has already ruled out zero channels. Five samples in stereo, for instance, are
    // refused.
    if (samples.size() % static_cast<std::size_t>(channels) != 0) {
        return Refuse(
            name,
            fmt::format("{} samples do not make whole {}-channel frames", samples.size(), channels),
            error);
    }
    Silence(samples);
    const auto frames = static_cast<std::int64_t>(samples.size()) / channels;
    // The constructor is private, so make_shared cannot reach it.
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), channels, sampleRate, frames, std::move(samples), {}));
}

std::shared_ptr<AudioClip> AudioClip::CreateDeferred(std::string name, int channels, int sampleRate,
                                                     std::int64_t frames, Maker make,
                                                     std::string* error) {
    if (std::string why = Refusal(channels, sampleRate); !why.empty()) {
        return Refuse(name, why, error);
    }
    // Zero frames are allowed and give an empty clip.
    if (frames < 0) return Refuse(name, fmt::format("{} frames", frames), error);
    if (!make) return Refuse(name, "nothing makes its samples", error);
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), channels, sampleRate, frames, {}, std::move(make)));
}

void AudioClip::Make() const {
    const std::lock_guard lock(making_);
    // A thread that waited for the lock may find the work done. Relaxed order is enough, as the
    // mutex already orders the two.
    if (made_.load(std::memory_order_relaxed)) return;
    std::vector<float> samples = make_();
    // Holds the clip to its promised length, whatever the maker returned.
    samples.resize(static_cast<std::size_t>(frames_ * channels_), 0.0f);
    Silence(samples);
    samples_ = std::move(samples);
    // Frees whatever the maker captured.
    make_ = nullptr;
    // Comes last: its release pairs with the acquire in Prepare, so a thread that sees true also
    // sees the finished samples.
    made_.store(true, std::memory_order_release);
}

}  // namespace kiln
