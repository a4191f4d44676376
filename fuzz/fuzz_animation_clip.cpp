// Animation clips (kiln::AnimationClip::Parse), from content and bundles. A
// clip that parses is sampled, and then played by an animator on an object
// whose parts its curves and events may name.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "fuzz/fuzz_animation.h"
#include "fuzz/fuzz_support.h"
#include "kiln/anim/animation_clip.h"
#include "kiln/anim/animator_controller.h"
#include "kiln/data/record.h"

// Setup creates one engine and its sprites for the whole process, and each input then runs against
// them. An input passes through parsing, range checks, direct curve sampling and playback in turn,
// so playback only sees a clip whose checks have run.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kiln::fuzz::QuietLog();
    fuzz_animation::Initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::shared_ptr<kiln::AnimationClip> clip;
    try {
        // Only JsonError counts as a refusal; any other exception leaves this function.
        clip = kiln::AnimationClip::Parse(kiln::fuzz::AsText(data, size), "FuzzClip");
    } catch (const kiln::JsonError& error) {
        return kiln::fuzz::Refused(error.what());
    }
    kiln::fuzz::Check(clip != nullptr, "a clip parsed to nothing");
    // Infinity would pass the minimum test alone, hence isfinite.
    kiln::fuzz::Check(std::isfinite(clip->length()) && clip->length() >= kiln::kMinimumClipLength,
                      "a clip's length is out of range");
    for (const kiln::FloatCurve& curve : clip->floatCurves()) {
        // Times before the start and far past the end are sampled too.
        for (const float t : {-1.0f, 0.0f, 0.5f * clip->length(), clip->length(), 1e6f}) {
            (void)curve.Evaluate(t);
            (void)curve.EvaluateStep(t);
        }
    }
    for (const kiln::ReferenceCurve& curve : clip->referenceCurves()) {
        // -1 is accepted as no key: with three keys, -1 to 2 pass.
        const int key = curve.KeyAt(0.5f * clip->length());
        kiln::fuzz::Check(key >= -1 && key < static_cast<int>(curve.keys.size()),
                          "a reference curve's key is out of range");
    }

    // The lookup hands the parsed clip to a one-state controller.
    const auto controller = kiln::AnimatorController::Parse(
        R"({"states": [{"name": "Clip", "clip": "FuzzClip"}]})", [&clip](std::string_view name) {
            return name == "FuzzClip" ? clip : std::shared_ptr<kiln::AnimationClip>();
        });
    fuzz_animation::Play(controller);
    return kiln::fuzz::Accepted();
}
