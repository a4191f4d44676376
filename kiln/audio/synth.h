#pragma once
// Sounds made from short JSON descriptions, so that the game ships no
// recordings. A description is one node; the document may also set
// "sampleRate" (default 48000).
//
// Node types ("type", default "tone"):
//   tone      "wave": "sine" (default), "square", "triangle" or "saw";
//             "frequency": Hz, or a note name ("A4" is 440 Hz, "C#5", "Eb3");
//             "sweepTo": a frequency the pitch glides to over the duration,
//             "sweep": "linear" (default) or "exponential";
//             "duty": the high part of a square wave's cycle, 0.01..0.99;
//             "duration": seconds.
//   noise     white noise: "duration", "seed" (the same seed, the same noise).
//   rest      silence: "duration".
//   sequence  "items": nodes played one after another; "defaults": tone
//             fields for the tone items that do not set them themselves;
//             "repeat": how many times the items play (1..64).
//   mix       "layers": nodes that start together and are summed.
// Every node may also have "volume" (a gain, 0..4, default 1), "delay"
// (seconds of silence before it), "envelope" and "comment" (ignored).
//
// An envelope {"attack", "decay", "sustain", "release"} shapes its node within
// the node's own length: from 0 it rises linearly to 1 over `attack` seconds,
// falls to `sustain` (0..1, default 1) over `decay`, holds, and falls to 0 over
// the last `release` seconds. Release is cut to the node's length.
//
// Lengths in samples: a tone, noise or rest of d seconds lasts round(d * rate);
// a sequence the sum of its items, times repeat; a mix its longest layer; a
// delay adds round(delay * rate). The result is clamped to [-1, 1].
//
// Unknown fields, wrong types and values out of range are errors that name
// the field ("items[2].frequency: ..."), so a typo in content never passes
// silently. Rendering is plain arithmetic and our own noise generator: the
// same description gives the same samples on every run, on any thread.
//
// A description is checked when it is built, and the clip knows its length
// at once; its samples are rendered the first time they are needed (a
// deferred AudioClip), so a sound that is loaded but never played costs only
// its check.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "kiln/audio/audio_clip.h"

namespace kiln {

struct SynthResult {
    std::shared_ptr<AudioClip> clip;
    std::string error;  // empty on success

    bool Ok() const { return clip != nullptr; }
};

class Synthesiser {
public:
    // The longest sound, and the longest any one node may be.
    static constexpr double kMaxSeconds = 30.0;
    static constexpr int kMaxDepth = 16;
    static constexpr int kMaxNodes = 4096;

    // A mono clip named `name`.
    static SynthResult Build(std::string name, const nlohmann::json& description);
    static SynthResult BuildFromText(std::string name, std::string_view text);

    // A note name as Hz ("A4" is 440); false when it is not one.
    static bool NoteFrequency(std::string_view note, double& hz);
};

}  // namespace kiln
