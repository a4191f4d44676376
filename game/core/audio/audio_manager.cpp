/*
 * Plays one music channel and a growing pool of effect channels, each a CustomAudioSource that
 * wraps an engine source and fades its volume. Requests pick a channel and hand it to
 * PlayCustomAudioSource, which sets clip, loop, volume and fade speed before Play. Tick then
 * advances the fades and afterwards starts a waiting music clip once the old one has gone silent.
 * Channels must exist before use, so the methods that start a sound call EnsureChannels first. An
 * app pause is passed on to each channel, which holds its own place.
 */
#include "game/core/audio/audio_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "game/core/ports/player_settings_access.h"
#include "kiln/core/game_object.h"
#include "kiln/core/time.h"

namespace nomzo {

namespace {

constexpr float kEpsilon = std::numeric_limits<float>::denorm_min();

// Values at or below the smallest positive float count as zero, so a negative fade time means no
// fade, just as 0 does.
bool IsZero(float value) {
    return value <= kEpsilon;
}

}  // namespace

// CustomAudioSource ----------------------------------------------------------

void CustomAudioSource::Update(float dt) {
    if (bHeldByPause_) return;  // the fade waits with the sound
    if (std::abs(m_speedVolume) <= kEpsilon) return;
    const bool fadingUp = m_speedVolume > 0.0f;
    float v = GetVolume() + m_speedVolume * dt;
    if ((fadingUp && v >= m_targetVolume) || (!fadingUp && v <= m_targetVolume)) {
        // Taking the target instead of the sum ends a fade exactly: from 1.0 at -5 per second a
        // frame of 0.25 s would give -0.25, but the channel gets 0 and stops.
        v = m_targetVolume;
        m_speedVolume = 0.0f;
    }
    SetVolume(v);
    // Only a fade down ends the sound: a fade up that starts at 0 and meets a
    // frame of no time must not stop the channel it is bringing in.
    if (!fadingUp && IsZero(v)) Stop();
}

void CustomAudioSource::Stop() {
    if (kiln::AudioSource* a = m_audio.Get()) a->Stop();
    m_speedVolume = 0.0f;
    // Dropping the hold keeps a sound stopped during an app pause from coming back in
    // Pause(false).
    bHeldByPause_ = false;
}

bool CustomAudioSource::IsPlaying() const {
    // A held channel's engine source is stopped, so the flag has to answer here; otherwise
    // PlaySound would take the channel over.
    if (bHeldByPause_) return true;
    const kiln::AudioSource* a = m_audio.Get();
    return a != nullptr && a->isPlaying();
}

float CustomAudioSource::GetVolume() const {
    const kiln::AudioSource* a = m_audio.Get();
    return a != nullptr ? a->volume() : 0.0f;
}

void CustomAudioSource::SetVolume(float volume) {
    if (kiln::AudioSource* a = m_audio.Get()) a->SetVolume(volume);
}

const std::shared_ptr<kiln::AudioClip>& CustomAudioSource::GetClip() const {
    // The returned reference needs an object that outlives the call, hence a static null pointer.
    static const std::shared_ptr<kiln::AudioClip> kNone;
    const kiln::AudioSource* a = m_audio.Get();
    return a != nullptr ? a->clip() : kNone;
}

bool CustomAudioSource::GetLoop() const {
    const kiln::AudioSource* a = m_audio.Get();
    return a != nullptr && a->loop();
}

void CustomAudioSource::SetLoop(bool loop) {
    if (kiln::AudioSource* a = m_audio.Get()) a->SetLoop(loop);
}

void CustomAudioSource::Play() {
    ++nPlayCount_;
    kiln::AudioSource* a = m_audio.Get();
    if (a == nullptr) return;
    if (bAppPaused_) {
        // Starts where it would have started once the app is back.
        a->Stop();
        bHeldByPause_ = true;
        fPausedTime_ = 0.0f;
        return;
    }
    bHeldByPause_ = false;
    a->Play();
}

void CustomAudioSource::Pause(bool bPaused) {
    if (bPaused == bAppPaused_) return;
    bAppPaused_ = bPaused;
    kiln::AudioSource* a = m_audio.Get();
    if (a == nullptr) return;
    if (bPaused) {
        // An idle channel is not marked as held, so it stays free for PlaySound.
        if (!a->isPlaying()) return;
        fPausedTime_ = a->time();
        bHeldByPause_ = true;
        a->Stop();
    } else if (bHeldByPause_) {
        bHeldByPause_ = false;
        // The engine source is started directly, not through Play(), so the play number stays and
        // holders still recognise their sound. The place is set after the start.
        a->Play();
        a->SetTime(fPausedTime_);
    }
}

// AudioManager -----------------------------------------------------------------

KILN_REGISTER_COMPONENT(AudioManager, kiln::Component) {
    KILN_FIELD(m_masterVolume);
}

void AudioManager::OnFirstTick() {
    EnsureChannels();
}

void AudioManager::EnsureChannels() {
    if (m_backgroundMusic) return;
    m_backgroundMusic = std::make_unique<CustomAudioSource>(nullptr);
    kiln::AudioSource* music = gameObject().AddComponent<kiln::AudioSource>();
    m_backgroundMusic->m_audio = music;
    for (int i = 0; i < NUM_START_AUDIO_SOURCES; ++i) AddCustomAudioSource();
}

CustomAudioSource* AudioManager::AddCustomAudioSource() {
    auto channel =
        std::make_unique<CustomAudioSource>(gameObject().AddComponent<kiln::AudioSource>());
    // A channel made during an app pause must know of it, or its first Play() would sound at once.
    if (bAppPaused_) channel->Pause(true);
    m_listSounds.push_back(std::move(channel));
    // The vector holds pointers, so this address stays good when the pool grows.
    return m_listSounds.back().get();
}

void AudioManager::Tick() {
    EnsureChannels();
    const float dt = kiln::Time::unscaledDeltaTime();
    m_backgroundMusic->Update(dt);
    for (auto& channel : m_listSounds) channel->Update(dt);
    // Checked after the updates, so the frame that ends the fade-out also starts the next clip.
    // The clip is taken out of the member first, so it starts only once.
    if (m_newBackgroundMusicClip && m_backgroundMusic->m_speedVolume == 0.0f) {
        auto clip = std::move(m_newBackgroundMusicClip);
        m_newBackgroundMusicClip = nullptr;
        StartBackgroundMusic(std::move(clip), m_newBackgroundMusicLoop, m_newBackgroundMusicVolume,
                             m_newBackgroundMusicFadeInTime);
    }
}

void AudioManager::OnAppPaused(bool paused) {
    if (bAppPaused_ == paused) return;
    bAppPaused_ = paused;
    if (!m_backgroundMusic) return;
    m_backgroundMusic->Pause(paused);
    for (auto& channel : m_listSounds) channel->Pause(paused);
}

void AudioManager::StartBackgroundMusic(std::shared_ptr<kiln::AudioClip> clip, bool loop,
                                        float volume, float fadeInTime) {
    if (!clip) return;
    EnsureChannels();
    if (m_backgroundMusic->GetClip() == clip && m_backgroundMusic->IsPlaying()) return;
    m_newBackgroundMusicClip = nullptr;
    m_backgroundMusic->Stop();
    PlayCustomAudioSource(*m_backgroundMusic, std::move(clip), loop, volume, fadeInTime);
}

void AudioManager::PlayCustomAudioSource(CustomAudioSource& audio,
                                         std::shared_ptr<kiln::AudioClip> clip, bool loop,
                                         float volume, float fadeInTime) {
    kiln::AudioSource* source = audio.m_audio.Get();
    if (source == nullptr) return;
    source->SetClip(std::move(clip));
    source->SetLoop(loop);
    // The engine source holds volumes in [0, 1]; a fade aimed above that
    // would never arrive.
    const float target = std::clamp(m_masterVolume * volume, 0.0f, 1.0f);
    if (IsZero(fadeInTime)) {
        source->SetVolume(target);
        audio.m_targetVolume = target;
        audio.m_speedVolume = 0.0f;
    } else {
        source->SetVolume(0.0f);
        audio.m_targetVolume = target;
        // A target of 0.8 over 0.4 s rises by 2 per second.
        audio.m_speedVolume = target / fadeInTime;
    }
    audio.Play();
}

void AudioManager::FadeOut(CustomAudioSource& audio, float fadeOutTime) {
    // A held channel is stopped at once, because Update does not move its fade and the sound would
    // be heard again after the pause.
    if (IsZero(audio.GetVolume()) || IsZero(fadeOutTime) || !audio.IsSounding()) {
        audio.Stop();
        return;
    }
    audio.m_targetVolume = 0.0f;
    audio.m_speedVolume = -audio.GetVolume() / fadeOutTime;
}

void AudioManager::StopBackgroundMusic(float fadeOutTime) {
    m_newBackgroundMusicClip = nullptr;
    if (!m_backgroundMusic || !m_backgroundMusic->IsPlaying()) return;
    FadeOut(*m_backgroundMusic, fadeOutTime);
}

void AudioManager::ContinueBackgroundMusic(float fadeInTime) {
    EnsureChannels();
    StartBackgroundMusic(m_backgroundMusic->GetClip(), m_backgroundMusic->GetLoop(),
                         m_backgroundMusic->m_targetVolume, fadeInTime);
}

void AudioManager::ChangeBackgroundMusic(std::shared_ptr<kiln::AudioClip> clip, float fadeOutTime,
                                         float fadeInTime, bool loop, float volume) {
    if (!clip || PlayerSettingsAccess::Get().GetBackgroundMusicIsOff()) return;
    EnsureChannels();
    const bool playing = m_backgroundMusic->IsPlaying();
    if (playing && m_backgroundMusic->GetClip() == clip) return;
    if (playing) {
        // StopBackgroundMusic clears the waiting clip, so the new one is stored after it. With a
        // fade of 0 the music stops here and the new clip starts in the next Tick.
        StopBackgroundMusic(fadeOutTime);
        m_newBackgroundMusicClip = std::move(clip);
        m_newBackgroundMusicFadeInTime = fadeInTime;
        m_newBackgroundMusicLoop = loop;
        m_newBackgroundMusicVolume = volume;
    } else {
        StartBackgroundMusic(std::move(clip), loop, volume, fadeInTime);
    }
}

int AudioManager::PlaySound(std::shared_ptr<kiln::AudioClip> clip, bool loop, float volume,
                            float fadeInTime) {
    if (!clip || PlayerSettingsAccess::Get().GetAllSoundsAreOff()) return kNoSound;
    EnsureChannels();
    // The lowest free index wins, so ids are reused; a caller that keeps an id needs the play
    // number as well.
    for (std::size_t i = 0; i < m_listSounds.size(); ++i) {
        if (!m_listSounds[i]->IsPlaying()) {
            PlayCustomAudioSource(*m_listSounds[i], std::move(clip), loop, volume, fadeInTime);
            return static_cast<int>(i);
        }
    }
    PlayCustomAudioSource(*AddCustomAudioSource(), std::move(clip), loop, volume, fadeInTime);
    return static_cast<int>(m_listSounds.size()) - 1;
}

CustomAudioSource* AudioManager::GetSoundChannel(int soundId) {
    if (soundId < 0 || soundId >= static_cast<int>(m_listSounds.size())) return nullptr;
    return m_listSounds[static_cast<std::size_t>(soundId)].get();
}

bool AudioManager::IsSoundPlaying(int soundId, std::uint32_t playCount) {
    const CustomAudioSource* channel = GetSoundChannel(soundId);
    // If channel 2 was on play 1 and a later sound took it as play 2, a question about play 1
    // gives false.
    return channel != nullptr && channel->GetPlayCount() == playCount && channel->IsPlaying();
}

void AudioManager::StopSound(int soundId, float fadeOutTime) {
    CustomAudioSource* channel = GetSoundChannel(soundId);
    if (channel == nullptr || !channel->IsPlaying()) return;
    FadeOut(*channel, fadeOutTime);
}

void AudioManager::LoopSound(int soundId, bool loop) {
    if (CustomAudioSource* channel = GetSoundChannel(soundId)) channel->SetLoop(loop);
}

void AudioManager::StopAllSounds() {
    for (auto& channel : m_listSounds) channel->Stop();
}

void AudioManager::TurnOffAllSounds() {
    StopAllSounds();
}

void AudioManager::TurnOffBackgroundMusic() {
    StopBackgroundMusic(0.0f);
}

void AudioManager::SetMasterVolume(float volume) {
    m_masterVolume = volume;
    EnsureChannels();
    // The running volumes are replaced, not scaled: 0.4 from a play at 0.8 under master 0.5
    // becomes 0.7 for a new master of 0.7. Ending the fades keeps Update from moving it again.
    m_backgroundMusic->SetVolume(volume);
    m_backgroundMusic->m_speedVolume = 0.0f;
    for (auto& channel : m_listSounds) {
        channel->SetVolume(volume);
        channel->m_speedVolume = 0.0f;
    }
}

}  // namespace nomzo
