/*
 * Plays one controller state at a time on a game object. The engine's Animators phase, or a direct
 * Update, calls Step, which moves the state's clock, fires the clip events it crosses, takes
 * transitions where their exit times open and last writes the pose to the bound properties.
 * Parameters link game code to this: setters store values, conditions read them and a taken
 * transition clears its triggers. Events and property writes can run foreign code, so activation,
 * deactivation, restarts and Play bump serial_, and the loops that call out compare it and stop.
 * Defaults must be restored before bindings are dropped, since the bindings hold them.
 */
#include "kiln/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "kiln/anim/animatable.h"
#include "kiln/core/engine.h"
#include "kiln/core/game_object.h"
#include "kiln/services/log.h"

namespace kiln {

namespace {

// Times closer than this count as equal, so that a frame time that sums to
// an event's time a hair early or late still reaches it in the same frame.
constexpr double kEpsilon = 1e-5;
// Exit-time transitions taken back to back within one step: enough for any
// sane chain of short states, and a stop for states that exit at once.
constexpr int kMaxChainedExits = 8;
// Limits the exit openings visited in one step, including those whose conditions fail. A tiny
// looping clip can have thousands of them in a frame; past the limit the remaining time is run in
// one piece.
constexpr int kMaxStepIterations = 64;
// Loops of a looping clip that fire their events within one step; a longer
// step (a tiny clip at a huge speed) fires the last ones only.
constexpr double kMaxLoopsPerStep = 1000.0;
// Larger than any finite time, so it drops out of the std::min search in NextOpening and fails the
// test against the end of the step.
constexpr double kNever = std::numeric_limits<double>::infinity();
// Once this many distinct keys are stored for an animator, its further new warnings are dropped
// silently, which also bounds the linear search in WarnOnce.
constexpr std::size_t kMaxWarnings = 64;

}  // namespace

// AnimatorSystem -------------------------------------------------------------

// The animators of one engine, stepped in its Animators phase in the order
// they were activated.
class AnimatorSystem {
public:
    explicit AnimatorSystem(Engine& engine) : engine_(&engine) {}

    // Finds or makes the system for this engine. The static is weak, so it does not keep the
    // system alive after the hook that owns it is gone, and the engine pointer is compared so that
    // a system is not reused for another engine.
    static std::shared_ptr<AnimatorSystem> For(Engine& engine) {
        static std::weak_ptr<AnimatorSystem> current;
        std::shared_ptr<AnimatorSystem> system = current.lock();
        if (system && system->engine_ == &engine) return system;
        system = std::make_shared<AnimatorSystem>(engine);
        // The hook owns the system, so the system goes with its engine and a
        // later engine gets a fresh one.
        engine.AddPhaseHook(FramePhase::Animators, [system] { system->StepAll(); });
        current = system;
        return system;
    }

    // The animator stores its own index, so Remove needs no search. The push may reallocate the
    // vector in the middle of a step, which is why StepAll goes by index and not by iterator.
    void Add(Animator* a) {
        a->systemSlot_ = static_cast<int>(animators_.size());
        animators_.push_back(a);
    }

    // Leaves a null in the slot instead of erasing, because erasing during StepAll would shift
    // later animators and make the loop skip one. A slot of -1 means not registered, so the
    // destructor can call this again after OnDeactivated.
    void Remove(Animator* a) {
        if (a->systemSlot_ < 0) return;
        animators_[static_cast<std::size_t>(a->systemSlot_)] = nullptr;
        a->systemSlot_ = -1;
        ++holes_;
        if (!stepping_) Compact();
    }

private:
    void StepAll() {
        const FrameTime& time = engine_->time();
        stepping_ = true;
        // Animators activated during the step wait for the next frame.
        const std::size_t n = animators_.size();
        for (std::size_t i = 0; i < n; ++i) {
            Animator* a = animators_[i];
            // Removed earlier in this same step, for example by another animator's event.
            if (!a) continue;
            const float dt = a->updateMode_ == AnimatorUpdateMode::UnscaledTime
                                 ? time.unscaledDeltaTime
                                 : time.deltaTime;
            a->Step(static_cast<double>(dt) * a->speed_);
        }
        stepping_ = false;
        Compact();
    }

    // Slides the remaining animators down in order and rewrites their slots: [A, null, C] becomes
    // [A, C] and C's slot goes from 2 to 1. w cannot pass the read position, so no unread entry is
    // overwritten. Must not run while StepAll is looping.
    void Compact() {
        if (holes_ == 0) return;
        std::size_t w = 0;
        for (Animator* a : animators_) {
            if (!a) continue;
            a->systemSlot_ = static_cast<int>(w);
            animators_[w++] = a;
        }
        animators_.resize(w);
        holes_ = 0;
    }

    Engine* engine_;
    // Not owned. Entries may be null between a Remove during a step and the Compact that ends it.
    std::vector<Animator*> animators_;
    std::size_t holes_ = 0;
    bool stepping_ = false;
};

// Lifecycle ------------------------------------------------------------------

Animator::Animator() = default;

// system_ is weak: if the engine and its system went first, the lock fails and there is no list to
// leave.
Animator::~Animator() {
    if (auto system = system_.lock()) system->Remove(this);
}

// Starts the default state at time zero but writes no pose; that waits for the first Step.
// EnsureParameters, unlike a reset, keeps values that were set while the animator was off, as long
// as the controller is still the same.
void Animator::OnActivated() {
    ++serial_;
    EnsureParameters();
    state_ = -1;
    if (const AnimatorController* c = Controller()) Enter(c->defaultState(), 0.0);
    std::shared_ptr<AnimatorSystem> system = AnimatorSystem::For(Engine::Get());
    system->Add(this);
    system_ = system;
}

// Clears the playback state and parameters but leaves the bindings and the animated values alone,
// so objects keep their last pose. The targets stay marked dirty, and a later rebind or controller
// change can still restore their defaults.
void Animator::OnDeactivated() {
    ++serial_;
    if (auto system = system_.lock()) system->Remove(this);
    system_.reset();
    ResetParameters();
    state_ = -1;
    fresh_ = false;
    time_ = 0.0;
}

// The order matters: the defaults live in the bindings, so they are written back before the
// bindings go, and both happen before the controller is replaced. Restart then gets false because
// that work is done.
void Animator::SetController(AssetRef<AnimatorController> controller) {
    RestoreDefaults();
    DropBindings();
    controller_ = std::move(controller);
    Restart(false);
}

void Animator::Rebind() {
    Restart(true);
}

// With rebind set, the properties go back to their defaults and the bindings are dropped, so the
// next Step looks the targets up again and reads fresh defaults.
void Animator::Restart(bool rebind) {
    if (rebind) {
        RestoreDefaults();
        DropBindings();
    }
    ++serial_;
    ResetParameters();
    state_ = -1;
    fresh_ = false;
    time_ = 0.0;
    // An animator that is off stays without a state here; OnActivated enters the default one
    // later.
    if (IsActiveAndEnabled() && Controller()) Enter(Controller()->defaultState(), 0.0);
}

// Negative values and NaN fail the comparison and become 0. At speed 0 the clock stands still, yet
// Step still runs, so transitions that depend on conditions are taken and the pose is written.
void Animator::SetSpeed(float speed) {
    speed_ = speed > 0.0f ? speed : 0.0f;
}

// Steps by hand, on top of the step the engine's phase makes. A negative or NaN product counts as
// zero time in Step.
void Animator::Update(float deltaTime) {
    if (!IsActiveAndEnabled()) return;
    Step(static_cast<double>(deltaTime) * speed_);
}

// Parameters ---------------------------------------------------------------------

void Animator::EnsureParameters() const {
    // The controller field can change without SetController. Comparing pointers catches that
    // before an index from the new controller is used on values laid out for the old one.
    if (parametersFor_ != Controller()) ResetParameters();
}

// Builds one value per controller parameter in the same order, so an index from
// FindParameterByHash is good for both lists. It is const because getters reach it too, through
// EnsureParameters.
void Animator::ResetParameters() const {
    parametersFor_ = Controller();
    parameters_.clear();
    if (!parametersFor_) return;
    for (const AnimatorParameter& p : parametersFor_->parameters()) {
        parameters_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
    }
}

// Two messages with the same key count as one, and the first wins. Callers choose the key to
// decide how finely warnings are told apart.
void Animator::WarnOnce(int key, const std::string& message) const {
    if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
    if (warned_.size() >= kMaxWarnings) return;
    warned_.push_back(key);
    Log::Warning("{}", message);
}

// Turns a name or hash into an index into parameters_, or -1 after a warning if there is no
// controller, no such parameter or a wrong type. The name only serves the message and is empty for
// calls by hash. Callers must test for -1 before indexing.
int Animator::Parameter(int hash, std::string_view name, AnimatorParameterType type,
                        const char* call, bool triggerReadsAsBool) const {
    const AnimatorController* c = Controller();
    auto label = [&] {
        return name.empty() ? fmt::format("with hash {}", hash) : fmt::format("'{}'", name);
    };
    if (!c) {
        // The fixed key 0 makes a missing controller warn once for this animator, whichever
        // parameter call meets it first.
        WarnOnce(0, fmt::format("Animator.{} on '{}': no controller", call, gameObject().Path()));
        return -1;
    }
    EnsureParameters();
    const int index = c->FindParameterByHash(hash);
    if (index < 0) {
        WarnOnce(hash, fmt::format("Animator.{} on '{}': controller '{}' has no parameter {}", call,
                                   gameObject().Path(), c->name(), label()));
        return -1;
    }
    const AnimatorParameter& p = c->parameters()[static_cast<std::size_t>(index)];
    // Only GetBool passes triggerReadsAsBool, so a trigger can be read as a bool but not written
    // through SetBool.
    const bool fits =
        p.type == type || (triggerReadsAsBool && type == AnimatorParameterType::Bool &&
                           p.type == AnimatorParameterType::Trigger);
    if (!fits) {
        // Mixing in the call name lets SetBool and SetFloat on the same parameter warn separately,
        // while a missing parameter, keyed by its hash alone, warns once for all calls.
        WarnOnce(hash ^ AnimatorStringToHash(call),
                 fmt::format("Animator.{} on '{}': parameter {} is a {}", call, gameObject().Path(),
                             label(), AnimatorParameterTypeName(p.type)));
        return -1;
    }
    return index;
}

// A trigger is kept in the bool member and stays set across frames until Take consumes it or
// ResetTrigger clears it.
void Animator::SetTriggerAt(int index, bool value) {
    if (index >= 0) parameters_[static_cast<std::size_t>(index)].b = value;
}

void Animator::SetTrigger(std::string_view name) {
    SetTriggerAt(Parameter(StringToHash(name), name, AnimatorParameterType::Trigger, "SetTrigger"),
                 true);
}
void Animator::SetTrigger(int hash) {
    SetTriggerAt(Parameter(hash, {}, AnimatorParameterType::Trigger, "SetTrigger"), true);
}
void Animator::ResetTrigger(std::string_view name) {
    SetTriggerAt(
        Parameter(StringToHash(name), name, AnimatorParameterType::Trigger, "ResetTrigger"), false);
}
void Animator::ResetTrigger(int hash) {
    SetTriggerAt(Parameter(hash, {}, AnimatorParameterType::Trigger, "ResetTrigger"), false);
}

void Animator::SetBool(std::string_view name, bool value) {
    const int i = Parameter(StringToHash(name), name, AnimatorParameterType::Bool, "SetBool");
    if (i >= 0) parameters_[static_cast<std::size_t>(i)].b = value;
}
void Animator::SetBool(int hash, bool value) {
    const int i = Parameter(hash, {}, AnimatorParameterType::Bool, "SetBool");
    if (i >= 0) parameters_[static_cast<std::size_t>(i)].b = value;
}
void Animator::SetInteger(std::string_view name, int value) {
    const int i = Parameter(StringToHash(name), name, AnimatorParameterType::Int, "SetInteger");
    if (i >= 0) parameters_[static_cast<std::size_t>(i)].i = value;
}
void Animator::SetInteger(int hash, int value) {
    const int i = Parameter(hash, {}, AnimatorParameterType::Int, "SetInteger");
    if (i >= 0) parameters_[static_cast<std::size_t>(i)].i = value;
}
void Animator::SetFloat(std::string_view name, float value) {
    const int i = Parameter(StringToHash(name), name, AnimatorParameterType::Float, "SetFloat");
    if (i >= 0) parameters_[static_cast<std::size_t>(i)].f = value;
}
void Animator::SetFloat(int hash, float value) {
    const int i = Parameter(hash, {}, AnimatorParameterType::Float, "SetFloat");
    if (i >= 0) parameters_[static_cast<std::size_t>(i)].f = value;
}

// Reading a trigger this way does not consume it. A failed lookup gives false, just as an unset
// value does.
bool Animator::GetBool(std::string_view name) const {
    const int i = Parameter(StringToHash(name), name, AnimatorParameterType::Bool, "GetBool", true);
    return i >= 0 && parameters_[static_cast<std::size_t>(i)].b;
}
bool Animator::GetBool(int hash) const {
    const int i = Parameter(hash, {}, AnimatorParameterType::Bool, "GetBool", true);
    return i >= 0 && parameters_[static_cast<std::size_t>(i)].b;
}
// A failed lookup gives 0, which the caller cannot tell from a stored 0; HasParameter can.
int Animator::GetInteger(std::string_view name) const {
    const int i = Parameter(StringToHash(name), name, AnimatorParameterType::Int, "GetInteger");
    return i >= 0 ? parameters_[static_cast<std::size_t>(i)].i : 0;
}
int Animator::GetInteger(int hash) const {
    const int i = Parameter(hash, {}, AnimatorParameterType::Int, "GetInteger");
    return i >= 0 ? parameters_[static_cast<std::size_t>(i)].i : 0;
}
float Animator::GetFloat(std::string_view name) const {
    const int i = Parameter(StringToHash(name), name, AnimatorParameterType::Float, "GetFloat");
    return i >= 0 ? parameters_[static_cast<std::size_t>(i)].f : 0.0f;
}
float Animator::GetFloat(int hash) const {
    const int i = Parameter(hash, {}, AnimatorParameterType::Float, "GetFloat");
    return i >= 0 ? parameters_[static_cast<std::size_t>(i)].f : 0.0f;
}

// Asks without warning and without checking the type, so a typed getter or setter may still reject
// the parameter.
bool Animator::HasParameter(int hash) const {
    const AnimatorController* c = Controller();
    return c && c->FindParameterByHash(hash) >= 0;
}

// States -------------------------------------------------------------------------

const AnimatorState* Animator::CurrentState() const {
    const AnimatorController* c = Controller();
    // state_ is an index into the states of the controller it was entered with. After a direct
    // write to the controller field it would point at an unrelated state, so there is no current
    // state until Step enters one.
    if (!c || state_ < 0 || stateFor_ != c) return nullptr;
    if (static_cast<std::size_t>(state_) >= c->states().size()) return nullptr;
    return &c->states()[static_cast<std::size_t>(state_)];
}

// Both 0 and -1 name the single layer. The layer is mixed into the key, so different wrong layers
// warn separately for the same call.
bool Animator::LayerOk(int layer, const char* call) const {
    if (layer == 0 || layer == -1) return true;
    WarnOnce(AnimatorStringToHash(call) ^ layer,
             fmt::format("Animator.{} on '{}': no layer {} (there is one layer)", call,
                         gameObject().Path(), layer));
    return false;
}

bool Animator::HasState(int layer, int stateHash) const {
    const AnimatorController* c = Controller();
    return (layer == 0 || layer == -1) && c && c->FindStateByHash(stateHash) >= 0;
}

// Jumps at once for both Play and CrossFade, without testing conditions or clearing triggers. The
// pose follows in the next Step, or at the end of the running one if an event made this call.
void Animator::PlayAt(int stateHash, std::string_view name, int layer, float normalizedTime,
                      const char* call) {
    if (!LayerOk(layer, call)) return;
    const AnimatorController* c = Controller();
    const std::string label =
        name.empty() ? fmt::format("with hash {}", stateHash) : fmt::format("'{}'", name);
    const int key = stateHash ^ AnimatorStringToHash(call);
    if (!c || !IsActiveAndEnabled()) {
        // Flipping the lowest bit keeps this warning apart from the unknown-state one below, so
        // one does not silence the other for the same state and call.
        WarnOnce(key ^ 1,
                 fmt::format("Animator.{} {} on '{}': the animator is not playing ({})", call,
                             label, gameObject().Path(), c ? "it is off" : "no controller"));
        return;
    }
    const int state = c->FindStateByHash(stateHash);
    if (state < 0) {
        WarnOnce(key, fmt::format("Animator.{} on '{}': controller '{}' has no state {}", call,
                                  gameObject().Path(), c->name(), label));
        return;
    }
    // Tells a Dispatch that is running right now that its state is gone, so the old clip's
    // remaining events are not fired.
    ++serial_;
    const double n = normalizedTime > 0.0f ? normalizedTime : 0.0;  // NaN too
    // Normalized time becomes seconds and is not wrapped: 1.25 in a state of length 2 starts at
    // 2.5, which a looping state shows as 0.5 into its second loop.
    Enter(state, n * c->states()[static_cast<std::size_t>(state)].Length());
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    PlayAt(StringToHash(state), state, layer, normalizedTime, "Play");
}
void Animator::Play(int stateHash, int layer, float normalizedTime) {
    PlayAt(stateHash, {}, layer, normalizedTime, "Play");
}
// The duration is ignored: the change is a cut, and the offset is where the new state begins, as a
// fraction of its length.
void Animator::CrossFade(std::string_view state, float /*duration*/, int layer,
                         float normalizedTimeOffset) {
    PlayAt(StringToHash(state), state, layer, normalizedTimeOffset, "CrossFade");
}
void Animator::CrossFade(int stateHash, float /*duration*/, int layer, float normalizedTimeOffset) {
    PlayAt(stateHash, {}, layer, normalizedTimeOffset, "CrossFade");
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    if (!LayerOk(layer, "GetCurrentAnimatorStateInfo")) return info;
    const AnimatorState* s = CurrentState();
    if (!s) return info;
    info.shortNameHash = s->nameHash;
    info.fullPathHash = s->fullPathHash;
    info.length = s->Length();
    // Counts whole loops as well: 5 seconds in a state of length 2 gives 2.5. For a state that
    // does not loop it keeps growing past 1.
    info.normalizedTime = static_cast<float>(time_ / s->Length());
    info.speed = s->speed;
    info.loop = s->Loops();
    return info;
}

std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int layer) const {
    if (!LayerOk(layer, "GetCurrentAnimatorClipInfo")) return {};
    const AnimatorState* s = CurrentState();
    if (!s || !s->clip) return {};
    return {AnimatorClipInfo{s->clip, 1.0f}};
}

// Only sets the clock; it fires no event and writes no pose. fresh_ makes the next window include
// its start, so an event at time 0 is not lost. serial_ is left alone, because a transition taken
// inside Step must not look like an interruption.
void Animator::Enter(int state, double time) {
    stateFor_ = Controller();
    state_ = state;
    time_ = std::max(0.0, time);
    fresh_ = true;
}

// Expects a transition whose conditions hold. Only the triggers it names are cleared; others stay
// set for later transitions. They are cleared before entering, so one trigger cannot drive two
// transitions in a chain.
void Animator::Take(const AnimatorTransition& transition) {
    const AnimatorController& c = *Controller();
    for (const AnimatorCondition& cond : transition.conditions) {
        const auto index = static_cast<std::size_t>(cond.parameter);
        if (c.parameters()[index].type == AnimatorParameterType::Trigger)
            parameters_[index].b = false;
    }
    const AnimatorState& to = c.states()[static_cast<std::size_t>(transition.destination)];
    Enter(transition.destination, static_cast<double>(transition.offset) * to.Length());
}

// All conditions must hold, and an empty list holds. The parameter's declared type picks the int
// or float side for Greater and Less, while Equals and NotEqual compare ints only.
bool Animator::ConditionsHold(const AnimatorTransition& transition) const {
    const AnimatorController& c = *Controller();
    for (const AnimatorCondition& cond : transition.conditions) {
        const auto index = static_cast<std::size_t>(cond.parameter);
        const ParameterValue& v = parameters_[index];
        const bool isInt = c.parameters()[index].type == AnimatorParameterType::Int;
        bool holds = false;
        switch (cond.mode) {
            case AnimatorConditionMode::If:
                holds = v.b;
                break;
            case AnimatorConditionMode::IfNot:
                holds = !v.b;
                break;
            case AnimatorConditionMode::Greater:
                holds = isInt ? v.i > cond.intThreshold : v.f > cond.floatThreshold;
                break;
            case AnimatorConditionMode::Less:
                holds = isInt ? v.i < cond.intThreshold : v.f < cond.floatThreshold;
                break;
            case AnimatorConditionMode::Equals:
                holds = v.i == cond.intThreshold;
                break;
            case AnimatorConditionMode::NotEqual:
                holds = v.i != cond.intThreshold;
                break;
        }
        if (!holds) return false;
    }
    return true;
}

// Tells whether the exit time has been reached at the present clock; without an exit time the
// transition is open at once.
bool Animator::ExitOpen(const AnimatorState& s, const AnimatorTransition& transition) const {
    if (!transition.hasExitTime) return true;
    const double len = s.Length();
    const double n = time_ / len;
    const double e = transition.exitTime;
    // kEpsilon is in seconds and n is in lengths, so the tolerance is divided by the length to
    // mean the same span of time.
    const double tolerance = kEpsilon / len;
    // Below 1 the exit time refers to the current loop: at 2.5 loops the fraction is 0.5, so 0.4
    // is open and 0.75 is not. From 1 up it counts loops in total and, once reached, stays open.
    if (s.Loops() && e < 1.0) return n - std::floor(n) >= e - tolerance;
    return n >= e - tolerance;
}

// Any-state transitions go before the state's own, and the first match in list order wins. Step
// calls this once, before time moves; transitions without an exit time are tried nowhere else, so
// a state entered later in the step waits for the next one.
const AnimatorTransition* Animator::ReadyTransition(const AnimatorState& s) const {
    const AnimatorController& c = *Controller();
    for (const AnimatorTransition& t : c.anyStateTransitions()) {
        // Without this skip, a condition that stays true would restart the current state in each
        // step.
        if (!t.canTransitionToSelf && t.destination == state_) continue;
        if (ExitOpen(s, t) && ConditionsHold(t)) return &t;
    }
    for (const AnimatorTransition& t : s.transitions) {
        if (ExitOpen(s, t) && ConditionsHold(t)) return &t;
    }
    return nullptr;
}

// Gives the next time, in the state's clock, at which the exit time is reached: from `from` on if
// inclusive, else strictly after it. With length 2 and exit time 0.75 it opens at 1.5, 3.5 and
// 5.5; from 3.5 the inclusive answer is 3.5 and the other 5.5.
double Animator::Opening(const AnimatorState& s, const AnimatorTransition& transition, double from,
                         bool inclusive) const {
    const double len = s.Length();
    const double e = transition.exitTime;
    if (s.Loops() && e < 1.0) {
        // It opens at (k + e) * len in every loop k.
        const double k = inclusive ? std::ceil((from - kEpsilon) / len - e)
                                   : std::floor((from + kEpsilon) / len - e) + 1.0;
        return (k + e) * len;
    }
    // A single opening: once it lies behind, it does not come again while the clock runs forward.
    const double at = e * len;
    const bool ahead = inclusive ? at >= from - kEpsilon : at > from + kEpsilon;
    return ahead ? at : kNever;
}

// Finds the earliest exit time up to `to` without testing conditions. ExitAt tests them when the
// clock gets there, because events fired on the way may still change the parameters.
bool Animator::NextOpening(const AnimatorState& s, double from, double to, bool inclusive,
                           double& at) const {
    const AnimatorController& c = *Controller();
    double best = kNever;
    for (const AnimatorTransition& t : c.anyStateTransitions()) {
        if (!t.hasExitTime || (!t.canTransitionToSelf && t.destination == state_)) continue;
        best = std::min(best, Opening(s, t, from, inclusive));
    }
    for (const AnimatorTransition& t : s.transitions) {
        if (t.hasExitTime) best = std::min(best, Opening(s, t, from, inclusive));
    }
    if (best > to + kEpsilon) return false;
    // The tolerance may find an opening a hair before `from`; clamping keeps the clock from
    // running backwards.
    at = std::max(best, from);
    return true;
}

// Picks the transition to take at an opening from NextOpening, in the same order as
// ReadyTransition. Several may open at one time, and the first whose conditions hold now wins.
const AnimatorTransition* Animator::ExitAt(const AnimatorState& s, double at) const {
    const AnimatorController& c = *Controller();
    auto opensHere = [&](const AnimatorTransition& t) {
        // Asking inclusively from `at` returns `at` itself for a transition that opens here and a
        // later time or kNever for the others.
        return t.hasExitTime && std::abs(Opening(s, t, at, true) - at) <= kEpsilon &&
               ConditionsHold(t);
    };
    for (const AnimatorTransition& t : c.anyStateTransitions()) {
        if (!t.canTransitionToSelf && t.destination == state_) continue;
        if (opensHere(t)) return &t;
    }
    for (const AnimatorTransition& t : s.transitions) {
        if (opensHere(t)) return &t;
    }
    return nullptr;
}

// Stepping ---------------------------------------------------------------------------

void Animator::Step(double deltaTime) {
    // Held for the step: an event may hand the animator another controller.
    const AssetRef<AnimatorController> keep = controller_;
    const AnimatorController* c = keep.get();
    if (!c || !IsActiveAndEnabled()) return;
    EnsureParameters();
    if (stateFor_ != c || state_ < 0) {
        // The controller field was written directly, as documents do.
        Enter(c->defaultState(), 0.0);
    }
    if (!bound_ || boundFor_ != c) Bind();

    Handle<Animator> self(this);
    // Ends a step that an event cut short. If the event called Play, the new state's pose is still
    // written in this frame, but its clock does not move until the next step.
    auto stopped = [&] {
        // An event switched the animator off, destroyed it or made it jump.
        if (self && IsActiveAndEnabled()) ApplyPose();
    };

    if (fresh_) {
        // Returning before fresh_ is cleared matters: if the event called Play, Enter has set the
        // flag again for the new state, whose own start events are still due.
        if (!FireEvents(time_, time_, true)) return stopped();
        fresh_ = false;
    }
    const AnimatorState* s = CurrentState();
    if (!s) return;
    // An exit time that passed earlier, or a condition set since the last step, is handled before
    // time moves. The state taken here is fresh, so the loop below covers its start events.
    if (const AnimatorTransition* t = ReadyTransition(*s)) {
        Take(*t);
        s = CurrentState();
    }

    // Counted before the state's own speed is applied, so what is left over can be handed to a
    // next state with another speed.
    double remaining = std::max(0.0, deltaTime);
    int chained = 0;
    // Each pass runs to the next exit opening or to the end of the step. When a limit is reached,
    // openings are no longer looked for and the rest is run in one piece, so the loop ends.
    for (int iteration = 0; s; ++iteration) {
        const double stateSpeed = s->speed;
        const double to = time_ + remaining * stateSpeed;
        double at = 0.0;
        const bool more = iteration < kMaxStepIterations && chained < kMaxChainedExits;
        // fresh_ serves as the inclusive flag: a state just entered may leave at its very start,
        // while an opening already visited is not found again.
        if (!more || !NextOpening(*s, time_, to, fresh_, at)) {
            if (!FireEvents(time_, to, fresh_)) return stopped();
            time_ = to;
            fresh_ = false;
            break;
        }
        // Events up to the opening fire before ExitAt tests the conditions, so an event at or
        // before the exit time can set the trigger that this exit needs.
        if (!FireEvents(time_, at, fresh_)) return stopped();
        // Takes off the time used, back in unscaled terms: from 0.9 to an exit at 1.0 at state
        // speed 2 uses 0.05, so 0.3 becomes 0.25. A state at speed 0 uses no time, and the test
        // avoids dividing by it.
        if (stateSpeed > 0.0) remaining = std::max(0.0, remaining - (at - time_) / stateSpeed);
        time_ = at;
        fresh_ = false;
        if (const AnimatorTransition* t = ExitAt(*s, at)) {
            Take(*t);
            ++chained;
            s = CurrentState();
        }
    }
    // The pose is written once, for the state the step ends in. States passed through within the
    // step fire their events but are not shown.
    ApplyPose();
}

// Fires the events in (from, to], or [from, to] when inclusive. Returns false if a handler
// switched the animator off, destroyed it or made it jump; the caller must then stop, as its state
// pointer may be stale.
bool Animator::FireEvents(double from, double to, bool inclusive) {
    const AnimatorState* s = CurrentState();
    if (!s || !s->clip || s->clip->events().empty()) return true;
    // Held: an event may drop the controller that owns the clip.
    const std::shared_ptr<const AnimationClip> clip = s->clip;
    const double len = s->Length();
    const bool loops = s->Loops();

    // The same tolerance is used at both ends, so windows that meet neither miss nor repeat an
    // event: one at 1.0 fires in 0.9 to 1.0 and is left out of 1.0 to 1.1.
    auto inWindow = [inclusive](double t, double a, double b) {
        return (inclusive ? t >= a - kEpsilon : t > a + kEpsilon) && t <= b + kEpsilon;
    };
    if (!loops) {
        // The clip's own time stops at its end.
        const double a = std::min(from, len);
        // When both ends are clamped to the length, the exclusive window is empty, so an event at
        // the very end fires once however long the state is held.
        const double b = std::min(to, len);
        for (const AnimationEvent& e : clip->events()) {
            if (inWindow(e.time, a, b) && !Dispatch(e)) return false;
        }
        return true;
    }
    const double last = std::floor((to + kEpsilon) / len);
    // Loop numbers the window touches: length 2 from 1.5 to 4.5 gives 0 to 2, where an event at
    // 0.5 falls at 0.5, 2.5 and 4.5 and fires for the last two. The limit cuts from the front, so
    // the newest loops are kept.
    const double first = std::max(std::floor((from - kEpsilon) / len), last - kMaxLoopsPerStep);
    // Written as a negation so that NaN also returns here instead of reaching the cast to int.
    if (!(last >= first)) return true;
    // Counted, not stepped by adding 1.0 to the loop number: past 2^53 that
    // adds nothing and the frame would never end.
    const int count = static_cast<int>(std::min(last - first, kMaxLoopsPerStep)) + 1;
    for (int i = 0; i < count; ++i) {
        const double loop = first + static_cast<double>(i);
        for (const AnimationEvent& e : clip->events()) {
            if (inWindow(loop * len + e.time, from, to) && !Dispatch(e)) return false;
        }
    }
    return true;
}

// Calls the named method on the components of this object that have it. A false result means the
// animator is gone, off or has jumped; receivers not yet called are then skipped.
bool Animator::Dispatch(const AnimationEvent& event) {
    Handle<Animator> self(this);
    const unsigned serial = serial_;
    std::vector<Handle<Component>> receivers;
    receivers.reserve(gameObject().components().size());
    // Handles are copied first because a handler may add or remove components, which would upset a
    // loop over the live list.
    for (const auto& c : gameObject().components()) receivers.emplace_back(c.get());

    const TypeRegistry& registry = TypeRegistry::Get();
    bool received = false;
    for (const Handle<Component>& h : receivers) {
        Component* c = h.Get();
        if (!c) continue;
        const TypeInfo* type = registry.TypeOf(*c);
        const MethodInfo* method = type ? type->FindMethod(event.functionName) : nullptr;
        if (!method) continue;
        // Set before the call, so a method with the wrong argument type gives the mismatch warning
        // and not the no-receiver one as well.
        received = true;
        if (!method->Invoke(*c, event.argument)) {
            WarnOnce(AnimatorStringToHash(type->name() + "." + event.functionName),
                     fmt::format("animation event {}.{} on '{}': the method takes {}, the event "
                                 "gives {}",
                                 type->name(), event.functionName, gameObject().Path(),
                                 ArgumentKindName(method->argument),
                                 ArgumentKindName(KindOf(event.argument))));
        }
        // self comes first: if the handler destroyed the animator, reading serial_ or asking
        // whether it is active would touch freed memory.
        if (!self || !IsActiveAndEnabled() || serial_ != serial) return false;
    }
    if (!received) {
        WarnOnce(AnimatorStringToHash(event.functionName),
                 fmt::format("animation event '{}' on '{}' has no receiver: no component there "
                             "has a bindable method of that name",
                             event.functionName, gameObject().Path()));
    }
    return true;
}

// Binding and writing ------------------------------------------------------------------

void Animator::Bind() {
    // Old animated values go back first, because BindTarget reads the present property values as
    // defaults and would otherwise keep a leftover pose as the default.
    RestoreDefaults();
    DropBindings();
    const AnimatorController* c = Controller();
    bound_ = true;
    boundFor_ = c;
    if (!c) return;
    // The clips of all states are bound together, so targets_ also covers properties the current
    // clip leaves alone, and ApplyPose can restore them when the state changes.
    for (const auto& clip : c->clips()) {
        ClipBinding binding;
        const auto& floats = clip->floatCurves();
        for (std::size_t i = 0; i < floats.size(); ++i) {
            const int b = BindTarget(floats[i].target, false);
            if (b >= 0) binding.floats.emplace_back(static_cast<int>(i), b);
        }
        const auto& references = clip->referenceCurves();
        for (std::size_t i = 0; i < references.size(); ++i) {
            const int b = BindTarget(references[i].target, true);
            if (b < 0) continue;
            ReferenceBinding r;
            r.curve = static_cast<int>(i);
            r.bound = b;
            const AnimatableProperty& p = *targets_[static_cast<std::size_t>(b)].property;
            for (const ReferenceKey& key : references[i].keys) {
                std::shared_ptr<Asset> asset;
                if (!key.name.empty()) {
                    asset = AssetDatabase::Main().Find(key.name, p.assetType);
                    if (!asset) {
                        Log::Warning(
                            "animator on '{}': clip '{}' names {} '{}', which is not loaded",
                            gameObject().Path(), clip->name(), TypeDisplayName(p.assetType),
                            key.name);
                    }
                }
                // An empty name is a deliberate null and counts as found, so it clears the
                // reference. A name that is not loaded does not count, and ApplyPose then leaves
                // the property as it is.
                r.found.push_back(key.name.empty() || asset != nullptr);
                r.assets.push_back(std::move(asset));
            }
            binding.references.push_back(std::move(r));
        }
        clipBindings_[clip.get()] = std::move(binding);
    }
    // A second pass, since the final number of targets is known only now. If one clip binds
    // targets 0 and 1 and another binds 2, the first gets true, true, false.
    for (auto& [clip, binding] : clipBindings_) {
        binding.animates.assign(targets_.size(), false);
        for (const auto& [curve, b] : binding.floats)
            binding.animates[static_cast<std::size_t>(b)] = true;
        for (const ReferenceBinding& r : binding.references) {
            binding.animates[static_cast<std::size_t>(r.bound)] = true;
        }
    }
}

// Returns an index into targets_, or -1 for a curve that cannot be bound. Clips that animate the
// same property share one entry and so one default.
int Animator::BindTarget(const CurveTarget& target, bool reference) {
    std::string key = target.path;
    // The separator keeps the parts apart: without it, path "a" with component "bc" would give the
    // same key as "ab" with "c".
    key.append(1, '\x1f').append(target.component).append(1, '\x1f').append(target.property);
    if (auto it = boundByKey_.find(key); it != boundByKey_.end()) return it->second;

    GameObject* object = target.path.empty() ? &gameObject() : gameObject().FindPath(target.path);
    const auto property = AnimatableProperties::Find(target.component, target.property);
    Object* found = object && property ? property->find(*object) : nullptr;
    std::string problem;
    // The order matters: the property is known to exist before its kind is read, and only the
    // first problem is reported.
    if (!object) {
        problem = "no object at that path";
    } else if (!property) {
        problem = "not an animatable property";
    } else if (reference != (property->kind == AnimatableKind::Reference)) {
        problem = fmt::format("the curve holds {} but the property is a {}",
                              reference ? "names" : "numbers", AnimatableKindName(property->kind));
    } else if (!found) {
        problem = fmt::format("the object has no {}", target.component);
    }
    int index = -1;
    if (problem.empty()) {
        Bound b;
        b.property = property;
        b.target = Handle<Object>(found);
        switch (property->kind) {
            case AnimatableKind::Float:
                b.defaultFloat = property->getFloat(*found);
                break;
            case AnimatableKind::Bool:
                b.defaultBool = property->getBool(*found);
                break;
            case AnimatableKind::Reference:
                b.defaultReference = property->getReference(*found);
                break;
        }
        index = static_cast<int>(targets_.size());
        targets_.push_back(std::move(b));
    } else {
        Log::Warning("animator on '{}': curve on '{}' {}.{} of controller '{}' is left out: {}",
                     gameObject().Path(), target.path, target.component, target.property,
                     Controller()->name(), problem);
    }
    // Failures are stored as well, so a bad target used by many clips is looked up and warned
    // about once per binding.
    boundByKey_.emplace(std::move(key), index);
    return index;
}

// dirty is cleared before the setter runs, because the setter may lead back into RestoreDefaults,
// which would write the same default again. A target that no longer exists is cleared too and not
// tried again.
void Animator::WriteDefault(Bound& b) {
    b.dirty = false;
    Object* o = b.target.Get();
    if (!o) return;
    switch (b.property->kind) {
        case AnimatableKind::Float:
            b.property->setFloat(*o, b.defaultFloat);
            break;
        case AnimatableKind::Bool:
            b.property->setBool(*o, b.defaultBool);
            break;
        case AnimatableKind::Reference:
            b.property->setReference(*o, b.defaultReference);
            break;
    }
}

void Animator::RestoreDefaults() {
    // A copy: writing an active flag runs lifecycle calls that may rebind.
    std::vector<Bound*> dirty;
    for (Bound& b : targets_) {
        if (b.dirty) dirty.push_back(&b);
    }
    Handle<Animator> self(this);
    const unsigned serial = serial_;
    for (Bound* b : dirty) {
        WriteDefault(*b);
        // A controller change or rebind from inside the write has emptied targets_, so the
        // remaining pointers would dangle.
        if (!self || serial_ != serial) return;
    }
}

// Forgets the defaults along with the targets, so callers restore them first. Clearing bound_
// makes the next Step call Bind.
void Animator::DropBindings() {
    targets_.clear();
    boundByKey_.clear();
    clipBindings_.clear();
    bound_ = false;
    boundFor_ = nullptr;
}

// Works in two passes: properties that an earlier state wrote and this clip does not animate go
// back to their defaults, then the clip's values are written. A state without a clip has no
// binding, so all dirty targets are restored.
void Animator::ApplyPose() {
    const AnimatorState* s = CurrentState();
    const ClipBinding* binding = nullptr;
    if (s && s->clip) {
        auto it = clipBindings_.find(s->clip.get());
        if (it != clipBindings_.end()) binding = &it->second;
    }
    // Writing an active flag runs lifecycle calls, which may switch this
    // animator off, rebind it or destroy it: stop writing then.
    Handle<Animator> self(this);
    const unsigned serial = serial_;
    auto interrupted = [&] { return !self || serial_ != serial; };

    for (std::size_t i = 0; i < targets_.size(); ++i) {
        Bound& b = targets_[i];
        if (!b.dirty || (binding && binding->animates[i])) continue;
        WriteDefault(b);
        if (interrupted()) return;
    }
    if (!binding) return;

    const std::shared_ptr<const AnimationClip> clip = s->clip;
    const double len = s->Length();
    // A looping state wraps and any other holds its end: at 5 seconds with length 2 the curves are
    // read at 1 or at 2.
    const auto t = static_cast<float>(s->Loops() ? std::fmod(time_, len) : std::min(time_, len));
    for (const auto& [curve, index] : binding->floats) {
        Bound& b = targets_[static_cast<std::size_t>(index)];
        Object* o = b.target.Get();
        if (!o) continue;
        const FloatCurve& fc = clip->floatCurves()[static_cast<std::size_t>(curve)];
        // Marked before the write, so that if the setter runs code that restores defaults, this
        // property is included.
        b.dirty = true;
        if (b.property->kind == AnimatableKind::Bool) {
            // Bools switch at keys instead of being interpolated, and a value of exactly 0.5
            // counts as true.
            b.property->setBool(*o, fc.EvaluateStep(t) >= 0.5f);
            // Must come before the loop goes on: a rebind during the write clears clipBindings_,
            // and with it the list being iterated.
            if (interrupted()) return;
        } else {
            b.property->setFloat(*o, fc.Evaluate(t));
        }
    }
    for (const ReferenceBinding& r : binding->references) {
        Bound& b = targets_[static_cast<std::size_t>(r.bound)];
        Object* o = b.target.Get();
        if (!o) continue;
        const int key = clip->referenceCurves()[static_cast<std::size_t>(r.curve)].KeyAt(t);
        // With no key at this time, or an asset that was not found, the property keeps its value
        // and is not marked dirty by this curve.
        if (key < 0 || !r.found[static_cast<std::size_t>(key)]) continue;
        b.dirty = true;
        b.property->setReference(*o, r.assets[static_cast<std::size_t>(key)]);
    }
}

// Registration -------------------------------------------------------------------------

KILN_REGISTER_COMPONENT(Animator, kiln::Component) {
    // Registered as a plain field, so loading writes it without SetController. EnsureParameters
    // and Step compare controller pointers to catch such a change.
    kilnType_.Field("controller", &Animator::controller_);
    KILN_PROPERTY(speed, speed, SetSpeed);
    KILN_PROPERTY(updateMode, updateMode, SetUpdateMode);
    // For bound calls such as a button's: the overloads by name.
    using ByName = void (Animator::*)(std::string_view);
    kilnType_.Method("SetTrigger", static_cast<ByName>(&Animator::SetTrigger));
    kilnType_.Method("ResetTrigger", static_cast<ByName>(&Animator::ResetTrigger));
    KILN_METHOD(Rebind);
}

void RegisterAnimationTypes() {
    RegisterComponents<Animator>();
}

}  // namespace kiln
