#pragma once
// Animation clips: curves over time on named properties (see animatable.h)
// and events that call a method by name. Clips are data:
//
//   {
//     "name": "GhostBlink",            (optional; the asset name otherwise)
//     "length": 0.5,                   (seconds; the last key or event if absent)
//     "loop": true,
//     "curves": [
//       {"path": "Body", "component": "SpriteRenderer", "property": "color.a",
//        "interpolation": "linear", "keys": [[0, 1], [0.25, 0], [0.5, 1]]},
//       {"component": "SpriteRenderer", "property": "sprite",
//        "keys": [[0, "ghost_0"], [0.25, "ghost_1"]]},
//       {"path": "Eyes", "component": "GameObject", "property": "active",
//        "keys": [[0, true], [0.3, false]]}
//     ],
//     "events": [{"time": 0.25, "function": "OnBlink", "argument": 2}]
//   }
//
// "path" is a '/'-separated path of child names below the animator's object
// (empty: the object itself). A curve whose keys are strings is a reference
// curve; booleans read as 1 and 0. Interpolation is "linear" (the default)
// or "constant", which holds each key until the next. An event's argument is
// optional and may be an int, a float, a string or a bool.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "kiln/data/asset.h"
#include "kiln/data/binding.h"

namespace kiln {

// A clip shorter than this plays as this long, so that normalised time stays
// finite for single-pose clips.
inline constexpr float kMinimumClipLength = 1.0f / 60.0f;

enum class CurveInterpolation { Linear, Constant };

struct FloatKey {
    float time = 0.0f;
    float value = 0.0f;
    bool operator==(const FloatKey&) const = default;
};

struct ReferenceKey {
    float time = 0.0f;
    std::string name;  // empty: no asset
    bool operator==(const ReferenceKey&) const = default;
};

// Where a curve writes: a property of a component on an object below the animator's.
struct CurveTarget {
    std::string path;
    std::string component;
    std::string property;
    bool operator==(const CurveTarget&) const = default;
};

struct FloatCurve {
    CurveTarget target;
    CurveInterpolation interpolation = CurveInterpolation::Linear;
    std::vector<FloatKey> keys;  // by time; equal times make a jump

    // Holds the first and last values outside the keys; 0 without keys.
    float Evaluate(float time) const;
    // As a step curve, whatever the interpolation.
    float EvaluateStep(float time) const;
};

struct ReferenceCurve {
    CurveTarget target;
    std::vector<ReferenceKey> keys;  // by time

    // The index of the key in force at `time` (the first before it starts); -1 without keys.
    int KeyAt(float time) const;
};

struct AnimationEvent {
    float time = 0.0f;
    std::string functionName;
    MethodArgument argument;
};

class AnimationClip final : public Asset {
public:
    // Throws JsonError naming the offending field. `name` is used when the
    // document has none.
    static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& json,
                                                   std::string_view name = {});
    static std::shared_ptr<AnimationClip> Parse(std::string_view text, std::string_view name = {});

    // Seconds, at least kMinimumClipLength.
    float length() const { return length_; }
    bool loop() const { return loop_; }
    const std::vector<FloatCurve>& floatCurves() const { return floatCurves_; }
    const std::vector<ReferenceCurve>& referenceCurves() const { return referenceCurves_; }
    // By time; events at the same time keep their order in the document.
    const std::vector<AnimationEvent>& events() const { return events_; }

    // For clips made in code.
    void SetLength(float seconds);
    void SetLoop(bool loop) { loop_ = loop; }
    void AddCurve(FloatCurve curve);
    void AddCurve(ReferenceCurve curve);
    void AddEvent(AnimationEvent event);

private:
    float length_ = kMinimumClipLength;
    bool loop_ = false;
    std::vector<FloatCurve> floatCurves_;
    std::vector<ReferenceCurve> referenceCurves_;
    std::vector<AnimationEvent> events_;
};

}  // namespace kiln
