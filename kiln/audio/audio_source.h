#pragma once
// A component that plays a clip through the running AudioSystem's mixer. Any
// number of sources may play at once, up to the mixer's voices.
//
// Every setting can change at any time, also while playing: volume and mute
// take effect within one audio buffer; switching loop off lets the clip
// finish its current pass and stop. A source stops when it is deactivated or
// destroyed, and when its clip is replaced by another.
//
// In content: "AudioSource": {"clip": "<asset name>", "loop": false,
// "volume": 1, "mute": false, "playOnActivate": false}; "Play" and "Stop" can
// be bound to events.
#include <memory>

#include "kiln/audio/audio_clip.h"
#include "kiln/audio/mixer.h"
#include "kiln/core/component.h"
#include "kiln/data/type_registry.h"

namespace kiln {

class AudioSource : public Component {
    KILN_COMPONENT(AudioSource);

public:
    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    void SetClip(std::shared_ptr<AudioClip> clip);

    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    // Clamped to [0, 1].
    float volume() const { return volume_; }
    void SetVolume(float volume);
    // Silent, but the clip carries on playing.
    bool mute() const { return mute_; }
    void SetMute(bool mute);
    // Play() on each activation.
    bool playOnActivate() const { return playOnActivate_; }
    void SetPlayOnActivate(bool play) { playOnActivate_ = play; }

    // From the start, also when already playing. Only while the object is
    // active and the source enabled; without a clip it does nothing.
    void Play();
    void Stop();
    bool isPlaying() const;
    // Seconds into the clip; 0 when not playing. Setting it moves a playing
    // source (clamped to the clip) and is ignored by a stopped one.
    float time() const;
    void SetTime(float seconds);

    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;

private:
    // The mixer that holds this source's voice, if it still does.
    Mixer* VoiceMixer() const;

    std::shared_ptr<AudioClip> clip_;
    VoiceId voice_;
    float volume_ = 1.0f;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnActivate_ = false;
};

}  // namespace kiln
