#pragma once
// The animator: plays an AnimatorController on its object, writing the
// current state's clip to the properties its curves name and firing the
// clip's events.
//
// Every active and enabled animator advances once per frame in the frame's
// Animators phase (after LateTick), in the order animators were activated,
// by the scaled or the unscaled frame time (updateMode) times its speed.
// Within that step, in order:
//   1. a state just entered fires its events at the entry time;
//   2. the first transition that can be taken at the playhead is taken
//      (any-state transitions first; see animator_controller.h);
//   3. the playhead moves on, firing every event it passes, and taking
//      exit-time transitions at the exact moment their exit time is reached,
//      the rest of the frame's time going to the next state;
//   4. the current state's clip is sampled and written.
// An event at time t fires exactly once each time the playhead passes t: at
// state entry for t equal to the entry time, at the end of a non-looping
// clip for t equal to its length, and in every loop of a looping one. Times
// are kept in double precision and compared with a tolerance of 10
// microseconds, so under a fixed frame time an event fires in the same
// frame every run. Events go, like messages, to every component of the
// animator's object (enabled or not) whose registered type has a bindable
// method of that name (see type_registry.h). An event handler may switch the
// animator off, destroy it, or call Play, SetController or Rebind: the step
// stops there.
//
// Switching the animator or its object off and on restarts it: parameters
// go back to their defaults (when it is switched off) and the default state
// starts from 0 (when it is switched on). Parameters set while it is off
// survive; Play while it is off is ignored with a warning.
//
// Defaults: the first step after the animator gets its controller (or after
// Rebind) records the current value of every property that some clip of the
// controller animates. When the current state does not animate a property
// that an earlier state wrote, the recorded value is written back.
// Targets are found at that moment: an object added below later needs a
// Rebind.
//
// Play and CrossFade jump at once: the state info reports the new state
// straight away, and its entry events fire in the next step. Crossfades are
// not blended, so CrossFade is Play whatever its duration.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "kiln/anim/animator_controller.h"
#include "kiln/core/component.h"
#include "kiln/data/asset.h"
#include "kiln/data/type_registry.h"

namespace kiln {

class AnimatorSystem;
struct AnimatableProperty;

// Documents give the number.
enum class AnimatorUpdateMode { Normal = 0, UnscaledTime = 1 };

struct AnimatorStateInfo {
    int shortNameHash = 0;
    int fullPathHash = 0;
    // Passes of the clip so far: 0.5 halfway through the first, past 1 once
    // a non-looping state has reached its end (whose pose it then holds).
    float normalizedTime = 0.0f;
    float length = 0.0f;  // seconds of one pass
    float speed = 1.0f;   // the state's own speed
    bool loop = false;

    // By short name ("Walk") or full path ("Base Layer.Walk").
    bool IsName(std::string_view name) const {
        const int hash = AnimatorStringToHash(name);
        return hash == shortNameHash || hash == fullPathHash;
    }
};

struct AnimatorClipInfo {
    std::shared_ptr<const AnimationClip> clip;
    float weight = 1.0f;
};

class Animator : public Component {
    KILN_COMPONENT(Animator);

public:
    Animator();
    ~Animator() override;

    static constexpr int StringToHash(std::string_view name) { return AnimatorStringToHash(name); }

    const AssetRef<AnimatorController>& controller() const { return controller_; }
    // Resets parameters and, on an active animator, restarts the default state.
    void SetController(AssetRef<AnimatorController> controller);

    // Multiplies every state's speed; negative counts as 0.
    float speed() const { return speed_; }
    void SetSpeed(float speed);
    AnimatorUpdateMode updateMode() const { return updateMode_; }
    void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }

    // Parameters, by name or by StringToHash(name). An unknown parameter or
    // one of another type is reported once per animator and ignored.
    void SetTrigger(std::string_view name);
    void SetTrigger(int hash);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int hash);
    void SetBool(std::string_view name, bool value);
    void SetBool(int hash, bool value);
    void SetInteger(std::string_view name, int value);
    void SetInteger(int hash, int value);
    void SetFloat(std::string_view name, float value);
    void SetFloat(int hash, float value);
    // A trigger reads as set until a transition consumes it.
    bool GetBool(std::string_view name) const;
    bool GetBool(int hash) const;
    int GetInteger(std::string_view name) const;
    int GetInteger(int hash) const;
    float GetFloat(std::string_view name) const;
    float GetFloat(int hash) const;
    bool HasParameter(std::string_view name) const { return HasParameter(StringToHash(name)); }
    bool HasParameter(int hash) const;

    // Jumps to a state (by name, full path or either hash) at a normalised
    // time; an active animator only. Layer -1 or 0: there is one layer.
    void Play(std::string_view state, int layer = 0, float normalizedTime = 0.0f);
    void Play(int stateHash, int layer = 0, float normalizedTime = 0.0f);
    void CrossFade(std::string_view state, float duration, int layer = 0,
                   float normalizedTimeOffset = 0.0f);
    void CrossFade(int stateHash, float duration, int layer = 0, float normalizedTimeOffset = 0.0f);
    bool HasState(int layer, int stateHash) const;

    // Zeros when there is no controller.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // The current state's clip with weight 1; empty for a state without one.
    std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int layer) const;
    bool IsInTransition(int /*layer*/) const { return false; }
    int layerCount() const { return 1; }
    // Whether the animator is active with a controller, so a step would play it.
    bool isInitialized() const { return IsActiveAndEnabled() && controller_ && state_ >= 0; }

    // Writes back the recorded defaults, finds the targets again and records
    // new defaults at the next step, and restarts from the default state with
    // parameters reset.
    void Rebind();

    // Advances by `deltaTime` seconds (times speed) now, as the Animators
    // phase does every frame. Nothing happens while the animator is off.
    void Update(float deltaTime);

    void OnActivated() override;
    void OnDeactivated() override;

private:
    friend class AnimatorSystem;

    struct ParameterValue {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    // A property some clip of the controller writes, on a target found at bind time.
    struct Bound {
        std::shared_ptr<const AnimatableProperty> property;
        Handle<Object> target;
        float defaultFloat = 0.0f;
        bool defaultBool = false;
        std::shared_ptr<Asset> defaultReference;
        bool dirty = false;  // written since the default was last put back
    };
    struct ReferenceBinding {
        int curve = -1;
        int bound = -1;
        std::vector<std::shared_ptr<Asset>> assets;  // per key
        std::vector<bool> found;                     // per key: false skips the key
    };
    struct ClipBinding {
        std::vector<std::pair<int, int>> floats;  // (curve, bound)
        std::vector<ReferenceBinding> references;
        std::vector<bool> animates;  // per bound
    };

    const AnimatorController* Controller() const { return controller_.get(); }
    const AnimatorState* CurrentState() const;
    void EnsureParameters() const;
    void ResetParameters() const;
    // The parameter's index, or -1 after reporting a missing one or one of
    // another type. `name` is for the report and may be empty.
    int Parameter(int hash, std::string_view name, AnimatorParameterType type, const char* call,
                  bool triggerReadsAsBool = false) const;
    void WarnOnce(int key, const std::string& message) const;
    bool LayerOk(int layer, const char* call) const;
    void SetTriggerAt(int index, bool value);
    void PlayAt(int stateHash, std::string_view name, int layer, float normalizedTime,
                const char* call);

    // Back to the default state at 0 with parameters reset; `rebind` also
    // puts the recorded defaults back and forgets the targets.
    void Restart(bool rebind);
    void Enter(int state, double time);
    void Take(const AnimatorTransition& transition);
    bool ConditionsHold(const AnimatorTransition& transition) const;
    bool ExitOpen(const AnimatorState& state, const AnimatorTransition& transition) const;
    const AnimatorTransition* ReadyTransition(const AnimatorState& state) const;
    // The first time an exit-time transition opens after `from` (or at it,
    // when inclusive); infinity when it does not open again.
    double Opening(const AnimatorState& state, const AnimatorTransition& transition, double from,
                   bool inclusive) const;
    // The earliest opening of any exit-time transition within the window.
    bool NextOpening(const AnimatorState& state, double from, double to, bool inclusive,
                     double& at) const;
    // The first exit-time transition opening at `at` whose conditions hold.
    const AnimatorTransition* ExitAt(const AnimatorState& state, double at) const;
    // False when an event stopped the step.
    bool FireEvents(double from, double to, bool inclusive);
    bool Dispatch(const AnimationEvent& event);
    void Step(double deltaTime);

    void Bind();
    int BindTarget(const CurveTarget& target, bool reference);
    void ApplyPose();
    void WriteDefault(Bound& bound);
    void RestoreDefaults();
    void DropBindings();

    AssetRef<AnimatorController> controller_;
    float speed_ = 1.0f;
    AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;

    // Parameters follow the controller they were made for; the controller
    // field may be written directly by a document.
    mutable const AnimatorController* parametersFor_ = nullptr;
    mutable std::vector<ParameterValue> parameters_;
    mutable std::vector<int> warned_;

    const AnimatorController* stateFor_ = nullptr;
    int state_ = -1;
    double time_ = 0.0;    // seconds of state time since the state's start
    bool fresh_ = false;   // just entered: the entry time has not been reached yet
    unsigned serial_ = 0;  // bumped by every jump from outside the step

    const AnimatorController* boundFor_ = nullptr;
    bool bound_ = false;
    std::vector<Bound> targets_;
    std::unordered_map<std::string, int> boundByKey_;
    std::unordered_map<const AnimationClip*, ClipBinding> clipBindings_;

    std::weak_ptr<AnimatorSystem> system_;
    int systemSlot_ = -1;
};

// Registers the animation component types with the type registry.
void RegisterAnimationTypes();

}  // namespace kiln
