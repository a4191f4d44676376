#pragma once
// Animator controllers: a state machine over clips, as data.
//
//   {
//     "name": "Ghost",
//     "parameters": [{"name": "Scared", "type": "bool"},
//                    {"name": "Eaten", "type": "trigger"},
//                    {"name": "Lives", "type": "int", "default": 3},
//                    {"name": "Speed", "type": "float", "default": 1.5}],
//     "defaultState": "Walk",                 (the first state if absent)
//     "states": [
//       {"name": "Walk", "clip": "GhostWalk", "speed": 1, "loop": true,
//        "transitions": [
//          {"to": "Blue", "conditions": [{"parameter": "Scared", "mode": "if"}]},
//          {"to": "Rest", "exitTime": 1, "conditions": [{"parameter": "Lives",
//                                                        "mode": "less", "value": 1}]}]},
//       ...
//     ],
//     "anyState": [{"to": "Eyes", "conditions": [{"parameter": "Eaten"}],
//                   "canTransitionToSelf": false}],
//     "clips": [ ...clip documents with a "name"... ]      (optional, see below)
//   }
//
// States: "clip" names a clip, found first among the document's own "clips"
// and then through the resolver; a state without a clip is one second of
// nothing. "speed" multiplies the animator's speed (negative counts as 0);
// "loop" overrides the clip's own flag.
//
// Transitions are taken in this order: "anyState" first, then the current
// state's, each list in document order. A transition without "exitTime" is
// taken as soon as all its conditions hold; one with an exit time (normalised,
// so 1 is the end of the clip) only once the playhead has reached it: for a
// looping state with an exit time below 1, in every loop from that point on;
// otherwise from that point on for good. A transition needs conditions, an
// exit time or both. Transitions are instant: poses are not blended, so a
// "duration" is accepted but plays as 0. "offset" is the normalised time at
// which the destination starts.
//
// Conditions: triggers and bools take "if" (the default) or "ifNot"; bools
// also "equals"/"notEqual" with a bool "value"; ints "equals", "notEqual",
// "greater" and "less" with an integer "value"; floats "greater" and "less".
// A transition consumes the triggers of its conditions when it is taken.
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "kiln/anim/animation_clip.h"
#include "kiln/data/asset.h"
#include "kiln/services/enum.h"

namespace kiln {

// The hash that names parameters and states in calls made per frame: FNV-1a
// over the name's bytes, folded to a positive int.
constexpr int AnimatorStringToHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<std::uint8_t>(c);
        h *= 16777619u;
    }
    const auto folded = static_cast<int>(h & 0x7fffffffu);
    return folded == 0 ? 1 : folded;
}

KILN_ENUM(AnimatorParameterType, int, Float, Int, Bool, Trigger);
// "float", "int", "bool" or "trigger".
std::string AnimatorParameterTypeName(AnimatorParameterType type);

struct AnimatorParameter {
    std::string name;
    int nameHash = 0;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    int parameter = -1;  // index into the controller's parameters
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float floatThreshold = 0.0f;
    int intThreshold = 0;
};

struct AnimatorTransition {
    int destination = -1;  // state index
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;            // normalised
    float duration = 0.0f;            // read but not blended: transitions are instant
    float offset = 0.0f;              // normalised start time in the destination
    bool canTransitionToSelf = true;  // any-state transitions only
};

struct AnimatorState {
    std::string name;
    int nameHash = 0;
    int fullPathHash = 0;  // of "<layer>.<name>"
    std::shared_ptr<const AnimationClip> clip;
    float speed = 1.0f;
    int loopOverride = -1;  // -1: the clip's flag; 0 or 1 otherwise
    std::vector<AnimatorTransition> transitions;

    bool Loops() const { return loopOverride >= 0 ? loopOverride == 1 : (clip && clip->loop()); }
    // Seconds of one pass; a state without a clip lasts one second.
    float Length() const { return clip ? clip->length() : 1.0f; }
};

class AnimatorController final : public Asset {
public:
    // Finds a clip by name for a state; null when there is none.
    using ClipResolver = std::function<std::shared_ptr<AnimationClip>(std::string_view name)>;

    // Throws JsonError naming the offending field. Without a resolver, clips
    // not in the document come from AssetDatabase::Main().
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& json,
                                                        const ClipResolver& resolver = {},
                                                        std::string_view name = {});
    static std::shared_ptr<AnimatorController> Parse(std::string_view text,
                                                     const ClipResolver& resolver = {},
                                                     std::string_view name = {});

    // The one layer's name, the prefix of full state paths ("Base Layer").
    const std::string& layerName() const { return layerName_; }
    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorState>& states() const { return states_; }
    const std::vector<AnimatorTransition>& anyStateTransitions() const { return anyState_; }
    int defaultState() const { return defaultState_; }

    // -1 when not found. States are found by short name or full path, and by
    // either hash.
    int FindState(std::string_view name) const;
    int FindStateByHash(int hash) const;
    int FindParameter(std::string_view name) const {
        return FindParameterByHash(AnimatorStringToHash(name));
    }
    int FindParameterByHash(int hash) const;

    // The distinct clips of the states, in state order.
    const std::vector<std::shared_ptr<const AnimationClip>>& clips() const { return clips_; }
    std::shared_ptr<const AnimationClip> FindClip(std::string_view name) const;
    // Seconds; 0 when no state plays a clip of that name.
    float ClipLength(std::string_view name) const;

private:
    friend class ControllerReader;

    std::string layerName_ = "Base Layer";
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> anyState_;
    std::vector<std::shared_ptr<const AnimationClip>> clips_;
    std::unordered_map<int, int> parameterByHash_;
    std::unordered_map<int, int> stateByHash_;  // short and full path hashes
    int defaultState_ = -1;
};

}  // namespace kiln
