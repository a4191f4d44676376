/*
 * Plays one clip for a game object through the mixer of the running audio system. The component
 * keeps the settings and a voice id. Play sends the settings along with the clip; later changes
 * are stored here and passed on as well if the mixer still holds that voice, so changes made while
 * stopped wait for the next Play.
 */
#include "kiln/audio/audio_source.h"

#include <algorithm>
#include <atomic>

#include "kiln/audio/audio_system.h"
#include "kiln/core/game_object.h"
#include "kiln/services/log.h"

namespace kiln {

KILN_REGISTER_COMPONENT(AudioSource, kiln::Component) {
    kilnType_.Field("clip", &AudioSource::clip_);
    KILN_PROPERTY(loop, loop, SetLoop);
    KILN_PROPERTY(volume, volume, SetVolume);
    KILN_PROPERTY(mute, mute, SetMute);
    KILN_PROPERTY(playOnActivate, playOnActivate, SetPlayOnActivate);
    KILN_METHOD(Play);
    KILN_METHOD(Stop);
}

// The mixer takes a finished voice back on its own, so voice_ can be out of date. Callers ask here
// before each use, and null means there is no voice to act on.
Mixer* AudioSource::VoiceMixer() const {
    AudioSystem* audio = AudioSystem::Current();
    if (!audio || !audio->mixer().Owns(voice_)) return nullptr;
    return &audio->mixer();
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    Stop();
    clip_ = std::move(clip);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (Mixer* m = VoiceMixer()) m->SetLoop(voice_, loop);
}

void AudioSource::SetVolume(float volume) {
    volume_ = volume > 0.0f ? std::min(volume, 1.0f) : 0.0f;  // NaN too
    if (Mixer* m = VoiceMixer()) m->SetVolume(voice_, volume_);
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    if (Mixer* m = VoiceMixer()) m->SetMute(voice_, mute);
}

void AudioSource::Play() {
    if (!clip_) return;
    // Checked by hand rather than with IsActiveAndEnabled, so that a sibling's
    // OnCreated may already start this source.
    if (!enabled() || !gameObject().activeInHierarchy()) {
        Log::Warning("audio: '{}' cannot play: its source is not active", gameObject().name());
        return;
    }
    AudioSystem* audio = AudioSystem::Current();
    if (!audio) {
        static std::atomic<bool> told{false};
        // exchange returns the old value, so the warning is logged once per run, not once per
        // source.
        if (!told.exchange(true))
            Log::Warning("audio: no audio system is running; sources are silent");
        return;
    }
    // Handing over the old id restarts that voice if the mixer still holds it; otherwise a free
    // one is taken. With none free the id comes back empty and isPlaying is false.
    voice_ = audio->mixer().Play(clip_, {loop_, volume_, mute_}, voice_);
}

void AudioSource::Stop() {
    if (Mixer* m = VoiceMixer()) m->Stop(voice_);
    voice_ = {};
}

bool AudioSource::isPlaying() const {
    const Mixer* m = VoiceMixer();
    return m && m->IsPlaying(voice_);
}

float AudioSource::time() const {
    const Mixer* m = VoiceMixer();
    return m ? static_cast<float>(m->Time(voice_)) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
    if (Mixer* m = VoiceMixer()) m->Seek(voice_, seconds);
}

void AudioSource::OnActivated() {
    if (playOnActivate_) Play();
}

void AudioSource::OnDeactivated() {
    Stop();
}

void AudioSource::OnDestroyed() {
    Stop();
}

}  // namespace kiln
