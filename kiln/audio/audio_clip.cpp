#include "kiln/audio/audio_clip.h"

#include <fmt/format.h>
#include <cmath>

namespace kiln {

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples)
    : channels_(channels),
      sampleRate_(sampleRate),
      frames_(static_cast<std::int64_t>(samples.size()) / channels),
      samples_(std::move(samples)) {
    SetName(std::move(name));
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int channels, int sampleRate,
                                             std::vector<float> samples, std::string* error) {
    auto fail = [&](std::string why) -> std::shared_ptr<AudioClip> {
        if (error) *error = fmt::format("audio clip '{}': {}", name, why);
        return nullptr;
    };
    if (channels != 1 && channels != 2) {
        return fail(fmt::format("{} channels; only mono and stereo are supported", channels));
    }
    if (sampleRate < kMinSampleRate || sampleRate > kMaxSampleRate) {
        return fail(fmt::format("sample rate {} is outside {}..{}", sampleRate, kMinSampleRate,
                                kMaxSampleRate));
    }
    if (samples.size() % static_cast<std::size_t>(channels) != 0) {
        return fail(fmt::format("{} samples do not make whole {}-channel frames", samples.size(),
                                channels));
    }
    for (float& s : samples) {
        if (!std::isfinite(s)) s = 0.0f;
    }
    // The constructor is private, so make_shared cannot reach it.
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), channels, sampleRate, std::move(samples)));
}

}  // namespace kiln
