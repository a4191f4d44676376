/*
 * Checks AudioManager through its channels and their engine sources: reuse of effect channels,
 * fades, the two switches, music changes, loops and app pauses. Time moves in Frames() steps of
 * 1/16 s, so the expected volumes and clip positions follow from the number of frames. Clips are
 * made with chosen lengths, and the switches are set directly on settings_.
 */
#include "game/core/audio/audio_manager.h"

#include <gtest/gtest.h>

#include "game/core/audio/testing/audio_test_fixture.h"

namespace nomzo {
namespace {

class AudioManagerTest : public testing::AudioTest {
protected:
    AudioManagerTest() { Frames(); }  // the first frame makes the channels

    CustomAudioSource& Channel(int id) { return *manager_->GetSoundChannel(id); }
    CustomAudioSource& Music() { return *manager_->GetBackgroundMusicChannel(); }
};

TEST_F(AudioManagerTest, ThePoolGrowsWhenEveryChannelIsBusyAndNeverShrinks) {
    EXPECT_EQ(manager_->GetNumSoundChannels(), AudioManager::NUM_START_AUDIO_SOURCES);
    const auto clip = Clip("long", 4.0);
    // Five plays fill channels 0 to 4 in index order, so the sixth request below has to add
    // channel 5.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(manager_->PlaySound(clip, false, 1.0f, 0.0f), i);
    EXPECT_EQ(manager_->PlaySound(clip, false, 1.0f, 0.0f), 5);
    EXPECT_EQ(manager_->GetNumSoundChannels(), 6);

    // Once channel 2 is free again it is the first one taken.
    manager_->StopSound(2, 0.0f);
    EXPECT_EQ(manager_->PlaySound(clip, false, 1.0f, 0.0f), 2);
    manager_->StopAllSounds();
    Frames();
    EXPECT_EQ(manager_->GetNumSoundChannels(), 6);
    // The whole pool is free again, so the search from the front gives 0, not the newest channel.
    EXPECT_EQ(manager_->PlaySound(clip, false, 1.0f, 0.0f), 0);
}

TEST_F(AudioManagerTest, EffectsSwitchStopsSoundsButNotMusic) {
    settings_.m_bAllSoundsAreOff = true;
    EXPECT_EQ(manager_->PlaySound(Clip("blip", 1.0), false, 1.0f, 0.0f), AudioManager::kNoSound);
    EXPECT_FALSE(Channel(0).IsPlaying());
    EXPECT_EQ(manager_->PlaySound(nullptr, false, 1.0f, 0.0f), AudioManager::kNoSound);

    // StartBackgroundMusic does not read the effects switch, so the tune plays although effects
    // are off.
    manager_->StartBackgroundMusic(Clip("tune", 2.0), true, 1.0f, 0.0f);
    EXPECT_TRUE(Music().IsPlaying());
}

TEST_F(AudioManagerTest, TheSameMusicIsNotRestartedButStartsAfreshOnceStopped) {
    const auto tune = Clip("tune", 2.0);
    manager_->StartBackgroundMusic(tune, true, 1.0f, 0.0f);
    Frames(4);
    manager_->StartBackgroundMusic(tune, true, 1.0f, 0.0f);
    // Four frames put the tune at 4/16 = 0.25 s; a restart would show 0.
    EXPECT_FLOAT_EQ(Music().m_audio->time(), 0.25f);

    manager_->StopBackgroundMusic(0.0f);
    EXPECT_FALSE(Music().IsPlaying());
    manager_->StartBackgroundMusic(tune, true, 1.0f, 0.0f);
    EXPECT_TRUE(Music().IsPlaying());
    EXPECT_FLOAT_EQ(Music().m_audio->time(), 0.0f);
}

TEST_F(AudioManagerTest, FadesFollowFrameTimeAndAFadedOutChannelStaysBusyUntilItStops) {
    const auto clip = Clip("long", 4.0);
    const int id = manager_->PlaySound(clip, true, 1.0f, 0.0f);
    EXPECT_FLOAT_EQ(Channel(id).GetVolume(), 1.0f);
    manager_->StopSound(id, 0.3f);
    Frames();
    // One frame takes 0.0625 / 0.3 = 0.208 off, which leaves about 0.792.
    EXPECT_NEAR(Channel(id).GetVolume(), 1.0f - kFrame / 0.3, 1e-5);
    // Still fading: a new sound takes another channel.
    EXPECT_EQ(manager_->PlaySound(clip, false, 1.0f, 0.0f), id + 1);
    Frames(4);  // 5/16 s > 0.3 s
    EXPECT_FALSE(Channel(id).IsPlaying());
    EXPECT_EQ(Channel(id).m_speedVolume, 0.0f);

    // A fade-in of 0.3 s to 1 rises by 1/0.3 a second and ends exactly at 1.
    const int in = manager_->PlaySound(clip, false, 1.0f, 0.3f);
    EXPECT_EQ(Channel(in).GetVolume(), 0.0f);
    Frames();
    EXPECT_NEAR(Channel(in).GetVolume(), kFrame / 0.3, 1e-5);
    Frames(4);
    // Update writes the target itself once it is passed, so an exact comparison holds.
    EXPECT_EQ(Channel(in).GetVolume(), 1.0f);
    EXPECT_EQ(Channel(in).m_speedVolume, 0.0f);
    EXPECT_TRUE(Channel(in).IsPlaying());
}

TEST_F(AudioManagerTest, MasterVolumeScalesPlaysAndEndsFades) {
    // Set directly, the field counts for later plays alone: 0.5 * 0.8 = 0.4. SetMasterVolume below
    // also writes the running channels.
    manager_->m_masterVolume = 0.5f;
    const int id = manager_->PlaySound(Clip("long", 4.0), false, 0.8f, 0.0f);
    EXPECT_FLOAT_EQ(Channel(id).GetVolume(), 0.4f);
    manager_->StopSound(id, 1.0f);
    manager_->SetMasterVolume(0.7f);
    EXPECT_FLOAT_EQ(Channel(id).GetVolume(), 0.7f);
    EXPECT_EQ(Channel(id).m_speedVolume, 0.0f);
    EXPECT_FLOAT_EQ(Music().GetVolume(), 0.7f);
}

TEST_F(AudioManagerTest, ChangedMusicStartsInTheFrameTheOldOneHasFadedOut) {
    const auto menu = Clip("menu", 4.0);
    const auto round = Clip("round", 4.0);
    manager_->ChangeBackgroundMusic(menu, 0.2f, 0.0f, true, 1.0f);
    EXPECT_EQ(Music().GetClip(), menu);  // nothing playing: at once

    manager_->ChangeBackgroundMusic(round, 0.2f, 0.0f, true, 1.0f);
    EXPECT_EQ(manager_->GetPendingBackgroundMusic(), round);
    // After three frames the volume is 1 - 0.1875 / 0.2 = 0.0625. The fourth frame reaches 0,
    // stops the menu clip and starts the waiting one in the same Tick.
    Frames(3);  // 3/16 s < 0.2 s
    EXPECT_EQ(Music().GetClip(), menu);
    Frames();
    EXPECT_EQ(Music().GetClip(), round);
    EXPECT_TRUE(Music().IsPlaying());
    EXPECT_FLOAT_EQ(Music().GetVolume(), 1.0f);
    EXPECT_EQ(manager_->GetPendingBackgroundMusic(), nullptr);

    settings_.m_bBackgroundMusicIsOff = true;
    manager_->ChangeBackgroundMusic(menu, 0.2f, 0.0f, true, 1.0f);
    // With music switched off ChangeBackgroundMusic returns before it touches the channel, so the
    // music already playing goes on.
    EXPECT_EQ(Music().GetClip(), round);
    EXPECT_EQ(manager_->GetPendingBackgroundMusic(), nullptr);
}

TEST_F(AudioManagerTest, ALoopSwitchedOffPlaysItsPassToTheEnd) {
    const int id = manager_->PlaySound(Clip("bump", 0.25), true, 1.0f, 0.0f);
    // Six frames are 0.375 s, so the 0.25 s clip is 0.125 s into its second pass. Of the 0.125 s
    // left, the next frame uses half and two more go past the end.
    Frames(6);  // into the second pass
    EXPECT_TRUE(Channel(id).IsPlaying());
    manager_->LoopSound(id, false);
    Frames();
    EXPECT_TRUE(Channel(id).IsPlaying());
    Frames(2);
    EXPECT_FALSE(Channel(id).IsPlaying());
    manager_->LoopSound(AudioManager::kNoSound, true);  // nothing to do
}

TEST_F(AudioManagerTest, AnAppPauseHoldsEverySoundInPlace) {
    const int id = manager_->PlaySound(Clip("long", 1.0), false, 1.0f, 0.0f);
    manager_->StartBackgroundMusic(Clip("tune", 2.0), true, 1.0f, 0.0f);
    Frames(4);
    engine_.SendAppPaused(true);
    Frames(8);
    // Held, so still busy, and a sound asked for now waits at its start.
    EXPECT_TRUE(Channel(id).IsPlaying());
    // IsPlaying is true through the hold alone; the engine source itself is stopped.
    EXPECT_FALSE(Channel(id).m_audio->isPlaying());
    const int later = manager_->PlaySound(Clip("blip", 0.5), false, 1.0f, 0.0f);
    EXPECT_NE(later, id);
    EXPECT_FALSE(Channel(later).m_audio->isPlaying());

    engine_.SendAppPaused(false);
    EXPECT_FLOAT_EQ(Channel(id).m_audio->time(), 0.25f);
    EXPECT_FLOAT_EQ(Music().m_audio->time(), 0.25f);
    EXPECT_FLOAT_EQ(Channel(later).m_audio->time(), 0.0f);
    EXPECT_TRUE(Channel(later).m_audio->isPlaying());
    Frames(12);
    EXPECT_FALSE(Channel(id).IsPlaying());  // 0.25 s + 0.75 s: its end
}

}  // namespace
}  // namespace nomzo
