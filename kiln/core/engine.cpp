/*
 * Drives the frame and the lifecycle of objects and components. RunFrame updates the time, then
 * runs the phases in enum order, mixing built-in work with hooks added by other layers. Activation
 * hands a component other than a transform to the TickRegistry, which holds it as pending until
 * the next Tick phase and then lists it for the passes; deactivation empties its slots. Frame
 * calls and app events run under guards that log an exception and carry on. Destroy queues a
 * handle for late in the frame; DestroyImmediate makes the calls, empties the handles and then
 * frees the memory.
 */
#include "kiln/core/engine.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>

#include "kiln/core/main_thread.h"
#include "kiln/core/routine.h"
#include "kiln/core/type_name.h"
#include "kiln/services/log.h"

namespace kiln {

Engine* Engine::s_current = nullptr;

// TickRegistry -------------------------------------------------------------

void TickRegistry::List::Append(Component* c, int Component::*slot) {
    c->*slot = static_cast<int>(entries.size());
    entries.push_back(c);
}

void TickRegistry::List::Erase(Component* c, int Component::*slot) {
    // A negative slot means the component is not in this list, so erasing twice does nothing. The
    // entry is nulled and not taken out, because a walk may be running over the array and other
    // slots index into it.
    if (c->*slot < 0) return;
    entries[static_cast<std::size_t>(c->*slot)] = nullptr;
    c->*slot = -1;
    ++holes;
}

void TickRegistry::List::CompactIfSparse(int Component::*slot) {
    // Both limits must be passed: more than 64 holes, and holes in more than a quarter of the
    // entries. With 400 entries, 100 holes leave the list as it is (400 <= 400), while 101 shrink
    // it to 299.
    if (holes <= 64 || holes * 4 <= entries.size()) return;
    std::size_t w = 0;
    for (Component* c : entries) {
        if (!c) continue;
        c->*slot = static_cast<int>(w);
        entries[w++] = c;
    }
    entries.resize(w);
    holes = 0;
}

void TickRegistry::Add(Component* c) {
    if (c->activeSlot_ >= 0 || c->tickPending_) return;
    c->tickPending_ = true;
    pending_.push_back(c);
}

void TickRegistry::Remove(Component* c) {
    // A component that has not joined yet sits only in pending_; left there, MergePending would
    // list it after its removal.
    if (c->tickPending_) {
        std::erase(pending_, c);
        c->tickPending_ = false;
    }
    all_.Erase(c, &Component::activeSlot_);
    ticking_.Erase(c, &Component::tickSlot_);
    lateTicking_.Erase(c, &Component::lateTickSlot_);
}

void TickRegistry::DropTick(Component* c) {
    // The flag outlasts the entry: MergePending reads it, so a component switched off and on again
    // does not return to the Tick list.
    c->noTick_ = true;
    ticking_.Erase(c, &Component::tickSlot_);
}

void TickRegistry::DropLateTick(Component* c) {
    c->noLateTick_ = true;
    lateTicking_.Erase(c, &Component::lateTickSlot_);
}

bool TickRegistry::MergePending() {
    // Compaction moves entries, so it happens here, before the walks of the Tick phase, and ahead
    // of the appends, whose slots follow from the packed size.
    all_.CompactIfSparse(&Component::activeSlot_);
    ticking_.CompactIfSparse(&Component::tickSlot_);
    lateTicking_.CompactIfSparse(&Component::lateTickSlot_);
    const bool merged = !pending_.empty();
    for (Component* c : pending_) {
        c->tickPending_ = false;
        all_.Append(c, &Component::activeSlot_);
        if (!c->noTick_) ticking_.Append(c, &Component::tickSlot_);
        if (!c->noLateTick_) lateTicking_.Append(c, &Component::lateTickSlot_);
    }
    pending_.clear();
    return merged;
}

// Takes in pending components too, as they are already active. The pointers are bare, so
// ForEachActive wraps them in handles before it calls out.
std::vector<Component*> TickRegistry::Snapshot() const {
    std::vector<Component*> out;
    out.reserve(all_.entries.size() + pending_.size());
    for (Component* c : all_.entries) {
        if (c) out.push_back(c);
    }
    out.insert(out.end(), pending_.begin(), pending_.end());
    return out;
}

namespace {

// A frame call that throws ends that call only, as a routine's exception ends
// the routine: it is logged with the component's type and object path.
void ReportFailedCall(const Component& c, const char* call, const std::exception_ptr& error) {
    Log::Error("{} of {} on '{}' threw: {}", call, DemangledTypeName(typeid(c)),
               c.gameObject().Path(), ExceptionText(error));
}

}  // namespace

// Runs one call under its own guard. The previous record is put back at the end, so a guarded call
// made inside another, such as an app event sent from a Tick, leaves the outer record as it was.
template <typename F>
void Engine::CallGuarded(Component* c, const char* call, F&& f) {
    // The call may destroy its own component before it throws; the destroy
    // paths note that here, so the report never reads a freed component.
    Component* const outer = guardedCall_;
    const Component* const outerDestroyed = destroyedInCall_;
    guardedCall_ = c;
    destroyedInCall_ = nullptr;
    try {
        f();
    } catch (...) {
        ReportGuardedThrow(c, call);
    }
    guardedCall_ = outer;
    destroyedInCall_ = outerDestroyed;
}

void Engine::ReportGuardedThrow(Component* c, const char* call) const {
    if (destroyedInCall_ != c) {
        ReportFailedCall(*c, call, std::current_exception());
    } else {
        Log::Error("{} of a component that destroyed itself threw: {}", call,
                   ExceptionText(std::current_exception()));
    }
}

// Hands the walk two callables: one makes the call, the other serves its catch block. guardedCall_
// is set before each call and is unchanged when the walk catches, which tells the second callable
// which component threw.
template <typename Walk>
void Engine::RunGuardedPass(Walk&& walk, void (Component::*member)(), const char* call) {
    // Each call still names its component, so a throw is reported with it
    // and a destroy during the call is noted, as CallGuarded does. The one
    // noted is kept by address and needs no clearing between calls: a
    // component made during the pass waits for the next one.
    Component* const outer = guardedCall_;
    const Component* const outerDestroyed = destroyedInCall_;
    destroyedInCall_ = nullptr;
    walk(
        [this, member](Component* c) {
            assert(c->started_ && c->activated_);
            guardedCall_ = c;
            (c->*member)();
        },
        [this, call] { ReportGuardedThrow(guardedCall_, call); });
    guardedCall_ = outer;
    destroyedInCall_ = outerDestroyed;
}

void Engine::NoteDestroyed(const Component* c) {
    if (c == guardedCall_) destroyedInCall_ = c;
}

// Engine -------------------------------------------------------------------

Engine::Engine(std::unique_ptr<FrameClock> clock)
    : clock_(clock ? std::move(clock) : std::make_unique<SteadyFrameClock>()),
      scenes_(std::make_unique<SceneManager>()),
      routines_(std::make_unique<RoutineScheduler>()),
      mainThread_(std::make_unique<MainThreadQueue>()) {
    // Throwing from the constructor means the destructor does not run, so s_current still points
    // at the engine that was there first.
    if (s_current != nullptr) throw std::logic_error("only one kiln::Engine may exist at a time");
    s_current = this;
    startTime_ = clock_->Now();
    lastFrameTime_ = startTime_;
}

Engine::~Engine() {
    // Objects go first, with their destroy calls, while everything they may
    // reach (routines, the queue) still exists.
    for (Scene* scene : scenes_->AllScenes()) scene->DestroyAllImmediate();
    // Reset by hand to fix the order: left to the members, destruction would run in reverse of
    // their declaration and free the scenes last.
    scenes_.reset();
    routines_.reset();
    mainThread_.reset();
    s_current = nullptr;
}

Engine& Engine::Get() {
    if (!s_current) throw std::logic_error("no kiln::Engine is running");
    return *s_current;
}

const FrameTime& Time::Frame() {
    return Engine::Get().time();
}
void Time::SetTimeScale(float scale) {
    // A scale of 0 stops scaled time while unscaled time runs on. Negative values become 0, and so
    // does NaN, as std::max returns its first argument when the comparison fails.
    Engine::Get().time().timeScale = std::max(0.0f, scale);
}
void Time::SetTargetFrameRate(int fps) {
    Engine::Get().time().targetFrameRate = fps;
}

int Engine::AddPhaseHook(FramePhase phase, PhaseHook hook) {
    // Ids start at 1, which leaves 0 free as the mark of a removed hook.
    const int id = nextHookId_++;
    hooks_[static_cast<int>(phase)].hooks.push_back(
        std::make_unique<Hook>(Hook{id, std::move(hook)}));
    return id;
}

void Engine::RemovePhaseHook(int id) {
    if (id <= 0) return;
    for (HookList& list : hooks_) {
        for (auto it = list.hooks.begin(); it != list.hooks.end(); ++it) {
            if ((*it)->id != id) continue;
            // Erasing while the phase runs would shift the hooks RunHooks is indexing and could
            // free the function now running, so the hook is marked and Leave sweeps it out.
            if (list.running > 0) {
                (*it)->id = 0;
                list.removed = true;
            } else {
                list.hooks.erase(it);
            }
            return;
        }
    }
}

void Engine::RunHooks(FramePhase phase) {
    HookList& list = hooks_[static_cast<int>(phase)];
    // A hook may add or remove hooks: the ones present at the start run,
    // unless removed before their turn.
    const std::size_t count = list.hooks.size();
    if (count == 0) return;
    ++list.running;
    // The destructor also runs when a hook throws, so the list is not left counted as running. If
    // runs nest, the outermost one does the sweep.
    struct Leave {
        HookList& list;
        ~Leave() {
            if (--list.running > 0 || !list.removed) return;
            std::erase_if(list.hooks, [](const std::unique_ptr<Hook>& h) { return h->id == 0; });
            list.removed = false;
        }
    } leave{list};
    for (std::size_t i = 0; i < count; ++i) {
        Hook* h = list.hooks[i].get();
        if (h->id != 0) h->fn();
    }
}

void Engine::UpdateTime() {
    const double now = clock_->Now();
    double delta = now - lastFrameTime_;
    // The raw reading is kept, so time cut off by the clamp is dropped and not made up later.
    // After a 0.5 s gap with a maximum of a third of a second, the delta is 0.333 and the next
    // frame measures from now.
    lastFrameTime_ = now;
    if (delta < 0.0) delta = 0.0;
    const float unscaled = std::min(static_cast<float>(delta), time_.maximumDeltaTime);
    time_.unscaledDeltaTime = unscaled;
    time_.deltaTime = unscaled * time_.timeScale;
    time_.unscaledTime += unscaled;
    time_.time += time_.deltaTime;
    time_.realtimeSinceStartup = now - startTime_;
    ++time_.frameCount;
}

void Engine::RunFrame() {
    insideFrame_ = true;
    scenes_->insideFrame = true;
    struct Leave {
        Engine* e;
        ~Leave() {
            e->insideFrame_ = false;
            e->scenes_->insideFrame = false;
        }
    } leave{this};
    UpdateTime();
    for (int p = 0; p < static_cast<int>(FramePhase::Count); ++p) {
        phase_ = static_cast<FramePhase>(p);
        RunPhase(phase_);
    }
}

void Engine::RunPhase(FramePhase phase) {
    switch (phase) {
        // Here the hooks come before the built-in work. What they activate is pending when
        // RunTicks merges, and so ticks in this same frame.
        case FramePhase::Tick:
            RunHooks(phase);
            RunTicks();
            break;
        case FramePhase::Routines:
            routines_->ResumeFrame();
            RunHooks(phase);
            break;
        case FramePhase::LateTick:
            RunLateTicks();
            RunHooks(phase);
            break;
        case FramePhase::EndOfFrame:
            routines_->ResumeEndOfFrame();
            RunHooks(phase);
            break;
        case FramePhase::DeferredDestroy:
            RunDeferredDestroys();
            scenes_->ProcessEndOfFrame(true);
            RunHooks(phase);
            break;
        case FramePhase::MainThreadQueue:
            mainThread_->Drain();
            RunHooks(phase);
            break;
        default:
            RunHooks(phase);
            break;
    }
}

void Engine::RunTicks() {
    // Only a frame that took in components can have some still to start.
    if (ticks_.MergePending()) {
        // Walks the full list and not the Tick one, so a component without a Tick of its own gets
        // its OnFirstTick too.
        ticks_.ForEach([this](Component* c) {
            if (!c->started_) {
                // Set before the call, so an OnFirstTick that throws is not repeated.
                c->started_ = true;
                CallGuarded(c, "OnFirstTick", [c] { c->OnFirstTick(); });
            }
        });
    }
    // Every component in these lists is active and enabled (a deactivation
    // takes it out at once) and started (the pass above ran for each that
    // joined), so the walks touch a component only through its call.
    RunGuardedPass([this](auto&& f, auto&& caught) { ticks_.ForEachTickingGuarded(f, caught); },
                   &Component::Tick, "Tick");
}

void Engine::RunLateTicks() {
    RunGuardedPass([this](auto&& f, auto&& caught) { ticks_.ForEachLateTickingGuarded(f, caught); },
                   &Component::LateTick, "LateTick");
}

// Lifecycle ------------------------------------------------------------------

namespace {

// Pre-order list of an object's subtree, as handles so that calls made while
// walking it may destroy or move any of its objects.
std::vector<Handle<GameObject>> SubtreeHandles(GameObject* root) {
    std::vector<Handle<GameObject>> out;
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        out.emplace_back(o);
        // Pushed last to first so that the first child is popped next. A root with children a and
        // b, where a has a child a1, gives root, a, a1, b.
        for (int i = o->childCount() - 1; i >= 0; --i) stack.push_back(o->GetChild(i));
    }
    return out;
}

std::vector<Handle<Component>> ComponentHandles(const GameObject& o) {
    std::vector<Handle<Component>> out;
    out.reserve(o.components().size());
    for (const auto& c : o.components()) out.emplace_back(c.get());
    return out;
}

// Calls f for every component still alive in the subtree, in its order; a
// call may destroy what comes later, which is then skipped.
template <typename F>
void ForEachLiveComponent(const std::vector<Handle<GameObject>>& subtree, F&& f) {
    for (const auto& h : subtree) {
        GameObject* o = h.Get();
        if (!o) continue;
        for (auto& ch : ComponentHandles(*o)) {
            if (Component* c = ch.Get()) f(c);
        }
    }
}

}  // namespace

void Engine::ActivateComponent(Component* c) {
    if (c->activated_ || c->destroyed_ || !c->enabled_) return;
    c->activated_ = true;
    ++GameObject::s_structureVersion;
    // Transforms have no frame calls; keeping them out halves the registry.
    if (c != &c->gameObject().transform()) ticks_.Add(c);
    c->OnActivated();
}

void Engine::DeactivateComponent(Component* c) {
    if (!c->activated_) return;
    // State and registry change before the call, so a component switched off in mid-pass gets no
    // further frame call and a nested deactivation returns at the top.
    c->activated_ = false;
    ticks_.Remove(c);
    ++GameObject::s_structureVersion;
    c->OnDeactivated();
}

void Engine::ActivateTree(GameObject* root) {
    for (auto& h : SubtreeHandles(root)) {
        GameObject* o = h.Get();
        if (!o || !o->activeInHierarchy() || !o->constructed_ || o->destroying_) continue;
        for (auto& ch : ComponentHandles(*o)) {
            Component* c = ch.Get();
            if (!c || c->destroyed_) continue;
            if (!c->created_) {
                // Marked first, so that switching the object off and on inside OnCreated cannot
                // run it twice.
                c->created_ = true;
                c->OnCreated();
            }
            // OnCreated may have switched the object or the component off.
            if (ch && o->activeInHierarchy()) ActivateComponent(c);
        }
    }
}

void Engine::DeactivateTree(GameObject* root) {
    StopAndDeactivate(SubtreeHandles(root));
}

void Engine::StopAndDeactivate(const std::vector<Handle<GameObject>>& subtree) {
    ForEachLiveComponent(subtree, [this](Component* c) {
        if (!c->activated_) return;
        routines_->StopAllOf(c);
        DeactivateComponent(c);
    });
}

void Engine::CompleteConstruction(GameObject* root) {
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // The whole tree is marked before any lifecycle call, inactive objects included, so that
        // ActivateTree will accept those when they are switched on later.
        o->constructed_ = true;
        for (auto& child : o->children_) stack.push_back(child.get());
    }
    if (root->activeInHierarchy()) ActivateTree(root);
}

void Engine::Destroy(GameObject* object) {
    if (!object || object->destroyPending_ || object->destroying_) return;
    // Repeated requests leave one entry. The queue holds a handle, so an object destroyed at once
    // in the meantime reads as empty at its turn.
    object->destroyPending_ = true;
    destroyObjects_.emplace_back(object);
}

void Engine::Destroy(Component* component) {
    if (!component || component->destroyPending_ || component->destroyed_) return;
    if (component == &component->gameObject().transform()) {
        Log::Error("a transform cannot be destroyed on its own (object '{}')",
                   component->gameObject().name());
        return;
    }
    component->destroyPending_ = true;
    destroyComponents_.emplace_back(component);
}

// What OnDestroyed queues in one round goes in the next. After 16 rounds the rest stays queued for
// the next frame, so destroy calls that keep making more cannot hang this one.
void Engine::RunDeferredDestroys() {
    // Destroy calls may destroy more; those go in this same phase.
    for (int round = 0; round < 16 && (!destroyComponents_.empty() || !destroyObjects_.empty());
         ++round) {
        // Taken out of the member first: a Destroy made during the loop then fills the emptied
        // queue and not the vector being walked.
        auto components = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& h : components) {
            if (Component* c = h.Get()) DestroyImmediate(c);
        }
        auto objects = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (auto& h : objects) {
            if (GameObject* o = h.Get()) DestroyImmediate(o);
        }
    }
}

void Engine::DestroyImmediate(Component* c) {
    if (!c || c->destroyed_) return;
    GameObject& owner = c->gameObject();
    if (c == &owner.transform()) {
        Log::Error("a transform cannot be destroyed on its own (object '{}')", owner.name());
        return;
    }
    routines_->StopAllOf(c);
    DeactivateComponent(c);
    c->destroyed_ = true;
    if (c->created_) c->OnDestroyed();
    // OnDeactivated and OnDestroyed may have started new routines, and OnDeactivated may have
    // activated the component again, so both are undone once more before the memory goes.
    routines_->StopAllOf(c);
    ticks_.Remove(c);
    NoteDestroyed(c);
    c->MarkDead();
    auto& list = owner.components_;
    auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
}

void Engine::DestroyImmediate(GameObject* object) {
    if (!object || object->destroying_) return;
    auto subtree = SubtreeHandles(object);
    for (auto& h : subtree) {
        // Marked up front for the whole subtree, so that ActivateTree, Destroy and a nested
        // DestroyImmediate pass over these objects while the calls below run.
        if (GameObject* o = h.Get()) o->destroying_ = true;
    }
    if (object->constructed_) {
        // Deactivate first, as if switched off, then the destroy calls.
        StopAndDeactivate(subtree);
        ForEachLiveComponent(subtree, [](Component* c) {
            if (c->destroyed_) return;
            c->destroyed_ = true;
            if (c->created_) c->OnDestroyed();
        });
    }
    // Handles are emptied only after the last OnDestroyed, so a destroy call can still reach the
    // other objects of the tree.
    for (auto& h : subtree) {
        GameObject* o = h.Get();
        if (!o) continue;
        for (auto& c : o->components_) {
            c->destroyed_ = true;
            routines_->StopAllOf(c.get());
            ticks_.Remove(c.get());
            NoteDestroyed(c.get());
            c->MarkDead();
        }
        o->MarkDead();
    }
    // Handles are dead now; find the object by pointer to free it.
    auto& siblings = object->SiblingList();
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [object](auto& p) { return p.get() == object; });
    ++GameObject::s_structureVersion;
    if (it != siblings.end()) siblings.erase(it);
}

void Engine::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    GameObject* root = object->root();
    Scene& target = scenes_->persistentScene();
    if (root->scene_ == &target) return;
    auto& from = root->scene_->roots_;
    auto it = std::find_if(from.begin(), from.end(), [root](auto& p) { return p.get() == root; });
    if (it == from.end()) return;
    std::unique_ptr<GameObject> owned = std::move(*it);
    from.erase(it);
    target.roots_.push_back(std::move(owned));
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->scene_ = &target;
        for (auto& c : o->children_) stack.push_back(c.get());
    }
}

template <typename F>
void Engine::ForEachActive(F&& f) {
    // The targets are fixed before the first call: components activated by a call are not reached,
    // and those it destroys or switches off are skipped.
    std::vector<Handle<Component>> targets;
    for (Component* c : ticks_.Snapshot()) targets.emplace_back(c);
    for (auto& h : targets) {
        if (Component* c = h.Get(); c && c->activated_) f(c);
    }
}

void Engine::SendAppPaused(bool paused) {
    ForEachActive([this, paused](Component* c) {
        CallGuarded(c, "OnAppPaused", [c, paused] { c->OnAppPaused(paused); });
    });
}

void Engine::SendAppFocusChanged(bool focused) {
    ForEachActive([this, focused](Component* c) {
        CallGuarded(c, "OnAppFocusChanged", [c, focused] { c->OnAppFocusChanged(focused); });
    });
}

void Engine::SendAppQuitting() {
    ForEachActive(
        [this](Component* c) { CallGuarded(c, "OnAppQuitting", [c] { c->OnAppQuitting(); }); });
}

}  // namespace kiln
