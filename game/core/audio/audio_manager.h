#pragma once
// The app's low-level sound player: one music channel and a pool of effect
// channels, each an engine audio source that can fade its volume linearly.
// An effect is addressed by its sound id, the index of the channel that plays
// it (-1: no sound). The pool only grows, so an id stays a valid index.
//
// Fades advance by the unscaled frame time: the mixer plays in real time, so a
// fade keeps pace with what is heard even while the game's time is scaled or
// stopped.
//
// When the app is paused every channel holds its place in its clip and the
// pool plays nothing; a sound started meanwhile waits, at its start, for the
// app to come back.
#include <cstdint>
#include <memory>
#include <vector>

#include "kiln/audio/audio_clip.h"
#include "kiln/audio/audio_source.h"
#include "kiln/core/component.h"
#include "kiln/core/handle.h"
#include "kiln/data/type_registry.h"

namespace nomzo {

// One channel: an engine source and its fade.
class CustomAudioSource {
public:
    explicit CustomAudioSource(kiln::AudioSource* audio) : m_audio(audio) {}

    // Advances a running fade by one frame of `dt` seconds; a fade that
    // reaches zero stops the channel.
    void Update(float dt);
    // Stops the source and ends any fade.
    void Stop();

    // Playing, or held by an app pause; a fading-out channel counts as
    // playing until the fade has stopped it.
    bool IsPlaying() const;
    // Playing and heard now (not held by an app pause).
    bool IsSounding() const { return !bHeldByPause_ && IsPlaying(); }
    float GetVolume() const;
    void SetVolume(float volume);
    const std::shared_ptr<kiln::AudioClip>& GetClip() const;
    bool GetLoop() const;
    void SetLoop(bool loop);
    // Starts the clip from its beginning and counts a new play.
    void Play();
    // Which play of this channel is running: each Play() gives a new number,
    // so a holder of an id can tell its own sound from a later one.
    std::uint32_t GetPlayCount() const { return nPlayCount_; }

    // App pause: remembers the place in the clip and silences the channel;
    // Resume plays on from there.
    void Pause(bool bPaused);

    kiln::Handle<kiln::AudioSource> m_audio;
    float m_targetVolume = 1.0f;
    float m_speedVolume = 0.0f;

private:
    std::uint32_t nPlayCount_ = 0;
    bool bAppPaused_ = false;
    bool bHeldByPause_ = false;
    float fPausedTime_ = 0.0f;
};

class AudioManager : public kiln::Component {
    KILN_COMPONENT(AudioManager);

public:
    static constexpr int NUM_START_AUDIO_SOURCES = 5;
    static constexpr int kNoSound = -1;

    void OnFirstTick() override;
    void Tick() override;
    void OnAppPaused(bool paused) override;

    // Makes the channels now when the first frame has not yet run (a sound
    // asked for in the frame the object was made).
    void EnsureChannels();

    void StartBackgroundMusic(std::shared_ptr<kiln::AudioClip> clip, bool loop, float volume,
                              float fadeInTime);
    void PlayCustomAudioSource(CustomAudioSource& audio, std::shared_ptr<kiln::AudioClip> clip,
                               bool loop, float volume, float fadeInTime);
    void StopBackgroundMusic(float fadeOutTime);
    void ContinueBackgroundMusic(float fadeInTime);
    void ChangeBackgroundMusic(std::shared_ptr<kiln::AudioClip> clip, float fadeOutTime,
                               float fadeInTime, bool loop, float volume);
    // Returns the sound id, -1 when nothing plays.
    int PlaySound(std::shared_ptr<kiln::AudioClip> clip, bool loop, float volume, float fadeInTime);
    void StopSound(int soundId, float fadeOutTime);
    void LoopSound(int soundId, bool loop);
    void StopAllSounds();
    void TurnOffAllSounds();
    void TurnOffBackgroundMusic();
    void SetMasterVolume(float volume);

    // Reads for the game's sound events and for tests.
    // The effect channel of `soundId`; null for -1 or an id out of range.
    CustomAudioSource* GetSoundChannel(int soundId);
    CustomAudioSource* GetBackgroundMusicChannel() const { return m_backgroundMusic.get(); }
    int GetNumSoundChannels() const { return static_cast<int>(m_listSounds.size()); }
    // Whether `soundId` still plays the play `playCount` of its channel.
    bool IsSoundPlaying(int soundId, std::uint32_t playCount);
    // The music clip waiting for the current music to fade out; null if none.
    const std::shared_ptr<kiln::AudioClip>& GetPendingBackgroundMusic() const {
        return m_newBackgroundMusicClip;
    }

    float m_masterVolume = 1.0f;

private:
    CustomAudioSource* AddCustomAudioSource();
    void FadeOut(CustomAudioSource& audio, float fadeOutTime);

    std::unique_ptr<CustomAudioSource> m_backgroundMusic;
    std::vector<std::unique_ptr<CustomAudioSource>> m_listSounds;
    std::shared_ptr<kiln::AudioClip> m_newBackgroundMusicClip;
    float m_newBackgroundMusicFadeInTime = 0.0f;
    bool m_newBackgroundMusicLoop = true;
    float m_newBackgroundMusicVolume = 0.0f;
    bool bAppPaused_ = false;
};

}  // namespace nomzo
