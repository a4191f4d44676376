/*
 * Feeds clips of known samples to a Mixer and compares the rendered frames, the voice queries and
 * the clip lifetimes with values worked out by hand. Changes to voices only queue commands, so the
 * tests alternate them with Pull, which renders a few frames and so applies what is queued;
 * queries made before a Pull check the predicted state, those after it the reported one. Update
 * runs where a test needs finished voices reclaimed or replaced clips released. The replaced
 * operator new counts allocations per thread and serves the one test that arms it.
 */
#include "kiln/audio/mixer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "kiln/services/log.h"

// Counts the allocations a thread makes while armed, to prove that the audio
// callback's path allocates nothing. The replacement covers the whole test
// program but only counts on a thread that armed it. Under AddressSanitizer it
// stays out of the way, so that the sanitizer keeps its own checks of new and
// delete for every test.
#if defined(__SANITIZE_ADDRESS__)
#define KILN_COUNTS_ALLOCATIONS 0
#else
// Defined as 0 or 1 in both branches, because it is read by the preprocessor here and also by an
// ordinary if inside a test.
#define KILN_COUNTS_ALLOCATIONS 1
#endif

namespace {
// Both are per thread, so allocations made by other threads while a test is armed neither count
// nor race.
thread_local bool t_countAllocations = false;
thread_local int t_allocations = 0;
}  // namespace

#if KILN_COUNTS_ALLOCATIONS
// The replacements pair malloc with free; GCC cannot see that they match.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (t_countAllocations) ++t_allocations;
    // malloc(0) may return null, which would look like exhausted memory here; operator new must
    // give a non-null pointer even for size 0.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    // Goes through the single-object form, so an array allocation is counted once and there is one
    // place that counts.
    return ::operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
// The compiler may call the sized or the unsized form, so both must be replaced: memory from
// malloc has to end in free whichever is chosen.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop
#endif

namespace kiln {
namespace {

// A refused clip fails the test but does not end it, and the null pointer is still returned to the
// caller.
std::shared_ptr<AudioClip> MakeClip(std::vector<float> samples, int channels = 1,
                                    int rate = AudioClip::kDefaultSampleRate,
                                    std::string name = "clip") {
    auto clip = AudioClip::Create(std::move(name), channels, rate, std::move(samples));
    EXPECT_TRUE(clip);
    return clip;
}

// A mono clip whose every sample is a different, exactly representable value.
std::shared_ptr<AudioClip> Ramp(int frames, float scale = 1.0f) {
    // Frame i holds scale * (i + 1) / 1024, so frame 0 is 1/1024 and can be told from silence. At
    // scale 1 a ramp longer than 1024 frames would pass 1 and meet the mixer's clamp.
    std::vector<float> s(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i)
        s[static_cast<std::size_t>(i)] = scale * static_cast<float>(i + 1) / 1024.0f;
    return MakeClip(std::move(s));
}

std::vector<float> Pull(Mixer& m, std::size_t frames) {
    // 7 lies outside the clamped range [-1, 1], so a sample Render left alone cannot pass for a
    // mixed one.
    std::vector<float> out(frames * Mixer::kChannels, 7.0f);  // Render must overwrite
    m.Render(out);
    return out;
}

float Left(const std::vector<float>& out, std::size_t frame) {
    return out[frame * 2];
}
float Right(const std::vector<float>& out, std::size_t frame) {
    return out[frame * 2 + 1];
}

TEST(AudioClip, CreateChecksItsInput) {
    std::string error;
    // Three samples in three channels make one whole frame, so the channel count is the only thing
    // to refuse.
    EXPECT_FALSE(AudioClip::Create("x", 3, 48000, {0, 0, 0}, &error));
    EXPECT_NE(error.find("channels"), std::string::npos);
    EXPECT_FALSE(AudioClip::Create("x", 1, 100, {0}, &error));
    // Three samples in two channels are one and a half frames.
    EXPECT_FALSE(AudioClip::Create("x", 2, 48000, {0, 0, 0}, &error));
    EXPECT_NE(error.find("whole"), std::string::npos);

    // Interleaved, so frame 0 is (0.5, NaN) and frame 1 is (0.25, infinity). sampleCount counts
    // frames, 4 / 2 = 2, and Sample takes the frame first, then the channel.
    auto clip = AudioClip::Create("x", 2, 24000, {0.5f, std::nanf(""), 0.25f, INFINITY});
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "x");
    EXPECT_EQ(clip->sampleCount(), 2);
    EXPECT_DOUBLE_EQ(clip->length(), 2.0 / 24000);
    EXPECT_EQ(clip->Sample(0, 1), 0.0f);  // non-finite samples become silence
    EXPECT_EQ(clip->Sample(1, 0), 0.25f);
}

TEST(AudioClip, ADeferredClipKeepsItsLengthWhateverItsMakerGives) {
    struct Case {
        std::vector<float> made;
        std::vector<float> kept;
    };
    // Each maker runs against a declared length of 3 frames, whatever number of samples it
    // returns.
    const Case cases[] = {
        {{0.5f, 0.25f, -0.5f}, {0.5f, 0.25f, -0.5f}},
        {{0.5f}, {0.5f, 0.0f, 0.0f}},                        // a shortfall is silence
        {{0.5f, 0.25f, -0.5f, 1.0f}, {0.5f, 0.25f, -0.5f}},  // an excess is dropped
        {{0.5f, std::nanf(""), INFINITY}, {0.5f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        int makings = 0;
        auto clip = AudioClip::CreateDeferred("d", 1, 48000, 3, [&] {
            ++makings;
            return c.made;
        });
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->sampleCount(), 3);
        // Has to be checked before samples() is called, since that call is what runs the maker.
        EXPECT_FALSE(clip->prepared());
        EXPECT_EQ(makings, 0);
        // samples() is called twice here, for begin and for end; the count of one making below
        // shows that the second call reuses the first result.
        EXPECT_EQ(std::vector<float>(clip->samples().begin(), clip->samples().end()), c.kept);
        EXPECT_TRUE(clip->prepared());
        EXPECT_EQ(makings, 1);
    }
    std::string error;
    EXPECT_FALSE(AudioClip::CreateDeferred(
        "x", 3, 48000, 1, [] { return std::vector<float>(); }, &error));
    EXPECT_NE(error.find("channels"), std::string::npos);
    EXPECT_FALSE(AudioClip::CreateDeferred("x", 1, 48000, 1, nullptr, &error));
}

TEST(AudioClip, ThreadsThatNeedADeferredClipAtOnceShareOneMaking) {
    std::atomic<int> makings{0};
    auto clip = AudioClip::CreateDeferred("d", 1, 48000, 4800, [&] {
        ++makings;
        return std::vector<float>(4800, 0.5f);
    });
    ASSERT_TRUE(clip);
    std::vector<std::thread> threads;
    std::atomic<int> wrong{0};
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([&] {
            // The size is tested first, so back() is never called on an empty result. Failures are
            // counted in an atomic and checked once the threads have joined.
            if (clip->samples().size() != 4800 || clip->samples().back() != 0.5f) ++wrong;
        });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(makings.load(), 1);
    EXPECT_EQ(wrong.load(), 0);
}

TEST(Mixer, PlayMakesADeferredClipSoTheAudioThreadOnlyMixes) {
    Mixer m;
    // Starts as the id of no thread, so the comparison below fails if the maker never ran.
    std::thread::id maker;
    auto clip = AudioClip::CreateDeferred("d", 1, AudioClip::kDefaultSampleRate, 4, [&] {
        maker = std::this_thread::get_id();
        return std::vector<float>{0.5f, 0.25f, -0.25f, -0.5f};
    });
    ASSERT_TRUE(clip);
    m.Play(clip, {});
    EXPECT_TRUE(clip->prepared());
    EXPECT_EQ(maker, std::this_thread::get_id());
    std::vector<float> out;
    std::thread audio([&] { out = Pull(m, 4); });
    // The join also makes the other thread's write to out visible here, so it can be read without
    // a lock.
    audio.join();
    EXPECT_EQ(out, (std::vector<float>{0.5f, 0.5f, 0.25f, 0.25f, -0.25f, -0.25f, -0.5f, -0.5f}));
}

TEST(Mixer, SumsVoicesTimesTheirVolumeExactly) {
    Mixer m;
    auto a = Ramp(64);
    auto b = Ramp(64, -0.5f);
    m.Play(a, {.volume = 0.5f});
    m.Play(b, {.volume = 0.25f});
    const auto out = Pull(m, 64);
    for (std::size_t i = 0; i < 64; ++i) {
        // Ramp values are small multiples of 1/2048 and the volumes are powers of two, so nothing
        // is rounded and exact equality holds. Frame 0 gives 0.5/1024 - 0.125/1024 = 0.375/1024.
        const float expected = a->Sample(static_cast<std::int64_t>(i), 0) * 0.5f +
                               b->Sample(static_cast<std::int64_t>(i), 0) * 0.25f;
        ASSERT_EQ(Left(out, i), expected) << i;
        ASSERT_EQ(Right(out, i), expected) << i;  // mono goes to both sides
    }
}

TEST(Mixer, StereoClipKeepsItsChannelsAndSilenceFollowsTheEnd) {
    Mixer m;
    // Two stereo frames, while four are pulled: the last two must be written as zeros.
    m.Play(MakeClip({0.5f, -0.5f, 0.25f, -0.25f}, 2), {});
    const auto out = Pull(m, 4);
    EXPECT_EQ(out, (std::vector<float>{0.5f, -0.5f, 0.25f, -0.25f, 0, 0, 0, 0}));
}

TEST(Mixer, ClampsTheSum) {
    Mixer m;
    // The sums are 1.5, -1.5 and 0.5: one beyond each limit, and one that must pass unchanged.
    m.Play(MakeClip({0.75f, -0.75f, 0.25f}), {});
    m.Play(MakeClip({0.75f, -0.75f, 0.25f}), {});
    const auto out = Pull(m, 3);
    EXPECT_EQ(Left(out, 0), 1.0f);
    EXPECT_EQ(Left(out, 1), -1.0f);
    EXPECT_EQ(Left(out, 2), 0.5f);
}

TEST(Mixer, VolumeAndMuteChangeWhilePlayingAndVolumeIsClamped) {
    Mixer m;
    const VoiceId v = m.Play(MakeClip(std::vector<float>(16, 0.5f)), {.volume = 7.0f});
    EXPECT_EQ(Left(Pull(m, 1), 0), 0.5f);  // 7 is clamped to 1
    m.SetVolume(v, 0.5f);
    EXPECT_EQ(Left(Pull(m, 1), 0), 0.25f);
    m.SetVolume(v, -1.0f);
    EXPECT_EQ(Left(Pull(m, 1), 0), 0.0f);
    // A NaN volume must give silence, not NaN samples.
    m.SetVolume(v, std::nanf(""));
    EXPECT_EQ(Left(Pull(m, 1), 0), 0.0f);
    m.SetVolume(v, 1.0f);
    // This is the fifth single-frame Pull since Play, hence the time of 5 / 48000 below.
    m.SetMute(v, true);
    EXPECT_EQ(Left(Pull(m, 1), 0), 0.0f);
    // Muted, the voice still moves through its clip.
    EXPECT_DOUBLE_EQ(m.Time(v), 5.0 / 48000);
    m.SetMute(v, false);
    EXPECT_EQ(Left(Pull(m, 1), 0), 0.5f);
}

TEST(Mixer, ASilentVoiceMovesThroughItsClipAsASoundingOneDoes) {
    // A clip at another rate steps by fractions, where the position's
    // rounding shows; looping and not, and muted or at volume 0.
    struct Case {
        bool loop;
        VoiceParams silent;
    };
    const Case cases[] = {{true, {.loop = true, .mute = true}},
                          {true, {.loop = true, .volume = 0.0f}},
                          {false, {.mute = true}},
                          {false, {.volume = 0.0f}}};
    for (const Case& c : cases) {
        // The step is 44100 / 48000 = 0.91875 clip frames per output frame. Twelve blocks of 37
        // frames cover about 408 clip frames, so the 301-frame clip ends or wraps within the run.
        auto clip = MakeClip(std::vector<float>(301, 0.25f), 1, 44100);
        Mixer sounding, silent;
        const VoiceId a = sounding.Play(clip, {.loop = c.loop});
        const VoiceId b = silent.Play(clip, c.silent);
        for (int block = 0; block < 12; ++block) {
            Pull(sounding, 37);
            const auto out = Pull(silent, 37);
            for (float s : out) ASSERT_EQ(s, 0.0f) << block;
            ASSERT_EQ(silent.IsPlaying(b), sounding.IsPlaying(a)) << block;
            // Compared exactly, not nearly: a silent voice must add up its position with the same
            // rounding, or it would drift from the sounding one.
            ASSERT_EQ(silent.Time(b), sounding.Time(a)) << block;
        }
        EXPECT_EQ(silent.IsPlaying(b), c.loop);
    }
}

TEST(Mixer, SkipMovesTheVoicesOnAsRenderDoes) {
    // At the clip's rate and another, looping and not, muted; the highest
    // voice stops halfway and a new one takes a freed voice.
    auto sameRate = Ramp(10);
    auto otherRate = MakeClip(std::vector<float>(301, 0.25f), 1, 44100);
    Mixer rendered, skipped;
    // Each play is kept as a pair of ids, because an id is valid only on the mixer that gave it.
    std::vector<std::pair<VoiceId, VoiceId>> voices;
    auto play = [&](const std::shared_ptr<AudioClip>& clip, const VoiceParams& params) {
        voices.emplace_back(rendered.Play(clip, params), skipped.Play(clip, params));
    };
    play(sameRate, {.loop = true});
    play(otherRate, {});
    play(otherRate, {.loop = true, .mute = true});
    for (int block = 0; block < 16; ++block) {
        if (block == 4) {
            // Voice 2 is the highest in use, so stopping it lets the range of busy voices shrink.
            // Its id stays in the list, so stale ids are compared as well.
            rendered.Stop(voices[2].first);
            skipped.Stop(voices[2].second);
        }
        // By now the unlooped clip has also ended, after about 328 frames, in block 8. The new
        // ten-frame voice finishes within this one block.
        if (block == 9) play(sameRate, {});
        Pull(rendered, 37);
        skipped.Skip(37);
        rendered.Update();
        skipped.Update();
        ASSERT_EQ(skipped.voicesInUse(), rendered.voicesInUse()) << block;
        for (std::size_t i = 0; i < voices.size(); ++i) {
            const auto& [r, k] = voices[i];
            ASSERT_EQ(skipped.IsPlaying(k), rendered.IsPlaying(r)) << block << " voice " << i;
            ASSERT_EQ(skipped.Time(k), rendered.Time(r)) << block << " voice " << i;
        }
    }
    // The looping voice at the clip's rate still sounds where Render left it.
    const auto out = Pull(rendered, 3);
    // 16 blocks of 37 frames are 592, which leaves the ten-frame loop at frame 2. The other voices
    // have ended by then, so this one is heard alone.
    const auto phase = static_cast<std::int64_t>(16 * 37 % 10);
    EXPECT_EQ(Left(out, 0), sameRate->Sample(phase, 0));
}

TEST(Mixer, LoopWrapsEvenWithinOneBuffer) {
    Mixer m;
    auto clip = Ramp(10);
    m.Play(clip, {.loop = true});
    // 35 frames cross the loop's end three times in a single Render and finish on clip frame 4.
    const auto out = Pull(m, 35);
    for (std::size_t i = 0; i < 35; ++i) {
        ASSERT_EQ(Left(out, i), clip->Sample(static_cast<std::int64_t>(i % 10), 0)) << i;
    }
}

TEST(Mixer, LoopSwitchedOffFinishesThePassThenStops) {
    Mixer m;
    auto clip = Ramp(100);
    const VoiceId v = m.Play(clip, {.loop = true});
    Pull(m, 250);  // two and a half passes
    EXPECT_DOUBLE_EQ(m.Time(v), 50.0 / 48000);
    m.SetLoop(v, false);
    // The voice stands at frame 50, so it plays frames 50 to 99 and the second half of this buffer
    // is silent.
    const auto out = Pull(m, 100);
    EXPECT_EQ(Left(out, 0), clip->Sample(50, 0));
    EXPECT_EQ(Left(out, 49), clip->Sample(99, 0));
    for (std::size_t i = 50; i < 100; ++i) ASSERT_EQ(Left(out, i), 0.0f) << i;
    EXPECT_FALSE(m.IsPlaying(v));
    EXPECT_EQ(m.Time(v), 0.0);
}

TEST(Mixer, QueriesReflectEachChangeBeforeTheAudioThreadHasSeenIt) {
    Mixer m;
    auto clip = Ramp(4800, 0.125f);  // stays below the clamp
    const VoiceId v = m.Play(clip, {});
    EXPECT_TRUE(m.IsPlaying(v));
    EXPECT_EQ(m.Time(v), 0.0);
    // 480 frames at 48000 a second are 0.01 s.
    Pull(m, 480);
    EXPECT_DOUBLE_EQ(m.Time(v), 0.01);

    m.Seek(v, 0.05);
    EXPECT_DOUBLE_EQ(m.Time(v), 0.05);
    // 0.05 s is clip frame 2400.
    EXPECT_EQ(Left(Pull(m, 1), 0), clip->Sample(2400, 0));
    m.Seek(v, -3.0);  // clamped to the start
    EXPECT_EQ(Left(Pull(m, 1), 0), clip->Sample(0, 0));

    // Playing again restarts, also on a voice that is playing.
    Pull(m, 100);
    // Restarting in place keeps the id good as well as the index: the Stop below still acts
    // through v.
    EXPECT_EQ(m.Play(clip, {}, v).index, v.index);
    EXPECT_EQ(m.Time(v), 0.0);
    EXPECT_EQ(Left(Pull(m, 1), 0), clip->Sample(0, 0));

    m.Stop(v);
    EXPECT_FALSE(m.IsPlaying(v));
    EXPECT_FALSE(m.Owns(v));
    EXPECT_EQ(Left(Pull(m, 1), 0), 0.0f);
    // A stopped voice's id is spent: nothing it does reaches the next user.
    const VoiceId next = m.Play(clip, {.volume = 0.5f});
    // The new voice may sit at the same index, but its generation differs, so this call must
    // change nothing; the output stays at half volume.
    m.SetVolume(v, 1.0f);
    EXPECT_EQ(Left(Pull(m, 1), 0), clip->Sample(0, 0) * 0.5f);
    EXPECT_TRUE(m.IsPlaying(next));
}

TEST(Mixer, SeekToTheEndFinishesUnlessLooping) {
    Mixer m;
    auto clip = Ramp(100);
    const VoiceId once = m.Play(clip, {});
    const VoiceId looped = m.Play(clip, {.loop = true});
    // Ten seconds is far beyond 100 frames, so both seeks are clamped to the clip's end. There the
    // unlooped voice finishes and the looped one wraps to frame 0.
    m.Seek(once, 10.0);
    m.Seek(looped, 10.0);
    const auto out = Pull(m, 1);
    EXPECT_FALSE(m.IsPlaying(once));
    EXPECT_TRUE(m.IsPlaying(looped));
    EXPECT_EQ(Left(out, 0), clip->Sample(0, 0));  // only the looped one, from its start
}

TEST(Mixer, AVoiceAtItsClipsRateSoughtBetweenTwoFramesStillInterpolates) {
    Mixer m;
    auto clip = Ramp(8);
    const VoiceId v = m.Play(clip, {.loop = true});
    // The step is exactly 1, yet the position is 2.5, so copying whole frames would be wrong. At i
    // = 5 the voice lies between frame 7 and frame 0, across the loop's seam: halfway from 8/1024
    // to 1/1024 is 4.5/1024.
    m.Seek(v, 2.5 / AudioClip::kDefaultSampleRate);
    const auto out = Pull(m, 12);
    for (std::size_t i = 0; i < 12; ++i) {
        const auto at = static_cast<std::int64_t>((i + 2) % 8);
        const float a = clip->Sample(at, 0), b = clip->Sample((at + 1) % 8, 0);
        // A tolerance, because turning 2.5 frames into seconds and back may round.
        EXPECT_NEAR(Left(out, i), a + (b - a) * 0.5f, 1e-6f) << i;
    }
}

TEST(Mixer, ClipAtAnotherRateIsResampled) {
    Mixer m;
    // Half the mixer's rate, so the step is 0.5 and each clip frame covers two output frames.
    // Output frame 7 is at position 3.5, past the last sample, and fades halfway to silence: 0.25.
    auto clip = MakeClip({0.0f, 0.5f, 1.0f, 0.5f}, 1, 24000);
    const VoiceId v = m.Play(clip, {});
    const auto out = Pull(m, 10);
    const std::vector<float> expected{0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 0.75f, 0.5f, 0.25f, 0, 0};
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(Left(out, i), expected[i]) << i;
    EXPECT_FALSE(m.IsPlaying(v));
}

TEST(Mixer, FinishedVoicesAreReusedAndTheirIdsGoStale) {
    Log::Capture log;
    Mixer m({.voices = 2});
    auto clip = Ramp(10);
    const VoiceId a = m.Play(clip, {});
    const VoiceId b = m.Play(clip, {});
    EXPECT_TRUE(m.Play(clip, {}).empty());
    EXPECT_TRUE(log.Sink().Contains("all 2 voices", LogLevel::Warning));

    // Ten frames end both voices, but they stay held until Update reclaims them; only then do
    // their ids go stale.
    Pull(m, 10);
    m.Update();
    EXPECT_EQ(m.voicesInUse(), 0);
    EXPECT_FALSE(m.Owns(a));
    EXPECT_FALSE(m.IsPlaying(b));
    EXPECT_FALSE(m.Play(clip, {}).empty());
}

TEST(Mixer, KeepsAReplacedClipAliveUntilTheAudioThreadHasLetGo) {
    Mixer m;
    auto first = Ramp(10);
    // A weak pointer watches the clip without keeping it alive, and the clip is moved into Play so
    // that the test holds no owner of its own.
    std::weak_ptr<AudioClip> watch = first;
    const VoiceId v = m.Play(std::move(first), {});
    Pull(m, 1);
    m.Play(Ramp(10), {}, v);  // the audio thread still plays the first clip
    // The replacing command is still in the ring, so this Update must not release the first clip;
    // the Pull below applies the command and the next Update may.
    m.Update();
    EXPECT_FALSE(watch.expired());
    Pull(m, 1);
    m.Update();
    EXPECT_TRUE(watch.expired());

    auto third = Ramp(10);
    watch = third;
    const VoiceId w = m.Play(std::move(third), {});
    // Stopped before any render, the clip is still named by the queued Play command. It must
    // outlive that command even though its voice is already free.
    m.Stop(w);
    m.Update();
    EXPECT_FALSE(watch.expired());
    Pull(m, 1);
    m.Update();
    EXPECT_TRUE(watch.expired());
}

TEST(Mixer, CommandsBeyondTheRingWaitAndKeepTheirOrder) {
    Mixer m({.commandCapacity = 16});
    const VoiceId v = m.Play(MakeClip(std::vector<float>(1000, 1.0f)), {});
    // With the Play and the last SetVolume this makes 102 commands for a ring of 16, so most wait
    // and go through over the renders below. The loop ends on 99 % 7 = 1, volume 0.125, so hearing
    // 0.25 shows that the last command was applied last.
    for (int i = 0; i < 100; ++i) m.SetVolume(v, static_cast<float>(i % 7) / 8.0f);
    m.SetVolume(v, 0.25f);
    for (int frame = 0; frame < 10; ++frame) {
        Pull(m, 1);
        m.Update();
    }
    EXPECT_EQ(Left(Pull(m, 1), 0), 0.25f);
}

TEST(Mixer, RenderAllocatesNothing) {
    // An ordinary if, so the rest of the test is compiled in both settings.
    if (!KILN_COUNTS_ALLOCATIONS) GTEST_SKIP() << "allocations are not counted under the sanitizer";
    Mixer m;
    auto clip = Ramp(300);
    const VoiceId v = m.Play(clip, {.loop = true});
    // With the calls around it this covers resampling, looping, a voice that ends inside the first
    // buffer (300 of 512 frames), and queued volume and seek commands.
    m.Play(MakeClip({0.5f, 0.5f}, 2, 22050), {.loop = true});
    m.Play(clip, {});
    m.SetVolume(v, 0.5f);
    m.Seek(v, 0.001);
    // Allocated before counting is armed, so that only Render is measured.
    std::vector<float> out(512 * Mixer::kChannels);
    t_allocations = 0;
    t_countAllocations = true;
    for (int i = 0; i < 8; ++i) m.Render(out);
    // Disarmed before the check, so that nothing the test framework allocates is counted.
    t_countAllocations = false;
    EXPECT_EQ(t_allocations, 0);
}

TEST(Mixer, RendersOnAnotherThreadWhileTheMainThreadChangesVoices) {
    Log::Capture log;  // voices run out now and then
    // Few voices and a small ring, so that voices run out and commands may have to wait during the
    // run.
    Mixer m({.voices = 8, .commandCapacity = 64});
    auto clip = Ramp(200);
    std::atomic<bool> done{false};
    std::thread audio([&] {
        std::vector<float> out(128 * Mixer::kChannels);
        while (!done.load()) m.Render(out);
    });
    std::vector<VoiceId> voices;
    for (int i = 0; i < 20000; ++i) {
        switch (i % 5) {
            case 0:
                // i = 0 lands here, so the list has an entry before the other cases index it. Play
                // gives an empty id when the voices are all taken, and that goes into the list
                // too.
                voices.push_back(m.Play(clip, {.loop = i % 3 == 0}));
                break;
            case 1:
                m.SetVolume(voices[static_cast<std::size_t>(i) % voices.size()], 0.5f);
                break;
            case 2:
                m.Seek(voices[static_cast<std::size_t>(i) % voices.size()], 0.001);
                break;
            case 3:
                // Many of these ids are stale or empty by now; calls through them must do nothing.
                m.Stop(voices[static_cast<std::size_t>(i * 7) % voices.size()]);
                break;
            default:
                m.Update();
                break;
        }
        (void)m.IsPlaying(voices.back());
        (void)m.Time(voices.back());
    }
    // Stop frees a voice at once on the main thread, whether it is playing or finished, so the
    // count reaches 0 without an Update.
    for (const VoiceId& v : voices) m.Stop(v);
    EXPECT_EQ(m.voicesInUse(), 0);
    done.store(true);
    // Only one thread may render at a time, so the audio thread must be gone before Pull is called
    // here.
    audio.join();
    // Whatever still waits on the main thread goes through, in order.
    for (int i = 0; i < 1000; ++i) {
        m.Update();
        Pull(m, 1);
    }
    const auto out = Pull(m, 64);
    for (float s : out) ASSERT_EQ(s, 0.0f);
}

}  // namespace
}  // namespace kiln
