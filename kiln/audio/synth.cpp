/*
 * Turns a JSON description into mono samples in two stages. Parser checks the JSON and builds a
 * tree of Nodes whose lengths are already counted in frames; Renderer later walks that tree and
 * fills buffers of exactly those lengths, without checking anything again. Build runs the first
 * stage at once and hands the second to a deferred clip as a callback. Problems found while
 * parsing travel as SynthError exceptions and end as text in SynthResult::error.
 */
#include "kiln/audio/synth.h"
#include "kiln/services/json_depth.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <numbers>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

namespace kiln {

namespace {

using nlohmann::json;

// Carries the field path and the problem from any depth of the parse up to Build, which catches it
// and puts the sound's name in front.
class SynthError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class NodeType { Tone, Noise, Rest, Sequence, Mix };
enum class Wave { Sine, Square, Triangle, Saw };

// Times are in seconds. The defaults leave a node unchanged: with no attack, decay or release the
// level is `sustain`, which is 1, from the first frame to the last.
struct Envelope {
    double attack = 0.0;
    double decay = 0.0;
    double sustain = 1.0;
    double release = 0.0;
};

// A checked sound, with defaults filled in and note names resolved to Hz. Lengths are whole
// frames, so the sums made while parsing match the buffer offsets used while rendering exactly.
struct Node {
    NodeType type = NodeType::Tone;
    Wave wave = Wave::Sine;
    double frequency = 0.0;
    double sweepTo = 0.0;
    bool sweep = false;
    bool exponential = false;
    double duty = 0.5;
    std::uint32_t seed = 1;
    double volume = 1.0;
    std::optional<Envelope> envelope;
    // Kept apart from passFrames, so a node's own delay is neither repeated nor shaped by its
    // envelope. A delay on an item of a sequence is part of that item's total, and so does recur
    // in each pass.
    std::int64_t delayFrames = 0;
    std::int64_t passFrames = 0;  // one pass: a leaf's length, a sequence's items
    int repeat = 1;
    std::vector<Node> children;

    std::int64_t ownFrames() const { return passFrames * repeat; }
    std::int64_t totalFrames() const { return delayFrames + ownFrames(); }
};

// Extends an error path such as "items[2]" to "items[2].frequency". The root has an empty path, so
// its fields get no leading dot.
std::string Field(const std::string& path, std::string_view key) {
    return path.empty() ? std::string(key) : fmt::format("{}.{}", path, key);
}

[[noreturn]] void Fail(const std::string& path, std::string_view problem) {
    throw SynthError(path.empty() ? std::string(problem) : fmt::format("{}: {}", path, problem));
}

constexpr std::string_view kCommonKeys[] = {"type", "volume", "delay", "envelope", "comment"};
constexpr std::string_view kToneKeys[] = {"wave",  "frequency", "sweepTo",
                                          "sweep", "duty",      "duration"};

bool Listed(std::string_view key, std::span<const std::string_view> keys) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// Rejects any key found in none of the lists, which lets each sound type combine its own keys with
// the shared ones. `j` must be an object, since it.key() is not available on other JSON values;
// callers test that first.
void CheckKeys(const json& j, const std::string& path,
               std::initializer_list<std::span<const std::string_view>> allowed) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (auto keys : allowed) known = known || Listed(it.key(), keys);
        if (!known) Fail(path, fmt::format("unknown field '{}'", it.key()));
    }
}

// Serves one description: the node count and the work total build up over the whole tree and are
// not reset, so each description needs a new Parser.
class Parser {
public:
    explicit Parser(int rate)
        : rate_(rate), maxFrames_(static_cast<std::int64_t>(Synthesiser::kMaxSeconds * rate)) {}

    // Parses one node and, through itself, its children. Children are complete before their parent
    // is measured, because a sequence or mix takes its length from theirs. `top` is true for the
    // root alone and admits "sampleRate" there; deeper down that key is an unknown field.
    Node Parse(const json& j, const std::string& path, int depth, bool top) {
        if (!j.is_object()) Fail(path, "must be an object describing a sound");
        // The root has depth 0, so kMaxDepth + 1 levels pass. Testing on entry stops the recursion
        // before it goes further, and also bounds Renderer::Render, which recurses over the same
        // tree.
        if (depth > Synthesiser::kMaxDepth) {
            Fail(path, fmt::format("nested more than {} deep", Synthesiser::kMaxDepth));
        }
        if (++nodes_ > Synthesiser::kMaxNodes) {
            Fail(path,
                 fmt::format("more than {} sounds in one description", Synthesiser::kMaxNodes));
        }
        Node n;
        const std::string type = String(j, "type", path, "tone");
        static constexpr std::string_view kTop[] = {"sampleRate"};
        const std::span<const std::string_view> topKeys =
            top ? std::span<const std::string_view>(kTop) : std::span<const std::string_view>();
        if (type == "tone") {
            CheckKeys(j, path, {kCommonKeys, kToneKeys, topKeys});
            ParseTone(j, path, n);
        } else if (type == "noise") {
            static constexpr std::string_view kOwn[] = {"duration", "seed"};
            CheckKeys(j, path, {kCommonKeys, kOwn, topKeys});
            n.type = NodeType::Noise;
            n.passFrames = Frames(Required(j, "duration", path, 0.0, Synthesiser::kMaxSeconds));
            // The range given to Integer is that of 32 unsigned bits, so the cast loses nothing.
            n.seed = static_cast<std::uint32_t>(Integer(j, "seed", path, 0, 0xffffffffLL, 1));
        } else if (type == "rest") {
            static constexpr std::string_view kOwn[] = {"duration"};
            CheckKeys(j, path, {kCommonKeys, kOwn, topKeys});
            n.type = NodeType::Rest;
            n.passFrames = Frames(Required(j, "duration", path, 0.0, Synthesiser::kMaxSeconds));
        } else if (type == "sequence") {
            static constexpr std::string_view kOwn[] = {"items", "defaults", "repeat"};
            CheckKeys(j, path, {kCommonKeys, kOwn, topKeys});
            ParseSequence(j, path, depth, n);
        } else if (type == "mix") {
            static constexpr std::string_view kOwn[] = {"layers"};
            CheckKeys(j, path, {kCommonKeys, kOwn, topKeys});
            n.type = NodeType::Mix;
            const json& layers = List(j, "layers", path);
            for (std::size_t i = 0; i < layers.size(); ++i) {
                Node child = Parse(layers[i], fmt::format("{}[{}]", Field(path, "layers"), i),
                                   depth + 1, false);
                // A layer's delay counts towards the mix. At 8000 Hz, layers of 0.5 s and of 0.25
                // s after a 0.5 s delay give max(4000, 2000 + 4000) = 6000 frames. Render relies
                // on this to add every layer without a bounds test.
                n.passFrames = std::max(n.passFrames, child.totalFrames());
                n.children.push_back(std::move(child));
            }
        } else {
            Fail(Field(path, "type"),
                 fmt::format("unknown sound type '{}' (tone, noise, rest, sequence or mix)", type));
        }
        n.volume = Number(j, "volume", path, 0.0, 4.0, 1.0);
        n.delayFrames = Frames(Number(j, "delay", path, 0.0, Synthesiser::kMaxSeconds, 0.0));
        if (j.contains("envelope"))
            n.envelope = ParseEnvelope(j["envelope"], Field(path, "envelope"));
        // The pass is within maxFrames_ by now, but repeats and delay are not yet counted: a pass
        // of 1 s played 64 times is refused here. With repeat at most 64, the product is far from
        // overflowing 64 bits.
        if (n.totalFrames() > maxFrames_) {
            Fail(path, fmt::format("lasts {:.3f} seconds; a sound may last at most {}",
                                   static_cast<double>(n.totalFrames()) / rate_,
                                   Synthesiser::kMaxSeconds));
        }
        // Each node is rendered into a buffer of its own; bound the total work.
        work_ += n.totalFrames();
        // A frame counts once for each level that holds it, so a 1 s tone in a sequence in a mix
        // costs 3 s of work. At 48000 Hz the limit is 32 * 1440000 = 46080000 frames.
        if (work_ > 32 * maxFrames_) Fail(path, "the description is too much work to render");
        return n;
    }

private:
    void ParseTone(const json& j, const std::string& path, Node& n) {
        n.type = NodeType::Tone;
        const std::string wave = String(j, "wave", path, "sine");
        if (wave == "sine") {
            n.wave = Wave::Sine;
        } else if (wave == "square") {
            n.wave = Wave::Square;
        } else if (wave == "triangle") {
            n.wave = Wave::Triangle;
        } else if (wave == "saw") {
            n.wave = Wave::Saw;
        } else {
            Fail(Field(path, "wave"),
                 fmt::format("unknown wave '{}' (sine, square, triangle or saw)", wave));
        }
        if (!j.contains("frequency")) Fail(Field(path, "frequency"), "is missing");
        n.frequency = Frequency(j["frequency"], Field(path, "frequency"));
        if (j.contains("sweepTo")) {
            n.sweep = true;
            n.sweepTo = Frequency(j["sweepTo"], Field(path, "sweepTo"));
        }
        // The value is checked even when there is no "sweepTo", but RenderTone looks at
        // `exponential` only for a tone that sweeps.
        const std::string sweep = String(j, "sweep", path, "linear");
        if (sweep == "exponential") {
            n.exponential = true;
        } else if (sweep != "linear") {
            Fail(Field(path, "sweep"),
                 fmt::format("unknown sweep '{}' (linear or exponential)", sweep));
        }
        n.duty = Number(j, "duty", path, 0.01, 0.99, 0.5);
        n.passFrames = Frames(Required(j, "duration", path, 0.0, Synthesiser::kMaxSeconds));
    }

    // Fills in the items, the repeat count and the length of one pass. The repeats are left to
    // ownFrames, and the limit on the whole length to the end of Parse.
    void ParseSequence(const json& j, const std::string& path, int depth, Node& n) {
        n.type = NodeType::Sequence;
        const json* defaults = nullptr;
        if (j.contains("defaults")) {
            defaults = &j["defaults"];
            if (!defaults->is_object())
                Fail(Field(path, "defaults"), "must be an object of tone fields");
            static constexpr std::string_view kVolume[] = {"volume", "envelope"};
            // "type" is not accepted among the defaults, so an item judged to be a tone below is
            // still one after merging. The values themselves are checked when a merged item is
            // parsed, and errors then carry that item's path.
            CheckKeys(*defaults, Field(path, "defaults"), {kToneKeys, kVolume});
        }
        n.repeat = static_cast<int>(Integer(j, "repeat", path, 1, 64, 1));
        const json& items = List(j, "items", path);
        for (std::size_t i = 0; i < items.size(); ++i) {
            const std::string itemPath = fmt::format("{}[{}]", Field(path, "items"), i);
            const json& item = items[i];
            Node child;
            // A missing type means tone, as in Parse. Items that are not objects fall through to
            // Parse, which reports them.
            const bool tone =
                item.is_object() && (!item.contains("type") || item["type"] == "tone");
            if (defaults && tone) {
                json merged = *defaults;
                // The item's keys overwrite those of the defaults whole: an item with its own
                // envelope takes nothing from the default envelope, not even the fields it leaves
                // out.
                for (auto it = item.begin(); it != item.end(); ++it) merged[it.key()] = it.value();
                child = Parse(merged, itemPath, depth + 1, false);
            } else {
                child = Parse(item, itemPath, depth + 1, false);
            }
            n.passFrames += child.totalFrames();
            // Tested after each item, so the sum stays bounded however many items follow.
            if (n.passFrames > maxFrames_) {
                Fail(path, fmt::format("lasts more than {} seconds", Synthesiser::kMaxSeconds));
            }
            n.children.push_back(std::move(child));
        }
    }

    // The times are not compared with the node's length; Shape copes with an envelope longer than
    // its node.
    Envelope ParseEnvelope(const json& j, const std::string& path) {
        if (!j.is_object()) Fail(path, "must be an object with attack, decay, sustain and release");
        static constexpr std::string_view kKeys[] = {"attack", "decay", "sustain", "release"};
        CheckKeys(j, path, {kKeys});
        Envelope e;
        e.attack = Number(j, "attack", path, 0.0, Synthesiser::kMaxSeconds, 0.0);
        e.decay = Number(j, "decay", path, 0.0, Synthesiser::kMaxSeconds, 0.0);
        e.sustain = Number(j, "sustain", path, 0.0, 1.0, 1.0);
        e.release = Number(j, "release", path, 0.0, Synthesiser::kMaxSeconds, 0.0);
        return e;
    }

    // Takes Hz or a note name and holds both to the same range. The upper limit follows the sample
    // rate: 24000 Hz at 48000, but 4000 Hz at 8000. The lower limit keeps the ratio in an
    // exponential sweep finite and positive.
    double Frequency(const json& v, const std::string& path) const {
        const double nyquist = rate_ / 2.0;
        double hz = 0.0;
        if (v.is_string()) {
            if (!Synthesiser::NoteFrequency(v.get<std::string>(), hz)) {
                Fail(path, fmt::format("'{}' is not a note name such as A4, C#5 or Eb3",
                                       v.get<std::string>()));
            }
        } else if (v.is_number()) {
            hz = v.get<double>();
        } else {
            Fail(path, "must be a number of Hz or a note name");
        }
        // Written as a negated range so that NaN, for which every comparison is false, is refused
        // too.
        if (!(hz >= 1.0 && hz <= nyquist)) {
            Fail(path, fmt::format("must be between 1 and {} Hz, half the sample rate", nyquist));
        }
        return hz;
    }

    // Returns a reference into `j`, which must outlive its use. The list has at least one element.
    const json& List(const json& j, std::string_view key, const std::string& path) const {
        const std::string field = Field(path, key);
        if (!j.contains(key)) Fail(field, "is missing");
        const json& v = j[std::string(key)];
        if (!v.is_array() || v.empty()) Fail(field, "must be a list of sounds, not empty");
        return v;
    }

    static std::string String(const json& j, std::string_view key, const std::string& path,
                              std::string_view fallback) {
        if (!j.contains(key)) return std::string(fallback);
        const json& v = j[std::string(key)];
        if (!v.is_string()) Fail(Field(path, key), "must be a string");
        return v.get<std::string>();
    }

    static double Number(const json& j, std::string_view key, const std::string& path, double min,
                         double max, double fallback) {
        if (!j.contains(key)) return fallback;
        const json& v = j[std::string(key)];
        if (!v.is_number()) Fail(Field(path, key), "must be a number");
        const double d = v.get<double>();
        if (!(d >= min && d <= max)) {
            Fail(Field(path, key), fmt::format("must be between {} and {} (is {})", min, max, d));
        }
        return d;
    }

    // Presence is tested first, so the fallback of 0.0 passed to Number is never the result.
    static double Required(const json& j, std::string_view key, const std::string& path, double min,
                           double max) {
        if (!j.contains(key)) Fail(Field(path, key), "is missing");
        return Number(j, key, path, min, max, 0.0);
    }

    static std::int64_t Integer(const json& j, std::string_view key, const std::string& path,
                                std::int64_t min, std::int64_t max, std::int64_t fallback) {
        if (!j.contains(key)) return fallback;
        const json& v = j[std::string(key)];
        if (!v.is_number_integer()) Fail(Field(path, key), "must be a whole number");
        // Large unsigned values would wrap when read as signed.
        const bool huge =
            v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(max);
        // max + 1 merely stands for "too large" and fails the range test below. It needs a `max`
        // below the largest int64, which holds for the limits used here, 64 and 0xffffffff.
        const std::int64_t i = huge ? max + 1 : v.get<std::int64_t>();
        if (i < min || i > max) {
            Fail(Field(path, key), fmt::format("must be between {} and {}", min, max));
        }
        return i;
    }

    // Halves round away from zero: 0.05 s at 22050 Hz is 1102.5 and gives 1103. A very short
    // duration can come out as 0 frames, which the render loops accept.
    std::int64_t Frames(double seconds) const { return std::llround(seconds * rate_); }

    int rate_;
    std::int64_t maxFrames_;
    int nodes_ = 0;
    std::int64_t work_ = 0;
};

// Expects `phase` in [0, 1), one cycle. Every wave but the square starts at 0 and rises; the saw
// climbs to 1, jumps to -1 at half the cycle and climbs back. The triangle gives 1 at phase 0.25,
// 0 at 0.5 and -1 at 0.75.
double WaveValue(Wave wave, double phase, double duty) {
    switch (wave) {
        case Wave::Sine:
            return std::sin(2.0 * std::numbers::pi * phase);
        case Wave::Square:
            return phase < duty ? 1.0 : -1.0;
        case Wave::Triangle:
            if (phase < 0.25) return 4.0 * phase;
            if (phase < 0.75) return 2.0 - 4.0 * phase;
            return 4.0 * phase - 4.0;
        case Wave::Saw:
            return phase < 0.5 ? 2.0 * phase : 2.0 * phase - 2.0;
    }
    return 0.0;
}

// Depends on a tree measured by Parser at the same rate: offsets and sizes are used as they stand.
// It keeps nothing between calls but the rate.
class Renderer {
public:
    explicit Renderer(int rate) : rate_(rate) {}

    std::vector<float> Render(const Node& n) const {
        // The zero fill is itself the silence of delays and rests, and the starting value for the
        // sums of a mix.
        std::vector<float> out(static_cast<std::size_t>(n.totalFrames()), 0.0f);
        float* own = out.data() + n.delayFrames;
        const auto pass = static_cast<std::size_t>(n.passFrames);
        switch (n.type) {
            case NodeType::Tone:
                RenderTone(n, own, pass);
                break;
            case NodeType::Noise:
                RenderNoise(n, own, pass);
                break;
            case NodeType::Rest:
                break;
            case NodeType::Sequence: {
                std::size_t at = 0;
                for (const Node& child : n.children) {
                    const std::vector<float> part = Render(child);
                    std::copy(part.begin(), part.end(), own + at);
                    at += part.size();
                }
                // Repeats copy the finished first pass instead of rendering it again, so they
                // match sample for sample. As Shape runs afterwards, the sequence's envelope spans
                // all the passes together.
                for (int r = 1; r < n.repeat; ++r) std::copy(own, own + pass, own + pass * r);
                break;
            }
            case NodeType::Mix:
                for (const Node& child : n.children) {
                    const std::vector<float> part = Render(child);
                    // Sums may leave [-1, 1] and are not clamped at this point, so a volume on the
                    // mix can still bring them back: 1.5 at volume 0.5 becomes 0.75.
                    for (std::size_t i = 0; i < part.size(); ++i) own[i] += part[i];
                }
                break;
        }
        Shape(n, own, static_cast<std::size_t>(n.ownFrames()));
        return out;
    }

private:
    // Adds up phase frame by frame rather than computing it from the time, so a changing pitch
    // bends the wave without jumps. Halfway through a sweep from 1000 to 4000 Hz, the linear form
    // is at 2500 Hz and the exponential one at 2000.
    void RenderTone(const Node& n, float* out, std::size_t frames) const {
        double phase = 0.0;
        for (std::size_t i = 0; i < frames; ++i) {
            double hz = n.frequency;
            if (n.sweep) {
                const double x = static_cast<double>(i) / static_cast<double>(frames);
                hz = n.exponential ? n.frequency * std::pow(n.sweepTo / n.frequency, x)
                                   : n.frequency + (n.sweepTo - n.frequency) * x;
            }
            out[i] = static_cast<float>(WaveValue(n.wave, phase, n.duty));
            phase += hz / rate_;
            // Keeps the phase in the [0, 1) that WaveValue expects.
            phase -= std::floor(phase);
        }
    }

    // The output depends on the seed and the frame index alone. Seed 0 is swapped for a fixed
    // constant, since xorshift would stay at 0 for ever.
    static void RenderNoise(const Node& n, float* out, std::size_t frames) {
        // xorshift32: tiny, and the same everywhere, unlike std distributions.
        std::uint32_t x = n.seed != 0 ? n.seed : 0x9e3779b9u;
        for (std::size_t i = 0; i < frames; ++i) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            // The top 24 bits, 0 to 16777215, are scaled to run from -1 to just under 1; 12582912
            // gives 0.5. A float holds 24 significant bits, so the result is exact.
            out[i] = static_cast<float>(static_cast<double>(x >> 8) / 8388608.0 - 1.0);
        }
    }

    // Applies envelope and then volume, in place, to a node's frames after its delay. For a
    // sequence or mix this works on the combined signal, on top of what each child did to its own.
    void Shape(const Node& n, float* out, std::size_t frames) const {
        if (n.envelope) {
            const Envelope& e = *n.envelope;
            const double length = static_cast<double>(frames) / rate_;
            const double release = std::min(e.release, length);
            const double releaseStart = length - release;
            // The level at time t, leaving release aside. The strict comparisons also keep an
            // attack or decay of 0 from being divided by. With attack 0.1, decay 0.1 and sustain
            // 0.5, t = 0.15 gives 1 - 0.5 * 0.05 / 0.1 = 0.75.
            auto held = [&e](double t) {
                if (t < e.attack) return t / e.attack;
                t -= e.attack;
                if (t < e.decay) return 1.0 - (1.0 - e.sustain) * t / e.decay;
                return e.sustain;
            };
            // Release falls from the level actually reached, so there is no jump even when it
            // begins during attack or decay.
            const double releaseFrom = held(releaseStart);
            for (std::size_t i = 0; i < frames; ++i) {
                const double t = static_cast<double>(i) / rate_;
                // With a release of 0, releaseStart equals the length and every t lies before it,
                // so the division by `release` is not reached.
                const double level =
                    t < releaseStart ? held(t) : releaseFrom * (length - t) / release;
                out[i] = static_cast<float>(out[i] * level);
            }
        }
        if (n.volume != 1.0) {
            for (std::size_t i = 0; i < frames; ++i) out[i] = static_cast<float>(out[i] * n.volume);
        }
    }

    int rate_;
};

}  // namespace

// Accepts a capital letter A to G, an optional # or b, and one octave digit, with -1 as the lowest
// octave. `hz` is written only on success. The sample rate plays no part here; Parser::Frequency
// applies that limit.
bool Synthesiser::NoteFrequency(std::string_view note, double& hz) {
    // Semitones above C, because octave numbers change at C and not at A.
    static constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (note.size() < 2) return false;
    const char letter = note[0];
    if (letter < 'A' || letter > 'G') return false;
    int semitone = kSemitones[letter - 'A'];
    std::size_t i = 1;
    if (note[i] == '#') {
        ++semitone;
        ++i;
    } else if (note[i] == 'b') {
        --semitone;
        ++i;
    }
    bool negative = false;
    if (i < note.size() && note[i] == '-') {
        negative = true;
        ++i;
    }
    // The length test comes first: for "C#" the index is already at the end, and note[i] must not
    // be read.
    if (i + 1 != note.size() || note[i] < '0' || note[i] > '9') return false;
    const int octave = negative ? -(note[i] - '0') : note[i] - '0';
    if (octave < -1) return false;
    // A4 gives 5 * 12 + 9 = 69, the reference for 440 Hz. Eb3 gives 4 * 12 + 3 = 51, or about
    // 155.56 Hz. Cb4 gives 59, the same as B3.
    const int midi = (octave + 1) * 12 + semitone;
    hz = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
    return true;
}

SynthResult Synthesiser::Build(std::string name, const nlohmann::json& description) {
    SynthResult result;
    try {
        int rate = AudioClip::kDefaultSampleRate;
        // The rate is settled before parsing, since all lengths and the frequency limit depend on
        // it. A description that is not an object is left for Parse to report.
        if (description.is_object() && description.contains("sampleRate")) {
            const json& r = description["sampleRate"];
            if (!r.is_number_integer() || r.get<std::int64_t>() < AudioClip::kMinSampleRate ||
                r.get<std::int64_t>() > AudioClip::kMaxSampleRate) {
                Fail("sampleRate",
                     fmt::format("must be a whole number between {} and {}",
                                 AudioClip::kMinSampleRate, AudioClip::kMaxSampleRate));
            }
            rate = r.get<int>();
        }
        Parser parser(rate);
        auto root = std::make_shared<const Node>(parser.Parse(description, "", 0, true));
        // Read before the lambda below moves `root` away.
        const std::int64_t frames = root->totalFrames();
        // Checking a description is cheap and tells its length; rendering it
        // is the cost, paid once the samples are first needed.
        auto render = [root = std::move(root), rate] {
            std::vector<float> samples = Renderer(rate).Render(*root);
            // The only clamp, applied to the finished sound.
            for (float& s : samples) s = std::clamp(s, -1.0f, 1.0f);
            return samples;
        };
        std::string error;
        // `frames` must equal the number of samples the callback returns; Render ensures it by
        // sizing the root's buffer with totalFrames. `name` is passed without a move because the
        // handlers below still use it.
        result.clip = AudioClip::CreateDeferred(name, 1, rate, frames, std::move(render), &error);
        result.error = std::move(error);
    } catch (const SynthError& e) {
        result.error = fmt::format("sound '{}': {}", name, e.what());
    } catch (const std::bad_alloc&) {
        result.error = fmt::format("sound '{}': out of memory", name);
    }
    return result;
}

SynthResult Synthesiser::BuildFromText(std::string name, std::string_view text) {
    // Looks at the raw text, before any document is built from it. The depth limit in Parse is
    // separate and counts nested sounds, not brackets.
    if (JsonNestsDeeperThan(text)) {
        SynthResult result;
        result.error = fmt::format("sound '{}': {}", name, JsonTooDeepMessage());
        return result;
    }
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        SynthResult result;
        result.error = fmt::format("sound '{}': not valid JSON: {}", name, e.what());
        return result;
    }
    return Build(std::move(name), doc);
}

}  // namespace kiln
