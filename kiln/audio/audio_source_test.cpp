/*
 * Drives audio sources through a real engine and mixer on the silent device, with a clock moved by
 * hand. Each Frame call advances the clock and runs the engine, which pulls 3000 sample frames per
 * step; the tests then compare play state, time and the captured sound with exact values. Clips
 * are constant tones, so a single sample is enough to show the mix.
 */
#include "kiln/audio/audio_source.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "kiln/audio/audio_system.h"
#include "kiln/core/engine.h"
#include "kiln/data/template.h"
#include "kiln/kiln_types.h"
#include "kiln/services/log.h"

namespace kiln {
namespace {

// Frames of 1/16 s are 3000 samples at 48 kHz exactly, so positions and ends
// land on whole frames.
constexpr double kFrame = 1.0 / 16.0;

// No device is passed to the AudioSystem, so silentDevice() is not null. Capture has to be on, or
// the device would skip the voices without mixing and Heard would be empty.
class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest()
        : engine_(std::make_unique<ManualFrameClock>()),
          audio_(std::make_unique<AudioSystem>(engine_)) {
        audio_->silentDevice()->SetCapture(true);
    }

    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) {
            // The cast holds because the constructor gave the engine a ManualFrameClock.
            static_cast<ManualFrameClock&>(engine_.clock()).Advance(kFrame);
            engine_.RunFrame();
        }
    }

    // A constant clip of `seconds`.
    static std::shared_ptr<AudioClip> Tone(double seconds, float value = 0.5f) {
        // The product is cut to a whole count: 0.25 s gives 12000 samples, which is four frames of
        // play.
        const auto n = static_cast<std::size_t>(seconds * AudioClip::kDefaultSampleRate);
        return AudioClip::Create("tone", 1, AudioClip::kDefaultSampleRate,
                                 std::vector<float>(n, value));
    }

    AudioSource* MakeSource(std::shared_ptr<AudioClip> clip, const char* name = "speaker") {
        auto* source = GameObject::Create(name)->AddComponent<AudioSource>();
        source->SetClip(std::move(clip));
        return source;
    }

    // Taking empties the buffer, so each call returns just what was mixed since the one before.
    std::vector<float> Heard() { return audio_->silentDevice()->TakeCaptured(); }

    Engine engine_;
    // Declared after engine_ so that it is destroyed first; its destructor still uses the engine
    // to remove the phase hook.
    std::unique_ptr<AudioSystem> audio_;
};

TEST_F(AudioSourceTest, PlaysInStepWithFrameTimeAndEnds) {
    AudioSource* s = MakeSource(Tone(0.25));
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);
    Frame();
    EXPECT_FLOAT_EQ(s->time(), 0.0625f);
    // Audio follows real time: a paused game does not pause it.
    Time::SetTimeScale(0.0f);
    Frame(2);
    EXPECT_FLOAT_EQ(s->time(), 0.1875f);
    // The fourth frame brings the position to 12000, the clip's length, which ends a voice that
    // does not loop.
    Frame();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);

    const auto heard = Heard();
    ASSERT_EQ(heard.size(), 4u * 3000 * 2);
    for (float x : heard) ASSERT_EQ(x, 0.5f);
    Frame();
    for (float x : Heard()) ASSERT_EQ(x, 0.0f);
    EXPECT_EQ(audio_->mixer().voicesInUse(), 0);  // the finished voice went back
}

TEST_F(AudioSourceTest, SourcesMixWithTheirVolumesClamped) {
    AudioSource* a = MakeSource(Tone(1.0, 0.5f));
    AudioSource* b = MakeSource(Tone(1.0, 0.25f));
    a->SetVolume(0.5f);
    b->SetVolume(4.0f);
    EXPECT_EQ(b->volume(), 1.0f);
    a->Play();
    b->Play();
    Frame();
    // The mix is 0.25 from a plus 0.25 from b at volume 1. With 4 left unclamped it would be 1.25,
    // cut to 1 by the mixer.
    EXPECT_EQ(Heard().back(), 0.5f * 0.5f + 0.25f);
    b->SetVolume(-2.0f);
    EXPECT_EQ(b->volume(), 0.0f);
    a->SetMute(true);
    Frame();
    EXPECT_EQ(Heard().back(), 0.0f);
    EXPECT_TRUE(a->isPlaying());
    // The muted source went on through its second frame: 2 x 0.0625 s.
    EXPECT_FLOAT_EQ(a->time(), 0.125f);
}

TEST_F(AudioSourceTest, LoopSwitchedOffMidPlayEndsAfterThePass) {
    AudioSource* s = MakeSource(Tone(0.25));
    s->SetLoop(true);
    s->Play();
    Frame(6);  // one and a half passes
    EXPECT_TRUE(s->isPlaying());
    // Six frames are 18000 samples; less one pass of 12000, the voice stands at 6000, or 0.125 s.
    EXPECT_FLOAT_EQ(s->time(), 0.125f);
    s->SetLoop(false);
    Frame();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.1875f);
    // The position goes from 9000 to 12000 here, and with loop off it no longer wraps.
    Frame();
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, StopThenPlayRestartsAndTimeMovesOnlyWhilePlaying) {
    AudioSource* s = MakeSource(Tone(1.0));
    s->SetTime(0.5f);  // stopped: ignored
    s->Play();
    EXPECT_EQ(s->time(), 0.0f);
    Frame(2);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);
    s->Play();
    EXPECT_EQ(s->time(), 0.0f);
    Frame();
    EXPECT_FLOAT_EQ(s->time(), 0.0625f);
    s->SetTime(0.75f);
    EXPECT_FLOAT_EQ(s->time(), 0.75f);
    Frame();
    EXPECT_FLOAT_EQ(s->time(), 0.8125f);
    s->SetTime(99.0f);  // past the end: the clip is over
    // The seek is clamped to the clip's 48000 frames, and the voice ends when it is next mixed, so
    // a frame must run before the check.
    Frame();
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, ActivationPlaysAndDeactivationStops) {
    Log::Capture log;
    AudioSource* s = MakeSource(Tone(1.0));
    GameObject& o = s->gameObject();
    o.SetActive(false);
    // The refusal leaves no request behind: the source starts below because playOnActivate is set,
    // not because of this call.
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(log.Sink().Contains("not active", LogLevel::Warning));

    s->SetPlayOnActivate(true);
    o.SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    // Switching the component off and on has the same effect as doing so with its object.
    s->SetEnabled(false);
    EXPECT_FALSE(s->isPlaying());
    s->SetEnabled(true);
    EXPECT_TRUE(s->isPlaying());

    // Another clip stops the source; destroying it frees its voice.
    s->SetClip(Tone(0.5));
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_EQ(audio_->mixer().voicesInUse(), 1);
    DestroyImmediate(&o);
    EXPECT_EQ(audio_->mixer().voicesInUse(), 0);
}

TEST_F(AudioSourceTest, ManySourcesPlayAtOnce) {
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 40; ++i) {
        sources.push_back(MakeSource(Tone(1.0, 1.0f / 64.0f)));
        sources.back()->Play();
    }
    Frame();
    // 1/64 and its multiples up to 40/64 are exact in a float, so the sum can be compared for
    // equality. It also stays below 1, where clamping would hide a missing voice.
    EXPECT_EQ(Heard().back(), 40.0f / 64.0f);
    for (AudioSource* s : sources) EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourceTest, WithoutAnAudioSystemSourcesStaySilent) {
    AudioSource* s = MakeSource(Tone(1.0));
    s->Play();
    // The source still holds the id of a voice whose mixer is now gone. Its calls must find no
    // current system and fall back to the stopped answers.
    audio_.reset();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);
    Log::Capture log;
    s->Play();
    s->SetVolume(0.5f);
    // The engine must also run on with the audio hook removed.
    Frame();
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, ContentSetsFieldsByNameAndFindsTheClipAsAnAsset) {
    RegisterEngineTypes();
    AssetDatabase assets;
    auto clip = Tone(0.5);
    clip->SetName("beep");
    assets.Add(clip);
    auto t = Template::Parse("speaker", R"({"objects": [{"name": "Speaker", "components": [
        {"type": "AudioSource", "clip": "beep", "loop": true, "volume": 0.25,
         "mute": false, "playOnActivate": true}]}]})",
                             "test", &assets);
    ASSERT_TRUE(t) << t.error().Describe();
    GameObject* o = Instantiate(**t);
    ASSERT_TRUE(o);
    auto* s = o->GetComponent<AudioSource>();
    ASSERT_TRUE(s);
    // Compares pointers: the source shares the asset itself, not a copy.
    EXPECT_EQ(s->clip(), clip);
    EXPECT_TRUE(s->loop());
    EXPECT_EQ(s->volume(), 0.25f);
    // Nobody called Play, so the content's values were in place before activation ran inside
    // Instantiate.
    EXPECT_TRUE(s->isPlaying());

    const auto bad = Template::Parse("bad", R"({"objects": [{"name": "S", "components": [
        {"type": "AudioSource", "clip": "nothing"}]}]})",
                                     "test", &assets);
    // An unknown clip name fails the whole parse rather than leaving a source without a clip, and
    // the error names it.
    ASSERT_FALSE(bad);
    EXPECT_NE(bad.error().what.find("nothing"), std::string::npos);
}

}  // namespace
}  // namespace kiln
