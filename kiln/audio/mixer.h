#pragma once
// The mixer: sums every playing voice, times its volume, into the device's
// buffer and clamps the sum to [-1, 1].
//
// Two threads meet here. The main thread changes voices through the methods
// marked "main thread"; each change becomes a small fixed-size command in a
// single-producer, single-consumer ring. The device's thread (SDL's audio
// callback, or the main thread itself under the silent device) calls Render,
// which applies the queued commands in order, mixes, and publishes each
// voice's playing state and position as one atomic word; Skip does the same
// without the mixing. Neither takes a lock or allocates, so they cannot
// stall the audio thread.
//
// Until the audio thread has applied the latest command of a voice, queries
// answer from what that command implies (after Play: playing, at the start),
// so a source reads the same right after a change whichever device runs.
//
// The audio thread holds plain pointers to clips; the main thread holds the
// owning references and lets go of a replaced clip only once the audio thread
// has applied the command that replaced it (in Update). A deferred clip's
// samples are made in Play, so the audio thread only ever reads made ones.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "kiln/audio/audio_clip.h"

namespace kiln {

struct MixerSettings {
    int sampleRate = AudioClip::kDefaultSampleRate;
    // How many voices can sound at once.
    int voices = 128;
    // Commands the ring holds between two renders; more wait on the main
    // thread and are passed on in order by later calls.
    int commandCapacity = 4096;
};

// A voice of one mixer. It reads as gone once the voice is stopped or has
// finished and been reused, and it is never valid on another mixer.
struct VoiceId {
    static constexpr std::uint32_t kNone = 0xffffffffu;
    std::uint32_t index = kNone;
    std::uint32_t generation = 0;
    std::uint64_t mixer = 0;

    bool empty() const { return index == kNone; }
};

struct VoiceParams {
    bool loop = false;
    float volume = 1.0f;  // clamped to [0, 1]
    bool mute = false;    // silent, but the voice keeps its place in the clip
};

class Mixer {
public:
    // The output is interleaved stereo: left, right, left, right...
    static constexpr int kChannels = 2;

    explicit Mixer(MixerSettings settings = {});
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    int sampleRate() const { return sampleRate_; }
    int voiceCapacity() const { return static_cast<int>(slots_.size()); }
    // Unique per mixer made in this process.
    std::uint64_t id() const { return id_; }

    // Main thread --------------------------------------------------------
    // Plays `clip` from its start on `reuse` when that is still this mixer's
    // voice, otherwise on a free voice. Returns the voice, or an empty id when
    // there is no clip or every voice is taken (logged).
    VoiceId Play(std::shared_ptr<AudioClip> clip, const VoiceParams& params, VoiceId reuse = {});
    // Stops the voice and frees it.
    void Stop(VoiceId voice);
    // A voice that stops looping finishes its current pass, then stops.
    void SetLoop(VoiceId voice, bool loop);
    void SetVolume(VoiceId voice, float volume);
    void SetMute(VoiceId voice, bool mute);
    // Moves a playing voice to `seconds` into its clip, clamped to the clip.
    void Seek(VoiceId voice, double seconds);

    // Whether the id names a voice this mixer still holds for its owner.
    bool Owns(VoiceId voice) const;
    bool IsPlaying(VoiceId voice) const;
    // Seconds into the clip; 0 when not playing.
    double Time(VoiceId voice) const;
    // Voices held: playing, or finished and not yet reclaimed by Update.
    int voicesInUse() const { return inUse_; }

    // Once a frame: passes on commands that did not fit the ring, frees the
    // voices that finished, and releases clips the audio thread let go of.
    void Update();

    // Device thread --------------------------------------------------------
    // Mixes out.size() / 2 frames into `out`, overwriting it. One thread at a
    // time; no lock, no allocation.
    void Render(std::span<float> out);
    // Moves every voice on by `frames` exactly as Render would, without
    // making the sound: for a device that throws the sound away.
    void Skip(std::size_t frames);

private:
    enum class CommandType : std::uint8_t { Play, Stop, Seek, SetLoop, SetVolume, SetMute };
    struct Command {
        CommandType type = CommandType::Stop;
        bool loop = false;
        bool mute = false;
        std::uint16_t serial = 0;
        std::uint32_t voice = 0;
        float volume = 1.0f;
        double frame = 0.0;
        const AudioClip* clip = nullptr;
    };
    // What the audio thread knows of a voice.
    struct Voice {
        const AudioClip* clip = nullptr;
        double position = 0.0;  // in frames of the clip
        double step = 1.0;      // clip frames per output frame
        float volume = 1.0f;
        std::uint16_t serial = 0;
        bool loop = false;
        bool mute = false;
        bool playing = false;
        bool dirty = false;  // its report is out of date
    };
    // What the main thread knows of a voice.
    struct Slot {
        std::shared_ptr<AudioClip> clip;
        std::uint32_t generation = 0;
        // Bumped by each command that moves or starts or stops the voice; a
        // report counts only once it carries the latest serial.
        std::uint16_t serial = 0;
        bool inUse = false;
        bool predictedPlaying = false;
        double predictedFrame = 0.0;
    };
    struct Retired {
        std::uint64_t releaseAt;  // free once this many commands are applied
        std::shared_ptr<AudioClip> clip;
    };

    const Slot* Find(VoiceId voice) const;
    Slot* Find(VoiceId voice);
    std::uint32_t Acquire();
    void Free(std::uint32_t index, std::uint64_t releaseAt);
    void Reclaim();
    // Queues a command and returns its sequence number.
    std::uint64_t Send(const Command& command);
    void FlushPending();
    bool TryPush(const Command& command);
    std::uint64_t Report(std::uint32_t index) const;

    void ApplyCommands();
    void Apply(const Command& command);
    // Moves the voices on by `frames`, adding them into `out` unless it is
    // null, and publishes their reports; whether anything was added.
    bool RunVoices(float* out, std::size_t frames);
    // Whether it added anything to hear (never, into a null `out`).
    bool MixVoice(Voice& voice, float* out, std::size_t frames);

    const std::uint64_t id_;
    const int sampleRate_;

    // Main thread.
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<Command> pending_;
    std::vector<Retired> retired_;
    std::uint64_t nextSeq_ = 0;
    int inUse_ = 0;

    // Audio thread.
    std::vector<Voice> voices_;
    // Voices at this index and above are neither playing nor owed a report,
    // so a render of a few sounds does not look at every voice.
    std::size_t busyEnd_ = 0;

    // Shared.
    std::vector<Command> ring_;
    std::size_t ringMask_ = 0;
    alignas(64) std::atomic<std::uint64_t> head_{0};  // commands applied so far
    alignas(64) std::atomic<std::uint64_t> tail_{0};  // commands pushed so far
    std::unique_ptr<std::atomic<std::uint64_t>[]> reports_;
};

}  // namespace kiln
