// Animator controllers (kiln::AnimatorController::Parse), from content and
// bundles, with their clips inside the document or found by name. A
// controller that parses is played with every parameter set.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "fuzz/fuzz_animation.h"
#include "fuzz/fuzz_support.h"
#include "kiln/anim/animation_clip.h"
#include "kiln/anim/animator_controller.h"
#include "kiln/data/record.h"

namespace {

// The one clip outside the documents: half a second that moves the body and
// fires an event.
std::shared_ptr<kiln::AnimationClip> g_walk;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kiln::fuzz::QuietLog();
    fuzz_animation::Initialise();
    g_walk = kiln::AnimationClip::Parse(R"({"loop": true, "length": 0.5,
        "curves": [{"path": "Body", "component": "Transform", "property": "localPosition.x",
                    "keys": [[0, 0], [0.5, 1]]}],
        "events": [{"time": 0.25, "function": "Hit"}]})",
                                        "Walk");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::shared_ptr<kiln::AnimatorController> controller;
    try {
        controller = kiln::AnimatorController::Parse(
            kiln::fuzz::AsText(data, size),
            [](std::string_view name) {
                return name == "Walk" ? g_walk : std::shared_ptr<kiln::AnimationClip>();
            },
            "FuzzController");
    } catch (const kiln::JsonError& error) {
        return kiln::fuzz::Refused(error.what());
    }
    kiln::fuzz::Check(controller != nullptr, "a controller parsed to nothing");
    const int states = static_cast<int>(controller->states().size());
    kiln::fuzz::Check(controller->defaultState() >= -1 && controller->defaultState() < states,
                      "the default state is out of range");
    for (const kiln::AnimatorState& state : controller->states()) {
        for (const kiln::AnimatorTransition& t : state.transitions) {
            kiln::fuzz::Check(t.destination >= 0 && t.destination < states,
                              "a transition leads out of the states");
        }
    }
    fuzz_animation::Play(controller);
    return kiln::fuzz::Accepted();
}
