// Sound descriptions (kiln::Synthesiser::BuildFromText), from content and
// bundles. A sound that builds is mono, no longer than the limit, and every
// sample is a number in [-1, 1].
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "kiln/audio/synth.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kiln::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const kiln::SynthResult result =
        kiln::Synthesiser::BuildFromText("fuzz", kiln::fuzz::AsText(data, size));
    if (!result.Ok()) {
        return kiln::fuzz::Refused(result.error);
    }
    const kiln::AudioClip& clip = *result.clip;
    kiln::fuzz::Check(clip.channels() == 1, "a synthesised sound is not mono");
    kiln::fuzz::Check(clip.length() <= kiln::Synthesiser::kMaxSeconds + 1e-9,
                      "a synthesised sound is longer than the limit");
    for (const float sample : clip.samples()) {
        kiln::fuzz::Check(std::isfinite(sample) && sample >= -1.0f && sample <= 1.0f,
                          "a synthesised sample is out of range");
    }
    return kiln::fuzz::Accepted();
}
