#include "kiln/audio/mixer.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "kiln/services/log.h"

namespace kiln {

namespace {

// A report packs what the audio thread last knew of a voice into one word,
// so the main thread never sees a position from one state and a playing flag
// from another: serial in the top 16 bits, playing in bit 47, the frame in
// the 47 bits below (enough for thousands of years of samples).
constexpr int kSerialShift = 48;
constexpr std::uint64_t kPlayingBit = std::uint64_t{1} << 47;
constexpr std::uint64_t kFrameMask = kPlayingBit - 1;

std::uint64_t PackReport(std::uint16_t serial, bool playing, double frame) {
    const auto f = static_cast<std::uint64_t>(frame) & kFrameMask;
    return (std::uint64_t{serial} << kSerialShift) | (playing ? kPlayingBit : 0) | f;
}
std::uint16_t ReportSerial(std::uint64_t r) {
    return static_cast<std::uint16_t>(r >> kSerialShift);
}
bool ReportPlaying(std::uint64_t r) {
    return (r & kPlayingBit) != 0;
}
double ReportFrame(std::uint64_t r) {
    return static_cast<double>(r & kFrameMask);
}

float ClampVolume(float v) {
    if (!(v > 0.0f)) return 0.0f;  // also NaN
    return std::min(v, 1.0f);
}

std::atomic<std::uint64_t> g_nextMixerId{1};

}  // namespace

Mixer::Mixer(MixerSettings settings)
    : id_(g_nextMixerId.fetch_add(1)),
      sampleRate_(
          std::clamp(settings.sampleRate, AudioClip::kMinSampleRate, AudioClip::kMaxSampleRate)) {
    const auto voices = static_cast<std::size_t>(std::clamp(settings.voices, 1, 4096));
    slots_.resize(voices);
    voices_.resize(voices);
    freeSlots_.reserve(voices);
    for (std::size_t i = voices; i-- > 0;) freeSlots_.push_back(static_cast<std::uint32_t>(i));
    reports_ = std::make_unique<std::atomic<std::uint64_t>[]>(voices);
    for (std::size_t i = 0; i < voices; ++i) reports_[i].store(0, std::memory_order_relaxed);
    const auto capacity =
        std::bit_ceil(static_cast<std::size_t>(std::max(settings.commandCapacity, 16)));
    ring_.resize(capacity);
    ringMask_ = capacity - 1;
}

Mixer::~Mixer() = default;

// Main thread ----------------------------------------------------------------

const Mixer::Slot* Mixer::Find(VoiceId voice) const {
    if (voice.mixer != id_ || voice.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[voice.index];
    return s.inUse && s.generation == voice.generation ? &s : nullptr;
}

Mixer::Slot* Mixer::Find(VoiceId voice) {
    return const_cast<Slot*>(static_cast<const Mixer*>(this)->Find(voice));
}

bool Mixer::Owns(VoiceId voice) const {
    return Find(voice) != nullptr;
}

std::uint64_t Mixer::Report(std::uint32_t index) const {
    return reports_[index].load(std::memory_order_acquire);
}

std::uint32_t Mixer::Acquire() {
    if (freeSlots_.empty()) Reclaim();
    if (freeSlots_.empty()) return VoiceId::kNone;
    const std::uint32_t index = freeSlots_.back();
    freeSlots_.pop_back();
    slots_[index].inUse = true;
    ++inUse_;
    return index;
}

void Mixer::Free(std::uint32_t index, std::uint64_t releaseAt) {
    Slot& s = slots_[index];
    if (s.clip) retired_.push_back({releaseAt, std::move(s.clip)});
    s.clip.reset();
    s.inUse = false;
    ++s.generation;
    --inUse_;
    freeSlots_.push_back(index);
}

void Mixer::Reclaim() {
    // Voices are handed out from the low end, so the held ones are found
    // long before the end of a large pool.
    int held = inUse_;
    for (std::uint32_t i = 0; held > 0 && i < slots_.size(); ++i) {
        const Slot& s = slots_[i];
        if (!s.inUse) continue;
        --held;
        const std::uint64_t r = Report(i);
        // Finished on the audio thread and not restarted since: the audio
        // thread no longer reads its clip.
        if (ReportSerial(r) == s.serial && !ReportPlaying(r)) Free(i, nextSeq_);
    }
}

VoiceId Mixer::Play(std::shared_ptr<AudioClip> clip, const VoiceParams& params, VoiceId reuse) {
    if (!clip) return {};
    std::uint32_t index = Owns(reuse) ? reuse.index : Acquire();
    if (index == VoiceId::kNone) {
        Log::Warning("audio: all {} voices are in use; '{}' is not played", slots_.size(),
                     clip->name());
        return {};
    }
    // Made here, before the command that hands the clip over, so the audio
    // thread never makes samples (nor waits for another thread to).
    clip->Prepare();
    Slot& s = slots_[index];
    Command c;
    c.type = CommandType::Play;
    c.voice = index;
    c.serial = ++s.serial;
    c.loop = params.loop;
    c.mute = params.mute;
    c.volume = ClampVolume(params.volume);
    c.clip = clip.get();
    const std::uint64_t seq = Send(c);
    if (s.clip) retired_.push_back({seq + 1, std::move(s.clip)});
    s.clip = std::move(clip);
    s.predictedPlaying = true;
    s.predictedFrame = 0.0;
    return {index, s.generation, id_};
}

void Mixer::Stop(VoiceId voice) {
    Slot* s = Find(voice);
    if (!s) return;
    Command c;
    c.type = CommandType::Stop;
    c.voice = voice.index;
    c.serial = ++s->serial;
    const std::uint64_t seq = Send(c);
    Free(voice.index, seq + 1);
}

void Mixer::SetLoop(VoiceId voice, bool loop) {
    if (!Owns(voice)) return;
    Command c;
    c.type = CommandType::SetLoop;
    c.voice = voice.index;
    c.loop = loop;
    Send(c);
}

void Mixer::SetVolume(VoiceId voice, float volume) {
    if (!Owns(voice)) return;
    Command c;
    c.type = CommandType::SetVolume;
    c.voice = voice.index;
    c.volume = ClampVolume(volume);
    Send(c);
}

void Mixer::SetMute(VoiceId voice, bool mute) {
    if (!Owns(voice)) return;
    Command c;
    c.type = CommandType::SetMute;
    c.voice = voice.index;
    c.mute = mute;
    Send(c);
}

void Mixer::Seek(VoiceId voice, double seconds) {
    Slot* s = Find(voice);
    if (!s) return;
    const bool playing = IsPlaying(voice);
    const auto frames = static_cast<double>(s->clip->sampleCount());
    double frame = seconds * s->clip->sampleRate();
    if (!(frame > 0.0)) frame = 0.0;  // also NaN
    frame = std::min(frame, frames);
    Command c;
    c.type = CommandType::Seek;
    c.voice = voice.index;
    c.serial = ++s->serial;
    c.frame = frame;
    Send(c);
    s->predictedPlaying = playing;
    s->predictedFrame = playing ? frame : 0.0;
}

bool Mixer::IsPlaying(VoiceId voice) const {
    const Slot* s = Find(voice);
    if (!s) return false;
    const std::uint64_t r = Report(voice.index);
    return ReportSerial(r) == s->serial ? ReportPlaying(r) : s->predictedPlaying;
}

double Mixer::Time(VoiceId voice) const {
    const Slot* s = Find(voice);
    if (!s) return 0.0;
    const std::uint64_t r = Report(voice.index);
    double frame = 0.0;
    if (ReportSerial(r) == s->serial) {
        frame = ReportPlaying(r) ? ReportFrame(r) : 0.0;
    } else {
        frame = s->predictedPlaying ? s->predictedFrame : 0.0;
    }
    return frame / s->clip->sampleRate();
}

void Mixer::Update() {
    FlushPending();
    Reclaim();
    const std::uint64_t applied = head_.load(std::memory_order_acquire);
    std::erase_if(retired_, [applied](const Retired& r) { return r.releaseAt <= applied; });
}

std::uint64_t Mixer::Send(const Command& command) {
    FlushPending();
    if (!pending_.empty() || !TryPush(command)) pending_.push_back(command);
    return nextSeq_++;
}

void Mixer::FlushPending() {
    std::size_t n = 0;
    while (n < pending_.size() && TryPush(pending_[n])) ++n;
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(n));
}

bool Mixer::TryPush(const Command& command) {
    const std::uint64_t tail = tail_.load(std::memory_order_relaxed);
    const std::uint64_t head = head_.load(std::memory_order_acquire);
    if (tail - head >= ring_.size()) return false;
    ring_[static_cast<std::size_t>(tail) & ringMask_] = command;
    tail_.store(tail + 1, std::memory_order_release);
    return true;
}

// Device thread ----------------------------------------------------------------

void Mixer::ApplyCommands() {
    std::uint64_t head = head_.load(std::memory_order_relaxed);
    const std::uint64_t tail = tail_.load(std::memory_order_acquire);
    for (; head != tail; ++head) Apply(ring_[static_cast<std::size_t>(head) & ringMask_]);
    head_.store(head, std::memory_order_release);
}

void Mixer::Apply(const Command& c) {
    Voice& v = voices_[c.voice];
    busyEnd_ = std::max(busyEnd_, static_cast<std::size_t>(c.voice) + 1);
    switch (c.type) {
        case CommandType::Play:
            v.clip = c.clip;
            v.position = 0.0;
            v.step = static_cast<double>(c.clip->sampleRate()) / sampleRate_;
            v.loop = c.loop;
            v.mute = c.mute;
            v.volume = c.volume;
            v.playing = true;
            v.serial = c.serial;
            v.dirty = true;
            break;
        case CommandType::Stop:
            v.playing = false;
            v.position = 0.0;
            v.serial = c.serial;
            v.dirty = true;
            break;
        case CommandType::Seek:
            if (v.playing) v.position = c.frame;
            v.serial = c.serial;
            v.dirty = true;
            break;
        case CommandType::SetLoop:
            v.loop = c.loop;
            break;
        case CommandType::SetVolume:
            v.volume = c.volume;
            break;
        case CommandType::SetMute:
            v.mute = c.mute;
            break;
    }
}

void Mixer::Render(std::span<float> out) {
    std::fill(out.begin(), out.end(), 0.0f);
    // Silence needs no clamping.
    // min of max answers as std::clamp does, NaN and signed zero included,
    // in a form the compiler can do four samples at a time.
    if (RunVoices(out.data(), out.size() / kChannels)) {
        for (float& s : out) s = std::min(std::max(s, -1.0f), 1.0f);
    }
}

void Mixer::Skip(std::size_t frames) {
    RunVoices(nullptr, frames);
}

bool Mixer::RunVoices(float* out, std::size_t frames) {
    ApplyCommands();
    bool audible = false;
    std::size_t busyEnd = 0;
    for (std::size_t i = 0; i < busyEnd_; ++i) {
        Voice& v = voices_[i];
        if (v.playing) audible = MixVoice(v, out, frames) || audible;
        if (v.playing || v.dirty) {
            reports_[i].store(PackReport(v.serial, v.playing, v.position),
                              std::memory_order_release);
            v.dirty = false;
        }
        if (v.playing) busyEnd = i + 1;
    }
    busyEnd_ = busyEnd;
    return audible;
}

bool Mixer::MixVoice(Voice& v, float* out, std::size_t frames) {
    const AudioClip& clip = *v.clip;
    const std::int64_t n = clip.sampleCount();
    const auto length = static_cast<double>(n);
    auto finish = [&v] {
        v.playing = false;
        v.position = 0.0;
        v.dirty = true;
    };
    // A seek may have left the voice at the very end.
    if (n == 0 || (v.position >= length && !v.loop)) {
        finish();
        return false;
    }
    if (v.position >= length) v.position = std::fmod(v.position, length);

    const float gain = v.mute ? 0.0f : v.volume;
    const float* s = clip.samples().data();
    const bool stereo = clip.channels() == 2;
    double pos = v.position;
    std::size_t i = 0;
    // One frame on; false once a voice that does not loop has run out.
    auto next = [&] {
        pos += v.step;
        if (pos >= length) {
            if (!v.loop) return false;
            pos = std::fmod(pos, length);
        }
        return true;
    };
    // At the clip's own rate from a whole frame, every output frame is one
    // clip frame with nothing to interpolate: the voice goes through its clip
    // a stretch at a time, with the same sums as frame by frame.
    const bool whole = v.step == 1.0 && pos == std::floor(pos);
    if (whole) {
        bool ended = false;
        while (i < frames) {
            const auto idx = static_cast<std::int64_t>(pos);
            const std::size_t run = std::min(frames - i, static_cast<std::size_t>(n - idx));
            if (gain != 0.0f && out) {
                const float* __restrict__ from = s + (stereo ? idx * 2 : idx);
                float* __restrict__ to = out + 2 * i;
                if (stereo) {
                    for (std::size_t k = 0; k < 2 * run; ++k) to[k] += from[k] * gain;
                } else {
                    for (std::size_t k = 0; k < run; ++k) {
                        to[2 * k] += from[k] * gain;
                        to[2 * k + 1] += from[k] * gain;
                    }
                }
            }
            i += run;
            pos += static_cast<double>(run);
            if (pos >= length) {
                if (!v.loop) {
                    ended = true;
                    break;
                }
                pos = 0.0;
            }
        }
        if (ended) {
            finish();
        } else {
            v.position = pos;
        }
        return gain != 0.0f && out;
    }
    if (gain == 0.0f || !out) {
        // Nothing to hear: the voice only moves on through its clip, step
        // for step as it would while sounding.
        while (i < frames && next()) ++i;
    } else {
        for (; i < frames; ++i) {
            const auto idx = static_cast<std::int64_t>(pos);
            const auto frac = static_cast<float>(pos - static_cast<double>(idx));
            const auto at = static_cast<std::size_t>(stereo ? idx * 2 : idx);
            float l = s[at];
            float r = stereo ? s[at + 1] : l;
            if (frac != 0.0f) {
                // Between two samples (the clip's rate differs from ours): linear
                // interpolation towards the next frame, or the first one when looping.
                float nl = 0.0f, nr = 0.0f;
                if (idx + 1 < n || v.loop) {
                    const auto following = static_cast<std::size_t>(idx + 1 < n ? idx + 1 : 0);
                    nl = s[stereo ? following * 2 : following];
                    nr = stereo ? s[following * 2 + 1] : nl;
                }
                l += (nl - l) * frac;
                r += (nr - r) * frac;
            }
            out[2 * i] += l * gain;
            out[2 * i + 1] += r * gain;
            if (!next()) break;
        }
    }
    if (i < frames) {
        finish();
    } else {
        v.position = pos;
    }
    return gain != 0.0f && out;
}

}  // namespace kiln
