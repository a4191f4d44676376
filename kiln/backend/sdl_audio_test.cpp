#include "kiln/backend/sdl_audio.h"

#include <gtest/gtest.h>

#include <memory>

#include "kiln/audio/audio_system.h"
#include "kiln/core/engine.h"
#include "kiln/services/log.h"

namespace kiln::backend {
namespace {

// SDL's "dummy" driver opens everywhere, sound card or not, and pulls samples
// on SDL's own audio thread like a real one.
TEST(SdlAudio, OpensAndClosesOnTheDummyDriver) {
    Engine engine(std::make_unique<ManualFrameClock>());
    {
        AudioSystem audio(engine, CreateSdlAudioDevice({.driver = "dummy"}));
        EXPECT_EQ(audio.device().name(), "SDL2");
        EXPECT_EQ(audio.silentDevice(), nullptr);
        EXPECT_EQ(audio.mixer().sampleRate(), 48000);
        auto clip = AudioClip::Create("c", 1, 48000, std::vector<float>(48000, 0.1f));
        const VoiceId v = audio.mixer().Play(clip, {.loop = true});
        EXPECT_TRUE(audio.mixer().IsPlaying(v));
        audio.mixer().Update();
    }
    // Once closed, the next one opens again.
    AudioSystem again(engine, CreateSdlAudioDevice({.driver = "dummy"}));
    EXPECT_EQ(again.silentDevice(), nullptr);
}

TEST(SdlAudio, FallsBackToSilenceWhenTheDeviceCannotOpen) {
    Log::Capture log;
    Engine engine(std::make_unique<ManualFrameClock>());
    AudioSystem audio(engine, CreateSdlAudioDevice({.driver = "no-such-driver"}));
    ASSERT_NE(audio.silentDevice(), nullptr);
    EXPECT_TRUE(log.Sink().Contains("cannot use the SDL2 device", LogLevel::Warning));
    EXPECT_EQ(audio.mixer().sampleRate(), 48000);
}

}  // namespace
}  // namespace kiln::backend
