/*
 * Tests the synthesiser through its public functions, mostly by building a clip from JSON text and
 * comparing its length or samples with values worked out by hand. Many cases use a square wave,
 * whose first sample is exactly 1, so that the sample shows the gain directly. Unless a
 * description sets "sampleRate", the figures assume 48000 Hz. Build and Samples are the shared
 * helpers; tests of failures call BuildFromText themselves to read the error.
 */
#include "kiln/audio/synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace kiln {
namespace {

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. On failure it
// returns null, so callers assert on the clip before using it.
std::shared_ptr<AudioClip> Build(const std::string& text) {
    SynthResult r = Synthesiser::BuildFromText("test", text);
    EXPECT_TRUE(r.Ok()) << r.error;
    return r.clip;
}

// Copies the samples, so they can be compared with == and outlive a temporary clip, as in the
// `noise` lambda below. Asking for them also triggers the rendering.
std::vector<float> Samples(const AudioClip& clip) {
    return {clip.samples().begin(), clip.samples().end()};
}

TEST(Synthesiser, SameDescriptionGivesTheSameSamples) {
    const std::string text = R"({"type": "mix", "layers": [
        {"wave": "square", "frequency": "C5", "sweepTo": 880, "sweep": "exponential",
         "duration": 0.2, "envelope": {"attack": 0.01, "release": 0.05}},
        {"type": "noise", "duration": 0.15, "seed": 7, "volume": 0.3, "delay": 0.05}]})";
    auto a = Build(text);
    auto b = Build(text);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->sampleRate(), 48000);
    EXPECT_EQ(a->channels(), 1);
    EXPECT_EQ(Samples(*a), Samples(*b));

    auto noise = [](int seed) {
        return Samples(
            *Build(R"({"type": "noise", "duration": 0.01, "seed": )" + std::to_string(seed) + "}"));
    };
    EXPECT_EQ(noise(3), noise(3));
    // Shows that the seed really reaches the generator; equal output for equal seeds would hold
    // even if it were ignored.
    EXPECT_NE(noise(3), noise(4));
}

TEST(Synthesiser, ADescriptionIsCheckedAndMeasuredAtOnceAndRenderedWhenFirstNeeded) {
    auto clip = Build(R"({"type": "sequence", "repeat": 2, "items": [
        {"frequency": "A4", "duration": 0.1}, {"type": "rest", "duration": 0.05, "delay": 0.01}]})");
    ASSERT_TRUE(clip);
    // Must come before the first call to samples(), which renders the clip and turns prepared()
    // true.
    EXPECT_FALSE(clip->prepared());
    // The item's delay of 0.01 s, 480 frames, belongs to the pass and is therefore doubled along
    // with the rest: 15360 in all.
    EXPECT_EQ(clip->sampleCount(), 2 * (4800 + 480 + 2400));
    // Compares the length promised by the check with the number of samples actually rendered.
    EXPECT_EQ(clip->samples().size(), static_cast<std::size_t>(clip->sampleCount()));
    EXPECT_TRUE(clip->prepared());
}

TEST(Synthesiser, WavesOverOneCycle) {
    // 12 kHz at 48 kHz: four samples a cycle, at phases 0, 1/4, 1/2 and 3/4.
    struct Case {
        const char* wave;
        std::vector<float> cycle;
    };
    const Case cases[] = {
        {"sine", {0.0f, 1.0f, 0.0f, -1.0f}},
        {"square", {1.0f, 1.0f, -1.0f, -1.0f}},
        {"triangle", {0.0f, 1.0f, 0.0f, -1.0f}},
        {"saw", {0.0f, 0.5f, -1.0f, -0.5f}},
    };
    for (const Case& c : cases) {
        auto clip = Build(std::string(R"({"wave": ")") + c.wave +
                          R"(", "frequency": 12000, "duration": 0.0001666667})");
        // The duration is slightly over 8 / 48000 s; 8.0000016 frames round to 8, which is two
        // full cycles.
        ASSERT_TRUE(clip) << c.wave;
        ASSERT_EQ(clip->sampleCount(), 8) << c.wave;
        for (std::size_t i = 0; i < 8; ++i) {
            // The tolerance is for the sine, where sin(pi) in floating point is close to 0 but not
            // equal to it.
            EXPECT_NEAR(clip->samples()[i], c.cycle[i % 4], 1e-6) << c.wave << " sample " << i;
        }
    }
}

TEST(Synthesiser, EnvelopeShapesTheNode) {
    // A square wave of 1 Hz with a 99% duty is 1 throughout, so the samples
    // are the envelope itself.
    auto clip = Build(R"({"wave": "square", "frequency": 1, "duty": 0.99, "duration": 1,
        "volume": 0.5,
        "envelope": {"attack": 0.1, "decay": 0.1, "sustain": 0.5, "release": 0.2}})");
    ASSERT_TRUE(clip);
    // Sample nearest to time t: 0.05 s is index 2400.
    auto at = [&](double t) {
        return clip->samples()[static_cast<std::size_t>(std::lround(t * 48000))];
    };
    EXPECT_EQ(at(0.0), 0.0f);
    EXPECT_NEAR(at(0.05), 0.5 * 0.5, 1e-6);   // half way up
    EXPECT_NEAR(at(0.1), 0.5 * 1.0, 1e-6);    // the peak
    EXPECT_NEAR(at(0.15), 0.5 * 0.75, 1e-6);  // half way down to sustain
    EXPECT_NEAR(at(0.5), 0.5 * 0.5, 1e-6);    // sustain
    // Release starts at 0.8 s from the sustain level, so at 0.9 s the envelope is 0.5 * 0.1 / 0.2
    // = 0.25, and the volume halves that.
    EXPECT_NEAR(at(0.9), 0.5 * 0.25, 1e-6);   // half way through the release
    // The last frame lies one frame before the end, so it is not quite 0: its size is 0.5 * 0.5 /
    // 48000 / 0.2, about 0.000026.
    EXPECT_NEAR(clip->samples().back(), 0.0, 1e-4);
}

TEST(Synthesiser, SweepGlidesThePitch) {
    // Counts the steps from a negative sample to one at or above 0, one for each cycle. The start
    // of the first cycle has no negative sample before it, which is one reason for the tolerance
    // of 2 below.
    auto cycles = [](const AudioClip& clip) {
        int n = 0;
        for (std::size_t i = 1; i < clip.samples().size(); ++i) {
            if (clip.samples()[i - 1] < 0.0f && clip.samples()[i] >= 0.0f) ++n;
        }
        return n;
    };
    // Linear: the mean of 1000 and 3000 Hz; exponential: (f1 - f0) / ln(f1 / f0).
    auto linear = Build(R"({"frequency": 1000, "sweepTo": 3000, "duration": 1})");
    auto exponential =
        Build(R"({"frequency": 1000, "sweepTo": 4000, "sweep": "exponential", "duration": 1})");
    EXPECT_NEAR(cycles(*linear), 2000, 2);
    // Works out at about 2164 cycles, against 2500 for a linear glide between the same pitches, so
    // the two kinds of sweep cannot be confused.
    EXPECT_NEAR(cycles(*exponential), 3000 / std::log(4.0), 2);
}

TEST(Synthesiser, LengthsOfSequencesMixesAndDelays) {
    auto seq = Build(R"({"type": "sequence", "repeat": 3,
        "defaults": {"wave": "triangle", "duration": 0.1},
        "items": [{"frequency": "E5"}, {"type": "rest", "duration": 0.05},
                  {"frequency": "G5", "duration": 0.2}, {"type": "noise", "duration": 0.01}]})");
    ASSERT_TRUE(seq);
    // The rest and the noise must not receive the defaults: "wave" would be an unknown field for
    // them and the build would fail.
    EXPECT_EQ(seq->sampleCount(), 3 * (4800 + 2400 + 9600 + 480));
    EXPECT_DOUBLE_EQ(seq->length(), 3 * 0.36);
    // The rest is silent, and the pass repeats sample for sample.
    EXPECT_EQ(seq->samples()[4800 + 1000], 0.0f);
    // One pass is 4800 + 2400 + 9600 + 480 = 17280 frames, so this is the same place in the second
    // pass.
    EXPECT_EQ(seq->samples()[100], seq->samples()[17280 + 100]);

    auto mix = Build(R"({"type": "mix", "sampleRate": 8000, "layers": [
        {"frequency": 100, "duration": 0.5},
        {"frequency": 200, "duration": 0.25, "delay": 0.5}]})");
    ASSERT_TRUE(mix);
    EXPECT_EQ(mix->sampleRate(), 8000);
    // The second layer ends last, at 4000 frames of delay plus 2000 of tone; the first is over
    // after 4000.
    EXPECT_EQ(mix->sampleCount(), 6000);
}

TEST(Synthesiser, DefaultsGoToToneItemsWhichMayOverrideThem) {
    auto a = Build(R"({"type": "sequence", "defaults": {"wave": "square", "frequency": 100,
        "duration": 0.01, "volume": 0.5}, "items": [{}, {"volume": 0.25}]})");
    ASSERT_TRUE(a);
    // The empty item takes everything from the defaults, even the frequency and duration a tone
    // must have. A square wave opens at 1, so the sample equals the volume.
    EXPECT_EQ(a->samples()[0], 0.5f);
    // The second item starts at 0.01 s, frame 480, and its own volume replaces the default instead
    // of multiplying it.
    EXPECT_EQ(a->samples()[480], 0.25f);
}

TEST(Synthesiser, SumIsClamped) {
    auto clip = Build(R"({"type": "mix", "layers": [
        {"wave": "square", "frequency": 10, "duration": 0.01},
        {"wave": "square", "frequency": 10, "duration": 0.01, "volume": 3}]})");
    ASSERT_TRUE(clip);
    // The layers add up to 1 + 3 = 4 before the clamp.
    EXPECT_EQ(clip->samples()[0], 1.0f);
}

TEST(Synthesiser, NoteNames) {
    struct Case {
        const char* note;
        double hz;  // 0: not a note
    };
    // "B9" and "A-1" lie in the highest and lowest octaves accepted, and "A10" and "A-2" just
    // beyond them. "a4", "H4" and "C##4" fail on case, letter and a doubled accidental.
    const Case cases[] = {{"A4", 440.0},  {"C4", 261.6256}, {"C#5", 554.3653}, {"Eb3", 155.5635},
                          {"A-1", 13.75}, {"B9", 15804.27}, {"H4", 0},         {"A", 0},
                          {"a4", 0},      {"A10", 0},       {"C##4", 0},       {"A-2", 0}};
    for (const Case& c : cases) {
        double hz = 0.0;
        const bool ok = Synthesiser::NoteFrequency(c.note, hz);
        EXPECT_EQ(ok, c.hz != 0) << c.note;
        if (ok) {
            EXPECT_NEAR(hz, c.hz, 0.01) << c.note;
        }
    }
}

TEST(Synthesiser, BadDescriptionsNameTheField) {
    struct Case {
        const char* text;
        const char* fragment;
    };
    // Each fragment contains just the part of the message that matters, mostly field and problem.
    // The 24000 is half the default rate. The sequence with 64 repeats has a pass of only 1 s, so
    // it reaches the limit on the whole length and not the one on a single pass.
    const Case cases[] = {
        {R"({"frequency": 440, "duration": 0.1, "frequncy": 2})", "unknown field 'frequncy'"},
        {R"({"frequency": "loud", "duration": 0.1})", "frequency: 'loud' is not a note"},
        {R"({"frequency": 30000, "duration": 0.1})", "frequency: must be between 1 and 24000"},
        {R"({"frequency": 440})", "duration: is missing"},
        {R"({"frequency": 440, "duration": "long"})", "duration: must be a number"},
        {R"({"frequency": 440, "duration": 31})", "duration: must be between"},
        {R"({"wave": "organ", "frequency": 440, "duration": 1})", "unknown wave 'organ'"},
        {R"({"type": "chord"})", "unknown sound type 'chord'"},
        {R"({"type": "mix", "layers": []})", "layers: must be a list"},
        {R"({"type": "sequence", "repeat": 0, "items": [{"type": "rest", "duration": 1}]})",
         "repeat: must be between 1 and 64"},
        {R"({"type": "sequence", "items": [{"type": "rest", "duration": 1},
             {"type": "rest", "duration": "x"}]})",
         "items[1].duration: must be a number"},
        {R"({"type": "sequence", "repeat": 64, "items": [{"type": "rest", "duration": 1}]})",
         "at most 30"},
        {R"({"type": "noise", "duration": 1, "seed": -1})", "seed: must be between"},
        {R"({"frequency": 440, "duration": 1, "envelope": {"sustain": 2}})",
         "envelope.sustain: must be between 0 and 1"},
        {R"({"sampleRate": 1000, "type": "rest", "duration": 1})", "sampleRate: must be"},
        {R"({"type": "sequence", "defaults": {"seed": 1}, "items": [{"frequency": 1, "duration": 1}]})",
         "defaults: unknown field 'seed'"},
        {R"([1, 2])", "must be an object"},
        {R"({"frequency": 440,)", "not valid JSON"},
    };
    for (const Case& c : cases) {
        SynthResult r = Synthesiser::BuildFromText("bad", c.text);
        EXPECT_FALSE(r.Ok()) << c.text;
        EXPECT_NE(r.error.find(c.fragment), std::string::npos) << r.error;
        // Failures from parsing the text and from checking the description must both carry the
        // sound's name.
        EXPECT_NE(r.error.find("sound 'bad'"), std::string::npos) << r.error;
    }

    // Nesting deeper than the limit is refused rather than recursed into.
    std::string deep = R"({"type": "rest", "duration": 0.01})";
    // Wraps the rest in kMaxDepth + 1 mixes, 17 of them, which puts it at depth 17, the first one
    // refused.
    for (int i = 0; i <= Synthesiser::kMaxDepth; ++i)
        deep = R"({"type": "mix", "layers": [)" + deep + "]}";
    EXPECT_NE(Synthesiser::BuildFromText("deep", deep).error.find("nested more than"),
              std::string::npos);
}

}  // namespace
}  // namespace kiln
