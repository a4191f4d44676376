/*
 * Turns a controller document into a checked state machine and answers lookups on the finished
 * result. Loading goes through one short-lived reader that fills the controller in place and
 * replaces names by indices or clip pointers as it goes, so each step relies on what earlier steps
 * have stored. A problem in the document is thrown as an error carrying the path of the field, and
 * the controller is handed out only after the whole read has succeeded. Lookups of states and
 * parameters afterwards go through hash maps built during the read, while clips are searched by
 * name.
 */
#include "kiln/anim/animator_controller.h"

#include <algorithm>
#include <initializer_list>
#include <map>

#include "kiln/anim/anim_json.h"

namespace kiln {

// An enum value without a name gives "?", so error messages built from this never have a gap.
std::string AnimatorParameterTypeName(AnimatorParameterType type) {
    std::string name = EnumNameLower(type);
    return name.empty() ? "?" : name;
}

// Only the hash is compared, not the text. Short names and full paths share one map, so either
// form finds the state.
int AnimatorController::FindState(std::string_view name) const {
    return FindStateByHash(AnimatorStringToHash(name));
}

int AnimatorController::FindStateByHash(int hash) const {
    auto it = stateByHash_.find(hash);
    return it == stateByHash_.end() ? -1 : it->second;
}

int AnimatorController::FindParameterByHash(int hash) const {
    auto it = parameterByHash_.find(hash);
    return it == parameterByHash_.end() ? -1 : it->second;
}

// Searches only clips that some state plays, by the clip's own name, which need not be the name a
// resolver was asked for. If two clips share a name, the one used by the earlier state wins.
std::shared_ptr<const AnimationClip> AnimatorController::FindClip(std::string_view name) const {
    for (const auto& clip : clips_) {
        if (clip->name() == name) return clip;
    }
    return nullptr;
}

// A result of 0 can also mean a clip that was found but has no length; FindClip tells the two
// apart.
float AnimatorController::ClipLength(std::string_view name) const {
    const auto clip = FindClip(name);
    return clip ? clip->length() : 0.0f;
}

namespace {

using namespace anim_json;

struct ModeName {
    const char* name;
    AnimatorConditionMode mode;
};
constexpr ModeName kModes[] = {
    {"if", AnimatorConditionMode::If},           {"ifNot", AnimatorConditionMode::IfNot},
    {"greater", AnimatorConditionMode::Greater}, {"less", AnimatorConditionMode::Less},
    {"equals", AnimatorConditionMode::Equals},   {"notEqual", AnimatorConditionMode::NotEqual},
};

// The match is exact, including case. Fail has to throw here, as there is no value to return for
// an unknown type.
AnimatorParameterType ReadParameterType(const json& value, const std::string& path) {
    const std::string type = AsString(value, path);
    if (type == "float") return AnimatorParameterType::Float;
    if (type == "int") return AnimatorParameterType::Int;
    if (type == "bool") return AnimatorParameterType::Bool;
    if (type == "trigger") return AnimatorParameterType::Trigger;
    Fail(path, "expected \"float\", \"int\", \"bool\" or \"trigger\", got \"" + type + "\"");
}

// The error of a nested document, with the path of where it sits.
[[noreturn]] void RethrowInside(const JsonError& error, const std::string& at) {
    // The nested error's path is relative to its own document, so the outer position goes in
    // front: problem path "length" at "X" becomes "X.length", and an empty inner path leaves just
    // "X".
    throw JsonError(error.Path().empty() ? at : at + "." + error.Path(), error.Problem());
}

}  // namespace

// Builds the controller in the order its parts refer to each other: clips,
// parameters, state names, then states and transitions.
class ControllerReader {
public:
    // Both arguments are kept as references and must outlive the reader. FromJson meets this by
    // using the reader within a single statement.
    ControllerReader(AnimatorController& c, const AnimatorController::ClipResolver& resolver)
        : c_(c), resolver_(resolver) {}

    void Read(const json& doc) {
        ExpectObject(doc, {});
        // Must be read before any state is declared, because the layer name is part of each
        // state's full path hash. The controller's own initial name serves as the default.
        c_.layerName_ = String(doc, "layer", {}, c_.layerName_);
        if (c_.layerName_.empty()) Fail("layer", "empty");
        ReadInlineClips(doc);
        ReadParameters(doc);

        const json& states = Array(doc, "states", {});
        if (states.empty()) Fail("states", "a controller needs at least one state");
        // Two passes let a transition name a state that comes later in the list, or its own state.
        // Each declaration appends exactly one state or throws, so index i means the same state in
        // both passes, and the references used in the second pass stay valid because the vector no
        // longer grows.
        for (std::size_t i = 0; i < states.size(); ++i) DeclareState(states[i], Index("states", i));
        for (std::size_t i = 0; i < states.size(); ++i) {
            ReadState(c_.states_[i], states[i], Index("states", i));
        }

        c_.defaultState_ = 0;
        if (const json* d = Member(doc, "defaultState")) {
            c_.defaultState_ = StateIndex(*d, "defaultState");
        }
        // Read last since these transitions need the complete state and parameter tables.
        const json& any = Array(doc, "anyState", {});
        for (std::size_t i = 0; i < any.size(); ++i) {
            c_.anyState_.push_back(ReadTransition(any[i], Index("anyState", i), true));
        }
    }

private:
    // Inline clips are only collected here. One that no state names never reaches the controller
    // and is released with the reader.
    void ReadInlineClips(const json& doc) {
        const json& clips = Array(doc, "clips", {});
        for (std::size_t i = 0; i < clips.size(); ++i) {
            const std::string path = Index("clips", i);
            std::shared_ptr<AnimationClip> clip;
            try {
                clip = AnimationClip::FromJson(clips[i]);
            } catch (const JsonError& e) {
                RethrowInside(e, path);
            }
            if (clip->name().empty())
                Fail(Field(path, "name"), "a clip inside a controller needs a name");
            // On a duplicate, emplace keeps the first clip and reports false, which turns a
            // repeated name into an error instead of a silent replacement.
            if (!inlineClips_.emplace(clip->name(), clip).second) {
                Fail(Field(path, "name"), "a second clip named \"" + clip->name() + "\"");
            }
        }
    }

    void ReadParameters(const json& doc) {
        const json& params = Array(doc, "parameters", {});
        for (std::size_t i = 0; i < params.size(); ++i) {
            const std::string path = Index("parameters", i);
            const json& p = params[i];
            ExpectObject(p, path);
            AnimatorParameter param;
            param.name = AsString(Required(p, "name", path), Field(path, "name"));
            if (param.name.empty()) Fail(Field(path, "name"), "empty");
            param.nameHash = AnimatorStringToHash(param.name);
            param.type = ReadParameterType(Required(p, "type", path), Field(path, "type"));
            // The default is read as the declared type and stored in that type's field; without
            // one, the zero or false set by the struct stays.
            if (const json* d = Member(p, "default")) {
                const std::string dpath = Field(path, "default");
                switch (param.type) {
                    case AnimatorParameterType::Float:
                        param.defaultFloat = AsFloat(*d, dpath);
                        break;
                    case AnimatorParameterType::Int:
                        param.defaultInt = AsInt(*d, dpath);
                        break;
                    case AnimatorParameterType::Bool:
                        param.defaultBool = AsBool(*d, dpath);
                        break;
                    case AnimatorParameterType::Trigger:
                        Fail(dpath, "a trigger has no default");
                }
            }
            const int index = static_cast<int>(c_.parameters_.size());
            // The index is taken before the parameter is appended, so it is the slot the parameter
            // will occupy. A failed insert means the same name twice or two different names with
            // one hash; both are refused because calls by hash could not tell them apart. The
            // existing entry supplies the other name for the message.
            auto [it, added] = c_.parameterByHash_.emplace(param.nameHash, index);
            if (!added) {
                Fail(Field(path, "name"),
                     "\"" + param.name + "\" clashes with parameter \"" +
                         c_.parameters_[static_cast<std::size_t>(it->second)].name + "\"");
            }
            c_.parameters_.push_back(std::move(param));
        }
    }

    void DeclareState(const json& s, const std::string& path) {
        ExpectObject(s, path);
        AnimatorState state;
        state.name = AsString(Required(s, "name", path), Field(path, "name"));
        if (state.name.empty()) Fail(Field(path, "name"), "empty");
        state.nameHash = AnimatorStringToHash(state.name);
        state.fullPathHash = AnimatorStringToHash(c_.layerName_ + "." + state.name);
        const int index = static_cast<int>(c_.states_.size());
        // Short and full path hashes must be unique across all states. With layer "Base Layer" and
        // a state "Walk" at 0, a later state named "Base Layer.Walk" fails, because its short hash
        // is already the full path hash of state 0. Comparing the index lets one state's own two
        // hashes coincide.
        for (int hash : {state.nameHash, state.fullPathHash}) {
            auto [it, added] = c_.stateByHash_.emplace(hash, index);
            if (!added && it->second != index) {
                Fail(Field(path, "name"),
                     "\"" + state.name + "\" clashes with state \"" +
                         c_.states_[static_cast<std::size_t>(it->second)].name + "\"");
            }
        }
        c_.states_.push_back(std::move(state));
    }

    void ReadState(AnimatorState& state, const json& s, const std::string& path) {
        if (const json* clip = Member(s, "clip")) {
            const std::string clipName = AsString(*clip, Field(path, "clip"));
            state.clip = FindClip(clipName);
            if (!state.clip) Fail(Field(path, "clip"), "no clip named \"" + clipName + "\"");
            // Compared by pointer, so a clip shared by several states is listed once, at the place
            // of its first use.
            if (std::find(c_.clips_.begin(), c_.clips_.end(), state.clip) == c_.clips_.end()) {
                c_.clips_.push_back(state.clip);
            }
        }
        // Far beyond any real animation; a larger speed would run a state's
        // time past where a double can still count its loops one by one.
        constexpr float kMaxStateSpeed = 1000.0f;
        // Out-of-range speeds are corrected without an error: -2 becomes 0 and 5000 becomes 1000.
        state.speed = std::clamp(Float(s, "speed", path, 1.0f), 0.0f, kMaxStateSpeed);
        // An absent "loop" leaves -1, which defers to the clip. An explicit false stores 0 and
        // stops even a looping clip from looping.
        if (const json* loop = Member(s, "loop"))
            state.loopOverride = AsBool(*loop, Field(path, "loop")) ? 1 : 0;
        const json& transitions = Array(s, "transitions", path);
        const std::string tpath = Field(path, "transitions");
        // Document order is kept because it decides which transition is tried first.
        for (std::size_t i = 0; i < transitions.size(); ++i) {
            state.transitions.push_back(ReadTransition(transitions[i], Index(tpath, i), false));
        }
    }

    // Inline clips hide outside ones of the same name. A given resolver replaces the asset
    // database rather than preceding it: when it returns null, the database is not asked, and
    // ReadState reports the clip as not found.
    std::shared_ptr<const AnimationClip> FindClip(const std::string& name) {
        if (auto it = inlineClips_.find(name); it != inlineClips_.end()) return it->second;
        if (resolver_) return resolver_(name);
        return AssetDatabase::Main().Find<AnimationClip>(name);
    }

    // Accepts a short name or a full path, as the lookup goes through the shared hash map. All
    // states must be declared before this is called.
    int StateIndex(const json& value, const std::string& path) {
        const std::string name = AsString(value, path);
        const int index = c_.FindState(name);
        if (index < 0) Fail(path, "no state named \"" + name + "\"");
        return index;
    }

    AnimatorTransition ReadTransition(const json& t, const std::string& path, bool anyState) {
        ExpectObject(t, path);
        AnimatorTransition tr;
        tr.destination = StateIndex(Required(t, "to", path), Field(path, "to"));
        // Presence of the field, not its value, switches the exit time on, so 0 is different from
        // leaving it out. Values above 1 are accepted and count further passes: 2.5 is halfway
        // through the third.
        if (const json* exit = Member(t, "exitTime")) {
            tr.hasExitTime = true;
            tr.exitTime = AsFloat(*exit, Field(path, "exitTime"));
            if (tr.exitTime < 0.0f) Fail(Field(path, "exitTime"), "cannot be negative");
        }
        tr.duration = Float(t, "duration", path, 0.0f);
        if (tr.duration < 0.0f) Fail(Field(path, "duration"), "cannot be negative");
        tr.offset = Float(t, "offset", path, 0.0f);
        if (tr.offset < 0.0f || tr.offset > 1.0f) Fail(Field(path, "offset"), "expected 0 to 1");
        // On a state's own transition the mere presence of the field is an error, even when it is
        // true.
        if (anyState) {
            tr.canTransitionToSelf = Bool(t, "canTransitionToSelf", path, true);
        } else if (Member(t, "canTransitionToSelf")) {
            Fail(Field(path, "canTransitionToSelf"), "only for any-state transitions");
        }
        const json& conditions = Array(t, "conditions", path);
        const std::string cpath = Field(path, "conditions");
        for (std::size_t i = 0; i < conditions.size(); ++i) {
            tr.conditions.push_back(ReadCondition(conditions[i], Index(cpath, i)));
        }
        // With neither, the transition would have nothing to wait for, so the document is refused.
        if (tr.conditions.empty() && !tr.hasExitTime) {
            Fail(path, "a transition needs conditions, an exit time or both");
        }
        return tr;
    }

    AnimatorCondition ReadCondition(const json& c, const std::string& path) {
        ExpectObject(c, path);
        AnimatorCondition cond;
        const std::string pname =
            AsString(Required(c, "parameter", path), Field(path, "parameter"));
        // The condition stores an index, so parameters have to be read before any transition and
        // must keep their order afterwards.
        cond.parameter = c_.FindParameter(pname);
        if (cond.parameter < 0)
            Fail(Field(path, "parameter"), "no parameter named \"" + pname + "\"");
        const AnimatorParameterType type =
            c_.parameters_[static_cast<std::size_t>(cond.parameter)].type;
        const bool flag =
            type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;

        const std::string mpath = Field(path, "mode");
        bool hasMode = false;
        // A bool or trigger without a mode keeps the struct's default, If. Numbers have no such
        // default and must name a comparison.
        if (const json* m = Member(c, "mode")) {
            const std::string mode = AsString(*m, mpath);
            for (const ModeName& entry : kModes) {
                if (mode == entry.name) {
                    cond.mode = entry.mode;
                    hasMode = true;
                }
            }
            if (!hasMode) Fail(mpath, "unknown mode \"" + mode + "\"");
        } else if (!flag) {
            Fail(mpath, "missing (a " + std::string(AnimatorParameterTypeName(type)) +
                            " parameter needs a comparison)");
        }

        const std::string vpath = Field(path, "value");
        const json* value = Member(c, "value");
        // Returns as soon as the mode read above is in the list, and fails otherwise. Call it
        // before using the mode or the value.
        auto allowed = [&](std::initializer_list<AnimatorConditionMode> modes) {
            for (AnimatorConditionMode m : modes) {
                if (cond.mode == m) return;
            }
            Fail(mpath, "not a comparison for a " + std::string(AnimatorParameterTypeName(type)) +
                            " parameter");
        };
        using M = AnimatorConditionMode;
        switch (type) {
            // A trigger accepts "if" alone; "ifNot" ends in an error here.
            case AnimatorParameterType::Trigger:
                allowed({M::If});
                break;
            case AnimatorParameterType::Bool:
                allowed({M::If, M::IfNot, M::Equals, M::NotEqual});
                // Bool comparisons are reduced to If or IfNot, so no threshold has to be stored.
                // Equals true and notEqual false give If; equals false and notEqual true give
                // IfNot. For notEqual false, the value false equals the test's false, so wanted is
                // true.
                if (cond.mode == M::Equals || cond.mode == M::NotEqual) {
                    if (!value) Fail(vpath, "missing");
                    // Comparing with true is "if"; the rest follows.
                    const bool wanted = AsBool(*value, vpath) == (cond.mode == M::Equals);
                    cond.mode = wanted ? M::If : M::IfNot;
                }
                break;
            case AnimatorParameterType::Int:
                allowed({M::Equals, M::NotEqual, M::Greater, M::Less});
                if (!value) Fail(vpath, "missing");
                cond.intThreshold = AsInt(*value, vpath);
                break;
            // Equality modes are refused for floats, whatever the value.
            case AnimatorParameterType::Float:
                allowed({M::Greater, M::Less});
                if (!value) Fail(vpath, "missing");
                cond.floatThreshold = AsFloat(*value, vpath);
                break;
        }
        return cond;
    }

    AnimatorController& c_;
    const AnimatorController::ClipResolver& resolver_;
    // Keyed by the clip's text, not a hash. States share ownership of the clips they use, so those
    // outlive this map.
    std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> inlineClips_;
};

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& json,
                                                                 const ClipResolver& resolver,
                                                                 std::string_view name) {
    auto controller = std::make_shared<AnimatorController>();
    // The document's own "name" wins over the argument. The object check skips the name for any
    // other kind of JSON, leaving Read to report the wrong type.
    if (json.is_object()) controller->SetName(String(json, "name", {}, std::string(name)));
    ControllerReader(*controller, resolver).Read(json);
    return controller;
}

std::shared_ptr<AnimatorController> AnimatorController::Parse(std::string_view text,
                                                              const ClipResolver& resolver,
                                                              std::string_view name) {
    return FromJson(detail::ParseJson(text), resolver, name);
}

}  // namespace kiln
