/*
 * Samples curves at a given time and builds clips from JSON. Sampling is a binary search, so keys
 * must be in time order: the reader refuses a document that breaks this, while curves added from
 * code are stored as given. FromJson reads the curves, then the events, and keeps the latest time
 * it meets, which becomes the clip's length or the least length the document may state. Errors in
 * a document leave as exceptions that carry the path of the field.
 */
#include "kiln/anim/animation_clip.h"

#include <algorithm>

#include "kiln/anim/anim_json.h"
#include "kiln/core/math.h"

namespace kiln {

namespace {

// The first key after `time`: the one before it is in force.
template <typename Key>
std::size_t KeyAfter(const std::vector<Key>& keys, float time) {
    // Finds the first key strictly later than the time, so among keys at equal times the last one
    // is in force. With keys at 0, 1, 1 and 2, time 1 gives index 3 and key 2 applies. Index 0
    // means the time is before the first key.
    auto it = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Key& k) { return t < k.time; });
    return static_cast<std::size_t>(it - keys.begin());
}

}  // namespace

float FloatCurve::Evaluate(float time) const {
    if (keys.empty()) return 0.0f;
    const std::size_t i = KeyAfter(keys, time);
    if (i == 0) return keys.front().value;
    // At or past the last key there is no next key to blend towards, and keys[i] below would be
    // out of range.
    if (i == keys.size()) return keys.back().value;
    const FloatKey& a = keys[i - 1];
    if (interpolation == CurveInterpolation::Constant) return a.value;
    const FloatKey& b = keys[i];
    // upper_bound guarantees a.time <= time < b.time, so the span is positive.
    const float f = (time - a.time) / (b.time - a.time);
    // With keys (0, 0) and (1, 10), time 0.25 gives i = 1 and f = 0.25, so the result is 2.5.
    return Lerp(a.value, b.value, f);
}

float FloatCurve::EvaluateStep(float time) const {
    if (keys.empty()) return 0.0f;
    const std::size_t i = KeyAfter(keys, time);
    // Before the first key i is 0, and i - 1 would wrap round to a huge unsigned index, so the
    // first key is used.
    return keys[i == 0 ? 0 : i - 1].value;
}

int ReferenceCurve::KeyAt(float time) const {
    // Minus one tells a curve without keys apart from one whose first key, index 0, is in force.
    if (keys.empty()) return -1;
    const std::size_t i = KeyAfter(keys, time);
    return static_cast<int>(i == 0 ? 0 : i - 1);
}

void AnimationClip::SetLength(float seconds) {
    // A single pose at time 0 asks for length 0 and gets one sixtieth of a second, so dividing by
    // the length stays possible.
    length_ = std::max(seconds, kMinimumClipLength);
}

void AnimationClip::AddCurve(FloatCurve curve) {
    floatCurves_.push_back(std::move(curve));
}

void AnimationClip::AddCurve(ReferenceCurve curve) {
    referenceCurves_.push_back(std::move(curve));
}

void AnimationClip::AddEvent(AnimationEvent event) {
    // Searching for the first later event places a new one behind those at the same time, which
    // keeps the order of insertion. The time is read here, before the event is moved from.
    auto it = std::upper_bound(events_.begin(), events_.end(), event.time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    events_.insert(it, std::move(event));
}

namespace {

using namespace anim_json;

float ReadTime(const json& value, const std::string& path) {
    const float t = AsFloat(value, path);
    if (t < 0.0f) Fail(path, "a time cannot be negative");
    return t;
}

CurveTarget ReadTarget(const json& curve, const std::string& path) {
    CurveTarget target;
    // The path may be left out, which targets the animator's own object; the component and the
    // property must be present and not empty.
    target.path = String(curve, "path", path);
    target.component = AsString(Required(curve, "component", path), Field(path, "component"));
    target.property = AsString(Required(curve, "property", path), Field(path, "property"));
    if (target.component.empty()) Fail(Field(path, "component"), "empty");
    if (target.property.empty()) Fail(Field(path, "property"), "empty");
    return target;
}

// Returns the time of the last key.
float ReadCurve(AnimationClip& clip, const json& curve, const std::string& path) {
    ExpectObject(curve, path);
    CurveTarget target = ReadTarget(curve, path);
    const std::string keysPath = Field(path, "keys");
    const json& keys = Array(curve, "keys", path);
    // Refused here because the next step looks at keys[0], and because a curve without keys would
    // just sample as 0.
    if (keys.empty()) Fail(keysPath, "a curve needs at least one key");

    // The first key decides the kind of the whole curve. If it is malformed the curve counts as
    // numeric here, and the loop then reports the bad key by its index.
    const bool reference = keys[0].is_array() && keys[0].size() == 2 && keys[0][1].is_string();
    FloatCurve floats;
    ReferenceCurve references;
    float last = 0.0f;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::string keyPath = Index(keysPath, i);
        const json& key = keys[i];
        if (!key.is_array() || key.size() != 2) Fail(keyPath, "expected [time, value]");
        const float time = ReadTime(key[0], Index(keyPath, 0));
        // Equal times pass, since two keys at one time make a jump. Starting from 0 is enough
        // because ReadTime has already refused negative times.
        if (time < last) Fail(Index(keyPath, 0), "keys must be in time order");
        last = time;
        const json& value = key[1];
        if (reference) {
            // In a curve of names a number or a bool fails inside AsString, so mixing is refused
            // in this direction too.
            references.keys.push_back({time, AsString(value, Index(keyPath, 1))});
        } else if (value.is_boolean()) {
            floats.keys.push_back({time, value.get<bool>() ? 1.0f : 0.0f});
        } else if (value.is_number()) {
            floats.keys.push_back({time, AsFloat(value, Index(keyPath, 1))});
        } else if (value.is_string()) {
            Fail(Index(keyPath, 1), "a curve cannot mix names and numbers");
        } else {
            Fail(Index(keyPath, 1),
                 std::string("expected a number, a bool or a name, got ") + TypeName(value));
        }
    }

    // The default is "linear" for curves of names as well, so the check below also asks whether
    // the field is really there. Without that, a reference curve that leaves it out would be
    // refused.
    const std::string interpolation = String(curve, "interpolation", path, "linear");
    if (reference) {
        if (interpolation != "constant" && Member(curve, "interpolation")) {
            Fail(Field(path, "interpolation"), "a curve of names is always constant");
        }
        references.target = std::move(target);
        clip.AddCurve(std::move(references));
    } else {
        if (interpolation == "linear") {
            floats.interpolation = CurveInterpolation::Linear;
        } else if (interpolation == "constant") {
            floats.interpolation = CurveInterpolation::Constant;
        } else {
            Fail(Field(path, "interpolation"),
                 "expected \"linear\" or \"constant\", got \"" + interpolation + "\"");
        }
        floats.target = std::move(target);
        clip.AddCurve(std::move(floats));
    }
    // The keys are in order, so the last time is also the greatest.
    return last;
}

AnimationEvent ReadEvent(const json& event, const std::string& path) {
    ExpectObject(event, path);
    AnimationEvent out;
    out.time = ReadTime(Required(event, "time", path), Field(path, "time"));
    out.functionName = AsString(Required(event, "function", path), Field(path, "function"));
    if (out.functionName.empty()) Fail(Field(path, "function"), "empty");
    if (const json* arg = Member(event, "argument")) {
        const std::string argPath = Field(path, "argument");
        if (arg->is_boolean()) {
            out.argument = arg->get<bool>();
        } else if (arg->is_number_integer()) {
            out.argument = AsInt(*arg, argPath);
        } else if (arg->is_number()) {
            out.argument = AsFloat(*arg, argPath);
        } else if (arg->is_string()) {
            out.argument = AsString(*arg, argPath);
        } else {
            Fail(argPath, std::string("expected an int, a float, a string or a bool, got ") +
                              TypeName(*arg));
        }
    }
    return out;
}

}  // namespace

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const nlohmann::json& doc,
                                                       std::string_view name) {
    ExpectObject(doc, {});
    auto clip = std::make_shared<AnimationClip>();
    clip->SetName(String(doc, "name", {}, std::string(name)));
    clip->loop_ = Bool(doc, "loop", {}, false);

    float end = 0.0f;
    const json& curves = Array(doc, "curves", {});
    for (std::size_t i = 0; i < curves.size(); ++i) {
        end = std::max(end, ReadCurve(*clip, curves[i], Index("curves", i)));
    }
    const json& events = Array(doc, "events", {});
    for (std::size_t i = 0; i < events.size(); ++i) {
        AnimationEvent e = ReadEvent(events[i], Index("events", i));
        // The time is taken before the event is moved into the clip.
        end = std::max(end, e.time);
        clip->AddEvent(std::move(e));
    }

    if (const json* length = Member(doc, "length")) {
        const float seconds = ReadTime(*length, "length");
        // A key or event past the end would never be reached: a mistake.
        if (seconds < end) {
            Fail("length",
                 "shorter than the clip's last key or event (" + std::to_string(end) + ")");
        }
        // A stated length may equal the last key or go beyond it, but SetLength still raises a
        // very small one to the minimum.
        clip->SetLength(seconds);
    } else {
        clip->SetLength(end);
    }
    return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::Parse(std::string_view text, std::string_view name) {
    return FromJson(detail::ParseJson(text), name);
}

}  // namespace kiln
